// O diário de um escritório pelo menu do programa, como o contador o usa: um diário que
// já tem um lote, o lote escolhido na grade e as janelas dirigidas pelo teclado. As
// tabelas são as que o item "Livro Diário" abre: o lote com a data trocada leva as suas
// linhas, o histórico do lote chega às linhas, uma linha só fica numa conta analítica
// do plano e o código de contabilização propõe os créditos que equilibram o lote.
#include "programafiscalteste.h"
#include "platform/db/tablefile.h"
#include "fiscal/balancos/janelas/democontab.h"
#include "fiscal/balancos/janelas/visualizarrazaoporconta.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/desfazlancto.h"
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QFile>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <tuple>
#include <QToolButton>

#include <memory>
#include <vector>

// As caches da configuração de fontes vivem até o fim do programa; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal;
using janelas::testes::QuandoAbrir;
using janelas::testes::alt;
using janelas::testes::digitar;
using janelas::testes::reativar;
using janelas::testes::tab;
using platform::ui::Button;

class DiarioPeloMenu : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalNaEmpresaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ano = estado.ExercicioAtual.toInt();
        gravarContas("0007", {{"100.000-7", "ATIVO", 1},
                              {"111.001-6", "CAIXA"},
                              {"111.002-4", "BANCOS"},
                              {"400.000-7", "RECEITAS", 1, "C"},
                              {"411.001-6", "VENDAS", 5, "C"}});
        ASSERT_NO_FATAL_FAILURE(gravarLote(QDate(ano, 3, 1), {{"111.001-6", "D", 300}, {"411.001-6", "C", 300}}));
        janelas::TLancaDiario::UltimaDataLote = {};
        janelas::TLancaDiario::UltimoCCA.clear();
        janelas::TLancaDiario::UltimoCodHist.clear();
    }

    /// A tabela `prefixo` da empresa no exercício, aberta sem os eventos do módulo.
    std::unique_ptr<platform::db::Table> daEmpresa(const char *prefixo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(dados->pastas().exercicio);
        t->setTableName(QString::fromLatin1(prefixo) + QStringLiteral("0007.DB"));
        EXPECT_TRUE(t->open().ok()) << prefixo;
        return t;
    }

    struct Linha {
        const char *conta, *lado;
        double valor;
    };
    /// Um lote já lançado, com as suas linhas (da operação `operacao`).
    void gravarLote(const QDate &data, std::initializer_list<Linha> linhas, const char *operacao = "01")
    {
        auto lotes = daEmpresa("LotD");
        ASSERT_TRUE(lotes->append().ok());
        double total = 0;
        for (const Linha &l : linhas)
            total += QByteArray(l.lado) == "D" ? l.valor : 0;
        lotes->field(campos::Data).setAsDate(data);
        lotes->field(campos::CodigoRelatorioGerencial).setAsFloat(static_cast<double>(lotes->recordCount() + 1));
        lotes->field(campos::TotalDebitos).setAsFloat(total);
        lotes->field(campos::TotalCreditos).setAsFloat(total);
        lotes->field(campos::Situacao_SemAcento).setAsString(QStringLiteral("CORRETO"));
        lotes->field(campos::Formula).setAsFloat(1);
        lotes->field(campos::Ind_Lcto).setAsString(QStringLiteral("N"));
        ASSERT_TRUE(lotes->post().ok()) << lotes->lastError().text().toStdString();
        const qint64 lote = lotes->field(campos::Lote).asInteger();
        auto diario = daEmpresa("Diar");
        for (const Linha &l : linhas) {
            ASSERT_TRUE(diario->append().ok());
            const bool debito = QByteArray(l.lado) == "D";
            diario->field(campos::Data).setAsDate(data);
            diario->field(campos::Lote).setAsFloat(static_cast<double>(lote));
            diario->field(campos::CodCta).setAsString(QString::fromLatin1(l.conta));
            diario->field(campos::DebCred).setAsString(QString::fromLatin1(l.lado));
            diario->field(debito ? campos::ValorDeb : campos::ValorCred).setAsFloat(l.valor);
            diario->field(debito ? campos::ValorCred : campos::ValorDeb).setAsFloat(0);
            diario->field(campos::CodOperacao).setAsString(QString::fromLatin1(operacao));
            diario->field(campos::Usuario).setAsString(QByteArray(operacao) == "01" ? QStringLiteral("Cliente")
                                                                                    : QStringLiteral("Sistema"));
            ASSERT_TRUE(diario->post().ok()) << diario->lastError().text().toStdString();
        }
    }

    /// As linhas gravadas, na ordem em que entraram: "conta lado valor dd/MM histórico".
    QStringList linhasGravadas()
    {
        QStringList r;
        auto diario = daEmpresa("Diar");
        for (auto s = diario->first(); s && !diario->eof(); s = diario->next()) {
            const bool debito = diario->field(campos::DebCred).asString() == u"D";
            r << (diario->field(campos::CodCta).asString() + u' ' + diario->field(campos::DebCred).asString() + u' '
                  + QString::number(diario->field(debito ? campos::ValorDeb : campos::ValorCred).asFloat()) + u' '
                  + diario->field(campos::Data).asDate().toString(u"dd/MM") + u' '
                  + diario->field(campos::Hist1).asString())
                     .trimmed();
        }
        return r;
    }

    QString data(int dia, int mes) const { return QDate(ano, mes, dia).toString(u"dd/MM/yyyy"); }

    /// Na partida dobrada rápida: a data, o valor e as contas de débito e de crédito,
    /// digitados em ordem.
    void digitarPartida(janelas::TLancaDiario2 &r, int dia, int mes, const QString &valor, const QString &debito,
                        const QString &credito) const
    {
        digitar(r.Data(), data(dia, mes));
        digitar(r.Valor(), valor);
        digitar(r.Conta(0), debito);
        digitar(r.Conta(1), credito);
    }

    /// "&Incluir (1)" no diário aberto pelo menu: `passos` na janela do lote novo.
    void noLoteNovo(std::function<void(janelas::TLancaDiario &)> passos)
    {
        noDiario([&](janelas::TLancamentosDiario &diario) {
            bool viu = false;
            QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
                viu = true;
                passos(l);
            });
            alt(&diario, Qt::Key_I);
            EXPECT_TRUE(viu);
        });
    }

    /// No lote com a data digitada e o foco no CCA: uma venda de `valor` nas linhas (o
    /// caixa a débito, as vendas a crédito pelo valor proposto), o histórico e Alt+`fim`.
    static void venda(janelas::TLancaDiario &l, const char *valor, const QString &historico, Qt::Key fim)
    {
        QuandoAbrir<janelas::TLancaContasDiario>([valor](janelas::TLancaContasDiario &c) {
            digitar(c.Conta(), QStringLiteral("1110016"));
            tab(c.Conta());
            tab(QApplication::focusWidget());
            digitar(c.ValorDeb(), QString::fromLatin1(valor));
            alt(&c, Qt::Key_L);
            digitar(c.Conta(), QStringLiteral("4110016"));
            tab(c.Conta());
            tab(QApplication::focusWidget());
            alt(&c, Qt::Key_O);
        });
        tab(l.CCA());
        reativar(&l);
        digitar(l.Historico(0), historico);
        alt(&l, fim);
    }

    /// Abre o diário pelo menu, com o primeiro lote escolhido na grade, e roda `acao` nele.
    void noDiario(std::function<void(janelas::TLancamentosDiario &)> passos)
    {
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *diario = dynamic_cast<janelas::TLancamentosDiario *>(w);
            ASSERT_NE(diario, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(diario);
            diario->GradeLotes()->setFocus();
            QTest::keyClick(diario->GradeLotes(), Qt::Key_Home, Qt::ControlModifier);
            passos(*diario);
            if (diario->isVisible())
                diario->reject();
        });
        acao(u"LivroDiarioClick")->trigger();
        EXPECT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    }

    int ano = 0;
};

// "A&lterar": a data nova do lote vai para as suas linhas; do código do histórico o
// Tab vai às linhas do histórico, não à grade das linhas.
TEST_F(DiarioPeloMenu, LoteComOutraDataLevaAsLinhasEOTabSegueOHistorico)
{
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            digitar(l.Data(), data(10, 3));
            tab(l.Data());
            EXPECT_EQ(QApplication::focusWidget(), l.CCA());
            tab(l.CCA());
            EXPECT_EQ(QApplication::focusWidget(), l.Linhas());
            digitar(l.CodHist(), QString());
            tab(l.CodHist());
            EXPECT_EQ(QApplication::focusWidget(), l.Historico(0)) << "o Tab do histórico não vai às linhas";
            alt(&l, Qt::Key_O);
        });
        alt(&diario, Qt::Key_L);
        EXPECT_TRUE(viu);
    });
    EXPECT_EQ(linhasGravadas(), (QStringList{QStringLiteral("111.001-6 D 300 10/03"), QStringLiteral("411.001-6 C 300 10/03")}))
        << usuario.texts().join(u'|').toStdString();
}

// "&Incluir (1)" com a preferência de uma instalação nova: o histórico digitado no
// lote chega às linhas dele.
TEST_F(DiarioPeloMenu, HistoricoDoLoteIncluidoChegaAsLinhas)
{
    noLoteNovo([&](janelas::TLancaDiario &l) {
        EXPECT_TRUE(l.Historico(0)->isVisibleTo(&l));
        digitar(l.Data(), data(20, 3));
        tab(l.Data());
        venda(l, "50", QStringLiteral("VENDA A VISTA"), Qt::Key_O);
    });
    EXPECT_EQ(linhasGravadas(), (QStringList{QStringLiteral("111.001-6 D 300 01/03"), QStringLiteral("411.001-6 C 300 01/03"),
                                             QStringLiteral("111.001-6 D 50 20/03 VENDA A VISTA"),
                                             QStringLiteral("411.001-6 C 50 20/03 VENDA A VISTA")}))
        << usuario.texts().join(u'|').toStdString();
}

// "&Novo Lote" propõe a data do lote anterior com o dia selecionado: o dia digitado
// logo em seguida, sem apagar nada, troca a data proposta.
TEST_F(DiarioPeloMenu, NovoLoteDiaDigitadoTrocaADataProposta)
{
    QString proposta;
    noLoteNovo([&](janelas::TLancaDiario &l) {
        digitar(l.Data(), data(10, 3));
        tab(l.Data());
        venda(l, "50", QStringLiteral("VENDA A VISTA"), Qt::Key_N);
        // O lote novo abre com o foco na data proposta e o dia dela selecionado.
        EXPECT_TRUE(QTest::qWaitFor([&l] { return l.Data()->hasFocus() && l.Data()->selectedText() == u"10"; }, windowtest::waitLimitMs()))
            << l.Data()->text().toStdString() << " [" << l.Data()->selectedText().toStdString() << "]";
        proposta = l.Data()->text();
        // O dia digitado direto no campo, sem apagar o que ele propõe.
        QTest::keyClicks(l.Data(), QStringLiteral("12"));
        tab(l.Data());
        ASSERT_EQ(QApplication::focusWidget(), l.CCA()) << usuario.texts().join(u'|').toStdString();
        venda(l, "70", QStringLiteral("VENDA A PRAZO"), Qt::Key_O);
    });
    EXPECT_EQ(proposta, data(10, 3));
    EXPECT_EQ(linhasGravadas(), (QStringList{QStringLiteral("111.001-6 D 300 01/03"), QStringLiteral("411.001-6 C 300 01/03"),
                                             QStringLiteral("111.001-6 D 50 10/03 VENDA A VISTA"),
                                             QStringLiteral("411.001-6 C 50 10/03 VENDA A VISTA"),
                                             QStringLiteral("111.001-6 D 70 12/03 VENDA A PRAZO"),
                                             QStringLiteral("411.001-6 C 70 12/03 VENDA A PRAZO")}))
        << linhasGravadas().join(u'|').toStdString() << "\n" << usuario.texts().join(u'|').toStdString();
}

// Na grade das linhas de um lote que ficou sem linhas, uma conta que o plano não tem
// (ou não tem como analítica) é recusada com a mensagem e o foco fica na célula.
TEST_F(DiarioPeloMenu, LinhaDaGradeSoEmContaAnaliticaDoPlano)
{
    ASSERT_NO_FATAL_FAILURE(gravarLote(QDate(ano, 3, 5), {}));
    noDiario([&](janelas::TLancamentosDiario &diario) {
        QTest::keyClick(diario.GradeLotes(), Qt::Key_Down);
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            tab(l.Data());
            tab(l.CCA());
            ASSERT_EQ(QApplication::focusWidget(), l.Linhas());
            for (const char *conta : {"9999999", "2004", "1000007"}) {
                usuario.clearRequests();
                QString texto = QString::fromLatin1(conta);
                if (auto *aberta = qobject_cast<QLineEdit *>(l.Linhas()->cellEditor())) {
                    aberta->selectAll();  // a célula recusada continua aberta: digita por cima
                } else {
                    QTest::keyClicks(l.Linhas(), texto.left(1));  // a primeira tecla abre a célula
                    texto.remove(0, 1);
                }
                QWidget *celula = l.Linhas()->cellEditor();
                ASSERT_NE(celula, nullptr) << conta;
                QTest::keyClicks(celula, texto);
                QTest::keyClick(celula, Qt::Key_Tab);
                QApplication::processEvents();
                EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Conta não encontrada")}) << conta;
                EXPECT_NE(l.Linhas()->cellEditor(), nullptr) << conta << ": o foco fica na conta";
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(l.Linhas(), Qt::Key_Escape);
            QApplication::processEvents();
            usuario.clearRequests();
            usuario.press(Button::Yes);  // o lote continua sem linhas: aceito assim
            alt(&l, Qt::Key_O);
            EXPECT_EQ(usuario.texts(),
                      QStringList{QStringLiteral("O Total de Débitos não confere com o Total de Créditos.\rConfirma ?")});
        });
        alt(&diario, Qt::Key_L);
        EXPECT_TRUE(viu);
    });
    EXPECT_EQ(linhasGravadas(), (QStringList{QStringLiteral("111.001-6 D 300 01/03"), QStringLiteral("411.001-6 C 300 01/03")}))
        << usuario.texts().join(u'|').toStdString();
}

// Uma empresa sem os seus códigos de contabilização no exercício: o diário oferece
// criá-los, e depois do "Sim" o lote novo abre (as tabelas que a criação fechou se
// abrem de novo).
TEST_F(DiarioPeloMenu, DiarioQueCriaOsCodigosDaEmpresaIncluiLote)
{
    for (const char *prefixo : {"HCCA", "DCCA"}) {
        dados->dm2().HCCA.close();
        dados->dm2().DCCA.close();
        platform::db::TableFile arquivo(dados->pastas().exercicio, QString::fromLatin1(prefixo) + QStringLiteral("0007.DB"));
        ASSERT_TRUE(arquivo.exists());
        ASSERT_TRUE(QFile::remove(arquivo.path()));
    }
    usuario.clearRequests();
    usuario.press(Button::Yes);  // criar as tabelas que faltam
    bool abriuLote = false;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            abriuLote = true;
            alt(&l, Qt::Key_C);
        });
        alt(&diario, Qt::Key_I);
    });
    EXPECT_TRUE(abriuLote) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(usuario.texts().join(u'|').contains(QStringLiteral("tabela fechada")))
        << usuario.texts().join(u'|').toStdString();
}

// Um lote novo sem CCA: passadas as linhas (o lote já gravado), o código do histórico
// vazio propõe o do último lote aceito, selecionado.
TEST_F(DiarioPeloMenu, LoteNovoSemCcaPropoeOUltimoHistorico)
{
    janelas::TLancaDiario::UltimoCodHist = QStringLiteral("0100");
    QString proposto, selecionado;
    noLoteNovo([&](janelas::TLancaDiario &l) {
        digitar(l.Data(), data(16, 3));
        tab(l.Data());
        // Uma linha lançada: o lote fica gravado e só sendo visto.
        QuandoAbrir<janelas::TLancaContasDiario>([](janelas::TLancaContasDiario &c) {
            digitar(c.Conta(), QStringLiteral("1110016"));
            tab(c.Conta());
            tab(QApplication::focusWidget());
            digitar(c.ValorDeb(), QStringLiteral("50"));
            alt(&c, Qt::Key_O);
        });
        tab(l.CCA());
        reativar(&l);
        QTest::qWaitFor([&l] { return l.CodHist()->hasFocus(); }, windowtest::waitLimitMs());
        QApplication::processEvents();
        proposto = l.CodHist()->text();
        selecionado = l.CodHist()->selectedText();
        alt(&l, Qt::Key_C);
    });
    EXPECT_EQ(proposto, QStringLiteral("0100"));
    EXPECT_EQ(selecionado, QStringLiteral("0100"));
}

// Pelo teclado, o Tab da data de um lote novo leva ao CCA com o último CCA aceito
// proposto e marcado, como o clique.
TEST_F(DiarioPeloMenu, LoteNovoPropoeOUltimoCcaPeloTab)
{
    janelas::TLancaDiario::UltimoCCA = QStringLiteral("10");
    QString proposto, selecionado;
    noLoteNovo([&](janelas::TLancaDiario &l) {
        digitar(l.Data(), data(16, 3));
        tab(l.Data());
        QTest::qWaitFor([&l] { return l.CCA()->hasFocus(); }, windowtest::waitLimitMs());
        QApplication::processEvents();
        proposto = l.CCA()->text();
        selecionado = l.CCA()->selectedText();
        alt(&l, Qt::Key_C);
    });
    EXPECT_EQ(proposto, QStringLiteral("10"));
    EXPECT_EQ(selecionado, QStringLiteral("10"));
}

// Um lote novo em que o usuário clica direto na grade das linhas, sem passar pelo CCA:
// o lote é gravado antes, e a linha digitada fica nele (nunca numa linha sem lote).
TEST_F(DiarioPeloMenu, LinhaDigitadaNoLoteNovoPeloCliqueFicaNoLote)
{
    double loteDaJanela = -1;
    noLoteNovo([&](janelas::TLancaDiario &l) {
        digitar(l.Data(), data(15, 3));
        QTest::mouseClick(l.Linhas()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QApplication::processEvents();
        loteDaJanela = dados->dm2().LotD.field(campos::Lote).asFloat();
        QTest::keyClick(l.Linhas(), Qt::Key_Insert);
        QApplication::processEvents();
        QTest::keyClicks(l.Linhas(), QStringLiteral("1"));
        QWidget *celula = l.Linhas()->cellEditor();
        ASSERT_NE(celula, nullptr);
        QTest::keyClicks(celula, QStringLiteral("110016"));
        QTest::keyClick(celula, Qt::Key_Tab);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        usuario.pressEnter();
        alt(&l, Qt::Key_C);
    });
    EXPECT_GT(loteDaJanela, 0) << "o lote gravado ao entrar nas linhas";
    auto diario = daEmpresa("Diar");
    auto lotes = daEmpresa("LotD");
    QList<double> existentes;
    for (auto s = lotes->first(); s && !lotes->eof(); s = lotes->next())
        existentes << lotes->field(campos::Lote).asFloat();
    for (auto s = diario->first(); s && !diario->eof(); s = diario->next())
        EXPECT_TRUE(existentes.contains(diario->field(campos::Lote).asFloat()))
            << "linha sem lote: " << diario->field(campos::CodCta).asString().toStdString() << " lote "
            << diario->field(campos::Lote).asFloat() << " " << usuario.texts().join(u'|').toStdString();
}

// O código de contabilização de três linhas (D caixa, C vendas, C bancos), só pelo
// teclado a partir do CCA: o Tab do CCA abre as linhas com o foco na conta; com 300,00
// na primeira, a segunda propõe 300,00 e, depois de 100,00 nela, a terceira 200,00.
TEST_F(DiarioPeloMenu, CodigoDeContabilizacaoPropoeOsCreditos)
{
    {
        auto cabecalhos = daEmpresa("HCCA");
        ASSERT_TRUE(cabecalhos->append().ok());
        cabecalhos->field(campos::CCA).setAsString(QStringLiteral("0001"));
        cabecalhos->field(campos::DescrCCA).setAsString(QStringLiteral("VENDAS"));
        ASSERT_TRUE(cabecalhos->post().ok());
        auto linhas = daEmpresa("DCCA");
        for (const auto &[conta, lado] : {std::pair{"111.001-6", "D"}, std::pair{"411.001-6", "C"}, std::pair{"111.002-4", "C"}}) {
            ASSERT_TRUE(linhas->append().ok());
            linhas->field(campos::CCA).setAsString(QStringLiteral("0001"));
            linhas->field(campos::CodCta).setAsString(QString::fromLatin1(conta));
            linhas->field(campos::DebCred).setAsString(QString::fromLatin1(lado));
            linhas->field(campos::Variavel).setAsString(QStringLiteral("00"));
            ASSERT_TRUE(linhas->post().ok());
        }
    }
    // O que se digita vai para onde o foco está, como no teclado.
    const auto teclas = [](const QString &texto) { QTest::keyClicks(QApplication::focusWidget(), texto); };
    const auto tecla = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    std::vector<double> propostos;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false, viuLinhas = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            digitar(l.Data(), data(21, 3));
            tecla(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), l.CCA());
            teclas(QStringLiteral("0001"));
            QuandoAbrir<janelas::TLancaContasDiario>([&](janelas::TLancaContasDiario &c) {
                viuLinhas = true;
                platform::db::Table &linha = dados->dm2().Diario;
                EXPECT_EQ(c.Conta()->text(), QStringLiteral("111.001-6"));
                // Com o código, a digitação começa na conta que ele propõe.
                ASSERT_EQ(QApplication::focusWidget(), c.Conta())
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nenhum");
                tecla(Qt::Key_Tab);
                tecla(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), c.ValorDeb());
                teclas(QStringLiteral("300"));
                alt(&c, Qt::Key_L);
                for (const char *valor : std::initializer_list<const char *>{"100", nullptr}) {
                    // A linha que o código propõe já traz o crédito que equilibra o lote.
                    propostos.push_back(linha.field(campos::ValorCred).asFloat());
                    ASSERT_EQ(QApplication::focusWidget(), c.Conta());
                    tecla(Qt::Key_Tab);
                    EXPECT_TRUE(c.Credito()->isChecked());
                    tecla(Qt::Key_Tab);
                    ASSERT_EQ(QApplication::focusWidget(), c.ValorCred());
                    EXPECT_EQ(linha.field(campos::ValorCred).asFloat(), propostos.back());
                    if (valor)
                        teclas(QString::fromLatin1(valor));
                    alt(&c, valor ? Qt::Key_L : Qt::Key_O);
                }
            });
            tecla(Qt::Key_Tab);
            EXPECT_TRUE(viuLinhas);
            reativar(&l);
            // Fechadas as linhas, o foco vai ao código do histórico.
            EXPECT_EQ(QApplication::focusWidget(), l.CodHist());
            alt(&l, Qt::Key_O);
        });
        alt(&diario, Qt::Key_I);
        EXPECT_TRUE(viu);
        // O lote seguinte, pelo teclado: o Tab da data leva ao CCA com o aceito proposto.
        QString proposto;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            digitar(l.Data(), data(22, 3));
            tecla(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), l.CCA());
            proposto = l.CCA()->text();
            alt(&l, Qt::Key_C);
        });
        reativar(&diario);
        alt(&diario, Qt::Key_I);
        EXPECT_EQ(proposto, QStringLiteral("0001"));
    });
    EXPECT_EQ(propostos, (std::vector<double>{300, 200}));
    const QStringList linhas = linhasGravadas().mid(2);
    EXPECT_EQ(linhas.size(), 3) << linhas.join(u'|').toStdString() << " | " << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("111.001-6 D 300 21/03")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("411.001-6 C 100 21/03")) || linhas.contains(QStringLiteral("111.002-4 C 100 21/03")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("411.001-6 C 200 21/03")) || linhas.contains(QStringLiteral("111.002-4 C 200 21/03")));

    // O lote seguinte, por "&Incluir (1)": o CCA proposto é o do lote aceito, selecionado.
    // Nas linhas, F6 anda pelo código; passada a última linha (um crédito), nada se
    // propõe e a linha volta a débito.
    QString ccaProposto, selecionado;
    QStringList lados;
    noLoteNovo([&](janelas::TLancaDiario &l) {
        digitar(l.Data(), data(22, 3));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), l.CCA());
        QApplication::processEvents();
        ccaProposto = l.CCA()->text();
        selecionado = l.CCA()->selectedText();
        QuandoAbrir<janelas::TLancaContasDiario>([&](janelas::TLancaContasDiario &c) {
            for (int vez = 0; vez < 3; ++vez) {
                tecla(Qt::Key_F6);
                lados << c.Conta()->text() + (c.Debito()->isChecked() ? u" D" : u" C")
                             + (c.Restantes()->isVisible() ? u" +" : u"");
            }
            alt(&c, Qt::Key_C);
        });
        tecla(Qt::Key_Tab);
        reativar(&l);
        alt(&l, Qt::Key_C);
    });
    EXPECT_EQ(ccaProposto, QStringLiteral("0001"));
    EXPECT_EQ(selecionado, QStringLiteral("0001"));
    EXPECT_EQ(lados, (QStringList{QStringLiteral("411.001-6 C +"), QStringLiteral("111.002-4 C +"),
                                  QStringLiteral("111.002-4 D")}));
}

// "A&lterar": o "..." da conta na grade das linhas (o botão da célula aberta, ou
// Ctrl+Enter nela) pesquisa o plano; a conta analítica escolhida vai para a linha e é
// gravada com o lote; uma sintética escolhida não muda nada.
TEST_F(DiarioPeloMenu, ContaDaGradePeloBotaoDePesquisa)
{
    struct Caso {
        const char *nome;
        bool botao;  // o "..." da célula aberta; senão Ctrl+Enter
        const char *pesquisada;
        const char *fica;
    };
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            tab(l.Data());
            tab(l.CCA());
            ASSERT_EQ(QApplication::focusWidget(), l.Linhas());
            for (const Caso &caso : {Caso{"Ctrl+Enter, analítica", false, "111.002", "111.002-4"},
                                     Caso{"botão, sintética", true, "100.000", "411.001-6"}}) {
                SCOPED_TRACE(caso.nome);
                if (caso.botao)
                    QTest::keyClick(l.Linhas(), Qt::Key_Down);
                ASSERT_EQ(l.Linhas()->currentIndex().column(), 0) << "a célula da conta";
                bool viuPesquisa = false;
                QuandoAbrir<janelas::TPesquisaIncremental>([&](janelas::TPesquisaIncremental &p) {
                    viuPesquisa = true;
                    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(caso.pesquisada));
                    alt(&p, Qt::Key_O);
                });
                if (caso.botao) {
                    // O clique na célula atual a abre; o "..." fica nela.
                    const QRect celula = l.Linhas()->visualRect(l.Linhas()->currentIndex());
                    QTest::mouseClick(l.Linhas()->viewport(), Qt::LeftButton, {}, celula.center());
                    // A célula abre passado o intervalo do clique duplo.
                    windowtest::waitFor([&l] { return l.Linhas()->cellEditor() != nullptr; }, "a célula clicada abrir");
                    QWidget *editor = l.Linhas()->cellEditor();
                    ASSERT_NE(editor, nullptr);
                    auto *reticencias = editor->findChild<QToolButton *>();
                    ASSERT_NE(reticencias, nullptr);
                    QTest::mouseClick(reticencias, Qt::LeftButton);
                } else {
                    QTest::keyClick(l.Linhas(), Qt::Key_Return, Qt::ControlModifier);
                }
                QApplication::processEvents();
                EXPECT_TRUE(viuPesquisa);
                reativar(&l);
                EXPECT_EQ(dados->dm2().Diario.field(campos::CodCta).asString(), QString::fromLatin1(caso.fica));
            }
            alt(&l, Qt::Key_O);
        });
        alt(&diario, Qt::Key_L);
        EXPECT_TRUE(viu);
    });
    EXPECT_EQ(linhasGravadas(), (QStringList{QStringLiteral("111.002-4 D 300 01/03"), QStringLiteral("411.001-6 C 300 01/03")}))
        << usuario.texts().join(u'|').toStdString();
}

// Numa instalação nova o cadastro geral de CCA está vazio: "Copiar CCA &Geral" diz que
// não há o que copiar, e o cadastro da empresa fica como estava.
TEST_F(DiarioPeloMenu, CopiarCCAGeralVazioAvisaQueNaoHaOQueCopiar)
{
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *cca = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
        ASSERT_NE(cca, nullptr) << w->windowTitle().toStdString();
        viu = true;
        reativar(cca);
        usuario.press(Button::Yes);  // "Deseja copiar o CCA (Geral) ?"
        alt(cca, Qt::Key_G);
        QApplication::processEvents();
        cca->reject();
    });
    acao(u"MenuCCAempresaClick")->trigger();
    ASSERT_TRUE(viu);
    EXPECT_TRUE(usuario.texts().contains(u"Deseja copiar o CCA (Geral) ?")) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(usuario.texts().contains(u"Não há CCA no cadastro geral para copiar."))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(daEmpresa("HCCA")->isEmpty());
}

/// Uma tecla no controle com o foco, e o laço de eventos rodado.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), tecla, mods);
    QApplication::processEvents();
}

class CadastroCCAPeloTeclado : public DiarioPeloMenu {
protected:
    /// O cadastro dos códigos da empresa aberto pelo menu: `passos` com o foco já na
    /// grade dos cabeçalhos (alcançada pelo Tab a partir do foco da abertura).
    void noCadastro(const std::function<void(janelas::TCriaCodContabAutom &)> &passos)
    {
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *cca = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
            ASSERT_NE(cca, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(cca);
            for (int i = 0; i < 10 && QApplication::focusWidget() != cca->Grade(); ++i)
                tab(QApplication::focusWidget());
            if (QApplication::focusWidget() == cca->Grade())
                passos(*cca);
            else
                ADD_FAILURE() << "o Tab não chegou à grade dos códigos";
            if (cca->isVisible()) {
                if (platform::db::Dataset *h = cca->Grade()->datasetModel()->dataSource()->dataset(); h->isEditing()) {
                    ADD_FAILURE() << "o código ficou em edição";
                    EXPECT_TRUE(h->cancel().ok());
                }
                cca->close();
            }
        });
        acao(u"MenuCCAempresaClick")->trigger();
        EXPECT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    }
};

// Na grade das linhas de um código ainda sem linhas, Shift+Tab (também depois de uma
// linha nova desfeita pelo Esc) e Tab ficam nela, como numa grade com linhas: o que o
// usuário digita em seguida não vai parar no código do cabeçalho, que fica como estava.
TEST_F(CadastroCCAPeloTeclado, TeclasDaGradeDasLinhasNaoTrocamOCodigoDoCCA)
{
    {
        auto cabecalhos = daEmpresa("HCCA");
        for (const auto &[codigo, descricao] : {std::pair{"0001", "VENDAS"}, std::pair{"0002", "COMPRAS"}}) {
            ASSERT_TRUE(cabecalhos->append().ok());
            cabecalhos->field(campos::CCA).setAsString(QString::fromLatin1(codigo));
            cabecalhos->field(campos::DescrCCA).setAsString(QString::fromLatin1(descricao));
            ASSERT_TRUE(cabecalhos->post().ok());
        }
        auto linhas = daEmpresa("DCCA");
        for (const auto &[conta, lado] : {std::pair{"111.001-6", "C"}, std::pair{"411.001-6", "D"}}) {
            ASSERT_TRUE(linhas->append().ok());
            linhas->field(campos::CCA).setAsString(QStringLiteral("0002"));
            linhas->field(campos::CodCta).setAsString(QString::fromLatin1(conta));
            linhas->field(campos::DebCred).setAsString(QString::fromLatin1(lado));
            linhas->field(campos::Variavel).setAsString(QStringLiteral("00"));
            ASSERT_TRUE(linhas->post().ok());
        }
    }
    struct Caso {
        const char *nome;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;  // na grade das linhas, vazia
    };
    const Caso casos[] = {
        {"Shift+Tab", {{Qt::Key_Backtab, Qt::ShiftModifier}}},
        {"Insert, Esc, Shift+Tab", {{Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier},
                                    {Qt::Key_Backtab, Qt::ShiftModifier}}},
        {"Tab", {{Qt::Key_Tab, Qt::NoModifier}}},
    };
    const auto gravados = [this] {
        QStringList r;
        auto cabecalhos = daEmpresa("HCCA");
        for (auto s = cabecalhos->first(); s && !cabecalhos->eof(); s = cabecalhos->next())
            r << cabecalhos->field(campos::CCA).asString() + u' ' + cabecalhos->field(campos::DescrCCA).asString();
        auto linhas = daEmpresa("DCCA");
        for (auto s = linhas->first(); s && !linhas->eof(); s = linhas->next())
            r << linhas->field(campos::CCA).asString() + u' ' + linhas->field(campos::CodCta).asString();
        r.sort();
        return r;
    };
    const QStringList antes = gravados();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        noCadastro([&](janelas::TCriaCodContabAutom &cca) {
            // O código 0001 escolhido na grade; Ctrl+Tab vai às linhas dele (nenhuma).
            Tecla(Qt::Key_Home, Qt::ControlModifier);
            Tecla(Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), cca.GradeLinhas());
            ASSERT_EQ(cca.GradeLinhas()->datasetModel()->rowCount(), 0);
            for (const auto &[tecla, mods] : caso.teclas)
                Tecla(tecla, mods);
            EXPECT_EQ(QApplication::focusWidget(), cca.GradeLinhas());
            // A observação que o usuário quis digitar na linha, e a gravação.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VALOR DA VENDA"));
            Tecla(Qt::Key_Tab);
            Tecla(Qt::Key_G, Qt::ControlModifier);
            alt(&cca, Qt::Key_F);
        });
        EXPECT_EQ(gravados(), antes) << usuario.texts().join(u'|').toStdString();
    }
}

// Um código de contabilização sem código não é gravado: a mensagem diz que o campo
// deve ser preenchido e nenhum cabeçalho fica na tabela.
TEST_F(CadastroCCAPeloTeclado, CCASemCodigoNaoEGravado)
{
    noCadastro([&](janelas::TCriaCodContabAutom &cca) {
        Tecla(Qt::Key_Down);  // uma linha nova na grade vazia
        Tecla(Qt::Key_Tab);   // o código fica vazio
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SEM CODIGO"));
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(cca.isVisible());
        usuario.press(Button::Yes);  // "Deseja cancelar as últimas alterações ?"
        alt(&cca, Qt::Key_C);        // "&Cancela alterações" desiste do código recusado
    });
    EXPECT_TRUE(usuario.texts().contains(u"O campo \"CCA\" deve ser preenchido.")) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(daEmpresa("HCCA")->isEmpty());
}

// O cadastro dos códigos da empresa fechado com uma linha em digitação: "&Fechar" grava
// a linha (a conta na forma do plano), fechar a janela descarta a que ficou pela
// metade, e o cadastro abre de novo nos dois casos.
TEST_F(DiarioPeloMenu, CadastroDeCCAFechadoComLinhaEmDigitacaoAbreDeNovo)
{
    {
        auto cabecalhos = daEmpresa("HCCA");
        ASSERT_TRUE(cabecalhos->append().ok());
        cabecalhos->field(campos::CCA).setAsString(QStringLiteral("0001"));
        cabecalhos->field(campos::DescrCCA).setAsString(QStringLiteral("VENDAS"));
        ASSERT_TRUE(cabecalhos->post().ok());
    }
    const auto noCadastro = [this](std::function<void(janelas::TCriaCodContabAutom &)> passos) {
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *cca = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
            ASSERT_NE(cca, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(cca);
            cca->GradeLinhas()->setFocus();
            QTest::keyClick(cca->GradeLinhas(), Qt::Key_Down);  // uma linha nova
            passos(*cca);
            if (cca->isVisible())
                cca->reject();
        });
        acao(u"MenuCCAempresaClick")->trigger();
        EXPECT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    };
    noCadastro([](janelas::TCriaCodContabAutom &cca) {
        QTest::keyClick(cca.GradeLinhas(), Qt::Key_4);  // a primeira tecla abre a célula
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("110016"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("C"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        alt(&cca, Qt::Key_F);
        EXPECT_FALSE(cca.isVisible());
    });
    noCadastro([](janelas::TCriaCodContabAutom &cca) {
        QTest::keyClick(cca.GradeLinhas(), Qt::Key_1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("110016"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        cca.close();
    });
    noCadastro([](janelas::TCriaCodContabAutom &cca) { cca.close(); });
    auto linhas = daEmpresa("DCCA");
    QStringList gravadas;
    for (auto s = linhas->first(); s && !linhas->eof(); s = linhas->next())
        gravadas << linhas->field(campos::CCA).asString() + u' ' + linhas->field(campos::CodCta).asString() + u' '
                        + linhas->field(campos::DebCred).asString();
    EXPECT_EQ(gravadas, QStringList{QStringLiteral("0001 411.001-6 C")}) << usuario.texts().join(u'|').toStdString();
}

// O "Cód. Integração" de uma linha nova do cadastro dos códigos da empresa, pelo
// teclado: um item da lista (também só o seu número), o código de outro CCA digitado
// sozinho ou no lugar de "????" (a linha chama aquele código) ou, recusado com a
// mensagem, um texto que não é nada disso.
TEST_F(DiarioPeloMenu, CodigoDeIntegracaoDaLinhaChamaOutroCCA)
{
    {
        auto cabecalhos = daEmpresa("HCCA");
        for (const char *codigo : {"0001", "0100"}) {
            ASSERT_TRUE(cabecalhos->append().ok());
            cabecalhos->field(campos::CCA).setAsString(QString::fromLatin1(codigo));
            cabecalhos->field(campos::DescrCCA).setAsString(QStringLiteral("VENDAS"));
            ASSERT_TRUE(cabecalhos->post().ok());
        }
    }
    struct Caso {
        const char *conta, *lado;  // vazios numa chamada de outro CCA
        bool escolherOutro;        // "???? - Outro CCA" escolhido na lista antes de digitar
        const char *digitado;
        const char *gravada;       // nullptr: recusado
    };
    const Caso casos[] = {
        {"", "", false, "0100", "0100"},
        {"4110016", "C", false, "13", "13 - Icms"},
        {"", "", true, "0100", "0100"},
        {"1110016", "D", false, "99", nullptr},
        {"", "", true, "", nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.digitado) + (caso.escolherOutro ? " sobre ????" : ""));
        usuario.clearRequests();
        bool viu = false;
        QString celula;
        bool ficouAberta = false;
        naJanela([&](QWidget *w) {
            auto *cca = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
            ASSERT_NE(cca, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(cca);
            platform::ui::DbGrid *grade = cca->GradeLinhas();
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_Down);  // uma linha nova
            const auto alvo = [grade]() -> QWidget * { return grade->cellEditor() ? grade->cellEditor() : grade; };
            // Cada tecla na célula aberta; a primeira, na grade, abre a célula com ela.
            const auto teclas = [&alvo](const char *texto) {
                for (const QChar c : QString::fromLatin1(texto))
                    QTest::keyClicks(alvo(), QString(c));
            };
            teclas(caso.conta);
            QTest::keyClick(alvo(), Qt::Key_Tab);
            teclas(caso.lado);
            QTest::keyClick(alvo(), Qt::Key_Tab);
            QTest::keyClick(alvo(), Qt::Key_Tab);  // a dica fica vazia
            QApplication::processEvents();
            if (caso.escolherOutro) {
                teclas("0");  // abre a célula
                for (int i = 0; i < 80; ++i)
                    QTest::keyClick(alvo(), Qt::Key_Down);  // até o último item da lista
                auto *lista = qobject_cast<QComboBox *>(grade->cellEditor());
                ASSERT_NE(lista, nullptr);
                EXPECT_EQ(lista->currentText(), QStringLiteral("???? - Outro CCA"));
                QTest::keyClick(alvo(), Qt::Key_Home);
                for (int i = 0; i < 4; ++i)
                    QTest::keyClick(alvo(), Qt::Key_Right, Qt::ShiftModifier);
            }
            teclas(caso.digitado);
            QTest::keyClick(alvo(), Qt::Key_Return);
            QApplication::processEvents();
            QApplication::processEvents();
            ficouAberta = grade->cellEditor() != nullptr;
            if (auto *lista = qobject_cast<QComboBox *>(grade->cellEditor()))
                celula = lista->currentText();
            if (caso.gravada)
                alt(cca, Qt::Key_F);  // "&Fechar" grava a linha
            // Fechar a janela com a linha por gravar pergunta "Confirma a gravação destes
            // dados ?": o Não descarta a linha (também a que "&Fechar" não gravou).
            if (cca->isVisible()) {
                // Uma célula recusada segue aberta: Esc a desfaz e Esc de novo desiste da linha.
                if (grade->cellEditor()) {
                    QTest::keyClick(alvo(), Qt::Key_Escape);
                    QTest::keyClick(grade, Qt::Key_Escape);
                }
                if (grade->datasetModel()->dataSource()->dataset()->isEditing())
                    usuario.press(platform::ui::Button::No);
                cca->close();
            }
        });
        acao(u"MenuCCAempresaClick")->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        auto linhas = daEmpresa("DCCA");
        QStringList gravadas;
        for (auto s = linhas->first(); s && !linhas->eof(); s = linhas->next())
            gravadas << linhas->field(campos::CCA).asString() + u' ' + linhas->field(campos::Variavel).asString();
        const QString mensagens = usuario.texts().join(u'|');
        if (caso.gravada) {
            EXPECT_EQ(gravadas, QStringList{QStringLiteral("0001 ") + QString::fromUtf8(caso.gravada)})
                << mensagens.toStdString();
            EXPECT_FALSE(ficouAberta);
        } else {
            EXPECT_TRUE(gravadas.isEmpty()) << gravadas.join(u'|').toStdString();
            EXPECT_TRUE(ficouAberta) << "o texto recusado fica na célula";
            EXPECT_EQ(celula, caso.escolherOutro ? QStringLiteral("???? - Outro CCA") : QString::fromLatin1(caso.digitado));
            EXPECT_TRUE(mensagens.contains(u"Código de integração inválido")) << mensagens.toStdString();
        }
        // A próxima volta começa sem linhas.
        while (linhas->recordCount() > 0 && linhas->first() && linhas->deleteRecord()) {
        }
    }
}

// O desfazimento propõe datas do exercício aberto, mesmo quando o período lembrado é
// de outro ano.
TEST_F(DiarioPeloMenu, DesfazimentoProponDatasDoExercicio)
{
    principal->estado().DtInicImpressao = QDate(ano + 1, 1, 1);
    principal->estado().DtFinlImpressao = QDate(ano + 1, 1, 31);
    QString inicio, termino;
    naJanela([&](QWidget *w) {
        auto *desfazer = dynamic_cast<janelas::TFormDesfazLancto *>(w);
        ASSERT_NE(desfazer, nullptr);
        inicio = desfazer->Inicio()->text();
        termino = desfazer->Termino()->text();
        desfazer->reject();
    });
    acao(u"DesfazerLanctosAutomaticosClick")->trigger();
    EXPECT_EQ(inicio, data(1, 1));
    EXPECT_EQ(termino, data(31, 1));
}

// O desfazimento pelo teclado: uma data que não existe, deixada por Tab, é recusada
// na hora e o foco fica nela; o código desfeito e os lotes dele aparecem enquanto o
// desfazimento corre, e somem ao fim.
TEST_F(DiarioPeloMenu, DesfazimentoRecusaDataAoSairEMostraOAndamento)
{
    ASSERT_NO_FATAL_FAILURE(gravarLote(QDate(ano, 3, 10), {{"111.001-6", "D", 40}, {"411.001-6", "C", 40}}, "02"));
    ASSERT_NO_FATAL_FAILURE(gravarLote(QDate(ano, 3, 12), {{"111.001-6", "D", 60}, {"411.001-6", "C", 60}}, "02"));
    // No ritmo de uma pessoa: o laço de eventos roda entre uma tecla e a seguinte.
    const auto teclar = [](const QString &texto) {
        for (const QChar c : texto) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    };
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    };
    QWidget *focoDepoisDaDataErrada = nullptr, *focoDepoisDaDataCerta = nullptr;
    QWidget *inicio = nullptr, *termino = nullptr;
    QStringList mensagensDaDataErrada, mensagensDoAtalho, andamento;
    bool escondidosAoFim = false;
    naJanela([&](QWidget *w) {
        auto *desfazer = dynamic_cast<janelas::TFormDesfazLancto *>(w);
        ASSERT_NE(desfazer, nullptr) << w->windowTitle().toStdString();
        reativar(desfazer);
        inicio = desfazer->Inicio();
        termino = desfazer->Termino();
        // A primeira caixa ("Cód. 02") tem o foco ao abrir; Tab leva às datas.
        ASSERT_EQ(QApplication::focusWidget(), desfazer->Codigo(QStringLiteral("02")));
        tecla(Qt::Key_Space);
        for (int i = 0; i < 20 && QApplication::focusWidget() != desfazer->Inicio(); ++i)
            tecla(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), desfazer->Inicio());
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclar(QStringLiteral("3102") + QString::number(ano));
        usuario.clearRequests();
        usuario.press(Button::Ok);
        tecla(Qt::Key_Tab);
        mensagensDaDataErrada = usuario.texts();
        focoDepoisDaDataErrada = QApplication::focusWidget();
        // "&Desfazer" pela tecla de atalho, com a data ainda errada: uma mensagem, nada desfeito.
        usuario.clearRequests();
        usuario.press(Button::Ok);
        alt(desfazer, Qt::Key_D);
        mensagensDoAtalho = usuario.texts();
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclar(QStringLiteral("0103") + QString::number(ano));
        tecla(Qt::Key_Tab);
        focoDepoisDaDataCerta = QApplication::focusWidget();
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclar(QStringLiteral("3103") + QString::number(ano));
        QProgressBar *barra = desfazer->findChild<QProgressBar *>();
        ASSERT_NE(barra, nullptr) << "sem barra de andamento";
        QLabel *rotulo = nullptr;
        for (QLabel *l : desfazer->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Código:"))
                rotulo = l;
        ASSERT_NE(rotulo, nullptr) << "sem o rótulo \"Código:\"";
        EXPECT_FALSE(rotulo->isVisible());
        QObject::connect(barra, &QProgressBar::valueChanged, desfazer, [&, rotulo, desfazer](int valor) {
            QString codigo;
            if (rotulo->isVisible())
                for (QLabel *l : desfazer->findChildren<QLabel *>())
                    if (l != rotulo && l->isVisible() && l->text().size() == 2)
                        codigo = l->text();
            andamento << codigo + u' ' + QString::number(valor) + u'/' + QString::number(barra->maximum());
        });
        usuario.press(Button::Yes).press(Button::Ok);
        alt(desfazer, Qt::Key_D);
        escondidosAoFim = !rotulo->isVisible() && barra->value() == 0;
        alt(desfazer, Qt::Key_F);
    });
    acao(u"DesfazerLanctosAutomaticosClick")->trigger();
    EXPECT_EQ(mensagensDaDataErrada, QStringList{QStringLiteral("Data Inicial inválida.")});
    EXPECT_EQ(focoDepoisDaDataErrada, inicio) << "o foco saiu da data errada";
    EXPECT_EQ(mensagensDoAtalho, QStringList{QStringLiteral("Data Inicial inválida.")});
    EXPECT_EQ(focoDepoisDaDataCerta, termino);
    // Os três lotes de março (o de 01/03 é do código 01 e fica): 02 em cada um.
    EXPECT_TRUE(andamento.contains(QStringLiteral("02 3/3"))) << andamento.join(u'|').toStdString();
    EXPECT_TRUE(escondidosAoFim);
    EXPECT_EQ(linhasGravadas(),
              (QStringList{QStringLiteral("111.001-6 D 300 01/03"), QStringLiteral("411.001-6 C 300 01/03")}))
        << usuario.texts().join(u'|').toStdString();
}

// A partida dobrada rápida: as contas na máscara do plano, o atalho para o plano no
// menu dos campos e a linha 2 do histórico deixada vazia levando a "&Lançar".
TEST_F(DiarioPeloMenu, PartidaDobradaComMascaraEAtalhos)
{
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            digitar(r.Data(), data(22, 3));
            digitar(r.Valor(), QStringLiteral("70"));
            digitar(r.Conta(0), QStringLiteral("1110016"));
            EXPECT_EQ(r.Conta(0)->text(), QStringLiteral("111.001-6"));
            digitar(r.Conta(1), QStringLiteral("4110016"));
            QStringList itens;
            for (QAction *a : r.Conta(0)->actions())
                itens << a->text();
            EXPECT_TRUE(itens.contains(QStringLiteral("Atalho para &Cadastrar Contas no Plano"))) << itens.join(u'|').toStdString();
            digitar(r.Historico(0), QStringLiteral("VENDA"));
            tab(r.Historico(0));
            EXPECT_EQ(QApplication::focusWidget(), r.Historico(1));
            tab(r.Historico(1));
            EXPECT_EQ(QApplication::focusWidget(), r.Lancar());
            QTest::keyClick(r.Lancar(), Qt::Key_Space);
            QApplication::processEvents();
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu);
    });
    EXPECT_EQ(linhasGravadas().mid(2),
              (QStringList{QStringLiteral("111.001-6 D 70 22/03 VENDA"), QStringLiteral("411.001-6 C 70 22/03 VENDA")}))
        << usuario.texts().join(u'|').toStdString();
}

// A partida dobrada rápida com um histórico padrão que tem a variável "*": entrando
// pelo Tab na linha que a tem, só a variável fica selecionada, e o que se digita a troca
// sem apagar o texto padrão da linha.
TEST_F(DiarioPeloMenu, PartidaDobradaVariavelDoHistoricoSelecionadaAoEntrar)
{
    {
        platform::db::Table historicos(&sessao);
        historicos.setDatabaseName(dados->pastas().dados);
        historicos.setTableName(QStringLiteral("HistCont.DB"));
        ASSERT_TRUE(historicos.open().ok());
        ASSERT_TRUE(historicos.append().ok());
        historicos.field(campos::CodHist).setAsString(QStringLiteral("9001"));
        historicos.field(campos::DescrHist1).setAsString(QStringLiteral("SALARIOS"));
        historicos.field(campos::DescrHist2).setAsString(QStringLiteral("COMPETENCIA *"));
        ASSERT_TRUE(historicos.post().ok()) << historicos.lastError().text().toStdString();
    }
    QString selecionado, linha2;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            digitarPartida(r, 22, 3, QStringLiteral("70"), QStringLiteral("1110016"), QStringLiteral("4110016"));
            digitar(r.HistCodigo(), QStringLiteral("9001"));
            for (int i = 0; i < 20 && QApplication::focusWidget() != r.Historico(0); ++i)
                tab(QApplication::focusWidget());
            ASSERT_EQ(QApplication::focusWidget(), r.Historico(0));
            tab(r.Historico(0));
            ASSERT_EQ(QApplication::focusWidget(), r.Historico(1));
            QApplication::processEvents();
            selecionado = r.Historico(1)->selectedText();
            typeLikeAPerson(QStringLiteral("03/2004"));
            linha2 = r.Historico(1)->text();
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu);
    });
    EXPECT_EQ(selecionado, QStringLiteral("*"));
    EXPECT_EQ(linha2, QStringLiteral("COMPETENCIA 03/2004"));
}

// A partida dobrada rápida sem histórico não é lançada: a mensagem diz que falta o
// histórico, o foco vai à primeira linha dele e o que foi digitado fica; com o
// histórico digitado ali, o lote entra com ele.
TEST_F(DiarioPeloMenu, PartidaDobradaSemHistoricoPedeOHistorico)
{
    QString foco;
    QString valorDepois;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            // Do campo com o foco, Tab até `campo`, como o usuário que segue o formulário.
            const auto ate = [](QWidget *campo) {
                for (int i = 0; i < 20 && QApplication::focusWidget() != campo; ++i)
                    tab(QApplication::focusWidget());
                ASSERT_EQ(QApplication::focusWidget(), campo);
            };
            ASSERT_EQ(QApplication::focusWidget(), r.Data());
            QTest::keyClick(r.Data(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(r.Data(), data(22, 3));
            tab(r.Data());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("70"));
            ate(r.Conta(0));
            QTest::keyClick(r.Conta(0), Qt::Key_Home);
            QTest::keyClicks(r.Conta(0), QStringLiteral("1110016"));
            ate(r.Conta(1));
            QTest::keyClick(r.Conta(1), Qt::Key_Home);
            QTest::keyClicks(r.Conta(1), QStringLiteral("4110016"));
            ate(r.Historico(0));
            alt(&r, Qt::Key_L);
            QApplication::processEvents();
            foco = QApplication::focusWidget() == r.Historico(0) ? QStringLiteral("histórico") : QStringLiteral("outro");
            valorDepois = r.Valor()->text();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VENDA"));
            alt(&r, Qt::Key_L);
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu);
    });
    EXPECT_TRUE(usuario.texts().contains(u"Informe o histórico do lançamento.")) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(foco, QStringLiteral("histórico"));
    EXPECT_EQ(valorDepois, QStringLiteral("70,00"));
    EXPECT_EQ(linhasGravadas().mid(2),
              (QStringList{QStringLiteral("111.001-6 D 70 22/03 VENDA"), QStringLiteral("411.001-6 C 70 22/03 VENDA")}))
        << linhasGravadas().join(u'|').toStdString() << "\n" << usuario.texts().join(u'|').toStdString();
}

// A partida dobrada rápida lançada volta à data com o dia selecionado: o dia digitado
// logo em seguida troca a data do lote seguinte. Do valor ainda vazio, a volta à data
// (Shift+Tab ou um clique) não confere o valor.
TEST_F(DiarioPeloMenu, PartidaDobradaDiaDigitadoDepoisDeLancarTrocaAData)
{
    QStringList depoisDaVolta;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            const auto partida = [&r](const QString &valor, const QString &historico) {
                digitar(r.Valor(), valor);
                digitar(r.Conta(0), QStringLiteral("1110016"));
                digitar(r.Conta(1), QStringLiteral("4110016"));
                digitar(r.Historico(0), historico);
                alt(&r, Qt::Key_L);
            };
            digitar(r.Data(), data(22, 3));
            tab(r.Data());
            ASSERT_EQ(QApplication::focusWidget(), r.Valor());
            QTest::keyClick(r.Valor(), Qt::Key_Tab, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), r.Data());
            tab(r.Data());
            QTest::mouseClick(r.Data(), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), r.Data());
            depoisDaVolta = usuario.texts();
            partida(QStringLiteral("70"), QStringLiteral("VENDA"));
            // A data fica, com o foco e o dia selecionado.
            EXPECT_TRUE(QTest::qWaitFor([&r] { return r.Data()->hasFocus() && r.Data()->selectedText() == u"22"; }, windowtest::waitLimitMs()))
                << r.Data()->text().toStdString() << " [" << r.Data()->selectedText().toStdString() << "]";
            QTest::keyClicks(r.Data(), QStringLiteral("26"));
            tab(r.Data());
            partida(QStringLiteral("30"), QStringLiteral("VENDA A PRAZO"));
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu);
    });
    EXPECT_FALSE(depoisDaVolta.contains(QStringLiteral("Valor inválido."))) << depoisDaVolta.join(u'|').toStdString();
    EXPECT_EQ(linhasGravadas().mid(2),
              (QStringList{QStringLiteral("111.001-6 D 70 22/03 VENDA"), QStringLiteral("411.001-6 C 70 22/03 VENDA"),
                           QStringLiteral("111.001-6 D 30 26/03 VENDA A PRAZO"),
                           QStringLiteral("411.001-6 C 30 26/03 VENDA A PRAZO")}))
        << linhasGravadas().join(u'|').toStdString() << "\n" << usuario.texts().join(u'|').toStdString();
}

// A partida dobrada rápida: o botão de pesquisa de cada lado abre o plano e a conta
// analítica escolhida entra naquele lado (código, reduzido e descrição); o do crédito
// não mexe no débito. Os botões ficam fora do Tab.
TEST_F(DiarioPeloMenu, PartidaDobradaPesquisaAContaDeCadaLadoPeloBotao)
{
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            ASSERT_NE(r.PesquisaHistorico(), nullptr);
            for (int lado : {0, 1}) {
                ASSERT_NE(r.PesquisaConta(lado), nullptr);
                EXPECT_EQ(r.PesquisaConta(lado)->focusPolicy(), Qt::NoFocus);
            }
            for (const auto &caso : {std::tuple{0, "111.002", "111.002-4"}, std::tuple{1, "411.001", "411.001-6"}}) {
                const int lado = std::get<0>(caso);
                const QString pesquisada = QString::fromLatin1(std::get<1>(caso));
                const QString conta = QString::fromLatin1(std::get<2>(caso));
                bool viuPesquisa = false;
                QuandoAbrir<janelas::TPesquisaIncremental>([&](janelas::TPesquisaIncremental &p) {
                    viuPesquisa = true;
                    QTest::keyClicks(QApplication::focusWidget(), pesquisada);
                    alt(&p, Qt::Key_O);
                });
                QTest::mouseClick(r.PesquisaConta(lado), Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_TRUE(viuPesquisa);
                reativar(&r);
                EXPECT_EQ(r.Conta(lado)->text(), conta);
                EXPECT_NE(r.Descricao(lado)->text(), QStringLiteral("conta"));
            }
            EXPECT_EQ(r.Conta(0)->text(), QStringLiteral("111.002-4"));
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu);
    });
}

// A janela do lote: o atalho para o plano no menu da grade das linhas e os botões de
// pesquisa do CCA e do histórico.
TEST_F(DiarioPeloMenu, LoteTemAtalhoDoPlanoNaGradeEPesquisas)
{
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false, viuPlano = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            EXPECT_NE(l.PesquisaCCA(), nullptr);
            EXPECT_NE(l.PesquisaHistorico(), nullptr);
            QAction *plano = nullptr;
            for (QAction *a : l.Linhas()->actions())
                if (a->text() == u"Atalho para Cadastrar &Contas no Plano")
                    plano = a;
            EXPECT_NE(plano, nullptr);
            if (plano) {
                QuandoAbrir<janelas::TPlanoContas>([&](janelas::TPlanoContas &p) {
                    viuPlano = true;
                    p.reject();
                });
                plano->trigger();
                reativar(&l);
            }
            QTest::keyClick(&l, Qt::Key_Escape);
        });
        alt(&diario, Qt::Key_L);
        EXPECT_TRUE(viu);
        EXPECT_TRUE(viuPlano);
    });
}

// Os atalhos do diário abrem o CCA e o plano da empresa como os menus: "Copiar CCA
// &Anterior" à vista e pedindo o exercício, e "&Outra Empresa" do plano chegando ao
// seletor de empresas depois do exercício.
TEST_F(DiarioPeloMenu, AtalhosDoCCAEDoPlanoCopiamDeOutraEmpresa)
{
    bool viuCCA = false, anteriorVisivel = false, viuPlano = false, viuSeletor = false;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        QuandoAbrir<janelas::TCriaCodContabAutom>([&](janelas::TCriaCodContabAutom &cca) {
            viuCCA = true;
            for (auto *b : cca.findChildren<QPushButton *>())
                if (b->text() == u"Copiar CCA &Anterior")
                    anteriorVisivel = b->isVisible();
            reativar(&cca);
            alt(&cca, Qt::Key_A);  // "Informe o exercício:" fica sem resposta: Esc
            QTest::qWaitFor([this] { return usuario.texts().contains(u"Informe o exercício:"); }, 2000);
            cca.reject();
        });
        QAction *cca = diario.itemMenuContabil(QStringLiteral("Cadastrar CCA"));
        ASSERT_NE(cca, nullptr);
        cca->trigger();
        reativar(&diario);

        QuandoAbrir<janelas::TPlanoContas>([&](janelas::TPlanoContas &p) {
            viuPlano = true;
            reativar(&p);
            whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
                viuSeletor = true;
                seletor->reject();
            });
            usuario.type(QString::number(ano));
            alt(&p, Qt::Key_O);
            QTest::qWaitFor([&] { return viuSeletor; }, windowtest::waitLimitMs());
            p.reject();
        });
        QAction *plano = diario.itemMenuContabil(QStringLiteral("Atalho para Cadastrar Contas no Plano"));
        ASSERT_NE(plano, nullptr);
        plano->trigger();
    });
    EXPECT_TRUE(viuCCA);
    EXPECT_TRUE(anteriorVisivel) << "\"Copiar CCA &Anterior\" à vista no CCA da empresa";
    EXPECT_TRUE(usuario.texts().contains(u"Informe o exercício:")) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(viuPlano);
    EXPECT_TRUE(viuSeletor) << usuario.texts().join(u'|').toStdString();
}

// "Visualizar Razão por Conta": as linhas da conta com quem as lançou, quando, e as
// cinco linhas do histórico.
TEST_F(DiarioPeloMenu, RazaoPorContaMostraUsuarioDataHoraEHistoricos)
{
    {
        auto diario = daEmpresa("Diar");
        ASSERT_TRUE(diario->first().ok());
        ASSERT_TRUE(diario->edit().ok());
        diario->field(campos::DataLancto).setAsDate(QDate(ano, 3, 2));
        diario->field(campos::HoraLancto).setAsTime(QTime(9, 30));
        diario->field(campos::Hist1).setAsString(QStringLiteral("VENDA"));
        diario->field(campos::Hist2).setAsString(QStringLiteral("NF 123"));
        diario->field(campos::Hist5).setAsString(QStringLiteral("FIM"));
        ASSERT_TRUE(diario->post().ok());
    }
    QStringList titulos, linha;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        whenModalShows<balancos::janelas::TFrmVisualizarRazaoPorConta>([&](balancos::janelas::TFrmVisualizarRazaoPorConta *r) {
            digitar(r->conta(), QStringLiteral("111.001-6"));
            EXPECT_TRUE(r->Filtrar().ok());
            QTableWidget *g = r->grade();
            for (int c = 0; c < g->columnCount(); ++c) {
                titulos << g->horizontalHeaderItem(c)->text();
                if (g->rowCount() > 0)
                    linha << g->item(0, c)->text();
            }
            r->reject();
        });
        QAction *item = diario.itemMenuContabil(QStringLiteral("Visualizar Razão por Conta"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    });
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("DATA"), QStringLiteral("D/C"), QStringLiteral("DÉBITO"),
                                    QStringLiteral("CRÉDITO"), QStringLiteral("CÓD. OPERAÇÃO"), QStringLiteral("LOTE"),
                                    QStringLiteral("ID"), QStringLiteral("CONTA"), QStringLiteral("USUÁRIO"),
                                    QStringLiteral("DATA LANCTº"), QStringLiteral("HORA LANCTº"), QStringLiteral("CÓD. HIST."),
                                    QStringLiteral("HISTÓRICO 1"), QStringLiteral("HISTÓRICO 2"), QStringLiteral("HISTÓRICO 3"),
                                    QStringLiteral("HISTÓRICO 4"), QStringLiteral("HISTÓRICO 5"),
                                    QStringLiteral("CÓD. CENTRO CUSTO")}));
    ASSERT_EQ(linha.size(), 18) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(linha.mid(8, 9), (QStringList{QStringLiteral("Cliente"), data(2, 3), QStringLiteral("09:30:00"), QString(),
                                            QStringLiteral("VENDA"), QStringLiteral("NF 123"), QString(), QString(),
                                            QStringLiteral("FIM")}));
}

// "Visualizar Razão por Conta": a conta digitada e deixada pelo Tab leva o foco a
// "&Filtrar", e o espaço ali lista as linhas da conta (não abre a pesquisa do plano).
TEST_F(DiarioPeloMenu, RazaoPorContaTabDaContaVaiAFiltrar)
{
    QString botaoDepois;
    int linhas = -1;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        whenModalShows<balancos::janelas::TFrmVisualizarRazaoPorConta>([&](balancos::janelas::TFrmVisualizarRazaoPorConta *r) {
            r->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(r, windowtest::waitLimitMs()));
            QLineEdit *conta = r->conta();
            // O foco dentro da janela (a que recebe as teclas).
            const auto foco = [r]() -> QWidget * { return r->focusWidget() ? r->focusWidget() : r; };
            // A grade da janela prende o Tab; Ctrl+Tab sai dela, e o Tab anda até a conta.
            for (int t = 0; t < 10 && foco() != conta; ++t)
                QTest::keyClick(foco(), Qt::Key_Tab,
                                foco() == r->grade() ? Qt::ControlModifier : Qt::NoModifier);
            ASSERT_EQ(foco(), conta);
            QTest::keyClicks(conta, QStringLiteral("1110016"));
            QTest::keyClick(conta, Qt::Key_Tab);
            auto *botao = qobject_cast<QPushButton *>(foco());
            botaoDepois = botao ? botao->text() : QString();
            QTest::keyClick(foco(), Qt::Key_Space);
            QApplication::processEvents();
            linhas = r->grade()->rowCount();
            r->reject();
        });
        QAction *item = diario.itemMenuContabil(QStringLiteral("Visualizar Razão por Conta"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    });
    EXPECT_EQ(botaoDepois, QStringLiteral("&Filtrar"));
    EXPECT_GT(linhas, 0) << usuario.texts().join(u'|').toStdString();
}

// As demonstrações contábeis mostram os saldos do diário: a conta vinculada a uma
// linha traz na grade o saldo apurado, e a relação das contas ainda não configuradas
// (pelo menu da grade das contas, grau 5) lista as que têm saldo, também as de um
// lançamento recém-feito, depois do balancete impresso.
class SaldosNasDemonstracoes : public DiarioPeloMenu {
protected:
    void SetUp() override
    {
        DiarioPeloMenu::SetUp();
        if (HasFatalFailure())
            return;
        integracao::DefinirDestinoDosBalancos([this](platform::report::Document d) {
            for (const auto &p : d.pages)
                for (const QString &l : platform::report::pageTextLines(p))
                    paginas << l.simplified();
        });
    }
    void TearDown() override
    {
        integracao::DefinirDestinoDosBalancos({});
        DiarioPeloMenu::TearDown();
    }

    /// A linha 0010 da DRE anual ("F" na coluna total), com a conta `conta` vinculada.
    void linhaDaDre(const char *conta)
    {
        auto demo = daEmpresa("Demo");
        ASSERT_TRUE(demo->append().ok());
        demo->field(campos::CodDemo).setAsString(QStringLiteral("01"));
        demo->field(campos::Operacao).setAsString(QStringLiteral("01"));
        demo->field(campos::Codigo_SemAcento).setAsString(QStringLiteral("0010"));
        demo->field(campos::Descricao_SemAcento).setAsString(QStringLiteral("RESULTADO"));
        demo->field(campos::TipoValor).setAsString(QStringLiteral("T"));
        demo->field(campos::VlrConta).setAsString(QStringLiteral("F"));
        ASSERT_TRUE(demo->post().ok()) << demo->lastError().text().toStdString();
        auto plano = daEmpresa("Cont");
        ASSERT_TRUE(plano->locate(campos::CodCta, {QString::fromLatin1(conta)}).valueOr(false)) << conta;
        ASSERT_TRUE(plano->edit().ok());
        plano->field(campos::CodDRE).setAsString(QStringLiteral("0010"));
        ASSERT_TRUE(plano->post().ok());
    }

    /// O balancete de verificação do ano pelo menu, com as datas digitadas no diálogo.
    void imprimirBalancete()
    {
        paginas.clear();
        naJanela([&](QWidget *w) {
            auto *d = dynamic_cast<janelas::TDadosImpressao *>(w);
            ASSERT_NE(d, nullptr) << w->windowTitle().toStdString();
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            digitar(d->DataInicial(), QStringLiteral("0101") + QString::number(ano));
            digitar(d->DataFinal(), QStringLiteral("3112") + QString::number(ano));
            alt(d, Qt::Key_O);
        });
        acao(u"BalancetedeVerificao1Click")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !paginas.isEmpty(); })) << semResposta().toStdString();
    }

    /// O que as demonstrações por empresa mostram depois de "I&mportar Dados das Contas"
    /// (as datas propostas, do ano): a grade das contas da linha 0010 ("conta saldo
    /// inicial saldo atual") e a relação das contas ainda não configuradas de grau 5.
    struct Demonstracoes {
        QStringList contasDaLinha;
        QStringList naoConfiguradas;
        QString valorDaLinha;
    };
    Demonstracoes abrirDemonstracoes()
    {
        Demonstracoes r;
        QApplication::clipboard()->clear();
        naJanela([&](QWidget *janela) {
            auto *w = dynamic_cast<balancos::janelas::TDemoContab *>(janela);
            ASSERT_NE(w, nullptr) << janela->windowTitle().toStdString();
            reativar(w);
            bool importou = false;
            QuandoAbrir<janelas::TDadosImpressao>([&importou](janelas::TDadosImpressao &d) {
                importou = true;
                alt(&d, Qt::Key_O);
            });
            alt(w, Qt::Key_M);
            EXPECT_TRUE(QTest::qWaitFor([&importou] { return importou; }));
            reativar(w);
            r.valorDaLinha = dados->dm2().Demo.field(campos::ValorTotal).displayText();
            for (int i = 0; i < w->contas()->rowCount(); ++i)
                r.contasDaLinha << w->contas()->item(i, 0)->text() + u' ' + w->contas()->item(i, 3)->text() + u' '
                                       + w->contas()->item(i, 4)->text();

            // A tecla de menu na grade das contas (o sistema de janelas a entrega como o
            // pedido do menu pelo teclado), a seta para o item e o Enter; o grau 5.
            usuario.type(QStringLiteral("5"));
            bool escolheu = false;
            std::function<void()> escolher = [&escolheu, &escolher] {
                if (QWidget *menu = QApplication::activePopupWidget()) {
                    QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Return);
                    escolheu = true;
                    return;
                }
                QTimer::singleShot(10, escolher);
            };
            QTimer::singleShot(0, escolher);
            w->contas()->setFocus();
            const QPoint ponto(10, 10);
            QContextMenuEvent tecla(QContextMenuEvent::Keyboard, ponto, w->contas()->mapToGlobal(ponto));
            QApplication::sendEvent(w->contas(), &tecla);
            EXPECT_TRUE(QTest::qWaitFor([&escolheu] { return escolheu; }));
            QApplication::processEvents();
            r.naoConfiguradas = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            reativar(w);
            alt(w, Qt::Key_F);
        });
        acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
        return r;
    }

    static QString naoConfigurada(const char *conta, const char *saldo)
    {
        return QStringLiteral("Conta: ") + QString::fromLatin1(conta) + QStringLiteral(" (Grau 5) - Possui SALDO ")
               + QString::fromLatin1(saldo) + QStringLiteral(" - CodDRE não configurado.");
    }

    QStringList paginas;
};

// Um lançamento feito pela partida dobrada e o balancete impresso: a conta vinculada
// mostra o saldo dele e a relação traz as duas contas do lançamento.
TEST_F(SaldosNasDemonstracoes, LancamentoDepoisDoBalanceteNaGradeENaRelacao)
{
    gravarContas("0007", {{"114.101-5", "CLIENTES"}, {"412.101-5", "VENDAS DE MERCADORIAS", 5, "C"},
                          {"311.001-6", "ALUGUEL"}});
    ASSERT_NO_FATAL_FAILURE(linhaDaDre("411.001-6"));
    noDiario([&](janelas::TLancamentosDiario &diario) {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            digitarPartida(r, 5, 3, QStringLiteral("100"), QStringLiteral("1141015"), QStringLiteral("4121015"));
            digitar(r.Historico(0), QStringLiteral("VENDA A PRAZO"));
            tab(r.Historico(0));
            tab(r.Historico(1));
            QTest::keyClick(r.Lancar(), Qt::Key_Space);
            QApplication::processEvents();
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu);
    });
    ASSERT_EQ(linhasGravadas().mid(2), (QStringList{QStringLiteral("114.101-5 D 100 05/03 VENDA A PRAZO"),
                                                    QStringLiteral("412.101-5 C 100 05/03 VENDA A PRAZO")}))
        << usuario.texts().join(u'|').toStdString();
    imprimirBalancete();
    EXPECT_TRUE(paginas.join(u'\n').contains(u"114.101-5")) << paginas.join(u'\n').toStdString();

    const Demonstracoes d = abrirDemonstracoes();
    EXPECT_EQ(d.valorDaLinha, QStringLiteral("300,00")) << semResposta().toStdString();
    EXPECT_EQ(d.contasDaLinha, QStringList{QStringLiteral("411.001-6 0,00 300,00")})
        << d.contasDaLinha.join(u'|').toStdString();
    EXPECT_EQ(d.naoConfiguradas,
              (QStringList{naoConfigurada("111.001-6 CAIXA", "FINAL"), naoConfigurada("114.101-5 CLIENTES", "FINAL"),
                           naoConfigurada("412.101-5 VENDAS DE MERCADORIAS", "FINAL")}))
        << d.naoConfiguradas.join(u'\n').toStdString() << "\n" << usuario.texts().join(u'|').toStdString();
}

// O pagamento lançado pela contabilização automática deixou no plano o saldo do
// fornecedor já baixado; desfeito o pagamento pelo menu, as demonstrações mostram o
// saldo em aberto de novo, e o caixa sem a saída.
TEST_F(SaldosNasDemonstracoes, DesfazimentoDaContabilizacaoAutomatica)
{
    gravarContas("0007", {{"211.001-6", "FORNECEDOR", 5, "C"}, {"311.001-6", "COMPRAS"}});
    ASSERT_NO_FATAL_FAILURE(gravarLote(QDate(ano, 3, 2), {{"311.001-6", "D", 1000}, {"211.001-6", "C", 1000}}));
    ASSERT_NO_FATAL_FAILURE(gravarLote(QDate(ano, 3, 10), {{"211.001-6", "D", 400}, {"111.001-6", "C", 400}}, "02"));
    {
        // O plano como a contabilização automática o deixou: 1.000,00 menos o pago.
        auto plano = daEmpresa("Cont");
        ASSERT_TRUE(plano->locate(campos::CodCta, {QStringLiteral("211.001-6")}).valueOr(false));
        ASSERT_TRUE(plano->edit().ok());
        plano->field(campos::ContabPagtoAutom).setAsString(QStringLiteral("S"));
        plano->field(campos::SaldoAtual).setAsFloat(600);
        ASSERT_TRUE(plano->post().ok());
    }
    ASSERT_NO_FATAL_FAILURE(linhaDaDre("211.001-6"));

    bool desfez = false;
    naJanela([&](QWidget *w) {
        auto *desfazer = dynamic_cast<janelas::TFormDesfazLancto *>(w);
        ASSERT_NE(desfazer, nullptr) << w->windowTitle().toStdString();
        reativar(desfazer);
        digitar(desfazer->Inicio(), QDate(ano, 3, 1).toString(u"ddMMyyyy"));
        digitar(desfazer->Termino(), QDate(ano, 3, 31).toString(u"ddMMyyyy"));
        desfazer->Codigo(QStringLiteral("02"))->setFocus();
        QTest::keyClick(desfazer->Codigo(QStringLiteral("02")), Qt::Key_Space);
        usuario.press(Button::Yes);  // "Confirma a exclusão dos lançamentos automáticos ..."
        alt(desfazer, Qt::Key_D);
        desfez = true;
        alt(desfazer, Qt::Key_F);
    });
    acao(u"DesfazerLanctosAutomaticosClick")->trigger();
    ASSERT_TRUE(desfez);
    ASSERT_EQ(linhasGravadas(),
              (QStringList{QStringLiteral("111.001-6 D 300 01/03"), QStringLiteral("411.001-6 C 300 01/03"),
                           QStringLiteral("311.001-6 D 1000 02/03"), QStringLiteral("211.001-6 C 1000 02/03")}))
        << usuario.texts().join(u'|').toStdString();

    const Demonstracoes d = abrirDemonstracoes();
    EXPECT_EQ(d.contasDaLinha, QStringList{QStringLiteral("211.001-6 0,00 1.000,00")})
        << d.contasDaLinha.join(u'|').toStdString() << "\n" << semResposta().toStdString();
    EXPECT_EQ(d.valorDaLinha, QStringLiteral("1.000,00"));
    EXPECT_EQ(d.naoConfiguradas,
              (QStringList{naoConfigurada("111.001-6 CAIXA", "FINAL"), naoConfigurada("311.001-6 COMPRAS", "FINAL"),
                           naoConfigurada("411.001-6 VENDAS", "FINAL")}))
        << d.naoConfiguradas.join(u'\n').toStdString() << "\n" << usuario.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// O fechamento das linhas do lote (Alt+F4, o botão da barra de título) com uma linha
// digitada pergunta "Confirma a gravação destes dados ?"; o Sim grava como o "&OK": a
// linha ganha a marca de lançamento manual (operação "01", usuário "Cliente"), e uma
// linha sem valor é recusada com a mensagem da conferência, a janela fica e nada é
// gravado.
TEST_F(DiarioPeloMenu, SimDoFechamentoDasLinhasGravaComoOOk)
{
    const struct {
        const char *valor;
        int gravadas;  // linhas novas no diário
        QString mensagem;
    } casos[] = {{"200", 1, QString()}, {"", 0, QStringLiteral("Valor do débito não informado.")}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.valor);
        const int antes = linhasGravadas().size();
        QStringList mensagens;
        bool ficou = false;
        noLoteNovo([&](janelas::TLancaDiario &l) {
            digitar(l.Data(), data(18, 3));
            tab(l.Data());
            QuandoAbrir<janelas::TLancaContasDiario>([&](janelas::TLancaContasDiario &c) {
                digitar(c.Conta(), QStringLiteral("1110016"));
                tab(c.Conta());
                tab(QApplication::focusWidget());
                if (*caso.valor)
                    digitar(c.ValorDeb(), QString::fromLatin1(caso.valor));
                usuario.clearRequests();
                usuario.press(Button::Yes);
                c.close();
                QApplication::processEvents();
                mensagens = usuario.texts();
                ficou = c.isVisible();
                if (ficou)
                    c.reject();
            });
            tab(l.CCA());
            reativar(&l);
            if (l.isVisible())
                l.reject();
        });
        const QStringList linhas = linhasGravadas();
        EXPECT_EQ(linhas.size() - antes, caso.gravadas) << linhas.join(u'|').toStdString();
        ASSERT_FALSE(mensagens.isEmpty());
        EXPECT_EQ(mensagens.first(), QStringLiteral("Confirma a gravação destes dados ?"));
        if (caso.mensagem.isEmpty()) {
            EXPECT_FALSE(ficou);
            auto diario = daEmpresa("Diar");
            ASSERT_TRUE(diario->last().ok());
            EXPECT_EQ(diario->field(campos::CodOperacao).asString(), QStringLiteral("01"));
            EXPECT_EQ(diario->field(campos::Usuario).asString(), QStringLiteral("Cliente"));
        } else {
            EXPECT_TRUE(ficou) << "a linha recusada mantém a janela";
            EXPECT_TRUE(mensagens.contains(caso.mensagem)) << mensagens.join(u'|').toStdString();
        }
    }
}

} // namespace
