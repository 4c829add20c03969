// A listagem do plano de contas e o transporte do saldo do exercício anterior.
#include "fiscal/balancos/planocontas.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace rpt = platform::report;

Result<std::vector<LinhaPlano>> LerPlano(platform::db::Session *sessao, const QString &pasta, const QString &arquivo)
{
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT CodCta, DescrCta, GrauCta, NatCta, CodContaReduzido, CodCtaRef FROM \"")
             + QString(arquivo).remove(u'"') + QStringLiteral("\" Contab ORDER BY CodCta, DescrCta"));
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<LinhaPlano> linhas;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        linhas.push_back({q.field(0).asString(), q.field(1).asString(), q.field(3).asString(), q.field(4).asString(),
                          q.field(5).asString(), static_cast<int>(q.field(2).asFloat())});
    }
    return linhas;
}

std::vector<LinhaPlano> ContasUtilizadas(const SaldosPlano &saldos)
{
    std::vector<LinhaPlano> linhas;
    for (const SaldoConta &c : saldos.contas)
        if (c.SaldoInicial.raw() || c.TotalDebitos.raw() || c.TotalCreditos.raw() || c.SaldoAtual.raw())
            linhas.push_back({c.CodCta, c.DescrCta, c.NatCta, c.CodContaReduzido, c.CodCtaRef, c.GrauCta});
    return linhas;
}

rpt::Document ImprimirPlanoContas(const std::vector<LinhaPlano> &linhas, const EmpresaContabil &empresa,
                                  const PedidoListagemPlano &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::CodCta), QString(cmp::DescrCta), QString(cmp::NatCta),
                                 QString(cmp::GrauCta), QString(cmp::CodContaReduzido),
                                 QString(cmp::CodCtaRef)});
    for (const LinhaPlano &l : linhas)
        dados.append({l.CodCta, l.DescrCta, l.NatCta, l.GrauCta, l.CodContaReduzido, l.CodCtaRef});

    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Listagem do Plano de Contas"), empresa, &dados, rpt::Paper::A4);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 62;
    cab.addLabel(QRectF(0, 0, largura, 16), QStringLiteral("LISTAGEM DO PLANO DE CONTAS"), rpt::Align::Center).font =
        rpt::defaultFont(11);
    CampoFolha(cab, QRectF(largura - 100, 0, 100, 12), pedido.folhaInicial, QStringLiteral("Folha nº "));
    cab.addLabel(QRectF(0, 18, 330, 11), NomeEmpresaContabil(empresa)).font = negrito;
    cab.addLabel(QRectF(0, 30, 150, 11), QStringLiteral("Data: ") + pedido.data.toString(QStringLiteral("dd/MM/yyyy")));
    cab.addLabel(QRectF(largura - 150, 30, 150, 11),
                 QStringLiteral("Impresso em ") + pedido.impressao.toString(QStringLiteral("dd/MM/yyyy")),
                 rpt::Align::Right);
    cab.addLabel(QRectF(0, 46, 60, 11), QStringLiteral("Conta")).font = negrito;
    cab.addLabel(QRectF(123, 46, 200, 11), QStringLiteral("Descrição")).font = negrito;
    cab.addLabel(QRectF(360, 46, 45, 11), QStringLiteral("Natureza")).font = negrito;
    cab.addLabel(QRectF(405, 46, 25, 11), QStringLiteral("Grau")).font = negrito;
    cab.addLabel(QRectF(430, 46, 55, 11), QStringLiteral("Cód. Red.")).font = negrito;
    if (pedido.comReferencia)
        cab.addLabel(QRectF(485, 46, largura - 485, 11), QStringLiteral("Ref.")).font = negrito;
    cab.addLine(QRectF(0, 60, largura, 0));

    rpt::Band &det = r.detail();
    det.height = 11;
    det.addField(QRectF(0, 0, 60, 10), QString(cmp::CodCta));
    rpt::Element *descricao = &det.addField(QRectF(123, 0, 270, 10), QString(cmp::DescrCta));
    det.addField(QRectF(370, 0, 30, 10), QString(cmp::NatCta));
    det.addField(QRectF(410, 0, 20, 10), QString(cmp::GrauCta));
    det.addField(QRectF(430, 0, 55, 10), QString(cmp::CodContaReduzido));
    if (pedido.comReferencia)
        det.addField(QRectF(485, 0, largura - 485, 10), QString(cmp::CodCtaRef));
    det.beforePrint = [descricao, &dados](rpt::PrintContext &) {
        static constexpr double recuos[5] = {123, 140, 157, 170, 187};
        const double x = recuos[std::clamp(dados.value(QString(cmp::GrauCta)).toInt(), 1, 5) - 1];
        descricao->rect = QRectF(x, 0, 358 - x, 10);
    };
    rpt::Band &rodape = r.pageFooter();
    rodape.height = 4;
    rodape.addLine(QRectF(0, 2, largura, 0));
    return r.run();
}

QStringList ConferirConfiguracaoDRE(const SaldosPlano &saldos, const QHash<QString, QString> &codigoDRE,
                                    const QSet<QString> &linhasDRE)
{
    QHash<QString, const SaldoConta *> porCodigo;
    for (const SaldoConta &c : saldos.contas)
        porCodigo.insert(c.CodCta, &c);
    QStringList erros;
    for (const SaldoConta &c : saldos.contas) {
        if (c.GrauCta != 5 || c.SaldoAtual <= Currency() || c.CodCta.isEmpty() || !QStringLiteral("345").contains(c.CodCta.at(0)))
            continue;
        // Do grau 5 ao 1: a conta e as de nível superior que o plano tem.
        QString erro;
        QStringList superiores;
        int niveis = 0;
        const SaldoConta *nivel = &c;
        for (int i = 0; i < 5 && nivel; ++i) {
            if (i > 0)
                superiores << nivel->CodCta;
            const QString linha = codigoDRE.value(nivel->CodCta).trimmed();
            if (!linha.isEmpty()) {
                ++niveis;
                if (!linhasDRE.contains(linha))
                    erro += QStringLiteral("Linha não encontrada na DRE *** ");
            }
            nivel = nivel->CodCtaGrupo.isEmpty() ? nullptr : porCodigo.value(nivel->CodCtaGrupo);
        }
        const QString sequencia = QStringLiteral("Seq. dos níveis do 5 ao 1: ") + QStringList(QStringList{c.CodCta} + superiores).join(QStringLiteral(" : "));
        if (niveis >= 2)
            erro += QStringLiteral("Duplicidade na integração com a DRE - ") + sequencia + QStringLiteral(" *** ");
        else if (niveis == 0)
            erro += QStringLiteral("Conta não configurada na DRE - ") + sequencia;
        if (!erro.isEmpty())
            erros << QStringLiteral("Conta Grupo: ") + c.CodCtaGrupo + QStringLiteral("  Cód. Conta: ") + c.CodCta
                         + QStringLiteral("  Descrição: ") + c.DescrCta + QStringLiteral("  Erro: ") + erro
                         + QStringLiteral("\r\n");
    }
    return erros;
}

Result<std::pair<QHash<QString, QString>, QSet<QString>>> LerConfiguracaoDRE(platform::db::Session *sessao,
                                                                             const QString &pastaExercicio,
                                                                             const QString &codigoEmpresa)
{
    const auto plano = ArquivoPlano(codigoEmpresa);
    if (!plano)
        return plano.error();
    const auto demo = tabelas::NomeArquivoEmpresa(u"Demo", codigoEmpresa);
    if (!demo)
        return demo.error();
    std::pair<QHash<QString, QString>, QSet<QString>> r;
    platform::db::Table contas(sessao), linhas(sessao);
    contas.setDatabaseName(pastaExercicio);
    contas.setTableName(*plano);
    if (auto s = contas.open(); !s)
        return s.error();
    for (auto s = contas.first(); !contas.eof(); s = contas.next()) {
        if (!s)
            return s.error();
        r.first.insert(contas.field(QString(cmp::CodCta)).asString(), contas.field(QString(cmp::CodDRE)).asString());
    }
    linhas.setDatabaseName(pastaExercicio);
    linhas.setTableName(*demo);
    if (auto s = linhas.open(); !s)
        return s.error();
    for (auto s = linhas.first(); !linhas.eof(); s = linhas.next()) {
        if (!s)
            return s.error();
        if (linhas.field(QString(cmp::CodDemo)).asString() == u"01")
            r.second.insert(linhas.field(QString(cmp::Codigo_SemAcento)).asString().trimmed());
    }
    return r;
}

QString MensagemConferenciaDRE(const QStringList &erros)
{
    if (erros.isEmpty())
        return QStringLiteral("Nenhum erro foi encontrado.");
    return QStringLiteral("Os erros foram listados na área de transferência. Abra\ro Bloco de Notas e pressione "
                          "Ctrl+V para visuáliza-los.");
}

QString ResultadoTransporte::textoNaoEncontradas() const
{
    if (naoEncontradas.isEmpty())
        return {};
    return QStringLiteral("\r\nCONTAS NÃO ENCONTRADAS NA HORA DE TRANSPORTAR O SALDO FINAL DO EXERCÍCIO ANTERIOR:\r\n\r\n\r\n")
           + naoEncontradas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString PerguntaTransporte(int exercicioAnterior)
{
    return QStringLiteral("Os saldos de 31/12/") + QString::number(exercicioAnterior)
           + QStringLiteral(" foram recalculados e passarão a ser o saldo inicial das contas deste exercício.\r"
                            "Confirma o transporte?");
}

QString MensagemErrosTransporte()
{
    return QStringLiteral("Os erros foram listados na área de transferência. Abra\ro Bloco de Notas e pressione "
                          "Ctrl+V para visuáliza-los.");
}

Result<ResultadoTransporte> TransportarSaldoAnterior(platform::db::Session *sessao, platform::db::Dataset &plano,
                                                     const PedidoTransporte &pedido, const Continuar &continuar)
{
    if (pedido.pastaExercicioAnterior.isEmpty() || !QDir(pedido.pastaExercicioAnterior).exists())
        return platform::makeError(QStringLiteral("Não existe lançamento no exercício anterior"));
    const auto arquivo = ArquivoPlano(pedido.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    if (!platform::db::TableFile(pedido.pastaExercicioAnterior, *arquivo).exists())
        return platform::makeError(QStringLiteral("Não existe tabela para esta empresa no exercício anterior"));
    // Os saldos do ano anterior são refeitos agora: nada que ficou gravado lá vale.
    PedidoSaldos anterior;
    anterior.pastaExercicio = pedido.pastaExercicioAnterior;
    anterior.codigoEmpresa = pedido.codigoEmpresa;
    anterior.exercicio = pedido.exercicioAnterior;
    auto saldos = FechamentoBalanco(sessao).Fechou(anterior, QDate(pedido.exercicioAnterior, 12, 31), continuar);
    if (!saldos)
        return saldos.error();
    if (pedido.confirmar && !pedido.confirmar(PerguntaTransporte(pedido.exercicioAnterior)))
        return platform::ui::silentAbort();
    // Tudo ou nada: uma falha no meio não deixa metade das contas transportada.
    std::unique_ptr<platform::db::Transaction> transacao;
    if (auto *tabela = dynamic_cast<platform::db::Table *>(&plano))
        transacao = std::make_unique<platform::db::Transaction>(*tabela);
    ResultadoTransporte r;
    QHash<QString, const SaldoConta *> encontradas;
    for (auto s = plano.first(); !plano.eof(); s = plano.next()) {
        if (!s)
            return platform::makeError(QStringLiteral("Não foi possível realizar o transporte."), s.error().text());
        if (plano.isEmpty())
            break;
        const QString codigo = plano.field(QString(cmp::CodCta)).asString();
        const SaldoConta *c = saldos->conta(codigo);
        if (!c)
            continue;
        encontradas.insert(codigo, c);
        if (auto e = plano.edit(); !e)
            return platform::makeError(QStringLiteral("Não foi possível realizar o transporte."), e.error().text());
        plano.field(QString(cmp::SaldoInicial)).setAsCurrency(c->SaldoAtual);
        if (auto p = plano.post(); !p)
            return platform::makeError(QStringLiteral("Não foi possível realizar o transporte."), p.error().text());
        ++r.transportadas;
    }
    if (transacao)
        if (auto s = transacao->commit(); !s)
            return platform::makeError(QStringLiteral("Não foi possível realizar o transporte."), s.error().text());
    for (const SaldoConta &c : saldos->contas)
        if (!encontradas.contains(c.CodCta))
            r.naoEncontradas << c.CodCta + QStringLiteral(" - ") + c.DescrCta;
    return r;
}

} // namespace fiscal::balancos
