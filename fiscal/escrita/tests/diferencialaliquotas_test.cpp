// O diferencial de alíquotas das entradas de um período: 1.000,00 a 5 dá 50,00,
// 333,33 a 7 dá 23,33, a base zero não entra, o período limita, o agrupamento por
// estado dá uma linha por UF e alíquota, e o código de empresa que não forma nome é
// recusado antes de qualquer consulta.
#include "fiscal/escrita/diferencialaliquotas.h"

#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
using fiscal::escrita::testes::ExercicioEscrita;
namespace cp = fiscal::campos;

class DiferencialAliquotasTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        const struct {
            const char *dia, *nota, *uf, *base, *aliq;
        } notas[] = {{"10/03", "000001", "RJ", "1000,00", "5"},
                     {"11/03", "000002", "MG", "333,33", "7"},
                     {"12/03", "000003", "MG", "0", "7"},
                     {"13/03", "000004", "RJ", "100,00", "12"},
                     {"05/04", "000005", "RJ", "900,00", "5"}};
        for (const auto &n : notas)
            ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QString::fromLatin1(n.dia)},
                                                       {cp::Nota, QString::fromLatin1(n.nota)},
                                                       {cp::UF, QString::fromLatin1(n.uf)},
                                                       {cp::BC_Dif_de_Aliquotas, Moeda::parse(n.base)->toDouble()},
                                                       {cp::Portaria_CAT, QString::fromLatin1(n.aliq)}});
    }
    ExercicioEscrita ex;
    platform::db::Query consulta{&ex.sessao};
};

TEST_F(DiferencialAliquotasTest, PorDocumentoNoPeriodo)
{
    const auto r = DiferencialPorDocumento(consulta, ex.pasta.path(), ex.codigo, QDate(2010, 3, 1), QDate(2010, 3, 31));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->linhas.size(), 3u) << "a base zero e abril não entram";
    EXPECT_EQ(r->linhas[0].nota, QStringLiteral("000001"));
    EXPECT_EQ(r->linhas[0].valor, *Moeda::parse("50,00"));
    EXPECT_EQ(r->linhas[1].valor, *Moeda::parse("23,33"));
    EXPECT_EQ(r->linhas[2].valor, *Moeda::parse("12,00"));
    EXPECT_EQ(r->totalValor, *Moeda::parse("85,33"));
    EXPECT_EQ(r->totalBase, *Moeda::parse("1433,33"));
}

TEST_F(DiferencialAliquotasTest, PorEstadoEAliquota)
{
    const auto r = DiferencialPorEstado(consulta, ex.pasta.path(), ex.codigo, QDate(2010, 1, 1), QDate(2010, 12, 31));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->linhas.size(), 3u);
    EXPECT_EQ(r->linhas[0].uf, QStringLiteral("MG"));
    EXPECT_EQ(r->linhas[0].valor, *Moeda::parse("23,33"));
    EXPECT_EQ(r->linhas[1].uf, QStringLiteral("RJ"));
    EXPECT_EQ(r->linhas[1].aliquota, QStringLiteral("12"));
    EXPECT_EQ(r->linhas[2].aliquota, QStringLiteral("5"));
    EXPECT_EQ(r->linhas[2].base, *Moeda::parse("1900,00"));
    EXPECT_EQ(r->linhas[2].valor, *Moeda::parse("95,00"));
}

TEST_F(DiferencialAliquotasTest, CodigoDeEmpresaRecusado)
{
    EXPECT_FALSE(DiferencialPorDocumento(consulta, ex.pasta.path(), QStringLiteral("0\"; x"), QDate(2010, 1, 1),
                                         QDate(2010, 12, 31))
                     .ok());
}

} // namespace
