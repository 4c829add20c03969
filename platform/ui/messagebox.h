// Modal message boxes in the programs' own words: a kind (plain, information,
// warning, error, confirmation) that gives the icon and the default caption, and the
// buttons the caller asks for, with Portuguese captions. The box answers which button
// was pressed. Texts may break lines with "\r", "\n" or "\r\n".
//
// With a dialog answerer installed (dialoghook.h) no box is shown: the request is
// handed to the answerer and its button is returned.
#pragma once

#include "platform/errors/result.h"
#include "platform/ui/dialoghook.h"

#include <QString>

class QWidget;

namespace platform::ui {

/// Caption used when the caller gives none: "Informação", "Aviso", "Erro",
/// "Confirmação", or the application's display name for a plain box.
QString defaultCaption(MessageKind kind);

/// Caption of a button: "&Sim", "&Não", "OK", "Cancelar", "&Abortar".
QString buttonCaption(Button button);

/// The text with every "\r\n" and lone "\r" turned into "\n", as the box shows it.
QString displayText(const QString &text);

/// Shows a modal box over `parent` (may be null) and returns the button pressed.
/// Esc or closing the box gives escapeButton(buttons). An empty `buttons` means Ok.
/// Enter presses `defaultChoice` (None: the first button offered).
Button showMessage(QWidget *parent, MessageKind kind, const QString &text, Buttons buttons = Button::Ok,
                   const QString &caption = {}, Button defaultChoice = Button::None);

/// A plain box with OK (the application's name as caption).
void showPlain(QWidget *parent, const QString &text, const QString &caption = {});
/// An information box with OK.
void showInformation(QWidget *parent, const QString &text, const QString &caption = {});
/// A warning box with OK.
void showWarning(QWidget *parent, const QString &text, const QString &caption = {});
/// An error box with OK.
void showError(QWidget *parent, const QString &text, const QString &caption = {});
/// The error's text as the user reads it: "context: message" when it has a context,
/// a file or folder under the data root named in its Windows form ("C:\Jub\...").
QString userText(const Error &error);
/// An error box with userText(error); nothing for a silent abort.
void showError(QWidget *parent, const Error &error);

/// A confirmation with the buttons Yes and No: true for Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &caption = {});
/// A confirmation with the buttons Yes and Cancel: true for Yes.
bool askYesCancel(QWidget *parent, const QString &text, const QString &caption = {});
/// A confirmation whose Yes deletes or overwrites several rows, with the buttons Yes
/// and Cancel: the box opens on Cancel, so that Enter runs nothing; true for Yes.
bool askYesCancelSafe(QWidget *parent, const QString &text, const QString &caption = {});
/// A confirmation with the buttons OK and Cancel: true for OK.
bool askOkCancel(QWidget *parent, const QString &text, const QString &caption = {});

} // namespace platform::ui
