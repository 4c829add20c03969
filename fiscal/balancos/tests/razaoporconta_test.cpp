#include "fiscal/balancos/razaoporconta.h"
#include "fiscal/balancos/tests/contabil_fixture.h"

namespace fiscal::balancos::testes {
namespace {

TEST(RazaoPorConta, LinhasDaContaComTotaisIguaisASomaDoDiario)
{
    ExercicioContabil ex;
    ex.iniciar();
    ex.trimestreExemplo();
    for (const char *conta : {"111.101-0", "411.101-0", "999.999-9", "111.101-0' OR '1'='1"}) {
        const QString c = QString::fromLatin1(conta);
        auto linhas = LinhasDaConta(&ex.sessao, ex.pasta.path(), ex.codigo, c);
        ASSERT_TRUE(linhas.ok()) << conta;
        // A soma independente: o diário inteiro, linha a linha.
        Currency deb, cred;
        int n = 0;
        ASSERT_TRUE(ex.diario.first().ok());
        while (!ex.diario.eof()) {
            if (ex.diario.field(QStringLiteral("CodCta")).asString().trimmed() == c) {
                deb += ex.diario.field(QStringLiteral("ValorDeb")).asCurrency();
                cred += ex.diario.field(QStringLiteral("ValorCred")).asCurrency();
                ++n;
            }
            ASSERT_TRUE(ex.diario.next().ok());
        }
        EXPECT_EQ(int(linhas->size()), n) << conta;
        const auto t = SomarLinhasDaConta(*linhas);
        EXPECT_EQ(t.debitos, deb) << conta;
        EXPECT_EQ(t.creditos, cred) << conta;
        for (size_t i = 1; i < linhas->size(); ++i)
            EXPECT_LE((*linhas)[i - 1].Data, (*linhas)[i].Data);
    }
    EXPECT_FALSE(LinhasDaConta(&ex.sessao, ex.pasta.path(), ex.codigo, QStringLiteral("111.101-0"))->empty());
}

TEST(RazaoPorConta, ExcluiPeloConjuntoDoDiario)
{
    ExercicioContabil ex;
    ex.iniciar();
    ex.trimestreExemplo();
    auto antes = LinhasDaConta(&ex.sessao, ex.pasta.path(), ex.codigo, QStringLiteral("111.101-0"));
    ASSERT_TRUE(antes.ok());
    ASSERT_FALSE(antes->empty());
    const qint64 total = ex.diario.recordCount();
    ASSERT_TRUE(ExcluirLinhaDoDiario(ex.lotes, ex.diario, antes->front()).ok());
    EXPECT_EQ(ex.diario.recordCount(), total - 1);
    auto depois = LinhasDaConta(&ex.sessao, ex.pasta.path(), ex.codigo, QStringLiteral("111.101-0"));
    ASSERT_TRUE(depois.ok());
    EXPECT_EQ(depois->size(), antes->size() - 1);
    LinhaRazaoConta inexistente;
    inexistente.UsoVorn = 999999;
    EXPECT_FALSE(ExcluirLinhaDoDiario(ex.lotes, ex.diario, inexistente).ok());
    EXPECT_EQ(ex.diario.recordCount(), total - 1);
}

} // namespace
} // namespace fiscal::balancos::testes
