// O Livro Registro de Prestação de Serviços.
#include "fiscal/livros/livroservicos.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/datasource.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"

#include <map>

namespace fiscal::livros {

namespace cpt = fiscal::campos;
using platform::db::Table;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;

namespace {

constexpr double kServLinhaMm = 3.6;
constexpr double kServLarguraMm = 195.9;

QString servValor(Currency v) { return comum::ValorImpresso(v); }

Currency servMoeda(const Table &t, const char16_t *campo)
{
    const platform::db::Field *f = t.findField(QString::fromUtf16(campo));
    return f && !f->isNull() ? f->asCurrency() : Currency();
}

platform::report::Element &servTexto(Band &b, double x, double y, double w, const QString &t, Align a = Align::Left,
                                     bool negrito = false)
{
    auto &e = b.addLabel(mmRect(x, y, w, kServLinhaMm), t, a);
    e.font = platform::report::defaultFont(6.5);
    e.font.setBold(negrito);
    return e;
}

// As colunas: x e largura de cada uma, na ordem dos títulos.
struct ColunaServ {
    double x, w;
    const char16_t *titulo;
    Align a;
};
const ColunaServ kColunasServ[] = {
    {0, 8, u"ESP.", Align::Left},          {8, 9, u"SÉRIE", Align::Left},        {17, 16, u"NÚMERO", Align::Left},
    {33, 8, u"DIA", Align::Left},          {41, 6, u"UF", Align::Left},          {47, 20, u"VR. CONTÁBIL", Align::Right},
    {67, 20, u"BASE CÁLCULO", Align::Right}, {87, 9, u"ALÍQ.", Align::Right},  {96, 17, u"I.S.S.", Align::Right},
    {113, 18, u"ISENTAS ", Align::Right},  {131, 21, u"ATIV. MISTAS", Align::Right},
    {152, 22, u"SUBEMPREITADAS", Align::Right}, {174, 21.9, u"I. R. FONTE", Align::Right}};

} // namespace

Result<LivroServicosImpresso> ImprimirLivroServicos(const TabelasServicos &t, const EmpresaLivro &e,
                                                    const ParametrosLivro &p)
{
    if (!t.servicos || !t.aliquotas || !t.resumo)
        return platform::makeError(QStringLiteral("Tabelas do livro não informadas."));
    if (p.mes < 1 || p.mes > 12 || p.exercicio < 1900)
        return platform::makeError(QStringLiteral("Mês ou exercício inválido."));
    auto trava = TravaResumos::Tomar({t.resumo, t.aliquotas});
    if (!trava)
        return trava.error();

    Table &serv = *t.servicos;
    FaixaDoMes faixa(serv);
    if (auto s = faixa.aplicar(p.mes, p.exercicio); !s)
        return s.error();

    LivroServicosImpresso saida;
    std::map<QString, LinhaAliquotaISS> porAliquota;
    const QStringList colunas{QStringLiteral("s_esp"), QStringLiteral("s_serie"), QStringLiteral("s_nota"),
                              QStringLiteral("s_dia"), QStringLiteral("s_uf"), QStringLiteral("s_contabil"),
                              QStringLiteral("s_base"), QStringLiteral("s_aliq"), QStringLiteral("s_iss"),
                              QStringLiteral("s_isentas"), QStringLiteral("s_mistas"), QStringLiteral("s_subemp"),
                              QStringLiteral("s_fonte"), QStringLiteral("s_notaa")};
    platform::report::MemoryDataSource docs(colunas);
    if (auto s = serv.first(); !s)
        return s.error();
    while (!serv.eof()) {
        const auto txt = [&](const char16_t *c) { return serv.field(QString::fromUtf16(c)).asString(); };
        const QString aliq = txt(cpt::Aliquota_do_ISS);
        LinhaAliquotaISS &linha = porAliquota[aliq];
        linha.aliquota = aliq;
        linha.base += servMoeda(serv, cpt::Base_de_Calculo_do_ISS);
        linha.iss += servMoeda(serv, cpt::ISS);
        TotaisServicos &to = saida.totais;
        to.contabil += servMoeda(serv, cpt::Valor_Contabil);
        to.base += servMoeda(serv, cpt::Base_de_Calculo_do_ISS);
        to.iss += servMoeda(serv, cpt::ISS);
        to.isentas += servMoeda(serv, cpt::Isento_de_ISS);
        to.atividadesMistas += servMoeda(serv, cpt::Valor_Atividade_Mista);
        to.subempreitadas += servMoeda(serv, cpt::Valor_Subempreitada);
        to.impostoFonte += servMoeda(serv, cpt::IMPFONTE);
        docs.append({txt(cpt::Especie), txt(cpt::Serie) == u"55" ? QStringLiteral("01") : txt(cpt::Serie),
                     txt(cpt::Nota), txt(cpt::Dia_Mes), txt(cpt::UF), servValor(servMoeda(serv, cpt::Valor_Contabil)),
                     servValor(servMoeda(serv, cpt::Base_de_Calculo_do_ISS)), aliq,
                     servValor(servMoeda(serv, cpt::ISS)), servValor(servMoeda(serv, cpt::Isento_de_ISS)),
                     servValor(servMoeda(serv, cpt::Valor_Atividade_Mista)),
                     servValor(servMoeda(serv, cpt::Valor_Subempreitada)), servValor(servMoeda(serv, cpt::IMPFONTE)),
                     txt(cpt::NotaA)});
        if (auto s = serv.next(); !s)
            return s.error();
    }
    for (auto &[chave, linha] : porAliquota)
        saida.aliquotas.push_back(linha);
    saida.semMovimento = docs.rowCount() == 0;

    // As tabelas do sistema com o resultado desta execução.
    for (Table *tab : {t.aliquotas, t.resumo}) {
        if (!tab->isActive())
            if (auto s = tab->open(); !s)
                return s.error();
        if (auto s = tab->emptyTable(); !s)
            return s.error();
    }
    for (const LinhaAliquotaISS &l : saida.aliquotas) {
        Table &a = *t.aliquotas;
        if (auto s = a.append(); !s)
            return s.error();
        a.field(QString(cpt::Aliquota)).setAsString(l.aliquota);
        a.field(QString(cpt::Base_de_Calculo)).setAsCurrency(l.base);
        a.field(QString(cpt::ISS)).setAsCurrency(l.iss);
        if (auto s = a.post(); !s)
            return s.error();
    }
    {
        Table &r = *t.resumo;
        const TotaisServicos &to = saida.totais;
        if (auto s = r.append(); !s)
            return s.error();
        r.field(QString(cpt::Valor_Contabil)).setAsCurrency(to.contabil);
        r.field(QString(cpt::Base_de_Calculo)).setAsCurrency(to.base);
        r.field(QString(cpt::Aliquota)).setAsString(QStringLiteral("0"));
        r.field(QString(cpt::ISS)).setAsCurrency(to.iss);
        r.field(QString(cpt::Isentas)).setAsCurrency(to.isentas);
        r.field(QString(cpt::Ativ_Mistas)).setAsCurrency(to.atividadesMistas);
        r.field(QString(cpt::SubEmpreitadas)).setAsCurrency(to.subempreitadas);
        r.field(QString(cpt::I_Renda_Fonte)).setAsCurrency(to.impostoFonte);
        if (auto s = r.post(); !s)
            return s.error();
    }

    platform::report::Report rel;
    rel.title = QStringLiteral("Vorn - Registro de Prest. de Serviços");
    // A folha carta: as colunas do livro cabem entre margens de 7 mm.
    rel.page.paper = platform::report::Paper::Letter;
    rel.page.leftMm = rel.page.rightMm = 7;
    rel.page.orientation = platform::report::Orientation::Portrait;
    rel.data = &docs;
    rel.printIfEmpty = true;
    Band &h = rel.pageHeader();
    const double y = kServLinhaMm;
    h.height = platform::report::mm(y * 7);
    servTexto(h, 0, 0, kServLarguraMm,
              QStringLiteral("R E G I S T R O    D E    P R E S T A Ç Ã O     D E     S E R V I Ç O S"), Align::Center,
              true);
    CabecalhoEmpresaLivro(h, e, p);
    servTexto(h, 0, 4 * y, 66, QStringLiteral("************  DOCUMENTOS FISCAIS  ************"));
    servTexto(h, 90, 4 * y, 105.9, QStringLiteral("**********  VALORES FISCAIS  **********"), Align::Center);
    // Os títulos das colunas de valores, em letra menor, cabem lado a lado sem se encostar.
    for (const ColunaServ &c : kColunasServ) {
        platform::report::Element &titulo = servTexto(h, c.x, 5 * y, c.w, QString::fromUtf16(c.titulo), c.a, true);
        if (c.a == Align::Right)
            TituloMenorLivro(titulo);
    }
    servTexto(h, 8, 6 * y, 9, QStringLiteral("S-SÉR."), Align::Left, true);
    h.addLine(mmRect(0, 6 * y + y, kServLarguraMm, 0));

    Band &semMov = rel.titleBand();
    semMov.height = platform::report::mm(y * 2);
    semMov.enabled = saida.semMovimento;
    servTexto(semMov, 0, y / 2, kServLarguraMm, QStringLiteral("* * *   S E M    M O V I M E N T O   * * *"),
              Align::Center, true);

    // Uma linha por nota; a segunda só quando há o segundo número.
    Band &d = rel.detail();
    d.height = platform::report::mm(y + 0.4);
    for (int i = 0; i < 13; ++i) {
        const ColunaServ &c = kColunasServ[i];
        auto &el = d.addField(mmRect(c.x, 0, c.w, y), colunas[i], {}, c.a);
        el.font = platform::report::defaultFont(6.5);
    }
    Band &segunda = d.addChild(platform::report::mm(y));
    auto &notaA = segunda.addField(mmRect(17, 0, 16, y), colunas[13]);
    notaA.font = platform::report::defaultFont(6.5);
    segunda.beforePrint = [&docs, &colunas](platform::report::PrintContext &ctx) {
        ctx.print = !docs.value(colunas[13]).toString().isEmpty();
    };

    Band &totais = rel.summary();
    totais.height = platform::report::mm(y + 1);
    totais.addLine(mmRect(0, 0.3, kServLarguraMm, 0));
    const TotaisServicos &to = saida.totais;
    const Currency valoresTotais[] = {to.contabil, to.base, Currency(), to.iss, to.isentas, to.atividadesMistas,
                                      to.subempreitadas, to.impostoFonte};
    for (int i = 5; i < 13; ++i)
        if (i != 7)
            servTexto(totais, kColunasServ[i].x - 4, 1, kColunasServ[i].w + 4, servValor(valoresTotais[i - 5]),
                      Align::Right);
    Band *atual = &totais;
    const auto linhaNova = [&atual](double altura) -> Band & {
        Band &b = atual->addChild(platform::report::mm(altura));
        b.keepWithPrevious = false;
        atual = &b;
        return b;
    };
    Band &cab = linhaNova(y * 3);
    cab.forceNewPage = true;
    cab.keepWithNext = true;
    servTexto(cab, 0, 0, kServLarguraMm,
              QStringLiteral("RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR ALÍQUOTAS PARA APURAÇÃO DO ISS"),
              Align::Center, true);
    servTexto(cab, 30, 1.5 * y, 40, QStringLiteral("BASE DE CÁLCULO"), Align::Right, true);
    servTexto(cab, 80, 1.5 * y, 30, QStringLiteral("ALÍQUOTA"), Align::Right, true);
    servTexto(cab, 120, 1.5 * y, 40, QStringLiteral("IMPOSTO (ISS)"), Align::Right, true);
    for (const LinhaAliquotaISS &l : saida.aliquotas) {
        Band &b = linhaNova(y);
        servTexto(b, 30, 0, 40, servValor(l.base), Align::Right);
        servTexto(b, 80, 0, 30, l.aliquota, Align::Right);
        servTexto(b, 120, 0, 40, servValor(l.iss), Align::Right);
    }
    Band &total = linhaNova(y + 1);
    total.addLine(mmRect(30, 0.3, 130, 0));
    servTexto(total, 0, 1, 30, QStringLiteral("TOTAL"));
    servTexto(total, 30, 1, 40, servValor(to.base), Align::Right);
    servTexto(total, 120, 1, 40, servValor(to.iss), Align::Right);

    // "Processado por:" fecha o livro, depois do total do resumo por alíquota.
    comum::FinalProcessadoPor(*atual, p.nomeEscritorio);
    saida.documento = rel.run();
    return saida;
}

} // namespace fiscal::livros
