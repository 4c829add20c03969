// Para os testes que dirigem as janelas do diário pelo teclado: a próxima janela modal
// de uma classe (que não precisa declarar Q_OBJECT), dirigida de dentro do laço dela, e
// as teclas que o usuário digita nelas. As esperas são por uma condição, nos limites
// da guarda dos testes de janelas (platform/ui/tests/windowtestguard.h).
#pragma once

#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace fiscal::janelas::testes {

/// Digita `texto` no campo, como o usuário que entra nele e escreve por cima.
inline void digitar(QWidget *campo, const QString &texto)
{
    campo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        e->selectAll();
    QTest::keyClicks(campo, texto);
}

inline void tab(QWidget *campo)
{
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
}

/// Alt+`tecla` na janela; o atalho de um botão aperta-o e solta-o um instante depois:
/// espera-se que ele solte (o que o clique faz, uma janela que ele abre inclusive,
/// roda dentro desta chamada).
inline void alt(QWidget *janela, Qt::Key tecla)
{
    windowtest::pressKey(janela, tecla, Qt::AltModifier);
}

/// A janela de baixo volta a ser a ativa quando a de cima fecha (fora da tela isso
/// não acontece sozinho).
inline void reativar(QWidget *janela)
{
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()))
        << "a janela não voltou a ser a ativa: " << janela->windowTitle().toStdString();
}

/// Roda `acao` na próxima janela modal da classe `T` que aparecer, de dentro do laço dela.
/// Um passo que falha encerra o teste: a janela que `acao` deixou aberta é fechada
/// (e conta como falha), como toda janela modal que se abrir até o fim do teste.
template <class T>
void QuandoAbrir(std::function<void(T &)> acao)
{
    windowtest::poll(
        [acao] {
            auto *janela = dynamic_cast<T *>(QApplication::activeModalWidget());
            if (!janela || !janela->isVisible())
                return false;
            QPointer<QDialog> dialogo = dynamic_cast<QDialog *>(janela);
            // Uma janela modal sobre outra conta como ativa para o Qt (QWindow::isActive)
            // enquanto a de baixo está: espera-se que ela tenha o foco da aplicação.
            janela->activateWindow();
            if (!QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, windowtest::waitLimitMs())) {
                ADD_FAILURE() << "a janela não ficou com o foco: " << janela->windowTitle().toStdString();
                windowtest::abandonTest();
            } else {
                acao(*janela);
            }
            // Uma janela que os passos não fecharam (um passo falhou) não prende o teste.
            if (dialogo && dialogo->isVisible()) {
                ADD_FAILURE() << "a janela ficou aberta: " << dialogo->windowTitle().toStdString();
                dialogo->done(QDialog::Rejected);
                windowtest::abandonTest();
            }
            return true;
        },
        windowtest::waitLimitMs(),
        [] {
            QWidget *aberta = QApplication::activeModalWidget();
            ADD_FAILURE() << "a janela esperada não abriu; aberta: "
                          << (aberta ? aberta->windowTitle().toStdString() : std::string("nenhuma"))
                          << "; foco: "
                          << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nenhum");
            // Não deixa o teste preso na janela que ficou aberta.
            windowtest::abandonTest();
        });
}

} // namespace fiscal::janelas::testes
