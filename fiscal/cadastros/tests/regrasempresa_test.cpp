// Regras de campos do cadastro: regime de ICMS e nomes do SPED.
#include "fiscal/cadastros/regrasempresa.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"

using namespace fiscal::cadastros;

namespace {

class RegrasEmpresaTest : public TabelaEmpresasTeste {
protected:
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        incluir("0001", "Alfa Comércio");
        ASSERT_TRUE(empresas->edit().ok());
        empresas->field(QStringLiteral("ICMS fixado p/ período")).setAsFloat(150);
        empresas->field(QStringLiteral("No. Empreg. Produção")).setAsFloat(3);
        empresas->field(QStringLiteral("No. Empreg. Outros")).setAsFloat(2);
        ASSERT_TRUE(empresas->post().ok());
    }
};

TEST_F(RegrasEmpresaTest, RegimeNormalZeraIcmsFixadoSoEmEdicao)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Regime")).setAsString(QStringLiteral("05"));
    ASSERT_TRUE(AoMudarRegime(*empresas, empresas->field(QStringLiteral("Regime")).asString()).ok());
    EXPECT_EQ(valor("ICMS fixado p/ período"), QStringLiteral("0"));
    ASSERT_TRUE(empresas->cancel().ok());
    ASSERT_TRUE(AoMudarRegime(*empresas, empresas->field(QStringLiteral("Regime")).asString()).ok());
    EXPECT_EQ(valor("ICMS fixado p/ período"), QStringLiteral("150"));
}

struct CasoRegime {
    const char *regime;
    bool esvazia;
};

class SairRegimeTest : public RegrasEmpresaTest, public testing::WithParamInterface<CasoRegime> {};

TEST_P(SairRegimeTest, EmpregadosSoFicamNosRegimes01E03)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Regime")).setAsString(QString::fromUtf8(GetParam().regime));
    ASSERT_TRUE(AoSairRegime(*empresas).ok());
    EXPECT_EQ(empresas->field(QStringLiteral("No. Empreg. Produção")).isNull(), GetParam().esvazia);
    EXPECT_EQ(empresas->field(QStringLiteral("No. Empreg. Outros")).isNull(), GetParam().esvazia);
}

INSTANTIATE_TEST_SUITE_P(Regimes, SairRegimeTest,
                         testing::Values(CasoRegime{"01", false}, CasoRegime{"03", false}, CasoRegime{"02", true},
                                         CasoRegime{"05", true}, CasoRegime{"", true}));

TEST_F(RegrasEmpresaTest, NomeSpedCopiadoSoQuandoVazioEEmEdicao)
{
    ASSERT_TRUE(PreencherNomeSped(*empresas, QStringLiteral("RazaoSocial60"), QStringLiteral("Razão Social")).ok());
    EXPECT_TRUE(valor("RazaoSocial60").isEmpty()) << "navegando não muda";
    ASSERT_TRUE(empresas->edit().ok());
    ASSERT_TRUE(PreencherNomeSped(*empresas, QStringLiteral("RazaoSocial60"), QStringLiteral("Razão Social")).ok());
    EXPECT_EQ(valor("RazaoSocial60"), QStringLiteral("Alfa Comércio"));
    empresas->field(QStringLiteral("RazaoSocial60")).setAsString(QStringLiteral("Alfa Comércio Ltda"));
    ASSERT_TRUE(PreencherNomeSped(*empresas, QStringLiteral("RazaoSocial60"), QStringLiteral("Razão Social")).ok());
    EXPECT_EQ(valor("RazaoSocial60"), QStringLiteral("Alfa Comércio Ltda"));
}

TEST(AtividadesImpeditivasTest, ComecaPeloArtigoEVaiAteOItemXIV)
{
    const QString texto = TextoAtividadesImpeditivas();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Art. 17. Não poderão recolher os impostos e contribuições na forma "
                                                "do Simples Nacional a microempresa ou a empresa de pequeno porte:\n\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\nXIV - ")));
}

} // namespace

namespace {

// Os campos em que o ponto vira vírgula e os que ligam a pesquisa do menu de
// contexto: listas diferentes, que um campo pode estar numa e não na outra.
struct CasoCampo {
    const char *nome;
    const char *campo;
    bool teclaDecimal;
    bool codificado;
};

void PrintTo(const CasoCampo &caso, std::ostream *os) { *os << caso.nome; }

class ListasDeCamposTest : public testing::TestWithParam<CasoCampo> {};

TEST_P(ListasDeCamposTest, CadaCampoNaSuaLista)
{
    const QString campo = QString::fromUtf8(GetParam().campo);
    EXPECT_EQ(UsaTeclaDecimal(campo), GetParam().teclaDecimal);
    EXPECT_EQ(CampoCodificado(campo), GetParam().codificado);
}

INSTANTIATE_TEST_SUITE_P(
    Campos, ListasDeCamposTest,
    testing::Values(CasoCampo{"CapitalNominal", "Capital Nominal", true, false},
                    CasoCampo{"AliquotaIrpjComEscolha", "Alíq. do IR", true, true},
                    CasoCampo{"UltimaAliquotaSimplesNacional", "SN_UltmAliq", true, false},
                    CasoCampo{"IcmsFixado", "ICMS fixado p/ período", true, false},
                    CasoCampo{"HonorarioGuardaOPonto", "Vlr. Honorário Contador", false, false},
                    CasoCampo{"AjusteSimplesNacionalGuardaOPonto", "SN_AliqIRPJ", false, false},
                    CasoCampo{"TipoDeGia", "Tipo de Gia", false, true},
                    CasoCampo{"RazaoSocial", "Razão Social", false, true},
                    CasoCampo{"MunicipioSoPeloF2", "COD_MUN", false, false},
                    CasoCampo{"ContaPadraoDoSped", "Sped_Cod_Cta_Padr", false, false}),
    [](const testing::TestParamInfo<CasoCampo> &info) { return std::string(info.param.nome); });

} // namespace
