/*
 * Drives the export window through its click handlers and keyboard, with plain functions standing
 * where the program would supply tables, dialogs and files. The fixture builds a context whose
 * callbacks record what the window passed to them and answer with fixed data. A test sets the
 * answers it wants, builds the window on that context and then checks the recorded arguments, the
 * messages shown and, in some cases, the file on disk. The window keeps callbacks that point back
 * into the fixture, so both must be alive during a click.
 */
#include "folha/sefip/janelas/janelasefip.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace folha::janelas {
namespace {

// The fields fall in two groups: answers that a test sets before a click (m_escolha,
// m_falhaNaLista) and records that the callbacks fill in for checking afterwards.
class JanelaSefipTest : public testing::Test {
protected:
    // The callbacks read the fixture at the moment they are called, not when the context is built.
    // A test may therefore change m_escolha or m_falhaNaLista between two clicks on the same
    // window.
    ContextoSefip contexto()
    {
        ContextoSefip c;
        c.ui = &m_ui;
        c.competencia = QStringLiteral("03/24");
        c.codigoGravado = QStringLiteral("115");
        c.modalidadeGravada = QStringLiteral("0");
        c.empresasDoCodigo = [this](const QString &codigo) -> platform::Result<std::vector<sefip::EmpresaDoCodigo>> {
            // Recorded before the failure test, so a read that fails is counted too.
            m_listas << codigo;
            if (m_falhaNaLista)
                return platform::makeError(QStringLiteral("Tabela ocupada."));
            return std::vector<sefip::EmpresaDoCodigo>{{u"0001"_qs, u"Padaria"_qs}, {u"0003"_qs, u"Oficina"_qs}};
        };
        c.selecionarEmpresas = [this](const QStringList &disp, const QStringList &sel) -> std::optional<QStringList> {
            m_disponiveis = disp;
            m_selecionadas = sel;
            return m_escolha;
        };
        c.exportar = [this](const QStringList &codigos, const sefip::OpcoesSefip &op, const auto &andamento) {
            m_codigos = codigos;
            m_opcoes = op;
            // Takes the first code without testing for an empty list, so the window must not
            // export with nothing selected.
            andamento(codigos.front(), 1);
            sefip::ResultadoSefip r;
            r.linhas << QStringLiteral("00linha") << QStringLiteral("90linha");
            // 0003 is refused whatever codes were asked for, so a successful export through this
            // callback also has a refusal to report.
            r.recusadas.push_back({u"0003"_qs, u"Oficina"_qs, u"sem fechamento"_qs});
            return r;
        };
        c.escolherArquivo = [this]() -> std::optional<QString> { return m_pasta.filePath(QStringLiteral("SEFIP.RE")); };
        // programaConectividade stays empty on purpose of the contrast: one button has a program
        // that exists, the other has none.
        c.programaSefip = QStringLiteral("/opt/sefip/sefip");
        c.programaExiste = [](const QString &p) { return p == u"/opt/sefip/sefip"; };
        c.iniciarPrograma = [this](const QString &p) {
            m_iniciado = p;
            return platform::Status{};
        };
        return c;
    }

    common::testes::InteracaoGravada m_ui;
    QTemporaryDir m_pasta;
    // With no value the dialog counts as cancelled, which is the default; an empty list would mean
    // confirmed with no company.
    std::optional<QStringList> m_escolha;
    QStringList m_disponiveis, m_selecionadas, m_codigos;
    QStringList m_listas;  ///< os códigos cujas empresas foram lidas, a cada leitura
    bool m_falhaNaLista = false;
    sefip::OpcoesSefip m_opcoes;
    QString m_iniciado;
};

TEST_F(JanelaSefipTest, Codigo905Recusado)
{
    TExportaSefip j(contexto());
    j.CodRec()->setEditText(QStringLiteral("905"));
    j.ExportarClick();
    // Comparing the whole list also proves that no second message followed.
    EXPECT_EQ(m_ui.textos(), QStringList{u"Este código não existe mais a partir da versão 8.1 da Sefip."_qs});
}

TEST_F(JanelaSefipTest, TomadoraSoNosCodigos150E155)
{
    TExportaSefip j(contexto());
    // isVisible() is false for a child of a hidden window, so without show() the checks below
    // could not tell the two cases apart.
    j.show();
    EXPECT_FALSE(j.CkBxExportarPropriaEmpresaTomadora()->isVisible());
    j.CodRec()->setCurrentIndex(4);  // 150
    EXPECT_TRUE(j.CkBxExportarPropriaEmpresaTomadora()->isVisible());
    j.CodRec()->setCurrentIndex(0);
    EXPECT_FALSE(j.CkBxExportarPropriaEmpresaTomadora()->isVisible());
    EXPECT_TRUE(j.SefipBtn()->isEnabled());
    EXPECT_FALSE(j.ConectividadeBtn()->isEnabled());
}

TEST_F(JanelaSefipTest, SelecaoAnteriorSemAEmpresaQueSaiu)
{
    ContextoSefip c = contexto();
    // 0009 is not among the companies read for the code and must vanish from both lists; 0003 is,
    // so it goes to the selected side and leaves 0001 as available.
    c.selecaoAnterior = QStringList{u"0009 - Fechada"_qs, u"0003 - Oficina"_qs};
    TExportaSefip j(std::move(c));
    j.ExportarClick();  // diálogo cancelado: nada mais
    EXPECT_EQ(m_selecionadas, QStringList{u"0003 - Oficina"_qs});
    EXPECT_EQ(m_disponiveis, QStringList{u"0001 - Padaria"_qs});
    EXPECT_TRUE(m_ui.textos().isEmpty());
    EXPECT_TRUE(m_codigos.isEmpty());
}

TEST_F(JanelaSefipTest, ExportaGravaEListaAsEmpresasDeixadas)
{
    m_escolha = QStringList{u"0001 - Padaria"_qs, u"0003 - Oficina"_qs};
    TExportaSefip j(contexto());
    j.CheckBox1()->setChecked(true);
    j.Edit2()->setText(QStringLiteral("10/04/2024"));
    j.ExportarClick();
    // The dialog works with entries such as "0001 - Padaria", while the export receives just the
    // code.
    EXPECT_EQ(m_codigos, (QStringList{u"0001"_qs, u"0003"_qs}));
    EXPECT_TRUE(m_opcoes.fgtsEmAtraso);
    EXPECT_EQ(m_opcoes.dataFgts, u"10/04/2024"_qs);
    // The single message is the refusal of 0003; the file is still written with the lines
    // produced.
    ASSERT_EQ(m_ui.textos().size(), 1);
    EXPECT_TRUE(m_ui.textos().front().contains(u"0003 - Oficina: sem fechamento"_qs));
    QFile f(m_pasta.filePath(QStringLiteral("SEFIP.RE")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as raw bytes, because the line ending is part of the format: CR LF after each line, the
    // last one included.
    EXPECT_EQ(f.readAll(), QByteArray("00linha\r\n90linha\r\n"));
}

// Um arquivo por empresa: as empresas do código são lidas uma vez enquanto a janela
// está aberta, não a cada arquivo; outro código lê as suas. Uma leitura que falhou
// é tentada de novo no arquivo seguinte.
TEST_F(JanelaSefipTest, EmpresasDoCodigoLidasUmaVezPorJanela)
{
    TExportaSefip j(contexto());
    m_falhaNaLista = true;
    j.ExportarClick();
    EXPECT_EQ(m_ui.textos(), QStringList{u"Tabela ocupada."_qs});
    m_falhaNaLista = false;
    for (const char *empresa : {"0001 - Padaria", "0003 - Oficina", "0001 - Padaria"}) {
        m_escolha = QStringList{QString::fromUtf8(empresa)};
        j.ExportarClick();
        EXPECT_EQ(m_codigos, QStringList{QString::fromUtf8(empresa).left(4)});
    }
    // Four clicks gave two reads: the one that failed, which was not kept, and the first that
    // worked, reused by the two exports after it.
    EXPECT_EQ(m_listas, (QStringList{u"115"_qs, u"115"_qs}));
    j.CodRec()->setCurrentIndex(4);  // 150
    j.ExportarClick();
    EXPECT_EQ(m_listas, (QStringList{u"115"_qs, u"115"_qs, u"150"_qs}));
}

// O responsável pelo arquivo com o cadastro incompleto é um aviso, não um erro: o
// arquivo é gravado do mesmo jeito.
TEST_F(JanelaSefipTest, ContabilistaIncompletoEhAvisoEOArquivoSai)
{
    m_escolha = QStringList{u"0001 - Padaria"_qs};
    ContextoSefip c = contexto();
    // Replaces the fixture's export to return no refusals, so the warning is the sole thing left
    // to report.
    c.exportar = [](const QStringList &, const sefip::OpcoesSefip &, const auto &) {
        sefip::ResultadoSefip r;
        r.linhas << QStringLiteral("00linha") << QStringLiteral("90linha");
        r.avisos << QStringLiteral("Os dados do responsável pelo arquivo (Arquivo › Contabilista) estão incompletos; "
                                   "falta: Bairro.");
        return r;
    };
    TExportaSefip j(std::move(c));
    j.ExportarClick();
    using Tipo = common::Interacao::Tipo;
    EXPECT_TRUE(m_ui.avisos(Tipo::Erro).isEmpty()) << m_ui.textos().join(u'|').toStdString();
    ASSERT_EQ(m_ui.avisos(Tipo::Aviso).size(), 1) << m_ui.textos().join(u'|').toStdString();
    EXPECT_TRUE(m_ui.avisos(Tipo::Aviso).front().contains(u"incompletos"_qs));
    EXPECT_TRUE(QFile::exists(m_pasta.filePath(QStringLiteral("SEFIP.RE"))));
}

// A competência digitada com a barra: a barra que o campo põe depois do mês não fica
// dobrada com a digitada.
TEST_F(JanelaSefipTest, CompetenciaDigitadaComABarra)
{
    TExportaSefip j(contexto());
    j.show();
    j.EditComp()->setFocus();
    // The field opens holding the context's 03/24; selecting it makes the typed keys replace it
    // instead of adding to it.
    j.EditComp()->selectAll();
    QTest::keyClicks(j.EditComp(), QStringLiteral("11/26"));
    EXPECT_EQ(j.EditComp()->text(), u"11/26"_qs);
    j.EditComp()->selectAll();
    QTest::keyClicks(j.EditComp(), QStringLiteral("0326"));
    EXPECT_EQ(j.EditComp()->text(), u"03/26"_qs);
}

// "<<" e ">>" ficam fora do Tab: no campo da competência, onde a janela abre, PgUp
// avança e PgDn volta um mês, como os dois botões.
TEST_F(JanelaSefipTest, PgUpEPgDnNaCompetenciaComoOsBotoes)
{
    TExportaSefip j(contexto());
    j.show();
    j.activateWindow();
    // Without an active window focusWidget() would be null and the keys below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    // December makes the first PgUp cross the year, 12/24 to 01/25, and the last PgDn cross it
    // back.
    j.EditComp()->setText(QStringLiteral("12/24"));
    ASSERT_EQ(QApplication::focusWidget(), j.EditComp());
    const struct {
        Qt::Key tecla;
        const char16_t *depois;
    } casos[] = {{Qt::Key_PageUp, u"01/25"}, {Qt::Key_PageUp, u"02/25"}, {Qt::Key_PageDown, u"01/25"},
                 {Qt::Key_PageDown, u"12/24"}};
    for (const auto &c : casos) {
        // The key goes to whichever widget has the focus, as with a real user, so a step that
        // moved the focus away would show up here.
        QTest::keyClick(QApplication::focusWidget(), c.tecla);
        QApplication::processEvents();
        EXPECT_EQ(j.EditComp()->text(), QString::fromUtf16(c.depois));
        EXPECT_EQ(QApplication::focusWidget(), j.EditComp());
    }
}

TEST_F(JanelaSefipTest, CompetenciaInvalidaNaoExporta)
{
    // The dialog would confirm a company, so the invalid month is what has to stop the export.
    m_escolha = QStringList{u"0001 - Padaria"_qs};
    TExportaSefip j(contexto());
    j.EditComp()->setText(QStringLiteral("13/24"));
    j.ExportarClick();
    EXPECT_EQ(m_ui.textos().size(), 1);
    EXPECT_TRUE(m_codigos.isEmpty());
}

// O diálogo regrava EmprSel.log sempre que fecha: confirmado vazio na primeira vez
// (nenhuma empresa com o código e nenhum arquivo), a exportação seguinte da mesma
// janela já acha o arquivo e diz que não há empresa com o código.
TEST_F(JanelaSefipTest, SegundaExportacaoSemEmpresaDoCodigoAvisa)
{
    ContextoSefip c = contexto();
    c.empresasDoCodigo = [](const QString &) -> platform::Result<std::vector<sefip::EmpresaDoCodigo>> {
        return std::vector<sefip::EmpresaDoCodigo>{};
    };
    // Declared before the window because the two callbacks below hold references to it and to the
    // counter.
    std::optional<QStringList> arquivo;  // EmprSel.log: ainda não existe
    int dialogos = 0;
    c.lerSelecaoAnterior = [&arquivo] { return arquivo; };
    c.selecionarEmpresas = [&](const QStringList &, const QStringList &selecionadas) -> std::optional<QStringList> {
        ++dialogos;
        arquivo = selecionadas;  // gravado ao fechar
        // Confirmed with nothing chosen, which is not the same answer as a cancelled dialog.
        return QStringList{};
    };
    TExportaSefip j(std::move(c));
    j.ExportarClick();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(m_ui.textos().isEmpty());
    j.ExportarClick();
    // Still one: with the file present and no company for the code, the second click ends in the
    // message without opening the dialog.
    EXPECT_EQ(dialogos, 1);
    ASSERT_EQ(m_ui.textos().size(), 1);
    EXPECT_TRUE(m_ui.textos().front().startsWith(u"Não existe empresa com este código de Sefíp."_qs));
}

} // namespace
} // namespace folha::janelas

