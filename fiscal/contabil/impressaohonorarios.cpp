// Impressão dos recibos de honorários.
#include "fiscal/contabil/impressaohonorarios.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/honorarios.h"
#include "fiscal/regras/camposregras.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"
#include "platform/report/report.h"
#include "platform/settings/folders.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using regras::Texto;

namespace {

QString Valor(double v)
{
    return platform::text::BrFormat::number(v, 2);
}

QString DataCurta(const QDate &d)
{
    return platform::text::BrDate::formatDate(d);
}

/// As linhas da memória do relatório: uma por recibo, lidas pela posição.
struct FonteRecibos {
    platform::report::MemoryDataSource fonte{QStringList{QStringLiteral("Linha")}};
    const std::vector<ReciboImpresso> &recibos;

    explicit FonteRecibos(const std::vector<ReciboImpresso> &r) : recibos(r)
    {
        for (size_t i = 0; i < r.size(); ++i)
            fonte.append({QVariant(static_cast<int>(i))});
    }
    const ReciboImpresso &atual() const
    {
        static const ReciboImpresso vazio;
        const int p = fonte.position();
        return p >= 0 && p < static_cast<int>(recibos.size()) ? recibos[static_cast<size_t>(p)] : vazio;
    }
};

void Texto(Band &b, double x, double y, double w, const QString &t, Align a = Align::Left, double tamanho = 9,
           bool negrito = false)
{
    auto &e = b.addLabel(mmRect(x, y, w, 5), t, a);
    e.font = platform::report::defaultFont(tamanho);
    e.font.setBold(negrito);
}

void Expressao(Band &b, double x, double y, double w, std::function<QString()> f, Align a = Align::Left,
               double tamanho = 9, bool negrito = false)
{
    auto &e = b.addExpression(mmRect(x, y, w, 5), std::move(f), a);
    e.font = platform::report::defaultFont(tamanho);
    e.font.setBold(negrito);
}

/// A linha de referência com o pontilhado até o valor; sem valor, só a descrição.
QString LinhaReferencia(const ReciboImpresso &r, size_t i)
{
    if (r.valores[i] == 0)
        return r.descricoes[i];
    return r.descricoes[i] + QStringLiteral(" ") + QString(200, u'.');
}

void CabecalhoEscritorio(Band &b, double largura, const EscritorioContador &e, double y = 0)
{
    Texto(b, 0, y, largura, e.razaoSocial, Align::Center, 12, true);
    Texto(b, 0, y + 6, largura, e.endereco, Align::Center);
    Texto(b, 0, y + 11, largura, e.telefones, Align::Center);
}

} // namespace

EscritorioContador EscritorioDoContador(platform::db::Dataset &c)
{
    EscritorioContador e;
    if (!c.isActive() || c.isEmpty())
        return e;
    e.razaoSocial = Texto(c, cp::Razao_Social);
    e.endereco = LinhaEnderecoHonorarios(Texto(c, cp::Endereco), Texto(c, cp::Numero), Texto(c, cp::Complemento),
                                         Texto(c, cp::Bairro), Texto(c, cp::Cidade), Texto(c, cp::Estado),
                                         Texto(c, cp::Cep));
    const QString telefone = Texto(c, cp::Telefone).trimmed();
    if (!telefone.isEmpty()) {
        e.telefones = QStringLiteral("Telefone: ") + telefone;
        const QString fax = Texto(c, cp::Fax).trimmed();
        if (!fax.isEmpty())
            e.telefones += QStringLiteral("    Fax: ") + fax;
    }
    return e;
}

platform::Result<std::vector<ReciboImpresso>> RecibosDaData(platform::db::Dataset &h, const QDate &data, int copias)
{
    std::vector<ReciboImpresso> recibos;
    const auto marca = h.bookmark();
    h.disableControls();
    Status s = h.first();
    for (; s && !h.eof(); s = h.next()) {
        if (h.field(cp::Data).asDate() != data)
            continue;
        ReciboImpresso r;
        r.numSeq = h.field(cp::NumSeq).asInteger();
        r.numDocto = Texto(h, cp::NumDocto);
        r.codigoEmpresa = Texto(h, cp::CodigoEmpresa);
        r.razaoSocial = Texto(h, cp::RazaoSocial);
        r.endereco = Texto(h, cp::Endereco_SemAcento);
        r.documento = Texto(h, cp::Documento);
        r.data = data;
        for (size_t i = 0; i < 10; ++i) {
            r.descricoes[i] = Texto(h, CamposReferencia()[i]);
            r.valores[i] = h.field(CamposValor()[i]).asFloat();
        }
        r.valorTotal = h.field(cp::ValorTotal).asFloat();
        r.valorTotalExtenso = Texto(h, cp::ValorTotalExtenso);
        recibos.push_back(std::move(r));
    }
    if (h.bookmarkValid(marca))
        platform::logFailure(h.gotoBookmark(marca), u"Honorários: volta ao recibo atual");
    h.enableControls();
    if (!s)
        return s.error();
    std::stable_sort(recibos.begin(), recibos.end(),
                     [](const ReciboImpresso &a, const ReciboImpresso &b) { return a.numSeq < b.numSeq; });
    if (copias == 2) {
        std::vector<ReciboImpresso> dobrados;
        for (const auto &r : recibos) {
            dobrados.push_back(r);
            dobrados.push_back(r);
        }
        return dobrados;
    }
    return recibos;
}

std::optional<MargensBoleto> MargensDigitadas(const QString &esquerda, const QString &topo)
{
    bool ok1 = false, ok2 = false;
    const int e = esquerda.trimmed().toInt(&ok1);
    const int t = topo.trimmed().toInt(&ok2);
    if (!ok1 || !ok2 || e < 0 || t < 0 || e > 100 || t > 100)
        return std::nullopt;
    return MargensBoleto{e, t};
}

platform::Result<MargensBoleto> LerMargens(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo)) {
        MargensBoleto padrao;
        if (Status s = GravarMargens(arquivo, padrao); !s)
            return s.error();
        return padrao;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return platform::makeError(QStringLiteral("Não foi possível ler as margens do boleto em ") + arquivo + QStringLiteral("."));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    auto m = MargensDigitadas(linhas.value(0), linhas.value(1));
    if (!m)
        return platform::makeError(QStringLiteral("As margens do boleto em ") + arquivo
                               + QStringLiteral(" não são números válidos."));
    return *m;
}

Status GravarMargens(const QString &arquivo, const MargensBoleto &m)
{
    if (!platform::settings::makeFolder(QFileInfo(arquivo).absolutePath()))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta de ") + arquivo + QStringLiteral("."));
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return platform::makeError(QStringLiteral("Não foi possível gravar as margens do boleto em ") + arquivo
                               + QStringLiteral("."));
    f.write(QString::number(m.esquerda).toUtf8() + "\n" + QString::number(m.topo).toUtf8() + "\n");
    if (!f.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar as margens do boleto em ") + arquivo
                               + QStringLiteral("."));
    return {};
}

platform::report::Document ImprimirRecibosHonorarios(const std::vector<ReciboImpresso> &recibos,
                                                     const EscritorioContador &escritorio)
{
    FonteRecibos f(recibos);
    platform::report::Report r;
    r.title = QStringLiteral("Recibo de Honorários do Contabilista");
    r.data = &f.fonte;
    constexpr double L = 190;
    Band &d = r.detail();
    d.height = mmRect(0, 0, 0, 135).height();
    CabecalhoEscritorio(d, L, escritorio);
    Texto(d, 0, 18, L, QStringLiteral("R E C I B O"), Align::Center, 14, true);
    Texto(d, 0, 26, 100, QStringLiteral("Referência"), Align::Left, 9, true);
    Texto(d, 160, 26, 30, QStringLiteral("Valor"), Align::Right, 9, true);
    for (size_t i = 0; i < 10; ++i) {
        const double y = 31 + 4.5 * static_cast<double>(i);
        Expressao(d, 0, y, 158, [&f, i] { return LinhaReferencia(f.atual(), i); });
        Expressao(d, 160, y, 30, [&f, i] {
            const auto &a = f.atual();
            return a.valores[i] != 0 ? Valor(a.valores[i]) : QString();
        }, Align::Right);
    }
    Texto(d, 120, 77, 38, QStringLiteral("Total:"), Align::Right, 9, true);
    Expressao(d, 160, 77, 30, [&f] { return Valor(f.atual().valorTotal); }, Align::Right, 9, true);
    Texto(d, 140, 81, 50, QStringLiteral("----------------------"), Align::Right);
    Expressao(d, 0, 86, L, [&f] { return f.atual().valorTotalExtenso; });
    Expressao(d, 0, 93, L, [&f] {
        const auto &a = f.atual();
        return QStringLiteral("Pagador:  ") + a.codigoEmpresa + QStringLiteral(" - ") + a.razaoSocial
            + QStringLiteral("   ") + a.documento;
    });
    Expressao(d, 0, 98, L, [&f] { return QStringLiteral("Endereço:  ") + f.atual().endereco; });
    Texto(d, 0, 106, L, QStringLiteral("Por ser verdade, firmamos o presente."));
    Texto(d, 0, 118, L,
          QStringLiteral("Data:  ___ / ___ / _____                                  Recebedor autorizado:  "
                         "____________________________________"));
    d.addLine(mmRect(0, 132, L, 0), 0.25);
    return r.run();
}

platform::report::Document ImprimirBoletosHonorarios(const std::vector<ReciboImpresso> &recibos,
                                                     const QString &dataEmissao, const MargensBoleto &margens)
{
    FonteRecibos f(recibos);
    platform::report::Report r;
    r.title = QStringLiteral("Boletos Bancários");
    r.data = &f.fonte;
    r.page.leftMm = margens.esquerda;
    r.page.topMm = margens.topo;
    Band &d = r.detail();
    d.height = mmRect(0, 0, 0, 95).height();
    Texto(d, 0, 0, 40, QStringLiteral("Data Emissão"), Align::Left, 7);
    Texto(d, 0, 4, 40, dataEmissao);
    Texto(d, 45, 0, 40, QStringLiteral("Data do Documento"), Align::Left, 7);
    Expressao(d, 45, 4, 40, [&f] { return DataCurta(f.atual().data); });
    Texto(d, 90, 0, 40, QStringLiteral("Nº do Documento"), Align::Left, 7);
    Expressao(d, 90, 4, 40, [&f] { return f.atual().numDocto; });
    Texto(d, 140, 0, 45, QStringLiteral("Valor do Documento"), Align::Left, 7);
    Expressao(d, 140, 4, 45, [&f] { return Valor(f.atual().valorTotal); }, Align::Right);
    for (size_t i = 0; i < 4; ++i) {
        const double y = 14 + 5 * static_cast<double>(i);
        Expressao(d, 0, y, 135, [&f, i] { return f.atual().descricoes[i]; });
        Expressao(d, 140, y, 45, [&f, i] {
            const auto &a = f.atual();
            return a.valores[i] != 0 ? Valor(a.valores[i]) : QString();
        }, Align::Right);
    }
    Texto(d, 0, 40, 20, QStringLiteral("Sacado"), Align::Left, 7);
    Expressao(d, 0, 44, 185, [&f] { return f.atual().codigoEmpresa + QStringLiteral(" - ") + f.atual().razaoSocial; });
    Expressao(d, 0, 49, 185, [&f] { return f.atual().endereco; });
    Expressao(d, 0, 54, 185, [&f] { return f.atual().documento; });
    d.addLine(mmRect(0, 90, 185, 0), 0.25);
    return r.run();
}

platform::report::Document ImprimirRelacaoHonorarios(const std::vector<ReciboImpresso> &recibos,
                                                     const EscritorioContador &escritorio, const QDate &data)
{
    FonteRecibos f(recibos);
    platform::report::Report r;
    r.title = QStringLiteral("Relação de Honorários");
    r.data = &f.fonte;
    constexpr double L = 190;
    constexpr double kLinha = 4.5;
    Band &cab = r.pageHeader();
    cab.height = mmRect(0, 0, 0, 28).height();
    CabecalhoEscritorio(cab, L, escritorio);
    Texto(cab, 0, 19, L, QStringLiteral("Relação de Honorários - ") + DataCurta(data), Align::Center, 11, true);
    cab.addLine(mmRect(0, 26, L, 0));
    // Uma linha do cliente e, abaixo, as referências até a última com valor.
    Band &d = r.detail();
    Expressao(d, 0, 1, 125, [&f] {
        const auto &a = f.atual();
        return QStringLiteral("Cliente:  ") + a.codigoEmpresa + QStringLiteral(" ") + a.razaoSocial;
    }, Align::Left, 9, true);
    Texto(d, 125, 1, 35, QStringLiteral("Valor Total:"), Align::Right, 9, true);
    Expressao(d, 160, 1, 30, [&f] { return Valor(f.atual().valorTotal); }, Align::Right, 9, true);
    auto &obs = d.addLabel(mmRect(0, 1 + kLinha, 12, 5), QStringLiteral("Obs.:"));
    obs.font = platform::report::defaultFont(9);
    std::vector<platform::report::Element *> linhas;
    for (size_t i = 0; i < 10; ++i) {
        const double y = 1 + kLinha * static_cast<double>(i + 1);
        auto &ref = d.addExpression(mmRect(12, y, 146, 5), [&f, i] { return LinhaReferencia(f.atual(), i); });
        ref.font = platform::report::defaultFont(9);
        auto &val = d.addExpression(mmRect(160, y, 30, 5), [&f, i] {
            const auto &a = f.atual();
            return a.valores[i] != 0 ? Valor(a.valores[i]) : QString();
        }, Align::Right);
        val.font = platform::report::defaultFont(9);
        linhas.push_back(&ref);
        linhas.push_back(&val);
    }
    d.height = mmRect(0, 0, 0, 1 + kLinha + 1).height();
    d.beforePrint = [&f, linhas, &obs](platform::report::PrintContext &ctx) {
        const auto &a = f.atual();
        size_t ultima = 0;
        for (size_t i = 0; i < 10; ++i)
            if (a.valores[i] != 0)
                ultima = i + 1;
        for (size_t i = 0; i < linhas.size(); ++i)
            linhas[i]->visible = i / 2 < ultima;
        obs.visible = ultima > 0;
        ctx.band.height = mmRect(0, 0, 0, 1 + kLinha * static_cast<double>(ultima + 1) + 1).height();
    };
    double total = 0;
    for (const auto &rc : recibos)
        total += rc.valorTotal;
    Band &s = r.summary();
    s.height = mmRect(0, 0, 0, 8).height();
    s.addLine(mmRect(0, 1, L, 0));
    Texto(s, 110, 2, 50, QStringLiteral("Total"), Align::Left, 9, true);
    Texto(s, 160, 2, 30, Valor(total), Align::Right, 9, true);
    return r.run();
}

} // namespace fiscal::contabil
