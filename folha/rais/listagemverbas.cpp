#include "folha/rais/listagemverbas.h"

namespace folha::rais {

using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using platform::report::SystemField;

namespace {
// Largura útil do A4 retrato com as margens de 10 mm.
constexpr double kLargura = 190;
} // namespace

QString TituloListagemVerbas(int anoBase)
{
    return QStringLiteral("LISTAGEM DE VERBAS UTILIZADAS NO ANO-BASE ") + QString::number(anoBase);
}

std::unique_ptr<platform::report::MemoryDataSource> FonteListagemVerbas(
    const std::vector<std::pair<QString, QString>> &verbas)
{
    auto fonte = std::make_unique<platform::report::MemoryDataSource>(
        QStringList{QStringLiteral("CodigoVerba"), QStringLiteral("DescricaoVerba")});
    for (const auto &[codigo, descricao] : verbas)
        fonte->append({codigo, descricao});
    return fonte;
}

std::unique_ptr<platform::report::Report> ListagemVerbasAnoBase(platform::report::DataSource &verbas, int anoBase)
{
    auto r = std::make_unique<platform::report::Report>();
    r->title = TituloListagemVerbas(anoBase);
    r->page.paper = platform::report::Paper::A4;
    r->page.orientation = platform::report::Orientation::Portrait;
    r->data = &verbas;
    r->printIfEmpty = false;

    Band &cabecalho = r->pageHeader();
    cabecalho.height = platform::report::mm(20);
    auto &titulo = cabecalho.addLabel(mmRect(0, 0, kLargura, 8), r->title, Align::Center);
    titulo.font = platform::report::defaultFont(12);
    titulo.font.setBold(true);
    cabecalho.addSystem(mmRect(0, 10, 60, 5), SystemField::PageNumber, QStringLiteral("Folha: "));
    cabecalho.addSystem(mmRect(110, 10, 80, 5), SystemField::DateTime, QStringLiteral("Data/Hora: "), Align::Right);
    cabecalho.addLine(mmRect(0, 17, kLargura, 0));

    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(5);
    detalhe.addField(mmRect(0, 0.5, 20, 4.5), QStringLiteral("CodigoVerba"));
    detalhe.addField(mmRect(22, 0.5, kLargura - 22, 4.5), QStringLiteral("DescricaoVerba"));
    return r;
}

} // namespace folha::rais
