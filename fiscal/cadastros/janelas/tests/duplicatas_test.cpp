// O registro de duplicatas pelas janelas: o lançamento com o CNPJ formatado e a
// data de expedição proposta, a gravação ao começar outra, o fechamento sem deixar
// duplicata vazia, a alteração pelo livro e a exclusão.
#include "fiscal/cadastros/janelas/duplicatas.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

namespace c = fiscal::campos;
using fiscal::janelas::TLancaDuplicata;

// Takes one duplicata through entry, alteration and deletion, with the book window and the entry
// window working on the same dm2() table. The function given to abrirLancamento does the typing
// while the entry window exists, and the table is checked again after the call returns. The three
// stages depend on their order: the second alters the row saved by the first, and the last deletes
// it.
class DuplicatasJanelaTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    void SetUp() override
    {
        ModuloCadastrosFixture::SetUp();
        ASSERT_TRUE(dm2().Duplicatas.open());
    }
    static QLineEdit *campoDupl(TLancaDuplicata &j, const char *campo)
    {
        // The control is looked up by field name; the cast gives null when that control is not a
        // line edit, so this helper serves only fields edited in one.
        return qobject_cast<QLineEdit *>(j.controle(QString::fromUtf8(campo)));
    }
    static void digitarDupl(TLancaDuplicata &j, const char *campo, const char *texto)
    {
        typeOver(campoDupl(j, campo), QString::fromUtf8(texto));
    }
    platform::ui::ScriptedDialogs usuario;
};

TEST_F(DuplicatasJanelaTest, LancaAlteraEExclui)
{
    auto &dupl = dm2().Duplicatas;
    fiscal::janelas::TDuplicatas livro(nullptr, dupl, QStringLiteral("EMPRESA TESTE"));
    livro.show();
    livro.abrirLancamento(true, [&](TLancaDuplicata &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        digitarDupl(j, c::NumrOrdmFtur, "F-1");
        // Digits alone are enough, read as day, month and year: 10052010 becomes 10 May 2010.
        digitarDupl(j, c::DtEmss, "10052010");
        EXPECT_EQ(dupl.field(c::DtEmss).asDate(), QDate(2010, 5, 10));
        // Entering the empty field is what makes the window propose the date; nothing is typed
        // here.
        campoDupl(j, c::DtExpd)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dupl.field(c::DtExpd).asDate(), QDate(2010, 5, 10)) << "a expedição vazia recebe a emissão";
        digitarDupl(j, c::CnpjCpdr, "11222333000181");
        EXPECT_EQ(dupl.field(c::CnpjCpdr).asString(), QStringLiteral("11.222.333/0001-81"));
        digitarDupl(j, c::VlrDupl, "150.5");
        // The raw value counts ten-thousandths: 150.5 times 10000 is 1505000.
        EXPECT_EQ(dupl.field(c::VlrDupl).asCurrency(), platform::text::Currency::fromRaw(1505000));
        // Saves F-1 and begins another row at once, which leaves the table in Insert with nothing
        // typed when Fechar is clicked.
        j.BttnLancamento()->click();
        EXPECT_EQ(dupl.state(), platform::db::DatasetState::Insert);
        j.BttnFechar()->click();
    });
    ASSERT_EQ(dupl.recordCount(), 1) << "a duplicata nova e vazia não fica";
    ASSERT_TRUE(dupl.first());
    EXPECT_EQ(dupl.field(c::NumrOrdmFtur).asString(), QStringLiteral("F-1"));

    livro.abrirLancamento(false, [&](TLancaDuplicata &j) {
        digitarDupl(j, c::NomeCpdr, "Comprador Um");
        j.BttnLancamento()->click();
        j.BttnFechar()->click();
    });
    // Still one row: the alteration went to F-1 and the two buttons left no extra row behind.
    ASSERT_EQ(dupl.recordCount(), 1);
    ASSERT_TRUE(dupl.first());
    EXPECT_EQ(dupl.field(c::NomeCpdr).asString(), QStringLiteral("Comprador Um"));

    // The answer is queued first because the confirmation is asked inside acaoRegistro.
    usuario.press(platform::ui::Button::Yes);
    ASSERT_TRUE(livro.acaoRegistro(fiscal::janelas::TModelForm::Action::Delete));
    EXPECT_EQ(dupl.recordCount(), 0);
}

} // namespace
