// Sair de uma linha ou de uma janela com algo digitado, no programa fiscal: cada
// tecla que deixa a linha do CCA pergunta antes de gravar; Ctrl+Tab com a célula
// aberta sai da grade sem trocar de linha; uma linha nova em branco não é gravada; o
// valor do título ainda no controle vale para o fechamento. E a varredura: em cada
// janela dos menus com uma grade editável, um valor digitado e deixado por cada tecla
// ou pelo fechamento nunca some em silêncio.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/shell/arvoremenu.h"
#include "fiscal/titulos/janelas/contas.h"
#include "fiscal/titulos/titulos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/leavesurvey.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace fiscal;
using platform::ui::Button;

namespace {

const QString kGravacao = QStringLiteral("Confirma a gravação destes dados ?");

class SaidaRegistroFiscalTest : public testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "SETE COMERCIO LTDA"));
    }

    /// Quantas linhas a tabela aberta `t` tem gravadas, lidas de novo do disco.
    int gravadas(const platform::db::Table &t)
    {
        platform::db::Table outra(&sessao);
        outra.setDatabaseName(t.databaseName());
        outra.setTableName(t.tableName());
        if (!outra.open().ok())
            return -1;
        return outra.recordCount();
    }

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

// Cada janela dos menus, aberta pelo próprio item numa empresa com tabelas: na
// primeira grade editável (ou no primeiro campo) alcançada pelo Tab, um valor digitado
// e deixado pela seta, PgDn, Ctrl+End, Esc (fora da grade) e pelo fechamento nunca some
// em silêncio: vem a pergunta, ou é gravado, ou fica na linha, ou a janela declara que
// sair cancela.
TEST_F(SaidaRegistroFiscalTest, NenhumaJanelaDosMenusPerdeOValorDigitadoEmSilencio)
{
    const shell::ArvoreMenu &arvore = principal->arvore();
    std::set<QString> vistos;
    std::vector<int> itens;
    for (int no = 0; no < static_cast<int>(arvore.nos().size()); ++no) {
        const QString &destino = arvore.nos()[static_cast<size_t>(no)].comando.destino;
        if (destino.startsWith(u'T') && principal->destinoRegistrado(destino) && vistos.insert(destino).second)
            itens.push_back(no);
    }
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
