// As importações do DARF da folha numa empresa pequena: as somas de cada uma sobre
// o fechamento e as folhas de sócios e autônomos (só a competência e a empresa
// pedidas), o PIS de 1 % em quatro casas com o total em duas, a soma vazia que deixa
// o principal em branco, a linha gravada, e que uma aspa digitada na competência ou
// no código da empresa não muda nada.
#include "folha/guias/darffolha.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::guias;
namespace cf = folha::campos;

namespace {

Moeda rsDarf(const char *t) { return *Moeda::parse(t); }

using ValoresDarf = std::initializer_list<std::pair<QString, QVariant>>;

class DarfFolha : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        for (const char *codigo : {"0001", "0002"}) {
            const QString pasta = QDir(dados).filePath(QString::fromLatin1(codigo));
            QDir().mkpath(pasta);
            criar(pasta, "FECH.DB", fech(codigo));
        }
        criar(dados, "FOLHPROL.DB", QStringLiteral("FOLHPROL.DB"));
        criar(dados, "FOLHSERV.DB", QStringLiteral("FOLHSERV.DB"));
        criar(dados, "DARFNORM.DB", QStringLiteral("DARFNORM.DB"));
        criar(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QStringLiteral("0001")}, {cf::Codigo_do_funcionario, QStringLiteral("000001")}});
        // Duas competências na empresa 0001; a 0002 tem a mesma competência.
        linhaFech("0001", "03/10", "1234,56", "100,10", "0");
        linhaFech("0001", "03/10", "987,65", "50,05", "12,34");
        linhaFech("0001", "04/10", "5000", "700", "0");
        linhaFech("0002", "03/10", "9999", "999", "99");
        for (const char *t : {"FOLHPROL.DB", "FOLHSERV.DB"}) {
            gravar(dados, QString::fromLatin1(t), {{cf::Competencia_SemAcento, QStringLiteral("03/10")},
                                                  {cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                                  {cf::I_R_R_F, 15.5}});
            gravar(dados, QString::fromLatin1(t), {{cf::Competencia_SemAcento, QStringLiteral("03/10")},
                                                  {cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                                  {cf::I_R_R_F, 4.5}});
            gravar(dados, QString::fromLatin1(t), {{cf::Competencia_SemAcento, QStringLiteral("03/10")},
                                                  {cf::Codigo_da_empresa_SemAcento, QStringLiteral("0002")},
                                                  {cf::I_R_R_F, 1000}});
        }
    }

    static QString fech(const char *codigo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QStringLiteral("FECH"), QString::fromLatin1(codigo));
    }

    void criar(const QString &pasta, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(pasta, estrutura, nome);
    }

    void gravar(const QString &pasta, const QString &nome, ValoresDarf valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    void linhaFech(const char *empresa, const char *comp, const char *bcInss, const char *irrf, const char *irrf13)
    {
        gravar(QDir(dados).filePath(QString::fromLatin1(empresa)), fech(empresa),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::BC_INSS, rsDarf(bcInss).toDouble()},
                {cf::Valor_IRRF, rsDarf(irrf).toDouble()},
                {cf::IRRF_s_13o_Salario, rsDarf(irrf13).toDouble()}});
    }

    std::optional<Moeda> soma(ImportacaoDarf tipo, const char *comp = "03/10", const char *empresa = "0001")
    {
        auto r = SomaImportacaoDarf(sessao, dados, QString::fromLatin1(empresa), QString::fromLatin1(comp), tipo);
        EXPECT_TRUE(r) << r.error().text().toStdString();
        return r ? *r : std::nullopt;
    }
};

struct CasoSoma {
    const char *nome;
    ImportacaoDarf tipo;
    const char *competencia;
    const char *esperado;  ///< nullptr: soma vazia
};

class SomaDarfTest : public DarfFolha, public testing::WithParamInterface<CasoSoma> {};

TEST_P(SomaDarfTest, SoAEmpresaEACompetencia)
{
    const CasoSoma &c = GetParam();
    const auto s = soma(c.tipo, c.competencia);
    if (!c.esperado) {
        EXPECT_FALSE(s);
        return;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, rsDarf(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, SomaDarfTest,
                         testing::Values(CasoSoma{"pis", ImportacaoDarf::Pis, "03/10", "2222,21"},
                                         CasoSoma{"irrfSalarios", ImportacaoDarf::IrrfSalarios, "03/10", "150,15"},
                                         CasoSoma{"irrf13", ImportacaoDarf::Irrf13, "03/10", "12,34"},
                                         CasoSoma{"socios", ImportacaoDarf::IrrfSocios, "03/10", "20"},
                                         CasoSoma{"autonomos", ImportacaoDarf::IrrfAutonomos, "03/10", "20"},
                                         CasoSoma{"outraCompetencia", ImportacaoDarf::Pis, "04/10", "5000"},
                                         CasoSoma{"semLinhas", ImportacaoDarf::IrrfSalarios, "05/10", nullptr},
                                         CasoSoma{"semLinhasSocios", ImportacaoDarf::IrrfSocios, "05/10", nullptr}),
                         [](const testing::TestParamInfo<CasoSoma> &i) { return std::string(i.param.nome); });

TEST_F(DarfFolha, PisUmPorCentoEmQuatroCasasETotalEmDuas)
{
    const auto principal = PrincipalImportado(ImportacaoDarf::Pis, soma(ImportacaoDarf::Pis));
    ASSERT_TRUE(principal);
    EXPECT_EQ(*principal, rsDarf("22,2221"));
    EXPECT_FALSE(PrincipalImportado(ImportacaoDarf::Pis, Moeda()));
    EXPECT_FALSE(PrincipalImportado(ImportacaoDarf::Pis, std::nullopt));
    EXPECT_EQ(PrincipalImportado(ImportacaoDarf::IrrfSalarios, Moeda()), Moeda());

    platform::db::Table d(&sessao);
    d.setDatabaseName(dados);
    d.setTableName(QStringLiteral("DARFNORM.DB"));
    ASSERT_TRUE(d.open().ok());
    ASSERT_TRUE(GravarImportacaoDarf(d, {QStringLiteral("PADARIA BOM PÃO"), QStringLiteral("5555-1234"),
                                         QStringLiteral("12345678000190")},
                                     QStringLiteral("02/10"), ImportacaoDarf::Pis, principal)
                    .ok());
    ASSERT_TRUE(GravarImportacaoDarf(d, {QStringLiteral("PADARIA BOM PÃO"), {}, {}}, QStringLiteral("02/10"),
                                     ImportacaoDarf::IrrfSalarios, std::nullopt)
                    .ok());
    auto linhas = LerDarfsFolha(d);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2u);
    const auto &l = (*linhas)[0];
    EXPECT_EQ(l.principal, rsDarf("22,2221"));
    EXPECT_EQ(l.total, rsDarf("22,22"));
    EXPECT_EQ(l.codigoReceita, QStringLiteral("8301"));
    EXPECT_EQ(l.observacoes, QStringLiteral("PIS SOBRE FOLHA DE PAGAMENTO"));
    EXPECT_EQ(l.periodo, QDate(2010, 2, 28));
    EXPECT_EQ(l.nome, QStringLiteral("PADARIA BOM PÃO"));
    EXPECT_EQ(l.cgc, QStringLiteral("12345678000190"));
    EXPECT_FALSE(l.vencimento.isValid());
    const auto &vazia = (*linhas)[1];
    EXPECT_EQ(vazia.codigoReceita, QStringLiteral("0561"));
    EXPECT_EQ(vazia.principal, Moeda());
    ASSERT_TRUE(d.last().ok());
    EXPECT_TRUE(d.field(cf::PRINCIPAL).isNull());
    EXPECT_TRUE(d.field(cf::TOTAL).isNull());
}

TEST_F(DarfFolha, AspaDigitadaNaoMudaNada)
{
    for (const char *comp : {"03/1'", "0'/10", "03/10' OR '1'='1"}) {
        EXPECT_FALSE(SomaImportacaoDarf(sessao, dados, QStringLiteral("0001"), QString::fromLatin1(comp),
                                        ImportacaoDarf::Pis))
            << comp;
        EXPECT_FALSE(SomaImportacaoDarf(sessao, dados, QStringLiteral("0001"), QString::fromLatin1(comp),
                                        ImportacaoDarf::IrrfSocios))
            << comp;
    }
    for (const char *empresa : {"00'1", "0001' OR '1'='1", "../0", ""})
        for (ImportacaoDarf t : {ImportacaoDarf::Pis, ImportacaoDarf::IrrfAutonomos})
            EXPECT_FALSE(SomaImportacaoDarf(sessao, dados, QString::fromLatin1(empresa), QStringLiteral("03/10"), t))
                << empresa;
    // As tabelas continuam com as suas linhas.
    EXPECT_EQ(soma(ImportacaoDarf::Pis), rsDarf("2222,21"));
    EXPECT_EQ(soma(ImportacaoDarf::IrrfSocios), rsDarf("20"));
}

TEST_F(DarfFolha, FuncionariosDaEmpresa)
{
    EXPECT_EQ(EmpresaTemFuncionarios(sessao, dados, QStringLiteral("0001")).valueOr(false), true);
    EXPECT_EQ(EmpresaTemFuncionarios(sessao, dados, QStringLiteral("0002")).valueOr(true), false);
}

TEST(DefinicaoImportacaoDarf, CodigosEExigencias)
{
    EXPECT_EQ(DefinicaoImportacao(ImportacaoDarf::Pis).codigoReceita, QStringLiteral("8301"));
    for (ImportacaoDarf t : {ImportacaoDarf::IrrfSalarios, ImportacaoDarf::Irrf13, ImportacaoDarf::IrrfSocios})
        EXPECT_EQ(DefinicaoImportacao(t).codigoReceita, QStringLiteral("0561"));
    EXPECT_EQ(DefinicaoImportacao(ImportacaoDarf::Irrf13).observacao, QStringLiteral("IRRF - 13º SALÁRIO "));
    EXPECT_FALSE(DefinicaoImportacao(ImportacaoDarf::IrrfSocios).exigeFuncionarios);
    EXPECT_FALSE(DefinicaoImportacao(ImportacaoDarf::IrrfAutonomos).exigeFuncionarios);
    EXPECT_TRUE(DefinicaoImportacao(ImportacaoDarf::Irrf13).exigeFuncionarios);
}

} // namespace
