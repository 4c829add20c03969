// A DAMEF: o mês de uma pequena empresa comparado com a declaração de referência
// (dados/damef_mes.txt), os grupos de CFOP caso a caso, os CFOPs malformados
// listados, a conferência do período e os totais recalculados.
#include "fiscal/damef/damef.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/tests/tabelasteste.h"
#include "fiscal/tabelas/campos.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fiscal::damef {
namespace {

// Builds the exact monetary values that the expectations below compare for equality, so amounts in
// the tests can be written as plain decimals such as 25.50.
Currency R(double v) { return Currency::fromDouble(v); }

// Fills the row by position, so this order must match the field order of LinhaLivroDamef. The six
// amounts share one type, and swapping two of them would still compile and put values in the wrong
// columns. Omitted amounts are zero, which lets a case name just the columns it exercises.
LinhaLivroDamef linha(const char *cfop, double contabil, double base = 0, double icms = 0, double isentas = 0,
                      double outras = 0, double impFonte = 0)
{
    return {QString::fromLatin1(cfop), R(contabil), R(base), R(icms), R(isentas), R(outras), R(impFonte)};
}

// Finds the reference next to this source through __FILE__, so the source tree must be reachable
// at the path used when the test was built. The file is opened without text translation, so its
// line endings take part in the comparison too.
QString lerReferencia(const char *nome)
{
    QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/") + QString::fromLatin1(nome));
    // EXPECT rather than ASSERT, because the fatal GoogleTest macros can't be used in a function
    // that returns a value. If the open fails, the returned text is empty and the caller's
    // comparison fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return QString::fromUtf8(f.readAll());
}

TEST(Damef, MesDaEmpresaIgualAReferencia)
{
    // The first digit spreads the rows over the in-state, other-state and foreign groups, and the
    // second row carries the one retained amount on this side, 25.50. The accounting values add up
    // to 5480.00.
    const std::vector<LinhaLivroDamef> entradas = {
        linha("1102", 1000.00, 1000.00, 180.00),
        linha("2102", 500.00, 500.00, 60.00, 0, 0, 25.50),
        linha("1406", 3000.00, 0, 0, 3000.00),
        linha("1252", 200.00, 200.00, 36.00),
        linha("1556", 80.00, 0, 0, 0, 80.00),
        linha("3102", 700.00, 700.00, 126.00),
    };
    // Sales, a return, a simple remittance, an export and a substitution sale, adding up to
    // 5450.00 in accounting value. The 12.00 on the last row is the one retained amount on this
    // side.
    const std::vector<LinhaLivroDamef> saidas = {
        linha("5102", 2500.00, 2500.00, 450.00),
        linha("6102", 1200.00, 1200.00, 144.00),
        linha("5202", 150.00, 150.00, 27.00),
        linha("5922", 400.00, 0, 0, 400.00),
        linha("7101", 900.00, 0, 0, 900.00),
        linha("5405", 300.00, 0, 0, 0, 300.00, 12.00),
    };
    // Maps an expense field to the account that feeds it. The account of DO_Outras has no entry in
    // the balances below, so this also covers an expense whose account had no movement; the three
    // balances present add up to 5500.00.
    const std::map<QString, QString> contas = {{QStringLiteral("DO_Prolabore"), QStringLiteral("301.001-1")},
                                               {QStringLiteral("DO_Salarios"), QStringLiteral("301.002-0")},
                                               {QStringLiteral("DO_Alugueis"), QStringLiteral("301.010-0")},
                                               {QStringLiteral("DO_Outras"), QStringLiteral("399.999-9")}};
    const std::map<QString, Currency> saldos = {{QStringLiteral("301.001-1"), R(1500.00)},
                                                {QStringLiteral("301.002-0"), R(3200.00)},
                                                {QStringLiteral("301.010-0"), R(800.00)}};
    const DeclaracaoDamef d = GerarDamef(entradas, saidas, contas, saldos);
    // Compares the whole text at once, so a change in a field name, in the order of the fields or
    // in number formatting requires the reference to be updated along with it.
    EXPECT_EQ(TextoDamef(d), lerReferencia("damef_mes.txt"));
    // An account without a balance must not be reported as a problem, since DO_Outras is in that
    // situation here.
    EXPECT_TRUE(d.problemas.isEmpty()) << d.problemas.join(QLatin1Char('\n')).toStdString();
}

// One CFOP and the fields that a single 10.00 row with it must change. An empty list means that
// the code is well formed but belongs to no group.
struct CasoCfop {
    const char *cfop;
    bool saida;
    // Listed in the order in which the text prints them, because the comparison is between ordered
    // lists: a movement field comes before the exclusion field of DAMEF_T.
    std::vector<const char *> campos;   ///< campos de movimento e de exclusão que recebem o valor
};

// Finds the affected fields by difference: it generates a declaration with one row and another
// with none, then collects the names of the lines that differ. This also catches a value landing
// in an extra field, which checking just the expected fields would miss.
TEST(Damef, CadaCfopSomaNoSeuGrupo)
{
    const CasoCfop casos[] = {
        {"1406", false, {"DAMEF_E.IntVlrContabil_Outros", "DAMEF_T.Entr_Ativo"}},
        {"1252", false, {"DAMEF_E.IntVlrContabil_Energia", "DAMEF_T.Entr_EnergiaComunic"}},
        {"1351", false, {"DAMEF_E.IntVlrContabil_Transp", "DAMEF_T.Entr_SubContr"}},
        {"2917", false, {"DAMEF_E.ForaVlrContabil_Outros", "DAMEF_T.Entr_RemessaConsigDep"}},
        {"5116", true, {"DAMEF_S.IntVlrContabil_Vendas", "DAMEF_T.Said_EntregaFutura"}},
        {"5666", true, {"DAMEF_S.IntVlrContabil_Transf", "DAMEF_T.Said_SimplesRemessa"}},
        {"6120", true, {"DAMEF_S.ForaVlrContabil_Vendas"}},
        // energia para o exterior: só no grupo do exterior, uma vez no total geral
        {"7251", true, {"DAMEF_S.ExtVlrContabil_Energia"}},
        {" 1102 ", false, {"DAMEF_E.IntVlrContabil_Compras"}},
        {"9999", false, {}},
    };
    for (const CasoCfop &c : casos) {
        // Base, ICMS, exempt and other amounts stay zero, so accounting value is the one movement
        // column that can differ from the baseline.
        std::vector<LinhaLivroDamef> livro = {linha(c.cfop, 10.00)};
        const DeclaracaoDamef d = c.saida ? GerarDamef({}, livro, {}, {}) : GerarDamef(livro, {}, {}, {});
        // The baseline. The line-by-line comparison relies on the text having the same lines in
        // the same order whatever the values are, with zero fields printed too.
        const DeclaracaoDamef zero = GerarDamef({}, {}, {}, {});
        const QStringList antes = TextoDamef(zero).split(QLatin1Char('\n'));
        const QStringList depois = TextoDamef(d).split(QLatin1Char('\n'));
        QStringList mudaram;
        // Skips the lines derived from the amounts (totals, OP_, VAF and Excl_), which move for
        // nearly any code and would hide the group under test. What is left is cut at the equals
        // sign, giving a name such as DAMEF_E.IntVlrContabil_Compras.
        for (qsizetype i = 0; i < depois.size(); ++i)
            if (depois[i] != antes[i] && !depois[i].contains(QLatin1String("Total"))
                && !depois[i].contains(QLatin1String("OP_")) && !depois[i].contains(QLatin1String("VAF"))
                && !depois[i].contains(QLatin1String("Excl_")))
                mudaram << depois[i].section(QLatin1Char('='), 0, 0);
        QStringList esperados;
        for (const char *campo : c.campos)
            esperados << QString::fromLatin1(campo);
        // For \" 1102 \" the expected field is the same as for a clean 1102, so surrounding spaces
        // must be ignored when the group is chosen.
        EXPECT_EQ(mudaram, esperados) << c.cfop;
        const char *geral = c.saida ? "GeralVlrContabil_Total" : "GeralVlrContabil_Total";
        const auto &mov = c.saida ? d.saidas : d.entradas;
        // The general total must show 10.00 exactly once, even when the row also feeds an
        // exclusion field. For 9999, which has no group, it stays at zero.
        EXPECT_EQ(mov.at(QString::fromLatin1(geral)), c.campos.empty() ? Currency() : R(10.00)) << c.cfop;
    }
}

TEST(Damef, CfopMalformadoNaoEntraEFicaListado)
{
    // Too short, empty, with a dot, too long, and with the letter O in place of a zero. A valid
    // code is four digits, unlike 9999 above, which passes this check and simply matches no group.
    for (const char *cfop : {"110", "", "1.102", "11020", "51O2"}) {
        const DeclaracaoDamef d = GerarDamef({linha(cfop, 10.00, 0, 0, 0, 0, 2.00)}, {}, {}, {});
        EXPECT_EQ(d.entradas.at(QStringLiteral("GeralVlrContabil_Total")), Currency()) << cfop;
        // Fatal because front() on an empty list is undefined; it also requires that one bad row
        // produce one message and no more.
        ASSERT_EQ(d.problemas.size(), 1) << cfop;
        // The message quotes the code as it was in the book, so an empty one appears as a pair of
        // quotes with nothing between them.
        EXPECT_EQ(d.problemas.front(),
                  QStringLiteral("CFOP inválido no livro de entradas: \"%1\"").arg(QString::fromLatin1(cfop)));
        // a parcela retida por substituição não depende do CFOP
        EXPECT_EQ(d.totais.at(QStringLiteral("Entr_ParcelaIcms")), R(2.00)) << cfop;
    }
}

// Covers the retained amount on both sides: the entries hold 0 and -3.00 and must give zero, not
// -3.00, while the sale's 4.00 goes through.
TEST(Damef, ParcelaRetidaSoQuandoPositiva)
{
    const DeclaracaoDamef d = GerarDamef({linha("1102", 1, 0, 0, 0, 0, 0), linha("1102", 1, 0, 0, 0, 0, -3.00)},
                                         {linha("5102", 1, 0, 0, 0, 0, 4.00)}, {}, {});
    EXPECT_EQ(d.totais.at(QStringLiteral("Entr_ParcelaIcms")), Currency());
    EXPECT_EQ(d.totais.at(QStringLiteral("Said_ParcelaIcms")), R(4.00));
    // The 4.00 is followed along its chain: the instalment feeds the exclusion total of the sales,
    // and that total feeds Excl_Said.
    EXPECT_EQ(d.totais.at(QStringLiteral("Said_Total")), R(4.00));
    EXPECT_EQ(d.totais.at(QStringLiteral("Excl_Said")), R(4.00));
}

// Covers how expenses look up their balances: a shared account, an account with no balance and an
// expense with no account.
TEST(Damef, MesmaContaEmDuasDespesasEContaAusente)
{
    const std::map<QString, QString> contas = {{QStringLiteral("DO_Agua"), QStringLiteral("1")},
                                               {QStringLiteral("DO_Fretes"), QStringLiteral("1")},
                                               {QStringLiteral("DO_Seguros"), QStringLiteral("2")},
                                               {QStringLiteral("DO_Outras"), QString()}};
    // The balance stored under an empty key is a trap: DO_Outras has an empty account, and a plain
    // lookup would pick up the 99.
    const DeclaracaoDamef d = GerarDamef({}, {}, contas, {{QStringLiteral("1"), R(7.50)}, {QString(), R(99)}});
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Agua")), R(7.50));
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Fretes")), R(7.50));
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Seguros")), Currency());
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Outras")), Currency());
    // The total adds the fields, not the distinct accounts: account 1 feeds two expenses and
    // counts twice, 7.50 + 7.50 = 15.00.
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Total")), R(15.00));
}

// Totals are stored values, so after editing fields by hand the caller has to run
// RecalcularTotais. The test checks that derived fields follow the edits and that typed ones keep
// their value.
TEST(Damef, TotaisRecalculadosComValoresDigitados)
{
    DeclaracaoDamef d = GerarDamef({linha("1102", 100)}, {linha("5102", 250)}, {}, {});
    d.entradas[QStringLiteral("ExtVlrContabil_Transf")] = R(30);
    d.totais[QStringLiteral("Entr_ParcelaIPI")] = R(5);
    d.totais[QStringLiteral("VAF_OutrasEntradas")] = R(40);
    d.totais[QStringLiteral("OP_E_Autuacoes")] = R(9);
    RecalcularTotais(d);
    EXPECT_EQ(d.entradas.at(QStringLiteral("ExtVlrContabil_Total")), R(30));
    // 100 from the in-state purchase plus the 30 typed in the foreign group; the same 130 has to
    // reach OP_E_VlrContabil in the totals.
    EXPECT_EQ(d.entradas.at(QStringLiteral("GeralVlrContabil_Total")), R(130));
    EXPECT_EQ(d.totais.at(QStringLiteral("OP_E_VlrContabil")), R(130));
    EXPECT_EQ(d.totais.at(QStringLiteral("Entr_Total")), R(5));
    // Matches sales minus entries, 250 - 130 = 120. Neither the 5 typed as IPI nor the 40 typed in
    // VAF_OutrasEntradas changes it.
    EXPECT_EQ(d.totais.at(QStringLiteral("VAF_VAF")), R(120));
    EXPECT_EQ(d.totais.at(QStringLiteral("VAFTot_VAF")), R(120));
    EXPECT_EQ(d.totais.at(QStringLiteral("VAF_OutrasEntradas")), R(40));
    EXPECT_EQ(d.totais.at(QStringLiteral("OP_E_Autuacoes")), R(9));
    // uma nova geração zera o que foi digitado
    const DeclaracaoDamef nova = GerarDamef({linha("1102", 100)}, {linha("5102", 250)}, {}, {});
    // Generation starts from zero and knows nothing of the edited declaration, so a screen that
    // regenerates loses what was typed.
    EXPECT_EQ(nova.totais.at(QStringLiteral("VAF_OutrasEntradas")), Currency());
    EXPECT_EQ(nova.entradas.at(QStringLiteral("GeralVlrContabil_Total")), R(100));
}

// Checks dates in day/month/year text against the fiscal year passed as the last argument, 2026
// here. An empty message in the table marks a period that must be accepted.
TEST(Damef, PeriodoConferido)
{
    struct Caso {
        const char *de, *ate, *mensagem;
    } casos[] = {
        {"01/01/2026", "31/12/2026", ""},
        {"31/12/2026", "01/01/2026", ""},
        {"32/01/2026", "31/01/2026", "Data inicial inválida."},
        {"01/01/2026", "", "Data final inválida."},
        {"01/01/2025", "31/01/2025", "Ano da data inicial é diferente do Exercício Atual."},
        {"01/12/2026", "31/01/2027", "Ano da data final é diferente do Exercício Atual."},
    };
    for (const Caso &c : casos) {
        const auto r = ConferirPeriodoDamef(QString::fromLatin1(c.de), QString::fromLatin1(c.ate), 2026);
        if (*c.mensagem == 0)
            EXPECT_TRUE(r.ok()) << c.de;
        else {
            // Stops here on an unexpected success, since error() has meaning only on a failed
            // result.
            ASSERT_FALSE(r.ok()) << c.de;
            EXPECT_EQ(r.error().message, QString::fromUtf8(c.mensagem));
        }
    }
}

// Pins the number and the order of the fields, on which the text and its reference depend. A new
// field means changing these counts.
TEST(Damef, CamposNaOrdemDasTabelas)
{
    const QStringList e = CamposMovimentoDamef(false);
    ASSERT_EQ(e.size(), 100);
    // The columns of one operation come together, accounting value, ICMS base, ICMS and others,
    // before the next operation starts.
    EXPECT_EQ(e.mid(0, 5), (QStringList{QStringLiteral("IntVlrContabil_Compras"), QStringLiteral("IntVlrBCIcms_Compras"),
                                        QStringLiteral("IntVlrIcms_Compras"), QStringLiteral("IntVlrOutras_Compras"),
                                        QStringLiteral("IntVlrContabil_Transf")}));
    EXPECT_EQ(CamposMovimentoDamef(true).front(), QStringLiteral("IntVlrContabil_Vendas"));
    EXPECT_EQ(e.back(), QStringLiteral("GeralVlrOutras_Total"));
    const QStringList t = CamposTotaisDamef();
    // The count is written as a sum of blocks, 66 in all, so that a change to one block shows up
    // in its own term.
    EXPECT_EQ(t.size(), 16 + 10 + 2 + 4 + 15 + 15 + 4);
    EXPECT_EQ(t.back(), QStringLiteral("VAFTot_VAF"));
}

// Gives the tests a temporary folder with an empty entries book for company 0001. The folder, the
// session and the helpers to create and fill tables come from the base class.
class LivroDamefTest : public declaracoes::testes::TabelasTeste {
protected:
    void SetUp() override
    {
        // Creates no other book. LivroInexistenteFalhaSemLinhas needs the sales book to be absent,
        // so the tests that want sales or cash create those tables themselves.
        criar("ENTR.DB", *common::tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), QStringLiteral("0001")));
    }

    // Adds one row with the ICMS base equal to the accounting value and ICMS at 18% of it, so
    // 300.00 carries 54.00.
    void entrada(const QDate &data, const char *cfop, double contabil, double impFonte = 0)
    {
        namespace C = fiscal::campos;
        incluir(QStringLiteral("ENTR0001.DB"), {{C::Data, data},
                                                {C::CFOP, QString::fromLatin1(cfop)},
                                                {C::Valor_Contabil, contabil},
                                                {C::Base_de_Calculo_do_ICMS, contabil},
                                                {C::ICMS, contabil * 0.18},
                                                {C::Isento_de_ICMS, 0.0},
                                                {C::Outras_ICMS, 0.0},
                                                {C::IMPFONTE, impFonte}});
    }
};

// Rows go in out of date order, with dates just outside and exactly on both limits: 1 and 31 March
// must be read, 28 February and 1 April must not.
TEST_F(LivroDamefTest, SoAsLinhasDoPeriodoEmOrdemDeData)
{
    entrada(QDate(2026, 3, 10), "1102", 300.00);
    entrada(QDate(2026, 2, 28), "1102", 999.00);   // antes do período
    entrada(QDate(2026, 3, 1), "2102", 100.00, 4.50);
    entrada(QDate(2026, 3, 31), "1406", 50.00);
    entrada(QDate(2026, 4, 1), "1102", 777.00);    // depois do período
    const auto livro = LerLivroDamef(&sessao, pasta.path(), QStringLiteral("Entr"), QStringLiteral("0001"),
                                     QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(livro.ok()) << livro.error().text().toStdString();
    ASSERT_EQ(livro->size(), 3u);
    // The row of 1 March was inserted third and must come first, which proves the sort by date.
    EXPECT_EQ((*livro)[0].cfop, QStringLiteral("2102"));
    EXPECT_EQ((*livro)[0].impFonte, R(4.50));
    EXPECT_EQ((*livro)[1].valorContabil, R(300.00));
    EXPECT_EQ((*livro)[1].icms, R(54.00));
    EXPECT_EQ((*livro)[2].cfop, QStringLiteral("1406"));
    // Feeds the rows read from the table straight into the generation: 100 + 300 + 50 = 450.00,
    // with the 1406 row also reaching Entr_Ativo.
    const DeclaracaoDamef d = GerarDamef(*livro, {}, {}, {});
    EXPECT_EQ(d.entradas.at(QStringLiteral("GeralVlrContabil_Total")), R(450.00));
    EXPECT_EQ(d.totais.at(QStringLiteral("Entr_Ativo")), R(50.00));
}

// Os dois livros do período: o andamento começa em zero com o total das linhas do
// período dos dois livros e anda uma a cada linha, das entradas às saídas.
TEST_F(LivroDamefTest, DoisLivrosComOAndamentoPorLinha)
{
    namespace C = fiscal::campos;
    criar("SAID.DB", *common::tabelas::NomeArquivoEmpresa(QStringLiteral("Said"), QStringLiteral("0001")));
    entrada(QDate(2026, 3, 10), "1102", 300.00);
    entrada(QDate(2026, 2, 28), "1102", 999.00);   // antes do período
    entrada(QDate(2026, 3, 1), "2102", 100.00);
    entrada(QDate(2026, 3, 31), "1406", 50.00);
    // Also out of order and with one row past the period. The remaining columns are left unfilled,
    // and reading must still succeed.
    for (const auto &[data, valor] : {std::pair{QDate(2026, 3, 15), 80.0}, std::pair{QDate(2026, 4, 1), 777.0},
                                      std::pair{QDate(2026, 3, 2), 20.0}})
        incluir(QStringLiteral("SAID0001.DB"),
                {{C::Data, data}, {C::CFOP, QStringLiteral("5102")}, {C::Valor_Contabil, valor}});
    std::vector<std::pair<int, int>> andamento;
    const auto livros = LerLivrosDamef(&sessao, pasta.path(), QStringLiteral("0001"), QDate(2026, 3, 1),
                                       QDate(2026, 3, 31),
                                       [&andamento](int lidas, int total) { andamento.push_back({lidas, total}); });
    ASSERT_TRUE(livros.ok()) << livros.error().text().toStdString();
    ASSERT_EQ(livros->entradas.size(), 3u);
    ASSERT_EQ(livros->saidas.size(), 2u);
    EXPECT_EQ(livros->entradas[0].cfop, QStringLiteral("2102"));
    // The 20.00 of 2 March comes before the 80.00 of 15 March, so the sales are sorted by date as
    // well.
    EXPECT_EQ(livros->saidas[0].valorContabil, R(20.00));
    // Three entries and two sales give a total of 5 and six calls, counting the initial zero. The
    // total is therefore known before the first row is reported.
    EXPECT_EQ(andamento, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));

    // Sem os livros da empresa, a falha vem antes de qualquer andamento.
    andamento.clear();
    // Company 0002 has no tables in the folder. The vector is the one used above, which is why it
    // has to be emptied first for the last check to mean anything.
    const auto semLivros = LerLivrosDamef(&sessao, pasta.path(), QStringLiteral("0002"), QDate(2026, 3, 1),
                                          QDate(2026, 3, 31),
                                          [&andamento](int lidas, int total) { andamento.push_back({lidas, total}); });
    EXPECT_FALSE(semLivros.ok());
    EXPECT_TRUE(andamento.empty());
}

// A missing book is an error with a message, not an empty list, so that it can't be mistaken for a
// month without movement.
TEST_F(LivroDamefTest, LivroInexistenteFalhaSemLinhas)
{
    const auto livro = LerLivroDamef(&sessao, pasta.path(), QStringLiteral("Said"), QStringLiteral("0001"),
                                     QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_FALSE(livro.ok());
    EXPECT_FALSE(livro.error().text().isEmpty());
}

// Follows the expenses from the cash table to the declaration: outflows in the period are added up
// by debited account, and the resulting map goes directly into GerarDamef as the balances.
TEST_F(LivroDamefTest, DespesasDoCaixaSoPelasSaidasDoPeriodo)
{
    namespace C = fiscal::campos;
    criar("CAIX.DB", *common::tabelas::NomeArquivoEmpresa(QStringLiteral("Caix"), QStringLiteral("0001")));
    const auto caixa = [this](const QDate &data, const char *conta, double entrada, double saida) {
        incluir(QStringLiteral("CAIX0001.DB"), {{C::Data, data},
                                                {C::Diario_Conta_Debitada, QString::fromLatin1(conta)},
                                                {C::Entrada, entrada},
                                                {C::Saida, saida}});
    };
    caixa(QDate(2026, 3, 2), "10", 0, 120.00);
    caixa(QDate(2026, 3, 20), "10", 500.00, 30.00);   // a entrada não conta
    caixa(QDate(2026, 4, 2), "10", 0, 900.00);        // fora do período
    caixa(QDate(2026, 3, 5), "20", 0, 45.00);
    const auto saldos = SaidasCaixaPorConta(&sessao, pasta.path(), QStringLiteral("0001"), QDate(2026, 3, 1),
                                            QDate(2026, 3, 31));
    ASSERT_TRUE(saldos.ok()) << saldos.error().text().toStdString();
    // 120.00 + 30.00 for account 10. The 500.00 inflow on the same row as the 30.00 and the April
    // outflow of 900.00 stay out.
    EXPECT_EQ(saldos->at(QStringLiteral("10")), R(150.00));
    EXPECT_EQ(saldos->at(QStringLiteral("20")), R(45.00));
    const DeclaracaoDamef d = GerarDamef({}, {}, {{QStringLiteral("DO_Fretes"), QStringLiteral("10")}}, *saldos);
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Fretes")), R(150.00));
    // Account 20 has 45.00, but no expense points to it, so it doesn't enter the total.
    EXPECT_EQ(d.totais.at(QStringLiteral("DO_Total")), R(150.00));
}

// Creates the three declaration tables empty. Their names carry no company code: companies and
// periods share them and are told apart by the key of code, start date and end date.
class GravacaoDamefTest : public declaracoes::testes::TabelasTeste {
protected:
    void SetUp() override
    {
        for (const char *t : {"DAMEF_E.DB", "DAMEF_S.DB", "DAMEF_T.DB"})
            criar(t, QString::fromLatin1(t));
    }
    // Constant, so a test that needs another company or an empty code changes a copy.
    const EmpresaDamef empresa{QStringLiteral("0001"), QStringLiteral("Padaria São João Ltda."),
                               QStringLiteral("12.345.678/0001-95"), QStringLiteral("062.123456.00-12")};
};

// Writes two periods, rewrites the first and reads everything back. Comparing through TextoDamef
// covers the fields of the three tables in one check.
TEST_F(GravacaoDamefTest, CadaPeriodoNaSuaLinha)
{
    const QDate jan1(2026, 1, 1), jan31(2026, 1, 31), fev1(2026, 2, 1), fev28(2026, 2, 28);
    const DeclaracaoDamef janeiro = GerarDamef({linha("1102", 100)}, {linha("5102", 300)}, {}, {});
    const DeclaracaoDamef fevereiro = GerarDamef({linha("1102", 40)}, {}, {}, {});
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), empresa, jan1, jan31, janeiro).ok());
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), empresa, fev1, fev28, fevereiro).ok());
    // gerar janeiro de novo substitui a linha de janeiro e não toca a de fevereiro
    const DeclaracaoDamef janeiro2 = GerarDamef({linha("1102", 120)}, {linha("5102", 300)}, {}, {});
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), empresa, jan1, jan31, janeiro2).ok());

    const auto jan = LerDamef(&sessao, pasta.path(), QStringLiteral("0001"), jan1, jan31);
    ASSERT_TRUE(jan.ok() && jan->has_value());
    // The first dereference opens the result and the second the optional inside it, hence the
    // check of both beforehand.
    EXPECT_EQ(TextoDamef(**jan), TextoDamef(janeiro2));
    const auto fev = LerDamef(&sessao, pasta.path(), QStringLiteral("0001"), fev1, fev28);
    ASSERT_TRUE(fev.ok() && fev->has_value());
    EXPECT_EQ(TextoDamef(**fev), TextoDamef(fevereiro));
    // A period never written is a successful read with no value; failure is kept for tables that
    // can't be read.
    const auto mar = LerDamef(&sessao, pasta.path(), QStringLiteral("0001"), QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(mar.ok());
    EXPECT_FALSE(mar->has_value());

    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta.path());
    t.setTableName(QStringLiteral("DAMEF_T.DB"));
    ASSERT_TRUE(t.open().ok());
    // Three writes, two rows: the second January write replaced the first instead of adding to it.
    EXPECT_EQ(t.recordCount(), 2);
    // Leaves the table on the January row, which the field reads below depend on. A lookup error
    // counts as not found and stops the test.
    ASSERT_TRUE(t.findKey({QStringLiteral("0001"), jan1, jan31}).valueOr(false));
    EXPECT_EQ(t.field(fiscal::campos::RazaoSocial).asString(), empresa.razaoSocial);
    EXPECT_EQ(t.field(fiscal::campos::InscEstd).asString(), empresa.inscricaoEstadual);
}

// Sem empresa, a declaração não vira uma linha de código vazio.
TEST_F(GravacaoDamefTest, SemEmpresaNadaEGravado)
{
    EmpresaDamef semCodigo = empresa;
    semCodigo.codigo.clear();
    const DeclaracaoDamef d = GerarDamef({linha("1102", 100)}, {}, {}, {});
    EXPECT_FALSE(GravarDamef(&sessao, pasta.path(), semCodigo, QDate(2026, 1, 1), QDate(2026, 1, 31), d).ok());
    // Checks all three tables, since a refusal that came after writing one of them would leave
    // part of a declaration behind.
    for (const char *arquivo : {"DAMEF_E.DB", "DAMEF_S.DB", "DAMEF_T.DB"}) {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromLatin1(arquivo));
        ASSERT_TRUE(t.open().ok());
        EXPECT_EQ(t.recordCount(), 0) << arquivo;
    }
}

// Covers the listing of periods and the deletion, with two periods sharing a start date and
// another company sharing a whole period.
TEST_F(GravacaoDamefTest, PeriodosDaEmpresaEmOrdemEExclusaoDasTresLinhas)
{
    const QDate jan1(2026, 1, 1), jan31(2026, 1, 31), fev1(2026, 2, 1), fev28(2026, 2, 28);
    const DeclaracaoDamef d = GerarDamef({linha("1102", 100)}, {linha("5102", 300)}, {}, {});
    EmpresaDamef outra = empresa;
    outra.codigo = QStringLiteral("0002");
    // gravados fora de ordem, e um período de outra empresa no meio
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), empresa, fev1, fev28, d).ok());
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), outra, jan1, jan31, d).ok());
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), empresa, jan1, jan31, d).ok());
    ASSERT_TRUE(GravarDamef(&sessao, pasta.path(), empresa, jan1, QDate(2026, 12, 31), d).ok());
    const auto periodos = PeriodosDamef(&sessao, pasta.path(), empresa.codigo);
    ASSERT_TRUE(periodos.ok()) << periodos.error().text().toStdString();
    // Ordered by start date and then by end date, so January alone comes before the full year. The
    // other company's period is not listed.
    const QList<std::pair<QDate, QDate>> esperados = {{jan1, jan31}, {jan1, QDate(2026, 12, 31)}, {fev1, fev28}};
    EXPECT_EQ(*periodos, esperados);

    ASSERT_TRUE(ExcluirDamef(&sessao, pasta.path(), empresa.codigo, jan1, jan31).ok());
    const auto jan = LerDamef(&sessao, pasta.path(), empresa.codigo, jan1, jan31);
    ASSERT_TRUE(jan.ok());
    EXPECT_FALSE(jan->has_value());
    for (const char *arquivo : {"DAMEF_E.DB", "DAMEF_S.DB", "DAMEF_T.DB"}) {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromLatin1(arquivo));
        ASSERT_TRUE(t.open().ok());
        // Four declarations were written and one deleted. The full-year row begins on the same day
        // and must remain, so deletion has to match both dates.
        EXPECT_EQ(t.recordCount(), 3) << arquivo;
        // The fallback is true here, the opposite of the earlier lookup, so that a failed search
        // can't pass for a deleted row.
        EXPECT_FALSE(t.findKey({empresa.codigo, jan1, jan31}).valueOr(true)) << arquivo;
    }
    // a outra empresa e os outros períodos ficam
    EXPECT_TRUE(LerDamef(&sessao, pasta.path(), outra.codigo, jan1, jan31)->has_value());
    EXPECT_EQ(PeriodosDamef(&sessao, pasta.path(), empresa.codigo)->size(), 2);
    // excluir um período sem linhas não falha
    EXPECT_TRUE(ExcluirDamef(&sessao, pasta.path(), empresa.codigo, jan1, jan31).ok());
}

// Writing is all or nothing across the three tables: with DAMEF_T missing, the save must fail and
// leave no row in DAMEF_E.
TEST_F(GravacaoDamefTest, SemUmaDasTabelasNadaEGravado)
{
    // A separate folder, because the fixture has already created all three tables in its own.
    QTemporaryDir outra;
    for (const char *t : {"DAMEF_E.DB", "DAMEF_S.DB"})
        ASSERT_TRUE(platform::db::TableFile(outra.path(), QString::fromLatin1(t))
                        .create(tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura(t)))
                        .ok());
    const auto s = GravarDamef(&sessao, outra.path(), empresa, QDate(2026, 1, 1), QDate(2026, 1, 31),
                               GerarDamef({linha("1102", 10)}, {}, {}, {}));
    ASSERT_FALSE(s.ok());
    platform::db::Table t(&sessao);
    t.setDatabaseName(outra.path());
    t.setTableName(QStringLiteral("DAMEF_E.DB"));
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.recordCount(), 0);
}

// With no tables at all, saving must return an error with text to show, even for a declaration
// full of zeros.
TEST_F(GravacaoDamefTest, SemAsTabelasFalhaComMensagem)
{
    QTemporaryDir vazia;
    const auto s = GravarDamef(&sessao, vazia.path(), empresa, QDate(2026, 1, 1), QDate(2026, 1, 31),
                               DeclaracaoZerada());
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(s.error().text().isEmpty());
}

} // namespace
} // namespace fiscal::damef
