// Um dataset como fonte de relatório: as linhas na ordem do índice, os campos
// com acentos pelo nome, a tabela vazia sem linhas e o relatório rodado sobre ela.
#include "common/relatorios/fontedataset.h"

#include "common/relatorios/relacaocontrole.h"
#include "common/regras/tests/impressaoqt.h"
#include "platform/db/tests/dbfixture.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>

namespace {

using namespace comum;
using namespace platform::db;
using namespace platform::db::fixtures;

class FonteDatasetTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("NUMEMPRESA", FieldKind::AutoIncrement), text("Código", 4), text("Razão Social", 35),
                      text("Endereço", 30), text("Número", 6), text("Município", 30), text("UF", 2), text("Cep", 8)};
        def.indexes = {primary("NUMEMPRESA"), secondary("RAZAO SOCIAL INDEX", "Razão Social")};
        create("EMPRESA2.DB", def);
        m_tabela = openTable("EMPRESA2.DB", "RAZAO SOCIAL INDEX");
    }

    std::unique_ptr<Table> m_tabela;
};

TEST_F(FonteDatasetTest, TabelaVaziaNaoTemLinhas)
{
    FonteDataset fonte(*m_tabela);
    EXPECT_FALSE(fonte.first());
    EXPECT_TRUE(fonte.eof());
    EXPECT_FALSE(fonte.value(QStringLiteral("Código")).isValid());
    EXPECT_EQ(RelacaoEmpresasComCNPJ(fonte)->run().pageCount(), 0);
}

TEST_F(FonteDatasetTest, AndaNaOrdemDoIndiceELeCamposComAcento)
{
    add(*m_tabela, {{"Código", "0002"}, {"Razão Social", "Zeta Comércio"}});
    add(*m_tabela, {{"Código", "0001"}, {"Razão Social", "Alfa Serviços"}});
    add(*m_tabela, {{"Código", "0003"}, {"Razão Social", "Beta Indústria"}});
    FonteDataset fonte(*m_tabela);

    QStringList codigos;
    for (bool ha = fonte.first(); ha; ha = fonte.next())
        codigos << fonte.value(QStringLiteral("Código")).toString();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0002")}));
    EXPECT_TRUE(fonte.eof());
    EXPECT_EQ(fonte.value(QStringLiteral("Razão Social")).toString(), QStringLiteral("Zeta Comércio"));

    EXPECT_TRUE(fonte.prior());
    EXPECT_FALSE(fonte.eof());
    EXPECT_EQ(fonte.value(QStringLiteral("Código")).toString(), QStringLiteral("0003"));
    EXPECT_TRUE(fonte.prior());
    EXPECT_FALSE(fonte.prior());
    EXPECT_EQ(fonte.value(QStringLiteral("Código")).toString(), QStringLiteral("0001"));
    EXPECT_FALSE(fonte.value(QStringLiteral("NaoExiste")).isValid());
}

TEST_F(FonteDatasetTest, RelatorioSobreATabela)
{
    add(*m_tabela, {{"Código", "0002"}, {"Razão Social", "Zeta Comércio"}, {"Endereço", "Av. Brasil"},
                    {"Número", "5"}, {"Município", "Recife"}, {"UF", "PE"}, {"Cep", "50010000"}});
    add(*m_tabela, {{"Código", "0001"}, {"Razão Social", "Alfa Serviços"}});
    FonteDataset fonte(*m_tabela);
    const QString texto = platform::report::exportText(RelacaoEmpresasComCNPJ(fonte)->run());
    EXPECT_LT(texto.indexOf(QStringLiteral("Alfa Serviços")), texto.indexOf(QStringLiteral("Zeta Comércio")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Av. Brasil, 5 - Recife/PE - Cep: 50.010-000")));
}

// Um campo do relatório sem formato nem máscara próprios imprime como o campo do
// dataset declara; os seus próprios prevalecem.
TEST_F(FonteDatasetTest, CampoDoRelatorioUsaAMascaraDoCampoDoDataset)
{
    add(*m_tabela, {{"Código", "0001"}, {"Razão Social", "Alfa"}, {"Cep", "50010000"}, {"UF", "pe"}});
    m_tabela->fieldDisplay(QStringLiteral("Cep")).editMask = QStringLiteral("99.999-999;0;_");
    m_tabela->fieldDisplay(QStringLiteral("UF")).editMask = QStringLiteral(">LL;1;_");
    FonteDataset fonte(*m_tabela);
    EXPECT_EQ(fonte.editMask(QStringLiteral("Cep")), QStringLiteral("99.999-999;0;_"));
    platform::report::Report relatorio;
    relatorio.data = &fonte;
    relatorio.detail().height = 14;
    relatorio.detail().addField(QRectF(0, 0, 120, 12), QStringLiteral("Cep"));
    relatorio.detail().addField(QRectF(130, 0, 40, 12), QStringLiteral("UF"));
    relatorio.detail().addField(QRectF(180, 0, 120, 12), QStringLiteral("Código")).editMask = QStringLiteral("9-999");
    const QString texto = platform::report::exportText(relatorio.run());
    EXPECT_TRUE(texto.contains(QStringLiteral("50.010-000"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("0-001"))) << texto.toStdString();
}

} // namespace
