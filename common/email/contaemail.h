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
// A senha (CfgEmailCodg) nunca fica na configuração nem em arquivo de texto: vai
// para o cofre de senhas da área de trabalho (platform::secrets), com o nome
// "<chave da configuração>\Outros1\CfgEmailCodg", de modo que cada programa tem a
// sua; sem chaveiro em execução, o cofre a guarda num arquivo que só o dono lê. Ela
// não vai para registro de log nem para mensagem; a tela só a mostra mascarada.
//
// Senhas gravadas em texto por versões anteriores — "mail.ini" na raiz de dados
// (seção "<chave da configuração>\Outros1"), depois "email.ini" (seção "Outros1"),
// depois a própria configuração — passam para o cofre na primeira leitura e saem
// desses arquivos; a gravação apaga as que restarem.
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
    QString senha;          ///< CfgEmailCodg, guardada à parte (no cofre de senhas)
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
/// do cofre, para onde leva a senha em texto de uma versão anterior. Valores
/// ausentes ficam vazios (porta 0, TLS); uma porta fora de 1 a 65535 vale 0.
ContaEmail LerContaEmail(const platform::settings::RegistryIni &configuracao);

/// Grava a conta inteira: os textos na seção "Outros1" da configuração e a senha
/// (mesmo vazia, que então fica apagada) só no cofre, apagando as cópias em texto
/// de versões anteriores. Para na primeira falha de gravação; sem cofre que a
/// aceite, a mensagem diz por quê.
platform::Status GravarContaEmail(platform::settings::RegistryIni &configuracao, const ContaEmail &conta);

} // namespace comum
