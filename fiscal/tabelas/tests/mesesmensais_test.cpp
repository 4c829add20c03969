// As doze linhas de mês: uma tabela nova ganha "01" a "12"; uma tabela com doze
// linhas fica como está; linhas a mais ou a menos são acertadas sem perder os
// valores dos meses que já existem.
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

using namespace fiscal::tabelas;

namespace {

struct CasoMeses {
    const char *nome;
    std::vector<const char *> meses;  ///< linhas gravadas antes, na ordem
    int incluidos;
    int excluidos;
};

void PrintTo(const CasoMeses &c, std::ostream *os) { *os << c.nome; }

// The numbers are rows added and rows removed. In the last case four rows lose the second "03",
// "xx" and the blank one, which leaves 1, and 11 new months bring it to 12. In the second case
// "99" stays because the table already has twelve rows.
const CasoMeses kCasos[] = {
    {"tabela_nova", {}, 12, 0},
    {"doze_linhas_ficam_mesmo_com_mes_mudado", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "99"}, 0, 0},
    {"onze_linhas_ganham_o_mes_que_falta", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "12"}, 1, 0},
    {"treze_linhas_perdem_a_repetida", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "05"}, 0, 1},
    {"mes_invalido_e_repetido", {"03", "03", "xx", ""}, 11, 3},
};

class MesesMensais : public teste::AmbienteTabelas, public testing::WithParamInterface<CasoMeses> {};

TEST_P(MesesMensais, FicamDozeMesesComOsValores)
{
    const CasoMeses &caso = GetParam();
    const TabelaMensal *rece = TabelaMensalDaOperacao(QStringLiteral("CriaCampoReceita"));
    // The entry is dereferenced further down, so an unknown operation name must stop the test
    // here.
    ASSERT_NE(rece, nullptr);
    ASSERT_TRUE(platform::db::TableFile(pastas.exercicio, QStringLiteral("RECE0001.DB"))
                    .create(DefinicaoTabela(*CarregarEstrutura("RECE.DB")))
                    .ok());
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastas.exercicio);
    t.setTableName(QStringLiteral("RECE0001.DB"));
    ASSERT_TRUE(t.open().ok());
    // O valor de cada linha é o número de ordem dela: mostra se a linha ficou.
    const QString valor = t.definition().fields[2].name;
    // Row i receives the value i + 1. In the case of thirteen rows "05" is stored with 5 and again
    // with 13, so the value left at the end tells which row was removed.
    for (size_t i = 0; i < caso.meses.size(); ++i) {
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.field(QStringLiteral("Mês")).setAsString(QString::fromLatin1(caso.meses[i])));
        ASSERT_TRUE(t.field(valor).setValue(double(i + 1)));
        ASSERT_TRUE(t.post().ok());
    }
    // GarantirDozeMeses receives the table closed the first time. The checks that follow read t
    // directly, so it must come back open.
    t.close();

    auto r = GarantirDozeMeses(t, *rece, pastas.exercicio, QStringLiteral("0001"));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->incluidos, caso.incluidos);
    EXPECT_EQ(r->excluidos, caso.excluidos);
    EXPECT_EQ(t.recordCount(), 12);
    ASSERT_TRUE(t.first().ok());
    // A repeated month would overwrite its entry here, so the map alone cannot show duplicates;
    // the record count of 12 together with the twelve distinct months below does.
    std::map<QString, double> porMes;
    for (; !t.eof(); (void)t.next())
        porMes[t.field(QStringLiteral("Mês")).asString()] = t.field(valor).asFloat();
    // Twelve rows are left as they are even when a month is wrong, so the full set of months is
    // not required there. In the other cases month 3 is looked up as "03".
    if (caso.meses.size() != 12) {
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(porMes.count(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))), 1u) << m;
    }
    // Cada mês que existia guarda o valor da primeira linha dele.
    for (size_t i = 0; i < caso.meses.size(); ++i) {
        const QString mes = QString::fromLatin1(caso.meses[i]);
        // Looks back for an earlier row with the same month. In the last case the "03" at i = 0
        // must hold 1 and the one at i = 1 is skipped; "xx" and the blank month are no longer in
        // the map, so they are not compared.
        bool primeira = true;
        for (size_t j = 0; j < i; ++j)
            primeira = primeira && mes != QString::fromLatin1(caso.meses[j]);
        if (primeira && porMes.count(mes))
            EXPECT_EQ(porMes[mes], double(i + 1)) << mes.toStdString();
    }

    // A second run, now with the table open, must find nothing to add or remove.
    auto segunda = GarantirDozeMeses(t, *rece, pastas.exercicio, QStringLiteral("0001"));
    ASSERT_TRUE(segunda.ok());
    EXPECT_EQ(segunda->incluidos + segunda->excluidos, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, MesesMensais, testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(TabelasMensais, TrezeOperacoes)
{
    EXPECT_EQ(TabelasMensais().size(), 13u);
    // The structure is found by the prefix plus ".DB", so a monthly table whose prefix is missing
    // from the catalogue fails here.
    for (const TabelaMensal &t : TabelasMensais())
        EXPECT_NE(CarregarEstrutura(std::string(t.prefixo) + ".DB"), nullptr) << t.prefixo;
    EXPECT_TRUE(TabelaMensalDaOperacao(QStringLiteral("CriaCampoIcmsOutrasInformacoes"))->limparIndice);
}

} // namespace
