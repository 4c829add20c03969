/*
 * Checks the rules that decide, for a competence written "MM/YY", whether an employee enters the
 * movement and whether there was a movement to report. Each case builds small records in memory
 * and passes them straight to the functions, with no database. For employees the usual path has
 * two steps: AtualizarMovimentacaoFuncionario picks the dates and codes for the month, and
 * TrabalhadorMovimentou judges that result together with the employee. Partners and self-employed
 * people skip the first step and are judged from their own record.
 */
#include "folha/sefip/movimentosefip.h"

#include <gtest/gtest.h>

namespace folha::sefip {
namespace {

QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }

TEST(MovimentoSefipTest, ParticipacaoPelasDatasEPelaAlocacao)
{
    // Competência 03/09: demitido no mês participa e se movimentou; admitido depois do
    // último dia não participa; alocado a um tomador da competência vai sob o tomador.
    std::vector<TomadorSefip> tomadores(2);
    // The allocation sits in the second tomador, so a search that stopped at the first, which has
    // none, would fail the two "0009" cases.
    tomadores[1].alocacoes.push_back({u"0009"_qs, {}, {}, {}});
    struct Caso {
        const char *nome, *codigo;
        QDate admissao, demissao;
        const char *competencia;
        bool participa;
    } casos[] = {
        {"demitido no mês", "0001", d(1, 1, 2000), d(15, 3, 2009), "03/09", true},
        {"demitido antes", "0001", d(1, 1, 2000), d(15, 3, 2009), "04/09", false},
        {"admitido depois", "0002", d(1, 4, 2009), {}, "03/09", false},
        {"admitido no último dia", "0002", d(31, 3, 2009), {}, "03/09", true},
        {"alocado a um tomador", "0009", d(1, 1, 2000), {}, "03/09", false},
        {"alocado e demitido no mês", "0009", d(1, 1, 2000), d(15, 3, 2009), "03/09", false},
    };
    for (const Caso &c : casos) {
        FuncionarioSefip f;
        f.codigo = QString::fromLatin1(c.codigo);
        f.admissao = c.admissao;
        f.demissao = c.demissao;
        EXPECT_EQ(FuncParticipaMovimento(f, QString::fromLatin1(c.competencia), tomadores), c.participa) << c.nome;
    }
    // No leave is recorded here, so the dismissal date inside the month is enough to count as a
    // movement.
    FuncionarioSefip f;
    f.admissao = d(1, 1, 2000);
    f.demissao = d(15, 3, 2009);
    EXPECT_TRUE(TrabalhadorMovimentou(f, AtualizarMovimentacaoFuncionario(f, u"03/09"_qs), u"03/09"_qs));
}

TEST(MovimentoSefipTest, AfastamentosQueTocamACompetencia)
{
    FuncionarioSefip f;
    f.admissao = d(1, 1, 2000);
    // This leave ended on 20/01, before February starts, so no date may be copied for 02/09.
    f.afastamentos.push_back({d(10, 1, 2009), d(20, 1, 2009), {}, {}, u"P1"_qs, false});
    MovimentoFuncionario m = AtualizarMovimentacaoFuncionario(f, u"02/09"_qs);
    EXPECT_FALSE(m.afastamentoDe.isValid());
    EXPECT_FALSE(TrabalhadorMovimentou(f, m, u"02/09"_qs));

    // The same leave without an end date is still running in February, so its start and code are
    // copied.
    f.afastamentos = {{d(10, 1, 2009), {}, {}, {}, u"P1"_qs, false}};
    m = AtualizarMovimentacaoFuncionario(f, u"02/09"_qs);
    EXPECT_EQ(m.afastamentoDe, d(10, 1, 2009));
    EXPECT_EQ(m.codMovFgts, u"P1"_qs);
    EXPECT_TRUE(TrabalhadorMovimentou(f, m, u"02/09"_qs));
}

TEST(MovimentoSefipTest, DemitidoNoMesCopiaOUltimoAfastamento)
{
    FuncionarioSefip f;
    f.admissao = d(1, 1, 2000);
    f.demissao = d(20, 6, 2009);
    // The last record has no dates at all, yet its code and flag must be taken because the
    // dismissal falls in 06/09; the dismissal date then serves as the end.
    f.afastamentos = {{d(1, 1, 2008), d(5, 1, 2008), {}, {}, u"P1"_qs, false},
                      {{}, {}, {}, {}, u"I1"_qs, true}};
    const MovimentoFuncionario m = AtualizarMovimentacaoFuncionario(f, u"06/09"_qs);
    EXPECT_EQ(m.codMovFgts, u"I1"_qs);
    EXPECT_TRUE(m.indicativoRecFgts);
    EXPECT_EQ(m.afastamentoA, f.demissao);
}

TEST(MovimentoSefipTest, MaternidadeDentroDe120Dias)
{
    FuncionarioSefip f;
    f.admissao = d(1, 1, 2000);
    f.afastamentos = {{{}, {}, d(1, 1, 2009), d(30, 4, 2009), u"Q1"_qs, false}};
    EXPECT_TRUE(TrabalhadorMovimentou(f, AtualizarMovimentacaoFuncionario(f, u"03/09"_qs), u"03/09"_qs));
    // Filled by hand to test the judgement alone: the leave ends on 30/04, before 06/09 begins.
    MovimentoFuncionario m;
    m.maternidadeDe = d(1, 1, 2009);
    m.maternidadeA = d(30, 4, 2009);
    EXPECT_FALSE(TrabalhadorMovimentou(f, m, u"06/09"_qs));
}

TEST(MovimentoSefipTest, SociosEAutonomos)
{
    PessoaSefip socio;
    socio.dtSaida = d(10, 1, 2009);
    EXPECT_FALSE(SocioMovimentou(socio, u"03/09"_qs));
    socio.dtSaida = d(10, 3, 2009);
    EXPECT_TRUE(SocioMovimentou(socio, u"03/09"_qs));
    PessoaSefip autonomo;
    autonomo.afastDe = d(5, 2, 2009);
    EXPECT_TRUE(AutonomoMovimentou(autonomo, u"03/09"_qs));
}

TEST(MovimentoSefipTest, CompetenciaConferidaPorInteiro)
{
    for (const char16_t *c : {u"03/09", u"12/99", u"01/00"})
        EXPECT_TRUE(CompetenciaValida(QString::fromUtf16(c))) << QString::fromUtf16(c).toStdString();
    // Each text breaks one rule: month above 12, month zero, a letter in the year, a wrong
    // separator, four characters, six characters.
    for (const char16_t *c : {u"13/09", u"00/09", u"03/0x", u"03-09", u"3/09", u"03/09'"})
        EXPECT_FALSE(CompetenciaValida(QString::fromUtf16(c))) << QString::fromUtf16(c).toStdString();
}

} // namespace
} // namespace folha::sefip
