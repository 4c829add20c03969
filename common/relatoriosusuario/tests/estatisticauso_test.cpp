#include "common/relatoriosusuario/estatisticauso.h"

#include "platform/db/tests/dbfixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace platform::db;
using namespace platform::db::fixtures;

class EstatisticaUsoTest : public DbFixture {
protected:
    void criarLivro(const char *arquivo, const char *campoData, std::initializer_list<QDate> datas)
    {
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), kind(campoData, FieldKind::Date)};
        def.indexes = {primary("ID")};
        create(arquivo, def);
        auto t = openTable(arquivo);
        for (const QDate &d : datas)
            add(*t, {{campoData, d}});
    }
    // Os nove livros do programa fiscal, na ordem da janela.
    const std::vector<comum::LivroEstatistica> livros = {
        {u"Livro Reg. Entradas"_s, u"ENTR"_s, u"Data"_s},   {u"Livro Reg. Saídas"_s, u"SAID"_s, u"Data"_s},
        {u"Livro Reg. Serviços"_s, u"SERV"_s, u"Data"_s},   {u"Reg. ECF"_s, u"ECFM"_s, u"DtEmissao"_s},
        {u"Contas a Receber"_s, u"RCBR"_s, u"DtVnda"_s},    {u"Contas a Pagar"_s, u"PGAR"_s, u"DtCmpr"_s},
        {u"Inventário"_s, u"INVE"_s, u"Data"_s},            {u"Livro Caixa"_s, u"CAIX"_s, u"Data"_s},
        {u"Livro Diário"_s, u"DIAR"_s, u"Data"_s},
    };
};

TEST_F(EstatisticaUsoTest, ContaPorLivroNoPeriodoELivroSemTabelaContaZero)
{
    criarLivro("ENTR0001.DB", "Data", {QDate(2026, 1, 1), QDate(2026, 6, 30), QDate(2026, 7, 1), QDate(2025, 12, 31)});
    criarLivro("RCBR0001.DB", "DtVnda", {QDate(2026, 3, 3)});
    const auto r = comum::ContarLancamentosEmpresa(m_session, folder(), u"0001"_s, QDate(2026, 1, 1),
                                                   QDate(2026, 6, 30), livros);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->contagens, (std::vector<qint64>{2, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(r->total, 3);

    const auto invertido = comum::ContarLancamentosEmpresa(m_session, folder(), u"0001"_s, QDate(2026, 6, 30),
                                                           QDate(2026, 1, 1), livros);
    ASSERT_TRUE(invertido.ok());
    EXPECT_EQ(invertido->total, 0);

    EXPECT_FALSE(comum::ContarLancamentosEmpresa(m_session, folder(), u"01\"x"_s, QDate(2026, 1, 1),
                                                 QDate(2026, 6, 30), livros)
                     .ok());
}

TEST_F(EstatisticaUsoTest, TodasAsEmpresasEOEmpateFicaComAPrimeira)
{
    criarLivro("ENTR0001.DB", "Data", {QDate(2026, 2, 1)});
    criarLivro("CAIX0002.DB", "Data", {QDate(2026, 2, 1), QDate(2026, 2, 2)});
    criarLivro("DIAR0003.DB", "Data", {QDate(2026, 2, 1), QDate(2026, 2, 2)});
    const auto r = comum::ContarLancamentosTodas(m_session, folder(), {u"0001"_s, u"0002"_s, u"0003"_s},
                                                 QDate(2026, 1, 1), QDate(2026, 12, 31), livros);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->somas.total, 5);
    EXPECT_EQ(r->empresaMaisEventos, u"0002");
    EXPECT_EQ(r->totalMaisEventos, 2);

    const auto doc = comum::ImprimirEstatistica(livros, r->somas, QDate(2026, 1, 1), QDate(2026, 12, 31), nullptr);
    const QStringList linhas = doc.pageLines(0);
    ASSERT_EQ(linhas.size(), 16);
    EXPECT_EQ(linhas[0], QString(79, u'-'));
    EXPECT_TRUE(linhas[1].contains(u"ESTATÍSTICA DE USO GERAL - TODAS AS EMPRESAS - PERIODO: 01/01/2026 a 31/12/2026"));
    EXPECT_EQ(linhas[12], u"Livro Caixa" + QString(48, u' ') + u"2");
    EXPECT_TRUE(linhas[14].startsWith(u"TOTAL"));
    EXPECT_EQ(linhas[14].size(), 60);  // alinhado à direita na coluna 60
    EXPECT_TRUE(linhas[14].endsWith(u"5"));
}

} // namespace
