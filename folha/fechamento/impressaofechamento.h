// A folha de pagamento e o resumo da folha de uma competência, impressos depois de
// fechar o mês: as linhas da folha em duas colunas, o resumo por verba e as
// contribuições ao INSS e ao FGTS, e o registro do mês na tabela de acúmulo das
// GPS e nas informações adicionais da SEFIP.
//
// A folha e o resumo são montados em memória, a cada impressão, das verbas lidas
// com a competência e o código da empresa como parâmetros, e impressos da memória:
// duas estações que imprimem ao mesmo tempo nunca misturam linhas. A folha impressa
// fica também na tabela de trabalho da pasta de dados (comum a todas as empresas),
// uma linha por linha impressa, até a próxima folha; o resumo, nas duas tabelas de
// trabalho dele, até o próximo resumo. As regras são puras; a leitura e as gravações
// ficam em LerMovimentoEmpresa, GuardarFolha, GuardarResumo e GravarMesContribuicoes.
#pragma once

#include "folha/fechamento/fechamentomes.h"
#include "platform/report/page.h"
#include "platform/textprint/textdocument.h"

#include <functional>
#include <optional>

namespace platform::db {
class Table;
}
namespace platform::report {
class Report;
}

namespace folha::fechamento {

/// A folha que se imprime: o pagamento mensal ou uma parcela do 13º salário.
enum class TipoFolhaFechamento { Mensal, PrimeiraParcela, SegundaParcela };

/// Uma linha de verba de uma das folhas do funcionário, como está gravada.
struct ItemFolha {
    QString verba, descricao, rotina, referencia;
    Moeda valor, base;
};

struct FuncionarioFolha {
    QString codigo, nome, cargo, centroCusto, setor;
    QDate admissao;
    std::optional<double> sat;   ///< a alíquota do SAT do funcionário; vazia: sem parcela
    std::vector<ItemFolha> mensal, ferias, rescisao, primeiraParcela, segundaParcela;
};

/// Uma linha da folha de pró-labore ou de autônomos.
struct PagamentoPessoa {
    QString cpf;
    Moeda bruto, inss;
    std::optional<Moeda> fgts;
};

/// Um sócio ou autônomo do cadastro da empresa.
struct PessoaEmpresa {
    QString cpf, centroCusto, setor;
};

/// Uma retenção de 11 % sofrida pela empresa (como contratante).
struct RetencaoSofrida {
    QString competencia;   ///< "MM/AAAA"
    Moeda retencao;
};

struct EmpresaFolha {
    QString codigo, razaoSocial, endereco, numero, municipio, cep, cnpj;
    /// Os percentuais do cadastro, como texto ("20", "2,5"); vazio vale 0.
    QString percEmpregador, percAutonomos, percTerceiros, percSat;
};

/// O que o cadastro de verbas diz de uma verba para o INSS.
struct VerbaInss {
    bool baseInss = false;
    QString provDesc;
};

/// Tudo o que a folha e o resumo de uma competência leem.
struct MovimentoEmpresa {
    EmpresaFolha empresa;
    QString escritorio;                           ///< a razão social do escritório
    std::vector<FuncionarioFolha> funcionarios;   ///< ativos na competência, pelo código
    std::map<QString, VerbaInss> verbas;
    std::vector<PagamentoPessoa> proLabore, servicos;
    std::vector<PessoaEmpresa> socios, autonomos;
    std::vector<RetencaoSofrida> retencoes;
};

/// O filtro por centro de custo e setor: caixa vazia não filtra; cada caixa
/// preenchida tem de ser igual ao campo da pessoa.
struct FiltroFolha {
    QString centroCusto, setor;
    bool passa(const QString &centroCustoPessoa, const QString &setorPessoa) const;
    /// "C.Custo: X Setor: Y", "C.Custo: X", "Setor: Y" ou vazio.
    QString rotulo() const;
};

/// Um percentual digitado no cadastro ("2,5", "20"); vazio ou inválido vale 0.
double Percentual(const QString &texto);

// --- folha de pagamento ----------------------------------------------------------------

/// Uma linha impressa: duas colunas de verba, ou um texto (separador, cabeçalho do
/// funcionário, título de bloco) no código da esquerda. Valor vazio não se imprime.
struct LinhaFolha {
    QString funcionario, nome;
    QString codigo1, descricao1, referencia1;
    std::optional<Moeda> valor1;
    QString codigo2, descricao2, referencia2;
    std::optional<Moeda> valor2;
};

enum class OrdemFolha { Codigo, Nome };

struct OpcoesFolha {
    TipoFolhaFechamento tipo = TipoFolhaFechamento::Mensal;
    FiltroFolha filtro;
    OrdemFolha ordem = OrdemFolha::Codigo;
    bool semVerbas = false;   ///< lista também quem não tem verbas
};

struct FolhaMontada {
    QString titulo;
    std::vector<LinhaFolha> linhas;
    int listados = 0;
};

QString TituloFolha(TipoFolhaFechamento tipo);

/// Quantas verbas de um bloco de `total` vão para a coluna da direita (as últimas).
int VerbasNaDireita(int total);

/// As linhas da folha: cada funcionário listado com o cabeçalho, o bloco das suas
/// verbas e, na mensal, os blocos de férias e de rescisão com os seus títulos.
FolhaMontada PreparaFolha(const MovimentoEmpresa &movimento, const OpcoesFolha &opcoes);

/// O cabeçalho dos relatórios do fechamento.
struct CabecalhoFechamento {
    EmpresaFolha empresa;
    QString escritorio, competencia, titulo, filtro;
};

/// O texto fixo do produtor nos rodapés.
QString RotuloProdutor();
/// O cabeçalho de página comum à folha e ao resumo.
void CabecalhoRelatorioFechamento(platform::report::Report &rel, const CabecalhoFechamento &cabecalho);

platform::report::Document DocumentoFolha(const CabecalhoFechamento &cabecalho, const FolhaMontada &folha);
/// Em modo texto: páginas de 66 linhas, letra condensada. A contagem final vai
/// para uma página nova quando não cabe mais na página corrente.
platform::textprint::TextDocument FolhaModoTexto(const CabecalhoFechamento &cabecalho, const FolhaMontada &folha);

// --- resumo da folha ----------------------------------------------------------------------

struct LinhaResumo {
    QString codigo, descricao;
    Moeda pagamento, ferias, rescisao;
    Moeda total() const { return pagamento + ferias + rescisao; }
};

/// Os dados do INSS e do FGTS do resumo.
struct Contribuicoes {
    Moeda empregados;              ///< base do INSS dos empregados
    Moeda empregadoresAutonomos;   ///< pró-labore e autônomos
    Moeda segurados, empresa, terceiros, deducoesFpas, totalLiquido;
    Moeda retidoCompensavel, totalARecolher, retidoRestituicao, totalRetido;
    Moeda empregadosFgts, depositoFgts;
    /// Segurados + Empresa - Deduções - retenção compensável (a GPS).
    Moeda valorInssGps() const { return segurados + empresa - deducoesFpas - retidoCompensavel; }
};

struct ResumoMontado {
    QString titulo;
    std::vector<LinhaResumo> itens;   ///< pelo código da verba
    Contribuicoes contribuicoes;
    Moeda valorSat, deducaoMaternidade13;
    bool rescisaoCom13 = false;       ///< alguma linha de rescisão de rotina "70"
};

QString TituloResumo(TipoFolhaFechamento tipo);

/// O primeiro dia da competência "MM/AA"; malformada: data inválida.
QDate PrimeiroDiaDaCompetencia(const QString &competencia);

/// O resumo por verba e as contribuições da competência.
ResumoMontado PreparaResumo(const MovimentoEmpresa &movimento, TipoFolhaFechamento tipo, const FiltroFolha &filtro,
                            const QString &competencia);

/// O que se grava do mês na tabela de acúmulo das GPS e na SEFIP.
struct RegistroMes {
    QDate data;   ///< último dia do mês (mensal) ou dia 20 (2ª parcela)
    QString competencia;
    Moeda segurados, empresa, terceiros, deducoes, totalLiquido;
    Moeda deducaoMaternidade13;
};

/// O registro do mês; a 1ª parcela do 13º não registra nada.
std::optional<RegistroMes> RegistroDoMes(const ResumoMontado &resumo, TipoFolhaFechamento tipo,
                                         const QString &competencia);

platform::report::Document DocumentoResumo(const CabecalhoFechamento &cabecalho, const ResumoMontado &resumo,
                                           bool caixaGps);
/// Em modo texto; o bloco do INSS que não cabe na página continua numa nova.
platform::textprint::TextDocument ResumoModoTexto(const CabecalhoFechamento &cabecalho, const ResumoMontado &resumo);

// --- leitura e gravação ---------------------------------------------------------------

/// Lê a empresa, os funcionários ativos na competência com as verbas das cinco
/// folhas, o cadastro de verbas, o pró-labore, os autônomos e as retenções, tudo por
/// consultas com a competência e o código da empresa como parâmetros. Recusa um
/// código de empresa ou uma competência malformados antes de ler.
platform::Result<MovimentoEmpresa> LerMovimentoEmpresa(platform::db::Session &sessao, const OrigemFechamento &origem,
                                                       const QString &competencia);

/// Guarda a folha na tabela de trabalho HOLL.DB da pasta de dados, uma linha por
/// linha da folha, na ordem impressa, no lugar de todas as linhas que lá estavam
/// (tudo ou nada). Um valor vazio fica vazio na tabela.
platform::Status GuardarFolha(platform::db::Session &sessao, const QString &pastaDados, const FolhaMontada &folha);

/// Guarda o resumo nas duas tabelas de trabalho da pasta de dados (RESUMO.DB e
/// RESUMO2.DB), no lugar do último resumo que lá estava (de qualquer empresa), as duas
/// numa só gravação: uma linha por verba, na ordem dos códigos, com os valores do
/// pagamento, das férias, da rescisão e o total; e a linha das contribuições. Cada
/// linha leva a empresa, a competência e o primeiro dia dela.
platform::Status GuardarResumo(platform::db::Session &sessao, const OrigemFechamento &origem,
                               const QString &competencia, const ResumoMontado &resumo);

/// Percentuais vazios do cadastro da empresa (linha atual de `empresas`) viram 0 e
/// a linha é gravada.
platform::Status ZerarPercentuaisVazios(platform::db::Table &empresas);

/// Grava o mês na tabela de acúmulo das GPS da empresa (a linha da data, ou uma
/// nova) e chama `recalcular`; depois na SEFIP adicional e chama `recalcular` de novo.
platform::Status GravarMesContribuicoes(platform::db::Session &sessao, const OrigemFechamento &origem,
                                        const RegistroMes &registro, const std::function<platform::Status()> &recalcular);

} // namespace folha::fechamento
