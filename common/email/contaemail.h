// A conta de e-mail com que os programas enviam relatórios e mensagens: uma só
// forma de guardá-la, lida e gravada só por LerContaEmail e GravarContaEmail.
//
// Os textos ficam na configuração do usuário do programa, seção "Outros1":
//   CfgEmailNomeRmtt    nome do remetente
//   CfgEmailEdrc        endereço do remetente
//   CfgEmailSmtp        servidor de mensagens enviadas
//   CfgEmailCta         conta; vazia envia sem autenticar
//   CfgEmailPorta       a porta; 0 ou ausente: a padrão da segurança
//   CfgEmailSeguranca   "TLS" (padrão: STARTTLS, porta 587), "SSL" (TLS desde o
//                       início, 465) ou "Nenhuma" (sem TLS, 25); lê-se também
//                       "STARTTLS" e qualquer caixa; texto desconhecido vale TLS
//   CfgEmailSenhaSemTls "S" deixa a senha passar sem TLS (só com "Nenhuma")
//
// A senha (CfgEmailCodg) nunca fica na configuração: vai para "mail.ini", na raiz
// de dados, arquivo que só o dono lê, na seção "<chave da configuração>\Outros1",
// de modo que cada programa tem a sua. Ela não vai para registro de log nem para
// mensagem; a tela só a mostra mascarada.
//
// Senhas gravadas por versões anteriores continuam valendo enquanto "mail.ini"
// não tiver a desta configuração: primeiro "email.ini" (seção "Outros1", onde as
// preferências a guardavam), depois a própria configuração. A gravação seguinte
// passa a senha para "mail.ini" e apaga as cópias antigas.
#pragma once

#include "platform/errors/result.h"
#include "platform/mail/smtpclient.h"
#include "platform/settings/registry.h"

#include <QString>

namespace comum {

struct ContaEmail {
    QString nomeRemetente;  ///< CfgEmailNomeRmtt
    QString remetente;      ///< CfgEmailEdrc: endereço do remetente
    QString servidor;       ///< CfgEmailSmtp
    QString conta;          ///< CfgEmailCta
    QString senha;          ///< CfgEmailCodg, guardada à parte (arquivo só do dono)
    int porta = 0;          ///< CfgEmailPorta; 0: a porta padrão da segurança escolhida
    /// CfgEmailSeguranca: TLS salvo escolha explícita do usuário.
    platform::mail::Security seguranca = platform::mail::Security::StartTls;
    /// CfgEmailSenhaSemTls: com segurança "Nenhuma", permite mandar a senha sem TLS.
    bool senhaSemTls = false;

    /// A senha como a tela a mostra: um "*" por caractere.
    QString senhaMascarada() const { return QString(senha.size(), u'*'); }
    /// Os dados da conexão: servidor sem espaços, autenticação LOGIN, TLS salvo
    /// escolha explícita; a marca de senha sem TLS só vale sem TLS.
    platform::mail::SmtpSettings smtp() const;
};

/// Lê a conta da configuração `configuracao` (a do usuário do programa) e a senha
/// do arquivo só do dono. Valores ausentes ficam vazios (porta 0, TLS); uma porta
/// fora de 1 a 65535 vale 0.
ContaEmail LerContaEmail(const platform::settings::RegistryIni &configuracao);

/// Grava a conta inteira: os textos na seção "Outros1" da configuração e a senha
/// (mesmo vazia, que então fica apagada) só no arquivo do dono, apagando as cópias
/// de versões anteriores. Para na primeira falha de gravação.
platform::Status GravarContaEmail(platform::settings::RegistryIni &configuracao, const ContaEmail &conta);

} // namespace comum
