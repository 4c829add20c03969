// O diário da empresa no vídeo fora da tela, como o contador o usa: um diário que já
// tem lotes, um lote escolhido na grade, e os lotes novos lançados pelo teclado pelos
// três caminhos ("&Incluir (1)", "I&ncluir (2)" e "&Novo Lote"). Cada linha fica no
// seu lote, com o número e a data dele, e os lotes antigos não mudam.
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/qtprint.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace fiscal::janelas {
namespace {

using testes::QuandoAbrir;
using testes::alt;
using testes::digitar;
using testes::reativar;
using testes::tab;

class DiarioComLotes : public contabil::testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->HCCA, &dm2->DCCA, &dm2->HistCont});
        lote(QDate(2010, 3, 1));
        linha("111.001-6", "D", 300);
        linha("411.001-6", "C", 300);
        lote(QDate(2010, 3, 2));
        linha("311.001-6", "D", 80);
        linha("111.002-4", "C", 80);
        lote(QDate(2010, 3, 31));
        linha("111.002-4", "D", 55);
        linha("411.001-6", "C", 55);
        TLancaDiario::UltimaDataLote = {};
        TLancaDiario::UltimoCCA.clear();
        TLancaDiario::UltimoCodHist.clear();
    }

    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                preferencia, {}, {}, {}, {}, {}, {}, {}};
    }
    /// VariosHistoricosPorLote.
    QString preferencia = QStringLiteral("N");

    /// O diário aberto, ativo, com o lote de `linhaDaGrade` escolhido na grade pelo teclado.
    std::unique_ptr<TLancamentosDiario> abrirDiario(int linhaDaGrade)
    {
        auto janela = std::make_unique<TLancamentosDiario>(nullptr, ambiente());
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        janela->GradeLotes()->setFocus();
        QTest::keyClick(janela->GradeLotes(), Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < linhaDaGrade; ++i)
            QTest::keyClick(janela->GradeLotes(), Qt::Key_Down);
        return janela;
    }


    /// Na janela das linhas: uma linha pelo código reduzido; o crédito aceita o valor proposto.
    static void linhaPeloReduzido(TLancaContasDiario &c, const char *reduzido, const char *lado, const char *valor)
    {
        digitar(c.Reduzido(), QString::fromLatin1(reduzido));
        tab(c.Reduzido());
        // A linha nova já vem a débito; o crédito se escolhe por Alt+R.
        if (QByteArray(lado) == "C")
            alt(&c, Qt::Key_R);
        else
            EXPECT_TRUE(c.Debito()->isChecked()) << reduzido;
        if (valor)
            digitar(QByteArray(lado) == "C" ? static_cast<QWidget *>(c.ValorCred()) : c.ValorDeb(),
                    QString::fromLatin1(valor));
    }

    /// Lança um lote pela janela do lote: data, Tab até as linhas, as linhas e "&OK" ou "&Novo Lote".
    void lancarLote(TLancaDiario &l, const char *data, const char *debito, const char *credito, const char *valor,
                    Qt::Key fim)
    {
        digitar(l.Data(), QString::fromLatin1(data));
        tab(l.Data());
        QuandoAbrir<TLancaContasDiario>([=](TLancaContasDiario &c) {
            linhaPeloReduzido(c, debito, "D", valor);
            alt(&c, Qt::Key_L);
            linhaPeloReduzido(c, credito, "C", nullptr);
            alt(&c, Qt::Key_O);
        });
        tab(l.CCA());
        reativar(&l);
        digitar(l.Historico(0), QStringLiteral("LANCTO ") + QString::fromLatin1(data));
        alt(&l, fim);
    }

    /// Os lotes em ordem com as suas linhas: "nº data D/C situação | conta lado valor data nº; ...".
    QStringList diario()
    {
        QStringList r;
        EXPECT_TRUE(dm2->LotD.first().ok());
        while (!dm2->LotD.eof()) {
            const auto numero = dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat();
            QString t = QStringLiteral("%1 %2 %3/%4 %5 |")
                            .arg(numero)
                            .arg(dm2->LotD.field(QStringLiteral("Data")).asDate().toString(u"dd/MM"))
                            .arg(dm2->LotD.field(QStringLiteral("TotalDebitos")).asFloat())
                            .arg(dm2->LotD.field(QStringLiteral("TotalCreditos")).asFloat())
                            .arg(texto(dm2->LotD, "Situacao"));
            for (auto s = dm2->Diario.first(); s && !dm2->Diario.eof(); s = dm2->Diario.next()) {
                const bool debito = texto(dm2->Diario, "DebCred") == u"D";
                t += QStringLiteral(" %1 %2 %3 %4")
                         .arg(texto(dm2->Diario, "CodCta"), texto(dm2->Diario, "DebCred"))
                         .arg(dm2->Diario.field(debito ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).asFloat())
                         .arg(dm2->Diario.field(QStringLiteral("Data")).asDate().toString(u"dd/MM"));
            }
            r << t;
            EXPECT_TRUE(dm2->LotD.next().ok());
        }
        return r;
    }

    const QStringList antigos{
        QStringLiteral("1 01/03 300/300 CORRETO | 111.001-6 D 300 01/03 411.001-6 C 300 01/03"),
        QStringLiteral("2 02/03 80/80 CORRETO | 311.001-6 D 80 02/03 111.002-4 C 80 02/03"),
        QStringLiteral("3 31/03 55/55 CORRETO | 111.002-4 D 55 31/03 411.001-6 C 55 31/03")};
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(DiarioComLotes, CincoLotesPelosTresCaminhosFicamComAsSuasLinhas)
{
    auto janela = abrirDiario(1);
    ASSERT_EQ(dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat(), 2.0);

    // "&Incluir (1)": um lote e, por "&Novo Lote", outro; depois "&OK".
    bool viuLote = false;
    QuandoAbrir<TLancaDiario>([&](TLancaDiario &l) {
        viuLote = true;
        lancarLote(l, "20/03/2010", "10", "40", "120", Qt::Key_N);
        lancarLote(l, "15/03/2010", "11", "40", "45", Qt::Key_O);
    });
    alt(janela.get(), Qt::Key_I);
    ASSERT_TRUE(viuLote);
    reativar(janela.get());

    // "I&ncluir (2)": dois lotes de partida dobrada, com outro lote na grade.
    janela->GradeLotes()->setFocus();
    QTest::keyClick(janela->GradeLotes(), Qt::Key_Home, Qt::ControlModifier);
    bool viuRapido = false;
    QuandoAbrir<TLancaDiario2>([&](TLancaDiario2 &r) {
        viuRapido = true;
        for (const auto &[data, valor] : {std::pair{"10/03/2010", "70"}, std::pair{"11/03/2010", "33"}}) {
            digitar(r.Data(), QString::fromLatin1(data));
            digitar(r.Valor(), QString::fromLatin1(valor));
            digitar(r.Reduzido(0), QStringLiteral("30"));
            tab(r.Reduzido(0));
            digitar(r.Reduzido(1), QStringLiteral("10"));
            tab(r.Reduzido(1));
            digitar(r.Historico(0), QStringLiteral("ALUGUEL"));
            alt(&r, Qt::Key_L);
        }
        alt(&r, Qt::Key_C);
    });
    alt(janela.get(), Qt::Key_N);
    ASSERT_TRUE(viuRapido);
    reativar(janela.get());

    // "A&lterar" no lote escolhido não mexe nos outros; "&Cancelar" só nele.
    EXPECT_EQ(caixas.texts(), (QStringList{QStringLiteral("Lote nº 6 lançado com sucesso."),
                                           QStringLiteral("Lote nº 7 lançado com sucesso.")}));
    janela->close();
    EXPECT_EQ(diario(),
              (QStringList{antigos[0], antigos[1],
                           QStringLiteral("6 10/03 70/70 CORRETO | 311.001-6 D 70 10/03 111.001-6 C 70 10/03"),
                           QStringLiteral("7 11/03 33/33 CORRETO | 311.001-6 D 33 11/03 111.001-6 C 33 11/03"),
                           QStringLiteral("5 15/03 45/45 CORRETO | 111.002-4 D 45 15/03 411.001-6 C 45 15/03"),
                           QStringLiteral("4 20/03 120/120 CORRETO | 111.001-6 D 120 20/03 411.001-6 C 120 20/03"),
                           antigos[2]}));
}

TEST_F(DiarioComLotes, CancelarApagaOLoteNovoVazioENaoOLoteDaGrade)
{
    auto janela = abrirDiario(0);
    bool viu = false;
    QuandoAbrir<TLancaDiario>([&](TLancaDiario &l) {
        viu = true;
        digitar(l.Data(), QStringLiteral("25/03/2010"));
        tab(l.Data());
        // O lote novo passa a existir ao sair do CCA; a janela das linhas sai sem linha.
        QuandoAbrir<TLancaContasDiario>([](TLancaContasDiario &c) { QTest::keyClick(&c, Qt::Key_Escape); });
        tab(l.CCA());
        reativar(&l);
        alt(&l, Qt::Key_C);
    });
    alt(janela.get(), Qt::Key_I);
    ASSERT_TRUE(viu);
    janela->close();
    EXPECT_EQ(diario(), antigos);
}

TEST_F(DiarioComLotes, AlterarUmLoteSemLinhasAbreUmaLinhaNovaNaGrade)
{
    lote(QDate(2010, 3, 20));
    auto janela = abrirDiario(2);
    ASSERT_EQ(dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat(), 4.0);
    bool viu = false;
    QuandoAbrir<TLancaDiario>([&](TLancaDiario &l) {
        viu = true;
        tab(l.Data());
        tab(l.CCA());
        EXPECT_EQ(dm2->Diario.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(QApplication::focusWidget(), l.Linhas());
        // A linha é digitada na grade: conta, lado e valor.
        QTest::keyClick(l.Linhas(), Qt::Key_1);  // a primeira tecla abre a célula
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("110016"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("D"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        caixas.press(platform::ui::Button::Yes);  // débitos e créditos diferentes: aceita
        alt(&l, Qt::Key_O);
    });
    alt(janela.get(), Qt::Key_L);
    ASSERT_TRUE(viu);
    janela->close();
    EXPECT_EQ(diario(), (QStringList{antigos[0], antigos[1],
                                     QStringLiteral("4 20/03 25/0 INCORRETO | 111.001-6 D 25 20/03"), antigos[2]}));
}

TEST_F(DiarioComLotes, SemAPreferenciaOLoteDigitadoTemHistoricoNasLinhas)
{
    preferencia.clear();
    auto janela = abrirDiario(0);
    bool viu = false;
    QuandoAbrir<TLancaDiario>([&](TLancaDiario &l) {
        viu = true;
        EXPECT_TRUE(l.Historico(0)->isVisibleTo(&l)) << "o histórico do lote é pedido";
        lancarLote(l, "22/03/2010", "10", "40", "12", Qt::Key_O);
    });
    alt(janela.get(), Qt::Key_I);
    ASSERT_TRUE(viu);
    janela->close();
    ASSERT_TRUE(dm2->LotD.locate(QStringLiteral("CodigoRelatorioGerencial"), {4.0}).value());
    EXPECT_EQ(texto(dm2->LotD, "Hist1"), QStringLiteral("LANCTO 22/03/2010"));
    QStringList historicos;
    for (auto s = dm2->Diario.first(); s && !dm2->Diario.eof(); s = dm2->Diario.next())
        historicos << texto(dm2->Diario, "Hist1");
    EXPECT_EQ(historicos, (QStringList{QStringLiteral("LANCTO 22/03/2010"), QStringLiteral("LANCTO 22/03/2010")}));
}

// Com "Descrição da Conta" desmarcada só o dígito verificador da conta é conferido: a
// conta que o plano não tem entra, e o lado escolhido fica, mesmo contra a natureza
// da conta. Marcada, a conta fora do plano continua recusada.
TEST_F(DiarioComLotes, SemDescricaoDaContaSoODigitoEConferidoEOLadoEscolhidoFica)
{
    auto janela = abrirDiario(0);
    struct Caso {
        const char *conta;
        bool debito;  // o espaço no "&Débito" que tem o foco; Alt+R, o crédito
        const char *valor;
    };
    const Caso casos[] = {
        {"999.999-4", true, "10"},   // fora do plano
        {"211.101-5", true, "20"},   // credora, lançada a débito
        {"111.003-1", false, "30"},  // devedora, lançada a crédito
    };
    conta("211.101-5", "FORNECEDORES", 5, "C", "200.000-7", "21");
    conta("111.003-1", "APLICACOES", 5, "D", "100.000-7", "12");
    bool viu = false;
    QuandoAbrir<TLancaDiario>([&](TLancaDiario &l) {
        viu = true;
        ASSERT_EQ(QApplication::focusWidget(), l.Data());
        QTest::keyClicks(l.Data(), QStringLiteral("25/03/2010"));
        tab(l.Data());
        QuandoAbrir<TLancaContasDiario>([&](TLancaContasDiario &c) {
            ASSERT_EQ(QApplication::focusWidget(), c.Reduzido());
            // Marcada, a conta que o plano não tem é recusada e o foco fica nela.
            tab(c.Reduzido());
            ASSERT_EQ(QApplication::focusWidget(), c.Conta());
            QTest::keyClicks(c.Conta(), QStringLiteral("999.999-4"));
            tab(c.Conta());
            EXPECT_EQ(c.DescricaoConta()->text(), QStringLiteral("Conta não encontrada"));
            ASSERT_EQ(QApplication::focusWidget(), c.Conta());
            // Desmarca a caixa (Shift+Tab volta do código reduzido a ela).
            QTest::keyClick(c.Conta(), Qt::Key_Backtab);
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), c.MostrarDescricao());
            QTest::keyClick(c.MostrarDescricao(), Qt::Key_Space);
            QApplication::processEvents();
            ASSERT_FALSE(c.MostrarDescricao()->isChecked());
            tab(c.MostrarDescricao());
            tab(QApplication::focusWidget());
            for (const Caso &caso : casos) {
                ASSERT_EQ(QApplication::focusWidget(), c.Conta()) << caso.conta;
                QTest::keyClicks(c.Conta(), QString::fromLatin1(caso.conta));
                tab(c.Conta());
                EXPECT_EQ(c.DescricaoConta()->text(), QStringLiteral("Descrição da Conta")) << caso.conta;
                if (caso.debito) {
                    ASSERT_EQ(QApplication::focusWidget(), c.Debito()) << caso.conta;
                    QTest::keyClick(c.Debito(), Qt::Key_Space);
                    QApplication::processEvents();
                } else {
                    alt(&c, Qt::Key_R);
                    // Alt+D é o "Mostrar Descrição da Conta": marca e desmarca a caixa,
                    // e o lado escolhido fica.
                    QWidget *valor = QApplication::focusWidget();
                    alt(&c, Qt::Key_D);
                    EXPECT_TRUE(c.MostrarDescricao()->isChecked());
                    alt(&c, Qt::Key_D);
                    EXPECT_FALSE(c.MostrarDescricao()->isChecked());
                    EXPECT_TRUE(c.Credito()->isChecked());
                    EXPECT_EQ(QApplication::focusWidget(), valor);
                }
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(caso.valor));
                alt(&c, Qt::Key_L);
                // Depois de "&Lançar" o foco volta ao código reduzido; o Tab leva à conta.
                tab(QApplication::focusWidget());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        tab(l.CCA());
        reativar(&l);
        QTest::keyClicks(l.Historico(0), QStringLiteral("SEM PLANO"));
        alt(&l, Qt::Key_O);
    });
    alt(janela.get(), Qt::Key_I);
    ASSERT_TRUE(viu);
    janela->close();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(diario(), (QStringList{antigos[0], antigos[1],
                                     QStringLiteral("4 25/03 30/30 CORRETO | 999.999-4 D 10 25/03 211.101-5 D 20 25/03 "
                                                    "111.003-1 C 30 25/03"),
                                     antigos[2]}));
}

// As informações do lote trazem a data; Alt+V mostra as linhas anteriores (a janela
// passa de 243 a 477 de altura e volta ao centro) e repõe a descrição de uma conta
// não encontrada sem tirar o foco dela.
TEST_F(DiarioComLotes, AltVMostraAsLinhasAnterioresERepoeADescricao)
{
    auto janela = abrirDiario(0);
    bool viu = false;
    QuandoAbrir<TLancaDiario>([&](TLancaDiario &l) {
        viu = true;
        ASSERT_EQ(QApplication::focusWidget(), l.Data());
        QTest::keyClicks(l.Data(), QStringLiteral("25/03/2010"));
        tab(l.Data());
        QuandoAbrir<TLancaContasDiario>([&](TLancaContasDiario &c) {
            EXPECT_EQ(c.Visualizar()->text(), QStringLiteral("&Visualizar lançamentos. anteriores"));
            EXPECT_TRUE(c.Totais()->text().startsWith(QStringLiteral("Data: 25/03/2010   Total de Débitos: ")))
                << c.Totais()->text().toStdString();
            EXPECT_EQ(c.height(), 243);
            tab(c.Reduzido());
            QTest::keyClicks(c.Conta(), QStringLiteral("999.999-4"));
            tab(c.Conta());
            ASSERT_EQ(c.DescricaoConta()->text(), QStringLiteral("Conta não encontrada"));
            alt(&c, Qt::Key_V);
            EXPECT_TRUE(c.Anteriores()->isVisible());
            EXPECT_EQ(c.DescricaoConta()->text(), QStringLiteral("Descrição da Conta"));
            EXPECT_EQ(QApplication::focusWidget(), c.Conta());
            EXPECT_EQ(c.height(), 477);
            EXPECT_EQ(c.frameGeometry().center(), c.screen()->availableGeometry().center());
            alt(&c, Qt::Key_V);
            EXPECT_FALSE(c.Anteriores()->isVisible());
            EXPECT_EQ(c.height(), 243);
            EXPECT_EQ(c.frameGeometry().center(), c.screen()->availableGeometry().center());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        tab(l.CCA());
        reativar(&l);
        alt(&l, Qt::Key_C);
    });
    alt(janela.get(), Qt::Key_I);
    ASSERT_TRUE(viu);
    janela->close();
    EXPECT_EQ(diario(), antigos);
}

} // namespace
} // namespace fiscal::janelas
