// A janela da importação, sem mostrar nada na tela: tudo marcado ao abrir e o botão
// desligado depois de um fim antes da hora.
#include "fiscal/importacao/janelas/frmimportarvorngestao.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/settings/paths.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

TEST(FrmImportarVornGestaoTest, MarcadosAoAbrirEBotaoDesligadoAoCancelar)
{
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    common::testes::InteracaoGravada ui;
    fiscal::janelas::TFrmImportarVornGestao janela({}, ui);
    EXPECT_TRUE(janela.CkBxEntradas()->isChecked());
    EXPECT_TRUE(janela.CkBxSaidas()->isChecked());
    EXPECT_TRUE(janela.CkBxECF()->isChecked());
    ui.cancelar();
    janela.BttnImpt()->click();
    EXPECT_FALSE(janela.BttnImpt()->isEnabled());
    // O diálogo propõe o arquivo do Vorn Gestão na pasta do drive C:.
    ASSERT_EQ(ui.chamadas().size(), 1u);
    EXPECT_EQ(ui.chamadas()[0].titulo, QStringLiteral("Restauração de backup"));
    EXPECT_TRUE(ui.chamadas()[0].proposta.endsWith(QStringLiteral("/VERereda.001")))
        << ui.chamadas()[0].proposta.toStdString();
    platform::settings::Paths::setRoot({});
}

} // namespace
