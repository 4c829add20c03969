// A cópia da empresa da folha para o cadastro do fiscal: as alíquotas de uma empresa
// do Simples e de uma que não é, a marca de indústria, o código já usado e o código
// que não serve de nome de arquivo, e o fiscal não instalado.
#include "folha/cadastros/copiaempresafiscal.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"
#include "platform/errors/abort.h"

#include <QFile>

using namespace folha::cadastros;
namespace cf = folha::campos;

namespace {

class CopiaFiscalTest : public folha::testes::TabelasFolhaTeste {
protected:
    void SetUp() override
    {
        empresas = tabela("EMPRESAS.DB");
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("fiscal")));
        pastaFiscal = pasta.path() + QStringLiteral("/fiscal");
        tabela("EMPRESA2.DB", pastaFiscal)->close();
        fiscal = std::make_unique<platform::db::Table>(&sessao);
        fiscal->setDatabaseName(pastaFiscal);
        fiscal->setTableName(QStringLiteral("Empresa2.DB"));
        dialogos.confirmar = [this](const QString &t) { return textos << t, true; };
        dialogos.perguntar = [this](const QString &, const QString &, const QString &padrao) -> std::optional<QString> {
            proposto = padrao;
            return resposta;
        };
        dialogos.informar = [this](const QString &t) { textos << t; };
    }
    void empresa(const QString &codigo, const QString &razao, bool simples)
    {
        linha(*empresas, {{cf::Codigo, codigo},
                          {cf::Razao_Social, razao},
                          {cf::Empresa_optante_Simples, simples ? QStringLiteral("True") : QStringLiteral("False")},
                          {cf::CNAE7, QStringLiteral("4711302")},
                          {cf::Capital_Nominal, 1250.5}});
    }
    QString noFiscal(const QString &campo) { return fiscal->field(campo).asString(); }

    std::unique_ptr<platform::db::Table> empresas, fiscal;
    QString pastaFiscal;
    DialogosCopiaFiscal dialogos;
    QStringList textos;
    std::optional<QString> resposta;
    QString proposto;
};

struct CasoIndustria {
    const char *razao;
    bool simples;
    bool ipi;
    const char *tipo;
    const char *aliqSimples;
    const char *aliqPis;
};

class CopiaIndustria : public CopiaFiscalTest, public ::testing::WithParamInterface<CasoIndustria> {};

TEST_P(CopiaIndustria, AliquotasETipoDaEmpresa)
{
    const CasoIndustria &c = GetParam();
    empresa(QStringLiteral("0001"), QString::fromUtf8(c.razao), c.simples);
    const platform::Status s = CopiarEmpresaParaFiscal(*empresas, *fiscal, dialogos);
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    EXPECT_EQ(proposto, QStringLiteral("0001")) << "a caixa propõe o código da folha";
    ASSERT_TRUE(fiscal->isActive());
    ASSERT_TRUE(fiscal->locate(cf::Codigo, {QStringLiteral("0001")}).value());
    EXPECT_EQ(fiscal->field(cf::Contribuinte_do_IPI).asBool(), c.ipi);
    EXPECT_EQ(noFiscal(cf::Tipo_de_empresa), QString::fromUtf8(c.tipo));
    EXPECT_EQ(noFiscal(cf::Aliq_do_Simples), QString::fromUtf8(c.aliqSimples));
    EXPECT_EQ(noFiscal(cf::Aliq_do_PIS), QString::fromUtf8(c.aliqPis));
    EXPECT_EQ(fiscal->field(cf::Optante_pelo_Simples).asBool(), c.simples);
    EXPECT_TRUE(fiscal->field(cf::Contribuinte_do_ICMS).asBool());
    EXPECT_EQ(noFiscal(cf::Razao_Social), QString::fromUtf8(c.razao));
    EXPECT_EQ(noFiscal(cf::NovoCNAE), QStringLiteral("4711302"));
    EXPECT_DOUBLE_EQ(fiscal->field(cf::Capital_Nominal).asFloat(), 1250.5);
    // Os valores fixos do registro do fiscal chegam todos à linha gravada.
    for (const auto &[campo, valor] : {std::pair{cf::Situacao_do_registro_SemAcento, true},
                                       std::pair{cf::Optante_Simples_Estadual, true},
                                       std::pair{cf::Contribuinte_do_ISS, false},
                                       std::pair{cf::Reducao_de_BC_no_ICMS, false},
                                       std::pair{cf::ICMS_Ret_S_Trib, false}}) {
        ASSERT_NE(fiscal->findField(campo), nullptr) << campo.utf8();
        EXPECT_FALSE(fiscal->field(campo).isNull()) << campo.utf8();
        EXPECT_EQ(fiscal->field(campo).asBool(), valor) << campo.utf8();
    }
    EXPECT_EQ(textos.last(), QStringLiteral("Cadastro realizado com sucesso."));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CopiaIndustria,
    ::testing::Values(CasoIndustria{"IND. E COM. DE MOVEIS LTDA", false, true, "3", "0", "0,65"},
                      // Em maiúsculas, o á acentuado também vira Á: é indústria.
                      CasoIndustria{"Fábrica de Móveis", false, true, "3", "0", "0,65"},
                      CasoIndustria{"COMERCIO DE MOVEIS LTDA", false, false, "1", "0", "0,65"},
                      CasoIndustria{"COMERCIO SIMPLES LTDA", true, false, "2", "3,0", "0"},
                      CasoIndustria{"FABRICA SIMPLES LTDA", true, true, "3", "3,0", "0"}));

TEST_F(CopiaFiscalTest, CodigoJaUsadoNoFiscalNaoMudaNada)
{
    empresa(QStringLiteral("0001"), QStringLiteral("ALFA"), false);
    ASSERT_TRUE(CopiarEmpresaParaFiscal(*empresas, *fiscal, dialogos).ok());
    empresa(QStringLiteral("0002"), QStringLiteral("BETA"), false);
    resposta = QStringLiteral("0001");
    const platform::Status s = CopiarEmpresaParaFiscal(*empresas, *fiscal, dialogos);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(s.error()));
    EXPECT_TRUE(textos.last().startsWith(QStringLiteral("A empresa: ALFA\rjá está cadastrada no VornEscrita com este código: ")));
    ASSERT_TRUE(fiscal->open().ok());
    EXPECT_EQ(fiscal->recordCount(), 1);
}

// O código do fiscal dá nome aos arquivos da empresa: um código que não é de quatro
// letras ou algarismos é recusado antes de qualquer gravação.
TEST_F(CopiaFiscalTest, CodigoQueNaoServeDeNomeDeArquivoERecusado)
{
    empresa(QStringLiteral("0001"), QStringLiteral("ALFA"), false);
    for (const QString &codigo : {QStringLiteral("../x"), QStringLiteral("12"), QStringLiteral("0001 ")}) {
        resposta = codigo;
        const platform::Status s = CopiarEmpresaParaFiscal(*empresas, *fiscal, dialogos);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(textos.last(), MensagemCodigoFiscalInvalido());
    }
    ASSERT_TRUE(fiscal->open().ok());
    EXPECT_EQ(fiscal->recordCount(), 0);
}

TEST_F(CopiaFiscalTest, SemOFiscalInstaladoAvisa)
{
    empresa(QStringLiteral("0001"), QStringLiteral("ALFA"), false);
    ASSERT_TRUE(QFile::remove(QDir(pastaFiscal).filePath(QStringLiteral("EMPRESA2.DB"))));
    const platform::Status s = CopiarEmpresaParaFiscal(*empresas, *fiscal, dialogos);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(textos.last(), MensagemFiscalNaoInstalado());
}

TEST(RazaoIndustria, MarcasEmMaiusculas)
{
    EXPECT_TRUE(RazaoSocialDeIndustria(QStringLiteral("ind. de pecas")));
    EXPECT_TRUE(RazaoSocialDeIndustria(QStringLiteral("FÁB. DE GELO")));
    EXPECT_FALSE(RazaoSocialDeIndustria(QStringLiteral("INDUSTRIA SEM PONTO")));
}

} // namespace
