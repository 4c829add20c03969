// As guias GPS pelos valores dos quadros: a guia da empresa num mês pago (com multa
// e juros só sem acúmulo), num mês acumulado, no 13º salário e sem linha de controle;
// o estado de pago ou acumulado tirado do recálculo (um mês pago abaixo de 29,00
// antes de 30/11/2000 continua pago na guia); deduções acima de segurados + empresa;
// o filtro do mínimo; a guia do sócio pela tabela das classes; e a lista dos códigos.
#include "folha/guias/guiagps.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::guias;
namespace cf = folha::campos;

namespace {

Moeda reais(const char *texto) { return *Moeda::parse(texto); }

EmpresaGps empresaTeste()
{
    EmpresaGps e;
    e.codigo = QStringLiteral("0001");
    e.razaoSocial = QStringLiteral("PADARIA BOM PÃO LTDA");
    e.telefone = QStringLiteral("(11) 5555-1234");
    e.endereco = QStringLiteral("RUA DAS FLORES");
    e.numero = QStringLiteral("120");
    e.complemento = QStringLiteral("SALA 2");
    e.bairro = QStringLiteral("CENTRO");
    e.municipio = QStringLiteral("CAMPINAS");
    e.uf = QStringLiteral("SP");
    e.cep = QStringLiteral("13010-000");
    e.codigoGps = QStringLiteral("2100");
    e.cgcMf = QStringLiteral("12345678000190");
    return e;
}

LinhaControleGps pago(QDate data, const char *comp, const char *sSeg, const char *sEmp, const char *sTer,
                      const char *sDed, const char *texto = "---")
{
    LinhaControleGps l;
    l.mes.data = data;
    l.mes.competencia = QString::fromLatin1(comp);
    l.saldo.sSegurados = reais(sSeg);
    l.saldo.sEmpresa = reais(sEmp);
    l.saldo.sTerceiros = reais(sTer);
    l.saldo.sDeducoes = reais(sDed);
    l.saldo.sTotalLiquido = l.saldo.sSegurados + l.saldo.sEmpresa + l.saldo.sTerceiros - l.saldo.sDeducoes;
    l.saldo.mesAcumulado = QString::fromLatin1(texto);
    return l;
}

PedidoGuiaEmpresa pedido(const char *comp, const char *multa = "0", const char *juros = "0", bool decimo = false)
{
    return {QString::fromLatin1(comp), decimo, reais(multa), reais(juros), QStringLiteral("OBS")};
}

struct CasoGuia {
    const char *nome;
    LinhaControleGps linha;
    PedidoGuiaEmpresa pedido;
    const char *q6, *q9, *q10, *q11;
    const char *observacao;
};

class GuiaEmpresaTest : public testing::TestWithParam<CasoGuia> {};

TEST_P(GuiaEmpresaTest, Quadros)
{
    const CasoGuia &c = GetParam();
    const GuiaGps g = GuiaEmpresa(empresaTeste(), c.pedido, c.linha);
    EXPECT_EQ(g.campo6, reais(c.q6));
    EXPECT_EQ(g.campo9, reais(c.q9));
    EXPECT_EQ(g.campo10Valor, reais(c.q10));
    EXPECT_EQ(g.campo11Valor, reais(c.q11));
    EXPECT_EQ(g.observacao1, QString::fromUtf8(c.observacao));
}

LinhaControleGps acumulado()
{
    LinhaControleGps l;
    l.mes.data = QDate(2010, 1, 31);
    l.mes.competencia = QStringLiteral("01/10");
    l.mes.segurados = reais("8");
    l.mes.empresa = reais("6");
    l.mes.terceiros = reais("3");
    l.mes.deducoes = reais("2");
    l.mes.totalLiquido = reais("15");
    l.jurosMulta = reais("0,40");
    l.saldo.acumulado = true;
    l.saldo.mesAcumulado = TextoMesAcumulado();
    return l;
}

LinhaControleGps acumuladoComDeducaoMaior()
{
    LinhaControleGps l = acumulado();
    l.mes.deducoes = reais("20");
    l.mes.totalLiquido = reais("3");
    l.jurosMulta = Moeda();
    return l;
}

LinhaControleGps acumuladoQuatroCasas()
{
    LinhaControleGps l = acumulado();
    l.mes.data = QDate(2026, 11, 30);
    l.mes.competencia = QStringLiteral("11/26");
    l.mes.segurados = reais("1354,4550");
    l.mes.empresa = reais("2500");
    l.mes.terceiros = reais("699,8650");
    l.mes.deducoes = Moeda();
    l.mes.totalLiquido = reais("4554,32");
    l.jurosMulta = Moeda();
    return l;
}

// Pago pelo recálculo com 26,00 em 15/11/2000 (mínimo 25,00).
LinhaControleGps pagoAbaixoDe29() { return pago(QDate(2000, 11, 15), "11/00", "26", "0", "0", "0"); }

INSTANTIATE_TEST_SUITE_P(
    Casos, GuiaEmpresaTest,
    testing::Values(
        CasoGuia{"pagoComMultaEJuros", pago(QDate(2010, 3, 31), "03/10", "60", "40", "50", "0"), pedido("03/10", "2", "1"),
                 "100", "50", "4,50", "154,50", "---  OBS"},
        // Valores de quatro casas: cada quadro sai em centavos e o total é a soma do
        // que a guia mostra (3.854,46 + 699,87), não das quatro casas (4.554,32).
        CasoGuia{"totalDosQuadrosImpressos", pago(QDate(2026, 11, 30), "11/26", "1354,4550", "2500", "699,8650", "0"),
                 pedido("11/26"), "3854,46", "699,87", "0", "4554,33", "---  OBS"},
        CasoGuia{"totalDosQuadrosComMulta", pago(QDate(2026, 11, 30), "11/26", "705,7550", "0", "138,2250", "0"),
                 pedido("11/26", "2", "0"), "705,76", "138,23", "16,88", "860,87", "---  OBS"},
        CasoGuia{"pagoComAcumuloSemMulta", pago(QDate(2010, 3, 31), "03/10", "60", "40", "50", "0", "01/10 a 03/10"),
                 pedido("03/10", "2", "1"), "100", "50", "0", "150", "01/10 a 03/10  OBS"},
        CasoGuia{"deducaoMaiorQueABase", pago(QDate(2010, 3, 31), "03/10", "10", "20", "50", "30"), pedido("03/10"), "0",
                 "50", "0", "50", "---  OBS"},
        // Mês acumulado guardado com quatro casas: o total é a soma dos quadros impressos.
        CasoGuia{"acumuladoTotalDosQuadrosImpressos", acumuladoQuatroCasas(), pedido("11/26"), "3854,46", "699,87",
                 "0", "4554,33", "Valores acumulados em mês posterior.  OBS"},
        CasoGuia{"acumuladoComValoresDoMes", acumulado(), pedido("01/10", "2", "1"), "12", "3", "0,40", "15",
                 "Valores acumulados em mês posterior.  OBS"},
        // Deduções acima da base num mês acumulado: quadro 9 continua com terceiros.
        CasoGuia{"acumuladoComDeducaoMaior", acumuladoComDeducaoMaior(), pedido("01/10"), "0", "3", "0", "3",
                 "Valores acumulados em mês posterior.  OBS"},
        // Pago pelo recálculo, ainda que abaixo de 29,00: valores do saldo e multa.
        CasoGuia{"pagoAbaixoDe29Antes2000", pagoAbaixoDe29(), pedido("11/00", "10", "0"), "26", "0", "2,60", "28,60",
                 "---  OBS"}),
    [](const testing::TestParamInfo<CasoGuia> &i) { return std::string(i.param.nome); });

TEST(GuiaEmpresa, IdentificacaoEDecimoTerceiro)
{
    EmpresaGps e = empresaTeste();
    const std::vector<LinhaControleGps> controle = {pago(QDate(2009, 12, 31), "12/09", "100", "0", "0", "0"),
                                                    pago(QDate(2009, 12, 20), "12/09", "70", "0", "0", "0")};
    const auto linha = LinhaDaGuia(controle, QStringLiteral("12/09"), true);
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->mes.data, QDate(2009, 12, 20));
    const GuiaGps g = GuiaEmpresa(e, pedido("12/09", "0", "0", true), linha);
    EXPECT_EQ(g.campo4, QStringLiteral("13/2009"));
    EXPECT_EQ(g.campo6, reais("70"));
    EXPECT_EQ(g.campo1a, QStringLiteral("PADARIA BOM PÃO LTDA  (11) 5555-1234"));
    EXPECT_EQ(g.campo1b, QStringLiteral("RUA DAS FLORES, 120 - SALA 2"));
    EXPECT_EQ(g.campo1c, QStringLiteral("CENTRO - CAMPINAS/SP - Cep: 13010-000"));
    EXPECT_EQ(g.campo3, QStringLiteral("2100"));
    EXPECT_EQ(g.campo5, QStringLiteral("12345678000190"));

    const GuiaGps mensal = GuiaEmpresa(e, pedido("12/09"), LinhaDaGuia(controle, QStringLiteral("12/09"), false));
    EXPECT_EQ(mensal.campo4, QStringLiteral("12/2009"));
    EXPECT_EQ(mensal.campo6, reais("100"));

    // CEI com mais de 4 caracteres vence o CNPJ.
    e.ceiInss = QStringLiteral("1234");
    EXPECT_EQ(GuiaEmpresa(e, pedido("12/09"), std::nullopt).campo5, QStringLiteral("12345678000190"));
    e.ceiInss = QStringLiteral("123456789012");
    EXPECT_EQ(GuiaEmpresa(e, pedido("12/09"), std::nullopt).campo5, QStringLiteral("123456789012"));
}

TEST(GuiaEmpresa, SemLinhaDeControleSoIdentificacao)
{
    const GuiaGps g = GuiaEmpresa(empresaTeste(), pedido("05/10", "2", "1"), std::nullopt);
    EXPECT_EQ(g.campo4, QStringLiteral("05/2010"));
    EXPECT_EQ(SomaQuadrosGps(g), Moeda());
    EXPECT_EQ(g.campo11Valor, Moeda());
    EXPECT_FALSE(LinhaDaGuia({}, QStringLiteral("05/10"), false));
    // Competência malformada não acha linha.
    EXPECT_FALSE(LinhaDaGuia({pago(QDate(2010, 5, 31), "05/10", "50", "0", "0", "0")}, QStringLiteral("05/1'"), false));
}

TEST(GuiaEmpresa, FiltroDoMinimo)
{
    GuiaGps abaixo, exato;
    abaixo.campo6 = reais("20");
    abaixo.campo9 = reais("8,99");
    exato.campo6 = reais("20");
    exato.campo9 = reais("8,99");
    exato.campo10Valor = reais("0,01");
    std::vector<GuiaGps> guias = {abaixo, exato};
    RetirarAbaixoDoMinimo(guias);
    ASSERT_EQ(guias.size(), 1u);
    EXPECT_EQ(guias[0], exato);
}

struct CasoClasse {
    const char *competencia;
    int classe;
    const char *esperado;
};

class ContribuicaoClasseTest : public testing::TestWithParam<CasoClasse> {};

TEST_P(ContribuicaoClasseTest, PelaCompetenciaOuAUltima)
{
    std::vector<ClasseInssGps> tabela(2);
    tabela[0].competencia = QStringLiteral("01/10");
    tabela[1].competencia = QStringLiteral("02/10");
    for (int i = 0; i < 10; ++i) {
        tabela[0].contribuicao[i] = Moeda::fromUnits(100 + i);
        tabela[1].contribuicao[i] = Moeda::fromUnits(200 + i);
    }
    EXPECT_EQ(ContribuicaoDaClasse(tabela, QString::fromLatin1(GetParam().competencia), GetParam().classe),
              reais(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, ContribuicaoClasseTest,
                         testing::Values(CasoClasse{"01/10", 3, "102"}, CasoClasse{"02/10", 1, "200"},
                                         CasoClasse{"07/10", 10, "209"}, CasoClasse{"01/10", 0, "0"},
                                         CasoClasse{"01/10", 11, "0"}));

TEST(GuiaSocio, QuadrosDoSocio)
{
    SocioGps s{QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("RUA A, 10"), QStringLiteral("VILA NOVA"),
               QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("13000-000"),
               QStringLiteral("1.234.567.890-1"), 3};
    const QStringList codigos = CodigosPagamentoGps();
    GuiaGps g = GuiaSocio(s, QStringLiteral("5555-1234"), codigos.at(0), QStringLiteral("03/10"), reais("150,50"));
    EXPECT_EQ(g.campo1a, QStringLiteral("JOSÉ DA SILVA - 5555-1234"));
    EXPECT_EQ(g.campo1b, QStringLiteral("RUA A, 10 - VILA NOVA"));
    EXPECT_EQ(g.campo1c, QStringLiteral("CAMPINAS-SP - Cep: 13000-000"));
    EXPECT_EQ(g.campo3, QStringLiteral("1007"));
    EXPECT_EQ(g.campo4, QStringLiteral("03/10"));
    EXPECT_EQ(g.campo5, QStringLiteral("1.234.567.890-1"));
    EXPECT_EQ(g.campo6, reais("150,50"));
    EXPECT_EQ(g.campo11Valor, reais("150,50"));
    EXPECT_EQ(g.campo9, Moeda());
    s.classeInss = 0;
    EXPECT_EQ(GuiaSocio(s, {}, codigos.at(0), QStringLiteral("03/10"), reais("150,50")).campo6, Moeda());
}

struct CasoDomestico {
    const char *complemento, *bairro, *linha;
};

class GuiaDomesticoTest : public testing::TestWithParam<CasoDomestico> {};

TEST_P(GuiaDomesticoTest, EnderecoSoComOQueExiste)
{
    DomesticoGps d{QStringLiteral("MARIA SOUZA"), QStringLiteral("5555-0000"), QStringLiteral("RUA B, 5"),
                   QString::fromUtf8(GetParam().complemento), QString::fromUtf8(GetParam().bairro),
                   QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("13000-000"),
                   QStringLiteral("123.45678.90-1")};
    const GuiaGps g = GuiaDomestico(d, QStringLiteral("1600"), QStringLiteral("04/10"));
    EXPECT_EQ(g.campo1a, QStringLiteral("MARIA SOUZA  5555-0000"));
    EXPECT_EQ(g.campo1b, QString::fromUtf8(GetParam().linha));
    EXPECT_EQ(g.campo1c, QStringLiteral("CAMPINAS-SP - Cep: 13000-000"));
    EXPECT_EQ(g.campo3, QStringLiteral("1600"));
    EXPECT_EQ(g.campo4, QStringLiteral("04/10"));
    EXPECT_EQ(g.campo5, QStringLiteral("123.45678.90-1"));
    EXPECT_EQ(SomaQuadrosGps(g), Moeda());
    EXPECT_EQ(g.campo11Valor, Moeda());
}

INSTANTIATE_TEST_SUITE_P(Casos, GuiaDomesticoTest,
                         testing::Values(CasoDomestico{"", "", "RUA B, 5"},
                                         CasoDomestico{"FUNDOS", "", "RUA B, 5 - FUNDOS"},
                                         CasoDomestico{"", "CENTRO", "RUA B, 5 - CENTRO"},
                                         CasoDomestico{"FUNDOS", "CENTRO", "RUA B, 5 - FUNDOS - CENTRO"}));

TEST(CodigosPagamentoGps, SessentaESeteLinhasComContinuacoes)
{
    const QStringList l = CodigosPagamentoGps();
    ASSERT_EQ(l.size(), 67);
    EXPECT_EQ(l.first(), QStringLiteral("1007 -  Contribuinte Individual-Recolhimento Mensal-NIT/Pis/Pasep"));
    EXPECT_EQ(l.last().left(4), QStringLiteral("9008"));
    QStringList continuadas;
    for (int i = 0; i < l.size(); ++i)
        if (l[i].startsWith(QStringLiteral("            ")))
            continuadas << l[i - 1].left(4);
    EXPECT_EQ(continuadas, (QStringList{QStringLiteral("1120"), QStringLiteral("1147"), QStringLiteral("2437"),
                                        QStringLiteral("2615"), QStringLiteral("2712")}));
    EXPECT_TRUE(l.contains(QStringLiteral("2631 -  Contribuição retida sobre NF/Fatura da prestadora de serviço - CNPJ")));
}

// O controle lido da tabela: a ordem da data e, numa linha nunca recalculada, o
// estado que o recálculo daria.
TEST(LerControleGps, OrdemDaDataELinhaNuncaRecalculada)
{
    QTemporaryDir raiz;
    platform::db::Session sessao;
    const QString dados = raiz.filePath(QStringLiteral("Dados"));
    const QString pasta = QDir(dados).filePath(QStringLiteral("0002"));
    QDir().mkpath(pasta);
    const QString arquivo = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), QStringLiteral("0002"));
    ASSERT_TRUE(platform::db::TableFile(QDir(pasta).filePath(arquivo))
                    .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("PSAC.DB")))
                    .ok());
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    ASSERT_TRUE(t.open().ok());
    const struct {
        QDate data;
        const char *comp, *total;
    } linhas[] = {{QDate(2010, 2, 28), "02/10", "30"}, {QDate(2010, 1, 31), "01/10", "10"}};
    for (const auto &l : linhas) {
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Data).setAsDate(l.data);
        t.field(cf::Competencia_SemAcento).setAsString(QString::fromLatin1(l.comp));
        t.field(cf::Segurados).setAsCurrency(reais(l.total));
        t.field(cf::Total_liquido).setAsCurrency(reais(l.total));
        ASSERT_TRUE(t.post().ok());
    }
    auto r = LerControleGps(sessao, dados, QStringLiteral("0002"));
    ASSERT_TRUE(r) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].mes.competencia, QStringLiteral("01/10"));
    EXPECT_TRUE((*r)[0].saldo.acumulado);
    EXPECT_FALSE((*r)[1].saldo.acumulado);
    EXPECT_EQ((*r)[1].saldo.sSegurados, reais("40"));
    EXPECT_EQ((*r)[1].saldo.mesAcumulado, QStringLiteral("01/10 a 02/10"));
    EXPECT_FALSE(LerControleGps(sessao, dados, QStringLiteral("00'2")));
}

} // namespace
