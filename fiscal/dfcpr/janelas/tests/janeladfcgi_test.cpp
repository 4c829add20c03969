// A janela da DFC/GI: a escolha da GI troca o tipo e apaga o modelo, o arquivo é
// gravado com a pasta lembrada, e o período digitado fica para a próxima vez.
#include "fiscal/dfcpr/janelas/janeladfcgi.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::dfcpr::janelas {
namespace {

class JanelaDfcGiTest : public testing::Test {
protected:
    ServicosDfcGi servicos()
    {
        ServicosDfcGi s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.exercicio = QStringLiteral("2010");
        s.lerConfiguracao = [this](const QString &chave, const QString &padrao) { return config.value(chave, padrao); };
        s.gravarConfiguracao = [this](const QString &chave, const QString &valor) { config[chave] = valor; };
        s.crcContador = [] { return QStringLiteral("PR-1"); };
        s.salvarComo = [this](QWidget *, const QString &) -> std::optional<QString> {
            return pasta.filePath(QStringLiteral("DFC_GI.txt"));
        };
        s.exportar = [this](const PedidoDfcGi &p) -> platform::Result<ArquivoDfcGi> {
            pedidos.push_back(p);
            return MontarDfcGi(p, {}, {}, {}, {});
        };
        return s;
    }

    QTemporaryDir pasta;
    platform::ui::ScriptedDialogs dialogos;
    QMap<QString, QString> config;
    std::vector<PedidoDfcGi> pedidos;
};

TEST_F(JanelaDfcGiTest, GiComModeloEmBrancoGravadaComAPastaLembrada)
{
    {
        TExportaDFC_GI_PR janela(nullptr, servicos());
        EXPECT_EQ(janela.EditDataFinal->text(), QStringLiteral("31/01/2010"));
        janela.RdBttnExportarGI->click();
        EXPECT_EQ(janela.CmbBxTipoDocumento->currentText(), QStringLiteral("31 - GI Normal"));
        janela.EditDataFinal->setText(QStringLiteral("28/02/2010"));
        dialogos.press(platform::ui::Button::Ok);
        EXPECT_TRUE(janela.ButtonExportarClick());
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].tipoDocumento, 31);
        EXPECT_EQ(pedidos[0].modelo, QChar(u' '));
        EXPECT_EQ(pedidos[0].crcContador, QStringLiteral("PR-1"));
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Arquivo gerado.")});
        EXPECT_EQ(config.value(QStringLiteral("DirPR_DFC_GI")), pasta.path());
    }
    EXPECT_EQ(config.value(QStringLiteral("DataFinal_DFC_GI_PR")), QStringLiteral("28/02/2010"));
    QFile f(pasta.filePath(QStringLiteral("DFC_GI.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("131"));
}

TEST_F(JanelaDfcGiTest, DataForaDoExercicioNaoExporta)
{
    TExportaDFC_GI_PR janela(nullptr, servicos());
    janela.EditDataInicial->setText(QStringLiteral("01/12/2009"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.ButtonExportarClick());
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Data inicial pertence a exercício diferente.")});
}

} // namespace
} // namespace fiscal::dfcpr::janelas
