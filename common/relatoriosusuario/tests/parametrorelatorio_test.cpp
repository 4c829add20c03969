#include "common/relatoriosusuario/parametrorelatorio.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using comum::TipoCampoParametro;

const QDateTime kAgoraParametros(QDate(2026, 3, 5), QTime(14, 30, 0));

TEST(ParametroRelatorio, ColetaDaPrimeiraLinhaDeCadaTexto)
{
    const QStringList textos = {u"[:PNUM0122S_Valor]"_s, u"Título fixo"_s, u"[:P"_s,
                                u"[:PCOD0060N_Conta]\nsegunda linha"_s, u"[:PDAT0150N_Data]"_s};
    const auto r = comum::ColetarParametros(textos, kAgoraParametros);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 3u);
    const auto &valor = r->at(0);
    EXPECT_EQ(valor.indiceObjeto, 0);
    EXPECT_EQ(valor.tipo, TipoCampoParametro::NUMERICO);
    EXPECT_EQ(valor.tamanho, 12);
    EXPECT_EQ(valor.decimais, 2);
    EXPECT_TRUE(valor.obrigatorio);
    EXPECT_EQ(valor.nome, u"Valor");
    EXPECT_EQ(valor.padrao, u"0,00");
    EXPECT_EQ(r->at(1).indiceObjeto, 3);
    EXPECT_EQ(r->at(1).nome, u"Conta");
    EXPECT_FALSE(r->at(1).obrigatorio);
    EXPECT_EQ(r->at(2).tipo, TipoCampoParametro::DATA);
    EXPECT_EQ(r->at(2).tamanho, 10);
    EXPECT_EQ(r->at(2).padrao, u"05/03/2026");
}

TEST(ParametroRelatorio, CasasDecimaisSoNoNumerico)
{
    const auto r = comum::ColetarParametros({u"[:PTXT0102S_Nome]"_s}, kAgoraParametros);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, u"Somente campos do tipo NUMERICO podem ter casas decimais.");
}

TEST(ParametroRelatorio, ValidaAoSairDoCampo)
{
    struct Caso { QString marcador; QString digitado; QString esperado; QString erro; };
    const Caso casos[] = {
        {u"[:PNUM0122S_Valor]"_s, u"1234,5"_s, u"1234,50"_s, {}},
        {u"[:PNUM0122S_Valor]"_s, u"abc"_s, {}, u"Valor inválido."_s},
        {u"[:PNUM0122S_Valor]"_s, {}, {}, u"O campo Valor é de preenchimento obrigatório."_s},
        {u"[:PCOD0060N_Conta]"_s, u"45"_s, u"000045"_s, {}},
        {u"[:PINT0050N_Qtde]"_s, u"4,5"_s, {}, u"Número inteiro inválido."_s},
        {u"[:PINT0050N_Qtde]"_s, u"12"_s, u"12"_s, {}},
        {u"[:PDAT0100N_Data]"_s, u"31/02/2026"_s, {}, u"Data inválida."_s},
        {u"[:PDAT0100N_Data]"_s, u"28/02/2026"_s, u"28/02/2026"_s, {}},
        {u"[:PHOR0080N_Hora]"_s, u"25:00"_s, {}, u"Hora inválida."_s},
        {u"[:PHOR0080N_Hora]"_s, u"08:15"_s, u"08:15"_s, {}},
    };
    for (const auto &c : casos) {
        const auto par = comum::ColetarParametros({c.marcador}, kAgoraParametros);
        ASSERT_TRUE(par.ok() && par->size() == 1) << c.marcador.toStdString();
        const auto r = comum::ValidarValorParametro(par->at(0), c.digitado);
        if (c.erro.isEmpty()) {
            ASSERT_TRUE(r.ok()) << c.marcador.toStdString() << " " << c.digitado.toStdString();
            EXPECT_EQ(*r, c.esperado);
        } else {
            ASSERT_FALSE(r.ok()) << c.marcador.toStdString() << " " << c.digitado.toStdString();
            EXPECT_EQ(r.error().message, c.erro);
        }
    }
}

TEST(ParametroRelatorio, MontaMarcador)
{
    EXPECT_EQ(comum::MontarMarcadorParametro(TipoCampoParametro::DATA, 15, 3, true, u"Nome"_s),
              u"[:PDAT0100S_Nome]");
    EXPECT_EQ(comum::MontarMarcadorParametro(TipoCampoParametro::NUMERICO, 12, 2, false, u"Valor"_s),
              u"[:PNUM0122N_Valor]");
    EXPECT_EQ(comum::MontarMarcadorParametro(TipoCampoParametro::CODIGO, 15, 2, true,
                                             u"Coloque aqui o nome do campo"_s),
              u"[:PCOD0150S_Coloque aqui o nome do campo]");
}

} // namespace
