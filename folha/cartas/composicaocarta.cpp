// A composição das cartas e avisos.
#include "folha/cartas/composicaocarta.h"

#include "platform/report/textwrap.h"

#include <cmath>

namespace folha::cartas {

using namespace platform::report;

namespace {

constexpr double kLinhaMm = 5.0;

QFont fonte(double pontos, bool negrito = false)
{
    QFont f = defaultFont(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

void PrepararPagina(Report &r, const QString &titulo, const QDateTime &agora, Paper papel)
{
    r.title = titulo;
    r.setNow(agora);
    r.page.paper = papel;
    r.page.orientation = Orientation::Portrait;
}

ComposicaoCarta::ComposicaoCarta(Band &faixa, double topoMm, double larguraMm)
    : m_faixa(faixa), m_y(topoMm), m_largura(larguraMm)
{
}

Element &ComposicaoCarta::rotulo(double x, double largura, const QString &texto, Align alinhamento, double pontos,
                                 bool negrito)
{
    Element &e = m_faixa.addLabel(mmRect(x, m_y, largura, kLinhaMm), texto, alinhamento);
    e.font = fonte(pontos, negrito);
    return e;
}

void ComposicaoCarta::titulo(const QString &texto)
{
    m_faixa.addLabel(mmRect(0, m_y, m_largura, 7), texto, Align::Center).font = fonte(13, true);
    m_y += 10;
}

void ComposicaoCarta::linha(const QString &texto, const QString &direita)
{
    if (direita.isEmpty()) {
        rotulo(0, m_largura, texto, Align::Left);
    } else {
        rotulo(0, m_largura * 0.6, texto, Align::Left);
        rotulo(m_largura * 0.6, m_largura * 0.4, direita, Align::Left);
    }
    m_y += kLinhaMm;
}

void ComposicaoCarta::linhaEnfatizada(const QString &texto, const QString &direita, double pontos, bool negrito)
{
    rotulo(0, m_largura * 0.6, texto, Align::Left, pontos, negrito);
    if (!direita.isEmpty())
        rotulo(m_largura * 0.6, m_largura * 0.4, direita, Align::Left, pontos, negrito);
    m_y += kLinhaMm;
}

void ComposicaoCarta::linhaCentrada(const QString &texto)
{
    rotulo(0, m_largura, texto, Align::Center);
    m_y += kLinhaMm;
}

void ComposicaoCarta::linhaPequena(const QString &texto)
{
    rotulo(0, m_largura, texto, Align::Left, 7.5);
    m_y += 4;
}

void ComposicaoCarta::linhaDireita(const QString &texto)
{
    rotulo(m_largura / 2, m_largura / 2, texto, Align::Center);
    m_y += kLinhaMm;
}

void ComposicaoCarta::caixa(const QString &texto)
{
    m_faixa.addBox(mmRect(0, m_y, m_largura, 6));
    m_faixa.addLabel(mmRect(1, m_y + 1, m_largura - 2, 4), texto, Align::Center).font = fonte(7);
    m_y += 8;
}

void ComposicaoCarta::paragrafo(const QString &texto, bool justificado)
{
    if (texto.isEmpty()) {
        m_y += kLinhaMm;
        return;
    }
    const QFont f = fonte(10);
    const double larguraPt = mm(m_largura);
    const auto linhas = wrapText(f, texto, larguraPt);
    const double alturaMm =
        std::ceil(static_cast<double>(linhas.size()) * TextMetrics::lineSpacing(f) / mm(1.0) + 1.0);
    Element &e = m_faixa.addMemo(mmRect(0, m_y, m_largura, alturaMm), texto,
                                 justificado ? Align::Justify : Align::Left);
    e.font = f;
    m_y += alturaMm + 1;
}

void ComposicaoCarta::paragrafoComRecuo(const QString &texto)
{
    // A quebra das linhas deixa cair os brancos do começo de um parágrafo; trocados
    // por espaços que não quebram, eles ficam presos à primeira palavra e saem.
    QString t = texto;
    bool inicio = true;
    for (QChar &c : t) {
        if (c == u'\n') {
            inicio = true;
        } else if (inicio && c == u' ') {
            c = QChar(0x00A0);
        } else {
            inicio = false;
        }
    }
    paragrafo(t);
}

void ComposicaoCarta::espaco(double mm) { m_y += mm; }

void ComposicaoCarta::assinaturas(const QStringList &nomes, double espacoAntesMm, const QStringList &acima)
{
    m_y += espacoAntesMm;
    const double cada = m_largura / static_cast<double>(nomes.size());
    for (int i = 0; i < nomes.size(); ++i) {
        const double x = cada * i + 5;
        if (i < acima.size() && !acima.at(i).isEmpty())
            rotulo(x, cada - 10, acima.at(i), Align::Center).rect.translate(0, -mm(kLinhaMm + 0.5));
        m_faixa.addLine(mmRect(x, m_y, cada - 10, 0), 0.5).lineStyle = m_pontilhadas ? Qt::DotLine : Qt::SolidLine;
        rotulo(x, cada - 10, nomes.at(i), Align::Center, 9).rect.translate(0, mm(0.5));
    }
    m_y += kLinhaMm + 0.5;
}

void ComposicaoCarta::assinaturaDireita(const QString &nome, double espacoAntesMm)
{
    m_y += espacoAntesMm;
    const double x = m_largura / 2 + 5;
    m_faixa.addLine(mmRect(x, m_y, m_largura / 2 - 10, 0), 0.5).lineStyle = m_pontilhadas ? Qt::DotLine : Qt::SolidLine;
    rotulo(x, m_largura / 2 - 10, nome, Align::Center, 9).rect.translate(0, mm(0.5));
    m_y += kLinhaMm + 0.5;
}

void ComposicaoCarta::rodapeAssinaturas(const QStringList &textos)
{
    const double cada = m_largura / static_cast<double>(textos.size());
    for (int i = 0; i < textos.size(); ++i)
        rotulo(cada * i + 5, cada - 10, textos.at(i), Align::Center, 7);
    m_y += 4;
}

} // namespace folha::cartas
