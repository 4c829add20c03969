// A restauração de uma tabela e a importação do Vorn Gestão pelo menu do programa
// montado: cada item abre o que deve (a pergunta da tabela, a janela da importação)
// e um backup recusado não muda nada nos dados nem deixa as tabelas fechadas.
#include "programafiscalteste.h"
#include "common/backup/backupfile.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/backup/backupfiscal.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/importacao/janelas/frmimportarvorngestao.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ui::Button;

class BackupPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    bool perguntou(const QString &titulo) const
    {
        for (const auto &r : usuario.requests())
            if (r.caption == titulo)
                return true;
        return false;
    }
    bool avisou(const QString &trecho) const
    {
        for (const QString &t : usuario.texts())
            if (t.contains(trecho))
                return true;
        return false;
    }
    static void gravarArquivo(const QString &caminho, const QByteArray &conteudo)
    {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    static QByteArray lerArquivo(const QString &caminho)
    {
        QFile f(platform::settings::Paths::resolveCaseInsensitive(caminho));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A página "&Backup" e o botão "&Backup" têm a mesma letra: Alt+B, com a página à
// vista, aperta o botão (a pergunta do backup aparece) e não fica parado entre os dois.
TEST_F(BackupPeloMenuTest, AltBNaPaginaDoBackupApertaOBotao)
{
    partir();
    bool viu = false;
    usuario.clearRequests();
    naJanela([&](QWidget *w) {
        auto *janela = qobject_cast<QDialog *>(w);
        ASSERT_NE(janela, nullptr);
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_B,
                        Qt::AltModifier);
        static_cast<void>(
            QTest::qWaitFor([this] { return avisou(QStringLiteral("Deseja continuar com o backup?")); }, 2000));
        janela->reject();
    });
    acao(u"Cpiadesegurana1Click")->trigger();
    ASSERT_TRUE(viu);
    EXPECT_TRUE(avisou(QStringLiteral("Deseja continuar com o backup?"))) << usuario.texts().join(u'|').toStdString();
}

TEST_F(BackupPeloMenuTest, RestauracaoDeUmaTabelaRecusadaNaoMudaNada)
{
    partir();
    ASSERT_TRUE(dados->dm1().Empresas().isActive());
    // Um backup com a tabela pedida dentro da pasta de dados e também fora dela: um
    // arquivo que cairia fora da pasta recusa a restauração inteira.
    const QString pastaDados = fiscal::testes::nativa("C:\\Jub\\DuroDazu\\Dados");
    const QString dentro = pastaDados + QStringLiteral("/Velho/Entr0001.DB");
    const QString fora = fiscal::testes::nativa("C:\\Outro") + QStringLiteral("/Entr0001.DB");
    gravarArquivo(dentro, "do backup");
    gravarArquivo(fora, "de fora");
    common::backup::TBackupFile b;
    b.BackupTitle = fiscal::backup::TituloBackupFiscal();
    const QString arquivo = fiscal::testes::nativa("C:\\Backup") + QStringLiteral("/VornEscrita.001");
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const auto feito = b.Backup({QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\Velho\\*.*"), QStringLiteral("C:\\Outro\\*.*")},
                                arquivo);
    ASSERT_TRUE(feito && *feito);
    gravarArquivo(dentro, "atual");
    ASSERT_TRUE(QFile::remove(fora));

    usuario.clearRequests();
    usuario.type(QStringLiteral("Entr0001.db")).type(arquivo).press(Button::Yes);
    acao(u"RestaurarArquivoEspecficodoBackup1Click")->trigger();

    EXPECT_TRUE(perguntou(QStringLiteral("Tabela a ser restaurada"))) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(usuario.pending(), 0) << "a tabela, o arquivo e a confirmação foram pedidos";
    EXPECT_TRUE(avisou(QStringLiteral("Confirma a restauração da tabela Entr0001.db do backup?")))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(avisou(QStringLiteral("Erro ao restaurar arquivos."))) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(lerArquivo(dentro), QByteArray("atual"));
    EXPECT_FALSE(QFile::exists(fora));
    // As tabelas do sistema voltaram a abrir.
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
    EXPECT_EQ(semResposta(), QString());
}

TEST_F(BackupPeloMenuTest, ImportacaoDoGestaoAbrePeloMenuERecusaBackupDeOutroSistema)
{
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    ASSERT_TRUE(dados->empresaAtual().haEmpresas());
    usuario.clearRequests();

    // Um backup do próprio programa fiscal não é um backup do Vorn Gestão.
    const QString origem = fiscal::testes::nativa("C:\\Jub\\DuroDazu\\Dados");
    common::backup::TBackupFile b;
    b.BackupTitle = fiscal::backup::TituloBackupFiscal();
    const QString arquivo = fiscal::testes::nativa("C:\\Backup") + QStringLiteral("/VERereda.001");
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const auto feito = b.Backup({QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.db")}, arquivo);
    ASSERT_TRUE(feito && *feito);
    ASSERT_FALSE(origem.isEmpty());

    // O comando escolhe a empresa e cria, confirmado, o conjunto do ano.
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *seletor) { seletor->accept(); });
    usuario.press(Button::Yes);
    bool viuJanela = false;
    int entradas = -1, saidas = -1;
    bool botaoLigado = true;
    whenModalShows<fiscal::janelas::TFrmImportarVornGestao>([&](fiscal::janelas::TFrmImportarVornGestao *janela) {
        viuJanela = true;
        fiscal::dados::TDM2 &dm2 = dados->dm2();
        const auto entradasAntes = dm2.Entradas.recordCount();
        const auto saidasAntes = dm2.Saidas.recordCount();
        usuario.type(arquivo);
        janela->BttnImpt()->click();
        entradas = static_cast<int>(dm2.Entradas.recordCount() - entradasAntes);
        saidas = static_cast<int>(dm2.Saidas.recordCount() - saidasAntes);
        botaoLigado = janela->BttnImpt()->isEnabled();
        janela->reject();
    });
    acao(u"ImportarlanamentosGestoEmpresarial1Click")->trigger();

    ASSERT_TRUE(viuJanela) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(avisou(QStringLiteral("Backup de outro sistema."))) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(entradas, 0);
    EXPECT_EQ(saidas, 0);
    EXPECT_FALSE(botaoLigado);
    // Nada foi posto na pasta de troca da importação.
    const auto troca = platform::settings::Paths::nativePath(u"C:\\Vorn\\Sistema\\Exportar");
    ASSERT_TRUE(troca);
    EXPECT_TRUE(QDir(*troca).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(semResposta(), QString());
}

} // namespace
