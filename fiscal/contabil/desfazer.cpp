// Desfazimento dos lançamentos automáticos.
#include "fiscal/contabil/desfazer.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/regras/camposregras.h"

#include <QSet>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;

const std::vector<CodigoOperacao> &CodigosDesfazimento()
{
    static const std::vector<CodigoOperacao> codigos = {
        {u"01", u"Registros feitos manualmente pelo usuário (Cód. 01)"},
        {u"02", u"Contabilização Automática de Pagamentos (Cód. 02)"},
        {u"03", u"Encargos de Depreciação/Amortização/Exaustão (Cód. 03)"},
        {u"04", u"Correção Monetária (Cód. 04)"},
        {u"05", u"Correção Monetária da Parte B do Lalur (Cód. 05)"},
        {u"06", u"Provisões da Área Fiscal (Cód. 06)"},
        {u"07", u"Integração do Departamento Pessoal (Cód. 07)"},
        {u"09", u"Encerramento das contas p/ apuração do resultado (Cód. 09)"},
        {u"12", u"Integração da Escrita Fiscal (Cód. 12)"},
        {u"15", u"Integração de títulos baixados no Contas a Receber (15)"},
        {u"16", u"Integração de títulos baixados no Contas a Pagar (16)"},
        {u"17", u"Integração de títulos em aberto no Contas a Receber (17)"},
        {u"18", u"Integração de títulos em aberto no Contas a Pagar (18)"},
    };
    return codigos;
}

Status DesfazerLancamentos(dados::TDM2 &dm2, common::Interacao &ui, const QStringList &codigos, const QDate &inicio,
                           const QDate &fim)
{
    if (codigos.isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Informacao, QStringLiteral("Nenhum código de lançamento foi marcado."));
        return {};
    }
    if (!ui.simCancelar(QStringLiteral("Confirma a exclusão dos lançamentos automáticos dos códigos ")
                        + codigos.join(QStringLiteral(", ")) + QStringLiteral(" de ") + inicio.toString(u"dd/MM/yyyy")
                        + QStringLiteral(" a ") + fim.toString(u"dd/MM/yyyy") + QStringLiteral("?")))
        return {};
    ui.ampulheta(true);
    GravacaoDiario gravacao(dm2);
    Status s = gravacao.status();
    Dataset &lote = dm2.LotD;
    // Os lotes em ordem; os do período e, fora dele, os que têm linhas datadas no período.
    QVariantList chaves;
    QList<bool> noPeriodo;
    if (s && lote.isEditing())
        s = lote.cancel();
    if (s)
        s = lote.first();
    while (s && !lote.eof()) {
        const QDate data = lote.field(cp::Data).asDate();
        chaves << lote.field(cp::Lote).value();
        noPeriodo << (data >= inicio && data <= fim);
        s = lote.next();
    }
    const auto naData = [&](Dataset &l) {
        const QDate d = l.field(cp::Data).asDate();
        return d >= inicio && d <= fim;
    };
    for (const QString &codigo : codigos) {
        for (int i = 0; s && i < chaves.size(); ++i) {
            ui.andamento(i + 1, static_cast<int>(chaves.size()));
            auto achou = lote.locate(cp::Lote, {chaves[i]});
            if (!achou) {
                s = achou.error();
                break;
            }
            if (!*achou)
                continue;
            if (noPeriodo[i]) {
                s = ApagarLinhasDoLote(dm2, [&codigo](Dataset &l) { return regras::Texto(l, cp::CodOperacao) == codigo; });
                if (s && dm2.Diario.isEmpty())
                    s = lote.deleteRecord();
            } else {
                s = ApagarLinhasDoLote(dm2, [&](Dataset &l) {
                    return regras::Texto(l, cp::CodOperacao) == codigo && naData(l);
                });
            }
        }
    }
    if (s)
        s = gravacao.confirmar();
    ui.andamento(0, 0);
    ui.ampulheta(false);
    if (!s)
        return s;
    ui.mostrar(common::Interacao::Tipo::Informacao,
               QStringLiteral("Desfazimento de lançamentos automáticos realizado com sucesso."));
    return {};
}

} // namespace fiscal::contabil
