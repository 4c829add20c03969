// As guias pelo menu do programa montado: o DARF do IRPJ de uma empresa sai da
// lista de empresas, passa pela revisão e chega à visualização com o valor da
// tabela de controle; o DARF avulso, a GARE, o DAE e o DARJ abrem as suas janelas,
// e cada comando deixa as tabelas do lote como as achou (a GARE fica aberta).
#include "programafiscalteste.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/guias/janelas/darfalteracao.h"
#include "fiscal/guias/janelas/guiaestadual.h"
#include "fiscal/guias/janelas/icmsajustes.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/guias/janelas/impostodarf.h"
#include "fiscal/guias/janelas/janelagare.h"
#include "fiscal/guias/janelas/selecaoempresas.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using platform::ui::Button;

class GuiasPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    // A tabela de controle do IRPJ da empresa `codigo` no exercício: junho com 1.234,56.
    void gravarControleIrpj(const char *codigo)
    {
        const auto *def = fiscal::tabelas::CarregarEstrutura("IRPJ.DB");
        ASSERT_NE(def, nullptr);
        const QString pasta = dados->pastas().exercicio;
        const QString nome = QStringLiteral("IRPJ") + QString::fromLatin1(codigo) + QStringLiteral(".DB");
        platform::db::TableFile arquivo(pasta, nome);
        if (!QFile::exists(QDir(pasta).filePath(nome)))
            ASSERT_TRUE(arquivo.create(fiscal::tabelas::DefinicaoTabela(*def)).ok());
        platform::db::Table irpj(&sessao);
        irpj.setDatabaseName(pasta);
        irpj.setTableName(nome);
        ASSERT_TRUE(irpj.open().ok());
        ASSERT_TRUE(irpj.emptyTable().ok());
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(irpj.append().ok());
            irpj.field(QString(fiscal::campos::Mes)).setAsString(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
            irpj.field(QString(fiscal::campos::IRPJ_a_recolher)).setAsFloat(m == 6 ? 1234.56 : 1.0);
            ASSERT_TRUE(irpj.post().ok());
        }
    }

    // A GARE pelo menu e "Importar &Icms" pelo teclado: Alt+I até o botão, Espaço, o
    // Enter no seletor de empresas; o mês, a pergunta do ICMS e o vencimento pelas caixas;
    // o Esc grava e fecha. Devolve o que o seletor mostrou (as linhas da grade).
    int importarIcmsNaGare()
    {
        int linhasDoSeletor = -1;
        bool viuSeletor = false;
        whenModalShows<fiscal::janelas::TGARE>([&](fiscal::janelas::TGARE *j) {
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            const auto foco = [](QWidget *janela) {
                QWidget *w = QApplication::focusWidget();
                return w ? w : janela;
            };
            // Dois botões com o I: o Alt+I passa o foco de um para o outro.
            for (int i = 0; i < 2; ++i) {
                auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
                if (b && b->text() == u"Importar &Icms")
                    break;
                QTest::keyClick(foco(j), Qt::Key_I, Qt::AltModifier);
                QApplication::processEvents();
            }
            auto *importar = qobject_cast<QPushButton *>(QApplication::focusWidget());
            ASSERT_TRUE(importar && importar->text() == u"Importar &Icms");
            whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *seletor) {
                viuSeletor = true;
                QApplication::processEvents();
                linhasDoSeletor = seletor->DBGrid1()->model()->rowCount();
                QTest::keyClick(foco(seletor), Qt::Key_Return);
            });
            QTest::keyClick(importar, Qt::Key_Space);
            QApplication::processEvents();
            QTest::keyClick(foco(j), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(j->isVisible()) << "o Esc fecha a GARE";
            if (j->isVisible())
                j->reject();
        });
        acao(u"GARE1Click")->trigger();
        EXPECT_TRUE(viuSeletor);
        return linhasDoSeletor;
    }
};

TEST_F(GuiasPeloMenuTest, DarfDoIrpjDaListaARevisaoEAVisualizacao)
{
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    ASSERT_NO_FATAL_FAILURE(gravarControleIrpj("0007"));
    usuario.clearRequests();
    usuario.press(Button::Ok);  // "Informe o mês a ser impresso no campo Comp."

    bool viuLista = false, viuJanela = false, viuRevisao = false, viuPrevia = false;
    QString textoPrevia;
    whenModalShows<fiscal::janelas::TSelecaoEmpresas>([&](fiscal::janelas::TSelecaoEmpresas *lista) {
        viuLista = true;
        EXPECT_EQ(lista->Panel1()->text(), QStringLiteral("DARF IRPJ"));
        EXPECT_EQ(estado.TipoRltrJpg, QStringLiteral("DarfIrpj"));
        lista->selecao().selecionarTodas({});
        whenModalShows<fiscal::janelas::TImpostoDarf>([&](fiscal::janelas::TImpostoDarf *janela) {
            viuJanela = true;
            EXPECT_TRUE(dados->dm1().DARFNormal().isActive());
            janela->Mensal()->click();
            janela->Comp()->setValue(6);
            janela->Vencimento()->setText(QStringLiteral("30/07/") + estado.ExercicioAtual);
            janela->Multa()->setText(QStringLiteral("2"));
            whenModalShows<fiscal::janelas::TDARFAlteracao>([&](fiscal::janelas::TDARFAlteracao *revisao) {
                viuRevisao = true;
                EXPECT_EQ(revisao->Panel4()->text(), QStringLiteral("IRPJ"));
                revisao->CheckBoxPreImpresso()->setChecked(false);
                whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                    viuPrevia = true;
                    textoPrevia = previa->windowTitle();
                    EXPECT_EQ(previa->totalPaginas(), 1);
                    previa->reject();
                });
                revisao->BtnImprimirClick();
            });
            EXPECT_TRUE(janela->BtnOkClick().ok());
        });
        lista->accept();
    });
    acao(u"IRPJ1Click")->trigger();
    EXPECT_TRUE(viuLista && viuJanela && viuRevisao && viuPrevia);
    EXPECT_TRUE(textoPrevia.startsWith(QStringLiteral("Impressão de Darf Normal"))) << textoPrevia.toStdString();
    EXPECT_FALSE(dados->dm1().DARFNormal().isActive()) << "o comando fecha a tabela do lote";
    // A linha do lote: principal 1.234,56, multa 2 % = 24,69, total 1.259,25.
    platform::db::Table &lote = dados->dm1().DARFNormal();
    ASSERT_TRUE(lote.open().ok());
    ASSERT_EQ(lote.recordCount(), 1);
    ASSERT_TRUE(lote.first().ok());
    EXPECT_EQ(lote.field(QString(fiscal::campos::NOME)).asString(), QStringLiteral("Sete Comercio Ltda"));
    EXPECT_EQ(lote.field(QString(fiscal::campos::PRINCIPAL)).asCurrency(), *platform::text::Currency::parse("1234.56"));
    EXPECT_EQ(lote.field(QString(fiscal::campos::MULTA)).asCurrency(), *platform::text::Currency::parse("24.69"));
    EXPECT_EQ(lote.field(QString(fiscal::campos::TOTAL)).asCurrency(), *platform::text::Currency::parse("1259.25"));
    EXPECT_EQ(lote.field(QString(fiscal::campos::CODIGO_DA_RECEITA)).asString(), QStringLiteral("2089"));
    lote.close();
    // A escolha do formulário inteiro fica lembrada.
    EXPECT_EQ(cfg.readString(u"Outros1", u"DARFNormalPreImpresso"), QStringLiteral("N"));
}

// O lote do DARF de uma empresa só, com outra empresa na janela principal: a
// visualização guarda as cópias em JPEG na pasta do portal da empresa do lote e propõe
// o email dela; a empresa atual continua a mesma.
TEST_F(GuiasPeloMenuTest, DarfDeUmaEmpresaGuardaAsImagensNaPastaDela)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "Alfa Comercio Ltda"));
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaPeloMenu("0002", "Beta Servicos Me"));
    platform::db::Table &empresas = dados->dm1().Empresas();
    for (const auto &[codigo, portal, email] : {std::tuple{"0001", 11, "alfa@exemplo.com.br"},
                                                std::tuple{"0002", 22, "beta@exemplo.com.br"}}) {
        ASSERT_TRUE(empresas.locate(QString(fiscal::campos::Codigo), {QString::fromLatin1(codigo)}).valueOr(false));
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(QString(fiscal::campos::CodgEmprRedoZazo)).setAsInteger(portal);
        empresas.field(QString(fiscal::campos::ExptImgRedoZazo)).setAsString(QStringLiteral("S"));
        empresas.field(QString(fiscal::campos::Correio_Eletronico)).setAsString(QString::fromLatin1(email));
        ASSERT_TRUE(empresas.post().ok());
    }
    ASSERT_NO_FATAL_FAILURE(gravarControleIrpj("0001"));
    // A empresa da janela principal é a 0002.
    ASSERT_TRUE(empresas.locate(QString(fiscal::campos::Codigo), {QStringLiteral("0002")}).valueOr(false));

    usuario.clearRequests();
    usuario.press(Button::Ok);  // "Informe o mês a ser impresso no campo Comp."
    bool viuPrevia = false;
    QString portalDaPrevia, emailDaPrevia, empresaNaPrevia;
    whenModalShows<fiscal::janelas::TSelecaoEmpresas>([&](fiscal::janelas::TSelecaoEmpresas *lista) {
        const QStringList entradas = lista->selecao().naoSelecionadas();
        int alfa = -1;
        for (int i = 0; i < entradas.size(); ++i)
            if (entradas[i].startsWith(u"0001"))
                alfa = i;
        ASSERT_GE(alfa, 0) << entradas.join(u'|').toStdString();
        lista->selecao().selecionar({alfa});
        ASSERT_EQ(lista->selecao().selecionadas().size(), 1);
        whenModalShows<fiscal::janelas::TImpostoDarf>([&](fiscal::janelas::TImpostoDarf *janela) {
            janela->Mensal()->click();
            janela->Comp()->setValue(6);
            janela->Vencimento()->setText(QStringLiteral("31/07/") + estado.ExercicioAtual);
            whenModalShows<fiscal::janelas::TDARFAlteracao>([&](fiscal::janelas::TDARFAlteracao *revisao) {
                whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                    viuPrevia = true;
                    portalDaPrevia = previa->contexto().empresa.CodgEmprRedoZazo;
                    emailDaPrevia = previa->contexto().CorreioEletronico;
                    empresaNaPrevia = empresas.field(QString(fiscal::campos::Codigo)).asString();
                    previa->reject();
                });
                revisao->BtnImprimirClick();
            });
            EXPECT_TRUE(janela->BtnOkClick().ok());
        });
        lista->accept();
    });
    acao(u"IRPJ1Click")->trigger();
    ASSERT_TRUE(viuPrevia) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(portalDaPrevia, QStringLiteral("11")) << "a pasta do portal da empresa do lote";
    EXPECT_EQ(emailDaPrevia, QStringLiteral("alfa@exemplo.com.br"));
    EXPECT_EQ(empresaNaPrevia, QStringLiteral("0002")) << "a empresa atual não muda";
    EXPECT_EQ(empresas.field(QString(fiscal::campos::Codigo)).asString(), QStringLiteral("0002"));
}

// Depois de uma partida que deixou o cadastro de empresas fechado (nenhuma empresa
// atual), a importação do ICMS na GARE: o seletor mostra as empresas, e a escolhida
// com o OK dá os dados e o ICMS a recolher da sua tabela de controle; a inscrição
// estadual vai como está no cadastro.
TEST_F(GuiasPeloMenuTest, GareImportaAEmpresaEscolhidaComOCadastroFechado)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "Alfa Comercio Ltda"));
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    namespace c = fiscal::campos;
    const std::pair<common::tabelas::NomeCampo, const char *> cadastro[] = {
        {c::CGC_MF, "11222333000181"}, {c::Inscricao_Estadual, "110042490114"}, {c::Endereco, "Rua das Flores"},
        {c::Numero, "120"}, {c::Complemento, "Sala 3"}, {c::Bairro, "Centro"}, {c::UF, "SP"},
        {c::Telefone, "1133334444"}};
    for (const auto &[campo, valor] : cadastro)
        empresas.field(QString(campo)).setAsString(QString::fromUtf8(valor));
    ASSERT_TRUE(empresas.post().ok());
    {
        // O ICMS a recolher de março na tabela de controle da empresa.
        platform::db::Table ricm(&sessao);
        ricm.setDatabaseName(dados->pastas().exercicio);
        ricm.setTableName(QStringLiteral("RICM0001.DB"));
        ASSERT_TRUE(ricm.open().ok());
        const bool achou = ricm.locate(QString(c::Mes), {QStringLiteral("03")}).valueOr(false);
        ASSERT_TRUE(achou ? ricm.edit().ok() : ricm.append().ok());
        ricm.field(QString(c::Mes)).setAsString(QStringLiteral("03"));
        ricm.field(QString(c::ICMS_a_recolher)).setAsCurrency(*platform::text::Currency::parse("1234.56"));
        ASSERT_TRUE(ricm.post().ok());
    }
    empresas.close();

    usuario.clearRequests();
    usuario.type(QStringLiteral("03")).press(Button::Yes).type(QStringLiteral("20/04/") + estado.ExercicioAtual);
    const int linhas = importarIcmsNaGare();
    EXPECT_EQ(linhas, 1) << "o seletor mostra a empresa";
    for (const QString &t : usuario.texts())
        EXPECT_FALSE(t.contains(u"Tabela não encontrada")) << t.toStdString();

    platform::db::Table lida(&sessao);
    lida.setDatabaseName(dados->dm1().Gare().databaseName());
    lida.setTableName(dados->dm1().Gare().tableName());
    ASSERT_TRUE(lida.open().ok());
    ASSERT_EQ(lida.recordCount(), 1);
    const std::pair<common::tabelas::NomeCampo, QString> esperados[] = {
        {c::Nome, QStringLiteral("Alfa Comercio Ltda")},
        {c::Endereco_SemAcento, QStringLiteral("Rua das Flores, 120 - Sala 3 Centro")},
        {c::UF, QStringLiteral("SP")},
        {c::InscEst, QStringLiteral("110042490114")},
        {c::CNPJ, QStringLiteral("11.222.333/0001-81")},
        {c::CodReceita, QStringLiteral("046-2")},
        {c::Referencia_SemAcento, QStringLiteral("03/") + estado.ExercicioAtual},
    };
    for (const auto &[campo, valor] : esperados)
        EXPECT_EQ(lida.field(QString(campo)).asString(), valor) << campo.utf8();
    EXPECT_EQ(lida.field(QString(c::Receita)).asCurrency(), *platform::text::Currency::parse("1234.56"));
    EXPECT_EQ(lida.field(QString(c::Total)).asCurrency(), *platform::text::Currency::parse("1234.56"));
}

// Sem empresa no cadastro, o OK do seletor vazio não escolhe nenhuma: a GARE não
// recebe dados em branco, e o usuário é avisado.
TEST_F(GuiasPeloMenuTest, GareSemEmpresaNoSeletorFicaComoEstava)
{
    partir();
    ASSERT_TRUE(dados->dm1().Empresas().isActive());
    ASSERT_TRUE(dados->dm1().Empresas().isEmpty());
    usuario.clearRequests();
    usuario.type(QStringLiteral("03")).press(Button::Yes).type(QStringLiteral("20/04/") + estado.ExercicioAtual);
    EXPECT_EQ(importarIcmsNaGare(), 0);
    EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Primeiramente, cadastre uma empresa.")))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(gravadas(dados->dm1().Gare()), 0) << "nada gravado na GARE";
}

TEST_F(GuiasPeloMenuTest, AvulsoGareDaeEDarjAbremPeloMenu)
{
    partir();
    usuario.clearRequests();
    bool viu = false;
    whenModalShows<fiscal::janelas::TDARFAlteracao>([&](fiscal::janelas::TDARFAlteracao *j) {
        viu = j->objectName() == u"TDARFIRPJAlteracao" && dados->dm1().DARFNormal().isActive();
        j->reject();
    });
    acao(u"Avulso2Click")->trigger();
    EXPECT_TRUE(viu);
    EXPECT_FALSE(dados->dm1().DARFNormal().isActive());

    viu = false;
    whenModalShows<fiscal::janelas::TGARE>([&](fiscal::janelas::TGARE *j) {
        viu = true;
        j->reject();
    });
    acao(u"GARE1Click")->trigger();
    EXPECT_TRUE(viu);
    EXPECT_TRUE(dados->dm1().Gare().isActive()) << "a GARE fica aberta depois da janela";

    for (const char16_t *comando : {u"DAE1Click", u"DARJ1Click"}) {
        viu = false;
        whenModalShows<fiscal::janelas::TGuiaEstadual>([&](fiscal::janelas::TGuiaEstadual *j) {
            viu = true;
            j->reject();
        });
        acao(comando)->trigger();
        EXPECT_TRUE(viu) << QString::fromUtf16(comando).toStdString();
    }
}

// O livro de entradas de um escritório que o guarda com o nome em maiúsculas
// (ENTR0001.DB) é achado: a importação do diferencial de alíquota segue para o
// período em vez de dizer que não há tabela para a empresa.
TEST_F(GuiasPeloMenuTest, DiferencialDeAliquotaAchaOLivroDeEntradasEmMaiusculas)
{
    partirComEmpresa("0001", "Um Comercio Ltda");
    const QString pasta = dados->pastas().exercicio;
    const QString atual = QFileInfo(platform::db::TableFile(pasta, QStringLiteral("Entr0001.DB")).path()).fileName();
    sessao.closeFolder(pasta);
    if (atual != u"ENTR0001.DB")
        ASSERT_TRUE(QDir(pasta).rename(atual, QStringLiteral("ENTR0001.DB")));
    ASSERT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("Entr0001.DB"))));

    usuario.clearRequests();
    bool viuPeriodo = false;
    whenModalShows<fiscal::janelas::TGARE>([&](fiscal::janelas::TGARE *gare) {
        QPushButton *importar = nullptr;
        for (QPushButton *b : gare->findChildren<QPushButton *>())
            if (b->text() == u"Imp. Dif. Alíq.")
                importar = b;
        ASSERT_NE(importar, nullptr);
        whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *seletor) {
            whenModalShows<fiscal::janelas::TDadosImpressao>([&](fiscal::janelas::TDadosImpressao *periodo) {
                viuPeriodo = true;
                periodo->reject();
            });
            QTest::keyClick(seletor, Qt::Key_Return);
        });
        importar->setFocus();
        QTest::keyClick(importar, Qt::Key_Space);
        gare->reject();
    });
    acao(u"GARE1Click")->trigger();
    EXPECT_TRUE(viuPeriodo) << usuario.texts().join(u'|').toStdString();
    for (const QString &t : usuario.texts())
        EXPECT_FALSE(t.startsWith(u"Não existe tabela para a empresa")) << t.toStdString();
}

TEST_F(GuiasPeloMenuTest, AjustesDoIcmsAbremNaTabelaDaEmpresaComOsDozeMeses)
{
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QString(fiscal::campos::Contribuinte_do_ICMS)).setAsBool(true);
    empresas.field(QString(fiscal::campos::UF)).setAsString(QStringLiteral("SP"));
    ASSERT_TRUE(empresas.post().ok());
    {
        // A lista dos códigos de ajuste do estado, como a instalação a entrega.
        const QString sped = QDir(dados->pastas().instalacao).filePath(QStringLiteral("SPED"));
        ASSERT_TRUE(QDir().mkpath(sped));
        QFile lista(QDir(sped).filePath(QStringLiteral("ICMSAJSP.txt")));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        lista.write("SP000207 Outro debito\r\n");
    }
    usuario.clearRequests();
    usuario.press(Button::Yes);  // criar as tabelas da empresa no exercício
    bool viu = false;
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *seletor) {
        whenModalShows<fiscal::janelas::TIcmsOutrasInformacoes>([&](fiscal::janelas::TIcmsOutrasInformacoes *j) {
            viu = true;
            EXPECT_TRUE(dados->dm2().IcmO.isActive());
            EXPECT_TRUE(dados->dm2().IcmO.tableName().contains(QStringLiteral("0007"), Qt::CaseInsensitive))
                << dados->dm2().IcmO.tableName().toStdString();
            // A empresa nova já tem os doze meses quando a janela abre: o que se digita
            // fica na linha de um mês, que a apuração do ICMS lê.
            EXPECT_EQ(dados->dm2().IcmO.recordCount(), 12);
            EXPECT_EQ(dados->dm2().IcmO.field(QString(fiscal::campos::Mes)).asString(), QStringLiteral("01"));
            // O F2 no código acha a lista do estado onde a instalação a põe.
            QTimer::singleShot(0, [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *p = qobject_cast<fiscal::janelas::TPesquisaCod_Aj_Apur *>(w); p && p->isVisible()) {
                        p->lista()->item(0)->setSelected(true);
                        p->BtnOkClick();
                    }
            });
            EXPECT_TRUE(j->Pesquisar_Cod_Apur_Icms(j->campo(QString(fiscal::campos::Sped_AjDebitos_Cod1))).ok());
            EXPECT_EQ(dados->dm2().IcmO.field(QString(fiscal::campos::Sped_AjDebitos_Cod1)).asString(),
                      QStringLiteral("SP000207"));
            EXPECT_TRUE(dados->dm2().IcmO.cancel().ok());
            EXPECT_TRUE(j->Zerar1Click().ok());
            EXPECT_EQ(dados->dm2().IcmO.recordCount(), 12);
            j->reject();
        });
        seletor->accept();
    });
    acao(u"OutrosValoresdeIcms1Click")->trigger();
    QStringList perguntas;
    for (const auto &r : usuario.requests())
        perguntas << r.text;
    EXPECT_TRUE(viu) << perguntas.join(u'|').toStdString();
}

// O Simples Paulista pelo menu: a empresa em negrito, o grupo das contas com o seu
// título, sem navegador; o relatório do Alt+I com a razão social no meio da linha.
TEST_F(GuiasPeloMenuTest, SimplesPaulistaMostraAEmpresaEmNegritoEImprimeACentrada)
{
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    usuario.clearRequests();
    usuario.press(Button::Yes);  // criar as tabelas da empresa no exercício
    bool viu = false;
    double centroEmpresa = -1, centroPagina = 0;
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *seletor) {
        whenModalShows<fiscal::janelas::TControleMensal>([&](fiscal::janelas::TControleMensal *j) {
            viu = true;
            auto *empresa = j->findChild<QLabel *>(QStringLiteral("Empresa"));
            auto *grupo = j->findChild<QGroupBox *>(QStringLiteral("GrupoBotoes"));
            ASSERT_TRUE(empresa && grupo);
            const std::pair<const char *, bool> casos[] = {
                {"empresa em negrito", empresa->font().bold()},
                {"grupo das contas com título", grupo->title() == u" Recalcular \"Simples Paulista\" "},
                {"sem navegador", j->GroupBox1()->isHidden()},
            };
            for (const auto &[caso, ok] : casos)
                EXPECT_TRUE(ok) << caso;
            whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                const platform::report::Page &p = previa->documento().pages.at(0);
                centroPagina = p.size.width() / 2;
                for (const auto &item : p.items)
                    if (const auto *t = std::get_if<platform::report::TextItem>(&item);
                        t && t->text == u"Sete Comercio Ltda")
                        centroEmpresa = (t->origin.x() + t->origin.x() + QFontMetricsF(t->font).horizontalAdvance(t->text)) / 2;
                previa->reject();
            });
            QTest::keyClick(j, Qt::Key_I, Qt::AltModifier);
            j->reject();
        });
        seletor->accept();
    });
    acao(u"SimplesPaulista1Click")->trigger();
    EXPECT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_NEAR(centroEmpresa, centroPagina, 20.0);
}

} // namespace
