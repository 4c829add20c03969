// As regras do cadastro de verbas: o código de quatro caracteres, único no
// cadastro. Uma verba gravada com o código de outra é recusada (as pesquisas por
// código achariam qualquer uma das duas), seja pela janela, seja por quem grava o
// conjunto diretamente.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QString>

namespace platform::db {
class Table;
}

namespace folha::dados {
class TDM2;
}

namespace folha::verbas {

QString MensagemCodigoQuatroCaracteres();
QString MensagemCodigoJaExistente();

/// O código da verba tem exatamente quatro caracteres.
bool CodigoVerbaTemQuatroCaracteres(const QString &codigo);

/// Outra verba do cadastro (de `ID` diferente de `idAtual`; 0 numa verba nova) já
/// tem o código `codigo`. Lê o arquivo do cadastro por um cursor próprio.
platform::Result<bool> CodigoVerbaEmUso(const platform::db::Table &verbas, const QString &codigo, qint64 idAtual);

/// Liga ao conjunto de verbas do segundo módulo a recusa de gravar um código que
/// outra verba já tem, com "       Código já existente.       ", antes das regras
/// de gravação que ele já tem.
void InstalarCodigoUnicoVerba(dados::TDM2 &dm2, common::Interacao &ui);

} // namespace folha::verbas
