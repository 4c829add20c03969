// O trabalho das janelas de cópia de segurança: backup com tabelas fechadas em
// volta, título conferido, confirmação, pasta de dados que mudou de lugar, uma
// tabela só e a mensagem ao suporte pela conta do escritório.
#include "common/backup/copia/copiaseguranca.h"

#include "common/backup/copia/tests/copiateste.h"
#include "common/interacao/tests/interacaogravada.h"
#include "platform/db/connection.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace common::backup;

class CopiaSegurancaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::settings::Paths::setRoot(m_raiz.path());
        m_dados = m_raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados");
        QDir().mkpath(m_dados + QStringLiteral("/2010"));
        m_cfg = {QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal"), TCompressionLevel::clMax, m_dados,
                 QStringLiteral("VornEscrita.001"), QStringLiteral("VornEscrita")};
        m_ganchos.fecharTabelas = [this] { m_eventos << QStringLiteral("fechar"); };
        m_ganchos.reabrirTabelas = [this] { m_eventos << QStringLiteral("reabrir"); };
        m_ganchos.escolherArquivoGravar = [this](const QString &, const QString &, const QString &) {
            return std::optional<QString>(m_arquivo);
        };
        m_arquivo = m_raiz.path() + QStringLiteral("/C/Backup/VornEscrita.001");
        QDir().mkpath(m_raiz.path() + QStringLiteral("/C/Backup"));
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }
    void gravar(const QString &relativo, const QByteArray &b)
    {
        QFile f(m_dados + u'/' + relativo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QByteArray ler(const QString &relativo)
    {
        QFile f(platform::settings::Paths::resolveCaseInsensitive(m_dados + u'/' + relativo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList mascaras() const { return {QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.* /s")}; }

    QTemporaryDir m_raiz;
    QString m_dados, m_arquivo;
    ConfiguracaoCopia m_cfg;
    GanchosCopia m_ganchos;
    QStringList m_eventos;
    common::testes::InteracaoGravada m_ui;
};

TEST_F(CopiaSegurancaTest, BackupERestauracaoComTabelasFechadasEmVolta)
{
    gravar(QStringLiteral("Empresas.DB"), "empresas");
    gravar(QStringLiteral("2010/Entr0001.DB"), "entradas");
    CopiaSeguranca c(m_cfg, m_ui, m_ganchos);
    m_ui.sim();
    auto feito = c.FazerBackup([this] { return mascaras(); });
    ASSERT_TRUE(feito && *feito);
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));
    EXPECT_EQ(c.componente().MaxSize, 0);

    gravar(QStringLiteral("Empresas.DB"), "mudou");
    m_eventos.clear();
    m_ui.sim();
    auto r = c.Restaurar(m_arquivo);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->size(), 2);
    EXPECT_EQ(ler(QStringLiteral("Empresas.DB")), QByteArray("empresas"));
    // As tabelas ficam fechadas: quem chama decide reabrir.
    EXPECT_EQ(m_eventos, QStringList{QStringLiteral("fechar")});
}

TEST_F(CopiaSegurancaTest, AvisoCanceladoNaoFazNada)
{
    CopiaSeguranca c(m_cfg, m_ui, m_ganchos);
    m_ui.cancelar();
    auto feito = c.FazerBackup([this] { return mascaras(); });
    ASSERT_FALSE(feito);
    EXPECT_TRUE(platform::ui::isSilentAbort(feito.error()));
    EXPECT_TRUE(m_eventos.isEmpty());
    EXPECT_FALSE(QFile::exists(m_arquivo));
}

TEST_F(CopiaSegurancaTest, BackupDaFolhaERecusadoSemFecharNada)
{
    gravar(QStringLiteral("Func.DB"), "func");
    ConfiguracaoCopia folha = m_cfg;
    folha.titulo = QStringLiteral("Backup do Vorn Departamento Pessoal");
    CopiaSeguranca daFolha(folha, m_ui, m_ganchos);
    m_ui.sim();
    ASSERT_TRUE(*daFolha.FazerBackup([this] { return mascaras(); }));
    m_eventos.clear();
    CopiaSeguranca c(m_cfg, m_ui, m_ganchos);
    auto r = c.Restaurar(m_arquivo);
    ASSERT_FALSE(r);
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    EXPECT_EQ(m_ui.textos().last(), QStringLiteral("Backup de outro sistema."));
    EXPECT_TRUE(m_eventos.isEmpty());

    // Um arquivo que nem é backup: só o erro do componente, uma vez.
    {
        QFile lixo(m_arquivo);
        ASSERT_TRUE(lixo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lixo.write("lixo lixo");
    }
    const auto antes = m_ui.textos().size();
    r = c.Restaurar(m_arquivo);
    ASSERT_FALSE(r);
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    ASSERT_EQ(m_ui.textos().size(), antes + 1);
    EXPECT_NE(m_ui.textos().last(), QStringLiteral("Backup de outro sistema."));
    EXPECT_TRUE(m_eventos.isEmpty());
}

TEST_F(CopiaSegurancaTest, ConfirmacaoNegadaNaoTrocaNada)
{
    gravar(QStringLiteral("Empresas.DB"), "empresas");
    CopiaSeguranca c(m_cfg, m_ui, m_ganchos);
    m_ui.sim();
    ASSERT_TRUE(*c.FazerBackup([this] { return mascaras(); }));
    gravar(QStringLiteral("Empresas.DB"), "mudou");
    m_eventos.clear();
    m_ui.cancelar();
    EXPECT_FALSE(c.Restaurar(m_arquivo));
    EXPECT_EQ(ler(QStringLiteral("Empresas.DB")), QByteArray("mudou"));
    EXPECT_TRUE(m_eventos.isEmpty());
}

TEST_F(CopiaSegurancaTest, PastaDeDadosQueMudouDeLugarRecebeOsArquivos)
{
    // Backup feito quando a pasta de dados ficava em C:\Antigo\Dados.
    const QString antiga = m_raiz.path() + QStringLiteral("/C/Antigo/Dados");
    QDir().mkpath(antiga + QStringLiteral("/2010"));
    QFile f(antiga + QStringLiteral("/2010/Said0002.DB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("saidas");
    f.close();
    CopiaSeguranca c(m_cfg, m_ui, m_ganchos);
    m_ui.sim();
    ASSERT_TRUE(*c.FazerBackup([] { return QStringList{QStringLiteral("C:\\Antigo\\Dados\\*.* /s")}; }));
    QDir(m_raiz.path() + QStringLiteral("/C/Antigo")).removeRecursively();
    m_ui.sim();
    auto r = c.Restaurar(m_arquivo);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.DB")), QByteArray("saidas"));
    EXPECT_FALSE(QDir(m_raiz.path() + QStringLiteral("/C/Antigo")).exists());
}

TEST_F(CopiaSegurancaTest, UmaTabelaSoComIndicesEmTodosOsAnos)
{
    QDir().mkpath(m_dados + QStringLiteral("/2011"));
    gravar(QStringLiteral("2010/Said0002.DB"), "s10");
    gravar(QStringLiteral("2010/Said0002.PX"), "i10");
    gravar(QStringLiteral("2011/Said0002.DB"), "s11");
    gravar(QStringLiteral("2010/Entr0002.DB"), "e10");
    CopiaSeguranca c(m_cfg, m_ui, m_ganchos);
    m_ui.sim();
    ASSERT_TRUE(*c.FazerBackup([this] { return mascaras(); }));
    for (const char *t : {"2010/Said0002.DB", "2010/Said0002.PX", "2011/Said0002.DB", "2010/Entr0002.DB"})
        gravar(QString::fromLatin1(t), "novo");

    // Sem extensão: recusado com a mensagem, nada restaurado.
    EXPECT_EQ(TabelaARestaurar(QStringLiteral("Said0002")), QString());
    auto nada = RestaurarTabelaDoBackup(m_arquivo, QStringLiteral("Said0002"), m_cfg, m_ui);
    ASSERT_FALSE(nada);
    EXPECT_EQ(m_ui.textos().last(), TextoTabelaSemExtensao());
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.DB")), QByteArray("novo"));

    m_ui.sim();
    auto r = RestaurarTabelaDoBackup(m_arquivo, QStringLiteral("said0002.db"), m_cfg, m_ui);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 3);
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.DB")), QByteArray("s10"));
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.PX")), QByteArray("i10"));
    EXPECT_EQ(ler(QStringLiteral("2011/Said0002.DB")), QByteArray("s11"));
    EXPECT_EQ(ler(QStringLiteral("2010/Entr0002.DB")), QByteArray("novo"));
}

TEST_F(CopiaSegurancaTest, UmaTabelaSoConfereOTituloEPerguntaAntesDeSobrescrever)
{
    gravar(QStringLiteral("2010/Said0002.DB"), "do backup");
    ConfiguracaoCopia folha = m_cfg;
    folha.titulo = QStringLiteral("Backup do Vorn Departamento Pessoal");
    CopiaSeguranca daFolha(folha, m_ui, m_ganchos);
    m_ui.sim();
    ASSERT_TRUE(*daFolha.FazerBackup([this] { return mascaras(); }));
    gravar(QStringLiteral("2010/Said0002.DB"), "atual");

    // O backup do outro programa: recusado sem perguntar nem tocar na tabela.
    const int antes = int(m_ui.textos().size());
    auto outro = RestaurarTabelaDoBackup(m_arquivo, QStringLiteral("Said0002.DB"), m_cfg, m_ui);
    ASSERT_FALSE(outro);
    EXPECT_TRUE(platform::ui::isSilentAbort(outro.error()));
    EXPECT_EQ(m_ui.textos().mid(antes), QStringList{QStringLiteral("Backup de outro sistema.")});
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.DB")), QByteArray("atual"));

    // O deste programa: a pergunta vem antes; cancelada, a tabela fica como está.
    m_ui.cancelar();
    auto cancelada = RestaurarTabelaDoBackup(m_arquivo, QStringLiteral("Said0002.DB"), folha, m_ui);
    ASSERT_FALSE(cancelada);
    EXPECT_TRUE(platform::ui::isSilentAbort(cancelada.error()));
    EXPECT_TRUE(m_ui.textos().last().startsWith(QStringLiteral("Confirma a restauração da tabela Said0002.DB")))
        << m_ui.textos().last().toStdString();
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.DB")), QByteArray("atual"));
    m_ui.sim();
    auto r = RestaurarTabelaDoBackup(m_arquivo, QStringLiteral("Said0002.DB"), folha, m_ui);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(ler(QStringLiteral("2010/Said0002.DB")), QByteArray("do backup"));
}

TEST_F(CopiaSegurancaTest, ArquivoEspecificoSemExtensaoEDitoENaoPedeOArquivo)
{
    m_ui.digitar(QStringLiteral("Func"));
    auto s = RestaurarArquivoEspecifico(m_cfg, m_ui, {}, {});
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(m_ui.textos().last(), TextoTabelaSemExtensao());
}

TEST_F(CopiaSegurancaTest, ArquivoEspecificoPerguntaEReabreSempre)
{
    bool desligou = false, reabriu = false;
    m_ui.digitar(QStringLiteral("Func.db")).cancelar();
    auto s = RestaurarArquivoEspecifico(m_cfg, m_ui, [&] { desligou = true; }, [&] { reabriu = true; });
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_TRUE(desligou);
    EXPECT_TRUE(reabriu);
}

// A escolha do backup da restauração de um arquivo específico parte de "C:\".
TEST_F(CopiaSegurancaTest, ArquivoEspecificoEscolheOBackupAPartirDeC)
{
    m_ui.digitar(QStringLiteral("Func.db")).cancelar();
    auto s = RestaurarArquivoEspecifico(m_cfg, m_ui, {}, {});
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    QString partida;
    for (const auto &c : m_ui.chamadas())
        if (c.titulo == u"Restauração Arquivo Específico")
            partida = c.proposta;
    EXPECT_EQ(QDir::cleanPath(partida), QDir::cleanPath(m_raiz.path() + QStringLiteral("/C")));
}

TEST_F(CopiaSegurancaTest, MensagemAoSuportePelaContaDoEscritorio)
{
    comum::ContaEmail conta;
    const EnderecosSuporte enderecos{QStringLiteral("suporte@exemplo.com.br"), QStringLiteral("mg@exemplo.com.br")};
    auto semConta = MensagemSuporte(conta, enderecos, QStringLiteral("SP"), {}, {});
    EXPECT_FALSE(semConta);

    conta.servidor = QStringLiteral("smtp.escritorio.com.br");
    conta.remetente = QStringLiteral("contato@escritorio.com.br");
    gravar(QStringLiteral("x.001"), "x");
    auto mg = MensagemSuporte(conta, enderecos, QStringLiteral("MG"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                              {m_dados + QStringLiteral("/x.001")});
    ASSERT_TRUE(mg);
    EXPECT_EQ(mg->from.email, QStringLiteral("contato@escritorio.com.br"));
    EXPECT_EQ(mg->to.size(), 2);
    EXPECT_EQ(mg->subject, QStringLiteral("Backup para Suporte Vorn MG"));
    EXPECT_EQ(mg->body, QStringLiteral("a\r\n\r\nb\r\n\r\nc"));
    EXPECT_EQ(mg->attachments.size(), 1);
    auto sp = MensagemSuporte(conta, enderecos, QStringLiteral("SP"), {}, {});
    EXPECT_EQ(sp->to.size(), 1);
    EXPECT_EQ(sp->subject, QStringLiteral("Backup para Suporte Vorn SP"));
    // A conta do escritório usa TLS salvo escolha explícita dela.
    EXPECT_EQ(conta.smtp().security, platform::mail::Security::StartTls);
}

using common::testes::CriarTabelaSemIndice;

TEST_F(CopiaSegurancaTest, ReindexarRefazOsIndicesDasTabelasRestauradas)
{
    const QString tabela = m_dados + QStringLiteral("/2010/ENTR0001.DB");
    CriarTabelaSemIndice(tabela);
    gravar(QStringLiteral("2010/ENTR0001.MB"), "memo");
    // Um ".db" que não é tabela não é refeito e aparece na lista das falhas.
    gravar(QStringLiteral("LIXO.DB"), QByteArray(5000, 'x'));
    QStringList vistos;
    const QStringList falhas = ReindexarRestaurados(
        {QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\ENTR0001.DB"),
         QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\ENTR0001.MB"),
         QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\LIXO.DB")},
        m_dados, [&](const QString &arquivo, int) {
            if (!vistos.contains(arquivo))
                vistos << arquivo;
        });
    EXPECT_EQ(platform::db::TableFile(tabela).verify()->level, platform::db::VerifyLevel::NoErrors);
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas[0].startsWith(QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\LIXO.DB: ")));
    // O memo não é tabela: nem aparece no andamento.
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_EQ(ler(QStringLiteral("2010/ENTR0001.MB")), QByteArray("memo"));
}

TEST_F(CopiaSegurancaTest, ReindexarNaoTocaForaDaPastaDeDados)
{
    QDir().mkpath(m_raiz.path() + QStringLiteral("/C/Outro"));
    const QString fora = m_raiz.path() + QStringLiteral("/C/Outro/ENTR0001.DB");
    CriarTabelaSemIndice(fora);
    const QStringList falhas =
        ReindexarRestaurados({QStringLiteral("C:\\Outro\\ENTR0001.DB"),
                              QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\..\\..\\..\\Outro\\ENTR0001.DB")},
                             m_dados);
    EXPECT_EQ(falhas.size(), 2);
    EXPECT_EQ(platform::db::TableFile(fora).verify()->level, platform::db::VerifyLevel::MustRebuild);
    EXPECT_TRUE(TextoFalhaReindexacao(falhas).startsWith(QStringLiteral("Não foi possível reindexar")));
}

} // namespace
