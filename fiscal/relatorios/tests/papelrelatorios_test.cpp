// A folha de cada relatório fiscal avulso, de uma empresa pequena: os termos, os
// demonstrativos mensais, os relatórios do ativo e o mapa fiscal em carta (o controle
// da depreciação e o mapa deitados); a listagem das notas e o resumo por UF e CFOP
// em A4.
#include "fiscal/relatorios/demonstrativos.h"
#include "fiscal/relatorios/listagemnotas.h"
#include "fiscal/relatorios/listagensperiodo.h"
#include "fiscal/relatorios/mapafiscal.h"
#include "fiscal/relatorios/termos.h"

#include "fiscal/relatorios/tests/relatorios_fixture.h"
#include "platform/ui/tests/testapplication.h"

#include <functional>

namespace {

using namespace fiscal::relatorios;
using namespace fiscal::relatorios::testes;

class PapelRelatoriosTest : public testing::Test, public ExercicioRelatorios {
protected:
    platform::db::Table receitas{&sessao}, compras{&sessao}, bens{&sessao};
    platform::db::Table ecfm{&sessao}, ecfa{&sessao}, saidas{&sessao}, mapa{&sessao};
    void SetUp() override
    {
        for (auto [t, nome] : {std::pair{&receitas, "RECE.DB"}, {&compras, "COMP.DB"}, {&bens, "BENS.DB"},
                               {&ecfm, "ECFM.DB"}, {&ecfa, "ECFA.DB"}, {&saidas, "SAID.DB"}, {&mapa, "MAPAFISC.DB"}})
            criar(*t, nome);
        ASSERT_TRUE(receitas.append().ok());
        receitas.field(cpt::Mes).setValue(QStringLiteral("01"));
        receitas.field(cpt::Base_de_Calculo).setValue(1500.0);
        ASSERT_TRUE(receitas.post().ok());
        ASSERT_TRUE(compras.append().ok());
        compras.field(cpt::Mes).setValue(QStringLiteral("01"));
        compras.field(cpt::Compras_de_mercadorias).setValue(800.0);
        ASSERT_TRUE(compras.post().ok());
        ASSERT_TRUE(bens.append().ok());
        bens.field(cpt::CodigoBem).setValue(QStringLiteral("B-01"));
        bens.field(cpt::DescricaoBem).setValue(QStringLiteral("CAMINHAO"));
        bens.field(cpt::ValorAquisicao).setValue(120000.0);
        bens.field(cpt::VlrDeprLegal01).setValue(2000.0);
        ASSERT_TRUE(bens.post().ok());
    }
    static CabecalhoDemonstrativo cabecalho()
    {
        CabecalhoDemonstrativo c;
        c.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
        c.cnpj = QStringLiteral("11222333000181");
        c.exercicio = QStringLiteral("2010");
        c.agora = QDateTime(QDate(2010, 4, 2), QTime(9, 30));
        return c;
    }
};

struct CasoPapel {
    const char *nome;
    std::function<platform::report::Document()> imprimir;
    double larguraMm, alturaMm;
};

// As páginas do relatório montado, ou nenhuma quando ele falhou.
template <typename T> platform::report::Document documento(const platform::Result<T> &r)
{
    EXPECT_TRUE(r.ok()) << r.error().text().toStdString();
    if (!r)
        return {};
    if constexpr (std::is_same_v<T, platform::report::Document>)
        return *r;
    else
        return r->documento;
}

constexpr double kCartaCurto = 215.9, kCartaLongo = 279.4, kA4Curto = 210, kA4Longo = 297;

TEST_F(PapelRelatoriosTest, CadaRelatorioNaSuaFolha)
{
    const QDateTime agora(QDate(2010, 4, 2), QTime(9, 30));
    PedidoTermo abertura;
    abertura.dataInicial = QDate(2010, 1, 1);
    abertura.dataFinal = QDate(2010, 12, 31);
    PedidoTermo encerramento = abertura;
    encerramento.abertura = false;
    EmpresaTermo empresa;
    empresa.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    const std::vector<NotaListada> notas{{QStringLiteral("02/03"), QStringLiteral("11222333000181"),
                                          QStringLiteral("FORNECEDOR"), QStringLiteral("1102"), QStringLiteral("NF"),
                                          QStringLiteral("1"), reais(100)}};
    const std::vector<LinhaUFCFOP> cfops{
        {QStringLiteral("SP"), QStringLiteral("1102"), reais(100), reais(100), reais(18), reais(0), reais(0)}};
    const std::vector<LinhaRetencao> retencoes{{QStringLiteral("01/03"), QStringLiteral("NFS"), QStringLiteral("A"),
                                                QStringLiteral("123456789"), QStringLiteral("123456789"),
                                                QStringLiteral("SP"), reais(1234567.89), reais(10), reais(30),
                                                reais(6.5), reais(110), reais(1000)}};
    const std::vector<CasoPapel> casos{
        {"termo de abertura", [&] { return ImprimirTermo(empresa, abertura); }, kCartaCurto, kCartaLongo},
        {"termo de encerramento", [&] { return ImprimirTermo(empresa, encerramento); }, kCartaCurto, kCartaLongo},
        {"faturamento mensal", [&] { return documento(ImprimirFaturamentoMensal(receitas, cabecalho())); },
         kCartaCurto, kCartaLongo},
        {"compras mensais", [&] { return documento(ImprimirComprasMensais(compras, cabecalho())); }, kCartaCurto,
         kCartaLongo},
        {"fichas dos bens", [&] { return documento(ImprimirFichasBens(bens, cabecalho())); }, kCartaCurto,
         kCartaLongo},
        {"controle da depreciação", [&] { return documento(ImprimirControleDepreciacao(bens, cabecalho())); },
         kCartaLongo, kCartaCurto},
        {"mapa fiscal",
         [&] {
             return documento(ImprimirMapaFiscal({&ecfm, &ecfa, &saidas, &mapa}, QDate(2010, 3, 1), QDate(2010, 3, 31),
                                                 false, QStringLiteral("MAPA FISCAL"), agora));
         },
         kCartaLongo, kCartaCurto},
        {"listagem de notas",
         [&] { return ImprimirListagemNotas(notas, true, QStringLiteral("Período de 01/03/2010 a 31/03/2010"), agora); },
         kA4Curto, kA4Longo},
        {"resumo por UF e CFOP",
         [&] { return ImprimirResumoUFCFOP(cfops, QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Março"), agora); },
         kA4Curto, kA4Longo},
        {"mapa de retenções",
         [&] {
             return ImprimirMapaRetencoes(retencoes, QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Março"), agora);
         },
         kCartaCurto, kCartaLongo},
    };
    for (const CasoPapel &c : casos) {
        SCOPED_TRACE(c.nome);
        const platform::report::Document doc = c.imprimir();
        ASSERT_GT(doc.pageCount(), 0);
        EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(c.larguraMm), 0.5);
        EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(c.alturaMm), 0.5);
    }
}

} // namespace
