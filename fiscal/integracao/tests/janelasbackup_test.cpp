// A cópia de segurança pelo menu do programa montado: o item "Cópia de &segurança"
// abre a janela de backup com a pasta de dados do programa, e um backup feito por
// ela volta pela restauração de uma tabela só.
#include "fiscal/integracao/janelasbackup.h"
#include "programafiscalteste.h"
#include "fiscal/backup/janelas/frmbkp.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/session.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CopiaPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {};

TEST_F(CopiaPeloMenuTest, ItemDoMenuAbreAJanelaDeBackup)
{
    partir();
    bool viu = false;
    whenModalShows<fiscal::janelas::TFrmBkp>([&](fiscal::janelas::TFrmBkp *janela) {
        viu = true;
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cópia de Segurança (Backup e Restore)"));
        ASSERT_GE(janela->LstBxArqv()->count(), 1);
        EXPECT_TRUE(janela->LstBxArqv()->item(0)->text().startsWith(QStringLiteral("C:\\Jub\\DuroDazu\\Dados")))
            << janela->LstBxArqv()->item(0)->text().toStdString();
        janela->reject();
    });
    principal->acao(principal->arvore().porComando(u"Cpiadesegurana1Click"))->trigger();
    EXPECT_TRUE(viu);
}

// Pelo teclado: "&Restaurar" propõe o backup de nome padrão; na página "&Suporte",
// "&Enviar" sem a conta de e-mail do escritório configurada avisa antes de pedir
// qualquer coisa.
TEST_F(CopiaPeloMenuTest, RestauracaoPropoeOBackupEEnvioSemContaAvisaAntes)
{
    partir();
    bool viu = false;
    whenModalShows<fiscal::janelas::TFrmBkp>([&](fiscal::janelas::TFrmBkp *janela) {
        viu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        usuario.clearRequests();
        // Alt+R é também de "&Reindexar após restauração": a segunda vez leva ao botão.
        for (int i = 0; i < 2 && QApplication::focusWidget() != janela->BttnRstr(); ++i)
            windowtest::pressKey(janela, Qt::Key_R);
        ASSERT_EQ(QApplication::focusWidget(), janela->BttnRstr());
        usuario.press(platform::ui::Button::Cancel);  // a escolha do arquivo a restaurar
        QTest::keyClick(janela->BttnRstr(), Qt::Key_Space);
        QApplication::processEvents();
        windowtest::pressKey(janela, Qt::Key_S);
        usuario.press(platform::ui::Button::Ok);  // o aviso da conta
        windowtest::pressKey(janela, Qt::Key_E);
        janela->reject();
    });
    principal->acao(principal->arvore().porComando(u"Cpiadesegurana1Click"))->trigger();
    ASSERT_TRUE(viu);
    const auto &pedidos = usuario.requests();
    ASSERT_EQ(pedidos.size(), 2u) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Restauração de backup"));
    EXPECT_TRUE(pedidos[0].defaultText.endsWith(QStringLiteral("/VornEscrita.001"))) << pedidos[0].defaultText.toStdString();
    EXPECT_TRUE(pedidos[1].text.startsWith(QStringLiteral("Configure a conta de e-mail"))) << pedidos[1].text.toStdString();
}

} // namespace
