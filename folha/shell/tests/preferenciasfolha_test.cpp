// As preferências da folha: padrões de uma configuração vazia, a pasta sem a barra
// do fim e criada no OK, o proxy desligado apaga servidor e porta, e a senha do
// e-mail fica fora da configuração, com o envio cifrado por padrão.
#include "folha/shell/preferenciasfolha.h"

#include "folha/shell/estadofolha.h"
#include "platform/secrets/secretstore.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace folha::shell;

class PreferenciasFolhaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        ASSERT_TRUE(platform::settings::Paths::ensureLayout().ok());
        platform::secrets::setSecretStore(&cofre);
    }
    void TearDown() override
    {
        platform::secrets::setSecretStore(nullptr);
        platform::settings::Paths::setRoot({});
    }

    QTemporaryDir raiz;
    platform::secrets::MemorySecretStore cofre;
    platform::settings::RegistryIni cfg{platform::settings::Hive::CurrentUser,
                                        QString::fromUtf16(kChaveConfiguracao)};
};

TEST_F(PreferenciasFolhaTest, PadroesDeUmaConfiguracaoVazia)
{
    const PreferenciasFolha p = LerPreferenciasFolha(cfg);
    EXPECT_TRUE(p.DtPgtoFolhaProlaboreServicos);
    EXPECT_TRUE(p.ImprTotlGpsRsmoFolh);
    EXPECT_TRUE(p.SalvarRltrEmJpg);
    EXPECT_FALSE(p.IncluirAssinaturaEmpresaRPA);
    EXPECT_FALSE(p.PrivateDir);
    EXPECT_FALSE(p.MostrarDscrMenu_Shift);
    EXPECT_FALSE(p.CfgFTPProxy);
    EXPECT_EQ(p.PastaRltrJpg, QString::fromUtf16(kPastaRltrJpgPadrao));
    EXPECT_EQ(p.conta.seguranca, platform::mail::Security::StartTls);
}

TEST_F(PreferenciasFolhaTest, PastaSemBarraCriadaEProxyApagado)
{
    PreferenciasFolha p = LerPreferenciasFolha(cfg);
    p.CfgFTPProxy = true;
    p.CfgFTPProxyServer = QStringLiteral("192.168.0.1");
    p.CfgFTPProxyPort = QStringLiteral("21");
    p.PastaRltrJpg = QStringLiteral("C:\\Vorn\\Novas\\Imagens\\");
    ASSERT_TRUE(GravarPreferenciasFolha(cfg, p).ok());
    EXPECT_EQ(cfg.readString(u"Outros1", u"PastaRltrJpg"), QStringLiteral("C:\\Vorn\\Novas\\Imagens"));
    EXPECT_TRUE(QDir(*platform::settings::Paths::nativePath(u"C:\\Vorn\\Novas\\Imagens")).exists());
    EXPECT_EQ(cfg.readString(u"Outros1", u"CfgFTPProxyServer"), QStringLiteral("192.168.0.1"));

    p.CfgFTPProxy = false;
    ASSERT_TRUE(GravarPreferenciasFolha(cfg, p).ok());
    EXPECT_EQ(cfg.readString(u"Outros1", u"CfgFTPProxy"), QStringLiteral("N"));
    EXPECT_EQ(cfg.readString(u"Outros1", u"CfgFTPProxyServer", QStringLiteral("?")), QString());
    EXPECT_EQ(cfg.readString(u"Outros1", u"CfgFTPProxyPort", QStringLiteral("?")), QString());
}

TEST_F(PreferenciasFolhaTest, PastaVaziaNaoGravaNada)
{
    PreferenciasFolha p = LerPreferenciasFolha(cfg);
    p.MostrarDscrMenu_Shift = true;
    p.PastaRltrJpg = QStringLiteral("\\");
    EXPECT_FALSE(GravarPreferenciasFolha(cfg, p).ok());
    EXPECT_EQ(cfg.readString(u"Outros1", u"MostrarDscrMenu_Shift", QStringLiteral("?")), QStringLiteral("?"));
}

TEST_F(PreferenciasFolhaTest, SenhaDoEmailForaDaConfiguracao)
{
    PreferenciasFolha p = LerPreferenciasFolha(cfg);
    p.conta.servidor = QStringLiteral("smtp.exemplo.com.br");
    p.conta.senha = QStringLiteral("segredo-da-conta");
    ASSERT_TRUE(GravarPreferenciasFolha(cfg, p).ok());
    EXPECT_EQ(LerPreferenciasFolha(cfg).conta.senha, QStringLiteral("segredo-da-conta"));
    EXPECT_TRUE(cfg.readString(u"Outros1", u"CfgEmailCodg").isEmpty());
    // A senha fica no cofre; nenhum arquivo da raiz a guarda em claro.
    EXPECT_EQ(cofre.values.value(QString::fromUtf16(kChaveConfiguracao) + QStringLiteral("\\Outros1\\CfgEmailCodg")),
              QStringLiteral("segredo-da-conta"));
    QDir raizDir(raiz.path());
    for (const QString &nome : raizDir.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        QFile f(raizDir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("segredo-da-conta")) << nome.toStdString();
    }
}

// O CNPJ do fornecedor e os programas do governo: gravados nas chaves que as
// exportações leem; o CNPJ só com algarismos, e um CNPJ inválido não grava nada.
TEST_F(PreferenciasFolhaTest, CnpjDoFornecedorEProgramasDoGoverno)
{
    PreferenciasFolha p = LerPreferenciasFolha(cfg);
    EXPECT_TRUE(p.Sefip_CnpjFornecedor.isEmpty());
    p.Sefip_CnpjFornecedor = QStringLiteral("11.444.777/0001-61");
    p.Sefip_Programa = QStringLiteral("C:\\Sefip\\sefip.exe");
    p.Conectividade_Programa = QStringLiteral("C:\\CNS\\cnsini.exe");
    ASSERT_TRUE(GravarPreferenciasFolha(cfg, p).ok());
    EXPECT_EQ(cfg.readString(u"Outros1", u"Sefip_CnpjFornecedor"), QStringLiteral("11444777000161"));
    EXPECT_EQ(cfg.readString(u"Outros1", u"Sefip_Programa"), QStringLiteral("C:\\Sefip\\sefip.exe"));
    EXPECT_EQ(LerPreferenciasFolha(cfg).Conectividade_Programa, QStringLiteral("C:\\CNS\\cnsini.exe"));

    p.Sefip_CnpjFornecedor = QStringLiteral("11444777000199");
    p.MostrarDscrMenu_Shift = true;
    const auto s = GravarPreferenciasFolha(cfg, p);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, QStringLiteral("O CNPJ do fornecedor do programa não é um CNPJ válido."));
    EXPECT_EQ(cfg.readString(u"Outros1", u"Sefip_CnpjFornecedor"), QStringLiteral("11444777000161"));
    EXPECT_EQ(cfg.readString(u"Outros1", u"MostrarDscrMenu_Shift"), QStringLiteral("N"));
}
