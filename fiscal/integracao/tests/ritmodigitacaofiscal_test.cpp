// Digitar no ritmo de uma pessoa (o laço de eventos corre entre as teclas) em cada
// janela dos menus do programa fiscal, aberta pelo próprio item numa empresa com
// tabelas: o que se digita no campo que tem o cursor ao abrir fica inteiro nele.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/shell/arvoremenu.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/typingsurvey.h"

#include <QAction>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>


using namespace fiscal;

namespace {

class RitmoDigitacaoFiscalTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
};

// Cada janela dos menus: quatro algarismos digitados no ritmo de uma pessoa no campo
// que tem o cursor ao abrir ficam todos nele, e o cursor não sai dele.
TEST_F(RitmoDigitacaoFiscalTest, CadaJanelaDosMenusGuardaOQueSeDigitaNoCampoDoCursor)
{
    const shell::ArvoreMenu &arvore = principal->arvore();
    const std::vector<int> itens = itensDeJanelasDoMenu();
    ASSERT_GT(itens.size(), 50u);

    QStringList digitadas, faltas;
    for (int no : itens) {
        const QString destino = arvore.nos()[static_cast<size_t>(no)].comando.destino;
        QAction *a = principal->acao(no);
        if (!a)
            continue;
        surveyDialogs([&] { a->trigger(); },
                      [&](QDialog *janela) {
                          QPointer<QDialog> atual = janela;
                          if (qobject_cast<janelas::TPesquisaEmpresa *>(janela)) {
                              janela->accept();
                              return;
                          }
                          bool digitada = false;
                          const QString f = typingsurvey::surveyTyping(janela, QStringLiteral("1357"), digitada);
                          if (digitada)
                              digitadas << destino;
                          if (!f.isEmpty())
                              faltas << destino + u'>' + f;
                          if (atual && atual->isVisible())
                              atual->QDialog::done(QDialog::Rejected);
                      },
                      [](QDialog *) {});
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_GT(digitadas.size(), 10) << digitadas.join(u' ').toStdString();
}

} // namespace
