// A vez de criar as tabelas de uma pasta de dados, por uma trava flock num arquivo da pasta.
#include "common/tabelas/veznapasta.h"

#include "platform/settings/folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace common::tabelas {

namespace {

QMutex g_mutex;

// As vezes que este programa tem, por pasta: quem pede a mesma pasta de novo
// reparte a que já tem.
QHash<QString, std::weak_ptr<VezNaPasta>> &vezesDoPrograma()
{
    static QHash<QString, std::weak_ptr<VezNaPasta>> vezes;
    return vezes;
}

} // namespace

QString VezNaPasta::MensagemEsperaEsgotada(const QString &pasta)
{
    return QStringLiteral("Outro programa (nesta ou em outra estação) está criando as tabelas da pasta\r%1\r"
                          "e não terminou. Espere que ele termine e abra este programa de novo; se nenhum outro "
                          "programa estiver aberto, reinicie esta estação.")
        .arg(QDir::toNativeSeparators(pasta));
}

platform::Result<std::shared_ptr<VezNaPasta>> VezNaPasta::esperar(const QString &pasta, Interacao &ui,
                                                                   int esperaMaximaMs)
{
    if (platform::Status s = platform::settings::makeFolder(pasta); !s)
        return s.error();
    // A mesma pasta por qualquer caminho (ligações, maiúsculas) é uma vez só.
    const QString chave = QFileInfo(pasta).canonicalFilePath();
    QMutexLocker trava(&g_mutex);
    if (auto tomada = vezesDoPrograma().value(chave).lock())
        return tomada;
    const QString arquivo = chave + QStringLiteral("/.vorn-criacao.lck");
    const bool existia = QFile::exists(arquivo);
    int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Numa pasta só de leitura para este usuário nada é criado: a trava do arquivo
    // que existe basta, e sem ele não há vez a esperar.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::shared_ptr<VezNaPasta>();
    }
    if (fd < 0)
        return platform::makeError(QStringLiteral("Não foi possível criar o arquivo de controle da pasta de dados."),
                                   arquivo);
    // Quem entra depois, como outro usuário do grupo, usa o mesmo arquivo.
    if (!existia)
        platform::settings::takeFolderPermissions(arquivo);
    QElapsedTimer espera;
    espera.start();
    bool avisou = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int erro = errno;
        if ((erro != EWOULDBLOCK && erro != EINTR) || espera.elapsed() >= esperaMaximaMs) {
            ::close(fd);
            if (avisou)
                ui.barraDeEstado(QString());
            return platform::makeError(erro == EWOULDBLOCK || erro == EINTR
                                           ? MensagemEsperaEsgotada(chave)
                                           : QStringLiteral("A pasta de dados não aceita travas de arquivo."),
                                       arquivo);
        }
        if (!avisou) {
            avisou = true;
            ui.barraDeEstado(QStringLiteral("Aguardando outro programa terminar a criação das tabelas..."));
        }
        QThread::msleep(20);
    }
    if (avisou)
        ui.barraDeEstado(QString());
    std::shared_ptr<VezNaPasta> vez(new VezNaPasta(chave, fd));
    vezesDoPrograma().insert(chave, vez);
    return vez;
}

VezNaPasta::~VezNaPasta()
{
    QMutexLocker trava(&g_mutex);
    if (vezesDoPrograma().value(m_pasta).expired())
        vezesDoPrograma().remove(m_pasta);
    ::close(m_fd);
}

} // namespace common::tabelas
