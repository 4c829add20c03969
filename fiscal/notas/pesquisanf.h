// A pesquisa avançada de um número de nota nos quatro livros da empresa (entradas,
// saídas, serviços e controle da produção e do estoque): as consultas, com o número
// como parâmetro, as conferências entre os livros e o estoque, cada achado numa
// linha datada do histórico, e a troca da data ou da emissão de todos os documentos
// com o número.
//
// Os valores são comparados em centavos. A nova data tem de ser uma data do
// exercício; sem ela nada muda.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Query;
class Session;
}

namespace fiscal::notas {

using platform::Result;
using platform::Status;
using platform::text::Currency;

enum class LivroNF { Entradas = 0, Saidas = 1, Servicos = 2, RCPE = 3 };
inline constexpr int kLivrosNF = 4;

/// A cor do título de cada livro: nada achado, achado, conferência falhou.
enum class LuzLivro { Preta, Verde, Vermelha };

/// O que as conferências leem de uma linha de um livro.
struct LinhaNF {
    QString nota, notaA, cfop, uf, tipoNF;
    QDate data;
    Currency contabil, icms, ipi;
};

using LinhasNF = std::array<std::vector<LinhaNF>, kLivrosNF>;

/// O número com zeros à esquerda até seis algarismos ("45" dá "000045").
QString NumeroNFPesquisado(const QString &numero);
/// O número vizinho (`passo` -1 ou +1) com seis algarismos; nada quando o número
/// está vazio ou não é numérico.
std::optional<QString> NumeroNFVizinho(const QString &numero, int passo);

/// O prefixo do arquivo de cada livro ("Entr", "Said", "Serv", "RCPE").
QString PrefixoLivroNF(LivroNF livro);

/// As quatro consultas, abertas por pesquisar() sobre os arquivos da empresa.
class ConsultasNF {
public:
    explicit ConsultasNF(platform::db::Session *sessao);
    ~ConsultasNF();
    ConsultasNF(const ConsultasNF &) = delete;
    ConsultasNF &operator=(const ConsultasNF &) = delete;

    platform::db::Query &consulta(LivroNF livro) { return *m_consultas[size_t(livro)]; }
    /// As linhas com `numero` em Nota ou em NotaA, em `pastaExercicio`, nos arquivos
    /// da empresa `codigo` (conferido).
    Status pesquisar(const QString &pastaExercicio, const QString &codigo, const QString &numero);
    /// As linhas lidas das consultas abertas.
    Result<LinhasNF> linhas();

private:
    std::array<std::unique_ptr<platform::db::Query>, kLivrosNF> m_consultas;
};

struct ConferenciaNF {
    std::array<LuzLivro, kLivrosNF> luzes{};
    QStringList historico;
};

/// As conferências do número, na ordem em que são feitas; `agora` data as linhas.
ConferenciaNF ConferirNF(const QString &numero, const LinhasNF &linhas, const QString &ufEmpresa,
                         const QDateTime &agora);

/// A nova data digitada: nada quando vale (dd/mm/aaaa no exercício), ou o texto da recusa.
std::optional<QString> RecusaNovaDataNF(const QString &texto, int exercicio);

enum class MudancaData { Data, Emissao };

/// Troca a data (ou só a emissão) das linhas com `numero` em Nota ou NotaA dos
/// livros marcados em `livros`, nos arquivos da empresa `codigo`. Entradas, saídas e
/// serviços: a data, o "Dia / Mês" e a emissão (dd/mm); a emissão só muda a emissão.
/// O estoque só muda na troca da data. Devolve quantas linhas mudaram.
Result<int> AlterarDatasNF(platform::db::Session *sessao, const QString &pastaExercicio, const QString &codigo,
                           const QString &numero, const QDate &data, MudancaData mudanca,
                           const std::array<bool, kLivrosNF> &livros);

/// O histórico guardado num arquivo de texto (UTF-8).
Result<QString> LerHistoricoNF(const QString &caminho);
Status GravarHistoricoNF(const QString &caminho, const QString &texto);

} // namespace fiscal::notas
