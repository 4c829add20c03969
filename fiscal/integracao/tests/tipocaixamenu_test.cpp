// O foco depois de escolher uma opção, pelo menu: no lançamento do livro caixa o tipo
// escolhido (clique ou Alt+letra) libera o seu valor e o Tab que deixa o grupo " Tipo "
// leva a ele.
#include "programafiscalteste.h"
#include "fiscal/caixa/janelas/janelalivrocaixa.h"
#include "fiscal/caixa/janelas/lancacaixa.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace fiscal;

namespace {

class TipoCaixaMenuTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    static void assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        assentar();
    }
    void dataEmBrancoNaoSaiEDizOExercicio(bool cursorSobreFechar);
    /// Livro Caixa › Lançamento (Ctrl+Ins) pelo menu: o histórico 0002 digitado e o foco na
    /// "Data"; `passos` segue na janela do lançamento e `depois`, com ela fechada, no livro.
    void lancamentoPeloMenu(bool &viu, const std::function<void(janelas::TLancaCaixa *)> &passos,
                            const std::function<void(platform::db::Table &)> &depois)
    {
        naJanela([&](QWidget *w) {
            auto *livro = dynamic_cast<janelas::TLivroCaixa *>(w);
            ASSERT_NE(livro, nullptr) << w->metaObject()->className();
            auto guarda = ativarEFecharAoSair(livro);
            whenModalShows([&](QWidget *l) {
                auto *lancamento = dynamic_cast<janelas::TLancaCaixa *>(l);
                ASSERT_NE(lancamento, nullptr) << l->metaObject()->className();
                viu = true;
                auto guardaLancamento = ativarEFecharAoSair(lancamento);
                ASSERT_TRUE(QTest::qWaitFor([lancamento] {
                    return QApplication::focusWidget() && QApplication::focusWidget()->window() == lancamento;
                }));
                janelas::TLancaCaixa::DataGuardada().clear();
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0002"));
                tecla(Qt::Key_Tab);
                tecla(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), lancamento->EdtData());
                passos(lancamento);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
            assentar();
            depois(dados->dm2().Caixa);
        });
        acao(u"Lanamentos4Click")->trigger();
        ASSERT_TRUE(viu) << semResposta().toStdString();
    }
};

// Livro Caixa › Lançamento (Ctrl+Ins): o histórico, a data, o tipo escolhido pelo clique
// ou pela letra, Tab e o valor digitado; "&OK" grava a linha com o valor no tipo.
TEST_F(TipoCaixaMenuTest, TabQueDeixaOTipoLevaAoSeuValor)
{
    struct Caso {
        const char *nome;
        bool clique;  // senão Alt+letra
        bool saida;
        const char *valor;
        const char *esperado;  // "E|Entrada|Saída" gravados
    };
    const Caso casos[] = {
        {"clique em Saída", true, true, "25", "S|0|25"},
        {"Alt+E", false, false, "36", "E|36|0"},
        {"Alt+S", false, true, "47", "S|0|47"},
    };
    const QString ano = principal->estado().ExercicioAtual;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        bool viu = false;
        bool focoNoValor = false;
        QString focoDepoisDoTab;
        QString gravado;
        lancamentoPeloMenu(
            viu,
            [&](janelas::TLancaCaixa *lancamento) {
                tecla(Qt::Key_Home);
                for (const QChar c : QStringLiteral("1005") + ano)
                    tecla(Qt::Key(c.toLatin1()));
                tecla(Qt::Key_Tab);
                QRadioButton *tipo = caso.saida ? lancamento->RbSaida() : lancamento->RbEntrada();
                if (caso.clique) {
                    QTest::mouseClick(tipo, Qt::LeftButton, {}, QPoint(8, tipo->height() / 2));
                    assentar();
                } else {
                    tecla(caso.saida ? Qt::Key_S : Qt::Key_E, Qt::AltModifier);
                    // O clique animado do botão vem um instante depois.
                    QTest::qWaitFor([tipo] { return tipo->hasFocus() && tipo->isChecked(); }, 1000);
                }
                EXPECT_TRUE(tipo->isChecked());
                tecla(Qt::Key_Tab);
                QWidget *foco = QApplication::focusWidget();
                focoNoValor = foco == (caso.saida ? static_cast<QWidget *>(lancamento->EdtSaida())
                                                  : static_cast<QWidget *>(lancamento->EdtEntrada()));
                focoDepoisDoTab = foco ? foco->objectName() + u' ' + QString::fromLatin1(foco->metaObject()->className())
                                       : QStringLiteral("nada");
                for (const char c : std::string(caso.valor))
                    tecla(Qt::Key(c));
                usuario.clearRequests();
                tecla(Qt::Key_O, Qt::AltModifier);
                QTest::qWaitFor([lancamento] { return !lancamento->isVisible(); }, 2000);
            },
            [&](platform::db::Table &caixa) {
                // A linha gravada com o valor deste caso, lida de novo do disco.
                platform::db::Table lida(&sessao);
                lida.setDatabaseName(caixa.databaseName());
                lida.setTableName(caixa.tableName());
                ASSERT_TRUE(lida.open().ok());
                const double valor = QByteArray(caso.valor).toDouble();
                for (bool ok = lida.first().ok() && !lida.isEmpty(); ok && !lida.eof(); ok = lida.next().ok()) {
                    const double entrada = lida.field(campos::Entrada).asCurrency().toDouble();
                    const double saida = lida.field(campos::Saida).asCurrency().toDouble();
                    if (entrada == valor || saida == valor)
                        gravado = lida.field(campos::Entrada_Saida).asString() + u'|' + QString::number(entrada) + u'|'
                            + QString::number(saida);
                }
            });
        EXPECT_TRUE(focoNoValor) << "o Tab leva ao valor do tipo; foi para " << focoDepoisDoTab.toStdString();
        EXPECT_EQ(gravado, QString::fromLatin1(caso.esperado)) << usuario.texts().join(u'|').toStdString();
    }
}

// Livro Caixa › Lançamento (Ctrl+Ins): o Tab que deixa a "Data" em branco diz que a data é
// de outro exercício, e o foco fica nela a cada Tab; Esc abandona a linha sem mensagem e
// sem gravar nada.
TEST_F(TipoCaixaMenuTest, DataEmBrancoNaoSaiEDizOExercicio)
{
    // Também com o cursor parado sobre "&Fechar" (de uma abertura anterior fechada pelo
    // clique nele, a janela nova abre no mesmo lugar): só o clique dispensa a conferência.
    for (const bool cursorSobreFechar : {false, true}) {
        SCOPED_TRACE(cursorSobreFechar ? "cursor sobre Fechar" : "cursor fora");
        dataEmBrancoNaoSaiEDizOExercicio(cursorSobreFechar);
    }
}

void TipoCaixaMenuTest::dataEmBrancoNaoSaiEDizOExercicio(bool cursorSobreFechar)
{
    const QString mensagem = QStringLiteral("A data informada é de um exercício diferente do atual.");
    bool viu = false;
    QStringList mensagensPorTab;
    QStringList focoPorTab;
    bool fechou = false;
    QStringList mensagensDoEsc;
    qint64 linhasGravadas = -1;
    lancamentoPeloMenu(
        viu,
        [&](janelas::TLancaCaixa *lancamento) {
            lancamento->BttnFechar()->setAttribute(Qt::WA_UnderMouse, cursorSobreFechar);
            for (int i = 0; i < 2; ++i) {
                usuario.clearRequests();
                tecla(Qt::Key_Tab);
                mensagensPorTab << usuario.texts().join(u'|');
                focoPorTab << (QApplication::focusWidget() == lancamento->EdtData() ? QStringLiteral("data")
                                                                                     : QStringLiteral("outro"));
            }
            usuario.clearRequests();
            tecla(Qt::Key_Escape);
            fechou = QTest::qWaitFor([lancamento] { return !lancamento->isVisible(); }, 2000);
            mensagensDoEsc = usuario.texts();
        },
        [&](platform::db::Table &caixa) { linhasGravadas = gravadas(caixa); });
    EXPECT_EQ(mensagensPorTab, (QStringList{mensagem, mensagem}));
    EXPECT_EQ(focoPorTab, (QStringList{QStringLiteral("data"), QStringLiteral("data")}));
    EXPECT_TRUE(fechou) << "Esc fecha o lançamento";
    EXPECT_TRUE(mensagensDoEsc.isEmpty()) << "Esc abandona a linha sem conferir a data: "
                                          << mensagensDoEsc.join(u'|').toStdString();
    EXPECT_EQ(linhasGravadas, 0);
}

// A data de outro exercício, digitada por último e nunca deixada (o "&OK" pelo Alt+O
// não tira o foco dela), com o valor já digitado: a mensagem do exercício, a janela
// fica e nada é gravado.
TEST_F(TipoCaixaMenuTest, DataDeOutroExercicioNaoSeGravaPeloOk)
{
    const QString mensagem = QStringLiteral("A data informada é de um exercício diferente do atual.");
    const QString ano = principal->estado().ExercicioAtual;
    const QString outroAno = QString::number(ano.toInt() + 1);
    bool viu = false;
    QStringList mensagensDoOk;
    qint64 linhasGravadas = -1;
    lancamentoPeloMenu(
        viu,
        [&](janelas::TLancaCaixa *lancamento) {
            tecla(Qt::Key_Home);
            for (const QChar c : QStringLiteral("1005") + ano)
                tecla(Qt::Key(c.toLatin1()));
            tecla(Qt::Key_Tab);
            tecla(Qt::Key_E, Qt::AltModifier);  // "Entrada"
            QTest::qWaitFor([lancamento] { return lancamento->RbEntrada()->isChecked(); }, 1000);
            tecla(Qt::Key_Tab);
            for (const char c : std::string("20"))
                tecla(Qt::Key(c));
            // De volta à data pelo mouse; o ano trocado pelo de outro exercício.
            QTest::mouseClick(lancamento->EdtData(), Qt::LeftButton);
            assentar();
            tecla(Qt::Key_End);
            for (int i = 0; i < 4; ++i)
                tecla(Qt::Key_Backspace);
            for (const QChar c : outroAno)
                tecla(Qt::Key(c.toLatin1()));
            usuario.clearRequests();
            tecla(Qt::Key_O, Qt::AltModifier);
            QTest::qWaitFor([lancamento] { return !lancamento->isVisible(); }, 500);
            mensagensDoOk = usuario.texts();
            if (lancamento->isVisible()) {
                tecla(Qt::Key_Escape);
                QTest::qWaitFor([lancamento] { return !lancamento->isVisible(); }, 2000);
            }
        },
        [&](platform::db::Table &caixa) { linhasGravadas = gravadas(caixa); });
    EXPECT_TRUE(mensagensDoOk.contains(mensagem)) << mensagensDoOk.join(u'|').toStdString();
    EXPECT_EQ(linhasGravadas, 0);
}

} // namespace
