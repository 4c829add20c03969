// O diálogo dos livros: os limites e padrões dos campos e as opções de cada livro.
#include "fiscal/livros/janelas/dialogolivro.h"

#include "platform/ui/tests/testapplication.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using namespace fiscal::livros;
using namespace fiscal::livros::janelas;

TEST(DialogoLivroTest, EntradasComQuebraDoResumo)
{
    OpcoesDialogoLivro o;
    o.titulo = QStringLiteral("Impressão do Livro Reg. Entradas");
    o.quebraResumo = true;
    DialogoLivro d(nullptr, o);
    EXPECT_EQ(d.windowTitle(), o.titulo);
    EXPECT_EQ(d.mes(), 1);
    EXPECT_EQ(d.vezavInicial(), 2);
    EXPECT_EQ(d.campoVezav()->minimum(), 1);
    EXPECT_EQ(d.campoMes()->maximum(), 12);
    ASSERT_NE(d.caixaQuebra(), nullptr);
    EXPECT_FALSE(d.quebrarResumoCFOP());
    d.caixaQuebra()->setChecked(true);
    EXPECT_TRUE(d.quebrarResumoCFOP());
    EXPECT_EQ(d.grupoForma(), nullptr);
}

TEST(DialogoLivroTest, IpiComAFormaDaApuracao)
{
    OpcoesDialogoLivro o;
    o.formaIpi = true;
    o.vezavMinimo = 1;
    DialogoLivro d(nullptr, o);
    EXPECT_EQ(d.caixaQuebra(), nullptr);
    EXPECT_EQ(d.campoVezav()->minimum(), 1);
    EXPECT_EQ(d.forma(), FormaIPI::Mensal);
    d.grupoForma()->button(static_cast<int>(FormaIPI::Decendio2))->setChecked(true);
    EXPECT_EQ(d.forma(), FormaIPI::Decendio2);
}

} // namespace
