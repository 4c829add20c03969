// As relações impressas das contas e dos históricos do caixa: as linhas na ordem do
// cadastro com as colunas certas, a linha atual mantida, o papel Carta e as linhas
// impressas nas faixas de detalhe.
#include "fiscal/caixa/listascadastro.h"
#include "fiscal/caixa/tests/caixa_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::caixa;
namespace c = fiscal::campos;

/// Os textos das faixas de detalhe, linha a linha.
std::vector<QStringList> detalhes(const platform::report::Document &doc)
{
    std::vector<QStringList> v;
    for (const auto &p : doc.pages)
        for (const auto &b : p.bands)
            if (b.kind == platform::report::BandKind::Detail) {
                QStringList l;
                for (const auto &cell : b.cells)
                    l << cell.text;
                v.push_back(l);
            }
    return v;
}

class RelacaoCaixaTest : public CaixaTeste {};

TEST_F(RelacaoCaixaTest, ContasEHistoricosNaOrdemDoCadastro)
{
    ASSERT_TRUE(contas.edit().ok());
    contas.field(c::CentroCusto).setAsString(QStringLiteral("G1"));
    ASSERT_TRUE(contas.post().ok());
    struct Caso {
        CadastroCaixa cadastro;
        platform::db::Table *tabela;
        QStringList esperadas;  ///< as duas linhas do ambiente, nesta ordem
        QString titulo;
    };
    for (const Caso &k :
         {Caso{CadastroCaixa::Contas, &contas,
               {QStringLiteral("0100|VENDAS|E|"), QStringLiteral("0200|COMPRAS|S|G1")},
               QStringLiteral("Relação de Contas p/ Livro Caixa")},
          Caso{CadastroCaixa::Historicos, &historicos,
               {QStringLiteral("0010|VENDA A VISTA|0100"), QStringLiteral("0020|COMPRA A VISTA|0200")},
               QStringLiteral("Relação de Históricos p/ Livro Caixa")}}) {
        platform::db::Table &t = *k.tabela;
        ASSERT_TRUE(t.first().ok());
        const QString atual = t.field(k.cadastro == CadastroCaixa::Contas ? c::CodConta : c::CodHist).asString();
        auto linhas = LerRelacaoCaixa(t, k.cadastro);
        ASSERT_TRUE(linhas) << linhas.error().text().toStdString();
        EXPECT_EQ(t.field(k.cadastro == CadastroCaixa::Contas ? c::CodConta : c::CodHist).asString(), atual);
        QStringList juntas;
        for (const QStringList &l : *linhas)
            juntas << l.join(u'|');
        // Só as linhas do ambiente, sem contar as que o cadastro já traz.
        QStringList doAmbiente;
        for (const QString &l : juntas)
            if (k.esperadas.contains(l))
                doAmbiente << l;
        EXPECT_EQ(doAmbiente, k.esperadas) << juntas.join(u'\n').toStdString();

        const auto doc = ImprimirRelacaoCaixa(k.cadastro, *linhas, QDateTime(QDate(2010, 3, 1), QTime(10, 0)));
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(doc.title, k.titulo);
        // Carta em retrato, como o livro caixa: 215,9 × 279,4 mm.
        EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 1);
        EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 1);
        const auto impressas = detalhes(doc);
        ASSERT_EQ(impressas.size(), linhas->size());
        for (std::size_t i = 0; i < impressas.size(); ++i)
            EXPECT_EQ(impressas[i], (*linhas)[i]);
        // "Processado por:" só com o escritório.
        const auto texto = [](const platform::report::Document &d) {
            QStringList l;
            for (const auto &p : d.pages)
                l << platform::report::pageTextLines(p);
            return l.join(u'\n');
        };
        EXPECT_FALSE(texto(doc).contains(QStringLiteral("Processado por"))) << texto(doc).toStdString();
        const auto comEscritorio = ImprimirRelacaoCaixa(k.cadastro, *linhas, QDateTime(QDate(2010, 3, 1), QTime(10, 0)),
                                                        QStringLiteral("ESCRITORIO MODELO"));
        EXPECT_TRUE(texto(comEscritorio).contains(QStringLiteral("ESCRITORIO MODELO"))) << texto(comEscritorio).toStdString();
        EXPECT_TRUE(texto(comEscritorio).contains(QStringLiteral("Processado por:")));
    }
}

} // namespace
} // namespace fiscal::testes
