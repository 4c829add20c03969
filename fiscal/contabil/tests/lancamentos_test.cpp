// O lançamento de lotes: a partida dobrada tudo ou nada, a conferência das linhas, a
// proposta de crédito, as linhas que faltam do código de contabilização e as
// variáveis dos históricos.
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/contabil/tests/diarioteste.h"

namespace fiscal::contabil {
namespace {

using testes::DiarioTeste;
using LancamentoLote = DiarioTeste;

PartidaDobrada Partida(const char *valor, const char *debito = "111.001-6", const char *credito = "411.001-6")
{
    PartidaDobrada p;
    p.data = QStringLiteral("15/03/2010");
    p.valor = QString::fromUtf8(valor);
    p.contaDebito = QString::fromUtf8(debito);
    p.contaCredito = QString::fromUtf8(credito);
    p.historico[0] = QStringLiteral("VENDA A VISTA");
    return p;
}

TEST_F(LancamentoLote, PartidaDobradaGravaLoteCorretoDePrimeiraFormula)
{
    const ResultadoPartida r = LancarPartidaDobrada(*dm2, Partida("1500"));
    ASSERT_TRUE(r.ok()) << r.mensagem.toStdString();
    EXPECT_EQ(r.numeroLote, 1);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 15/03 1500/1500 CORRETO 2")});
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Formula")).asFloat(), 1);
    ASSERT_TRUE(dm2->LotD.first().ok());
    ASSERT_TRUE(dm2->Diario.first().ok());
    EXPECT_EQ(texto(dm2->Diario, "Usuario"), QStringLiteral("Cliente"));
    EXPECT_EQ(texto(dm2->Diario, "CodOperacao"), QStringLiteral("01"));
    // As linhas herdam o histórico do lote.
    EXPECT_EQ(texto(dm2->Diario, "Hist1"), QStringLiteral("VENDA A VISTA"));
    EXPECT_EQ(LancarPartidaDobrada(*dm2, Partida("10,00")).numeroLote, 2);
}

struct CasoPartida {
    const char *nome;
    const char *valor, *debito, *credito;
    CampoPartida campo;
    const char *mensagem;
    const char *historico = "VENDA A VISTA";  // a primeira linha; as outras ficam vazias
};

class PartidaRecusada : public DiarioTeste, public testing::WithParamInterface<CasoPartida> {};

TEST_P(PartidaRecusada, NadaEGravado)
{
    const CasoPartida &c = GetParam();
    PartidaDobrada p = Partida(c.valor, c.debito, c.credito);
    p.historico[0] = QString::fromUtf8(c.historico);
    const ResultadoPartida r = LancarPartidaDobrada(*dm2, p);
    EXPECT_EQ(r.campo, c.campo);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    EXPECT_TRUE(lotes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Partidas, PartidaRecusada,
    testing::Values(CasoPartida{"valor_zero", "0", "111.001-6", "411.001-6", CampoPartida::Valor, "Valor inválido."},
                    CasoPartida{"valor_texto", "abc", "111.001-6", "411.001-6", CampoPartida::Valor, "Valor inválido."},
                    CasoPartida{"debito_inexistente", "10", "999.999-9", "411.001-6", CampoPartida::Debito,
                                "Conta a ser debitada inválida."},
                    CasoPartida{"debito_sintetico", "10", "100.000-7", "411.001-6", CampoPartida::Debito,
                                "Conta a ser debitada inválida."},
                    CasoPartida{"credito_inexistente", "10", "111.001-6", "", CampoPartida::Credito,
                                "Conta a ser creditada inválida."},
                    CasoPartida{"sem_historico", "10", "111.001-6", "411.001-6", CampoPartida::Historico,
                                "Informe o histórico do lançamento.", ""},
                    CasoPartida{"historico_em_branco", "10", "111.001-6", "411.001-6", CampoPartida::Historico,
                                "Informe o histórico do lançamento.", "   "}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(LancamentoLote, FalhaNaSegundaLinhaNaoDeixaLoteNemLinha)
{
    // A linha de crédito falha ao gravar: nem o lote nem a linha de débito ficam.
    dm2->Diario.events().beforePost = [](platform::db::Dataset &d) -> platform::Status {
        if (d.field(QStringLiteral("DebCred")).asString() == u"C")
            return platform::makeError(QStringLiteral("falha simulada"));
        return {};
    };
    const ResultadoPartida r = LancarPartidaDobrada(*dm2, Partida("100"));
    EXPECT_FALSE(r.ok());
    platform::db::Table lotesNoArquivo(&amb.sessao), linhasNoArquivo(&amb.sessao);
    for (auto [t, origem] : {std::pair{&lotesNoArquivo, &dm2->LotD}, std::pair{&linhasNoArquivo, &dm2->Diario}}) {
        t->setDatabaseName(origem->databaseName());
        t->setTableName(origem->tableName());
        ASSERT_TRUE(t->open().ok());
        EXPECT_EQ(t->recordCount(), 0) << origem->tableName().toStdString();
    }
}

TEST_F(LancamentoLote, LinhaDigitadaSomaOLoteECancelarApagaLoteZerado)
{
    lote(QDate(2010, 3, 15));
    ASSERT_TRUE(dm2->Diario.append().ok());
    gravar(dm2->Diario, "CodCta", QStringLiteral("111.001-6"));
    gravar(dm2->Diario, "DebCred", QStringLiteral("D"));
    gravar(dm2->Diario, "ValorDeb", 150.0);
    ASSERT_TRUE(GravarLinhaDigitada(*dm2).ok());
    ASSERT_TRUE(dm2->Diario.append().ok());
    gravar(dm2->Diario, "CodCta", QStringLiteral("411.001-6"));
    gravar(dm2->Diario, "DebCred", QStringLiteral("C"));
    gravar(dm2->Diario, "ValorCred", 100.0);
    ASSERT_TRUE(GravarLinhaDigitada(*dm2).ok());
    // Débito 150 e crédito 100: a próxima linha a crédito propõe 50.
    EXPECT_EQ(PropostaCredito(dm2->LotD.field(QStringLiteral("TotalDebitos")).asCurrency(),
                              dm2->LotD.field(QStringLiteral("TotalCreditos")).asCurrency()),
              Currency::fromUnits(50));
    EXPECT_FALSE(LoteConfere(*dm2));
    // Com valores o lote fica ao cancelar.
    ASSERT_TRUE(CancelarLote(*dm2).ok());
    EXPECT_EQ(lotes().size(), 1);
    lote(QDate(2010, 3, 16));
    ASSERT_TRUE(CancelarLote(*dm2).ok());
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 15/03 150/100 INCORRETO 2")});
}

TEST_F(LancamentoLote, CancelarLoteNovoNaoApagaOLoteAnteriorZerado)
{
    // O lote anterior foi aceito sem linhas (totais zero); o novo, ainda em inclusão,
    // é cancelado: só ele vai embora.
    lote(QDate(2010, 1, 5));
    ASSERT_TRUE(dm2->LotD.append().ok());
    gravar(dm2->LotD, "Data", QDate(2010, 1, 6));
    ASSERT_TRUE(CancelarLote(*dm2).ok());
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 05/01 0/0 INCORRETO 0")});
}

TEST(RegrasLancamento, LinhasQueFaltamDoCodigoDeContabilizacao)
{
    EXPECT_EQ(TextoRestantes(3, 1), QStringLiteral("Faltam 3 lançamentos"));
    EXPECT_EQ(TextoRestantes(3, 2), QStringLiteral("Faltam 2 lançamentos"));
    EXPECT_EQ(TextoRestantes(3, 3), QStringLiteral("Último lançamento"));
}

TEST(RegrasLancamento, VariaveisDoHistoricoSaoSelecionadasInteiras)
{
    using P = std::optional<std::pair<int, int>>;
    EXPECT_EQ(MarcadorHistorico(QStringLiteral("NF *NF1* DE *RAZAOSOCIAL*")), (P{{3, 5}}));
    EXPECT_EQ(MarcadorHistorico(QStringLiteral("*RAZAOSOCIAL* LTDA")), (P{{0, 13}}));
    EXPECT_EQ(MarcadorHistorico(QStringLiteral("PAGO *")), (P{{5, 1}}));
    EXPECT_EQ(MarcadorHistorico(QStringLiteral("SEM VARIAVEL")), P{});
}

TEST(RegrasLancamento, ConferenciaDaLinhaNaOrdem)
{
    const auto linha = [](const char *conta, const char *dc, int deb, int cred) {
        return LinhaDigitada{QString::fromUtf8(conta), QString::fromUtf8(dc), Currency::fromUnits(deb),
                             Currency::fromUnits(cred)};
    };
    EXPECT_EQ(ConferirLinha(linha("", "D", 1, 0), true), QStringLiteral("Conta não informada."));
    EXPECT_EQ(ConferirLinha(linha("111.001-6", "D", 1, 0), false), QStringLiteral("Conta não encontrada"));
    EXPECT_EQ(ConferirLinha(linha("111.001-6", "", 1, 0), true), QStringLiteral("Campo D/C não preenchido."));
    EXPECT_EQ(ConferirLinha(linha("111.001-6", "D", 0, 5), true), QStringLiteral("Valor do débito não informado."));
    EXPECT_EQ(ConferirLinha(linha("111.001-6", "C", 5, 0), true), QStringLiteral("Valor do crédito não informado."));
    EXPECT_EQ(ConferirLinha(linha("111.001-6", "C", 0, 5), true), QString());
}

TEST(RegrasLancamento, DataForaDoExercicio)
{
    EXPECT_EQ(ConferirDataExercicio(QStringLiteral("15/03/2009"), QStringLiteral("2010")),
              QStringLiteral("O exercício atual é: 2010\rSe preferir, altere o exercício atual na opção preferências."));
    EXPECT_EQ(ConferirDataExercicio(QStringLiteral("31/02/2010"), QStringLiteral("2010")), QStringLiteral("Data inválida."));
    EXPECT_EQ(ConferirDataExercicio(QStringLiteral("15/03/2010"), QStringLiteral("2010")), QString());
}

} // namespace
} // namespace fiscal::contabil
