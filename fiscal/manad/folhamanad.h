// As linhas das tabelas de entrada do MANAD/SINCO que vêm da folha de pagamento:
// os trabalhadores (Func), as verbas (Verbas), os fechamentos (Mest_Fol) e os itens
// das folhas (Item_Fol). Só a escolha e a montagem dos valores, sobre os registros
// já lidos da folha; quem lê é a exportação, quem grava é TabelaDbf.
//
// Um só conjunto de participantes vale para o cadastro e para as folhas: o
// funcionário que tem folha no período entra em Func mesmo fora das situações
// exportadas, e a folha de quem não está no cadastro da empresa não sai (vira aviso).
// Sob cada fechamento entram só os itens da mesma competência, uma vez cada.
#pragma once

#include "fiscal/manad/manad.h"

#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace fiscal::manad {

/// O período já convertido em datas; os limites fazem parte dele.
struct DatasManad {
    QDate inicial, final;
    bool contem(const QDate &d) const { return d.isValid() && d >= inicial && d <= final; }
};

struct FuncionarioManad {
    QString codigo, situacao, nome, cpf, pisPasep, tipoFgts, cargo, codTomador, novoCbo, ocorrenciaFgts;
    QDate admissao, demissao, nascimento;
    double dependentes = 0, cotaSalarioFamilia = 0;
};

struct SocioManad {
    QString cpf, nome, inscricaoInss, categoria, novoCbo, ocorrencia;
    QDate inicio, saida, nascimento;
    double dependentes = 0;
};

struct AutonomoManad {
    QString cpf, nome, inscricaoInss, categoria, novoCbo, ocorrencia, profissao;
    QDate nascimento;
    double dependentes = 0;
};

/// Um pagamento de serviço a autônomo (FOLHSERV.DB), só o que a participação olha.
struct ServicoAutonomoManad {
    QString cpf;
    QDate data;
};

/// Uma verba do catálogo da folha.
struct VerbaManad {
    QString codigo, descricao, proventoDesconto, rotina;
    bool baseInss = false, baseIrrf = false, baseFgts = false;
};

/// Uma linha do fechamento mensal da empresa (competência "MM/AA").
struct FechamentoManad {
    QString codFunc, competencia;
    Currency bcIrrf, bcInss;
};

/// Uma linha de uma tabela de itens de folha (PAGA, PAGR, PAGF, PAGD, PGD2).
struct ItemFolhaManad {
    QString codFunc, competencia, codVerba, proventoDesconto;
    Currency valor;
};

/// Uma linha da integração contábil da folha: as contas de uma verba.
struct IntegracaoManad {
    QString codVerba, prvsCodCtaCred, pgtoCodCtaDebt;
};

/// As cinco folhas, na ordem em que são exportadas.
enum class TipoFolhaManad { Mensal, Rescisao, Ferias, Decimo1, Decimo2 };
inline constexpr TipoFolhaManad kTiposFolhaManad[] = {TipoFolhaManad::Mensal, TipoFolhaManad::Rescisao,
                                                      TipoFolhaManad::Ferias, TipoFolhaManad::Decimo1,
                                                      TipoFolhaManad::Decimo2};
/// O prefixo da tabela de itens ("PAGA"...), o indicador IND_FL e o texto do andamento.
QString TabelaItensFolha(TipoFolhaManad tipo);
QString IndicadorFolha(TipoFolhaManad tipo);
QString StatusFolha(TipoFolhaManad tipo);

/// Tudo o que a parte da folha lê, da empresa e do ano da competência.
struct FolhaLida {
    QString cnpjEmpresa;  ///< o "CGC/MF" da empresa fiscal, como guardado
    std::vector<FuncionarioManad> funcionarios;   ///< da empresa, na ordem do índice
    std::vector<SocioManad> socios;
    std::vector<AutonomoManad> autonomos;
    std::vector<ServicoAutonomoManad> servicos;
    std::vector<VerbaManad> verbas;               ///< em ordem de código
    std::vector<FechamentoManad> fechamentos;     ///< do ano, em ordem de funcionário e competência
    std::map<TipoFolhaManad, std::vector<ItemFolhaManad>> itens;  ///< do ano, por folha
    std::vector<IntegracaoManad> integracao;      ///< de todos os funcionários da empresa
};

/// As linhas das quatro tabelas, na ordem em que são acrescentadas.
struct FolhaManad {
    std::vector<LinhaDbf> funcionarios, socios, autonomos;
    std::vector<LinhaDbf> verbas;
    std::map<TipoFolhaManad, std::vector<LinhaDbf>> mestres, itens;
    QStringList avisos;
};

/// A competência "MM/AA" como o primeiro dia do mês (ano 20AA); inválida quando o
/// texto não é exatamente dois algarismos de mês 01 a 12, "/" e dois algarismos.
QDate DataCompetencia(const QString &competencia);
/// A data de pagamento da folha: o primeiro dia da competência mais 31 dias.
QDate DataPagamentoFolha(const QDate &competencia);

/// A situação que põe o funcionário no cadastro: "01" ativo, "05" licença
/// maternidade, "07" férias.
bool SituacaoExportada(const QString &situacao);
/// Participa quem não saiu antes do período nem entrou depois dele; sem datas, participa.
bool ParticipaPeriodo(const QDate &entrada, const QDate &saida, const DatasManad &periodo);
/// O autônomo participa quando algum serviço tem o mesmo "CPF" (texto exato) e a
/// data no período.
bool AutonomoParticipa(const QString &cpf, const std::vector<ServicoAutonomoManad> &servicos,
                       const DatasManad &periodo);

/// IND_BC_IR e IND_BC_PS do item pela verba do catálogo; sem a verba, "3" e "8".
std::pair<QString, QString> IndicadoresBase(const VerbaManad *verba);

LinhaDbf LinhaFuncionario(const FuncionarioManad &f, const QString &cnpjEmpresa);
LinhaDbf LinhaSocio(const SocioManad &s, const QString &cnpjEmpresa);
LinhaDbf LinhaAutonomo(const AutonomoManad &a, const QString &cnpjEmpresa, const PeriodoManad &periodo);

/// Escolhe os participantes e monta as linhas de Func, Verbas, Mest_Fol e Item_Fol.
/// Falha, nomeando o funcionário, quando uma competência da folha está malformada.
platform::Result<FolhaManad> MontarFolhaManad(const FolhaLida &folha, const PeriodoManad &periodo,
                                              const DatasManad &datas);

} // namespace fiscal::manad
