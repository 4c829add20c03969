// A senha do contabilista no cadastro do escritório (campo "Senha" de CONTADOR.DB,
// 20 caracteres). Nunca se grava o texto digitado: o campo guarda "$" seguido do
// sal e do resumo PBKDF2-HMAC-SHA256, em base64 sem preenchimento, o que cabe nos
// 20 caracteres do campo e mantém a estrutura do arquivo.
#pragma once

#include <QString>

namespace fiscal::pesquisas {

/// O valor a gravar em "Senha" para `senha`: sal novo a cada chamada. Senha vazia
/// grava vazio (sem senha).
QString ResumoSenhaContador(const QString &senha);

/// Confere `digitada` com o valor gravado, em tempo constante. Gravado vazio aceita
/// só a digitada vazia; um valor antigo sem o "$" (texto em claro) é comparado com
/// o texto.
bool ConfereSenhaContador(const QString &digitada, const QString &gravada);

/// O que o OK do diálogo da senha decide: a mensagem de recusa, ou vazio quando as
/// duas digitações conferem.
QString RecusaConfirmacaoSenha(const QString &senha, const QString &confirmacao);

} // namespace fiscal::pesquisas
