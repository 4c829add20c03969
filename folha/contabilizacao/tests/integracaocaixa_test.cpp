// O livro caixa: as datas padrão de cada tipo, a leitura das listas de datas e de
// valores, os valores reunidos das tabelas da folha, e as linhas que chegam ao caixa
// do fiscal, com a recusa de um tipo já lançado e de outra empresa.
#include "folha/contabilizacao/integracaocaixa.h"

#include "folha/contabilizacao/tests/mescontabil_fixture.h"
#include "platform/errors/abort.h"

using namespace folha::contabilizacao;
namespace cf = folha::campos;
using platform::Status;
using platform::text::Currency;

namespace {

TEST(DatasCaixaTest, PadraoDosTrezeTipos)
{
    LinhasCaixa l;
    SugerirDatasCaixa(l, QStringLiteral("11/10"), false);
    const char *esperadas[] = {"05/12/2010", "20/11/2010", "01/11/2010", "01/11/2010", "30/11/2010",
                               "20/11/2010", "05/12/2010", "05/12/2010", "01/12/2010", "20/11/2010",
                               "07/12/2010", "08/12/2010", "30/12/2010"};
    for (int t = 0; t < kQtdeTiposCaixa; ++t)
        EXPECT_EQ(l[static_cast<size_t>(t)].datas, QString::fromLatin1(esperadas[t])) << t;
    // 05/01/2011 é uma quarta: o IRRF vai para a quarta seguinte.
    EXPECT_EQ(DataPadraoCaixa(Irrf, QStringLiteral("12/10"), QStringLiteral("05/01/2011")), QStringLiteral("12/01/2011"));
    // Só as caixas vazias.
    l[Fgts].datas.clear();
    l[Gps].datas = QStringLiteral("02/12/2010");
    SugerirDatasCaixa(l, QStringLiteral("11/10"), true);
    EXPECT_EQ(l[Fgts].datas, QStringLiteral("07/12/2010"));
    EXPECT_EQ(l[Gps].datas, QStringLiteral("02/12/2010"));
}

struct CasoLista {
    const char *texto;
    bool datas;  // lista de datas, senão de valores
    int quantos;  // -1: recusada
};

class ListaCaixaTest : public ::testing::TestWithParam<CasoLista> {};

TEST_P(ListaCaixaTest, Leitura)
{
    const CasoLista &c = GetParam();
    const QString t = QString::fromLatin1(c.texto);
    const int lidos = c.datas ? (LerDatas(t) ? static_cast<int>(LerDatas(t)->size()) : -1)
                              : (LerValores(t) ? static_cast<int>(LerValores(t)->size()) : -1);
    EXPECT_EQ(lidos, c.quantos);
}

INSTANTIATE_TEST_SUITE_P(Casos, ListaCaixaTest,
                         ::testing::Values(CasoLista{"05/01/2011;06/01/2011;", true, 2},
                                           CasoLista{"5/1/2011;06/01/2011", true, -1},
                                           CasoLista{"05/01/2011;6/1/2011", true, -1},  // a última também
                                           CasoLista{"31/02/2011", true, -1}, CasoLista{"", true, 0},
                                           CasoLista{"1520,30;80,00", false, 2}, CasoLista{"1.234,56", false, -1},
                                           CasoLista{";;10,00", false, -1}, CasoLista{"10", false, 1}));

class CaixaTest : public folha::testes::MesContabilTeste {
protected:
    void SetUp() override
    {
        MesContabilTeste::SetUp();
        contexto = contextoEmpresa();
    }
    Status integrar()
    {
        return IntegrarNoCaixa(contexto, linhas, [](const QString &) { return true; },
                               [](const QString &) { return true; }, ui);
    }
    int linhasNoCaixa()
    {
        EXPECT_TRUE(caixaFiscal->refresh().ok());
        return caixaFiscal->recordCount();
    }

    ContextoCaixa contexto;
    LinhasCaixa linhas;
};

TEST_F(CaixaTest, ValoresReunidosDaFolha)
{
    // Férias do segundo funcionário e a rescisão do primeiro; contribuição sindical nas três folhas.
    auto feri = tabelaComo("FERI.DB", pastaEmpresa, "FERI0007.DB");
    linha(*feri, {{cf::Competencia_SemAcento, competencia}, {cf::Codigo_do_Funcionario, QStringLiteral("0002")},
                  {cf::PGDE, QDate(2010, 11, 20)}});
    auto pagf = tabelaComo("PAGF.DB", pastaEmpresa, "PAGF0007.DB");
    item(*pagf, "0002", "0093", "Líquido", "P", "93", 2000);
    item(*pagf, "0002", "0009", "Sindical", "D", "09", 50.5);
    auto resc = tabelaComo("RESC.DB", pastaEmpresa, "RESC0007.DB");
    linha(*resc, {{cf::Competencia_SemAcento, competencia}, {cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                  {cf::Data_do_Afastamento, QDate(2010, 11, 12)}});
    auto pagr = tabelaComo("PAGR.DB", pastaEmpresa, "PAGR0007.DB");
    item(*pagr, "0001", "0093", "Líquido", "P", "93", 3000);
    item(*paga, "0001", "0009", "Sindical", "D", "09", 100);

    linhas[Adiantamento].valores = QStringLiteral("12,00");  // sem adiantamento na folha: fica
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(ReunirValoresCaixa(contexto, linhas).ok());
        EXPECT_EQ(linhas[Salarios].valores, QStringLiteral("4935,00"));
        EXPECT_EQ(linhas[Adiantamento].valores, QStringLiteral("12,00"));
        EXPECT_EQ(linhas[Ferias].valores, QStringLiteral("2000,00"));
        EXPECT_EQ(linhas[Ferias].datas, QStringLiteral("18/11/2010"));
        EXPECT_EQ(linhas[Rescisoes].valores, QStringLiteral("3000,00"));
        EXPECT_EQ(linhas[Rescisoes].datas, QStringLiteral("13/11/2010"));
        EXPECT_EQ(linhas[ProLabore].valores, QStringLiteral("4150,00"));
        EXPECT_EQ(linhas[Autonomos].valores, QStringLiteral("0,00"));
        EXPECT_EQ(linhas[Sindical].valores, QStringLiteral("150,50")) << "a segunda vez não soma de novo";
        EXPECT_EQ(linhas[Fgts].valores, QStringLiteral("440,00"));
        EXPECT_EQ(linhas[Irrf].valores, QStringLiteral("40,00"));
        EXPECT_EQ(linhas[Gps].valores, QStringLiteral("2149,00"));
        EXPECT_EQ(linhas[Gps13].valores, QStringLiteral("0,00"));
        EXPECT_EQ(linhas[Salarios].datas, QStringLiteral("05/12/2010")) << "datas vazias recebem o padrão";
    }
}

TEST_F(CaixaTest, LinhasNoCaixaDoFiscalEUmaSegundaVezRecusada)
{
    SugerirDatasCaixa(linhas, competencia, false);
    for (LinhaCaixa &l : linhas)
        l.marcada = false;
    linhas[Salarios] = {true, QStringLiteral("0101"), QStringLiteral("0202"), QStringLiteral("05/12/2010"),
                        QStringLiteral("1520,30")};
    linhas[Fgts] = {true, {}, {}, QStringLiteral("05/12/2010;06/12/2010"), QStringLiteral("100,00")};
    // Desmarcado, com valor: não vai para o caixa.
    linhas[Irrf] = {false, {}, {}, QStringLiteral("08/12/2010"), QStringLiteral("40,00")};
    ASSERT_TRUE(integrar().ok());
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Operação concluída."));
    ASSERT_EQ(linhasNoCaixa(), 2);
    ASSERT_TRUE(caixaFiscal->first().ok());
    EXPECT_EQ(caixaFiscal->field(cf::Data).asDate(), QDate(2010, 12, 5));
    EXPECT_EQ(caixaFiscal->field(cf::Descricao).asString(), QStringLiteral("Pagto. da Folha de Salários comp. 11/10"));
    EXPECT_EQ(caixaFiscal->field(cf::Saida).asCurrency(), *Currency::parse("1520.30"));
    EXPECT_EQ(caixaFiscal->field(cf::Entrada).asCurrency(), Currency());
    EXPECT_EQ(caixaFiscal->field(cf::Entrada_Saida).asString(), QStringLiteral("S"));
    EXPECT_EQ(caixaFiscal->field(cf::Diario_Conta_Debitada).asString(), QStringLiteral("0101"));
    EXPECT_EQ(caixaFiscal->field(cf::Diario_Conta_Creditada).asString(), QStringLiteral("0202"));
    EXPECT_EQ(caixaFiscal->field(cf::CodOperacao).asString(), QStringLiteral("44"));
    ASSERT_TRUE(caixaFiscal->next().ok());
    EXPECT_EQ(caixaFiscal->field(cf::Descricao).asString(), QStringLiteral("Depósito Fgts comp. 11/10"));
    EXPECT_EQ(caixaFiscal->field(cf::Diario_Conta_Debitada).asString(), QStringLiteral("0000"));
    // Consumidas: a data que sobrou fica, e os tipos lançados saem marcados.
    EXPECT_EQ(linhas[Fgts].datas, QStringLiteral("06/12/2010"));
    EXPECT_TRUE(linhas[Fgts].valores.isEmpty());
    EXPECT_FALSE(linhas[Salarios].marcada);

    // De novo a mesma competência (a janela reaberta e os valores reunidos).
    linhas[Salarios] = {true, {}, {}, QStringLiteral("05/12/2010"), QStringLiteral("1520,30")};
    linhas[Irrf].marcada = true;
    EXPECT_TRUE(platform::ui::isSilentAbort(integrar()));
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("Pagto. da Folha de Salários comp. 11/10")))
        << ui.mensagens().last().toStdString();
    EXPECT_EQ(linhasNoCaixa(), 2) << "nem o IRRF, que ainda não estava no caixa";
}

TEST_F(CaixaTest, RecusasAntesDeGravar)
{
    SugerirDatasCaixa(linhas, competencia, false);
    // Nada com valor.
    EXPECT_TRUE(platform::ui::isSilentAbort(integrar()));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Selecione uma opção."));
    // Data que não é data num tipo marcado: a caixa para o foco.
    for (LinhaCaixa &l : linhas)
        l.marcada = true;
    linhas[Salarios].valores = QStringLiteral("10,00");
    linhas[Fgts].datas = QStringLiteral("07/12/2010;7/12/2010");
    std::optional<ErroCaixa> foco;
    EXPECT_TRUE(platform::ui::isSilentAbort(
        IntegrarNoCaixa(contexto, linhas, [](const QString &) { return true; }, [](const QString &) { return true; }, ui,
                        &foco)));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Erro encontrado."));
    ASSERT_TRUE(foco.has_value());
    EXPECT_EQ(foco->tipo, Fgts);
    EXPECT_EQ(foco->caixa, ErroCaixa::Datas);
    // Outra empresa no fiscal.
    linhas[Fgts].datas = QStringLiteral("07/12/2010");
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CodgEmprVNEF).setAsString(QStringLiteral("0002"));
    ASSERT_TRUE(empresas->post().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(integrar()));
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("não tem o CNPJ/CEI")));
    // Código curto.
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CodgEmprVNEF).setAsString(QStringLiteral("1"));
    ASSERT_TRUE(empresas->post().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(integrar()));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Informe o código da empresa no VornEscrita."));
    EXPECT_EQ(linhasNoCaixa(), 0);
}

// O que o usuário lê em cada tipo, na marca da janela e no resumo impresso: as
// folhas são do programa de folha ("Folha de Autônomos"). As descrições gravadas no
// caixa ficam como as versões anteriores as gravaram: a recusa de um tipo já lançado
// as compara com as linhas que já estão no caixa.
TEST(TiposCaixaTest, RotulosDasFolhasDoPrograma)
{
    const struct {
        TipoCaixa tipo;
        const char16_t *marca, *rotulo, *descricao;
    } casos[] = {
        {Salarios, u"Folha de Salários", u"Folha de Salários", u"Pagto. da Folha de Salários comp. "},
        {Adiantamento, u"Folha de Adiantamentos", u"Folha de Adiantamentos", u"Adiantamento de Salário comp. "},
        {Decimo1, u"Folha 13o. Salário 1a. Parcela", u"13o. Salário 1a. parcela", u"1a. parcela 13o. Salário comp. "},
        {Decimo2, u"Folha 13o. Salário 2a. Parcela", u"13o. Salário 2a. parcela", u"2a. parcela 13o. Salário comp. "},
        {ProLabore, u"Folha de Pro-Labore", u"Folha de Pro-Labore", u"Pagto. Pro-Labore comp. "},
        {Autonomos, u"Folha de Autônomos", u"Folha de Autônomos", u"Pagto. Autonômo comp. "},
    };
    for (const auto &c : casos) {
        const TipoPagamentoCaixa &t = kTiposCaixa[static_cast<size_t>(c.tipo)];
        EXPECT_EQ(QString::fromUtf16(t.marca), QString::fromUtf16(c.marca));
        EXPECT_EQ(QString::fromUtf16(t.rotulo), QString::fromUtf16(c.rotulo));
        EXPECT_EQ(QString::fromUtf16(t.descricao), QString::fromUtf16(c.descricao));
    }
}

} // namespace
