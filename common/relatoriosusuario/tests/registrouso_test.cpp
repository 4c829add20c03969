// A estatística geral da folha e o registro de uso nas tabelas do catálogo.
#include "common/relatoriosusuario/registrouso.h"

#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/tests/dbfixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace platform::db;
using namespace platform::db::fixtures;

class RegistroUsoTest : public DbFixture {
protected:
    std::unique_ptr<Table> criar(const char *nome)
    {
        const auto *def = folha::tabelas::CarregarEstruturaFolha(nome);
        EXPECT_NE(def, nullptr) << nome;
        if (!def)
            return nullptr;
        create(nome, common::tabelas::DefinicaoTabela(*def));
        return openTable(nome);
    }
    void cadastro()
    {
        auto empresas = criar("EMPRESAS.DB");
        add(*empresas, {{"Código", "0001"}, {"Empresa optante Simples", true}, {"RAIS em disquete", true}});
        add(*empresas, {{"Código", "0002"}, {"Empresa optante Simples", false}, {"CAGED em disquete", true}});
        add(*empresas, {{"Código", "0003"}, {"Empresa optante Simples", true}});
        auto func = criar("FUNC.DB");
        add(*func, {{"Código da empresa", "0001"}, {"Código do funcionário", "0001"}, {"Salário Base", 1500.5},
                    {"Cota Salário Família", 2}});
        add(*func, {{"Código da empresa", "0001"}, {"Código do funcionário", "0002"}, {"Salário Base", 2000.0},
                    {"Data de demissão", QDate(2026, 3, 10)}});
        add(*func, {{"Código da empresa", "0002"}, {"Código do funcionário", "0001"}, {"Salário Base", 0.0},
                    {"Cota Salário Família", 1}});
        auto socios = criar("SOCIOS.DB");
        add(*socios, {{"Código da empresa", "0001"}, {"CPF", "111"}});
        auto inss = criar("INSS.DB");
        add(*inss, {{"1º dia do mês", QDate(2025, 1, 1)}, {"Competência", "01/25"}});
        add(*inss, {{"1º dia do mês", QDate(2026, 1, 1)}, {"Competência", "01/26"}});
    }
};

TEST_F(RegistroUsoTest, EstatisticaGeralContaTodasAsEmpresasETabelaAusenteContaZero)
{
    cadastro();
    const auto r = comum::ContarEstatisticaGeral(m_session, folder());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->empresas, 3);
    EXPECT_EQ(r->funcionarios, 3);
    EXPECT_EQ(r->funcionariosAtivos, 2);
    EXPECT_EQ(r->socios, 1);
    EXPECT_EQ(r->autonomos, 0);  // sem AUTON.DB
}

TEST_F(RegistroUsoTest, FotografiaDosVolumesDoEscritorio)
{
    cadastro();
    const auto f = comum::FotografarUso(m_session, folder());
    ASSERT_TRUE(f.ok()) << f.error().text().toStdString();
    EXPECT_EQ(f->empresas, 3);
    EXPECT_EQ(f->empresasSimples, 2);
    EXPECT_EQ(f->empresasNaoSimples, 1);
    EXPECT_EQ(f->empresasRais, 1);
    EXPECT_EQ(f->empresasSefip, 0);
    EXPECT_EQ(f->empresasCaged, 1);
    EXPECT_EQ(f->funcionarios, 3);
    EXPECT_EQ(f->cotasSalarioFamilia, 3);
    EXPECT_DOUBLE_EQ(f->salariosBase, 3500.5);
    EXPECT_EQ(f->ultimaTabelaInss, QDate(2026, 1, 1));
    EXPECT_FALSE(f->ultimaTabelaIrrf.isValid());
}

TEST_F(RegistroUsoTest, SemAsTabelasDeUsoNadaEGravadoNemFalha)
{
    Table info1(&m_session), info2(&m_session);
    int fotos = 0;
    comum::ContextoRegistroUso ctx{&info1, &info2, {}, [&] {
                                       ++fotos;
                                       return platform::Result<comum::FotografiaUso>(comum::FotografiaUso{});
                                   }, {}};
    EXPECT_TRUE(comum::RegistrarUso(ctx, u"Sobre"_s, u"03/26"_s, u"M"_s).ok());
    EXPECT_EQ(fotos, 0);
}

TEST_F(RegistroUsoTest, SegundoUsoNaCompetenciaMudaSoOContadorEOLogGuardaCadaUso)
{
    auto info1 = criar("INFO1.DB");
    auto info2 = criar("INFO2.DB");
    int fotos = 0;
    qint64 empresas = 7;
    comum::ContextoRegistroUso ctx;
    ctx.info1 = info1.get();
    ctx.info2 = info2.get();
    ctx.contabilista = [] { return u"ESCRITORIO MODELO"_s; };
    ctx.fotografar = [&] {
        ++fotos;
        comum::FotografiaUso f;
        f.empresas = empresas;
        f.ultimaTabelaIrrf = QDate(2026, 1, 1);
        return platform::Result<comum::FotografiaUso>(f);
    };
    ctx.agora = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)); };

    ASSERT_TRUE(comum::RegistrarUso(ctx, u"Pagto. salários"_s, u"03/26"_s, u"M"_s).ok());
    empresas = 9;  // o cadastro muda; a fotografia da competência não
    ASSERT_TRUE(comum::RegistrarUso(ctx, QString(), u"03/26"_s, u"M"_s).ok());
    ASSERT_TRUE(comum::RegistrarUso(ctx, u"Falha"_s, u"03/26"_s, u"E"_s).ok());
    ASSERT_TRUE(comum::RegistrarUso(ctx, u"Férias"_s, u"04/26"_s, u"M"_s).ok());

    EXPECT_EQ(fotos, 2);
    EXPECT_EQ(walk(*info1, "Competencia"), (QStringList{u"03/26"_s, u"04/26"_s}));
    ASSERT_TRUE(info1->first().ok());
    const auto v = [&](const char *campo) { return info1->field(QString::fromUtf8(campo)).asString(); };
    EXPECT_EQ(v("QtdeClickMenu"), u"2");
    EXPECT_EQ(v("QtdeErros"), u"1");
    EXPECT_EQ(v("QtdeEmpr"), u"7");
    EXPECT_EQ(v("Enviado"), u"N");
    EXPECT_EQ(v("Contabilista"), u"ESCRITORIO MODELO");
    EXPECT_EQ(v("UltmCompTabIrrf"), u"01/01/2026");
    EXPECT_EQ(v("UltmCompTabInss"), QString());
    EXPECT_EQ(info1->field(u"DtRgtr"_s).asDate(), QDate(2026, 3, 5));

    EXPECT_EQ(walk(*info2, "Msg"),
              (QStringList{u"Pagto. salários"_s, u"Botão de atalho"_s, u"Falha"_s, u"Férias"_s}));
    EXPECT_EQ(walk(*info2, "TipoRgtr"), (QStringList{u"M"_s, u"M"_s, u"E"_s, u"M"_s}));
}

TEST_F(RegistroUsoTest, FalhaDaFotografiaNaoDeixaLinhaPelaMetade)
{
    auto info1 = criar("INFO1.DB");
    auto info2 = criar("INFO2.DB");
    comum::ContextoRegistroUso ctx;
    ctx.info1 = info1.get();
    ctx.info2 = info2.get();
    ctx.fotografar = [] { return platform::Result<comum::FotografiaUso>(platform::makeError(u"disco"_s)); };
    EXPECT_FALSE(comum::RegistrarUso(ctx, u"Sobre"_s, u"03/26"_s, u"M"_s).ok());
    EXPECT_TRUE(info1->isEmpty());
    EXPECT_TRUE(info2->isEmpty());
}

} // namespace
