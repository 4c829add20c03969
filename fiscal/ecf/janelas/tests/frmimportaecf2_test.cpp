// A janela da importação dos cupons, sem mostrar nada na tela: o arquivo importado
// com "Processo concluído.", o cupom de outro ano listado, a espécie que não existe
// recusada sem gravar, e o último caminho guardado ao fechar.
#include "fiscal/ecf/janelas/frmimportaecf2.h"
#include "fiscal/ecf/tests/tabelasecfteste.h"

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using common::testes::InteracaoGravada;

// The fixture hands the window real tables. The positions in m_tabelas follow the list given to
// criarTabelas: [0] is SAID0001.DB, where the coupons are counted, and [1] is NFMOD.DB, where the
// species is looked up.
class FrmImportaEcf2Test : public fiscal::ecf::testes::TabelasEcfTeste {
protected:
    void SetUp() override
    {
        criarTabelas({{"SAID.DB", "SAID0001.DB"}, {"NFMOD.DB", "NFMOD.DB"}});
        // A failed ASSERT inside criarTabelas returns from that function alone, so SetUp has to
        // stop here itself before it dereferences m_tabelas[1].
        if (HasFatalFailure())
            return;
        cadastrarModelo(*m_tabelas[1], "ECF", "2D");
        // The year decides which coupons enter: with 2010, the one of 31/12/2009 in the sample
        // file is left out and listed.
        m_empresa.exercicio = 2010;
        m_empresa.uf = QStringLiteral("SP");
    }
    QString dadosEcf2(const char *nome) const
    {
        // ECF_DADOS_TESTE must expand to a string literal, because it is joined to "/" at compile
        // time.
        return QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome);
    }

    fiscal::ecf::OpcoesCuponsEcf m_empresa;
};

TEST_F(FrmImportaEcf2Test, ImportaListaForaDoExercicioEGuardaOCaminho)
{
    InteracaoGravada ui;
    // Declared outside the block because the window's callback keeps a reference to it, and it is
    // read after the window is gone.
    QString guardado;
    {
        // The path comes ready through the constructor, so the import runs without the search
        // dialog.
        fiscal::janelas::TFrmImportaECF2 janela(*m_tabelas[0], *m_tabelas[1], m_empresa, QString(), QString(),
                                                dadosEcf2("ecf_cupons.txt"), ui,
                                                [&guardado](const QString &c) { guardado = c; });
        janela.BttnImportar()->click();
        janela.reject();
    }
    EXPECT_EQ(m_tabelas[0]->recordCount(), 3);
    // ASSERT rather than EXPECT, since the next lines index the list. The order matters too: the
    // coupons left out are listed first and the closing message comes last.
    ASSERT_EQ(ui.mensagens().size(), 2);
    EXPECT_TRUE(ui.mensagens()[0].contains(QStringLiteral("000124 de 31/12/2009")));
    EXPECT_EQ(ui.mensagens()[1], QStringLiteral("Processo concluído."));
    EXPECT_EQ(guardado, dadosEcf2("ecf_cupons.txt"));
}

TEST_F(FrmImportaEcf2Test, EspecieInexistenteNaoGrava)
{
    InteracaoGravada ui;
    fiscal::janelas::TFrmImportaECF2 janela(*m_tabelas[0], *m_tabelas[1], m_empresa, QString(), QString(),
                                            dadosEcf2("ecf_cupons.txt"), ui);
    janela.EdtEspecie()->setText(QStringLiteral("XX"));
    janela.BttnImportar()->click();
    // Comparing the whole list also proves that "Processo concluído." was not shown. The same file
    // stores three records when the species exists.
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Espécie NF não existente.")});
    EXPECT_EQ(m_tabelas[0]->recordCount(), 0);
}

// A importação dos cupons lê só os registros E14: um E01 sem datas válidas (que a
// importação das reduções recusa) não impede os cupons.
TEST_F(FrmImportaEcf2Test, SoOsCuponsSaoLidos)
{
    QFile original(dadosEcf2("ecf_cupons.txt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Splitting at '\n' leaves the '\r' at the end of each piece, so the line rebuilt below has to
    // supply its own.
    QList<QByteArray> linhas = original.readAll().split('\n');
    ASSERT_TRUE(linhas.first().startsWith("E01"));
    // Keeps the record length: 3 bytes of "E01", size - 4 blanks and 1 of '\r'. A piece of 100
    // bytes becomes 3 + 96 + 1 = 100, so just the contents become invalid, not the size.
    linhas.first() = "E01" + QByteArray(linhas.first().size() - 4, ' ') + '\r';
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("cupons_e01_sem_datas.txt"));
    QFile copia(arquivo);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(linhas.join('\n'));
    // Closing flushes the buffered bytes to disk before the window opens the file by its path.
    copia.close();

    InteracaoGravada ui;
    fiscal::janelas::TFrmImportaECF2 janela(*m_tabelas[0], *m_tabelas[1], m_empresa, QString(), QString(), arquivo,
                                            ui);
    janela.BttnImportar()->click();
    EXPECT_EQ(m_tabelas[0]->recordCount(), 3);
    ASSERT_FALSE(ui.mensagens().isEmpty());
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Processo concluído.")) << ui.mensagens().join(u'|').toStdString();
}

// O caminho digitado na forma do escritório ("C:\\e14.txt") abre o arquivo da pasta do
// disco C:; "..." sem caminho começa nessa pasta, e com um caminho, na pasta dele.
TEST_F(FrmImportaEcf2Test, CaminhoDigitadoNaFormaDoEscritorio)
{
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    // The drive letter becomes a folder under the root, so C:\Ecf\e14.txt is looked for in
    // C/Ecf/e14.txt.
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("C/Ecf")));
    ASSERT_TRUE(QFile::copy(dadosEcf2("ecf_cupons.txt"), raiz.filePath(QStringLiteral("C/Ecf/e14.txt"))));

    InteracaoGravada ui;
    {
        fiscal::janelas::TFrmImportaECF2 janela(*m_tabelas[0], *m_tabelas[1], m_empresa, QString(), QString(),
                                                QString(), ui);
        // The answer is queued before the click. Cancelling still records the folder proposed by
        // the dialog, which is what is checked below, and the second cancel leaves the typed path
        // in place for the import.
        ui.cancelar();
        janela.BttnProcurarClick();
        janela.EdtPath()->setText(QStringLiteral("C:\\Ecf\\e14.txt"));
        ui.cancelar();
        janela.BttnProcurarClick();
        janela.BttnImportar()->click();
    }
    // The root is static and outlives this test, so it is cleared here; the comparisons below use
    // raiz directly.
    platform::settings::Paths::setRoot({});
    ASSERT_GE(ui.chamadas().size(), 2u);
    // canonicalPath removes differences of symbolic links and trailing separators between the two
    // spellings of the folder.
    EXPECT_EQ(QDir(ui.chamadas()[0].proposta).canonicalPath(), QDir(raiz.filePath(QStringLiteral("C"))).canonicalPath());
    EXPECT_EQ(QDir(ui.chamadas()[1].proposta).canonicalPath(), QDir(raiz.filePath(QStringLiteral("C/Ecf"))).canonicalPath());
    EXPECT_EQ(m_tabelas[0]->recordCount(), 3) << ui.mensagens().join(u'|').toStdString();
    ASSERT_FALSE(ui.mensagens().isEmpty());
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Processo concluído."));
}

} // namespace
