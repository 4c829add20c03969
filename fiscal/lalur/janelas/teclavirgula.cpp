// A tecla "." nos campos de valores do LALUR.
#include "fiscal/lalur/janelas/teclavirgula.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace fiscal::lalur::janelas {

namespace {

class FiltroPonto : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *campo = qobject_cast<QLineEdit *>(objeto);
        if (!campo || evento->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(evento)->key() != Qt::Key_Period
            || campo->isReadOnly())
            return false;
        campo->setText(campo->text() + u',');
        campo->end(false);
        return true;
    }
};

} // namespace

void PontoViraVirgula(QLineEdit *campo) { campo->installEventFilter(new FiltroPonto(campo)); }

} // namespace fiscal::lalur::janelas
