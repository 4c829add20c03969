// Os itens de menu dos documentos de pagamento e dos relatórios das folhas abrem as
// suas janelas pelo menu, como o usuário os usa: a empresa escolhida no seletor, a
// competência fixa, e a janela (ou a visualização do relatório) aparece.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/pagamentos/janelas/janelaspagamentos.h"
#include "folha/shell/janelas/criandotabelas.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

class PagamentosFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0003"), QStringLiteral("EMPRESA TRES")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        programa->estado().CompetenciaAtual = QStringLiteral("06/10");
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
    }
    /// Confirma o seletor de empresas e fecha a primeira outra janela modal,
    /// anotando a sua classe e o seu título.
    void fecharJanelaDoComando()
    {
        esperarModal([this](QDialog *janela) {
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
                janela->accept();
                return false;
            }
            abertas << QString::fromLatin1(janela->metaObject()->className()) + u'|' + janela->windowTitle();
            janela->reject();
            return true;
        });
    }

    QStringList abertas;
};

TEST_F(PagamentosFolhaTest, ItensDoMenuAbremAsSuasJanelas)
{
    struct Caso {
        const char16_t *comando;
        const char *destino;
        const char *janela;  ///< início de "classe|título"; nullptr: nada se abre
    };
    const Caso casos[] = {
        {u"PlanilhadePagamento1Click", "TFrmPlanilhaDePagamento",
         "folha::janelas::TFrmPlanilhaDePagamento|Planilha de Pagamento"},
        {u"RelaoBancria1Click", "TFrmRelBanc", "folha::janelas::TFrmRelBanc|Relação Bancária"},
        // Sem adiantamentos na competência, a folha de adiantamento não se imprime.
        {u"Adiantamentomensal1Click", "TAdiantamentoImp", nullptr},
        {u"ProLabore1Click", "TFormProLabore", "comum::JanelaPrevia|FOLHA DE PRO-LABORE"},
        {u"Autonmos2Click", "TFormServicos", "comum::JanelaPrevia|FOLHA DE AUTONÔMOS"},
        {u"RecibodeProLabore1Click", "TQRProLab", "comum::JanelaPrevia|Recibo de Pro-Labore"},
    };
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    for (const Caso &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.comando).toStdString());
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(caso.destino)));
        QAction *acao = programa->principal().acaoDoComando(caso.comando);
        ASSERT_NE(acao, nullptr);
        abertas.clear();
        fecharJanelaDoComando();
        acao->trigger();
        if (!caso.janela) {
            EXPECT_TRUE(abertas.isEmpty()) << abertas.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(abertas.size(), 1) << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(abertas.first().startsWith(QString::fromUtf8(caso.janela))) << abertas.first().toStdString();
    }
}

// A folha de adiantamento, numa empresa ainda sem a tabela dos adiantamentos, pergunta
// se a cria antes de perguntar a competência "para impressão".
TEST_F(PagamentosFolhaTest, FolhaDeAdiantamentoCriaATabelaAntesDaCompetencia)
{
    programa->principal().CkBxFixarCompetencia()->setChecked(false);
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    bool perguntou = false;
    QStringList antesDaCompetencia;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Return);
            return false;
        }
        if (auto *pergunta = qobject_cast<janelas::TFrmInputQueryVorn *>(janela)) {
            perguntou = true;
            antesDaCompetencia = dialogos.texts();
            EXPECT_EQ(pergunta->windowTitle(), QStringLiteral("Competência (para impressão)"));
            QTest::keyClick(pergunta->EdtResposta(), Qt::Key_Escape);
            return true;
        }
        return false;
    });
    programa->principal().acaoDoComando(u"Adiantamentomensal1Click")->trigger();
    ASSERT_TRUE(perguntou);
    ASSERT_FALSE(antesDaCompetencia.isEmpty()) << "a tabela não foi conferida antes da competência";
    EXPECT_TRUE(antesDaCompetencia.first().startsWith(QStringLiteral("O sistema precisa criar algumas tabelas")))
        << antesDaCompetencia.join(u'|').toStdString();
}

// O cabeçalho das folhas de pró-labore e de autônomos: o período é a competência pedida
// como "MM/AA" (também sem linhas nela), o CNPJ sai pontuado e o endereço traz número e bairro.
TEST_F(PagamentosFolhaTest, CabecalhoDasFolhasDeProLaboreEAutonomos)
{
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0003")}).value());
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(cf::CGC_MF).setAsString(QStringLiteral("11222333000181"));
    empresas.field(cf::Endereco).setAsString(QStringLiteral("RUA DAS FLORES"));
    empresas.field(cf::Numero).setAsString(QStringLiteral("120"));
    empresas.field(cf::Bairro).setAsString(QStringLiteral("CENTRO"));
    ASSERT_TRUE(empresas.post().ok());
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    for (const char16_t *comando : {u"ProLabore1Click", u"Autonmos2Click"}) {
        SCOPED_TRACE(QString::fromUtf16(comando).toStdString());
        QStringList cabecalho;
        esperarModal([&](QDialog *janela) {
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Return);
                return false;
            }
            if (auto *previa = qobject_cast<comum::JanelaPrevia *>(janela)) {
                const QStringList linhas = platform::report::exportText(previa->documento()).split(u'\n');
                for (const QString &l : linhas)
                    if (l.contains(QStringLiteral("Endereço")) || l.contains(QStringLiteral("CGC/CEI"))
                        || l.contains(QStringLiteral("Período")))
                        cabecalho << l.simplified();
            }
            janela->reject();
            return true;
        });
        programa->principal().acaoDoComando(comando)->trigger();
        const QString texto = cabecalho.join(u'|');
        EXPECT_TRUE(texto.contains(QStringLiteral("RUA DAS FLORES, 120 - CENTRO"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("CGC/CEI: 11.222.333/0001-81"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Período: 06/10"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Junho"))) << texto.toStdString();
    }
}

// Os botões das perguntas dos comandos: a exclusão do adiantamento de todos (Alt+E na
// janela do F3) pergunta com Sim e Abortar, e Abortar não exclui; o recálculo das quotas
// de salário família, com Sim e Não, e Não encerra o comando.
TEST_F(PagamentosFolhaTest, BotoesDasPerguntasDeExclusaoERecalculo)
{
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0003")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0003")).ok());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0001"), QStringLiteral("ANA"),
                                                 QStringLiteral("01"), QDate(2009, 1, 5)));
    platform::ui::ScriptedDialogs dialogos;
    std::vector<platform::ui::DialogRequest> pedidos;
    bool abriu = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        if (janela->objectName() != QStringLiteral("TFolhaAdiantamento"))
            return false;
        abriu = true;
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        whenModalShows<janelas::TFrmInputQueryVorn>(
            [](janelas::TFrmInputQueryVorn *p) { QTest::keyClick(p->EdtResposta(), Qt::Key_Return); });
        platform::ui::ScriptedDialogs excluir;
        excluir.press(platform::ui::Button::Abort);
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == janela ? foco : janela, Qt::Key_E, Qt::AltModifier);
        QTest::qWaitFor([&excluir] { return excluir.pending() == 0; });
        QTest::qWait(50);
        pedidos = excluir.requests();
        foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == janela ? foco : janela, Qt::Key_Escape);
        return true;
    });
    programa->principal().acaoDoComando(u"PagtoAdiantamentoSalrioE1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].text, QStringLiteral("Confirma a exclusão da folha para todos os funcionários?"));
    EXPECT_EQ(pedidos[0].buttons, platform::ui::Buttons(platform::ui::Button::Yes | platform::ui::Button::Abort));
    EXPECT_EQ(pedidos[0].defaultButton, platform::ui::Button::Abort) << "o Enter não apaga a folha de todos";

    platform::ui::ScriptedDialogs quotas;
    quotas.press(platform::ui::Button::No);
    programa->principal().acaoDoComando(u"SalrioFamliaComunicaodeTrmino1Click")->trigger();
    ASSERT_FALSE(quotas.requests().empty());
    EXPECT_TRUE(quotas.requests()[0].text.startsWith(QStringLiteral("Esta opção recalcula as quotas")));
    EXPECT_EQ(quotas.requests()[0].buttons, platform::ui::Buttons(platform::ui::Button::Yes | platform::ui::Button::No));
    EXPECT_EQ(quotas.requests().size(), 1u) << "Não encerra o comando";
}

// Uma empresa ainda sem tabelas: o cadastro de empregados e a alocação de
// trabalhadores pelo menu perguntam, a janela da criação aparece com a razão social e
// o andamento enquanto as tabelas da empresa são criadas, some no fim, e a janela do
// comando abre sobre as tabelas novas.
TEST_F(PagamentosFolhaTest, EmpresaSemTabelasMostraAJanelaDaCriacao)
{
    struct Caso {
        const char16_t *comando;
        const char *codigo;
        const char *razaoSocial;
    };
    const Caso casos[] = {
        {u"Empregados1Click", "0003", "EMPRESA TRES"},
        {u"AlocarTrabalhadoresTomadoresObras1Click", "0004", "EMPRESA QUATRO"},
    };
    auto *criacao = programa->principal().findChild<janelas::TCriandoTabelas *>();
    ASSERT_NE(criacao, nullptr);
    ASSERT_FALSE(criacao->isVisible());
    for (const Caso &caso : casos) {
        const QString comando = QString::fromUtf16(caso.comando), codigo = QString::fromLatin1(caso.codigo),
                      razaoSocial = QString::fromLatin1(caso.razaoSocial);
        SCOPED_TRACE(comando.toStdString());
        if (codigo != QStringLiteral("0003"))
            ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(codigo, razaoSocial));
        QStringList vistas;
        int maiorAndamento = -1;
        QTimer observador;
        observador.setInterval(0);
        QObject::connect(&observador, &QTimer::timeout, [&] {
            if (!criacao->isVisible())
                return;
            const QString vista = criacao->windowTitle() + u'|' + criacao->findChild<QLabel *>()->text() + u'|'
                                  + QString::number(criacao->barra()->maximum());
            if (!vistas.contains(vista))
                vistas << vista;
            maiorAndamento = std::max(maiorAndamento, criacao->barra()->value());
        });
        observador.start();

        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
        abertas.clear();
        fecharJanelaDoComando();
        programa->principal().acaoDoComando(caso.comando)->trigger();
        observador.stop();

        EXPECT_TRUE(dialogos.texts().join(u'|').contains(QStringLiteral("O sistema precisa criar algumas tabelas para a empresa\r")
                                                         + razaoSocial))
            << dialogos.texts().join(u'|').toStdString();
        EXPECT_EQ(vistas, QStringList{QStringLiteral("Criação de Tabelas e Índices|") + razaoSocial + QStringLiteral("|100")});
        EXPECT_GE(maiorAndamento, 26);
        EXPECT_FALSE(criacao->isVisible());
        const QDir pasta(QDir(programa->pastas().dados).filePath(codigo));
        EXPECT_EQ(pasta.entryList({QStringLiteral("*.DB")}, QDir::Files).size(), 16) << pasta.path().toStdString();
        ASSERT_EQ(abertas.size(), 1) << dialogos.texts().join(u'|').toStdString();
    }
}

// O adiantamento de salários pelo menu (F3), pelo teclado: "..." pesquisa o
// funcionário, que fica atual; "Cancelar" desfaz a linha digitada e fecha sem gravá-la.
TEST_F(PagamentosFolhaTest, AdiantamentoPesquisaOFuncionarioECancelaALinha)
{
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0003")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0003")).ok());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0001"), QStringLiteral("ANA"),
                                                 QStringLiteral("01"), QDate(2009, 1, 5)));
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0002"), QStringLiteral("BIA"),
                                                 QStringLiteral("01"), QDate(2009, 2, 2)));
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    QString antes, depois;
    bool pesquisou = false, abriu = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        if (janela->objectName() != QStringLiteral("TFolhaAdiantamento"))
            return false;
        abriu = true;
        auto *funcionario = janela->findChild<QLabel *>(QStringLiteral("LbelFuncionario"));
        auto *pesquisa = janela->findChild<QPushButton *>(QStringLiteral("SpeedButton2"));
        auto *cancelar = janela->findChild<QPushButton *>(QStringLiteral("BttnCancelar"));
        auto *grade = janela->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        if (!funcionario || !pesquisa || !cancelar || !grade) {
            ADD_FAILURE() << "falta o botão de pesquisa, o Cancelar ou a grade";
            janela->reject();
            return true;
        }
        antes = funcionario->text();
        whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *p) {
            pesquisou = true;
            p->codigo()->setFocus();
            QTest::keyClicks(p->codigo(), QStringLiteral("0002"));
            p->accept();
        });
        pesquisa->setFocus();
        QTest::keyClick(pesquisa, Qt::Key_Space);
        depois = funcionario->text();
        // Uma linha nova digitada na grade, e Cancelar.
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Down);
        QTest::keyClicks(grade, QStringLiteral("06/10"));
        cancelar->setFocus();
        QTest::keyClick(cancelar, Qt::Key_Space);
        return true;
    });
    programa->principal().acaoDoComando(u"PagtoAdiantamentoSalrioE1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(pesquisou);
    // O adiantamento abre nos funcionários em atividade e começa no primeiro.
    EXPECT_TRUE(antes.startsWith(QStringLiteral("0001 - ANA"))) << antes.toStdString();
    EXPECT_TRUE(depois.startsWith(QStringLiteral("0002 - BIA"))) << depois.toStdString();
    platform::db::Table &adiantamento = programa->dm2().Adiantamento;
    EXPECT_FALSE(adiantamento.isEditing());
    platform::db::Table pagn(&sessao);
    pagn.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0003")));
    pagn.setTableName(QStringLiteral("PagN0003.DB"));
    ASSERT_TRUE(pagn.open().ok());
    EXPECT_TRUE(pagn.isEmpty());
}

// O adiantamento de um só funcionário pelo menu (F3), pelo teclado: o segundo,
// escolhido pelo navegador (Ctrl+PgDown), recebe a linha com o seu salário, e a janela
// continua nele depois da geração.
TEST_F(PagamentosFolhaTest, AdiantamentoDeUmSoEDoFuncionarioMostrado)
{
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0003")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0003")).ok());
    const auto salario = [](double valor) {
        return [valor](platform::db::Table &f) {
            f.field(cf::Tipo_Salario).setAsString(QStringLiteral("1"));
            f.field(cf::Salario_Base).setValue(valor);
        };
    };
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0001"), QStringLiteral("ANA"),
                                                 QStringLiteral("01"), QDate(2009, 1, 5), salario(3000)));
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0002"), QStringLiteral("BIA"),
                                                 QStringLiteral("01"), QDate(2009, 2, 2), salario(4500)));
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    QString mostradoAntes, mostradoDepois;
    QStringList perguntas;
    int naoUsadas = -1;
    bool abriu = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        if (janela->objectName() != QStringLiteral("TFolhaAdiantamento"))
            return false;
        abriu = true;
        auto *funcionario = janela->findChild<QLabel *>(QStringLiteral("LbelFuncionario"));
        if (!funcionario) {
            ADD_FAILURE() << "falta o funcionário mostrado";
            janela->reject();
            return true;
        }
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        const auto tecla = [janela](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == janela ? foco : janela, k, m);
            QApplication::processEvents();
        };
        tecla(Qt::Key_PageDown, Qt::ControlModifier);  // o navegador: o próximo
        mostradoAntes = funcionario->text();
        // "Gerar Folha": a competência proposta (Enter), o percentual proposto, "Não" a
        // todos, 30 dias.
        whenModalShows<janelas::TFrmInputQueryVorn>(
            [](janelas::TFrmInputQueryVorn *p) { QTest::keyClick(p->EdtResposta(), Qt::Key_Return); });
        platform::ui::ScriptedDialogs gerar;
        gerar.type(QStringLiteral("040,00")).press(platform::ui::Button::No).type(QStringLiteral("30"));
        tecla(Qt::Key_G, Qt::AltModifier);  // o botão se aperta um instante depois
        QTest::qWaitFor([&gerar] { return gerar.pending() == 0; });
        QTest::qWait(50);
        mostradoDepois = funcionario->text();
        perguntas = gerar.texts();
        naoUsadas = gerar.pending();
        tecla(Qt::Key_Escape);
        return true;
    });
    programa->principal().acaoDoComando(u"PagtoAdiantamentoSalrioE1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(mostradoAntes.startsWith(QStringLiteral("0002 - BIA"))) << mostradoAntes.toStdString();
    EXPECT_TRUE(mostradoDepois.startsWith(QStringLiteral("0002 - BIA"))) << mostradoDepois.toStdString();
    EXPECT_EQ(naoUsadas, 0) << perguntas.join(u'|').toStdString();
    platform::db::Table pagn(&sessao);
    pagn.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0003")));
    pagn.setTableName(QStringLiteral("PagN0003.DB"));
    ASSERT_TRUE(pagn.open().ok());
    ASSERT_EQ(pagn.recordCount(), 1);
    ASSERT_TRUE(pagn.first().ok());
    EXPECT_EQ(pagn.field(cf::Codigo_do_funcionario_SemAcento).asString(), QStringLiteral("0002"));
    EXPECT_EQ(pagn.field(cf::Nome).asString(), QStringLiteral("BIA"));
    EXPECT_EQ(pagn.field(cf::Competencia_SemAcento).asString(), QStringLiteral("06/10"));
    // 4.500,00 / 30 × 30 dias = base 4.500,00; 40 % = 1.800,00, × 30 / 30.
    EXPECT_DOUBLE_EQ(pagn.field(cf::Base_de_Calculo).asFloat(), 4500.0);
    EXPECT_DOUBLE_EQ(pagn.field(cf::Valor).asFloat(), 1800.0);
}

// O adiantamento mostra só os funcionários em atividade: a demitida (situação 02)
// não aparece pelo navegador. Quem está em atividade mas fora da lista da competência
// (admitida depois dela) recebe a recusa, e a grade continua a mostrar as linhas dela
// (nenhuma), não as de JOAO.
TEST_F(PagamentosFolhaTest, AdiantamentoNaoChegaAoFuncionarioDemitido)
{
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0003")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0003")).ok());
    const auto salario = [](double valor, QDate demissao = {}) {
        return [valor, demissao](platform::db::Table &f) {
            f.field(cf::Tipo_Salario).setAsString(QStringLiteral("1"));
            f.field(cf::Salario_Base).setValue(valor);
            if (demissao.isValid())
                f.field(cf::Data_de_demissao).setValue(demissao);
        };
    };
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0001"), QStringLiteral("JOAO"),
                                                 QStringLiteral("01"), QDate(2009, 1, 5), salario(3000)));
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0002"), QStringLiteral("MARIA"),
                                                 QStringLiteral("02"), QDate(2009, 2, 2),
                                                 salario(4500, QDate(2010, 5, 20))));
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0003"), QStringLiteral("0003"), QStringLiteral("CLARA"),
                                                 QStringLiteral("01"), QDate(2010, 7, 12), salario(2000)));
    {
        // JOAO já teve um adiantamento em 05/10.
        platform::db::Table pagn(&sessao);
        pagn.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0003")));
        pagn.setTableName(QStringLiteral("PagN0003.DB"));
        ASSERT_TRUE(pagn.open().ok());
        ASSERT_TRUE(pagn.append().ok());
        pagn.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("05/10"));
        pagn.field(cf::Codigo_do_funcionario_SemAcento).setAsString(QStringLiteral("0001"));
        pagn.field(cf::Nome).setAsString(QStringLiteral("JOAO"));
        pagn.field(cf::Valor).setValue(1000.0);
        ASSERT_TRUE(pagn.post().ok());
    }
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    // O funcionário no cabeçalho e as linhas da grade, a cada passo.
    QStringList vistos;
    QStringList perguntas;
    bool abriu = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        if (janela->objectName() != QStringLiteral("TFolhaAdiantamento"))
            return false;
        abriu = true;
        auto *funcionario = janela->findChild<QLabel *>(QStringLiteral("LbelFuncionario"));
        auto *grade = janela->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        if (!funcionario || !grade) {
            ADD_FAILURE() << "falta o funcionário mostrado ou a grade";
            janela->reject();
            return true;
        }
        const auto ver = [&] {
            QApplication::processEvents();
            QStringList valores;
            for (int r = 0; r < grade->model()->rowCount(); ++r) {
                const QString v = grade->model()->index(r, 2).data().toString().trimmed();
                if (!v.isEmpty())
                    valores << v;
            }
            vistos << funcionario->text().section(QStringLiteral("   "), 0, 0) + QStringLiteral(": ")
                          + valores.join(u',');
        };
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        const auto tecla = [janela](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            // Fechada uma pergunta, a janela volta a ser a ativa antes da tecla seguinte.
            janela->activateWindow();
            QTest::qWaitForWindowActive(janela);
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == janela ? foco : janela, k, m);
            QApplication::processEvents();
        };
        ver();
        tecla(Qt::Key_PageDown, Qt::ControlModifier);  // o navegador: o próximo
        ver();
        tecla(Qt::Key_End, Qt::ControlModifier);  // o último
        ver();
        const auto gerar = [&](bool todos) {
            whenModalShows<janelas::TFrmInputQueryVorn>(
                [](janelas::TFrmInputQueryVorn *p) { QTest::keyClick(p->EdtResposta(), Qt::Key_Return); });
            platform::ui::ScriptedDialogs respostas;
            respostas.type(QStringLiteral("040,00")).press(todos ? platform::ui::Button::Yes : platform::ui::Button::No);
            janela->activateWindow();
            QTest::qWaitForWindowActive(janela);
            QWidget *foco = QApplication::focusWidget();
            windowtest::pressKey(foco && foco->window() == janela ? foco : janela, Qt::Key_G);
            QTest::qWaitFor([&respostas] { return respostas.pending() == 0; });
            QTest::qWait(50);
            perguntas << respostas.texts();
            ver();
        };
        gerar(false);  // só CLARA, admitida depois da competência: recusada
        tecla(Qt::Key_Escape);
        return true;
    });
    programa->principal().acaoDoComando(u"PagtoAdiantamentoSalrioE1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("0001 - JOAO: 1.000,00"), QStringLiteral("0003 - CLARA: "),
                                   QStringLiteral("0003 - CLARA: "), QStringLiteral("0003 - CLARA: ")}))
        << vistos.join(u'|').toStdString();
    EXPECT_TRUE(perguntas.join(u'|').contains(QStringLiteral("não está na lista"))) << perguntas.join(u'|').toStdString();
    platform::db::Table pagn(&sessao);
    pagn.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0003")));
    pagn.setTableName(QStringLiteral("PagN0003.DB"));
    ASSERT_TRUE(pagn.open().ok());
    EXPECT_EQ(pagn.recordCount(), 1) << "nada gravado para CLARA nem para outro";
    // Fechada a janela, o cadastro volta ao filtro dos funcionários em atividade.
    EXPECT_TRUE(programa->dm2().Func.isFiltered());
}

// A competência da relação bancária, pelo teclado: a barra entra enquanto se digita,
// a inválida é recusada ao sair da caixa (o foco fica nela) e a válida passa a ser a
// competência atual.
TEST_F(PagamentosFolhaTest, CompetenciaDaRelacaoBancariaConferidaAoSair)
{
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    QString digitada, recusada;
    bool ficou = false, saiu = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        auto *banco = qobject_cast<janelas::TFrmRelBanc *>(janela);
        if (!banco)
            return false;
        QLineEdit *comp = banco->Edit1();
        janela->activateWindow();
        if (!QTest::qWaitFor([janela] {
                return janela->isActiveWindow() && QApplication::focusWidget()
                       && QApplication::focusWidget()->window() == janela;
            })) {
            ADD_FAILURE() << "a janela não recebeu o foco";
            janela->reject();
            return true;
        }
        for (int i = 0; i < 12 && QApplication::focusWidget() != comp; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != comp) {
            ADD_FAILURE() << "o Tab não chega à competência";
            janela->reject();
            return true;
        }
        const auto digitar = [comp](const QString &teclas) {
            QTest::keyClick(comp, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(comp, Qt::Key_Backspace);
            QTest::keyClicks(comp, teclas);
        };
        digitar(QStringLiteral("1326"));
        recusada = comp->text();
        QTest::keyClick(comp, Qt::Key_Tab);
        QApplication::processEvents();
        ficou = QApplication::focusWidget() == comp;
        digitar(QStringLiteral("1026"));
        digitada = comp->text();
        QTest::keyClick(comp, Qt::Key_Tab);
        QApplication::processEvents();
        saiu = QApplication::focusWidget() != comp;
        janela->reject();
        return true;
    });
    programa->principal().CkBxFixarCompetencia()->setChecked(false);
    programa->principal().acaoDoComando(u"RelaoBancria1Click")->trigger();
    EXPECT_EQ(recusada, QStringLiteral("13/26"));
    EXPECT_TRUE(ficou);
    EXPECT_TRUE(dialogos.texts().join(u'|').contains(QStringLiteral("Mês inválido"))) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(digitada, QStringLiteral("10/26"));
    EXPECT_TRUE(saiu);
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("10/26"));
}

// A planilha de pagamento sem a competência fixa: Cancelar na pergunta fica com a
// competência proposta (a atual) e abre a planilha.
TEST_F(PagamentosFolhaTest, PlanilhaCanceladaNaPerguntaFicaComACompetenciaAtual)
{
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    const QString atual = programa->estado().CompetenciaAtual;
    bool perguntou = false, abriu = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        if (qobject_cast<janelas::TFrmInputQueryVorn *>(janela)) {
            perguntou = true;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Escape);
            return false;
        }
        if (!qobject_cast<janelas::TFrmPlanilhaDePagamento *>(janela))
            return false;
        abriu = true;
        janela->reject();
        return true;
    });
    programa->principal().CkBxFixarCompetencia()->setChecked(false);
    programa->principal().acaoDoComando(u"PlanilhadePagamento1Click")->trigger();
    EXPECT_TRUE(perguntou) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(programa->estado().CompetenciaAtual, atual);
}

// A planilha de pagamento pelo menu pergunta primeiro a competência e abre a planilha
// sem passar pelo seletor de empresas (a empresa se escolhe dentro dela): PageDown
// propõe a competência anterior, Enter a confirma e ela passa a ser a atual.
TEST_F(PagamentosFolhaTest, PlanilhaPerguntaACompetenciaSemOSeletorDeEmpresa)
{
    programa->principal().CkBxFixarCompetencia()->setChecked(false);
    platform::ui::ScriptedDialogs dialogos;
    QStringList vistas;
    QPointer<QDialog> ultima;
    esperarModal([&](QDialog *janela) {
        if (janela != ultima) {
            ultima = janela;
            vistas << QString::fromLatin1(janela->metaObject()->className());
        }
        if (qobject_cast<janelas::TFrmInputQueryVorn *>(janela)) {
            if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != janela)
                return false;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            return false;
        }
        if (qobject_cast<janelas::TFrmPlanilhaDePagamento *>(janela)) {
            janela->reject();
            return true;
        }
        // Qualquer outra janela (o seletor) encerra o comando.
        janela->reject();
        return true;
    });
    programa->principal().acaoDoComando(u"PlanilhadePagamento1Click")->trigger();
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("folha::janelas::TFrmInputQueryVorn"),
                                   QStringLiteral("folha::janelas::TFrmPlanilhaDePagamento")}))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("05/10"));
}

// A planilha de pagamento pelo teclado: "Adicionar Verba" abre a seleção de verba com o
// cursor na descrição; "INSS", três Tab até o OK e Espaço escolhem a verba digitada,
// que entra nos descontos (o Tab atravessa a grade sem trocar de verba).
TEST_F(PagamentosFolhaTest, PlanilhaAdicionaAVerbaEscolhidaPeloTeclado)
{
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    QStringList descontos;
    bool pesquisou = false;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        auto *planilha = qobject_cast<janelas::TFrmPlanilhaDePagamento *>(janela);
        if (!planilha)
            return false;
        if (!windowtest::waitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == planilha; },
                                 "the sheet to take the keyboard"))
            return true;
        for (int i = 0; i < 8; ++i) {
            auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
            if (b && b->text() == QStringLiteral("Adicionar Verba"))
                break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        whenModalShows<janelas::TPesquisaVerba>([&](janelas::TPesquisaVerba *pesquisa) {
            pesquisou = true;
            if (!windowtest::waitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == pesquisa; },
                                     "the item search to take the keyboard"))
                return;
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("INSS"));
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            if (pesquisa->isVisible())
                pesquisa->reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        for (int i = 0; i < planilha->LstBxDescontos()->count(); ++i)
            descontos << planilha->LstBxDescontos()->item(i)->text();
        planilha->reject();
        return true;
    });
    programa->principal().acaoDoComando(u"PlanilhadePagamento1Click")->trigger();
    EXPECT_TRUE(pesquisou) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(descontos, QStringList{QStringLiteral("8000- INSS")});
}

} // namespace
