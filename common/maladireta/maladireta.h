// A mala direta do escritório: quais contatos recebem uma mensagem (filtros de
// sexo, de quem aceita e do destino: uma empresa, os aniversariantes de um dia,
// um grupo, um contato ou todos), o texto com os coringas trocados pelos dados
// do contato, o intervalo mínimo entre dois envios e o envio, um e-mail por
// contato, pela conta do escritório.
#pragma once

#include "platform/errors/result.h"
#include "platform/mail/message.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace comum {

struct ContatoMailing {
    qint64 id = 0;
    QString idEmpresa, idGrupo, razaoSocialEmpresa, nome, sexo, cargo, setor, ddd, telefones;
    QDate dtNasc;
    QString email;
    QDateTime dtUltmEmailPbct;
    QString rcbrEmailPbct, obsv;
};

struct MensagemMailing {
    QString asnt;
    QString msg;
    QString opcEmail = QStringLiteral("99");   ///< 01 empresa, 02 aniversário, 03 grupo, 04 contato, 99 todos
    QString opcEmailVlr;
    QString filtroSexo = QStringLiteral("3");  ///< 1 homens, 2 mulheres, 3 sem filtro
    QString filtroRcbrEmailPbct = QStringLiteral("S");
};

/// Se o contato está entre os destinatários da mensagem. O grupo é comparado como
/// item inteiro (o valor 3 escolhe ";3;", não ";13;"); o aniversário pelo dia e
/// mês como números.
bool ContatoSelecionado(const ContatoMailing &contato, const MensagemMailing &mensagem);

/// O texto com cada coringa ("***Nome***" e os outros, em qualquer caixa) trocado
/// pelo campo do contato como é mostrado.
QString SubstituirCoringas(QString texto, const ContatoMailing &contato);

/// Os coringas do texto, na ordem em que são trocados ("***ID_Empresa***"...).
QStringList NomesCoringas();

/// Se o contato pode receber agora: nunca recebeu, o intervalo não está em uso,
/// ou o último envio é anterior a `agora` menos `dias`.
bool EnviaParaEsteCadastro(const ContatoMailing &contato, bool usarIntervalo, int dias, const QDateTime &agora);

struct OpcoesMailing {
    bool usarIntervalo = true;
    int dias = 3;
    QStringList anexos;          ///< Caminhos dos arquivos, os mesmos em todos os e-mails.
    /// O remetente de todos os e-mails (a janela deixa vazio: a sua porta de envio põe
    /// o da conta lida na hora de cada um).
    platform::mail::Address remetente;
};

struct ResumoMailing {
    int enviados = 0;
    int naoEnviados = 0;
    bool interrompido = false;  ///< O usuário cancelou; os contatos seguintes não foram enviados.
};

struct PortasMailing {
    std::function<platform::Status(const platform::mail::Message &)> enviar;
    /// Grava a data do envio no contato (o cadastro de mala direta).
    std::function<platform::Status(const ContatoMailing &, const QDateTime &)> marcarEnviado;
    /// Registra o e-mail enviado no histórico (assunto, destinatário, quando).
    std::function<void(const QString &assunto, const QString &email, const QDateTime &quando)> registrar;
    std::function<void(int atual, int total, const QString &nome)> progresso;
    /// Depois de cada e-mail enviado e marcado: "n de m enviado".
    std::function<void(int atual, int total)> enviado;
    std::function<QDateTime()> agora;
    /// Consultado antes de cada e-mail: verdadeiro encerra o envio ali, sem meio envio.
    std::function<bool()> cancelado;
};

/// Envia a mensagem a cada contato selecionado, na ordem. Uma falha do envio
/// encerra a mala direta com o erro; os contatos já enviados ficam marcados. O
/// cancelamento só é atendido entre dois e-mails: o enviado fica marcado e no
/// histórico.
platform::Result<ResumoMailing> EnviarMailing(const std::vector<ContatoMailing> &contatos,
                                              const MensagemMailing &mensagem, const OpcoesMailing &opcoes,
                                              const PortasMailing &portas);

/// Se "dd/mm" é um dia do ano (29/02 vale: o ano de referência é bissexto).
bool DiaMesValido(const QString &diaMes);

/// O texto de encerramento com as quantidades.
QString TextoConclusaoMailing(const ResumoMailing &resumo);

} // namespace comum
