// A exportação da GIA: o diálogo confere o pedido (o valor da UFESP lido como valor,
// a data fora do exercício recusada) e troca a empresa pela pesquisa; a janela da
// exportação mostra a empresa sendo lida e o andamento, grava onde o usuário pediu,
// vira "&Fechar" e, numa falha, não grava e segue "&Iniciar".
#include "fiscal/declaracoes/janelas/janelagia.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fiscal::declaracoes::janelas {
namespace {

class JanelaGiaTest : public testing::Test {
protected:
    ServicosGia servicosGia()
    {
        ServicosGia s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.razaoSocial = QStringLiteral("ALFA LTDA");
        s.exercicio = QStringLiteral("2010");
        s.salvarComo = [this](QWidget *, const QString &nome) -> std::optional<QString> { return pasta.filePath(nome); };
        s.pesquisarEmpresa = [this](QWidget *) {
            ++pesquisas;
            return true;
        };
        s.empresaAtual = [](ServicosGia &x) {
            x.codigoEmpresa = QStringLiteral("0002");
            x.razaoSocial = QStringLiteral("BETA SA");
        };
        s.exportar = [this](const QString &codigo, bool subsequentes, const OpcoesGia &o,
                            const ServicosGia::Andamento &andamento) -> platform::Result<ArquivoGia> {
            pedidos << codigo + (subsequentes ? QStringLiteral("+") : QString());
            ultimas = o;
            if (semEmpresa)
                return MontarGia({}, o);
            if (andamento) {
                andamento(codigo, QStringLiteral("ALFA LTDA"), 0, 2);
                andamento(QStringLiteral("0003"), QStringLiteral("GAMA ME"), 1, 2);
            }
            vistaNaLinha = linha ? linha() : QString();
            return ArquivoGia{QByteArray("registro\r\n"), 2, {}};
        };
        return s;
    }

    QTemporaryDir pasta;
    platform::ui::ScriptedDialogs dialogos;
    QStringList pedidos;
    OpcoesGia ultimas;
    bool semEmpresa = false;
    int pesquisas = 0;
    std::function<QString()> linha;
    QString vistaNaLinha;
};

TEST_F(JanelaGiaTest, ValorDaUfespLidoComoValorEArquivoGravadoPelaJanelaDaExportacao)
{
    ServicosGia s = servicosGia();
    TDadosGIA dados(nullptr, s);
    dados.DateTimePicker1->setDate(QDate(2010, 3, 1));
    dados.DateTimePicker2->setDate(QDate(2010, 3, 31));
    dados.Edit1->setText(QStringLiteral("1,5"));
    const auto opcoes = dados.Conferir();
    ASSERT_TRUE(opcoes);
    EXPECT_EQ(opcoes->valorUfesp, Currency::fromRaw(15000));

    TApuraGIA apuracao(nullptr, s, true, *opcoes);
    EXPECT_EQ(apuracao.windowTitle(), QStringLiteral("Vorn  -  Escrita Fiscal"));
    EXPECT_EQ(apuracao.BitBtn1->text(), QStringLiteral("&Iniciar"));
    EXPECT_TRUE(apuracao.BitBtn1->isDefault());
    EXPECT_EQ(apuracao.NeatoMeter1->maximum(), 200);
    EXPECT_EQ(apuracao.DBText2->text() + u' ' + apuracao.DBText1->text(), QStringLiteral("0001 ALFA LTDA"));
    linha = [&apuracao] {
        return apuracao.DBText2->text() + u' ' + apuracao.DBText1->text() + u' '
            + QString::number(apuracao.NeatoMeter1->value());
    };
    EXPECT_TRUE(apuracao.BitBtn1Click());
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("0001+")});
    // A linha da empresa acompanha a exportação: a segunda das duas, na metade.
    EXPECT_EQ(vistaNaLinha, QStringLiteral("0003 GAMA ME 100"));
    EXPECT_EQ(apuracao.NeatoMeter1->value(), 200);
    EXPECT_EQ(apuracao.BitBtn1->text(), QStringLiteral("&Fechar"));
    QFile f(pasta.filePath(QStringLiteral("GIA.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("registro\r\n"));
    // Depois da exportação, o botão só fecha.
    EXPECT_TRUE(apuracao.BitBtn1Click());
    EXPECT_EQ(pedidos.size(), 1);
    EXPECT_EQ(apuracao.result(), QDialog::Accepted);
}

TEST_F(JanelaGiaTest, DataForaDoExercicioENenhumaEmpresaNaoGravam)
{
    ServicosGia s = servicosGia();
    TDadosGIA dados(nullptr, s);
    dados.DateTimePicker1->setDate(QDate(2009, 12, 1));
    dados.DateTimePicker2->setDate(QDate(2010, 1, 31));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(dados.Conferir());
    dados.DateTimePicker1->setDate(QDate(2010, 1, 1));
    const auto opcoes = dados.Conferir();
    ASSERT_TRUE(opcoes);
    semEmpresa = true;
    TApuraGIA apuracao(nullptr, s, false, *opcoes);
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(apuracao.BitBtn1Click());
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Data inicial pertence a exercício diferente."));
    EXPECT_TRUE(dialogos.texts()[1].contains(QStringLiteral("Nenhuma empresa a exportar")));
    EXPECT_EQ(apuracao.BitBtn1->text(), QStringLiteral("&Iniciar"));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("GIA.TXT"))));
}

// A empresa troca pela pesquisa: F2 com o foco no código (que Alt+D alcança), um
// clique em "Razão Social" ou no "Có&digo", e o "...".
TEST_F(JanelaGiaTest, PesquisaDaEmpresaPorF2PelosRotulosEPeloBotao)
{
    ServicosGia s = servicosGia();
    TDadosGIA dados(nullptr, s);
    dados.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dados));
    QTest::keyClick(&dados, Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), dados.DBEdit1);
    QTest::keyClick(dados.DBEdit1, Qt::Key_F2);
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(dados.DBEdit1->text() + u' ' + dados.DBEdit2->text(), QStringLiteral("0002 BETA SA"));
    for (const QString &rotulo : {QStringLiteral("Razão Social"), QStringLiteral("Có&digo")}) {
        QLabel *l = nullptr;
        for (QLabel *x : dados.findChildren<QLabel *>())
            if (x->text() == rotulo)
                l = x;
        ASSERT_NE(l, nullptr) << rotulo.toStdString();
        QTest::mouseClick(l, Qt::LeftButton);
    }
    EXPECT_EQ(pesquisas, 3);
    dados.SpeedButton2->click();
    EXPECT_EQ(pesquisas, 4);
    // O código só se lê: digitar não o muda.
    QTest::keyClicks(dados.DBEdit1, QStringLiteral("9"));
    EXPECT_EQ(dados.DBEdit1->text(), QStringLiteral("0002"));
    // A exportação sai da empresa escolhida.
    EXPECT_EQ(s.codigoEmpresa, QStringLiteral("0002"));
    dados.reject();
}

} // namespace
} // namespace fiscal::declaracoes::janelas
