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

// Os controles do ICMS por substituição tributária: o retido das entradas (base e
// ICMS ST), o das saídas e o antecipado das entradas (base e ICMS AT), no período,
// em ordem de data e nota, com as somas simples.
TEST_F(DiferencialAliquotasTest, ControlesDoIcmsRetidoEAntecipado)
{
    const auto entrada = [this](const char *dia, const char *nota, double st, double icmsSt, double at, double icmsAt) {
        ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QString::fromLatin1(dia)},
                                                   {cp::Nota, QString::fromLatin1(nota)},
                                                   {cp::BCIcmsST, st},
                                                   {cp::IMPFONTE, icmsSt},
                                                   {cp::BCIcmsAT, at},
                                                   {cp::IcmsAT, icmsAt}});
    };
    entrada("20/06", "000102", 500, 90, 0, 0);
    entrada("15/06", "000101", 1000, 180, 200, 36);
    entrada("01/07", "000103", 300, 54, 300, 54);
    ExercicioEscrita::linha(ex.dm2->Saidas, {{cp::Dia_Mes, QStringLiteral("16/06")},
                                             {cp::Nota, QStringLiteral("000900")},
                                             {cp::BCIcmsST, 700.0},
                                             {cp::IMPFONTE, 126.0}});
    const QDate inicio(2010, 6, 1), fim(2010, 6, 30);
    const auto retido = ControleIcmsSubstituicao(consulta, ex.pasta.path(), ex.codigo,
                                                 TipoSubstituicao::RetidoEntradas, inicio, fim);
    ASSERT_TRUE(retido.ok()) << retido.error().text().toStdString();
    ASSERT_EQ(retido->linhas.size(), 2u) << "julho fica fora";
    EXPECT_EQ(retido->linhas[0].nota, QStringLiteral("000101")) << "em ordem de data";
    EXPECT_EQ(retido->totalBase, *Moeda::parse("1500,00"));
    EXPECT_EQ(retido->totalValor, *Moeda::parse("270,00"));

    const auto antecipado = ControleIcmsSubstituicao(consulta, ex.pasta.path(), ex.codigo,
                                                     TipoSubstituicao::AntecipadoEntradas, inicio, fim);
    ASSERT_TRUE(antecipado.ok());
    EXPECT_EQ(antecipado->totalBase, *Moeda::parse("200,00"));
    EXPECT_EQ(antecipado->totalValor, *Moeda::parse("36,00"));

    const auto saidas = ControleIcmsSubstituicao(consulta, ex.pasta.path(), ex.codigo, TipoSubstituicao::RetidoSaidas,
                                                 inicio, fim);
    ASSERT_TRUE(saidas.ok());
    ASSERT_EQ(saidas->linhas.size(), 1u);
    EXPECT_EQ(saidas->linhas[0].nota, QStringLiteral("000900"));
    EXPECT_EQ(saidas->totalValor, *Moeda::parse("126,00"));

    EXPECT_FALSE(ControleIcmsSubstituicao(consulta, ex.pasta.path(), QStringLiteral("0\"; x"),
                                          TipoSubstituicao::RetidoSaidas, inicio, fim)
                     .ok());
}

} // namespace
