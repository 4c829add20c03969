// A listagem das opções do menu.
#include "common/relatorios/listagemmenu.h"

#include "platform/errors/logfailure.h"

#include "common/tabelas/camposfolha.h"

namespace comum {

using platform::Status;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using platform::report::Report;
using platform::report::SystemField;

namespace {

const QString kTitulo = QStringLiteral("LISTAGEM DE OPÇÕES DO MENU");

// A largura das linhas da listagem, dentro da carta retrato com as margens de 10 mm.
constexpr double kLargura = 190;
// Recuo de cada nível da listagem.
constexpr double kRecuo = 8;

} // namespace

Status GravarTextosRelatorio(platform::db::Dataset &textos, const std::vector<LinhaTextosRelatorio> &linhas)
{
    if (auto s = textos.first(); !s)
        return s;
    while (!textos.isEmpty())
        if (auto s = textos.deleteRecord(); !s)
            return s;
    for (const LinhaTextosRelatorio &linha : linhas) {
        if (auto s = textos.append(); !s)
            return s;
        const std::pair<const char16_t *, const QString *> campos[] = {
            {folha::campos::Texto1, &linha.Texto1}, {folha::campos::Texto2, &linha.Texto2}, {folha::campos::Texto3, &linha.Texto3}};
        for (const auto &[nome, valor] : campos) {
            if (valor->isEmpty())
                continue;
            if (!textos.field(QString::fromUtf16(nome)).setAsString(*valor)) {
                const platform::Error erro = textos.lastError();
                platform::logFailure(textos.cancel(), u"Textos de relatório: desfazer a linha recusada");
                return erro;
            }
        }
        if (auto s = textos.post(); !s) {
            platform::logFailure(textos.cancel(), u"Textos de relatório: desfazer a linha recusada");
            return s;
        }
    }
    return {};
}

std::unique_ptr<Report> ListagemOpcoesMenu(platform::report::DataSource &textos, const QString &sistema)
{
    auto r = std::make_unique<Report>();
    r->title = kTitulo;
    r->page.paper = platform::report::Paper::Letter;
    r->page.orientation = platform::report::Orientation::Portrait;
    r->data = &textos;
    r->printIfEmpty = false;

    Band &cabecalho = r->pageHeader();
    cabecalho.height = platform::report::mm(26);
    auto &titulo = cabecalho.addLabel(mmRect(0, 0, kLargura, 8), kTitulo, Align::Center);
    titulo.font = platform::report::defaultFont(14);
    titulo.font.setBold(true);
    cabecalho.addLabel(mmRect(0, 10, 100, 5), sistema);
    cabecalho.addSystem(mmRect(100, 10, 60, 5), SystemField::DateTime, QStringLiteral("Data/Hora: "), Align::Right);
    cabecalho.addSystem(mmRect(160, 10, 30, 5), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    // A referência a preencher à mão.
    cabecalho.addLabel(mmRect(0, 16, kLargura, 5), QStringLiteral("Ref.: ______________________________________________"));
    cabecalho.addLine(mmRect(0, 23, kLargura, 0));

    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(6);
    for (int nivel = 0; nivel < 3; ++nivel) {
        auto &texto = detalhe.addField(mmRect(nivel * kRecuo, 0.5, kLargura - nivel * kRecuo, 4.5),
                                       QStringLiteral("Texto%1").arg(nivel + 1));
        texto.font.setBold(nivel == 0);
    }
    // Cada opção sobre a sua pauta, para as anotações à mão.
    detalhe.addLabel(mmRect(0, 1.6, kLargura, 4.5), QStringLiteral("_______________|_______________|_______________"));
    return r;
}

} // namespace comum
