// A senha do menu do programa fiscal: quatro caracteres que o usuário da estação
// pode pôr no menu. Fica na configuração do usuário (Sgnc/Pswd) só como resumo
// PBKDF2-HMAC-SHA256 com sal aleatório, nunca o texto digitado. É uma trava de
// conveniência: quem tem acesso aos arquivos do usuário não precisa dela.
//
// As regras da janela de troca de senha são as de common/tabelas/senhamenu.h.
#pragma once

#include "common/tabelas/senhamenu.h"
#include "platform/errors/result.h"

#include <QString>

namespace fiscal::shell {

using common::tabelas::ConfereSenha;
using common::tabelas::ResumoSenha;
using common::tabelas::SenhaEmClaro;
using common::tabelas::SenhaMenu;
using common::tabelas::ResultadoTrocaSenha;
using common::tabelas::AvaliarTrocaSenha;
using common::tabelas::MensagemTrocaSenha;

} // namespace fiscal::shell
