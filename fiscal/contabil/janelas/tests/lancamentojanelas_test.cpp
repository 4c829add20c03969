// A janela das linhas de um lote no vídeo fora da tela: o caminho pelas linhas do
// código de contabilização ("Faltam 2 lançamentos", "Último lançamento") e a proposta
// do crédito que equilibra o lote.
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/testapplication.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

// As caches da configuração de fontes vivem até o fim do programa; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::janelas {
namespace {

class LinhasDoLote : public contabil::testes::DiarioTeste {
protected:
    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
    }
    static void valor(platform::ui::DbLineEdit *campo, const char *texto)
    {
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, QString::fromLatin1(texto));
    }
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(LinhasDoLote, CaminhaPelasLinhasDoCodigoDeContabilizacao)
{
    lote(QDate(2010, 3, 15));
    ASSERT_TRUE(dm2->LotD.edit().ok());
    TLancaContasDiario janela(nullptr, ambiente(),
                              {{QStringLiteral("111.001-6"), QStringLiteral("D"), QStringLiteral("Caixa recebido")},
                               {QStringLiteral("411.001-6"), QStringLiteral("C"), QString()},
                               {QStringLiteral("111.002-4"), QStringLiteral("C"), QString()}});
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("CodCta")).asString(), QStringLiteral("111.001-6"));
    EXPECT_TRUE(janela.Debito()->isChecked());
    EXPECT_EQ(janela.Instrucao()->text(), QStringLiteral("Caixa recebido  (Atalho p/ pesquisa: Tecla F2)"));
    valor(janela.ValorDeb(), "100,00");
    ASSERT_TRUE(janela.LancarClick().ok());
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("CodCta")).asString(), QStringLiteral("411.001-6"));
    EXPECT_TRUE(janela.Credito()->isChecked());
    EXPECT_EQ(janela.Restantes()->text(), QStringLiteral("Faltam 2 lançamentos"));
    janela.EscolherLado(false);
    // O crédito proposto equilibra o débito já lançado.
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("ValorCred")).asFloat(), 100.0);
    valor(janela.ValorCred(), "60,00");
    ASSERT_TRUE(janela.LancarClick().ok());
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("CodCta")).asString(), QStringLiteral("111.002-4"));
    EXPECT_EQ(janela.Restantes()->text(), QStringLiteral("Último lançamento"));
    janela.EscolherLado(false);
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("ValorCred")).asFloat(), 40.0);
    ASSERT_TRUE(janela.LancarClick().ok());
    EXPECT_TRUE(janela.Debito()->isChecked());
    EXPECT_TRUE(janela.Restantes()->isHidden());
    EXPECT_EQ(janela.Instrucao()->text(), QStringLiteral("Conta Contábil  (Atalho p/ pesquisa: Tecla F2)"));
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("TotalDebitos")).asFloat(), 100.0);
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("TotalCreditos")).asFloat(), 100.0);
    EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("CORRETO"));
    janela.reject();
    EXPECT_EQ(dm2->Diario.recordCount(), 3);
}

TEST_F(LinhasDoLote, LinhaDeContaSinteticaOuSemValorNaoEGravada)
{
    lote(QDate(2010, 3, 15));
    ASSERT_TRUE(dm2->LotD.edit().ok());
    TLancaContasDiario janela(nullptr, ambiente(), {});
    ASSERT_TRUE(dm2->Diario.edit().ok());
    dm2->Diario.field(QStringLiteral("CodCta")).setAsString(QStringLiteral("100.000-7"));
    caixas.press(platform::ui::Button::Ok).press(platform::ui::Button::Ok);
    ASSERT_TRUE(janela.LancarClick().ok());
    dm2->Diario.field(QStringLiteral("CodCta")).setAsString(QStringLiteral("111.001-6"));
    ASSERT_TRUE(janela.OkClick().ok());
    EXPECT_EQ(caixas.texts(), (QStringList{QStringLiteral("Conta não encontrada"),
                                           QStringLiteral("Valor do débito não informado.")}));
    janela.reject();
    EXPECT_EQ(dm2->Diario.recordCount(), 0);
}

} // namespace
} // namespace fiscal::janelas
