// A janela de visualização no ambiente sem tela: legenda, navegação, zoom,
// impressão (para um PDF), cópias do portal ao fechar e o envio por email a um
// servidor SMTP de teste na própria máquina, com o registro "Email.log".
#include "common/janelas/janelaprevia.h"

#include "common/email/contaemail.h"

#include "common/regras/tests/impressaoqt.h"
#include "platform/mail/tests/testsmtpserver.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace comum;
using platform::mail::testing::TestSmtpServer;
using platform::report::Document;
using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryIni;

// Servidor sem TLS; `autenticacao` vazia: não oferece AUTH.
TestSmtpServer::Options servidorSemTls(const QByteArray &autenticacao)
{
    TestSmtpServer::Options o;
    o.mode = TestSmtpServer::Mode::Plain;
    o.authMechanisms = autenticacao;
    return o;
}

const QString kChave = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao");

Document documentoDe(int paginas, const QString &titulo = QStringLiteral("Livro de Apuracao"))
{
    Document d;
    d.title = titulo;
    for (int n = 1; n <= paginas; ++n) {
        platform::report::Page p;
        p.size = QSizeF(595, 842);
        platform::report::TextItem t;
        t.box = QRectF(72, 72, 300, 14);
        t.origin = QPointF(72, 82);
        t.text = QStringLiteral("Página %1").arg(n);
        t.font = platform::report::defaultFont(10);
        p.items.push_back(t);
        d.pages.push_back(std::move(p));
    }
    return d;
}

class JanelaPreviaTest : public testing::Test {
protected:
    void SetUp() override
    {
        Paths::setRoot(m_dir.path());
        m_contexto.chaveConfiguracao = kChave;
        m_contexto.arquivoEmailLog = QStringLiteral("C:\\Jub\\DuroDazu\\Email.log");
        m_contexto.CorreioEletronico = QStringLiteral("cliente@empresa.com.br");
        m_contexto.empresa = {QStringLiteral("0042"), QStringLiteral("S")};
        m_contexto.TipoRltrJpg = &m_etiqueta.TipoRltrJpg;
        m_contexto.NomeRltrJpg = &m_etiqueta.NomeRltrJpg;
    }
    void TearDown() override { Paths::setRoot({}); }

    void configurar(const char16_t *nome, const QString &valor)
    {
        RegistryIni configuracao(Hive::CurrentUser, kChave);
        ASSERT_TRUE(configuracao.writeString(u"Outros1", QStringView(nome), valor).ok());
    }
    QString caminho(const QString &relativo) const { return m_dir.path() + u'/' + relativo; }
    QStringList linhasDoLog() const
    {
        QFile f(caminho(QStringLiteral("C/Jub/DuroDazu/Email.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        linhas.removeLast();
        return linhas;
    }

    template <class T>
    static T *filho(JanelaPrevia &janela, const char *nome)
    {
        return janela.findChild<T *>(QString::fromLatin1(nome));
    }

    QTemporaryDir m_dir;
    EtiquetaRltrJpg m_etiqueta;
    ContextoPrevia m_contexto;
    platform::ui::ScriptedDialogs m_usuario;
};

struct CasoLegenda {
    const char *nome;
    int paginas;
    const char16_t *legenda;
};

void PrintTo(const CasoLegenda &caso, std::ostream *saida) { *saida << caso.nome; }

class LegendaPreviaTest : public testing::TestWithParam<CasoLegenda> {};

TEST_P(LegendaPreviaTest, TituloComONumeroDePaginas)
{
    EXPECT_EQ(LegendaPrevia(QStringLiteral("Razão"), GetParam().paginas), QString::fromUtf16(GetParam().legenda));
}

INSTANTIATE_TEST_SUITE_P(Casos, LegendaPreviaTest,
                         testing::Values(CasoLegenda{"UmaPagina", 1, u"Razão - 1 página"},
                                         CasoLegenda{"TresPaginas", 3, u"Razão - 3 páginas"},
                                         CasoLegenda{"NenhumaPagina", 0, u"Razão - 0 páginas"}),
                         [](const testing::TestParamInfo<CasoLegenda> &info) { return std::string(info.param.nome); });

TEST_F(JanelaPreviaTest, AbreNaPrimeiraPaginaComOEmailDaEmpresa)
{
    JanelaPrevia janela(documentoDe(3), m_contexto);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Livro de Apuracao - 3 páginas"));
    EXPECT_EQ(janela.paginaAtual(), 1);
    EXPECT_EQ(filho<QLineEdit>(janela, "EdtEmail")->text(), QStringLiteral("cliente@empresa.com.br"));
    EXPECT_TRUE(filho<QLabel>(janela, "LbelFTP")->isHidden());
    EXPECT_TRUE(filho<QProgressBar>(janela, "ProgressBarFTP")->isHidden());
}

TEST_F(JanelaPreviaTest, NavegacaoMudaAPaginaEOsBotoes)
{
    JanelaPrevia janela(documentoDe(3), m_contexto);
    janela.show();
    auto *primeira = filho<QPushButton>(janela, "btnFirstPage");
    auto *anterior = filho<QPushButton>(janela, "btnPrevPage");
    auto *proxima = filho<QPushButton>(janela, "btnNextPage");
    auto *ultima = filho<QPushButton>(janela, "btnLastPage");

    struct Passo {
        QPushButton *botao;
        int pagina;
    };
    const Passo passos[] = {{proxima, 2}, {proxima, 3}, {anterior, 2}, {ultima, 3}, {primeira, 1}, {ultima, 3}};
    EXPECT_FALSE(primeira->isEnabled());
    EXPECT_FALSE(anterior->isEnabled());
    for (const Passo &p : passos) {
        ASSERT_TRUE(p.botao->isEnabled()) << "pagina " << janela.paginaAtual();
        QTest::mouseClick(p.botao, Qt::LeftButton);
        EXPECT_EQ(janela.paginaAtual(), p.pagina);
        EXPECT_EQ(primeira->isEnabled(), p.pagina > 1);
        EXPECT_EQ(anterior->isEnabled(), p.pagina > 1);
        EXPECT_EQ(proxima->isEnabled(), p.pagina < 3);
        EXPECT_EQ(ultima->isEnabled(), p.pagina < 3);
    }
}

TEST_F(JanelaPreviaTest, RelatorioDeUmaPaginaNaoNavega)
{
    JanelaPrevia janela(documentoDe(1), m_contexto);
    for (const char *nome : {"btnFirstPage", "btnPrevPage", "btnNextPage", "btnLastPage"})
        EXPECT_FALSE(filho<QPushButton>(janela, nome)->isEnabled()) << nome;
    janela.btnNextPageClick();
    janela.btnPrevPageClick();
    EXPECT_EQ(janela.paginaAtual(), 1);
}

TEST_F(JanelaPreviaTest, ZoomDeDezATrezentosMudaAEscalaDaFolha)
{
    JanelaPrevia janela(documentoDe(2), m_contexto);
    auto *zoom = filho<QSpinBox>(janela, "SpinEditZoom");
    auto *folha = filho<QScrollArea>(janela, "QRPreview1")->widget();
    EXPECT_EQ(zoom->value(), 100);
    EXPECT_EQ(zoom->singleStep(), 10);
    const QSize em100 = folha->size();
    EXPECT_EQ(em100, QSize(793, 1123));  // A4 a 96 pontos por polegada

    zoom->setValue(200);
    EXPECT_DOUBLE_EQ(janela.escala(), 2 * 96.0 / 72.0);
    EXPECT_EQ(folha->size(), QSize(1587, 2245));

    zoom->setValue(5);
    EXPECT_EQ(zoom->value(), 10);
    zoom->setValue(500);
    EXPECT_EQ(zoom->value(), 300);
}

TEST_F(JanelaPreviaTest, ImprimeAsPaginasEscolhidasNaImpressoraConfigurada)
{
    const QString pdf = caminho(QStringLiteral("saida.pdf"));
    JanelaPrevia janela(documentoDe(3), m_contexto);
    int paginasOferecidas = 0;
    janela.setConfiguradorImpressao([&](QPrinter &impressora, int paginas, QWidget *) {
        paginasOferecidas = paginas;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        impressora.setFromTo(2, 3);
        return true;
    });
    QTest::mouseClick(filho<QPushButton>(janela, "btnPrint"), Qt::LeftButton);
    EXPECT_EQ(paginasOferecidas, 3);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    EXPECT_EQ(conteudo.count("/Type /Page\n") + conteudo.count("/Type /Page\r") + conteudo.count("/Type /Page "), 2);
}

TEST_F(JanelaPreviaTest, ImpressaoCanceladaNaoImprime)
{
    const QString pdf = caminho(QStringLiteral("saida.pdf"));
    JanelaPrevia janela(documentoDe(2), m_contexto);
    janela.setConfiguradorImpressao([&](QPrinter &impressora, int, QWidget *) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        return false;
    });
    janela.btnPrintClick();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

class PortalJanelaTest : public JanelaPreviaTest {
protected:
    void SetUp() override
    {
        JanelaPreviaTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(caminho(QStringLiteral("C/Vorn/VornFTP/Imagens"))));
        m_etiqueta = {QStringLiteral("LivroIcms"), QStringLiteral("2010")};
    }
    QString pastaDoTipo() const { return caminho(QStringLiteral("C/Vorn/VornFTP/Imagens/0042/LivroIcms")); }
    QStringList imagensGravadas() const { return QDir(pastaDoTipo()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(PortalJanelaTest, AoFecharGravaAsPaginasELimpaAEtiqueta)
{
    {
        JanelaPrevia janela(documentoDe(3), m_contexto);
        janela.show();
        QTest::mouseClick(filho<QPushButton>(janela, "btnClose"), Qt::LeftButton);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_TRUE(filho<QLabel>(janela, "LbelFTP")->isHidden());
        EXPECT_EQ(filho<QProgressBar>(janela, "ProgressBarFTP")->maximum(), 900);
    }
    EXPECT_EQ(imagensGravadas(),
              (QStringList{QStringLiteral("2010-00001.jpg"), QStringLiteral("2010-00002.jpg"), QStringLiteral("2010-00003.jpg")}));
    EXPECT_TRUE(m_etiqueta.TipoRltrJpg.isEmpty());
    EXPECT_TRUE(m_etiqueta.NomeRltrJpg.isEmpty());
    EXPECT_TRUE(m_usuario.requests().empty());
}

TEST_F(PortalJanelaTest, EmpresaSemPortalNaoGravaMesmoComAPreferenciaLigada)
{
    configurar(u"SalvarRltrEmJpg", QStringLiteral("S"));
    m_contexto.empresa.ExptImgRedoZazo = QStringLiteral("N");
    JanelaPrevia janela(documentoDe(3), m_contexto);
    janela.show();
    janela.close();
    EXPECT_TRUE(imagensGravadas().isEmpty());
    EXPECT_TRUE(m_etiqueta.TipoRltrJpg.isEmpty());
}

TEST_F(PortalJanelaTest, PastaInexistenteAvisaENaoGrava)
{
    configurar(u"PastaRltrJpg", QStringLiteral("C:\\Vorn\\Sumiu"));
    JanelaPrevia janela(documentoDe(2), m_contexto);
    janela.done(0);
    EXPECT_EQ(m_usuario.texts(),
              QStringList{QStringLiteral("A \"Pasta para gravação das imagens jpg\"\respecificada no Preferências não existe")});
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("C/Vorn/Sumiu"))));
    EXPECT_TRUE(m_etiqueta.TipoRltrJpg.isEmpty());
}

TEST_F(PortalJanelaTest, FecharDuasVezesGravaUmaSo)
{
    JanelaPrevia janela(documentoDe(1), m_contexto);
    janela.done(0);
    ASSERT_TRUE(QFile::remove(pastaDoTipo() + QStringLiteral("/2010-00001.jpg")));
    m_etiqueta = {QStringLiteral("LivroIcms"), QStringLiteral("2010")};
    janela.done(0);
    EXPECT_TRUE(imagensGravadas().isEmpty());
}

TEST_F(PortalJanelaTest, SemModalAbreMaximizadaESeDestroiAoFechar)
{
    QPointer<JanelaPrevia> janela = MostrarPrevia(documentoDe(2), m_contexto, false);
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->windowState() & Qt::WindowMaximized);
    QTest::keyClick(janela, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(imagensGravadas().size(), 2);
    EXPECT_TRUE(m_etiqueta.TipoRltrJpg.isEmpty());
}

class EmailJanelaTest : public JanelaPreviaTest {
protected:
    void SetUp() override
    {
        JanelaPreviaTest::SetUp();
        configurar(u"CfgEmailEdrc", QStringLiteral("escritorio@contabil.com.br"));
        configurar(u"CfgEmailSmtp", QStringLiteral("127.0.0.1"));
        configurar(u"CfgEmailSeguranca", QStringLiteral("NENHUMA"));
    }

    bool enviar(JanelaPrevia &janela, bool &enviado)
    {
        QSignalSpy concluido(&janela, &JanelaPrevia::emailConcluido);
        QTest::mouseClick(filho<QPushButton>(janela, "BttnEnviarEmail"), Qt::LeftButton);
        if (!janela.enviandoEmail() && concluido.isEmpty())
            return false;
        if (concluido.isEmpty() && !concluido.wait(20000))
            return false;
        enviado = concluido.first().first().toBool();
        return true;
    }
};

TEST_F(EmailJanelaTest, EnviaAsPaginasComoAnexosERegistraQuatroLinhas)
{
    TestSmtpServer servidor(servidorSemTls(QByteArray()));
    configurar(u"CfgEmailPorta", QString::number(servidor.port()));
    JanelaPrevia janela(documentoDe(3), m_contexto);
    filho<QLineEdit>(janela, "EdtEmail")->setText(QStringLiteral("a@cliente.com.br; b@cliente.com.br"));

    bool enviado = false;
    ASSERT_TRUE(enviar(janela, enviado));
    ASSERT_TRUE(enviado) << m_usuario.texts().join(u'|').toStdString();

    const TestSmtpServer::Record r = servidor.record();
    EXPECT_EQ(r.mailFrom, QByteArray("<escritorio@contabil.com.br>"));
    EXPECT_EQ(r.rcptTo, (QList<QByteArray>{"<a@cliente.com.br>", "<b@cliente.com.br>"}));
    EXPECT_TRUE(r.data.contains("Subject: Livro de Apuracao"));
    for (const char *anexo : {"Pagina1.jpg", "Pagina2.jpg", "Pagina3.jpg"})
        EXPECT_TRUE(r.data.contains(anexo)) << anexo;
    EXPECT_FALSE(r.data.contains("Pagina4.jpg"));

    const QStringList linhas = linhasDoLog();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QString(74, u'*'));
    EXPECT_EQ(linhas[1], QStringLiteral("Relat\u00f3rio: Livro de Apuracao"));
    EXPECT_EQ(linhas[2], QStringLiteral("Email: a@cliente.com.br; b@cliente.com.br"));
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("Enviado em: ")));
    EXPECT_TRUE(linhas[3].endsWith(QStringLiteral(" hs.")));
    EXPECT_EQ(m_usuario.texts(), QStringList{QStringLiteral("Email enviado com sucesso.")});
    EXPECT_FALSE(janela.findChild<QStatusBar *>()->currentMessage().isEmpty());
}

TEST_F(EmailJanelaTest, FalhaDoServidorMostraOErroENaoRegistra)
{
    quint16 porta = 0;
    {
        TestSmtpServer fechado(servidorSemTls(QByteArray()));
        porta = fechado.port();
    }
    configurar(u"CfgEmailPorta", QString::number(porta));
    JanelaPrevia janela(documentoDe(2), m_contexto);

    bool enviado = true;
    ASSERT_TRUE(enviar(janela, enviado));
    EXPECT_FALSE(enviado);
    EXPECT_TRUE(linhasDoLog().isEmpty());
    ASSERT_EQ(m_usuario.requests().size(), 1u);
    EXPECT_EQ(m_usuario.requests()[0].kind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(filho<QPushButton>(janela, "BttnEnviarEmail")->isEnabled());
}

TEST_F(EmailJanelaTest, SenhaSemTlsSemPermissaoNaoSaiENaoAparece)
{
    TestSmtpServer servidor(servidorSemTls("PLAIN LOGIN"));
    configurar(u"CfgEmailPorta", QString::number(servidor.port()));
    configurar(u"CfgEmailCta", QStringLiteral("escritorio"));
    RegistryIni configuracao(Hive::CurrentUser, kChave);
    ContaEmail conta = LerContaEmail(configuracao);
    conta.senha = QStringLiteral("S3nh@Secreta");
    ASSERT_TRUE(GravarContaEmail(configuracao, conta).ok());
    JanelaPrevia janela(documentoDe(1), m_contexto);

    bool enviado = true;
    ASSERT_TRUE(enviar(janela, enviado));
    EXPECT_FALSE(enviado);
    EXPECT_FALSE(servidor.record(0).authSeen);
    EXPECT_FALSE(m_usuario.texts().join(u'|').contains(QStringLiteral("S3nh@Secreta")));
    EXPECT_TRUE(linhasDoLog().isEmpty());
}

TEST_F(EmailJanelaTest, DestinatarioInvalidoNaoEnvia)
{
    JanelaPrevia janela(documentoDe(1), m_contexto);
    for (const QString &digitado : {QString(), QStringLiteral("nao e email")}) {
        m_usuario.clearRequests();
        filho<QLineEdit>(janela, "EdtEmail")->setText(digitado);
        janela.BttnEnviarEmailClick();
        EXPECT_FALSE(janela.enviandoEmail());
        ASSERT_EQ(m_usuario.requests().size(), 1u) << digitado.toStdString();
        EXPECT_EQ(m_usuario.requests()[0].kind, platform::ui::MessageKind::Error);
    }
}

} // namespace
