// Cópia única do programa por um soquete local.
#include "common/instancia/instanciaunica.h"

#include "platform/settings/paths.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace common {

namespace {

constexpr int kEsperaMs = 2000;
const QByteArray kPedido = QByteArrayLiteral("ativar\n");

QString usuario()
{
    QString nome = qEnvironmentVariable("USER");
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USERNAME");
    return nome;
}

} // namespace

InstanciaUnica::InstanciaUnica(const QString &programa, QObject *parent) : QObject(parent)
{
    // A raiz entra no nome para que duas raízes (testes, instalações) não se vejam.
    const QByteArray chave = (programa + QLatin1Char('|') + usuario() + QLatin1Char('|')
                              + platform::settings::Paths::root())
                                 .toUtf8();
    m_nome = QStringLiteral("vorn-") + programa + QLatin1Char('-')
             + QString::fromLatin1(QCryptographicHash::hash(chave, QCryptographicHash::Sha256).toHex().left(16));
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::tentarSerPrimeira()
{
    if (m_servidor)
        return true;
    if (avisarPrimeira())
        return false;
    auto *servidor = new QLocalServer(this);
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(m_nome)) {
        // Ninguém respondeu: o soquete é de uma cópia que terminou sem fechá-lo.
        QLocalServer::removeServer(m_nome);
        if (!servidor->listen(m_nome)) {
            delete servidor;
            return !avisarPrimeira();
        }
    }
    connect(servidor, &QLocalServer::newConnection, this, &InstanciaUnica::aoConectar);
    m_servidor = servidor;
    return true;
}

bool InstanciaUnica::avisarPrimeira()
{
    QLocalSocket socket;
    socket.connectToServer(m_nome);
    if (!socket.waitForConnected(kEsperaMs))
        return false;
    socket.write(kPedido);
    socket.waitForBytesWritten(kEsperaMs);
    socket.disconnectFromServer();
    return true;
}

void InstanciaUnica::aoConectar()
{
    while (QLocalSocket *socket = m_servidor->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kPedido.trimmed()))
                emit ativacaoPedida();
        });
        if (socket->bytesAvailable() > 0 && socket->readAll().contains(kPedido.trimmed()))
            emit ativacaoPedida();
    }
}

} // namespace common
