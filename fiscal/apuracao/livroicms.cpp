// O livro de apuração do ICMS.
#include "fiscal/apuracao/livroicms.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"

#include <algorithm>

namespace fiscal::apuracao {

using platform::Status;
using platform::report::Align;
using platform::report::Band;
using platform::report::MemoryDataSource;
using platform::report::mmRect;
using platform::report::Report;

ValoresLivroIcms &ValoresLivroIcms::operator+=(const ValoresLivroIcms &o)
{
    valorContabil += o.valorContabil;
    base += o.base;
    icms += o.icms;
    isentas += o.isentas;
    outras += o.outras;
    return *this;
}

ValoresLivroIcms GrupoLivroIcms(const DadosLivroIcms &d, int digito)
{
    ValoresLivroIcms soma;
    const QChar c = QChar(u'0' + digito);
    for (const LinhaCfopLivro &l : d.cfops)
        if (!l.cfop.isEmpty() && l.cfop.front() == c)
            soma += l.valores;
    return soma;
}

QString NumeroFolhaLivro(int folha)
{
    return QStringLiteral("%1").arg(folha, 4, 10, QLatin1Char('0'));
}

namespace {

// Os campos de cada quadro de outros valores na tabela IcmO: históricos, valores e
// o total.
struct CamposOutrosLivro {
    std::array<const char *, 3> historicos;
    std::array<const char *, 3> valores;
    const char *total;
    OutrosValoresLivro DadosLivroIcms::*destino;
};

const CamposOutrosLivro kCamposOutrosLivro[] = {
    {{fiscal::campos::HistOutrosDebitos1, fiscal::campos::HistOutrosDebitos2, fiscal::campos::HistOutrosDebitos3},
     {fiscal::campos::ValorOutrosDebitos1, fiscal::campos::ValorOutrosDebitos2, fiscal::campos::ValorOutrosDebitos3},
     fiscal::campos::TotalOutrosDebitos, &DadosLivroIcms::outrosDebitos},
    {{fiscal::campos::HistEstornoCreditos1, fiscal::campos::HistEstornoCreditos2, fiscal::campos::HistEstornoCreditos3},
     {fiscal::campos::ValorEstornoCreditos1, fiscal::campos::ValorEstornoCreditos2, fiscal::campos::ValorEstornoCreditos3},
     fiscal::campos::TotalEstornoCreditos, &DadosLivroIcms::estornoCreditos},
    {{fiscal::campos::HistOutrosCreditos1, fiscal::campos::HistOutrosCreditos2, fiscal::campos::HistOutrosCreditos3},
     {fiscal::campos::ValorOutrosCreditos1, fiscal::campos::ValorOutrosCreditos2, fiscal::campos::ValorOutrosCreditos3},
     fiscal::campos::TotalOutrosCreditos, &DadosLivroIcms::outrosCreditos},
    {{fiscal::campos::HistEstornoDebitos1, fiscal::campos::HistEstornoDebitos2, fiscal::campos::HistEstornoDebitos3},
     {fiscal::campos::ValorEstornoDebitos1, fiscal::campos::ValorEstornoDebitos2, fiscal::campos::ValorEstornoDebitos3},
     fiscal::campos::TotalEstornoDebitos, &DadosLivroIcms::estornoDebitos},
    {{fiscal::campos::HistDeducoes1, fiscal::campos::HistDeducoes2, fiscal::campos::HistDeducoes3},
     {fiscal::campos::ValorDeducoes1, fiscal::campos::ValorDeducoes2, fiscal::campos::ValorDeducoes3},
     fiscal::campos::TotalDeducoes, &DadosLivroIcms::deducoes},
};

} // namespace

platform::Result<DadosLivroIcms> LerDadosLivroIcms(const ConjuntosApuracaoIcms &c, int mes)
{
    DadosLivroIcms d;
    d.mes = mes;
    platform::db::Table &resumo = *c.resumoMes;
    if (!resumo.isActive())
        if (Status s = resumo.open(); !s)
            return s.error();
    if (Status s = resumo.first(); !s)
        return s.error();
    const QString textoMes = TextoMes(mes);
    while (!resumo.eof()) {
        if (resumo.field(fiscal::campos::Mes).asString() == textoMes) {
            LinhaCfopLivro l;
            l.cfop = resumo.field(fiscal::campos::CFOP).asString().trimmed();
            l.valores = {resumo.field(fiscal::campos::Valor_Contabil).asCurrency(),
                         resumo.field(fiscal::campos::Base_de_Calculo).asCurrency(),
                         resumo.field(fiscal::campos::ICMS).asCurrency(),
                         resumo.field(fiscal::campos::Isentas_ICMS).asCurrency(),
                         resumo.field(fiscal::campos::Outras_ICMS).asCurrency()};
            d.cfops.push_back(std::move(l));
        }
        if (Status s = resumo.next(); !s)
            return s.error();
    }
    std::sort(d.cfops.begin(), d.cfops.end(),
              [](const LinhaCfopLivro &a, const LinhaCfopLivro &b) { return a.cfop < b.cfop; });

    platform::db::Table &icmo = *c.outrosValores;
    if (!icmo.isActive())
        if (Status s = icmo.open(); !s)
            return s.error();
    auto achou = icmo.locate(fiscal::campos::Mes, {textoMes});
    if (!achou)
        return achou.error();
    if (*achou)
        for (const CamposOutrosLivro &q : kCamposOutrosLivro) {
            OutrosValoresLivro &o = d.*(q.destino);
            for (size_t i = 0; i < 3; ++i) {
                o.historicos[i] = icmo.field(QString::fromUtf8(q.historicos[i])).asString().trimmed();
                o.valores[i] = icmo.field(QString::fromUtf8(q.valores[i])).asCurrency();
            }
            o.total = icmo.field(QString::fromUtf8(q.total)).asCurrency();
        }
    return d;
}

namespace {

constexpr double kLarguraLivro = 195.9;
// As colunas de valores da primeira folha: esquerda e largura, em mm.
// A última termina 2 mm antes da moldura.
constexpr double kColunasValores[5][2] = {{28, 32}, {62, 32}, {96, 30}, {128, 32}, {161, 32.9}};

QString reaisLivro(Currency v)
{
    return platform::report::formatCurrency(v, u"#,##0.00");
}

QFont fonteLivro(double pontos, bool negrito = false)
{
    QFont f = platform::report::defaultFont();
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

void rotuloLivro(Band &b, double x, double y, double w, const QString &texto, Align a = Align::Left, double pontos = 7,
            bool negrito = false)
{
    b.addLabel(mmRect(x, y, w, 4), texto, a).font = fonteLivro(pontos, negrito);
}

void valoresLinhaLivro(Band &b, double y, const ValoresLivroIcms &v)
{
    const Currency cols[] = {v.valorContabil, v.base, v.icms, v.isentas, v.outras};
    for (size_t i = 0; i < 5; ++i)
        rotuloLivro(b, kColunasValores[i][0], y, kColunasValores[i][1], reaisLivro(cols[i]), Align::Right);
}

// O cabeçalho de uma folha: título, empresa, inscrições, folha e mês.
void cabecalhoFolhaLivro(Band &b, const DadosLivroIcms &d, const QString &titulo, int folha)
{
    b.addBox(mmRect(0, 0, kLarguraLivro, 28));
    rotuloLivro(b, 0, 2, kLarguraLivro, titulo, Align::Center, 10, true);
    rotuloLivro(b, 2, 10, 20, QStringLiteral("EMPRESA:"), Align::Left, 7, true);
    rotuloLivro(b, 24, 10, 104, d.razaoSocial);
    rotuloLivro(b, 130, 10, 24, QStringLiteral("INSCR. EST."), Align::Left, 7, true);
    rotuloLivro(b, 156, 10, 38, comum::InscricaoEstadualImpressa(d.inscricaoEstadual, d.uf));
    rotuloLivro(b, 2, 16, 30, QStringLiteral("INSCR. CGC(MF):"), Align::Left, 7, true);
    rotuloLivro(b, 34, 16, 94, comum::CnpjCpfImpresso(d.cnpj));
    rotuloLivro(b, 130, 16, 24, QStringLiteral("FOLHA Nº"), Align::Left, 7, true);
    rotuloLivro(b, 156, 16, 38, NumeroFolhaLivro(folha));
    rotuloLivro(b, 2, 22, 40, QStringLiteral("MÊS/ANO             :"), Align::Left, 7, true);
    rotuloLivro(b, 44, 22, 84, NomeMesLivro(d.mes) + d.exercicio);
}

// O título de entradas ou de saídas com as duas linhas de cabeçalho das colunas.
void cabecalhoColunasLivro(Band &b, bool entradas)
{
    b.height = platform::report::mm(20);
    b.addBox(mmRect(0, 0, kLarguraLivro, 19));
    rotuloLivro(b, 0, 1, kLarguraLivro, entradas ? QStringLiteral("ENTRADAS") : QStringLiteral("SAÍDAS"), Align::Center, 8,
           true);
    // Cada título sobre a sua coluna: os grupos centrados sobre as colunas que
    // reúnem, os nomes das colunas de valores alinhados à direita como os valores.
    const auto coluna = [](int i) { return std::pair{kColunasValores[i][0], kColunasValores[i][1]}; };
    const auto sobre = [&b](double x, double w, double y, const QString &t, Align a) {
        rotuloLivro(b, x, y, w, t, a, 6);
    };
    const auto juntas = [&coluna](int i, int j) {
        return std::pair{coluna(i).first, coluna(j).first + coluna(j).second - coluna(i).first};
    };
    sobre(1, 26, 7, QStringLiteral("CODIFICAÇÃO"), Align::Center);
    sobre(1, 13, 12, QStringLiteral("CONTÁBIL"), Align::Left);
    sobre(15, 12, 12, QStringLiteral("FISCAL"), Align::Left);
    sobre(coluna(0).first, coluna(0).second, 7, QStringLiteral("**** VALORES ****"), Align::Right);
    sobre(coluna(0).first, coluna(0).second, 12, QStringLiteral("** CONTÁBEIS **"), Align::Right);
    // Os dois grupos de operações: o título sobre as duas colunas, o nome de cada uma.
    struct GrupoColunas {
        int primeira, segunda;
        QString titulo, nomePrimeira, nomeSegunda;
    };
    const GrupoColunas grupos[] = {
        {1, 2,
         entradas ? QStringLiteral("*** OPERAÇÕES COM CRÉDITO DO IMPOSTO ***")
                  : QStringLiteral("*** OPERAÇÕES COM DÉBITO DO IMPOSTO ***"),
         QStringLiteral("* BASE DE CÁLCULO"),
         entradas ? QStringLiteral("IMPOSTO CREDITADO *") : QStringLiteral("IMPOSTO DEBITADO *")},
        {3, 4,
         entradas ? QStringLiteral("*****  OPERAÇÕES SEM CRÉDITO DO IMPOSTO  *****")
                  : QStringLiteral("*****  OPERAÇÕES SEM DÉBITO DO IMPOSTO  *****"),
         QStringLiteral("* ISENTAS OU N/TRIBUTADAS"), QStringLiteral("OUTRAS *")}};
    for (const GrupoColunas &g : grupos) {
        const auto [x, w] = juntas(g.primeira, g.segunda);
        sobre(x, w, 7, g.titulo, Align::Center);
        sobre(coluna(g.primeira).first, coluna(g.primeira).second, 12, g.nomePrimeira, Align::Right);
        sobre(coluna(g.segunda).first, coluna(g.segunda).second, 12, g.nomeSegunda, Align::Right);
    }
    b.addLine(mmRect(0, 17, kLarguraLivro, 0));
}

// Os subtotais dos três grupos e os totais.
void subtotaisLivro(Band &b, const DadosLivroIcms &d, bool entradas)
{
    struct Grupo {
        int digito;
        const char *codigo, *linha1, *linha2;
    };
    const Grupo gruposEntradas[] = {{1, "1.00", "DO ESTADO", ""},
                                    {2, "2.00", "DE OUTROS", "ESTADOS"},
                                    {3, "3.00", "DO EXTE-", "RIOR"}};
    const Grupo gruposSaidas[] = {{5, "5.00", "PARA O ESTADO", ""},
                                  {6, "6.00", "PARA OUTROS", "ESTADOS"},
                                  {7, "7.00", "PARA O EXTE-", "RIOR"}};
    const Grupo *grupos = entradas ? gruposEntradas : gruposSaidas;
    double y = 1;
    b.addLine(mmRect(0, 0.5, kLarguraLivro, 0));
    rotuloLivro(b, 1, y, 80, entradas ? QStringLiteral("SUBTOTAIS ENTRADAS") : QStringLiteral("SUBTOTAIS SAÍDAS"),
           Align::Left, 7, true);
    y += 6;
    ValoresLivroIcms total;
    for (int i = 0; i < 3; ++i) {
        const ValoresLivroIcms g = GrupoLivroIcms(d, grupos[i].digito);
        total += g;
        rotuloLivro(b, 1, y, 8, QString::fromUtf8(grupos[i].codigo));
        rotuloLivro(b, 10, y, 18, QString::fromUtf8(grupos[i].linha1), Align::Left, 5.5);
        if (*grupos[i].linha2)
            rotuloLivro(b, 10, y + 3, 18, QString::fromUtf8(grupos[i].linha2), Align::Left, 5.5);
        valoresLinhaLivro(b, y, g);
        y += 7;
    }
    b.addLine(mmRect(0, y - 1, kLarguraLivro, 0));
    rotuloLivro(b, 1, y, 26, QStringLiteral("TOTAIS"), Align::Left, 7, true);
    valoresLinhaLivro(b, y, total);
    y += 6;
    b.addBox(mmRect(0, 0, kLarguraLivro, y));
    b.height = platform::report::mm(y + 1);
}

// Um quadro do resumo com a palavra escrita na vertical, uma letra por linha, na
// borda esquerda.
struct QuadroLivro {
    Band &b;
    double topo;
    double y;
    void linha(const QString &texto, const QString &auxiliar, const QString &soma, bool negrito = false)
    {
        rotuloLivro(b, 9, y, 112, texto, Align::Left, 7, negrito);
        if (!auxiliar.isEmpty())
            rotuloLivro(b, 123, y, 34, auxiliar, Align::Right);
        if (!soma.isEmpty())
            rotuloLivro(b, 160, y, 34, soma, Align::Right, 7, negrito);
        y += 4.5;
    }
    void outros(const QString &texto, const OutrosValoresLivro &o)
    {
        linha(texto, QString(), reaisLivro(o.total));
        for (size_t i = 0; i < 3; ++i)
            linha(QStringLiteral("     ") + o.historicos[i], o.historicos[i].isEmpty() && o.valores[i] == Currency()
                                                               ? QString()
                                                               : reaisLivro(o.valores[i]),
                  QString());
    }
    void fechar(const QString &palavra)
    {
        const double altura = y - topo + 1;
        b.addBox(mmRect(0, topo, kLarguraLivro, altura));
        b.addLine(mmRect(7, topo, 0, altura));
        const double inicio = topo + std::max(0.5, (altura - 4.0 * double(palavra.size())) / 2);
        for (int i = 0; i < palavra.size(); ++i)
            rotuloLivro(b, 1, inicio + 4.0 * i, 5, palavra.mid(i, 1), Align::Center, 7, true);
        y += 3;
    }
};

void resumoApuracaoLivro(Band &b, const DadosLivroIcms &d)
{
    cabecalhoFolhaLivro(b, d, QStringLiteral("RESUMO DA APURAÇÃO DO IMPOSTO"), d.folhaInicial + 1);
    double y = 31;
    rotuloLivro(b, 123, y, 72, QStringLiteral("VALORES"), Align::Center, 7, true);
    y += 4;
    rotuloLivro(b, 123, y, 34, QStringLiteral("COLUNA AUXILIAR"), Align::Right, 6.5, true);
    rotuloLivro(b, 160, y, 34, QStringLiteral("SOMAS"), Align::Right, 6.5, true);
    y += 6;

    // 001 e 005 vêm do saldo da apuração, que separa débito e crédito pelo livro (o
    // ICMS de uma entrada é crédito qualquer que seja o CFOP): o resumo fecha com o
    // saldo devedor e o credor impressos.
    const Currency subtotalDebitos = d.saldo.debitos - d.outrosDebitos.total - d.estornoCreditos.total;
    const Currency subtotalCreditos = d.saldo.creditos - d.outrosCreditos.total - d.estornoDebitos.total;

    QuadroLivro debito{b, y, y + 1};
    debito.linha(QStringLiteral("DÉBITO DO IMPOSTO"), QString(), QString(), true);
    debito.linha(QStringLiteral("001 - POR SAÍDAS/PRESTAÇÕES COM DÉBITO DO IMPOSTO"), QString(), reaisLivro(subtotalDebitos));
    debito.outros(QStringLiteral("002 - OUTROS DÉBITOS"), d.outrosDebitos);
    debito.outros(QStringLiteral("003 - ESTORNO DE CRÉDITOS"), d.estornoCreditos);
    debito.linha(QStringLiteral("004 - SUBTOTAL"), QString(),
                 reaisLivro(subtotalDebitos + d.outrosDebitos.total + d.estornoCreditos.total), true);
    debito.fechar(QStringLiteral("DÉBITO"));

    QuadroLivro credito{b, debito.y, debito.y + 1};
    credito.linha(QStringLiteral("CRÉDITO DO IMPOSTO"), QString(), QString(), true);
    credito.linha(QStringLiteral("005 - POR ENTRADAS/AQUISIÇÕES COM CRÉDITO DO IMPOSTO"), QString(),
                  reaisLivro(subtotalCreditos));
    credito.outros(QStringLiteral("006 - OUTROS CRÉDITOS"), d.outrosCreditos);
    credito.outros(QStringLiteral("007 - ESTORNOS DE DÉBITOS"), d.estornoDebitos);
    const Currency subtotal = subtotalCreditos + d.outrosCreditos.total + d.estornoDebitos.total;
    credito.linha(QStringLiteral("008 - SUBTOTAL"), QString(), reaisLivro(subtotal), true);
    credito.linha(QStringLiteral("009 - SALDO CREDOR DO PERÍODO ANTERIOR"), QString(), reaisLivro(d.saldo.saldoAnterior));
    credito.linha(QStringLiteral("010 - TOTAL"), QString(), reaisLivro(d.saldo.creditos + d.saldo.saldoAnterior), true);
    credito.fechar(QStringLiteral("CRÉDITO"));

    QuadroLivro saldo{b, credito.y, credito.y + 1};
    saldo.linha(QStringLiteral("APURAÇÃO DO SALDO"), QString(), QString(), true);
    saldo.linha(QStringLiteral("011 - SALDO DEVEDOR (DÉBITO MENOS CRÉDITO)"), QString(), reaisLivro(d.saldo.saldoDevedor));
    saldo.outros(QStringLiteral("012 - DEDUÇÕES"), d.deducoes);
    saldo.linha(QStringLiteral("013 - IMPOSTO A RECOLHER"), QString(), reaisLivro(d.saldo.impostoARecolher), true);
    saldo.linha(QStringLiteral("014 - SALDO CREDOR (CRÉDITO MENOS DÉBITO)"), QString(), QString());
    saldo.linha(QStringLiteral("      A TRANSPORTAR P/ O PERÍODO SEGUINTE"), QString(), reaisLivro(d.saldo.saldoATransportar),
                true);
    saldo.fechar(QStringLiteral("SALDO"));

    // Informações complementares: só os títulos, para preencher à mão.
    y = saldo.y;
    const double topo = y;
    rotuloLivro(b, 0, y + 1, kLarguraLivro, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), Align::Center, 7, true);
    y += 6;
    b.addLine(mmRect(0, y - 1, kLarguraLivro, 0));
    b.addLine(mmRect(98, y - 1, 0, 20));
    rotuloLivro(b, 1, y, 96, QStringLiteral("GUIAS DE RECOLHIMENTO"), Align::Center, 6.5, true);
    rotuloLivro(b, 99, y, 96, QStringLiteral("GUIA DE INFORMAÇÃO (GIA)"), Align::Center, 6.5, true);
    y += 5;
    rotuloLivro(b, 1, y, 18, QStringLiteral("NÚMERO"), Align::Left, 6);
    rotuloLivro(b, 20, y, 18, QStringLiteral("DATA"), Align::Left, 6);
    rotuloLivro(b, 39, y, 22, QStringLiteral("VALOR"), Align::Left, 6);
    rotuloLivro(b, 62, y, 35, QStringLiteral("ÓRGÃO ARRECADADOR"), Align::Left, 6);
    rotuloLivro(b, 99, y, 28, QStringLiteral("DATA DA ENTREGA"), Align::Left, 6);
    rotuloLivro(b, 128, y, 67, QStringLiteral("LOCAL DA ENTREGA (BANCO/REPARTIÇÃO)"), Align::Left, 6);
    y += 14;
    b.addLine(mmRect(0, y, kLarguraLivro, 0));
    rotuloLivro(b, 1, y + 1, 40, QStringLiteral("OBSERVAÇÕES:"), Align::Left, 6.5, true);
    y += 14;
    b.addBox(mmRect(0, topo, kLarguraLivro, y - topo));
    b.height = platform::report::mm(y + 1);
}

} // namespace

platform::report::Document LivroApuracaoIcms(const DadosLivroIcms &d, const QDateTime &agora)
{
    // Chaves das linhas em memória (não são campos de tabela).
    const QStringList chaves{QStringLiteral("cfopLivro"), QStringLiteral("v0"), QStringLiteral("v1"),
                             QStringLiteral("v2"), QStringLiteral("v3"), QStringLiteral("v4")};
    MemoryDataSource mestre(QStringList{QStringLiteral("uma")});
    mestre.append({1});
    MemoryDataSource linhasEntradas(chaves), linhasSaidas(chaves), umaLinhaEntradas(QStringList{QStringLiteral("uma")}),
        umaLinhaSaidas(QStringList{QStringLiteral("uma")}), umaLinhaFim(QStringList{QStringLiteral("uma")});
    umaLinhaEntradas.append({1});
    umaLinhaSaidas.append({1});
    umaLinhaFim.append({1});
    for (const LinhaCfopLivro &l : d.cfops) {
        if (l.cfop.isEmpty())
            continue;
        const QChar g = l.cfop.front();
        MemoryDataSource *destino = (g == u'1' || g == u'2' || g == u'3')   ? &linhasEntradas
                                    : (g == u'5' || g == u'6' || g == u'7') ? &linhasSaidas
                                                                            : nullptr;
        if (!destino)
            continue;  // CFOP fora dos grupos (4, 8, 9...): entra no saldo, não nas listas
        const ValoresLivroIcms &v = l.valores;
        destino->append({l.cfop, reaisLivro(v.valorContabil), reaisLivro(v.base), reaisLivro(v.icms), reaisLivro(v.isentas),
                         reaisLivro(v.outras)});
    }

    Report r;
    r.title = QStringLiteral("Registro de Apuração de ICMS");
    // A folha carta: as colunas do livro cabem entre margens de 7 mm.
    r.page.paper = platform::report::Paper::Letter;
    r.page.leftMm = r.page.rightMm = 7;
    r.page.orientation = platform::report::Orientation::Portrait;
    r.firstPageNumber = d.folhaInicial;
    if (agora.isValid())
        r.setNow(agora);
    r.data = &mestre;

    Band &titulo = r.titleBand();
    titulo.height = platform::report::mm(30);
    cabecalhoFolhaLivro(titulo, d, QStringLiteral("REGISTRO DE APURAÇÃO DO ICMS"), d.folhaInicial);

    cabecalhoColunasLivro(r.detail(), true);

    const auto linhasCfop = [&chaves](Band &b) {
        b.height = platform::report::mm(5);
        b.addField(mmRect(1, 0.5, 14, 4), chaves[0]).font = fonteLivro(7);
        for (size_t i = 0; i < 5; ++i)
            b.addField(mmRect(kColunasValores[i][0], 0.5, kColunasValores[i][1], 4), chaves[qsizetype(i) + 1], {},
                       Align::Right)
                .font = fonteLivro(7);
    };
    linhasCfop(r.addSubDetail(&linhasEntradas).detail);
    subtotaisLivro(r.addSubDetail(&umaLinhaEntradas).detail, d, true);
    cabecalhoColunasLivro(r.addSubDetail(&umaLinhaSaidas).detail, false);
    linhasCfop(r.addSubDetail(&linhasSaidas).detail);
    subtotaisLivro(r.addSubDetail(&umaLinhaFim).detail, d, false);

    Band &resumo = r.summary();
    resumo.forceNewPage = true;
    resumoApuracaoLivro(resumo, d);
    return r.run();
}

} // namespace fiscal::apuracao
