// As ferramentas do plano de contas.
#include "fiscal/contabil/planocontas.h"
#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/tests/diarioteste.h"

#include <QDir>

namespace fiscal::contabil {
namespace {

class PlanoDeContas : public testes::DiarioTeste {
protected:
    ContextoPlano plano()
    {
        return ContextoPlano{*dm2, dialogos, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, apurar};
    }
    QStringList contas()
    {
        QStringList r;
        EXPECT_TRUE(dm2->PlanCont.first().ok());
        for (; !dm2->PlanCont.eof(); (void)dm2->PlanCont.next())
            r << texto(dm2->PlanCont, "CodCta") + u' ' + texto(dm2->PlanCont, "CodCtaGrupo");
        return r;
    }
    std::function<platform::Result<bool>(const QDate &)> apurar = [](const QDate &) { return platform::Result<bool>(true); };
};

TEST_F(PlanoDeContas, ConferenciaDaLigacaoApontaGrauEGrupo)
{
    conta("110.000-7", "ATIVO CIRCULANTE", 2, "D", "100.000-7");
    conta("111.000-5", "DISPONIVEL", 3, "D", "100.000-7");  // pai de grau 1
    conta("210.000-7", "PASSIVO CIRC", 2, "C", "100.000-7"); // outro grupo
    auto c = plano();
    ASSERT_TRUE(VerificarLigacaoContas(c).ok());
    const auto copias = dialogos.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia);
    ASSERT_EQ(copias.size(), 1u);
    const QString texto = copias[0].texto;
    EXPECT_TRUE(texto.contains(QStringLiteral("111.000-5 - DISPONIVEL: Conta de nível superior informada incorretamente "
                                              "(grau incompatível).")));
    EXPECT_TRUE(texto.contains(QStringLiteral("210.000-7 - PASSIVO CIRC: Conta de nível superior não pertence ao mesmo grupo.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("311.001-6 - ALUGUEIS: Conta de nível superior não existente.")));
    EXPECT_FALSE(texto.contains(QStringLiteral("110.000-7")));
}

TEST_F(PlanoDeContas, ReligaCadaAnaliticaAUltimaSinteticaAcima)
{
    conta("110.000-7", "CIRCULANTE", 2, "D", "100.000-7");
    conta("110.100-7", "DISPONIVEL", 3, "D", "110.000-7");
    conta("110.110-5", "CAIXA GERAL", 4, "D", "110.100-7");
    conta("110.111-3", "CAIXA MATRIZ", 5, "D", "110.000-7");  // pai de grau 3
    auto c = plano();
    dialogos.sim();
    ASSERT_TRUE(ReinformarContaSintetica(c).ok());
    EXPECT_TRUE(contas().contains(QStringLiteral("110.111-3 110.110-5")));
}

TEST_F(PlanoDeContas, TrocaDoCodigoExigeDigitoEContaAsLinhas)
{
    lote(QDate(2010, 3, 1));
    linha("111.002-4", "D", 10);
    linha("111.002-4", "D", 10);
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("111.002-4")}).value());
    auto c = plano();
    dialogos.sim().digitar(QStringLiteral("111.009-0"));
    ASSERT_TRUE(AlterarCodigoContaAtual(c).ok());
    EXPECT_TRUE(dialogos.mensagens().last().startsWith(QStringLiteral("Dígito verificador não confere.")));
    dialogos.sim().digitar(QStringLiteral("200.000-7")).sim().sim();
    ASSERT_TRUE(AlterarCodigoContaAtual(c).ok());
    EXPECT_EQ(dialogos.perguntas().last(), QStringLiteral("Alterar no Livro Diário?"));
    EXPECT_TRUE(dialogos.mensagens().last().startsWith(QStringLiteral("Alteração realizada.")));
    EXPECT_EQ(texto(dm2->PlanCont, "CodCta"), QStringLiteral("200.000-7"));
    ASSERT_TRUE(dm2->Diario.refresh().ok());
    ASSERT_TRUE(dm2->Diario.first().ok());
    EXPECT_EQ(texto(dm2->Diario, "CodCta"), QStringLiteral("200.000-7"));
    dialogos.sim().digitar(QStringLiteral("111.001-6"));
    ASSERT_TRUE(AlterarCodigoContaAtual(c).ok());
    // Uma conta sem lançamentos: o diário é perguntado do mesmo jeito, e o Não deixa-o.
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("111.001-6")}).value());
    const QString semLinhas = *CodigoComDigito(QStringLiteral("111.005-0"));
    dialogos.sim().digitar(semLinhas).sim().nao();
    ASSERT_TRUE(AlterarCodigoContaAtual(c).ok());
    EXPECT_EQ(dialogos.perguntas().last(), QStringLiteral("Alterar no Livro Diário?"));
    EXPECT_TRUE(contas().contains(semLinhas + QStringLiteral(" 100.000-7")));
}

TEST_F(PlanoDeContas, ApagarContasSemUsoParaQuandoAApuracaoNaoTermina)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 10);
    apurar = [](const QDate &) { return platform::Result<bool>(false); };
    auto c = plano();
    ASSERT_TRUE(ApagarContasNaoUtilizadas(c, 3).ok());
    EXPECT_EQ(dialogos.mensagens().last(), QStringLiteral("A apuração das contas utilizadas foi cancelada."));
    EXPECT_EQ(contas().size(), 5);
    QDate pedida;
    c.apurarSaldos = [&pedida](const QDate &d) {
        pedida = d;
        return platform::Result<bool>(true);
    };
    ASSERT_TRUE(ApagarContasNaoUtilizadas(c, 4).ok());
    EXPECT_EQ(pedida, QDate(2010, 4, 30));
    // Fica a conta com lançamentos e a sintética que é grupo de outras.
    EXPECT_EQ(contas(), (QStringList{QStringLiteral("100.000-7 "), QStringLiteral("111.001-6 100.000-7")}));
}

TEST_F(PlanoDeContas, DuplicadasSaemMenosUma)
{
    conta("111.001-6", "CAIXA 2", 5, "D", "100.000-7");
    conta("111.001-6", "CAIXA 3", 5, "D", "100.000-7");
    auto c = plano();
    dialogos.sim();
    ASSERT_TRUE(ApagarContasDuplicadas(c).ok());
    EXPECT_EQ(dialogos.mensagens().last(), QStringLiteral("2 conta(s) duplicada(s) excluída(s)."));
    EXPECT_EQ(contas().count(QStringLiteral("111.001-6 100.000-7")), 1);
    c.codigoEmpresa.clear();
    ASSERT_TRUE(ApagarContasDuplicadas(c).ok());
    EXPECT_EQ(dialogos.mensagens().last(), QStringLiteral("Opção disponível somente no plano de contas por empresa."));
}

TEST_F(PlanoDeContas, CopiaSoAsContasQueFaltamSemMexerNasOutras)
{
    // O plano de outra empresa (o geral tem a mesma estrutura).
    platform::db::Table geral(&amb.sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(geral, amb.pasta.path(), "CONT.DB", QStringLiteral("0002"));
    // As contas guardam só código, título e grau, como um plano geral carregado antes de
    // as linhas entregues trazerem os valores de uma conta nova; uma delas foi marcada.
    for (const auto &[codigo, descricao] : {std::pair{"111.001-6", "CAIXA DO GERAL"}, std::pair{"595.000-7", "RESULTADO"},
                                            std::pair{"311.009-1", "MULTAS INDEDUTÍVEIS"}}) {
        ASSERT_TRUE(geral.append().ok());
        gravar(geral, "CodCta", QString::fromUtf8(codigo));
        gravar(geral, "DescrCta", QString::fromUtf8(descricao));
        gravar(geral, "GrauCta", 5);
        if (QString::fromUtf8(codigo) == u"311.009-1") {
            gravar(geral, "IRPJCta", QStringLiteral("01"));
            gravar(geral, "SaldoInicial", 250.0);
        }
        ASSERT_TRUE(geral.post().ok());
    }
    auto c = plano();
    auto copiadas = CopiarContasQueFaltam(c, QDir(amb.pasta.path()).filePath(QStringLiteral("Cont0002.DB")));
    ASSERT_TRUE(copiadas.ok());
    EXPECT_EQ(*copiadas, 2);
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("111.001-6")}).value());
    EXPECT_EQ(texto(dm2->PlanCont, "DescrCta"), QStringLiteral("CAIXA"));
    // O que a origem não guardou vem como numa conta incluída à mão; o que guardou fica.
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("595.000-7")}).value());
    EXPECT_EQ(texto(dm2->PlanCont, "IRPJCta"), QStringLiteral("00"));
    EXPECT_EQ(texto(dm2->PlanCont, "ContabPagtoAutom"), QStringLiteral("N"));
    EXPECT_FALSE(dm2->PlanCont.field(QStringLiteral("SaldoInicial")).isNull());
    EXPECT_FALSE(dm2->PlanCont.field(QStringLiteral("TaxaDeprCta")).isNull());
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("311.009-1")}).value());
    EXPECT_EQ(texto(dm2->PlanCont, "IRPJCta"), QStringLiteral("01"));
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("SaldoInicial")).asFloat(), 250.0);
}

TEST_F(PlanoDeContas, CorrecoesEmMassaPorGrupoDeContas)
{
    for (const char *codigo : {"111.001-6", "311.001-6"}) {
        ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QString::fromLatin1(codigo)}).value());
        ASSERT_TRUE(dm2->PlanCont.edit().ok());
        gravar(dm2->PlanCont, "SaldoInicial", 100.0);
        ASSERT_TRUE(dm2->PlanCont.post().ok());
    }
    auto c = plano();
    dialogos.sim().sim();
    ASSERT_TRUE(ZerarSaldoContasResultado(c).ok());
    ASSERT_TRUE(RemarcarEncerramentoResultado(c).ok());
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("311.001-6")}).value());
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("SaldoInicial")).asFloat(), 0.0);
    EXPECT_EQ(texto(dm2->PlanCont, "EncerraParaBalanco"), QStringLiteral("S"));
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("111.001-6")}).value());
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("SaldoInicial")).asFloat(), 100.0);
    EXPECT_EQ(texto(dm2->PlanCont, "EncerraParaBalanco"), QStringLiteral("N"));
}

TEST_F(PlanoDeContas, ApagarTudoParaInteiroNumaContaComLancamentos)
{
    lote(QDate(2010, 3, 1));
    linha("411.001-6", "C", 10);
    auto c = plano();
    dialogos.sim();
    EXPECT_FALSE(ApagarTodasContas(c).ok());
    EXPECT_EQ(contas().size(), 5);
}

} // namespace
} // namespace fiscal::contabil
