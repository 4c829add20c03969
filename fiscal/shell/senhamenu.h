// A senha do menu do programa fiscal: quatro caracteres que o usuário da estação
// pode pôr no menu. Fica na configuração do usuário (Sgnc/Pswd) só como resumo
// PBKDF2-HMAC-SHA256 com sal aleatório, nunca o texto digitado. É uma trava de
// conveniência: quem tem acesso aos arquivos do usuário não precisa dela.
//
// Também aqui: as regras da janela de troca de senha, sem a janela.
#pragma once

#include "common/tabelas/senhamenu.h"
#include "platform/errors/result.h"

#include <QString>

namespace fiscal::shell {

using common::tabelas::ConfereSenha;
using common::tabelas::ResumoSenha;
using common::tabelas::SenhaEmClaro;
using common::tabelas::SenhaMenu;

/// O que o OK da janela de troca de senha decide.
enum class ResultadoTrocaSenha {
    SenhaAtualNaoConfere,   ///< campo 1 difere da senha guardada
    TamanhoInvalido,        ///< campo 2 preenchido sem 4 caracteres
    ConfirmacaoNaoConfere,  ///< campo 3 difere do campo 2
    SemAlteracao,           ///< campo 2 igual ao 1: fecha sem perguntar
    Confirmar,              ///< perguntar "Confirma a gravação da nova senha?" e gravar o campo 2
};

/// Aplica as regras do OK, na ordem: senha atual, tamanho da nova, confirmação, mudança.
ResultadoTrocaSenha AvaliarTrocaSenha(SenhaMenu &senha, const QString &atual, const QString &nova,
                                      const QString &confirmacao);

/// A mensagem de cada recusa; vazio para SemAlteracao e Confirmar.
QString MensagemTrocaSenha(ResultadoTrocaSenha resultado);

} // namespace fiscal::shell
