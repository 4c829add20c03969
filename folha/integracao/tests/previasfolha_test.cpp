// A visualização dos relatórios da folha pelos itens do menu, como o escritório a
// usa: com a exportação de imagens ligada na empresa, cada relatório grava as
// cópias das suas páginas na subpasta do seu nome, e o email sai pela conta que
// as preferências gravaram.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/fechamento/janelas/fechames.h"
#include "folha/guias/janelas/janelasguias.h"
#include "folha/holerites/janelas/janelaholerites.h"
#include "folha/pagamentos/janelas/janelaspagamentos.h"
#include "folha/shell/estadofolha.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/table.h"
#include "platform/mail/tests/testsmtpserver.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace folha;
namespace cf = folha::campos;

namespace {

using ValoresMenu = std::initializer_list<std::pair<QString, QVariant>>;

// Drives the payroll program through its menu and checks what the report previews leave behind.
// SetUp registers one company, with its export code and March 2024 payroll rows; visualizar then
// triggers a menu action while a timer works the modal windows it opens, and imagensDo reads the
// image folder afterwards. The tests check the page images, the company's export switch, the
// number of receipt copies, the remembered period and the sender of the e-mail. SetUp must finish
// first, because the tests rely on the image folder and the current period it sets.
class PreviasFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        // The program is set up with June 2024 while the payroll data is for March, so a result
        // carrying March must come from the period and not from that date. ASSERT_NO_FATAL_FAILURE
        // is needed because a fatal failure inside a helper returns from the helper alone and
        // SetUp would otherwise carry on.
        ASSERT_NO_FATAL_FAILURE(montar(QDate(2024, 6, 1)));
        // A empresa exporta as imagens para o portal com o código 77.
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA SOL LTDA"),
                                                           {{cf::CGC_MF, QStringLiteral("12345678000195")},
                                                            {cf::CodigoGps, QStringLiteral("2100")},
                                                            {cf::Municipio, QStringLiteral("SANTOS")},
                                                            {cf::ExptImgRedoZazo, QStringLiteral("S")},
                                                            {cf::CodgEmprRedoZazo, QStringLiteral("77")}}));
        // Both boxes stay ticked so the commands work on this company and period; the provision
        // test unticks the period box before it expects the period question.
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
        programa->estado().CompetenciaAtual = QStringLiteral("03/24");
        // The Windows-style path is mapped to a native one. The result is checked before it is
        // dereferenced, and the folder is created before any report runs.
        auto base = platform::settings::Paths::nativePath(u"C:\\Vorn\\VornFTP\\Imagens");
        ASSERT_TRUE(base.ok());
        ASSERT_TRUE(QDir().mkpath(*base));
        imagens = *base;

        const QString dados = programa->pastas().dados;
        const QString pasta = QDir(dados).filePath(QStringLiteral("0001"));
        // Uma empregada (também doméstica, para a GPS dos domésticos) e a folha de março.
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(
            QStringLiteral("0001"), QStringLiteral("0007"), QStringLiteral("ANA SOUZA"), QStringLiteral("01"),
            QDate(2020, 1, 2), [](platform::db::Table &f) {
                f.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
                f.field(cf::Tipo_FGTS).setAsString(QStringLiteral("06"));
                f.field(cf::PIS_PASEP).setAsString(QStringLiteral("12345678901"));
            }));
        // Three rows for the same employee and period that differ in nothing but the code;
        // description, type and the value 1500 are shared.
        const QString paga = *common::tabelas::NomeArquivoEmpresa(u"Paga", u"0001");
        for (const char *verba : {"0001", "9997", "9999"})
            gravar(pasta, paga,
                   {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                    {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                    {cf::Descricao_da_verba, QStringLiteral("SALARIO MENSAL")},
                    {cf::Provento_Desconto, QStringLiteral("P")},
                    {cf::Valor, 1500.0}});
        // The closing row agrees with the payroll rows: a base of 1500 and a contribution of
        // 112.5, which is 7.5% of it.
        gravar(pasta, *common::tabelas::NomeArquivoEmpresa(u"Fech", u"0001"),
               {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
                {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                {cf::BC_RAIS, 1500.0},
                {cf::Valor_INSS, 112.5}});
        // O adiantamento de março da empregada (a folha de adiantamento vazia não se imprime).
        gravar(pasta, *common::tabelas::NomeArquivoEmpresa(u"PagN", u"0001"),
               {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
                {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                {cf::Nome, QStringLiteral("ANA SOUZA")},
                {cf::Valor, 600.0}});
        gravar(pasta, *common::tabelas::NomeArquivoEmpresa(u"PSAC", u"0001"),
               {{cf::Data, QDate(2024, 3, 31)},
                {cf::Competencia_SemAcento, QStringLiteral("03/24")},
                {cf::Segurados, 300.0},
                {cf::Total_liquido, 300.0}});
        // O pró-labore de um sócio e o serviço de um autônomo em março.
        const auto sistema = [this](platform::db::Table &modelo, ValoresMenu valores) {
            folha::testes::GravarRegistro(sessao, modelo.databaseName(), modelo.tableName(), valores);
        };
        // Net amounts are 89% of gross in both rows: 3000 less 330 gives 2670 here, and 800 less
        // 88 gives 712 below.
        sistema(programa->dm2().ProLabore, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                            {cf::Competencia_SemAcento, QStringLiteral("03/24")},
                                            {cf::Data, QDate(2024, 3, 1)},
                                            {cf::Nome, QStringLiteral("CARLOS SOCIO")},
                                            {cf::Valor_Bruto, 3000.0},
                                            {cf::Liquido_a_receber, 2670.0}});
        sistema(programa->dm2().ServAuton, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                            {cf::Competencia_SemAcento, QStringLiteral("03/24")},
                                            {cf::Data, QDate(2024, 3, 1)},
                                            {cf::Nome, QStringLiteral("JOSE PINTOR")},
                                            {cf::Servicos, 800.0},
                                            {cf::Liquido_a_receber, 712.0}});
    }
    // For tables kept in a company's own folder; the caller supplies both the folder and the
    // company-specific file name.
    void gravar(const QString &pasta, const QString &nome, ValoresMenu valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    /// Dispara o item e conduz as janelas que abrem: os seletores são confirmados, a
    /// janela do relatório passa por `conduzir` (que pede a impressão na tela) e a
    /// visualização é fechada pelo usuário. Devolve os títulos das visualizações.
    QStringList visualizar(const char16_t *comando, std::function<void(QDialog *)> conduzir = {})
    {
        // The polling closure holds this list by reference. That is sound because fim is set
        // before the function returns, and a late timer tests fim before it touches the list.
        QStringList previas;
        // Remembers which dialogs were already handled, since the timer sees the same open window
        // again at later looks.
        auto conduzidas = std::make_shared<std::set<QDialog *>>();
        auto fim = std::make_shared<bool>(false);
        auto relogio = std::make_shared<QElapsedTimer>();
        relogio->start();
        // The function is held by a shared pointer that it also captures, so that it can schedule
        // itself again.
        auto espera = std::make_shared<std::function<void()>>();
        *espera = [&previas, conduzir, conduzidas, fim, relogio, espera] {
            // Polling ends when the command has returned or the wait limit has passed. Clearing
            // espera breaks the cycle of the closure owning itself; the closure now running is a
            // copy, so it isn't destroyed under its own feet.
            if (*fim || relogio->elapsed() > windowtest::waitLimitMs()) {
                *espera = nullptr;
                return;
            }
            // A próxima olhada fica marcada antes: a condução abre janelas modais.
            QTimer::singleShot(10, [e = *espera] {
                if (e)
                    e();
            });
            // With no modal window, or one that is not a QDialog, the cast gives null and this
            // look does nothing; the next one is already scheduled.
            auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!janela || !janela->isVisible())
                return;
            // The order of the branches matters: selectors and previews must be recognised before
            // the general case, which would cancel them.
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
                janela->accept();
            } else if (auto *previa = qobject_cast<comum::JanelaPrevia *>(janela)) {
                // The title is recorded before closing, so the size of the returned list is the
                // number of previews seen.
                previas << previa->windowTitle();
                previa->reject();
            } else if (conduzidas->insert(janela).second) {
                if (conduzir)
                    conduzir(janela);
                // Runs even when an ASSERT inside conduzir fails, because that leaves just the
                // callback. Without it the window would stay open and trigger would not return.
                janela->reject();
            }
        };
        // Queued before trigger, which blocks while a modal window is open; the timers then fire
        // inside that window's event loop.
        QTimer::singleShot(0, [e = *espera] { e(); });
        QAction *acao = programa->principal().acaoDoComando(comando);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void.
        EXPECT_NE(acao, nullptr) << QString::fromUtf16(comando).toStdString();
        if (acao)
            acao->trigger();
        *fim = true;
        return previas;
    }

    /// As imagens gravadas na subpasta `tipo` da empresa no portal.
    QStringList imagensDo(const QString &tipo) const
    {
        // The 77 is the export code given to the company in SetUp. QDir sorts by name by default,
        // so the first entry is the lowest page number, and a missing folder yields an empty list.
        return QDir(imagens + QStringLiteral("/77/") + tipo).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    }

    // Root of the exported images, without the company code; filled in by SetUp.
    QString imagens;
};

// The rows run in turn against one program, so the folders add up and the last check can count
// them all.
TEST_F(PreviasFolhaTest, CadaRelatorioGravaAsImagensNaSuaPasta)
{
    // A janela da impressão da folha: a folha (1 mensal, 2 e 3 as parcelas do 13º) e o
    // relatório (4 a folha, 5 o resumo), visualizados na tela em março.
    const auto imprimirFolha = [](int folha, int relatorio) {
        // The two numbers are captured by value because the returned callback outlives this call.
        // For example, (3, 5) picks the second instalment and the summary, expected in
        // ResumoFolha13b.
        return [folha, relatorio](QDialog *d) {
            auto *j = qobject_cast<janelas::TFechaMes *>(d);
            ASSERT_NE(j, nullptr);
            j->RadioButton(folha)->click();
            j->RadioButton(relatorio)->click();
            j->Edit1()->setText(QStringLiteral("03/24"));
            j->VisualizacaoNaTela()->setChecked(true);
            j->BttnImprimir()->click();
        };
    };
    struct Caso {
        const char16_t *comando;
        QString tipo;
        // When left empty, a window that is neither a selector nor a preview is simply cancelled.
        std::function<void(QDialog *)> conduzir;
    };
    const std::vector<Caso> casos = {
        {u"Hollerithdoms1Click", QStringLiteral("Hollerith"),
         [](QDialog *d) {
             auto *j = qobject_cast<janelas::TFechaHollerith *>(d);
             ASSERT_NE(j, nullptr);
             j->Edit1()->setText(QStringLiteral("03/24"));
             // These options are set explicitly so that the case does not depend on the values the
             // window opened with.
             j->CkBxModoDOS()->setChecked(false);
             j->PreImpresso()->setChecked(false);
             j->VisualizacaoNaTela()->setChecked(true);
             j->BttnImprimirClick();
         }},
        {u"Empresa1Click", QStringLiteral("GPSEmpr"),
         [](QDialog *d) {
             // The command passes through two windows and visualizar calls this once for each, so
             // the type decides the step: first the period form, then the editor whose button
             // leads to the preview.
             if (auto *j = qobject_cast<janelas::TFechaGPS *>(d)) {
                 j->Edit1()->setText(QStringLiteral("03/24"));
                 j->Subsequentes()->setChecked(false);
                 j->BitBtn1()->click();
             } else if (auto *editor = qobject_cast<janelas::TGPSImprimida *>(d)) {
                 editor->Button1()->click();
             }
         }},
        {u"RelaoBancria1Click", QStringLiteral("RelaBanc"),
         [](QDialog *d) {
             auto *j = qobject_cast<janelas::TFrmRelBanc *>(d);
             ASSERT_NE(j, nullptr);
             j->Edit1()->setText(QStringLiteral("03/24"));
             j->BttnImprimirClick();
         }},
        {u"RecibodePagamentodeAutonmoRPA1Click", QStringLiteral("ReciboAuton"), {}},
        {u"Adiantamentomensal1Click", QStringLiteral("FolhaAdiant"), {}},
        {u"ProLabore1Click", QStringLiteral("FolhaProLabore"), {}},
        {u"Autonmos2Click", QStringLiteral("FolhaAuton"), {}},
        {u"RecibodeProLabore1Click", QStringLiteral("ReciboProLabore"), {}},
        {u"GPSEmpregadosDomsticos1Click", QStringLiteral("GPSDomest"),
         [](QDialog *d) {
             // A window of another type is left untouched here and then cancelled by visualizar.
             if (auto *editor = qobject_cast<janelas::TGPSImprimida *>(d))
                 editor->Button1()->click();
         }},
        // A folha e o resumo da impressão da folha, que fecham o mês antes.
        {u"PagamentoMensal1Click", QStringLiteral("FolhaPgto"), imprimirFolha(1, 4)},
        {u"PagamentoMensal1Click", QStringLiteral("ResumoFolha"), imprimirFolha(1, 5)},
        {u"PagamentoMensal1Click", QStringLiteral("FolhaPgto13a"), imprimirFolha(2, 4)},
        {u"PagamentoMensal1Click", QStringLiteral("ResumoFolha13b"), imprimirFolha(3, 5)},
        {u"QuadrodeHorrios1Click", QStringLiteral("QuadroHorario"), {}},
        {u"QuadrodeHorriosdeMenores1Click", QStringLiteral("QuadroHorarioMenor18"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.comando).toStdString());
        platform::ui::ScriptedDialogs dialogos;
        // Spare answers for the questions a command may ask; for the pro-labore receipt, 1 means a
        // single copy.
        for (int i = 0; i < 4; ++i)
            dialogos.type(QStringLiteral("1"));
        const QStringList previas = visualizar(c.comando, c.conduzir);
        // Zero would mean the command stopped early, two that it printed twice; the dialog texts
        // help to tell why.
        EXPECT_EQ(previas.size(), 1) << dialogos.texts().join(u'|').toStdString();
        const QStringList gravadas = imagensDo(c.tipo);
        EXPECT_FALSE(gravadas.isEmpty()) << c.tipo.toStdString() << " | " << dialogos.texts().join(u'|').toStdString();
        // Period 03/24 becomes 03-2024, followed by the page number padded to five digits. The
        // guard avoids calling first on an empty list.
        if (!gravadas.isEmpty())
            EXPECT_EQ(gravadas.first(), QStringLiteral("03-2024-00001.jpg")) << c.tipo.toStdString();
        // Terminada a visualização, a marca fica limpa para o próximo relatório.
        EXPECT_TRUE(programa->estado().TipoRltrJpg.isEmpty());
    }
    // Cada relatório só na sua subpasta, nenhuma a mais.
    const QStringList antes = QDir(imagens + QStringLiteral("/77")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Works because the expected folder names are all different, even where rows share a menu
    // command: 15 rows, 15 folders. A new row must bring its own folder name.
    EXPECT_EQ(antes.size(), static_cast<qsizetype>(casos.size()));
}

// Com a exportação desligada na empresa, a mesma visualização não grava imagens.
TEST_F(PreviasFolhaTest, EmpresaSemExportacaoNaoGravaImagens)
{
    // Edits the current record without searching, as SetUp registers a single company. The code 77
    // stays, so the folder checked is the one the images would have gone to.
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(cf::ExptImgRedoZazo).setAsString(QStringLiteral("N"));
    ASSERT_TRUE(empresas.post().ok());
    platform::ui::ScriptedDialogs dialogos;
    // The preview must still appear; otherwise an empty folder would prove nothing.
    EXPECT_EQ(visualizar(u"RecibodePagamentodeAutonmoRPA1Click").size(), 1);
    EXPECT_TRUE(imagensDo(QStringLiteral("ReciboAuton")).isEmpty());
}

// As vias do recibo de pró-labore pela resposta à pergunta das cópias: acima de 2 são
// duas, abaixo de 1 é uma; uma resposta que não é número encerra o comando com o erro
// da conversão, sem visualização.
TEST_F(PreviasFolhaTest, ViasDoReciboDeProLaborePelaResposta)
{
    // The count is limited to between 1 and 2, so 3 gives 2 and -1 gives 1. Zero stands for no
    // preview at all.
    const struct {
        const char *resposta;
        qsizetype vias;
    } casos[] = {{"2", 2}, {"3", 2}, {"1", 1}, {"0", 1}, {"-1", 1}, {"abc", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta);
        platform::ui::ScriptedDialogs dialogos;
        dialogos.type(QString::fromLatin1(c.resposta));
        // Stays at zero if no preview opens, which is what the "abc" row expects.
        qsizetype recibos = 0;
        const QString vista = janelaDoComando(u"RecibodeProLabore1Click", [&recibos](QDialog *janela) {
            // Copies are counted by how often the receipt heading occurs in the exported text,
            // read while the preview is still open.
            if (auto *previa = qobject_cast<comum::JanelaPrevia *>(janela))
                recibos = platform::report::exportText(previa->documento()).count(QStringLiteral("RECIBO DE Pro-Labore"));
        });
        EXPECT_EQ(recibos, c.vias) << vista.toStdString() << " | " << dialogos.texts().join(u'|').toStdString();
        if (c.vias == 0) {
            EXPECT_TRUE(vista.isEmpty()) << vista.toStdString();
            EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("'abc' não é um número inteiro válido.")))
                << dialogos.texts().join(u'|').toStdString();
        }
    }
}

// A competência respondida na pergunta do relatório da provisão passa a ser a atual.
TEST_F(PreviasFolhaTest, CompetenciaDaProvisaoFicaComoAtual)
{
    // With the period no longer fixed, the command asks for it instead of taking 03/24.
    programa->principal().CkBxFixarCompetencia()->setChecked(false);
    platform::ui::ScriptedDialogs dialogos;
    // Armed before visualizar, whose polling cancels a dialog it has no instructions for.
    whenModalShows<janelas::TFrmInputQueryVorn>([](janelas::TFrmInputQueryVorn *p) {
        p->EdtResposta()->setText(QStringLiteral("02/24"));
        QTest::keyClick(p->EdtResposta(), Qt::Key_Return);
    });
    EXPECT_EQ(visualizar(u"RelatrioparaContabMensaldaProvisode13Frias1Click").size(), 1)
        << dialogos.texts().join(u'|').toStdString();
    // The answer differs from the 03/24 left by SetUp, so the check cannot pass on the old value.
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("02/24"));
}

// "Enviar por e-mail" na visualização usa a conta que as preferências da folha gravaram.
TEST_F(PreviasFolhaTest, EmailDaVisualizacaoSaiPelaContaDasPreferencias)
{
    platform::mail::fixtures::TestSmtpServer::Options o;
    o.mode = platform::mail::fixtures::TestSmtpServer::Mode::Plain;
    // Must exist before the preferences are written, because its port goes into them.
    platform::mail::fixtures::TestSmtpServer servidor(o);
    platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                 QString::fromUtf16(shell::kChaveConfiguracao));
    // These are the stored preferences, written before the command runs; NENHUMA matches the
    // server's plain mode.
    for (const auto &[chave, valor] :
         {std::pair{u"CfgEmailEdrc", QStringLiteral("dp@escritorio.com.br")},
          std::pair{u"CfgEmailSmtp", QStringLiteral("127.0.0.1")},
          std::pair{u"CfgEmailSeguranca", QStringLiteral("NENHUMA")},
          std::pair{u"CfgEmailPorta", QString::number(servidor.port())}})
        ASSERT_TRUE(configuracao.writeString(u"Outros1", QStringView(chave), valor).ok());

    // Two flags keep apart a send that never finished and one that finished with failure. The
    // callback may hold them by reference because trigger returns after the preview closes.
    bool enviado = false, concluiu = false;
    platform::ui::ScriptedDialogs dialogos;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
        // Created before the click so that a signal emitted during the click is not lost.
        QSignalSpy concluido(previa, &comum::JanelaPrevia::emailConcluido);
        previa->findChild<QLineEdit *>(QStringLiteral("EdtEmail"))->setText(QStringLiteral("cliente@padaria.com.br"));
        previa->findChild<QPushButton *>(QStringLiteral("BttnEnviarEmail"))->click();
        // wait reacts to new emissions alone, so a signal that has already arrived must be looked
        // for first; otherwise the test would sit out the 20 seconds and fail.
        concluiu = !concluido.isEmpty() || concluido.wait(20000);
        if (concluiu)
            enviado = concluido.first().first().toBool();
        // Closes the preview whatever the outcome, so that trigger can return.
        previa->reject();
    });
    // Triggered directly and not through visualizar, which would close the preview as soon as it
    // saw it.
    programa->principal().acaoDoComando(u"RecibodePagamentodeAutonmoRPA1Click")->trigger();
    ASSERT_TRUE(concluiu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(enviado) << dialogos.texts().join(u'|').toStdString();
    // The sender is compared in its SMTP form, with angle brackets, and must be the stored
    // account's address, not the recipient typed in the preview.
    EXPECT_EQ(servidor.record().mailFrom, QByteArray("<dp@escritorio.com.br>"));
}

} // namespace
