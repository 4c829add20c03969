// Onde começam os diálogos de gravação dos arquivos do menu "Ferramentas": o do
// Sintegra na pasta da última gravação quando ela ainda existe, senão no disquete do
// escritório ("A:\"), e o do IPM no disquete; nunca na pasta em que o programa roda.
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/declaracoes/janelas/janelasintegra.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::ui::Button;
namespace C = fiscal::campos;

class PastaGravacaoMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "SETE SERVICOS LTDA"));
        platform::db::Table &empresas = dados->dm1().Empresas();
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(QString(C::Contribuinte_do_ICMS)).setAsBool(true);
        empresas.field(QString(C::Inscricao_Estadual)).setAsString(QStringLiteral("12.345.678"));
        ASSERT_TRUE(empresas.post().ok());
        // O programa roda noutra pasta que não a do escritório.
        ASSERT_TRUE(QDir::setCurrent(corrente.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(QDir::tempPath());
        ProgramaFiscalTeste::TearDown();
    }

    // A pasta em que o próximo diálogo de gravação aparece; ele é cancelado.
    void lerPastaDoDialogo(QString &pasta)
    {
        whenModalShows<QFileDialog>([&pasta](QFileDialog *d) {
            pasta = QDir(d->directory().absolutePath()).canonicalPath();
            d->reject();
        });
    }

    static QString disquete() { return QDir(fiscal::testes::nativa("A:\\")).canonicalPath(); }

    QTemporaryDir corrente;
};

// O Sintegra pelo menu com a pasta lembrada que não existe mais (o disquete que a
// máquina não tem, uma pasta apagada): o diálogo abre no disquete do escritório.
TEST_F(PastaGravacaoMenuTest, SintegraSemAPastaLembradaComecaNoDisquete)
{
    QTemporaryDir outra;
    const QString apagada = outra.filePath(QStringLiteral("apagada"));
    for (const QString &lembrada : {QStringLiteral("A:\\"), apagada}) {
        SCOPED_TRACE(lembrada.toStdString());
        ASSERT_TRUE(dados->configuracao().writeString(u"Tabelas", u"DirSintegra", lembrada).ok());
        QString pasta;
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *j = dynamic_cast<fiscal::declaracoes::janelas::TSintegra *>(w);
            ASSERT_NE(j, nullptr) << w->metaObject()->className();
            viu = true;
            lerPastaDoDialogo(pasta);
            usuario.press(Button::Yes);  // as tabelas que faltam
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            EXPECT_TRUE(windowtest::pressKey(j, Qt::Key_E));
            j->reject();
        });
        acao(u"ExportaoSintegra1Click")->trigger();
        ASSERT_TRUE(viu);
        EXPECT_EQ(pasta, disquete()) << usuario.texts().join(u'|').toStdString();
    }
}

// O arquivo do IPM pelo menu: o diálogo de gravação abre no disquete do escritório.
TEST_F(PastaGravacaoMenuTest, IpmComecaNoDisquete)
{
    QString pasta;
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *s) {
        lerPastaDoDialogo(pasta);
        s->accept();
    });
    acao(u"ArquivoTXTparaIPM1Click")->trigger();
    EXPECT_EQ(pasta, disquete()) << usuario.texts().join(u'|').toStdString();
}

} // namespace
