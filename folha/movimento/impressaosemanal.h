// A impressão de um intervalo de dias da folha semanal/quinzenal: os totais do
// fechamento de cada funcionário, a folha de pagamento em duas colunas e os
// holerites (em papel comum, no formulário pré-impresso e em modo texto).
//
// As linhas da folha e dos holerites são montadas em memória, para cada impressão:
// duas estações que imprimem ao mesmo tempo não se misturam.
#pragma once

#include "folha/movimento/folhamovimento.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"
#include "platform/textprint/textdocument.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace folha::movimento {

using Moeda = platform::text::Currency;

/// Uma linha da folha de um funcionário, com o que o cadastro de verbas diz dela.
struct LinhaImpressa {
    LinhaItem item;
    QString rotina;        ///< a rotina do cadastro (a da linha quando a verba não está lá)
    bool baseRais = false;
};

/// Um funcionário com as suas linhas do intervalo.
struct FuncionarioImpresso {
    QString codigo, nome, cargo, centroCusto, novoCbo, carteira, serieCtps, ufCtps;
    QDate admissao, nascimento;
    Moeda salarioBase;
    std::vector<LinhaImpressa> linhas;
};

/// O cabeçalho da empresa.
struct EmpresaImpressa {
    QString codigo, razaoSocial, endereco, numero, bairro, municipio, cnpj;
};

/// Os totais de fechamento de um funcionário.
struct FechamentoFuncionario {
    QString funcionario;
    Moeda bcInss, valorInss, bcIrrf, valorIrrf, valorSalarioFamilia, bcFgts, valorFgts, bcRais, salarioMaternidade;
    double cotaIr = 0, cotaSalarioFamilia = 0;
    FechamentoFuncionario &operator+=(const FechamentoFuncionario &o);
};

/// Os totais das linhas de um intervalo: por rotina, a linha de uma rotina
/// substitui o que a anterior da mesma rotina deixou; a base da RAIS soma.
FechamentoFuncionario TotaisFechamento(const QString &funcionario, const std::vector<LinhaImpressa> &linhas);

/// Lê as linhas de `itens` (o cursor das linhas, já na competência e no intervalo,
/// detalhe de `func`) de cada funcionário da lista, com a rotina do cadastro.
std::vector<FuncionarioImpresso> LerFuncionarios(Table &func, Table &itens, Table &verbas);
/// A empresa atual.
EmpresaImpressa LerEmpresa(Table &empresas);
/// O endereço impresso da empresa: "rua, número - bairro", sem separador junto de
/// parte vazia (sem endereço nenhum, texto vazio).
QString LinhaEndereco(const EmpresaImpressa &empresa, bool comBairro = false);

/// O fechamento da competência de cada funcionário de `funcionarios`: as linhas de
/// todos os intervalos da competência (lidas do arquivo das linhas por um cursor
/// próprio), os totais de cada intervalo somados.
platform::Result<std::vector<FechamentoFuncionario>> FechamentoDaCompetencia(Table &itens, Table &verbas,
                                                                             const QString &competencia,
                                                                             const QStringList &funcionarios);
/// Grava o fechamento: as linhas que o fechamento já tinha da competência e de cada
/// funcionário saem todas e cada funcionário ganha uma, numa transação.
Status GravarFechamento(Table &fech, const QString &competencia, const std::vector<FechamentoFuncionario> &totais);

// --- folha de pagamento ---------------------------------------------------------------

/// Uma linha da folha em duas colunas.
struct LinhaFolhaSemanal {
    QString funcionario;
    QString codigo1, descricao1, referencia1;
    QVariant valor1;
    QString codigo2, descricao2, referencia2;
    QVariant valor2;
};

/// As linhas da folha dos funcionários com linhas, e quantos são.
std::vector<LinhaFolhaSemanal> PreparaFolha(const std::vector<FuncionarioImpresso> &funcionarios, int *listados = nullptr);
QString TituloFolhaSemanal(const QString &competencia, const QString &diaInicial, const QString &diaFinal);
platform::report::Document DocumentoFolhaSemanal(const EmpresaImpressa &empresa, const QString &titulo,
                                                 const std::vector<LinhaFolhaSemanal> &linhas, int listados);

// --- holerites ---------------------------------------------------------------------------

/// Um holerite: os campos "Campo 1" a "Campo 114" (o índice é o número do campo).
struct Holerite {
    std::array<QString, 115> campo;
};

struct OpcoesHolerite {
    bool preImpresso = true;
    QString mensagem1, mensagem2;
    bool preferirMensagem = false;
    bool dadosEmpresa = true;
};

/// Os holerites do intervalo: quinze linhas de verba por recibo; enquanto houver
/// linhas a imprimir, o recibo termina com "*** Continua no próximo recibo ***" e
/// o seguinte continua; os totais vão no último.
std::vector<Holerite> PreparaHollerith(const std::vector<FuncionarioImpresso> &funcionarios,
                                       const EmpresaImpressa &empresa, const QString &competencia,
                                       const QString &diaInicial, const QString &diaFinal,
                                       const OpcoesHolerite &opcoes);
/// Em papel comum ou no formulário pré-impresso.
platform::report::Document DocumentoHolerites(const std::vector<Holerite> &holerites, const OpcoesHolerite &opcoes);
/// Em modo texto: uma página de 33 linhas por holerite.
platform::textprint::TextDocument DocumentoHoleritesTexto(const std::vector<Holerite> &holerites,
                                                          const OpcoesHolerite &opcoes);

} // namespace folha::movimento
