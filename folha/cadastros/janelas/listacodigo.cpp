// As listas cujo item começa pelo código.
#include "folha/cadastros/janelas/listacodigo.h"

#include "platform/db/dataset.h"

namespace folha::janelas {

QStringList ItensTipoInscricao()
{
    return {QStringLiteral("1 - Cnpj"), QStringLiteral("2 - Cei"), QStringLiteral("3 - Cpf")};
}

void ComboCodigo::showValue(platform::db::Field *f)
{
    const QString codigo = f && !f->isNull() ? f->asString().trimmed() : QString();
    int achado = -1;
    for (int i = 0; i < count() && !codigo.isEmpty(); ++i)
        if (itemText(i).trimmed().section(QLatin1Char(' '), 0, 0) == codigo)
            achado = i;
    // Um campo vazio mostra a linha em branco da lista, de onde a seta desce.
    if (achado < 0 && codigo.isEmpty() && count() > 0 && itemText(0).isEmpty())
        achado = 0;
    setCurrentIndex(achado);
    if (achado < 0 && isEditable())
        setEditText(codigo);
}

platform::Status ComboCodigo::storeValue(platform::db::Field &f)
{
    const QString codigo = currentText().trimmed().section(QLatin1Char(' '), 0, 0);
    if (!f.setAsString(codigo))
        return f.dataset().lastError();
    return {};
}

} // namespace folha::janelas
