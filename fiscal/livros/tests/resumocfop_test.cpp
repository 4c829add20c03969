// O resumo por CFOP: o grupo de cada CFOP, as linhas de trabalho e por UF de um mês
// de entradas, o resumo por grupo com CFOP fora dos grupos, o valor extra de todas as
// linhas, a gravação das tabelas e a trava que serializa as execuções.
#include "fiscal/livros/resumocfop.h"

#include "fiscal/livros/tests/livros_fixture.h"
#include "platform/db/errors.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::livros;
using namespace fiscal::livros::testes;

struct CasoGrupo {
    const char16_t *cfop;
    int grupo;
};

class GrupoCFOPTest : public testing::TestWithParam<CasoGrupo> {};

TEST_P(GrupoCFOPTest, PeloPrimeiroCaractere)
{
    EXPECT_EQ(GrupoCFOP(QString::fromUtf16(GetParam().cfop)), GetParam().grupo);
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoCFOPTest,
                         testing::Values(CasoGrupo{u"1102", 100}, CasoGrupo{u"2102", 200}, CasoGrupo{u"3102", 300},
                                         CasoGrupo{u"5102", 500}, CasoGrupo{u"6108", 600}, CasoGrupo{u"7101", 700},
                                         CasoGrupo{u"4102", 0}, CasoGrupo{u"9999", 0}, CasoGrupo{u"", 0}));

class ResumoCFOPTest : public testing::Test, public ExercicioLivros {
protected:
    void SetUp() override { iniciar(); }
};

TEST_F(ResumoCFOPTest, MesDeEntradasPorCfopUfEGrupo)
{
    const QDate d(2010, 3, 5);
    NotaTeste a{d, QStringLiteral("1102")};
    a.contabil = 1000; a.baseIcms = 1000; a.icms = 180; a.impFonte = 15;
    NotaTeste b{d, QStringLiteral("1102")};
    b.contabil = 500; b.baseIcms = 500; b.icms = 90; b.uf = QStringLiteral("MG");
    NotaTeste c{d, QStringLiteral("1403")};
    c.contabil = 200; c.isentasIcms = 200;
    NotaTeste fora{d, QStringLiteral("9999")};
    fora.contabil = 70; fora.outrasIcms = 70; fora.impFonte = 5;
    NotaTeste branco{d, QString()};
    branco.contabil = 30; branco.outrasIcms = 30;
    NotaTeste inter{d, QStringLiteral("2102")};
    inter.contabil = 300; inter.baseIcms = 300; inter.icms = 36; inter.uf = QStringLiteral("MG");
    for (const NotaTeste &n : {a, b, c, fora, branco, inter})
        gravar(entradas, n);

    auto ap = ApurarLivro(entradas, ImpostoLivro::ICMS, QString::fromUtf16(cpt::IMPFONTE));
    ASSERT_TRUE(ap.ok());
    ASSERT_EQ(ap->cfops.size(), 5u);  // "", 1102, 1403, 2102, 9999
    EXPECT_EQ(ap->cfops[1].cfop, u"1102");
    EXPECT_EQ(ap->cfops[1].valores.contabil, reais(1500));
    EXPECT_EQ(ap->cfops[1].valores.imposto, reais(270));
    // Uma UF com CFOP diferentes tem uma linha só, com a soma de todos.
    ASSERT_EQ(ap->ufs.size(), 2u);
    EXPECT_EQ(ap->ufs[0].uf, u"SP");
    EXPECT_EQ(ap->ufs[0].valores.contabil, reais(1300));
    EXPECT_EQ(ap->ufs[1].uf, u"MG");
    EXPECT_EQ(ap->ufs[1].valores.contabil, reais(800));
    EXPECT_EQ(ap->ufs[1].valores.base, reais(800));
    // O imposto retido soma todas as linhas, qualquer que seja o CFOP.
    EXPECT_EQ(ap->extra, reais(20));

    const ResumoCFOP r = ResumirPorGrupo(ap->cfops, ap->extra);
    EXPECT_EQ(r.grupo(100).contabil, reais(1700));
    EXPECT_EQ(r.grupo(100).isentas, reais(200));
    EXPECT_EQ(r.grupo(200).contabil, reais(300));
    EXPECT_EQ(r.grupo(300), ValoresFiscais{});
    // Os totais de entradas são a soma dos três grupos, sem o 9999 nem o em branco.
    ValoresFiscais soma = r.grupo(100);
    soma += r.grupo(200);
    soma += r.grupo(300);
    EXPECT_EQ(r.entradas, soma);
    EXPECT_EQ(r.entradas.contabil, reais(2000));
    EXPECT_EQ(r.entradas.outras, Currency());
    EXPECT_EQ(r.saidas, ValoresFiscais{});

    ASSERT_TRUE(GravarLinhasCFOP(icms, ImpostoLivro::ICMS, ap->cfops, QStringLiteral("03")).ok());
    ASSERT_TRUE(GravarLinhasUF(ufs, ap->ufs).ok());
    ASSERT_TRUE(GravarResumo(icmsResumo, ImpostoLivro::ICMS, r).ok());
    EXPECT_EQ(icms.recordCount(), 5);
    ASSERT_TRUE(icms.locate(QString::fromUtf16(cpt::CFOP), {QStringLiteral("1102")}).valueOr(false));
    EXPECT_EQ(icms.field(QString::fromUtf16(cpt::Mes)).asString(), u"03");
    EXPECT_EQ(icms.field(QString::fromUtf16(cpt::Decendio)).asString(), u"M");
    EXPECT_EQ(icms.field(QString::fromUtf16(cpt::ICMS)).asCurrency(), reais(270));
    EXPECT_EQ(ufs.recordCount(), 2);
    ASSERT_EQ(icmsResumo.recordCount(), 1);
    ASSERT_TRUE(icmsResumo.first().ok());
    EXPECT_EQ(icmsResumo.field(QString::fromUtf16(cpt::TVlrContabilEntradas)).asCurrency(), reais(2000));
    EXPECT_EQ(icmsResumo.field(QString::fromUtf16(cpt::ICMS100)).asCurrency(), reais(270));
    EXPECT_EQ(icmsResumo.field(QString::fromUtf16(cpt::Imposto_Retido_na_Fonte)).asCurrency(), reais(20));

    // Uma nova execução refaz as tabelas: nada da anterior fica.
    ASSERT_TRUE(GravarLinhasCFOP(icms, ImpostoLivro::ICMS, {}, QStringLiteral("04")).ok());
    ASSERT_TRUE(GravarLinhasUF(ufs, {}).ok());
    ASSERT_TRUE(GravarResumo(icmsResumo, ImpostoLivro::ICMS, ResumirPorGrupo({}, {})).ok());
    EXPECT_EQ(icms.recordCount(), 0);
    EXPECT_EQ(ufs.recordCount(), 0);
    ASSERT_EQ(icmsResumo.recordCount(), 1);
    ASSERT_TRUE(icmsResumo.first().ok());
    EXPECT_EQ(icmsResumo.field(QString::fromUtf16(cpt::TVlrContabilEntradas)).asCurrency(), Currency());
    EXPECT_EQ(icmsResumo.field(QString::fromUtf16(cpt::Imposto_Retido_na_Fonte)).asCurrency(), Currency());
}

TEST_F(ResumoCFOPTest, IpiUsaOsCamposDoIpiEOIpiNaoAproveitavel)
{
    NotaTeste n{QDate(2010, 3, 1), QStringLiteral("5101")};
    n.contabil = 1100; n.baseIcms = 1000; n.icms = 180; n.baseIpi = 1000; n.ipi = 100; n.ipiNaoAproveitavel = 7;
    gravar(entradas, n);
    auto ap = ApurarLivro(entradas, ImpostoLivro::IPI, QString::fromUtf16(cpt::IPI_nao_aproveitavel));
    ASSERT_TRUE(ap.ok());
    const ResumoCFOP r = ResumirPorGrupo(ap->cfops, ap->extra);
    EXPECT_EQ(r.saidas.imposto, reais(100));
    ASSERT_TRUE(GravarResumo(ipiResumo, ImpostoLivro::IPI, r).ok());
    ASSERT_TRUE(ipiResumo.first().ok());
    EXPECT_EQ(ipiResumo.field(QString::fromUtf16(cpt::IPI500)).asCurrency(), reais(100));
    EXPECT_EQ(ipiResumo.field(QString::fromUtf16(cpt::TIPISaidas)).asCurrency(), reais(100));
    EXPECT_EQ(ipiResumo.field(QString::fromUtf16(cpt::IPI_nao_aproveitavel)).asCurrency(), reais(7));
}

// Duas execuções ao mesmo tempo não misturam os totais: a segunda é recusada
// enquanto a primeira tem as tabelas, e entra quando ela termina.
TEST_F(ResumoCFOPTest, UmaExecucaoDeCadaVezNosResumos)
{
    auto primeira = TravaResumos::Tomar({&icmsResumo, &ipiResumo, &ufs});
    ASSERT_TRUE(primeira.ok()) << primeira.error().text().toStdString();
    auto segunda = TravaResumos::Tomar({&icmsResumo, &ipiResumo, &ufs});
    ASSERT_FALSE(segunda.ok());
    EXPECT_EQ(segunda.error().message, MensagemResumoEmUso());
    EXPECT_EQ(segunda.error().code, static_cast<int>(platform::db::DbErrorCode::Busy));
    primeira->reset();
    EXPECT_TRUE(TravaResumos::Tomar({&icmsResumo, &ipiResumo, &ufs}).ok());
}

} // namespace
