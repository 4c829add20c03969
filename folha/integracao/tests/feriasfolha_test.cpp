// As férias pelo menu, como o usuário as usa: "&Férias" pede a empresa e o
// funcionário, abre os dados de férias; um registro novo com o gozo de 20/07 a 18/08
// ganha as duas competências, e "&Verbas" abre a folha de férias nas duas
// competências com os dias de cada uma.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/ferias/janelas/janelasferias.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/competencia.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

class FeriasFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    /// A empresa 0003 com o funcionário ativo 0001 e, antes dele, um demitido.
    void cadastrarEmpresaEFuncionarios()
    {
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0003"), QStringLiteral("EMPRESA TRES")));
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0003")).ok());
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0001"),
                                                      QStringLiteral("JOSE DA SILVA"), QStringLiteral("01"),
                                                      QDate(2000, 1, 1)));
        // Um demitido antes dele, fora do filtro dos funcionários da janela.
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0000"),
                                                      QStringLiteral("ANTONIO DEMITIDO"), QStringLiteral("02"),
                                                      QDate(1999, 1, 1)));
    }

    /// "&Férias" pelo menu: o seletor de empresa e a pesquisa de funcionários
    /// confirmados, depois os dados de férias entregues a `usarDados`.
    void abrirDadosDeFerias(const std::function<void(janelas::TDadosFerias *)> &usarDados)
    {
        whenModalShows<common::janelas::TPesquisaEmpresa>([&](common::janelas::TPesquisaEmpresa *seletor) {
            whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
                whenModalShows<janelas::TDadosFerias>(usarDados);
                pesquisa->accept();
            });
            seletor->accept();
        });
        programa->principal().acaoDoComando(u"Frias1Click")->trigger();
    }
};

// "&Férias" pelo menu: a pesquisa de funcionários mostra só os em atividade, em férias
// ou afastados; o demitido não se escolhe.
TEST_F(FeriasFolhaTest, PesquisaDasFeriasNaoMostraODemitido)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa que faltam
    QStringList listados;
    whenModalShows<common::janelas::TPesquisaEmpresa>([&](common::janelas::TPesquisaEmpresa *seletor) {
        whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
            const QAbstractItemModel *m = pesquisa->grid()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                listados << m->index(r, 0).data().toString();
            pesquisa->reject();
        });
        seletor->accept();
    });
    programa->principal().acaoDoComando(u"Frias1Click")->trigger();
    EXPECT_EQ(listados, QStringList{QStringLiteral("0001")}) << dialogos.texts().join(u'|').toStdString();
}

// O registro de férias excluído pelo navegador: uma pergunta só, a da tabela; Cancelar
// o mantém, Sim o exclui com as verbas das férias daquele funcionário naquela
// competência (as que a folha de férias lançou); as dos outros ficam.
TEST_F(FeriasFolhaTest, ExclusaoDoRegistroDeFeriasPerguntaUmaVez)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    platform::ui::ScriptedDialogs dialogos;
    QList<QStringList> perguntas;
    QList<int> registros;
    QStringList verbasQueFicaram;
    bool viuDados = false;
    abrirDadosDeFerias([&](janelas::TDadosFerias *dados) {
        viuDados = true;
        platform::db::Table &ferias = programa->dm2().CFerias;
        EXPECT_TRUE(ferias.append().ok());
        ferias.field(cf::PADE).setAsDate(QDate(2025, 3, 15));
        ferias.field(cf::PAA).setAsDate(QDate(2026, 3, 14));
        ferias.field(cf::PGDE).setAsDate(QDate(2026, 7, 20));
        ferias.field(cf::PGA).setAsDate(QDate(2026, 8, 18));
        if (ferias.field(cf::Competencia_SemAcento).asString().isEmpty())
            ferias.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("07/26"));
        EXPECT_TRUE(ferias.post().ok());
        const QString competencia = ferias.field(cf::Competencia_SemAcento).asString();
        ASSERT_EQ(competencia, QStringLiteral("07/26"));
        // As verbas que a folha de férias lançou: as deste funcionário na competência,
        // as dele em outra e as de outro funcionário na mesma.
        platform::db::Session outra;
        platform::db::Table verbas(&outra);
        verbas.setDatabaseName(programa->dm2().PgF2.databaseName());
        verbas.setTableName(programa->dm2().PgF2.tableName());
        ASSERT_TRUE(verbas.open().ok()) << verbas.tableName().toStdString();
        for (const auto &[funcionario, comp, verba] :
             {std::tuple{u"0001"_qs, competencia, u"001"_qs}, std::tuple{u"0001"_qs, competencia, u"020"_qs},
              std::tuple{u"0001"_qs, u"06/26"_qs, u"001"_qs}, std::tuple{u"0000"_qs, competencia, u"001"_qs}}) {
            ASSERT_TRUE(verbas.append().ok());
            verbas.field(cf::Codigo_do_funcionario_SemAcento).setAsString(funcionario);
            verbas.field(cf::Competencia_SemAcento).setAsString(comp);
            verbas.field(cf::Codigo_da_verba_SemAcento).setAsString(verba);
            ASSERT_TRUE(verbas.post().ok()) << verbas.lastError().text().toStdString();
        }
        verbas.close();
        dados->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dados));
        ASSERT_EQ(dialogos.pending(), 0);
        for (const auto resposta : {platform::ui::Button::Cancel, platform::ui::Button::Yes}) {
            dialogos.clearRequests();
            dialogos.press(resposta);
            pressLikeAPerson(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);  // "Exclui um registro"
            perguntas << dialogos.texts();
            registros << ferias.recordCount();
        }
        ASSERT_TRUE(verbas.open().ok());
        for (bool ok = verbas.first().ok() && !verbas.isEmpty(); ok && !verbas.eof(); ok = verbas.next().ok())
            verbasQueFicaram << verbas.field(cf::Codigo_do_funcionario_SemAcento).asString() + u' '
                                    + verbas.field(cf::Competencia_SemAcento).asString();
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    });
    ASSERT_TRUE(viuDados) << dialogos.texts().join(u'|').toStdString();
    const QStringList uma{QStringLiteral("Tem certeza de que deseja apagar estes dados ?")};
    EXPECT_EQ(perguntas, (QList<QStringList>{uma, uma}));
    EXPECT_EQ(registros, (QList<int>{1, 0}));
    verbasQueFicaram.sort();
    EXPECT_EQ(verbasQueFicaram, (QStringList{QStringLiteral("0000 07/26"), QStringLiteral("0001 06/26")}));
}

TEST_F(FeriasFolhaTest, MenuAbreOsDadosDeFeriasEAFolhaNasDuasCompetencias)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    platform::db::Table &func = programa->dm2().Func;

    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa que faltam
    bool viuDados = false, viuFolha = false;
    QString painel, comp1, comp2, dias1, dias2, competencia, competencia2, copiado;
    QKeySequence atalhoCalculadora;
    bool filtradoDepois = true;
    QString funcionarioDepois;
    QDate feriasDepois;
    // As janelas modais em ordem: o seletor de empresa, a pesquisa de funcionários e
    // os dados de férias.
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    auto passo = std::make_shared<std::function<void()>>();
    *passo = [&, relogio, passo] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *seletor = qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)) {
            seletor->accept();
        } else if (auto *pesquisa = qobject_cast<janelas::TPesquisaFuncionario *>(modal)) {
            pesquisa->accept();
        } else if (auto *dados = qobject_cast<janelas::TDadosFerias *>(modal); dados && !viuDados) {
            viuDados = true;
            // Um registro novo, digitado: o início do gozo propõe o término.
            platform::db::Table &ferias = programa->dm2().CFerias;
            EXPECT_TRUE(ferias.append().ok());
            QApplication::setActiveWindow(dados);
            dados->PADE()->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(dados->PADE(), QStringLiteral("15/03/2009"));
            QTest::keyClick(dados->PADE(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(ferias.field(cf::PADE).asDate(), QDate(2009, 3, 15)) << dados->PADE()->text().toStdString();
            EXPECT_EQ(ferias.field(cf::PAA).asDate(), QDate(2010, 3, 14));
            dados->PGDE()->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(dados->PGDE(), QStringLiteral("20/07/2010"));
            QTest::keyClick(dados->PGDE(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(ferias.field(cf::PGA).asDate(), QDate(2010, 8, 18));
            // "&Verbas" abre a folha (modal): ela é lida e fechada de dentro do seu laço.
            whenModalShows<janelas::TFolhaFerias>([&](janelas::TFolhaFerias *folhaJanela) {
                viuFolha = true;
                const auto texto = [folhaJanela](const char *nome) {
                    auto *l = folhaJanela->findChild<QLabel *>(QString::fromLatin1(nome));
                    return l ? l->text() : QStringLiteral("?");
                };
                painel = texto("PanelCompetencia");
                comp1 = texto("PnelComp1");
                comp2 = texto("PnelComp2");
                dias1 = texto("PnelQtdeDias1");
                dias2 = texto("PnelQtdeDias2");
                // "Calculadora" (F9): o valor confirmado vai para a área de transferência.
                if (auto *calc = folhaJanela->findChild<QAction *>(QStringLiteral("Calculadora1"))) {
                    atalhoCalculadora = calc->shortcut();
                    platform::ui::ScriptedDialogs usuarioCalculadora;
                    usuarioCalculadora.calculate(7.5);
                    calc->trigger();
                    copiado = QGuiApplication::clipboard()->text();
                }
                // Sem verbas recalculadas, fecha sem o lembrete do rateio.
                folhaJanela->findChild<QPushButton *>(QStringLiteral("BitBtn6"))->click();
            });
            dados->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
            // Fechada a folha, o filtro volta ao dos funcionários em atividade e o
            // funcionário continua.
            filtradoDepois = func.isFiltered() && func.filter() == shell::FiltroSituacoesFixas();
            funcionarioDepois = func.field(cf::Codigo_do_funcionario).asString();
            feriasDepois = ferias.field(cf::PGDE).asDate();
            competencia = ferias.field(cf::Competencia_SemAcento).asString();
            competencia2 = ferias.field(cf::Competencia2).asString();
            dados->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
            *passo = nullptr;
            return;
        }
        if (relogio->elapsed() < windowtest::waitLimitMs()) {
            auto outro = *passo;
            QTimer::singleShot(10, [outro] { outro(); });
        }
    };
    QTimer::singleShot(0, [p = *passo] { p(); });
    programa->principal().acaoDoComando(u"Frias1Click")->trigger();
    ASSERT_TRUE(viuDados) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(viuFolha) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(atalhoCalculadora, QKeySequence(Qt::Key_F9));
    EXPECT_EQ(copiado, QLocale().toString(7.5));
    EXPECT_TRUE(filtradoDepois);
    EXPECT_EQ(funcionarioDepois, QStringLiteral("0001"));
    EXPECT_EQ(feriasDepois, QDate(2010, 7, 20));
    EXPECT_EQ(competencia, QStringLiteral("07/10"));
    EXPECT_EQ(competencia2, QStringLiteral("08/10"));
    EXPECT_EQ(painel, QStringLiteral("07/10"));
    EXPECT_EQ(comp1, QStringLiteral("07/10"));
    EXPECT_EQ(comp2, QStringLiteral("08/10"));
    EXPECT_EQ(dias1, QStringLiteral("12"));
    EXPECT_EQ(dias2, QStringLiteral("18"));
    // O registro ficou gravado.
    platform::db::Table &ferias = programa->dm2().CFerias;
    ASSERT_TRUE(ferias.isActive());
    ASSERT_FALSE(ferias.isEmpty());
    EXPECT_EQ(ferias.field(cf::Quantidade_de_Dias).asString(), QStringLiteral("29"));
    EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
}

TEST_F(FeriasFolhaTest, RecalcularVerbasDeixaAGradeParadaAteOFimDaCorrida)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    // Sem o conjunto padrão das férias que vem com o programa.
    for (auto [tabela, arquivo] : {std::pair{&programa->dm2().Verb, "VERB.DB"},
                                   std::pair{&programa->dm2().CodPVerb, "CODPVERB.DB"}}) {
        platform::db::Session outra;
        platform::db::Table t(&outra);
        t.setDatabaseName(programa->pastas().dados);
        t.setTableName(QString::fromLatin1(arquivo));
        ASSERT_TRUE(t.open().ok());
        for (auto s = t.first(); s && !t.eof() && !t.isEmpty();)
            s = t.field(cf::CodigoPadronizacaoVerba).asInteger() == 31 ? t.deleteRecord() : t.next();
        if (tabela->isActive())
            ASSERT_TRUE(tabela->refresh().ok());
    }
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa que faltam
    bool viuFolha = false, gradeAoFim = false;
    QList<bool> gradeDuranteCorrida;
    QStringList avisos;
    const std::function<void(janelas::TDadosFerias *)> usarDados = [&](janelas::TDadosFerias *dados) {
        // Um registro com o gozo de 20/07 a 18/08.
        platform::db::Table &ferias = programa->dm2().CFerias;
        EXPECT_TRUE(ferias.append().ok());
        ferias.field(cf::PADE).setAsDate(QDate(2009, 3, 15));
        ferias.field(cf::PAA).setAsDate(QDate(2010, 3, 14));
        ferias.field(cf::PGDE).setAsDate(QDate(2010, 7, 20));
        ferias.field(cf::PGA).setAsDate(QDate(2010, 8, 18));
        whenModalShows<janelas::TFolhaFerias>([&](janelas::TFolhaFerias *folha) {
            viuFolha = true;
            platform::db::Table &itens = programa->dm2().PgF2;
            // "Recalcular verb&as" sem o conjunto padrão das férias: a corrida avisa e
            // para; a grade das verbas fica parada enquanto o aviso está na tela.
            auto anterior = platform::ui::setDialogAnswerer([&](const platform::ui::DialogRequest &r) {
                gradeDuranteCorrida << itens.controlsDisabled();
                avisos << r.text;
                platform::ui::DialogAnswer a;
                a.button = platform::ui::defaultButton(r.buttons);
                return a;
            });
            folha->findChild<QPushButton *>(QStringLiteral("BitBtn11"))->click();
            gradeAoFim = !itens.controlsDisabled();
            // Fechar: o lembrete do rateio vem antes; o segundo clique fecha.
            folha->findChild<QPushButton *>(QStringLiteral("BitBtn6"))->click();
            if (folha->isVisible())
                folha->findChild<QPushButton *>(QStringLiteral("BitBtn6"))->click();
            platform::ui::setDialogAnswerer(std::move(anterior));
        });
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    };
    abrirDadosDeFerias(usarDados);
    ASSERT_TRUE(viuFolha) << dialogos.texts().join(u'|').toStdString();
    ASSERT_FALSE(gradeDuranteCorrida.isEmpty()) << "a corrida avisa ao menos uma vez";
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("(férias)"))) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(gradeDuranteCorrida.first()) << "a grade acompanhou a corrida";
    EXPECT_TRUE(gradeAoFim) << "a grade ficou parada depois que a corrida parou";
}

// "Comp." e "Comp. 2" dos dados de férias, pelo teclado no ritmo de uma pessoa: a barra
// entra sozinha depois do mês; 13/26 deixada pelo Tab mostra a mensagem do mês e o foco
// fica na caixa, sem chegar ao registro; 08/26 passa e fica no registro.
// Um registro de férias novo digitado pelo teclado: Ctrl+G com o cursor ainda na data
// do fim do gozo grava o registro, como de qualquer outro campo.
TEST_F(FeriasFolhaTest, CtrlGNumaDataGravaORegistroNovo)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa que faltam
    bool viuDados = false, gravou = false;
    QString foco;
    const std::function<void(janelas::TDadosFerias *)> usarDados = [&](janelas::TDadosFerias *dados) {
        viuDados = true;
        dados->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dados));
        platform::db::Table &ferias = programa->dm2().CFerias;
        const int antes = ferias.recordCount();
        pressLikeAPerson(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        for (const char *data : {"01012025", "31122025", "01072026", "30072026"}) {
            typeLikeAPerson(QString::fromLatin1(data));
            if (std::string(data) != "30072026")
                pressLikeAPerson(Qt::Key_Tab);
        }
        foco = QApplication::focusWidget() ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) : QString();
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        gravou = !ferias.isEditing() && ferias.recordCount() == antes + 1;
        if (ferias.isEditing())
            (void)ferias.cancel();
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    };
    abrirDadosDeFerias(usarDados);
    ASSERT_TRUE(viuDados) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(gravou) << foco.toStdString() << " | " << dialogos.texts().join(u'|').toStdString();
}

TEST_F(FeriasFolhaTest, CompetenciasDigitadasConferidasAoSair)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa que faltam
    const QString mensagemMes = *shell::ErroCompetencia(QStringLiteral("13/26"), QString::fromUtf16(shell::kExemploCompetencia));
    struct Visto {
        QString texto, registro;
        bool ficou = false;
        QStringList mensagens;
    };
    QList<Visto> vistos;
    bool viuDados = false;
    const std::function<void(janelas::TDadosFerias *)> usarDados = [&](janelas::TDadosFerias *dados) {
        viuDados = true;
        // O registro de férias que o escritório já tem, em edição.
        platform::db::Table &ferias = programa->dm2().CFerias;
        EXPECT_TRUE(ferias.append().ok());
        ferias.field(cf::PADE).setAsDate(QDate(2025, 3, 15));
        ferias.field(cf::PAA).setAsDate(QDate(2026, 3, 14));
        ferias.field(cf::PGDE).setAsDate(QDate(2026, 7, 20));
        ferias.field(cf::PGA).setAsDate(QDate(2026, 8, 18));
        EXPECT_TRUE(ferias.post().ok());
        EXPECT_TRUE(ferias.edit().ok());
        dados->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dados));
        for (const char *nome : {"DBEdtComp", "DBEdtComp2"}) {
            auto *caixa = dados->findChild<QLineEdit *>(QString::fromLatin1(nome));
            EXPECT_NE(caixa, nullptr) << nome;
            if (!caixa)
                continue;
            for (int i = 0; i < 20 && QApplication::focusWidget() != caixa; ++i)
                pressLikeAPerson(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), caixa) << nome;
            const auto campo = std::string(nome) == "DBEdtComp" ? cf::Competencia_SemAcento : cf::Competencia2;
            for (const QString &digitado : {QStringLiteral("1326"), QStringLiteral("0826")}) {
                caixa->selectAll();
                typeLikeAPerson(digitado);
                Visto v;
                v.texto = caixa->text();
                dialogos.clearRequests();
                pressLikeAPerson(Qt::Key_Tab);
                v.ficou = QApplication::focusWidget() == caixa;
                v.mensagens = dialogos.texts();
                v.registro = ferias.field(campo).asString();
                vistos << v;
            }
        }
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    };
    abrirDadosDeFerias(usarDados);
    ASSERT_TRUE(viuDados) << dialogos.texts().join(u'|').toStdString();
    ASSERT_EQ(vistos.size(), 4);
    for (int i = 0; i < 4; i += 2) {
        // 13/26: recusada, o foco fica, o registro guarda a competência calculada.
        EXPECT_EQ(vistos[i].texto, QStringLiteral("13/26")) << i;
        EXPECT_TRUE(vistos[i].ficou) << i;
        EXPECT_EQ(vistos[i].mensagens, QStringList{mensagemMes}) << i;
        EXPECT_NE(vistos[i].registro, QStringLiteral("13/26")) << i;
        // 08/26: passa e fica no registro.
        EXPECT_EQ(vistos[i + 1].texto, QStringLiteral("08/26")) << i;
        EXPECT_FALSE(vistos[i + 1].ficou) << i;
        EXPECT_TRUE(vistos[i + 1].mensagens.isEmpty()) << vistos[i + 1].mensagens.join(u'|').toStdString();
        EXPECT_EQ(vistos[i + 1].registro, QStringLiteral("08/26")) << i;
    }
}

// O funcionário demitido depois das férias calculadas: fechar a folha de férias não
// mostra erro e o diálogo continua no mesmo funcionário e no mesmo registro.
TEST_F(FeriasFolhaTest, FecharAFolhaDeUmDemitidoMantemOFuncionario)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaEFuncionarios());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0002"),
                                                  QStringLiteral("BRUNO COSTA"), QStringLiteral("01"),
                                                  QDate(2001, 1, 1)));
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa que faltam
    bool viuFolha = false;
    QString antes, depois;
    QDate feriasDepois;
    QStringList mensagens;
    abrirDadosDeFerias([&](janelas::TDadosFerias *dados) {
        platform::db::Table &func = programa->dm2().Func;
        platform::db::Table &ferias = programa->dm2().CFerias;
        antes = func.field(cf::Codigo_do_funcionario).asString();
        EXPECT_TRUE(ferias.append().ok());
        ferias.field(cf::PADE).setAsDate(QDate(2025, 3, 1));
        ferias.field(cf::PAA).setAsDate(QDate(2026, 2, 28));
        ferias.field(cf::PGDE).setAsDate(QDate(2026, 11, 20));
        ferias.field(cf::PGA).setAsDate(QDate(2026, 12, 19));
        EXPECT_TRUE(ferias.post().ok());
        // A rescisão grava o funcionário como demitido.
        EXPECT_TRUE(func.edit().ok());
        func.field(cf::Situacao).setAsString(QStringLiteral("02"));
        EXPECT_TRUE(func.post().ok());
        whenModalShows<janelas::TFolhaFerias>([&](janelas::TFolhaFerias *folhaJanela) {
            viuFolha = true;
            dialogos.clearRequests();
            folhaJanela->findChild<QPushButton *>(QStringLiteral("BitBtn6"))->click();
            if (folhaJanela->isVisible())
                folhaJanela->findChild<QPushButton *>(QStringLiteral("BitBtn6"))->click();
            mensagens = dialogos.texts();
        });
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        depois = func.field(cf::Codigo_do_funcionario).asString();
        feriasDepois = ferias.field(cf::PGDE).asDate();
        dados->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    });
    ASSERT_TRUE(viuFolha) << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(mensagens.join(u'|').contains(QStringLiteral("não encontrado"))) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(feriasDepois, QDate(2026, 11, 20));
}

} // namespace
