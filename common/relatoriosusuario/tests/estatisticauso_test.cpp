#include "common/relatoriosusuario/estatisticauso.h"

#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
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

// Os cálculos da folha: só as linhas do total "9997" da competência contam.
TEST_F(EstatisticaUsoTest, CalculosDaFolhaNaCompetencia)
{
    const auto calculo = [&](const char *modelo, const char *arquivo,
                             std::initializer_list<std::pair<const char *, const char *>> linhas) {
        const auto *def = folha::tabelas::CarregarEstruturaFolha(modelo);
        ASSERT_NE(def, nullptr);
        create(arquivo, common::tabelas::DefinicaoTabela(*def));
        auto t = openTable(arquivo);
        for (const auto &[comp, verba] : linhas)
            add(*t, {{"Competencia", comp}, {"Codigo da verba", verba}});
    };
    calculo("PAGA.DB", "PAGA0001.DB", {{"03/26", "9997"}, {"03/26", "9997"}, {"03/26", "0001"}, {"04/26", "9997"}});
    calculo("PAGR.DB", "PAGR0001.DB", {{"03/26", "9997"}});
    calculo("PGD2.DB", "PGD20002.DB", {{"03/26", "0005"}});

    const auto um = comum::ContarCalculosFolha(m_session, folder(), u"0001"_s, u"03/26"_s);
    ASSERT_TRUE(um.ok()) << um.error().text().toStdString();
    EXPECT_EQ(um->contagens, (std::vector<qint64>{2, 0, 1, 0, 0}));  // sem férias: 0
    EXPECT_EQ(um->total, 3);

    const auto contar = [&](const QString &comp) {
        return comum::SomarEmpresas({u"0002"_s, u"0001"_s}, comum::CalculosFolhaEstatistica().size(),
                                    [&](const QString &codigo) {
                                        return comum::ContarCalculosFolha(m_session, folder(), codigo, comp);
                                    },
                                    false);
    };
    const auto todas = contar(u"03/26"_s);
    ASSERT_TRUE(todas.ok());
    EXPECT_EQ(todas->empresaMaisEventos, u"0001");
    EXPECT_EQ(todas->totalMaisEventos, 3);
    // Todas em zero: nenhuma empresa fica.
    const auto vazia = contar(u"05/26"_s);
    ASSERT_TRUE(vazia.ok());
    EXPECT_EQ(vazia->empresaMaisEventos, QString());
    EXPECT_EQ(vazia->totalMaisEventos, 0);

    comum::EmpresaEstatistica empresa;
    empresa.razaoSocial = u"ACME LTDA"_s;
    const QStringList linhas = comum::ImprimirEstatisticaFolha(*um, u"03/26"_s, &empresa).pageLines(0);
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_TRUE(linhas[1].contains(u"ESTATÍSTICA DE USO - PERIODO: 03/26"));
    EXPECT_TRUE(linhas[2].contains(u"Empresa: ACME LTDA"));
    EXPECT_EQ(linhas[5], u"Índice Folha Pagto." + QString(40, u' ') + u"2");
    EXPECT_EQ(linhas[6], u"Índice Férias" + QString(46, u' ') + u"0");
    EXPECT_EQ(linhas[10], u"TOTAL" + QString(54, u' ') + u"3");
    EXPECT_EQ(linhas[11], QString(79, u'-'));
}

} // namespace
