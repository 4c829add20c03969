// A contabilidade pelo menu: o "&Recalcular" do plano de contas geral apura pelo mês
// do diálogo dos dados de impressão os saldos da empresa atual; e as datas do diálogo
// dos dados de impressão, deixadas pelo Tab com uma data que não existe, mostram a
// mensagem e guardam o foco.
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fiscal;

// O plano geral pelo menu: Alt+R ("&Recalcular") e, no diálogo dos dados de impressão,
// o mês `mes` (vazio: o que o diálogo traz) e Alt+O. `aoAbrir` olha o plano antes.
class PlanoGeralPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    struct Recalculo {
        bool viu = false;
        bool dialogo = false;
    };
    Recalculo recalcularPeloMenu(const QString &mes, const std::function<void(janelas::TPlanoContas *)> &aoAbrir = {})
    {
        Recalculo r;
        usuario.clearRequests();
        naJanela([&](QWidget *w) {
            auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
            ASSERT_NE(plano, nullptr) << w->metaObject()->className();
            r.viu = true;
            const auto fecha = ativarEFecharAoSair(plano);
            if (aoAbrir)
                aoAbrir(plano);
            whenModalShows<janelas::TDadosImpressao>([&](janelas::TDadosImpressao *d) {
                r.dialogo = true;
                d->activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([d] {
                    return QApplication::focusWidget() && QApplication::focusWidget()->window() == d;
                }, windowtest::waitLimitMs()));
                if (!mes.isEmpty()) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(QApplication::focusWidget(), mes);
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);  // "&OK"
                QTest::qWaitFor([d] { return !d->isVisible(); }, 2000);
                if (d->isVisible())
                    d->reject();
            });
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : plano, Qt::Key_R,
                            Qt::AltModifier);
            QTest::qWaitFor([&] { return r.dialogo; }, 2000);
            QApplication::processEvents();
            plano->reject();
        });
        acao(u"MenuPlanoContasClick")->trigger();
        return r;
    }
};

class ContabilGeralMenuTest : public PlanoGeralPeloMenuTest {
protected:
    void SetUp() override
    {
        PlanoGeralPeloMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "SETE COMERCIO LTDA"));
        gravarContas("0007", {{"100.000-7", "ATIVO", 1}, {"111.001-6", "CAIXA"}});
    }

    // Abre o plano da empresa 0007 do exercício em `plano`, lido de novo do disco, na
    // conta do caixa.
    void naContaDoCaixa(platform::db::Table &plano)
    {
        plano.setDatabaseName(dados->pastas().exercicio);
        plano.setTableName(QStringLiteral("Cont0007.DB"));
        ASSERT_TRUE(plano.open().ok());
        ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("111.001-6")}).valueOr(false));
    }
};

// O plano geral pelo menu: "&Recalcular" está habilitado (só "&Geral" não está); Alt+R
// pede o mês no diálogo dos dados de impressão e apura os saldos da empresa atual: o
// saldo atual da conta do caixa passa a ser o seu saldo inicial.
TEST_F(ContabilGeralMenuTest, RecalcularNoPlanoGeralApuraAEmpresaAtual)
{
    {
        platform::db::Table plano(&sessao);
        ASSERT_NO_FATAL_FAILURE(naContaDoCaixa(plano));
        ASSERT_TRUE(plano.edit().ok());
        plano.field(campos::SaldoInicial).setAsCurrency(platform::text::Currency::fromUnits(150));
        ASSERT_TRUE(plano.post().ok());
    }
    bool habilitado = false, geral = true;
    const Recalculo r = recalcularPeloMenu(QStringLiteral("03"), [&](janelas::TPlanoContas *plano) {
        for (auto *b : plano->findChildren<QPushButton *>()) {
            if (b->text() == u"&Recalcular")
                habilitado = b->isEnabled();
            if (b->text() == u"&Geral")
                geral = b->isEnabled();
        }
    });
    ASSERT_TRUE(r.viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(habilitado) << "\"&Recalcular\" habilitado no plano geral";
    EXPECT_FALSE(geral) << "\"&Geral\" desabilitado no plano geral";
    EXPECT_TRUE(r.dialogo) << "o diálogo dos dados de impressão";
    EXPECT_EQ(estado.MesBalancete, QStringLiteral("03"));
    platform::db::Table plano(&sessao);
    ASSERT_NO_FATAL_FAILURE(naContaDoCaixa(plano));
    EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(150))
        << usuario.texts().join(u'|').toStdString();
}

// Sem empresa cadastrada o plano geral abre, e o "&Recalcular" diz que falta a empresa
// depois do mês escolhido.
class PlanoGeralSemEmpresaTest : public PlanoGeralPeloMenuTest {};

TEST_F(PlanoGeralSemEmpresaTest, RecalcularPedeAEmpresa)
{
    partir();
    const Recalculo r = recalcularPeloMenu(QString());
    ASSERT_TRUE(r.viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Primeiramente, cadastre uma empresa.")))
        << usuario.texts().join(u'|').toStdString();
}

// "Balancete de Verificação" pelo menu: a data inicial ou final que não existe, deixada
// pelo Tab, mostra a sua mensagem e guarda o foco; o "&OK" também não sai dela, e o
// relatório não chega a dizer "Erro no intervalo de datas.".
TEST_F(ContabilGeralMenuTest, DataQueNaoExisteGuardaOFocoNoDialogoDoRelatorio)
{
    const QString ano = estado.ExercicioAtual;
    struct Caso {
        bool inicial;
        QString digitado;
        QString mensagem;
    };
    const Caso casos[] = {
        {true, QStringLiteral("3102") + ano, QStringLiteral("Data Inicial inválida.")},
        {false, QStringLiteral("3212") + ano, QStringLiteral("Data Final inválida.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        usuario.clearRequests();
        bool viu = false, ficouNoTab = false, ficouNoOk = false;
        QStringList aoSair, noOk;
        naJanela([&](QWidget *w) {
            auto *d = dynamic_cast<janelas::TDadosImpressao *>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            viu = true;
            const auto fecha = ativarEFecharAoSair(d);
            QLineEdit *campo = c.inicial ? d->DataInicial() : d->DataFinal();
            for (int t = 0; t < 30 && QApplication::focusWidget() != campo; ++t) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Tab);
                QApplication::processEvents();
            }
            ASSERT_EQ(QApplication::focusWidget(), campo) << "o Tab chega ao campo";
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            for (const QChar ch : c.digitado) {
                QTest::keyClick(campo, ch.toLatin1());
                QApplication::processEvents();
            }
            QTest::keyClick(campo, Qt::Key_Tab);
            QApplication::processEvents();
            ficouNoTab = QApplication::focusWidget() == campo;
            aoSair = usuario.texts();
            usuario.clearRequests();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_O, Qt::AltModifier);
            QTest::qWait(300);
            noOk = usuario.texts();
            ficouNoOk = d->isVisible() && QApplication::focusWidget() == campo;
            // Uma data que existe, para a próxima vez que o diálogo abrir.
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            for (const QChar ch : QStringLiteral("0101") + ano)
                QTest::keyClick(campo, ch.toLatin1());
            d->reject();
        });
        acao(u"BalancetedeVerificao1Click")->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(aoSair, QStringList{c.mensagem}) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(ficouNoTab) << "o Tab não sai da data";
        EXPECT_TRUE(ficouNoOk) << "o \"&OK\" não sai da data";
        EXPECT_EQ(noOk, QStringList{c.mensagem});
        EXPECT_FALSE(usuario.texts().contains(QStringLiteral("Erro no intervalo de datas.")))
            << usuario.texts().join(u'|').toStdString();
    }
}

} // namespace
