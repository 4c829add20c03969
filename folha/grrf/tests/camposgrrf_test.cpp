#include "folha/grrf/camposgrrf.h"
#include "folha/grrf/exportacaogrrf.h"

#include <gtest/gtest.h>

namespace folha::grrf {
namespace {

TEST(CamposGrrf, ConvCompletaCortaEPoeCentavos)
{
    EXPECT_EQ(Conv(u"ABC"_qs, TipoConv::AN, 5), u"ABC  "_qs);
    EXPECT_EQ(Conv(u"ABC"_qs, TipoConv::N, 5), u"  ABC"_qs);
    EXPECT_EQ(Conv(u"ABCDEF"_qs, TipoConv::AN, 3), u"ABC"_qs);
    EXPECT_EQ(Conv({}, TipoConv::V, 15, Moeda::fromDouble(1234.56)), u"000000000123456"_qs);
    EXPECT_EQ(Conv({}, TipoConv::V, 15, {}), QString(15, QLatin1Char('0')));
}

TEST(CamposGrrf, LimpezaEFiltroDaGrrf)
{
    EXPECT_EQ(TirarCaracteresEspeciais(u"São João D'Oeste - SP"_qs), u"Sao Joao D Oeste SP"_qs);
    EXPECT_EQ(TirarCaracteresEspeciais(u"Pão & Cia., Ltda."_qs), u"Pao e Cia Ltda"_qs);
    EXPECT_EQ(SomenteNumero(u"12.345.678/0001-90"_qs), u"12345678000190"_qs);
    EXPECT_EQ(SomenteNumero(u"ABC-123"_qs), u"ABC123"_qs);
}

TEST(CamposGrrf, InstrucaoTelefoneEAvisoPrevio)
{
    EXPECT_EQ(GrauInstrucaoGrrf(u"A"_qs), u"11"_qs);
    EXPECT_EQ(GrauInstrucaoGrrf(u"B"_qs), u"12"_qs);
    EXPECT_EQ(GrauInstrucaoGrrf(u"5"_qs), u"05"_qs);
    // DDD e número pelos algarismos; o que não os dá volta vazio (campo em branco).
    EXPECT_EQ(TelefoneGrrf(u"(11) 3333-4444"_qs), u"001133334444"_qs);
    EXPECT_EQ(TelefoneGrrf(u"011 3333-4444"_qs), u"001133334444"_qs);
    EXPECT_EQ(TelefoneGrrf(u"1636251234"_qs), u"001636251234"_qs);
    EXPECT_EQ(TelefoneGrrf(u"(11) 98765-4321"_qs), u"011987654321"_qs);
    EXPECT_EQ(TelefoneGrrf({}), QString());
    EXPECT_EQ(TelefoneGrrf(u"ramal 12"_qs), QString());
    EXPECT_EQ(TelefoneGrrf(u"3333-4444"_qs), QString());
    // Um número nacional não tem DDD: não é o DDD 80.
    EXPECT_EQ(TelefoneGrrf(u"0800 123 4567"_qs), QString());

    const QDate aviso(2024, 2, 14), afast(2024, 3, 15);
    struct Caso { const char *nome; QDate aviso; bool r77, r78; QString codMov; QString tipo, inicio; };
    const Caso casos[] = {
        {"aviso antes do afastamento", aviso, false, false, u"I1"_qs, u"1"_qs, u"14022024"_qs},
        {"sem aviso", afast, false, false, u"I1"_qs, u"2"_qs, {}},
        {"rotina 77 e 78: vale a 78", aviso, true, true, u"I1"_qs, u"2"_qs, {}},
        {"rotina 77 só", afast, true, false, u"I1"_qs, u"1"_qs, u"15032024"_qs},
        {"fim de contrato", aviso, true, false, u"I3"_qs, u"3"_qs, {}},
    };
    for (const Caso &c : casos) {
        const AvisoPrevioGrrf a = RegraAvisoPrevio(c.aviso, afast, c.r77, c.r78, c.codMov);
        EXPECT_EQ(a.tipo, c.tipo) << c.nome;
        EXPECT_EQ(a.inicio, c.inicio) << c.nome;
    }
}

} // namespace
} // namespace folha::grrf
