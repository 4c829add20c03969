// A listagem das opções do menu: a tabela de textos esvaziada e regravada na
// ordem das linhas, e o relatório com o título, o rótulo do sistema e os três
// níveis recuados.
#include "common/relatorios/listagemmenu.h"

#include "common/relatorios/fontedataset.h"
#include "common/regras/tests/impressaoqt.h"
#include "platform/db/tests/dbfixture.h"
#include "platform/report/exports.h"

#include <gtest/gtest.h>


namespace {

using namespace comum;
using namespace platform::db;
using namespace platform::db::fixtures;

class ListagemMenuTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Texto1", 200), text("Texto2", 200),
                      text("Texto3", 200)};
        def.indexes = {primary("ID")};
        create("RLTRTXT.DB", def);
        m_textos = openTable("RLTRTXT.DB");
    }

    QStringList linhasGravadas()
    {
        QStringList linhas;
        EXPECT_TRUE(m_textos->first());
        while (!m_textos->eof()) {
            linhas << m_textos->field(QStringLiteral("Texto1")).asString() + u'|'
                          + m_textos->field(QStringLiteral("Texto2")).asString() + u'|'
                          + m_textos->field(QStringLiteral("Texto3")).asString();
            EXPECT_TRUE(m_textos->next());
        }
        return linhas;
    }

    std::unique_ptr<Table> m_textos;
};

const std::vector<LinhaTextosRelatorio> kMenu = {
    {QStringLiteral("Arquivo"), {}, {}},
    {{}, QStringLiteral("Empresas  (Contribuintes)"), {}},
    {{}, QStringLiteral("-"), {}},
    {QStringLiteral("Relatórios"), {}, {}},
    {{}, QStringLiteral("Estaduais"), {}},
    {{}, {}, QStringLiteral("SP")},
};

TEST_F(ListagemMenuTest, ApagaAsLinhasAnterioresEGravaNaOrdem)
{
    add(*m_textos, {{"Texto1", "sobra de outra listagem"}});
    add(*m_textos, {{"Texto2", "outra sobra"}});

    ASSERT_TRUE(GravarTextosRelatorio(*m_textos, kMenu));

    EXPECT_EQ(linhasGravadas(), (QStringList{QStringLiteral("Arquivo||"), QStringLiteral("|Empresas  (Contribuintes)|"),
                                             QStringLiteral("|-|"), QStringLiteral("Relatórios||"),
                                             QStringLiteral("|Estaduais|"), QStringLiteral("||SP")}));
}

TEST_F(ListagemMenuTest, TabelaFechadaFalhaSemGravarNada)
{
    m_textos->close();
    EXPECT_FALSE(GravarTextosRelatorio(*m_textos, kMenu));
    ASSERT_TRUE(m_textos->open());
    EXPECT_TRUE(m_textos->isEmpty());
}

TEST_F(ListagemMenuTest, RelatorioComTituloSistemaETresNiveisRecuados)
{
    ASSERT_TRUE(GravarTextosRelatorio(*m_textos, kMenu));
    FonteDataset fonte(*m_textos);
    const platform::report::Document d = ListagemOpcoesMenu(fonte, QStringLiteral("Sistema: VornEscrita"))->run();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_NEAR(d.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "folha carta retrato";
    EXPECT_NEAR(d.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    const QStringList linhas = platform::report::pageTextLines(d.pages[0]);
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("LISTAGEM DE OPÇÕES DO MENU")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Sistema: VornEscrita")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Data/Hora: ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ref.: ______________________________________________")));
    // Cada uma das seis linhas sobre a sua pauta.
    EXPECT_EQ(texto.count(QStringLiteral("_______________|_______________|_______________")), 6);

    // Cada nível começa mais à direita que o de cima.
    const auto coluna = [&](const QString &procurado) {
        for (const QString &l : linhas)
            if (l.trimmed() == procurado)
                return static_cast<int>(l.indexOf(procurado));
        return -1;
    };
    const int topo = coluna(QStringLiteral("Relatórios"));
    const int item = coluna(QStringLiteral("Estaduais"));
    const int sub = coluna(QStringLiteral("SP"));
    ASSERT_GE(topo, 0);
    EXPECT_GT(item, topo);
    EXPECT_GT(sub, item);
}

TEST_F(ListagemMenuTest, SemLinhasNaoHaPaginas)
{
    ASSERT_TRUE(GravarTextosRelatorio(*m_textos, {}));
    FonteDataset fonte(*m_textos);
    EXPECT_EQ(ListagemOpcoesMenu(fonte, QStringLiteral("Sistema: VornContábil"))->run().pageCount(), 0);
}

} // namespace
