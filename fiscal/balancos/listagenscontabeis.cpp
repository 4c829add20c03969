// A planilha de lançamentos, a relação de CCA e a relação dos históricos padrões.
#include "fiscal/balancos/listagenscontabeis.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;
namespace rpt = platform::report;

namespace {

QFont negrito8()
{
    QFont f = rpt::defaultFont(8);
    f.setBold(true);
    return f;
}

QString dataTexto(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

/// O relatório das listagens: a página dos relatórios contábeis.
void prepararListagem(rpt::Report &r, const QString &titulo, const EmpresaContabil &empresa,
                      rpt::DataSource *dados = nullptr)
{
    PaginaContabil(r, titulo, empresa, dados);
}

/// "DATA: " e "FOLHA Nº" à direita do cabeçalho.
void dataEFolha(rpt::Band &cab, double largura, const PedidoListagemContabil &pedido)
{
    cab.addLabel(QRectF(largura - 150, 18, 150, 11), QStringLiteral("DATA: ") + dataTexto(pedido.data),
                 rpt::Align::Right);
    CampoFolha(cab, QRectF(largura - 150, 30, 150, 11), pedido.folhaInicial, QStringLiteral("FOLHA Nº "));
}

} // namespace

rpt::Document ImprimirPlanilhaLancamentos(const EmpresaContabil &empresa)
{
    rpt::Report r;
    prepararListagem(r, QStringLiteral("Planilha de Lançamentos Contábeis"), empresa);
    const QRectF corpo = r.page.bodyPoints();
    const double largura = corpo.width();
    const QFont negrito = negrito8();

    rpt::Band &cab = r.pageHeader();
    cab.height = 62;
    CabecalhoEmpresaContabil(cab, largura, QStringLiteral("PLANILHA DE LANÇAMENTOS CONTÁBEIS"), empresa);
    cab.addLabel(QRectF(largura - 150, 30, 150, 11), QStringLiteral("Mês ________________"), rpt::Align::Right);

    // As colunas e a pauta: uma grade em que cada linha recebe um lançamento.
    struct Coluna {
        QString titulo;
        double largura;
    };
    const Coluna colunas[] = {{QStringLiteral("Dia"), 30},
                              {QStringLiteral("Débito"), 70},
                              {QStringLiteral("Crédito"), 70},
                              {QStringLiteral("Cód. Hist."), 45},
                              {QStringLiteral("Complemento do Histórico"), 0},
                              {QStringLiteral("Valor"), 80}};
    double fixas = 0;
    for (const Coluna &c : colunas)
        fixas += c.largura;
    const double titulo = 14, pauta = 18;
    rpt::Band &grade = r.detail();
    grade.height = corpo.height() - cab.height - 2;
    const int linhas = static_cast<int>((grade.height - titulo) / pauta);
    const double fundo = titulo + linhas * pauta;
    double x = 0;
    for (const Coluna &c : colunas) {
        const double w = c.largura > 0 ? c.largura : largura - fixas;
        grade.addLabel(QRectF(x + 2, 2, w - 4, 11), c.titulo, rpt::Align::Center).font = negrito;
        grade.addLine(QRectF(x, 0, 0, fundo));
        x += w;
    }
    grade.addLine(QRectF(largura, 0, 0, fundo));
    for (int i = 0; i <= linhas; ++i)
        grade.addLine(QRectF(0, i == 0 ? 0 : titulo + (i - 1) * pauta, largura, 0));
    grade.addLine(QRectF(0, fundo, largura, 0));
    return r.run();
}

platform::Result<std::vector<LinhaRelacaoCCA>> LerRelacaoCCA(platform::db::Session *sessao, const QString &pasta,
                                                             const QString &codigoEmpresa)
{
    const auto hcca = tabelas::NomeArquivoEmpresa(u"HCCA", codigoEmpresa);
    const auto dcca = tabelas::NomeArquivoEmpresa(u"DCCA", codigoEmpresa);
    if (!hcca)
        return hcca.error();
    if (!dcca)
        return dcca.error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT HCCA.CCA, HCCA.DescrCCA, HCCA.CodHist, DCCA.CodCta, DCCA.DebCred, DCCA.Variavel, "
                            "DCCA.Observacoes FROM \"")
             + *hcca + QStringLiteral("\" HCCA LEFT OUTER JOIN \"") + *dcca
             + QStringLiteral("\" DCCA ON (HCCA.CCA = DCCA.CCA) ORDER BY HCCA.CCA, DCCA.DebCred DESC, DCCA.CodCta"));
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<LinhaRelacaoCCA> linhas;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        LinhaRelacaoCCA l;
        QString *colunas[] = {&l.CCA,     &l.DescrCCA, &l.CodHist,    &l.CodCta,
                              &l.DebCred, &l.Variavel, &l.Observacoes};
        for (int i = 0; i < 7; ++i)
            *colunas[i] = q.field(i).asString();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

rpt::Document ImprimirRelacaoCCA(const std::vector<LinhaRelacaoCCA> &linhas, const EmpresaContabil &empresa,
                                 const PedidoListagemContabil &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::CCA), QString(cmp::DescrCCA), QString(cmp::CodHist),
                                 QString(cmp::CodCta), QString(cmp::DebCred), QString(cmp::Variavel),
                                 QString(cmp::Observacoes_SemAcento)});
    for (const LinhaRelacaoCCA &l : linhas)
        dados.append({l.CCA, l.DescrCCA, l.CodHist, l.CodCta, l.DebCred, l.Variavel, l.Observacoes});

    rpt::Report r;
    prepararListagem(r, QStringLiteral("Relação de CCA"), empresa, &dados);
    const double largura = r.page.bodyPoints().width();
    const QFont negrito = negrito8();

    rpt::Band &cab = r.pageHeader();
    cab.height = 58;
    CabecalhoEmpresaContabil(cab, largura, QStringLiteral("RELAÇÃO DE CCA"), empresa);
    dataEFolha(cab, largura, pedido);
    const double yc = 45;
    cab.addLabel(QRectF(20, yc, 70, 11), QStringLiteral("Conta")).font = negrito;
    cab.addLabel(QRectF(95, yc, 25, 11), QStringLiteral("D/C")).font = negrito;
    cab.addLabel(QRectF(125, yc, 130, 11), QStringLiteral("Variável")).font = negrito;
    cab.addLabel(QRectF(260, yc, largura - 260, 11), QStringLiteral("Observações")).font = negrito;
    cab.addLine(QRectF(0, 57, largura, 0));

    rpt::Group &cca = r.addGroup(QString(cmp::CCA));
    cca.header.height = 16;
    cca.header.addLabel(QRectF(0, 3, 25, 11), QStringLiteral("CCA:")).font = negrito;
    cca.header.addField(QRectF(25, 3, 30, 11), QString(cmp::CCA)).font = negrito;
    cca.header.addField(QRectF(60, 3, largura - 160, 11), QString(cmp::DescrCCA)).font = negrito;
    cca.header.addLabel(QRectF(largura - 95, 3, 35, 11), QStringLiteral("Hist.:")).font = negrito;
    cca.header.addField(QRectF(largura - 60, 3, 60, 11), QString(cmp::CodHist)).font = negrito;

    rpt::Band &det = r.detail();
    det.height = 11;
    det.addField(QRectF(20, 0, 70, 10), QString(cmp::CodCta));
    det.addField(QRectF(95, 0, 25, 10), QString(cmp::DebCred));
    rpt::Element *variavel = &det.addField(QRectF(125, 0, 130, 10), QString(cmp::Variavel));
    rpt::Element *observacoes = &det.addField(QRectF(260, 0, largura - 260, 10), QString(cmp::Observacoes_SemAcento));
    det.beforePrint = [variavel, observacoes, &dados, largura](rpt::PrintContext &) {
        // Sem variável, a observação ocupa também a coluna dela.
        const bool semVariavel = dados.value(QString(cmp::Variavel)).toString().trimmed().isEmpty();
        variavel->visible = !semVariavel;
        const double x = semVariavel ? 125 : 260;
        observacoes->rect = QRectF(x, 0, largura - x, 10);
    };
    return r.run();
}

platform::Result<std::vector<HistoricoPadrao>> LerHistoricosPadroes(platform::db::Dataset &historicos)
{
    std::vector<HistoricoPadrao> r;
    const QString descricoes[] = {QString(cmp::DescrHist1), QString(cmp::DescrHist2), QString(cmp::DescrHist3),
                                  QString(cmp::DescrHist4), QString(cmp::DescrHist5)};
    for (auto s = historicos.first(); !historicos.eof(); s = historicos.next()) {
        if (!s)
            return s.error();
        if (historicos.isEmpty())
            break;
        HistoricoPadrao h;
        h.CodHist = historicos.field(QString(cmp::CodHist)).asString();
        for (size_t i = 0; i < 5; ++i)
            h.DescrHist[i] = historicos.field(descricoes[i]).asString();
        r.push_back(std::move(h));
    }
    return r;
}

rpt::Document ImprimirHistoricosPadroes(const std::vector<HistoricoPadrao> &historicos, const EmpresaContabil &empresa,
                                        const PedidoListagemContabil &pedido)
{
    const QString descricoes[] = {QString(cmp::DescrHist1), QString(cmp::DescrHist2), QString(cmp::DescrHist3),
                                  QString(cmp::DescrHist4), QString(cmp::DescrHist5)};
    rpt::MemoryDataSource dados({QString(cmp::CodHist), descricoes[0], descricoes[1], descricoes[2], descricoes[3],
                                 descricoes[4], QStringLiteral("Linhas")});
    for (const HistoricoPadrao &h : historicos) {
        // Até a última linha preenchida; uma linha vazia no meio sai em branco.
        int linhas = 1;
        for (int i = 4; i >= 1; --i)
            if (!h.DescrHist[static_cast<size_t>(i)].trimmed().isEmpty()) {
                linhas = i + 1;
                break;
            }
        dados.append({h.CodHist, h.DescrHist[0], h.DescrHist[1], h.DescrHist[2], h.DescrHist[3], h.DescrHist[4],
                      linhas});
    }

    rpt::Report r;
    prepararListagem(r, QStringLiteral("Relação de Históricos Padrões"), empresa, &dados);
    const double largura = r.page.bodyPoints().width();
    const QFont negrito = negrito8();

    rpt::Band &cab = r.pageHeader();
    cab.height = 48;
    cab.addLabel(QRectF(0, 0, largura, 16), QStringLiteral("RELAÇÃO DE HISTÓRICOS PADRÕES"), rpt::Align::Center).font =
        rpt::defaultFont(11);
    dataEFolha(cab, largura, pedido);
    cab.addLabel(QRectF(0, 34, 50, 11), QStringLiteral("Código")).font = negrito;
    cab.addLabel(QRectF(55, 34, 300, 11), QStringLiteral("Descrição")).font = negrito;
    cab.addLine(QRectF(0, 46, largura, 0));

    rpt::Band &det = r.detail();
    det.addField(QRectF(0, 1, 50, 10), QString(cmp::CodHist));
    std::vector<rpt::Element *> linhas;
    for (int i = 0; i < 5; ++i)
        linhas.push_back(&det.addField(QRectF(55, 1 + 11.0 * i, largura - 55, 10), descricoes[i]));
    det.beforePrint = [linhas, &dados](rpt::PrintContext &ctx) {
        const int n = dados.value(QStringLiteral("Linhas")).toInt();
        for (int i = 0; i < 5; ++i)
            linhas[static_cast<size_t>(i)]->visible = i < n;
        ctx.band.height = 2 + 11.0 * n;
    };
    return r.run();
}

} // namespace fiscal::balancos
