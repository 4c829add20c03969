// Para os testes que dirigem as janelas do diário pelo teclado: a próxima janela modal
// de uma classe (que não precisa declarar Q_OBJECT), dirigida de dentro do laço dela, e
// as teclas que o usuário digita nelas.
#pragma once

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

/// Alt+`tecla` na janela; o atalho de um botão aperta-o e solta-o um instante depois.
inline void alt(QWidget *janela, Qt::Key tecla)
{
    QTest::keyClick(janela, tecla, Qt::AltModifier);
    QTest::qWait(150);
}

/// A janela de baixo volta a ser a ativa quando a de cima fecha (fora da tela isso
/// não acontece sozinho).
inline void reativar(QWidget *janela)
{
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
}

/// Roda `acao` na próxima janela modal da classe `T` que aparecer, de dentro do laço dela;
/// a janela que `acao` deixou aberta é fechada (e conta como falha).
template <class T>
void QuandoAbrir(std::function<void(T &)> acao)
{
    auto tentativas = std::make_shared<int>(0);
    auto sondar = std::make_shared<std::function<void()>>();
    *sondar = [acao, tentativas, sondar] {
        if (auto *janela = dynamic_cast<T *>(QApplication::activeModalWidget()); janela && janela->isVisible()) {
            // Uma janela modal sobre outra conta como ativa para o Qt (QWindow::isActive)
            // enquanto a de baixo está: espera-se que ela tenha o foco da aplicação.
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }))
                << "a janela não ficou com o foco: " << janela->windowTitle().toStdString();
            QPointer<QDialog> dialogo = dynamic_cast<QDialog *>(janela);
            acao(*janela);
            // Uma janela que os passos não fecharam (um passo falhou) não prende o teste.
            if (dialogo && dialogo->isVisible()) {
                ADD_FAILURE() << "a janela ficou aberta: " << dialogo->windowTitle().toStdString();
                dialogo->done(QDialog::Rejected);
            }
            *sondar = nullptr;
            return;
        }
        if (++*tentativas < 500) {
            auto denovo = *sondar;
            QTimer::singleShot(10, [denovo] { denovo(); });
        } else {
            QWidget *aberta = QApplication::activeModalWidget();
            ADD_FAILURE() << "a janela esperada não abriu; aberta: "
                          << (aberta ? aberta->windowTitle().toStdString() : std::string("nenhuma"))
                          << "; foco: "
                          << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nenhum");
            // Não deixa o teste preso na janela que ficou aberta.
            if (auto *d = qobject_cast<QDialog *>(aberta))
                d->done(QDialog::Rejected);
        }
    };
    QTimer::singleShot(0, [p = *sondar] { p(); });
}

} // namespace fiscal::janelas::testes
