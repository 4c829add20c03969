// O molde comum das listagens fiscais.
#include "fiscal/relatorios/tabelaimpressa.h"

#include "common/relatorios/paginarelatorio.h"
#include "platform/report/datasource.h"
#include "platform/report/displayformat.h"
#include "platform/text/brformat.h"

#include <algorithm>

namespace fiscal::relatorios {

using platform::report::Band;
using platform::report::mmRect;

QString Valor(Currency v) { return comum::ValorImpresso(v); }

QString ValorSemMilhar(Currency v) { return platform::text::BrFormat::format(v, u"0.00"); }

QString DataCurta(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString FormatarCnpjCpf(const QString &numero) { return comum::CnpjCpfImpresso(numero); }

namespace {

constexpr double kLinhaTabelaMm = 4.2;
// Folga à direita de uma coluna alinhada à direita, para não encostar na seguinte.
constexpr double kFolgaMm = 1.5;

double larguraUtil(const ColunaTabela &c) { return c.alinhamento == Align::Right ? c.largura - kFolgaMm : c.largura; }

void linhaDeTexto(Band &b, double y, double largura, const LinhaCabecalho &l, double fonte)
{
    if (!l.texto.isEmpty()) {
        auto &e = b.addLabel(mmRect(0, y, largura, kLinhaTabelaMm), l.texto, l.alinhamento);
        e.font = platform::report::defaultFont(fonte);
        e.font.setBold(l.negrito);
    }
    if (l.sistema) {
        auto &s = b.addSystem(mmRect(largura - 60, y, 60, kLinhaTabelaMm), *l.sistema, l.prefixoSistema, Align::Right);
        s.font = platform::report::defaultFont(fonte);
    }
    if (l.sistemaEsquerda) {
        auto &s = b.addSystem(mmRect(0, y, 60, kLinhaTabelaMm), *l.sistemaEsquerda, l.prefixoEsquerda, Align::Left);
        s.font = platform::report::defaultFont(fonte);
    }
}

} // namespace

platform::report::Document ImprimirTabela(const TabelaImpressa &t)
{
    QStringList nomes;
    for (size_t i = 0; i < t.colunas.size(); ++i)
        nomes << QStringLiteral("c%1").arg(i);
    platform::report::MemoryDataSource fonte(nomes);
    for (const QStringList &l : t.linhas) {
        std::vector<QVariant> linha;
        for (qsizetype i = 0; i < nomes.size(); ++i)
            linha.emplace_back(i < l.size() ? l[i] : QString());
        fonte.append(std::move(linha));
    }

    platform::report::Report r;
    r.title = t.titulo;
    r.page.paper = t.papel;
    r.page.orientation = t.orientacao;
    r.page.leftMm = t.margemEsquerda;
    r.page.topMm = t.margemTopo;
    r.page.rightMm = t.margemDireita;
    r.page.bottomMm = t.margemBase;
    if (!t.escritorio.trimmed().isEmpty()) {
        // A linha "Processado por:" fica na margem de cima, acima do cabeçalho.
        r.page.topMm = std::max(r.page.topMm, comum::kMargemTopoRelatorioMm);
        comum::MargemProcessadoPor(r, t.escritorio);
    }
    r.data = &fonte;
    r.printIfEmpty = true;
    r.setNow(t.agora.isValid() ? t.agora : QDateTime::currentDateTime());
    const double largura = r.page.bodyPoints().width() / platform::report::mm(1);
    const double y = kLinhaTabelaMm;

    Band &cab = r.pageHeader();
    double topo = 0;
    for (const LinhaCabecalho &l : t.cabecalho) {
        linhaDeTexto(cab, topo, largura, l, t.fonte);
        topo += y;
    }
    topo += y / 2;
    // Onde começa cada coluna: os títulos de grupo ficam sobre as suas colunas.
    std::vector<double> inicio{0};
    for (const ColunaTabela &c : t.colunas)
        inicio.push_back(inicio.back() + c.largura);
    for (const GrupoColunas &g : t.grupos) {
        if (g.quantas == 0 || g.primeira + g.quantas > t.colunas.size())
            continue;
        const double esq = inicio[g.primeira], larg = inicio[g.primeira + g.quantas] - esq;
        auto &e = cab.addLabel(mmRect(esq, topo, larg, y), g.titulo, Align::Center);
        e.font = platform::report::defaultFont(t.fonte);
        e.font.setBold(true);
        cab.addLine(mmRect(esq + 1, topo + y, larg - 2, 0));
    }
    if (!t.grupos.empty())
        topo += y + 0.5;
    if (t.tracoAcimaDosTitulos)
        cab.addLine(mmRect(0, topo - 0.6, largura, 0));
    double x = 0;
    for (const ColunaTabela &c : t.colunas) {
        auto &e = cab.addLabel(mmRect(x, topo, larguraUtil(c), y), c.titulo, c.alinhamento);
        e.font = platform::report::defaultFont(t.fonte);
        e.font.setBold(true);
        x += c.largura;
    }
    cab.addLine(mmRect(0, topo + y + 0.3, largura, 0));
    cab.height = platform::report::mm(topo + y + 1.2);

    Band &det = r.detail();
    det.height = platform::report::mm(y);
    x = 0;
    for (size_t i = 0; i < t.colunas.size(); ++i) {
        const ColunaTabela &c = t.colunas[i];
        auto &e = det.addField(mmRect(x, 0, larguraUtil(c), y), nomes[qsizetype(i)], {}, c.alinhamento);
        e.font = platform::report::defaultFont(t.fonte);
        x += c.largura;
    }

    Band &soma = r.summary();
    double alto = 0;
    if (!t.rotuloTotais.isEmpty() || !t.totais.isEmpty()) {
        soma.addLine(mmRect(0, 0.3, largura, 0));
        x = 0;
        for (size_t i = 0; i < t.colunas.size(); ++i) {
            const ColunaTabela &c = t.colunas[i];
            const QString texto = i == 0 ? t.rotuloTotais
                                         : (qsizetype(i) < t.totais.size() ? t.totais[qsizetype(i)] : QString());
            if (!texto.isEmpty()) {
                // O rótulo passa para a segunda coluna quando ela não tem total.
                const bool livre = t.colunas.size() > 1 && (t.totais.size() < 2 || t.totais[1].isEmpty());
                const double w = i == 0 && livre ? c.largura + t.colunas[1].largura : larguraUtil(c);
                auto &e = soma.addLabel(mmRect(x, 1, w, y), texto, i == 0 ? Align::Left : c.alinhamento);
                e.font = platform::report::defaultFont(t.fonte);
                e.font.setBold(true);
            }
            x += c.largura;
        }
        alto = y + 1.5;
    }
    if (!t.fecho.empty())
        alto += y;
    for (const LinhaCabecalho &l : t.fecho) {
        linhaDeTexto(soma, alto, largura, l, t.fonte);
        alto += y;
    }
    soma.height = platform::report::mm(alto + 0.5);
    return r.run();
}

} // namespace fiscal::relatorios
