// A conta do caixa nos livros de entradas, saídas e serviços: arquivos gravados por
// versões antigas têm o campo `CODCONTA` com menos de quatro caracteres. Antes de
// integrar, o campo passa a quatro caracteres e cada nota guarda a conta que tinha.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <functional>

namespace platform::db {
class Session;
}

namespace fiscal::caixa {

/// Alarga o `CODCONTA` dos livros "Entr", "Said" e "Serv" da empresa `codigo` na
/// pasta do exercício, nessa ordem, mantendo os valores; um livro que não existe fica
/// como está. Um livro que não se altera chama `aviso` com "Alteração do campo
/// CODCONTA não realizada" e o seguinte segue. Os conjuntos abertos na pasta são
/// fechados antes de alterar um arquivo. Devolve quantos livros foram alargados.
platform::Result<int> VerificaLivros(platform::db::Session &sessao, const QString &pastaExercicio,
                                     const QString &codigo, const std::function<void(const QString &)> &aviso);

} // namespace fiscal::caixa
