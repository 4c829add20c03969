// A janela da importação das reduções, sem mostrar nada na tela: o arquivo escolhido
// dá o período e o encadeamento, a importação grava e continua de onde parou, o
// mesmo arquivo depois é recusado pela data inicial, e um arquivo quebrado não grava
// nada e diz a linha.
#include "fiscal/ecf/janelas/frmimportaecf.h"
#include "fiscal/ecf/tests/tabelasecfteste.h"

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/ui/tests/testapplication.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using common::testes::InteracaoGravada;

class FrmImportaEcfTest : public fiscal::ecf::testes::TabelasEcfTeste {
protected:
    void SetUp() override
    {
        criarTabelas({{"ECFM.DB", "ECFM0001.DB"}, {"ECFA.DB", "ECFA0001.DB"}});
    }
    QString dados(const char *nome) const { return QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome); }

};

TEST_F(FrmImportaEcfTest, EscolheImportaEContinuaDeOndeParou)
{
    InteracaoGravada ui;
    fiscal::janelas::TFrmImportaECF janela(*m_tabelas[0], *m_tabelas[1], QStringLiteral("0001"),
                                           QStringLiteral("EXEMPLO"), ui);
    janela.BttnImportar()->click();
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Primeiramente, selecione um arquivo válido.")});

    ui.digitar(dados("ecf_reducoes.txt"));
    janela.BttnProcurarClick();
    EXPECT_EQ(janela.GrpBxArquivo()->title(), QStringLiteral(" Arquivo ECF - Período de 01/03/2010 a 02/03/2010 "));
    janela.EdtUltmCOO()->setText(QStringLiteral("000100"));
    janela.EdtUltmVlrGT()->setText(QStringLiteral("1000,00"));
    janela.BttnImportar()->click();
    EXPECT_EQ(m_tabelas[0]->recordCount(), 2);
    EXPECT_EQ(m_tabelas[1]->recordCount(), 7);
    EXPECT_EQ(janela.EdtUltmCOO()->text(), QStringLiteral("000150"));
    EXPECT_EQ(janela.EdtUltmVlrGT()->text(), QStringLiteral("1500,00"));

    // O mesmo arquivo outra vez: a data inicial já está lançada.
    ui.digitar(dados("ecf_reducoes.txt"));
    janela.BttnProcurarClick();
    EXPECT_TRUE(ui.mensagens().last().startsWith(QStringLiteral("Arquivo não pode ser importado")));
    EXPECT_TRUE(janela.EdtPath()->text().isEmpty());
}

TEST_F(FrmImportaEcfTest, ArquivoQuebradoNaoGravaNada)
{
    InteracaoGravada ui;
    fiscal::janelas::TFrmImportaECF janela(*m_tabelas[0], *m_tabelas[1], QString(), QString(), ui);
    janela.EdtPath()->setText(dados("ecf_reducoes_quebrado.txt"));
    janela.BttnImportar()->click();
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens()[0].startsWith(QStringLiteral("Linha 5:")));
    EXPECT_TRUE(ui.mensagens()[0].endsWith(QStringLiteral("Nada foi importado.")));
    EXPECT_EQ(m_tabelas[0]->recordCount(), 0);
}

} // namespace
