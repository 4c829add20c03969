// A janela da GRRF sobre a pequena empresa dos testes: exportar pelo botão grava o
// arquivo esperado; uma correção na página dos trabalhadores sai limpa na regravação;
// as datas e o tipo de remessa voltam na abertura seguinte depois do "Fechar".
#include "folha/grrf/janelas/janelagrrf.h"

#include "folha/grrf/tests/cenariogrrf.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::grrf::janelas {
namespace {

using namespace folha::grrf::testes;

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int argcGrrf = 1;
char nomeGrrf[] = "janelagrrf";
char *argvGrrf[] = {nomeGrrf, nullptr};

class JanelaGrrfTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcGrrf, argvGrrf);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::settings::Paths::setRoot(m_dir.filePath(u"raiz"_qs));
        CriarCenarioGrrf(m_sessao, m_dir.path());
        m_empresas.setDatabaseName(m_dir.path());
        m_empresas.setTableName(u"EMPRESAS.DB"_qs);
        ASSERT_TRUE(m_empresas.open().ok());
    }
    ContextoGrrf contexto()
    {
        ContextoGrrf c;
        c.sessao = &m_sessao;
        c.empresas = &m_empresas;
        c.configuracao = &m_configuracao;
        c.pastaDados = m_dir.path();
        c.pastaPreparacao = m_dir.path();
        c.arquivoEmprSel = m_dir.filePath(u"EmprSel.log"_qs);
        c.escolherEmpresas = [this](QWidget *, const QStringList &disponiveis, const QStringList &) {
            m_disponiveis = disponiveis;
            return std::optional<QStringList>(disponiveis);
        };
        c.escolherArquivo = [this](QWidget *, const QString &) { return m_dir.filePath(u"GRRF.RE"_qs); };
        c.avisar = [this](QWidget *, bool, const QString &texto) { m_avisos << texto; };
        return c;
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
    platform::db::Table m_empresas{&m_sessao};
    platform::settings::RegistryIni m_configuracao{platform::settings::Hive::CurrentUser,
                                                   u"Software\\Vorn\\DP\\Configuracao"_qs};
    QStringList m_disponiveis, m_avisos;
};

TEST_F(JanelaGrrfTest, ExportaCorrigeERegravaEGuardaOPeriodo)
{
    {
        TExportaGrrf janela(contexto());
        janela.show();
        janela.EdtDtInic->setText(u"01/03/2024"_qs);
        janela.EdtDtFinl->setText(u"31/03/2024"_qs);
        janela.EdtDtRecGRRF->setText(u"25/03/2024"_qs);
        janela.CmbBxTipoRemessa->setCurrentText(u"2 - GRRF"_qs);
        janela.Exportar->click();
        EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
        EXPECT_EQ(m_disponiveis, QStringList{u"0001 - Padaria Pão Quente Ltda"_qs});
        EXPECT_EQ(lerArquivo(m_dir.filePath(u"GRRF.RE"_qs)),
                  lerArquivo(QStringLiteral(GRRF_DADOS_TESTE "/grrf_0324.re")));

        platform::db::Table &r40 = janela.registros40();
        ASSERT_TRUE(r40.first().ok());
        ASSERT_TRUE(r40.edit().ok());
        r40.field(cf::NomeTrabalhador).setAsString(u"Maria Conceição D'Ávila"_qs);
        ASSERT_TRUE(r40.post().ok());
        janela.BttnRegravarGRRF->click();
        EXPECT_TRUE(lerArquivo(m_dir.filePath(u"GRRF.RE"_qs)).contains("Maria Conceicao D Avila   "));
        // As grades mostram títulos, não os nomes dos campos.
        QStringList titulos;
        for (platform::ui::DbGrid *g : janela.findChildren<platform::ui::DbGrid *>())
            for (int c = 0; c < g->model()->columnCount(); ++c)
                titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_TRUE(titulos.contains(u"Nome do Trabalhador"_qs)) << titulos.join(u'|').toStdString();
        EXPECT_TRUE(titulos.contains(u"Saldo p/ Fins Rescisórios"_qs));
        EXPECT_FALSE(titulos.contains(u"NomeTrabalhador"_qs));
        EXPECT_FALSE(titulos.contains(u"TipoInscricaoEmpr"_qs));
        janela.FecharBtn->click();
    }
    TExportaGrrf outra(contexto());
    EXPECT_EQ(outra.EdtDtInic->text(), u"01/03/2024"_qs);
    EXPECT_EQ(outra.EdtDtFinl->text(), u"31/03/2024"_qs);
    EXPECT_EQ(outra.CmbBxTipoRemessa->currentText(), u"2 - GRRF"_qs);
}

TEST_F(JanelaGrrfTest, SemOProgramaDaConectividadeOBotaoSeDesliga)
{
    TExportaGrrf janela(contexto());
    janela.ConectividadeBtn->click();
    EXPECT_FALSE(janela.ConectividadeBtn->isEnabled());
    EXPECT_TRUE(m_avisos.isEmpty());
}

} // namespace
} // namespace folha::grrf::janelas
