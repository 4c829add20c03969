// A conta de e-mail: gravar e reler a conta inteira, a senha só no arquivo do dono e
// separada por programa, as senhas e os textos de segurança de versões anteriores
// ainda lidos, e os dados da conexão, que exigem TLS salvo escolha do usuário.
#include "common/email/contaemail.h"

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

const QString kFiscal = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao");
const QString kFolha = QStringLiteral("Software\\Vorn\\VornFolha\\Configuracao");

class ContaEmailTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Paths::setRoot(m_dir.path());
    }
    void TearDown() override { Paths::setRoot({}); }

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
    QByteArray arquivo(const char *nome) const
    {
        QFile f(m_dir.path() + u'/' + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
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

    QTemporaryDir m_dir;
    RegistryIni m_fiscal{Hive::CurrentUser, kFiscal};
};

TEST_F(ContaEmailTest, GravaERele)
{
    const ContaEmail c = contaCompleta();
    ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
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

TEST_F(ContaEmailTest, SenhaSoNoArquivoDoDonoNuncaNaConfiguracao)
{
    gravar(u"CfgEmailCodg", QStringLiteral("antiga"));
    ASSERT_TRUE(GravarContaEmail(m_fiscal, contaCompleta()).ok());

    EXPECT_EQ(m_fiscal.readString(u"Outros1", u"CfgEmailCodg", QStringLiteral("<ausente>")), QStringLiteral("<ausente>"));
    EXPECT_EQ(QFile::permissions(m_dir.path() + QStringLiteral("/mail.ini"))
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions{});
    // Nenhum outro arquivo da raiz guarda a senha nova ou a antiga.
    for (const QString &nome : QDir(m_dir.path()).entryList(QDir::Files)) {
        if (nome == u"mail.ini")
            continue;
        const QByteArray conteudo = arquivo(nome.toLatin1().constData());
        EXPECT_FALSE(conteudo.contains("s3nh@")) << nome.toStdString();
        EXPECT_FALSE(conteudo.contains("antiga")) << nome.toStdString();
    }
}

TEST_F(ContaEmailTest, CadaProgramaTemASuaSenha)
{
    RegistryIni folha(Hive::CurrentUser, kFolha);
    ContaEmail c = contaCompleta();
    c.senha = QStringLiteral("fiscal");
    ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
    c.senha = QStringLiteral("folha");
    ASSERT_TRUE(GravarContaEmail(folha, c).ok());
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("fiscal"));
    EXPECT_EQ(LerContaEmail(folha).senha, QStringLiteral("folha"));
}

// As senhas de versões anteriores: a das preferências ("email.ini") e, antes dela, a da
// própria configuração. A nova, quando existe, vale sobre as duas.
TEST_F(ContaEmailTest, SenhaDeVersoesAnterioresAindaVale)
{
    gravar(u"CfgEmailCodg", QStringLiteral("na-configuracao"));
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("na-configuracao"));
    gravarSenhaAntiga(QStringLiteral("das-preferencias"));
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("das-preferencias"));

    // Relida e regravada sem mudança, passa para o arquivo novo e sai dos antigos.
    ASSERT_TRUE(GravarContaEmail(m_fiscal, LerContaEmail(m_fiscal)).ok());
    EXPECT_FALSE(arquivo("email.ini").contains("das-preferencias"));
    EXPECT_FALSE(arquivo("user.ini").contains("na-configuracao"));
    EXPECT_EQ(LerContaEmail(m_fiscal).senha, QStringLiteral("das-preferencias"));
}

TEST_F(ContaEmailTest, SenhaApagadaNaoVoltaDeUmaCopiaAntiga)
{
    gravarSenhaAntiga(QStringLiteral("das-preferencias"));
    gravar(u"CfgEmailCodg", QStringLiteral("na-configuracao"));
    ContaEmail c = LerContaEmail(m_fiscal);
    c.senha.clear();
    ASSERT_TRUE(GravarContaEmail(m_fiscal, c).ok());
    EXPECT_TRUE(LerContaEmail(m_fiscal).senha.isEmpty());
}

// O que fica na configuração, como as preferências sempre o escreveram, e o que se lê.
struct CasoSeguranca {
    const char *nome;
    const char16_t *seguranca;    // nullptr: valor ausente
    const char16_t *porta;
    const char16_t *senhaSemTls;
    Security esperada;
    int portaEsperada;
    bool senhaSemTlsEsperada;
};

void PrintTo(const CasoSeguranca &caso, std::ostream *saida) { *saida << caso.nome; }

class SegurancaContaTest : public ContaEmailTest, public testing::WithParamInterface<CasoSeguranca> {};

TEST_P(SegurancaContaTest, LidaDaConfiguracao)
{
    const CasoSeguranca &c = GetParam();
    if (c.seguranca)
        gravar(u"CfgEmailSeguranca", QString::fromUtf16(c.seguranca));
    if (c.porta)
        gravar(u"CfgEmailPorta", QString::fromUtf16(c.porta));
    if (c.senhaSemTls)
        gravar(u"CfgEmailSenhaSemTls", QString::fromUtf16(c.senhaSemTls));
    const auto smtp = LerContaEmail(m_fiscal).smtp();
    EXPECT_EQ(smtp.security, c.esperada);
    EXPECT_EQ(smtp.port, c.portaEsperada);
    EXPECT_EQ(smtp.allowPasswordWithoutTls, c.senhaSemTlsEsperada);
}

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
        EXPECT_EQ(m_fiscal.readString(u"Outros1", u"CfgEmailSeguranca"), QString::fromUtf16(texto));
        EXPECT_EQ(LerContaEmail(m_fiscal).seguranca, seguranca) << QString::fromUtf16(texto).toStdString();
    }
}

TEST_F(ContaEmailTest, ConexaoExigeTlsSalvoEscolhaExplicita)
{
    ContaEmail c;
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

    c.senhaSemTls = true;
    EXPECT_FALSE(c.smtp().allowPasswordWithoutTls);
    c.seguranca = Security::None;
    EXPECT_TRUE(c.smtp().allowPasswordWithoutTls);
}

} // namespace
