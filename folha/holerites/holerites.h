// Os recibos de pagamento de salários (holerites) de uma empresa numa competência:
// a folha mensal, a 1ª e a 2ª parcela do 13º salário ou o adiantamento.
//
// Cada impressão monta os recibos na memória, a partir das linhas da folha e dos
// cadastros: nada vai para uma tabela compartilhada, e duas estações que imprimem ao
// mesmo tempo não se misturam. Um recibo tem quinze linhas de verba; as linhas que
// não cabem continuam no recibo seguinte ("*** Continua no próximo recibo ***"), e os
// totais e as bases vão no último recibo do funcionário. Nenhuma linha a imprimir se
// perde, quantas forem.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Session;
class Table;
}

namespace folha::holerites {

using Moeda = platform::text::Currency;

/// A folha de que saem os recibos.
enum class TipoHolerite { Mensal, PrimeiraParcela13, SegundaParcela13, Adiantamento };

/// Uma linha da folha do funcionário, na ordem do arquivo.
struct ItemHolerite {
    QString verba, descricao, referencia, provDesc, rotina;
    Moeda valor, base;
};

/// A linha de adiantamento do funcionário (a primeira da competência).
struct AdiantamentoHolerite {
    QString codigo, nome, referencia;
    Moeda valor, base;
};

/// Um funcionário com o que o recibo mostra dele.
struct FuncionarioHolerite {
    QString codigo, nome, novoCbo, carteira, serieCtps, ufCtps, cargo, centroCusto, setor;
    QDate nascimento;
    Moeda salarioBase;
    std::vector<ItemHolerite> itens;
    std::optional<AdiantamentoHolerite> adiantamento;
};

/// A empresa do cabeçalho.
struct EmpresaHolerite {
    QString codigo, cnpj, cei, razaoSocial, endereco, numero, bairro;
};

/// As escolhas da janela que mudam o que vai nos recibos.
struct OpcoesHolerite {
    TipoHolerite tipo = TipoHolerite::Mensal;
    bool preImpresso = true;
    bool dadosEmpresa = true;
    QString mensagem1, mensagem2;
    bool preferirMensagem = false;
    QString textoParcela1 = QStringLiteral("1ª Parcela");
    QString textoParcela2 = QStringLiteral("2ª Parcela");
    /// Filtro: cada caixa preenchida tem de ser igual ao campo do funcionário.
    QString centroCusto, setor;
};

/// Um recibo: os textos ("Campo 1" a "Campo 103", pelo número) e os valores
/// ("Campo 13" + 5k, "Campo 14" + 5k, "Campo 101" a "Campo 114"); valor vazio não
/// se imprime.
struct Holerite {
    std::array<QString, 116> texto;
    std::array<std::optional<Moeda>, 116> valor;
};

inline constexpr int kLinhasPorRecibo = 15;
/// "Campo 10" + 5k: o primeiro campo da linha k (0 a 14).
constexpr int CampoLinha(int k) { return 10 + 5 * k; }

/// "*** Continua no próximo recibo ***".
QString TextoContinua();

/// O funcionário passa pelo filtro de centro de custo e setor.
bool ImprimeFuncionario(const FuncionarioHolerite &f, const OpcoesHolerite &opcoes);

/// Os recibos da folha mensal ou do 13º: por funcionário, na ordem da lista, os
/// recibos com as linhas que se imprimem (as de verba 9997, 9998, 9999 e as de rotina
/// "14" não), quinze por recibo; o último leva os totais (9997, 9998, 9999) e as bases
/// (INSS pela rotina "11", IRRF pela "12" quando o valor dela passa de zero, FGTS e o
/// FGTS do mês pela "14"). Funcionário sem linhas ou fora do filtro não tem recibo.
std::vector<Holerite> PreparaHollerith(const std::vector<FuncionarioHolerite> &funcionarios,
                                       const EmpresaHolerite &empresa, const QString &competencia,
                                       const OpcoesHolerite &opcoes);

/// Os recibos do adiantamento: um por funcionário com linha de adiantamento, com a
/// linha "6110" "Adiantamento de Salário"; total de proventos e líquido iguais ao
/// adiantamento, sem total de descontos.
std::vector<Holerite> PreparaHollAdian(const std::vector<FuncionarioHolerite> &funcionarios,
                                       const EmpresaHolerite &empresa, const QString &competencia,
                                       const OpcoesHolerite &opcoes);

/// Só os recibos do funcionário escolhido (código vazio: todos).
std::vector<Holerite> RecibosDoFuncionario(const std::vector<Holerite> &holerites, const QString &escolhido);

/// Um valor como sai no recibo: duas casas, vírgula, sem separador de milhar, o
/// sinal de menos quando negativo; vazio quando não há valor.
QString TextoValor(const std::optional<Moeda> &valor);

// --- leitura ---------------------------------------------------------------------

/// Onde ficam as tabelas: a pasta de dados e a empresa (código conferido).
struct OrigemHolerites {
    QString pastaDados;
    QString codigoEmpresa;
};

enum class OrdemHolerites { Nome, Codigo };

/// O salário-base do funcionário na competência (pelo histórico dele); nada quando
/// não se sabe, e então vale o "Salário Base" do cadastro.
using SalarioBase = std::function<std::optional<Moeda>(const QString &funcionario)>;

/// O salário-base pelo histórico `historico` ligado ao cadastro aberto `func`, como
/// a janela dos recibos usa na empresa atual: o do funcionário na primeira linha de
/// `func` com o código, e nada para um código que não está em `func`. Na primeira
/// chamada lê o de todos (uma passada pelo cadastro, uma leitura do histórico da
/// empresa), que vale só para a montagem que recebe a função; um histórico que não se
/// lê assim é lido funcionário a funcionário. Sem os dois abertos, nenhuma função.
SalarioBase SalarioBasePeloHistorico(platform::db::Dataset &func, platform::db::Table &historico,
                                     const QString &competencia);

/// "Paga", "PagD", "PgD2" ou "PagN": o prefixo do arquivo da empresa da folha.
QString PrefixoFolha(TipoHolerite tipo);

/// A empresa pelo código.
platform::Result<EmpresaHolerite> LerEmpresa(platform::db::Session &sessao, const OrigemHolerites &origem);

/// Os funcionários da empresa ativos na competência, na ordem pedida, com as linhas da
/// folha (ou o adiantamento) da competência. A competência e o código vão como
/// parâmetros das consultas; código de empresa ou competência malformados são
/// recusados antes de ler. Sem a pasta da empresa ou sem a folha mensal dela: o erro
/// traz "Primeiramente, crie os bancos de dados desta empresa...".
platform::Result<std::vector<FuncionarioHolerite>> LerFuncionarios(platform::db::Session &sessao,
                                                                    const OrigemHolerites &origem,
                                                                    const QString &competencia, TipoHolerite tipo,
                                                                    OrdemHolerites ordem,
                                                                    const SalarioBase &salarioBase = {});

/// Os recibos da última impressão na tabela de trabalho dos recibos (HOLLERI.DB, da
/// pasta de dados, de todas as empresas): esvaziada e preenchida com `recibos`, uma
/// linha por recibo, cada "Campo N" com o texto ou o valor N do recibo, numa só gravação.
platform::Status GuardarHolerites(platform::db::Session &sessao, const QString &pastaDados,
                                  const std::vector<Holerite> &recibos);

/// Lê e monta os recibos de uma empresa.
platform::Result<std::vector<Holerite>> MontarHolerites(platform::db::Session &sessao, const OrigemHolerites &origem,
                                                       const QString &competencia, const OpcoesHolerite &opcoes,
                                                       OrdemHolerites ordem, const SalarioBase &salarioBase = {});

} // namespace folha::holerites
