// As listas da folha cujo item começa pelo código ("1 - Cnpj"): o campo guarda só o
// código, porque é desse tamanho ou porque o módulo de dados o corta; a lista mostra
// o item do código guardado. E a lista do tipo de inscrição, que o cadastro de
// empresas e o registro do escritório repartem.
#pragma once

#include "platform/ui/fieldcontrols.h"

#include <QStringList>

namespace folha::janelas {

/// Os tipos de inscrição do responsável: "1 - Cnpj", "2 - Cei", "3 - Cpf".
QStringList ItensTipoInscricao();

/// Uma lista cujo item começa pelo código: mostra o item do código do campo (um campo
/// vazio mostra a linha em branco da lista, quando ela tem uma) e grava só o código.
class ComboCodigo : public platform::ui::DbComboBox {
public:
    using DbComboBox::DbComboBox;

protected:
    void showValue(platform::db::Field *f) override;
    platform::Status storeValue(platform::db::Field &f) override;
};

} // namespace folha::janelas
