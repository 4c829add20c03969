#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "platform/errors/abort.h"

namespace fiscal::balancos::testes {
namespace {

class FechamentoBalancoTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    ExercicioContabil ex;
    FechamentoBalanco motor{&ex.sessao};

    static void confere(const SaldosPlano &s, const char *codigo, double inicial, double baixar, double debitos,
                        double creditos, double atual)
    {
        const SaldoConta *c = s.conta(QString::fromLatin1(codigo));
        ASSERT_NE(c, nullptr) << codigo;
        EXPECT_EQ(c->SaldoInicial, reais(inicial)) << codigo << " SaldoInicial";
        EXPECT_EQ(c->BaixarValor, reais(baixar)) << codigo << " BaixarValor";
        EXPECT_EQ(c->TotalDebitos, reais(debitos)) << codigo << " TotalDebitos";
        EXPECT_EQ(c->TotalCreditos, reais(creditos)) << codigo << " TotalCreditos";
        EXPECT_EQ(c->SaldoAtual, reais(atual)) << codigo << " SaldoAtual";
    }
};

TEST_F(FechamentoBalancoTest, FechouSomaOMovimentoAteADataESobeOsGrausComONaturezaDoGrupo)
{
    ex.trimestreExemplo();
    const auto s = motor.Fechou(ex.pedido(), QDate(2010, 3, 31));
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    //                     conta         inicial  baixar  débitos créditos atual
    confere(*s, "111.101-0", 1000, 1400, 500, 100, 1400);
    confere(*s, "111.102-0", 500, 100, 0, 400, 100);
    confere(*s, "111.202-0", 300, 350, 0, 50, 350);
    // A depreciação, credora, entra com o sinal trocado no grupo devedor; os seus
    // créditos somam no grupo assim mesmo.
    confere(*s, "111.200-0", 1700, 1650, 0, 50, 1650);
    confere(*s, "111.100-0", 1500, 1500, 500, 500, 1500);
    confere(*s, "100.000-7", 3200, 3150, 500, 550, 3150);
    confere(*s, "200.000-7", 3200, 2800, 400, 0, 2800);
    confere(*s, "300.000-7", 0, 150, 150, 0, 150);
    confere(*s, "400.000-7", 0, 500, 0, 500, 500);
}

TEST_F(FechamentoBalancoTest, BalanceteSeparaOMovimentoAnteriorDoMovimentoDoPeriodo)
{
    ex.trimestreExemplo();
    const auto s = motor.BalanceteVerificacao(ex.pedido(), QDate(2010, 3, 1), QDate(2010, 3, 31));
    ASSERT_TRUE(s.ok());
    confere(*s, "111.101-0", 1000, 400, 0, 0, 1400);
    confere(*s, "111.102-0", 500, 0, 0, 400, 100);
    // A sintética guarda o saldo no início do período e nenhum movimento anterior.
    confere(*s, "111.100-0", 1900, 0, 0, 400, 1500);
    confere(*s, "100.000-7", 3600, 0, 0, 450, 3150);
    confere(*s, "311.101-0", 0, 100, 0, 0, 100);
    confere(*s, "300.000-7", 100, 0, 50, 0, 150);
    confere(*s, "400.000-7", 500, 0, 0, 0, 500);
    EXPECT_EQ(s->conta(QStringLiteral("111.101-0"))->saldoAnterior(), reais(1400));
}

TEST_F(FechamentoBalancoTest, JanelaDoMovimentoAnteriorPeloDiaDoInicio)
{
    ex.lote(QDate(2009, 12, 31), {{"111.101-0", 'D', 7}, {"411.101-0", 'C', 7}});
    ex.lote(QDate(2010, 1, 1), {{"111.101-0", 'D', 10}, {"411.101-0", 'C', 10}});
    ex.lote(QDate(2010, 1, 2), {{"111.101-0", 'D', 20}, {"411.101-0", 'C', 20}});
    struct Caso { QDate inicio; double anterior, periodo; };
    // Começando em 1º de janeiro, a janela anterior é só 31/12 do ano anterior.
    for (const Caso &caso : {Caso{QDate(2010, 1, 1), 7, 30}, Caso{QDate(2010, 1, 2), 10, 20},
                             Caso{QDate(2010, 1, 3), 30, 0}}) {
        const auto s = motor.BalanceteVerificacao(ex.pedido(), caso.inicio, QDate(2010, 1, 31));
        ASSERT_TRUE(s.ok());
        const SaldoConta *caixa = s->conta(QStringLiteral("111.101-0"));
        EXPECT_EQ(caixa->BaixarValor, reais(caso.anterior)) << caso.inicio.toString().toStdString();
        EXPECT_EQ(caixa->TotalDebitos, reais(caso.periodo)) << caso.inicio.toString().toStdString();
    }
}

TEST_F(FechamentoBalancoTest, AntesDoEncerramentoTiraAsLinhasDeEncerramentoSoDoPeriodo)
{
    ex.lote(QDate(2010, 2, 28), {{"411.101-0", 'D', 40, "09"}, {"595.000-7", 'C', 40, "09"}});
    ex.lote(QDate(2010, 3, 31), {{"411.101-0", 'D', 60, "09"}, {"595.000-7", 'C', 60, "09"}});
    ex.lote(QDate(2010, 3, 15), {{"111.101-0", 'D', 5, ""}, {"411.101-0", 'C', 5, ""}});
    auto pedido = ex.pedido();
    pedido.apurarSaldoCompleto = false;
    const auto s = motor.BalanceteVerificacao(pedido, QDate(2010, 3, 1), QDate(2010, 3, 31));
    ASSERT_TRUE(s.ok());
    // A linha sem código de operação fica; o encerramento de março sai; o de
    // fevereiro continua no movimento anterior.
    confere(*s, "411.101-0", 0, -40, 0, 5, -35);
    confere(*s, "595.000-7", 0, 40, 0, 0, 40);
    const auto completo = motor.BalanceteVerificacao(ex.pedido(), QDate(2010, 3, 1), QDate(2010, 3, 31));
    confere(*completo, "411.101-0", 0, -40, 60, 5, -95);
}

TEST_F(FechamentoBalancoTest, CentroDeCustoLimitaSoOMovimento)
{
    ex.lote(QDate(2010, 1, 5), {{"311.101-0", 'D', 70, "01", "0001"}, {"111.101-0", 'C', 70, "01", "0001"}});
    ex.lote(QDate(2010, 1, 6), {{"311.101-0", 'D', 30, "01", "0002"}, {"111.101-0", 'C', 30, "01", "0002"}});
    // Um centro com aspas não muda a consulta: é só um valor.
    for (const auto &[centro, credito] : {std::pair{"0001", 70.0}, {"0002", 30.0}, {"0'\"1", 0.0}, {"", 100.0}}) {
        const auto s = motor.Fechou(ex.pedido(QString::fromUtf8(centro)), QDate(2010, 12, 31));
        ASSERT_TRUE(s.ok()) << centro;
        confere(*s, "111.101-0", 1000, 1000 - credito, 0, credito, 1000 - credito);
    }
}

TEST_F(FechamentoBalancoTest, NaturezaVaziaContaComoCredora)
{
    ex.conta({"411.199-0", "SEM NATUREZA", 5, "", "411.100-0", 10});
    ex.lote(QDate(2010, 4, 1), {{"111.101-0", 'D', 25}, {"411.199-0", 'C', 25}});
    const auto s = motor.Fechou(ex.pedido(), QDate(2010, 12, 31));
    ASSERT_TRUE(s.ok());
    confere(*s, "411.199-0", 10, 35, 0, 25, 35);
    // E sobe somando no grupo credor, como a conta credora que ela é.
    confere(*s, "411.100-0", 10, 35, 0, 25, 35);
}

TEST_F(FechamentoBalancoTest, ContasForaDoPlanoSaoListadasComOSeuMovimento)
{
    ex.trimestreExemplo();
    ex.lote(QDate(2010, 2, 1), {{"999.999-9", 'D', 12}, {"111.101-0", 'C', 12}});
    ex.lote(QDate(2010, 3, 2), {{"999.999-9", 'D', 8}, {"111.101-0", 'C', 8}});
    const auto s = motor.BalanceteVerificacao(ex.pedido(), QDate(2010, 3, 1), QDate(2010, 3, 31));
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s->contasForaDoPlano.size(), 1u);
    EXPECT_EQ(s->contasForaDoPlano[0].CodCta, QStringLiteral("999.999-9"));
    EXPECT_EQ(s->contasForaDoPlano[0].debitosAnteriores, reais(12));
    EXPECT_EQ(s->contasForaDoPlano[0].TotalDebitos, reais(8));

    // Os débitos do período das analíticas e das contas fora do plano fecham com o diário.
    Currency debitos, creditos;
    for (const auto &c : s->contas)
        if (c.GrauCta == 5) {
            debitos += c.TotalDebitos;
            creditos += c.TotalCreditos;
        }
    for (const auto &f : s->contasForaDoPlano) {
        debitos += f.TotalDebitos;
        creditos += f.TotalCreditos;
    }
    EXPECT_EQ(debitos, reais(400 + 50 + 8));
    EXPECT_EQ(creditos, debitos);
}

TEST_F(FechamentoBalancoTest, CancelarDevolveOCancelamentoSilenciosoENaoGravaNoPlano)
{
    ex.trimestreExemplo();
    int chamadas = 0;
    const auto s = motor.BalanceteVerificacao(ex.pedido(), QDate(2010, 3, 1), QDate(2010, 3, 31),
                                              [&](int, int) { return ++chamadas < 10; });
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(s.error()));
    // Nada fica no plano entre uma execução e outra.
    ASSERT_TRUE(ex.plano.first().ok());
    for (; !ex.plano.eof(); (void)ex.plano.next()) {
        EXPECT_TRUE(ex.plano.field(QStringLiteral("SaldoAtual")).isNull());
        EXPECT_TRUE(ex.plano.field(QStringLiteral("TotalDebitos")).isNull());
    }
}

TEST_F(FechamentoBalancoTest, AvisaCadaEtapaDaApuracaoNaOrdem)
{
    ex.trimestreExemplo();
    const QString levantando = QStringLiteral("Levantando o movimento a débito e a crédito");
    const QString totalizando = QStringLiteral("Totalizando os grupos e subgrupos ...");
    const QString apurando = QStringLiteral("Apurando saldo atual");
    QStringList vistas;
    Continuar c = [](int, int) { return true; };
    c.fase = [&](const QString &etapa) { vistas << etapa; };

    ASSERT_TRUE(motor.Fechou(ex.pedido(), QDate(2010, 3, 31), c).ok());
    EXPECT_EQ(vistas, (QStringList{levantando, totalizando, apurando}));

    vistas.clear();
    ASSERT_TRUE(motor.BalanceteVerificacao(ex.pedido(), QDate(2010, 3, 1), QDate(2010, 3, 31), c).ok());
    EXPECT_EQ(vistas, (QStringList{levantando, levantando + QStringLiteral(" do período atual"), totalizando,
                                   apurando}));
}

TEST_F(FechamentoBalancoTest, PlanoInexistenteEhUmErro)
{
    ExercicioContabil vazio;
    ASSERT_TRUE(vazio.pasta.isValid());
    const auto s = FechamentoBalanco(&vazio.sessao).Fechou(vazio.pedido(), QDate(2010, 1, 31));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(MensagemSemPlano(QStringLiteral("ACME LTDA"), 2010),
              QStringLiteral("Não existe tabela para a empresa ACME LTDA\rno exercício de 2010. Entre na opção "
                             "Criar Tabelas do menu\rFerramentas!"));
}

} // namespace
} // namespace fiscal::balancos::testes
