// O diálogo dos livros: os limites e padrões dos campos e a forma da apuração do IPI.
#include "fiscal/livros/janelas/dialogolivro.h"

#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "platform/ui/tests/testapplication.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using namespace fiscal::livros;
using namespace fiscal::livros::janelas;

TEST(DialogoLivroTest, EntradasSemAFormaDoIpi)
{
    OpcoesDialogoLivro o;
    o.titulo = QStringLiteral("Impressão do Livro Reg. Entradas");
    DialogoLivro d(nullptr, o);
    EXPECT_EQ(d.windowTitle(), o.titulo);
    EXPECT_EQ(d.grupoEmpresa()->title(), QStringLiteral(" Seleção de empresa "));
    EXPECT_EQ(d.mes(), 1);
    EXPECT_EQ(d.vezavInicial(), 2);
    EXPECT_EQ(d.campoVezav()->minimum(), 1);
    EXPECT_EQ(d.campoMes()->maximum(), 12);
    EXPECT_EQ(d.grupoForma(), nullptr);
}

TEST(DialogoLivroTest, IpiComAFormaDaApuracao)
{
    OpcoesDialogoLivro o;
    o.formaIpi = true;
    o.vezavMinimo = 1;
    DialogoLivro d(nullptr, o);
    EXPECT_EQ(d.campoVezav()->minimum(), 1);
    EXPECT_EQ(d.grupoEmpresa()->title(), QStringLiteral(" Seleção de empresa p/ apuração do IPI "));
    EXPECT_EQ(d.forma(), FormaIPI::Mensal);
    d.grupoForma()->button(static_cast<int>(FormaIPI::Decendio2))->setChecked(true);
    EXPECT_EQ(d.forma(), FormaIPI::Decendio2);
}

} // namespace
