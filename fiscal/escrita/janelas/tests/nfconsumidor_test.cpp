// A venda a consumidor final pela janela: os dados fixos propostos da primeira vez,
// uma nota digitada e gravada com o valor nas outras do ICMS, a próxima começada com
// o número seguinte, o valor vazio que pergunta e os valores guardados ao fechar.
#include "fiscal/escrita/janelas/nfconsumidor.h"

#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace fiscal::escrita;
using fiscal::escrita::testes::ExercicioEscrita;
using fiscal::janelas::TFrmNFConsumidorFinal;
using platform::ui::Button;
namespace cp = fiscal::campos;

// Opens the consumer sale window over a sales record already being inserted. The settings are read
// and written through two functions over a map with "section/key" keys, so the test can see what
// was kept.
class NFConsumidorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        // The window fills in the current record, so the insertion must be open before it is built
        // and shown.
        ASSERT_TRUE(ex.dm2->Saidas.append().ok());
        janela = new TFrmNFConsumidorFinal(
            nullptr, ex.conjuntos(Livro::Saidas),
            [this](const QString &s, const QString &c) { return config.value(s + u'/' + c); },
            [this](const QString &s, const QString &c, const QString &v) { config.insert(s + u'/' + c, v); },
            QStringLiteral("SP"));
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    void TearDown() override { delete janela.data(); }

    // Requires the focus to be already on the given field, which makes the Tab order part of the
    // test, then replaces its content and moves on.
    void seguir(const QString &campo, const QString &texto)
    {
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), janela->controle(campo)) << campo.toStdString();
        auto *e = qobject_cast<QLineEdit *>(janela->controle(campo));
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Accepts what the field proposes and leaves with Tab, with no check of which field it was.
    void passar()
    {
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    ExercicioEscrita ex;
    QMap<QString, QString> config;
    platform::ui::ScriptedDialogs usuario;
    QPointer<TFrmNFConsumidorFinal> janela;
};

// Goes through the fields in Tab order, saves one note and gives up the next. The passes before
// the date rely on the values proposed for a first use, as the settings map starts empty.
TEST_F(NFConsumidorTest, NotaGravadaEAProximaComNumeroSeguinte)
{
    auto &s = ex.dm2->Saidas;
    QApplication::processEvents();
    EXPECT_EQ(s.field(cp::Especie).asString(), QStringLiteral("NFC")) << "a espécie proposta da primeira vez";
    passar();  // espécie
    passar();  // série: "02" guardada por cima
    EXPECT_EQ(s.field(cp::Serie).asString(), QStringLiteral("02"));
    passar();  // UF da empresa
    EXPECT_EQ(s.field(cp::UF).asString(), QStringLiteral("SP"));
    EXPECT_EQ(s.field(cp::CFOP).asString(), QStringLiteral("5102"));
    passar();  // CFOP
    passar();  // CCA
    passar();  // venda à vista
    passar();  // CNPJ vazio
    // Typed without the slash; the record must end up with "05/06".
    seguir(cp::Dia_Mes, QStringLiteral("0506"));
    seguir(cp::Nota, QStringLiteral("45"));
    passar();
    seguir(cp::Valor_Contabil, QStringLiteral("100"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    // The answer is queued only after checking that no question came up while typing.
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DesejaGravar()});
    EXPECT_EQ(s.state(), platform::db::DatasetState::Insert);
    // The saved number 000045 gives 000046 in the new record, which also keeps the date.
    EXPECT_EQ(s.field(cp::Nota).asString(), QStringLiteral("000046"));
    EXPECT_EQ(s.field(cp::Dia_Mes).asString(), QStringLiteral("05/06"));
    EXPECT_EQ(QApplication::focusWidget(), janela->controle(cp::CGCCPF));

    // O valor vazio pergunta antes de gravar; Cancelar não grava.
    usuario.clearRequests();
    usuario.press(Button::Cancel);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    // The list has this one question only: after Cancel, the save question is not reached.
    EXPECT_EQ(usuario.texts(),
              QStringList{QStringLiteral("O valor contábil não foi informado.\rDeseja continuar com este campo zerado?")});

    // Closing drops the unfinished second note: the dataset returns to Browse with a single row,
    // and the settings are written.
    janela->reject();
    EXPECT_EQ(s.state(), platform::db::DatasetState::Browse);
    ASSERT_EQ(s.recordCount(), 1);
    ASSERT_TRUE(s.first().ok());
    // The accounting value of 100 was typed once and must also be in this column of the saved
    // note.
    EXPECT_EQ(s.field(cp::Outras_ICMS).asCurrency(), *Moeda::parse("100"));
    EXPECT_EQ(s.field(cp::Nota).asString(), QStringLiteral("000045"));
    EXPECT_EQ(config.value(QStringLiteral("NFConsumidor/DiaMes")), QStringLiteral("05/06"));
    EXPECT_EQ(config.value(QStringLiteral("NFConsumidor/Especie")), QStringLiteral("NFC"));
    EXPECT_EQ(config.value(QStringLiteral("NFConsumidor/VendaVista")), QStringLiteral("S"));
}

} // namespace
