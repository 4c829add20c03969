// Digitar no ritmo de uma pessoa (o laço de eventos corre entre as teclas) nas janelas
// da folha abertas pelos itens do menu numa empresa sem funcionários: o que se digita
// no campo com o cursor fica inteiro nele; a inclusão leva o cursor ao primeiro campo;
// um campo de data mascarado recebe a digitação do começo; a competência é conferida
// ao sair da caixa.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/relatoriosusuario/janelas/tfrmestatisticausoporempresa.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/backup/janelas/frmbkp.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/grrf/janelas/janelagrrf.h"
#include "folha/shell/competencia.h"
#include "folha/shell/menufolha.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/tests/typingsurvey.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace folha;
using platform::ui::Button;

namespace {

class RitmoDigitacaoFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
    }

    static bool seletor(QDialog *janela)
    {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
            || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
            janela->accept();
            return true;
        }
        return false;
    }

    /// Abre a janela do item `comando` do menu e entrega-a a `usar` quando ativa.
    template <class Janela>
    bool abrir(const char16_t *comando, const std::function<void(Janela *)> &usar)
    {
        bool viu = false;
        esperarModal([&](QDialog *d) {
            if (seletor(d))
                return false;
            auto *j = qobject_cast<Janela *>(d);
            if (!j)
                return false;
            viu = true;
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j));
            typing::betweenKeys();
            usar(j);
            if (j->isVisible())
                j->QDialog::done(QDialog::Rejected);
            return true;
        });
        programa->principal().acaoDoComando(comando)->trigger();
        return viu;
    }
};

// Cada janela dos menus, aberta pelo registro de janelas do programa: quatro
// algarismos digitados no ritmo de uma pessoa no campo que tem o cursor ao abrir ficam
// todos nele, e o cursor não sai dele (o cadastro de funcionários de uma empresa sem
// funcionários mandava o resto da digitação do nome para o código).
TEST_F(RitmoDigitacaoFolhaTest, CadaJanelaDosMenusGuardaOQueSeDigitaNoCampoDoCursor)
{
    const std::set<QString> destinos = destinosDeJanelasDoMenu();
    ASSERT_GT(destinos.size(), 50u);
    ASSERT_TRUE(destinos.count(QStringLiteral("TFuncionarios")));

    QStringList digitadas, faltas;
    for (const QString &destino : destinos) {
        platform::ui::ScriptedDialogs dialogos;  // as perguntas respondidas como Esc
        surveyDialogs([&] { programa->principal().abrirJanela(destino); },
                      [&](QDialog *janela) {
                          QPointer<QDialog> atual = janela;
                          if (seletor(janela))
                              return;
                          bool digitada = false;
                          const QString f = typingsurvey::surveyTyping(janela, QStringLiteral("1357"), digitada);
                          if (digitada)
                              digitadas << destino;
                          if (!f.isEmpty())
                              faltas << destino + u'>' + f;
                          if (atual && atual->isVisible())
                              atual->QDialog::done(QDialog::Rejected);
                      },
                      [](QDialog *) {});
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_TRUE(digitadas.contains(QStringLiteral("TFuncionarios"))) << digitadas.join(u' ').toStdString();
    EXPECT_GT(digitadas.size(), 10) << digitadas.join(u' ').toStdString();
}

// Verbas › Cadastro: F4 deixa o código editável e com o cursor; os algarismos
// digitados em seguida ficam no código.
TEST_F(RitmoDigitacaoFolhaTest, InclusaoDeVerbaPoeOCursorNoCodigo)
{
    platform::ui::ScriptedDialogs dialogos;
    QString codigo;
    bool noCodigo = false;
    ASSERT_TRUE(abrir<janelas::TCadastraVerbas>(u"Cadastro1Click", [&](janelas::TCadastraVerbas *j) {
        pressLikeAPerson(Qt::Key_F4);
        noCodigo = QApplication::focusWidget() == j->codigo();
        typeLikeAPerson(QStringLiteral("9876"));
        codigo = j->codigo()->text();
        if (programa->dm2().Verbas.isEditing())
            (void)programa->dm2().Verbas.cancel();
    }));
    EXPECT_TRUE(noCodigo);
    EXPECT_EQ(codigo, QStringLiteral("9876"));
}

// GRRF com as datas vazias: "&Exportar", Enter na mensagem das datas e a data
// digitada em seguida ficam na data inicial, do começo da máscara.
TEST_F(RitmoDigitacaoFolhaTest, DataDaGrrfDigitadaDepoisDaMensagemFicaNoCampo)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(Button::Ok);  // "Informe as datas inicial e final do período."
    QString inicial;
    ASSERT_TRUE(abrir<grrf::janelas::TExportaGrrf>(u"GRRFGuiaRescisria1Click", [&](grrf::janelas::TExportaGrrf *j) {
        ASSERT_EQ(j->EdtDtInic->text(), QStringLiteral("//"));  // as datas vazias de um escritório novo
        // "&Exportar" tem o cursor ao abrir: a barra de espaço o aperta.
        ASSERT_EQ(QApplication::focusWidget(), j->Exportar);
        pressLikeAPerson(Qt::Key_Space);
        typeLikeAPerson(QStringLiteral("01032010"));
        inicial = j->EdtDtInic->text();
    }));
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Informe as datas inicial e final do período.")))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(inicial, QStringLiteral("01/03/2010"));
}

// "Estatísticas de uso por empresa": a competência ganha a barra enquanto se digita;
// 13/26 deixada pelo Tab mostra "   Competência inválida.   " e o cursor fica na
// caixa; 03/26 deixa sair.
TEST_F(RitmoDigitacaoFolhaTest, CompetenciaDaEstatisticaConferidaAoSair)
{
    const struct {
        QString digitado, texto;
        bool recusa;
    } casos[] = {{QStringLiteral("1326"), QStringLiteral("13/26"), true},
                 {QStringLiteral("0326"), QStringLiteral("03/26"), false}};
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        QString texto;
        bool ficou = false;
        ASSERT_TRUE(abrir<comum::janelas::TFrmEstatisticaUsoPorEmpresa>(
            u"Estatsticasporempresa1Click", [&](comum::janelas::TFrmEstatisticaUsoPorEmpresa *j) {
                QLineEdit *caixa = j->caixaCompetencia();
                ASSERT_NE(caixa, nullptr);
                for (int i = 0; i < 12 && QApplication::focusWidget() != caixa; ++i)
                    pressLikeAPerson(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), caixa);
                caixa->selectAll();
                typeLikeAPerson(c.digitado);
                texto = caixa->text();
                dialogos.clearRequests();
                pressLikeAPerson(Qt::Key_Tab);
                ficou = QApplication::focusWidget() == caixa;
            }));
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(ficou, c.recusa) << c.digitado.toStdString();
        EXPECT_EQ(dialogos.texts(), c.recusa ? QStringList{QStringLiteral("   Competência inválida.   ")} : QStringList())
            << c.digitado.toStdString();
    }
}

// As caixas de competência das janelas da folha, abertas pelos itens do menu: a barra
// entra sozinha depois do mês; 13/10 deixada pelo Tab mostra a mensagem do mês da
// conferência da competência e o cursor fica na caixa; 03/10 deixa sair sem mensagem.
TEST_F(RitmoDigitacaoFolhaTest, CompetenciaDasJanelasConferidaAoSairPeloTab)
{
    // Os resumos pedem ao menos um funcionário.
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0001"),
                                                 QStringLiteral("JOAO DA SILVA"), QStringLiteral("01"),
                                                 QDate(2009, 1, 5)));
    const QString mensagemMes = *shell::ErroCompetencia(QStringLiteral("13/10"), QString::fromUtf16(shell::kExemploCompetencia));
    const struct {
        const char16_t *comando;
        int caixa;  // qual das caixas de competência da janela
    } janelasDoMenu[] = {
        {u"FgtsExportacaoSefipClick", 0},        // Sefip
        {u"CagedClick", 0},                      // Caged
        {u"PagamentoMensal1Click", 0},           // folha de pagamento e resumo
        {u"Hollerithdoms1Click", 0},             // recibos de pagamento
        {u"RelaoBancria1Click", 0},              // relação bancária
        {u"Empresa1Click", 0},                   // GPS da empresa
        {u"Scios1Click", 0},                     // GPS dos sócios
        {u"ResumoparaDirf1Click", 0},            // resumo para a Dirf: inicial
        {u"ResumoparaDirf1Click", 1},            //   e final
        {u"Cpiadoresumoporfuncionrio1Click", 0}, // ficha financeira
    };
    const struct {
        QString digitado, texto;
        bool recusa;
    } casos[] = {{QStringLiteral("1310"), QStringLiteral("13/10"), true},
                 {QStringLiteral("0310"), QStringLiteral("03/10"), false}};
    for (const auto &janela : janelasDoMenu)
        for (const auto &c : casos) {
            const std::string nome = QString::fromUtf16(janela.comando).toStdString() + " " + c.digitado.toStdString();
            platform::ui::ScriptedDialogs dialogos;
            QString texto;
            QStringList mensagens;
            bool viu = false, ficou = false, chegou = false;
            esperarModal([&](QDialog *d) {
                if (seletor(d))
                    return false;
                const auto campos = d->findChildren<platform::ui::CompetenceEdit *>();
                if (campos.size() <= janela.caixa)
                    return false;
                viu = true;
                d->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                typing::betweenKeys();
                QLineEdit *caixa = campos.at(janela.caixa)->edit();
                for (int i = 0; i < 40 && QApplication::focusWidget() != caixa; ++i)
                    pressLikeAPerson(Qt::Key_Tab);
                chegou = QApplication::focusWidget() == caixa;
                if (chegou) {
                    // A competência mostrada ao chegar pelo Tab é digitada por cima.
                    typeLikeAPerson(c.digitado);
                    texto = caixa->text();
                    dialogos.clearRequests();
                    pressLikeAPerson(Qt::Key_Tab);
                    ficou = QApplication::focusWidget() == caixa;
                    mensagens = dialogos.texts();
                }
                if (d->isVisible())
                    d->QDialog::done(QDialog::Rejected);
                return true;
            });
            programa->principal().acaoDoComando(janela.comando)->trigger();
            ASSERT_TRUE(viu) << nome;
            ASSERT_TRUE(chegou) << nome;
            EXPECT_EQ(texto, c.texto) << nome;
            EXPECT_EQ(ficou, c.recusa) << nome;
            EXPECT_EQ(mensagens, c.recusa ? QStringList{mensagemMes} : QStringList()) << nome;
        }
}

// Cópia de segurança: a página "&Backup" e o botão "&Backup" dividem a letra. Alt+B
// com a página à vista aperta o botão (a pergunta do backup aparece); de outra página,
// Alt+B mostra a página "&Backup", e um segundo Alt+B aperta o botão.
TEST_F(RitmoDigitacaoFolhaTest, AltBDaCopiaDeSegurancaApertaOBackup)
{
    platform::ui::ScriptedDialogs dialogos;  // a pergunta do backup respondida como Esc
    QStringList primeira, voltou, segunda;
    int paginaDepoisDoAltC = -1, paginaDepoisDoAltB = -1;
    // O botão apertado pela letra aparece apertado um instante antes de agir.
    const auto altB = [] {
        pressLikeAPerson(Qt::Key_B, Qt::AltModifier);
        QTest::qWait(300);
    };
    ASSERT_TRUE(abrir<janelas::TFrmBkp>(u"Cpiadesegurana1Click", [&](janelas::TFrmBkp *j) {
        altB();
        primeira = dialogos.texts();
        dialogos.clearRequests();
        pressLikeAPerson(Qt::Key_C, Qt::AltModifier);  // "&Conteúdo"
        paginaDepoisDoAltC = j->Paginas()->currentIndex();
        altB();
        paginaDepoisDoAltB = j->Paginas()->currentIndex();
        voltou = dialogos.texts();
        altB();
        segunda = dialogos.texts();
    }));
    ASSERT_EQ(primeira.size(), 1) << primeira.join(u'|').toStdString();
    EXPECT_TRUE(primeira.first().startsWith(QStringLiteral("Atenção:  o backup sempre deve ser realizado no")));
    EXPECT_EQ(paginaDepoisDoAltC, 1);
    EXPECT_EQ(paginaDepoisDoAltB, 0);
    EXPECT_TRUE(voltou.isEmpty()) << voltou.join(u'|').toStdString();
    EXPECT_EQ(segunda, primeira);
}

// Letras que o desenho da janela dá a dois controles: Alt+I é de um só. Nos recibos,
// do botão "&Imprimir" (o recibo da competência vai à visualização; a caixa "&Imprimir
// dados da empresa" fica como estava); na padronização de verbas, de "&Incluir" (a
// pesquisa de verbas abre).
TEST_F(RitmoDigitacaoFolhaTest, AltIDasJanelasComALetraRepetidaAgeNumSo)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0001"),
                                                 QStringLiteral("JOAO DA SILVA"), QStringLiteral("01"),
                                                 QDate(2009, 1, 5)));
    // O salário da competência atual do funcionário: um recibo a imprimir.
    const QString pasta = QDir(programa->pastas().dados).filePath(QStringLiteral("0001"));
    ASSERT_NO_FATAL_FAILURE(folha::testes::GravarRegistro(
        sessao, pasta, *common::tabelas::NomeArquivoEmpresa(u"Paga", u"0001"),
        {{folha::campos::Competencia_SemAcento, programa->estado().CompetenciaAtual},
         {folha::campos::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
         {folha::campos::Codigo_da_verba_SemAcento, QStringLiteral("0001")},
         {folha::campos::Descricao_da_verba, QStringLiteral("SALARIO MENSAL")},
         {folha::campos::Provento_Desconto, QStringLiteral("P")},
         {folha::campos::Valor, 1500.0}}));
    const struct {
        const char16_t *comando;
        const char *janela;
        QString esperado;  // a janela (classe) que o Alt+I abre
    } casos[] = {
        {u"Hollerithdoms1Click", "folha::janelas::TFechaHollerith", QStringLiteral("comum::JanelaPrevia")},
        {u"PadronizaoGeraldeVerbas1Click", "folha::janelas::TPadronizacaoVerbasGeral",
         QStringLiteral("folha::janelas::TPesquisaVerba")},
    };
    for (const auto &c : casos) {
        const std::string nome = QString::fromUtf16(c.comando).toStdString();
        platform::ui::ScriptedDialogs dialogos;
        QStringList abertas, mensagens;
        bool viu = false, caixaMudou = false;
        esperarModal([&](QDialog *d) {
            if (seletor(d))
                return false;
            if (qstrcmp(d->metaObject()->className(), c.janela) != 0)
                return false;
            viu = true;
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            typing::betweenKeys();
            // O que abrir pelo Alt+I é anotado e fechado.
            esperarModal([&, d](QDialog *outra) {
                if (outra == d)
                    return false;
                abertas << QString::fromLatin1(outra->metaObject()->className());
                outra->reject();
                return true;
            });
            QCheckBox *dadosEmpresa = nullptr;
            for (QCheckBox *cb : d->findChildren<QCheckBox *>())
                if (cb->text() == QStringLiteral("&Imprimir dados da empresa"))
                    dadosEmpresa = cb;
            const bool marcada = dadosEmpresa && dadosEmpresa->isChecked();
            pressLikeAPerson(Qt::Key_I, Qt::AltModifier);
            QTest::qWait(400);
            caixaMudou = dadosEmpresa && (dadosEmpresa->isChecked() != marcada || QApplication::focusWidget() == dadosEmpresa);
            mensagens = dialogos.texts();
            if (d->isVisible())
                d->QDialog::done(QDialog::Rejected);
            return true;
        });
        programa->principal().acaoDoComando(c.comando)->trigger();
        ASSERT_TRUE(viu) << nome;
        EXPECT_FALSE(caixaMudou) << nome;
        EXPECT_EQ(abertas, QStringList{c.esperado}) << nome << " " << mensagens.join(u'|').toStdString();
    }
}

// Cadastro de verbas: o tipo é o grupo " Tipo " com "Provento" e "Desconto"; o Tab
// chega à opção marcada, a seta troca de opção e Ctrl+G grava a verba com o novo tipo.
TEST_F(RitmoDigitacaoFolhaTest, TipoDaVerbaEscolhidoNoGrupoPeloTeclado)
{
    platform::ui::ScriptedDialogs dialogos;
    QString codigo, antes;
    QStringList opcoes;
    bool chegou = false;
    ASSERT_TRUE(abrir<janelas::TCadastraVerbas>(u"Cadastro1Click", [&](janelas::TCadastraVerbas *j) {
        auto *grupo = j->findChild<QGroupBox *>(QStringLiteral("RadioGroupTipo"));
        ASSERT_NE(grupo, nullptr);
        EXPECT_EQ(grupo->title(), QStringLiteral(" Tipo "));
        const auto botoes = grupo->findChildren<QRadioButton *>();
        for (QRadioButton *b : botoes)
            opcoes << b->text();
        codigo = programa->dm2().Verbas.field(folha::campos::Codigo_SemAcento).asString();
        antes = programa->dm2().Verbas.field(folha::campos::Provento_Desconto).asString();
        for (int i = 0; i < 40 && !botoes.contains(qobject_cast<QRadioButton *>(QApplication::focusWidget())); ++i)
            pressLikeAPerson(Qt::Key_Tab);
        chegou = botoes.contains(qobject_cast<QRadioButton *>(QApplication::focusWidget()));
        if (!chegou)
            return;
        pressLikeAPerson(antes == u"P" ? Qt::Key_Down : Qt::Key_Up);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
    }));
    EXPECT_EQ(opcoes, (QStringList{QStringLiteral("Provento"), QStringLiteral("Desconto")}));
    ASSERT_TRUE(chegou);
    platform::db::Table &verbas = programa->dm2().Verbas;
    ASSERT_TRUE(verbas.locate(folha::campos::Codigo_SemAcento, {codigo}).value());
    EXPECT_EQ(verbas.field(folha::campos::Provento_Desconto).asString(), antes == u"P" ? QStringLiteral("D") : QStringLiteral("P"))
        << codigo.toStdString() << " " << dialogos.texts().join(u'|').toStdString();
}

// Sefip: a competência deixada pelo Tab vai ao código da Sefip, e em dezembro à caixa
// do 13º salário.
TEST_F(RitmoDigitacaoFolhaTest, TabDaCompetenciaDaSefipVaiAoCodigoOuAo13)
{
    const struct {
        QString digitado;
        const char *destino;  // o nome do objeto que fica com o cursor
    } casos[] = {{QStringLiteral("0326"), "CodRec"}, {QStringLiteral("1226"), "Salario13"}};
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        QString foco;
        bool viu = false;
        esperarModal([&](QDialog *d) {
            if (d->objectName() != QStringLiteral("ExportaSefip"))
                return false;
            viu = true;
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            typing::betweenKeys();
            typeLikeAPerson(c.digitado);  // a janela abre com o cursor na competência
            pressLikeAPerson(Qt::Key_Tab);
            for (QWidget *w = QApplication::focusWidget(); w && w != d; w = w->parentWidget())
                if (!w->objectName().isEmpty() && foco.isEmpty())
                    foco = w->objectName();
            d->QDialog::done(QDialog::Rejected);
            return true;
        });
        programa->principal().acaoDoComando(u"FgtsExportacaoSefipClick")->trigger();
        ASSERT_TRUE(viu);
        EXPECT_EQ(foco, QString::fromLatin1(c.destino)) << c.digitado.toStdString() << " "
                                                         << dialogos.texts().join(u'|').toStdString();
    }
}

} // namespace
