// A janela da DAMEF: o período conferido antes de gerar, a declaração gerada
// mostrada e os CFOPs malformados avisados no fim, a falha sem declaração.
#include "fiscal/damef/janelas/janeladamef.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace fiscal::damef::janelas {
namespace {

class JanelaDamefTest : public testing::Test {
protected:
    ServicosDamef servicos()
    {
        ServicosDamef s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.razaoSocial = QStringLiteral("Padaria São João Ltda.");
        s.exercicio = 2026;
        s.inicial = QDate(2026, 1, 1);
        s.final = QDate(2026, 12, 31);
        s.gerar = [this](const QDate &de, const QDate &ate) -> platform::Result<DeclaracaoDamef> {
            periodos << de.toString(u"dd/MM/yyyy") + u'-' + ate.toString(u"dd/MM/yyyy");
            if (falhar)
                return platform::makeError(QStringLiteral("Tabela não encontrada."), QStringLiteral("ENTR0001.DB"));
            LinhaLivroDamef l{QStringLiteral("1102"), Currency::fromUnits(100)};
            LinhaLivroDamef ruim{QStringLiteral("110")};
            return GerarDamef({l, ruim}, {}, {}, {});
        };
        return s;
    }

    platform::ui::ScriptedDialogs dialogos;
    QStringList periodos;
    bool falhar = false;
};

TEST_F(JanelaDamefTest, PeriodoInvalidoNaoGera)
{
    struct Caso {
        const char *de, *ate, *mensagem;
    } casos[] = {
        {"31/02/2026", "31/12/2026", "Data inicial inválida."},
        {"01/01/2026", "32/12/2026", "Data final inválida."},
        {"01/01/2025", "31/12/2025", "Ano da data inicial é diferente do Exercício Atual."},
    };
    for (const Caso &c : casos) {
        TFrmDamefMG janela(nullptr, servicos());
        janela.DBEdtDataInicial->setText(QString::fromLatin1(c.de));
        janela.DBEdtDataFinal->setText(QString::fromLatin1(c.ate));
        dialogos.press(platform::ui::Button::Ok);
        EXPECT_FALSE(janela.BttnGerarClick());
        ASSERT_FALSE(dialogos.texts().isEmpty());
        EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(periodos.isEmpty());
}

TEST_F(JanelaDamefTest, GeraMostraEAvisaOsCfopsMalformados)
{
    TFrmDamefMG janela(nullptr, servicos());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("DAMEF MG"));
    EXPECT_EQ(janela.DBEdtDataInicial->text(), QStringLiteral("01/01/2026"));
    janela.DBEdtDataFinal->setText(QStringLiteral("31/01/2026"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_TRUE(janela.BttnGerarClick());
    EXPECT_EQ(periodos, QStringList{QStringLiteral("01/01/2026-31/01/2026")});
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Processo concluído.\n\nLinhas que não entraram na declaração:\n"
                                                  "CFOP inválido no livro de entradas: \"110\""));
    const int linhas = janela.Declaracao->rowCount();
    ASSERT_EQ(linhas, 100 + 100 + 66);
    EXPECT_EQ(janela.Declaracao->item(0, 1)->text(), QStringLiteral("IntVlrContabil_Compras"));
    EXPECT_EQ(janela.Declaracao->item(0, 2)->text(), QStringLiteral("100,00"));
}

TEST_F(JanelaDamefTest, FalhaMostraOErroSemDeclaracao)
{
    falhar = true;
    TFrmDamefMG janela(nullptr, servicos());
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.BttnGerarClick());
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].contains(QStringLiteral("Tabela não encontrada."))) << dialogos.texts()[0].toStdString();
    EXPECT_EQ(janela.Declaracao->rowCount(), 0);
}

} // namespace
} // namespace fiscal::damef::janelas
