// Os lotes do diário que a folha de uma competência gera ("Criar lançamentos"): as
// provisões da empresa (INSS patronal, pró-labore, autônomos, 13º salário e férias
// com os seus encargos), os lotes de cada funcionário pela configuração das verbas e
// os pagamentos da GPS. Cada lote tem uma linha de débito e uma de crédito de mesmo
// valor, em centavos.
//
// Os lotes ficam na memória da janela que os montou, até a integração: duas estações
// que montam lotes ao mesmo tempo não misturam os seus. Lote sem data não é montado:
// vai para a lista de avisos.
#pragma once

#include "folha/contabilizacao/parametrosintegracao.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace folha::contabilizacao {

using platform::text::Currency;

/// Um lote do diário: data, histórico padrão e as cinco linhas do histórico, conta de
/// débito (com o centro de custo) e conta de crédito, valor em centavos.
struct LoteFolha {
    QDate data;
    QString codHist;        ///< o histórico padrão de onde vêm as linhas
    QStringList historico;  ///< cinco linhas
    QString debito, credito, centroCusto;
    Currency valor;
    /// As "Observações" (Hist1) da linha de débito e da de crédito, quando o usuário as
    /// mudou na grade; sem mudança, a primeira linha do histórico do lote.
    std::optional<QString> observacaoDebito, observacaoCredito;

    QString observacao(bool debito) const
    {
        const std::optional<QString> &o = debito ? observacaoDebito : observacaoCredito;
        return o ? *o : historico.value(0);
    }
};

/// Uma linha do agrupamento da configuração: as verbas de mesmo centro de custo,
/// verba, data, contas e histórico somadas.
struct LancamentoVerba {
    QString centroCusto, verba, historico, debito, credito;
    QDate data;
    Currency valor;
};

struct LancamentosFuncionario {
    std::vector<LancamentoVerba> provisoes, pagamentos;
};

/// Tudo o que a montagem lê, já somado.
struct DadosLotes {
    QString competencia;  ///< "MM/AA"
    /// As opções, as contas e as datas da empresa, pelos nomes dos campos.
    QHash<QString, QString> opcoes, contas;
    QHash<QString, QDate> datas;
    QString contaCaixa;
    double percentualEmpresa = 0;    ///< empregador + terceiros + SAT
    double percentualAutonomos = 0;
    bool simples = false;
    Currency baseInss;         ///< B: bases de INSS do fechamento (e 13º dos demitidos no mês)
    Currency provisaoMensal;   ///< W: salários-base / 12 dos não demitidos no mês
    Currency proLaboreBruto, proLaboreInss, proLaboreIrrf, proLaboreDescontos, proLaboreLiquido;
    Currency servicos, servicosInss, servicosIrrf, servicosLiquido;
    std::optional<Currency> gpsMes, gps13;
    bool fechamentoFeito = false;  ///< o fechamento da competência tem linhas dos funcionários
    std::vector<LancamentosFuncionario> funcionarios;
    /// Histórico padrão -> as suas cinco linhas.
    QHash<QString, QStringList> historicos;
};

struct ResultadoLotes {
    std::vector<LoteFolha> lotes;
    QStringList avisos;
    /// Os lotes que as opções pedem e a folha da competência ainda não permite montar,
    /// cada um com o que falta (o fechamento, a GPS): os outros lotes seguem sem eles.
    QStringList faltam;
};

/// A montagem dos lotes, na ordem em que são criados.
ResultadoLotes MontarLotes(const DadosLotes &dados);

/// Uma linha do histórico padrão com cada "*" trocado pela competência.
QString HistoricoPersonalizado(const QString &linha, const QString &competencia);

struct ContextoLotes : ContextoEmpresa {
    platform::db::Table *configuracao = nullptr;  ///< ItgrCtbl.DB, aberta
    /// O salário-base do funcionário atual de `funcionarios` na competência.
    std::function<platform::Result<Currency>(platform::db::Dataset &funcionario)> salarioBase;
};

/// Lê as tabelas da folha e do fiscal para a montagem. Percentual da empresa que não
/// é número: erro com a mensagem, antes de montar qualquer lote.
platform::Result<DadosLotes> LerDadosLotes(const ContextoLotes &c);

} // namespace folha::contabilizacao
