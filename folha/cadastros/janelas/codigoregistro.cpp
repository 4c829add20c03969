// O código de um registro gravado só para leitura.
#include "folha/cadastros/janelas/codigoregistro.h"

#include <QLineEdit>

namespace folha::janelas {

void LiberarCodigoRegistro(QLineEdit *codigo, bool novo)
{
    if (!codigo)
        return;
    codigo->setReadOnly(!novo);
    codigo->setStyleSheet(novo ? QString() : QStringLiteral("background-color: silver;"));
}

} // namespace folha::janelas
