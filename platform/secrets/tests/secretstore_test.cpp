// Secrets at rest: the owner-only file keeps them away from other users, an empty
// secret removes what was kept, the desktop store without a keyring falls back to
// the file and says so plainly when the file cannot be written, and the store in
// use can be replaced by the tests' own.
#include "platform/secrets/secretstore.h"

#include "platform/settings/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform::secrets;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

class SecretStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        platform::settings::Paths::setRoot(root.path());
        // No session bus: the desktop store must not wait for a keyring.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }
    QTemporaryDir root;
};

// The file store and the memory store behave alike: kept, replaced, removed by an
// empty secret, missing names read as nothing.
TEST_F(SecretStoreTest, StoresKeepReplaceAndRemove)
{
    FileSecretStore file;
    MemorySecretStore memory;
    for (SecretStore *store : std::initializer_list<SecretStore *>{&file, &memory}) {
        const QString name = QStringLiteral("VornFolha\\Outros1\\CfgEmailCodg");
        auto missing = store->read(name);
        ASSERT_TRUE(missing.ok());
        EXPECT_FALSE(*missing);
        ASSERT_TRUE(store->write(name, QStringLiteral("s3nh@ = ; % ção")).ok());
        ASSERT_TRUE(store->write(QStringLiteral("outra"), QStringLiteral("x")).ok());
        auto kept = store->read(name);
        ASSERT_TRUE(kept.ok());
        EXPECT_EQ(kept->value_or(QString()), QStringLiteral("s3nh@ = ; % ção"));
        ASSERT_TRUE(store->write(name, QStringLiteral("nova")).ok());
        EXPECT_EQ(store->read(name)->value_or(QString()), QStringLiteral("nova"));
        ASSERT_TRUE(store->write(name, QString()).ok());
        EXPECT_FALSE(*store->read(name));
        ASSERT_TRUE(store->remove(name).ok());
        EXPECT_EQ(store->read(QStringLiteral("outra"))->value_or(QString()), QStringLiteral("x"));
    }
}

// The file is readable by its owner only, even when it existed with looser bits.
TEST_F(SecretStoreTest, FileIsOwnerOnly)
{
    const QString path = root.filePath(QStringLiteral("segredos.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Segredos]\n");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    FileSecretStore file;
    ASSERT_TRUE(file.write(QStringLiteral("a"), QStringLiteral("b")).ok());
    EXPECT_EQ(modeOf(path), mode_t(0600));
}

// Without a keyring the desktop store keeps the secret in the owner-only file; when
// even that cannot be written, the message says why.
TEST_F(SecretStoreTest, DesktopStoreWithoutKeyring)
{
    DesktopSecretStore desktop;
    ASSERT_TRUE(desktop.write(QStringLiteral("n"), QStringLiteral("segredo")).ok());
    EXPECT_EQ(desktop.read(QStringLiteral("n"))->value_or(QString()), QStringLiteral("segredo"));
    const QString path = root.filePath(QStringLiteral("segredos.ini"));
    EXPECT_EQ(modeOf(path), mode_t(0600));

    // A data root that is a plain file: nothing can be created under it.
    QTemporaryDir other;
    const QString notAFolder = other.filePath(QStringLiteral("arquivo"));
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    platform::settings::Paths::setRoot(notAFolder);
    DesktopSecretStore nowhere;
    const auto s = nowhere.write(QStringLiteral("n"), QStringLiteral("segredo"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.startsWith(QStringLiteral("Não há chaveiro da área de trabalho em execução")))
        << s.error().message.toStdString();
    EXPECT_FALSE(s.error().text().contains(QStringLiteral("segredo")));
}

TEST_F(SecretStoreTest, StoreInUseCanBeReplaced)
{
    MemorySecretStore memory;
    setSecretStore(&memory);
    ASSERT_TRUE(secretStore().write(QStringLiteral("n"), QStringLiteral("v")).ok());
    EXPECT_EQ(memory.values.value(QStringLiteral("n")), QStringLiteral("v"));
    setSecretStore(nullptr);
    EXPECT_NE(&secretStore(), static_cast<SecretStore *>(&memory));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("segredos.ini"))));
}

} // namespace
