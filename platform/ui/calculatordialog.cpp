// The calculator window.
#include "platform/ui/calculatordialog.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// One button of the key grid; the constructor builds the buttons from the table below.
struct KeyButton {
    // Must end in a null character, because fromUtf16() is called without a length.
    const char16_t *caption;
    Calculator::Key key;
    int row, column;
};

constexpr KeyButton kKeys[] = {
    {u"C", Calculator::Key::Clear, 0, 0},    {u"\u00F7", Calculator::Key::Divide, 0, 3},
    {u"7", Calculator::Key::Digit7, 1, 0},   {u"8", Calculator::Key::Digit8, 1, 1},
    {u"9", Calculator::Key::Digit9, 1, 2},   {u"\u00D7", Calculator::Key::Multiply, 1, 3},
    {u"4", Calculator::Key::Digit4, 2, 0},   {u"5", Calculator::Key::Digit5, 2, 1},
    {u"6", Calculator::Key::Digit6, 2, 2},   {u"\u2212", Calculator::Key::Subtract, 2, 3},
    {u"1", Calculator::Key::Digit1, 3, 0},   {u"2", Calculator::Key::Digit2, 3, 1},
    {u"3", Calculator::Key::Digit3, 3, 2},   {u"+", Calculator::Key::Add, 3, 3},
    {u"0", Calculator::Key::Digit0, 4, 0},   {u",", Calculator::Key::Comma, 4, 1},
    {u"=", Calculator::Key::Equals, 4, 2},
};

} // namespace

CalculatorDialog::CalculatorDialog(QWidget *parent)
    : QDialog(parent)
    , m_display(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Calculadora"));
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    // The display never takes the focus, so typed keys are not consumed by the line edit before
    // keyPressEvent() can map them.
    m_display->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout;
    for (const KeyButton &k : kKeys) {
        auto *b = new QPushButton(QString::fromUtf16(k.caption), this);
        // A click leaves the focus where it was; otherwise the space bar would press the last
        // clicked key again.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        // The name ends in the number of the Key value: key_0 to key_9 are the digits and key_15
        // is =. Reordering the enum renames the buttons.
        b->setObjectName(QStringLiteral("key_") + QString::number(static_cast<int>(k.key)));
        const Calculator::Key key = k.key;
        connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
        // The = button starts in column 2 and spans two columns, so it also fills column 3 under
        // the operators.
        grid->addWidget(b, k.row, k.column, 1, k.key == Calculator::Key::Equals ? 2 : 1);
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(buttonCaption(Button::Ok), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(buttonCaption(Button::Cancel), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_display);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    refresh();
}

// Not a plain getter: it finishes the pending operation and updates the display. It hides
// QDialog::result(), which holds the accept or reject code, so showCalculator() tests the return
// of exec() instead.
std::optional<double> CalculatorDialog::result()
{
    const auto value = m_calc.finish();
    refresh();
    return value;
}

QString CalculatorDialog::displayText() const { return m_display->text(); }

void CalculatorDialog::press(Calculator::Key key)
{
    m_calc.press(key);
    refresh();
}

void CalculatorDialog::keyPressEvent(QKeyEvent *event)
{
    // Taken before the base class sees them, because QDialog uses Enter to click the default
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        press(Calculator::Key::Equals);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        press(Calculator::Key::Clear);
        return;
    }
    const QString text = event->text();
    // Combinations with Ctrl or Alt are left to the base class, so Alt+C does not clear. Shift is
    // allowed, since some keyboards need it for + or *.
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (const auto key = Calculator::keyFor(text.front())) {
            press(*key);
            return;
        }
    }
    // Esc is no calculator key and gets here, where QDialog rejects the dialog.
    QDialog::keyPressEvent(event);
}

void CalculatorDialog::refresh() { m_display->setText(m_calc.display()); }

std::optional<double> showCalculator(QWidget *parent)
{
    // The answerer replaces the whole dialog, and its value counts only when its button is OK, the
    // same rule as for the window below.
    if (hasDialogAnswerer()) {
        DialogRequest request;
        request.type = DialogRequest::Type::Calculator;
        request.caption = QStringLiteral("Calculadora");
        const DialogAnswer a = answerDialog(request);
        if (a.button != Button::Ok)
            return std::nullopt;
        return a.value;
    }
    CalculatorDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK also completes an open calculation: 2 + 3 confirmed without = returns 5.
    return dialog.result();
}

} // namespace platform::ui
