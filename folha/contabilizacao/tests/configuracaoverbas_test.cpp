// A configuração das verbas: "Preparar" no mês da empresa (verba repetida somada,
// valores refeitos a cada preparação, contas do usuário mantidas), as regras do plano
// padrão por rotina e origem, e as datas da rescisão sem demissão.
#include "folha/contabilizacao/configuracaoverbas.h"

#include "folha/contabilizacao/tests/mescontabil_fixture.h"
#include "platform/errors/abort.h"

using namespace folha::contabilizacao;
namespace cf = folha::campos;
using platform::text::Currency;

namespace {

class ConfiguracaoVerbasTest : public folha::testes::MesContabilTeste {
protected:
    ContextoPreparacao contexto()
    {
        ContextoPreparacao c;
        static_cast<ContextoEmpresa &>(c) = contextoEmpresa();
        c.configuracao = configuracao.get();
        return c;
    }
    bool posicionar(const char *f, const char *origem, const char *verba)
    {
        return configuracao
            ->locate(QStringLiteral("CodgFunc;OrgmVerb;CodgVerb"),
                     {QString::fromLatin1(f), QString::fromUtf8(origem), QString::fromLatin1(verba)})
            .value();
    }
    QString campo(const QString &nome) { return configuracao->field(nome).asString(); }
};

TEST_F(ConfiguracaoVerbasTest, PrepararSomaVerbaRepetidaESugereContasEDatas)
{
    ASSERT_TRUE(PrepararVerbas(contexto(), ui).ok());
    EXPECT_EQ(configuracao->recordCount(), 6) << "três verbas de cada funcionário, a de outra competência fora";
    ASSERT_TRUE(posicionar("0001", "Vezav mensal", "0001"));
    EXPECT_EQ(configuracao->field(cf::VlrLancto).asCurrency(), Currency::fromUnits(3500));
    EXPECT_EQ(campo(cf::CodgCentroCusto), QStringLiteral("010"));
    EXPECT_EQ(campo(cf::Prvs_CodCtaDebt), QStringLiteral("364.001-5"));
    EXPECT_EQ(campo(cf::Prvs_DscrCtaDebt), QStringLiteral("Salários e Ordenados"));
    EXPECT_EQ(campo(cf::Prvs_CodCtaCred), QStringLiteral("214.101-5"));
    EXPECT_EQ(configuracao->field(cf::DtLanctoPrvs).asDate(), QDate(2010, 11, 30));
    EXPECT_EQ(configuracao->field(cf::DtLanctoPgto).asDate(), QDate(2010, 12, 5));
    ASSERT_TRUE(posicionar("0002", "Vezav mensal", "0093"));
    EXPECT_EQ(campo(cf::Pgto_CodCtaCred), QStringLiteral("111.102-3"));
    EXPECT_EQ(campo(cf::Pgto_DscrCtaCred), QStringLiteral("Caixa ou Banco"));
    EXPECT_TRUE(campo(cf::Prvs_CodCtaDebt).isEmpty());
}

TEST_F(ConfiguracaoVerbasTest, PrepararDeNovoRefazOsValoresEMantemAsContasDoUsuario)
{
    ASSERT_TRUE(PrepararVerbas(contexto(), ui).ok());
    ASSERT_TRUE(posicionar("0001", "Vezav mensal", "0001"));
    ASSERT_TRUE(configuracao->edit().ok());
    configuracao->field(cf::Prvs_CodCtaDebt).setAsString(QStringLiteral("364.099-9"));
    configuracao->field(cf::Prvs_DscrCtaDebt).setAsString(QStringLiteral("Conta do usuário"));
    ASSERT_TRUE(configuracao->post().ok());
    // Uma verba que não é mais paga fica com valor zero.
    ASSERT_TRUE(paga->locate(cf::Codigo_da_verba_SemAcento, {QStringLiteral("0100")}).value());
    ASSERT_TRUE(paga->deleteRecord().ok());

    ASSERT_TRUE(PrepararVerbas(contexto(), ui).ok());
    EXPECT_EQ(configuracao->recordCount(), 6);
    ASSERT_TRUE(posicionar("0001", "Vezav mensal", "0001"));
    EXPECT_EQ(configuracao->field(cf::VlrLancto).asCurrency(), Currency::fromUnits(3500)) << "não soma com a anterior";
    EXPECT_EQ(campo(cf::Prvs_CodCtaDebt), QStringLiteral("364.099-9"));
    EXPECT_EQ(campo(cf::Prvs_DscrCtaDebt), QStringLiteral("Conta do usuário"));
    ASSERT_TRUE(posicionar("0001", "Vezav mensal", "0100"));
    EXPECT_EQ(configuracao->field(cf::VlrLancto).asCurrency(), Currency());
}

// Com a opção da provisão dos autônomos marcada (como vem) e o par da remuneração dos
// autônomos vazio (o "Sugerir" não o preenche), "Preparar" para nas contas que faltam,
// mesmo sem autônomos na competência, antes de mudar qualquer linha.
TEST_F(ConfiguracaoVerbasTest, ContasDosAutonomosFaltamComAOpcaoMarcadaMesmoSemAutonomos)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::ItgrPrvsFolhaAuton).setAsString(QStringLiteral("S"));
    empresas->field(cf::ItgrPgtoFolhaAuton).setAsString(QStringLiteral("S"));
    ASSERT_TRUE(empresas->post().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(PrepararVerbas(contexto(), ui)));
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Contas para Folha de Autonômos não informadas.")});
    EXPECT_EQ(configuracao->recordCount(), 0);
}

TEST_F(ConfiguracaoVerbasTest, ContasQueFaltamParamAntesDeMudarQualquerLinha)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::ItgrPrvsFolhaAuton).setAsString(QStringLiteral("S"));
    ASSERT_TRUE(empresas->post().ok());
    auto servicos = tabela("FOLHSERV.DB", dados);
    linha(*servicos, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0007")},
                      {cf::Competencia_SemAcento, competencia},
                      {cf::Servicos, 800}});
    EXPECT_TRUE(platform::ui::isSilentAbort(PrepararVerbas(contexto(), ui)));
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Contas para Folha de Autonômos não informadas.")});
    EXPECT_EQ(configuracao->recordCount(), 0);
}

struct CasoContas {
    const char *pd, *rotina, *origem;
    const char *prvsDebito, *prvsCredito, *pgtoDebito, *pgtoCredito, *histPrvs, *histPgto;
};

class RegrasContasTest : public folha::testes::MesContabilTeste, public ::testing::WithParamInterface<CasoContas> {};

TEST_P(RegrasContasTest, SugestaoPelaRotinaEOrigem)
{
    const CasoContas &c = GetParam();
    ASSERT_TRUE(configuracao->append().ok());
    configuracao->field(cf::ProventoOuDesconto).setAsString(QString::fromLatin1(c.pd));
    configuracao->field(cf::RotinaMensalVerba).setAsString(QString::fromLatin1(c.rotina));
    configuracao->field(cf::OrgmVerb).setAsString(QString::fromUtf8(c.origem));
    SugerirContas(*configuracao, QStringLiteral("111.222-3"));
    EXPECT_EQ(configuracao->field(cf::Prvs_CodCtaDebt).asString(), QString::fromLatin1(c.prvsDebito));
    EXPECT_EQ(configuracao->field(cf::Prvs_CodCtaCred).asString(), QString::fromLatin1(c.prvsCredito));
    EXPECT_EQ(configuracao->field(cf::Pgto_CodCtaDebt).asString(), QString::fromLatin1(c.pgtoDebito));
    EXPECT_EQ(configuracao->field(cf::Pgto_CodCtaCred).asString(), QString::fromLatin1(c.pgtoCredito));
    EXPECT_EQ(configuracao->field(cf::CodHistPrvs).asString(), QString::fromLatin1(c.histPrvs));
    EXPECT_EQ(configuracao->field(cf::CodHistPgto).asString(), QString::fromLatin1(c.histPgto));
    ASSERT_TRUE(configuracao->cancel().ok());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegrasContasTest,
    ::testing::Values(
        CasoContas{"D", "79", "Rescisão", "214.102-3", "364.017-2", "", "", "3001", ""},
        CasoContas{"D", "79", "Vezav mensal", "214.102-3", "", "", "", "3001", ""},
        CasoContas{"P", "82", "Vezav mensal", "214.102-3", "214.101-5", "", "", "3001", ""},
        CasoContas{"D", "84", "Vezav mensal", "214.101-5", "214.103-1", "", "", "3005", ""},
        CasoContas{"D", "30", "Férias", "214.101-5", "117.002-3", "214.101-5", "111.222-3", "3000", "3000"},
        CasoContas{"D", "12", "13o. Salário 2", "214.101-5", "213.104-6", "213.104-6", "111.222-3", "3005", "3005"},
        CasoContas{"P", "14", "Vezav mensal", "364.015-3", "214.102-3", "214.102-3", "111.222-3", "3012", "3023"},
        CasoContas{"P", "00", "13o. Salário 1", "364.008-1", "214.101-5", "", "", "3001", ""},
        CasoContas{"P", "00", "Outra", "", "214.101-5", "", "", "3001", ""}));

TEST_F(ConfiguracaoVerbasTest, RescisaoSemDemissaoLevaAsDatasDaFolha)
{
    const DatasEmpresa datas = LerDatasEmpresa(*empresas);
    ASSERT_TRUE(configuracao->append().ok());
    configuracao->field(cf::OrgmVerb).setAsString(QStringLiteral("Rescisão"));
    configuracao->field(cf::RotinaMensalVerba).setAsString(QStringLiteral("70"));
    SugerirDatas(*configuracao, datas, QDate());
    EXPECT_EQ(configuracao->field(cf::DtLanctoPrvs).asDate(), QDate(2010, 11, 30));
    EXPECT_EQ(configuracao->field(cf::DtLanctoPgto).asDate(), QDate(2010, 12, 5));
    SugerirDatas(*configuracao, datas, QDate(2010, 11, 12));
    EXPECT_EQ(configuracao->field(cf::DtLanctoPrvs).asDate(), QDate(2010, 11, 12));
    EXPECT_EQ(configuracao->field(cf::DtLanctoPgto).asDate(), QDate(2010, 11, 12));
    ASSERT_TRUE(configuracao->cancel().ok());
}

} // namespace
