// Qt's own texts in Brazilian Portuguese.
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace platform::ui {

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "vorn.translations")
} // namespace

bool installQtTranslations(QCoreApplication &app, const QString &folder)
{
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application: the texts are looked up for as long as it runs.
    auto *translator = new QTranslator(&app);
    // "qtbase" holds the texts of the widgets and dialogs.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          where)) {
        qCWarning(lcTranslations) << "Qt's Portuguese translations not found in" << where
                                  << "(Debian: package qt6-translations-l10n)";
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform::ui
