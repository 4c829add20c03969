// A conta de email dos relatórios: lida da configuração do programa, com a senha
// num arquivo só do dono e separada por programa; a segurança da conexão vem da
// escolha do usuário e, sem escolha, exige TLS.
#include "common/janelas/contaemail.h"

#include "common/regras/tests/impressaoqt.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace comum;
using platform::mail::Security;
using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryIni;

const QString kFiscal = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao");
const QString kFolha = QStringLiteral("Software\\Vorn\\VornFolha\\Configuracao");

class ContaEmailTest : public testing::Test {
protected:
    void SetUp() override { Paths::setRoot(m_dir.path()); }
    void TearDown() override { Paths::setRoot({}); }

    void gravar(const QString &chave, const char16_t *nome, const QString &valor)
    {
        RegistryIni configuracao(Hive::CurrentUser, chave);
        ASSERT_TRUE(configuracao.writeString(u"Outros1", QStringView(nome), valor).ok());
    }
    QByteArray arquivo(const char *nome) const
    {
        QFile f(m_dir.path() + u'/' + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(ContaEmailTest, LeAContaDaSecaoOutros1)
{
    gravar(kFiscal, u"CfgEmailEdrc", QStringLiteral("escritorio@contabil.com.br"));
    gravar(kFiscal, u"CfgEmailSmtp", QStringLiteral(" smtp.contabil.com.br "));
    gravar(kFiscal, u"CfgEmailCta", QStringLiteral("escritorio"));
    ASSERT_TRUE(GravarSenhaEmail(kFiscal, QStringLiteral("s3nh@")).ok());

    const ContaEmail conta = LerContaEmail(kFiscal);
    EXPECT_EQ(conta.CfgEmailEdrc, QStringLiteral("escritorio@contabil.com.br"));
    EXPECT_EQ(conta.CfgEmailCodg, QStringLiteral("s3nh@"));
    const auto smtp = conta.smtp();
    EXPECT_EQ(smtp.host, QStringLiteral("smtp.contabil.com.br"));
    EXPECT_EQ(smtp.user, QStringLiteral("escritorio"));
    EXPECT_EQ(smtp.password, QStringLiteral("s3nh@"));
    EXPECT_EQ(smtp.security, Security::StartTls);
    EXPECT_FALSE(smtp.allowPasswordWithoutTls);
}

TEST_F(ContaEmailTest, SenhaFicaForaDaConfiguracaoNumArquivoSoDoDono)
{
    gravar(kFiscal, u"CfgEmailCodg", QStringLiteral("antiga"));
    ASSERT_TRUE(GravarSenhaEmail(kFiscal, QStringLiteral("s3nh@-nova")).ok());

    EXPECT_FALSE(arquivo("user.ini").contains("antiga"));
    EXPECT_FALSE(arquivo("user.ini").contains("s3nh@-nova"));
    EXPECT_TRUE(arquivo("mail.ini").contains("s3nh@-nova"));
    EXPECT_EQ(QFile::permissions(m_dir.path() + QStringLiteral("/mail.ini")) & 0x0077, 0);
    EXPECT_EQ(LerContaEmail(kFiscal).CfgEmailCodg, QStringLiteral("s3nh@-nova"));
}

TEST_F(ContaEmailTest, SenhaGravadaAntesNaConfiguracaoAindaVale)
{
    gravar(kFiscal, u"CfgEmailCodg", QStringLiteral("antiga"));
    EXPECT_EQ(LerContaEmail(kFiscal).CfgEmailCodg, QStringLiteral("antiga"));
}

TEST_F(ContaEmailTest, CadaProgramaTemASuaSenha)
{
    ASSERT_TRUE(GravarSenhaEmail(kFiscal, QStringLiteral("fiscal")).ok());
    ASSERT_TRUE(GravarSenhaEmail(kFolha, QStringLiteral("folha")).ok());
    EXPECT_EQ(LerContaEmail(kFiscal).CfgEmailCodg, QStringLiteral("fiscal"));
    EXPECT_EQ(LerContaEmail(kFolha).CfgEmailCodg, QStringLiteral("folha"));
}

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

TEST_P(SegurancaContaTest, SegurancaEscolhidaPeloUsuario)
{
    const CasoSeguranca &c = GetParam();
    if (c.seguranca)
        gravar(kFiscal, u"CfgEmailSeguranca", QString::fromUtf16(c.seguranca));
    if (c.porta)
        gravar(kFiscal, u"CfgEmailPorta", QString::fromUtf16(c.porta));
    if (c.senhaSemTls)
        gravar(kFiscal, u"CfgEmailSenhaSemTls", QString::fromUtf16(c.senhaSemTls));
    const auto smtp = LerContaEmail(kFiscal).smtp();
    EXPECT_EQ(smtp.security, c.esperada);
    EXPECT_EQ(smtp.port, c.portaEsperada);
    EXPECT_EQ(smtp.allowPasswordWithoutTls, c.senhaSemTlsEsperada);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SegurancaContaTest,
    testing::Values(
        CasoSeguranca{"SemEscolhaExigeStartTls", nullptr, nullptr, nullptr, Security::StartTls, 0, false},
        CasoSeguranca{"SslNaPortaPadrao", u"SSL", nullptr, nullptr, Security::Smtps, 0, false},
        CasoSeguranca{"StartTlsNaPorta25", u"starttls", u"25", nullptr, Security::StartTls, 25, false},
        CasoSeguranca{"NenhumaNaoSoltaASenha", u"NENHUMA", nullptr, nullptr, Security::None, 0, false},
        CasoSeguranca{"NenhumaComSenhaPermitida", u"NENHUMA", u"2525", u"S", Security::None, 2525, true},
        CasoSeguranca{"SenhaSemTlsSoValeSemTls", u"STARTTLS", nullptr, u"S", Security::StartTls, 0, false},
        CasoSeguranca{"SegurancaDesconhecidaExigeTls", u"talvez", nullptr, nullptr, Security::StartTls, 0, false},
        CasoSeguranca{"PortaForaDaFaixaVoltaAoPadrao", u"SSL", u"70000", nullptr, Security::Smtps, 0, false}),
    [](const testing::TestParamInfo<CasoSeguranca> &info) { return std::string(info.param.nome); });

} // namespace
