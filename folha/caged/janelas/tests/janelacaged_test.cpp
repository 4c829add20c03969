// A janela do CAGED sobre a pequena empresa dos testes: exportar grava o arquivo
// esperado com o nome da competência; um mês sem movimento só avisa.
#include "folha/caged/janelas/janelacaged.h"

#include "folha/grrf/tests/cenariogrrf.h"
#include "folha/shell/competencia.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace folha::caged::janelas {
namespace {

using namespace folha::grrf::testes;

int argcCaged = 1;
char nomeCaged[] = "janelacaged";
char *argvCaged[] = {nomeCaged, nullptr};

class JanelaCagedTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcCaged, argvCaged);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CriarCenarioGrrf(m_sessao, m_dir.path());
        m_empresas.setDatabaseName(m_dir.path());
        m_empresas.setTableName(u"EMPRESAS.DB"_qs);
        ASSERT_TRUE(m_empresas.open().ok());
        ASSERT_TRUE(m_empresas.first().ok());
    }
    ContextoCaged contexto()
    {
        ContextoCaged c;
        c.sessao = &m_sessao;
        c.empresas = &m_empresas;
        c.pastaDados = m_dir.path();
        c.competencia = u"03/24"_qs;
        c.escolherArquivo = [this](QWidget *, const QString &sugerido) {
            m_sugerido = sugerido;
            return m_dir.filePath(QFileInfo(sugerido).fileName());
        };
        c.avisar = [this](QWidget *, bool, const QString &t) { m_avisos << t; };
        return c;
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
    platform::db::Table m_empresas{&m_sessao};
    QString m_sugerido;
    QStringList m_avisos;
};

TEST_F(JanelaCagedTest, ExportaOArquivoDaCompetencia)
{
    TExportaCaged janela(contexto());
    janela.Autorizacao->setText(u"1234567"_qs);
    janela.Exportar->click();
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    EXPECT_EQ(QFileInfo(m_sugerido).fileName(), u"CAGED.M03"_qs);
    QFile obtido(m_dir.filePath(u"CAGED.M03"_qs)), esperado(QStringLiteral(CAGED_DADOS_TESTE "/CAGED.M03"));
    ASSERT_TRUE(obtido.open(QIODevice::ReadOnly));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    EXPECT_EQ(obtido.readAll(), esperado.readAll());
}

TEST_F(JanelaCagedTest, MesSemMovimentoSoAvisa)
{
    TExportaCaged janela(contexto());
    janela.EditComp->setText(u"05/24"_qs);
    janela.Exportar->click();
    EXPECT_EQ(m_avisos, QStringList{u"Não existe informação de movimento\r    de empregado para exportar.    "_qs});
    EXPECT_TRUE(m_sugerido.isEmpty());
}

// A competência é conferida ao sair do campo, como nas outras janelas: o mês 13 e a
// competência pela metade são recusados ali, e o cursor volta ao campo.
TEST_F(JanelaCagedTest, CompetenciaConferidaAoSairDoCampo)
{
    TExportaCaged janela(contexto());
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    for (int i = 0; i < 5 && QApplication::focusWidget() != janela.EditComp; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), janela.EditComp);
    const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
    // Digitado sobre a competência selecionada (Ctrl+A), com ou sem a barra.
    struct Caso { const char *digitado; QString texto; } casos[] = {
        {"1324", u"13/24"_qs}, {"03", u"03/"_qs}, {"13/10", u"13/10"_qs}};
    for (const Caso &c : casos) {
        m_avisos.clear();
        QTest::keyClick(janela.EditComp, Qt::Key_A, Qt::ControlModifier);
        typeLikeAPerson(QString::fromLatin1(c.digitado));
        QTest::keyClick(janela.EditComp, Qt::Key_Tab);
        EXPECT_EQ(m_avisos, QStringList{*shell::ErroCompetencia(c.texto, exemplo)}) << c.digitado;
        EXPECT_EQ(QApplication::focusWidget(), janela.EditComp) << c.digitado;
    }
    m_avisos.clear();
    QTest::keyClick(janela.EditComp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(janela.EditComp, Qt::Key_Delete);
    QTest::keyClicks(janela.EditComp, u"0424"_qs);
    QTest::keyClick(janela.EditComp, Qt::Key_Tab);
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    EXPECT_NE(QApplication::focusWidget(), janela.EditComp);
}

// A empresa se troca pelo rótulo "Razão Social": a sua letra e o clique no nome da
// empresa abrem a pesquisa de empresas, como o "...".
TEST_F(JanelaCagedTest, RotuloDaRazaoSocialAbreAPesquisaDeEmpresas)
{
    int pesquisas = 0;
    ContextoCaged c = contexto();
    c.pesquisarEmpresa = [&](QWidget *) { ++pesquisas; };
    TExportaCaged janela(std::move(c));
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    for (int i = 0; i < 50 && pesquisas == 0; ++i)
        QTest::qWait(20);
    EXPECT_EQ(pesquisas, 1) << "a letra do rótulo";
    QLabel *nome = nullptr;
    for (QLabel *l : janela.findChildren<QLabel *>())
        if (!l->text().isEmpty() && l->text() == m_empresas.field(u"Razão Social"_qs).asString())
            nome = l;
    ASSERT_NE(nome, nullptr);
    QTest::mouseClick(nome, Qt::LeftButton);
    EXPECT_EQ(pesquisas, 2) << "o clique no nome da empresa";
}

} // namespace
} // namespace folha::caged::janelas
