// A janela das linhas de um lote no vídeo fora da tela: o caminho pelas linhas do
// código de contabilização ("Faltam 2 lançamentos", "Último lançamento") e a proposta
// do crédito que equilibra o lote.
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
    // A primeira linha vem da janela do lote: o que falta só aparece da segunda em diante.
    EXPECT_TRUE(janela.Restantes()->isHidden());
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

// O primeiro campo das linhas: a conta quando o lote tem código de contabilização
// (com linhas no código ou sem), o código reduzido sem código.
TEST_F(LinhasDoLote, PrimeiroCampoPeloCodigoDeContabilizacaoDoLote)
{
    struct Caso {
        const char *cca;
        bool linhasNoCodigo;
        bool naConta;
    };
    for (const Caso &k : {Caso{"", false, false}, Caso{"1", false, true}, Caso{"1", true, true}}) {
        SCOPED_TRACE(std::string(k.cca) + (k.linhasNoCodigo ? " com linhas" : " sem linhas"));
        lote(QDate(2010, 3, 15));
        ASSERT_TRUE(dm2->LotD.edit().ok());
        dm2->LotD.field(QStringLiteral("CCA")).setAsString(QString::fromLatin1(k.cca));
        std::vector<TLancaContasDiario::LinhaCCA> linhas;
        if (k.linhasNoCodigo)
            linhas.push_back({QStringLiteral("111.001-6"), QStringLiteral("D"), QString()});
        TLancaContasDiario janela(nullptr, ambiente(), linhas);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela, windowtest::waitLimitMs()));
        EXPECT_EQ(QApplication::focusWidget(), k.naConta ? static_cast<QWidget *>(janela.Conta()) : janela.Reduzido());
        janela.reject();
        ASSERT_TRUE(dm2->LotD.cancel().ok());
    }
}

TEST_F(LinhasDoLote, PeloTecladoAContaConfereOLadoEOCreditoEquilibraOLote)
{
    // Um lote que já tem D 150 e C 100; a linha nova é digitada só pelo teclado.
    lote(QDate(2010, 3, 15));
    linha("111.001-6", "D", 150);
    linha("411.001-6", "C", 100);
    ASSERT_TRUE(dm2->LotD.edit().ok());
    TLancaContasDiario janela(nullptr, ambiente(), {});
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela, windowtest::waitLimitMs()));
    const auto tab = [](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Tab);
        QApplication::processEvents();
    };
    ASSERT_EQ(QApplication::focusWidget(), janela.Reduzido());
    QTest::keyClicks(janela.Reduzido(), QStringLiteral("10"));
    tab(janela.Reduzido());
    ASSERT_EQ(QApplication::focusWidget(), janela.Conta());
    EXPECT_EQ(texto(dm2->Diario, "CodCta"), QStringLiteral("111.001-6"));
    // Outra conta por cima da que o código reduzido trouxe: a de vendas, credora.
    janela.Conta()->selectAll();
    QTest::keyClicks(janela.Conta(), QStringLiteral("411.001-6"));
    tab(janela.Conta());
    EXPECT_EQ(janela.DescricaoConta()->text(), QStringLiteral("VENDAS"));
    EXPECT_EQ(janela.Reduzido()->text(), QStringLiteral("40")) << "o código reduzido é o da conta da linha";
    EXPECT_TRUE(janela.Credito()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), janela.Credito()) << "da conta o Tab vai ao lado";
    // Ao sair do lado vem o crédito que equilibra o que já foi lançado.
    tab(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), janela.ValorCred());
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("ValorCred")).asFloat(), 50.0);
    EXPECT_FALSE(janela.ValorDeb()->isEnabled());
    // As linhas anteriores, só para ver.
    EXPECT_EQ(janela.Visualizar()->text(), QStringLiteral("&Visualizar lançamentos. anteriores"));
    windowtest::pressKey(&janela, Qt::Key_V);
    EXPECT_TRUE(janela.Anteriores()->isVisible());
    EXPECT_GE(janela.Anteriores()->model()->rowCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), janela.ValorCred()) << "ver as linhas não tira o foco do valor";
    windowtest::pressKey(&janela, Qt::Key_L);
    janela.reject();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 15/03 150/150 CORRETO 3")});
    ASSERT_TRUE(dm2->Diario.last().ok());
    EXPECT_EQ(texto(dm2->Diario, "CodCta") + u' ' + texto(dm2->Diario, "DebCred"), QStringLiteral("411.001-6 C"));
}

} // namespace
} // namespace fiscal::janelas
