// O relatório de uma tabela mensal de controle de tributos.
#include "fiscal/apuracao/relatoriocontrole.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::apuracao {

using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using platform::report::Report;
using platform::report::SystemField;

std::unique_ptr<Report> RelatorioControleMensal(platform::report::DataSource &meses,
                                                const CabecalhoRelatorioControle &cabecalho,
                                                const std::vector<ColunaRelatorioControle> &colunas)
{
    auto r = std::make_unique<Report>();
    r->title = cabecalho.titulo;
    r->page.paper = platform::report::Paper::Letter;
    r->page.orientation = platform::report::Orientation::Portrait;
    r->data = &meses;
    r->printIfEmpty = false;

    constexpr double kLargura = 190;  // a largura das colunas dentro das margens, mm
    constexpr double kMes = 14;
    const double largura = colunas.empty() ? 0 : (kLargura - kMes) / double(colunas.size());

    Band &topo = r->pageHeader();
    topo.height = platform::report::mm(36);
    auto &titulo = topo.addLabel(mmRect(0, 0, kLargura, 7), cabecalho.titulo, Align::Center);
    titulo.font.setBold(true);
    topo.addSystem(mmRect(kLargura - 70, 8, 70, 5), SystemField::DateTime, QStringLiteral("DATA/HORA: "), Align::Right);
    if (cabecalho.empresaCentrada)
        topo.addLabel(mmRect(70, 8, kLargura - 140, 5), cabecalho.empresa, Align::Center);
    else
        topo.addLabel(mmRect(0, 8, 120, 5), cabecalho.empresa);
    topo.addLabel(mmRect(0, 14, 120, 5), QStringLiteral("CNPJ: ") + comum::CnpjCpfImpresso(cabecalho.cnpj));
    topo.addLabel(mmRect(kLargura - 70, 14, 70, 5), QStringLiteral("EXERCÍCIO: ") + cabecalho.exercicio, Align::Right);
    auto &mes = topo.addLabel(mmRect(0, 28, kMes, 5), QStringLiteral("MÊS"));
    mes.font.setBold(true);
    for (size_t i = 0; i < colunas.size(); ++i) {
        auto &t = topo.addLabel(mmRect(kMes + double(i) * largura, 28, largura, 5), colunas[i].titulo, Align::Right);
        t.font.setBold(true);
    }
    topo.addLine(mmRect(0, 34, kLargura, 0));

    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(6);
    detalhe.addField(mmRect(0, 0.5, kMes, 5), fiscal::campos::Mes);
    for (size_t i = 0; i < colunas.size(); ++i)
        detalhe.addField(mmRect(kMes + double(i) * largura, 0.5, largura, 5), colunas[i].campo,
                         QStringLiteral("0.00"), Align::Right);

    bool haTotais = false;
    for (const auto &c : colunas)
        haTotais = haTotais || c.somar;
    if (haTotais) {
        Band &totais = r->summary();
        totais.height = platform::report::mm(8);
        totais.addLine(mmRect(0, 0.5, kLargura, 0));
        auto &rotulo = totais.addLabel(mmRect(0, 2, kMes, 5), QStringLiteral("Totais:"));
        rotulo.font.setBold(true);
        for (size_t i = 0; i < colunas.size(); ++i)
            if (colunas[i].somar)
                totais.addSum(mmRect(kMes + double(i) * largura, 2, largura, 5), colunas[i].campo,
                              QStringLiteral("0.00"));
    }
    return r;
}

} // namespace fiscal::apuracao
