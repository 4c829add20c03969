// A apuração e as guias pelo menu do programa montado, pelo teclado: a totalização
// das notas volta a barra a zero ao terminar e, para a empresa sem a tabela do
// caixa, mostra a caixa da tabela inexistente e depois a do erro de acesso; zerar
// uma tabela de controle pergunta com o Não já escolhido, e o Enter não apaga os
// meses; o Esc na janela da GARE grava como o "&Fechar", sem perguntar; a apuração do
// ICMS abre o diálogo de seleção ("&OK", "&Cancelar") e só depois do OK a janela da
// apuração ("&Iniciar").
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"
#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/apuracao/janelas/fechamentodados.h"
#include "fiscal/guias/janelas/janelagare.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace c = fiscal::campos;
using platform::ui::Button;

class ApuracaoPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    /// Uma tabela da pasta do exercício aberta por outra conexão, como outro programa a lê.
    std::unique_ptr<platform::db::Table> tabela(const QString &arquivo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(dados->pastas().exercicio);
        t->setTableName(arquivo);
        EXPECT_TRUE(t->open().ok()) << arquivo.toStdString() << ": " << t->lastError().text().toStdString();
        return t;
    }

    static QWidget *foco(QWidget *janela) { return QApplication::focusWidget() ? QApplication::focusWidget() : janela; }

    /// Tab até o foco chegar em `alvo` (no máximo `limite` vezes).
    static bool tabAte(QWidget *janela, QWidget *alvo, int limite = 30)
    {
        for (int i = 0; i < limite && QApplication::focusWidget() != alvo; ++i) {
            QTest::keyClick(foco(janela), Qt::Key_Tab);
            QApplication::processEvents();
        }
        return QApplication::focusWidget() == alvo;
    }
};

// Totalização: a empresa 0001 fecha sozinha e a barra volta a zero; em lote, a 0002,
// sem as tabelas do exercício, mostra a caixa simples da tabela inexistente, depois a
// do erro de acesso com a tabela do caixa e a empresa, e pergunta se continua.
TEST_F(ApuracaoPeloMenuTest, TotalizacaoBarraAZeroEAsDuasCaixasDaTabelaQueFalta)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "Um Comercio Ltda"));
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaPeloMenu("0002", "Dois Servicos Me"));
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.locate(c::Codigo, {QStringLiteral("0002")}).valueOr(false));
    const QString razao2 = empresas.field(QString(c::Razao_Social)).asString().trimmed();
    ASSERT_TRUE(empresas.locate(c::Codigo, {QStringLiteral("0001")}).valueOr(false));
    ASSERT_FALSE(QFileInfo::exists(QDir(dados->pastas().exercicio).filePath(QStringLiteral("Caix0002.DB"))));

    usuario.clearRequests();
    bool viu = false;
    std::vector<int> barraDepois;
    QString rotuloDepois;
    whenModalShows<fiscal::janelas::TFechamentoDados>([&](fiscal::janelas::TFechamentoDados *j) {
        viu = true;
        const auto fechar = ativarEFecharAoSair(j);
        const QProgressBar *barra = j->findChild<QProgressBar *>();
        ASSERT_NE(barra, nullptr);
        // Uma empresa: Alt+I inicia; concluída, a mensagem de fim (OK) e a barra a zero.
        windowtest::pressKey(foco(j), Qt::Key_I);
        rotuloDepois = j->rotuloTabela()->text();
        barraDepois.push_back(barra->value());
        // O lote: a caixa das empresas subsequentes marcada pelo teclado.
        ASSERT_TRUE(tabAte(j, j->subsequentes()));
        QTest::keyClick(j->subsequentes(), Qt::Key_Space);
        ASSERT_TRUE(j->subsequentes()->isChecked());
        usuario.clearRequests();
        usuario.press(Button::Ok).press(Button::Ok).press(Button::No);
        windowtest::pressKey(foco(j), Qt::Key_I);
        barraDepois.push_back(barra->value());
        QTest::keyClick(foco(j), Qt::Key_Escape);
    });
    acao(u"Fechamentomensal1Click")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(rotuloDepois, QStringLiteral("Concluído."));
    EXPECT_EQ(barraDepois, (std::vector<int>{0, 0})) << "terminada a execução, a barra volta a zero";

    const auto &pedidos = usuario.requests();
    ASSERT_EQ(pedidos.size(), 3u) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(pedidos[0].kind, platform::ui::MessageKind::Plain);
    EXPECT_EQ(pedidos[0].text,
              QStringLiteral("Tabela inexistente. Entre no Cadastro de\nEmpresas e clique no botão Criar Tabelas"));
    EXPECT_EQ(pedidos[1].kind, platform::ui::MessageKind::Plain) << "o erro de acesso numa caixa simples";
    EXPECT_EQ(pedidos[1].text,
              QStringLiteral("  Erro ao acessar a Tabela: Caix0002.DB\n  da empresa ") + razao2 + QStringLiteral("  "));
    EXPECT_EQ(pedidos[2].text, QStringLiteral("Deseja continuar com a próxima empresa ?"));
    EXPECT_EQ(semResposta(), QString());
}

// Zerar a tabela do PIS: a pergunta abre no Não, e o Enter deixa os doze meses como
// estavam; o Sim lança os doze meses zerados.
TEST_F(ApuracaoPeloMenuTest, ZerarPerguntaComONaoEscolhidoEOEnterNaoApaga)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "Sete Comercio Ltda"));
    const QString arquivo = QStringLiteral("PIS0007.DB");
    {
        auto t = tabela(arquivo);
        ASSERT_TRUE(t->emptyTable().ok());
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(t->append().ok());
            t->field(QString(c::Mes)).setAsString(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
            t->field(QString(c::PIS)).setAsFloat(100.0);
            ASSERT_TRUE(t->post().ok()) << t->lastError().text().toStdString();
        }
    }
    const auto pisGravado = [&] {
        double soma = 0;
        int meses = 0;
        auto t = tabela(arquivo);
        for (platform::Status s = t->first(); s && !t->eof(); s = t->next()) {
            soma += t->field(QString(c::PIS)).asFloat();
            ++meses;
        }
        return std::make_pair(meses, soma);
    };

    const Button respostas[] = {Button::None, Button::Yes};  // None: o Enter
    for (Button resposta : respostas) {
        SCOPED_TRACE(resposta == Button::None ? "Enter" : "Sim");
        usuario.clearRequests();
        bool viu = false, noMenu = false;
        naJanela([&](QWidget *w) {
            auto *j = dynamic_cast<fiscal::janelas::TControleMensal *>(w);
            ASSERT_NE(j, nullptr) << w->metaObject()->className();
            viu = true;
            const auto fechar = ativarEFecharAoSair(j);
            QTest::keyClick(foco(j), Qt::Key_A, Qt::AltModifier);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "Alt+A abre o menu Arquivo";
            const QString item = QStringLiteral("Excluir todos registros e lançar novamente (zerar)");
            for (int t = 0; t < 40 && !(menu->activeAction() && menu->activeAction()->text() == item); ++t)
                QTest::keyClick(menu, Qt::Key_Down);
            noMenu = menu->activeAction() && menu->activeAction()->text() == item;
            if (!noMenu) {
                menu->close();
                return;
            }
            if (resposta == Button::None)
                usuario.pressEnter();
            else
                usuario.press(resposta);
            QTest::keyClick(menu, Qt::Key_Return);
            QTest::qWait(50);
            QTest::keyClick(foco(j), Qt::Key_Escape);
        });
        acao(u"Pis1Click")->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        ASSERT_TRUE(noMenu);
        const auto &pedidos = usuario.requests();
        ASSERT_GE(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].text, QStringLiteral("Todos os meses desta tabela serão excluídos e lançados novamente "
                                                  "com valores zerados.\nDeseja continuar?"));
        EXPECT_EQ(pedidos[0].buttons, Button::Yes | Button::No);
        EXPECT_EQ(pedidos[0].defaultButton, Button::No) << "a pergunta abre no Não";
        const auto [meses, soma] = pisGravado();
        EXPECT_EQ(meses, 12);
        EXPECT_DOUBLE_EQ(soma, resposta == Button::None ? 1200.0 : 0.0);
    }
}

// GARE: o que se digita nas Observações e o Esc grava e fecha, como o "&Fechar",
// sem a pergunta da gravação.
TEST_F(ApuracaoPeloMenuTest, GareEscGravaComoOFecharSemPerguntar)
{
    partir();
    usuario.clearRequests();
    bool viu = false, fechou = false;
    whenModalShows<fiscal::janelas::TGARE>([&](fiscal::janelas::TGARE *j) {
        viu = true;
        const auto fechar = ativarEFecharAoSair(j);
        QWidget *obs = j->findChild<QWidget *>(QString(c::Observacoes_SemAcento));
        ASSERT_NE(obs, nullptr);
        ASSERT_TRUE(tabAte(j, obs));
        QTest::keyClicks(obs, QStringLiteral("PAGAR NO BANCO"));
        QApplication::processEvents();
        QTest::keyClick(obs, Qt::Key_Escape);
        QApplication::processEvents();
        fechou = !j->isVisible();
    });
    acao(u"GARE1Click")->trigger();
    ASSERT_TRUE(viu);
    EXPECT_TRUE(fechou) << "o Esc fecha a janela";
    EXPECT_EQ(usuario.texts().join(u'|'), QString()) << "sem pergunta";
    platform::db::Table &gare = dados->dm1().Gare();
    platform::db::Table lida(&sessao);
    lida.setDatabaseName(gare.databaseName());
    lida.setTableName(gare.tableName());
    ASSERT_TRUE(lida.open().ok());
    ASSERT_EQ(lida.recordCount(), 1);
    EXPECT_EQ(lida.field(QString(c::Observacoes_SemAcento)).asString(), QStringLiteral("PAGAR NO BANCO"));
}

// Apuração do ICMS: o diálogo "Vorn" de seleção só tem "&OK" e "&Cancelar"; o Esc
// desiste sem abrir a janela da apuração. O OK abre a janela "Vorn  -  Escrita
// Fiscal" com a empresa no painel e o "&Iniciar" como botão padrão: o Enter apura e
// mostra o livro, e o botão passa a "&Fechar", que o Enter seguinte aperta.
TEST_F(ApuracaoPeloMenuTest, ApuracaoDoIcmsSelecaoEDepoisAJanelaDaApuracao)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "Sete Comercio Ltda"));
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QString(c::Contribuinte_do_ICMS)).setAsBool(true);
    ASSERT_TRUE(empresas.post().ok());

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Esc");
        usuario.clearRequests();
        bool viuSelecao = false, viuApuracao = false, viuLivro = false;
        QStringList botoesSelecao;
        QString titulo, botaoDepois, painel;
        bool padrao = false, fechou = false;
        whenModalShows<fiscal::janelas::TApuraDados>([&](fiscal::janelas::TApuraDados *d) {
            viuSelecao = true;
            titulo = d->windowTitle();
            for (QPushButton *b : d->findChildren<QPushButton *>())
                botoesSelecao << b->text();
            const auto fechar = ativarEFecharAoSair(d);
            if (!ok) {
                QTest::keyClick(foco(d), Qt::Key_Escape);
                return;
            }
            whenModalShows<fiscal::janelas::TApuraICMS>([&](fiscal::janelas::TApuraICMS *j) {
                viuApuracao = true;
                const auto fecharApuracao = ativarEFecharAoSair(j);
                EXPECT_EQ(j->windowTitle(), QStringLiteral("Vorn  -  Escrita Fiscal"));
                const auto *rotulo = j->findChild<QLabel *>(QStringLiteral("PainelEmpresa"));
                painel = rotulo ? rotulo->text() : QString();
                padrao = j->botao()->text() == u"&Iniciar" && j->botao()->isDefault();
                whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
                    viuLivro = true;
                    p->reject();
                });
                QTest::keyClick(foco(j), Qt::Key_Return);
                QTest::qWaitFor([&] { return j->botao()->text() == u"&Fechar"; }, windowtest::waitLimitMs());
                botaoDepois = j->botao()->text();
                QTest::keyClick(foco(j), Qt::Key_Return);
                QTest::qWaitFor([&] { return !j->isVisible(); }, windowtest::waitLimitMs());
                fechou = !j->isVisible();
            });
            windowtest::pressKey(foco(d), Qt::Key_O);  // "&OK"
        });
        acao(u"ICMS1Click")->trigger();
        ASSERT_TRUE(viuSelecao) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(titulo, QStringLiteral("Vorn"));
        botoesSelecao.sort();
        EXPECT_EQ(botoesSelecao.join(u'|').toStdString(), "&Cancelar|&OK") << "o diálogo não tem o \"&Iniciar\"";
        EXPECT_EQ(viuApuracao, ok);
        if (ok) {
            EXPECT_TRUE(padrao) << "\"&Iniciar\" é o botão padrão";
            EXPECT_TRUE(painel.contains(QStringLiteral("0007"))) << painel.toStdString();
            EXPECT_TRUE(viuLivro);
            EXPECT_EQ(botaoDepois, QStringLiteral("&Fechar"));
            EXPECT_TRUE(fechou);
        }
        EXPECT_EQ(semResposta(), QString());
    }
}

} // namespace
