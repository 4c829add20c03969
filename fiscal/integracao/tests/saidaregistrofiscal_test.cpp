// Sair de uma linha ou de uma janela com algo digitado, no programa fiscal: cada
// tecla que deixa a linha do CCA pergunta antes de gravar; Ctrl+Tab com a célula
// aberta sai da grade sem trocar de linha; uma linha nova em branco não é gravada; o
// valor do título ainda no controle vale para o fechamento. E a varredura: em cada
// janela dos menus com uma grade editável, um valor digitado e deixado por cada tecla
// ou pelo fechamento nunca some em silêncio.
#include "programafiscalteste.h"

#include "fiscal/caixa/janelas/janelalivrocaixa.h"
#include "fiscal/caixa/janelas/lancacaixa.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/escrita/janelas/livros.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/shell/arvoremenu.h"
#include "fiscal/titulos/janelas/contas.h"
#include "fiscal/titulos/titulos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/leavesurvey.h"
#include "platform/ui/tests/qtprint.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace fiscal;
using platform::ui::Button;

namespace {

const QString kGravacao = QStringLiteral("Confirma a gravação destes dados ?");

class SaidaRegistroFiscalTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:

    /// A descrição gravada do CCA `cca`, lida de novo do disco.
    QString descricaoGravada(const platform::db::Table &t, const QString &cca)
    {
        platform::db::Table outra(&sessao);
        outra.setDatabaseName(t.databaseName());
        outra.setTableName(t.tableName());
        if (!outra.open().ok())
            return QStringLiteral("<não abriu>");
        for (bool ok = outra.first().ok() && !outra.isEmpty(); ok && !outra.eof(); ok = outra.next().ok())
            if (outra.field(campos::CCA).asString() == cca)
                return outra.field(campos::DescrCCA).asString();
        return QStringLiteral("<sem linha>");
    }

    static void assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    /// Leva o foco até `alvo` pelo Tab (numa grade, Ctrl+Tab, que sai dela).
    static bool tabAte(QWidget *alvo)
    {
        for (int i = 0; i < 60; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (!f)
                return false;
            if (f == alvo || alvo->isAncestorOf(f))
                return true;
            bool naGrade = false;
            for (QWidget *w = f; w; w = w->parentWidget())
                naGrade = naGrade || qobject_cast<platform::ui::DbGrid *>(w);
            QTest::keyClick(f, Qt::Key_Tab, naGrade ? Qt::ControlModifier : Qt::NoModifier);
            assentar();
        }
        return false;
    }
};

// O CCA da empresa com dois códigos: a descrição editada e deixada pela seta abaixo,
// por um Tab que passa da última coluna, por PgDn e por um clique em outra linha
// pergunta "Confirma a gravação destes dados ?" (Não fica na linha com o digitado);
// Ctrl+Tab com a célula aberta leva o texto ao campo e sai da grade na mesma linha,
// sem gravar; a linha nova aberta pela seta no fim e deixada em branco não é gravada.
TEST_F(SaidaRegistroFiscalTest, CcaPerguntaEmCadaSaidaDaLinhaECtrlTabNaoTrocaDeLinha)
{
    platform::db::Table &hcca = dados->dm2().HCCA;
    QStringList faltas;
    int linhasNoFim = -1;
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        auto guarda = ativarEFecharAoSair(janela);
        for (const char *cca : {"1001", "1002"}) {
            ASSERT_TRUE(hcca.append().ok());
            hcca.field(campos::CCA).setAsString(QString::fromLatin1(cca));
            hcca.field(campos::DescrCCA).setAsString(QStringLiteral("CCA ") + QString::fromLatin1(cca));
            ASSERT_TRUE(hcca.post().ok()) << hcca.lastError().text().toStdString();
        }
        ASSERT_TRUE(hcca.first().ok());
        platform::ui::DbGrid *grade = nullptr;
        for (platform::ui::DbGrid *g : janela->findChildren<platform::ui::DbGrid *>())
            if (g->datasetModel() && g->datasetModel()->dataSource()->dataset() == &hcca)
                grade = g;
        ASSERT_NE(grade, nullptr);
        // O foco chega à grade pelo Tab, como o usuário faz.
        for (int i = 0; i < 30 && QApplication::focusWidget() != grade; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), grade);
        assentar();

        // Ctrl+Tab (duas vezes) com a célula aberta: sai da grade, a linha continua a
        // primeira e nada é gravado sem a pergunta.
        QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_Home);
        QTest::keyClick(grade, Qt::Key_Right);
        QTest::keyClick(grade, 'Z');
        ASSERT_NE(grade->cellEditor(), nullptr);
        usuario.clearRequests();
        QTest::keyClick(grade->cellEditor(), Qt::Key_Tab, Qt::ControlModifier);
        assentar();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        assentar();
        EXPECT_FALSE(grade->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grade)
            << "Ctrl+Tab sai da grade";
        EXPECT_EQ(hcca.field(campos::CCA).asString(), QStringLiteral("1001")) << "Ctrl+Tab não troca de linha";
        EXPECT_EQ(descricaoGravada(hcca, QStringLiteral("1002")), QStringLiteral("CCA 1002"));
        EXPECT_EQ(descricaoGravada(hcca, QStringLiteral("1001")), QStringLiteral("CCA 1001"));
        EXPECT_FALSE(usuario.texts().contains(kGravacao)) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(hcca.isEditing());
        ASSERT_TRUE(hcca.cancel().ok());
        // De volta à grade pelo Shift+Tab (Ctrl+Shift+Tab numa grade).
        for (int i = 0; i < 30 && QApplication::focusWidget() != grade; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (qobject_cast<platform::ui::DbGrid *>(f))
                QTest::keyClick(f, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::keyClick(f, Qt::Key_Backtab, Qt::ShiftModifier);
            assentar();
        }
        ASSERT_EQ(QApplication::focusWidget(), grade);

        // Cada saída da linha editada pergunta; Não fica na linha, com o digitado.
        struct Saida {
            const char *nome;
            std::function<void()> sair;
        };
        const Saida saidas[] = {
            {"seta abaixo", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }},
            {"Tab depois da última coluna",
             [this, grade] {
                 for (int i = 0; i < 6 && grade->currentIndex().row() == 0 && !usuario.texts().contains(kGravacao); ++i)
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             }},
            {"PgDn", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown); }},
            {"clique em outra linha",
             [grade] {
                 const QRect r = grade->visualRect(grade->model()->index(1, 1));
                 QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
             }},
        };
        for (const Saida &s : saidas) {
            QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
            assentar();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), 'N');
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ovo"));
            usuario.clearRequests();
            usuario.press(Button::No);
            s.sair();
            assentar();
            if (!usuario.texts().contains(kGravacao))
                faltas << QString::fromLatin1(s.nome) + QStringLiteral(": sem pergunta");
            if (descricaoGravada(hcca, QStringLiteral("1001")) != QStringLiteral("CCA 1001"))
                faltas << QString::fromLatin1(s.nome) + QStringLiteral(": gravou sem o Sim");
            if (!hcca.isEditing() || hcca.field(campos::CCA).asString() != QStringLiteral("1001"))
                faltas << QString::fromLatin1(s.nome) + QStringLiteral(": saiu da linha com o Não");
            if (grade->cellEditor())
                QTest::keyClick(grade->cellEditor(), Qt::Key_Escape);
            if (hcca.isEditing())
                ASSERT_TRUE(hcca.cancel().ok());
            assentar();
        }
        // Sim grava e anda.
        QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), 'G');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ravado"));
        usuario.press(Button::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        assentar();
        EXPECT_EQ(descricaoGravada(hcca, QStringLiteral("1001")), QStringLiteral("Gravado"));

        // A seta no fim abre uma linha nova; deixada em branco, ela some sem pergunta.
        usuario.clearRequests();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        assentar();
        EXPECT_EQ(hcca.state(), platform::db::DatasetState::Insert);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        assentar();
        EXPECT_FALSE(hcca.isEditing());
        linhasNoFim = gravadas(hcca);
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    });
    acao(u"MenuCCAempresaClick")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_EQ(linhasNoFim, 2);
}

// Contas a pagar: NF 555, Tab até o Valor, 250 e Esc com o cursor ainda no Valor: o
// fechamento lê o valor digitado (não pergunta pelo valor zerado).
TEST_F(SaidaRegistroFiscalTest, TituloFechadoComOValorAindaNoControleLeOValor)
{
    platform::db::Table &tabela = dados->dm2().CtasPgar;
    QStringList perguntas;
    double valorNoFechamento = -1;
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        viu = true;
        auto guarda = ativarEFecharAoSair(contas);
        ASSERT_EQ(QApplication::focusWidget(), contas->EdtNF());
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("555"));
        for (int i = 0; i < 20 && QApplication::focusWidget() != contas->EdtValor(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), contas->EdtValor()) << usuario.texts().join(u'|').toStdString();
        QTest::keyClicks(contas->EdtValor(), QStringLiteral("250"));
        usuario.clearRequests();
        // O participante falta: a gravação é recusada com a sua mensagem e a janela fica.
        QTest::keyClick(contas->EdtValor(), Qt::Key_Escape);
        assentar();
        perguntas = usuario.texts();
        valorNoFechamento = tabela.isEditing() ? tabela.field(campos::VALOR).asFloat()
                                               : (gravadas(tabela) == 1 ? 250.0 : -1.0);
        if (tabela.isEditing())
            (void)tabela.cancel();
    });
    acao(u"ContasaPagar1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_FALSE(perguntas.contains(titulos::PerguntaValorZerado())) << perguntas.join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(valorNoFechamento, 250.0) << perguntas.join(u'|').toStdString();
}

// Unidades de Medida: "ZQG1" digitado na primeira célula, Enter e Esc na grade: vem
// "Deseja cancelar as últimas alterações ?"; o Não fica com o digitado e o "&OK" grava,
// o Sim descarta sem gravar.
TEST_F(SaidaRegistroFiscalTest, EscNaGradeDasUnidadesPerguntaAntesDeDescartar)
{
    struct Caso {
        const char *nome;
        Button resposta;
        bool grava;
    };
    const Caso casos[] = {{"Não fica e o OK grava", Button::No, true}, {"Sim descarta", Button::Yes, false}};
    platform::db::Table &unidades = dados->dm1().UnddMdda();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList perguntas;
        bool editando = false, viu = false;
        int antes = -1;
        naJanela([&](QWidget *w) {
            auto *janela = qobject_cast<QDialog *>(w);
            ASSERT_NE(janela, nullptr);
            viu = true;
            auto guarda = ativarEFecharAoSair(janela);
            antes = gravadas(unidades);
            platform::ui::DbGrid *grade = nullptr;
            for (platform::ui::DbGrid *g : janela->findChildren<platform::ui::DbGrid *>())
                if (g->datasetModel() && g->datasetModel()->dataSource()->dataset() == &unidades)
                    grade = g;
            ASSERT_NE(grade, nullptr);
            ASSERT_TRUE(leavesurvey::tabTo(grade));
            // Uma linha nova pela seta abaixo no fim, como o usuário abre.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            assentar();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            for (const QChar c : QStringLiteral("ZQG1")) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                assentar();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            assentar();
            usuario.clearRequests();
            usuario.press(caso.resposta);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            assentar();
            perguntas = usuario.texts();
            editando = unidades.isEditing();
            if (caso.grava && editando) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
                assentar();
            }
        });
        acao(u"UnidadesDeMedidaClick")->trigger();
        ASSERT_TRUE(viu) << semResposta().toStdString();
        EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja cancelar as últimas alterações ?")});
        EXPECT_EQ(editando, caso.resposta == Button::No);
        EXPECT_EQ(gravadas(unidades), antes + (caso.grava ? 1 : 0)) << usuario.texts().join(u'|').toStdString();
        if (unidades.isActive() && unidades.isEditing())
            (void)unidades.cancel();
    }
}

// Livro Caixa › Lançamento (Ctrl+Ins): com o histórico, a data, "&Saída" e 25 digitados,
// o evento de fechamento (Alt+F4, a barra de título) confere e grava a linha; Esc, o
// "&Fechar", descarta sem gravar.
TEST_F(SaidaRegistroFiscalTest, LancamentoDoCaixaFechadoGravaEEscDescarta)
{
    struct Caso {
        const char *nome;
        bool comData;      // a data digitada (senão Alt+S do histórico direto ao valor)
        bool esc;          // senão o evento de fechamento
        int gravadasDepois;
        bool fica;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"fechamento com a linha completa", true, false, 1, false, {}},
        {"Esc descarta", true, true, 0, false, {}},
    };
    const QString ano = principal->estado().ExercicioAtual;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList mensagens;
        bool viu = false, ficou = false;
        int gravadasNoCaixa = -1;
        naJanela([&](QWidget *w) {
            auto *livro = dynamic_cast<janelas::TLivroCaixa *>(w);
            ASSERT_NE(livro, nullptr) << w->metaObject()->className();
            auto guarda = ativarEFecharAoSair(livro);
            platform::db::Table &caixa = dados->dm2().Caixa;
            const int antes = gravadas(caixa);
            whenModalShows([&](QWidget *l) {
                auto *lancamento = dynamic_cast<janelas::TLancaCaixa *>(l);
                ASSERT_NE(lancamento, nullptr) << l->metaObject()->className();
                viu = true;
                auto guardaLancamento = ativarEFecharAoSair(lancamento);
                ASSERT_TRUE(QTest::qWaitFor([lancamento] {
                    return QApplication::focusWidget() && QApplication::focusWidget()->window() == lancamento;
                }));
                ASSERT_EQ(QApplication::focusWidget(), lancamento->EdtHistorico());
                janelas::TLancaCaixa::DataGuardada().clear();
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0002"));
                if (caso.comData) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    assentar();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    assentar();
                    EXPECT_EQ(QApplication::focusWidget(), lancamento->EdtData());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
                    for (const QChar c : QStringLiteral("1005") + ano) {
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                        assentar();
                    }
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    assentar();
                }
                // Alt+S marca "&Saída" (o clique animado do botão vem depois de um instante);
                // o Tab deixa o grupo " Tipo " e leva o foco ao valor da saída.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([lancamento] { return lancamento->RbSaida()->isChecked(); }));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                assentar();
                EXPECT_EQ(QApplication::focusWidget(), lancamento->EdtSaida());
                for (const char c : {'2', '5'}) {
                    QTest::keyClick(QApplication::focusWidget(), c);
                    assentar();
                }
                usuario.clearRequests();
                if (caso.esc)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    lancamento->close();
                assentar();
                mensagens = usuario.texts();
                ficou = lancamento->isVisible();
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
            assentar();
            gravadasNoCaixa = gravadas(caixa) - antes;
        });
        acao(u"Lanamentos4Click")->trigger();
        ASSERT_TRUE(viu) << semResposta().toStdString();
        EXPECT_EQ(mensagens, caso.mensagens);
        EXPECT_EQ(ficou, caso.fica);
        EXPECT_EQ(gravadasNoCaixa, caso.gravadasDepois);
    }
}

// Livro Reg. Entradas: Ctrl+Del na lista pergunta "Confirma a exclusão destes dados ?"
// sempre; com "Confirma exclusão" marcada, também "Excluir registro?". "Excluir todos os
// lançamentos" abre a pergunta no Cancelar: o Enter não apaga o livro.
TEST_F(SaidaRegistroFiscalTest, ExclusaoNasEntradasSemprePerguntaEOEnterNaoApagaTudo)
{
    bool viu = false;
    QStringList desmarcada, marcada;
    int depoisDoCtrlDel = -1, depoisDoEnter = -1;
    naJanela([&](QWidget *w) {
        auto *livros = dynamic_cast<janelas::TLivros *>(w);
        ASSERT_NE(livros, nullptr) << w->metaObject()->className();
        viu = true;
        auto guarda = ativarEFecharAoSair(livros);
        platform::db::Table &entradas = dados->dm2().Entradas;
        for (const char *nota : {"000001", "000002", "000003"}) {
            ASSERT_TRUE(entradas.append().ok());
            entradas.field(campos::Dia_Mes).setAsString(QStringLiteral("01/02"));
            entradas.field(campos::Nota).setAsString(QString::fromLatin1(nota));
            ASSERT_TRUE(entradas.post().ok()) << entradas.lastError().text().toStdString();
        }
        // "Confirma exclusão" desmarcada pelo teclado (Tab até ela e a barra de espaço).
        ASSERT_TRUE(tabAte(livros->CkBxConfirmaExclusao()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        assentar();
        ASSERT_FALSE(livros->CkBxConfirmaExclusao()->isChecked());
        ASSERT_TRUE(tabAte(livros->DBGrid1()));
        usuario.clearRequests();
        usuario.press(Button::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
        assentar();
        desmarcada = usuario.texts();
        depoisDoCtrlDel = gravadas(entradas);
        // Marcada: as duas perguntas; o Não da segunda não exclui.
        ASSERT_TRUE(tabAte(livros->CkBxConfirmaExclusao()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        assentar();
        ASSERT_TRUE(tabAte(livros->DBGrid1()));
        usuario.clearRequests();
        usuario.press(Button::Yes).press(Button::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
        assentar();
        marcada = usuario.texts();
        // "Excluir todos os lançamentos" respondido com o Enter.
        QAction *todos = nullptr;
        for (QAction *a : livros->findChildren<QAction *>())
            if (a->text().remove(u'&') == QStringLiteral("Excluir todos os lançamentos"))
                todos = a;
        ASSERT_NE(todos, nullptr);
        usuario.clearRequests();
        usuario.pressEnter();
        todos->trigger();
        assentar();
        depoisDoEnter = gravadas(entradas);
    });
    acao(u"Lanamentos1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_EQ(desmarcada, QStringList{QStringLiteral("Confirma a exclusão destes dados ?")});
    EXPECT_EQ(depoisDoCtrlDel, 2);
    EXPECT_EQ(marcada, (QStringList{QStringLiteral("Confirma a exclusão destes dados ?"), QStringLiteral("Excluir registro?")}));
    EXPECT_EQ(depoisDoEnter, 2) << "o Enter na pergunta não apaga o livro";
}

// Cada janela dos menus, aberta pelo próprio item numa empresa com tabelas: na
// primeira grade editável (ou no primeiro campo) alcançada pelo Tab, um valor digitado
// e deixado pela seta, PgDn, Ctrl+End, Enter e Esc na grade, Esc fora dela e pelo
// evento de fechamento (Alt+F4, a barra de título) nunca some em silêncio: vem a
// pergunta, ou é gravado, ou fica na linha, ou a janela declara que aquela saída
// cancela.
TEST_F(SaidaRegistroFiscalTest, NenhumaJanelaDosMenusPerdeOValorDigitadoEmSilencio)
{
    const shell::ArvoreMenu &arvore = principal->arvore();
    const std::vector<int> itens = itensDeJanelasDoMenu();
    ASSERT_GT(itens.size(), 50u);

    QStringList varridas, faltas;
    for (int no : itens) {
        const QString destino = arvore.nos()[static_cast<size_t>(no)].comando.destino;
        QAction *a = principal->acao(no);
        if (!a)
            continue;
        // Cada janela é varrida e fechada ali mesmo; uma janela aberta de dentro da
        // varredura (uma pergunta que não é caixa de mensagem) também.
        surveyDialogs([&] { a->trigger(); },
                      [&](QDialog *janela) {
                          QPointer<QDialog> atual = janela;
                          if (qobject_cast<janelas::TPesquisaEmpresa *>(janela)) {
                              janela->accept();
                              return;
                          }
                          bool varrida = false;
                          const QStringList f = leavesurvey::surveyLeaving(janela, usuario, varrida);
                          if (varrida)
                              varridas << destino;
                          for (const QString &x : f)
                              faltas << destino + u'>' + x;
                          if (atual && atual->isVisible())
                              atual->QDialog::done(QDialog::Rejected);
                      },
                      [](QDialog *) {});
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_GT(varridas.size(), 10) << varridas.join(u' ').toStdString();
}

} // namespace
