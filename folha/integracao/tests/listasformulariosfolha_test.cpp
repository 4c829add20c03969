// As listas de empregados, o cadastro de funcionários, o DCT do PIS, o recibo de
// autônomo em lote e a relação de admitidos e demitidos do CAGED abertos pelos
// seus itens de menu numa empresa pequena: cada um chega à visualização (ou à
// impressora) com o texto esperado, e nenhum diz que a janela não está disponível.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/caged/janelas/janelacaged.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/listas/janelas/janelaslistas.h"
#include "folha/listas/janelas/tfrmpis.h"
#include "folha/relatorios/tabelalistas.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

// Runs menu commands that block inside modal windows and checks the text each one previews. A
// command is triggered from the test body while a chain of short timers, running in the event
// loops of those windows, looks at the window on top and answers it. Selectors are accepted, a
// preview has its text copied and is closed, and other windows go to a reaction supplied by the
// test. Timers and test share one state object, so a timer still pending after the command finds
// valid data. Page text has its runs of spaces collapsed, which is why expected rows separate
// columns with a single space.
QString textoDocumento(const platform::report::Document &doc)
{
    QStringList l;
    for (const auto &p : doc.pages)
        for (const QString &s : platform::report::pageTextLines(p))
            l << s.simplified();
    return l.join(u'\n');
}

/// O que as olhadas às janelas modais de um comando guardam; vive enquanto houver
/// olhada marcada, e as que sobram depois do comando não fazem nada.
struct EstadoOlhadas {
    QStringList previas;
    // Windows already handed to `reagir`. The pointers are only compared, not dereferenced, so an
    // entry may outlast its window.
    QList<QDialog *> tratadas;
    QElapsedTimer relogio;  // desde o comando: as olhadas param no limite de espera
    bool fim = false;
    // Returns false for a window it does not recognise, which is then offered again on the next
    // look. When empty, windows other than selectors and previews are left open.
    std::function<bool(QDialog *)> reagir;
};

/// Os seletores são confirmados, a visualização tem o texto guardado e é fechada; as
/// outras janelas passam por `reagir`, que devolve true quando a janela foi tratada.
void olharJanelas(const std::shared_ptr<EstadoOlhadas> &estado)
{
    // A timer left over from a finished command ends here before booking another, so the chain
    // dies and its shared state is released.
    if (estado->fim)
        return;
    // A próxima olhada fica marcada antes: a reação pode abrir outra janela modal.
    if (estado->relogio.elapsed() < windowtest::waitLimitMs())
        QTimer::singleShot(10, [estado] { olharJanelas(estado); });
    // With no modal window, or one that is not a dialog, the cast gives null and every branch
    // below is skipped until the next look.
    auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (janela && (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                   || qobject_cast<janelas::TPesquisaFuncionario *>(janela))) {
        janela->accept();
    } else if (auto *previa = qobject_cast<comum::JanelaPrevia *>(janela)) {
        // The text is taken before the window closes, because the document is obtained through the
        // window.
        estado->previas << textoDocumento(previa->documento());
        previa->reject();
    } else if (janela && janela->isVisible() && !estado->tratadas.contains(janela) && estado->reagir) {
        // Marked before the reaction runs: a reaction may click a button that opens another modal
        // window, and looks keep firing inside that nested loop. Without the mark, the same window
        // could get a second reaction while the first is still in progress.
        estado->tratadas.append(janela);
        if (!estado->reagir(janela))
            estado->tratadas.removeAll(janela);
    }
}

class ListasFormulariosFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself before using `programa`.
        if (HasFatalFailure())
            return;
        // The address and registration number reappear in the DCT test, as "RUA DAS FLORES, 100 -
        // SANTOS/SP" and "12.345.678/0001-95".
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                                 {{cf::CGC_MF, QStringLiteral("12345678000195")},
                                                  {cf::TipodeInscricaoResp, QStringLiteral("1")},
                                                  {cf::Endereco, QStringLiteral("RUA DAS FLORES")},
                                                  {cf::Numero, QStringLiteral("100")},
                                                  {cf::Municipio, QStringLiteral("SANTOS")},
                                                  {cf::UF, QStringLiteral("SP")}}));
        // The company's tables must exist before the data module is pointed at them and the
        // employees are entered.
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
        ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0001")).ok());
        // One active employee serves all the date lists: the contract ends on 07/06/2010, the
        // notice on 30/06/2008 and the birthday is 20/06, so each June reference finds her.
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(
            QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), QStringLiteral("01"),
            QDate(2009, 3, 10), [](platform::db::Table &f) {
                f.field(cf::Salario_Base).setValue(1500.0);
                f.field(cf::Cargo).setAsString(QStringLiteral("PADEIRA"));
                f.field(cf::Data_de_nascimento).setValue(QDate(1985, 6, 20));
                f.field(cf::Fim_de_contrato_a_prazo).setValue(QDate(2010, 6, 7));
                f.field(cf::Data_final_Aviso_Previo).setValue(QDate(2008, 6, 30));
                f.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
                f.field(cf::NomeMae).setAsString(QStringLiteral("JOANA SOUZA"));
            }));
        // Dismissed on 15/06/2010, within the current competência, so he is the CAGED row for
        // 06/10 and must stay out of the lists of active employees.
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0002"),
                                                     QStringLiteral("JOAO DEMITIDO"), QStringLiteral("02"),
                                                     QDate(2008, 1, 2), [](platform::db::Table &f) {
                                                         f.field(cf::Salario_Base).setValue(1200.0);
                                                         f.field(cf::Data_de_demissao).setValue(QDate(2010, 6, 15));
                                                     }));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
        programa->estado().CompetenciaAtual = QStringLiteral("06/10");
    }

    /// Dispara o item e responde às janelas modais que ele abre (olharJanelas).
    QStringList previasDoComando(const char16_t *comando, std::function<bool(QDialog *)> reagir = {})
    {
        // Shared ownership is needed because a booked look can outlive this call; a local object
        // would leave that timer with a dangling reference.
        auto estado = std::make_shared<EstadoOlhadas>();
        estado->relogio.start();
        estado->reagir = std::move(reagir);
        // Booked before the trigger, which does not return while a modal window is open; the look
        // runs in that window's own event loop.
        QTimer::singleShot(0, [estado] { olharJanelas(estado); });
        QAction *acao = programa->principal().acaoDoComando(comando);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; the null case is skipped just below.
        EXPECT_NE(acao, nullptr);
        if (acao)
            acao->trigger();
        // As olhadas que ainda estão marcadas param sem tocar em nada.
        estado->fim = true;
        return estado->previas;
    }
};

TEST_F(ListasFormulariosFolhaTest, ListasPorDataDeReferencia)
{
    // Counts the rows through a separate session and table object. A failed open gives -1, so it
    // cannot be mistaken for an empty list, which gives 0.
    const auto linhasDaTabelaDasListas = [this] {
        platform::db::Session outra;
        platform::db::Table t(&outra);
        t.setDatabaseName(programa->pastas().dados);
        t.setTableName(relatorios::TabelaListasEmpregados());
        return t.open().ok() ? t.recordCount() : -1;
    };
    // For the first case, admission on 10/03/2009 gives an acquisition period from 10/03/2009 to
    // 09/03/2010, with the following period ending on 09/03/2011; the reference is the last day of
    // the first one.
    const struct {
        const char16_t *comando;
        QDate referencia;
        const char *esperado;
    } casos[] = {
        {u"FriasPerodoAquisitivoConcessivo2Click", QDate(2010, 3, 9), "0001 MARIA SOUZA 10/03/2009 10/03/2009 09/03/2010 09/03/2011"},
        {u"Trminodecontratosaprazodeterminado1Click", QDate(2010, 6, 30), "0001 MARIA SOUZA 10/03/2009 07/06/2010 PADEIRA"},
        {u"adsada1Click", QDate(2010, 6, 30), "Término do contrato: 07/06/2010"},
        {u"FimdeAvisoPrvio2Click", QDate(2010, 6, 30), "0001 MARIA SOUZA 10/03/2009 30/06/2008 PADEIRA"},
        {u"Aniversariantesdoms2Click", QDate(2010, 6, 1), "0001 MARIA SOUZA 10/03/2009 20/06/1985 PADEIRA"},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        const QStringList previas = previasDoComando(c.comando, [&c](QDialog *janela) {
            auto *parametros = qobject_cast<janelas::TRelaAniv *>(janela);
            if (!parametros)
                return false;
            parametros->DateTimePicker1->setDate(c.referencia);
            parametros->accept();
            return true;
        });
        // Fatal, because the checks below index the first preview.
        ASSERT_EQ(previas.size(), 1) << QString::fromUtf16(c.comando).toStdString() << " "
                                     << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(previas[0].contains(QString::fromUtf8(c.esperado))) << previas[0].toStdString();
        // A lista deixa as suas linhas na tabela de trabalho até a próxima.
        EXPECT_EQ(linhasDaTabelaDasListas(), 1) << QString::fromUtf16(c.comando).toStdString();
        EXPECT_FALSE(previas[0].contains(QStringLiteral("JOAO DEMITIDO")));
        EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
    }

    // Sem ninguém no mês, a mensagem da lista e nada para ver.
    platform::ui::ScriptedDialogs dialogos;
    // Her birthday is in June, so a July reference matches nobody.
    const QStringList nenhuma = previasDoComando(u"Aniversariantesdoms2Click", [](QDialog *janela) {
        auto *parametros = qobject_cast<janelas::TRelaAniv *>(janela);
        if (!parametros)
            return false;
        parametros->DateTimePicker1->setDate(QDate(2010, 7, 1));
        parametros->accept();
        return true;
    });
    EXPECT_TRUE(nenhuma.isEmpty());
    // The previous case left one row, so zero shows that the table was emptied even though nothing
    // was previewed.
    EXPECT_EQ(linhasDaTabelaDasListas(), 0);
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Nenhum aniversariante no mês da data 01/07/2010")))
        << dialogos.texts().join(u'|').toStdString();
}

TEST_F(ListasFormulariosFolhaTest, CadastroDeFuncionariosComEsemInativos)
{
    for (const bool inativos : {true, false}) {
        platform::ui::ScriptedDialogs dialogos;
        const QStringList previas = previasDoComando(u"Cadastrodefuncionrios1Click", [inativos](QDialog *janela) {
            auto *cadastro = qobject_cast<janelas::TFrmRelFunc *>(janela);
            if (!cadastro)
                return false;
            cadastro->CkBxCC->setChecked(inativos);
            // The preview opens and is closed by a nested look before this call returns; only then
            // is the parameter window itself dismissed.
            cadastro->BitBtn1Click();
            cadastro->reject();
            return true;
        });
        ASSERT_EQ(previas.size(), 1) << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(previas[0].contains(QStringLiteral("CADASTRO DE FUNCIONÁRIOS")));
        EXPECT_TRUE(previas[0].contains(QStringLiteral("Salário base atual: 1.500,00"))) << previas[0].toStdString();
        // One comparison covers both passes: the dismissed employee must appear when the box is
        // ticked and be absent when it is not.
        EXPECT_EQ(previas[0].contains(QStringLiteral("JOAO DEMITIDO")), inativos) << previas[0].toStdString();
        // He was entered with a base salary of 1200, yet the register is expected to show zero for
        // him.
        if (inativos)
            EXPECT_TRUE(previas[0].contains(QStringLiteral("Salário base atual: 0,00")));
    }
    // O filtro das situações da folha volta ligado.
    EXPECT_TRUE(programa->dm2().Func.isFiltered());
}

TEST_F(ListasFormulariosFolhaTest, DctPreenchidoEImpresso)
{
    platform::ui::ScriptedDialogs dialogos;
    const QStringList previas = previasDoComando(u"PISDCT1Click", [](QDialog *janela) {
        auto *dct = qobject_cast<janelas::TFrmPIS *>(janela);
        if (!dct)
            return false;
        // O preenchimento abre a pesquisa de empregados (confirmada pelo laço).
        dct->BttnPreenchimento->click();
        // Typed after the automatic filling, which would otherwise overwrite it. The record holds
        // only "JOANA SOUZA", so finding the longer name proves that the print uses the boxes.
        dct->caixa(QStringLiteral("edtmae"))->setText(QStringLiteral("JOANA SOUZA LIMA"));
        dct->BttnImprPisDCT->click();
        dct->reject();
        return true;
    });
    ASSERT_EQ(previas.size(), 1) << dialogos.texts().join(u'|').toStdString();
    for (const char *esperado : {"DOCUMENTO DE CADASTRAMENTO", "12.345.678/0001-95", "MARIA SOUZA", "JOANA SOUZA LIMA",
                                 "123456789", "RUA DAS FLORES, 100 - SANTOS/SP"})
        EXPECT_TRUE(previas[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << previas[0].toStdString();
    EXPECT_TRUE(programa->dm2().Func.isFiltered());
}

TEST_F(ListasFormulariosFolhaTest, CagedImprimeAsAdmissoesEDemissoesDoMes)
{
    platform::ui::ScriptedDialogs dialogos;
    const QStringList previas = previasDoComando(u"CagedClick", [](QDialog *janela) {
        auto *caged = qobject_cast<caged::janelas::TExportaCaged *>(janela);
        if (!caged)
            return false;
        // Set explicitly, so this test does not depend on the competência the window opens with.
        caged->EditComp->setText(QStringLiteral("06/10"));
        caged->BttnImprimir->click();
        caged->reject();
        return true;
    });
    ASSERT_EQ(previas.size(), 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(previas[0].contains(QStringLiteral("RELAÇÃO DE EMPREGADOS E DESEMPREGADOS")));
    // The row joins company code and name, employee code and name, admission and dismissal. Only
    // the dismissal falls in 06/10.
    EXPECT_TRUE(previas[0].contains(QStringLiteral("0001 PADARIA MODELO LTDA 0002 JOAO DEMITIDO 02/01/2008 15/06/2010")))
        << previas[0].toStdString();
    // Admitted in March 2009 and not dismissed, so she has no movement in June 2010.
    EXPECT_FALSE(previas[0].contains(QStringLiteral("MARIA SOUZA")));
}

// A janela do CAGED abre com a competência atual da janela principal, também quando
// a competência não está fixa (o item não pergunta a competência).
TEST_F(ListasFormulariosFolhaTest, CagedAbreComACompetenciaAtual)
{
    programa->principal().CkBxFixarCompetencia()->setChecked(false);
    platform::ui::ScriptedDialogs dialogos;
    QString inicial;
    bool aberta = false;
    previasDoComando(u"CagedClick", [&](QDialog *janela) {
        auto *caged = qobject_cast<caged::janelas::TExportaCaged *>(janela);
        if (!caged)
            return false;
        // Tells a window that did not open apart from one that opened with an empty competência.
        aberta = true;
        inicial = caged->EditComp->text();
        caged->reject();
        return true;
    });
    ASSERT_TRUE(aberta) << dialogos.texts().join(u'|').toStdString();
    // The value SetUp put in the program state, still used with the box unticked.
    EXPECT_EQ(inicial, QStringLiteral("06/10"));
}

} // namespace
