// A conta de email com que os relatórios são enviados, como as preferências a
// guardam: remetente, servidor e conta na seção "Outros1" da configuração do
// programa; a senha fora dela, num arquivo de configuração que só o dono lê
// ("mail.ini"), na seção que leva o nome da chave da configuração mais
// "\Outros1". A senha nunca vai para um registro nem para uma mensagem.
//
// A conexão exige TLS (STARTTLS, na porta 587 por padrão) com verificação do
// certificado, salvo escolha explícita do usuário na mesma seção:
//   CfgEmailSeguranca  "STARTTLS" (padrão), "SSL" (TLS desde o início, 465) ou
//                      "NENHUMA" (sem TLS, porta 25);
//   CfgEmailPorta      a porta, quando não é a padrão da segurança escolhida;
//   CfgEmailSenhaSemTls "S" deixa a senha passar sem TLS (só com "NENHUMA").
#pragma once

#include "platform/mail/smtpclient.h"
#include "platform/errors/result.h"

#include <QString>

namespace comum {

struct ContaEmail {
    QString CfgEmailEdrc;   ///< Endereço do remetente.
    QString CfgEmailSmtp;   ///< Servidor de mensagens enviadas.
    QString CfgEmailCta;    ///< Nome da conta; vazio envia sem autenticar.
    QString CfgEmailCodg;   ///< Senha da conta.
    platform::mail::Security seguranca = platform::mail::Security::StartTls;
    int porta = 0;          ///< 0: a padrão da segurança.
    bool senhaSemTls = false;

    /// Os dados da conexão com o servidor.
    platform::mail::SmtpSettings smtp() const;
};

/// Lê a conta da configuração do usuário `chaveConfiguracao` (HKEY_CURRENT_USER,
/// "Software\Vorn\VornEscrita\Configuracao"). Valores que faltam ficam vazios;
/// uma segurança desconhecida vale STARTTLS.
ContaEmail LerContaEmail(const QString &chaveConfiguracao);

/// Guarda a senha da conta no arquivo que só o dono lê e apaga uma cópia que
/// tenha ficado na configuração. Para a janela de preferências.
platform::Status GravarSenhaEmail(const QString &chaveConfiguracao, const QString &senha);

} // namespace comum
