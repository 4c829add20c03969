// O diálogo da GIA: o valor da UFESP conferido, a falha sem arquivo e o arquivo
// gravado onde o usuário pediu.
#include "fiscal/declaracoes/janelas/janelagia.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::declaracoes::janelas {
namespace {

class JanelaGiaTest : public testing::Test {
protected:
    ServicosGia servicosGia()
    {
        ServicosGia s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.exercicio = QStringLiteral("2010");
        s.salvarComo = [this](QWidget *, const QString &nome) -> std::optional<QString> { return pasta.filePath(nome); };
        s.exportar = [this](const QString &codigo, bool subsequentes, const OpcoesGia &o) -> platform::Result<ArquivoGia> {
            pedidos << codigo + (subsequentes ? QStringLiteral("+") : QString());
            ultimas = o;
            if (semEmpresa)
                return MontarGia({}, o);
            return ArquivoGia{QByteArray("registro\r\n"), 1, {}};
        };
        return s;
    }

    QTemporaryDir pasta;
    platform::ui::ScriptedDialogs dialogos;
    QStringList pedidos;
    OpcoesGia ultimas;
    bool semEmpresa = false;
};

TEST_F(JanelaGiaTest, ValorDaUfespLidoComoValorEArquivoGravado)
{
    TDadosGIA janela(nullptr, servicosGia());
    janela.DateTimePicker1->setDate(QDate(2010, 3, 1));
    janela.DateTimePicker2->setDate(QDate(2010, 3, 31));
    janela.Edit1->setText(QStringLiteral("1,5"));
    janela.Check2->setChecked(true);
    EXPECT_TRUE(janela.Exportar());
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("0001+")});
    EXPECT_EQ(ultimas.valorUfesp, Currency::fromRaw(15000));
    QFile f(pasta.filePath(QStringLiteral("GIA.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("registro\r\n"));
}

TEST_F(JanelaGiaTest, DataForaDoExercicioENenhumaEmpresaNaoGravam)
{
    TDadosGIA janela(nullptr, servicosGia());
    janela.DateTimePicker1->setDate(QDate(2009, 12, 1));
    janela.DateTimePicker2->setDate(QDate(2010, 1, 31));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.Exportar());
    EXPECT_TRUE(pedidos.isEmpty());
    janela.DateTimePicker1->setDate(QDate(2010, 1, 1));
    semEmpresa = true;
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.Exportar());
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Data inicial pertence a exercício diferente."));
    EXPECT_TRUE(dialogos.texts()[1].contains(QStringLiteral("Nenhuma empresa a exportar")));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("GIA.TXT"))));
}

} // namespace
} // namespace fiscal::declaracoes::janelas
