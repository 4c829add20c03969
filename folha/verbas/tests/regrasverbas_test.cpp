// O código único do cadastro de verbas: uma verba nova com o código de outra não é
// gravada; a própria verba, gravada de novo, e um código novo são.
#include "folha/dados/tests/ambientedados.h"
#include "folha/verbas/regrasverbas.h"

using namespace folha::dados;
namespace campos = folha::campos;

namespace {

class RegrasVerbasTest : public testes::AmbienteDados {
protected:
    void novaVerba(const QString &codigo, const QString &descricao, bool aceita = true)
    {
        if (!dm2->Verbas.isActive())
            ASSERT_TRUE(dm2->Verbas.open().ok());
        ASSERT_TRUE(dm2->Verbas.append().ok());
        dm2->Verbas.field(campos::Codigo_SemAcento).setAsString(codigo);
        dm2->Verbas.field(campos::Descricao).setAsString(descricao);
        EXPECT_EQ(dm2->Verbas.post().ok(), aceita) << codigo.toStdString();
    }
};

TEST_F(RegrasVerbasTest, CodigoRepetidoNaoEGravado)
{
    folha::verbas::InstalarCodigoUnicoVerba(*dm2, ui);
    novaVerba(QStringLiteral("0001"), QStringLiteral("SALÁRIO"));
    novaVerba(QStringLiteral("0002"), QStringLiteral("HORAS EXTRAS"));
    EXPECT_TRUE(ui.mensagens().isEmpty());

    novaVerba(QStringLiteral("0001"), QStringLiteral("OUTRO SALÁRIO"), false);
    EXPECT_EQ(ui.mensagens(), QStringList{folha::verbas::MensagemCodigoJaExistente()});
    ASSERT_TRUE(dm2->Verbas.cancel().ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0001")), 1);

    // A própria verba gravada de novo não é repetida; nem um código livre.
    ui.esquecer();
    ASSERT_TRUE(dm2->Verbas.locate(campos::Codigo_SemAcento, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(dm2->Verbas.edit().ok());
    dm2->Verbas.field(campos::Descricao).setAsString(QStringLiteral("SALÁRIO BASE"));
    EXPECT_TRUE(dm2->Verbas.post().ok());
    // Trocar o código de uma verba existente para o de outra também é recusado.
    ASSERT_TRUE(dm2->Verbas.edit().ok());
    dm2->Verbas.field(campos::Codigo_SemAcento).setAsString(QStringLiteral("0002"));
    EXPECT_FALSE(dm2->Verbas.post().ok());
    ASSERT_TRUE(dm2->Verbas.cancel().ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0002")), 1);
    // As regras que o módulo já tinha continuam: o percentual vazio vira "0".
    novaVerba(QStringLiteral("0003"), QStringLiteral("FALTAS"));
    EXPECT_EQ(dm2->Verbas.field(campos::Percentual_Informacoes).asString(), QStringLiteral("000,00"));
}

TEST(RegrasVerbasCodigoTest, QuatroCaracteres)
{
    EXPECT_FALSE(folha::verbas::CodigoVerbaTemQuatroCaracteres(QStringLiteral("001")));
    EXPECT_TRUE(folha::verbas::CodigoVerbaTemQuatroCaracteres(QStringLiteral("0001")));
    EXPECT_FALSE(folha::verbas::CodigoVerbaTemQuatroCaracteres(QStringLiteral("00001")));
}

} // namespace
