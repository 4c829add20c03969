/*
 * Drives the payroll windows for the RAIS export, the accumulation of union contributions and the
 * list of verbas used in a year, with no database behind them. Each test fills a context with
 * lambdas that stand for reading, choosing and showing, moves it into the window and then acts on
 * that window by handler, key or mouse. Results come back through the recorded interaction (texts
 * and clipboard) and through locals captured by reference, which are declared before the window so
 * that they outlive it. The keyboard tests must show and activate the window before they send
 * keys.
 */
#include "folha/rais/janelas/janelarais.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::janelas {
namespace {

TEST(JanelaRaisTest, ExportaOAnoAnteriorComOMunicipioDaEmpresa)
{
    common::testes::InteracaoGravada ui;
    // The directory and its files are removed when this object is destroyed, so the exported file
    // has to be read back inside the test.
    QTemporaryDir pasta;
    int anoLido = 0;
    ContextoRais c;
    c.ui = &ui;
    c.empresaAtual = [] { return std::pair{u"0001"_qs, u"Padaria"_qs}; };
    c.municipioDaEmpresa = [] { return u"3543402"_qs; };
    c.lerDados = [&](int ano) -> platform::Result<rais::DadosRais> {
        anoLido = ano;
        rais::DadosRais d;
        d.empresa.tipoInscricao = QStringLiteral("1");
        d.empresa.cgcMf = QStringLiteral("11444777000161");
        d.empresa.telefone = QStringLiteral("(16) 3625-1234");
        d.contador.telefone = QStringLiteral("011 3333-4444");
        // Index 1 is the union contribution. Three digits are too few for a CNPJ, and the non-zero
        // value beside it puts the contribution in use; this gives the single notice counted
        // below.
        d.empresa.contribuicoes.cnpj[1] = QStringLiteral("123");
        d.empresa.contribuicoes.valor[1] = rais::Moeda::fromUnits(1);
        return d;
    };
    c.escolherArquivo = [&]() -> std::optional<QString> { return pasta.filePath(QStringLiteral("RAIS.TXT")); };
    // The window proposes the year before the current one: 2025 gives 2024, and that same 2024
    // must reach lerDados on the click.
    c.anoAtual = 2025;
    c.hoje = QDate(2025, 2, 3);
    TExportaRais j(std::move(c));
    EXPECT_EQ(j.AnoBase()->value(), 2024);
    EXPECT_EQ(j.CodMunResp()->text(), u"3543402"_qs);
    j.ExportarClick();
    EXPECT_EQ(anoLido, 2024);
    EXPECT_EQ(ui.textos().size(), 1);  // o CNPJ do sindicato incompleto, só informado
    QFile f(pasta.filePath(QStringLiteral("RAIS.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size is counted in bytes: 3 times 552 is 1656 with no employees, so a change in record
    // width or line ending shows up here.
    EXPECT_EQ(f.readAll().size(), 3 * 552);
    // O passo a que a montagem chegou fica na área de transferência.
    EXPECT_EQ(ui.areaTransferencia, u"Registro 1 - Valor Conf."_qs);
}

// Com empregados, o passo final é o das horas extras do último: a última verba contada
// (pela competência e pela verba) ou, sem nenhuma, a abertura da tabela.
TEST(JanelaRaisTest, ExportacaoCompletaCopiaOPassoFinal)
{
    struct Caso {
        std::vector<rais::HoraExtraRais> horas;
        QString esperado;
    };
    // In the second case 05/24 comes after 02/24 although it is listed first, so verba 0020 wins
    // over the higher 0030. The 05/23 row belongs to 2023, outside the base year 2024.
    const Caso casos[] = {
        {{}, u"Registro 2 - Carregando horas extras... Abrindo tabela - Ana"_qs},
        {{{u"05/24"_qs, u"0020"_qs, u"2"_qs}, {u"02/24"_qs, u"0030"_qs, u"3"_qs}, {u"05/23"_qs, u"0040"_qs, u"9"_qs}},
         u"Registro 2 - Carregando horas extras... \r\nVerba: 0020\r\nReferência: 2\r\nCompetência: 05/24\r\n"
         "Funcionário: Ana"_qs},
    };
    for (const Caso &k : casos) {
        common::testes::InteracaoGravada ui;
        ContextoRais c;
        c.ui = &ui;
        c.lerDados = [&k](int) -> platform::Result<rais::DadosRais> {
            rais::DadosRais d;
            rais::EmpregadoRais e;
            e.codigo = QStringLiteral("0007");
            e.nome = QStringLiteral("Ana");
            e.admissao = QDate(2020, 1, 1);
            e.horasExtras = k.horas;
            d.empregados.push_back(e);
            return d;
        };
        // The file choice is cancelled, yet the final step is still expected on the clipboard:
        // copying it does not depend on a file being written.
        c.escolherArquivo = []() -> std::optional<QString> { return std::nullopt; };
        c.anoAtual = 2025;
        TExportaRais j(std::move(c));
        j.ExportarClick();
        EXPECT_EQ(ui.areaTransferencia, k.esperado);
    }
}

// Pelo teclado: o ano-base tem o foco ao abrir; o município apagado volta ao entrar de
// novo na caixa; o "..." é alcançado pelo Shift+Tab, e a letra do rótulo "Razão Social"
// e o clique no nome da empresa abrem o seletor, que troca a empresa mostrada; o
// município do responsável, preenchido, fica como está com a outra empresa.
TEST(JanelaRaisTest, TecladoAlcancaAEmpresaEOMunicipioVoltaAoEntrar)
{
    common::testes::InteracaoGravada ui;
    int escolhas = 0;
    ContextoRais c;
    c.ui = &ui;
    // Code and name follow the counter: 0001 and Padaria0 at the start, 0003 and Padaria2 after
    // two choices. This lets the test see which company is shown.
    c.empresaAtual = [&] { return std::pair{u"000"_qs + QString::number(escolhas + 1), u"Padaria"_qs + QString::number(escolhas)}; };
    c.escolherEmpresa = [&] { return ++escolhas, true; };
    // The municipality changes from the first choice on, so finding 3543402 in the box afterwards
    // proves that the filled value was kept and not read again.
    c.municipioDaEmpresa = [&] { return escolhas == 0 ? u"3543402"_qs : u"3304557"_qs; };
    c.anoAtual = 2025;
    TExportaRais j(std::move(c));
    j.show();
    j.activateWindow();
    // Focus belongs to the active window; until activation arrives, focusWidget may be null and
    // the keys would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    ASSERT_EQ(QApplication::focusWidget(), j.AnoBase());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), j.CodMunResp());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    // Leaving the box must accept it empty. The refill belongs to entering it again, which is why
    // the text is checked once on each side of the Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(j.CodMunResp()->text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(j.CodMunResp()->text(), u"3543402"_qs);

    // Two steps back are needed: the first goes from the municipality to the base year, the second
    // from there to the company button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    auto *botao = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    ASSERT_NE(botao, nullptr) << "o Shift+Tab não chega ao botão da empresa";
    EXPECT_EQ(botao->text(), u"..."_qs);
    QTest::keyClick(botao, Qt::Key_Space);
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(j.CodMunResp()->text(), u"3543402"_qs);
    // The effect of the shortcut is waited for, not read at once, and the count must reach 2
    // before the label with the new name is searched.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(windowtest::waitFor([&] { return escolhas == 2; }, "o seletor pela letra do rótulo"));
    QLabel *nome = nullptr;
    for (QLabel *l : j.findChildren<QLabel *>())
        if (l->text() == u"Padaria2"_qs)
            nome = l;
    ASSERT_NE(nome, nullptr) << "a empresa escolhida é mostrada";
    QTest::mouseClick(nome, Qt::LeftButton);
    EXPECT_EQ(escolhas, 3);
}

// Uma exportação que para no meio diz em que etapa e de qual funcionário, deixa o
// texto na área de transferência e não pede arquivo.
TEST(JanelaRaisTest, FalhaMostraEtapaECopiaParaAAreaDeTransferencia)
{
    common::testes::InteracaoGravada ui;
    bool perguntouArquivo = false;
    ContextoRais c;
    c.ui = &ui;
    c.lerDados = [](int) -> platform::Result<rais::DadosRais> {
        rais::DadosRais d;
        rais::EmpregadoRais e;
        e.codigo = QStringLiteral("0007");
        e.nome = QStringLiteral("Ana");
        e.admissao = QDate(2020, 1, 1);
        // The quantity is text, and "dez" cannot be read as a number. The month 03/24 lies in the
        // base year 2024, so the row takes part and the export stops at this stage.
        e.horasExtras = {{u"03/24"_qs, u"0020"_qs, u"dez"_qs}};
        d.empregados.push_back(e);
        return d;
    };
    c.escolherArquivo = [&]() -> std::optional<QString> {
        perguntouArquivo = true;
        return std::nullopt;
    };
    c.anoAtual = 2025;
    TExportaRais j(std::move(c));
    j.ExportarClick();
    EXPECT_FALSE(perguntouArquivo);
    EXPECT_TRUE(ui.areaTransferencia.contains(u"Horas Extras"_qs)) << ui.areaTransferencia.toStdString();
    EXPECT_TRUE(ui.areaTransferencia.contains(u"0007-Ana"_qs));
    ASSERT_FALSE(ui.textos().isEmpty());
    EXPECT_TRUE(ui.textos().last().contains(u"área de transferência"_qs));
}

TEST(JanelaRaisTest, SemFechamentoSoAMensagem)
{
    common::testes::InteracaoGravada ui;
    bool perguntouArquivo = false;
    ContextoRais c;
    c.ui = &ui;
    c.lerDados = [](int) -> platform::Result<rais::DadosRais> { return platform::makeError(rais::MensagemSemFechamentoRais()); };
    c.escolherArquivo = [&]() -> std::optional<QString> {
        perguntouArquivo = true;
        return std::nullopt;
    };
    TExportaRais j(std::move(c));
    j.ExportarClick();
    // Comparing the whole list also proves that no second text, such as a stage notice, follows
    // the message.
    EXPECT_EQ(ui.textos(), QStringList{rais::MensagemSemFechamentoRais()});
    EXPECT_FALSE(perguntouArquivo);
}

TEST(JanelaAcumularContribTest, SemVerbaNadaAcumula)
{
    common::testes::InteracaoGravada ui;
    int chamadas = 0;
    ContextoAcumularContrib c;
    c.ui = &ui;
    // The expectations inside this lambda run just when it is called, so the counter is what
    // proves that the first click stopped earlier and the second went through.
    c.acumular = [&](int, const rais::VerbasContribuicao &v, bool zerar) {
        ++chamadas;
        EXPECT_EQ(v[1], u"0500"_qs);
        EXPECT_TRUE(zerar);
        return platform::Status{};
    };
    TFrmAcumularContribSindic j(std::move(c));
    j.BttnAcumularClick();
    EXPECT_EQ(ui.textos(), QStringList{u"Nenhuma verba foi especificada."_qs});
    j.Verba(1)->setText(QStringLiteral("0500"));
    j.BttnAcumularClick();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(ui.textos().last(), u"Processo concluído."_qs);
}

} // namespace
} // namespace folha::janelas

namespace folha::janelas {
namespace {

TEST(JanelaListarVerbasTest, AnoSemFolhaNaoMostraRelatorio)
{
    common::testes::InteracaoGravada ui;
    // -1 means that visualizar was not called, which a page count of 0 could not tell apart from
    // an empty document.
    int paginas = -1;
    ContextoListarVerbas c;
    c.ui = &ui;
    c.verbas = [](int ano) -> platform::Result<std::vector<std::pair<QString, QString>>> {
        // No year is given in the context, so the first click uses the window's own starting year.
        // It has to be 2008 for the empty list, and the notice, to appear.
        if (ano == 2008)
            return std::vector<std::pair<QString, QString>>{};
        return std::vector<std::pair<QString, QString>>{{u"0500"_qs, u"Sindical"_qs}};
    };
    c.visualizar = [&](const platform::report::Document &d, const QString &) { paginas = d.pageCount(); };
    TFrmListarVerbasAnoBase j(std::move(c));
    j.BttnImprimirClick();
    EXPECT_EQ(ui.textos(), QStringList{u"Nenhum registro a exibir."_qs});
    EXPECT_EQ(paginas, -1);
    j.AnoBase()->setValue(2024);
    j.BttnImprimirClick();
    EXPECT_EQ(paginas, 1);
}

// Pelo teclado: a janela abre no ano-base, e Alt+I imprime o ano digitado.
TEST(JanelaListarVerbasTest, AltIImprimeDoAnoBase)
{
    common::testes::InteracaoGravada ui;
    int paginas = -1;
    ContextoListarVerbas c;
    c.ui = &ui;
    c.verbas = [](int) -> platform::Result<std::vector<std::pair<QString, QString>>> {
        return std::vector<std::pair<QString, QString>>{{u"0500"_qs, u"Sindical"_qs}};
    };
    c.visualizar = [&](const platform::report::Document &d, const QString &) { paginas = d.pageCount(); };
    TFrmListarVerbasAnoBase j(std::move(c));
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    EXPECT_EQ(QApplication::focusWidget(), j.AnoBase());
    windowtest::pressKey(QApplication::focusWidget(), Qt::Key_I);
    // The recorded texts go into the failure output because a notice shown in place of the report
    // would explain a count still at -1.
    EXPECT_EQ(paginas, 1) << ui.textos().join(u'|').toStdString();
}

} // namespace
} // namespace folha::janelas
