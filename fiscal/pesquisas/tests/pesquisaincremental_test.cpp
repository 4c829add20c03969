/*
 * Checks the incremental search against a real table created in a temporary folder. The fixture
 * writes five accounts and leaves the cursor on the first; the parameterised test then moves it to
 * the last, so a search that must not move can be told apart from one that jumps to the start. A
 * case gives the field, the typed text and the row expected afterwards. One more test needs no
 * table and checks which search kinds accept empty text.
 */
#include "fiscal/pesquisas/pesquisaincremental.h"

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using fiscal::pesquisas::Definicao;
using fiscal::pesquisas::LocalizarInicio;
using fiscal::pesquisas::TipoPesquisaIncremental;

namespace {

class PesquisaIncrementalTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("CodCta"), platform::db::FieldKind::Text, 9},
                      {QStringLiteral("DescrCta"), platform::db::FieldKind::Text, 60}};
        // Only CodCta is indexed, so the cases on DescrCta search a field that has no index in
        // this table.
        def.indexes = {{QString(), {QStringLiteral("CodCta")}, true, true}};
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), QStringLiteral("CONT0001.DB")).create(def).ok());
        contas.setDatabaseName(pasta.path());
        contas.setTableName(QStringLiteral("CONT0001.DB"));
        ASSERT_TRUE(contas.open().ok());
        for (auto [codigo, descricao] : {std::pair{"1", "Ativo"}, std::pair{"11", "Ativo circulante"},
                                         std::pair{"1101", "Caixa"}, std::pair{"2", "Passivo"},
                                         std::pair{"21", "Passivo circulante"}}) {
            ASSERT_TRUE(contas.append().ok());
            contas.field(QStringLiteral("CodCta")).setAsString(QString::fromUtf8(codigo));
            contas.field(QStringLiteral("DescrCta")).setAsString(QString::fromUtf8(descricao));
            ASSERT_TRUE(contas.post().ok());
        }
        ASSERT_TRUE(contas.first().ok());
    }

    QString atual() { return contas.field(QStringLiteral("CodCta")).asString(); }

    // Declaration order matters: members are destroyed in reverse, so the table goes before the
    // session it points to, and the folder is removed last.
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table contas{&sessao};
};

struct CasoBusca {
    const char *nome;
    const char *campo;
    const char *texto;
    bool vazioLocaliza;
    bool achou;
    const char *linhaDepois;
};

class BuscaIncrementalTeste : public PesquisaIncrementalTeste, public testing::WithParamInterface<CasoBusca> {};

TEST_P(BuscaIncrementalTeste, LevaAPrimeiraLinhaQueComecaComOTexto)
{
    ASSERT_TRUE(contas.last().ok());  // parte da última linha: "21"
    const CasoBusca &c = GetParam();
    auto achou = LocalizarInicio(contas, QString::fromUtf8(c.campo), QString::fromUtf8(c.texto), c.vazioLocaliza);
    // Finding nothing is still a success: ok() reports errors, and the value inside tells whether
    // a row was found.
    ASSERT_TRUE(achou.ok());
    EXPECT_EQ(*achou, c.achou);
    EXPECT_EQ(atual(), QString::fromUtf8(c.linhaDepois));
}

// For "110" the row "11" is too short to match, so "1101" is expected. For "pass" both "Passivo"
// and "Passivo circulante" match, and the first of them, code "2", wins.
const CasoBusca kBuscas[] = {
    {"PrefixoDoCodigo", "CodCta", "11", false, true, "11"},
    {"PrefixoMaisLongo", "CodCta", "110", false, true, "1101"},
    {"DescricaoSemDistinguirMaiusculas", "DescrCta", "pass", false, true, "2"},
    {"DescricaoNoMeioNaoAcha", "DescrCta", "circ", false, false, "21"},
    {"NaoAchaNaoMove", "CodCta", "9", false, false, "21"},
    {"VazioNaoFazNada", "CodCta", "", false, false, "21"},
    {"VazioNoPlanoDeContasVaiAoPrimeiro", "CodCta", "", true, true, "1"},
};

INSTANTIATE_TEST_SUITE_P(Casos, BuscaIncrementalTeste, testing::ValuesIn(kBuscas),
                         [](const testing::TestParamInfo<CasoBusca> &info) { return std::string(info.param.nome); });

TEST(DefinicaoIncrementalTeste, SoOPlanoDeContasLocalizaComTextoVazio)
{
    EXPECT_TRUE(Definicao(TipoPesquisaIncremental::PlanoContas).textoVazioLocaliza);
    EXPECT_FALSE(Definicao(TipoPesquisaIncremental::CentroCusto).textoVazioLocaliza);
    EXPECT_FALSE(Definicao(TipoPesquisaIncremental::CCA).textoVazioLocaliza);
    EXPECT_FALSE(Definicao(TipoPesquisaIncremental::ModeloNF).textoVazioLocaliza);
    EXPECT_FALSE(Definicao(TipoPesquisaIncremental::Historico).textoVazioLocaliza);
}

} // namespace
