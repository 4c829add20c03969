// O preparo da RAIS pelos menus, numa raiz vazia: no acúmulo das contribuições
// sindicais do ano, o botão ao lado da empresa troca a empresa pelo seletor e o F2
// numa caixa de código escolhe a verba na pesquisa de verbas; "&Acumular" grava o
// total no cadastro dos funcionários da empresa escolhida.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/rais/janelas/janelarais.h"
#include "folha/tabelas/criacaotabelas.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/settings/paths.h"

#include <QFileDialog>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;

namespace {

class DeclaracoesFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void gravar(const QString &pasta, const QString &arquivo, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        testes::GravarRegistro(sessao, pasta, arquivo, valores);
    }
    QVariant campoDoFuncionario(const QString &empresa, const QString &codigo, const QString &campo)
    {
        platform::db::Table func(&sessao);
        func.setDatabaseName(programa->pastas().dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        EXPECT_TRUE(func.open().ok());
        for (auto s = func.first(); s && !func.eof() && !func.isEmpty(); s = func.next())
            if (func.field(cf::Codigo_da_empresa).asString() == empresa
                && func.field(cf::Codigo_do_funcionario).asString() == codigo)
                return func.field(campo).value();
        return QStringLiteral("<sem funcionário>");
    }
};

TEST_F(DeclaracoesFolhaTest, AcumuloSindicalPeloSeletorDeEmpresasEPelaPesquisaDeVerbas)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO LTDA")));
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0002"), QStringLiteral("MERCADO BOA VISTA LTDA")));
        for (const char *codigo : {"0001", "0002"})
            ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QString::fromLatin1(codigo)).ok());
    }
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0002"), QStringLiteral("0001"),
                                                 QStringLiteral("BRUNO"), QStringLiteral("01"), QDate(2007, 1, 2)));
    ASSERT_NO_FATAL_FAILURE(gravar(programa->pastas().dados, QStringLiteral("VERBAS.DB"),
                                   {{cf::Codigo_SemAcento, QStringLiteral("0050")},
                                    {cf::Descricao, QStringLiteral("CONTRIB. SINDICAL")},
                                    {cf::Provento_Desconto, QStringLiteral("D")}}));
    ASSERT_NO_FATAL_FAILURE(gravar(QDir(programa->pastas().dados).filePath(QStringLiteral("0002")),
                                   QStringLiteral("PAGA0002.DB"),
                                   {{cf::Competencia_SemAcento, QStringLiteral("03/08")},
                                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                    {cf::Codigo_da_verba_SemAcento, QStringLiteral("0050")},
                                    {cf::Provento_Desconto, QStringLiteral("D")},
                                    {cf::Valor, 31.5}}));
    ASSERT_TRUE(programa->dm1().Empresas.locate(cf::Codigo, {QStringLiteral("0001")}).value());

    platform::ui::ScriptedDialogs dialogos;
    QString empresaMostrada, verbaEscolhida;
    bool pesquisou = false;
    whenModalShows<janelas::TFrmAcumularContribSindic>([&](janelas::TFrmAcumularContribSindic *janela) {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *seletor) {
            QTest::keyClicks(seletor->Edit2(), QStringLiteral("0002"));
            seletor->Button1()->click();
        });
        janela->BttnEmpresa()->click();
        // Fora da tela, a janela de baixo não volta sozinha a ser a ativa.
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        for (QLabel *l : janela->findChildren<QLabel *>())
            if (l->text().startsWith(QStringLiteral("Código: ")))
                empresaMostrada = l->text();
        janela->Verba(1)->setFocus();
        whenModalShows<janelas::TPesquisaVerba>([&](janelas::TPesquisaVerba *pesquisa) {
            pesquisou = true;
            QTest::keyClicks(pesquisa->codigo(), QStringLiteral("0050"));
            pesquisa->accept();
        });
        QTest::keyClick(janela->Verba(1), Qt::Key_F2);
        verbaEscolhida = janela->Verba(1)->text();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        windowtest::pressKey(janela, Qt::Key_A);  // o clique do atalho roda até o botão soltar
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"AcumularContribSindicalAssistConfederativaparaRais1Click")->trigger();

    EXPECT_EQ(empresaMostrada, QStringLiteral("Código: 0002"));
    EXPECT_TRUE(pesquisou);
    EXPECT_EQ(verbaEscolhida, QStringLiteral("0050"));
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Processo concluído.")))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(campoDoFuncionario(QStringLiteral("0002"), QStringLiteral("0001"), cf::VlrSind).toDouble(), 31.5);
}

// A exportação da GRRF mostra no alto a empresa atual do programa.
TEST_F(DeclaracoesFolhaTest, GrrfMostraAEmpresaAtual)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO LTDA")));
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0002"), QStringLiteral("MERCADO BOA VISTA LTDA")));
    ASSERT_TRUE(programa->dm1().Empresas.locate(cf::Codigo, {QStringLiteral("0002")}).value());
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
    QStringList vistos;
    const QString janela = janelaDoComando(u"GRRFGuiaRescisria1Click", [&](QDialog *grrf) {
        for (const char *nome : {"LabelCodigo", "LabelRazaoSocial"})
            if (auto *l = grrf->findChild<QLabel *>(QString::fromLatin1(nome)))
                vistos << l->text();
    });
    ASSERT_TRUE(janela.startsWith(u"TExportaGrrf")) << janela.toStdString() << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("0002"), QStringLiteral("MERCADO BOA VISTA LTDA")}));
}

// A exportação da RAIS pelo menu: o diálogo de gravação de "RAIS.TXT" abre na raiz do
// disco C: do escritório, não na pasta pessoal do usuário.
TEST_F(DeclaracoesFolhaTest, RaisGravaAPartirDoDiscoC)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO LTDA")));
    }
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 6; ++i)
        dialogos.press(platform::ui::Button::Ok);
    QString pasta, nome;
    bool exportou = false;
    whenModalShows<janelas::TExportaRais>([&](janelas::TExportaRais *rais) {
        whenModalShows<QFileDialog>([&](QFileDialog *dialogo) {
            pasta = dialogo->directory().absolutePath();
            nome = dialogo->selectedFiles().value(0);
            dialogo->reject();
        });
        rais->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([rais] {
            return rais->isActiveWindow() && QApplication::focusWidget() && QApplication::focusWidget()->window() == rais;
        }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        exportou = QTest::qWaitFor([&] { return !pasta.isEmpty(); }, 5000);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rais, Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"RaisExportaodarela1Click")->trigger();
    ASSERT_TRUE(exportou) << dialogos.texts().join(u'|').toStdString();
    const QString unidadeC = platform::settings::Paths::nativePath(u"C:\\").valueOr(QString());
    ASSERT_FALSE(unidadeC.isEmpty());
    EXPECT_EQ(QDir(pasta).canonicalPath(), QDir(unidadeC).canonicalPath()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(nome.endsWith(QStringLiteral("RAIS.TXT"))) << nome.toStdString();
    // Cancelada a gravação, as linhas montadas ficam nas tabelas intermediárias.
    for (const auto &[tabela, tipo] : {std::pair{"RAIS0.DB", "0"}, std::pair{"RAIS1.DB", "1"}}) {
        platform::db::Session outra;
        platform::db::Table t(&outra);
        t.setDatabaseName(programa->pastas().dados);
        t.setTableName(QString::fromLatin1(tabela));
        ASSERT_TRUE(t.open().ok()) << tabela;
        EXPECT_EQ(t.recordCount(), 1) << tabela;
        ASSERT_TRUE(t.first().ok());
        EXPECT_EQ(t.field(QStringLiteral("TipoRegistro")).asString(), QString::fromLatin1(tipo)) << tabela;
    }
}

} // namespace
