// A escolha das empresas de um lote (o "Imprimir &Lote" das janelas e os comandos que
// imprimem para várias empresas): a lista dupla "Selecione as empresas desejadas".
#pragma once

#include "platform/errors/result.h"

#include <QStringList>

class QWidget;

namespace platform::db {
class Table;
}

namespace folha::janelas {

/// Mostra as empresas do cadastro `cadastro` (o código, um espaço e a razão social, na
/// ordem dos códigos) na lista dupla, sem nenhuma escolhida, e devolve os códigos
/// escolhidos, na ordem da lista da direita; vazia quando o usuário cancela ou não
/// escolhe nenhuma. A lista é lida por um cursor próprio: o cadastro fica na empresa
/// atual.
platform::Result<QStringList> SelecionarEmpresas(QWidget *dono, const platform::db::Table &cadastro);

} // namespace folha::janelas
