// As cartas trabalhistas e os documentos do escritório pelo menu, como o usuário os
// usa: cada item abre a sua janela, a advertência chega à visualização com os dados
// da empresa e do empregado, a janela dos documentos mostra as fontes atuais, o
// comunicado do salário-família, o quadro de verbas por período e o recibo de
// autônomo e a declaração de opção pelo FGTS chegam à visualização.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "folha/cartas/janelas/tfrmcarta.h"
#include "folha/documentos/janelas/tfrmword.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/listas/janelas/tfrmresumoverbasporperiodo.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace folha;

namespace {

class CartasDocumentosTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        {
            platform::ui::ScriptedDialogs criar;
            criar.press(platform::ui::Button::Yes);
            ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
        }
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                     QStringLiteral("MARIA SOUZA"), QStringLiteral("01"),
                                                     QDate(2009, 3, 10)));
    }
    /// Responde à próxima pergunta da competência pelo teclado: apaga a proposta,
    /// digita `teclas` e Enter. Anota "título|proposta" em `vistas`.
    static void responderCompetencia(const QString &teclas, QStringList *vistas = nullptr)
    {
        whenModalShows<janelas::TFrmInputQueryVorn>([teclas, vistas](janelas::TFrmInputQueryVorn *p) {
            QLineEdit *r = p->EdtResposta();
            if (vistas)
                *vistas << p->windowTitle() + u'|' + r->text();
            QTest::keyClick(r, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(r, Qt::Key_Backspace);
            QTest::keyClicks(r, teclas);
            QTest::keyClick(r, Qt::Key_Return);
        });
    }
};

TEST_F(CartasDocumentosTest, DestinosDasCartasEDosDocumentosTemJanela)
{
    for (const char *destino :
         {"TFrmWord", "TFormAdvertencia", "TFormAvisoPrevio1", "TFormAvisoPrevio2", "TFrmAvisoPrevio3",
          "TFormCartaDemissao", "TFrmReqAbonoPecuniario", "TFrmPreposto", "TFrmCartaAbandonoEmprego",
          "TFrmConvocacaoHomologacaoResc", "TFrmSuspensaoFuncionario", "TContratoExperiencia", "TDadosPontoEletronico", "TFormTermSalFam", "TFrmRcboCtps", "TFrmAutzNmra", "TRelaQuick", "TRelaQuick4",
          "QRComunicaSalFam", "TFrmResumoVerbasPorPeriodo", "QRReciboAuton", "TFormOptaFGTS"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
}

TEST_F(CartasDocumentosTest, AdvertenciaPeloMenuChegaAVisualizacao)
{
    bool abriu = false;
    QStringList texto;
    whenModalShows<janelas::TFrmCarta>([&](janelas::TFrmCarta *janela) {
        abriu = true;
        janela->edit(QStringLiteral("Edit1"))->setText(QStringLiteral("Atraso no dia 04/03"));
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                texto << platform::report::pageTextLines(pagina);
            p->reject();
        });
        janela->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"Advertncia1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    const QString tudo = texto.join(u'\n');
    EXPECT_EQ(tudo.count(QStringLiteral("AVISO DE ADVERTÊNCIA AO EMPREGADO")), 2) << tudo.toStdString();
    EXPECT_EQ(tudo.count(QStringLiteral("MARIA SOUZA")), 2);
    EXPECT_EQ(tudo.count(QStringLiteral("Atraso no dia 04/03")), 2);
    EXPECT_EQ(tudo.count(QStringLiteral("0001 - PADARIA MODELO LTDA")), 2);
}

TEST_F(CartasDocumentosTest, ProvisaoPeloMenuChegaAVisualizacao)
{
    QStringList texto;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
        for (const auto &pagina : p->documento().pages)
            texto << platform::report::pageTextLines(pagina);
        p->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    responderCompetencia(QStringLiteral("0710"));
    programa->principal().acaoDoComando(u"RelatrioparaContabMensaldaProvisode13Frias1Click")->trigger();
    const QString tudo = texto.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("RELATÓRIO PARA CONTABILIZAÇÃO MENSAL DA PROVISÃO DE 13º SALÁRIO E FÉRIAS")))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("MARIA SOUZA")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("TOTAIS:")));
}

TEST_F(CartasDocumentosTest, DocumentosDoEscritorioMostramAsFontesAtuais)
{
    bool abriu = false;
    QStringList rotulos;
    whenModalShows<janelas::TFrmWord>([&](janelas::TFrmWord *janela) {
        abriu = true;
        for (QLabel *l : janela->findChildren<QLabel *>())
            rotulos << l->text();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"AbrirFormulrioDocumentodoMicrosoftWord1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("PADARIA MODELO LTDA"))) << rotulos.join(u'|').toStdString();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("MARIA SOUZA"))) << rotulos.join(u'|').toStdString();
}

// O documento escolhido no diálogo pelo caminho digitado na forma do escritório: o
// diálogo não o procura dentro da pasta mostrada, e a caixa mostra o caminho digitado.
TEST_F(CartasDocumentosTest, DocumentoDigitadoNaFormaDoEscritorioNoDialogo)
{
    const QString pasta = platform::settings::Paths::nativePath(u"C:\\Modelos").valueOr(QString());
    ASSERT_TRUE(QDir().mkpath(pasta));
    QFile modelo(QDir(pasta).filePath(QStringLiteral("carta.docx")));
    ASSERT_TRUE(modelo.open(QIODevice::WriteOnly));
    modelo.close();
    QString mostrado;
    bool dialogoAberto = false;
    whenModalShows<janelas::TFrmWord>([&](janelas::TFrmWord *janela) {
        whenModalShows<QFileDialog>([&](QFileDialog *d) {
            dialogoAberto = true;
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([d] {
                return QApplication::focusWidget() && QApplication::focusWidget()->window() == d;
            }));
            for (const QChar c : QStringLiteral("C:\\Modelos\\carta.docx")) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QCoreApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            if (d->isVisible())
                d->reject();  // o diálogo recusou o caminho
        });
        auto *botao = janela->findChild<QPushButton *>(QStringLiteral("BttnSelecionarDocumento"));
        EXPECT_NE(botao, nullptr);
        if (botao)
            QTest::mouseClick(botao, Qt::LeftButton);
        mostrado = janela->findChild<QLineEdit *>(QStringLiteral("EdtDocumento"))->text();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"AbrirFormulrioDocumentodoMicrosoftWord1Click")->trigger();
    EXPECT_TRUE(dialogoAberto);
    EXPECT_EQ(mostrado, QStringLiteral("C:\\Modelos\\carta.docx"));
}

TEST_F(CartasDocumentosTest, ComunicadoDoSalarioFamiliaPeloMenu)
{
    folha::testes::GravarRegistro(sessao, programa->pastas().dados, QStringLiteral("DEPEN.DB"),
                                  {{QString(folha::campos::Codigo_da_empresa_SemAcento), QStringLiteral("0001")},
                                   {QString(folha::campos::Codigo_do_funcionario_SemAcento), QStringLiteral("0007")},
                                   {QString(folha::campos::Nome), QStringLiteral("PEDRO SOUZA")},
                                   {QString(folha::campos::Cota_SF), QVariant(true)},
                                   {QString(folha::campos::Situacao), QVariant(true)},
                                   {QString(folha::campos::Data_de_Nascimento), QVariant(QDate(1996, 7, 10))}});
    QStringList texto;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
        for (const auto &pagina : p->documento().pages)
            texto << platform::report::pageTextLines(pagina);
        p->reject();
    });
    {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);
        responderCompetencia(QStringLiteral("0710"));
        programa->principal().acaoDoComando(u"SalrioFamliaComunicaodeTrmino1Click")->trigger();
        const QString tudo = texto.join(u'\n');
        EXPECT_TRUE(tudo.contains(QStringLiteral("COMUNICADO DE EXPIRAÇÃO DO DIREITO À PERCEPÇÃO DO SALÁRIO FAMÍLIA")))
            << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(tudo.contains(QStringLiteral("PEDRO SOUZA")));
        EXPECT_TRUE(tudo.contains(QStringLiteral("MARIA SOUZA")));
        EXPECT_TRUE(tudo.contains(QStringLiteral("PADARIA MODELO LTDA")));
    }
    {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);
        responderCompetencia(QStringLiteral("0810"));
        programa->principal().acaoDoComando(u"SalrioFamliaComunicaodeTrmino1Click")->trigger();
        EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Nenhum comunicado a ser impresso neste mês.")))
            << dialogos.texts().join(u'|').toStdString();
    }
}

TEST_F(CartasDocumentosTest, ResumoDeVerbasPorPeriodoPeloMenu)
{
    const QString pasta = QDir(programa->pastas().dados).filePath(QStringLiteral("0001"));
    const QString mensal = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), QStringLiteral("0001"));
    folha::testes::GravarRegistro(sessao, pasta, mensal,
                                  {{QString(folha::campos::Competencia_SemAcento), QStringLiteral("02/10")},
                                   {QString(folha::campos::Codigo_do_funcionario_SemAcento), QStringLiteral("0007")},
                                   {QString(folha::campos::Codigo_da_verba_SemAcento), QStringLiteral("001")},
                                   {QString(folha::campos::Descricao_da_verba), QStringLiteral("SALARIO")},
                                   {QString(folha::campos::Valor), QVariant(1500.0)}});
    bool abriu = false;
    QStringList texto;
    whenModalShows<janelas::TFrmResumoVerbasPorPeriodo>([&](janelas::TFrmResumoVerbasPorPeriodo *janela) {
        abriu = true;
        janela->EditCompInicial()->setText(QStringLiteral("01/10"));
        janela->EditCompFinal()->setText(QStringLiteral("12/10"));
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                texto << platform::report::pageTextLines(pagina);
            p->reject();
        });
        janela->BotaoImprimir()->click();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"ResumodeVerbasporPerodo1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    const QString tudo = texto.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("RESUMO DE VERBAS POR PERÍODO"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("0007 - MARIA SOUZA")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("001-SALARIO (FOLHA)")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("1500,00")));
}

TEST_F(CartasDocumentosTest, ReciboDeAutonomoPeloMenu)
{
    folha::testes::GravarRegistro(sessao, programa->pastas().dados, QStringLiteral("FolhServ.DB"),
                                  {{QString(folha::campos::Codigo_da_empresa_SemAcento), QStringLiteral("0001")},
                                   {QString(folha::campos::Data), QVariant(QDate(2010, 3, 10))},
                                   {QString(folha::campos::Competencia_SemAcento), QStringLiteral("03/10")},
                                   {QString(folha::campos::CPF), QStringLiteral("111")},
                                   {QString(folha::campos::Nome), QStringLiteral("JOSE PINTOR")},
                                   {QString(folha::campos::Servicos), QVariant(800.0)},
                                   {QString(folha::campos::Liquido_a_receber), QVariant(712.0)}});
    QStringList texto;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
        for (const auto &pagina : p->documento().pages)
            texto << platform::report::pageTextLines(pagina);
        p->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    responderCompetencia(QStringLiteral("0310"));
    programa->principal().acaoDoComando(u"RecibodePagamentodeAutonmoRPA1Click")->trigger();
    const QString tudo = texto.join(u'\n');
    EXPECT_EQ(tudo.count(QStringLiteral("RECIBO DE PAGAMENTO DE")), 2) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(tudo.count(QStringLiteral("JOSE PINTOR")), 4);
    EXPECT_TRUE(tudo.contains(QStringLiteral("Recebí de PADARIA MODELO LTDA")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("712,00")));
}

// Os relatórios da provisão, o comunicado do salário-família e os recibos de autônomo
// perguntam pela pergunta da competência da janela principal: parte da competência
// atual, "0410" ganha a barra e a resposta passa a ser a competência atual.
TEST_F(CartasDocumentosTest, RelatoriosPerguntamACompetenciaDaJanelaPrincipal)
{
    struct Caso {
        const char16_t *comando;
        const char *titulo;
    };
    const Caso casos[] = {
        {u"RelatrioparaContabMensaldaProvisode13Frias1Click", "Competência"},
        {u"SalrioFamliaComunicaodeTrmino1Click", "Competência"},
        {u"RecibodePagamentodeAutonmoRPA1Click", "Competência - RPA"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.comando).toStdString());
        programa->estado().CompetenciaAtual = QStringLiteral("05/10");
        whenModalShows<comum::JanelaPrevia>([](comum::JanelaPrevia *p) { p->reject(); });
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);  // a confirmação do salário-família
        QStringList vistas;
        responderCompetencia(QStringLiteral("0410"), &vistas);
        programa->principal().acaoDoComando(caso.comando)->trigger();
        EXPECT_EQ(vistas, QStringList{QString::fromUtf8(caso.titulo) + QStringLiteral("|05/10")})
            << dialogos.texts().join(u'|').toStdString();
        EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("04/10"));
    }
}

TEST_F(CartasDocumentosTest, OpcaoFgtsPeloMenuParaOEmpregadoEscolhido)
{
    bool pesquisou = false;
    QStringList texto;
    whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
        pesquisou = true;
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                texto << platform::report::pageTextLines(pagina);
            p->reject();
        });
        pesquisa->accept();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"TermodeOpoFGTS1Click")->trigger();
    ASSERT_TRUE(pesquisou) << dialogos.texts().join(u'|').toStdString();
    const QString tudo = texto.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("Declaração de Opção para Fundo de Garantia do Tempo de Serviço")))
        << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("MARIA SOUZA")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("PADARIA MODELO LTDA")));
}

// A pesquisa de empregado abre com "&Ok" em foco; Shift+Tab leva do "&Ok" à caixa do
// nome passando pela grade sem mudar o empregado, e "jo" posiciona no primeiro JO...
TEST_F(CartasDocumentosTest, PesquisaDeEmpregadoPosicionaPeloNomeDigitado)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0009"),
                                                 QStringLiteral("JOSE LIMA"), QStringLiteral("01"), QDate(2012, 5, 2)));
    bool pesquisou = false;
    QString focoInicial, focoNoNome, empregadoDepoisDoTab;
    QStringList texto;
    whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
        pesquisou = true;
        if (!windowtest::waitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == pesquisa; },
                                 "the search to take the keyboard"))
            return;
        if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget()))
            focoInicial = b->text();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        empregadoDepoisDoTab = programa->dm2().Func.field(folha::campos::Nome).asString().trimmed();
        auto *caixa = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (caixa) {
            focoNoNome = caixa->toolTip();
            QTest::keyClicks(caixa, QStringLiteral("jo"));
        }
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                texto << platform::report::pageTextLines(pagina);
            p->reject();
        });
        pesquisa->accept();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"TermodeOpoFGTS1Click")->trigger();
    ASSERT_TRUE(pesquisou) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(focoInicial, QStringLiteral("&Ok"));
    EXPECT_EQ(empregadoDepoisDoTab, QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(focoNoNome, QStringLiteral("Digite a razão social da empresa para pesquisa"));
    EXPECT_TRUE(texto.join(u'\n').contains(QStringLiteral("JOSE LIMA"))) << texto.join(u'\n').toStdString();
}

} // namespace
