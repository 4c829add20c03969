// O código da empresa: formato, procura de repetição (também de outra estação e sem
// distinção de maiúsculas) e a recusa na gravação, qualquer que seja o caminho.
#include "fiscal/cadastros/codigoempresa.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"

using namespace fiscal::cadastros;

namespace {

// Tests the company code in three layers: the format check by itself, the texts shown to the user,
// and the search for duplicates together with the rule that runs when a row is posted. The format
// cases come from a parameter table. The rest share a fixture with two datasets, one being edited
// and one used for the search, and gather each notice in a list. A refused post is thus checked on
// two sides: the status it returns and the notices it raised.
struct CasoFormato {
    const char *nome;
    const char *codigo;
    SituacaoCodigo esperada;
};

class FormatoCodigoTest : public testing::TestWithParam<CasoFormato> {};

TEST_P(FormatoCodigoTest, ConfereTamanhoECaracteres)
{
    // Decoding as UTF-8 matters for the accented case: "ção1" is six bytes but four characters, so
    // it passes the length check and fails on its characters.
    EXPECT_EQ(ConferirFormatoCodigo(QString::fromUtf8(GetParam().codigo)), GetParam().esperada);
}

// The invalid-character cases all have four characters, so that only their content can cause the
// refusal. The name of each case becomes part of the test name, where GoogleTest accepts no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Codigos, FormatoCodigoTest,
                         testing::Values(CasoFormato{"Algarismos", "0001", SituacaoCodigo::Valido},
                                         CasoFormato{"Letras", "AbC9", SituacaoCodigo::Valido},
                                         CasoFormato{"DoisCaracteres", "01", SituacaoCodigo::TamanhoErrado},
                                         CasoFormato{"Vazio", "", SituacaoCodigo::TamanhoErrado},
                                         CasoFormato{"Cinco", "00001", SituacaoCodigo::TamanhoErrado},
                                         CasoFormato{"Espaco", "01 2", SituacaoCodigo::CaracteresInvalidos},
                                         CasoFormato{"Barra", "../a", SituacaoCodigo::CaracteresInvalidos},
                                         CasoFormato{"Acento", "ção1", SituacaoCodigo::CaracteresInvalidos}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(MensagemCodigoTest, TextosComoOCadastroMostra)
{
    EXPECT_EQ(MensagemSituacaoCodigo(SituacaoCodigo::TamanhoErrado),
              QStringLiteral("       Este código deve ter 4 caracteres.       "));
    EXPECT_EQ(MensagemCodigoJaExistente(), QStringLiteral("       Código já existente.       "));
    EXPECT_TRUE(MensagemSituacaoCodigo(SituacaoCodigo::Valido).isEmpty());
}

class CodigoRepetidoTest : public TabelaEmpresasTeste {
protected:
    // The base SetUp must run first, because the rule is installed on the datasets it prepares.
    // The rule's callback stores its messages in avisos, so tests can assert on them without a
    // window.
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        InstalarConsistenciaCodigo(*empresas, *codigos, [this](const QString &m) { avisos << m; });
    }
    QStringList avisos;
};

// The lookup goes through codigos while the row was written through empresas, as if another
// workstation had saved it. The search for "0002" shows that a positive answer is not given for
// just any code.
TEST_F(CodigoRepetidoTest, AchaCodigoGravadoDepoisQueOConjuntoAbriu)
{
    incluir("0001", "Alfa");
    // O segundo conjunto foi aberto antes da gravação: é reaberto antes de procurar.
    const auto existe = CodigoJaExiste(*codigos, QStringLiteral("0001"), std::nullopt);
    ASSERT_TRUE(existe.ok());
    EXPECT_TRUE(*existe);
    const auto outro = CodigoJaExiste(*codigos, QStringLiteral("0002"), std::nullopt);
    ASSERT_TRUE(outro.ok());
    EXPECT_FALSE(*outro);
}

TEST_F(CodigoRepetidoTest, MaiusculasNaoDistinguemCodigos)
{
    incluir("AB01", "Alfa");
    const auto existe = CodigoJaExiste(*codigos, QStringLiteral("ab01"), std::nullopt);
    ASSERT_TRUE(existe.ok());
    EXPECT_TRUE(*existe);
}

// Posts straight through the dataset, without calling CodigoJaExiste, to prove that the rule holds
// whichever path leads to the save.
TEST_F(CodigoRepetidoTest, GravacaoDiretaDeCodigoRepetidoERecusada)
{
    incluir("0001", "Alfa");
    ASSERT_TRUE(empresas->append().ok());
    empresas->field(QStringLiteral("Código")).setAsString(QStringLiteral("0001"));
    empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Beta"));
    const platform::Status gravada = empresas->post();
    ASSERT_FALSE(gravada.ok());
    // The error is of the silent kind because the user has already been told through the callback;
    // the list must hold exactly that one notice.
    EXPECT_TRUE(platform::db::isSilentAbort(gravada.error()));
    EXPECT_EQ(avisos, QStringList{MensagemCodigoJaExistente()});
    // A refused post leaves the row in insertion, so the user can correct the code. Cancelling
    // then discards it, and only the first company remains.
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Insert);
    ASSERT_TRUE(empresas->cancel().ok());
    EXPECT_EQ(empresas->recordCount(), 1);
}

// The code is unchanged and already in the table, so this fails if the search counts the company's
// own row as a duplicate.
TEST_F(CodigoRepetidoTest, AlterarOutrosCamposDaPropriaEmpresaPassa)
{
    incluir("0001", "Alfa");
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Alfa Ltda"));
    EXPECT_TRUE(empresas->post().ok());
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(CodigoRepetidoTest, TrocarParaCodigoDeOutraEmpresaERecusado)
{
    incluir("0001", "Alfa");
    incluir("0002", "Beta");
    // The edit relies on the last company included, "0002", being the current row; changing it to
    // "0001" is what creates the clash.
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Código")).setAsString(QStringLiteral("0001"));
    EXPECT_FALSE(empresas->post().ok());
    EXPECT_EQ(avisos, QStringList{MensagemCodigoJaExistente()});
}

// Two characters are too few, so the rule refuses on format, and the single notice shows that no
// duplicate message is added.
TEST_F(CodigoRepetidoTest, CodigoMalFormadoERecusadoNaGravacao)
{
    ASSERT_TRUE(empresas->append().ok());
    empresas->field(QStringLiteral("Código")).setAsString(QStringLiteral("01"));
    EXPECT_FALSE(empresas->post().ok());
    EXPECT_EQ(avisos, QStringList{MensagemCodigoQuatroCaracteres()});
}

TEST_F(CodigoRepetidoTest, RegraAnteriorRodaPrimeiro)
{
    // Assigning here replaces the rule that SetUp installed. The second installation then has to
    // keep this handler and call it before its own check.
    auto *regra = &empresas->events().beforePost;
    int chamadas = 0;
    *regra = [&](platform::db::Dataset &) -> platform::Status {
        ++chamadas;
        return platform::makeError(QStringLiteral("O campo código é de preenchimento obrigatório."));
    };
    InstalarConsistenciaCodigo(*empresas, *codigos, [this](const QString &m) { avisos << m; });
    ASSERT_TRUE(empresas->append().ok());
    const platform::Status gravada = empresas->post();
    ASSERT_FALSE(gravada.ok());
    // The earlier rule's error must come back unchanged. The empty avisos shows that the code
    // check did not go on to complain about the blank code as well.
    EXPECT_EQ(gravada.error().message, QStringLiteral("O campo código é de preenchimento obrigatório."));
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(avisos.isEmpty());
}

} // namespace
