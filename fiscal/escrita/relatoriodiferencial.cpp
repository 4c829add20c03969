#include "fiscal/escrita/relatoriodiferencial.h"

#include "platform/report/band.h"

namespace fiscal::escrita {

using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;

namespace {

// Os nomes das colunas da fonte em memória.
const QString kColDataDif = QStringLiteral("DataNF");
const QString kColDadosDif = QStringLiteral("DadosNF");
const QString kColBaseDif = QStringLiteral("BaseDif");
const QString kColAliqDif = QStringLiteral("AliqDif");
const QString kColValorDif = QStringLiteral("ValorDif");

constexpr double kLarguraDif = 190;  // a largura das colunas dentro das margens, mm

void colunaDif(Band &banda, double esquerda, double largura, const QString &texto, Align alinhamento = Align::Left)
{
    auto &rotulo = banda.addLabel(mmRect(esquerda, 1, largura, 5), texto, alinhamento);
    rotulo.font.setBold(true);
}

} // namespace

QString FormatarMilhares(Moeda valor)
{
    const QString simples = FormatarDuasCasas(valor);  // "1433,33"
    const bool negativo = simples.startsWith(u'-');
    QString inteiro = simples.mid(negativo ? 1 : 0, simples.indexOf(u',') - (negativo ? 1 : 0));
    const QString decimais = simples.mid(simples.indexOf(u','));
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + decimais;
}

namespace {

// O cabeçalho de página dos relatórios desta unidade.
void cabecalhoEscrita(platform::report::Report &r, const CabecalhoRelatorioEscrita &cabecalho)
{
    Band &cab = r.pageHeader();
    cab.height = platform::report::mm(24);
    cab.addLabel(mmRect(0, 0, 60, 4), QStringLiteral("Vorn - Escrita Fiscal"));
    cab.addLabel(mmRect(kLarguraDif - 60, 0, 60, 4), QStringLiteral("Contabilidade e Escrita Fiscal"), Align::Right);
    auto &titulo = cab.addLabel(mmRect(0, 5, kLarguraDif, 6), r.title, Align::Center);
    titulo.font.setBold(true);
    cab.addLabel(mmRect(0, 12, 150, 5), cabecalho.razaoSocial);
    cab.addSystem(mmRect(kLarguraDif - 40, 12, 40, 5), platform::report::SystemField::PageNumber, QStringLiteral("Pág. "),
                  Align::Right);
    cab.addLabel(mmRect(0, 17, kLarguraDif, 5), cabecalho.periodo);
    cab.addLine(mmRect(0, 23, kLarguraDif, 0));
}

} // namespace

std::unique_ptr<platform::report::Report> RelatorioSubstituicao(const ControleSubstituicao &controle,
                                                                const QString &titulo,
                                                                const CabecalhoRelatorioEscrita &cabecalho,
                                                                platform::report::MemoryDataSource &fonte)
{
    fonte.setFields({kColDataDif, kColDadosDif, kColBaseDif, kColValorDif});
    fonte.clear();
    for (const LinhaSubstituicao &l : controle.linhas) {
        std::vector<QVariant> linha;
        linha.emplace_back(l.data.isValid() ? l.data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        linha.emplace_back(QString(l.especie + u' ' + l.serie + u' ' + l.nota + u' ' + l.cgcCpf + u' ' + l.cfop));
        linha.emplace_back(FormatarMilhares(l.base));
        linha.emplace_back(FormatarMilhares(l.valor));
        fonte.append(std::move(linha));
    }
    auto r = std::make_unique<platform::report::Report>();
    r->title = titulo;
    r->page.paper = platform::report::Paper::Letter;
    r->page.orientation = platform::report::Orientation::Portrait;
    r->data = &fonte;
    r->printIfEmpty = true;
    cabecalhoEscrita(*r, cabecalho);

    Band &colunas = r->columnHeader();
    colunas.height = platform::report::mm(7);
    colunaDif(colunas, 0, 20, QStringLiteral("Data"));
    colunaDif(colunas, 22, 100, QStringLiteral("Dados da NF"));
    colunaDif(colunas, 124, 30, QStringLiteral("BC Icms ST"), Align::Right);
    colunaDif(colunas, 159, 31, QStringLiteral("Icms ST"), Align::Right);
    colunas.addLine(mmRect(0, 6.5, kLarguraDif, 0));

    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(5);
    detalhe.addField(mmRect(0, 0, 20, 5), kColDataDif);
    detalhe.addField(mmRect(22, 0, 100, 5), kColDadosDif);
    detalhe.addField(mmRect(124, 0, 30, 5), kColBaseDif, {}, Align::Right);
    detalhe.addField(mmRect(159, 0, 31, 5), kColValorDif, {}, Align::Right);

    Band &soma = r->summary();
    soma.height = platform::report::mm(8);
    soma.addLine(mmRect(0, 0.5, kLarguraDif, 0));
    auto &totais = soma.addLabel(mmRect(22, 2, 40, 5), QStringLiteral("Totais:"));
    totais.font.setBold(true);
    soma.addLabel(mmRect(124, 2, 30, 5), FormatarMilhares(controle.totalBase), Align::Right);
    soma.addLabel(mmRect(159, 2, 31, 5), FormatarMilhares(controle.totalValor), Align::Right);
    return r;
}

std::unique_ptr<platform::report::Report> RelatorioDiferencial(const CalculoDiferencial &calculo, bool porEstado,
                                                               const CabecalhoRelatorioEscrita &cabecalho,
                                                               platform::report::MemoryDataSource &fonte)
{
    fonte.setFields({kColDataDif, kColDadosDif, kColBaseDif, kColAliqDif, kColValorDif});
    fonte.clear();
    for (const LinhaDiferencial &l : calculo.linhas) {
        const QString dados = porEstado ? l.uf
                                        : l.especie + u' ' + l.serie + u' ' + l.nota + u' ' + l.cgcCpf + u' ' + l.uf
                                              + u' ' + l.cfop;
        std::vector<QVariant> linha;
        linha.emplace_back(l.data.isValid() ? l.data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        linha.emplace_back(dados);
        linha.emplace_back(FormatarMilhares(l.base));
        linha.emplace_back(QString(l.aliquota + u'%'));
        // O valor de cada documento sai sem o ponto do milhar; o de cada estado, com ele.
        linha.emplace_back(porEstado ? FormatarMilhares(l.valor) : FormatarDuasCasas(l.valor));
        fonte.append(std::move(linha));
    }

    auto r = std::make_unique<platform::report::Report>();
    r->title = porEstado ? QStringLiteral("CÁLCULO DO DIFERENCIAL DE ALÍQUOTAS DO ICMS AGRUPADO POR ESTADO")
                         : QStringLiteral("CÁLCULO DO DIFERENCIAL DE ALÍQUOTAS DO ICMS");
    r->page.paper = platform::report::Paper::Letter;
    r->page.orientation = platform::report::Orientation::Portrait;
    r->data = &fonte;
    r->printIfEmpty = true;

    Band &cab = r->pageHeader();
    cab.height = platform::report::mm(24);
    cab.addLabel(mmRect(0, 0, 60, 4), QStringLiteral("Vorn - Escrita Fiscal"));
    cab.addLabel(mmRect(kLarguraDif - 60, 0, 60, 4), QStringLiteral("Contabilidade e Escrita Fiscal"), Align::Right);
    auto &titulo = cab.addLabel(mmRect(0, 5, kLarguraDif, 6), r->title, Align::Center);
    titulo.font.setBold(true);
    cab.addLabel(mmRect(0, 12, 150, 5), cabecalho.razaoSocial);
    cab.addSystem(mmRect(kLarguraDif - 40, 12, 40, 5), platform::report::SystemField::PageNumber, QStringLiteral("Pág. "),
                  Align::Right);
    cab.addLabel(mmRect(0, 17, kLarguraDif, 5), cabecalho.periodo);
    cab.addLine(mmRect(0, 23, kLarguraDif, 0));

    Band &colunas = r->columnHeader();
    colunas.height = platform::report::mm(7);
    double x = 0;
    if (!porEstado) {
        colunaDif(colunas, 0, 20, QStringLiteral("Data"));
        x = 22;
    }
    colunaDif(colunas, x, porEstado ? 20 : 95, porEstado ? QStringLiteral("UF") : QStringLiteral("Dados da NF"));
    colunaDif(colunas, 119, 25, QStringLiteral("BC Dif. Alíq."), Align::Right);
    colunaDif(colunas, 146, 14, QStringLiteral("Alíq."), Align::Right);
    colunaDif(colunas, 162, 28, QStringLiteral("Vlr. Dif. Alíq."), Align::Right);
    colunas.addLine(mmRect(0, 6.5, kLarguraDif, 0));

    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(5);
    if (!porEstado)
        detalhe.addField(mmRect(0, 0, 20, 5), kColDataDif);
    detalhe.addField(mmRect(x, 0, porEstado ? 20 : 95, 5), kColDadosDif);
    detalhe.addField(mmRect(119, 0, 25, 5), kColBaseDif, {}, Align::Right);
    detalhe.addField(mmRect(146, 0, 14, 5), kColAliqDif, {}, Align::Right);
    detalhe.addField(mmRect(162, 0, 28, 5), kColValorDif, {}, Align::Right);

    Band &soma = r->summary();
    soma.height = platform::report::mm(8);
    soma.addLine(mmRect(0, 0.5, kLarguraDif, 0));
    auto &totais = soma.addLabel(mmRect(x, 2, 40, 5), QStringLiteral("Totais:"));
    totais.font.setBold(true);
    soma.addLabel(mmRect(119, 2, 25, 5), FormatarMilhares(calculo.totalBase), Align::Right);
    soma.addLabel(mmRect(162, 2, 28, 5), FormatarMilhares(calculo.totalValor), Align::Right);
    return r;
}

} // namespace fiscal::escrita
