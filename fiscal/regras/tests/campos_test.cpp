// Rotinas de campo das regras: zerar e arredondar antes de gravar, corte ao centavo,
// janela de anos das datas, formatação de CNPJ/CPF, próximo COO, fórmula do lote,
// total por extenso e a data a partir de "Dia / Mês".
#include "fiscal/regras/camposregras.h"
#include "fiscal/regras/regrascontabeis.h"
#include "fiscal/regras/regrascupom.h"
#include "fiscal/regras/regrasitens.h"
#include "fiscal/regras/regraslivros.h"
#include "common/interacao/tests/interacaogravada.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fiscal::regras;
using platform::db::FieldDef;
using platform::db::FieldKind;

namespace {

class CamposTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        platform::db::TableDef def;
        def.fields = {FieldDef{QStringLiteral("ID"), FieldKind::AutoIncrement, 0},
                      FieldDef{QStringLiteral("Valor"), FieldKind::Money, 0},
                      FieldDef{QStringLiteral("Taxa"), FieldKind::Number, 0},
                      FieldDef{QStringLiteral("Qtde"), FieldKind::Integer, 0},
                      FieldDef{QStringLiteral("Nome"), FieldKind::Text, 10},
                      FieldDef{QStringLiteral("Data"), FieldKind::Date, 0}};
        def.indexes = {platform::db::IndexDef{QString(), {QStringLiteral("ID")}, true, true}};
        ASSERT_TRUE(platform::db::TableFile(m_pasta.path(), QStringLiteral("TESTE.DB")).create(def).ok());
        m_tabela.setDatabaseName(m_pasta.path());
        m_tabela.setTableName(QStringLiteral("TESTE.DB"));
        ASSERT_TRUE(m_tabela.open().ok());
        ASSERT_TRUE(m_tabela.insert().ok());
    }

    QTemporaryDir m_pasta;
    platform::db::Session m_sessao;
    platform::db::Table m_tabela{&m_sessao};
    common::testes::InteracaoGravada m_avisos;
};

TEST_F(CamposTest, ZerarCamposZeraNumerosVaziosEDeixaTextosEDatas)
{
    ZerarCampos(m_tabela, &m_avisos);
    EXPECT_EQ(m_tabela.field(QStringLiteral("Valor")).asFloat(), 0.0);
    EXPECT_FALSE(m_tabela.field(QStringLiteral("Valor")).isNull());
    EXPECT_FALSE(m_tabela.field(QStringLiteral("Taxa")).isNull());
    EXPECT_FALSE(m_tabela.field(QStringLiteral("Qtde")).isNull());
    EXPECT_TRUE(m_tabela.field(QStringLiteral("Nome")).isNull());
    EXPECT_TRUE(m_tabela.field(QStringLiteral("Data")).isNull());
    EXPECT_TRUE(m_tabela.field(QStringLiteral("ID")).isNull());
    EXPECT_TRUE(m_avisos.textos().isEmpty());
}

struct CasoArredonda {
    const char *nome;
    double valor;
    double esperado;
};

class ZerarCamposArredonda : public CamposTest, public testing::WithParamInterface<CasoArredonda> {};

TEST_P(ZerarCamposArredonda, MoedaAoCentavoComMeioParaOPar)
{
    m_tabela.field(QStringLiteral("Valor")).setAsFloat(GetParam().valor);
    m_tabela.field(QStringLiteral("Taxa")).setAsFloat(GetParam().valor);
    ZerarCampos(m_tabela, &m_avisos);
    EXPECT_DOUBLE_EQ(m_tabela.field(QStringLiteral("Valor")).asFloat(), GetParam().esperado);
    // Números de ponto flutuante não são arredondados.
    EXPECT_DOUBLE_EQ(m_tabela.field(QStringLiteral("Taxa")).asFloat(), GetParam().valor);
}

INSTANTIATE_TEST_SUITE_P(Casos, ZerarCamposArredonda,
                         testing::Values(CasoArredonda{"dez_e_meio_centavo", 10.005, 10.00},
                                         CasoArredonda{"dez_e_um_e_meio", 10.015, 10.02},
                                         CasoArredonda{"dois_125", 2.125, 2.12},
                                         CasoArredonda{"dois_375", 2.375, 2.38},
                                         CasoArredonda{"dois_135", 2.135, 2.14},
                                         CasoArredonda{"negativo", -2.375, -2.38}),
                         [](const auto &info) { return std::string(info.param.nome); });

class TruncaCasaDecimalTest : public CamposTest, public testing::WithParamInterface<CasoArredonda> {};

TEST_P(TruncaCasaDecimalTest, SomaMeioCentavoEDescartaOResto)
{
    EXPECT_DOUBLE_EQ(TruncaCasaDecimalValor(GetParam().valor), GetParam().esperado);
    platform::db::Field &campo = m_tabela.field(QStringLiteral("Valor"));
    int mudancas = 0;
    campo.setAsFloat(GetParam().valor);
    campo.setOnChange([&](platform::db::Field &f) {
        ++mudancas;
        return TruncaCasaDecimal(f);
    });
    campo.setAsFloat(GetParam().valor);
    EXPECT_DOUBLE_EQ(campo.asFloat(), GetParam().esperado);
    // O evento fica ligado depois da gravação, e a gravação interna não o dispara.
    EXPECT_EQ(mudancas, 1);
    EXPECT_TRUE(static_cast<bool>(campo.onChange()));
}

INSTANTIATE_TEST_SUITE_P(Casos, TruncaCasaDecimalTest,
                         testing::Values(CasoArredonda{"meio_centavo_sobe", 10.005, 10.01},
                                         CasoArredonda{"abaixo_do_meio", 10.004, 10.00},
                                         CasoArredonda{"negativo_abaixo_do_meio", -1.234, -1.23},
                                         CasoArredonda{"negativo_meio_afasta_do_zero", -1.235, -1.24},
                                         CasoArredonda{"negativo_inteiro_fica", -30.0, -30.0},
                                         CasoArredonda{"milhar_sobe", 1234.565, 1234.57},
                                         CasoArredonda{"milhar_desce", 1234.564, 1234.56},
                                         CasoArredonda{"ja_em_centavos", 12.34, 12.34}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(CamposTest, TruncaCasaDecimalNaoGravaValorJaEmCentavosNemVazio)
{
    platform::db::Field &campo = m_tabela.field(QStringLiteral("Valor"));
    ASSERT_TRUE(TruncaCasaDecimal(campo).ok());
    EXPECT_TRUE(campo.isNull());
}

struct CasoData {
    const char *nome;
    QDate data;
    QDate esperada;
};

class VerDataTest : public CamposTest, public testing::WithParamInterface<CasoData> {};

TEST_P(VerDataTest, JanelaDe1950a2050)
{
    platform::db::Field &campo = m_tabela.field(QStringLiteral("Data"));
    campo.setOnChange([](platform::db::Field &f) { return VerData(f); });
    campo.setAsDate(GetParam().data);
    EXPECT_EQ(campo.asDate(), GetParam().esperada);
}

INSTANTIATE_TEST_SUITE_P(Casos, VerDataTest,
                         testing::Values(CasoData{"ano_1905", QDate(1905, 1, 1), QDate(2005, 1, 1)},
                                         CasoData{"ano_2099", QDate(2099, 3, 15), QDate(1999, 3, 15)},
                                         CasoData{"limite_2050", QDate(2050, 12, 31), QDate(2050, 12, 31)},
                                         CasoData{"limite_1950", QDate(1950, 1, 1), QDate(1950, 1, 1)}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(CamposTest, VerDataDeixaDataLimpaVazia)
{
    platform::db::Field &campo = m_tabela.field(QStringLiteral("Data"));
    campo.setOnChange([](platform::db::Field &f) { return VerData(f); });
    campo.setAsDate(QDate(2010, 5, 1));
    campo.clear();
    EXPECT_TRUE(campo.isNull());
}

TEST(FormatarCnpjCpf, FormasDoCadastro)
{
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("12345678901")), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("12345678000190")), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("12.345.678/0001-90")), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("123.456.789-01")), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("12345")), QStringLiteral("12345"));
}

TEST(ProximoCoo, ContadorMaisUmComSeisAlgarismos)
{
    EXPECT_EQ(ProximoCoo(QStringLiteral("000123")), QStringLiteral("000124"));
    EXPECT_EQ(ProximoCoo(QStringLiteral("999999")), QStringLiteral("1000000"));
    EXPECT_EQ(ProximoCoo(QStringLiteral("12A")), std::nullopt);
}

TEST(FormulaDoLote, PelasQuantidadesDeDebitosECreditos)
{
    EXPECT_EQ(FormulaPorQuantidade(1, 1), 1);
    EXPECT_EQ(FormulaPorQuantidade(1, 3), 2);
    EXPECT_EQ(FormulaPorQuantidade(2, 1), 3);
    EXPECT_EQ(FormulaPorQuantidade(2, 2), 4);
    EXPECT_EQ(FormulaPorQuantidade(0, 0), 0);
    EXPECT_EQ(FormulaPorQuantidade(2, 0), 0);
    EXPECT_EQ(FormulaPorQuantidade(0, 1), 0);
}

TEST(ValorTotalExtenso, TiraOEDoComecoEGuarda147Letras)
{
    EXPECT_EQ(ValorTotalExtenso(QStringLiteral(" e Cinco Reais.")), QStringLiteral("Cinco Reais."));
    EXPECT_EQ(ValorTotalExtenso(QStringLiteral("Um Mil,  e Cinco Reais.")), QStringLiteral("Um Mil,  e Cinco Reais."));
    EXPECT_EQ(ValorTotalExtenso(QStringLiteral(" e ") + QString(200, u'x')).size(), 147);
}

TEST(DataDoDiaMes, DiaEMesNoExercicio)
{
    EXPECT_EQ(DataDoDiaMes(QStringLiteral("29/02"), QStringLiteral("2008")), QDate(2008, 2, 29));
    EXPECT_EQ(DataDoDiaMes(QStringLiteral("29/02"), QStringLiteral("2009")), std::nullopt);
    EXPECT_EQ(DataDoDiaMes(QStringLiteral("  /  "), QStringLiteral("2009")), std::nullopt);
}

} // namespace
