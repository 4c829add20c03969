// As preferências: a conferência dos percentuais de redução, os padrões e a gravação
// da configuração do usuário (a senha de e-mail só no arquivo do dono, com a regra da
// caixa em branco), o proxy desligado, a pasta das imagens e a linha de preferências.
#include "fiscal/preferencias/preferencias.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using fiscal::cadastros::AlteracaoSenhaEmail;
using fiscal::cadastros::ConferenciaReducao;
using platform::settings::Paths;

// --- Percentuais de redução -------------------------------------------------------------

struct CasoReducao {
    const char *nome;
    const char *texto;
    ConferenciaReducao esperado;
};

void PrintTo(const CasoReducao &c, std::ostream *os) { *os << c.nome; }

class ReducaoBCTest : public testing::TestWithParam<CasoReducao> {};

TEST_P(ReducaoBCTest, ConfereNaOrdemDasRecusas)
{
    EXPECT_EQ(fiscal::cadastros::ConferirReducaoBC(QString::fromUtf8(GetParam().texto)), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReducaoBCTest,
    testing::Values(CasoReducao{"valido", "041,67", ConferenciaReducao::Valida},
                    CasoReducao{"cem", "100,00", ConferenciaReducao::Valida},
                    CasoReducao{"vazio", "", ConferenciaReducao::Vazia},
                    CasoReducao{"cinco_caracteres", "41,67", ConferenciaReducao::Tamanho},
                    CasoReducao{"sete_caracteres", "041,670", ConferenciaReducao::Tamanho},
                    CasoReducao{"ponto_como_separador", "041.67", ConferenciaReducao::Separador},
                    CasoReducao{"letra_no_inteiro", "0a1,67", ConferenciaReducao::Caracteres},
                    CasoReducao{"letra_nos_decimais", "041,6x", ConferenciaReducao::Caracteres},
                    CasoReducao{"sinal_no_inteiro", "-41,67", ConferenciaReducao::Caracteres},
                    CasoReducao{"brancos", "      ", ConferenciaReducao::Caracteres},
                    // Os algarismos são conferidos antes do separador.
                    CasoReducao{"virgula_fora_do_lugar", "0416,7", ConferenciaReducao::Caracteres}),
    [](const testing::TestParamInfo<CasoReducao> &info) { return std::string(info.param.nome); });

TEST(ReducaoBCMensagens, TextosDoSistema)
{
    using fiscal::cadastros::MensagemReducaoBC;
    EXPECT_EQ(MensagemReducaoBC(ConferenciaReducao::Tamanho),
              QStringLiteral("Este campo deve ter 6 caracteres.\r      Exemplo:  041,67"));
    EXPECT_EQ(MensagemReducaoBC(ConferenciaReducao::Caracteres),
              QStringLiteral("Percentual com caracteres inválidos"));
    EXPECT_EQ(MensagemReducaoBC(ConferenciaReducao::Separador),
              QStringLiteral("O separador de casas decimais deve ser a vírgula."));
    EXPECT_TRUE(MensagemReducaoBC(ConferenciaReducao::Vazia).isEmpty()) << "o campo vazio não tem mensagem";
    EXPECT_EQ(fiscal::cadastros::CampoReducaoBC(10), QStringLiteral("Redução BC ICMS 10"));
}

// --- Configuração do usuário --------------------------------------------------------------

class ConfiguracaoTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        Paths::setRoot(raiz.path());
        arquivoSenha = Paths::root() + QStringLiteral("/mail.ini");
    }
    void TearDown() override { Paths::setRoot({}); }

    QString ler(const char *nome) const { return cfg.readString(u"Outros1", QString::fromUtf8(nome)); }
    bool existe(const char *nome) const
    {
        return cfg.readString(u"Outros1", QString::fromUtf8(nome), QStringLiteral("<ausente>"))
               != QStringLiteral("<ausente>");
    }
    static QByteArray conteudo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString senhaGuardada() const { return comum::LerContaEmail(cfg).senha; }

    QTemporaryDir raiz;
    platform::settings::RegistryIni cfg{platform::settings::Hive::CurrentUser,
                                        QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    QString arquivoSenha;
};

using PreferenciasUsuarioTest = ConfiguracaoTeste;

TEST_F(PreferenciasUsuarioTest, SemNadaGravadoDaOsPadroes)
{
    const auto p = fiscal::cadastros::LerPreferenciasUsuario(cfg);
    EXPECT_EQ(p.email.nomeRemetente, QStringLiteral("Coloque aqui o nome Fantasia ou Razão Social"));
    EXPECT_FALSE(p.email.remetente.isEmpty());
    EXPECT_FALSE(p.email.servidor.isEmpty());
    EXPECT_EQ(p.email.conta, QStringLiteral("voce"));
    EXPECT_EQ(p.email.seguranca, platform::mail::Security::StartTls) << "TLS por padrão";
    EXPECT_EQ(p.email.porta, 0);
    EXPECT_FALSE(p.email.senhaSemTls);
    EXPECT_FALSE(p.senhaGravada);
    EXPECT_EQ(p.pastaRltrJpg, QStringLiteral("C:\\Vorn\\VornFTP\\Imagens"));
    EXPECT_FALSE(p.salvarRltrEmJpg || p.privateDir || p.mostrarDscrMenuShift || p.usarProxy);
    EXPECT_TRUE(p.proxyServidor.isEmpty() && p.proxyPorta.isEmpty());
}

TEST_F(PreferenciasUsuarioTest, GravaELeDeVoltaComASenhaSoNoArquivoDoDono)
{
    fiscal::cadastros::PreferenciasUsuario p;
    p.salvarRltrEmJpg = true;
    p.pastaRltrJpg = QStringLiteral("C:\\Relatorios\\Jpg\\");
    p.email.nomeRemetente = QStringLiteral("Escritório Central");
    p.email.remetente = QStringLiteral("contato@escritorio.com.br");
    p.email.servidor = QStringLiteral("smtp.escritorio.com.br");
    p.email.conta = QStringLiteral("contato");
    p.email.porta = 465;
    p.email.seguranca = platform::mail::Security::Smtps;
    p.privateDir = true;
    p.mostrarDscrMenuShift = true;
    p.usarProxy = true;
    p.proxyServidor = QStringLiteral("192.168.0.1");
    p.proxyPorta = QStringLiteral("21");
    const QString segredo = QStringLiteral("s3gr3d0-Único");
    ASSERT_TRUE(fiscal::cadastros::GravarPreferenciasUsuario(cfg, p,
                                                             {AlteracaoSenhaEmail::Acao::Trocar, segredo}));

    EXPECT_EQ(ler("SalvarRltrEmJpg"), QStringLiteral("S"));
    EXPECT_EQ(ler("PastaRltrJpg"), QStringLiteral("C:\\Relatorios\\Jpg")) << "sem a barra final";
    EXPECT_EQ(ler("CfgEmailSeguranca"), QStringLiteral("SSL"));
    EXPECT_EQ(ler("CfgEmailPorta"), QStringLiteral("465"));
    EXPECT_EQ(ler("PrivateDir"), QStringLiteral("S"));
    EXPECT_EQ(ler("MostrarDscrMenu_Shift"), QStringLiteral("S"));
    EXPECT_EQ(ler("CfgFTPProxy"), QStringLiteral("S"));
    EXPECT_FALSE(existe("CfgEmailCodg")) << "a senha nunca vai para a configuração comum";
    const QString ini = QString::fromUtf8(conteudo(Paths::root() + QStringLiteral("/user.ini")));
    EXPECT_FALSE(ini.contains(QStringLiteral("s3gr3d0"))) << ini.toStdString();
    EXPECT_EQ(senhaGuardada(), segredo);
    EXPECT_EQ(QFileInfo(arquivoSenha).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                                        | QFile::WriteOther),
              QFile::Permissions());

    const auto lida = fiscal::cadastros::LerPreferenciasUsuario(cfg);
    EXPECT_TRUE(lida.salvarRltrEmJpg);
    EXPECT_EQ(lida.pastaRltrJpg, QStringLiteral("C:\\Relatorios\\Jpg"));
    EXPECT_EQ(lida.email.nomeRemetente, p.email.nomeRemetente);
    EXPECT_EQ(lida.email.remetente, p.email.remetente);
    EXPECT_EQ(lida.email.servidor, p.email.servidor);
    EXPECT_EQ(lida.email.conta, p.email.conta);
    EXPECT_EQ(lida.email.porta, 465);
    EXPECT_EQ(lida.email.seguranca, platform::mail::Security::Smtps);
    EXPECT_TRUE(lida.email.senha.isEmpty()) << "a senha não sai para quem mostra as preferências";
    EXPECT_TRUE(lida.senhaGravada);
    EXPECT_TRUE(lida.privateDir && lida.mostrarDscrMenuShift && lida.usarProxy);
    EXPECT_EQ(lida.proxyServidor, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(lida.proxyPorta, QStringLiteral("21"));
}

TEST_F(PreferenciasUsuarioTest, ProxyDesligadoGravaNEValoresVazios)
{
    fiscal::cadastros::PreferenciasUsuario p;
    p.usarProxy = true;
    p.proxyServidor = QStringLiteral("proxy.local");
    p.proxyPorta = QStringLiteral("8080");
    ASSERT_TRUE(fiscal::cadastros::GravarPreferenciasUsuario(cfg, p, {}));
    p.usarProxy = false;
    ASSERT_TRUE(fiscal::cadastros::GravarPreferenciasUsuario(cfg, p, {}));
    EXPECT_EQ(ler("CfgFTPProxy"), QStringLiteral("N"));
    EXPECT_TRUE(existe("CfgFTPProxyServer"));
    EXPECT_TRUE(ler("CfgFTPProxyServer").isEmpty());
    EXPECT_TRUE(ler("CfgFTPProxyPort").isEmpty());
}

TEST_F(PreferenciasUsuarioTest, SenhaAntigaDaConfiguracaoComumFicaEPassaParaOArquivo)
{
    ASSERT_TRUE(cfg.writeString(u"Outros1", u"CfgEmailCodg", QStringLiteral("antiga")));
    const auto lida = fiscal::cadastros::LerPreferenciasUsuario(cfg);
    EXPECT_TRUE(lida.senhaGravada);
    ASSERT_TRUE(fiscal::cadastros::GravarPreferenciasUsuario(cfg, lida, {}));
    EXPECT_FALSE(existe("CfgEmailCodg"));
    EXPECT_EQ(senhaGuardada(), QStringLiteral("antiga"));
}

// A regra da caixa da senha: em branco mantém, digitada troca, apagar é explícito.
struct CasoSenha {
    const char *nome;
    std::optional<const char *> guardada;
    const char *caixa;
    bool apagar;
    const char *esperada;
};

void PrintTo(const CasoSenha &c, std::ostream *os) { *os << c.nome; }

class SenhaEmailTest : public ConfiguracaoTeste, public testing::WithParamInterface<CasoSenha> {};

TEST_P(SenhaEmailTest, CaixaDaSenha)
{
    const CasoSenha &c = GetParam();
    fiscal::cadastros::PreferenciasUsuario p;
    if (c.guardada) {
        ASSERT_TRUE(fiscal::cadastros::GravarPreferenciasUsuario(
            cfg, p, {AlteracaoSenhaEmail::Acao::Trocar, QString::fromUtf8(*c.guardada)}));
    }
    const auto alteracao = AlteracaoSenhaEmail::daCaixa(QString::fromUtf8(c.caixa), c.apagar);
    ASSERT_TRUE(fiscal::cadastros::GravarPreferenciasUsuario(cfg, p, alteracao));
    EXPECT_EQ(senhaGuardada(), QString::fromUtf8(c.esperada));
    EXPECT_EQ(fiscal::cadastros::LerPreferenciasUsuario(cfg).senhaGravada, *c.esperada != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SenhaEmailTest,
    testing::Values(CasoSenha{"em_branco_mantem", "antiga", "", false, "antiga"},
                    CasoSenha{"digitada_troca", "antiga", "nova", false, "nova"},
                    CasoSenha{"digitada_vence_apagar", "antiga", "nova", true, "nova"},
                    CasoSenha{"apagar_explicito", "antiga", "", true, ""},
                    CasoSenha{"sem_guardada_continua_sem", std::nullopt, "", false, ""},
                    CasoSenha{"primeira_senha", std::nullopt, "primeira", false, "primeira"}),
    [](const testing::TestParamInfo<CasoSenha> &info) { return std::string(info.param.nome); });

// --- Porta do servidor de e-mail -------------------------------------------------------------

struct CasoPorta {
    const char *nome;
    const char *texto;
    std::optional<int> esperada;
};

void PrintTo(const CasoPorta &c, std::ostream *os) { *os << c.nome; }

class PortaEmailTest : public testing::TestWithParam<CasoPorta> {};

TEST_P(PortaEmailTest, Confere)
{
    const auto porta = fiscal::cadastros::ConferirPortaEmail(QString::fromUtf8(GetParam().texto));
    ASSERT_EQ(porta.ok(), GetParam().esperada.has_value());
    if (porta)
        EXPECT_EQ(*porta, *GetParam().esperada);
    else
        EXPECT_FALSE(porta.error().message.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, PortaEmailTest,
                         testing::Values(CasoPorta{"vazia_e_a_padrao", "", 0}, CasoPorta{"brancos", "  ", 0},
                                         CasoPorta{"submission", "587", 587}, CasoPorta{"maxima", "65535", 65535},
                                         CasoPorta{"zero", "0", std::nullopt},
                                         CasoPorta{"acima", "65536", std::nullopt},
                                         CasoPorta{"letras", "smtp", std::nullopt},
                                         CasoPorta{"negativa", "-25", std::nullopt}),
                         [](const testing::TestParamInfo<CasoPorta> &info) { return std::string(info.param.nome); });

// --- Pasta das imagens ----------------------------------------------------------------------

TEST(SemBarraFinal, TiraSoAsBarrasDoFim)
{
    using fiscal::cadastros::SemBarraFinal;
    EXPECT_EQ(SemBarraFinal(QStringLiteral("C:\\Vorn\\Imagens\\")), QStringLiteral("C:\\Vorn\\Imagens"));
    EXPECT_EQ(SemBarraFinal(QStringLiteral("C:\\Vorn\\Imagens\\\\")), QStringLiteral("C:\\Vorn\\Imagens"));
    EXPECT_EQ(SemBarraFinal(QStringLiteral("C:\\Vorn\\Imagens")), QStringLiteral("C:\\Vorn\\Imagens"));
    EXPECT_EQ(SemBarraFinal(QString()), QString());
}

using PastaImagensTest = ConfiguracaoTeste;

TEST_F(PastaImagensTest, CriaAPastaComAsDeCima)
{
    ASSERT_TRUE(fiscal::cadastros::CriarPasta(QStringLiteral("C:\\Vorn\\VornFTP\\Imagens")));
    EXPECT_TRUE(QFileInfo(raiz.path() + QStringLiteral("/C/Vorn/VornFTP/Imagens")).isDir());
    EXPECT_TRUE(fiscal::cadastros::CriarPasta(QStringLiteral("C:\\Vorn\\VornFTP\\Imagens"))) << "já existe";
    EXPECT_TRUE(fiscal::cadastros::CriarPasta(QString())) << "vazia: nada a criar";
}

TEST_F(PastaImagensTest, PastaQueNaoPodeSerCriadaERecusada)
{
    for (const char *pasta : {"C:\\Vorn\\..\\..\\fora", "\\\\servidor\\compartilhada", "Relativa\\Pasta"}) {
        const platform::Status s = fiscal::cadastros::CriarPasta(QString::fromUtf8(pasta));
        ASSERT_FALSE(s) << pasta;
        EXPECT_EQ(s.error().message,
                  QStringLiteral("Não foi possível criar a pasta ") + QString::fromUtf8(pasta) + QStringLiteral("."));
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(raiz.path()).dir().filePath(QStringLiteral("fora"))));
}

TEST_F(PastaImagensTest, InicioDaEscolha)
{
    using fiscal::cadastros::PastaInicialSelecao;
    EXPECT_EQ(PastaInicialSelecao(QString()), QStringLiteral("C:\\")) << "a padrão ainda não existe";
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/C/Vorn/VornFTP/Imagens")));
    EXPECT_EQ(PastaInicialSelecao(QString()), QStringLiteral("C:\\Vorn\\VornFTP\\Imagens"));
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/C/Outra")));
    EXPECT_EQ(PastaInicialSelecao(QStringLiteral("C:\\Outra")), QStringLiteral("C:\\Outra"));
    EXPECT_EQ(PastaInicialSelecao(QStringLiteral("C:\\Inexistente")), QStringLiteral("C:\\"));
}

TEST_F(PastaImagensTest, PastaEscolhidaVoltaAFormaDoWindows)
{
    using fiscal::cadastros::PastaWindowsDe;
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/D/Dados/Imagens")));
    EXPECT_EQ(PastaWindowsDe(raiz.path() + QStringLiteral("/D/Dados/Imagens")), QStringLiteral("D:\\Dados\\Imagens"));
    EXPECT_EQ(PastaWindowsDe(raiz.path() + QStringLiteral("/c/Vorn/")), QStringLiteral("C:\\Vorn"));
    EXPECT_EQ(PastaWindowsDe(raiz.path() + QStringLiteral("/C")), QStringLiteral("C:\\"));
    EXPECT_EQ(PastaWindowsDe(raiz.path()), std::nullopt) << "a raiz não é unidade";
    EXPECT_EQ(PastaWindowsDe(raiz.path() + QStringLiteral("/Windows")), std::nullopt);
    EXPECT_EQ(PastaWindowsDe(QStringLiteral("/tmp")), std::nullopt);
    EXPECT_EQ(PastaWindowsDe(raiz.path() + QStringLiteral("x/C/Vorn")), std::nullopt) << "só um prefixo do nome";
}

// --- A linha de preferências -----------------------------------------------------------------

class LinhaPreferenciasTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        sessao.setAlias(QStringLiteral("JubFisc2"), pasta.path());
        for (const char *nome : {"SETUP.DB", "CFOPFAT.DB"}) {
            const fiscal::tabelas::DefTabela *def = fiscal::tabelas::CarregarEstrutura(nome);
            ASSERT_NE(def, nullptr);
            ASSERT_TRUE(platform::db::TableFile(pasta.path(), QString::fromUtf8(nome))
                            .create(fiscal::tabelas::DefinicaoTabela(*def)));
        }
        ASSERT_TRUE(preferencias.abrir());
        cfopFat.setDatabaseName(QStringLiteral("JubFisc2"));
        cfopFat.setTableName(QStringLiteral("CFOPFat.db"));
        ASSERT_TRUE(cfopFat.open());
    }

    platform::db::Table &setup() { return preferencias.Table1(); }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    fiscal::cadastros::TabelaPreferencias preferencias{sessao};
    platform::db::Table cfopFat{&sessao};
};

TEST_F(LinhaPreferenciasTest, HistoricoEscolhidoEGravadoNaHora)
{
    ASSERT_TRUE(setup().isEmpty());
    using fiscal::cadastros::GravarCodigoHistorico;
    ASSERT_TRUE(GravarCodigoHistorico(setup(), QStringLiteral("CodHistCompra"), QStringLiteral("0012")));
    EXPECT_EQ(setup().state(), platform::db::DatasetState::Browse);
    ASSERT_EQ(setup().recordCount(), 1) << "tabela vazia: a linha é incluída";
    ASSERT_TRUE(GravarCodigoHistorico(setup(), QStringLiteral("CodHistVenda"), QStringLiteral("0013")));
    EXPECT_EQ(setup().recordCount(), 1) << "com a linha, ela é editada";
    setup().close();
    ASSERT_TRUE(preferencias.abrir());
    EXPECT_EQ(setup().field(QStringLiteral("CodHistCompra")).asString(), QStringLiteral("0012"));
    EXPECT_EQ(setup().field(QStringLiteral("CodHistVenda")).asString(), QStringLiteral("0013"));
}

TEST_F(LinhaPreferenciasTest, GravaPendentesEmOrdemEParaNaPrimeiraRecusa)
{
    ASSERT_TRUE(cfopFat.append());
    cfopFat.field(QStringLiteral("Código 1")).setAsString(QStringLiteral("5102"));
    ASSERT_TRUE(setup().append());
    setup().field(fiscal::cadastros::CampoReducaoBC(1)).setAsString(QStringLiteral("041,67"));
    setup().events().beforePost = [](platform::db::Dataset &) -> platform::Status {
        return platform::makeError(QStringLiteral("recusada"));
    };
    platform::db::Dataset *const conjuntos[] = {&cfopFat, &setup()};
    platform::db::Dataset *recusado = nullptr;
    const platform::Status s = fiscal::cadastros::GravarPendentes(conjuntos, &recusado);
    ASSERT_FALSE(s);
    EXPECT_EQ(recusado, &setup());
    EXPECT_EQ(s.error().message, QStringLiteral("recusada"));
    EXPECT_EQ(cfopFat.state(), platform::db::DatasetState::Browse) << "a lista de CFOP foi gravada antes";
    EXPECT_EQ(setup().state(), platform::db::DatasetState::Insert) << "a linha recusada continua em edição";
    fiscal::cadastros::CancelarPendentes(conjuntos);
    EXPECT_EQ(setup().state(), platform::db::DatasetState::Browse);
    EXPECT_TRUE(setup().isEmpty());
    EXPECT_EQ(cfopFat.recordCount(), 1);
}

} // namespace
