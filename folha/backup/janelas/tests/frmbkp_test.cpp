// A janela de cópia de segurança da folha, sem mostrar nada na tela: as máscaras
// com todas as empresas, o backup com as tabelas fechadas em volta, a recusa de um
// backup do programa fiscal e o aviso de reinício depois da restauração.
#include "folha/backup/janelas/frmbkp.h"

#include "common/backup/copia/tests/copiateste.h"
#include "folha/backup/backupfolha.h"
#include "platform/settings/paths.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using folha::janelas::ContextoBackupFolha;
using folha::janelas::TFrmBkp;

class FrmBkpFolhaTest : public common::testes::JanelaCopiaTeste<ContextoBackupFolha> {
protected:
    void SetUp() override
    {
        montar("/C/Jub/Vezav/Dados", "/C/VornDP.001");
        QDir().mkpath(m_dados + QStringLiteral("/0001"));
        QDir().mkpath(m_dados + QStringLiteral("/0002"));
        m_ctx.haEmpresas = [] { return true; };
        m_ctx.codigoEmpresa = [] { return QStringLiteral("0002"); };
        m_ctx.razaoEmpresa = [] { return QStringLiteral("INDUSTRIA SA"); };
    }
};

TEST_F(FrmBkpFolhaTest, MascarasComTodasAsEmpresas)
{
    TFrmBkp janela(m_ctx);
    const QString d = QStringLiteral("C:\\Jub\\Vezav\\Dados");
    EXPECT_EQ(janela.mascaras(), (QStringList{d + QStringLiteral("\\*.*"), d + QStringLiteral("\\0001\\*.*"),
                                              d + QStringLiteral("\\0002\\*.*")}));
    janela.CkBxBackupGeral()->click();
    EXPECT_FALSE(janela.LbelEmpresaAtual()->isHidden());
    EXPECT_EQ(janela.mascaras(), (QStringList{d + QStringLiteral("\\*.*"), d + QStringLiteral("\\0002\\*.*")}));
    janela.CkBxInclArqvIndx()->click();
    EXPECT_EQ(janela.mascaras().size(), 4);
}

TEST_F(FrmBkpFolhaTest, BackupRestauracaoEAvisoDeReinicio)
{
    gravar(QStringLiteral("Empresas.DB"), "empresas");
    gravar(QStringLiteral("0001/Func0001.DB"), "funcionarios");
    TFrmBkp janela(m_ctx);
    janela.CkBxInclArqvIndx()->click();  // sem índices: as tabelas voltam a abrir
    m_ui.sim();
    janela.BttnBckp()->click();
    ASSERT_TRUE(QFile::exists(m_arquivo));
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));

    gravar(QStringLiteral("0001/Func0001.DB"), "mudou");
    m_eventos.clear();
    m_ui.digitar(m_arquivo).sim().nao();
    janela.BttnRstr()->click();
    EXPECT_EQ(janela.LstBxArqv()->count(), 2);
    EXPECT_TRUE(janela.SemIndicePrimario());
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));
    // O aviso de reinício oferece fechar o programa; "Não" deixa tudo aberto.
    EXPECT_EQ(m_ui.perguntas().last(), common::backup::janelas::PerguntaFecharSistema());
    QFile f(platform::settings::Paths::resolveCaseInsensitive(m_dados + QStringLiteral("/0001/Func0001.DB")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("funcionarios"));
}

TEST_F(FrmBkpFolhaTest, BackupDoProgramaFiscalERecusado)
{
    gravar(QStringLiteral("Empresas.DB"), "empresas");
    common::backup::TBackupFile b;
    b.BackupTitle = QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal");
    ASSERT_TRUE(*b.Backup({QStringLiteral("C:\\Jub\\Vezav\\Dados\\*.*")}, m_arquivo));
    TFrmBkp janela(m_ctx);
    m_ui.digitar(m_arquivo);
    janela.BttnRstr()->click();
    EXPECT_EQ(m_ui.textos().last(), QStringLiteral("Backup de outro sistema."));
    EXPECT_TRUE(m_eventos.isEmpty());
}

} // namespace
