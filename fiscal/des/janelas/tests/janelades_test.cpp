// A janela da DES: a data inválida não exporta, o arquivo é gravado onde o usuário
// pediu, e as mensagens vão para a área de transferência também quando o usuário
// desiste de gravar.
#include "fiscal/des/janelas/janelades.h"

#include "platform/errors/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::des::janelas {
namespace {

class JanelaDesTest : public testing::Test {
protected:
    ServicosDes servicos()
    {
        ServicosDes s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.exercicio = QStringLiteral("2010");
        s.lerConfiguracao = [this](const QString &chave, const QString &padrao) { return config.value(chave, padrao); };
        s.gravarConfiguracao = [this](const QString &chave, const QString &valor) { config[chave] = valor; };
        s.salvarComo = [this](QWidget *, const QString &) -> std::optional<QString> {
            if (cancelar)
                return std::nullopt;
            return pasta.filePath(QStringLiteral("DES.txt"));
        };
        s.exportar = [this](const PeriodoDes &p) -> platform::Result<ArquivoDes> {
            periodos << p.inicio.toString(u"dd/MM/yyyy") + u'-' + p.fim.toString(u"dd/MM/yyyy");
            return MontarDes(EmpresaDes{QStringLiteral("0001"), QString()}, {}, {});
        };
        return s;
    }

    QTemporaryDir pasta;
    platform::ui::ScriptedDialogs dialogos;
    QMap<QString, QString> config;
    QStringList periodos;
    bool cancelar = false;
};

TEST_F(JanelaDesTest, PropoeOExercicioEGravaOArquivoComAsMensagensCopiadas)
{
    TExportaDES janela(nullptr, servicos());
    EXPECT_EQ(janela.EditDataInicial->text(), QStringLiteral("01/01/2010"));
    EXPECT_EQ(janela.EditDataFinal->text(), QStringLiteral("31/12/2010"));
    janela.EditDataFinal->setText(QStringLiteral("31/01/2010"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_TRUE(janela.ButtonExportarClick());
    EXPECT_EQ(periodos, QStringList{QStringLiteral("01/01/2010-31/01/2010")});
    QFile f(pasta.filePath(QStringLiteral("DES.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("H00000000000100\r\n"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Inscrição municipal do contribuinte não informada.\r\n"));
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].startsWith(u"Os erros foram listados na área de transferência."));
    EXPECT_EQ(config.value(QStringLiteral("DataFinalDES")), QStringLiteral("31/01/2010"));
    EXPECT_EQ(config.value(QStringLiteral("DirDES")), pasta.path());
}

TEST_F(JanelaDesTest, DataInvalidaNaoExportaECancelarAindaMostraAsMensagens)
{
    TExportaDES janela(nullptr, servicos());
    janela.EditDataInicial->setText(QStringLiteral("31/02/2010"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.ButtonExportarClick());
    EXPECT_TRUE(periodos.isEmpty());
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Data Inicial inválida!"));

    janela.EditDataInicial->setText(QStringLiteral("01/01/2010"));
    cancelar = true;
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.ButtonExportarClick());
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("DES.txt"))));
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_TRUE(dialogos.texts()[1].startsWith(u"Os erros foram listados"));
}

TEST_F(JanelaDesTest, CancelamentoNaLeituraNaoMostraErro)
{
    ServicosDes s = servicos();
    s.exportar = [](const PeriodoDes &) -> platform::Result<ArquivoDes> { return platform::ui::silentAbort(); };
    TExportaDES janela(nullptr, std::move(s));
    EXPECT_FALSE(janela.ButtonExportarClick());
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
}

} // namespace
} // namespace fiscal::des::janelas
