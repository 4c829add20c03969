// Os demonstrativos mensais e os relatórios do ativo imobilizado.
#include "fiscal/relatorios/demonstrativos.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/datasource.h"
#include "platform/report/displayformat.h"

namespace fiscal::relatorios {

namespace cpd = fiscal::campos;
using platform::report::Band;
using platform::report::mmRect;
using platform::report::SystemField;

namespace {

Currency moedaDem(const platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f && !f->isNull() ? f->asCurrency() : Currency();
}

QString textoDem(const platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f ? f->asString() : QString();
}

QString taxaDem(const platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f && !f->isNull() ? platform::report::formatNumber(f->asFloat(), u"0.00") : QString();
}

QString dataDem(const platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f && !f->isNull() ? DataCurta(f->asDate()) : QString();
}

// Percorre o conjunto da primeira à última linha, qualquer que seja a linha atual.
template <typename F> platform::Status percorrerDem(platform::db::Dataset &d, F &&porLinha)
{
    if (auto s = d.first(); !s)
        return s;
    while (!d.isEmpty() && !d.eof()) {
        porLinha();
        if (auto s = d.next(); !s)
            return s;
    }
    return {};
}

TabelaImpressa tabelaMensal(const QString &titulo, const QString &rotuloCnpj, const QString &acumulado,
                            const CabecalhoDemonstrativo &c, const QString &declaracao)
{
    TabelaImpressa t;
    t.titulo = titulo;
    t.papel = platform::report::Paper::Letter;
    t.fonte = 9;
    t.agora = c.agora;
    t.escritorio = c.escritorio;
    t.cabecalho = {{titulo.toUpper(), Align::Center, true},
                   {QStringLiteral("EMPRESA: ") + c.razaoSocial},
                   {QStringLiteral("ENDEREÇO ") + c.endereco},
                   {QStringLiteral("EXERCÍCIO: ") + c.exercicio},
                   {rotuloCnpj + u' ' + FormatarCnpjCpf(c.cnpj) + QStringLiteral("     INSCR. EST.: ")
                    + comum::InscricaoEstadualImpressa(c.inscricaoEstadual, c.uf)}};
    t.colunas = {{QStringLiteral("MÊS"), 30}, {QStringLiteral("VALOR"), 45, Align::Right},
                 {acumulado, 45, Align::Right}};
    t.fecho = {{declaracao},
               {},
               {},
               {QStringLiteral("______________________________________________"), Align::Center},
               {c.razaoSocial, Align::Center},
               {c.pessoaContato, Align::Center}};
    return t;
}

} // namespace

Result<DemonstrativoImpresso> ImprimirFaturamentoMensal(platform::db::Dataset &receitas,
                                                        const CabecalhoDemonstrativo &c)
{
    DemonstrativoImpresso saida;
    auto s = percorrerDem(receitas, [&] {
        saida.linhas.push_back({textoDem(receitas, cpd::Mes), moedaDem(receitas, cpd::Base_de_Calculo),
                                moedaDem(receitas, cpd::Base_de_Calculo_acumulada)});
    });
    if (!s)
        return s.error();
    TabelaImpressa t = tabelaMensal(
        QStringLiteral("Relação de Faturamento Mensal"), QStringLiteral("INSCR. CNPJ(MF):"),
        QStringLiteral("VALOR ACUMULADO"), c,
        QStringLiteral("Declaramos que os valores acima representam, mês a mês, o valor do faturamento bruto da empresa."));
    for (const LinhaMensal &l : saida.linhas)
        t.linhas.push_back({l.mes, Valor(l.valor), Valor(l.acumulado)});
    saida.documento = ImprimirTabela(t);
    return saida;
}

Result<DemonstrativoImpresso> ImprimirComprasMensais(platform::db::Dataset &compras, const CabecalhoDemonstrativo &c)
{
    DemonstrativoImpresso saida;
    Currency acumulado;
    auto s = percorrerDem(compras, [&] {
        const Currency valor = moedaDem(compras, cpd::Compras_de_mercadorias);
        acumulado += valor;
        saida.linhas.push_back({textoDem(compras, cpd::Mes), valor, acumulado});
    });
    if (!s)
        return s.error();
    TabelaImpressa t = tabelaMensal(
        QStringLiteral("Relação Mensal de Compra de Mercadorias"), QStringLiteral("INSCR. CGC(MF):"),
        QStringLiteral("ACUMULADO"), c,
        QStringLiteral("Declaramos que os valores acima representam, mês a mês, o valor das compras de mercadorias da "
                       "empresa."));
    // O acumulado sai com a máscara "0.00".
    for (const LinhaMensal &l : saida.linhas)
        t.linhas.push_back({l.mes, Valor(l.valor), ValorSemMilhar(l.acumulado)});
    saida.documento = ImprimirTabela(t);
    return saida;
}

namespace {

// O cabeçalho das páginas do ativo: data, página, título, empresa e exercício.
void cabecalhoAtivo(Band &cab, double largura, const QString &titulo, const CabecalhoDemonstrativo &c)
{
    cab.addSystem(mmRect(0, 0, 60, 4.5), SystemField::Date, QStringLiteral("Data: "));
    cab.addSystem(mmRect(largura - 40, 0, 40, 4.5), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    auto &t = cab.addLabel(mmRect(0, 5, largura, 5), titulo, Align::Center);
    t.font.setBold(true);
    cab.addLabel(mmRect(0, 10.5, largura, 4.5), c.razaoSocial, Align::Center);
    cab.addLabel(mmRect(0, 15, largura, 4.5), QStringLiteral("Exercício: ") + c.exercicio, Align::Center);
}

} // namespace

Result<platform::report::Document> ImprimirFichasBens(platform::db::Dataset &bens, const CabecalhoDemonstrativo &c)
{
    // Cada ficha em quatro linhas de rótulos e valores.
    struct ItemFicha {
        int linha;
        double x, wRotulo, wValor;
        const char16_t *rotulo;
        QString (*valor)(const platform::db::Dataset &);
    };
    using D = const platform::db::Dataset &;
    static const ItemFicha itens[] = {
        {0, 0, 14, 40, u"Código:", [](D d) -> QString { return textoDem(d, cpd::CodigoBem); }},
        {0, 55, 20, 70, u"Descrição:", [](D d) -> QString { return textoDem(d, cpd::DescricaoBem); }},
        {0, 146, 12, 40, u"Chapa:", [](D d) -> QString { return textoDem(d, cpd::Chapa); }},
        {1, 0, 14, 40, u"Grupo:", [](D d) -> QString { return textoDem(d, cpd::Grupo); }},
        {1, 55, 20, 55, u"Dados NF:",
         [](D d) -> QString {
             return textoDem(d, cpd::NFNum) + u' ' + dataDem(d, cpd::NFData) + u' ' + textoDem(d, cpd::NFCNPJ);
         }},
        {1, 131, 27, 40, u"Data Aquisição:", [](D d) -> QString { return dataDem(d, cpd::DataAquisicaoImplantacao); }},
        {2, 0, 30, 22, u"Valor Aquisição:", [](D d) -> QString { return ValorSemMilhar(moedaDem(d, cpd::ValorAquisicao)); }},
        {2, 53, 30, 22, u"Vlr. Legal Inicial:", [](D d) -> QString { return ValorSemMilhar(moedaDem(d, cpd::ValorLegalAnterior)); }},
        {2, 106, 28, 22, u"Vlr. Legal Atual:", [](D d) -> QString { return ValorSemMilhar(moedaDem(d, cpd::VlrContabLegalAtual)); }},
        {2, 157, 22, 20, u"Vlr. Residual:", [](D d) -> QString { return ValorSemMilhar(moedaDem(d, cpd::ValorResidual)); }},
        {3, 0, 30, 22, u"Fator Depr. Acel.:", [](D d) -> QString { return taxaDem(d, cpd::FatorDeprAcelerLeg); }},
        {3, 53, 12, 20, u"Início:", [](D d) -> QString { return dataDem(d, cpd::DeprLegalDataInicial); }},
        {3, 86, 20, 14, u"Taxa anual:", [](D d) -> QString { return taxaDem(d, cpd::DeprLegalTaxaAnual); }},
        {3, 121, 22, 14, u"Taxa mensal:", [](D d) -> QString { return taxaDem(d, cpd::DeprLegalTaxaMensal); }},
        {3, 158, 15, 20, u"Término:", [](D d) -> QString { return dataDem(d, cpd::DeprLegalDataFinal); }},
        {4, 0, 30, 22, u"Vlr. Acum. Ant.:", [](D d) -> QString { return ValorSemMilhar(moedaDem(d, cpd::DeprLegalValorAcumAnt)); }},
        {4, 53, 30, 22, u"Taxa Acum. Ant.:", [](D d) -> QString { return taxaDem(d, cpd::DeprLegalTaxaAcumAnt); }},
        {4, 106, 40, 22, u"Acum. Depr. Legal Atual:", [](D d) -> QString { return ValorSemMilhar(moedaDem(d, cpd::VlrDeprLegalAtual)); }},
    };
    QStringList colunas;
    for (size_t i = 0; i < std::size(itens); ++i)
        colunas << QStringLiteral("f%1").arg(i);
    platform::report::MemoryDataSource fonte(colunas);
    auto s = percorrerDem(bens, [&] {
        std::vector<QVariant> linha;
        for (const ItemFicha &it : itens)
            linha.emplace_back(it.valor(bens));
        fonte.append(std::move(linha));
    });
    if (!s)
        return s.error();

    platform::report::Report r;
    r.title = QStringLiteral("Ativo Imobilizado - Fichas dos Bens");
    r.page.paper = platform::report::Paper::Letter;
    r.page.leftMm = r.page.topMm = r.page.rightMm = r.page.bottomMm = 5;
    r.data = &fonte;
    r.printIfEmpty = true;
    if (c.agora.isValid())
        r.setNow(c.agora);
    if (!c.escritorio.trimmed().isEmpty()) {
        r.page.topMm = comum::kMargemTopoRelatorioMm;
        comum::MargemProcessadoPor(r, c.escritorio);
    }
    const double largura = r.page.bodyPoints().width() / platform::report::mm(1);
    Band &cab = r.pageHeader();
    cab.height = platform::report::mm(22);
    cabecalhoAtivo(cab, largura, QStringLiteral("ATIVO IMOBILIZADO - FICHAS DOS BENS"), c);
    cab.addLine(mmRect(0, 21, largura, 0));

    Band &det = r.detail();
    constexpr double kLinhaFicha = 4.5;
    for (size_t i = 0; i < std::size(itens); ++i) {
        const ItemFicha &it = itens[i];
        const double y = it.linha * kLinhaFicha + (it.linha >= 3 ? kLinhaFicha : 0);
        auto &rot = det.addLabel(mmRect(it.x, y, it.wRotulo, kLinhaFicha), QString::fromUtf16(it.rotulo));
        rot.font = platform::report::defaultFont(7);
        rot.font.setBold(true);
        auto &val = det.addField(mmRect(it.x + it.wRotulo, y, it.wValor, kLinhaFicha), colunas[qsizetype(i)]);
        val.font = platform::report::defaultFont(7);
    }
    auto &titulo = det.addLabel(mmRect(0, kLinhaFicha * 3, 120, kLinhaFicha),
                                QStringLiteral("Dados depreciação/amortização/exaustão:"));
    titulo.font = platform::report::defaultFont(7);
    titulo.font.setBold(true);
    det.addLine(mmRect(0, kLinhaFicha * 6 + 0.5, largura, 0));
    det.height = platform::report::mm(kLinhaFicha * 6 + 1.5);
    return r.run();
}

Result<platform::report::Document> ImprimirControleDepreciacao(platform::db::Dataset &bens,
                                                               const CabecalhoDemonstrativo &c)
{
    static const char16_t *const meses[] = {u"JAN   ", u"FEV   ", u"MAR   ", u"ABRIL   ", u"MAIO   ", u"JUNHO   ",
                                            u"JULHO   ", u"AGOSTO   ", u"SETEMBRO   ", u"OUTUBRO   ",
                                            u"NOVEMBRO   ", u"DEZEMBRO   "};
    static const common::tabelas::NomeCampo *const valores[] = {
        &cpd::VlrDeprLegal01, &cpd::VlrDeprLegal02, &cpd::VlrDeprLegal03, &cpd::VlrDeprLegal04,
        &cpd::VlrDeprLegal05, &cpd::VlrDeprLegal06, &cpd::VlrDeprLegal07, &cpd::VlrDeprLegal08,
        &cpd::VlrDeprLegal09, &cpd::VlrDeprLegal10, &cpd::VlrDeprLegal11, &cpd::VlrDeprLegal12};
    TabelaImpressa t;
    t.titulo = QStringLiteral("Controle Depreciação/Amortização/Exaustão");
    t.papel = platform::report::Paper::Letter;
    t.orientacao = platform::report::Orientation::Landscape;
    t.margemEsquerda = t.margemTopo = t.margemDireita = t.margemBase = 5;
    t.fonte = 6.5;
    t.agora = c.agora;
    t.escritorio = c.escritorio;
    t.cabecalho = {{QString(), Align::Left, false, SystemField::PageNumber, QStringLiteral("Página: ")},
                   {QStringLiteral("CONTROLE DEPRECIAÇÃO/AMORTIZAÇÃO/EXAUSTÃO"), Align::Center, true},
                   {c.razaoSocial, Align::Center},
                   {QStringLiteral("Exercício: ") + c.exercicio, Align::Center, false, SystemField::Date,
                    QStringLiteral("Data: ")}};
    // Larguras para que cada título, em negrito, caiba inteiro ("Taxa mensal:" e os
    // meses de oito letras, como "NOVEMBRO") e as 17 colunas caibam na carta deitada.
    t.colunas = {{QStringLiteral("Código:"), 15},
                 {QStringLiteral("Descrição:"), 37.3},
                 {QStringLiteral("Início:"), 14.5},
                 {QStringLiteral("Taxa anual:"), 15, Align::Right},
                 {QStringLiteral("Taxa mensal:"), 17.5, Align::Right}};
    for (const char16_t *m : meses) {
        const QString mes = QString::fromUtf16(m).trimmed();
        t.colunas.push_back({mes, mes.size() > 7 ? 15.3 : 13.8, Align::Right});
    }
    auto s = percorrerDem(bens, [&] {
        QStringList l{textoDem(bens, cpd::CodigoBem), textoDem(bens, cpd::DescricaoBem),
                      dataDem(bens, cpd::DeprLegalDataInicial), taxaDem(bens, cpd::DeprLegalTaxaAnual),
                      taxaDem(bens, cpd::DeprLegalTaxaMensal)};
        for (const common::tabelas::NomeCampo *v : valores)
            l << ValorSemMilhar(moedaDem(bens, *v));
        t.linhas.push_back(l);
    });
    if (!s)
        return s.error();
    return ImprimirTabela(t);
}

} // namespace fiscal::relatorios
