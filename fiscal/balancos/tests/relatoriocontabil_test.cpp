// A página dos relatórios contábeis: o balancete, o balanço e os razões em carta, o
// diário e o plano de contas em A4, "Processado por:" só com o escritório
// cadastrado, os valores com o separador de milhar e, no razão, o saldo sob "Saldo"
// e a letra sob "D/C".
#include "fiscal/balancos/balancete.h"
#include "fiscal/balancos/balanco.h"
#include "fiscal/balancos/diario.h"
#include "fiscal/balancos/planocontas.h"
#include "fiscal/balancos/razao.h"
#include "fiscal/balancos/razao2.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"
#include "platform/report/tests/layoutcheck.h"

#include <functional>
#include <map>
#include <string>

namespace fiscal::balancos::testes {
namespace {

class PaginaContabilTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        ex.trimestreExemplo();
        periodo.dataInicial = QDate(2010, 1, 1);
        periodo.dataFinal = QDate(2010, 3, 31);
    }
    /// Os sete relatórios do trimestre para `empresa`, pelo nome.
    std::vector<std::pair<const char *, platform::report::Document>> relatorios(const EmpresaContabil &empresa)
    {
        std::vector<std::pair<const char *, platform::report::Document>> r;
        auto saldos = FechamentoBalanco(&ex.sessao).BalanceteVerificacao(ex.pedido(), periodo.dataInicial, periodo.dataFinal);
        EXPECT_TRUE(saldos.ok());
        if (!saldos)
            return r;
        r.emplace_back("balancete", ImprimirBalancete(LinhasBalancete(*saldos), empresa,
                                                      {periodo.dataInicial, periodo.dataFinal, {}, 1}));
        auto fechado = FechamentoBalanco(&ex.sessao).Fechou(ex.pedido(), periodo.dataFinal);
        EXPECT_TRUE(fechado.ok());
        PedidoBalanco b;
        b.mes = 3;
        b.exercicio = 2010;
        b.tipo = TipoBalanco::BalanceteMensal;
        if (fechado)
            r.emplace_back("balanço", ImprimirBalanco(LinhasBalanco(*fechado, b.tipo), empresa, b));
        auto diario = LerDiario(&ex.sessao, ex.pasta.path(), ex.codigo, periodo.dataInicial, periodo.dataFinal, true);
        EXPECT_TRUE(diario.ok());
        if (diario)
            r.emplace_back("diário", ImprimirDiario(*diario, empresa, {periodo.dataInicial, periodo.dataFinal, 1}));
        auto plano = LerPlano(&ex.sessao, ex.pasta.path(), QStringLiteral("Cont0001.DB"));
        EXPECT_TRUE(plano.ok());
        if (plano)
            r.emplace_back("plano", ImprimirPlanoContas(*plano, empresa, {periodo.dataFinal, periodo.dataFinal, 1, false}));
        auto razao = MontarRazao(&ex.sessao, ex.pedido(), periodo);
        EXPECT_TRUE(razao.ok());
        if (razao) {
            r.emplace_back("razão", ImprimirRazao(*razao, empresa, periodo));
            r.emplace_back("caixa", ImprimirCaixa(*razao, empresa, periodo));
        }
        auto razao2 = MontarRazao2(&ex.sessao, ex.pedido(), periodo);
        EXPECT_TRUE(razao2.ok());
        if (razao2)
            r.emplace_back("razão 2", ImprimirRazao2(*razao2, empresa, periodo));
        return r;
    }
    ExercicioContabil ex;
    PedidoRazao periodo;
};

TEST_F(PaginaContabilTest, CadaUmNaSuaFolhaComProcessadoPorSoComEscritorio)
{
    EmpresaContabil semEscritorio;
    semEscritorio.razaoSocial = QStringLiteral("ACME LTDA");
    EmpresaContabil comEscritorio = semEscritorio;
    comEscritorio.escritorio = QStringLiteral("ESCRITORIO MODELO");
    const QSizeF a4(platform::report::mm(210), platform::report::mm(297));
    const QSizeF carta(platform::report::mm(215.9), platform::report::mm(279.4));
    const std::map<std::string, QSizeF> folhas{{"balancete", carta}, {"balanço", carta}, {"diário", carta},
                                               {"plano", a4},        {"razão", carta},   {"caixa", carta},
                                               {"razão 2", carta}};
    for (const auto &[nome, doc] : relatorios(semEscritorio)) {
        SCOPED_TRACE(nome);
        ASSERT_GT(doc.pageCount(), 0);
        ASSERT_TRUE(folhas.contains(nome));
        EXPECT_NEAR(doc.pages.front().size.width(), folhas.at(nome).width(), 1);
        EXPECT_NEAR(doc.pages.front().size.height(), folhas.at(nome).height(), 1);
        EXPECT_FALSE(TextoDoDocumento(doc).contains(QStringLiteral("Processado por"))) << TextoDoDocumento(doc).toStdString();
        // Nada cortado nem encostado na página mais estreita.
        const QStringList falhas = platform::report::checks::documentFaults(doc, QString::fromUtf8(nome));
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    }
    const auto com = relatorios(comEscritorio);
    EXPECT_EQ(com.size(), 7u);
    for (const auto &[nome, doc] : com) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(TextoDoDocumento(doc).contains(QStringLiteral("Processado por: ESCRITORIO MODELO")));
    }
}

// O cadastro guarda a inscrição estadual só com os algarismos: os cabeçalhos a
// imprimem com a máscara da UF da empresa.
TEST_F(PaginaContabilTest, InscricaoEstadualComAMascaraDaUf)
{
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    empresa.inscricaoEstadual = QStringLiteral("110042490114");
    empresa.uf = QStringLiteral("SP");
    int comInscricao = 0;
    for (const auto &[nome, doc] : relatorios(empresa)) {
        SCOPED_TRACE(nome);
        const QString texto = TextoDoDocumento(doc);
        if (!texto.contains(QStringLiteral("INSCR. EST.")))
            continue;
        ++comInscricao;
        EXPECT_TRUE(texto.contains(QStringLiteral("110.042.490.114"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("110042490114"))) << texto.toStdString();
    }
    EXPECT_GT(comInscricao, 0);
}

// No razão, os cabeçalhos "Saldo" e "D/C" não se sobrepõem, e cada saldo das linhas
// fica sob "Saldo" com a sua letra sob "D/C" (a natureza da conta, no cabeçalho da
// conta, não é letra de saldo).
TEST_F(PaginaContabilTest, RazaoComSaldoEDCSeparados)
{
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    auto razao = MontarRazao(&ex.sessao, ex.pedido(), periodo);
    ASSERT_TRUE(razao.ok());
    const auto doc = ImprimirRazao(*razao, empresa, periodo);
    ASSERT_GT(doc.pageCount(), 0);
    std::optional<QPointF> saldo, dc;
    int letras = 0;
    for (const auto &banda : doc.pages.front().bands)
        for (const auto &celula : banda.cells) {
            const QPointF ponto = celula.position + banda.rect.topLeft();
            if (celula.text == QStringLiteral("Saldo") && !saldo)
                saldo = ponto;
            else if (celula.text == QStringLiteral("D/C") && !dc)
                dc = ponto;
            else if (saldo && dc && banda.kind == platform::report::BandKind::Detail
                     && (celula.text == QStringLiteral("D") || celula.text == QStringLiteral("C"))) {
                EXPECT_GE(ponto.x(), dc->x() - 0.5);
                ++letras;
            }
        }
    ASSERT_TRUE(saldo && dc);
    QFont negrito = platform::report::defaultFont(8);
    negrito.setBold(true);
    EXPECT_LT(saldo->x() + platform::report::TextMetrics::width(negrito, QStringLiteral("Saldo")), dc->x());
    EXPECT_GT(letras, 0);
}

} // namespace
} // namespace fiscal::balancos::testes
