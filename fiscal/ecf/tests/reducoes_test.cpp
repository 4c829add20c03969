// O lançamento das reduções Z: o COO final pelo da redução, os zeros à esquerda, o
// ICMS da linha, a conferência do grande total em centavos, e as exclusões em lote,
// que levam as linhas analíticas e os totalizadores parciais da redução apagada.
#include "fiscal/ecf/reducoes.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::ecf;
namespace c = fiscal::campos;

Currency reais(double v) { return Currency::fromDouble(v); }
// Turns a field name constant into the QString that field() takes, reading it as UTF-8.
QString nc(const char *campo) { return QString::fromUtf8(campo); }

TEST(ReducoesTest, CooFinalEZerosAEsquerda)
{
    // The last COO of the day is the one just before the reduction's own: 000123 gives 000122,
    // with the six-digit width kept.
    EXPECT_EQ(CooFinalDoDia(QStringLiteral("000123")), QStringLiteral("000122"));
    // Zero has no predecessor and stays as it is; text that is not a number gives no value at all.
    EXPECT_EQ(CooFinalDoDia(QStringLiteral("000000")), QStringLiteral("000000"));
    EXPECT_FALSE(CooFinalDoDia(QStringLiteral("12A")).has_value());
    EXPECT_EQ(CompletarZeros(QStringLiteral("123"), 6), QStringLiteral("000123"));
    EXPECT_EQ(CompletarZeros(QStringLiteral("7"), 3), QStringLiteral("007"));
    // Empty text is not padded, so a blank field does not turn into "000", and text longer than
    // the width is returned uncut.
    EXPECT_EQ(CompletarZeros(QString(), 3), QString());
    EXPECT_EQ(CompletarZeros(QStringLiteral("1234"), 3), QStringLiteral("1234"));
}

TEST(ReducoesTest, IcmsDaLinhaEModelos)
{
    EXPECT_EQ(IcmsDaLinha(reais(1000), 18), reais(180));
    // 7% of 333,33 is 23,3331, which is rounded to 23,33.
    EXPECT_EQ(IcmsDaLinha(reais(333.33), 7), reais(23.33));
    for (const char *m : {"2B", "2C", "2D"})
        EXPECT_TRUE(ModeloReducaoValido(QString::fromLatin1(m))) << m;
    EXPECT_FALSE(ModeloReducaoValido(QStringLiteral("2E")));
}

TEST(ReducoesTest, TotaisConferemEmCentavos)
{
    // The day's movement, 1150,25 - 1000,00 = 150,25, must equal the sum of the partial totals,
    // 100,00 + 50,25.
    const auto ok = ConferirTotais(reais(1000), reais(1150.25), {reais(100), reais(50.25)});
    EXPECT_TRUE(ok.confere());
    EXPECT_EQ(MensagemConferencia(ok), QStringLiteral("Os totais conferem."));
    // Muitas parcelas de 0,10 somam exatamente (em ponto flutuante não somariam).
    std::vector<std::optional<Currency>> dez(1000, reais(0.10));
    // A partial total with no value counts as zero, so the thousand parcels of 0,10 must still add
    // up to exactly 100,00.
    dez.push_back(std::nullopt);
    EXPECT_TRUE(ConferirTotais(reais(0), reais(100), dez).confere());
    // Here the movement is 150,00 against a sum of 150,25; a difference of 25 centavos is enough
    // to refuse.
    const auto nao = ConferirTotais(reais(1000), reais(1150), {reais(100), reais(50.25)});
    EXPECT_FALSE(nao.confere());
    // Amounts are right-aligned in 15 columns so that they line up in the message; changing the
    // width changes the expected text.
    const auto d15 = [](const char *v) { return QString::fromLatin1(v).rightJustified(15, u' '); };
    EXPECT_EQ(MensagemConferencia(nao),
              QStringLiteral("Os totais NÃO conferem.\n\nAPURAÇÃO:\n\nValor do Grande Total no final do dia: ")
                  + d15("1150,00") + QStringLiteral(" -\nValor do Grande Total no ínicio do dia: ") + d15("1000,00")
                  + QStringLiteral("\nResultado:                                     ") + d15("150,00")
                  + QStringLiteral("\n\n\nSoma do Valor Acum. Totaliz. Parcial:  ") + d15("150,25") + u'\n');
}

TEST(ReducoesTest, MesDaExclusao)
{
    // The length is checked apart from the range: "3" would be a valid month but is refused for
    // having one digit, while "00" and "13" fall just outside the limits. No value means the month
    // is accepted.
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("3")), QStringLiteral("O mês deve ser informado com dois dígitos."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("13")), QStringLiteral("O mês deve estar compreendido entre 01 e 12."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("00")), QStringLiteral("O mês deve estar compreendido entre 01 e 12."));
    EXPECT_FALSE(RecusaMesExclusao(QStringLiteral("03")).has_value());
}

// Fixture over the module's real tables: ECFM holds the reductions, and ECFA and ECFT hold the
// rows that depend on them.
class ReducoesDadosTest : public ModuloTeste {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because dm2 is used on the next line.
        ModuloTeste::SetUp();
        abrir({&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT});
    }
    // Adds one reduction with two analytic rows and one partial totalizer. The reduction is posted
    // first because the dependent rows get no date or machine here; they rely on the current ECFM
    // row. A failed assertion leaves only this helper, not the test that called it.
    void reducao(const QDate &dia, const char *maquina, const char *modelo = "2D")
    {
        ASSERT_TRUE(dm2->TbECFM.insert().ok());
        dm2->TbECFM.field(nc(c::DtEmissao)).setAsDate(dia);
        dm2->TbECFM.field(nc(c::NumrMaqn)).setAsString(QString::fromLatin1(maquina));
        dm2->TbECFM.field(nc(c::ModDocmFiscal)).setAsString(QString::fromLatin1(modelo));
        ASSERT_TRUE(dm2->TbECFM.post().ok()) << dm2->TbECFM.lastError().text().toStdString();
        // One row has 100,00 and the other zero: the first gives the conference its sum, and the
        // second is what ExcluirAnaliticosZerados has to remove.
        for (const auto &[situacao, valor] : {std::pair{"0", 100.0}, std::pair{"5", 0.0}}) {
            ASSERT_TRUE(dm2->TbECFA.insert().ok());
            dm2->TbECFA.field(nc(c::StucTrib)).setAsString(QString::fromLatin1(situacao));
            dm2->TbECFA.field(nc(c::VlrAcumTotalizParcial)).setAsFloat(valor);
            ASSERT_TRUE(dm2->TbECFA.post().ok()) << dm2->TbECFA.lastError().text().toStdString();
        }
        ASSERT_TRUE(dm2->TbECFT.insert().ok());
        dm2->TbECFT.field(nc(c::Cod_Tot_Par)).setAsString(QStringLiteral("T1800"));
        ASSERT_TRUE(dm2->TbECFT.post().ok()) << dm2->TbECFT.lastError().text().toStdString();
    }
    // Counts through a second Table opened on the same file, with no link to a current reduction,
    // so the result covers the whole file and not just the rows of the reduction dm2 is on.
    qint64 linhasNoArquivo(const platform::db::Table &t)
    {
        platform::db::Table outro(&amb.sessao);
        outro.setDatabaseName(t.databaseName());
        outro.setTableName(t.tableName());
        EXPECT_TRUE(outro.open().ok());
        return outro.recordCount();
    }
};

TEST_F(ReducoesDadosTest, ExcluirMesLevaAnaliticosETotalizadores)
{
    reducao(QDate(2010, 3, 1), "001");
    reducao(QDate(2010, 3, 2), "001");
    reducao(QDate(2010, 4, 1), "001");
    // Confirms one totalizer per reduction before deleting, so that the final count of 1 proves a
    // removal.
    ASSERT_EQ(linhasNoArquivo(dm2->TbECFT), 3);
    auto r = ExcluirReducoesDoMes(dm2->TbECFM, 3);
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // The result counts reductions only, the two of March, and not the dependent rows removed with
    // them.
    EXPECT_EQ(*r, 2);
    EXPECT_EQ(linhasNoArquivo(dm2->TbECFM), 1);
    // Six analytic rows existed, two per reduction; the two left belong to April.
    EXPECT_EQ(linhasNoArquivo(dm2->TbECFA), 2);
    // Os totalizadores saem com a redução: uma nova redução do mesmo dia não os herda.
    EXPECT_EQ(linhasNoArquivo(dm2->TbECFT), 1);
}

TEST_F(ReducoesDadosTest, ReducaoRepetidaModeloInvalidoEZerados)
{
    reducao(QDate(2010, 3, 1), "001");
    reducao(QDate(2010, 3, 2), "001", "XX");
    auto existe = ReducaoExiste(dm2->TbECFM, QDate(2010, 3, 1), QStringLiteral("001"));
    ASSERT_TRUE(existe);
    EXPECT_TRUE(*existe);
    // Same day but another machine: a reduction is identified by the pair, so this one does not
    // exist yet.
    auto outra = ReducaoExiste(dm2->TbECFM, QDate(2010, 3, 1), QStringLiteral("002"));
    ASSERT_TRUE(outra);
    EXPECT_FALSE(*outra);
    auto invalido = ProcurarModeloInvalido(dm2->TbECFM);
    ASSERT_TRUE(invalido);
    EXPECT_TRUE(*invalido);
    // The search leaves the table on the offending reduction, so the caller can show it to the
    // user.
    EXPECT_EQ(dm2->TbECFM.field(nc(c::DtEmissao)).asDate(), QDate(2010, 3, 2));
    auto zerados = ExcluirAnaliticosZerados(dm2->TbECFA);
    ASSERT_TRUE(zerados);
    // One zeroed row from each of the two reductions: the cleaning goes beyond the current one and
    // leaves two of the four rows.
    EXPECT_EQ(*zerados, 2);
    EXPECT_EQ(linhasNoArquivo(dm2->TbECFA), 2);
}

TEST_F(ReducoesDadosTest, ConferenciaDaReducaoAtual)
{
    reducao(QDate(2010, 3, 1), "001");
    // The helper leaves the new reduction as the current row, so the grand totals are written to
    // it without searching.
    ASSERT_TRUE(dm2->TbECFM.edit().ok());
    dm2->TbECFM.field(nc(c::VlrGrndTotalInicDia)).setAsFloat(1000);
    dm2->TbECFM.field(nc(c::VlrGrndTotalFinDia)).setAsFloat(1100);
    ASSERT_TRUE(dm2->TbECFM.post().ok());
    auto r = ConferirTotaisReducao(dm2->TbECFM, dm2->TbECFA);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->confere());
    // 1100,00 - 1000,00 = 100,00 matches the rows of this reduction, 100,00 + 0,00.
    EXPECT_EQ(r->soma, reais(100));
}

} // namespace
} // namespace fiscal::testes
