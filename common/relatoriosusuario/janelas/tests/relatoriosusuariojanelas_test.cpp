// As janelas dos relatórios do usuário como o usuário as usa: o relatório
// criado no editor e gravado, o menu com tipo e relatório, a impressão com a
// pergunta dos parâmetros, e os erros do menu.
#include "common/relatoriosusuario/janelas/editorrelatorio.h"
#include "common/relatoriosusuario/janelas/tfrmcriaprmt.h"
#include "common/relatoriosusuario/janelas/tfrmestatisticauso.h"
#include "common/relatoriosusuario/janelas/tfrmestatisticausoporempresa.h"
#include "common/relatoriosusuario/janelas/tfrmmeusrelatorios.h"
#include "common/relatoriosusuario/janelas/tfrmprmtgr.h"

#include "platform/db/tests/dbfixture.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace Qt::StringLiterals;
using namespace platform::db;
using namespace platform::db::fixtures;
using comum::janelas::TFrmPrmtGR;
using platform::ui::Navigator;

// Responde à próxima janela modal de parâmetros com os textos dados.
void responderParametros(QStringList textos, bool confirmar = true)
{
    QTimer::singleShot(0, [textos, confirmar] {
        auto *janela = qobject_cast<TFrmPrmtGR *>(QApplication::activeModalWidget());
        if (!janela) {
            responderParametros(textos, confirmar);
            return;
        }
        for (int i = 0; i < textos.size(); ++i)
            janela->campo(i)->setText(textos[i]);
        (confirmar ? janela->botaoOK() : janela->botaoSemParametros())->click();
    });
}

TEST(TFrmPrmtGR, ValidaECompletaOsCampos)
{
    std::vector<comum::ParametroRelatorio> ps =
        *comum::ColetarParametros({u"[:PNUM0122S_Valor]"_s, u"[:PCOD0060N_Conta]"_s}, QDateTime::currentDateTime());
    platform::ui::ScriptedDialogs dialogos;
    TFrmPrmtGR janela(ps);
    EXPECT_EQ(janela.windowTitle(), u"Vorn: Informação de parâmetros");
    EXPECT_EQ(janela.campo(0)->text(), u"0,00");
    EXPECT_EQ(janela.campo(0)->maxLength(), 12);
    janela.campo(0)->setText(u"abc"_s);
    dialogos.press(platform::ui::Button::Ok);
    janela.botaoOK()->click();
    EXPECT_EQ(dialogos.texts(), QStringList{u"Valor inválido."_s});
    EXPECT_NE(janela.result(), QDialog::Accepted);
    janela.campo(0)->setText(u"1234,5"_s);
    janela.campo(1)->setText(u"45"_s);
    janela.botaoOK()->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(ps[0].valor, u"1234,50");
    EXPECT_EQ(ps[1].valor, u"000045");
}

// Um campo deixado pelo Tab com um valor que não serve mostra a sua mensagem e guarda o
// foco; ir para "&Sem parâmetros" não confere nada.
TEST(TFrmPrmtGR, CampoErradoDeixadoPeloTabGuardaOFoco)
{
    std::vector<comum::ParametroRelatorio> ps = *comum::ColetarParametros(
        {u"[:PDAT0100S_Vencimento]"_s, u"[:PNUM0122S_Valor]"_s}, QDateTime::currentDateTime());
    platform::ui::ScriptedDialogs dialogos;
    TFrmPrmtGR janela(ps);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QLineEdit *data = janela.campo(0);
    ASSERT_TRUE(QTest::qWaitFor([data] { return data->hasFocus(); }));
    QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(data, u"31/02/2020"_s);
    dialogos.press(platform::ui::Button::Ok);
    QTest::keyClick(data, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dialogos.texts(), QStringList{u"Data inválida."_s});
    EXPECT_TRUE(data->hasFocus()) << "o foco fica na data";
    dialogos.clearRequests();
    QTest::mouseClick(janela.botaoSemParametros(), Qt::LeftButton);
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

TEST(TFrmEstatisticaUso, ExecutarMostraAsContagensEUmErroNaoAsApaga)
{
    platform::Result<comum::EstatisticaGeral> resposta = comum::EstatisticaGeral{4, 12, 9, 3, 1};
    comum::janelas::TFrmEstatisticaUso janela([&] { return resposta; });
    const QStringList rotulos{u"Empresas"_s, u"Funcionários"_s, u"Funcionários ativos"_s, u"Sócios"_s,
                              u"Autonômos"_s};
    const auto valores = [&] {
        QStringList v;
        for (const QString &r : rotulos)
            v << janela.valor(r);
        return v;
    };
    EXPECT_EQ(valores(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    janela.Executar();
    EXPECT_EQ(valores(), (QStringList{u"4"_s, u"12"_s, u"9"_s, u"3"_s, u"1"_s}));

    resposta = platform::makeError(u"Tabela FUNC.DB ilegível."_s);
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Ok);
    janela.Executar();
    EXPECT_TRUE(dialogos.texts().value(0).contains(u"Tabela FUNC.DB ilegível."_s));
    EXPECT_EQ(valores(), (QStringList{u"4"_s, u"12"_s, u"9"_s, u"3"_s, u"1"_s}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(TFrmCriaPrmt, MontaOMarcadorNaAreaDeTransferencia)
{
    comum::janelas::TFrmCriaPrmt janela;
    janela.botaoTipo(comum::TipoCampoParametro::DATA)->setChecked(true);
    janela.nome()->setText(u"Vencimento"_s);
    EXPECT_EQ(janela.marcador(), u"[:PDAT0100S_Vencimento]");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), janela.marcador());
    janela.botaoTipo(comum::TipoCampoParametro::TEXTO)->setChecked(true);
    janela.decimais()->setValue(3);  // recusado: só o numérico tem casas
    EXPECT_EQ(janela.decimais()->value(), 0);
    janela.botaoTipo(comum::TipoCampoParametro::NUMERICO)->setChecked(true);
    janela.decimais()->setValue(2);
    janela.obrigatorio()->setChecked(false);
    EXPECT_EQ(janela.marcador(), u"[:PNUM0102N_Vencimento]");
}

class MeusRelatoriosTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef m1;
        m1.fields = {kind("UsoVorn", FieldKind::AutoIncrement), kind("OrdemMenu", FieldKind::Integer),
                     text("NomeMenu", 30), text("ShorCut", 20), text("ExecutaPesqEmpr", 1),
                     text("ExecutaPesqFunc", 1), text("ArqExec", 150)};
        m1.indexes = {primary("UsoVorn")};
        create("MENUUSR1.DB", m1);
        TableDef m2;
        m2.fields = {kind("UsoVorn", FieldKind::AutoIncrement), kind("OrdemMenu", FieldKind::Integer),
                     kind("IDMenuUsr1", FieldKind::Integer), text("NomeSubMenu", 30), text("ShorCut", 20),
                     text("ExecutaPesqEmpr", 1), text("ExecutaPesqFunc", 1), text("ArqExec", 150)};
        m2.indexes = {primary("UsoVorn"), secondary("INDEX MENU", "IDMenuUsr1;OrdemMenu")};
        create("MENUUSR2.DB", m2);
        m_menu1 = openTable("MENUUSR1.DB");
        m_menu2 = openTable("MENUUSR2.DB", "INDEX MENU");
        ASSERT_TRUE(m_menu2->setMasterSource(m_menu1.get(), u"UsoVorn"_s, u"IDMenuUsr1"_s).ok());
        m_ctx.pastaRelatorios = folder();
        m_ctx.escolherEmpresa = [this](QWidget *) {
            ++m_escolhas;
            if (m_confirmaEmpresa)
                m_empresa = u"MERCADO ESCOLHIDO LTDA"_s;
            return m_confirmaEmpresa;
        };
        m_ctx.campos = [this](const QString &fonte, const QString &campo) -> QVariant {
            if (fonte == u"Empresas" && campo == u"Razão Social")
                return m_empresa;
            return {};
        };
        m_ctx.mostrar = [this](platform::report::Document d, QWidget *) {
            m_linhas.clear();
            for (const auto &p : d.pages)
                m_linhas << platform::report::pageTextLines(p);
            ++m_mostrados;
        };
    }

    std::unique_ptr<Table> m_menu1, m_menu2;
    comum::janelas::ContextoMeusRelatorios m_ctx;
    QString m_empresa = u"PADARIA ATUAL LTDA"_s;
    bool m_confirmaEmpresa = true;
    int m_escolhas = 0, m_mostrados = 0;
    QStringList m_linhas;
};

// Com as tabelas do menu ainda fechadas (um escritório novo), a janela as abre e o
// primeiro tipo se inclui pelo navegador.
TEST_F(MeusRelatoriosTest, EscritorioNovoIncluiOPrimeiroTipo)
{
    m_menu2->close();
    m_menu1->close();
    comum::janelas::TFrmMeusRelatorios janela(*m_menu1, *m_menu2, m_ctx);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_TRUE(m_menu1->isActive());
    EXPECT_TRUE(m_menu2->isActive());
    ASSERT_TRUE(janela.navegadorTipos()->run(Navigator::Action::Insert).ok());
    QApplication::processEvents();
    EXPECT_EQ(m_menu1->state(), platform::db::DatasetState::Insert);
    EXPECT_FALSE(janela.nomeTipo()->isReadOnly());
    ASSERT_TRUE(m_menu1->cancel().ok());
}

// Os dois navegadores mostram os nove botões com as dicas desta janela, também
// depois de aparecer (quando ligam as teclas e as nomeiam na dica).
TEST_F(MeusRelatoriosTest, NavegadoresComAsDicasDaJanela)
{
    comum::janelas::TFrmMeusRelatorios janela(*m_menu1, *m_menu2, m_ctx);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    using A = Navigator::Action;
    const std::pair<A, QString> dicas[] = {
        {A::First, u"Primeiro registro"_s}, {A::Prior, u"Registro anterior"_s}, {A::Next, u"Próximo registro"_s},
        {A::Last, u"Último registro"_s},    {A::Insert, u"Inserir registro"_s}, {A::Delete, u"Apagar registro"_s},
        {A::Edit, u"Editar registro"_s},    {A::Post, u"Salvar registro"_s},    {A::Cancel, u"Cancelar edição"_s},
    };
    for (Navigator *nav : {janela.navegadorTipos(), janela.navegadorRelatorios()}) {
        for (const auto &[acao, dica] : dicas) {
            EXPECT_FALSE(nav->button(acao)->isHidden()) << dica.toStdString();
            EXPECT_TRUE(nav->button(acao)->toolTip().startsWith(dica)) << nav->button(acao)->toolTip().toStdString();
        }
        EXPECT_TRUE(nav->button(A::Refresh)->isHidden());
    }
}

TEST_F(MeusRelatoriosTest, CriaNoEditorGravaEImprimeComParametro)
{
    platform::ui::ScriptedDialogs dialogos;
    comum::janelas::TFrmMeusRelatorios janela(*m_menu1, *m_menu2, m_ctx);

    // Sem tipo, "Configurar" recusa.
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnConfigurarClick();
    EXPECT_EQ(dialogos.texts().value(0), u"Primeiramente, crie uma opção de menu.");

    ASSERT_TRUE(janela.navegadorTipos()->run(Navigator::Action::Insert).ok());
    janela.nomeTipo()->setText(u"Recibos"_s);
    ASSERT_TRUE(janela.navegadorTipos()->run(Navigator::Action::Post).ok());
    ASSERT_TRUE(janela.navegadorRelatorios()->run(Navigator::Action::Insert).ok());
    janela.nomeRelatorio()->setText(u"Recibo de honorários"_s);
    janela.pesquisaEmpresa()->click();
    ASSERT_TRUE(janela.navegadorRelatorios()->run(Navigator::Action::Post).ok());
    EXPECT_EQ(m_menu2->field(u"IDMenuUsr1"_s).asInteger(), m_menu1->field(u"UsoVorn"_s).asInteger());

    // "Configurar" abre o editor num relatório novo; o arquivo gravado vai para o relatório,
    // guardado na forma do escritório (a pasta C: do escritório fica na raiz dos dados).
    platform::settings::Paths::setRoot(folder());
    const auto semRaiz = qScopeGuard([] { platform::settings::Paths::setRoot(QString()); });
    ASSERT_TRUE(QDir().mkpath(folder() + u"/C/Jub/RltrUser"_s));
    const QString arquivo = folder() + u"/C/Jub/RltrUser/recibo.vrel"_s;
    janela.aoAbrirEditor = [&](comum::janelas::EditorRelatorio &editor) {
        editor.titulo()->setText(u"Recibo"_s);
        editor.novaBanda(comum::TipoBanda::Titulo, 40);
        editor.novoTexto();
        editor.texto()->setPlainText(u"Recebemos de [Empresas.\"Razão Social\"]"_s);
        editor.posicao(2)->setValue(150);
        editor.novoTexto();
        editor.texto()->setPlainText(u"[:PNUM0122S_Valor]"_s);
        editor.posicao(1)->setValue(10);
        editor.novoTexto();
        editor.texto()->setPlainText(u"Total: [DIGITOTXT('AB', 2)]"_s);
        editor.posicao(1)->setValue(20);
        editor.setNomeNovo(arquivo);
        ASSERT_TRUE(editor.salvar());
    };
    janela.BttnConfigurarClick();
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(m_menu2->field(u"ArqExec"_s).asString(), u"C:\\Jub\\RltrUser\\recibo.vrel"_s);

    // Imprime: pergunta a empresa, depois o parâmetro.
    responderParametros({u"150,5"_s});
    janela.BttnImprimirClick();
    EXPECT_EQ(m_escolhas, 1);
    ASSERT_EQ(m_mostrados, 1);
    const QString texto = m_linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(u"Recebemos de MERCADO ESCOLHIDO LTDA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"150,50")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Total: A")) << texto.toStdString();

    // Cancelar a escolha da empresa não imprime nada.
    m_confirmaEmpresa = false;
    janela.BttnImprimirClick();
    EXPECT_EQ(m_mostrados, 1);
}

TEST_F(MeusRelatoriosTest, ErrosDoArquivoDoRelatorio)
{
    platform::ui::ScriptedDialogs dialogos;
    comum::janelas::TFrmMeusRelatorios janela(*m_menu1, *m_menu2, m_ctx);
    ASSERT_TRUE(janela.navegadorTipos()->run(Navigator::Action::Insert).ok());
    janela.nomeTipo()->setText(u"Tipo"_s);
    ASSERT_TRUE(janela.navegadorTipos()->run(Navigator::Action::Post).ok());
    ASSERT_TRUE(janela.navegadorRelatorios()->run(Navigator::Action::Insert).ok());
    janela.nomeRelatorio()->setText(u"Relatório"_s);
    ASSERT_TRUE(janela.navegadorRelatorios()->run(Navigator::Action::Post).ok());

    dialogos.press(platform::ui::Button::Ok);
    janela.BttnImprimirClick();
    EXPECT_EQ(dialogos.texts().last(), u"Arquivo de configuração do relatório não especificado pelo usuário.");

    // Um arquivo do gerador antigo é recusado já na escolha, com uma mensagem clara.
    const QString antigo = folder() + u"/velho.frf"_s;
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x13\x02\x00\x01FRF", 7));
    f.close();
    dialogos.press(platform::ui::Button::Ok);
    janela.escolherArquivo(antigo);
    EXPECT_TRUE(dialogos.texts().last().contains(u"gerador antigo (.frf)")) << dialogos.texts().last().toStdString();
    EXPECT_TRUE(m_menu2->field(u"ArqExec"_s).asString().isEmpty());

    ASSERT_TRUE(m_menu2->edit().ok());
    m_menu2->field(u"ArqExec"_s).setAsString(folder() + u"/nao_existe.vrel"_s);
    ASSERT_TRUE(m_menu2->post().ok());
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnImprimirClick();
    EXPECT_EQ(dialogos.texts().last(), u"Arquivo de configuração do relatório não existente.");
    EXPECT_EQ(m_mostrados, 0);

    // Os campos dos datasets: em branco é texto vazio; nome errado não derruba nada.
    const auto campos = comum::janelas::CamposDeDatasets({{u"Menu"_s, m_menu2.get()}});
    EXPECT_EQ(campos(u"menu"_s, u"arqexec"_s).toString(), folder() + u"/nao_existe.vrel"_s);
    EXPECT_EQ(campos(u"Menu"_s, u"ShorCut"_s), QVariant(QString()));
    EXPECT_FALSE(campos(u"Menu"_s, u"NaoExiste"_s).isValid());
    EXPECT_FALSE(campos(u"Outra"_s, u"ArqExec"_s).isValid());

    // Sem a tabela dos tipos aberta, "&Imprimir" avisa e a janela continua.
    m_menu2->close();
    m_menu1->close();
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnImprimirClick();
    EXPECT_EQ(dialogos.texts().last(),
              u"O arquivo MenuUsr1.db não foi encontrado.\n       Entre em contato com a Vorn       ");
    EXPECT_EQ(m_mostrados, 0);
}

class EstatisticaJanelaTest : public DbFixture {};

TEST_F(EstatisticaJanelaTest, ExecutaTodasEImprime)
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), kind("Data", FieldKind::Date)};
    def.indexes = {primary("ID")};
    create("CAIX0002.DB", def);
    auto caixa = openTable("CAIX0002.DB");
    add(*caixa, {{"Data", QDate(2026, 5, 1)}});
    add(*caixa, {{"Data", QDate(2027, 1, 1)}});

    comum::janelas::ContextoEstatistica ctx;
    ctx.sessao = &m_session;
    ctx.pastaExercicio = folder();
    ctx.exercicio = 2026;
    for (const char *livro : {"ENTR", "SAID", "SERV", "ECFM", "RCBR", "PGAR", "INVE", "CAIX", "DIAR"})
        ctx.livros.push_back({QString::fromLatin1(livro), QString::fromLatin1(livro), u"Data"_s});
    ctx.empresaAtual = [] { return std::make_pair(u"0001"_s, u"PADARIA"_s); };
    ctx.codigosEmpresas = [] { return QStringList{u"0001"_s, u"0002"_s}; };
    QStringList linhas;
    ctx.mostrar = [&](platform::report::Document d, QWidget *) { linhas = platform::report::pageTextLines(d.pages.at(0)); };
    platform::ui::ScriptedDialogs dialogos;
    comum::janelas::TFrmEstatisticaUsoPorEmpresa janela(ctx);
    EXPECT_EQ(janela.dataInicial()->text(), u"01/01/2026");
    EXPECT_FALSE(janela.botaoImprimir()->isEnabled());

    janela.dataFinal()->setText(u"31/13/2026"_s);
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnExecutarClick();
    EXPECT_EQ(dialogos.texts().value(0), u"Data final inválida.");

    janela.dataFinal()->setText(u"31/12/2026"_s);
    janela.todasEmpresas()->setChecked(true);
    janela.BttnExecutarClick();
    EXPECT_EQ(janela.contagem(7)->text(), u"1");
    EXPECT_EQ(janela.total()->text(), u"1");
    EXPECT_EQ(janela.maisEventos()->text(), u"0002 com mais eventos: 1");
    ASSERT_TRUE(janela.botaoImprimir()->isEnabled());
    janela.BttnImprimirClick();
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(u"TODAS AS EMPRESAS - PERIODO: 01/01/2026 a 31/12/2026")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"CAIX")) << texto.toStdString();
}

// A estatística da folha: a competência no lugar das datas, "<<" e ">>" só com
// a competência inteira, e com todas as empresas em zero o rótulo fica sem código.
TEST(TFrmEstatisticaUsoPorEmpresa, CompetenciaDaFolha)
{
    comum::janelas::ContextoEstatistica ctx;
    ctx.livros = comum::CalculosFolhaEstatistica();
    ctx.empresaAtual = [] { return std::make_pair(u"0001"_s, u"PADARIA"_s); };
    ctx.codigosEmpresas = [] { return QStringList{u"0001"_s, u"0002"_s}; };
    comum::janelas::PeriodoCompetencia periodo;
    periodo.inicial = [] { return u"03/26"_s; };
    periodo.anterior = [](const QString &c) { return c == u"04/26" ? u"03/26"_s : u"xx/xx"_s; };
    periodo.proxima = [](const QString &c) { return c == u"03/26" ? u"04/26"_s : u"xx/xx"_s; };
    periodo.valida = [](const QString &c) { return c.size() == 5 && c[2] == u'/'; };
    QStringList pedidos;
    periodo.contar = [&](const QString &codigo, const QString &comp) {
        pedidos << codigo + u'@' + comp;
        comum::ContagemLivros c;
        c.contagens = comp == u"03/26" && codigo == u"0001" ? std::vector<qint64>{2, 0, 1, 0, 0}
                                                             : std::vector<qint64>(5, 0);
        for (qint64 n : c.contagens)
            c.total += n;
        return platform::Result<comum::ContagemLivros>(c);
    };
    ctx.competencia = periodo;
    QStringList linhas;
    ctx.mostrar = [&](platform::report::Document d, QWidget *) { linhas = platform::report::pageTextLines(d.pages.at(0)); };
    platform::ui::ScriptedDialogs dialogos;
    comum::janelas::TFrmEstatisticaUsoPorEmpresa janela(ctx);
    ASSERT_NE(janela.caixaCompetencia(), nullptr);
    EXPECT_EQ(janela.dataInicial(), nullptr);
    EXPECT_EQ(janela.caixaCompetencia()->text(), u"03/26");

    janela.proximaCompetencia();
    EXPECT_EQ(janela.caixaCompetencia()->text(), u"04/26");
    janela.competenciaAnterior();
    EXPECT_EQ(janela.caixaCompetencia()->text(), u"03/26");
    janela.caixaCompetencia()->setText(u"3/26"_s);
    janela.competenciaAnterior();  // sem os cinco caracteres: nada muda
    janela.proximaCompetencia();
    EXPECT_EQ(janela.caixaCompetencia()->text(), u"3/26");
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnExecutarClick();
    EXPECT_EQ(dialogos.texts().value(0), u"   Competência inválida.   ");
    EXPECT_TRUE(pedidos.isEmpty());

    janela.caixaCompetencia()->setText(u"03/26"_s);
    janela.BttnExecutarClick();
    EXPECT_EQ(pedidos, QStringList{u"0001@03/26"_s});
    EXPECT_EQ(janela.contagem(0)->text(), u"2");
    EXPECT_EQ(janela.contagem(1)->text(), u"0");
    EXPECT_EQ(janela.total()->text(), u"3");
    janela.BttnImprimirClick();
    EXPECT_TRUE(linhas.join(u'\n').contains(u"ESTATÍSTICA DE USO - PERIODO: 03/26")) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(linhas.size(), 12);

    janela.caixaCompetencia()->setText(u"05/26"_s);
    janela.todasEmpresas()->setChecked(true);
    janela.BttnExecutarClick();
    EXPECT_EQ(janela.maisEventos()->text(), u" com mais eventos: 0");
    EXPECT_EQ(janela.total()->text(), u"0");
}

} // namespace
