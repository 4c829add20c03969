// O LALUR pela janela principal: a parte A de março lançada na sua janela, a correção
// monetária da parte B e as impressões da demonstração e da parte B pelos itens do
// menu, em páginas conferidas.
#include "relatorioscontabeisteste.h"
#include "fiscal/lalur/janelas/corrigeparteb.h"
#include "fiscal/lalur/janelas/lancalalurpartea.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal;
using lalur::janelas::TCorrigeParteB;
using lalur::janelas::TLancaLalurParteA;

class LalurMenuTest : public fiscal::testes::RelatoriosContabeisTeste {
protected:
    void SetUp() override
    {
        RelatoriosContabeisTeste::SetUp();
        if (HasFatalFailure())
            return;
        platform::db::Table plano(&sessao), lotes(&sessao), linhas(&sessao), lalu(&sessao), lal2(&sessao);
        for (const auto &[t, catalogo] : {std::pair{&plano, "CONT.DB"}, {&lotes, "LOTD.DB"}, {&linhas, "DIAR.DB"},
                                          {&lalu, "LALU.DB"}, {&lal2, "LAL2.DB"}})
            abrir(*t, catalogo);
        struct C { const char *cod, *descr; int grau; const char *grupo, *parteB; double inicial; };
        for (const C &c : {C{"300.000-7", "DESPESAS", 1, "", "N", 0},
                           C{"311.101-0", "CORRECAO MONETARIA", 5, "300.000-7", "N", 0},
                           C{"900.000-0", "LALUR PARTE B", 1, "", "N", 0},
                           C{"911.001-0", "PROVISAO INDEDUTIVEL", 5, "900.000-0", "S", 50000}}) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(QStringLiteral("CodCta")).setValue(QString::fromLatin1(c.cod));
            plano.field(QStringLiteral("DescrCta")).setValue(QString::fromLatin1(c.descr));
            plano.field(QStringLiteral("GrauCta")).setValue(c.grau);
            plano.field(QStringLiteral("NatCta")).setValue(QStringLiteral("D"));
            plano.field(QStringLiteral("CodCtaGrupo")).setAsString(QString::fromLatin1(c.grupo));
            plano.field(QStringLiteral("SaldoInicial")).setValue(c.inicial);
            plano.field(QStringLiteral("ParteBLalurCta")).setAsString(QString::fromLatin1(c.parteB));
            plano.field(QStringLiteral("CorrCta")).setAsString(QString::fromLatin1(c.parteB));
            ASSERT_TRUE(plano.post().ok());
        }
        for (const auto &[dia, adicao, exclusao, compensacao] :
             {std::tuple{5, 1000.0, 0.0, 0.0}, std::tuple{9, 0.0, 300.0, 0.0}, std::tuple{20, 0.0, 0.0, 200.0}}) {
            ASSERT_TRUE(lalu.append().ok());
            lalu.field(QStringLiteral("Data")).setAsDate(QDate(ano, 3, dia));
            lalu.field(QStringLiteral("Historico")).setAsString(QStringLiteral("AJUSTE DO DIA ") + QString::number(dia));
            lalu.field(QStringLiteral("Adicoes")).setValue(adicao);
            lalu.field(QStringLiteral("Exclusoes")).setValue(exclusao);
            lalu.field(QStringLiteral("Compensacoes")).setValue(compensacao);
            ASSERT_TRUE(lalu.post().ok());
        }
    }
    void escolherEmpresa()
    {
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    }

};

TEST_F(LalurMenuTest, ParteADeMarcoLancadaEImpressa)
{
    // O mês da contabilização automática é outro, e fica.
    estado.MesBalancete = QStringLiteral("04");
    usuario.clearRequests();
    escolherEmpresa();
    usuario.type(QStringLiteral("3"));
    acao(u"ParteARegistroAjusteLucroExercicioClick")->trigger();
    EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Mês inválido."))) << semResposta().toStdString();

    escolherEmpresa();
    usuario.type(QStringLiteral("03"));
    bool abriu = false;
    whenModalShows<TLancaLalurParteA>([&](TLancaLalurParteA *w) {
        abriu = true;
        w->total(1)->setText(QStringLiteral("50000,00"));
        EXPECT_TRUE(w->ButtonAdicoesClick().ok());
        EXPECT_TRUE(w->ButtonExclusoesClick().ok());
        EXPECT_TRUE(w->ButtonCompensacoesClick().ok());
        w->ufir()->setText(QStringLiteral("1"));
        EXPECT_TRUE(w->ButtonImpRendaClick().ok());
        w->BitBtn2()->click();
    });
    acao(u"ParteARegistroAjusteLucroExercicioClick")->trigger();
    ASSERT_TRUE(abriu) << semResposta().toStdString();
    EXPECT_EQ(estado.MesInformado, QStringLiteral("03"));
    EXPECT_EQ(estado.MesBalancete, QStringLiteral("04"));

    responderDialogo(data(1, 1), data(31, 3));
    acao(u"ParteAdoLalurDemonstraodoLucroReal1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"DEMONSTRAÇÃO DO LUCRO REAL")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"FOLHA Nº 0003"));
    EXPECT_TRUE(texto().contains(u"2.1 AJUSTE DO DIA 5 1.000,00"));
    EXPECT_TRUE(texto().contains(u"6. Lucro Real ou Prejuízo Fiscal a Compensar 50.500,00"));
    EXPECT_TRUE(texto().contains(u"Lucro Real em UFIR:"));
    EXPECT_TRUE(texto().contains(u"50500,00 - 20000,00 = 30500,00"));

    paginas.clear();
    responderDialogo(data(1, 3), data(31, 3));
    acao(u"Lalur2Click")->trigger();
    EXPECT_TRUE(texto().contains(u"PARTE A - REGISTRO DOS AJUSTES DO LUCRO LÍQUIDO DO EXERCÍCIO"));
    EXPECT_TRUE(texto().contains(data(20, 3) + u" AJUSTE DO DIA 20 200,00")) << texto().toStdString();
}

TEST_F(LalurMenuTest, CorrecaoDaParteBEImpressaoDoMovimento)
{
    // O item da parte B só diz onde ela se escritura.
    usuario.clearRequests();
    acao(u"ParteBControleValoresExercFuturosClick")->trigger();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("    Para fazer ajustes na parte B, basta fazer lançamentos\rno "
                                                          "livro diário, nas contas próprias para escrituração do Lalur.")});
    usuario.clearRequests();
    escolherEmpresa();
    bool abriu = false;
    whenModalShows<TCorrigeParteB>([&](TCorrigeParteB *w) {
        abriu = true;
        w->ufirAnterior()->setText(QStringLiteral("100"));
        w->ufirAtual()->setText(QStringLiteral("102"));
        w->mesReferencia()->setText(QStringLiteral("Dezembro"));
        w->contraPartida()->setText(QStringLiteral("311.101-0"));
        EXPECT_TRUE(w->ButtonContabilizarClick().ok());
        EXPECT_TRUE(w->ButtonOKClick().ok());
    });
    acao(u"ParteBCorrecaoMonetariaClick")->trigger();
    ASSERT_TRUE(abriu) << semResposta().toStdString();

    responderDialogo(data(1, 12), data(31, 12));
    acao(u"ParteBdoLalur1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"PARTE B - CONTROLE DE VALORES PARA AJUSTES EM EXERCÍCIOS FUTUROS"));
    EXPECT_TRUE(texto().contains(u"911.001-0 PROVISAO INDEDUTIVEL Saldo Anterior: 50.000,00 C")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(data(31, 12) + u" Correção monetária do saldo Dezembro 50.000,00 1,0201 1.005,00 "
                                                u"51.005,00 C C"));
}

} // namespace
