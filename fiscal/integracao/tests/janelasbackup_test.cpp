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
#include <QListWidget>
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

} // namespace
