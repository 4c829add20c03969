// Os livros Registro de Entradas e Registro de Saídas do mês. O de entradas: os documentos de entrada com os códigos de
// valores fiscais, os totais de ICMS e de IPI, o imposto retido e o IPI não
// aproveitável, o faturamento da microempresa, o resumo por CFOP e o resumo por UF;
// o de saídas, o mesmo com as notas de saída.
// A execução grava nas linhas do mês os códigos de valores fiscais (e ":" nas
// observações em branco), refaz as linhas de trabalho e os resumos e monta as
// páginas, tudo sob a trava dos resumos.
#pragma once

#include "fiscal/livros/resumocfop.h"
#include "platform/report/page.h"

#include <QDate>

namespace platform::report {
class Band;
struct Element;
}

namespace fiscal::livros {

struct EmpresaLivro {
    QString codigo, razaoSocial, inscricaoEstadual, cnpj;
    /// "2" microempresa (linha do faturamento), "3" comércio/indústria (linha do IPI).
    QString tipo;
    QString uf;  ///< o estado, que dá a máscara da inscrição estadual
};

struct ParametrosLivro {
    int mes = 1;             ///< 1..12
    int exercicio = 0;       ///< o ano do exercício: o do período e o do cabeçalho
    int vezavInicial = 2;    ///< número da primeira folha
    bool quebrarResumoCFOP = false;
    QString nomeEscritorio;  ///< "Processado por:" (no alto das entradas, ao fim dos outros livros); vazio, a linha não sai
};

/// As tabelas da execução, apontadas pelo chamador para os arquivos da empresa no
/// exercício (livro, trabalho, receitas) e da pasta de dados (resumos, UFICMS).
struct TabelasLivro {
    platform::db::Table *livro = nullptr;
    platform::db::Table *icms = nullptr;
    platform::db::Table *ipi = nullptr;
    platform::db::Table *icmsResumo = nullptr;
    platform::db::Table *ipiResumo = nullptr;
    platform::db::Table *ufs = nullptr;
    platform::db::Table *receitas = nullptr;  ///< nulo: sem faturamento
};

struct PeriodoLivro {
    QDate inicio, fim;
};

/// Do dia 1 ao último dia do mês do exercício.
PeriodoLivro PeriodoDoMes(int mes, int exercicio);
/// O livro do mês: a tabela aberta no índice das datas, com as linhas limitadas do
/// dia 1 ao último dia do mês; a faixa se desfaz quando o objeto sai de cena.
class FaixaDoMes {
public:
    explicit FaixaDoMes(platform::db::Table &livro) : m_livro(livro) {}
    ~FaixaDoMes();
    FaixaDoMes(const FaixaDoMes &) = delete;
    FaixaDoMes &operator=(const FaixaDoMes &) = delete;

    /// Abre a tabela se fechada, põe o índice das datas e limita ao mês.
    platform::Status aplicar(int mes, int exercicio);

private:
    platform::db::Table &m_livro;
};
/// "Março/2010".
QString MesAnoPorExtenso(int mes, int exercicio);
/// O código de valores fiscais de uma linha: "1" com base; "3" sem base com outras;
/// "2" sem base com isentas (e sem outras); `atual` quando nada disso e não vazio;
/// senão "3".
QString CodigoValorFiscal(Currency base, Currency isentas, Currency outras, const QString &atual);
/// A observação como o livro a imprime, com as notas do imposto retido e do IPI
/// não aproveitável.
QString ObservacaoImpressa(const QString &observacao, Currency impostoFonte, Currency ipiNaoAproveitavel);
/// O número da folha: vezavInicial + página - 1, com zeros à esquerda até 4 dígitos.
QString NumeroFolha(int vezavInicial, int pagina);
/// As linhas da empresa no cabeçalho dos livros, da segunda à quarta (a primeira é
/// o título do livro), em linhas de 3,6 mm: empresa e inscrição estadual, CNPJ e o
/// número da folha, mês e ano. O CNPJ e a inscrição saem com as suas máscaras.
void CabecalhoEmpresaLivro(platform::report::Band &cabecalho, const EmpresaLivro &e, const ParametrosLivro &p);

/// Um título de coluna de valores em letra menor (5,5 pontos), para que os títulos
/// vizinhos caibam sem se encostar; desce o que for preciso para ficar na linha de
/// base dos outros títulos.
void TituloMenorLivro(platform::report::Element &titulo);

struct LivroImpresso {
    platform::report::Document documento;
    ResumoCFOP icms, ipi;
    bool semMovimento = false;
};

/// Executa o livro de entradas do mês. A trava dos resumos fica tomada até as
/// páginas estarem montadas; erro quando outra execução a tem.
Result<LivroImpresso> ImprimirLivroEntradas(const TabelasLivro &tabelas, const EmpresaLivro &empresa,
                                            const ParametrosLivro &parametros);

/// O livro de saídas do mês: as mesmas etapas sobre as notas de saída (`tabelas.livro`
/// é a tabela de saídas; as receitas não são lidas), sem a coluna da descrição do
/// CFOP e com o resumo por CFOP (grupos 500, 600 e 700) sempre numa folha nova.
Result<LivroImpresso> ImprimirLivroSaidas(const TabelasLivro &tabelas, const EmpresaLivro &empresa,
                                          const ParametrosLivro &parametros);

} // namespace fiscal::livros
