// As janelas da integração e do encerramento, sem mostrar nada: a data recusada antes
// de ler qualquer documento, as origens marcadas por padrão, o destino escolhido sem
// trocar a origem, a mensagem com os documentos de fora, e no encerramento o pedido
// levado como digitado e a recusa que põe o foco no campo.
#include "fiscal/integracaocontabil/janelas/apuracaoresultado.h"
#include "fiscal/integracaocontabil/janelas/integracaocontabilescrita.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/qtprint.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fiscal::integracaocontabil::janelas {
namespace {

TEST(JanelaIntegracaoContabil, DatasOrigensEDestino)
{
    std::vector<std::tuple<PedidoIntegracao, QString, QString>> pedidos;
    ServicosIntegracaoContabil s;
    s.integrar = [&pedidos](const PedidoIntegracao &p, const QString &origem,
                            const QString &destino) -> Result<ResultadoIntegracao> {
        pedidos.emplace_back(p, origem, destino);
        ResultadoIntegracao r;
        r.integrados = 2;
        r.lotes = 3;
        r.foraDaIntegracao << QStringLiteral("Saídas NF nº 4 de 05/03/2010: nenhum valor a lançar");
        return r;
    };
    s.escolherDestino = [] { return std::optional(std::pair{QStringLiteral("0002"), QStringLiteral("DESTINO LTDA")}); };
    TIntegracaoContabilEscrita janela(nullptr, QStringLiteral("0001"), QStringLiteral("ORIGEM LTDA"), {}, {}, s);
    EXPECT_EQ(janela.DataInicial()->text(), QStringLiteral("01/01/2003"));
    EXPECT_EQ(janela.DataFinal()->text(), QStringLiteral("31/01/2003"));
    for (Origem o : {Origem::Ecf, Origem::Saidas, Origem::Servicos, Origem::Entradas, Origem::ContasRecebidas,
                     Origem::ContasPagas})
        EXPECT_TRUE(janela.Caixa(o)->isChecked()) << static_cast<int>(o);
    EXPECT_FALSE(janela.Caixa(Origem::ContasReceber)->isChecked());
    EXPECT_FALSE(janela.Caixa(Origem::ContasPagar)->isChecked());

    platform::ui::ScriptedDialogs roteiro;
    janela.DataInicial()->setText(QStringLiteral("32/03/2010"));
    janela.BotaoIniciarClick();
    janela.DataInicial()->setText(QStringLiteral("01/03/2010"));
    janela.DataFinal()->setText(QString());
    janela.BotaoIniciarClick();
    EXPECT_EQ(roteiro.texts(), (QStringList{QStringLiteral("Data inicial inválida."),
                                            QStringLiteral("Data final inválida.")}));
    EXPECT_TRUE(pedidos.empty());

    // O destino muda; a origem fica.
    for (QPushButton *b : janela.findChildren<QPushButton *>())
        if (b->text() == u"...")
            b->click();
    EXPECT_EQ(janela.EditCodEmp()->text(), QStringLiteral("0002"));
    janela.DataFinal()->setText(QStringLiteral("31/03/2010"));
    janela.Caixa(Origem::ContasPagar)->setChecked(true);
    roteiro.clearRequests();
    janela.BotaoIniciarClick();
    ASSERT_EQ(pedidos.size(), 1u);
    const auto &[p, origem, destino] = pedidos[0];
    EXPECT_EQ(p.inicial, QDate(2010, 3, 1));
    EXPECT_EQ(p.final, QDate(2010, 3, 31));
    EXPECT_TRUE(p.marcada(Origem::ContasPagar));
    EXPECT_FALSE(p.marcada(Origem::ContasReceber));
    EXPECT_EQ(origem, QStringLiteral("0001"));
    EXPECT_EQ(destino, QStringLiteral("0002"));
    EXPECT_EQ(janela.Status()->text(), QStringLiteral("Concluído"));
    ASSERT_EQ(roteiro.texts().size(), 1);
    EXPECT_TRUE(roteiro.texts()[0].contains(QStringLiteral("Documentos não lançados: 1\n  Saídas NF nº 4")))
        << roteiro.texts()[0].toStdString();
}

TEST(JanelaApuracaoResultado, PedidoComoDigitadoERecusaComFoco)
{
    std::vector<PedidoEncerramento> pedidos;
    ServicosApuracaoResultado s;
    s.encerrar = [&pedidos](const PedidoEncerramento &p) -> Result<ResultadoEncerramento> {
        pedidos.push_back(p);
        ResultadoEncerramento r;
        if (p.contaResultado != QStringLiteral("595.000-7")) {
            r.campo = CampoEncerramento::Conta;
            r.mensagem = QStringLiteral("Conta ") + p.contaResultado + QStringLiteral(" não existente.");
        } else {
            r.lotes = 2;
        }
        return r;
    };
    TApuracaoResultadoExercicio janela(nullptr, QStringLiteral("31/12/2010"), s);
    janela.show();
    EXPECT_EQ(janela.EditConta()->text(), QStringLiteral("595.000-7"));
    EXPECT_EQ(janela.EditCodHist()->text(), QStringLiteral("9999"));
    EXPECT_TRUE(janela.Lalur()->isChecked());
    platform::ui::ScriptedDialogs roteiro;
    janela.EditConta()->setText(QStringLiteral("100.000-7"));
    janela.Lalur()->setChecked(false);
    janela.EditData()->setFocus();
    janela.ButtonContabilizarClick();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].data, QStringLiteral("31/12/2010"));
    EXPECT_FALSE(pedidos[0].lalur);
    EXPECT_EQ(roteiro.texts(), QStringList{QStringLiteral("Conta 100.000-7 não existente.")});
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : janela.focusWidget(), janela.EditConta());
    janela.EditConta()->setText(QStringLiteral("595.000-7"));
    janela.ButtonContabilizarClick();
    EXPECT_EQ(roteiro.texts().last(),
              QStringLiteral("Contabilização realizada com sucesso."));
}

/// Aperta `tecla` em `campo` (ou na janela) e devolve quantas calculadoras foram pedidas.
int calculadorasPedidas(QWidget &janela, QWidget *campo, Qt::Key tecla)
{
    platform::ui::ScriptedDialogs caixas;
    caixas.calculate(12.5);
    janela.show();
    QApplication::setActiveWindow(&janela);
    if (campo)
        campo->setFocus();
    QTest::keyClick(campo ? campo : &janela, tecla);
    int n = 0;
    for (const auto &r : caixas.requests())
        if (r.type == platform::ui::DialogRequest::Type::Calculator)
            ++n;
    return n;
}

TEST(JanelaIntegracaoContabil, F9AbreACalculadora)
{
    TIntegracaoContabilEscrita janela(nullptr, QStringLiteral("0001"), QStringLiteral("ORIGEM LTDA"), {}, {}, {});
    EXPECT_EQ(calculadorasPedidas(janela, janela.DataInicial(), Qt::Key_F9), 1);
    EXPECT_EQ(janela.DataInicial()->text(), QStringLiteral("01/01/2003"));
}

TEST(JanelaApuracaoResultado, F2PesquisaOCampoComFocoEF9AbreACalculadora)
{
    struct Caso {
        const char *nome;
        int campo; // 0 data, 1 conta, 2 histórico
        QString conta, historico;
        int contas, historicos;
    };
    const Caso casos[] = {
        {"conta", 1, QStringLiteral("599.000-1"), QStringLiteral("9999"), 1, 0},
        {"historico", 2, QStringLiteral("595.000-7"), QStringLiteral("0042"), 0, 1},
        {"data", 0, QStringLiteral("595.000-7"), QStringLiteral("9999"), 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        int contas = 0, historicos = 0;
        ServicosApuracaoResultado s;
        s.pesquisarConta = [&contas](QWidget *) { ++contas; return std::optional(QStringLiteral("599.000-1")); };
        s.pesquisarHistorico = [&historicos](QWidget *) {
            ++historicos;
            return std::optional(QStringLiteral("0042"));
        };
        TApuracaoResultadoExercicio janela(nullptr, QStringLiteral("31/12/2010"), s);
        QLineEdit *campos[] = {janela.EditData(), janela.EditConta(), janela.EditCodHist()};
        EXPECT_EQ(calculadorasPedidas(janela, campos[c.campo], Qt::Key_F2), 0);
        EXPECT_EQ(janela.EditConta()->text(), c.conta);
        EXPECT_EQ(janela.EditCodHist()->text(), c.historico);
        EXPECT_EQ(contas, c.contas);
        EXPECT_EQ(historicos, c.historicos);
        // F9 não digita nada no campo nem pesquisa.
        EXPECT_EQ(calculadorasPedidas(janela, campos[c.campo], Qt::Key_F9), 1);
        EXPECT_EQ(janela.EditCodHist()->text(), c.historico);
        EXPECT_EQ(contas + historicos, c.contas + c.historicos);
    }
}

// Sair da data com um texto que não é data é recusado, salvo indo para "&Fechar".
TEST(JanelaApuracaoResultado, DataInvalidaRecusadaAoSair)
{
    TApuracaoResultadoExercicio janela(nullptr, QStringLiteral("31/12/2010"), {});
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    platform::ui::ScriptedDialogs roteiro;
    QPushButton *fechar = nullptr;
    for (QPushButton *b : janela.findChildren<QPushButton *>())
        if (b->text() == u"&Fechar")
            fechar = b;
    ASSERT_NE(fechar, nullptr);
    const struct {
        const char *nome;
        QString texto;
        QWidget *destino;
        QStringList avisos;
        bool ficou;
    } casos[] = {
        {"data_valida", QStringLiteral("31/03/2010"), janela.EditConta(), {}, false},
        {"data_invalida", QStringLiteral("32/03/2010"), janela.EditConta(), {QStringLiteral("Data inválida.")}, true},
        {"vazia", QString(), janela.EditCodHist(), {QStringLiteral("Data inválida.")}, true},
        {"para_fechar", QStringLiteral("32/03/2010"), fechar, {}, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        roteiro.clearRequests();
        janela.EditData()->setFocus();
        QApplication::processEvents();
        janela.EditData()->setText(caso.texto);
        QTest::mouseClick(caso.destino, Qt::LeftButton, {}, caso.destino->rect().center());
        QApplication::processEvents();
        if (caso.destino == fechar)
            EXPECT_FALSE(janela.isVisible());
        else
            EXPECT_EQ(QApplication::focusWidget() == janela.EditData(), caso.ficou);
        EXPECT_EQ(roteiro.texts(), caso.avisos);
    }
}

} // namespace
} // namespace fiscal::integracaocontabil::janelas
