// A pesquisa de contratantes e cedentes: o nome digitado leva ao nome mais próximo
// (pelo índice da razão social), o código ao código; o escolhido é o código da
// linha atual, e nada com o cadastro vazio.
#include "folha/funcionarios/janelas/pesquisacontrcede.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"
#include "platform/ui/tests/testapplication.h"

#include <QLineEdit>
#include <QTest>

namespace cf = folha::campos;

namespace {

class PesquisaContrCedeTest : public folha::testes::TabelasFolhaTeste {};

TEST_F(PesquisaContrCedeTest, NomeECodigoLevamALinhaEscolhida)
{
    auto ctrced = tabela("CTRCED.DB");
    {
        folha::janelas::TPesquisaContrCede vazia(*ctrced);
        EXPECT_TRUE(vazia.CodigoEscolhido().isEmpty());
    }
    for (const auto &[codigo, nome] : {std::pair{"0007", "OBRAS DO PORTO LTDA"}, std::pair{"0002", "CONSTRUTORA ALFA SA"},
                                       std::pair{"0005", "MONTAGENS BETA ME"}})
        linha(*ctrced, {{cf::Codigo_SemAcento, QString::fromLatin1(codigo)},
                        {cf::RazaoSocial, QString::fromLatin1(nome)},
                        {cf::CnpjCei, QStringLiteral("00000000000191")}});
    folha::janelas::TPesquisaContrCede pesquisa(*ctrced);
    pesquisa.show();
    struct Caso {
        QLineEdit *caixa;
        const char *digitado, *escolhido, *indice;
    };
    const Caso casos[] = {
        {pesquisa.nome(), "mont", "0005", "RAZAO SOCIAL INDEX"},
        {pesquisa.nome(), "obr", "0007", "RAZAO SOCIAL INDEX"},
        {pesquisa.codigo(), "0002", "0002", "CODIGO INDEX"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        c.caixa->clear();
        QTest::keyClicks(c.caixa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(pesquisa.CodigoEscolhido(), QString::fromLatin1(c.escolhido));
        EXPECT_EQ(ctrced->indexName(), QString::fromLatin1(c.indice));
    }
}

} // namespace
