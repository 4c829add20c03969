// As GPS dos empregados domésticos: só os domésticos não demitidos têm guia; o
// endereço leva o complemento e o bairro só quando preenchidos.
#include "folha/lotes/gpsdomesticos.h"
#include "folha/movimento/tests/empresamovimento.h"

using folha::movimento::testes::EmpresaMovimento;
namespace cf = folha::campos;

namespace {

TEST(GpsDomesticos, UmaGuiaPorDomesticoAtivo)
{
    EmpresaMovimento e;
    const auto func = [&](const char *codigo, const char *nome, const char *situacao, const char *tipo,
                          const char *cmpl, const char *bairro) {
        e.funcionario(QString::fromLatin1(codigo), QString::fromLatin1(nome), 1000,
                      {{cf::Situacao, QString::fromLatin1(situacao)},
                       {cf::Tipo_FGTS, QString::fromLatin1(tipo)},
                       {cf::Tlfn, QStringLiteral("1234-5678")},
                       {cf::Endereco, QStringLiteral("RUA A, 10")},
                       {cf::Cmpl, QString::fromLatin1(cmpl)},
                       {cf::Bairro, QString::fromLatin1(bairro)},
                       {cf::Cidade, QStringLiteral("SANTOS")},
                       {cf::UF, QStringLiteral("SP")},
                       {cf::Cep, QStringLiteral("11000000")},
                       {cf::PIS_PASEP, QStringLiteral("1") + QString::fromLatin1(codigo)}});
    };
    func("0001", "ANA", "01", "06", "", "");
    func("0002", "BIA", "02", "06", "CASA", "CENTRO"); // demitida
    func("0003", "CAIO", "01", "01", "", "");          // outra categoria
    func("0004", "DINA", "05", "06", "CASA 2", "GONZAGA");
    auto &f = e.dm2->Func;
    ASSERT_TRUE(f.setFiltered(false).ok()); // a lista toda, também a demitida
    const auto guias = folha::lotes::GuiasDomesticos(f, QStringLiteral("1600"), QStringLiteral("03/10"));
    ASSERT_TRUE(guias.ok()) << guias.error().text().toStdString();
    ASSERT_EQ(guias->size(), 2u);
    const auto &ana = guias->at(0);
    EXPECT_EQ(ana.campo1a, QStringLiteral("ANA  1234-5678"));
    EXPECT_EQ(ana.campo1b, QStringLiteral("RUA A, 10"));
    EXPECT_EQ(ana.campo1c, QStringLiteral("SANTOS-SP - Cep: 11000000")) << ana.campo1c.toStdString();
    EXPECT_EQ(ana.campo3, QStringLiteral("1600"));
    EXPECT_EQ(ana.campo4, QStringLiteral("03/10"));
    EXPECT_EQ(ana.campo5, QStringLiteral("10001"));
    EXPECT_EQ(guias->at(1).campo1b, QStringLiteral("RUA A, 10- CASA 2- GONZAGA"));
}

} // namespace
