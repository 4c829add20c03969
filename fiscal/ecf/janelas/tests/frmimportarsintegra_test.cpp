// A janela da importação do layout Sintegra, sem mostrar nada na tela: marcados ao
// abrir, o CNPJ de outra empresa perguntado (Cancelar não grava nada), e a importação
// confirmada com os avisos antes do sucesso.
#include "fiscal/ecf/janelas/frmimportarsintegra.h"
#include "fiscal/ecf/tests/tabelasecfteste.h"

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FrmImportarSintegraTest : public fiscal::ecf::testes::TabelasEcfTeste {
protected:
    void SetUp() override
    {
        criarTabelas({{"ENTR.DB", "ENTR0001.DB"}, {"SAID.DB", "SAID0001.DB"}, {"ECFM.DB", "ECFM0001.DB"},
                      {"ECFA.DB", "ECFA0001.DB"}, {"FORNECED.DB", "FORNECED.DB"}, {"NFMOD.DB", "NFMOD.DB"}});
        if (HasFatalFailure())
            return;
        m_destinos = {m_tabelas[0].get(), m_tabelas[1].get(), m_tabelas[2].get(),
                      m_tabelas[3].get(), m_tabelas[4].get(), m_tabelas[5].get()};
        m_empresa = {QStringLiteral("0001"), QStringLiteral("OUTRA LTDA"), QStringLiteral("99.999.999/0001-99"), 2010};
    }

    fiscal::ecf::DestinosSintegra m_destinos;
    fiscal::janelas::EmpresaSintegra m_empresa;
};

TEST_F(FrmImportarSintegraTest, PerguntaOInformanteEImporta)
{
    common::testes::InteracaoGravada ui;
    fiscal::janelas::TFrmImportarLancamentosSintegra janela(m_destinos, m_empresa, ui);
    EXPECT_TRUE(janela.CkBxEntradas()->isChecked());
    EXPECT_TRUE(janela.CkBxECF()->isChecked());
    EXPECT_FALSE(janela.CkBxCaixaSaidas()->isChecked());
    EXPECT_EQ(janela.CmbBxTipoTrib()->currentText(), QStringLiteral("1- Combustível"));

    const QString arquivo = QStringLiteral(ECF_DADOS_TESTE "/sintegra.txt");
    ui.digitar(arquivo).cancelar();
    janela.BttnImportar()->click();
    ASSERT_EQ(ui.perguntas().size(), 1);
    EXPECT_TRUE(ui.perguntas()[0].startsWith(QStringLiteral("Confirma a importação dos lançamentos da empresa:")));
    EXPECT_EQ(m_tabelas[1]->recordCount(), 0);

    // O diálogo parte do disco C: do escritório; a barra de andamento começa em 0.
    ASSERT_FALSE(ui.chamadas().empty());
    EXPECT_EQ(ui.chamadas().front().proposta, platform::settings::Paths::nativePath(u"C:\\").valueOr(QString()));
    EXPECT_EQ(janela.ProgressBar1()->value(), 0);
    EXPECT_EQ(janela.ProgressBar1()->maximum(), 100);

    ui.digitar(arquivo).sim();
    janela.BttnImportar()->click();
    EXPECT_EQ(m_tabelas[0]->recordCount(), 1);
    EXPECT_EQ(m_tabelas[1]->recordCount(), 3);
    ASSERT_EQ(ui.mensagens().size(), 2);
    EXPECT_TRUE(ui.mensagens()[0].startsWith(QStringLiteral("Linhas não importadas:\rLinha 13:")));
    EXPECT_EQ(ui.mensagens()[1], QStringLiteral("Importação realizada com sucesso."));
    EXPECT_EQ(janela.ProgressBar1()->value(), 100);

    // O mesmo arquivo de novo: nada é gravado duas vezes, e cada linha que já estava nos
    // livros (a redução Z entre elas) é dita ao usuário.
    ui.digitar(arquivo).sim();
    janela.BttnImportar()->click();
    EXPECT_EQ(m_tabelas[1]->recordCount(), 3);
    EXPECT_EQ(m_tabelas[2]->recordCount(), 1);
    ASSERT_EQ(ui.mensagens().size(), 4);
    EXPECT_TRUE(ui.mensagens()[2].contains(QStringLiteral("a redução Z (60M) de ")))
        << ui.mensagens()[2].toStdString();
    EXPECT_TRUE(ui.mensagens()[2].contains(QStringLiteral("já está lançada; não importada de novo")));
    EXPECT_EQ(ui.mensagens()[3], QStringLiteral("Importação realizada com sucesso."));
}

} // namespace
