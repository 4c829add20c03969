// Qt's own texts (the context menu of a text field, the file and colour dialogs,
// the standard buttons) in Brazilian Portuguese: the translations Qt ships for
// itself, loaded once at start.
#pragma once

#include <QString>

class QCoreApplication;

namespace platform::ui {

/// Installs Qt's Brazilian Portuguese translations ("qtbase_pt_BR") from Qt's own
/// translations folder, or from `folder` when one is given. False (and a line in
/// the log) when they are not installed: Qt's texts then stay in English.
bool installQtTranslations(QCoreApplication &app, const QString &folder = {});

} // namespace platform::ui
