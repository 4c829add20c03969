// A janela dos eventos fixos: a importação lista o que ficou de fora e mostra os
// eventos do empregado, a exclusão de todos os empregados só depois do sim, a
// inclusão que recusa uma verba sem cadastro e troca o ponto pela vírgula.
#include "folha/eventos/janelas/tdadospontoeletronico.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace folha;

namespace {

class JanelaEventosTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::db::TableFile(QDir(raiz.path()).filePath(QStringLiteral("PONTO.DB")))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("PONTO.DB")))
                        .ok());
        arquivo = QDir(raiz.path()).filePath(QStringLiteral("ponto.txt"));
        // The file is closed when f goes out of scope at the end of SetUp, so its content is on
        // disk before a test imports it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Empresa, empregado, verba e o valor em 10 posições: 22 caracteres por linha.
        f.write("0001000100500000008,00\r\n"
                "0001000100600000002,50\r\n"
                "0002000100500000001,00\r\n"
                "0001000900500000001,00\r\n");
    }
    // The functions capture the fixture, so the window that receives this context must not outlive
    // it; the tests keep theirs as local variables. Members not set here stay empty or null: there
    // is no verba search and no navigator unless a test adds them.
    janelas::ContextoEventos contexto()
    {
        janelas::ContextoEventos c;
        c.eventos = &eventos;
        c.empresa = QStringLiteral("0001");
        c.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
        c.competencia = QStringLiteral("03/24");
        // The current employee is fixed at 0001, so the grid shows the events of that employee
        // only.
        c.funcionarioAtual = [] { return std::make_pair(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA")); };
        c.funcionariosDaEmpresa = [] { return QStringList{QStringLiteral("0001"), QStringLiteral("0002")}; };
        c.verbas = [] {
            return QHash<QString, QString>{{QStringLiteral("0050"), QStringLiteral("HORAS NORMAIS")},
                                           {QStringLiteral("0060"), QStringLiteral("HORAS EXTRAS")}};
        };
        c.perguntarCompetencia = [](QWidget *, const QString &, const QString &) {
            return std::optional<QString>(QStringLiteral("03/24"));
        };
        c.escolherArquivo = [this](QWidget *) { return arquivo; };
        c.mensagem = [this](const QString &m) { mensagens << m; };
        // Errors go to both lists: mensagens keeps everything in the order shown, while erros lets
        // a test tell a refusal from a plain notice.
        c.erro = [this](const QString &m) {
            mensagens << m;
            erros << m;
        };
        // The answer is read when the question is asked, so a test can change resposta between two
        // clicks on the same window.
        c.confirmar = [this](const QString &) { return resposta; };
        return c;
    }
    QTemporaryDir raiz;
    QString arquivo;
    platform::db::Session sessao;
    eventos::EventosFixos eventos{sessao, raiz.path()};
    QStringList mensagens, erros;
    bool resposta = false;
};

TEST_F(JanelaEventosTest, ImportaListaOQueFicouDeForaEExcluiTodosSoComSim)
{
    janelas::TDadosPontoEletronico janela(contexto());
    // The table is still empty, so the rows counted after the import can only come from the file.
    EXPECT_EQ(janela.grade()->rowCount(), 0);
    janela.ButtonImportarClick();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("2 evento(s) importado(s) na competência 03/24.")));
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Linha 3: empresa 0002 não é a escolhida")));
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Linha 4: funcionário 0009 não cadastrado nesta empresa")));
    ASSERT_EQ(janela.grade()->rowCount(), 2);
    // Column 4 is the quantity, shown with a comma and two decimals, and column 5 the description
    // taken from the verbas. The stored 2.5 becomes "2,50".
    EXPECT_EQ(janela.grade()->item(1, 4)->text(), QStringLiteral("2,50"));
    EXPECT_EQ(janela.grade()->item(1, 5)->text(), QStringLiteral("HORAS EXTRAS"));

    // A segunda importação do mesmo arquivo recusa tudo e os eventos ficam.
    janela.ButtonImportarClick();
    // The refusal adds one message for the whole file, not one for each line.
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[1].contains(QStringLiteral("já existe na competência 03/24")));
    EXPECT_EQ(janela.grade()->rowCount(), 2);

    // With the answer no, the two rows must remain; the same click with yes then empties the grid,
    // which shows that the answer alone decides.
    resposta = false;
    janela.BttnExcluirTodosFuncionariosClick();
    EXPECT_EQ(janela.grade()->rowCount(), 2);
    resposta = true;
    janela.BttnExcluirTodosFuncionariosClick();
    EXPECT_EQ(janela.grade()->rowCount(), 0);
    janela.BttnExcluirTodosClick();
    // Nothing is left to delete by now, so the click ends in an error message instead of passing
    // in silence.
    EXPECT_EQ(mensagens.last(), QStringLiteral("Não existe registro a excluir."));
    // O resumo da primeira importação é um aviso; a recusa e a exclusão sem evento, erros.
    ASSERT_EQ(erros.size(), 2);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("já existe na competência 03/24")));
    EXPECT_EQ(erros[1], QStringLiteral("Não existe registro a excluir."));
}

TEST_F(JanelaEventosTest, InclusaoRecusaVerbaSemCadastroETrocaOPonto)
{
    janelas::TDadosPontoEletronico janela(contexto());
    // The first accept must fail and leave the dialog open, since the same dialog is then
    // corrected and accepted. The point is typed as a key and checked before the 5 follows, to
    // show that the swap happens during typing.
    whenModalShows<janelas::TFrmInclEventoFixo>([&](janelas::TFrmInclEventoFixo *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Inclusão de Evento Fixo"));
        d->DBEdtCodgVerba->setText(QStringLiteral("9999"));
        d->accept();
        EXPECT_TRUE(d->isVisible());
        d->DBEdtCodgVerba->setText(QStringLiteral("0050"));
        QTest::keyClicks(d->DBEdtQtdeHoras, QStringLiteral("8."));
        EXPECT_EQ(d->DBEdtQtdeHoras->text(), QStringLiteral("8,"));
        QTest::keyClicks(d->DBEdtQtdeHoras, QStringLiteral("5"));
        d->accept();
    });
    janela.editar(false);
    // Exactly one error: the second accept, with verba 0050 and 8,5, must raise none.
    EXPECT_EQ(erros, QStringList{QStringLiteral("Verba não encontrada.")});
    ASSERT_EQ(janela.grade()->rowCount(), 1);
    EXPECT_EQ(janela.grade()->item(0, 4)->text(), QStringLiteral("8,50"));
    // The script never fills the description; it is found from the code 0050.
    EXPECT_EQ(janela.grade()->item(0, 5)->text(), QStringLiteral("HORAS NORMAIS"));
}

// A verba do evento pela pesquisa, pelo teclado: F2 no código ("Pesquisar Verba", no
// menu do botão direito) e o botão ao lado dele trazem o código e a descrição da
// escolhida; F2 na quantidade não pesquisa; a pesquisa cancelada não muda nada.
TEST_F(JanelaEventosTest, InclusaoPesquisaAVerbaPorF2EPeloBotao)
{
    janelas::ContextoEventos c = contexto();
    // The answers are used in order, one for each search: 0060, cancelled, 0050. A fourth search
    // would make at() throw instead of passing unnoticed.
    std::vector<std::optional<std::pair<QString, QString>>> escolhas = {
        std::pair{QStringLiteral("0060"), QStringLiteral("HORAS EXTRAS")}, std::nullopt,
        std::pair{QStringLiteral("0050"), QStringLiteral("HORAS NORMAIS")}};
    int pesquisas = 0;
    c.escolherVerba = [&](QWidget *) { return escolhas.at(static_cast<std::size_t>(pesquisas++)); };
    janelas::TDadosPontoEletronico janela(std::move(c));
    QStringList vistos;
    whenModalShows<janelas::TFrmInclEventoFixo>([&](janelas::TFrmInclEventoFixo *d) {
        d->activateWindow();
        // Focus and shortcuts depend on the window being active, so the script waits for that
        // before sending keys.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QStringList menu;
        for (const QAction *a : d->actions())
            menu << a->text() + u'|' + a->shortcut().toString();
        // The whole list is compared, so any other action added to the dialog itself has to be
        // added here too.
        EXPECT_EQ(menu, QStringList{QStringLiteral("Pesquisar Verba|F2")});
        d->DBEdtQtdeHoras->setFocus();
        QTest::keyClick(d->DBEdtQtdeHoras, Qt::Key_F2);
        // A search started here would also use up the first answer and shift all the later ones.
        EXPECT_EQ(pesquisas, 0) << "F2 fora da verba não pesquisa";
        d->DBEdtCodgVerba->setFocus();
        QTest::keyClick(d->DBEdtCodgVerba, Qt::Key_F2);
        vistos << d->DBEdtCodgVerba->text() + u'|' + d->DBEdtDscrVerba->text();
        auto *botao = d->findChild<QToolButton *>(QStringLiteral("SpeedBttnPesqVerba"));
        ASSERT_NE(botao, nullptr);
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Space);  // cancelada
        vistos << d->DBEdtCodgVerba->text() + u'|' + d->DBEdtDscrVerba->text();
        QTest::keyClick(botao, Qt::Key_Space);
        vistos << d->DBEdtCodgVerba->text() + u'|' + d->DBEdtDscrVerba->text();
        d->DBEdtQtdeHoras->setFocus();
        QTest::keyClicks(d->DBEdtQtdeHoras, QStringLiteral("2"));
        // Return in the quantity accepts the dialog, which is what lets editar go on and record
        // the event.
        QTest::keyClick(d->DBEdtQtdeHoras, Qt::Key_Return);
    });
    janela.editar(false);
    // The second entry equals the first because the cancelled search keeps both the code and the
    // description.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("0060|HORAS EXTRAS"), QStringLiteral("0060|HORAS EXTRAS"),
                                   QStringLiteral("0050|HORAS NORMAIS")}));
    ASSERT_EQ(janela.grade()->rowCount(), 1);
    // Column 3 is the verba: the last one chosen is recorded, not the 0060 of the first search.
    EXPECT_EQ(janela.grade()->item(0, 3)->text(), QStringLiteral("0050"));
}

// Ao deixar o código da verba: uma verba que não existe dá a mensagem e o foco fica no
// código, sem mexer na descrição; uma que existe traz a descrição dela; ir para
// "&Cancelar" não confere nada.
TEST_F(JanelaEventosTest, InclusaoConfereAVerbaAoDeixarOCodigo)
{
    janelas::TDadosPontoEletronico janela(contexto());
    QStringList focos;
    whenModalShows<janelas::TFrmInclEventoFixo>([&](janelas::TFrmInclEventoFixo *d) {
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->DBEdtCodgVerba->setFocus();
        QTest::keyClicks(d->DBEdtCodgVerba, QStringLiteral("0060"));
        // Tab takes the focus away from the code and so triggers the check; 0060 exists, so the
        // focus moves on to the description.
        QTest::keyClick(d->DBEdtCodgVerba, Qt::Key_Tab);
        focos << QApplication::focusWidget()->objectName() + u'|' + d->DBEdtDscrVerba->text();
        d->DBEdtCodgVerba->setFocus();
        d->DBEdtCodgVerba->clear();
        QTest::keyClicks(d->DBEdtCodgVerba, QStringLiteral("7777"));
        QTest::keyClick(d->DBEdtCodgVerba, Qt::Key_Tab);
        // Handles pending events first, so that a focus change still in the queue takes effect
        // before the focus is read.
        QCoreApplication::processEvents();
        focos << QApplication::focusWidget()->objectName() + u'|' + d->DBEdtDscrVerba->text();
        d->reject();
    });
    janela.editar(false);
    // In the second entry the focus is back on the code and the description is still that of 0060,
    // although the code now reads 7777.
    EXPECT_EQ(focos, (QStringList{QStringLiteral("DBEdtDscrVerba|HORAS EXTRAS"),
                                  QStringLiteral("DBEdtCodgVerba|HORAS EXTRAS")}));
    // One message in all: neither the valid code nor the reject, made while the code still held
    // 7777, adds another.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Verba não encontrada.")});
    EXPECT_EQ(janela.grade()->rowCount(), 0);
}

// "nan", "inf" e expoentes, que a conversão de números aceitaria, não viram evento.
TEST_F(JanelaEventosTest, InclusaoRecusaQuantidadeNaoNumerica)
{
    janelas::TDadosPontoEletronico janela(contexto());
    whenModalShows<janelas::TFrmInclEventoFixo>([&](janelas::TFrmInclEventoFixo *d) {
        // The verba is valid, so only the quantity can cause the refusal.
        d->DBEdtCodgVerba->setText(QStringLiteral("0050"));
        for (const char *texto : {"nan", "inf", "1e308"}) {
            d->DBEdtQtdeHoras->clear();
            QTest::keyClicks(d->DBEdtQtdeHoras, QString::fromLatin1(texto));
            QTest::keyClick(d->DBEdtQtdeHoras, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << texto;
        }
        d->reject();
    });
    janela.editar(false);
    // One message for each of the three texts; the reject at the end adds none.
    EXPECT_EQ(mensagens, QStringList(3, QStringLiteral("Valor / Qtde. de horas inválido.")));
    EXPECT_EQ(janela.grade()->rowCount(), 0);
}

} // namespace

// O navegador da janela anda pelos empregados da empresa: a tecla do próximo registro
// traz o segundo empregado, com os eventos dele na grade.
TEST_F(JanelaEventosTest, NavegadorAndaPelosEmpregados)
{
    namespace cf = folha::campos;
    ASSERT_TRUE(platform::db::TableFile(QDir(raiz.path()).filePath(QStringLiteral("FUNC.DB")))
                    .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("FUNC.DB")))
                    .ok());
    // Declared before the window, which keeps a pointer to it, so that it is destroyed after the
    // window.
    platform::db::Table func(&sessao);
    func.setDatabaseName(raiz.path());
    func.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(func.open().ok());
    for (const auto &[codigo, nome] : {std::pair{"0001", "MARIA SOUZA"}, std::pair{"0002", "JOAO DA SILVA"}}) {
        ASSERT_TRUE(func.append().ok());
        func.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        func.field(cf::Codigo_do_funcionario).setAsString(QString::fromLatin1(codigo));
        func.field(cf::Nome).setAsString(QString::fromLatin1(nome));
        ASSERT_TRUE(func.post().ok());
    }
    // After the two inclusions the cursor is on the last record; going back to the first makes
    // 0001 the current employee when the window opens.
    ASSERT_TRUE(func.first().ok());
    janelas::ContextoEventos c = contexto();
    c.funcionarios = &func;
    // Reads the record under the cursor at each call, so moving the dataset is enough to change
    // the window's employee.
    c.funcionarioAtual = [&func] {
        return std::make_pair(func.field(cf::Codigo_do_funcionario).asString().trimmed(),
                              func.field(cf::Nome).asString());
    };
    janelas::TDadosPontoEletronico janela(std::move(c));
    janela.ButtonImportarClick();  // os eventos do arquivo são todos do empregado 0001
    ASSERT_EQ(janela.grade()->rowCount(), 2);
    janela.show();
    janela.activateWindow();
    // focusWidget() is null while no window of the application has the focus, so the keys below
    // need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(func.field(cf::Codigo_do_funcionario).asString().trimmed(), QStringLiteral("0002"));
    // The import recorded nothing for 0002, so the grid must become empty; two rows here would
    // mean it was not reloaded after the move.
    EXPECT_EQ(janela.grade()->rowCount(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(func.field(cf::Codigo_do_funcionario).asString().trimmed(), QStringLiteral("0001"));
    // The two events return with employee 0001: moving through the records changes what is shown,
    // not what is stored.
    EXPECT_EQ(janela.grade()->rowCount(), 2);
}
