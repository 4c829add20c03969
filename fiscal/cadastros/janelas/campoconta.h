// O campo de uma conta do plano digitado como nos outros campos de conta: só os
// algarismos, na máscara "999.999-9".
#pragma once

#include "platform/db/editmask.h"

#include <QLineEdit>
#include <QString>

#include <algorithm>

namespace fiscal::janelas {

/// Põe no campo a máscara da conta do plano.
inline void MascaraDeConta(QLineEdit *campo)
{
    campo->setInputMask(platform::db::EditMask(u"999.999-9;1;_").qtInputMask());
}

/// A conta digitada; vazia quando nenhum algarismo foi digitado (a máscara deixa ".-").
inline QString ContaDigitada(const QLineEdit *campo)
{
    const QString texto = campo->text().trimmed();
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); }) ? texto : QString();
}

} // namespace fiscal::janelas
