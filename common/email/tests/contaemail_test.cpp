// A conta de e-mail: gravar e reler a conta inteira, a senha só no cofre e separada
// por programa, as senhas em texto de versões anteriores levadas para o cofre na
// primeira leitura, os textos de segurança, e os dados da conexão, que exigem TLS
// salvo escolha do usuário.
#include "common/email/contaemail.h"

#include "platform/secrets/secretstore.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace comum;
using platform::mail::Security;
using platform::settings::Hive;
using platform::settings::IniFile;
using platform::settings::Paths;
using platform::settings::RegistryIni;

// Exercises saving and loading an e-mail account against a temporary data root and an in-memory
// password store. The fixture puts both in place before each test and takes them out afterwards.
// Tests plant plain-text passwords or raw settings through its helpers, call LerContaEmail or
// GravarContaEmail, then inspect the store, the settings and the files in the root. A
// parameterised fixture derived from it follows raw settings through the reader into the
// connection data.
const QString kFiscal = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao");
const QString kFolha = QStringLiteral("Software\\Vorn\\VornFolha\\Configuracao");

// Shared ground for the tests: m_fiscal is the configuration most of them use, and m_cofre
// receives the passwords unless a test installs another store.
class ContaEmailTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Paths::setRoot(m_dir.path());
        // The store is registered globally by pointer, so LerContaEmail and GravarContaEmail reach
        // m_cofre without receiving it as an argument.
        platform::secrets::setSecretStore(&m_cofre);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the global pointer would outlive
        // m_cofre.
        platform::secrets::setSecretStore(nullptr);
        Paths::setRoot({});
    }

    // Writes one raw value, bypassing GravarContaEmail, so a test can plant texts that function
    // would not write. A failed ASSERT here leaves only this helper, not the calling test.
    void gravar(const char16_t *nome, const QString &valor)
    {
        ASSERT_TRUE(m_fiscal.writeString(u"Outros1", QStringView(nome), valor).ok());
    }
    // Como as preferências de antes guardavam a senha: "email.ini", seção Outros1.
    void gravarSenhaAntiga(const QString &senha)
    {
        const auto antigo = platform::settings::settingsFile(u"email.ini", IniFile::Access::OwnerOnly);
        ASSERT_TRUE(antigo.ok());
        ASSERT_TRUE((*antigo)->setValue(u"Outros1", u"CfgEmailCodg", senha).ok());
    }
    // A file that cannot be opened reads as empty, so arquivosCom treats it as not containing the
    // text.
    QByteArray arquivo(const char *nome) const
    {
        QFile f(m_dir.path() + u'/' + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The port, security and flag differ from the defaults in ContaEmail, so a field lost on the
    // way shows up. The password mixes a space, an accent, a semicolon and an equals sign, which a
    // text format could mangle.
    static ContaEmail contaCompleta()
    {
        ContaEmail c;
        c.nomeRemetente = QStringLiteral("Escritório Contábil");
        c.remetente = QStringLiteral("escritorio@contabil.com.br");
        c.servidor = QStringLiteral("smtp.contabil.com.br");
        c.conta = QStringLiteral("escritorio");
        c.senha = QStringLiteral("s3nh@ com espaço;=");
        c.porta = 2525;
        c.seguranca = Security::None;
        c.senhaSemTls = true;
        return c;
    }

    // Algum arquivo da raiz tem o texto?
    QStringList arquivosCom(const char *texto) const
    {
        QStringList r;
        // Looks at raw bytes of the files directly in the root, without entering subfolders.
        // Search texts should stay plain ASCII so that they do not depend on how a file encodes
        // accents.
        for (const QString &nome : QDir(m_dir.path()).entryList(QDir::Files))
            if (arquivo(nome.toLatin1().constData()).contains(texto))
                r << nome;
        return r;
    }

    // Declared first, so it is destroyed last and the folder outlives the members below.
    QTemporaryDir m_dir;
    RegistryIni m_fiscal{Hive::CurrentUser, kFiscal};
    platform::secrets::MemorySecretStore m_cofre;
    // Spelled out in full rather than computed, which pins the name format: configuration key,
    // section, value name. Changing that format would leave passwords already stored under a name
    // nobody reads.
    const QString m_nomeFiscal = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao\\Outros1\\CfgEmailCodg");
};

TEST_F(ContaEmailTest, GravaERele)
{
    const ContaEmail c = contaCompleta();
    ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
    // Reads through a new RegistryIni on the same key, so the result does not lean on the object
    // that did the writing.
    const ContaEmail lida = LerContaEmail(RegistryIni(Hive::CurrentUser, kFiscal));
    EXPECT_EQ(lida.nomeRemetente, c.nomeRemetente);
    EXPECT_EQ(lida.remetente, c.remetente);
    EXPECT_EQ(lida.servidor, c.servidor);
    EXPECT_EQ(lida.conta, c.conta);
    EXPECT_EQ(lida.senha, c.senha);
    EXPECT_EQ(lida.porta, 2525);
    EXPECT_EQ(lida.seguranca, Security::None);
    EXPECT_TRUE(lida.senhaSemTls);
    EXPECT_EQ(lida.senhaMascarada(), QString(c.senha.size(), u'*'));
}

TEST_F(ContaEmailTest, SenhaSoNoCofreNuncaEmArquivo)
{
    // Plants an old copy in the configuration itself; saving has to delete it once the store has
    // accepted the new password.
    gravar(u"CfgEmailCodg", QStringLiteral("antiga"));
    ASSERT_TRUE(GravarContaEmail(m_fiscal, contaCompleta()).ok());

    EXPECT_EQ(m_cofre.values.value(m_nomeFiscal), contaCompleta().senha);
    // The default comes back only when the value is absent, which tells a deleted value from one
    // left empty.
    EXPECT_EQ(m_fiscal.readString(u"Outros1", u"CfgEmailCodg", QStringLiteral("<ausente>")), QStringLiteral("<ausente>"));
    // Nenhum arquivo da raiz guarda a senha nova ou a antiga.
    EXPECT_EQ(arquivosCom("s3nh@"), QStringList());
    EXPECT_EQ(arquivosCom("antiga"), QStringList());
}

// Sem cofre que aceite a senha: a gravação para com a mensagem dele, e a senha em
// texto de antes fica onde estava, ainda valendo.
TEST_F(ContaEmailTest, SemCofreNadaSePerde)
{
    // A store that reads successfully but holds nothing, and refuses writes. The successful read
    // matters: LerContaEmail attempts the move only after one, so it is the refused write that
    // keeps the old text in place here.
    class CofreSemLugar : public platform::secrets::SecretStore {
    public:
        platform::Result<std::optional<QString>> read(const QString &) override { return std::optional<QString>(); }
        platform::Status write(const QString &, const QString &) override
        {
            return platform::makeError(QStringLiteral("Não há chaveiro da área de trabalho em execução."));
        }
        platform::Status remove(const QString &) override { return {}; }
    } semLugar;
    platform::secrets::setSecretStore(&semLugar);
    gravarSenhaAntiga(QStringLiteral("das-preferencias"));
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("das-preferencias"));
    EXPECT_EQ(arquivosCom("das-preferencias"), QStringList{QStringLiteral("email.ini")});

    // GravarContaEmail writes the password before anything else, so this failure returns with the
    // settings texts and the old copies untouched.
    const auto r = GravarContaEmail(m_fiscal, contaCompleta());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, QStringLiteral("Não há chaveiro da área de trabalho em execução."));
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("das-preferencias"));
    EXPECT_EQ(arquivosCom("s3nh@"), QStringList());
}

TEST_F(ContaEmailTest, CadaProgramaTemASuaSenha)
{
    // Both programs share one store; only the configuration key in the name keeps the second save
    // from overwriting the first.
    RegistryIni folha(Hive::CurrentUser, kFolha);
    ContaEmail c = contaCompleta();
    c.senha = QStringLiteral("fiscal");
    ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
    c.senha = QStringLiteral("folha");
    ASSERT_TRUE(GravarContaEmail(folha, c).ok());
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("fiscal"));
    EXPECT_EQ(LerContaEmail(folha).senha, QStringLiteral("folha"));
}

// As senhas em texto de versões anteriores: "mail.ini" (por programa), "email.ini" (a
// das preferências) e a própria configuração, nessa ordem. A primeira leitura leva a
// senha para o cofre e a tira de todos esses lugares.
TEST_F(ContaEmailTest, SenhaEmTextoVaiParaOCofreNaPrimeiraLeitura)
{
    // The three flags say which places hold an old password before the reading; esperada is the
    // one that must win.
    struct Caso {
        const char *nome;
        bool mailIni, emailIni, configuracao;
        const char *esperada;
    };
    const Caso casos[] = {
        {"só mail.ini", true, false, false, "em-mail-ini"},
        {"só email.ini", false, true, false, "em-email-ini"},
        {"só a configuração", false, false, true, "na-configuracao"},
        {"as três: vale mail.ini", true, true, true, "em-mail-ini"},
        {"email.ini e configuração", false, true, true, "em-email-ini"},
    };
    for (const Caso &c : casos) {
        // The store is consulted first, so a password moved by the previous case would hide the
        // texts planted for this one. The old texts need no clearing, because a successful move
        // deletes them.
        m_cofre.values.clear();
        if (c.mailIni) {
            const auto mail = platform::settings::settingsFile(u"mail.ini", IniFile::Access::OwnerOnly);
            ASSERT_TRUE(mail.ok());
            // In mail.ini the section carries the whole configuration key without a leading
            // backslash, which separates the programs; email.ini has just Outros1.
            ASSERT_TRUE((*mail)->setValue(u"Software\\Vorn\\VornEscrita\\Configuracao\\Outros1", u"CfgEmailCodg",
                                          QStringLiteral("em-mail-ini")).ok());
        }
        if (c.emailIni)
            gravarSenhaAntiga(QStringLiteral("em-email-ini"));
        if (c.configuracao)
            gravar(u"CfgEmailCodg", QStringLiteral("na-configuracao"));

        EXPECT_EQ(LerContaEmail(m_fiscal).senha, QString::fromUtf8(c.esperada)) << c.nome;
        EXPECT_EQ(m_cofre.values.value(m_nomeFiscal), QString::fromUtf8(c.esperada)) << c.nome;
        // Searches for all three texts in each case, so the losing copies must go too: when
        // mail.ini wins, those in email.ini and the configuration are also deleted.
        for (const char *texto : {"em-mail-ini", "em-email-ini", "na-configuracao"})
            EXPECT_EQ(arquivosCom(texto), QStringList()) << c.nome << ": " << texto;
        // Relida, vem do cofre.
        EXPECT_EQ(LerContaEmail(m_fiscal).senha, QString::fromUtf8(c.esperada)) << c.nome;
    }
}

TEST_F(ContaEmailTest, SenhaApagadaNaoVoltaDeUmaCopiaAntiga)
{
    gravarSenhaAntiga(QStringLiteral("das-preferencias"));
    gravar(u"CfgEmailCodg", QStringLiteral("na-configuracao"));
    // This reading already takes the email.ini password into the store and removes both copies;
    // the save below then replaces it with an empty one.
    ContaEmail c = LerContaEmail(m_fiscal);
    c.senha.clear();
    ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
    // Whether the store now reports an empty password or none, no old copy is left for senhaAntiga
    // to find.
    EXPECT_TRUE(LerContaEmail(m_fiscal).senha.isEmpty());
}

// O que fica na configuração, como as preferências sempre o escreveram, e o que se lê.
struct CasoSeguranca {
    const char *nome;
    const char16_t *seguranca;    // nullptr: valor ausente
    const char16_t *porta;
    const char16_t *senhaSemTls;
    // The expected values are those of smtp(), not of the account read; port 0 leaves the choice
    // to the default of the security mode.
    Security esperada;
    int portaEsperada;
    bool senhaSemTlsEsperada;
};

// GoogleTest finds this through the namespace of the type, so it must stay beside CasoSeguranca;
// failures then show the case name instead of raw bytes.
void PrintTo(const CasoSeguranca &caso, std::ostream *saida) { *saida << caso.nome; }

// ContaEmailTest supplies the temporary root, the store and gravar; WithParamInterface adds
// GetParam.
class SegurancaContaTest : public ContaEmailTest, public testing::WithParamInterface<CasoSeguranca> {};

TEST_P(SegurancaContaTest, LidaDaConfiguracao)
{
    const CasoSeguranca &c = GetParam();
    // A null pointer leaves the value unwritten, so the case tests what the reader does with a
    // missing setting, not with an empty one.
    if (c.seguranca)
        gravar(u"CfgEmailSeguranca", QString::fromUtf16(c.seguranca));
    if (c.porta)
        gravar(u"CfgEmailPorta", QString::fromUtf16(c.porta));
    if (c.senhaSemTls)
        gravar(u"CfgEmailSenhaSemTls", QString::fromUtf16(c.senhaSemTls));
    // Goes through both stages because each applies its own rule. The reader turns port 70000,
    // above 65535, into 0; smtp() drops the S flag when the security is TLS, although the reader
    // had accepted it.
    const auto smtp = LerContaEmail(m_fiscal).smtp();
    EXPECT_EQ(smtp.security, c.esperada);
    EXPECT_EQ(smtp.port, c.portaEsperada);
    EXPECT_EQ(smtp.allowPasswordWithoutTls, c.senhaSemTlsEsperada);
}

// The case name becomes part of the test name, so it must be unique and limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, SegurancaContaTest,
    testing::Values(
        CasoSeguranca{"SemEscolhaExigeStartTls", nullptr, nullptr, nullptr, Security::StartTls, 0, false},
        CasoSeguranca{"Tls", u"TLS", nullptr, nullptr, Security::StartTls, 0, false},
        CasoSeguranca{"SslNaPortaPadrao", u"SSL", nullptr, nullptr, Security::Smtps, 0, false},
        CasoSeguranca{"StartTlsNaPorta25", u"starttls", u"25", nullptr, Security::StartTls, 25, false},
        CasoSeguranca{"NenhumaNaoSoltaASenha", u"Nenhuma", nullptr, nullptr, Security::None, 0, false},
        CasoSeguranca{"NenhumaEmMaiusculas", u"NENHUMA", nullptr, nullptr, Security::None, 0, false},
        CasoSeguranca{"NenhumaComSenhaPermitida", u"Nenhuma", u"2525", u"S", Security::None, 2525, true},
        CasoSeguranca{"SenhaSemTlsSoValeSemTls", u"TLS", nullptr, u"S", Security::StartTls, 0, false},
        CasoSeguranca{"SegurancaDesconhecidaExigeTls", u"talvez", nullptr, nullptr, Security::StartTls, 0, false},
        CasoSeguranca{"PortaForaDaFaixaVoltaAoPadrao", u"SSL", u"70000", nullptr, Security::Smtps, 0, false}),
    [](const testing::TestParamInfo<CasoSeguranca> &info) { return std::string(info.param.nome); });

TEST_F(ContaEmailTest, CadaSegurancaGravadaComoAsPreferenciasAEscrevem)
{
    const std::pair<Security, const char16_t *> casos[] = {
        {Security::StartTls, u"TLS"}, {Security::Smtps, u"SSL"}, {Security::None, u"Nenhuma"}};
    for (const auto &[seguranca, texto] : casos) {
        ContaEmail c = contaCompleta();
        c.seguranca = seguranca;
        ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
        // Checks the stored text itself: the reader ignores case and takes unknown texts as TLS,
        // so a round trip alone could miss a changed spelling.
        EXPECT_EQ(m_fiscal.readString(u"Outros1", u"CfgEmailSeguranca"), QString::fromUtf16(texto));
        EXPECT_EQ(LerContaEmail(m_fiscal).seguranca, seguranca) << QString::fromUtf16(texto).toStdString();
    }
}

TEST_F(ContaEmailTest, ConexaoExigeTlsSalvoEscolhaExplicita)
{
    ContaEmail c;
    // The surrounding spaces are trimmed when smtp() builds the connection data; the account keeps
    // them as typed.
    c.servidor = QStringLiteral(" smtp.escritorio.com.br ");
    c.conta = QStringLiteral("fiscal");
    c.senha = QStringLiteral("x");
    const auto p = c.smtp();
    EXPECT_EQ(p.security, Security::StartTls);
    EXPECT_EQ(p.authentication, platform::mail::Authentication::Login);
    EXPECT_FALSE(p.allowPasswordWithoutTls);
    EXPECT_EQ(p.host, QStringLiteral("smtp.escritorio.com.br"));
    EXPECT_EQ(p.user, QStringLiteral("fiscal"));
    EXPECT_EQ(p.password, QStringLiteral("x"));

    // The flag and Security::None are both required: the flag alone, still under StartTls, changes
    // nothing.
    c.senhaSemTls = true;
    EXPECT_FALSE(c.smtp().allowPasswordWithoutTls);
    c.seguranca = Security::None;
    EXPECT_TRUE(c.smtp().allowPasswordWithoutTls);
}

} // namespace
