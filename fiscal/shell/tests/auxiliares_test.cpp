// Os ajudantes da janela principal sobre uma tabela: a conversão do campo de
// descrição nas linhas que o chamador pede, o texto das linhas de uma grade e o
// contato do suporte do rodapé.
#include "fiscal/shell/auxiliares.h"

#include "platform/db/tests/dbfixture.h"
#include "platform/errors/abort.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::shell;
using namespace platform::db;
using namespace platform::db::fixtures;
using comum::OpcaoConversao;

// Each test gets a fresh HISTORIC.DB with four rows. Two descriptions are in capitals with accents
// and two are in lower case, so a conversion to initials or to capitals has something to change.
// The open table is shared through m_tabela, and its current row and edit state carry from one
// step of a test to the next.
class AuxiliaresTest : public DbFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because create and openTable below work on what it
        // prepares.
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("NumSeq", FieldKind::AutoIncrement), text("CodHist", 4), text("Descricao", 82)};
        def.indexes = {primary("NumSeq")};
        create("HISTORIC.DB", def);
        m_tabela = openTable("HISTORIC.DB");
        // The order of insertion matters: the tests reach a row by counting next() calls from
        // first(). NumSeq is not given, since it is an auto-increment field.
        for (const char *d : {"JOSÉ DA SILVA E FILHOS S/A", "ÁGUA-MARINHA LTDA", "compra de mercadorias",
                              "venda a prazo"})
            add(*m_tabela, {{"CodHist", "0010"}, {"Descricao", d}});
    }

    // Walks the whole table and leaves the cursor at the end, so a test must check the current row
    // and the edit state, and post a pending edit, before it calls this. It uses EXPECT because
    // the ASSERT macros need a function that returns void.
    QStringList descricoes()
    {
        QStringList d;
        EXPECT_TRUE(m_tabela->first());
        while (!m_tabela->eof()) {
            d << m_tabela->field(QStringLiteral("Descricao")).asString();
            EXPECT_TRUE(m_tabela->next());
        }
        return d;
    }

    // Stands for a user who picks this option at once. An empty optional would mean a cancelled
    // choice.
    static EscolhaConversao escolha(OpcaoConversao opcao)
    {
        return [opcao] { return std::optional<OpcaoConversao>(opcao); };
    }

    std::unique_ptr<Table> m_tabela;
};

// The quantity counts the current row: 2 from the first row converts rows 1 and 2 and leaves rows
// 3 and 4 in lower case.
TEST_F(AuxiliaresTest, ConverteALinhaAtualEAsSeguintesAteAQuantidade)
{
    ASSERT_TRUE(m_tabela->first());
    ASSERT_TRUE(ConverteString(*m_tabela, QStringLiteral("Descricao"), 2, escolha(OpcaoConversao::IniciaisMaiusculas)));
    // A última convertida fica atual e em edição, para quem chamou gravar.
    EXPECT_EQ(m_tabela->field(QStringLiteral("Descricao")).asString(), QStringLiteral("Água-Marinha Ltda"));
    EXPECT_TRUE(m_tabela->isEditing());
    // This single post stores row 2. Row 1 must already have been stored when the conversion moved
    // on.
    ASSERT_TRUE(m_tabela->post());
    // The connectives "da" and "e" stay in lower case, while the letters after a slash or a hyphen
    // become capitals, as in S/A and Água-Marinha.
    EXPECT_EQ(descricoes(), (QStringList{QStringLiteral("José da Silva e Filhos S/A"), QStringLiteral("Água-Marinha Ltda"),
                                         QStringLiteral("compra de mercadorias"), QStringLiteral("venda a prazo")}));
}

TEST_F(AuxiliaresTest, ParaNoFimDaTabelaEDeixaSemEdicaoALinhaQueNaoMudou)
{
    ASSERT_TRUE(m_tabela->first());
    ASSERT_TRUE(m_tabela->next());
    ASSERT_TRUE(m_tabela->next());
    // The cursor is on row 3, so just two of the 50 rows asked for exist. Running out of rows
    // still counts as success, and the last row is left in edit for the post below.
    ASSERT_TRUE(ConverteString(*m_tabela, QStringLiteral("Descricao"), 50, escolha(OpcaoConversao::TudoMaiusculo)));
    ASSERT_TRUE(m_tabela->post());
    EXPECT_EQ(descricoes().mid(2), (QStringList{QStringLiteral("COMPRA DE MERCADORIAS"), QStringLiteral("VENDA A PRAZO")}));

    // Uma linha que já está como a opção pede não entra em edição.
    ASSERT_TRUE(m_tabela->last());
    ASSERT_TRUE(ConverteString(*m_tabela, QStringLiteral("Descricao"), 1, escolha(OpcaoConversao::TudoMaiusculo)));
    EXPECT_FALSE(m_tabela->isEditing());
}

TEST_F(AuxiliaresTest, SemLinhasQuantidadeZeroOuCanceladaNadaMuda)
{
    bool perguntou = false;
    // Records whether the question was asked at all, then answers with an empty optional, which is
    // a cancellation.
    const EscolhaConversao cancela = [&] {
        perguntou = true;
        return std::optional<OpcaoConversao>();
    };
    ASSERT_TRUE(m_tabela->first());
    // A quantity of zero stops before the question, with a silent abort.
    auto s = ConverteString(*m_tabela, QStringLiteral("Descricao"), 0, cancela);
    EXPECT_TRUE(!s && platform::ui::isSilentAbort(s.error()));
    EXPECT_FALSE(perguntou);

    // Here there are rows to convert, so the question is asked, and the cancellation must come
    // before any row enters edit.
    s = ConverteString(*m_tabela, QStringLiteral("Descricao"), 3, cancela);
    EXPECT_TRUE(!s && platform::ui::isSilentAbort(s.error()));
    EXPECT_TRUE(perguntou);
    EXPECT_FALSE(m_tabela->isEditing());
    EXPECT_EQ(descricoes().first(), QStringLiteral("JOSÉ DA SILVA E FILHOS S/A"));

    // A table with the field but no rows, built and opened in place.
    auto vazia = [&] {
        TableDef def;
        def.fields = {text("Descricao", 82)};
        create("VAZIA.DB", def);
        return openTable("VAZIA.DB");
    }();
    // The cancelled case above left the flag true, so it is cleared before checking that an empty
    // table asks nothing.
    perguntou = false;
    s = ConverteString(*vazia, QStringLiteral("Descricao"), 3, cancela);
    EXPECT_TRUE(!s && platform::ui::isSilentAbort(s.error()));
    EXPECT_FALSE(perguntou);
}

TEST_F(AuxiliaresTest, TextoDaGradeNaOrdemDasColunasVoltandoALinhaDeAntes)
{
    ASSERT_TRUE(m_tabela->first());
    // Starts on the second row to show that the text still covers the table from its first row and
    // that the cursor comes back here.
    ASSERT_TRUE(m_tabela->next());
    // The columns are asked for in the reverse of their order in the table. Tabs separate them,
    // and each row ends in CR LF, the last one included.
    const auto texto = TextoLinhasGrade(*m_tabela, {QStringLiteral("Descricao"), QStringLiteral("CodHist")});
    ASSERT_TRUE(texto);
    EXPECT_EQ(*texto, QStringLiteral("JOSÉ DA SILVA E FILHOS S/A\t0010\r\nÁGUA-MARINHA LTDA\t0010\r\n"
                                     "compra de mercadorias\t0010\r\nvenda a prazo\t0010\r\n"));
    EXPECT_EQ(m_tabela->field(QStringLiteral("Descricao")).asString(), QStringLiteral("ÁGUA-MARINHA LTDA"));
    // The controls must be enabled again on return, or a grid bound to the table would stop
    // following it.
    EXPECT_FALSE(m_tabela->controlsDisabled());
}

TEST(ContatoSuporteTest, CidadeDepoisEstadoDepoisGeralDepoisOOrientador)
{
    const QHash<QString, QString> contatos = {{QStringLiteral("SP/CAMPINAS"), QStringLiteral("Campinas: (19) suporte")},
                                              {QStringLiteral("SP"), QStringLiteral("São Paulo: suporte")},
                                              {QStringLiteral("Geral"), QStringLiteral("Central de suporte")}};
    // A missing key gives an empty string, which is what sends the search on to the next, more
    // general key.
    const auto contato = [&](const QString &nome) { return contatos.value(nome); };
    // The key is state/city in capitals, so "Campinas" has to be raised to match "SP/CAMPINAS".
    EXPECT_EQ(TextoContatoSuporte(QStringLiteral("SP"), QStringLiteral("Campinas"), contato),
              QStringLiteral("Campinas: (19) suporte"));
    // Neither the lower case "sp" nor the unknown city stops the search: there is no entry for
    // Santos, so the one for the state answers.
    EXPECT_EQ(TextoContatoSuporte(QStringLiteral("sp"), QStringLiteral("Santos"), contato),
              QStringLiteral("São Paulo: suporte"));
    EXPECT_EQ(TextoContatoSuporte(QStringLiteral("MG"), QStringLiteral("Uberaba"), contato),
              QStringLiteral("Central de suporte"));
    // With every lookup empty the text must still tell the user something, here by mentioning
    // Ctrl+O.
    const QString semNada = TextoContatoSuporte(QStringLiteral("MG"), {}, [](const QString &) { return QString(); });
    EXPECT_NE(semNada, QStringLiteral("- - -"));
    EXPECT_TRUE(semNada.contains(QStringLiteral("Ctrl+O")));
}

} // namespace
