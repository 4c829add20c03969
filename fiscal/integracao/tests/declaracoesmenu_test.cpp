// Os arquivos de declaração do menu "Ferramentas" no programa montado: o arquivo do
// IPM sai da empresa escolhida e do livro de saídas, a DES da sua janela com a
// inscrição municipal do cadastro, e a DFC/GI abre a sua janela depois da escolha
// da empresa.
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "fiscal/damef/janelas/janeladamef.h"
#include "fiscal/declaracoes/janelas/janelagia.h"
#include "fiscal/declaracoes/janelas/janelasintegra.h"
#include "fiscal/des/janelas/janelades.h"
#include "fiscal/dfcpr/janelas/janeladfcgi.h"
#include "fiscal/integracao/janelasdeclaracoes.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::ui::Button;
namespace C = fiscal::campos;

// The tests run the declaration exports from the menu of an assembled program and compare the
// resulting files, tables and messages. The usual path is prepararEmpresa, then linhaLivro for the
// book rows, then handlers and button answers queued before the action that opens the window,
// since trigger() returns only after the dialogs are done. A dialog that opens another one gets
// its handler registered inside the first handler. Output files go to the temporary folder saida.
class DeclaracoesPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void prepararEmpresa()
    {
        // The program must be running before the company can be registered through the menu. The
        // edit that follows relies on Empresas standing on the company just registered.
        partir();
        cadastrarEmpresaPeloMenu("0007", "Sete Servicos Ltda");
        platform::db::Table &empresas = dados->dm1().Empresas();
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(QString(C::Contribuinte_do_ICMS)).setAsBool(true);
        // The punctuation is on purpose: the exports write these inscriptions as digits only,
        // 12345678 here and 551 for the municipal one below.
        empresas.field(QString(C::Inscricao_Estadual)).setAsString(QStringLiteral("12.345.678"));
        empresas.field(QString(C::Inscricao_Municipal)).setAsString(QStringLiteral("55-1"));
        ASSERT_TRUE(empresas.post().ok());
    }

    // Uma linha no livro `prefixo` ("Said", "Serv") da empresa no exercício.
    void linhaLivro(const char *catalogo, const QString &arquivo, std::initializer_list<std::pair<QString, QVariant>> v)
    {
        const QString pasta = dados->pastas().exercicio;
        // A second call for the same book finds the file and only appends. When VerificarTabelas
        // has already made the table, the structure from the catalogue is not used.
        if (!QFile::exists(QDir(pasta).filePath(arquivo))) {
            const auto *def = fiscal::tabelas::CarregarEstrutura(catalogo);
            ASSERT_NE(def, nullptr);
            ASSERT_TRUE(platform::db::TableFile(pasta, arquivo).create(fiscal::tabelas::DefinicaoTabela(*def)).ok());
        }
        // The row goes in through a separate Table of the same session, so the tables and the
        // current records of the program's own windows are not moved.
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : v)
            ASSERT_TRUE(t.field(campo).setValue(valor));
        ASSERT_TRUE(t.post().ok());
    }

    // O diálogo de gravar escolhe `caminho`.
    static void gravarEm(const QString &caminho)
    {
        // This only registers the handler, so it must be called before the save dialog opens. The
        // path is captured by value because the handler runs after this method has returned.
        whenModalShows<QFileDialog>([caminho](QFileDialog *d) {
            d->selectFile(caminho);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast.
            static_cast<QDialog *>(d)->accept();
        });
    }

    // O Sintegra do período proposto (o exercício inteiro) exportado pelo menu; as
    // linhas do arquivo gravado, sem o CR LF (nenhuma, sem `gravado`).
    QList<QByteArray> sintegraPeloMenu(bool registros88, bool gravado = true)
    {
        const QString caminho = saida.filePath(QStringLiteral("Sintegra.txt"));
        // Set inside the callback and checked after the trigger, otherwise a window that did not
        // open would go unnoticed.
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *j = dynamic_cast<fiscal::declaracoes::janelas::TSintegra *>(w);
            ASSERT_NE(j, nullptr);
            viu = true;
            if (registros88) {
                QCheckBox *c = j->CkBxExportarRegistro88;
                // A check box reacts to the mouse only over its indicator and text. Eight pixels
                // from the left edge hits the indicator however wide the control is.
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
                EXPECT_TRUE(c->isChecked());
            }
            // The file dialog handler and the OK answer are queued first, because both are
            // consumed while the E key below is still being handled.
            gravarEm(caminho);
            usuario.press(Button::Ok);  // o arquivo gravado
            j->activateWindow();
            // Key presses for a shortcut need the window to be active, so the activation is
            // awaited before E is sent.
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            EXPECT_TRUE(windowtest::pressKey(j, Qt::Key_E));
            j->reject();
        });
        acao(u"ExportaoSintegra1Click")->trigger();
        EXPECT_TRUE(viu);
        QFile f(caminho);
        // Without a file the list is empty. The messages shown so far go into the failure text to
        // tell why a file appeared.
        if (!gravado) {
            EXPECT_FALSE(f.exists()) << usuario.texts().join(u'|').toStdString();
            return {};
        }
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << usuario.texts().join(u'|').toStdString();
        // Splitting on LF leaves a CR at the end of each line and an empty last element:
        // "A\r\nB\r\n" gives "A\r", "B\r" and "". chop(1) removes the CR and does nothing to the
        // empty element.
        QList<QByteArray> linhas = f.readAll().split('\n');
        for (QByteArray &l : linhas)
            l.chop(1);
        return linhas;
    }

    // Finds the line number vez, counted from 0, among those starting with inicio. The counter
    // goes down only on a matching line, because && tests the prefix first: with vez 1 the first
    // match lowers it to 0 and the second is returned. With too few matches the result is empty.
    static QByteArray linhaQueComeca(const QList<QByteArray> &linhas, const char *inicio, int vez = 0)
    {
        for (const QByteArray &l : linhas)
            if (l.startsWith(inicio) && vez-- == 0)
                return l;
        return {};
    }

    // Each test has its own fixture object and so its own folder, which is removed with it. No
    // file is left over from another test.
    QTemporaryDir saida;
};

// A GIA pelo seu abridor (o item do menu fica escondido): no diálogo, Alt+D leva ao
// código e F2 abre a pesquisa de empresas; "&OK" abre a janela da exportação, com a
// empresa na linha de baixo e o botão "&Iniciar", que Enter aperta: a exportação
// grava o arquivo escolhido e o botão vira "&Fechar", que Enter aperta de novo.
TEST_F(DeclaracoesPeloMenuTest, GiaPeloAbridorComAJanelaDaExportacao)
{
    using fiscal::declaracoes::janelas::TApuraGIA;
    using fiscal::declaracoes::janelas::TDadosGIA;
    using fiscal::janelas::testes::QuandoAbrir;
    prepararEmpresa();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QString(C::Regime)).setAsString(QStringLiteral("01"));
    ASSERT_TRUE(empresas.post().ok());
    // Called after the regime is posted, so the tables are checked against the company as the
    // export will find it.
    ASSERT_TRUE(dados->criacao().VerificarTabelas(QStringLiteral("0007")).ok());
    const QString caminho = saida.filePath(QStringLiteral("GIA.TXT"));
    bool pesquisou = false, viuApuracao = false;
    QWidget *focoDepoisDoAlt = nullptr, *codigo = nullptr;
    QString linhaAntes, botaoDepois;
    int maximo = 0, valorFinal = 0;
    // Return goes to the focused widget when it lies inside the given window, and to the window
    // itself otherwise. A focus still held by another window would send the key to the wrong
    // place.
    const auto enter = [](QWidget *janela) {
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && janela->isAncestorOf(foco) ? foco : janela, Qt::Key_Return);
        QApplication::processEvents();
    };
    QuandoAbrir<TDadosGIA>([&](TDadosGIA &d) {
        codigo = d.DBEdit1;
        windowtest::pressKey(&d, Qt::Key_D);
        // The focus is stored now and compared after everything has closed. Only the pointers are
        // compared then, so the closed dialog is not touched.
        focoDepoisDoAlt = QApplication::focusWidget();
        // Each handler is registered just before the key that opens its window: first the search
        // for F2, then the export window for the O key.
        QuandoAbrir<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa &p) {
            pesquisou = true;
            p.reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QApplication::processEvents();
        QuandoAbrir<TApuraGIA>([&](TApuraGIA &a) {
            viuApuracao = true;
            // Code, name and button text are joined into one string, so a single comparison covers
            // all three. The ampersand of the button is part of the text.
            linhaAntes = a.DBText2->text() + u' ' + a.DBText1->text() + u' ' + a.BitBtn1->text();
            maximo = a.NeatoMeter1->maximum();
            gravarEm(caminho);
            enter(&a);
            // Read between the two Enter presses: the first runs the export to its end, the second
            // closes the window.
            botaoDepois = a.BitBtn1->text();
            valorFinal = a.NeatoMeter1->value();
            enter(&a);
        });
        // The search opened by F2 took the activation away, so the dialog is made active again
        // before the shortcut is sent.
        fiscal::janelas::testes::reativar(&d);
        windowtest::pressKey(&d, Qt::Key_O);
    });
    ASSERT_TRUE(fiscal::integracao::AbrirExportacaoGia(*principal, *dados).ok());
    EXPECT_EQ(focoDepoisDoAlt, codigo);
    EXPECT_TRUE(pesquisou);
    ASSERT_TRUE(viuApuracao) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(linhaAntes, QStringLiteral("0007 Sete Servicos Ltda &Iniciar"));
    EXPECT_EQ(maximo, 200);
    EXPECT_EQ(botaoDepois.toStdString(), "&Fechar") << usuario.texts().join(u'|').toStdString();
    // The meter must end at its maximum of 200, read before the export started.
    EXPECT_EQ(valorFinal, 200);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << usuario.texts().join(u'|').toStdString();
    const QByteArray gravado = f.readAll();
    EXPECT_TRUE(gravado.endsWith("\r\n"));
    // Together with the ending above, a count of one means that the whole file is a single line.
    EXPECT_EQ(gravado.count("\r\n"), 1);
}

// The action first opens the company search, and only after it is accepted comes the save dialog.
// For this reason gravarEm is called inside the search handler. One sale of 99.50 is enough to
// check the year in the header and the total in the last line.
TEST_F(DeclaracoesPeloMenuTest, ArquivoDoIpmDaEmpresaEscolhida)
{
    prepararEmpresa();
    const int ano = dados->pastas().exercicioAtual.toInt();
    linhaLivro("SAID.DB", QStringLiteral("SAID0007.DB"),
               {{C::Data, QDate(ano, 3, 1)}, {C::Nota, QStringLiteral("15")}, {C::UF, QStringLiteral("RJ")},
                {C::Valor_Contabil, 99.5}});
    const QString caminho = saida.filePath(QStringLiteral("12345678.TXT"));
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([caminho](fiscal::janelas::TPesquisaEmpresa *s) {
        gravarEm(caminho);
        s->accept();
    });
    usuario.press(Button::Ok);  // "Exportação realizada com sucesso..."
    acao(u"ArquivoTXTparaIPM1Click")->trigger();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << usuario.texts().join(u'|').toStdString();
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Three line feeds give four parts: the three lines of the file and what follows the last line
    // feed.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QByteArray("12") + QByteArray::number(ano) + '\r');
    // The amount is written in cents with twelve digits: 99.50 becomes 9950 with eight zeros in
    // front.
    EXPECT_TRUE(linhas[2].endsWith("000000009950\r"));
    EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Exportação realizada com sucesso.Valor total das NFs: 99,50")))
        << usuario.texts().join(u'|').toStdString();
}

// Um item da nota que não cabe no registro 54: o Sintegra aberto pelo menu diz a nota,
// o CFOP e que o arquivo não foi gravado, e não pergunta onde gravar.
// As datas digitadas no Sintegra ficam para a próxima vez por qualquer saída: "&Fechar",
// Esc ou a caixa da janela.
TEST_F(DeclaracoesPeloMenuTest, SintegraGuardaAsDatasDigitadasAoSairPeloEsc)
{
    prepararEmpresa();
    // The stored dates differ from those typed later. If the window did not save on leaving, these
    // March dates would still be there and the comparison would fail.
    ASSERT_TRUE(dados->configuracao().writeString(u"Tabelas", u"DataInicialSintegra", QStringLiteral("01/03/2004")).ok());
    ASSERT_TRUE(dados->configuracao().writeString(u"Tabelas", u"DataFinalSintegra", QStringLiteral("31/03/2004")).ok());
    QString inicial, final;
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *j = dynamic_cast<fiscal::declaracoes::janelas::TSintegra *>(w);
        ASSERT_NE(j, nullptr);
        viu = true;
        usuario.press(Button::Yes);  // as tabelas que faltam
        j->activateWindow();
        // Waits until the focus is really inside the window, because the loop below starts from
        // the focused widget and reads its window.
        ASSERT_TRUE(QTest::qWaitFor([j] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == j;
        }));
        // A data inicial digitada por cima da proposta; Tab leva à final.
        for (QLineEdit *campo : {j->EditDataInicial, j->EditDataFinal}) {
            // The loop also ends when the focus leaves the window, so it does not go on pressing
            // Tab in another one.
            while (QApplication::focusWidget() != campo && QApplication::focusWidget()->window() == j) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
            }
            // The cursor goes to the first position, so the digits overwrite the proposed date
            // from its start: 01022004 becomes 01/02/2004, with the bars already in the field.
            QTest::keyClick(campo, Qt::Key_Home);
            typeAtPace(campo, campo == j->EditDataInicial ? QStringLiteral("01022004") : QStringLiteral("29022004"));
        }
        // Both texts are taken before Esc, as the window shows them, to be compared with the
        // configuration afterwards.
        inicial = j->EditDataInicial->text();
        final = j->EditDataFinal->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // If Esc did not close the window, it is closed here so that the menu call can return and
        // the checks can run.
        if (j->isVisible())
            j->reject();
    });
    acao(u"ExportaoSintegra1Click")->trigger();
    ASSERT_TRUE(viu);
    // Proves that the typing itself worked. Without it, the two comparisons below could pass with
    // the old dates on both sides.
    EXPECT_EQ(inicial, QStringLiteral("01/02/2004"));
    EXPECT_EQ(dados->configuracao().readString(u"Tabelas", u"DataInicialSintegra"), inicial);
    EXPECT_EQ(dados->configuracao().readString(u"Tabelas", u"DataFinalSintegra"), final);
}

// The sale and its item share date, kind, series, number, CFOP and CNPJ, so the item is matched to
// note 15. Its quantity of 1.0e9 is the value too large for the record; the amounts are ordinary.
// The export must stop with one message that names the note, before the question of where to store
// the file.
TEST_F(DeclaracoesPeloMenuTest, SintegraComItemQueNaoCabeDizANotaENaoGrava)
{
    prepararEmpresa();
    const int ano = dados->pastas().exercicioAtual.toInt();
    linhaLivro("SAID.DB", QStringLiteral("SAID0007.DB"),
               {{C::Data, QDate(ano, 3, 1)}, {C::Especie, QStringLiteral("NF")}, {C::Serie, QStringLiteral("1")},
                {C::Nota, QStringLiteral("15")}, {C::CFOP, QStringLiteral("5102")}, {C::UF, QStringLiteral("SP")},
                {C::CGCCPF, QStringLiteral("98.765.432/0001-10")}, {C::Valor_Contabil, 10.0}});
    linhaLivro("RCPE.DB", QStringLiteral("RCPE0007.DB"),
               {{C::Data, QDate(ano, 3, 1)}, {C::Especie_SemAcento, QStringLiteral("NF")},
                {C::Serie_SemAcento, QStringLiteral("1")}, {C::Nota, QStringLiteral("15")},
                {C::CNPJ, QStringLiteral("98.765.432/0001-10")}, {C::CFOP, QStringLiteral("5102")},
                {C::TipoNF, QStringLiteral("2")}, {C::IDItem, 1}, {C::CodgItem, QStringLiteral("P001")},
                {C::SaidQtdeConv, 1.0e9}, {C::VlrContabil, 10.0}});
    bool viu = false, perguntouOnde = false;
    naJanela([&](QWidget *w) {
        auto *j = dynamic_cast<fiscal::declaracoes::janelas::TSintegra *>(w);
        ASSERT_NE(j, nullptr);
        viu = true;
        // The handler is there to notice a dialog that should not come. It rejects it, so that a
        // wrong behaviour ends in a failed check and not in a test that hangs.
        whenModalShows<QFileDialog>([&](QFileDialog *d) {
            perguntouOnde = true;
            d->reject();
        });
        // The answers are used in the order they are queued: Yes for the missing tables comes
        // before OK for the failure.
        usuario.press(Button::Yes).press(Button::Ok);  // as tabelas que faltam; a falha
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
        EXPECT_TRUE(windowtest::pressKey(j, Qt::Key_E));
        j->reject();
    });
    acao(u"ExportaoSintegra1Click")->trigger();
    ASSERT_TRUE(viu);
    EXPECT_FALSE(perguntouOnde);
    const QStringList textos = usuario.texts();
    // The question about the tables comes earlier in the list, so the failure is searched by its
    // beginning instead of by position. The iterator points into textos, which has to stay alive
    // for the checks below.
    const auto falha = std::find_if(textos.cbegin(), textos.cend(),
                                    [](const QString &t) { return t.startsWith(QStringLiteral("Erro na NF: ")); });
    ASSERT_NE(falha, textos.cend()) << textos.join(u'|').toStdString();
    EXPECT_TRUE(falha->startsWith(QStringLiteral("Erro na NF: 15 CFOP: 5102\r\rMensagem Original: \r")))
        << falha->toStdString();
    EXPECT_TRUE(falha->endsWith(QStringLiteral("O arquivo não foi gravado."))) << falha->toStdString();
}

// Posto da Paraíba: a linha de créditos do mês gravada na tabela do posto sai no
// Sintegra do menu com a linha do escritório, e o registro 90 conta as duas.
TEST_F(DeclaracoesPeloMenuTest, SintegraDoPostoDaParaibaLevaOBlocoDoMes)
{
    prepararEmpresa();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    // The state decides this test: the table PB01 and the records 88 compared below belong to a
    // station in PB.
    empresas.field(QString(C::UF)).setAsString(QStringLiteral("PB"));
    empresas.field(QString(C::CGC_MF)).setAsString(QStringLiteral("12345678000190"));
    ASSERT_TRUE(empresas.post().ok());
    platform::db::Table &contador = dados->dm1().Contador();
    // The accountant table may be empty or already hold the office, so a row is appended only in
    // the first case and otherwise the current one is edited.
    ASSERT_TRUE((contador.isEmpty() ? contador.append() : contador.edit()).ok());
    contador.field(QString(C::CGC_CEI)).setAsString(QStringLiteral("11.222.333/0001-81"));
    contador.field(QString(C::Razao_Social)).setAsString(QStringLiteral("ESCRITORIO EXEMPLO"));
    ASSERT_TRUE(contador.post().ok());
    ASSERT_TRUE(dados->criacao().VerificarTabelas(QStringLiteral("0007")).ok());
    const QString ano = dados->pastas().exercicioAtual;
    // O período do bloco é o mês da data final (31/12): a linha de novembro fica fora.
    linhaLivro("PB01.DB", QStringLiteral("PB010007.DB"),
               {{C::Periodo, QStringLiteral("11/") + ano}, {C::InscricaoEstadual, QStringLiteral("12345678")},
                {C::TipoDecl, QStringLiteral("N")}, {C::CreditoEntradas, 9.0}});
    // December is the month of the final date. Its credit of 1.5 differs from the 9.0 of November,
    // so a wrong row would show in the amount as well as in the period.
    linhaLivro("PB01.DB", QStringLiteral("PB010007.DB"),
               {{C::Periodo, QStringLiteral("12/") + ano}, {C::InscricaoEstadual, QStringLiteral("12345678")},
                {C::TipoDecl, QStringLiteral("N")}, {C::CreditoEntradas, 1.5}});
    const QList<QByteArray> linhas = sintegraPeloMenu(true);
    QList<QByteArray> bloco;
    for (const QByteArray &l : linhas)
        if (l.startsWith("88"))
            bloco << l;
    // One line for December and one for the office. A third line would mean that November got in.
    ASSERT_EQ(bloco.size(), 2) << usuario.texts().join(u'|').toStdString();
    // Traced from the row: the inscription 12345678 is filled to nine digits, then come the year,
    // the month 12 and the type N. The credit 1.5 becomes 150 cents in thirteen digits, and the
    // seven amounts that were not given are zeros of the same width. Two blanks close the line at
    // 126 characters.
    EXPECT_EQ(bloco[0], QByteArray("8801") + "012345678" + ano.toLatin1() + "12" + "N" + "0000000000150" +
                            QByteArray(7 * 13, '0') + "  ");
    EXPECT_TRUE(bloco[1].startsWith("880511222333000181")) << bloco[1].constData();
    // Position 30 comes after the type (2), the CNPJ (14) and the inscription (14). The ten
    // characters there are the type 88 and its count in eight digits, here 2.
    EXPECT_EQ(linhaQueComeca(linhas, "90").mid(30, 10), QByteArray("8800000002"));
}

// Posto da Paraíba sem uma das tabelas dos registros 88 no exercício: o Sintegra com os
// registros 88 oferece criar as tabelas da empresa. Sim cria e exporta; Cancelar para
// sem outra mensagem e sem arquivo.
TEST_F(DeclaracoesPeloMenuTest, SintegraDoPostoSemATabelaOfereceCriaLa)
{
    prepararEmpresa();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QString(C::UF)).setAsString(QStringLiteral("PB"));
    empresas.field(QString(C::CGC_MF)).setAsString(QStringLiteral("12345678000190"));
    ASSERT_TRUE(empresas.post().ok());
    const QString pasta = dados->pastas().exercicio;
    // The path of the one table that is removed before each round and looked for again after it.
    const QString pb02 = platform::db::tablePath(pasta, QStringLiteral("PB020007.DB"));
    struct Caso {
        const char *nome;
        Button resposta;
        bool gravado;
    };
    // Sim primeiro: o OK da mensagem do arquivo gravado, que o Cancelar não usa, fica
    // por último na fila das respostas.
    for (const Caso &caso : {Caso{"Sim", Button::Yes, true}, Caso{"Cancelar", Button::Cancel, false}}) {
        SCOPED_TRACE(caso.nome);
        // Makes the set of tables complete again, so that in each round the table removed below is
        // the only one missing.
        ASSERT_TRUE(dados->criacao().VerificarTabelas(QStringLiteral("0007")).ok());
        // The session may hold the tables of the folder open. They are closed first so that the
        // file can be removed.
        sessao.closeFolder(pasta);
        ASSERT_TRUE(QFile::remove(pb02));
        // The Sim round leaves its file in the same folder, and the Cancelar round checks that
        // none exists.
        QFile::remove(saida.filePath(QStringLiteral("Sintegra.txt")));
        usuario.clearRequests();
        // This answer must be queued before sintegraPeloMenu adds its OK, because the question
        // about the tables is the first to appear.
        usuario.press(caso.resposta);  // "O sistema precisa criar algumas tabelas..."
        const QList<QByteArray> linhas = sintegraPeloMenu(true, caso.gravado);
        const QStringList textos = usuario.texts();
        ASSERT_FALSE(textos.isEmpty());
        // The first message must be the offer to create the tables, so nothing else may be shown
        // before it.
        EXPECT_TRUE(textos.front().startsWith(QStringLiteral("O sistema precisa criar algumas tabelas")))
            << textos.join(u'|').toStdString();
        for (const QString &t : textos)
            EXPECT_FALSE(t.startsWith(QStringLiteral("Erro na exportação"))) << t.toStdString();
        // After Sim the table is back. After Cancelar it must still be missing, which shows that
        // nothing was created behind the refusal.
        EXPECT_EQ(QFileInfo::exists(pb02), caso.gravado);
        if (caso.gravado)
            EXPECT_FALSE(linhaQueComeca(linhas, "90").isEmpty());
    }
}

// A redução Z com os seus totalizadores e o conhecimento de transporte das saídas,
// gravados como as janelas do ECF e das saídas os deixam, saem pelo menu nos
// registros 60M, 60A, 70 e 71, campo a campo.
TEST_F(DeclaracoesPeloMenuTest, SintegraLevaAReducaoZEOConhecimentoDeTransporte)
{
    prepararEmpresa();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QString(C::UF)).setAsString(QStringLiteral("SP"));
    empresas.field(QString(C::CGC_MF)).setAsString(QStringLiteral("12345678000190"));
    ASSERT_TRUE(empresas.post().ok());
    ASSERT_TRUE(dados->criacao().VerificarTabelas(QStringLiteral("0007")).ok());
    const int ano = dados->pastas().exercicioAtual.toInt();
    // One date serves the reduction and both of its totals, as does machine 1, which ties the
    // three rows together.
    const QDate dia(ano, 3, 31);
    linhaLivro("ECFM.DB", QStringLiteral("ECFM0007.DB"),
               {{C::DtEmissao, dia}, {C::NumrMaqn, QStringLiteral("1")}, {C::NumrSerieFabric, QStringLiteral("ABC123")},
                {C::ModDocmFiscal, QStringLiteral("2D")}, {C::NCOOID, QStringLiteral("100")},
                {C::NCOOFD, QStringLiteral("180")}, {C::NumrContadorRedZ, QStringLiteral("15")},
                {C::VlrGrndTotalInicDia, 1000.0}, {C::VlrGrndTotalFinDia, 1250.5}});
    // The first total is a taxed one, rate 18 and value 200. The second has the code 7 and no
    // rate, and is expected in the file as CANC.
    linhaLivro("ECFA.DB", QStringLiteral("ECFA0007.DB"),
               {{C::DtEmissao, dia}, {C::NumrMaqn, QStringLiteral("1")}, {C::StucTrib, QStringLiteral("0")},
                {C::AliqSubsTrib, 18.0}, {C::VlrAcumTotalizParcial, 200.0}});
    linhaLivro("ECFA.DB", QStringLiteral("ECFA0007.DB"),
               {{C::DtEmissao, dia}, {C::NumrMaqn, QStringLiteral("1")}, {C::StucTrib, QStringLiteral("7")},
                {C::VlrAcumTotalizParcial, 50.5}});
    linhaLivro("SAID.DB", QStringLiteral("SAID0007.DB"),
               {{C::Data, QDate(ano, 3, 18)}, {C::Especie, QStringLiteral("CTRC")}, {C::Serie, QStringLiteral("U")},
                {C::Nota, QStringLiteral("7001")}, {C::CFOP, QStringLiteral("5353")}, {C::UF, QStringLiteral("SP")},
                {C::CGCCPF, QStringLiteral("98.765.432/0001-10")}, {C::Inscricao_Estadual, QStringLiteral("isento")},
                {C::Valor_Contabil, 120.0}, {C::NFAcbt_TipoFrte, QStringLiteral("1")},
                {C::NFAcbt_UF, QStringLiteral("RJ")}, {C::NFAcbt_Cnpj, QStringLiteral("33.444.555/0001-66")},
                {C::NFAcbt_IE, QStringLiteral("77.888.999")}, {C::NFAcbt_DtEmss, QDate(ano, 3, 17)},
                {C::NFAcbt_Especie, QStringLiteral("NF")}, {C::NFAcbt_Serie, QStringLiteral("1")},
                {C::NFAcbt_Nota, QStringLiteral("4455")}, {C::NFAcbt_VlrTotl, 3000.0}});
    // The records 88 stay off, since only the kinds 60, 70 and 71 are compared here.
    const QList<QByteArray> linhas = sintegraPeloMenu(false);
    const QByteArray data = dia.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // The serial number ABC123 filled with zeros on the left to twenty characters, as it is
    // expected in the 60M line and in both 60A lines.
    const QByteArray serie = "00000000000000ABC123";
    // In the 60M line the first amount is the day's sale, the final grand total minus the initial
    // one: 1250.50 - 1000.00 = 250.50, written as 25050 cents in sixteen digits. The second is the
    // final total itself. In the 60A lines the rate 18 becomes 1800. In the 70 and 71 lines
    // "isento" is put in capitals and filled with blanks to fourteen characters.
    const struct {
        const char *inicio;
        // Tells apart lines that start alike: the two 60A lines are taken as 0 and 1, in the order
        // of the file.
        int vez;
        QByteArray esperada;
    } casos[] = {
        {"60M", 0, "60M" + data + serie + "001" "2D" "000100" "000180" "000015" "000" "0000000000025050"
                   "0000000000125050" + QByteArray(37, ' ')},
        {"60A", 0, "60A" + data + serie + "1800" "000000020000" + QByteArray(79, ' ')},
        {"60A", 1, "60A" + data + serie + "CANC" "000000005050" + QByteArray(79, ' ')},
        {"70", 0, "70" "98765432000110" "ISENTO        " + QByteArray::number(ano) + "0318" "SP" "08" "U" "  "
                  "007001" "5353" "0000000012000" "00000000000000" "00000000000000" "00000000000000"
                  "00000000000000" "1" "N"},
        {"71", 0, "71" "98765432000110" "ISENTO        " + QByteArray::number(ano) + "0318" "SP" "08" "U" "  "
                  "007001" "RJ" "33444555000166" "77888999      " + QByteArray::number(ano) + "0317" "01" "1  "
                  "4455  " "00000000300000" + QByteArray(12, ' ')},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inicio);
        EXPECT_EQ(linhaQueComeca(linhas, c.inicio, c.vez), c.esperada);
    }
    // Two totals were stored, so a third 60A line must not exist.
    EXPECT_TRUE(linhaQueComeca(linhas, "60A", 2).isEmpty());
}

// The export is started by calling the button's method directly, so its result can be checked. The
// file dialog and the OK are queued before that call, which uses both. The file must then hold the
// header with the municipal inscription and one line for the single service note.
TEST_F(DeclaracoesPeloMenuTest, DesPelaJanelaDoMenu)
{
    prepararEmpresa();
    const int ano = dados->pastas().exercicioAtual.toInt();
    linhaLivro("SERV.DB", QStringLiteral("SERV0007.DB"),
               {{C::Data, QDate(ano, 2, 3)}, {C::Nota, QStringLiteral("8")}, {C::Valor_Contabil, 10.0}});
    const QString caminho = saida.filePath(QStringLiteral("DES.txt"));
    bool viu = false;
    whenModalShows<fiscal::des::janelas::TExportaDES>([&](fiscal::des::janelas::TExportaDES *j) {
        viu = true;
        EXPECT_EQ(j->DBEdit1->text(), QStringLiteral("0007"));
        gravarEm(caminho);
        usuario.press(Button::Ok);  // as mensagens na área de transferência
        EXPECT_TRUE(j->ButtonExportarClick());
        j->reject();
    });
    acao(u"ExportacaoParaDESClick")->trigger();
    ASSERT_TRUE(viu);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // The header, the line of the note and the empty part after the last line feed.
    ASSERT_EQ(linhas.size(), 3);
    // The inscription 55-1 from the company appears as 551, without the hyphen and with zeros in
    // front.
    EXPECT_EQ(linhas[0], QByteArray("H00000000551100\r"));
    // The size includes the CR that splitting on LF leaves at the end of the line.
    EXPECT_EQ(linhas[1].size(), 668);
}

// Generates the declaration for March from one purchase of 100 and one sale of 250, with a second
// sale on 1 April as the row that must stay out. The results are read twice: on the window, by its
// progress bar, and in the tables DAMEF_T and DAMEF_C after it closes.
TEST_F(DeclaracoesPeloMenuTest, DamefGeradaEGravadaPeloPeriodo)
{
    prepararEmpresa();
    // As despesas pela contabilidade vêm dos saldos do plano: a empresa tem as suas tabelas.
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    const int ano = dados->pastas().exercicioAtual.toInt();
    linhaLivro("ENTR.DB", QStringLiteral("ENTR0007.DB"),
               {{C::Data, QDate(ano, 3, 5)}, {C::CFOP, QStringLiteral("1102")}, {C::Valor_Contabil, 100.0}});
    linhaLivro("SAID.DB", QStringLiteral("SAID0007.DB"),
               {{C::Data, QDate(ano, 3, 9)}, {C::CFOP, QStringLiteral("5102")}, {C::Valor_Contabil, 250.0}});
    // One day after the final date, with an amount that would be plain to see in the totals if the
    // limit of the period slipped.
    linhaLivro("SAID.DB", QStringLiteral("SAID0007.DB"),
               {{C::Data, QDate(ano, 4, 1)}, {C::CFOP, QStringLiteral("5102")}, {C::Valor_Contabil, 999.0}});
    bool viu = false, viuDatas = false, centroVisivel = false;
    whenModalShows<fiscal::damef::janelas::TFrmDamefMG>([&](fiscal::damef::janelas::TFrmDamefMG *j) {
        viu = true;
        EXPECT_EQ(j->DBEdtCodigo->text(), QStringLiteral("0007"));
        // The period is typed over what the window proposes. The same two dates are part of the
        // key by which the stored row is found later.
        j->DBEdtDataInicial->setText(QStringLiteral("01/03/%1").arg(ano));
        j->DBEdtDataFinal->setText(QStringLiteral("31/03/%1").arg(ano));
        // The OK is for the closing message of the generation and is queued before it starts.
        usuario.press(Button::Ok);
        // Pela contabilidade, as datas dos saldos e o centro de custo vêm do diálogo.
        whenModalShows<fiscal::janelas::TDadosImpressao>([&](fiscal::janelas::TDadosImpressao *d) {
            viuDatas = true;
            centroVisivel = d->EdtCodgCentroCusto()->isVisible();
            d->DataInicial()->setText(QStringLiteral("01/01/%1").arg(ano));
            d->DataFinal()->setText(QStringLiteral("31/03/%1").arg(ano));
            d->ButtonOK()->click();
        });
        // The call returns when the generation is done, so the progress bar can be read right
        // after it.
        EXPECT_TRUE(j->BttnGerarClick());
        // A barra andou pelas linhas do período dos dois livros (a saída de abril fica fora).
        EXPECT_EQ(j->ProgressBar1->maximum(), 2);
        EXPECT_EQ(j->ProgressBar1->value(), 2);
        j->reject();
    });
    acao(u"DAMEF1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(viuDatas) << "as datas e o centro de custo dos saldos";
    EXPECT_TRUE(centroVisivel);
    EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Processo concluído.")))
        << usuario.texts().join(u'|').toStdString();

    platform::db::Table t(&sessao);
    t.setDatabaseName(dados->pastas().dados);
    t.setTableName(QStringLiteral("DAMEF_T.DB"));
    ASSERT_TRUE(t.open().ok());
    // The key is the company plus both dates of the period. An error in the search counts as not
    // found.
    ASSERT_TRUE(t.findKey({QStringLiteral("0007"), QDate(ano, 3, 1), QDate(ano, 3, 31)}).valueOr(false));
    EXPECT_EQ(t.field(QStringLiteral("OP_E_VlrContabil")).asCurrency(), platform::text::Currency::fromUnits(100));
    // The added value is sales minus purchases: 250 - 100 = 150. With the April sale it would be
    // 1149.
    EXPECT_EQ(t.field(QStringLiteral("VAF_VAF")).asCurrency(), platform::text::Currency::fromUnits(150));
    platform::db::Table c(&sessao);
    c.setDatabaseName(dados->pastas().dados);
    c.setTableName(QStringLiteral("DAMEF_C.DB"));
    ASSERT_TRUE(c.open().ok());
    ASSERT_TRUE(c.findKey({QStringLiteral("0007")}).valueOr(false));
    EXPECT_EQ(c.field(QStringLiteral("PeriodoDtInic")).asDate(), QDate(ano, 3, 1));
    // C is the mode in which the expenses come from the accounting. The test of the company in the
    // Simples expects X in the same field.
    EXPECT_EQ(c.field(QStringLiteral("ContabCaixa")).asString(), QStringLiteral("C"));
}

// Uma empresa ainda sem as suas tabelas: a DAMEF pergunta antes se as cria, e
// "Cancelar" não abre a janela nem grava a configuração da empresa.
TEST_F(DeclaracoesPeloMenuTest, DamefSemTabelasDaEmpresaPerguntaECancelarNaoAbre)
{
    prepararEmpresa();
    bool viu = false;
    // Registered although the window should not open: if it does, the handler notes it and closes
    // it, so the menu call still returns.
    whenModalShows<fiscal::damef::janelas::TFrmDamefMG>([&](fiscal::damef::janelas::TFrmDamefMG *j) {
        viu = true;
        j->reject();
    });
    // The answer has to be in the queue before the trigger, since the question comes up during
    // that call.
    usuario.press(Button::Cancel);
    acao(u"DAMEF1Click")->trigger();
    EXPECT_FALSE(viu);
    const QStringList textos = usuario.texts();
    EXPECT_TRUE(std::any_of(textos.cbegin(), textos.cend(), [](const QString &t) {
        return t.startsWith(QStringLiteral("O sistema precisa criar algumas tabelas"));
    })) << textos.join(u'|').toStdString();
    platform::db::Table c(&sessao);
    c.setDatabaseName(dados->pastas().dados);
    c.setTableName(QStringLiteral("DAMEF_C.DB"));
    // Either the configuration table does not open or it has no row for the company. Both mean
    // that nothing was stored, so a failed open is accepted.
    if (c.open().ok())
        EXPECT_FALSE(c.findKey({QStringLiteral("0007")}).valueOr(false));
}

// Printing is asked for a period that was not generated. The preview must still come with its
// three pages, and the row of May must exist afterwards with zero amounts. The key period and the
// configuration are the ones typed in the window.
TEST_F(DeclaracoesPeloMenuTest, DamefImpressaAntesDeGerarCriaAsLinhasDoPeriodo)
{
    prepararEmpresa();
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    const int ano = dados->pastas().exercicioAtual.toInt();
    int paginas = 0;
    QString primeira;
    bool viu = false;
    whenModalShows<fiscal::damef::janelas::TFrmDamefMG>([&](fiscal::damef::janelas::TFrmDamefMG *j) {
        viu = true;
        j->DBEdtDataInicial->setText(QStringLiteral("01/05/%1").arg(ano));
        j->DBEdtDataFinal->setText(QStringLiteral("31/05/%1").arg(ano));
        // The preview opens during the print call, so its handler is registered before it. The
        // pages are read in the handler, while the preview still exists.
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            paginas = p->totalPaginas();
            primeira = platform::report::pageTextLines(p->documento().pages.at(0)).join(u'\n');
            p->reject();
        });
        EXPECT_TRUE(j->BttnImprimirClick());
        j->reject();
    });
    acao(u"DAMEF1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_EQ(paginas, 3);
    EXPECT_TRUE(primeira.contains(QStringLiteral("ENTRADAS"))) << primeira.toStdString();
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados->pastas().dados);
    t.setTableName(QStringLiteral("DAMEF_T.DB"));
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.findKey({QStringLiteral("0007"), QDate(ano, 5, 1), QDate(ano, 5, 31)}).valueOr(false));
    // A default Currency is zero: no book row was stored in this test, so there is nothing to add
    // up.
    EXPECT_EQ(t.field(C::VAF_VAF).asCurrency(), platform::text::Currency());
    platform::db::Table c(&sessao);
    c.setDatabaseName(dados->pastas().dados);
    c.setTableName(QStringLiteral("DAMEF_C.DB"));
    ASSERT_TRUE(c.open().ok());
    ASSERT_TRUE(c.findKey({QStringLiteral("0007")}).valueOr(false));
    EXPECT_EQ(c.field(C::PeriodoDtFinl).asDate(), QDate(ano, 5, 31));
}

// The account search must follow the company chosen in the window. The plan is searched once, the
// company is changed and the plan is searched again; each time the file behind PesqPlanCont is
// noted. The two names must be those of the first and of the second company.
TEST_F(DeclaracoesPeloMenuTest, DamefPesquisaOPlanoDaEmpresaAtualDepoisDaTroca)
{
    prepararEmpresa();
    ASSERT_TRUE(dados->criacao().VerificarTabelas(QStringLiteral("0007")).ok());
    // The second company needs its own tables, or there would be no second plan to search. The
    // macro stops the test if the helper fails.
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0008", "Oito Comercio Ltda"));
    QStringList planos;
    const auto pesquisarNoPlano = [&](fiscal::damef::janelas::TFrmDamefMG *j) {
        whenModalShows<fiscal::janelas::TPesquisaIncremental>([&](fiscal::janelas::TPesquisaIncremental *p) {
            // Only the file name is kept, in capitals, so neither the folder nor the case of the
            // letters matters in the comparison.
            planos << QFileInfo(dados->dm2().PesqPlanCont.filePath()).fileName().toUpper();
            p->reject();
        });
        // PesquisaCampoClick gets no argument, so the account field is focused first to stand as
        // the field being searched.
        j->DBEdtContas[2]->setFocus();
        j->PesquisaCampoClick();
    };
    bool viu = false;
    whenModalShows<fiscal::damef::janelas::TFrmDamefMG>([&](fiscal::damef::janelas::TFrmDamefMG *j) {
        viu = true;
        // The window says which company it opened with, and the other one is derived from it, so
        // the test does not depend on which is current after the registrations.
        const QString primeira = j->DBEdtCodigo->text();
        pesquisarNoPlano(j);
        const char *outra = primeira == u"0007" ? "0008" : "0007";
        whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *seletor) {
            // The selection is made by moving the company table to the other code. Accepting the
            // search then confirms the current record.
            EXPECT_TRUE(dados->dm1().Empresas().locate(C::Codigo, {QString::fromLatin1(outra)}).valueOr(false));
            seletor->accept();
        });
        ASSERT_TRUE(j->SpeedButton2Click());
        EXPECT_EQ(j->DBEdtCodigo->text(), QString::fromLatin1(outra));
        pesquisarNoPlano(j);
        j->reject();
        ASSERT_EQ(planos.size(), 2);
        EXPECT_EQ(planos[0], QStringLiteral("CONT%1.DB").arg(primeira));
        EXPECT_EQ(planos[1], QStringLiteral("CONT%1.DB").arg(QString::fromLatin1(outra)));
    });
    acao(u"DAMEF1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    // Closing the window must also close the plan it searched.
    EXPECT_FALSE(dados->dm2().PesqPlanCont.isActive());
}

// For a company in the Simples the expenses come from the cash book and not from the accounting.
// One payment of 35 to account 10 is stored, and the same account is set as freight in the
// configuration. The generated row must then show 35 as freight and, being the only expense, 35 as
// the total.
TEST_F(DeclaracoesPeloMenuTest, DamefDoOptantePeloSimplesLeAsDespesasDoCaixa)
{
    prepararEmpresa();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    // Posted before the window opens, because the configuration row created on opening takes its
    // mode from this mark.
    empresas.field(QString(C::Optante_pelo_Simples)).setAsBool(true);
    ASSERT_TRUE(empresas.post().ok());
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    const int ano = dados->pastas().exercicioAtual.toInt();
    linhaLivro("ENTR.DB", QStringLiteral("ENTR0007.DB"),
               {{C::Data, QDate(ano, 3, 5)}, {C::CFOP, QStringLiteral("1102")}, {C::Valor_Contabil, 100.0}});
    linhaLivro("SAID.DB", QStringLiteral("SAID0007.DB"),
               {{C::Data, QDate(ano, 3, 9)}, {C::CFOP, QStringLiteral("5102")}, {C::Valor_Contabil, 250.0}});
    linhaLivro("CAIX.DB", QStringLiteral("CAIX0007.DB"),
               {{C::Data, QDate(ano, 3, 12)}, {C::Diario_Conta_Debitada, QStringLiteral("10")}, {C::Saida, 35.0}});
    bool viu = false;
    whenModalShows<fiscal::damef::janelas::TFrmDamefMG>([&](fiscal::damef::janelas::TFrmDamefMG *j) {
        viu = true;
        // a conta do frete na configuração que a janela acabou de criar
        platform::db::Table c(&sessao);
        c.setDatabaseName(dados->pastas().dados);
        c.setTableName(QStringLiteral("DAMEF_C.DB"));
        // The row exists only after the window has opened, which is why the account is set inside
        // the handler and before the generation reads it.
        ASSERT_TRUE(c.open().ok());
        ASSERT_TRUE(c.findKey({QStringLiteral("0007")}).valueOr(false));
        EXPECT_EQ(c.field(C::ContabCaixa).asString(), QStringLiteral("X"));
        ASSERT_TRUE(c.edit().ok());
        c.field(C::DO_Fretes).setAsString(QStringLiteral("10"));
        ASSERT_TRUE(c.post().ok());
        j->DBEdtDataInicial->setText(QStringLiteral("01/03/%1").arg(ano));
        j->DBEdtDataFinal->setText(QStringLiteral("31/03/%1").arg(ano));
        usuario.press(Button::Ok);
        EXPECT_TRUE(j->BttnGerarClick());
        j->reject();
    });
    acao(u"DAMEF1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados->pastas().dados);
    t.setTableName(QStringLiteral("DAMEF_T.DB"));
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.findKey({QStringLiteral("0007"), QDate(ano, 3, 1), QDate(ano, 3, 31)}).valueOr(false));
    EXPECT_EQ(t.field(C::DO_Fretes).asCurrency(), platform::text::Currency::fromUnits(35));
    EXPECT_EQ(t.field(C::DO_Total).asCurrency(), platform::text::Currency::fromUnits(35));
}

// The action opens two dialogs in turn, so the handler of the declaration window is registered
// inside that of the company search, before its accept. The company shown in the second window
// must be the one that was chosen.
TEST_F(DeclaracoesPeloMenuTest, DfcGiAbreDepoisDaEscolhaDaEmpresa)
{
    prepararEmpresa();
    bool viu = false;
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *s) {
        whenModalShows<fiscal::dfcpr::janelas::TExportaDFC_GI_PR>([&](fiscal::dfcpr::janelas::TExportaDFC_GI_PR *j) {
            viu = true;
            EXPECT_EQ(j->DBEdit1->text(), QStringLiteral("0007"));
            j->reject();
        });
        s->accept();
    });
    acao(u"ExportacaoParaDFC_GI_PRClick")->trigger();
    EXPECT_TRUE(viu) << semResposta().toStdString();
}

// Os itens de declaração de um estado aparecem pelo estado do escritório que o programa
// lê ao partir; o do estado abre pelo teclado, pelo menu "Ferramentas".
TEST_F(DeclaracoesPeloMenuTest, EstadoDoEscritorioDecideOsItensEAbrePeloTeclado)
{
    // Each case names the item that its state shows and the one it hides. The two cases swap them,
    // so both items are seen in both conditions.
    struct Caso {
        const char *uf;
        const char16_t *aberto;
        const char16_t *escondido;
        const char *legendaSintegra;
    };
    const Caso casos[] = {
        {"PR", u"ExportacaoParaDFC_GI_PRClick", u"ExportacaoParaDESClick", "Exportação &Sintegra / NF Eletrônica"},
        {"MG", u"ExportacaoParaDESClick", u"ExportacaoParaDFC_GI_PRClick", "Exportação &Sintegra - SAPI/MG"},
    };
    // Assembling and showing are separate steps here because the office must be stored before the
    // program is shown.
    montar();
    // O escritório cadastrado, como a instalação o deixa na tabela do contabilista.
    platform::db::Table &contador = dados->dm1().Contador();
    ASSERT_TRUE(contador.isActive());
    ASSERT_TRUE((contador.isEmpty() ? contador.append() : contador.edit()).ok());
    contador.field(QString(C::Razao_Social)).setAsString(QStringLiteral("Escritorio Teste"));
    ASSERT_TRUE(contador.post().ok());
    mostrar();
    cadastrarEmpresaPeloMenu("0007", "Sete Servicos Ltda");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.uf);
        ASSERT_TRUE(contador.edit().ok());
        contador.field(QString(C::Estado)).setAsString(QString::fromLatin1(caso.uf));
        ASSERT_TRUE(contador.post().ok());
        // Runs the showing code again so that the items follow the state just stored, without
        // starting the program a second time for each case.
        principal->FormShow({});
        QAction *aberto = acao(caso.aberto);
        EXPECT_TRUE(aberto->isVisible());
        EXPECT_FALSE(acao(caso.escondido)->isVisible());
        EXPECT_EQ(acao(u"ExportaoSintegra1Click")->text(), QString::fromUtf8(caso.legendaSintegra));

        // Alt+F abre "Ferramentas" com o primeiro item marcado; as setas descem até o item.
        QMenu *ferramentas = nullptr;
        // An action can sit in several places. Going through the objects it was added to finds the
        // menu without depending on its title.
        for (QObject *o : aberto->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o))
                ferramentas = m;
        ASSERT_NE(ferramentas, nullptr);
        // Counts the Down presses needed. Only visible, enabled items that are not separators
        // count, since the arrows skip the others. With three such items before the target, three
        // presses from the first one reach it.
        int descidas = 0;
        for (QAction *a : ferramentas->actions()) {
            if (a == aberto)
                break;
            if (a->isVisible() && !a->isSeparator() && a->isEnabled())
                ++descidas;
        }
        bool viu = false;
        // Takes a plain QDialog, so that the same function closes either declaration window.
        const auto fechar = [&](QDialog *j) {
            viu = true;
            j->reject();
        };
        // In PR the item asks for the company first, so its window is reached through the search.
        // In MG the window opens directly.
        if (QString::fromLatin1(caso.uf) == u"PR") {
            whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *s) {
                whenModalShows<fiscal::dfcpr::janelas::TExportaDFC_GI_PR>(fechar);
                s->accept();
            });
        } else {
            whenModalShows<fiscal::des::janelas::TExportaDES>(fechar);
        }
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get(), windowtest::waitLimitMs()));
        QTest::keyClick(principal.get(), Qt::Key_F, Qt::AltModifier);
        // The arrows may only be sent once the popup is open, or they would be lost on the main
        // window.
        ASSERT_TRUE(windowtest::waitFor([&] { return QApplication::activePopupWidget() == ferramentas; }, "o menu Ferramentas"));
        for (int i = 0; i < descidas; ++i)
            QTest::keyClick(ferramentas, Qt::Key_Down);
        QTest::keyClick(ferramentas, Qt::Key_Return);
        // Waits for the handler to run before the round ends, because it writes to viu, a variable
        // of this round.
        ASSERT_TRUE(windowtest::waitFor([&] { return viu; }, "a janela do item")) << semResposta().toStdString();
    }
}

// A DFC do Paraná aberta pelo menu e exportada pelo teclado: o cabeçalho leva a
// inscrição e o CNPJ da empresa e o CRC do escritório; a entrada de janeiro sai nos
// quatro campos da sua linha, em reais inteiros.
TEST_F(DeclaracoesPeloMenuTest, DfcDeJaneiroPeloMenuComOCrcDoEscritorio)
{
    prepararEmpresa();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QString(C::CGC_MF)).setAsString(QStringLiteral("12345678000190"));
    ASSERT_TRUE(empresas.post().ok());
    platform::db::Table &contador = dados->dm1().Contador();
    ASSERT_TRUE((contador.isEmpty() ? contador.append() : contador.edit()).ok());
    // The CRC is stored with hyphens and a bar on purpose. The header must carry only letters and
    // digits, filled with blanks to fifteen characters: PR012345O6 and five blanks.
    contador.field(QString(C::CRC)).setAsString(QStringLiteral("PR-012345/O-6"));
    ASSERT_TRUE(contador.post().ok());
    ASSERT_TRUE(dados->criacao().VerificarTabelas(QStringLiteral("0007")).ok());
    const int ano = dados->pastas().exercicioAtual.toInt();
    // The cents are chosen to tell cutting from rounding: 10.6 must come out as 10, while rounding
    // would give 11.
    linhaLivro("ENTR.DB", QStringLiteral("ENTR0007.DB"),
               {{C::Data, QDate(ano, 1, 5)}, {C::CFOP, QStringLiteral("1102")}, {C::Valor_Contabil, 10.6},
                {C::Base_de_Calculo_do_ICMS, 10.6}});
    // A February purchase of 500 that must not reach the file, since the expected lines hold only
    // the amount of January.
    linhaLivro("ENTR.DB", QStringLiteral("ENTR0007.DB"),
               {{C::Data, QDate(ano, 2, 5)}, {C::CFOP, QStringLiteral("1102")}, {C::Valor_Contabil, 500.0}});
    const QString caminho = saida.filePath(QStringLiteral("DFC_GI.txt"));
    bool viu = false;
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *s) {
        whenModalShows<fiscal::dfcpr::janelas::TExportaDFC_GI_PR>([&](fiscal::dfcpr::janelas::TExportaDFC_GI_PR *j) {
            viu = true;
            EXPECT_EQ(j->DBEdit1->text(), QStringLiteral("0007"));
            // Both the path and the OK for the final message are queued before E starts the
            // export.
            gravarEm(caminho);
            usuario.press(Button::Ok);  // "Arquivo gerado."
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            EXPECT_TRUE(windowtest::pressKey(j, Qt::Key_E));
            j->reject();
        });
        s->accept();
    });
    acao(u"ExportacaoParaDFC_GI_PRClick")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Arquivo gerado."))) << usuario.texts().join(u'|').toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared, so an extra line fails too. The header ends in 004, and four
    // lines follow it: the first two carry the 10 of the value and of the ICMS base, the last two
    // are zero.
    EXPECT_EQ(f.readAll(), QByteArray("121") + "12345678" + "12345678000190" + QByteArray::number(ano) + "00" "C" +
                               "PR012345O6     " "5" + QByteArray(59, ' ') + "004\r\n"
                               "28010000000000000010\r\n28260000000000000010\r\n"
                               "28510000000000000000\r\n28760000000000000000\r\n");
}

} // namespace
