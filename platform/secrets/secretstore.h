// Secrets the programs must keep to use later (the SMTP password, a portal access
// code): never in the settings, the tables or a log. They go to the desktop's
// secret service (through QtKeychain); where no keyring runs, to an INI file under
// the data root that only its owner may read (0600).
//
// Names are plain text chosen by the caller ("VornFolha\Outros1\CfgEmailCodg");
// the store keeps the names of one data root apart from another's.
//
// Tests (and anything else that must not touch the desktop) put their own store
// with setSecretStore().
#pragma once

#include "platform/errors/result.h"

#include <QHash>
#include <QString>

#include <optional>

namespace platform::secrets {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    /// The secret, or nothing when none is kept under `name`.
    virtual Result<std::optional<QString>> read(const QString &name) = 0;
    /// Keeps `secret` under `name`, replacing what was there; an empty secret removes it.
    virtual Status write(const QString &name, const QString &secret) = 0;
    /// Removes the secret; a missing one is no error.
    virtual Status remove(const QString &name) = 0;
};

/// An INI file readable and writable by its owner only ("segredos.ini" under the
/// data root unless another absolute path is given).
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString path = {});
    Result<std::optional<QString>> read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;

private:
    QString m_path;
};

/// The desktop's secret service (Secret Service, KWallet) through QtKeychain.
/// `unavailable()` tells that the last call found no keyring running.
class KeychainSecretStore : public SecretStore {
public:
    Result<std::optional<QString>> read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;
    bool unavailable() const { return m_unavailable; }

private:
    bool m_unavailable = false;
};

/// The store the programs use: the keyring where one runs, else the owner-only file
/// (also when the environment says VORN_SECRETS=file).
/// A secret kept in the file while no keyring ran is still found, and moves to the
/// keyring on the next write.
class DesktopSecretStore : public SecretStore {
public:
    Result<std::optional<QString>> read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;

private:
    bool keyringUsable();
    KeychainSecretStore m_keychain;
    FileSecretStore m_file;
    std::optional<bool> m_keyring;  ///< decided on first use
};

/// Kept in memory only: for tests.
class MemorySecretStore : public SecretStore {
public:
    Result<std::optional<QString>> read(const QString &name) override;
    Status write(const QString &name, const QString &secret) override;
    Status remove(const QString &name) override;
    QHash<QString, QString> values;
};

/// The store in use: the one set by setSecretStore(), else a DesktopSecretStore.
SecretStore &secretStore();
/// Replaces the store in use (nullptr: back to the desktop's). The caller keeps it alive.
void setSecretStore(SecretStore *store);

} // namespace platform::secrets
