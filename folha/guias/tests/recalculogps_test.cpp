// O recálculo do controle mensal da GPS: meses abaixo do mínimo acumulados e pagos
// com o mês que alcança o mínimo, o mínimo de antes e de depois de 30/11/2000, o mês
// sem valor que não abre o período, a dedução que não cabe passada ao próximo mês
// pago, e a tabela de uma empresa recalculada e gravada.
#include "folha/guias/recalculogps.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::guias;
namespace cf = folha::campos;

namespace {

Moeda rs(const char *texto) { return *Moeda::parse(texto); }

MesGps mes(QDate data, const char *comp, const char *seg, const char *emp = "0", const char *ter = "0",
           const char *ded = "0")
{
    MesGps m;
    m.data = data;
    m.competencia = QString::fromLatin1(comp);
    m.segurados = rs(seg);
    m.empresa = rs(emp);
    m.terceiros = rs(ter);
    m.deducoes = rs(ded);
    const Moeda base = m.segurados + m.empresa;
    m.totalLiquido = m.deducoes > base ? m.terceiros : base + m.terceiros - m.deducoes;
    return m;
}

QDate fim(int mes, int ano) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); }

struct Esperado {
    bool acumulado;
    const char *sSeg, *sEmp, *sTer, *sDed, *sTotal;
    const char *mesAcumulado;
};

struct CasoRecalculo {
    const char *nome;
    std::vector<MesGps> meses;
    std::vector<Esperado> esperado;
};

const char *const kAcum = "Valores acumulados em mês posterior.";

class RecalculoGpsTest : public testing::TestWithParam<CasoRecalculo> {};

TEST_P(RecalculoGpsTest, SaldosAoCentavo)
{
    const CasoRecalculo &c = GetParam();
    const std::vector<SaldoGps> r = RecalcularSaldosGps(c.meses);
    ASSERT_EQ(r.size(), c.esperado.size());
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        const Esperado &e = c.esperado[i];
        EXPECT_EQ(r[i].acumulado, e.acumulado);
        EXPECT_EQ(r[i].sSegurados, rs(e.sSeg));
        EXPECT_EQ(r[i].sEmpresa, rs(e.sEmp));
        EXPECT_EQ(r[i].sTerceiros, rs(e.sTer));
        EXPECT_EQ(r[i].sDeducoes, rs(e.sDed));
        EXPECT_EQ(r[i].sTotalLiquido, rs(e.sTotal));
        EXPECT_EQ(r[i].mesAcumulado, QString::fromUtf8(e.mesAcumulado));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecalculoGpsTest,
    testing::Values(
        // Janeiro e fevereiro abaixo do mínimo; março paga os três.
        CasoRecalculo{"acumulaAteOMinimo",
                      {mes(fim(1, 2010), "01/10", "10"), mes(fim(2, 2010), "02/10", "12"),
                       mes(fim(3, 2010), "03/10", "15")},
                      {{true, "0", "0", "0", "0", "0", kAcum},
                       {true, "0", "0", "0", "0", "0", kAcum},
                       {false, "37", "0", "0", "0", "37", "01/10 a 03/10"}}},
        // Os valores de cada parte somam com os dos meses acumulados.
        CasoRecalculo{"somaCadaParte",
                      {mes(fim(1, 2010), "01/10", "5", "6", "4,50", "1"), mes(fim(2, 2010), "02/10", "8", "9", "3", "2,25")},
                      {{true, "0", "0", "0", "0", "0", kAcum},
                       {false, "13", "15", "7,50", "3,25", "32,25", "01/10 a 02/10"}}},
        // Meses acumulados no fim da tabela continuam acumulados.
        CasoRecalculo{"acumuladosNoFim",
                      {mes(fim(1, 2010), "01/10", "30"), mes(fim(2, 2010), "02/10", "10"),
                       mes(fim(3, 2010), "03/10", "10")},
                      {{false, "30", "0", "0", "0", "30", "---"},
                       {true, "0", "0", "0", "0", "0", kAcum},
                       {true, "0", "0", "0", "0", "0", kAcum}}},
        // Partes guardadas com quatro casas: o saldo soma as partes em centavos, como a
        // guia as imprime (1.354,46 + 2.500,00 + 699,87), não as quatro casas (4.554,32).
        CasoRecalculo{"partesEmCentavos",
                      {mes(fim(11, 2026), "11/26", "1354.4550", "2500", "699.8650")},
                      {{false, "1354,46", "2500", "699,87", "0", "4554,33", "---"}}},
        // Mínimo de 25,00 antes de 30/11/2000 e de 29,00 a partir dele.
        CasoRecalculo{"minimoPelaData",
                      {mes(QDate(2000, 11, 15), "11/00", "26"), mes(QDate(2000, 11, 30), "11/00", "26")},
                      {{false, "26", "0", "0", "0", "26", "---"}, {true, "0", "0", "0", "0", "0", kAcum}}},
        // Exatamente o mínimo é pago.
        CasoRecalculo{"exatamenteOMinimo",
                      {mes(fim(1, 2010), "01/10", "28,99"), mes(fim(2, 2010), "02/10", "29")},
                      {{true, "0", "0", "0", "0", "0", kAcum}, {false, "57,99", "0", "0", "0", "57,99", "01/10 a 02/10"}}},
        // Um mês acumulado sem valor não abre o período.
        CasoRecalculo{"mesSemValorNaoAbrePeriodo",
                      {mes(fim(1, 2010), "01/10", "0"), mes(fim(2, 2010), "02/10", "40")},
                      {{true, "0", "0", "0", "0", "0", kAcum}, {false, "40", "0", "0", "0", "40", "---"}}},
        CasoRecalculo{"mesSemValorDepoisDeOutro",
                      {mes(fim(1, 2010), "01/10", "0"), mes(fim(2, 2010), "02/10", "10"),
                       mes(fim(3, 2010), "03/10", "20")},
                      {{true, "0", "0", "0", "0", "0", kAcum},
                       {true, "0", "0", "0", "0", "0", kAcum},
                       {false, "30", "0", "0", "0", "30", "02/10 a 03/10"}}},
        // A dedução que não cabe passa ao próximo mês pago.
        CasoRecalculo{"deducaoQueNaoCabe",
                      {mes(fim(1, 2010), "01/10", "10", "20", "50", "40"), mes(fim(2, 2010), "02/10", "100", "50")},
                      {{false, "10", "20", "50", "30", "50", "---"},
                       {false, "100", "50", "0", "10", "140", "---"}}},
        // Um mês acumulado cujas deduções passam de segurados + empresa leva só as
        // próprias deduções; o mês pago limita o que usa e passa o resto adiante.
        CasoRecalculo{"acumuladoComDeducaoMaior",
                      {mes(fim(1, 2010), "01/10", "5", "5", "20", "30"), mes(fim(2, 2010), "02/10", "15", "5", "10"),
                       mes(fim(3, 2010), "03/10", "40")},
                      {{true, "0", "0", "0", "0", "0", kAcum},
                       {false, "20", "10", "30", "30", "30", "01/10 a 02/10"},
                       {false, "40", "0", "0", "0", "40", "---"}}},
        CasoRecalculo{"acumuladoComDeducaoQueSobra",
                      {mes(fim(1, 2010), "01/10", "2", "2", "20", "30"), mes(fim(2, 2010), "02/10", "10", "5", "10"),
                       mes(fim(3, 2010), "03/10", "40")},
                      {{true, "0", "0", "0", "0", "0", kAcum},
                       {false, "12", "7", "30", "19", "30", "01/10 a 02/10"},
                       {false, "40", "0", "0", "11", "29", "---"}}}),
    [](const testing::TestParamInfo<CasoRecalculo> &i) { return std::string(i.param.nome); });

TEST(RecalculoGps, SemMesesNadaDevolve) { EXPECT_TRUE(RecalcularSaldosGps({}).empty()); }

// A tabela de uma empresa: as linhas gravadas fora da ordem de data são tomadas pela
// data, e os saldos gravados de volta; um código malformado é recusado.
class ControleGps : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados, pasta, arquivo;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        pasta = QDir(dados).filePath(QStringLiteral("0007"));
        QDir().mkpath(pasta);
        arquivo = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), QStringLiteral("0007"));
        ASSERT_TRUE(platform::db::TableFile(QDir(pasta).filePath(arquivo))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("PSAC.DB")))
                        .ok());
    }

    void linha(const MesGps &m)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Data).setAsDate(m.data);
        t.field(cf::Competencia_SemAcento).setAsString(m.competencia);
        t.field(cf::Segurados).setAsCurrency(m.segurados);
        t.field(cf::Empresa).setAsCurrency(m.empresa);
        t.field(cf::Terceiros).setAsCurrency(m.terceiros);
        t.field(cf::Deducoes).setAsCurrency(m.deducoes);
        t.field(cf::Total_liquido).setAsCurrency(m.totalLiquido);
        ASSERT_TRUE(t.post().ok());
    }

    struct Lido {
        QString competencia, mesAcumulado;
        Moeda sSegurados, sTotal;
    };

    std::vector<Lido> lerPorData()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        EXPECT_TRUE(t.setIndexName(QStringLiteral("DATA INDEX")).ok());
        EXPECT_TRUE(t.open().ok());
        std::vector<Lido> r;
        for (auto s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next())
            r.push_back({t.field(cf::Competencia_SemAcento).asString(), t.field(cf::Mes_acumulado_1).asString(),
                         t.field(cf::SSegurados).asCurrency(), t.field(cf::STotal_Liquido).asCurrency()});
        return r;
    }
};

TEST_F(ControleGps, GravaOsSaldosNaOrdemDaData)
{
    linha(mes(fim(3, 2010), "03/10", "15"));
    linha(mes(fim(1, 2010), "01/10", "10"));
    linha(mes(fim(2, 2010), "02/10", "12"));
    const auto s = RecalcularGps(sessao, dados, QStringLiteral("0007"));
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    const auto r = lerPorData();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].competencia, QStringLiteral("01/10"));
    EXPECT_EQ(r[0].mesAcumulado, TextoMesAcumulado());
    EXPECT_EQ(r[0].sTotal, Moeda());
    EXPECT_EQ(r[1].mesAcumulado, TextoMesAcumulado());
    EXPECT_EQ(r[2].competencia, QStringLiteral("03/10"));
    EXPECT_EQ(r[2].mesAcumulado, QStringLiteral("01/10 a 03/10"));
    EXPECT_EQ(r[2].sSegurados, rs("37"));
    EXPECT_EQ(r[2].sTotal, rs("37"));

    // Um mês novo que alcança o mínimo sozinho muda o estado dos anteriores só
    // quando entra antes deles: refeito, tudo reflui.
    linha(mes(fim(12, 2009), "12/09", "40"));
    ASSERT_TRUE(RecalcularGps(sessao, dados, QStringLiteral("0007")).ok());
    const auto r2 = lerPorData();
    ASSERT_EQ(r2.size(), 4u);
    EXPECT_EQ(r2[0].mesAcumulado, TextoSemAcumulo());
    EXPECT_EQ(r2[3].mesAcumulado, QStringLiteral("01/10 a 03/10"));
}

TEST_F(ControleGps, TabelaVaziaNadaMuda)
{
    EXPECT_TRUE(RecalcularGps(sessao, dados, QStringLiteral("0007")).ok());
    EXPECT_TRUE(lerPorData().empty());
}

TEST_F(ControleGps, RecusaCodigoMalformado)
{
    for (const char *codigo : {"00'7", "../0", "0007x", ""})
        EXPECT_FALSE(RecalcularGps(sessao, dados, QString::fromLatin1(codigo)).ok()) << codigo;
}

} // namespace
