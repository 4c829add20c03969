// O assistente do SEFIP.RE: o arquivo lido mostra as empresas, os trabalhadores e o
// que ficou de fora; a troca para um código em uso é recusada; a conclusão grava nos
// cadastros e termina com "Importação concluída.".
#include "folha/importacaosefip/janelas/janelaimportacaosefip.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::importacaosefip::janelas {
namespace {

namespace cf = folha::campos;

int argcSefip = 1;
char nomeSefip[] = "janelaimportacaosefip";
char *argvSefip[] = {nomeSefip, nullptr};

class JanelaImportacaoSefipTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcSefip, argvSefip);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *t : {"EMPRESAS.DB", "FUNC.DB", "SOCIOS.DB", "AUTON.DB"})
            folha::testes::CriarArquivoFolha(m_dir.path(), t, QString::fromLatin1(t));
        folha::testes::GravarRegistro(m_sessao, m_dir.path(), u"EMPRESAS.DB"_qs,
                                      {{cf::Codigo, u"0015"_qs}, {cf::Razao_Social, u"Já Cadastrada"_qs}});
        for (auto [t, nome] : {std::pair{&m_empresas, "EMPRESAS.DB"}, {&m_func, "FUNC.DB"}, {&m_socios, "SOCIOS.DB"},
                               {&m_auton, "AUTON.DB"}}) {
            t->setDatabaseName(m_dir.path());
            t->setTableName(QString::fromLatin1(nome));
            ASSERT_TRUE(t->open().ok());
        }
    }
    ContextoImportacaoSefip contexto()
    {
        ContextoImportacaoSefip c;
        c.empresas = &m_empresas;
        c.funcionarios = &m_func;
        c.socios = &m_socios;
        c.autonomos = &m_auton;
        c.criarTabelasEmpresa = [](const QString &) { return platform::Status{}; };
        c.pedirCodigo = [this](QWidget *, const QString &) { return std::optional<QString>(m_novoCodigo); };
        c.avisar = [this](QWidget *, bool, const QString &t) { m_avisos << t; };
        return c;
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
    platform::db::Table m_empresas{&m_sessao}, m_func{&m_sessao}, m_socios{&m_sessao}, m_auton{&m_sessao};
    QString m_novoCodigo;
    QStringList m_avisos;
};

TEST_F(JanelaImportacaoSefipTest, LeMostraTrocaCodigoEConclui)
{
    TImportaSefip janela(contexto());
    janela.EdtArquivo->setText(QStringLiteral(SEFIPRE_DADOS_TESTE "/sefip_importacao.re"));
    janela.BttnImportar->click();
    ASSERT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    EXPECT_EQ(janela.gradeEmpresas->rowCount(), 2);
    EXPECT_EQ(janela.gradeFuncionarios->rowCount(), 1);
    EXPECT_EQ(janela.gradeSocios->rowCount(), 1);
    EXPECT_EQ(janela.ocorrencias->count(), 5);
    EXPECT_EQ(janela.preparacao()->empresas()[0].codigo, u"0016"_qs);

    m_novoCodigo = u"0015"_qs;
    janela.AlterarcdigoEmpresaouFuncionrio1Click();
    EXPECT_EQ(m_avisos, QStringList{u"Este código está sendo usado por outra empresa."_qs});
    m_novoCodigo = u"0020"_qs;
    janela.AlterarcdigoEmpresaouFuncionrio1Click();
    EXPECT_EQ(janela.preparacao()->empresas()[0].codigo, u"0020"_qs);

    janela.gradeEmpresas->setCurrentCell(1, 0);
    janela.Apagarregistro1Click();
    EXPECT_EQ(janela.gradeEmpresas->rowCount(), 1);

    m_avisos.clear();
    janela.BttnConcluir->click();
    EXPECT_EQ(m_avisos, QStringList{u"Importação concluída."_qs});
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"EMPRESAS.DB"_qs), 2);
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"FUNC.DB"_qs), 1);
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"SOCIOS.DB"_qs), 1);
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"AUTON.DB"_qs), 1);
}

TEST_F(JanelaImportacaoSefipTest, ArquivoQueFaltaEConclusaoSemEmpresa)
{
    TImportaSefip janela(contexto());
    janela.EdtArquivo->setText(m_dir.filePath(u"nada.re"_qs));
    janela.BttnImportar->click();
    janela.BttnConcluir->click();
    EXPECT_EQ(m_avisos, (QStringList{u"Arquivo Sefip não encontrado."_qs,
                                     u"Não existe registro de empresa para importar."_qs}));
}

} // namespace
} // namespace folha::importacaosefip::janelas
