// A retenção de 11 % e os relatórios da folha pelo menu, como o usuário os usa:
// cada item abre a sua janela (nenhum diz que ainda não está disponível), o
// demonstrativo de notas calcula a retenção e o líquido do bruto uma vez só, os
// relatórios diversos e o resumo para a DIRF chegam à visualização com páginas.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tdm2.h"
#include "folha/funcionarios/janelas/pesquisacontrcede.h"
#include "folha/guias/janelas/janelasguias.h"
#include "folha/relatorios/janelas/janelasrelatorios.h"
#include "folha/retencao/alocacao.h"
#include "folha/retencao/janelas/janelasretencao.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace folha;
namespace cf = folha::campos;

namespace {

class RetencaoRelatoriosTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("EMPRESA MODELO LTDA")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
    }

    // Um funcionário da empresa: os resumos pelo menu pedem ao menos um.
    void cadastrarFuncionario()
    {
        platform::db::Table func(&sessao);
        func.setDatabaseName(programa->pastas().dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
        ASSERT_TRUE(func.append().ok());
        func.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        func.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0001"));
        func.field(cf::Nome).setAsString(QStringLiteral("ANA"));
        func.field(cf::Situacao).setAsString(QStringLiteral("01"));
        ASSERT_TRUE(func.post().ok());
        platform::db::Table &aberta = programa->dm2().Func;
        ASSERT_TRUE((aberta.isActive() ? aberta.refresh() : aberta.open()).ok());
    }

    // Contratantes cadastrados, como o escritório os tem.
    void cadastrarContratantes(std::initializer_list<std::pair<const char *, const char *>> contratantes)
    {
        platform::db::Table &cc = programa->dm2().ContrCede;
        if (!cc.isActive())
            ASSERT_TRUE(cc.open().ok());
        for (const auto &[codigo, nome] : contratantes) {
            ASSERT_TRUE(cc.append().ok());
            cc.field(cf::Codigo_SemAcento).setAsString(QString::fromLatin1(codigo));
            cc.field(cf::RazaoSocial).setAsString(QString::fromLatin1(nome));
            cc.field(cf::CnpjCei).setAsString(QStringLiteral("11222333000181"));
            ASSERT_TRUE(cc.post().ok());
        }
    }

    // Alt+A no demonstrativo: a pesquisa dos contratantes acha `contratante` pelo que
    // se digita e "&Ok" o escolhe; a nota nova fica em edição na grade.
    void incluirNotaDoContratante(QWidget *janela, const QString &contratante)
    {
        esperarModal([contratante](QDialog *pesquisa) {
            if (!dynamic_cast<folha::janelas::TPesquisaContrCede *>(pesquisa) || !pesquisa->isActiveWindow()
                || !QApplication::focusWidget() || QApplication::focusWidget()->window() != pesquisa)
                return false;
            QTest::keyClicks(QApplication::focusWidget(), contratante);
            windowtest::pressKey(pesquisa, Qt::Key_O);  // "&Ok"
            return true;
        });
        ASSERT_TRUE(windowtest::pressKey(janela, Qt::Key_A));
        // De volta da pesquisa, a janela retoma o teclado (o gerenciador de janelas faria).
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_TRUE(programa->dm2().Retencao11.isEditing()) << "Alt+A não incluiu a nota";
    }
};

TEST_F(RetencaoRelatoriosTest, DestinosDaRetencaoEDosRelatoriosTemJanela)
{
    for (const char *destino : {"TCadContrCede", "TDemoRetencao11", "TFrmAlocTrab", "TDemonstracaoRetencao",
                                "TGPSRetencao11", "TFrmResumoPorVerba", "TFrmResumoDirf", "TFormResumoPorFunc",
                                "TFormSelec"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
}

// O tipo do demonstrativo pelo teclado: Ctrl+Shift+Tab sai da grade para o tipo
// marcado e a seta marca o outro, que filtra as notas como o clique.
TEST_F(RetencaoRelatoriosTest, TipoDoDemonstrativoPeloTeclado)
{
    bool abriu = false, chegou = false;
    QString filtro;
    whenModalShows<janelas::TDemoRetencao11>([&](janelas::TDemoRetencao11 *janela) {
        abriu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        for (int i = 0; i < 12 && QApplication::focusWidget() != janela->Contratante(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
            QApplication::processEvents();
        }
        chegou = QApplication::focusWidget() == janela->Contratante();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QApplication::processEvents();
        EXPECT_TRUE(janela->Cedente()->isChecked());
        filtro = programa->dm2().Retencao11.filter();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(chegou) << "o teclado chega ao tipo do demonstrativo";
    EXPECT_EQ(filtro, QStringLiteral("[ContratanteOuCedente]='2'"));
}

TEST_F(RetencaoRelatoriosTest, NotaDoDemonstrativoCalculaRetencaoESaiNaGpsDoCedente)
{
    // Um cedente no cadastro.
    platform::db::Table &cc = programa->dm2().ContrCede;
    if (!cc.isActive())
        ASSERT_TRUE(cc.open().ok());
    ASSERT_TRUE(cc.append().ok());
    cc.field(cf::Codigo_SemAcento).setAsString(QStringLiteral("C001"));
    cc.field(cf::RazaoSocial).setAsString(QStringLiteral("CEDENTE UM"));
    cc.field(cf::CnpjCei).setAsString(QStringLiteral("123"));
    ASSERT_TRUE(cc.post().ok());
    EXPECT_EQ(cc.field(cf::CnpjCei).asString(), QStringLiteral("00000000000123"));

    bool abriu = false;
    whenModalShows<janelas::TDemoRetencao11>([&](janelas::TDemoRetencao11 *janela) {
        abriu = true;
        EXPECT_TRUE(janela->Contratante()->isChecked());
        janela->Cedente()->click();
        ASSERT_TRUE(janela->adicionar().ok());
        platform::db::Table &ret = programa->dm2().Retencao11;
        ret.field(cf::DataEmissaoNF).setAsDate(QDate(2010, 3, 5));
        ret.field(cf::ValorBruto).setAsCurrency(platform::text::Currency::fromUnits(2000));
        EXPECT_EQ(ret.field(cf::Retencao).asCurrency(), platform::text::Currency::fromUnits(220));
        EXPECT_EQ(ret.field(cf::ValorLiquido).asCurrency(), platform::text::Currency::fromUnits(1780));
        janela->BotaoGravar()->click();
        EXPECT_EQ(ret.field(cf::Competencia_SemAcento).asString(), QStringLiteral("03/2010"));
        EXPECT_EQ(ret.field(cf::ContratanteOuCedente).asInteger(), 2);
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();

    // O demonstrativo impresso dos cedentes de março chega à visualização.
    int paginas = 0;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
        paginas = 1;
        previa->reject();
    });
    shell::ComandoFolha comando;
    comando.nome = QStringLiteral("CedentesdeModeObra1Click");
    shell::DestinosFolha &destinos = programa->principal();
    ASSERT_TRUE(destinos.abrir(QStringLiteral("TDemonstracaoRetencao"), comando, QStringLiteral("03/10")).ok());
    EXPECT_EQ(paginas, 1) << dialogos.texts().join(u'|').toStdString();

    // A GPS do cedente passa pela edição das guias e sai no formulário da GPS: a
    // retenção nos quadros 6 e 11, sem multa nem juros.
    std::vector<folha::guias::GuiaGps> editadas;
    int paginasGps = 0;
    whenModalShows<janelas::TGPSImprimida>([&](janelas::TGPSImprimida *editor) {
        editadas = editor->guias();
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
            paginasGps = previa->totalPaginas();
            previa->reject();
            editor->accept();
        });
        editor->Button1()->click();
    });
    comando.nome = QStringLiteral("Retenode11Inss1Click");
    ASSERT_TRUE(destinos.abrir(QStringLiteral("TGPSRetencao11"), comando, QStringLiteral("03/10")).ok());
    ASSERT_EQ(editadas.size(), 1u) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(editadas.front().campo4, QStringLiteral("03/2010"));
    EXPECT_EQ(editadas.front().campo5, QStringLiteral("00000000000123"));
    EXPECT_EQ(editadas.front().campo6, platform::text::Currency::fromUnits(220));
    EXPECT_EQ(editadas.front().campo10Valor, platform::text::Currency());
    EXPECT_EQ(editadas.front().campo11Valor, platform::text::Currency::fromUnits(220));
    EXPECT_EQ(paginasGps, 1);
    // A guia fica na tabela das guias da pasta de dados até a próxima GPS.
    platform::db::Table gps(&sessao);
    gps.setDatabaseName(programa->pastas().dados);
    gps.setTableName(QStringLiteral("GPS.DB"));
    ASSERT_TRUE(gps.open().ok()) << "a tabela das guias não foi gravada";
    ASSERT_EQ(gps.recordCount(), 1);
    ASSERT_TRUE(gps.first().ok());
    EXPECT_EQ(gps.field(QStringLiteral("Campo 4")).asString(), QStringLiteral("03/2010"));
    EXPECT_EQ(gps.field(QStringLiteral("Campo 5")).asString(), QStringLiteral("00000000000123"));
    EXPECT_EQ(gps.field(QStringLiteral("Campo 6")).asCurrency(), platform::text::Currency::fromUnits(220));
    EXPECT_EQ(gps.field(QStringLiteral("Campo 11 Valor")).asCurrency(), platform::text::Currency::fromUnits(220));
}

// As linhas da tabela de trabalho da consolidação, na ordem da gravação: código,
// nome, bruto, retenção e líquido, e os campos da guia (CNPJ/CEI, código de
// pagamento, competência, endereço, município, UF).
QStringList consolidacaoGuardada(platform::db::Session &sessao, const QString &dados)
{
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados);
    t.setTableName(QStringLiteral("HOLIMPR.DB"));
    if (!t.open().ok())
        return {QStringLiteral("(tabela não abre)")};
    QStringList linhas;
    for (platform::Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
        QStringList l;
        for (const auto &campo : {cf::Campo_5, cf::Campo_6, cf::Campo_13, cf::Campo_23, cf::Campo_33, cf::Campo_11,
                                  cf::Campo_16, cf::Campo_21, cf::Campo_51, cf::Campo_56, cf::Campo_57})
            l << t.field(campo).asString();
        linhas << l.join(u'|');
    }
    return linhas;
}

// Cada comando da retenção consolida as notas do mês por estabelecimento na tabela de
// trabalho da pasta de dados, que guarda a última consolidação até o comando
// seguinte: o demonstrativo dos cedentes com a linha do total, a GPS dos cedentes
// com os dados da guia (os da última nota de cada um) e sem total, o demonstrativo
// dos contratantes só com os contratantes.
TEST_F(RetencaoRelatoriosTest, ComandosDeixamAConsolidacaoNaTabelaDeTrabalho)
{
    const struct {
        int tipo;
        const char *codigo, *nome, *cnpj, *gps, *competencia, *endereco, *municipio;
        QDate emissao;
        int bruto, retencao;
    } notas[] = {
        {2, "C001", "CEDENTE UM", "11222333000181", "2631", "03/2010", "RUA A, 10", "SAO PAULO", QDate(2010, 3, 5), 1000, 110},
        {2, "C002", "CEDENTE DOIS", "99888777000100", "2631", "03/2010", "AV C, 30", "SANTOS", QDate(2010, 3, 10), 200, 22},
        {2, "C001", "CEDENTE UM", "11222333000181", "2640", "02/2010", "RUA B, 20", "CAMPINAS", QDate(2010, 3, 20), 500, 55},
        {2, "C002", "CEDENTE DOIS", "99888777000100", "2631", "04/2010", "AV C, 30", "SANTOS", QDate(2010, 4, 2), 300, 33},
        {1, "K001", "CONTRATANTE UM", "55666777000199", "2631", "03/2010", "RUA K, 1", "OSASCO", QDate(2010, 3, 15), 800, 88},
    };
    {
        platform::db::Table ret(&sessao);
        ret.setDatabaseName(programa->pastas().dados);
        ret.setTableName(QStringLiteral("RET11.DB"));
        ASSERT_TRUE(ret.open().ok());
        for (const auto &n : notas) {
            ASSERT_TRUE(ret.append().ok());
            ret.field(cf::CodigoEmpresa).setAsString(QStringLiteral("0001"));
            ret.field(cf::ContratanteOuCedente).setValue(n.tipo);
            ret.field(cf::Codigo_SemAcento).setAsString(QString::fromLatin1(n.codigo));
            ret.field(cf::RazSoc).setAsString(QString::fromLatin1(n.nome));
            ret.field(cf::CnpjCei).setAsString(QString::fromLatin1(n.cnpj));
            ret.field(cf::CodigoPagamentoGps).setAsString(QString::fromLatin1(n.gps));
            ret.field(cf::Competencia_SemAcento).setAsString(QString::fromLatin1(n.competencia));
            ret.field(cf::Endereco_SemAcento).setAsString(QString::fromLatin1(n.endereco));
            ret.field(cf::Municipio_SemAcento).setAsString(QString::fromLatin1(n.municipio));
            ret.field(cf::UF).setAsString(QStringLiteral("SP"));
            ret.field(cf::DataEmissaoNF).setAsDate(n.emissao);
            ret.field(cf::ValorBruto).setAsCurrency(platform::text::Currency::fromUnits(n.bruto));
            ret.field(cf::Retencao).setAsCurrency(platform::text::Currency::fromUnits(n.retencao));
            ret.field(cf::ValorLiquido).setAsCurrency(platform::text::Currency::fromUnits(n.bruto - n.retencao));
            ASSERT_TRUE(ret.post().ok());
        }
    }
    const QString dados = programa->pastas().dados;
    shell::DestinosFolha &destinos = programa->principal();
    shell::ComandoFolha comando;
    platform::ui::ScriptedDialogs dialogos;
    const auto demonstrativo = [&](const char *nome) {
        bool previa = false;
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            previa = true;
            p->reject();
        });
        comando.nome = QString::fromLatin1(nome);
        EXPECT_TRUE(destinos.abrir(QStringLiteral("TDemonstracaoRetencao"), comando, QStringLiteral("03/10")).ok());
        EXPECT_TRUE(previa) << nome << " " << dialogos.texts().join(u'|').toStdString();
    };

    demonstrativo("CedentesdeModeObra1Click");
    EXPECT_EQ(consolidacaoGuardada(sessao, dados),
              (QStringList{QStringLiteral("C001|CEDENTE UM|1500|165|1335||||||"),
                           QStringLiteral("C002|CEDENTE DOIS|200|22|178||||||"),
                           QStringLiteral("9999|TOTAL GERAL|1700|187|1513||||||")}))
        << consolidacaoGuardada(sessao, dados).join(u'\n').toStdString();

    bool editou = false;
    whenModalShows<janelas::TGPSImprimida>([&](janelas::TGPSImprimida *editor) {
        editou = true;
        editor->accept();
    });
    comando.nome = QStringLiteral("Retenode11Inss1Click");
    ASSERT_TRUE(destinos.abrir(QStringLiteral("TGPSRetencao11"), comando, QStringLiteral("03/10")).ok());
    EXPECT_TRUE(editou) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(consolidacaoGuardada(sessao, dados),
              (QStringList{QStringLiteral("C001|CEDENTE UM|1500|165|1335|11222333000181|2640|02/2010|RUA B, 20|CAMPINAS|SP"),
                           QStringLiteral("C002|CEDENTE DOIS|200|22|178|99888777000100|2631|03/2010|AV C, 30|SANTOS|SP")}))
        << consolidacaoGuardada(sessao, dados).join(u'\n').toStdString();

    demonstrativo("ContratantesdeMaodeObra1Click");
    EXPECT_EQ(consolidacaoGuardada(sessao, dados),
              (QStringList{QStringLiteral("K001|CONTRATANTE UM|800|88|712||||||"),
                           QStringLiteral("9999|TOTAL GERAL|800|88|712||||||")}))
        << consolidacaoGuardada(sessao, dados).join(u'\n').toStdString();
}

// As notas digitadas na grade do demonstrativo mensal, só pelo teclado: Alt+A escolhe
// o contratante na pesquisa (Enter), as teclas levam às colunas da data, do número e
// do bruto, Alt+G grava. O demonstrativo impresso do mês soma as duas notas do mesmo
// contratante numa linha da consolidação e deixa a outra numa linha sua.
TEST_F(RetencaoRelatoriosTest, NotasDigitadasPeloTecladoSaemNoDemonstrativo)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarContratantes({{"C001", "CONTRATANTE UM"}, {"C002", "CONTRATANTE DOIS"}}));

    const auto digitar = [](const QString &texto) {
        for (const QChar c : texto)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    bool abriu = false;
    whenModalShows<janelas::TDemoRetencao11>([&](janelas::TDemoRetencao11 *janela) {
        abriu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        struct Nota {
            const char *contratante;  ///< o nome digitado na pesquisa
            const char *data, *numero, *bruto;
        };
        for (const Nota &n : {Nota{"CONTRATANTE UM", "05/03/2010", "101", "1000,00"}, Nota{"CONTRATANTE UM", "20/03/2010", "102", "500,00"},
                              Nota{"CONTRATANTE DOIS", "10/03/2010", "201", "200,00"}, Nota{"CONTRATANTE DOIS", "02/04/2010", "202", "300,00"}}) {
            SCOPED_TRACE(n.numero);
            ASSERT_NO_FATAL_FAILURE(incluirNotaDoContratante(janela, QString::fromLatin1(n.contratante)));
            tecla(Qt::Key_Home);
            for (int i = 0; i < 4; ++i)
                tecla(Qt::Key_Right);
            digitar(QString::fromLatin1(n.data));
            tecla(Qt::Key_Tab);
            digitar(QString::fromLatin1(n.numero));
            tecla(Qt::Key_Tab);
            digitar(QString::fromLatin1(n.bruto));
            tecla(Qt::Key_Tab);
            ASSERT_TRUE(windowtest::pressKey(janela, Qt::Key_G));
            ASSERT_FALSE(programa->dm2().Retencao11.isEditing()) << "Alt+G não gravou a nota";
        }
        windowtest::pressKey(janela, Qt::Key_O);
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();

    // As notas gravadas: o tipo, a competência da data e a retenção de 11 %.
    QStringList gravadas;
    platform::db::Table ret(&sessao);
    ret.setDatabaseName(programa->pastas().dados);
    ret.setTableName(QStringLiteral("RET11.DB"));
    ASSERT_TRUE(ret.open().ok());
    for (platform::Status s = ret.first(); s && !ret.eof(); s = ret.next())
        gravadas << ret.field(cf::Codigo_SemAcento).asString() + u'|' + ret.field(cf::NumeroNF).asString() + u'|'
                        + ret.field(cf::DataEmissaoNF).asDate().toString(QStringLiteral("dd/MM/yyyy")) + u'|'
                        + ret.field(cf::ValorBruto).asString() + u'|'
                        + ret.field(cf::Retencao).asString() + u'|'
                        + ret.field(cf::ContratanteOuCedente).asString();
    EXPECT_EQ(gravadas, (QStringList{QStringLiteral("C001|101|05/03/2010|1000|110|1"),
                                     QStringLiteral("C001|102|20/03/2010|500|55|1"),
                                     QStringLiteral("C002|201|10/03/2010|200|22|1"),
                                     QStringLiteral("C002|202|02/04/2010|300|33|1")}))
        << gravadas.join(u'\n').toStdString();

    // O demonstrativo dos contratantes de março: três notas, a consolidação por
    // contratante e o total (a nota de abril fica de fora).
    QStringList linhas;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
        for (const auto &pagina : previa->documento().pages)
            linhas << platform::report::pageTextLines(pagina);
        previa->reject();
    });
    shell::ComandoFolha comando;
    comando.nome = QStringLiteral("ContratantesdeMaodeObra1Click");
    shell::DestinosFolha &destinos = programa->principal();
    ASSERT_TRUE(destinos.abrir(QStringLiteral("TDemonstracaoRetencao"), comando, QStringLiteral("03/10")).ok());
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Consolidação por Estabelecimento Contratante de Mão-de-Obra")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("202"))) << texto.toStdString();
    for (const char *valor : {"1.500,00", "165,00", "1.335,00", "TOTAL GERAL", "1.700,00", "187,00", "1.513,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(valor))) << valor << "\n" << texto.toStdString();
}

// A retenção já preenchida não se refaz: a nota de 1.000,00 digitada pelo teclado
// recebe 110,00 de retenção e 890,00 de líquido ao sair do bruto; o bruto corrigido
// depois (Shift+Tab de volta à coluna) para 500,00 deixa a retenção e o líquido como
// estavam, e Alt+G os grava assim. Antes, o bruto novo refazia a retenção (55,00) por
// cima da que já estava na nota.
TEST_F(RetencaoRelatoriosTest, RetencaoPreenchidaFicaQuandoOBrutoMuda)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarContratantes({{"C001", "CONTRATANTE UM"}}));

    // Cada tecla no controle com o foco, com os eventos processados antes da seguinte.
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    };
    const auto digitar = [](const QString &texto) {
        for (const QChar c : texto) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    };
    platform::ui::ScriptedDialogs dialogos;
    platform::text::Currency retencaoAoSair;
    bool abriu = false;
    whenModalShows<janelas::TDemoRetencao11>([&](janelas::TDemoRetencao11 *janela) {
        abriu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_NO_FATAL_FAILURE(incluirNotaDoContratante(janela, QStringLiteral("CONTRATANTE UM")));
        tecla(Qt::Key_Home);
        for (int i = 0; i < 4; ++i)
            tecla(Qt::Key_Right);
        digitar(QStringLiteral("20/03/2010"));
        tecla(Qt::Key_Tab);
        digitar(QStringLiteral("124"));
        tecla(Qt::Key_Tab);
        digitar(QStringLiteral("1000,00"));
        tecla(Qt::Key_Tab);
        retencaoAoSair = programa->dm2().Retencao11.field(cf::Retencao).asCurrency();
        tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        digitar(QStringLiteral("500,00"));
        tecla(Qt::Key_Tab);
        ASSERT_TRUE(windowtest::pressKey(janela, Qt::Key_G));
        EXPECT_FALSE(programa->dm2().Retencao11.isEditing()) << "Alt+G não gravou a nota";
        windowtest::pressKey(janela, Qt::Key_O);
    });
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(retencaoAoSair, platform::text::Currency::fromUnits(110));

    QStringList gravadas;
    platform::db::Table ret(&sessao);
    ret.setDatabaseName(programa->pastas().dados);
    ret.setTableName(QStringLiteral("RET11.DB"));
    ASSERT_TRUE(ret.open().ok());
    for (platform::Status s = ret.first(); s && !ret.eof(); s = ret.next())
        gravadas << ret.field(cf::NumeroNF).asString() + u'|' + ret.field(cf::ValorBruto).asString() + u'|'
                        + ret.field(cf::Retencao).asString() + u'|' + ret.field(cf::ValorLiquido).asString();
    EXPECT_EQ(gravadas, QStringList{QStringLiteral("124|500|110|890")}) << gravadas.join(u'\n').toStdString();
}

// Uma nota sem a data de emissão não é gravada: Alt+G mostra o aviso uma vez só, a
// nota fica em edição, e com a data digitada Alt+G a grava. Antes ela era gravada sem
// data e não saía em demonstrativo nem GPS de mês nenhum.
TEST_F(RetencaoRelatoriosTest, NotaSemDataNaoEGravadaAteADataSerDigitada)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarContratantes({{"C001", "CONTRATANTE UM"}}));

    const auto digitar = [](const QString &texto) {
        for (const QChar c : texto)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    platform::ui::ScriptedDialogs dialogos;
    QStringList avisos;
    bool abriu = false;
    whenModalShows<janelas::TDemoRetencao11>([&](janelas::TDemoRetencao11 *janela) {
        abriu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_NO_FATAL_FAILURE(incluirNotaDoContratante(janela, QStringLiteral("CONTRATANTE UM")));
        // Só o número e o bruto, sem a data.
        tecla(Qt::Key_Home);
        for (int i = 0; i < 5; ++i)
            tecla(Qt::Key_Right);
        digitar(QStringLiteral("101"));
        tecla(Qt::Key_Tab);
        digitar(QStringLiteral("1000,00"));
        tecla(Qt::Key_Tab);
        ASSERT_TRUE(windowtest::pressKey(janela, Qt::Key_G));
        avisos = dialogos.texts();
        EXPECT_TRUE(programa->dm2().Retencao11.isEditing()) << "a nota sem data foi gravada";
        // A data digitada (Esc fecha a edição da célula onde o Tab deixou o cursor):
        // agora Alt+G grava.
        tecla(Qt::Key_Escape);
        ASSERT_TRUE(programa->dm2().Retencao11.isEditing()) << "Esc desfez a nota";
        tecla(Qt::Key_Home);
        for (int i = 0; i < 4; ++i)
            tecla(Qt::Key_Right);
        digitar(QStringLiteral("05/03/2010"));
        tecla(Qt::Key_Tab);
        ASSERT_TRUE(windowtest::pressKey(janela, Qt::Key_G));
        EXPECT_FALSE(programa->dm2().Retencao11.isEditing()) << dialogos.texts().join(u'|').toStdString();
        windowtest::pressKey(janela, Qt::Key_O);
    });
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(avisos, QStringList{dados::TDM2::TextoDataNotaObrigatoria()}) << avisos.join(u'|').toStdString();

    QStringList gravadas;
    platform::db::Table ret(&sessao);
    ret.setDatabaseName(programa->pastas().dados);
    ret.setTableName(QStringLiteral("RET11.DB"));
    ASSERT_TRUE(ret.open().ok());
    for (platform::Status s = ret.first(); s && !ret.eof(); s = ret.next())
        gravadas << ret.field(cf::NumeroNF).asString() + u'|'
                        + ret.field(cf::DataEmissaoNF).asDate().toString(QStringLiteral("dd/MM/yyyy")) + u'|'
                        + ret.field(cf::Competencia_SemAcento).asString();
    EXPECT_EQ(gravadas, QStringList{QStringLiteral("101|05/03/2010|03/2010")}) << gravadas.join(u'\n').toStdString();
}

TEST_F(RetencaoRelatoriosTest, RelatoriosDiversosPeloMenuChegamAVisualizacao)
{
    bool previa = false, abriu = false;
    whenModalShows<janelas::TFormSelec>([&](janelas::TFormSelec *janela) {
        abriu = true;
        EXPECT_EQ(janela->edtFuncde()->text(), QStringLiteral("0000"));
        // O Tab passa pelos três "...": a empresa e a faixa se escolhem sem o mouse.
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        QList<QWidget *> vistos;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Tab);
            if (auto *b = qobject_cast<QToolButton *>(QApplication::focusWidget()); b && !vistos.contains(b))
                vistos << b;
        }
        EXPECT_EQ(vistos.size(), 3) << "botões \"...\" alcançados pelo Tab";
        janela->modelo(relatorios::ModeloDiverso::Empresas)->setChecked(true);
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            previa = true;
            p->reject();
        });
        janela->btnVis()->click();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"OutrosRelatriosdiversosmodelos1Click")->trigger();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(previa) << dialogos.texts().join(u'|').toStdString();
}

// O seletor de empresas da janela: a faixa de funcionários passa a ir do primeiro ao
// último funcionário da empresa escolhida, sem os de outra empresa.
TEST_F(RetencaoRelatoriosTest, RelatoriosDiversosSeletorDeEmpresaTrazAFaixaDosFuncionarios)
{
    {
        platform::db::Table func(&sessao);
        func.setDatabaseName(programa->pastas().dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
        for (const auto &[empresa, codigo] : {std::pair{"0002", "0001"}, std::pair{"0001", "0005"},
                                              std::pair{"0001", "0002"}, std::pair{"0002", "0009"}}) {
            ASSERT_TRUE(func.append().ok());
            func.field(cf::Codigo_da_empresa).setAsString(QString::fromLatin1(empresa));
            func.field(cf::Codigo_do_funcionario).setAsString(QString::fromLatin1(codigo));
            func.field(cf::Nome).setAsString(QStringLiteral("FULANO"));
            ASSERT_TRUE(func.post().ok());
        }
    }
    QString de, ate, empresa;
    whenModalShows<janelas::TFormSelec>([&](janelas::TFormSelec *janela) {
        // A empresa fixada: o seletor confirma sozinho a empresa atual.
        janela->SpeedButton1Click();
        de = janela->edtFuncde()->text();
        ate = janela->edtFuncAte()->text();
        empresa = janela->codigoEmpresa();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"OutrosRelatriosdiversosmodelos1Click")->trigger();
    EXPECT_EQ(empresa, QStringLiteral("0001")) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(de, QStringLiteral("0002"));
    EXPECT_EQ(ate, QStringLiteral("0005"));
}

} // namespace

namespace {

// O resumo para a DIRF e o resumo por verba pelo menu: a janela abre com o ano da
// competência atual e "Imprimir" leva o relatório à visualização.
TEST_F(RetencaoRelatoriosTest, ResumosPeloMenuChegamAVisualizacao)
{
    {
        platform::db::Table novo(&sessao);
        novo.setDatabaseName(programa->pastas().dados);
        novo.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(novo.open().ok());
        ASSERT_TRUE(novo.append().ok());
        novo.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        novo.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0001"));
        novo.field(cf::Nome).setAsString(QStringLiteral("ANA"));
        novo.field(cf::Situacao).setAsString(QStringLiteral("01"));
        novo.field(cf::Data_de_admissao).setAsDate(QDate(2009, 1, 5));
        ASSERT_TRUE(novo.post().ok());
    }
    {
        // As tabelas da empresa (a folha mensal, o fechamento) criadas dos modelos.
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    }
    platform::db::Table &func = programa->dm2().Func;
    ASSERT_TRUE((func.isActive() ? func.refresh() : func.open()).ok());

    const auto conferir = [&](const char16_t *comando, auto *tipo) {
        using Janela = std::remove_pointer_t<decltype(tipo)>;
        bool abriu = false, previa = false;
        QString inicial;
        whenModalShows<Janela>([&](Janela *janela) {
            abriu = true;
            inicial = janela->EditCompInicial()->text();
            whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
                previa = true;
                p->reject();
            });
            janela->BotaoImprimir()->click();
            janela->reject();
        });
        platform::ui::ScriptedDialogs dialogos;
        programa->principal().acaoDoComando(comando)->trigger();
        EXPECT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(previa) << dialogos.texts().join(u'|').toStdString();
        EXPECT_EQ(inicial.left(3), QStringLiteral("01/"));
    };
    conferir(u"ResumoparaDirf1Click", static_cast<janelas::TFrmResumoFechamento *>(nullptr));
    conferir(u"Resumoporverba1Click", static_cast<janelas::TFrmResumoPorVerba *>(nullptr));
}

// O resumo por verba guarda as duas competências na configuração do usuário ao fechar.
TEST_F(RetencaoRelatoriosTest, ResumoPorVerbaGuardaAsCompetenciasAoFechar)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario());
    whenModalShows<janelas::TFrmResumoPorVerba>([&](janelas::TFrmResumoPorVerba *janela) {
        janela->EditCompInicial()->setText(QStringLiteral("03/10"));
        janela->EditCompFinal()->setText(QStringLiteral("08/10"));
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"Resumoporverba1Click")->trigger();
    const platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                       QString::fromUtf16(shell::kChaveConfiguracao));
    EXPECT_EQ(configuracao.readString(u"Outros1", u"DtInicResumoVerbaPer", QString()), QStringLiteral("03/10"))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(configuracao.readString(u"Outros1", u"DtFinlResumoVerbaPer", QString()), QStringLiteral("08/10"));
}

// O resumo para a DIRF confere cada competência ao sair da caixa: inválida, uma
// mensagem só (fechar a janela não confere de novo) e ela não vira a atual; a final vazia fica igual à inicial; a válida vira a
// competência atual.
TEST_F(RetencaoRelatoriosTest, ResumoParaDirfConfereACompetenciaAoSairDaCaixa)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario());
    const struct {
        const char *inicial, *final;
        bool saiDaFinal;
        int mensagens;
        const char *finalDepois;
        const char *atual;  // a competência atual depois; inválida: a que não pode virar atual
    } casos[] = {
        {"13/10", "12/10", false, 1, "12/10", "13/10"},
        {"03/10", "", true, 0, "03/10", "03/10"},
        {"04/10", "14/10", true, 1, "14/10", "14/10"},
        {"05/10", "11/10", true, 0, "11/10", "11/10"},
    };
    for (const auto &k : casos) {
        QString finalDepois;
        platform::ui::ScriptedDialogs dialogos;
        whenModalShows<janelas::TFrmResumoFechamento>([&](janelas::TFrmResumoFechamento *janela) {
            janela->EditCompInicial()->setText(QString::fromLatin1(k.inicial));
            janela->EditCompFinal()->setText(QString::fromLatin1(k.final));
            if (k.saiDaFinal)
                janela->EditCompFinalExit();
            else
                janela->EditCompInicialExit();
            finalDepois = janela->EditCompFinal()->text();
            janela->reject();
        });
        programa->principal().acaoDoComando(u"ResumoparaDirf1Click")->trigger();
        EXPECT_EQ(dialogos.texts().size(), k.mensagens) << k.inicial << " " << k.final;
        EXPECT_EQ(finalDepois, QString::fromLatin1(k.finalDepois)) << k.inicial;
        if (k.mensagens == 0)
            EXPECT_EQ(programa->estado().CompetenciaAtual, QString::fromLatin1(k.atual)) << k.inicial;
        else
            EXPECT_NE(programa->estado().CompetenciaAtual, QString::fromLatin1(k.atual)) << k.inicial;
    }
}

// A alocação de trabalhadores e a ficha financeira pelo menu, com a competência
// fixada: as janelas abrem na empresa escolhida, com as tabelas dela.
TEST_F(RetencaoRelatoriosTest, AlocacaoEFichaFinanceiraPeloMenu)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    }
    programa->estado().CompetenciaAtual = QStringLiteral("03/10");
    programa->principal().CkBxFixarCompetencia()->setChecked(true);
    QString competencia;
    bool abasCertas = false;
    whenModalShows<janelas::TFrmAlocTrab>([&](janelas::TFrmAlocTrab *janela) {
        abasCertas = janela->abas()->count() == 2 && janela->abas()->tabText(0) == QStringLiteral("Tomadores")
                     && janela->botao(QStringLiteral("Alocar Todos Trab.")) != nullptr;
        competencia = janela->findChildren<QLabel *>().value(0) ? janela->findChildren<QLabel *>().value(0)->text()
                                                                : QString();
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);
    programa->principal().acaoDoComando(u"AlocarTrabalhadoresTomadoresObras1Click")->trigger();
    EXPECT_TRUE(abasCertas) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(competencia.contains(QStringLiteral("03/10"))) << competencia.toStdString();

    bool ficha = false, previa = false;
    whenModalShows<janelas::TFrmResumoFechamento>([&](janelas::TFrmResumoFechamento *janela) {
        ficha = janela->windowTitle() == QStringLiteral("Resumo");
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            previa = true;
            p->reject();
        });
        janela->BotaoImprimir()->click();
        janela->reject();
    });
    programa->principal().acaoDoComando(u"Cpiadoresumoporfuncionrio1Click")->trigger();
    EXPECT_TRUE(ficha) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(previa) << dialogos.texts().join(u'|').toStdString();
}

// Os valores da Sefip que só o usuário conhece (a contribuição descontada da
// competência 13, a compensação) são digitados na janela da alocação e gravados no
// tomador pelo "Salvar Informações".
TEST_F(RetencaoRelatoriosTest, ValoresDigitadosDoTomadorSaoGravados)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    }
    {
        retencao::AlocacaoTrabalhadores alocacao(sessao, programa->pastas().dados, QStringLiteral("0001"),
                                                 QStringLiteral("03/10"));
        ASSERT_TRUE(alocacao.abrir().ok());
        retencao::TomadorServico tomador;
        tomador.codigo = QStringLiteral("T001");
        ASSERT_TRUE(alocacao.alocarTomador(tomador).ok());
    }
    programa->estado().CompetenciaAtual = QStringLiteral("03/10");
    programa->principal().CkBxFixarCompetencia()->setChecked(true);
    QStringList faltando;
    whenModalShows<janelas::TFrmAlocTrab>([&](janelas::TFrmAlocTrab *janela) {
        janela->activateWindow();
        if (!QTest::qWaitFor([janela] { return janela->isActiveWindow(); })) {
            faltando << QStringLiteral("janela ativa");
            janela->reject();
            return;
        }
        const auto digitar = [&](const char *campo, const QString &texto) {
            auto *e = janela->findChild<QLineEdit *>(QString::fromLatin1(campo));
            if (!e) {
                faltando << QString::fromLatin1(campo);
                return;
            }
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, texto);
        };
        digitar("TomaContribDescEmpreg", QStringLiteral("150,25"));
        digitar("TomaVlrDevidoInss13", QStringLiteral("80,00"));
        digitar("TomaCompensacaoVlrCorrigido", QStringLiteral("12,50"));
        digitar("TomaCompensacaoPerInic", QStringLiteral("01/10"));
        if (QPushButton *salvar = janela->botao(QStringLiteral("Salvar Informações")))
            QTest::mouseClick(salvar, Qt::LeftButton);
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);
    programa->principal().acaoDoComando(u"AlocarTrabalhadoresTomadoresObras1Click")->trigger();
    EXPECT_TRUE(faltando.isEmpty()) << faltando.join(u' ').toStdString();

    platform::db::Table toma(&sessao);
    toma.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0001")));
    toma.setTableName(*common::tabelas::NomeArquivoEmpresa(QStringLiteral("Toma"), QStringLiteral("0001")));
    ASSERT_TRUE(toma.open().ok());
    ASSERT_EQ(toma.recordCount(), 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(toma.field(folha::campos::ContribDescEmpreg).asFloat(), 150.25) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(toma.field(folha::campos::VlrDevidoInss13).asFloat(), 80.0);
    EXPECT_EQ(toma.field(folha::campos::CompensacaoVlrCorrigido).asFloat(), 12.5);
    EXPECT_EQ(toma.field(folha::campos::CompensacaoPerInic).asString(), QStringLiteral("01/10"));
}

// Um funcionário cujo cadastro aponta outro tomador só é alocado com a confirmação,
// e alocado de novo não ganha segunda linha.
TEST_F(RetencaoRelatoriosTest, TrabalhadorDeOutroTomadorSoComConfirmacao)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    }
    retencao::AlocacaoTrabalhadores alocacao(sessao, programa->pastas().dados, QStringLiteral("0001"),
                                             QStringLiteral("03/10"));
    ASSERT_TRUE(alocacao.abrir().ok());
    retencao::TomadorServico tomador;
    tomador.codigo = QStringLiteral("T001");
    ASSERT_TRUE(alocacao.alocarTomador(tomador).ok());
    janelas::ContextoRetencao c;
    c.sessao = &sessao;
    c.ui = &programa->principal().interacao();
    c.contrCede = &programa->dm2().ContrCede;
    c.escolherFuncionario = [](QWidget *) -> std::optional<janelas::FuncionarioEscolhido> {
        return janelas::FuncionarioEscolhido{QStringLiteral("0007"), QStringLiteral("ZE"), QStringLiteral("T999")};
    };
    janelas::TFrmAlocTrab janela(c, alocacao);
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Cancel);
    janela.botao(QStringLiteral("Alocar Trabalhador"))->click();
    EXPECT_EQ(alocacao.alocacoes().recordCount(), 0) << "cancelada, nada alocado";
    EXPECT_TRUE(dialogos.texts().contains(janelas::PerguntaOutroTomador())) << dialogos.texts().join(u'|').toStdString();
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.press(platform::ui::Button::Yes);
        dialogos.press(platform::ui::Button::Ok);  // sem fechamento do mês: o aviso
        janela.botao(QStringLiteral("Alocar Trabalhador"))->click();
    }
    EXPECT_EQ(alocacao.alocacoes().recordCount(), 1) << dialogos.texts().join(u'|').toStdString();
}

// "Alocar Todos Trab." pelo teclado (a aba dos trabalhadores pela seta na barra das
// abas, o botão pelo Tab e Espaço) busca as informações de cada alocação do tomador,
// como o "Buscar Informações": a funcionária sem linha de fechamento no mês dá o aviso
// a cada vez. Alocada duas vezes, ela continua numa linha só.
TEST_F(RetencaoRelatoriosTest, AlocarTodosAvisaDoTrabalhadorSemFechamento)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    }
    {
        platform::db::Table func(&sessao);
        func.setDatabaseName(programa->pastas().dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
        ASSERT_TRUE(func.append().ok());
        func.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        func.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0001"));
        func.field(cf::Nome).setAsString(QStringLiteral("ANA"));
        func.field(cf::Situacao).setAsString(QStringLiteral("01"));
        func.field(cf::Data_de_admissao).setAsDate(QDate(2009, 1, 5));
        func.field(cf::CodTomador).setAsString(QStringLiteral("T001"));
        ASSERT_TRUE(func.post().ok());
        retencao::AlocacaoTrabalhadores alocacao(sessao, programa->pastas().dados, QStringLiteral("0001"),
                                                 QStringLiteral("03/10"));
        ASSERT_TRUE(alocacao.abrir().ok());
        retencao::TomadorServico tomador;
        tomador.codigo = QStringLiteral("T001");
        tomador.razaoSocial = QStringLiteral("TOMADOR UM");
        ASSERT_TRUE(alocacao.alocarTomador(tomador).ok());
    }
    programa->estado().CompetenciaAtual = QStringLiteral("03/10");
    programa->principal().CkBxFixarCompetencia()->setChecked(true);

    const auto tecla = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    // Tab até o controle que `chegou` reconhece; false quando não chega.
    const auto tabAte = [&tecla](const std::function<bool(QWidget *)> &chegou) {
        for (int i = 0; i < 60; ++i) {
            if (QApplication::focusWidget() && chegou(QApplication::focusWidget()))
                return true;
            tecla(Qt::Key_Tab);
        }
        return false;
    };
    bool abriu = false;
    whenModalShows<janelas::TFrmAlocTrab>([&](janelas::TFrmAlocTrab *janela) {
        abriu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_TRUE(tabAte([](QWidget *w) { return qobject_cast<QTabBar *>(w) != nullptr; }));
        tecla(Qt::Key_Right);
        ASSERT_EQ(janela->abas()->currentIndex(), 1);
        // Os valores do trabalhador cabem nos seus campos, os quatro quadros lado a lado.
        for (auto *e : janela->abas()->widget(1)->findChildren<platform::ui::DbCurrencyEdit *>())
            EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(QStringLiteral("999.999,99")))
                << e->objectName().toStdString();
        for (int vez = 0; vez < 2; ++vez) {
            ASSERT_TRUE(tabAte([](QWidget *w) {
                auto *b = qobject_cast<QPushButton *>(w);
                return b && b->text() == QStringLiteral("Alocar Todos Trab.");
            })) << vez;
            tecla(Qt::Key_Space);
        }
        tecla(Qt::Key_Escape);
        if (janela->isVisible())
            janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"AlocarTrabalhadoresTomadoresObras1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogos.texts().count(retencao::MensagemSemFechamento()), 2)
        << dialogos.texts().join(u'|').toStdString();

    platform::db::Table aloc(&sessao);
    aloc.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0001")));
    aloc.setTableName(*common::tabelas::NomeArquivoEmpresa(QStringLiteral("Aloc"), QStringLiteral("0001")));
    ASSERT_TRUE(aloc.open().ok());
    EXPECT_EQ(aloc.recordCount(), 1) << "alocada duas vezes, uma linha só";
}

// O demonstrativo de retenção do INSS de autônomos: sem empresa, o aviso e nada mais;
// com empresa, a pergunta da competência com o seu texto, e a competência confirmada
// (a anterior, por PageDown) passa a ser a atual.
class DemonstrativoRetencaoTest : public testes::ProgramaFolhaTeste {};

TEST_F(DemonstrativoRetencaoTest, ConfereEmpresaPerguntaEGuardaACompetencia)
{
    auto &principal = programa->principal();
    programa->estado().CompetenciaAtual = QStringLiteral("05/10");
    bool perguntou = false;
    whenModalShows<janelas::TFrmInputQueryVorn>([&](janelas::TFrmInputQueryVorn *p) {
        perguntou = true;
        p->reject();
    });
    {
        platform::ui::ScriptedDialogs dialogos;
        principal.acaoDoComando(u"DemonstrativodeRetenodeInss1Click")->trigger();
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Primeiramente, cadastre um empregador.")});
    }
    EXPECT_FALSE(perguntou);
    QApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("EMPRESA MODELO LTDA")));
    QString titulo, texto;
    bool previa = false;
    whenModalShows<janelas::TFrmInputQueryVorn>([&](janelas::TFrmInputQueryVorn *p) {
        titulo = p->windowTitle();
        texto = p->findChild<QLabel *>(QStringLiteral("LbelPergunta"))->text();
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *j) {
            previa = true;
            j->reject();
        });
        p->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(p, windowtest::waitLimitMs()));
        const QString antes = p->EdtResposta()->text();
        QTest::keyClick(p->EdtResposta(), Qt::Key_PageDown);
        EXPECT_EQ(p->EdtResposta()->text(), QStringLiteral("04/10")) << antes.toStdString();
        QTest::keyClick(p->EdtResposta(), Qt::Key_Return);
    });
    platform::ui::ScriptedDialogs dialogos;
    principal.acaoDoComando(u"DemonstrativodeRetenodeInss1Click")->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Competência"));
    EXPECT_EQ(texto, QStringLiteral("Digite o mês e o ano para demonstração.  Exemplo: ")
                         + programa->estado().ExemploCompetencia);
    EXPECT_TRUE(previa) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("04/10"));
}

} // namespace
