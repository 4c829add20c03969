// Secrets at rest: the desktop keyring, the owner-only file, the store in memory.
#include "platform/secrets/secretstore.h"

#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <qt6keychain/keychain.h>

#include <memory>

#include <unistd.h>

namespace platform::secrets {

using settings::IniFile;

namespace {

const QString kFileSection = QStringLiteral("Segredos");
constexpr QStringView kFileName = u"segredos.ini";
const QString kService = QStringLiteral("Vorn");

Result<std::shared_ptr<IniFile>> openFile(const QString &path)
{
    if (path.isEmpty())
        return settings::settingsFile(kFileName, IniFile::Access::OwnerOnly);
    return std::make_shared<IniFile>(path, IniFile::Access::OwnerOnly);
}

/// The keyring's name for a secret: the data root first, so that two data roots of
/// one user keep their secrets apart.
QString keyringKey(const QString &name)
{
    return QDir::cleanPath(settings::Paths::root()) + u'|' + name;
}

/// Runs a keychain job to its end (the jobs report through the event loop).
void run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // never QtKeychain's own clear-text file
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool meansNoKeyring(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError;
}

Status keyringRefused()
{
    return makeError(QStringLiteral("O chaveiro da área de trabalho recusou o acesso à senha. "
                                    "Desbloqueie o chaveiro e tente de novo."));
}

SecretStore *g_store = nullptr;

} // namespace

// --- FileSecretStore -------------------------------------------------------

FileSecretStore::FileSecretStore(QString path) : m_path(std::move(path)) {}

Result<std::optional<QString>> FileSecretStore::read(const QString &name)
{
    auto file = openFile(m_path);
    if (!file)
        return file.error();
    return (*file)->value(kFileSection, name);
}

Status FileSecretStore::write(const QString &name, const QString &secret)
{
    if (secret.isEmpty())
        return remove(name);
    auto file = openFile(m_path);
    if (!file)
        return file.error();
    return (*file)->setValue(kFileSection, name, secret);
}

Status FileSecretStore::remove(const QString &name)
{
    auto file = openFile(m_path);
    if (!file)
        return file.error();
    if (!(*file)->value(kFileSection, name))
        return {};
    return (*file)->removeValue(kFileSection, name);
}

// --- KeychainSecretStore ---------------------------------------------------

Result<std::optional<QString>> KeychainSecretStore::read(const QString &name)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(keyringKey(name));
    run(job);
    m_unavailable = meansNoKeyring(job.error());
    switch (job.error()) {
    case QKeychain::NoError:
        return std::optional<QString>(job.textData());
    case QKeychain::EntryNotFound:
        return std::optional<QString>();
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return keyringRefused().error();
    default:
        return makeError(QStringLiteral("Não há chaveiro da área de trabalho em execução."));
    }
}

Status KeychainSecretStore::write(const QString &name, const QString &secret)
{
    if (secret.isEmpty())
        return remove(name);
    QKeychain::WritePasswordJob job(kService);
    job.setKey(keyringKey(name));
    job.setTextData(secret);
    run(job);
    m_unavailable = meansNoKeyring(job.error());
    if (job.error() == QKeychain::NoError)
        return {};
    if (job.error() == QKeychain::AccessDenied || job.error() == QKeychain::AccessDeniedByUser)
        return keyringRefused();
    return makeError(QStringLiteral("Não há chaveiro da área de trabalho em execução."));
}

Status KeychainSecretStore::remove(const QString &name)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(keyringKey(name));
    run(job);
    m_unavailable = meansNoKeyring(job.error());
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        return {};
    if (job.error() == QKeychain::AccessDenied || job.error() == QKeychain::AccessDeniedByUser)
        return keyringRefused();
    return makeError(QStringLiteral("Não há chaveiro da área de trabalho em execução."));
}

// --- DesktopSecretStore ----------------------------------------------------

bool DesktopSecretStore::keyringUsable()
{
    if (!m_keyring) {
        // The keyring answers over the session bus and through the event loop: with
        // neither there is no keyring to ask (a console run, a test, a service).
        // VORN_SECRETS=file keeps them in the file on purpose (the tests do).
        const bool bus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                         || QFileInfo::exists(QStringLiteral("/run/user/%1/bus").arg(::getuid()));
        m_keyring = bus && QCoreApplication::instance() != nullptr
                    && qEnvironmentVariable("VORN_SECRETS").compare(u"file", Qt::CaseInsensitive) != 0;
    }
    return *m_keyring;
}

Result<std::optional<QString>> DesktopSecretStore::read(const QString &name)
{
    if (keyringUsable()) {
        auto kept = m_keychain.read(name);
        if (kept && *kept)
            return kept;
        if (!kept && !m_keychain.unavailable())
            return kept;
        if (m_keychain.unavailable())
            m_keyring = false;
    }
    // No keyring, or nothing there: what was kept in the file while none ran.
    return m_file.read(name);
}

Status DesktopSecretStore::write(const QString &name, const QString &secret)
{
    if (keyringUsable()) {
        Status s = m_keychain.write(name, secret);
        if (s) {
            // The copy kept while no keyring ran goes away.
            if (Status f = m_file.remove(name); !f)
                return f;
            return {};
        }
        if (!m_keychain.unavailable())
            return s;
        m_keyring = false;
    }
    if (Status s = m_file.write(name, secret); !s)
        return makeError(QStringLiteral("Não há chaveiro da área de trabalho em execução, e o arquivo de senhas "
                                        "que só o seu usuário lê não pôde ser gravado: ")
                             + s.error().message,
                         s.error().context);
    return {};
}

Status DesktopSecretStore::remove(const QString &name)
{
    if (keyringUsable()) {
        Status s = m_keychain.remove(name);
        if (!s && !m_keychain.unavailable())
            return s;
        if (m_keychain.unavailable())
            m_keyring = false;
    }
    return m_file.remove(name);
}

// --- MemorySecretStore -----------------------------------------------------

Result<std::optional<QString>> MemorySecretStore::read(const QString &name)
{
    const auto it = values.constFind(name);
    if (it == values.cend())
        return std::optional<QString>();
    return std::optional<QString>(*it);
}

Status MemorySecretStore::write(const QString &name, const QString &secret)
{
    if (secret.isEmpty())
        values.remove(name);
    else
        values.insert(name, secret);
    return {};
}

Status MemorySecretStore::remove(const QString &name)
{
    values.remove(name);
    return {};
}

// --- the store in use ------------------------------------------------------

SecretStore &secretStore()
{
    if (g_store)
        return *g_store;
    static DesktopSecretStore desktop;
    return desktop;
}

void setSecretStore(SecretStore *store)
{
    g_store = store;
}

} // namespace platform::secrets
