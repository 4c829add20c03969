#include "fiscal/balancos/planocontas.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"
#include "platform/errors/abort.h"

#include <QDir>

namespace fiscal::balancos::testes {
namespace {

TEST(PlanoContas, ContaUsadaCujosValoresSeAnulamEntraNaListagem)
{
    ExercicioContabil ex;
    ex.iniciar();
    // Devedora com saldo inicial credor de 100 e um débito de 100: a soma das quatro
    // colunas é zero, mas a conta foi usada.
    ex.conta({"111.109-0", "CONTA ZERADA", 5, "D", "111.100-0", -100});
    ex.lote(QDate(2010, 2, 1), {{"111.109-0", 'D', 100}, {"411.101-0", 'C', 100}});
    const auto s = FechamentoBalanco(&ex.sessao).Fechou(ex.pedido(), QDate(2010, 2, 28));
    ASSERT_TRUE(s.ok());
    const auto usadas = ContasUtilizadas(*s);
    const auto tem = [&](const char *c) {
        return std::any_of(usadas.begin(), usadas.end(), [&](const LinhaPlano &l) { return l.CodCta == QLatin1String(c); });
    };
    EXPECT_TRUE(tem("111.109-0"));
    EXPECT_FALSE(tem("311.102-0"));  // nunca usada

    const auto plano = LerPlano(&ex.sessao, ex.pasta.path(), QStringLiteral("Cont0001.DB"));
    ASSERT_TRUE(plano.ok());
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const auto doc = ImprimirPlanoContas(*plano, empresa, {QDate(2010, 2, 28), QDate(2010, 3, 5), 5, true});
    const QString texto = TextoDoDocumento(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("LISTAGEM DO PLANO DE CONTAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Data: 28/02/2010")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Folha nº 0005")));
    EXPECT_TRUE(texto.contains(QStringLiteral("111.202-0 DEPRECIACAO ACUMULADA C 5")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ref.")));
}

class TransporteTest : public testing::Test {
protected:
    void SetUp() override
    {
        atual.iniciar();
        ASSERT_TRUE(QDir(atual.pasta.path()).mkpath(QStringLiteral("2009")));
        anterior.ano = 2009;
        anterior.iniciar();
        // Uma conta que só o ano anterior tem.
        anterior.conta({"111.150-0", "CONTA ENCERRADA", 5, "D", "111.100-0", 0});
        anterior.lote(QDate(2009, 6, 1), {{"111.101-0", 'D', 300}, {"411.101-0", 'C', 300}});
        anterior.lote(QDate(2009, 7, 1), {{"111.150-0", 'D', 20}, {"111.102-0", 'C', 20}});
    }
    PedidoTransporte pedido(bool resposta)
    {
        PedidoTransporte p;
        p.pastaExercicioAnterior = anterior.pasta.path();
        p.codigoEmpresa = QStringLiteral("0001");
        p.exercicioAnterior = 2009;
        p.confirmar = [this, resposta](const QString &pergunta) {
            perguntas << pergunta;
            return resposta;
        };
        return p;
    }
    Currency saldoInicial(const char *codigo)
    {
        EXPECT_TRUE(atual.plano.locate(QStringLiteral("CodCta"), {QString::fromLatin1(codigo)}).value());
        return atual.plano.field(QStringLiteral("SaldoInicial")).asCurrency();
    }
    ExercicioContabil atual, anterior;
    QStringList perguntas;
};

TEST_F(TransporteTest, RecalculaOAnoAnteriorPerguntaELevaOSaldoAtual)
{
    auto r = TransportarSaldoAnterior(&atual.sessao, atual.plano, pedido(true));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("31/12/2009")));
    // O plano de 2009 nunca guardou saldos: o transporte os recalculou do diário.
    EXPECT_EQ(saldoInicial("111.101-0"), reais(1300));
    EXPECT_EQ(saldoInicial("111.102-0"), reais(480));
    EXPECT_EQ(saldoInicial("411.101-0"), reais(300));
    EXPECT_EQ(saldoInicial("111.100-0"), reais(1800));  // a sintética também
    EXPECT_EQ(r->naoEncontradas, QStringList{QStringLiteral("111.150-0 - CONTA ENCERRADA")});
    EXPECT_TRUE(r->textoNaoEncontradas().contains(
        QStringLiteral("CONTAS NÃO ENCONTRADAS NA HORA DE TRANSPORTAR O SALDO FINAL DO EXERCÍCIO ANTERIOR:")));
}

TEST_F(TransporteTest, RecusarAPerguntaNaoMudaNada)
{
    auto r = TransportarSaldoAnterior(&atual.sessao, atual.plano, pedido(false));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    EXPECT_EQ(saldoInicial("111.101-0"), reais(1000));
}

TEST_F(TransporteTest, SemExercicioAnteriorOuSemPlanoLa)
{
    PedidoTransporte p = pedido(true);
    p.pastaExercicioAnterior = atual.pasta.path() + QStringLiteral("/1999");
    auto r = TransportarSaldoAnterior(&atual.sessao, atual.plano, p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, QStringLiteral("Não existe lançamento no exercício anterior"));
    p.pastaExercicioAnterior = atual.pasta.path() + QStringLiteral("/2009");
    r = TransportarSaldoAnterior(&atual.sessao, atual.plano, p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, QStringLiteral("Não existe tabela para esta empresa no exercício anterior"));
}

} // namespace
} // namespace fiscal::balancos::testes

namespace fiscal::balancos::testes {
namespace {

// A conferência da DRE: só as analíticas de resultado com saldo positivo; cada uma
// chega a uma única linha da DRE que exista, por ela ou pelas de nível superior.
TEST(ConferenciaDRE, ContaSemLinhaDuplicadaELinhaInexistente)
{
    SaldosPlano saldos;
    const auto conta = [&](const char *codigo, const char *grupo, int grau, double saldo) {
        SaldoConta c;
        c.CodCta = QString::fromLatin1(codigo);
        c.DescrCta = QStringLiteral("CONTA ") + c.CodCta;
        c.CodCtaGrupo = QString::fromLatin1(grupo);
        c.GrauCta = grau;
        c.SaldoAtual = reais(saldo);
        saldos.contas.push_back(c);
    };
    conta("300.000-7", "", 1, 165);
    conta("311.100-0", "300.000-7", 4, 165);
    conta("311.101-0", "311.100-0", 5, 100);   // na linha 0030: certa
    conta("311.102-0", "311.100-0", 5, 50);    // sem linha
    conta("311.103-0", "311.100-0", 5, -5);    // saldo negativo: fora
    conta("400.000-7", "", 1, 510);
    conta("411.100-0", "400.000-7", 4, 510);
    conta("411.101-0", "411.100-0", 5, 500);   // ela e o grupo: duplicada
    conta("411.102-0", "400.000-7", 5, 10);    // linha que a DRE não tem
    conta("111.101-0", "", 5, 1000);           // patrimonial: fora
    const QHash<QString, QString> dre{{QStringLiteral("311.101-0"), QStringLiteral("0030")},
                                      {QStringLiteral("411.101-0"), QStringLiteral("0010")},
                                      {QStringLiteral("411.100-0"), QStringLiteral("0010")},
                                      {QStringLiteral("411.102-0"), QStringLiteral("9999")}};
    const QSet<QString> linhas{QStringLiteral("0010"), QStringLiteral("0030")};
    const QStringList erros = ConferirConfiguracaoDRE(saldos, dre, linhas);
    ASSERT_EQ(erros.size(), 3) << erros.join(u'\n').toStdString();
    EXPECT_EQ(erros[0], QStringLiteral("Conta Grupo: 311.100-0  Cód. Conta: 311.102-0  Descrição: CONTA 311.102-0  Erro: "
                                       "Conta não configurada na DRE - Seq. dos níveis do 5 ao 1: 311.102-0 : 311.100-0 : "
                                       "300.000-7\r\n"));
    EXPECT_TRUE(erros[1].contains(QStringLiteral("Cód. Conta: 411.101-0")));
    EXPECT_TRUE(erros[1].contains(QStringLiteral("Duplicidade na integração com a DRE - Seq. dos níveis do 5 ao 1: "
                                                 "411.101-0 : 411.100-0 : 400.000-7 *** ")));
    EXPECT_TRUE(erros[2].contains(QStringLiteral("Cód. Conta: 411.102-0")));
    EXPECT_TRUE(erros[2].contains(QStringLiteral("Erro: Linha não encontrada na DRE *** ")));
    EXPECT_EQ(MensagemConferenciaDRE({}), QStringLiteral("Nenhum erro foi encontrado."));
}

} // namespace
} // namespace fiscal::balancos::testes
