#include "fiscal/lalur/janelas/corrigeparteb.h"
#include "fiscal/lalur/janelas/lancalalurpartea.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "platform/errors/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include "platform/ui/dbgrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fiscal::lalur::janelas {
namespace {

Currency reais(double v) { return Currency::fromDouble(v); }

QPushButton *botao(QWidget *janela, const QString &texto)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

class JanelaParteA : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->LalurParteA, &dm2->LalurADemo});
        for (const auto &[dia, adicao, exclusao, compensacao] :
             {std::tuple{5, 1000.0, 0.0, 0.0}, std::tuple{9, 0.0, 300.0, 0.0}, std::tuple{20, 0.0, 0.0, 200.0}}) {
            ASSERT_TRUE(dm2->LalurParteA.append().ok());
            dm2->LalurParteA.field(QStringLiteral("Data")).setAsDate(QDate(2010, 3, dia));
            gravar(dm2->LalurParteA, "Historico", QStringLiteral("AJUSTE"));
            gravar(dm2->LalurParteA, "Adicoes", adicao);
            gravar(dm2->LalurParteA, "Exclusoes", exclusao);
            gravar(dm2->LalurParteA, "Compensacoes", compensacao);
            ASSERT_TRUE(dm2->LalurParteA.post().ok());
        }
        ASSERT_TRUE(AbrirMesDemonstracao(dm2->LalurADemo, QStringLiteral("03")).ok());
    }

    ServicosLalurParteA servicos()
    {
        ServicosLalurParteA s;
        s.ajustes = &dm2->LalurParteA;
        s.demonstracao = &dm2->LalurADemo;
        s.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
        s.exercicio = QStringLiteral("2010");
        s.dados.ufirAtual = 1;
        s.dados.aliquotaIR = QStringLiteral("15");
        s.dados.municipio = QStringLiteral("JOAO PESSOA");
        s.dados.mes = QStringLiteral("03");
        s.dados.exercicio = 2010;
        s.gravarUfir = [this](int u) {
            ufirGravada = u;
            return platform::Status();
        };
        return s;
    }
    int ufirGravada = -1;
};

TEST_F(JanelaParteA, BotoesSomamOsAjustesECalculamOImposto)
{
    platform::ui::ScriptedDialogs dialogos;
    QPointer<TLancaLalurParteA> w = new TLancaLalurParteA(nullptr, servicos());
    w->show();
    // Os ajustes são digitados na grade.
    EXPECT_FALSE(w->grade()->isReadOnly());
    w->total(1)->setText(QStringLiteral("50000,00"));
    for (const char16_t *b : {u"&Adições", u"&Exclusões", u"&Compensações"})
        QTest::mouseClick(botao(w, QString::fromUtf16(b)), Qt::LeftButton);
    const QStringList esperados = {QStringLiteral("50000,00"), QStringLiteral("1000,00"), QStringLiteral("300,00"),
                                   QStringLiteral("50700,00"), QStringLiteral("200,00"), QStringLiteral("50500,00")};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(w->total(i)->text(), esperados[i - 1]) << i;

    // O ponto digitado na Ufir vira vírgula no fim do texto.
    w->ufir()->setText(QStringLiteral("1"));
    w->ufir()->setCursorPosition(0);
    QTest::keyClick(w->ufir(), Qt::Key_Period);
    EXPECT_EQ(w->ufir()->text(), QStringLiteral("1,"));
    w->ufir()->setText(QStringLiteral("0"));
    QTest::mouseClick(botao(w, QStringLiteral("&Imp. de Renda")), Qt::LeftButton);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Ufir p/Conversão não preenchida.")});
    EXPECT_TRUE(w->informacao(5)->text().isEmpty());

    w->ufir()->setText(QStringLiteral("1"));
    QTest::mouseClick(botao(w, QStringLiteral("&Imp. de Renda")), Qt::LeftButton);
    EXPECT_EQ(w->informacao(5)->text(), QStringLiteral("50500,00 x 15% = 7575,00"));
    EXPECT_EQ(w->informacao(9)->text(), QStringLiteral("30500,00 x 10% = 3050,00"));
    EXPECT_EQ(ufirGravada, 1);

    // O que se digita nas linhas fica gravado ao fechar.
    w->informacao(30)->setText(QStringLiteral("ULTIMA LINHA"));
    w->BitBtn2()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    ASSERT_TRUE(dm2->LalurADemo.locate(QStringLiteral("Mes"), {QStringLiteral("03")}).value());
    EXPECT_EQ(texto(dm2->LalurADemo, "Historico30"), QStringLiteral("ULTIMA LINHA"));
    EXPECT_EQ(dm2->LalurADemo.field(QStringLiteral("LucroRealPrejFiscComp2")).asCurrency(), reais(50500));
}

TEST(JanelaCorrecaoParteB, ConfereOsCamposAntesDeContabilizar)
{
    platform::ui::ScriptedDialogs dialogos;
    std::vector<PedidoCorrecao> lancados;
    ServicosCorrecaoParteB s;
    s.exercicio = 2010;
    s.ufirAnterior = 100;
    s.ufirAtual = 102;
    s.contaExiste = [](const QString &c) { return c == u"311.101-0"; };
    s.pesquisarConta = [](QWidget *) { return std::optional<QString>(QStringLiteral("311.101-0")); };
    s.contabilizar = [&](const PedidoCorrecao &p) {
        lancados.push_back(p);
        return platform::Status();
    };
    TCorrigeParteB w(nullptr, s);
    w.show();
    EXPECT_EQ(w.dataLancamento()->text(), QStringLiteral("31/12/2010"));
    EXPECT_TRUE(platform::ui::isSilentAbort(w.ButtonContabilizarClick()));
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Mês de Referência não preenchido.")});
    EXPECT_TRUE(lancados.empty());

    w.mesReferencia()->setText(QStringLiteral("Dezembro/2010"));
    w.contraPartida()->setFocus();
    QTest::keyClick(w.contraPartida(), Qt::Key_F2);
    EXPECT_EQ(w.contraPartida()->text(), QStringLiteral("311.101-0"));
    w.ufirAnterior()->setText(QStringLiteral("0"));
    EXPECT_TRUE(platform::ui::isSilentAbort(w.ButtonContabilizarClick()));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Ufir Anterior não preenchida."));
    EXPECT_TRUE(lancados.empty());

    w.ufirAnterior()->setText(QStringLiteral("100"));
    ASSERT_TRUE(w.ButtonContabilizarClick().ok());
    ASSERT_EQ(lancados.size(), 1u);
    EXPECT_EQ(lancados[0].contraPartida, QStringLiteral("311.101-0"));
    EXPECT_EQ(lancados[0].mesReferencia, QStringLiteral("Dezembro/2010"));
    EXPECT_EQ(lancados[0].ufirAtual, 102);

    // A contrapartida digitada só com os algarismos, como nos outros campos de conta.
    w.contraPartida()->clear();
    w.contraPartida()->home(false);
    QTest::keyClicks(w.contraPartida(), QStringLiteral("3111010"));
    ASSERT_TRUE(w.ButtonContabilizarClick().ok());
    ASSERT_EQ(lancados.size(), 2u);
    EXPECT_EQ(lancados[1].contraPartida, QStringLiteral("311.101-0"));
}

} // namespace
} // namespace fiscal::lalur::janelas
