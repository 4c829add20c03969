// Os saldos que as ferramentas do plano de contas pedem: o fechamento dos balanços
// numa data, gravado nas colunas do plano da empresa atual.
#include "programafiscalteste.h"
#include "fiscal/integracao/janelascontabil.h"
#include "platform/ui/tests/testapplication.h"

#include <memory>

namespace {

using namespace fiscal;

class SaldosContabeisTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partirComEmpresa("0007", "SETE COMERCIO LTDA");
    }

    std::unique_ptr<platform::db::Table> tabela(const char *arquivo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(dados->pastas().exercicio);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok()) << arquivo;
        return t;
    }
};

TEST_F(SaldosContabeisTest, FechamentoNumaDataGravaAsColunasDoPlano)
{
    const int ano = estado.ExercicioAtual.toInt();
    {
        auto pPlano = tabela("Cont0007.DB");
        platform::db::Table &plano = *pPlano;
        for (const auto &[codigo, natureza] : {std::pair{"111.001-6", "D"}, std::pair{"411.001-6", "C"}}) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(campos::CodCta).setAsString(QString::fromLatin1(codigo));
            plano.field(campos::GrauCta).setAsFloat(5);
            plano.field(campos::NatCta).setAsString(QString::fromLatin1(natureza));
            ASSERT_TRUE(plano.post().ok());
        }
        auto pLotes = tabela("LotD0007.DB");
        platform::db::Table &lotes = *pLotes;
        ASSERT_TRUE(lotes.append().ok());
        lotes.field(campos::Data).setAsDate(QDate(ano, 3, 10));
        ASSERT_TRUE(lotes.post().ok());
        const double lote = lotes.field(campos::Lote).asFloat();
        auto pLinhas = tabela("Diar0007.DB");
        platform::db::Table &linhas = *pLinhas;
        for (const auto &[conta, lado] : {std::pair{"111.001-6", "D"}, std::pair{"411.001-6", "C"}}) {
            ASSERT_TRUE(linhas.append().ok());
            linhas.field(campos::Data).setAsDate(QDate(ano, 3, 10));
            linhas.field(campos::Lote).setAsFloat(lote);
            linhas.field(campos::CodCta).setAsString(QString::fromLatin1(conta));
            linhas.field(campos::DebCred).setAsString(QString::fromLatin1(lado));
            linhas.field(*lado == 'D' ? campos::ValorDeb : campos::ValorCred).setAsFloat(250.0);
            ASSERT_TRUE(linhas.post().ok());
        }
    }
    ASSERT_TRUE(static_cast<bool>(integracao::Ganchos().apurarSaldos));
    auto apurou = integracao::Ganchos().apurarSaldos(*dados, QDate(ano, 3, 31));
    ASSERT_TRUE(apurou.ok()) << apurou.error().text().toStdString();
    EXPECT_TRUE(*apurou);
    auto pPlano = tabela("Cont0007.DB");
    platform::db::Table &plano = *pPlano;
    ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("111.001-6")}).valueOr(false));
    EXPECT_EQ(plano.field(campos::TotalDebitos).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::BaixarValor).asCurrency(), platform::text::Currency::fromUnits(250));
    ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("411.001-6")}).valueOr(false));
    EXPECT_EQ(plano.field(campos::TotalCreditos).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::BaixarValor).asCurrency(), platform::text::Currency::fromUnits(250));
}

} // namespace
