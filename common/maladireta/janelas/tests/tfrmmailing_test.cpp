// A janela da mala direta lê os contatos e a mensagem das tabelas, envia e grava
// a data do envio em cada contato que recebeu.
#include "common/maladireta/janelas/tfrmmailing.h"

#include "common/email/contaemail.h"
#include "platform/db/field.h"
#include "platform/db/tests/dbfixture.h"
#include "platform/mail/tests/testsmtpserver.h"
#include "platform/secrets/secretstore.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace Qt::StringLiterals;
using namespace platform::db;
using namespace platform::db::fixtures;

class TFrmMailingTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef contatos;
        contatos.fields = {kind("ID", FieldKind::AutoIncrement), text("ID_Empresa", 4), text("ID_Grupo", 250),
                           text("RazaoSocialEmpresa", 50), text("Nome", 50), text("Sexo", 1), text("Cargo", 30),
                           text("Setor", 30), text("DDD", 4), text("Telefones", 70), kind("DtNasc", FieldKind::Date),
                           text("Email", 250), kind("DtUltmEmailPbct", FieldKind::Date), text("RcbrEmailPbct", 1),
                           text("Obsv", 250)};
        contatos.indexes = {primary("ID")};
        create("MAILING.DB", contatos);
        TableDef grupos;
        grupos.fields = {kind("ID", FieldKind::AutoIncrement), text("Grupo", 100)};
        grupos.indexes = {primary("ID")};
        create("GRPMAIL.DB", grupos);
        TableDef emails;
        emails.fields = {kind("ID", FieldKind::AutoIncrement), text("Asnt", 120), kind("Msg", FieldKind::Memo),
                         text("OpcEmail", 2), text("OpcEmailVlr", 30), text("FiltroSexo", 1),
                         text("FiltroRcbrEmailPbct", 1)};
        emails.indexes = {primary("ID")};
        create("EMAIL.DB", emails);
        mailing = openTable("MAILING.DB");
        grp = openTable("GRPMAIL.DB");
        email = openTable("EMAIL.DB");
    }

    /// Envia pela janela e espera o fim (o envio corre fora da linha da janela).
    static void enviarEEsperar(comum::janelas::TFrmMailing &janela)
    {
        QSignalSpy fim(&janela, &comum::janelas::TFrmMailing::envioConcluido);
        janela.BttnEnviarMailingClick();
        ASSERT_TRUE(fim.count() == 1 || fim.wait(10000));
    }

    std::unique_ptr<Table> mailing, grp, email;
};

TEST_F(TFrmMailingTest, EnviaAoGrupoEGravaAData)
{
    add(*mailing, {{"Nome", "Ana"}, {"ID_Grupo", ";3;"}, {"Sexo", "F"}, {"RcbrEmailPbct", "S"}, {"Email", "ana@c.br"}});
    add(*mailing, {{"Nome", "Bia"}, {"ID_Grupo", ";13;"}, {"Sexo", "F"}, {"RcbrEmailPbct", "S"}, {"Email", "bia@c.br"}});
    add(*email, {{"Asnt", "Aviso"}, {"Msg", "Olá ***Nome***"}, {"OpcEmail", "03"}, {"OpcEmailVlr", "3"},
                 {"FiltroSexo", "3"}, {"FiltroRcbrEmailPbct", "S"}});
    ASSERT_TRUE(mailing->first().ok());
    ASSERT_TRUE(email->first().ok());

    QStringList enviados, historico;
    comum::janelas::ContextoMailing ctx;
    ctx.enviar = [&](const platform::mail::Message &m) {
        enviados << m.to.value(0).email + u'|' + m.body;
        return platform::Status();
    };
    ctx.registrar = [&](const QString &a, const QString &e, const QDateTime &) { historico << a + u'|' + e; };
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Ok);
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
    enviarEEsperar(janela);
    EXPECT_EQ(enviados, QStringList{u"ana@c.br|Olá Ana"_s});
    EXPECT_EQ(historico, QStringList{u"Aviso|ana@c.br"_s});
    EXPECT_EQ(dialogos.texts().value(0),
              u"Operação concluída!\n\nQtde. emails enviados: 1\nQtde. emails não enviados: 0");
    ASSERT_TRUE(mailing->first().ok());
    EXPECT_EQ(mailing->field(u"DtUltmEmailPbct"_s).asDate(), QDate::currentDate());
    EXPECT_EQ(mailing->field(u"Nome"_s).asString(), u"Ana");
    ASSERT_TRUE(mailing->next().ok());
    EXPECT_TRUE(mailing->field(u"DtUltmEmailPbct"_s).isNull());
}

TEST_F(TFrmMailingTest, EnvioNaoPrendeAJanelaEOCancelamentoParaEntreDoisEmails)
{
    for (const char *nome : {"Ana", "Bia", "Caio"})
        add(*mailing, {{"Nome", nome}, {"RcbrEmailPbct", "S"}, {"Email", QString::fromUtf8(nome).toLower() + u"@c.br"}});
    add(*email, {{"Asnt", "Aviso"}, {"Msg", "Oi"}, {"OpcEmail", "99"}, {"FiltroSexo", "3"},
                 {"FiltroRcbrEmailPbct", "S"}});
    ASSERT_TRUE(mailing->first().ok());
    ASSERT_TRUE(email->first().ok());

    // O servidor demora: o primeiro e-mail só sai quando o teste libera.
    std::atomic_bool liberar = false, naLinhaDaJanela = false;
    std::atomic_int entregues = 0;
    QStringList historico;
    comum::janelas::ContextoMailing ctx;
    ctx.enviar = [&](const platform::mail::Message &) {
        naLinhaDaJanela = naLinhaDaJanela || QThread::currentThread() == qApp->thread();
        for (int i = 0; i < 1000 && !liberar; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ++entregues;
        return platform::Status();
    };
    ctx.registrar = [&](const QString &, const QString &e, const QDateTime &) { historico << e; };
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Ok);
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
    QSignalSpy fim(&janela, &comum::janelas::TFrmMailing::envioConcluido);

    janela.BttnEnviarMailingClick();
    ASSERT_TRUE(janela.enviando());
    // Enquanto o servidor segura o primeiro e-mail, a janela atende os eventos.
    bool timerDisparou = false;
    QTimer::singleShot(0, [&] { timerDisparou = true; });
    QTest::qWaitFor([&] { return timerDisparou && janela.linhaProgresso()->text().startsWith(u"Enviando 1 de 3"); },
                    windowtest::waitLimitMs());
    EXPECT_TRUE(timerDisparou);
    EXPECT_EQ(janela.linhaProgresso()->text(), u"Enviando 1 de 3 - Ana");
    ASSERT_TRUE(!janela.botaoCancelar()->isHidden() && janela.botaoCancelar()->isEnabled());
    EXPECT_FALSE(janela.paginaPessoas()->isEnabled());  // os contatos não mudam durante o envio
    janela.botaoCancelar()->click();
    liberar = true;
    ASSERT_TRUE(fim.wait(10000));

    EXPECT_FALSE(naLinhaDaJanela);
    EXPECT_FALSE(janela.enviando());
    EXPECT_EQ(entregues, 1);
    EXPECT_EQ(historico, QStringList{u"ana@c.br"_s});
    EXPECT_EQ(dialogos.texts().value(0),
              u"Envio interrompido pelo usuário!\n\nQtde. emails enviados: 1\nQtde. emails não enviados: 0");
    QStringList datas;
    ASSERT_TRUE(mailing->first().ok());
    while (!mailing->eof()) {
        datas << (mailing->field(u"DtUltmEmailPbct"_s).isNull() ? u"-"_s : u"marcado"_s);
        ASSERT_TRUE(mailing->next().ok());
    }
    EXPECT_EQ(datas, (QStringList{u"marcado"_s, u"-"_s, u"-"_s}));
    EXPECT_TRUE(janela.botaoCancelar()->isHidden());
    EXPECT_TRUE(janela.paginaPessoas()->isEnabled());
}

// O destino escolhido na mensagem pede o seu valor: o aniversário é perguntado
// até duas vezes e, inválido, fica o dia de hoje com o aviso.
TEST_F(TFrmMailingTest, DestinoEscolhidoPedeOValor)
{
    const QString hoje = QDate::currentDate().toString(u"dd/MM"_s);
    const struct {
        QString botao;
        QStringList respostas;
        QString valor;
        QString aviso;  // o último texto mostrado
        bool valorVisivel;
    } casos[] = {
        {u"Todos aniversariantes"_s, {u"15/03"_s}, u"15/03"_s, u"Informe o dia/mês no formato dd/mm"_s, true},
        {u"Todos aniversariantes"_s, {u"31/02"_s, u"29/02"_s}, u"29/02"_s, u"Informe o dia/mês no formato dd/mm"_s, true},
        {u"Todos aniversariantes"_s, {u"xx"_s, u"32/01"_s}, hoje, u"Data de aniversário inválida."_s, true},
        {u"Um grupo específico"_s, {}, u"antigo"_s, u"Informe o Cód. do Grupo desejado manualmente no campo."_s, true},
        {u"Um cadastro específico"_s, {}, u"antigo"_s, u"Informe o Cód. do Cadastro desejado manualmente no campo."_s,
         true},
        {u"Uma empresa específica"_s, {}, u"0007"_s, QString(), true},
        {u"Todos cadastrados"_s, {}, u"antigo"_s, QString(), false},
    };
    add(*email, {{"Asnt", "Aviso"}, {"OpcEmail", "04"}, {"OpcEmailVlr", "antigo"}, {"FiltroSexo", "3"},
                 {"FiltroRcbrEmailPbct", "S"}});
    comum::janelas::ContextoMailing ctx;
    ctx.escolherEmpresa = [](QWidget *) { return std::make_optional(std::make_pair(u"0007"_s, u"ACME LTDA"_s)); };
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.botao.toStdString() + " " + caso.respostas.join(u',').toStdString());
        ASSERT_TRUE(email->first().ok());
        ASSERT_TRUE(email->edit().ok());
        email->field(u"OpcEmailVlr"_s).setAsString(u"antigo"_s);
        QRadioButton *botao = nullptr;
        for (auto *b : janela.findChildren<QRadioButton *>())
            if (b->text() == caso.botao)
                botao = b;
        ASSERT_NE(botao, nullptr);
        platform::ui::ScriptedDialogs dialogos;
        for (const QString &r : caso.respostas)
            dialogos.type(r);
        botao->click();
        EXPECT_EQ(email->field(u"OpcEmailVlr"_s).asString(), caso.valor);
        EXPECT_EQ(dialogos.texts().value(dialogos.texts().size() - 1), caso.aviso);
        EXPECT_EQ(dialogos.pending(), 0);
        EXPECT_EQ(!janela.valorDestino()->isHidden(), caso.valorVisivel);
        ASSERT_TRUE(email->post().ok());
    }
}

// Sem pessoa cadastrada, o botão da empresa não abre o seletor nem cria uma pessoa sem nome.
TEST_F(TFrmMailingTest, EmpresaSemPessoasNaoCriaContato)
{
    comum::janelas::ContextoMailing ctx;
    bool abriu = false;
    ctx.escolherEmpresa = [&](QWidget *) {
        abriu = true;
        return std::make_optional(std::make_pair(u"0007"_s, u"ACME LTDA"_s));
    };
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
    platform::ui::ScriptedDialogs dialogos;
    janela.SpdBttnPesquisaEmpresaClick();
    EXPECT_FALSE(abriu);
    EXPECT_TRUE(mailing->isEmpty());
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
}

TEST_F(TFrmMailingTest, EmpresaDoContatoPeloSeletor)
{
    add(*mailing, {{"Nome", "Ana"}, {"RcbrEmailPbct", "S"}});
    ASSERT_TRUE(mailing->first().ok());
    comum::janelas::ContextoMailing ctx;
    bool emEdicao = true;
    ctx.empresasEmEdicao = [&] { return emEdicao; };
    {
        comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
        platform::ui::ScriptedDialogs dialogos;
        janela.SpdBttnPesquisaEmpresaClick();
        emEdicao = false;
        janela.SpdBttnPesquisaEmpresaClick();  // sem seletor: nenhuma empresa
        EXPECT_EQ(dialogos.texts(), (QStringList{u"         Opção indisponível.         "_s,
                                                 u"Não existe empresa cadastrada no sistema"_s}));
    }
    ctx.escolherEmpresa = [](QWidget *) { return std::make_optional(std::make_pair(u"0007"_s, u"ACME LTDA"_s)); };
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
    janela.SpdBttnPesquisaEmpresaClick();
    EXPECT_EQ(mailing->state(), DatasetState::Browse);
    ASSERT_TRUE(mailing->first().ok());
    EXPECT_EQ(mailing->field(u"ID_Empresa"_s).asString(), u"0007");
    EXPECT_EQ(mailing->field(u"RazaoSocialEmpresa"_s).asString(), u"ACME LTDA");
    EXPECT_EQ(mailing->field(u"Nome"_s).asString(), u"Ana");
}

// Sem a conta configurada, a página das mensagens oferece as preferências; o que
// elas gravam, com a janela ainda aberta, vale no "Enviar" seguinte: o servidor, o
// remetente e a conta de cada e-mail são os da configuração na hora do envio.
TEST_F(TFrmMailingTest, ContaGravadaNasPreferenciasValeNoEnvioDaMesmaJanela)
{
    using platform::mail::fixtures::TestSmtpServer;
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    platform::settings::Paths::setRoot(raiz.path());
    platform::secrets::MemorySecretStore cofre;
    platform::secrets::setSecretStore(&cofre);
    const auto restaurar = qScopeGuard([] {
        platform::secrets::setSecretStore(nullptr);
        platform::settings::Paths::setRoot({});
    });
    add(*mailing, {{"Nome", "Ana"}, {"RcbrEmailPbct", "S"}, {"Email", "ana@c.br"}});
    add(*email, {{"Asnt", "Aviso"}, {"Msg", "Olá ***Nome***"}, {"OpcEmail", "99"}, {"FiltroSexo", "3"},
                 {"FiltroRcbrEmailPbct", "S"}});
    ASSERT_TRUE(mailing->first().ok());
    ASSERT_TRUE(email->first().ok());
    TestSmtpServer servidor(TestSmtpServer::Options{});
    ASSERT_NE(servidor.port(), 0);

    const QString chave = u"Software\\Vorn\\VornEscrita\\Configuracao"_s;
    auto ctx = comum::janelas::ContextoMailingDaConta(chave, u"C:\\Jub\\DuroDazu\\Email.log"_s);
    bool preferencias = false;
    // O que a janela de preferências grava ao confirmar a conta de e-mail.
    ctx.abrirPreferencias = [&](QWidget *) {
        preferencias = true;
        comum::ContaEmail conta;
        conta.nomeRemetente = u"Escritório Modelo"_s;
        conta.remetente = u"contato@escritorio.com.br"_s;
        conta.servidor = u"127.0.0.1"_s;
        conta.porta = servidor.port();
        conta.conta = u"escritorio"_s;
        conta.senha = u"s3nha"_s;
        conta.seguranca = platform::mail::Security::None;
        conta.senhaSemTls = true;
        platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser, chave);
        EXPECT_TRUE(comum::GravarContaEmail(configuracao, conta).ok());
    };
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // "Você deseja fazer a configuração agora?"
    dialogos.press(platform::ui::Button::Ok);   // o resumo do envio
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, std::move(ctx));
    QSignalSpy fim(&janela, &comum::janelas::TFrmMailing::envioConcluido);
    whenModalShows<comum::janelas::TFrmMailing>([&](comum::janelas::TFrmMailing *w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, windowtest::waitLimitMs()));
        pressLikeAPerson(Qt::Key_M, Qt::AltModifier);     // "&Mensagens"
        ASSERT_TRUE(preferencias) << dialogos.texts().join(u'|').toStdString();
        ASSERT_TRUE(windowtest::pressKey(w, Qt::Key_E));   // "&Enviar"
        ASSERT_TRUE(windowtest::waitFor([&] { return fim.count() == 1; }, "o fim do envio"));
        pressLikeAPerson(Qt::Key_Escape);
    });
    janela.exec();

    const TestSmtpServer::Record r = servidor.record(0);
    EXPECT_EQ(r.connections, 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(r.user, u"escritorio");
    EXPECT_EQ(r.password, u"s3nha");
    EXPECT_EQ(r.mailFrom, QByteArray("<contato@escritorio.com.br>"));
    EXPECT_EQ(r.rcptTo, QList<QByteArray>{"<ana@c.br>"});
    EXPECT_EQ(dialogos.texts().value(dialogos.texts().size() - 1),
              u"Operação concluída!\n\nQtde. emails enviados: 1\nQtde. emails não enviados: 0");
    ASSERT_TRUE(mailing->first().ok());
    EXPECT_EQ(mailing->field(u"DtUltmEmailPbct"_s).asDate(), QDate::currentDate());
}

} // namespace
