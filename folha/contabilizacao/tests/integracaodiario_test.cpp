// A integração no diário do fiscal: o que chega aos arquivos do fiscal (numeração a
// partir do maior lote, totais, situação, centro de custo, operação "07"), a recusa
// da competência já integrada e da empresa que não é a mesma, e o tudo ou nada.
#include "folha/contabilizacao/integracaodiario.h"

#include "folha/contabilizacao/tests/mescontabil_fixture.h"
#include "platform/db/transaction.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/abort.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

using namespace folha::contabilizacao;
namespace cf = folha::campos;
using platform::text::Currency;
using platform::Status;

namespace {

class IntegracaoDiarioTest : public folha::testes::MesContabilTeste {
protected:
    void SetUp() override
    {
        MesContabilTeste::SetUp();
        // Um lote que o fiscal já tinha, com o número 57.
        linha(*lotesFiscal, {{cf::Data, QDate(2010, 10, 31)}, {cf::CodigoRelatorioGerencial, 57}});
        lotes = {
            lote(QDate(2010, 12, 5), "220.510-6", "100.040-7", "0010", "3115.00"),
            lote(QDate(2010, 11, 30), "364.001-5", "220.510-6", "0010", "3500.00"),
            lote(QDate(2010, 11, 30), "364.012-2", "221.701-5", "", "1584.00"),
        };
        static_cast<ContextoEmpresa &>(contexto) = contextoEmpresa();
        contexto.agora = QDateTime(QDate(2010, 12, 6), QTime(9, 30));
    }
    static LoteFolha lote(const QDate &data, const char *d, const char *c, const char *cc, const char *valor)
    {
        return LoteFolha{data,
                         {},
                         {QStringLiteral("Folha * comp."), QStringLiteral("linha 2"), {}, {}, {}},
                         QString::fromLatin1(d),
                         QString::fromLatin1(c),
                         QString::fromLatin1(cc),
                         *Currency::parse(valor)};
    }
    int contar(platform::db::Table &t)
    {
        EXPECT_TRUE(t.refresh().ok());
        return t.recordCount();
    }

    std::vector<LoteFolha> lotes;
    ContextoIntegracaoDiario contexto;
};

// Lotes que a montagem deixou de fora: os outros entram, e a mensagem diz quais
// faltam em vez do sucesso.
TEST_F(IntegracaoDiarioTest, IntegracaoSemOsLotesQueFaltamNaoDizSucesso)
{
    const QStringList faltam{QStringLiteral("Pagamento da GPS: a GPS de 11/10 ainda não foi feita.")};
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui, faltam).ok());
    EXPECT_EQ(contar(*lotesFiscal), 4);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_EQ(ui.mensagens().front(), MensagemIntegracaoSemLotes(faltam));
    EXPECT_TRUE(ui.mensagens().front().contains(faltam.front()));
    EXPECT_FALSE(ui.mensagens().front().contains(QStringLiteral("sucesso")));
}

TEST_F(IntegracaoDiarioTest, LotesELinhasNoDiarioDoFiscal)
{
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui).ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Integração realizada com sucesso!")});
    ASSERT_EQ(contar(*lotesFiscal), 4);
    ASSERT_EQ(contar(*linhasFiscal), 6);
    // Pela data, depois pela ordem de criação; números a partir de 58.
    struct Esperado {
        int numero;
        QDate data;
        const char *valor;
    };
    const Esperado esperados[] = {{58, QDate(2010, 11, 30), "3500"}, {59, QDate(2010, 11, 30), "1584"},
                                  {60, QDate(2010, 12, 5), "3115"}};
    ASSERT_TRUE(lotesFiscal->first().ok());
    ASSERT_TRUE(lotesFiscal->next().ok());  // o lote 57 do fiscal vem primeiro (31/10)
    Currency debitos, creditos;
    for (const Esperado &e : esperados) {
        SCOPED_TRACE(e.numero);
        EXPECT_EQ(lotesFiscal->field(cf::CodigoRelatorioGerencial).asInteger(), e.numero);
        EXPECT_EQ(lotesFiscal->field(cf::Data).asDate(), e.data);
        EXPECT_EQ(lotesFiscal->field(cf::TotalDebitos).asCurrency(), *Currency::parse(e.valor));
        EXPECT_EQ(lotesFiscal->field(cf::TotalCreditos).asCurrency(), *Currency::parse(e.valor));
        EXPECT_EQ(lotesFiscal->field(cf::Situacao_SemAcento).asString(), QStringLiteral("CORRETO"));
        EXPECT_EQ(lotesFiscal->field(cf::Formula).asInteger(), 1);
        EXPECT_EQ(lotesFiscal->field(cf::Hist1).asString(), QStringLiteral("Folha * comp."));
        ASSERT_TRUE(lotesFiscal->next().ok());
    }
    for (Status s = linhasFiscal->first(); !linhasFiscal->eof(); s = linhasFiscal->next()) {
        ASSERT_TRUE(s.ok());
        debitos += linhasFiscal->field(cf::ValorDeb).asCurrency();
        creditos += linhasFiscal->field(cf::ValorCred).asCurrency();
        EXPECT_EQ(linhasFiscal->field(cf::CodOperacao).asString(), QStringLiteral("07"));
        EXPECT_EQ(linhasFiscal->field(cf::Usuario).asString(), QStringLiteral("Sistema"));
        EXPECT_EQ(linhasFiscal->field(cf::DataLancto).asDate(), QDate(2010, 12, 6));
        const bool debito = linhasFiscal->field(cf::DebCred).asString() == QLatin1String("D");
        const QString cc = linhasFiscal->field(cf::CodgCentroCusto).asString();
        EXPECT_TRUE(debito || cc.isEmpty()) << "o centro de custo só na linha de débito";
    }
    EXPECT_EQ(debitos, *Currency::parse("8199"));
    EXPECT_EQ(creditos, debitos);
    ASSERT_TRUE(linhasFiscal->locate(cf::CodCta, {QStringLiteral("364.001-5")}).value());
    EXPECT_EQ(linhasFiscal->field(cf::CodgCentroCusto).asString(), QStringLiteral("0010"));
    ASSERT_TRUE(empresas->refresh().ok());
    EXPECT_EQ(empresas->field(cf::ItgrUltmComp).asString(), QStringLiteral("11/10"));
}

TEST_F(IntegracaoDiarioTest, SegundaIntegracaoDaCompetenciaERecusada)
{
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui).ok());
    const platform::Status s = IntegrarNoDiario(contexto, lotes, ui);
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("já foi integrada"))) << ui.mensagens().last().toStdString();
    EXPECT_EQ(contar(*lotesFiscal), 4);
    EXPECT_EQ(contar(*linhasFiscal), 6);
    // Uma competência anterior à última integrada também.
    contexto.competencia = QStringLiteral("10/10");
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, lotes, ui)));
    EXPECT_EQ(contar(*lotesFiscal), 4);
}

// A folha recalculada depois da integração muda os valores dos lotes, não os lotes: a
// competência continua reconhecida pelo que marca os seus lotes (data, conta e
// histórico das linhas da folha), e a recusa diz como desfazer a integração anterior.
TEST_F(IntegracaoDiarioTest, FolhaRecalculadaDepoisDaIntegracaoNaoDobraOsLotes)
{
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui).ok());
    std::vector<LoteFolha> recalculados = lotes;
    recalculados[0].valor = *Currency::parse("3120.55");
    recalculados[1].valor = *Currency::parse("3612.40");
    recalculados[2].valor = *Currency::parse("1600.00");
    const platform::Status s = IntegrarNoDiario(contexto, recalculados, ui);
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(contar(*lotesFiscal), 4);
    EXPECT_EQ(contar(*linhasFiscal), 6);
    EXPECT_EQ(ui.mensagens().last(),
              QStringLiteral("A competência 11/10 já foi integrada: 3 dos 3 lotes já estão no diário do VornContábil.\r"
                             "Os lotes não foram lançados de novo. Para integrar a competência outra vez, desfaça antes "
                             "a integração anterior no VornContábil: \"Desfazer lançamentos automáticos\", "
                             "\"Integração do Departamento Pessoal (Cód. 07)\", de 30/11/2010 a 05/12/2010."));
}

// Só o que está no diário agora é recusado: a competência anterior à última integrada
// entra, e a competência cujos lotes foram excluídos no fiscal entra de novo.
TEST_F(IntegracaoDiarioTest, CompetenciaForaDoDiarioEntraMesmoDepoisDeOutra)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::ItgrUltmComp).setAsString(QStringLiteral("12/10"));
    ASSERT_TRUE(empresas->post().ok());
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui).ok()) << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(contar(*lotesFiscal), 4);

    // O escritório desfaz a integração no fiscal: lotes e linhas da folha excluídos.
    for (platform::db::Table *t : {linhasFiscal.get(), lotesFiscal.get()}) {
        ASSERT_TRUE(t->refresh().ok());
        ASSERT_TRUE(t->last().ok());
        while (t->recordCount() > (t == lotesFiscal.get() ? 1 : 0))
            ASSERT_TRUE(t->deleteRecord().ok());
    }
    ASSERT_EQ(contar(*lotesFiscal), 1);
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui).ok()) << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Integração realizada com sucesso!"));
    EXPECT_EQ(contar(*lotesFiscal), 4);
    EXPECT_EQ(contar(*linhasFiscal), 6);
}

// Uma empresa do fiscal com o plano de contas vazio, ou sem uma das contas da
// configuração, não recebe lote nenhum.
TEST_F(IntegracaoDiarioTest, PlanoDeContasSemAsContasRecusaSemGravar)
{
    ASSERT_TRUE(planoFiscal->locate(cf::CodCta, {QStringLiteral("221.701-5")}).value());
    ASSERT_TRUE(planoFiscal->deleteRecord().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, lotes, ui)));
    ASSERT_FALSE(ui.mensagens().isEmpty());
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("não tem as contas"))) << ui.mensagens().last().toStdString();
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("221.701-5")));
    EXPECT_FALSE(ui.mensagens().last().contains(QStringLiteral("364.001-5")));
    ASSERT_TRUE(planoFiscal->emptyTable().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, lotes, ui)));
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("364.001-5")));
    EXPECT_EQ(contar(*lotesFiscal), 1);
    EXPECT_EQ(contar(*linhasFiscal), 0);
    EXPECT_FALSE(ui.mensagens().contains(QStringLiteral("Integração realizada com sucesso!")));
}

struct CasoRecusa {
    const char *codigoFiscal;
    const char *trecho;
};

class RecusaDiarioTest : public IntegracaoDiarioTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaDiarioTest, NadaEGravado)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CodgEmprVNEF).setAsString(QString::fromLatin1(GetParam().codigoFiscal));
    ASSERT_TRUE(empresas->post().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, lotes, ui)));
    ASSERT_FALSE(ui.mensagens().isEmpty());
    EXPECT_TRUE(ui.mensagens().last().contains(QString::fromUtf8(GetParam().trecho))) << ui.mensagens().last().toStdString();
    EXPECT_EQ(contar(*lotesFiscal), 1);
    EXPECT_EQ(contar(*linhasFiscal), 0);
    ASSERT_TRUE(empresas->refresh().ok());
    EXPECT_TRUE(empresas->field(cf::ItgrUltmComp).asString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusaDiarioTest,
                         ::testing::Values(CasoRecusa{"0002", "não tem o CNPJ/CEI"},
                                           CasoRecusa{"", "Código da empresa no VornContábil não informado."},
                                           CasoRecusa{"0'1;", "4 letras ou algarismos"}));

// Outra estação grava um lote enquanto a integração espera: os números seguem o dela.
TEST_F(IntegracaoDiarioTest, NumerosTomadosDepoisDeReservarOArquivo)
{
    std::atomic<bool> reservado{false};
    std::thread outraEstacao([this, &reservado] {
        platform::db::Session outra;
        platform::db::Table t(&outra);
        t.setDatabaseName(exercicio);
        t.setTableName(QStringLiteral("LotD0001.db"));
        ASSERT_TRUE(t.open().ok());
        platform::db::Transaction transacao(t);
        ASSERT_TRUE(transacao.status().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Data).setAsDate(QDate(2010, 11, 1));
        t.field(cf::CodigoRelatorioGerencial).setAsInteger(80);
        ASSERT_TRUE(t.post().ok());
        reservado = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ASSERT_TRUE(transacao.commit().ok());
    });
    while (!reservado)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const platform::Status s = IntegrarNoDiario(contexto, lotes, ui);
    outraEstacao.join();
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    ASSERT_TRUE(lotesFiscal->refresh().ok());
    qint64 maior = 0;
    for (Status p = lotesFiscal->first(); !lotesFiscal->eof(); p = lotesFiscal->next())
        maior = std::max(maior, lotesFiscal->field(cf::CodigoRelatorioGerencial).asInteger());
    EXPECT_EQ(maior, 83) << "81, 82 e 83 depois do 80 da outra estação";
}

TEST_F(IntegracaoDiarioTest, SemLotesMontadosPedeAValidacao)
{
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, {}, ui)));
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Primeiramente, faça a validação dos dados.")});
}

TEST_F(IntegracaoDiarioTest, ExercicioSemDiarioPedeAsTabelas)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::ItgrDtPrvsFolha).setAsDate(QDate(2011, 1, 2));
    ASSERT_TRUE(empresas->post().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, lotes, ui)));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Primeiramente, crie as tabelas da empresa no VornContábil."));
}

TEST_F(IntegracaoDiarioTest, FalhaNoMeioDesfazTudo)
{
    // O arquivo das linhas recusa qualquer linha nova: o primeiro lote já estava gravado.
    ASSERT_TRUE(linhasFiscal->connection()
                    ->exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON data BEGIN "
                                          "SELECT RAISE(ABORT, 'linha recusada'); END"))
                    .ok());
    const platform::Status s = IntegrarNoDiario(contexto, lotes, ui);
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(contar(*lotesFiscal), 1);
    EXPECT_EQ(contar(*linhasFiscal), 0);
    ASSERT_TRUE(empresas->refresh().ok());
    EXPECT_TRUE(empresas->field(cf::ItgrUltmComp).asString().isEmpty());
    EXPECT_FALSE(ui.mensagens().contains(QStringLiteral("Integração realizada com sucesso!")));
}

/// As linhas do arquivo de `t` como uma nova partida do programa as lê.
qint64 naProximaAbertura(platform::db::Table &t)
{
    platform::db::Session nova;
    platform::db::Table outra(&nova);
    outra.setDatabaseName(QFileInfo(t.filePath()).absolutePath());
    outra.setTableName(QFileInfo(t.filePath()).fileName());
    EXPECT_TRUE(outra.open().ok());
    return outra.recordCount();
}

TEST_F(IntegracaoDiarioTest, ParadaEntreOsArquivosEDesfeitaNaProximaAberturaEANovaIntegracaoNaoDobra)
{
    // O programa para depois de confirmar o primeiro e o segundo dos três arquivos.
    for (const int parada : {1, 2}) {
        SCOPED_TRACE(parada);
        QStringList avisos;
        const auto anterior =
            platform::db::setInterruptedWriteNotice([&avisos](const QString &texto) { avisos << texto; });
        const pid_t filho = ::fork();
        if (filho == 0) {
            platform::db::TransactionGroup::setAfterCommitHook([parada](int confirmados) {
                if (confirmados == parada)
                    ::_exit(9);
            });
            ::_exit(IntegrarNoDiario(contexto, lotes, ui).ok() ? 0 : 1);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_EQ(WEXITSTATUS(estado), 9);

        // Nada da integração ficou: o lote 57 do fiscal só, e a competência por integrar.
        EXPECT_EQ(naProximaAbertura(*lotesFiscal), 1);
        EXPECT_EQ(naProximaAbertura(*linhasFiscal), 0);
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("foi desfeita"))) << avisos[0].toStdString();
        ASSERT_TRUE(empresas->refresh().ok());
        EXPECT_TRUE(empresas->field(cf::ItgrUltmComp).asString().isEmpty());
        platform::db::setInterruptedWriteNotice(anterior);
    }
    // Integrar de novo grava cada lote uma vez.
    ASSERT_TRUE(IntegrarNoDiario(contexto, lotes, ui).ok());
    EXPECT_EQ(contar(*lotesFiscal), 4);
    EXPECT_EQ(contar(*linhasFiscal), 6);
    EXPECT_TRUE(platform::ui::isSilentAbort(IntegrarNoDiario(contexto, lotes, ui)));
    EXPECT_EQ(contar(*lotesFiscal), 4);
}

} // namespace
