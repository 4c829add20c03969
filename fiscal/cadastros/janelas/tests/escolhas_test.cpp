// Os diálogos de escolha e a árvore de anexos sobre a empresa atual.
#include "fiscal/cadastros/janelas/escolhas.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using fiscal::janelas::TDialogoEscolha;
using fiscal::janelas::TFrmAnexosSimplesNacional;

// Runs the choice dialogs and the annex tree on a single company whose rate is posted as 16,0, so
// the table starts in Browse. Confirming a choice writes to the current row and leaves it in Edit,
// with the post still to be done; cancelling leaves both value and state as they were. In the
// tree, only a click on a child node writes and closes.
class EscolhasJanelaTest : public TabelaEmpresasTeste {
protected:
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        incluir("0001", "Alfa");
        ASSERT_TRUE(empresas->edit().ok());
        empresas->field(QStringLiteral("Alíq. do Lucro Presumido")).setAsString(QStringLiteral("16,0"));
        ASSERT_TRUE(empresas->post().ok());
    }
};

TEST_F(EscolhasJanelaTest, AbreNoPadraoEOkGravaSemPostar)
{
    TDialogoEscolha d(nullptr, *fiscal::cadastros::DialogoPorNome(QStringLiteral("TAliqLP")), *empresas);
    // The dialog starts on its first option, worth 8,0, and ignores the stored rate. As the two
    // differ, the write made by OK can be seen.
    EXPECT_TRUE(d.opcao(0)->isChecked()) << "mesmo com 16,0 na empresa";
    d.Button1()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(valor("Alíq. do Lucro Presumido"), QStringLiteral("8,0"));
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Edit);
}

TEST_F(EscolhasJanelaTest, CancelarNaoEscreve)
{
    TDialogoEscolha d(nullptr, *fiscal::cadastros::DialogoPorNome(QStringLiteral("TAliqLP")), *empresas);
    // Marking an option does not touch the table, which is why Cancel finds it still in Browse.
    d.opcao(2)->setChecked(true);
    d.Button2()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(valor("Alíq. do Lucro Presumido"), QStringLiteral("16,0"));
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Browse);
}

TEST_F(EscolhasJanelaTest, AnexoSoAgeNaAtividade)
{
    // The edit is opened here by the test, unlike in the choice dialog, where the test finds Edit
    // after OK without asking for it.
    ASSERT_TRUE(empresas->edit().ok());
    TFrmAnexosSimplesNacional d(nullptr, QStringLiteral("CadastroEmpresas"), empresas.get());
    d.show();
    // Indexes start at zero, so 2 is the third annex and gives "03"; the child's position, 5, does
    // not enter the stored value.
    QTreeWidgetItem *anexo = d.TreeView1()->topLevelItem(2);
    d.TreeView1Click(anexo);
    EXPECT_TRUE(d.isVisible()) << "clicar no anexo não fecha";
    EXPECT_TRUE(valor("SN_AnexoPrincipal").isEmpty());
    d.TreeView1Click(anexo->child(5));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(valor("SN_AnexoPrincipal"), QStringLiteral("03"));
}

} // namespace
