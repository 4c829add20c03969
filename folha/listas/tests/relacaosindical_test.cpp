// A relação sindical: os descontos "09" e "9A" das três tabelas na ordem mensal,
// férias, rescisão, cada bloco fechado por um traço; o demitido escondido pelo filtro
// do cadastro continua na relação (o desconto dele está na rescisão); sem nenhum
// desconto, três traços seguidos e o aviso na linha 11; o valor zero sai 0,00.
#include "folha/listas/relacaosindical.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::listas;
namespace cf = folha::campos;
using folha::testes::CriarArquivoFolha;
using folha::testes::GravarRegistro;

namespace {

class RelacaoSindicalTest : public ::testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados = raiz.path();
    QString pe = QDir(dados).filePath(QStringLiteral("0001"));
    platform::db::Table func{&sessao};

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pe));
        CriarArquivoFolha(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        CriarArquivoFolha(pe, "PAGA.DB", QStringLiteral("Paga0001.DB"));
        CriarArquivoFolha(pe, "PAGF.DB", QStringLiteral("PagF0001.DB"));
        CriarArquivoFolha(pe, "PAGR.DB", QStringLiteral("PagR0001.DB"));
        empregado("0002", "BRUNO ATIVO", "01");
        empregado("0001", "ANA ATIVA", "01");
        empregado("0003", "CAIO DEMITIDO", "02");
        func.setDatabaseName(dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
        // O cadastro da janela principal mostra só os empregados em atividade.
        ASSERT_TRUE(func.setFilter(QStringLiteral("[Situação] = '01'")).ok());
        ASSERT_TRUE(func.setFiltered(true).ok());
    }
    void empregado(const char *codigo, const char *nome, const char *situacao)
    {
        GravarRegistro(sessao, dados, QStringLiteral("FUNC.DB"),
                       {{QString(cf::Codigo_da_empresa), QStringLiteral("0001")},
                        {QString(cf::Codigo_do_funcionario), QString::fromLatin1(codigo)},
                        {QString(cf::Nome), QString::fromLatin1(nome)},
                        {QString(cf::Situacao), QString::fromLatin1(situacao)},
                        {QString(cf::Carteira_Profissional), QStringLiteral("12345")},
                        {QString(cf::Serie_da_CTPS), QStringLiteral("001")},
                        {QString(cf::UF_da_CTPS), QStringLiteral("SP")},
                        {QString(cf::Data_de_admissao), QDate(2008, 5, 2)}});
    }
    void verba(const char *tabela, const char *competencia, const char *codigo, const char *rotina, double valor)
    {
        GravarRegistro(sessao, pe, QString::fromLatin1(tabela),
                       {{QString(cf::Competencia_SemAcento), QString::fromLatin1(competencia)},
                        {QString(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(codigo)},
                        {QString(cf::Codigo_rotina_mensal), QString::fromLatin1(rotina)},
                        {QString(cf::Valor), valor}});
    }
    QStringList relacao()
    {
        auto descontos = LerDescontosSindicais(sessao, dados, QStringLiteral("0001"), QStringLiteral("02/10"));
        EXPECT_TRUE(descontos.ok());
        auto linhas = MontarLinhasSindicais(*descontos, func, [](platform::db::Dataset &) {
            return platform::Result<platform::text::Currency>(platform::text::Currency::fromDouble(1500.0));
        });
        EXPECT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
        EmpresaSindical e;
        e.cnpj = QStringLiteral("12345678000190");
        e.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
        const auto doc = RelacaoSindical(e, QStringLiteral("02/10"), *linhas);
        EXPECT_EQ(doc.pageCount(), 1);
        return doc.pageLines(0);
    }
};

TEST_F(RelacaoSindicalTest, TresBlocosEODemitidoDaRescisao)
{
    verba("PagR0001.DB", "02/10", "0003", "09", 31.5);     // demitido: só na rescisão
    verba("Paga0001.DB", "02/10", "0002", "9A", 0.0);
    verba("Paga0001.DB", "02/10", "0001", "09", 45.0);
    verba("Paga0001.DB", "02/10", "0001", "01", 1500.0);   // outra verba
    verba("Paga0001.DB", "01/10", "0002", "09", 44.0);     // outra competência
    verba("PagF0001.DB", "02/10", "0009", "09", 12.0);     // código fora do cadastro
    const QStringList l = relacao();
    ASSERT_GE(l.size(), 13);
    const QString traco(79, u'-');
    EXPECT_TRUE(l[1].contains(QStringLiteral("SINDICAL: RELAÇÃO DE DESCONTOS - PERIODO: 02/10")));
    EXPECT_TRUE(l[7].startsWith(QStringLiteral("ANA ATIVA"))) << l[7].toStdString();
    EXPECT_TRUE(l[7].contains(QStringLiteral("12345-001/SP"))) << l[7].toStdString();
    EXPECT_TRUE(l[7].contains(QStringLiteral("02/05/2008")));
    EXPECT_TRUE(l[7].contains(QStringLiteral("  1.500,00")));
    EXPECT_TRUE(l[7].endsWith(QStringLiteral("     45,00"))) << l[7].toStdString();
    EXPECT_TRUE(l[8].startsWith(QStringLiteral("BRUNO ATIVO")));
    EXPECT_TRUE(l[8].endsWith(QStringLiteral("      0,00"))) << l[8].toStdString();
    EXPECT_EQ(l[9], traco);   // fim da folha mensal
    EXPECT_EQ(l[10], traco);  // férias: nenhum empregado achado
    EXPECT_TRUE(l[11].startsWith(QStringLiteral("CAIO DEMITIDO"))) << l[11].toStdString();
    EXPECT_TRUE(l[11].endsWith(QStringLiteral("     31,50")));
    EXPECT_EQ(l[12], traco);
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("NÃO TEVE")));
    // O filtro do cadastro volta como estava.
    EXPECT_TRUE(func.isFiltered());
}

TEST_F(RelacaoSindicalTest, SemDescontosTresTracosEOAviso)
{
    verba("Paga0001.DB", "02/10", "0001", "01", 1500.0);
    const QStringList l = relacao();
    ASSERT_GE(l.size(), 11);
    const QString traco(79, u'-');
    EXPECT_EQ(l[7], traco);
    EXPECT_EQ(l[8], traco);
    EXPECT_EQ(l[9], traco);
    EXPECT_EQ(l[10].trimmed(), QStringLiteral("*** A EMPRESA NÃO TEVE FUNCIONÁRIOS ATIVOS NO PERÍODO ***"));
}

} // namespace
