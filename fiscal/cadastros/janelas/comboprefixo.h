// A caixa de lista dos cadastros cujo campo guarda só o começo do item escolhido:
// a lista mostra "1 - Cnpj", "2 - Cpf"... e o campo guarda "1", "2"...
#pragma once

#include "platform/db/field.h"
#include "platform/ui/fieldcontrols.h"

namespace fiscal::janelas {

class ComboPrefixo : public platform::ui::DbComboBox {
public:
    /// Qual item mostra o valor do campo quando mais de um começa por ele.
    enum class Item { Primeiro, Ultimo };

    /// O campo guarda os primeiros `n` caracteres do item escolhido.
    ComboPrefixo(QWidget *parent, int n, Item item = Item::Primeiro) : DbComboBox(parent), m_n(n), m_item(item) {}

protected:
    void showValue(platform::db::Field *campo) override
    {
        const QString valor = campo ? campo->asString() : QString();
        int indice = -1;
        for (int i = 0; !valor.isEmpty() && i < count() && (m_item == Item::Ultimo || indice < 0); ++i)
            if (itemText(i).startsWith(valor))
                indice = i;
        setCurrentIndex(indice);
    }
    platform::Status storeValue(platform::db::Field &campo) override
    {
        campo.setAsString(currentText().left(m_n));
        return {};
    }

private:
    int m_n;
    Item m_item;
};

} // namespace fiscal::janelas
