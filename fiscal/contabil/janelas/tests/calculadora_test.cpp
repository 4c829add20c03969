// F9 nas janelas de lançamento do diário abre a calculadora dos programas.
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QTest>

namespace fiscal::janelas {
namespace {

class CalculadoraDoDiario : public contabil::testes::DiarioTeste {
protected:
    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
    }
    /// Aperta F9 na janela ativa e devolve quantas calculadoras foram pedidas.
    int f9(QWidget &janela)
    {
        janela.show();
        QApplication::setActiveWindow(&janela);
        caixas.calculate(12.5);
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &janela;
        QTest::keyClick(alvo, Qt::Key_F9);
        int n = 0;
        for (const auto &r : caixas.requests())
            if (r.type == platform::ui::DialogRequest::Type::Calculator)
                ++n;
        janela.hide();
        return n;
    }
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(CalculadoraDoDiario, F9NoLote)
{
    TLancaDiario janela(nullptr, ambiente());
    EXPECT_EQ(f9(janela), 1);
}

TEST_F(CalculadoraDoDiario, F9NasLinhasDoLote)
{
    lote(QDate(2010, 3, 15));
    ASSERT_TRUE(dm2->LotD.edit().ok());
    TLancaContasDiario janela(nullptr, ambiente(), {});
    EXPECT_EQ(f9(janela), 1);
    janela.reject();
}

TEST_F(CalculadoraDoDiario, F9NaPartidaDobrada)
{
    TLancaDiario2 janela(nullptr, ambiente());
    EXPECT_EQ(f9(janela), 1);
}

TEST_F(CalculadoraDoDiario, CalculadoraDoAmbienteQuandoDada)
{
    int chamadas = 0;
    auto a = ambiente();
    a.calculadora = [&chamadas] { ++chamadas; };
    TLancaDiario2 janela(nullptr, a);
    EXPECT_EQ(f9(janela), 0);
    EXPECT_EQ(chamadas, 1);
}

} // namespace
} // namespace fiscal::janelas
