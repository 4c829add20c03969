// Os registros pequenos da folha como o usuário os usa: a pesquisa de CBO (texto com
// apóstrofo e minúsculas é só um valor procurado; só as letras de a a z passam a
// maiúsculas; fechar depois de achar escreve o
// código na linha em edição, fechar sem pesquisar não escreve nada), os sindicatos
// (Cancelar devolve o CNPJ vazio) e o calendário ("&Hoje" volta ao mês da abertura).
#include "folha/cadastros/janelas/cadastrosauxiliares.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// A biblioteca de fontes guarda caches até o fim do processo.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::janelas;
namespace cf = folha::campos;

namespace {

class RegistrosPequenosTest : public folha::testes::TabelasFolhaTeste {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char nome[] = "teste";
            static char *argv[] = {nome, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        cbo = tabela("CBO.DB");
        linha(*cbo, {{cf::CoCbo, QStringLiteral("223505")}, {cf::NoCbo, QStringLiteral("ENFERMEIRO")}});
        linha(*cbo, {{cf::CoCbo, QStringLiteral("999999")}, {cf::NoCbo, QStringLiteral("OPERADOR D'AGUA")}});
        socios = tabela("SOCIOS.DB");
        linha(*socios, {{cf::CPF, QStringLiteral("11111111111")}, {cf::Nome_Socio, QStringLiteral("ANA")}});
    }
    std::unique_ptr<platform::db::Table> cbo, socios;
};

TEST_F(RegistrosPequenosTest, PesquisaCBOEscreveOCodigoNaLinhaEmEdicao)
{
    ASSERT_TRUE(socios->edit().ok());
    {
        TPesquisaCBO janela(nullptr, sessao, pasta.path(), [this] { return socios.get(); });
        janela.show();
        QTest::keyClicks(janela.EdtAtividade(), QStringLiteral("d'agua"));
        janela.BttnPesquisar()->click();
        EXPECT_EQ(janela.EdtAtividade()->text(), QStringLiteral("D'AGUA"));
        ASSERT_EQ(janela.QuryCBO().recordCount(), 1);
        janela.BttnFechar()->click();
    }
    EXPECT_EQ(socios->field(cf::NovoCBO).asString(), QStringLiteral("999999"));
    ASSERT_TRUE(socios->cancel().ok());
}

// A caixa da pesquisa de CBO passa a maiúsculas só as letras de a a z: as acentuadas
// ficam como foram digitadas.
TEST_F(RegistrosPequenosTest, PesquisaCBOMaiusculasSoDeAaZ)
{
    const struct {
        QString digitado, naCaixa;
    } casos[] = {
        {QStringLiteral("técnico"), QStringLiteral("TéCNICO")},
        {QStringLiteral("TÉCNICO"), QStringLiteral("TÉCNICO")},
        {QStringLiteral("eletrôn"), QStringLiteral("ELETRôN")},
        {QStringLiteral("ação çõ"), QStringLiteral("AçãO çõ")},
        {QStringLiteral("enfermeiro"), QStringLiteral("ENFERMEIRO")},
    };
    for (const auto &c : casos) {
        TPesquisaCBO janela(nullptr, sessao, pasta.path(), [] { return nullptr; });
        janela.show();
        janela.EdtAtividade()->setFocus();
        typeAtPace(janela.EdtAtividade(), c.digitado);
        janela.BttnPesquisar()->click();
        EXPECT_EQ(janela.EdtAtividade()->text(), c.naCaixa) << c.digitado.toStdString();
        janela.BttnFechar()->click();
    }
}

TEST_F(RegistrosPequenosTest, CBOFechadaSemPesquisaOuSemLinhasNaoEscreve)
{
    ASSERT_TRUE(socios->edit().ok());
    {
        TPesquisaCBO janela(nullptr, sessao, pasta.path(), [this] { return socios.get(); });
        janela.show();
        janela.BttnFechar()->click();
    }
    EXPECT_TRUE(socios->field(cf::NovoCBO).asString().isEmpty());
    {
        platform::ui::ScriptedDialogs dialogos;
        TPesquisaCBO janela(nullptr, sessao, pasta.path(), [this] { return socios.get(); });
        janela.show();
        janela.BttnPesquisar()->click();  // caixa vazia: o aviso
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Informe a atividade a ser pesquisada.")});
        QTest::keyClicks(janela.EdtAtividade(), QStringLiteral("' OR '1'='1"));
        janela.BttnPesquisar()->click();
        EXPECT_EQ(janela.QuryCBO().recordCount(), 0);
        janela.BttnFechar()->click();
    }
    EXPECT_TRUE(socios->field(cf::NovoCBO).asString().isEmpty());
}

TEST_F(RegistrosPequenosTest, SindicatosCanceladoDevolveCnpjVazio)
{
    auto sind = tabela("CADSIND.DB");
    linha(*sind, {{cf::Cnpj, QStringLiteral("11111111000111")}, {cf::Nome, QStringLiteral("SIND. O'NEIL")}});
    TFrmCadSindicatos janela(nullptr, sessao, pasta.path(), *sind);
    janela.show();
    QTest::keyClicks(janela.EdtNome(), QStringLiteral("O'NEIL"));
    janela.BttnPesquisar()->click();
    ASSERT_EQ(janela.QuryPesquisa().recordCount(), 1);
    janela.BttnOk()->click();
    EXPECT_EQ(janela.CnpjSindicatoEscolhido(), QStringLiteral("11111111000111"));
    janela.show();
    janela.BttnCancelar()->click();
    EXPECT_TRUE(janela.CnpjSindicatoEscolhido().isEmpty());
}

TEST(CalendarioTest, HojeVoltaAoMesDaAbertura)
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char nome[] = "teste";
        static char *argv[] = {nome, nullptr};
        new QApplication(argc, argv);
    }
    TCalendario janela(nullptr, QDate(2010, 6, 9));
    janela.SpinMes()->setValue(2);
    janela.SpinAno()->setValue(1999);
    EXPECT_EQ(janela.Calendario()->monthShown(), 2);
    EXPECT_EQ(janela.Calendario()->yearShown(), 1999);
    janela.BttnHoje()->click();
    EXPECT_EQ(janela.Calendario()->monthShown(), 6);
    EXPECT_EQ(janela.Calendario()->yearShown(), 2010);
    EXPECT_EQ(janela.Calendario()->firstDayOfWeek(), Qt::Sunday);
    // O ano não aceita o que se digita; as setas o mudam.
    janela.show();
    janela.SpinAno()->setFocus();
    QTest::keyClicks(janela.SpinAno(), QStringLiteral("5"));
    EXPECT_EQ(janela.SpinAno()->value(), 2010);
    QTest::keyClick(janela.SpinAno(), Qt::Key_Down);
    EXPECT_EQ(janela.SpinAno()->value(), 2009);
}

// O escritório fechado com Esc e algo digitado desfaz sem perguntar; o botão de fechar
// pergunta: Cancelar fica, Não descarta.
TEST_F(RegistrosPequenosTest, EscritorioComDigitacaoEscDesfazEFecharPergunta)
{
    auto contador = tabela("CONTADOR.DB");
    linha(*contador, {{cf::Razao_Social, QStringLiteral("ESCRITORIO")}});
    platform::ui::ScriptedDialogs dialogos;
    {
        TForm3 janela(nullptr, *contador);
        janela.show();
        auto *razao = qobject_cast<QLineEdit *>(janela.controle(cf::Razao_Social));
        ASSERT_NE(razao, nullptr);
        razao->setFocus();
        razao->selectAll();
        QTest::keyClicks(razao, QStringLiteral("OUTRO NOME"));
        QTest::keyClick(razao, Qt::Key_Escape);
        EXPECT_TRUE(dialogos.texts().isEmpty());
        EXPECT_FALSE(janela.isVisible());
        EXPECT_FALSE(contador->isEditing());
        EXPECT_EQ(contador->field(cf::Razao_Social).asString(), QStringLiteral("ESCRITORIO"));
    }
    TForm3 janela(nullptr, *contador);
    janela.show();
    auto *razao = qobject_cast<QLineEdit *>(janela.controle(cf::Razao_Social));
    ASSERT_NE(razao, nullptr);
    razao->setFocus();
    razao->selectAll();
    QTest::keyClicks(razao, QStringLiteral("OUTRO NOME"));
    dialogos.press(platform::ui::Button::Cancel);
    janela.close();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Deseja salvar estes dados?")});
    EXPECT_TRUE(janela.isVisible());
    dialogos.press(platform::ui::Button::No);
    janela.close();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(contador->isEditing());
    EXPECT_EQ(contador->field(cf::Razao_Social).asString(), QStringLiteral("ESCRITORIO"));
}

// Um sindicato digitado no cadastro e a janela fechada com Esc: Sim grava.
TEST_F(RegistrosPequenosTest, SindicatoDigitadoPerguntaAoFecharESimGrava)
{
    auto sind = tabela("CADSIND.DB");
    platform::ui::ScriptedDialogs dialogos;
    TFrmCadSindicatos janela(nullptr, sessao, pasta.path(), *sind);
    janela.show();
    ASSERT_TRUE(sind->append().ok());
    auto *nome = janela.findChild<QLineEdit *>(cf::Nome);
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("SIND. DOS PADEIROS"));
    dialogos.press(platform::ui::Button::Yes);
    QTest::keyClick(nome, Qt::Key_Escape);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Deseja salvar estes dados?")});
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(sind->isEditing());
    ASSERT_TRUE(sind->first().ok());
    EXPECT_EQ(sind->field(cf::Nome).asString(), QStringLiteral("SIND. DOS PADEIROS"));
}

} // namespace
