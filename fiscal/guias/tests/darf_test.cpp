// O lote de DARF: os valores de cada tributo conferidos a centavo com as contas
// feitas à mão, a compensação da CSLL, o piso de R$ 10,00 e o acréscimo de serviços
// do Simples, e as empresas que o lote avisa e pula sem parar.
#include "fiscal/guias/darf.h"
#include "fiscal/guias/tests/guias_fixture.h"
#include "platform/db/tablefile.h"

namespace fiscal::guias::testes {
namespace {

namespace c = fiscal::campos;

// Each test fills empresas and the monthly tables, runs GerarLoteDarf on a list of entries, then
// reads back the rows written to darf and the last period stored in the company register. The
// batch takes the entries it has dealt with out of the list it receives, so the list must be
// filled again before another run in the same test.
class DarfTeste : public GuiasTeste {
protected:
    // The base SetUp runs before abrirSistema, which binds darf to DARFNORM.DB. The Simples
    // fixture binds the same member to another table.
    void SetUp() override
    {
        GuiasTeste::SetUp();
        abrirSistema(darf, "DARFNORM.DB");
    }

    TabelasDarf tabelas()
    {
        // The order is positional: companies, output DARF, monthly control, COFINS, revenues,
        // folder. The struct holds pointers to fixture members, so it must not outlive the test.
        return {&empresas, &darf, &controle, &cofins, &receitas, pasta.path()};
    }

    // With trimestre 0 the guide is monthly: mes 5 gives period 31/05/2010 and due date
    // 20/06/2010. In this form mes must stay between 1 and 11, because the due date is built with
    // mes + 1. With trimestre 2 the dates come from the quarter instead, 30/06 and 31/07, and mes
    // no longer affects them.
    ParametrosDarf federal(TipoDarf tipo, int mes, int trimestre = 0)
    {
        ParametrosDarf p;
        p.tipo = tipo;
        p.exercicio = 2010;
        p.mes = mes;
        p.trimestre = trimestre;
        p.periodo = trimestre ? Trimestre(trimestre, 2010).periodo : PeriodoDoMes(mes, 2010);
        p.vencimento = trimestre ? Trimestre(trimestre, 2010).vencimento : QDate(2010, mes + 1, 20);
        p.codigoReceita = QString::fromUtf16(DefinicaoDoDarf(tipo).codigo);
        p.referencia = QStringLiteral("REF1");
        return p;
    }

    // A failed read is recorded as a test failure and gives an empty vector, so a test that
    // asserts the size stops there. Pass simples as true when darf is open on DARFSIMP.DB.
    std::vector<LinhaDarf> linhas(bool simples = false)
    {
        auto l = LerLinhasDarf(darf, simples);
        EXPECT_TRUE(l.ok());
        return l.ok() ? *l : std::vector<LinhaDarf>{};
    }

    // The locate moves the cursor of the shared empresas table, and the field is then read from
    // the row it stopped on. The code must therefore exist in the register, which the expectation
    // checks first.
    QDate ultimoPeriodo(const char *codigo, const char *campo)
    {
        auto achou = empresas.locate(CampoGuiaTeste(c::Codigo), {QString::fromLatin1(codigo)});
        EXPECT_TRUE(achou.ok() && *achou);
        return empresas.field(CampoGuiaTeste(campo)).asDate();
    }
};

TEST_F(DarfTeste, IrpjDoSegundoTrimestreComMultaEJuros)
{
    empresa("0011", "ALFA COMERCIO LTDA", "12345678000190");
    // 04 + 05 + 06 = 1.000,00; o mês 03 e o 07 ficam fora.
    mensal("IRPJ.DB", "0011",
           {{c::IRPJ_a_recolher, 3, "999"}, {c::IRPJ_a_recolher, 4, "300"}, {c::IRPJ_a_recolher, 5, "450,50"},
            {c::IRPJ_a_recolher, 6, "249,50"}, {c::IRPJ_a_recolher, 7, "888"}});
    ParametrosDarf p = federal(TipoDarf::IRPJ, 6, 2);
    // Multa and juros are percentages typed as text with a decimal comma, not amounts: 2 % of
    // 1.000,00 is 20,00 and 1,5 % is 15,00, for a total of 1.035,00.
    p.multa = QStringLiteral("2");
    p.juros = QStringLiteral("1,5");
    QStringList entradas{TextoEntradaEmpresa(QStringLiteral("0011"), QStringLiteral("ALFA COMERCIO LTDA"), QString())};
    auto r = GerarLoteDarf(tabelas(), p, entradas);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->gravados, 1);
    EXPECT_TRUE(entradas.isEmpty());
    const auto l = linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].nome, QStringLiteral("ALFA COMERCIO LTDA"));
    EXPECT_EQ(l[0].cgc, QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(l[0].periodo, QDate(2010, 6, 30));
    EXPECT_EQ(l[0].vencimento, QDate(2010, 7, 31));
    EXPECT_EQ(l[0].codigoReceita, QStringLiteral("2089"));
    EXPECT_EQ(l[0].principal, ReaisGuia("1000"));
    EXPECT_EQ(l[0].multa, ReaisGuia("20"));
    EXPECT_EQ(l[0].juros, ReaisGuia("15"));
    EXPECT_EQ(l[0].total, ReaisGuia("1035"));
    // Besides writing the guide, the batch stores the end of the quarter in the company's own
    // last-period field for this tax.
    EXPECT_EQ(ultimoPeriodo("0011", c::UltmPeriodoIRPJ), QDate(2010, 6, 30));
}

TEST_F(DarfTeste, CsllCompensaUmTercoDaCofins)
{
    empresa("0002", "BETA SERVICOS", "12345678901");
    mensal("CSSL.DB", "0002",
           {{c::CSSL_a_recolher, 5, "900"}, {c::CSSL_a_recolher, 4, "100"}, {c::CSSL_a_recolher, 6, "200"}});
    mensal("COFI.DB", "0002",
           {{c::COFINS_a_recolher, 5, "300"}, {c::COFINS_a_recolher, 4, "100"}, {c::COFINS_a_recolher, 6, "50"}});
    const QString entrada = TextoEntradaEmpresa(QStringLiteral("0002"), QStringLiteral("BETA SERVICOS"), QString());

    // Mensal: 900,00 - 300,00 / 3 = 800,00; sem multa nem juros.
    ParametrosDarf p = federal(TipoDarf::CSSL, 5);
    // The compensation reads the COFINS table of the same months, so it needs the cofins pointer
    // that tabelas() supplies.
    p.compensaCofins = true;
    QStringList entradas{entrada};
    ASSERT_TRUE(GerarLoteDarf(tabelas(), p, entradas).ok());
    auto l = linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].principal, ReaisGuia("800"));
    EXPECT_EQ(l[0].multa, ReaisGuia("0"));
    EXPECT_EQ(l[0].total, ReaisGuia("800"));
    // Um CPF sai com a máscara do CPF.
    EXPECT_EQ(l[0].cgc, QStringLiteral("123.456.789-01"));

    // Trimestre: (100 + 900 + 200) - (100 + 300 + 50) / 3 = 1.050,00; o lote novo
    // apaga o anterior.
    p = federal(TipoDarf::CSSL, 6, 2);
    // p was rebuilt by federal(), so the flag has to be set again; without it the principal would
    // be 1.200,00.
    p.compensaCofins = true;
    entradas = {entrada};
    ASSERT_TRUE(GerarLoteDarf(tabelas(), p, entradas).ok());
    l = linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].principal, ReaisGuia("1050"));

    // Sem a compensação: 1.200,00.
    p.compensaCofins = false;
    // p is kept from the quarterly run, so the missing 150,00 deduction is the only difference
    // between the two results.
    entradas = {entrada};
    ASSERT_TRUE(GerarLoteDarf(tabelas(), p, entradas).ok());
    EXPECT_EQ(linhas()[0].principal, ReaisGuia("1200"));
}

// The R$ 10,00 floor belongs to the Simples guide. Here 9,99 and 2,17 must both be written, even
// though imprimirInferior10 is not set.
TEST_F(DarfTeste, CofinsEPisDoMesSemPisoDeDezReais)
{
    empresa("GAM3", "GAMA", "11222333000144");
    mensal("COFI.DB", "GAM3", {{c::COFINS_a_recolher, 2, "9,99"}});
    mensal("PIS.DB", "GAM3", {{c::PIS_a_recolher, 2, "2,17"}});
    const QString entrada = TextoEntradaEmpresa(QStringLiteral("GAM3"), QStringLiteral("GAMA"), QString());
    QStringList entradas{entrada};
    ASSERT_TRUE(GerarLoteDarf(tabelas(), federal(TipoDarf::COFINS, 2), entradas).ok());
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].principal, ReaisGuia("9,99"));
    entradas = {entrada};
    ParametrosDarf p = federal(TipoDarf::PIS, 2);
    // 0,33 % of 2,17 is 0,007161, which rounds to 0,01 and makes the total 2,18. This pins the
    // rounding to the nearest cent, since truncating would give a zero multa.
    p.multa = QStringLiteral("0,33");
    ASSERT_TRUE(GerarLoteDarf(tabelas(), p, entradas).ok());
    EXPECT_EQ(linhas()[0].principal, ReaisGuia("2,17"));
    EXPECT_EQ(linhas()[0].multa, ReaisGuia("0,01"));
    EXPECT_EQ(linhas()[0].total, ReaisGuia("2,18"));
    EXPECT_EQ(ultimoPeriodo("GAM3", c::UltmPeriodoPis), QDate(2010, 2, 28));
}

// Three entries fail for a reason that concerns only that company: 0009 is not in the register, 12
// has a short code, and 0001 has no March row. Each becomes a finding, in the order of the
// entries, while the result stays ok and 0002 is still written.
TEST_F(DarfTeste, EmpresaForaDoCadastroOuSemOMesEAvisadaEOLoteSegue)
{
    empresa("0001", "ALFA", "12345678000190");
    empresa("0002", "BETA", "12345678000271");
    mensal("PIS.DB", "0001", {{c::PIS_a_recolher, 3, "50"}}, 3);  // sem a linha de março
    mensal("PIS.DB", "0002", {{c::PIS_a_recolher, 3, "70"}});
    empresa("12", "CODIGO CURTO", "12345678000352");
    QStringList entradas{TextoEntradaEmpresa(QStringLiteral("0009"), QStringLiteral("SUMIDA"), QString()),
                         TextoEntradaEmpresa(QStringLiteral("12"), QStringLiteral("CODIGO CURTO"), QString()),
                         TextoEntradaEmpresa(QStringLiteral("0001"), QStringLiteral("ALFA"), QString()),
                         TextoEntradaEmpresa(QStringLiteral("0002"), QStringLiteral("BETA"), QString())};
    auto r = GerarLoteDarf(tabelas(), federal(TipoDarf::PIS, 3), entradas);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->gravados, 1);
    ASSERT_EQ(r->achados.size(), 3u);
    EXPECT_TRUE(r->achados[0].mensagem.contains(QStringLiteral("0009")));
    EXPECT_TRUE(r->achados[1].mensagem.contains(QStringLiteral("12 - CODIGO CURTO")));
    EXPECT_TRUE(r->achados[2].mensagem.contains(QStringLiteral("0001 - ALFA")));
    // Entries that only produced a warning leave the list too, so an empty list does not mean that
    // every company got a guide.
    EXPECT_TRUE(entradas.isEmpty());
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas()[0].principal, ReaisGuia("70"));
}

// A missing row is a warning, but a missing table is an error that ends the batch. Company 0002
// has no PIS table, so its entry stays in the list, while the row already written for 0001 is
// kept.
TEST_F(DarfTeste, TabelaDeControleQueNaoExisteParaOLoteEGuardaOQueFoiFeito)
{
    empresa("0001", "ALFA", "12345678000190");
    empresa("0002", "BETA", "12345678000271");
    mensal("PIS.DB", "0001", {{c::PIS_a_recolher, 3, "50"}});
    QStringList entradas{TextoEntradaEmpresa(QStringLiteral("0001"), QStringLiteral("ALFA"), QString()),
                         TextoEntradaEmpresa(QStringLiteral("0002"), QStringLiteral("BETA"), QString())};
    auto r = GerarLoteDarf(tabelas(), federal(TipoDarf::PIS, 3), entradas);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(entradas.size(), 1);
    EXPECT_EQ(linhas().size(), 1u);
}

// The same helpers serve the Simples guide, but darf is open on DARFSIMP.DB, so rows must be read
// with linhas(true).
class DarfSimplesTeste : public DarfTeste {
protected:
    void SetUp() override
    {
        // This calls GuiasTeste::SetUp directly and skips DarfTeste::SetUp, which would open darf
        // on DARFNORM.DB first.
        GuiasTeste::SetUp();
        abrirSistema(darf, "DARFSIMP.DB");
    }

    // The due date follows the weekend rule: for May, 20/06/2010 is a Sunday, so the guide is due
    // on 18/06/2010. Revenue code and reference keep their defaults.
    ParametrosDarf simples(int mes)
    {
        ParametrosDarf p;
        p.tipo = TipoDarf::Simples;
        p.exercicio = 2010;
        p.mes = mes;
        p.periodo = PeriodoDoMes(mes, 2010);
        p.vencimento = VencimentoSimples(mes, 2010);
        return p;
    }

    // Uma empresa do Simples com a alíquota 4, o Simples do mês 5 e a receita.
    void empresaSimples(const char *codigo, const char *servicos, const char *base, const char *simplesMes,
                        const char *adicional = "S")
    {
        empresa(codigo, "EMPRESA DO SIMPLES", "12345678000190",
                {{c::Aliq_do_Simples, QStringLiteral("4")}, {c::AdicReceServ, QString::fromLatin1(adicional)}});
        // The services surcharge depends on ReceitaAcumServicos against Base_de_Calculo, for
        // example 30 against 100 is 30 %. The fixed 5000 is there to be found again as the
        // accumulated revenue on the guide.
        mensal("RECE.DB", codigo,
               {{c::ReceitaAcumServicos, 5, servicos}, {c::Base_de_Calculo, 5, base},
                {c::Base_de_Calculo_acumulada, 5, "5000"}});
        mensal("SIMP.DB", codigo, {{c::Simples_a_recolher, 5, simplesMes}});
    }

    // The name must match the one empresaSimples registers, because the entries carry both code
    // and name.
    QStringList entradasSimples(std::initializer_list<const char *> codigos)
    {
        QStringList r;
        for (const char *cod : codigos)
            r << TextoEntradaEmpresa(QString::fromLatin1(cod), QStringLiteral("EMPRESA DO SIMPLES"), QString());
        return r;
    }
};

// The four companies surround the 30 % limit: exactly 30 % already gets the factor, so 4 x 1,5
// prints as 6 %, while 29,99 %, no services and "N" in the register all keep 4 %.
TEST_F(DarfSimplesTeste, AcrescimoDeServicosMudaSoOPercentual)
{
    empresaSimples("0001", "30", "100", "4");       // 30 %: fator 1,5
    empresaSimples("0002", "29,99", "100", "40");   // abaixo de 30 %
    empresaSimples("0003", "0", "100", "40");       // sem serviços
    empresaSimples("0004", "50", "100", "40", "N"); // sem o acréscimo no cadastro
    ParametrosDarf p = simples(5);
    // Company 0001 owes only 4,00, below the floor, so without this flag its row would be dropped
    // and four rows could not be compared.
    p.imprimirInferior10 = true;
    p.multa = QStringLiteral("2");
    QStringList entradas = entradasSimples({"0001", "0002", "0003", "0004"});
    // The cofins pointer may be null here because the Simples guide has no COFINS compensation.
    auto r = GerarLoteDarf({&empresas, &darf, &controle, nullptr, &receitas, pasta.path()}, p, entradas);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const auto l = linhas(true);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].percentual, QStringLiteral("6 %"));
    EXPECT_EQ(l[1].percentual, QStringLiteral("4 %"));
    EXPECT_EQ(l[2].percentual, QStringLiteral("4 %"));
    EXPECT_EQ(l[3].percentual, QStringLiteral("4 %"));
    // O valor é o que o fechamento calculou: o fator não o muda.
    EXPECT_EQ(l[0].principal, ReaisGuia("4"));
    EXPECT_EQ(l[1].principal, ReaisGuia("40"));
    EXPECT_EQ(l[1].multa, ReaisGuia("0,80"));
    EXPECT_EQ(l[1].total, ReaisGuia("40,80"));
    EXPECT_EQ(l[1].receitaAcumulada, ReaisGuia("5000"));
    // The amount after "Fat.:" is the month's base of 100, not the accumulated 5000, and the date
    // is the one already moved off the Sunday.
    EXPECT_EQ(l[1].observacoes, QStringLiteral("Fat.: 100  Vencto.: 18/06/2010"));
    EXPECT_EQ(l[1].periodo, QDate(2010, 5, 31));
}

TEST_F(DarfSimplesTeste, BaseZeroComServicosAvisaAEmpresaESegue)
{
    // Base do mês zero e serviços acumulados: sem divisão; a empresa é avisada e o
    // lote segue para a próxima.
    empresaSimples("0001", "500", "0", "50");
    empresaSimples("0002", "30", "100", "60");
    QStringList entradas = entradasSimples({"0001", "0002"});
    auto r = GerarLoteDarf({&empresas, &darf, &controle, nullptr, &receitas, pasta.path()}, simples(5), entradas);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(entradas.isEmpty());
    ASSERT_EQ(r->achados.size(), 1u);
    EXPECT_TRUE(r->achados[0].mensagem.contains(QStringLiteral("0001 - EMPRESA DO SIMPLES")));
    EXPECT_TRUE(r->achados[0].mensagem.contains(QStringLiteral("base de cálculo")));
    const auto l = linhas(true);
    ASSERT_EQ(l.size(), 2u);
    // With no usable ratio the plain rate is printed. The company is warned but still gets its
    // guide, since its 50,00 is above the floor.
    EXPECT_EQ(l[0].percentual, QStringLiteral("4 %"));
    EXPECT_EQ(l[1].percentual, QStringLiteral("6 %"));
    // The arguments are the register flag, the services and the base. An empty result means the
    // ratio cannot be formed, with services above zero and a base of zero or less. Zero services
    // answer false before the base matters, so 0 against 0 is no warning.
    EXPECT_EQ(AcrescimoServicos(true, ReaisGuia("1"), ReaisGuia("0")), std::nullopt);
    EXPECT_EQ(AcrescimoServicos(true, ReaisGuia("1"), ReaisGuia("-5")), std::nullopt);
    EXPECT_EQ(AcrescimoServicos(true, ReaisGuia("0"), ReaisGuia("0")), false);
}

// The limit is inclusive: 10,00 is written and 9,99 is counted in descartados, which is neither an
// error nor a finding.
TEST_F(DarfSimplesTeste, PisoDeDezReais)
{
    empresaSimples("0001", "0", "100", "9,99");
    empresaSimples("0002", "0", "100", "10");
    QStringList entradas = entradasSimples({"0001", "0002"});
    auto r = GerarLoteDarf({&empresas, &darf, &controle, nullptr, &receitas, pasta.path()}, simples(5), entradas);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->gravados, 1);
    EXPECT_EQ(r->descartados, 1);
    auto l = linhas(true);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].principal, ReaisGuia("10"));
    // O último período muda também na empresa sem DARF.
    EXPECT_EQ(ultimoPeriodo("0001", c::UltmPeriodoSimples), QDate(2010, 5, 31));

    ParametrosDarf p = simples(5);
    // With the flag set, the same two entries both give a row, and the 9,99 one comes first,
    // following the entry order.
    p.imprimirInferior10 = true;
    entradas = entradasSimples({"0001", "0002"});
    ASSERT_TRUE(GerarLoteDarf({&empresas, &darf, &controle, nullptr, &receitas, pasta.path()}, p, entradas).ok());
    l = linhas(true);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].principal, ReaisGuia("9,99"));
}

// This path fills the guide from the register alone. The rate 5,4 plus the surcharge 1 gives 6,4
// %, and the billing amount is left as a line to be filled by hand.
TEST_F(DarfSimplesTeste, DadosCadastraisSemValores)
{
    empresa("0007", "DELTA", "12345678901",
            {{c::Aliq_do_Simples, QStringLiteral("5,4")}, {c::Perc_de_acrescimo, QStringLiteral("1")}});
    ASSERT_TRUE(CadastrarDarfSemValores(empresas, darf, QDate(2010, 4, 30), QStringLiteral("20/05/2010")).ok());
    const auto l = linhas(true);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].percentual, QStringLiteral("6,4 %"));
    EXPECT_EQ(l[0].cgc, QStringLiteral("123.456.789-01"));
    EXPECT_EQ(l[0].observacoes, QStringLiteral("Fat.: ___________   Vencto.: 20/05/2010"));
    // The raw fields are checked on the first row because isNull tells a blank amount from a zero,
    // and these must stay blank.
    ASSERT_TRUE(darf.first().ok());
    EXPECT_TRUE(darf.field(CampoGuiaTeste(c::PRINCIPAL)).isNull());
    EXPECT_TRUE(darf.field(CampoGuiaTeste(c::TOTAL)).isNull());
}

TEST(SelecaoEmpresas, MovimentosEOrdem)
{
    SelecaoEmpresas s;
    // The entries are given out of order on purpose: carregar sorts them, and the indexes used
    // below refer to the sorted lists.
    s.carregar({QStringLiteral("3    - C - "), QStringLiteral("1    - A - "), QStringLiteral("2    - B - "),
                QStringLiteral("4    - D - ")});
    EXPECT_EQ(s.naoSelecionadas().front(), QStringLiteral("1    - A - "));
    // Uma marcada: ">>" leva a lista toda.
    s.selecionarTodas({2});
    EXPECT_TRUE(s.naoSelecionadas().isEmpty());
    EXPECT_EQ(s.selecionadas().size(), 4);
    // Duas marcadas: "<<" leva só as duas.
    s.desfazerTodas({0, 3});
    EXPECT_EQ(s.naoSelecionadas(), (QStringList{QStringLiteral("1    - A - "), QStringLiteral("4    - D - ")}));
    EXPECT_EQ(s.selecionadas(), (QStringList{QStringLiteral("2    - B - "), QStringLiteral("3    - C - ")}));
    // Indexes count positions in the list being left. That list now holds companies 1 and 4, so
    // index 1 moves company 4, which joins 2 and 3.
    s.selecionar({1});
    EXPECT_EQ(s.selecionadas().back(), QStringLiteral("4    - D - "));
    EXPECT_EQ(s.selecionadas().size(), 3);
}

TEST(SelecaoEmpresas, CodigosCurtosVoltamDaEntrada)
{
    // Codes shorter than four characters must come back from the entry text without padding, since
    // the code is what finds the company again.
    for (const char *codigo : {"1", "12", "123", "1234"}) {
        const QString e = TextoEntradaEmpresa(QString::fromLatin1(codigo), QStringLiteral("X"), QStringLiteral("31/05/2010"));
        EXPECT_EQ(CodigoDaEntrada(e), QString::fromLatin1(codigo));
    }
    EXPECT_EQ(CampoTerceiraColuna(QStringLiteral("DARF CSSL")), CampoGuiaTeste(c::UltmPeriodoCssl));
    // A title that is not recognised falls back to the company type column instead of failing.
    EXPECT_EQ(CampoTerceiraColuna(QStringLiteral("OUTRO")), CampoGuiaTeste(c::Tipo_de_empresa));
}

// As tabelas de controle abertas pela abertura do programa: a empresa do lote sem a sua
// tabela do Simples chega à abertura (que oferece criá-la); a recusa para o lote sem
// mais nada, e a empresa anterior fica gravada.
TEST_F(DarfSimplesTeste, TabelaQueFaltaVaiAAberturaDoPrograma)
{
    empresaSimples("0001", "0", "1000", "400");
    empresa("0003", "GAMA SEM TABELAS", "12345678000190", {{c::Aliq_do_Simples, QStringLiteral("4")}});
    QStringList pedidas;
    TabelasDarf t = tabelas();
    // The callback captures pedidas by reference and records each request, so the test can check
    // both which tables were asked for and in what order.
    t.abrir = [&pedidas](platform::db::Table &tabela, const QString &pasta, const QString &arquivo) -> platform::Status {
        pedidas << arquivo;
        tabela.setDatabaseName(pasta);
        tabela.setTableName(arquivo);
        // The check comes before open so that a missing file returns an error, as a refusal by the
        // user would.
        if (!platform::db::TableFile(pasta, arquivo).exists())
            return platform::makeError(QStringLiteral("recusada"));  // o usuário não quis criar
        return tabela.open();
    };
    QStringList entradas = entradasSimples({"0001", "0003"});
    auto r = GerarLoteDarf(t, simples(5), entradas);
    EXPECT_FALSE(r.ok());
    // The Simples table is asked for before the revenue table of each company. Rece0003.DB is
    // absent because the refusal of Simp0003.DB ends the batch at once.
    EXPECT_EQ(pedidas, (QStringList{QStringLiteral("Simp0001.DB"), QStringLiteral("Rece0001.DB"),
                                    QStringLiteral("Simp0003.DB")}));
    EXPECT_EQ(entradas.size(), 1) << "a empresa recusada fica no lote";
    EXPECT_EQ(linhas(true).size(), 1u) << "a anterior fica gravada";
}

} // namespace
} // namespace fiscal::guias::testes
