// A cópia da empresa para a folha: a desistência e as recusas não gravam nada em
// lugar nenhum; a cópia grava a linha da folha antes do código na empresa fiscal.
#include "fiscal/cadastros/copiaempresafolha.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"

#include <QDir>

using namespace fiscal::cadastros;

namespace {

class CopiaFolhaTest : public TabelaEmpresasTeste {
protected:
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("folha")));
        pastaFolha = pasta.path() + QStringLiteral("/folha");
        sessao.setAlias(QStringLiteral("JubFolha2"), pastaFolha);
        using platform::db::FieldKind;
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("Código"), FieldKind::Text, 4},
                      {QStringLiteral("Razão Social"), FieldKind::Text, 35},
                      {QStringLiteral("CGC/MF"), FieldKind::Text, 14},
                      {QStringLiteral("CEI/INSS"), FieldKind::Text, 18},
                      {QStringLiteral("Capital Nominal"), FieldKind::Money, 0},
                      {QStringLiteral("CNAE7"), FieldKind::Text, 10},
                      {QStringLiteral("TipodeInscricaoResp"), FieldKind::Text, 1},
                      {QStringLiteral("Percentual de SAT"), FieldKind::Number, 0},
                      {QStringLiteral("Empresa optante Simples"), FieldKind::Logical, 0},
                      {QStringLiteral("CodRecSefip"), FieldKind::Text, 3},
                      {QStringLiteral("CodgEmprVNEF"), FieldKind::Text, 4}};
        platform::db::IndexDef chave;
        chave.primary = chave.unique = true;
        chave.fields = {QStringLiteral("Código")};
        def.indexes = {chave};
        definicaoFolha = def;
        const platform::Status criada =
            platform::db::TableFile(pastaFolha, QStringLiteral("Empresas.DB")).create(def);
        ASSERT_TRUE(criada.ok()) << criada.error().text().toStdString();
        folha = std::make_unique<platform::db::Table>(&sessao);
        folha->setDatabaseName(QStringLiteral("JubFolha2"));
        folha->setTableName(QStringLiteral("Empresas.DB"));

        incluir("0001", "Alfa");
        ASSERT_TRUE(empresas->edit().ok());
        empresas->field(QStringLiteral("CEI/INSS")).setAsString(QStringLiteral("123456789012"));
        empresas->field(QStringLiteral("Capital Nominal")).setAsFloat(1250.5);
        empresas->field(QStringLiteral("NovoCNAE")).setAsString(QStringLiteral("4711302"));
        ASSERT_TRUE(empresas->post().ok());

        dialogos.confirmar = [this](const QString &t) { return textos << t, confirma; };
        dialogos.perguntar = [this](const QString &, const QString &p, const QString &padrao) -> std::optional<QString> {
            textos << p;
            padraoProposto = padrao;
            return resposta;
        };
        dialogos.informar = [this](const QString &t) { textos << t; };
    }

    qint64 linhasFolha()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(QStringLiteral("JubFolha2"));
        t.setTableName(QStringLiteral("Empresas.DB"));
        EXPECT_TRUE(t.open().ok());
        return t.recordCount();
    }

    QString pastaFolha;
    platform::db::TableDef definicaoFolha;
    std::unique_ptr<platform::db::Table> folha;
    DialogosCopiaFolha dialogos;
    QStringList textos;
    bool confirma = true;
    std::optional<QString> resposta = QStringLiteral("0050");
    QString padraoProposto;
};

TEST_F(CopiaFolhaTest, CopiaEDepoisGuardaOCodigoDaFolha)
{
    const platform::Status s = CopiarEmpresaParaFolha(*empresas, *folha, dialogos);
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    EXPECT_EQ(padraoProposto, QStringLiteral("0001"));
    EXPECT_EQ(textos.last(), QStringLiteral("Cadastro realizado com sucesso."));
    EXPECT_EQ(valor("CodEmpresaDP"), QStringLiteral("0050"));
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Browse);
    ASSERT_EQ(linhasFolha(), 1);
    EXPECT_EQ(folha->field(QStringLiteral("Código")).asString(), QStringLiteral("0050"));
    EXPECT_EQ(folha->field(QStringLiteral("Razão Social")).asString(), QStringLiteral("Alfa"));
    // Sem CNPJ e com CEI: tipo de inscrição 2.
    EXPECT_EQ(folha->field(QStringLiteral("TipodeInscricaoResp")).asString(), QStringLiteral("2"));
    EXPECT_EQ(folha->field(QStringLiteral("Capital Nominal")).asFloat(), 1250.5);
    EXPECT_EQ(folha->field(QStringLiteral("CNAE7")).asString(), QStringLiteral("4711302"));
    EXPECT_EQ(folha->field(QStringLiteral("CodRecSefip")).asString(), QStringLiteral("115"));
    EXPECT_EQ(folha->field(QStringLiteral("CodgEmprVNEF")).asString(), QStringLiteral("0001"));
    EXPECT_TRUE(folha->field(QStringLiteral("Empresa optante Simples")).asBool());
    EXPECT_EQ(folha->field(QStringLiteral("Percentual de SAT")).asFloat(), 0.0);
}

// A empresa fiscal que não aceita o código da folha (aqui uma regra de gravação
// que recusa, no lugar do disco que falha) desfaz também a linha já gravada na folha.
TEST_F(CopiaFolhaTest, FalhaAoGuardarOCodigoDesfazALinhaDaFolha)
{
    empresas->events().beforePost = [](platform::db::Dataset &) -> platform::Status {
        return platform::makeError(QStringLiteral("Disco cheio."));
    };
    const platform::Status s = CopiarEmpresaParaFolha(*empresas, *folha, dialogos);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, QStringLiteral("Disco cheio."));
    EXPECT_EQ(linhasFolha(), 0) << "a linha da folha não fica sem o código na empresa fiscal";
    EXPECT_NE(textos.last(), QStringLiteral("Cadastro realizado com sucesso."));
}

struct CasoRecusa {
    const char *nome;
    bool confirma;
    bool cancelaCodigo;
    const char *codigo;
    bool semFolha;
    bool codigoUsado;
    const char *mensagem;  // a última mensagem; "" quando nenhuma além das perguntas
};

void PrintTo(const CasoRecusa &c, std::ostream *os) { *os << c.nome; }

class RecusaCopiaTest : public CopiaFolhaTest, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaCopiaTest, NadaEGravado)
{
    const CasoRecusa &c = GetParam();
    confirma = c.confirma;
    resposta = c.cancelaCodigo ? std::nullopt : std::optional<QString>(QString::fromUtf8(c.codigo));
    if (c.codigoUsado) {
        ASSERT_TRUE(folha->open().ok());
        ASSERT_TRUE(folha->append().ok());
        folha->field(QStringLiteral("Código")).setAsString(QString::fromUtf8(c.codigo));
        folha->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Outra"));
        ASSERT_TRUE(folha->post().ok());
    }
    if (c.semFolha)
        ASSERT_TRUE(platform::db::TableFile(pastaFolha, QStringLiteral("Empresas.DB")).remove().ok());
    const platform::Status s = CopiarEmpresaParaFolha(*empresas, *folha, dialogos);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
    if (*c.mensagem)
        EXPECT_EQ(textos.last(), QString::fromUtf8(c.mensagem));
    EXPECT_TRUE(valor("CodEmpresaDP").isEmpty());
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Browse);
    if (!c.semFolha)
        EXPECT_EQ(linhasFolha(), c.codigoUsado ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaCopiaTest,
    testing::Values(
        CasoRecusa{"CancelaConfirmacao", false, false, "0050", false, false, ""},
        CasoRecusa{"CancelaCodigo", true, true, "", false, false, "Informe o código que será cadastrado:"},
        CasoRecusa{"CodigoCurto", true, false, "50", false, false, "       Este código deve ter 4 caracteres.       "},
        CasoRecusa{"FolhaNaoInstalada", true, false, "0050", true, false, "O VornFolha não está instalado neste computador."},
        CasoRecusa{"CodigoJaUsado", true, false, "0050", false, true,
                   "A empresa: Outra\rjá está cadastrada no VornFolha com este código: \r0050\r\rInforme outro código "
                   "para cadastro."}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
