// The calculator dialog "Calculadora": a display, the keys of Calculator, "OK" and
// "Cancelar". Keys may be clicked or typed; Enter works as =, Esc cancels.
// With a dialog answerer installed (dialoghook.h) no window is shown.
#pragma once

#include "platform/ui/calculator.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace platform::ui {

class CalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorDialog(QWidget *parent = nullptr);

    /// The value to confirm: the pending operation is finished first.
    std::optional<double> result();
    QString displayText() const;
    void press(Calculator::Key key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    Calculator m_calc;
    QLineEdit *m_display;
};

/// Shows the calculator; the value confirmed with OK, nothing when cancelled (or
/// when OK is pressed with "Erro" on the display).
std::optional<double> showCalculator(QWidget *parent);

} // namespace platform::ui
