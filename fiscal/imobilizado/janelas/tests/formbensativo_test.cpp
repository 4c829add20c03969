// A janela dos bens do ativo pelo teclado, sem mostrar caixas (respostas
// roteirizadas): as taxas e o término propostos ao sair dos campos, a taxa de 100%
// recusada, o código de outro bem recusado, o mês inválido e o cálculo de um mês
// seguido da contabilização.
#include "fiscal/imobilizado/janelas/formbensativo.h"

#include "fiscal/contabil/tests/diarioteste.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace fiscal::janelas {
namespace {

namespace c = fiscal::campos;
using platform::text::Currency;
using platform::ui::Button;

class FormBensAtivoTest : public contabil::testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->BensAtivo, &dm2->HistCont});
        janela = std::make_unique<TFormBensAtivo>(
            nullptr, AmbienteBensAtivo{*dm2, amb.preferencias, QStringLiteral("2010"), QStringLiteral("COMERCIO"), {}});
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    void TearDown() override
    {
        if (janela) {
            if (dm2->BensAtivo.isEditing())
                EXPECT_TRUE(dm2->BensAtivo.cancel().ok());
            janela.reset();
        }
        DiarioTeste::TearDown();
    }

    QWidget *controle(const QString &campo) { return janela->Controle(campo); }

    /// Digita `texto` no campo (na aba dele) e sai dele com Tab.
    void digitar(const QString &campo, const QString &texto)
    {
        QWidget *w = controle(campo);
        ASSERT_NE(w, nullptr) << campo.toStdString();
        auto *abas = janela->findChild<QTabWidget *>();
        for (int i = 0; abas && i < abas->count(); ++i)
            if (abas->widget(i)->isAncestorOf(w))
                abas->setCurrentIndex(i);
        w->setFocus();
        QApplication::processEvents();
        static_cast<QLineEdit *>(w)->selectAll();
        QTest::keyClicks(w, texto);
        QTest::keyClick(w, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void novoBem(const QString &codigo)
    {
        ASSERT_TRUE(janela->Navegador()->run(platform::ui::Navigator::Action::Insert).ok());
        QApplication::processEvents();
        digitar(c::CodigoBem, codigo);
    }

    platform::ui::ScriptedDialogs roteiro;
    std::unique_ptr<TFormBensAtivo> janela;
};

TEST_F(FormBensAtivoTest, TaxaAnualPropoeMensalETermino)
{
    novoBem(QStringLiteral("001"));
    digitar(c::DeprLegalDataInicial, QStringLiteral("01012009"));
    digitar(c::DeprLegalTaxaAnual, QStringLiteral("10"));
    platform::db::Dataset &bens = dm2->BensAtivo;
    EXPECT_DOUBLE_EQ(bens.field(c::DeprLegalTaxaMensal).asFloat(), 0.8333);
    EXPECT_EQ(QApplication::focusWidget(), controle(c::DeprLegalTaxaMensal));
    QTest::keyClick(controle(c::DeprLegalTaxaMensal), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(bens.field(c::DeprLegalDataFinal).asDate(), QDate(2018, 12, 30));
    EXPECT_TRUE(roteiro.texts().isEmpty()) << roteiro.texts().join(u'|').toStdString();

    // 100% não serve, e o foco fica na taxa.
    digitar(c::DeprLegalTaxaAnual, QStringLiteral("100"));
    EXPECT_EQ(roteiro.texts(), QStringList{QStringLiteral("O percentual limite é de 100%")});
    EXPECT_EQ(QApplication::focusWidget(), controle(c::DeprLegalTaxaAnual));
}

TEST_F(FormBensAtivoTest, CodigoDeOutroBemRecusadoOProprioNao)
{
    novoBem(QStringLiteral("001"));
    digitar(c::DeprLegalDataInicial, QStringLiteral("01012009"));
    digitar(c::DeprLegalDataFinal, QStringLiteral("01012019"));
    ASSERT_TRUE(janela->Navegador()->run(platform::ui::Navigator::Action::Post).ok());
    novoBem(QStringLiteral("001"));
    EXPECT_EQ(roteiro.texts(), QStringList{QStringLiteral("Já existe outro bem/direito cadastrado com este código.")});
    EXPECT_EQ(QApplication::focusWidget(), controle(c::CodigoBem));
    ASSERT_TRUE(janela->Navegador()->run(platform::ui::Navigator::Action::Cancel).ok());
    roteiro.clearRequests();
    ASSERT_TRUE(dm2->BensAtivo.first().ok());
    digitar(c::CodigoBem, QStringLiteral("001"));
    EXPECT_TRUE(roteiro.texts().isEmpty());
}

TEST_F(FormBensAtivoTest, MesDoCalculoEContabilizacao)
{
    novoBem(QStringLiteral("001"));
    for (const auto &[campo, texto] :
         {std::pair{QString(c::DeprLegalDataInicial), QStringLiteral("01012009")},
          std::pair{QString(c::DeprLegalTaxaAnual), QStringLiteral("10")},
          std::pair{QString(c::DeprLegalTaxaMensal), QStringLiteral("0,8333")},
          std::pair{QString(c::ValorLegalAnterior), QStringLiteral("12000")},
          std::pair{QString(c::ContaBemDireito), QStringLiteral("111.001-6")},
          std::pair{QString(c::ContaRetifAtivoDepr), QStringLiteral("111.002-4")},
          std::pair{QString(c::ContaDepreciacao), QStringLiteral("311.001-6")}})
        digitar(campo, texto);
    roteiro.type(QStringLiteral("13"));
    janela->DeprMensalClick();
    EXPECT_EQ(roteiro.texts().last(), QStringLiteral("Mês inválido."));
    roteiro.type(QStringLiteral("03"));
    janela->DeprMensalClick();
    EXPECT_EQ(dm2->BensAtivo.field(c::VlrDeprLegal03).asCurrency(), Currency::fromUnits(100));
    EXPECT_EQ(TFormBensAtivo::MesLembrado(), QStringLiteral("03"));

    roteiro.clearRequests();
    roteiro.type(QStringLiteral("03")).press(Button::Ok);
    janela->DeprContabilizarClick();
    EXPECT_EQ(roteiro.texts().last(), QStringLiteral("Contabilização realizada com sucesso."));
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 31/03 100/100 CORRETO 2")});
    janela->OK()->click();
    EXPECT_FALSE(dm2->BensAtivo.isEditing());
}

// A depreciação econômica e a incentivada são digitadas e guardadas no bem, embora
// nenhum cálculo as use.
TEST_F(FormBensAtivoTest, DepreciacaoEconomicaEIncentivadaDigitadas)
{
    novoBem(QStringLiteral("001"));
    const struct {
        QString campo, texto;
        QVariant valor;
    } casos[] = {
        {c::DeprEconDataInicial, QStringLiteral("01012009"), QDate(2009, 1, 1)},
        {c::DeprEconTaxaAnual, QStringLiteral("20"), 20.0},
        {c::FatorDeprAcelerEcon, QStringLiteral("1,5"), 1.5},
        {c::ValorEconAnterior, QStringLiteral("8000"), 8000.0},
        {c::VlrDeprEcon03, QStringLiteral("133,33"), 133.33},
        {c::VlrDeprEconDifCorr12, QStringLiteral("2,5"), 2.5},
        {c::DeprIncentDataFinal, QStringLiteral("31122012"), QDate(2012, 12, 31)},
        {c::DeprIncentValorAcumAnt, QStringLiteral("150"), 150.0},
        {c::FatorDeprAcelerIncentLeg, QStringLiteral("2"), 2.0},
        {c::DeprLegalTaxaAcumAnt, QStringLiteral("12,5"), 12.5},
    };
    for (const auto &caso : casos)
        digitar(caso.campo, caso.texto);
    platform::db::Dataset &bens = dm2->BensAtivo;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.campo.toStdString());
        if (caso.valor.typeId() == QMetaType::QDate)
            EXPECT_EQ(bens.field(caso.campo).asDate(), caso.valor.toDate());
        else
            EXPECT_DOUBLE_EQ(bens.field(caso.campo).asFloat(), caso.valor.toDouble());
    }
    EXPECT_TRUE(roteiro.texts().isEmpty()) << roteiro.texts().join(u'|').toStdString();
}

// Alt+N contabiliza a depreciação (pede o mês) e Alt+C cancela o bem e fecha: nenhum
// dos dois digita a letra no campo com o foco.
TEST_F(FormBensAtivoTest, ContabilizarECancelarPorLetrasDiferentes)
{
    novoBem(QStringLiteral("001"));
    digitar(c::DeprLegalDataInicial, QStringLiteral("01012009"));
    digitar(c::DeprLegalDataFinal, QStringLiteral("01012019"));
    ASSERT_TRUE(janela->Navegador()->run(platform::ui::Navigator::Action::Post).ok());
    // Um campo da aba dos cálculos, onde fica o botão.
    digitar(c::VlrDeprLegal03, QStringLiteral("12,5"));
    QWidget *campo = controle(c::VlrDeprLegal03);
    campo->setFocus();
    QApplication::processEvents();
    // A tecla de acesso aperta o botão e o solta um instante depois.
    windowtest::pressKey(campo, Qt::Key_N);
    // Sem as contas, a contabilização diz qual falta.
    EXPECT_EQ(roteiro.texts().size(), 1) << roteiro.texts().join(u'|').toStdString();
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(static_cast<QLineEdit *>(campo)->text(), QStringLiteral("12,50"));

    campo->setFocus();
    QApplication::processEvents();
    windowtest::pressKey(campo, Qt::Key_C);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(dm2->BensAtivo.isEditing());
    EXPECT_EQ(dm2->BensAtivo.field(c::VlrDeprLegal03).asFloat(), 0.0);
}

} // namespace
} // namespace fiscal::janelas
