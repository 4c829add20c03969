// Os relatórios do diferencial de alíquotas e do ICMS da substituição tributária de
// uma empresa pequena: em A4, nada cortado e os valores com milhar em todas as
// colunas (também o valor de cada documento).
#include "fiscal/escrita/relatoriodiferencial.h"

#include "common/relatorios/tests/conferenciarelatorio.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

#include <functional>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::escrita;

Moeda reais(double v) { return Moeda::fromDouble(v); }

TEST(RelatorioDiferencialTest, CadaRelatorioEmA4ComValoresComMilhar)
{
    const CabecalhoRelatorioEscrita cab{QStringLiteral("COMERCIO TESTE LTDA"),
                                        QStringLiteral("Período: De 01/03/2010 a 31/03/2010")};
    CalculoDiferencial calculo;
    calculo.linhas.push_back({QDate(2010, 3, 2), QStringLiteral("NF"), QStringLiteral("1"), QStringLiteral("123456"),
                              QStringLiteral("11.222.333/0001-81"), QStringLiteral("MG"), QStringLiteral("2551"),
                              reais(1234567.89), QStringLiteral("6"), reais(74074.07)});
    calculo.totalBase = reais(1234567.89);
    calculo.totalValor = reais(74074.07);
    ControleSubstituicao st;
    st.linhas.push_back({QDate(2010, 3, 2), QStringLiteral("NF"), QStringLiteral("1"), QStringLiteral("123456"),
                         QStringLiteral("11.222.333/0001-81"), QStringLiteral("1403"), reais(1234567.89),
                         reais(15000)});
    st.totalBase = reais(1234567.89);
    st.totalValor = reais(15000);
    struct Caso {
        const char *nome;
        std::function<std::unique_ptr<platform::report::Report>(platform::report::MemoryDataSource &)> montar;
        std::vector<const char16_t *> esperados;
    };
    const Caso casos[] = {
        {"diferencial por documento",
         [&](platform::report::MemoryDataSource &f) { return RelatorioDiferencial(calculo, false, cab, f); },
         {u"1.234.567,89", u"74.074,07"}},
        {"diferencial por estado",
         [&](platform::report::MemoryDataSource &f) { return RelatorioDiferencial(calculo, true, cab, f); },
         {u"1.234.567,89", u"74.074,07"}},
        {"icms retido",
         [&](platform::report::MemoryDataSource &f) {
             return RelatorioSubstituicao(st, QStringLiteral("CONTROLE DO ICMS RETIDO"), cab, f);
         },
         {u"1.234.567,89", u"15.000,00"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        platform::report::MemoryDataSource fonte;
        const auto doc = c.montar(fonte)->run();
        const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QString::fromUtf8(c.nome));
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        const QString texto = comum::testes::TextoDoRelatorio(doc);
        for (const char16_t *e : c.esperados)
            EXPECT_EQ(texto.count(QString::fromUtf16(e)), 2) << QString::fromUtf16(e).toStdString() << "\n"
                                                             << texto.toStdString();
    }
}

} // namespace
