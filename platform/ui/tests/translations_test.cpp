// Qt's own texts in Portuguese: the context menu of a text field and the file dialog.
#include "platform/ui/translations.h"

#include "platform/ui/tests/testapplication.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that installing the translations turns Qt's own menu and dialog texts into Portuguese,
// and that a folder without them changes nothing. The texts come from widgets built after the
// install call. Translators act on the whole application, so the fixture removes them after each
// test.
QStringList translatedMenuTexts(QLineEdit &edit)
{
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(u'\t', 0, 0);  // without the shortcut
    return texts;
}

class QtTranslationsTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too. It finds the translators as children of the application
    // object; the list is a snapshot, so deleting them does not disturb the loop.
    void TearDown() override
    {
        // The tests of the other windows expect Qt's untranslated texts.
        for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};

TEST_F(QtTranslationsTest, TextFieldMenuAndFileDialogSpeakPortuguese)
{
    QLineEdit before;
    // Proves that the menu starts in English; otherwise the Portuguese texts below would not show
    // that the install call had any effect.
    ASSERT_TRUE(translatedMenuTexts(before).contains(QStringLiteral("&Copy")));

    ASSERT_TRUE(platform::ui::installQtTranslations(*QCoreApplication::instance()))
        << "qtbase_pt_BR.qm is missing from Qt's translations folder (Debian: qt6-translations-l10n)";

    QLineEdit edit;
    const QStringList texts = translatedMenuTexts(edit);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Copiar"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Selecionar tudo"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("&Copy")));

    QFileDialog dialog;
    // A native dialog would have no Qt push buttons for findChildren() to find; with this option
    // Qt builds the dialog from its own widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList buttons;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Abrir"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Cancelar"))) << buttons.join(u'|').toStdString();
}

TEST_F(QtTranslationsTest, MissingTranslationsLeaveQtInEnglish)
{
    // A new temporary folder holds no translation files, so the install call must return false and
    // the menu must keep "&Copy".
    QTemporaryDir empty;
    EXPECT_FALSE(platform::ui::installQtTranslations(*QCoreApplication::instance(), empty.path()));
    QLineEdit edit;
    EXPECT_TRUE(translatedMenuTexts(edit).contains(QStringLiteral("&Copy")));
}

} // namespace
