// As informações adicionais da SEFIP: "Excluir" numa linha em edição só cancela a
// edição, e de novo exclui a linha; fechar com uma célula mudada grava a mudança.
#include "folha/importacaosefip/janelas/janelainfadicsefip.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QTest>
#include "platform/ui/dbgrid.h"
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::importacaosefip::janelas {
namespace {

namespace cf = folha::campos;

int argcInfAdic = 1;
char nomeInfAdic[] = "janelainfadicsefip";
char *argvInfAdic[] = {nomeInfAdic, nullptr};

class JanelaInfAdicTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcInfAdic, argvInfAdic);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        folha::testes::CriarArquivoFolha(m_dir.path(), "EMPRESAS.DB", u"EMPRESAS.DB"_qs);
        folha::testes::CriarArquivoFolha(m_dir.path(), "SEFIPADI.DB", u"SefipAdi.DB"_qs);
        folha::testes::GravarRegistro(m_sessao, m_dir.path(), u"EMPRESAS.DB"_qs,
                                      {{cf::Codigo, u"0001"_qs}, {cf::Razao_Social, u"Padaria"_qs}});
        for (const char *c : {"02/24", "03/24"})
            folha::testes::GravarRegistro(m_sessao, m_dir.path(), u"SefipAdi.DB"_qs,
                                          {{cf::CodigoEmpresa, u"0001"_qs}, {cf::Competencia_SemAcento, QString::fromLatin1(c)},
                                           {cf::ReceitaEvento, 10.0}});
        for (auto [t, nome] : {std::pair{&m_empresas, "EMPRESAS.DB"}, {&m_adic, "SefipAdi.DB"}}) {
            t->setDatabaseName(m_dir.path());
            t->setTableName(QString::fromLatin1(nome));
            ASSERT_TRUE(t->open().ok());
        }
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
    platform::db::Table m_empresas{&m_sessao}, m_adic{&m_sessao};
};

TEST_F(JanelaInfAdicTest, ExcluirCancelaAEdicaoAntesEFecharGrava)
{
    TSefipInfAdic janela(m_adic, m_empresas, {});
    ASSERT_TRUE(m_adic.first().ok());
    ASSERT_TRUE(m_adic.edit().ok());
    m_adic.field(cf::ReceitaEvento).setAsFloat(99.0);
    janela.Button3->click();
    EXPECT_FALSE(m_adic.isEditing());
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"SefipAdi.DB"_qs), 2);
    janela.Button3->click();
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"SefipAdi.DB"_qs), 1);

    ASSERT_TRUE(m_adic.first().ok());
    ASSERT_TRUE(m_adic.edit().ok());
    m_adic.field(cf::ReceitaEvento).setAsFloat(55.0);
    janela.close();
    EXPECT_FALSE(m_adic.isEditing());
    ASSERT_TRUE(m_adic.refresh().ok());
    ASSERT_TRUE(m_adic.first().ok());
    EXPECT_DOUBLE_EQ(m_adic.field(cf::ReceitaEvento).asFloat(), 55.0);
}

// Os valores se corrigem na grade pelo teclado; "Mês/Ano" e "Data" não se editam. A
// janela é modal desde que se abre.
TEST_F(JanelaInfAdicTest, ValoresEditadosNaGradeCompetenciaSoLeitura)
{
    ASSERT_TRUE(m_adic.first().ok());
    TSefipInfAdic janela(m_adic, m_empresas, {});
    EXPECT_EQ(janela.windowModality(), Qt::ApplicationModal);
    janela.show();
    platform::ui::DbGrid *grade = janela.Grade;
    ASSERT_NE(grade, nullptr);
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    QTest::keyClicks(grade, QStringLiteral("12/99"));
    EXPECT_EQ(grade->cellEditor(), nullptr);
    grade->setCurrentIndex(grade->model()->index(0, 2));
    QTest::keyClick(grade, '2');
    ASSERT_NE(grade->cellEditor(), nullptr);
    QTest::keyClicks(grade->cellEditor(), QStringLiteral("5,5"));
    QTest::keyClick(grade->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(grade->cellEditor(), nullptr);
    EXPECT_TRUE(m_adic.isEditing());
    EXPECT_DOUBLE_EQ(m_adic.field(cf::ReceitaEvento).asFloat(), 25.5);
    janela.close();
    EXPECT_FALSE(m_adic.isEditing());
    ASSERT_TRUE(m_adic.refresh().ok());
    ASSERT_TRUE(m_adic.first().ok());
    EXPECT_EQ(m_adic.field(cf::Competencia_SemAcento).asString(), u"02/24"_qs);
    EXPECT_DOUBLE_EQ(m_adic.field(cf::ReceitaEvento).asFloat(), 25.5);
}

// Um valor digitado na grade, com a célula ainda aberta, e o "&Fechar" pela sua tecla
// (Alt+F): o valor fica gravado.
TEST_F(JanelaInfAdicTest, ValorDaCelulaAbertaGravadoPeloAltF)
{
    ASSERT_TRUE(m_adic.first().ok());
    TSefipInfAdic janela(m_adic, m_empresas, {});
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    platform::ui::DbGrid *grade = janela.Grade;
    ASSERT_NE(grade, nullptr);
    for (int i = 0; i < 10 && QApplication::focusWidget() != grade; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grade);
    QTest::keyClick(grade, Qt::Key_Home);
    QTest::keyClick(grade, Qt::Key_Right);
    QTest::keyClick(grade, Qt::Key_Right);
    ASSERT_EQ(grade->model()->headerData(grade->currentIndex().column(), Qt::Horizontal).toString().left(7),
              grade->model()->headerData(2, Qt::Horizontal).toString().left(7));
    for (const QChar c : u"150,00"_qs) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
    ASSERT_NE(grade->cellEditor(), nullptr);
    windowtest::pressKey(&janela, Qt::Key_F);
    EXPECT_FALSE(janela.isVisible());
    ASSERT_TRUE(m_adic.refresh().ok());
    ASSERT_TRUE(m_adic.first().ok());
    EXPECT_DOUBLE_EQ(m_adic.field(cf::ReceitaEvento).asFloat(), 150.0);
}

// A coluna das observações mostra o campo "Observacoes" da tabela e grava nele o
// que se digita na célula, mesmo com a janela fechada com a célula aberta.
TEST_F(JanelaInfAdicTest, ObservacoesMostradasEGravadasNaColunaObs)
{
    ASSERT_TRUE(m_adic.first().ok());
    ASSERT_TRUE(m_adic.edit().ok());
    m_adic.field(cf::Observacoes_SemAcento).setAsString(u"Jogo de 10/02"_qs);
    ASSERT_TRUE(m_adic.post().ok());
    ASSERT_TRUE(m_adic.first().ok());
    TSefipInfAdic janela(m_adic, m_empresas, {});
    janela.show();
    platform::ui::DbGrid *grade = janela.Grade;
    ASSERT_NE(grade, nullptr);
    int obs = -1;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->model()->headerData(c, Qt::Horizontal).toString().startsWith(u"Obs."_qs))
            obs = c;
    ASSERT_GE(obs, 0);
    EXPECT_EQ(grade->model()->index(0, obs).data().toString(), u"Jogo de 10/02"_qs);

    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(1, obs));
    QTest::keyClick(grade, 'R');
    ASSERT_NE(grade->cellEditor(), nullptr);
    QTest::keyClicks(grade->cellEditor(), u"odeio rural"_qs);
    janela.close();
    ASSERT_TRUE(m_adic.refresh().ok());
    ASSERT_TRUE(m_adic.last().ok());
    EXPECT_EQ(m_adic.field(cf::Competencia_SemAcento).asString(), u"03/24"_qs);
    EXPECT_EQ(m_adic.field(cf::Observacoes_SemAcento).asString(), u"Rodeio rural"_qs);
}

} // namespace
} // namespace folha::importacaosefip::janelas
