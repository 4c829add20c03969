// A conferência das contas a pagar com o livro de entradas: a nota com a soma dos
// títulos igual passa, a de soma diferente e a que falta no livro são listadas, um
// número com apóstrofo é só um número, e o código de empresa que não forma nome é
// recusado.
#include "fiscal/escrita/pagarentradas.h"

#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
using fiscal::escrita::testes::ExercicioEscrita;
namespace cp = fiscal::campos;

class PagarEntradasTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        ASSERT_TRUE(ex.dm2->CtasPgar.open().ok());
        for (const auto &[nota, valor] : {std::pair{"000010", 600.0}, std::pair{"000011", 100.0}})
            ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QStringLiteral("01/02")},
                                                       {cp::Nota, QString::fromLatin1(nota)},
                                                       {cp::Valor_Contabil, valor}});
        for (const auto &[nota, valor] : {std::pair{"000010", 400.0}, std::pair{"000010", 200.0},
                                          std::pair{"000011", 90.0}, std::pair{"0'12", 50.0}})
            ExercicioEscrita::linha(ex.dm2->CtasPgar, {{cp::NFNUMR, QString::fromLatin1(nota)}, {cp::VALOR, valor}});
    }
    ExercicioEscrita ex;
    platform::db::Query consulta{&ex.sessao};
};

TEST_F(PagarEntradasTest, SomasDiferentesENotasQueFaltam)
{
    consulta.setDatabaseName(QStringLiteral("JubFisc2"));
    const auto erros = ConferirPagarComEntradas(consulta, ex.dm2->Entradas, ex.pasta.path(), ex.codigo);
    ASSERT_TRUE(erros.ok()) << erros.error().text().toStdString();
    EXPECT_EQ(*erros, (QStringList{QStringLiteral("NF: 0'12 lançada no Contas a Pagar não está lançada no livro reg. "
                                                  "entradas."),
                                   QStringLiteral("Soma da NF: 000011 lançada no Contas a Pagar é diferente do valor "
                                                  "lançado no livro reg. entradas.")}));
    EXPECT_EQ(consulta.databaseName(), QStringLiteral("JubFisc2")) << "a consulta volta à sua pasta";
    EXPECT_FALSE(ConferirPagarComEntradas(consulta, ex.dm2->Entradas, ex.pasta.path(), QStringLiteral("../x")).ok());
}

} // namespace
