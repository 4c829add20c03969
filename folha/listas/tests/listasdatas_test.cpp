// As listas por data de referência: o período aquisitivo em dias corridos (364 e 365),
// o demitido fora da lista de férias, o aviso de outro ano que vence no mês, o contrato
// de outro ano fora, o empregado sem nascimento fora dos aniversariantes; a lista de
// contratos começa cada empresa numa página e a comunicação sai uma por página.
#include "folha/listas/listasdatas.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::listas;
namespace cf = folha::campos;

namespace {

TEST(PeriodoAquisitivoAberto, DiasCorridosEOsRegistrosNaOrdem)
{
    const QDate admissao(2009, 3, 1);
    EXPECT_EQ(PeriodoAquisitivoAberto(admissao, {}), QDate(2010, 2, 28));
    EXPECT_EQ(PeriodoAquisitivoAberto(admissao, {QDate(2010, 2, 28), QDate(2011, 2, 28)}), QDate(2012, 2, 28));
    // Um registro anterior ao fim corrente não move o período.
    EXPECT_EQ(PeriodoAquisitivoAberto(admissao, {QDate(2010, 2, 27)}), QDate(2010, 2, 28));
    EXPECT_EQ(PeriodoAquisitivoAberto(admissao, {QDate(2011, 2, 28), QDate(2010, 2, 28)}), QDate(2012, 2, 28));
}

TEST(ReferenciaPadrao, UltimoDiaDoMes)
{
    EXPECT_EQ(ReferenciaPadrao(QDate(2011, 2, 10)), QDate(2011, 2, 28));
    EXPECT_EQ(ReferenciaPadrao(QDate(2012, 2, 1)), QDate(2012, 2, 29));
    EXPECT_EQ(ReferenciaPadrao(QDate(2010, 12, 31)), QDate(2010, 12, 31));
}

class ListasDatasTest : public ::testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados = raiz.path();
    platform::db::Table func{&sessao};
    EmpresaLista empresa{QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                         QStringLiteral("12.345.678/0001-90"), QStringLiteral("123456")};

    void SetUp() override
    {
        folha::testes::CriarArquivoFolha(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        empregado("0001", "ANA", "01", QDate(2009, 3, 1), {{QString(cf::Data_de_nascimento), QDate(1980, 2, 14)}});
        empregado("0002", "BIA DEMITIDA", "02", QDate(2009, 3, 1), {});
        empregado("0003", "CAIO", "01", QDate(2009, 6, 1),
                  {{QString(cf::Fim_de_contrato_a_prazo), QDate(2010, 2, 20)},
                   {QString(cf::Data_final_Aviso_Previo), QDate(2008, 2, 10)}});
        empregado("0004", "DANI", "01", QDate(2009, 6, 1),
                  {{QString(cf::Fim_de_contrato_a_prazo), QDate(2011, 2, 20)}});
        empregado("0005", "EVA SEM NASCIMENTO", "01", QDate(2009, 6, 1), {});
        func.setDatabaseName(dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
    }
    void empregado(const char *codigo, const char *nome, const char *situacao, QDate admissao,
                   std::vector<std::pair<QString, QVariant>> outros)
    {
        outros.insert(outros.end(), {{QString(cf::Codigo_da_empresa), QStringLiteral("0001")},
                                     {QString(cf::Codigo_do_funcionario), QString::fromLatin1(codigo)},
                                     {QString(cf::Nome), QString::fromLatin1(nome)},
                                     {QString(cf::Situacao), QString::fromLatin1(situacao)},
                                     {QString(cf::Cargo), QStringLiteral("PADEIRO")},
                                     {QString(cf::Data_de_admissao), admissao}});
        folha::testes::GravarRegistro(sessao, dados, QStringLiteral("FUNC.DB"), outros);
    }
    QStringList nomes(ListaDatas lista, QDate referencia, const PaasDoEmpregado &paas = {})
    {
        auto r = ColetarListaDatas(lista, func, empresa, referencia, paas);
        EXPECT_TRUE(r.ok());
        QStringList n;
        for (const LinhaListaDatas &l : *r)
            n << l.nome;
        return n;
    }
};

TEST_F(ListasDatasTest, QuemEntraEmCadaLista)
{
    const struct {
        const char *caso;
        ListaDatas lista;
        QDate referencia;
        QStringList esperados;
    } casos[] = {
        {"férias no último dia do período", ListaDatas::FeriasVencidas, QDate(2010, 2, 28), {QStringLiteral("ANA")}},
        {"férias na véspera", ListaDatas::FeriasVencidas, QDate(2010, 2, 27), {}},
        {"férias depois de todos vencidos", ListaDatas::FeriasVencidas, QDate(2010, 6, 30),
         {QStringLiteral("ANA"), QStringLiteral("CAIO"), QStringLiteral("DANI"), QStringLiteral("EVA SEM NASCIMENTO")}},
        {"contrato do mês e do ano", ListaDatas::FimContratos, QDate(2010, 2, 28), {QStringLiteral("CAIO")}},
        {"comunicação igual à lista", ListaDatas::ComunicacaoContratos, QDate(2011, 2, 1), {QStringLiteral("DANI")}},
        {"aviso de outro ano no mês", ListaDatas::FimAvisoPrevio, QDate(2010, 2, 28), {QStringLiteral("CAIO")}},
        {"aviso em outro mês", ListaDatas::FimAvisoPrevio, QDate(2010, 3, 31), {}},
        {"aniversariantes", ListaDatas::Aniversariantes, QDate(2010, 2, 1), {QStringLiteral("ANA")}},
        {"sem nascimento nunca entra", ListaDatas::Aniversariantes, QDate(2010, 12, 31), {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(nomes(c.lista, c.referencia), c.esperados) << c.caso;
}

TEST_F(ListasDatasTest, FeriasComOsRegistrosDoEmpregado)
{
    const PaasDoEmpregado paas = [](const QString &codigo) -> platform::Result<std::vector<QDate>> {
        if (codigo == u"0001")
            return std::vector<QDate>{QDate(2010, 2, 28)};
        return std::vector<QDate>{};
    };
    auto r = ColetarListaDatas(ListaDatas::FeriasVencidas, func, empresa, QDate(2011, 2, 28), paas);
    ASSERT_TRUE(r.ok());
    ASSERT_FALSE(r->empty());
    EXPECT_EQ((*r)[0].nome, QStringLiteral("ANA"));
    EXPECT_EQ((*r)[0].pade, QDate(2010, 3, 1));
    EXPECT_EQ((*r)[0].paa, QDate(2011, 2, 28));
    EXPECT_EQ((*r)[0].pga, QDate(2012, 2, 28));
    EXPECT_EQ((*r)[0].codigoEmpresa, QStringLiteral("0001"));
    EXPECT_EQ(MensagemListaVazia(ListaDatas::FeriasVencidas, QDate(2010, 2, 27)),
              QStringLiteral("Nenhum período aquisitivo completo até 27/02/2010"));
}

QString texto(const platform::report::Document &doc, int pagina)
{
    return platform::report::pageTextLines(doc.pages[pagina]).join(u'\n');
}

TEST(RelatorioListaDatas, ContratosPorEmpresaEComunicacaoPorPagina)
{
    LinhaListaDatas a;
    a.codigoEmpresa = QStringLiteral("0001");
    a.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    a.codigo = QStringLiteral("0003");
    a.nome = QStringLiteral("CAIO");
    a.cargo = QStringLiteral("PADEIRO");
    a.admissao = QDate(2009, 6, 1);
    a.fimContrato = QDate(2010, 2, 20);
    LinhaListaDatas b = a;
    b.codigoEmpresa = QStringLiteral("0002");
    b.razaoSocial = QStringLiteral("OFICINA LTDA");
    b.nome = QStringLiteral("DIEGO");
    const EmpresaLista e{QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"), QStringLiteral("1"), {}};
    const QDateTime agora(QDate(2010, 2, 10), QTime(9, 0));
    const auto lista = RelatorioListaDatas(ListaDatas::FimContratos, {a, b}, e, QDate(2010, 2, 28), agora);
    ASSERT_EQ(lista.pageCount(), 2);
    const QString p1 = texto(lista, 0);
    EXPECT_TRUE(p1.contains(QStringLiteral("Relatório de Término de Contratos a Prazo")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Data de referência: 28/02/2010")));
    EXPECT_TRUE(p1.contains(QStringLiteral("CAIO")));
    EXPECT_TRUE(p1.contains(QStringLiteral("20/02/2010")));
    EXPECT_FALSE(p1.contains(QStringLiteral("DIEGO")));
    EXPECT_TRUE(texto(lista, 1).contains(QStringLiteral("DIEGO")));

    const auto memo = RelatorioListaDatas(ListaDatas::ComunicacaoContratos, {a, b}, e, QDate(2010, 2, 28), agora);
    ASSERT_EQ(memo.pageCount(), 2);
    const QString m1 = texto(memo, 0);
    EXPECT_TRUE(m1.contains(QStringLiteral("COMUNICAÇÃO INTERNA")));
    EXPECT_TRUE(m1.contains(QStringLiteral("Expiração de prazo de contrato de experiência à prazo determinado")));
    EXPECT_TRUE(m1.contains(QStringLiteral("APROVADO")));
    EXPECT_TRUE(m1.contains(QStringLiteral("CAIO")));
    EXPECT_FALSE(m1.contains(QStringLiteral("DIEGO")));
}

} // namespace
