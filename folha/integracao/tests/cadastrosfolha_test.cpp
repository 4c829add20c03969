// O cadastro de empresas pelo menu, como o usuário o usa: inclui uma empresa digitando
// o código e a razão social, grava, copia a empresa para o cadastro do fiscal pelo
// botão "VornEscrita" e fecha com OK. E o seletor de empresa dos comandos, que
// esconde as empresas inativas fora do cadastro.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/cadastros/janelas/cadastroempresa.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "common/janelas/janelaprevia.h"
#include "common/janelas/reparotabela.h"
#include "common/cadastros/janelas/seletorempresa.h"
#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "folha/importacaosefip/janelas/janelaimportacaosefip.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/retencao/janelas/janelasretencao.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "folha/shell/janelas/criandotabelas.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QAbstractItemView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

class CadastrosFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    /// O cadastro de empresas do fiscal, vazio, na pasta de dados do fiscal.
    QString criarCadastroFiscal()
    {
        const QString pasta = platform::settings::Paths::nativePath(shell::DiretorioDadosEF()).valueOr(QString());
        EXPECT_FALSE(pasta.isEmpty());
        EXPECT_TRUE(QDir().mkpath(pasta));
        const auto *def = folha::tabelas::CarregarEstruturaFolha("EMPRESA2.DB");
        EXPECT_NE(def, nullptr);
        EXPECT_TRUE(platform::db::TableFile(QDir(pasta).filePath(QStringLiteral("Empresa2.DB")))
                        .create(common::tabelas::DefinicaoTabela(*def))
                        .ok());
        return pasta;
    }

    /// Tab até o controle do campo (no máximo 40 vezes); falso quando não chega.
    /// Tab até `campo`; `passou` recebe os nomes dos controles por onde o foco passou.
    static bool tabularAte(const QString &campo, QStringList *passou = nullptr)
    {
        for (int i = 0; i < 40; ++i) {
            QWidget *foco = QApplication::focusWidget();
            if (!foco)
                return false;
            if (foco->objectName() == campo)
                return true;
            if (passou)
                *passou << foco->objectName();
            QTest::keyClick(foco, Qt::Key_Tab);
            QApplication::processEvents();
        }
        return false;
    }
};

TEST_F(CadastrosFolhaTest, EmpresaCadastradaPelaJanelaECopiadaParaOFiscal)
{
    const QString pastaFiscal = criarCadastroFiscal();
    janelas::TDPPrinc &principal = programa->principal();
    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        abriu = true;
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vorn"));
        // Ctrl+Ins com o foco na razão social inclui uma empresa (não é o copiar do campo).
        QApplication::processEvents();
        QWidget *razaoAntes = janela->controle(cf::Razao_Social);
        razaoAntes->setFocus();
        QTest::keyClick(razaoAntes, Qt::Key_Insert, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(janela->DBEdit1()->hasFocus()) << "a inclusão leva o foco ao código";
        QTest::keyClicks(janela->DBEdit1(), QStringLiteral("0042"));
        auto *razao = qobject_cast<QLineEdit *>(janela->controle(cf::Razao_Social));
        ASSERT_NE(razao, nullptr);
        razao->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(razao, QStringLiteral("IND. DE PECAS MODELO LTDA"));
        auto *percentual = qobject_cast<QLineEdit *>(janela->controle(cf::Percentual_de_SAT));
        ASSERT_NE(percentual, nullptr);
        percentual->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(percentual, QStringLiteral("2.5"));
        EXPECT_EQ(percentual->text(), QStringLiteral("2,5")) << "o ponto vira vírgula no fim";
        janela->acao(QStringLiteral("&Grava alterações"))->trigger();
        // A cópia: confirma, aceita o código proposto (o da folha) e vê o aviso final.
        dialogos.press(platform::ui::Button::Yes);
        dialogos.type(QStringLiteral("0042"));
        janela->BttnCadastrarVornEscrita()->click();
        janela->BitBtnOk()->click();
    });
    principal.acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Cadastro realizado com sucesso.")))
        << dialogos.texts().join(u'|').toStdString();

    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0042")}).value());
    EXPECT_EQ(empresas.field(cf::Razao_Social).asString(), QStringLiteral("IND. DE PECAS MODELO LTDA"));
    EXPECT_DOUBLE_EQ(empresas.field(cf::Percentual_de_SAT).asFloat(), 2.5);
    // As caixas gravam o que mostram: as de alteração, que ninguém marcou, desmarcadas
    // (a SEFIP não declara mudança de endereço nem de CNAE); a da SEFIP, marcada.
    EXPECT_FALSE(empresas.field(cf::IndicadorAlteracaoEnd).asBool());
    EXPECT_FALSE(empresas.field(cf::IndicadorAlteracaoCnae).asBool());
    EXPECT_FALSE(empresas.field(cf::IndicadorAlteracaoEnd).isNull());
    EXPECT_TRUE(empresas.field(cf::FGTS_em_disquete).asBool());

    platform::db::Table fiscal(&sessao);
    fiscal.setDatabaseName(pastaFiscal);
    fiscal.setTableName(QStringLiteral("Empresa2.DB"));
    ASSERT_TRUE(fiscal.open().ok());
    ASSERT_TRUE(fiscal.locate(cf::Codigo, {QStringLiteral("0042")}).value());
    EXPECT_EQ(fiscal.field(cf::Razao_Social).asString(), QStringLiteral("IND. DE PECAS MODELO LTDA"));
    EXPECT_TRUE(fiscal.field(cf::Contribuinte_do_IPI).asBool());
    EXPECT_EQ(fiscal.field(cf::Tipo_de_empresa).asString(), QStringLiteral("3"));
    EXPECT_TRUE(programa->estado().FiltrarEmpresasInativas) << "o filtro das inativas volta ao fechar";
}

TEST_F(CadastrosFolhaTest, SeletorDosComandosEscondeInativasEConfirmaComEmpresaFixada)
{
    platform::db::Table &empresas = programa->dm1().Empresas;
    for (const auto &[codigo, inativa] : {std::pair{QStringLiteral("0001"), QStringLiteral("N")},
                                          std::pair{QStringLiteral("0002"), QStringLiteral("S")}}) {
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(codigo, QStringLiteral("EMPRESA ") + codigo,
                                                 {{cf::EmpresaInativa, inativa}}));
    }
    int linhasNoSeletor = -1;
    whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
        linhasNoSeletor = static_cast<int>(empresas.recordCount());
        seletor->Button1()->click();
        whenModalShows<janelas::TDemoRetencao11>([](janelas::TDemoRetencao11 *janela) { janela->reject(); });
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    EXPECT_EQ(linhasNoSeletor, 1) << "a inativa fica fora do seletor";

    // Com a empresa fixada, o seletor confirma sozinho: a janela do comando abre direto.
    programa->principal().CkBxFixarEmpresa()->setChecked(true);
    dialogos.clearRequests();
    bool abriu = false;
    whenModalShows<janelas::TDemoRetencao11>([&abriu](janelas::TDemoRetencao11 *janela) {
        abriu = true;
        janela->reject();
    });
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
}

// O seletor de empresa aparece no meio da tela, também quando a janela principal está
// num canto dela; Esc o fecha e o comando não segue.
TEST_F(CadastrosFolhaTest, SeletorDeEmpresaNoMeioDaTela)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("EMPRESA UM")));
    auto &principal = programa->principal();
    principal.showNormal();
    principal.setGeometry(principal.screen()->availableGeometry().left() + 10,
                          principal.screen()->availableGeometry().top() + 10, 500, 350);
    QApplication::processEvents();
    QPoint distancia(-1, -1);
    bool abriuComando = false;
    whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
        distancia = seletor->frameGeometry().center() - seletor->screen()->availableGeometry().center();
        seletor->activateWindow();
        if (QTest::qWaitForWindowActive(seletor, windowtest::waitLimitMs()))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (seletor->isVisible())
            seletor->reject();
    });
    whenModalShows<janelas::TDemoRetencao11>([&abriuComando](janelas::TDemoRetencao11 *janela) {
        abriuComando = true;
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    principal.acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    EXPECT_LE(distancia.manhattanLength(), 2) << distancia.x() << "," << distancia.y();
    EXPECT_FALSE(abriuComando);
}

// As tabelas de um comando abrem depois do seletor, na empresa escolhida: o cadastro
// de funcionários abre as tabelas de referência e as da empresa (criadas depois de
// perguntar); uma tabela de alíquotas abre a sua.
TEST_F(CadastrosFolhaTest, TabelasDoComandoAbremDepoisDoSeletor)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0003"), QStringLiteral("EMPRESA TRES")));
    programa->principal().CkBxFixarEmpresa()->setChecked(true);
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
    // Os cadastros abrem as suas janelas: o seletor de empresas, quando aparece, é
    // confirmado; na janela do cadastro anota-se o que estava aberto, e ela se fecha.
    QString funvNaJanela;
    bool funvAtivaNaJanela = false;
    const auto fecharJanelaDoComando = [&] {
        esperarModal([&](QDialog *janela) {
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
                janela->accept();
                return false;
            }
            funvNaJanela = programa->dm2().FunV.databaseName() + u'/' + programa->dm2().FunV.tableName();
            funvAtivaNaJanela = programa->dm2().FunV.isActive();
            janela->reject();
            return true;
        });
    };
    fecharJanelaDoComando();
    programa->principal().acaoDoComando(u"Empregados1Click")->trigger();
    EXPECT_TRUE(programa->dm1().CBO.isActive());
    EXPECT_TRUE(funvAtivaNaJanela) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(funvNaJanela.contains(QStringLiteral("0003"), Qt::CaseInsensitive)) << funvNaJanela.toStdString();
    fecharJanelaDoComando();
    programa->principal().acaoDoComando(u"INSS1Click")->trigger();
    EXPECT_TRUE(programa->dm2().TabINSS.isActive());
}

// A listagem das opções do menu: as legendas vão para a tabela de textos, reservada
// para esta estação enquanto a listagem roda, e a visualização mostra o relatório.
TEST_F(CadastrosFolhaTest, ListagemDoMenuPelaTabelaDeTextos)
{
    bool previa = false;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *janela) {
        previa = true;
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"ListaropesdoMenu1Click")->trigger();
    EXPECT_TRUE(previa) << dialogos.texts().join(u'|').toStdString();
    platform::db::Table &textos = programa->dm2().Rltr_Texto;
    EXPECT_FALSE(textos.isActive()) << "a tabela fecha no fim";
    ASSERT_TRUE(textos.open().ok());
    ASSERT_TRUE(textos.first().ok());
    EXPECT_EQ(textos.field(cf::Texto1).asString(), QStringLiteral("Arquivo"));
    EXPECT_GT(textos.recordCount(), 50);
    textos.close();
    // Com a tabela reservada por outra estação, o aviso e nada listado.
    auto reserva = programa->dm2().ReservarRltrTexto();
    ASSERT_TRUE(reserva.ok());
    previa = false;
    programa->principal().acaoDoComando(u"ListaropesdoMenu1Click")->trigger();
    EXPECT_FALSE(previa);
}

// Cada item destes cadastros e da manutenção abre a sua janela ou o seu comando: nenhum
// diz que ainda não está disponível.
TEST_F(CadastrosFolhaTest, ItensDosCadastrosEDaManutencaoTemDestino)
{
    for (const char *destino : {"TCadastraEmpresa", "TForm3", "TFrmCadSindicatos", "TCalendario", "TFrmRltr",
                                "MnTbSistema", "MnTbEmpresa", "MnTbSobrescrever", "MnTbReorganizar", "MnTbRestaurar",
                                "MnTbConsultasSQL"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
    QStringList abertas;
    for (const char16_t *comando : {u"Contabilista1Click", u"Sindicatos1Click", u"Calendrio1Click"}) {
        whenModalShows([&abertas](QWidget *janela) {
            abertas << janela->windowTitle();
            static_cast<QDialog *>(janela)->reject();
        });
        programa->principal().acaoDoComando(comando)->trigger();
    }
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("Vorn"), QStringLiteral("Seleção/Cadastro de Sindicatos"),
                                    QStringLiteral("Calendário")}));
}

// "Reorganizar Tabela Específica": depois da pergunta, a janela de reorganização da
// folha, com os apelidos do programa; pelo apelido e pela tabela ela verifica o
// arquivo escolhido. "Cancelar" na pergunta não mostra nada.
TEST_F(CadastrosFolhaTest, ReorganizacaoMostraAJanelaDeReorganizacao)
{
    QString titulo, mensagem;
    QStringList apelidos;
    whenModalShows<common::janelas::TMainFormUtil32>([&](common::janelas::TMainFormUtil32 *janela) {
        titulo = janela->windowTitle();
        for (int i = 0; i < janela->AliasCombo()->count(); ++i)
            apelidos << janela->AliasCombo()->itemText(i);
        janela->AliasCombo()->setCurrentIndex(janela->AliasCombo()->findText(QStringLiteral("JubFolha1")));
        EXPECT_GT(janela->TableCombo()->count(), 0) << "as tabelas da pasta de dados";
        janela->TableCombo()->setCurrentIndex(0);
        if (janela->VerifyBtn()->isEnabled())
            janela->VerifyBtn()->click();
        mensagem = janela->MessageLB()->text();
        janela->ExitBtn()->click();
    });
    {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);
        programa->principal().acaoDoComando(u"ReoganizarTabelaEspecfica1Click")->trigger();
        ASSERT_FALSE(dialogos.requests().empty());
        EXPECT_TRUE(dialogos.requests().front().text.startsWith(QStringLiteral("Para executar esta opção é necessário")));
    }
    EXPECT_EQ(titulo, QStringLiteral("VornFolha - Reorganização de Tabelas"));
    EXPECT_TRUE(apelidos.contains(QStringLiteral("JubFolha1"))) << apelidos.join(u',').toStdString();
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Verificado com sucesso."))) << mensagem.toStdString();
    EXPECT_TRUE(programa->dm1().Empresas.isActive()) << "as tabelas do sistema reabrem no fim";

    titulo.clear();
    platform::ui::ScriptedDialogs cancelar;
    cancelar.press(platform::ui::Button::Cancel);
    programa->principal().acaoDoComando(u"ReoganizarTabelaEspecfica1Click")->trigger();
    EXPECT_TRUE(titulo.isEmpty());
}

// O código de uma empresa gravada (que tem funcionários) não muda pelo cadastro: o
// campo fica só para leitura, o que se digita nele não entra, e a empresa continua com
// o seu código, a sua pasta e os seus funcionários. Numa empresa nova o código é
// digitado e, gravada, fica só para leitura; a exclusão dela mostra o andamento na
// barra da janela. Nem por fora da janela a gravação aceita o código mudado.
TEST_F(CadastrosFolhaTest, CodigoDaEmpresaGravadaNaoMuda)
{
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    }
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                 QStringLiteral("MARIA SOUZA"), QStringLiteral("01"), QDate(2009, 3, 10)));
    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false;
    QList<int> andamento;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        abriu = true;
        QApplication::processEvents();
        platform::ui::DbLineEdit *codigo = janela->DBEdit1();
        EXPECT_EQ(codigo->text(), QStringLiteral("0001"));
        EXPECT_TRUE(codigo->isReadOnly()) << "o código da empresa gravada";
        codigo->setFocus();
        QTest::keyClick(codigo, Qt::Key_End);
        QTest::keyClick(codigo, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(codigo, QStringLiteral("0009"));
        QTest::keyClick(codigo, Qt::Key_G, Qt::ControlModifier);  // "&Grava alterações"
        EXPECT_EQ(codigo->text(), QStringLiteral("0001"));

        // Uma empresa nova: o código aceita digitação; gravada, fica só para leitura.
        QTest::keyClick(codigo, Qt::Key_Insert, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_FALSE(codigo->isReadOnly()) << "a empresa nova";
        QTest::keyClicks(codigo, QStringLiteral("0042"));
        auto *razao = qobject_cast<QLineEdit *>(janela->controle(cf::Razao_Social));
        ASSERT_NE(razao, nullptr);
        razao->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(razao, QStringLiteral("EMPRESA NOVA LTDA"));
        QTest::keyClick(razao, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(programa->dm1().Empresas.state(), platform::db::DatasetState::Browse)
            << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(codigo->isReadOnly()) << "a empresa nova, depois de gravada";

        // A exclusão da empresa nova: a pergunta que nomeia a empresa, e a barra anda até o fim e volta.
        QObject::connect(janela->ProgressBar1(), &QProgressBar::valueChanged, janela,
                         [&andamento](int v) { andamento << v; });
        dialogos.press(platform::ui::Button::Yes);
        QTest::keyClick(razao, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(razao, Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(andamento.contains(100)) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(andamento.value(andamento.size() - 1, -1), 0);

    // O que ficou gravado: a empresa 0001 com o seu código, nenhuma 0009, e a 0042 apagada.
    {
        platform::db::Session outra;
        platform::db::Table empresas(&outra);
        empresas.setDatabaseName(programa->pastas().dados);
        empresas.setTableName(QStringLiteral("EMPRESAS.DB"));
        ASSERT_TRUE(empresas.open().ok());
        QStringList codigos;
        for (auto s = empresas.first(); s && !empresas.eof() && !empresas.isEmpty(); s = empresas.next())
            codigos << empresas.field(cf::Codigo).asString().trimmed();
        EXPECT_EQ(codigos, QStringList{QStringLiteral("0001")});
    }
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0001")}).value());
    EXPECT_TRUE(programa->dm2().Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0007")}).value())
        << "a empresa ainda chega aos seus funcionários";

    // Por fora da janela: a gravação recusa o código mudado.
    dialogos.clearRequests();
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(cf::Codigo).setAsString(QStringLiteral("0009"));
    EXPECT_FALSE(empresas.post().ok());
    EXPECT_TRUE(dialogos.texts().contains(dados::TDM1::TextoCodigoGravado())) << dialogos.texts().join(u'|').toStdString();
    ASSERT_TRUE(empresas.cancel().ok());
    EXPECT_EQ(empresas.field(cf::Codigo).asString().trimmed(), QStringLiteral("0001"));
}

// O cadastro de empresas: o exame das referências abre as tabelas da empresa e olha
// todos os funcionários; o CNPJ errado é dito ao deixar o campo; Esc com a digitação
// por gravar pergunta antes de fechar.
TEST_F(CadastrosFolhaTest, CadastroDeEmpresasExaminaReferenciasConfereCnpjEPerguntaAoSair)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        abriu = true;
        // O código da Sefip traz a sua descrição.
        auto *sefip = qobject_cast<QComboBox *>(janela->controle(cf::CodRecSefip));
        ASSERT_NE(sefip, nullptr);
        EXPECT_EQ(sefip->itemText(0), QStringLiteral("115 - Recolhimento ao FGTS e informações à Previdência Social"));
        QAction *exame = janela->acao(QStringLiteral("Verificar campo referência Folha/Férias/Rescisão"));
        ASSERT_NE(exame, nullptr);
        dialogos.press(platform::ui::Button::Yes);  // criar as tabelas da empresa
        exame->trigger();
        EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Não foi encontrado nenhum erro no campo referência.")))
            << dialogos.texts().join(u'|').toStdString();
        {
            platform::db::Session outra;
            platform::db::Table paga(&outra);
            paga.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0005")));
            paga.setTableName(QStringLiteral("Paga0005.DB"));
            ASSERT_TRUE(paga.open().ok()) << paga.lastError().text().toStdString();
            for (const char *funcionario : {"0001", "0002"}) {
                ASSERT_TRUE(paga.append().ok());
                paga.field(cf::Codigo_do_funcionario_SemAcento).setAsString(QString::fromLatin1(funcionario));
                paga.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("05/10"));
                paga.field(cf::Codigo_da_verba_SemAcento).setAsString(QStringLiteral("001"));
                paga.field(cf::Referencia).setAsString(QStringLiteral("1.5"));
                ASSERT_TRUE(paga.post().ok()) << paga.lastError().text().toStdString();
            }
        }
        dialogos.clearRequests();
        exame->trigger();
        const QString copiado = QApplication::clipboard()->text();
        EXPECT_TRUE(copiado.contains(QStringLiteral("Funcionário: 0001"))) << copiado.toStdString();
        EXPECT_TRUE(copiado.contains(QStringLiteral("Funcionário: 0002"))) << copiado.toStdString();

        platform::db::Table &empresas = programa->dm1().Empresas;
        ASSERT_TRUE(empresas.edit().ok());
        auto *cnpj = qobject_cast<QLineEdit *>(janela->controle(cf::CGC_MF));
        ASSERT_NE(cnpj, nullptr);
        cnpj->setFocus();
        cnpj->selectAll();
        QTest::keyClicks(cnpj, QStringLiteral("11222333000182"));
        dialogos.clearRequests();
        janela->verificacoes()->check(cnpj, janela->controle(cf::Razao_Social));
        EXPECT_EQ(dialogos.texts().value(0), QStringLiteral("Cnpj/Mf 11222333000182 inválido!"));

        dialogos.clearRequests();
        dialogos.press(platform::ui::Button::Cancel);
        QTest::keyClick(cnpj, Qt::Key_Escape);
        EXPECT_EQ(dialogos.texts().value(0), QStringLiteral("Deseja salvar estes dados?"));
        EXPECT_TRUE(janela->isVisible());
        dialogos.press(platform::ui::Button::No);
        QTest::keyClick(cnpj, Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(abriu);
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
    EXPECT_TRUE(empresas.field(cf::CGC_MF).asString().isEmpty()) << "Não descarta o que foi digitado";
}

// Com duas empresas e a segunda escolhida no seletor, o cadastro de empresas abre nela:
// Ctrl+Del pergunta uma vez só, pela razão social dela; depois de fechado a empresa
// atual continua a mesma.
TEST_F(CadastrosFolhaTest, CadastroDeEmpresasAbreNaEmpresaAtual)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("EMPRESA ALFA LTDA")));
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0002"), QStringLiteral("EMPRESA BETA SA")));
    platform::db::Table &empresas = programa->dm1().Empresas;
    // A segunda escolhida no seletor de um comando (o título da folha: "Vorn"), pelo teclado.
    QString tituloSeletor;
    whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
        tituloSeletor = seletor->windowTitle();
        QApplication::processEvents();
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : seletor;
        QTest::keyClick(foco, Qt::Key_Down);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : seletor, Qt::Key_Return);
        whenModalShows<janelas::TDemoRetencao11>([](janelas::TDemoRetencao11 *janela) { janela->reject(); });
    });
    programa->principal().acaoDoComando(u"DemonstrativoMensalRetencaoClick")->trigger();
    ASSERT_EQ(empresas.field(cf::Codigo).asString().trimmed(), QStringLiteral("0002"));
    EXPECT_EQ(tituloSeletor, QStringLiteral("Vorn"));
    platform::ui::ScriptedDialogs dialogos;
    QString codigo, razao;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        QApplication::processEvents();
        codigo = janela->DBEdit1()->text();
        if (auto *r = qobject_cast<QLineEdit *>(janela->controle(cf::Razao_Social)))
            razao = r->text();
        // Ctrl+Del: uma pergunta só, a que nomeia a empresa; Cancelar não apaga.
        dialogos.press(platform::ui::Button::Cancel);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Delete,
                        Qt::ControlModifier);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(codigo, QStringLiteral("0002"));
    EXPECT_EQ(razao, QStringLiteral("EMPRESA BETA SA"));
    EXPECT_EQ(empresas.field(cf::Codigo).asString().trimmed(), QStringLiteral("0002"));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Tem certeza que deseja apagar todas as tabelas\rda empresa EMPRESA BETA SA ?")});
    EXPECT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0002")}).value()) << "Cancelar não apaga";
}

// Quem preenche o cadastro de empresas pelo Tab passa de página em página: deixar a data
// de registro na junta traz a página 2, o código da Gps a 3 e a database da Rais a 4;
// antes, o Tab passa por todos os campos da página (o NIRE, o ramo de atividade e os
// dados da rescisão, o prefixo e as contribuições da Rais).
TEST_F(CadastrosFolhaTest, CadastroDeEmpresasPassaDePaginaPeloTab)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    platform::ui::ScriptedDialogs dialogos;
    QStringList vistas;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        auto *paginas = janela->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(paginas, nullptr);
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([janela] {
            return janela->isActiveWindow() && QApplication::focusWidget()
                   && QApplication::focusWidget()->window() == janela;
        }));
        const struct {
            QString campo;
            int pagina;
            QStringList antes;  ///< campos da página que o Tab alcança antes dele
        } casos[] = {{cf::Data_de_reg_na_Junta.texto(), 1, {cf::NIRC.texto()}},
                     {cf::CodigoGps.texto(), 2, {cf::Ramo_de_atividade.texto(), cf::RespResc_Cargo.texto()}},
                     {cf::RAIS_Database.texto(), 3, {cf::RAIS_Prefixo.texto(), cf::VlrConf.texto(), cf::InformacaoExclusiva.texto()}}};
        for (const auto &c : casos) {
            QStringList passou;
            if (!tabularAte(c.campo, &passou)) {
                vistas << c.campo + QStringLiteral(": não chegou");
                break;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(20);
            vistas << c.campo + QStringLiteral(" -> ") + QString::number(paginas->currentIndex() + 1);
            for (const QString &campo : c.antes)
                if (!passou.contains(campo))
                    vistas << campo + QStringLiteral(": fora do Tab");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(vistas, (QStringList{cf::Data_de_reg_na_Junta.texto() + QStringLiteral(" -> 2"),
                                   cf::CodigoGps.texto() + QStringLiteral(" -> 3"),
                                   cf::RAIS_Database.texto() + QStringLiteral(" -> 4")}))
        << dialogos.texts().join(u'|').toStdString();
}

// O cadastro de empresas aceita o telefone nos jeitos de sempre e grava o que foi
// digitado; o que não dá DDD e número é dito ao deixar o campo, o foco fica nele e
// nada muda no cadastro.
TEST_F(CadastrosFolhaTest, TelefoneDaEmpresaNosJeitosDeSempre)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    platform::ui::ScriptedDialogs dialogos;
    const QStringList aceitos = {QStringLiteral("(11) 3333-4444"), QStringLiteral("011 3333-4444"),
                                 QStringLiteral("11 93333-4444"), QStringLiteral("(11) 93333-4444"),
                                 QStringLiteral("1133334444")};
    QStringList gravados;
    QString recusa;
    bool saiu = true;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        platform::db::Table &empresas = programa->dm1().Empresas;
        auto *telefone = qobject_cast<QLineEdit *>(janela->controle(cf::Telefone));
        ASSERT_NE(telefone, nullptr);
        for (const QString &digitado : aceitos) {
            ASSERT_TRUE(empresas.edit().ok());
            telefone->setFocus();
            telefone->selectAll();
            QTest::keyClick(telefone, Qt::Key_Backspace);
            QTest::keyClicks(telefone, digitado);
            dialogos.clearRequests();
            EXPECT_TRUE(janela->verificacoes()->check(telefone, janela->controle(cf::Razao_Social)))
                << digitado.toStdString() << dialogos.texts().join(u'|').toStdString();
            janela->acao(QStringLiteral("&Grava alterações"))->trigger();
            gravados << empresas.field(cf::Telefone).asString();
        }
        ASSERT_TRUE(empresas.edit().ok());
        telefone->setFocus();
        telefone->selectAll();
        QTest::keyClick(telefone, Qt::Key_Backspace);
        QTest::keyClicks(telefone, QStringLiteral("3333-4444"));
        dialogos.clearRequests();
        saiu = janela->verificacoes()->check(telefone, janela->controle(cf::Razao_Social));
        recusa = dialogos.texts().value(0);
        dialogos.clearRequests();
        dialogos.press(platform::ui::Button::No);
        QTest::keyClick(telefone, Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(gravados, aceitos);
    EXPECT_FALSE(saiu);
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Telefone \"3333-4444\" inválido: informe o DDD e o número")))
        << recusa.toStdString();
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
    EXPECT_EQ(empresas.field(cf::Telefone).asString(), QStringLiteral("1133334444"));
}

// A data de registro na junta comercial digitada só com os algarismos: as barras
// entram sozinhas e a empresa é gravada com a data.
TEST_F(CadastrosFolhaTest, DataDaJuntaDigitadaSoComOsAlgarismos)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    platform::ui::ScriptedDialogs dialogos;
    QString mostrada;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        platform::db::Table &empresas = programa->dm1().Empresas;
        auto *junta = qobject_cast<QLineEdit *>(janela->controle(cf::Data_de_reg_na_Junta));
        ASSERT_NE(junta, nullptr);
        ASSERT_TRUE(empresas.edit().ok());
        junta->setFocus();
        junta->selectAll();
        QTest::keyClicks(junta, QStringLiteral("15032010"));
        mostrada = junta->text();
        janela->acao(QStringLiteral("&Grava alterações"))->trigger();
        QTest::keyClick(junta, Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(mostrada, QStringLiteral("15/03/2010")) << dialogos.texts().join(u'|').toStdString();
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
    EXPECT_EQ(empresas.field(cf::Data_de_reg_na_Junta).asDate(), QDate(2010, 3, 15))
        << dialogos.texts().join(u'|').toStdString();
}

// Um escritório sem empresas: a razão social digitada e Ctrl+G sem o código mostram
// "O campo código é de preenchimento obrigatório." e o cursor vai ao código; o código
// digitado em seguida e Ctrl+G gravam a empresa.
TEST_F(CadastrosFolhaTest, EmpresaSemCodigoLevaOCursorAoCodigo)
{
    platform::ui::ScriptedDialogs dialogos;
    bool noCodigo = false;
    QStringList mensagens;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        typing::betweenKeys();
        ASSERT_EQ(QApplication::focusWidget(), janela->controle(cf::Razao_Social));
        typeLikeAPerson(QStringLiteral("PADARIA NOVA"));
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        mensagens = dialogos.texts();
        noCodigo = QApplication::focusWidget() == janela->DBEdit1();
        if (noCodigo) {
            typeLikeAPerson(QStringLiteral("0007"));
            pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        }
        janela->reject();
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O campo código é de preenchimento obrigatório.")});
    EXPECT_TRUE(noCodigo);
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0007")}).value()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(empresas.field(cf::Razao_Social).asString().trimmed(), QStringLiteral("PADARIA NOVA"));
}

// A data de registro na junta digitada com o ano de dois dígitos ("150310") é gravada
// como 15/03/2010; uma data que não existe, deixada pelo Tab, mostra a mensagem e o
// cursor fica na data.
TEST_F(CadastrosFolhaTest, DataDaJuntaComAnoDeDoisDigitosEDataInvalida)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    platform::ui::ScriptedDialogs dialogos;
    QString mostrada, invalidaMostrada;
    QStringList mensagens;
    bool ficou = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        typing::betweenKeys();
        QWidget *junta = janela->controle(cf::Data_de_reg_na_Junta);
        ASSERT_NE(junta, nullptr);
        for (int i = 0; i < 60 && QApplication::focusWidget() != junta; ++i)
            pressLikeAPerson(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), junta);
        typeLikeAPerson(QStringLiteral("32131"));
        invalidaMostrada = qobject_cast<QLineEdit *>(junta)->text();
        dialogos.clearRequests();
        pressLikeAPerson(Qt::Key_Tab);
        mensagens = dialogos.texts();
        ficou = QApplication::focusWidget() == junta;
        pressLikeAPerson(Qt::Key_A, Qt::ControlModifier);
        typeLikeAPerson(QStringLiteral("150310"));
        mostrada = qobject_cast<QLineEdit *>(junta)->text();
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        janela->reject();
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(invalidaMostrada, QStringLiteral("32/13/1"));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("'32/13/1' não é uma data válida.")});
    EXPECT_TRUE(ficou);
    EXPECT_EQ(mostrada, QStringLiteral("15/03/10"));
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
    EXPECT_EQ(empresas.field(cf::Data_de_reg_na_Junta).asDate(), QDate(2010, 3, 15))
        << dialogos.texts().join(u'|').toStdString();
}

// A importação do SEFIP.RE aberta pelo cadastro de empresas: "&Concluir" grava os
// empregados pelos cadastros do programa, como se fossem digitados, com o nome
// completo e as verbas padrão do conjunto 1 no arquivo da sua empresa.
TEST_F(CadastrosFolhaTest, ImportacaoSefipPeloCadastroGravaEmpregadosComAsRegrasDoCadastro)
{
    // O conjunto padrão 1 que o programa instala: as verbas que todo empregado novo recebe.
    QStringList padrao;
    {
        platform::db::Table verb(&sessao);
        verb.setDatabaseName(programa->pastas().dados);
        verb.setTableName(QStringLiteral("VERB.DB"));
        ASSERT_TRUE(verb.open().ok());
        for (auto v = verb.first(); v && !verb.eof() && !verb.isEmpty(); v = verb.next())
            if (verb.field(cf::CodigoPadronizacaoVerba).asInteger() == 1)
                padrao << verb.field(cf::Codigo_da_verba).asString().trimmed();
        padrao.sort();
        ASSERT_FALSE(padrao.isEmpty());
    }
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));

    // O usuário diz "Sim" a cada pergunta (criar as tabelas de cada empresa importada).
    QStringList textos;
    struct Respostas {
        explicit Respostas(platform::ui::DialogAnswerer a) : anterior(platform::ui::setDialogAnswerer(std::move(a))) {}
        ~Respostas() { platform::ui::setDialogAnswerer(anterior); }
        platform::ui::DialogAnswerer anterior;
    } respostas([&textos](const platform::ui::DialogRequest &pedido) {
        textos << pedido.text;
        platform::ui::DialogAnswer r;
        r.button = pedido.buttons.testFlag(platform::ui::Button::Yes) ? platform::ui::Button::Yes
                                                                       : platform::ui::defaultButton(pedido.buttons);
        return r;
    });
    // Cada empresa importada tem as suas tabelas criadas com a janela da criação à
    // vista, com a razão social dela.
    auto *criacao = programa->principal().findChild<janelas::TCriandoTabelas *>();
    ASSERT_NE(criacao, nullptr);
    QStringList criadas;
    QTimer observador;
    observador.setInterval(0);
    QObject::connect(&observador, &QTimer::timeout, [&] {
        if (!criacao->isVisible())
            return;
        const QString vista = criacao->windowTitle() + u'|' + criacao->findChild<QLabel *>()->text();
        if (!criadas.contains(vista))
            criadas << vista;
    });
    observador.start();
    bool importou = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        whenModalShows<importacaosefip::janelas::TImportaSefip>([&](importacaosefip::janelas::TImportaSefip *importa) {
            importou = true;
            importa->EdtArquivo->setFocus();
            importa->EdtArquivo->selectAll();
            QTest::keyClick(importa->EdtArquivo, Qt::Key_Backspace);
            QTest::keyClicks(importa->EdtArquivo, QStringLiteral(SEFIPRE_DADOS_TESTE "/sefip_importacao.re"));
            importa->BttnImportar->click();
            importa->BttnConcluir->click();
            // A confirmação mostra a última empresa acrescentada e o passo concluído.
            QStringList rotulos;
            for (const QLabel *l : importa->findChildren<QLabel *>())
                rotulos << l->text();
            EXPECT_TRUE(rotulos.contains(QStringLiteral("MERCEARIA SEM ADMISSAO"))) << rotulos.join(u'|').toStdString();
            for (const QProgressBar *b : importa->findChildren<QProgressBar *>())
                EXPECT_EQ(b->value(), b->maximum());
            importa->reject();
        });
        janela->acao(QStringLiteral("Importar cadastro do arquivo Sefip"))->trigger();
        janela->BitBtnOk()->click();
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    observador.stop();
    ASSERT_TRUE(importou);
    EXPECT_TRUE(textos.contains(QStringLiteral("Importação concluída."))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(criadas.contains(QStringLiteral("Criação de Tabelas e Índices|MERCEARIA SEM ADMISSAO")))
        << criadas.join(u'|').toStdString();
    EXPECT_FALSE(criacao->isVisible());

    platform::db::Table func(&sessao);
    func.setDatabaseName(programa->pastas().dados);
    func.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(func.open().ok());
    int empregados = 0;
    for (auto s = func.first(); s && !func.eof() && !func.isEmpty(); s = func.next()) {
        ++empregados;
        const QString empresa = func.field(cf::Codigo_da_empresa).asString();
        const QString codigo = func.field(cf::Codigo_do_funcionario).asString();
        EXPECT_FALSE(func.field(cf::Nome).asString().trimmed().isEmpty()) << codigo.toStdString();
        EXPECT_EQ(func.field(cf::NomeCompleto).asString(), func.field(cf::Nome).asString()) << codigo.toStdString();
        // As verbas padrão do conjunto 1, no arquivo de verbas da empresa do empregado.
        platform::db::Table funv(&sessao);
        funv.setDatabaseName(QDir(programa->pastas().dados).filePath(empresa));
        funv.setTableName(*common::tabelas::NomeArquivoEmpresa(u"FunV", empresa));
        ASSERT_TRUE(funv.open().ok()) << empresa.toStdString();
        QStringList verbas;
        for (auto v = funv.first(); v && !funv.eof() && !funv.isEmpty(); v = funv.next())
            if (funv.field(cf::Codigo_do_funcionario).asString() == codigo)
                verbas << funv.field(cf::Codigo_da_verba).asString().trimmed();
        verbas.sort();
        EXPECT_EQ(verbas, padrao) << codigo.toStdString();
    }
    EXPECT_GT(empregados, 0);
}

// As páginas "4- Caged", "5- Sócios" e "6- Autônomos" pelo teclado: a alteração do
// CAGED escolhida no grupo " Alteração ", o pró-labore sobre o número de salários
// mínimos e o INSS e o FGTS do autônomo; as folhas de pró-labore e de autônomos
// seguem o que foi marcado.
TEST_F(CadastrosFolhaTest, CagedSociosEAutonomosPeloTeclado)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    auto &dm2 = programa->dm2();
    for (platform::db::Table *t : {&dm2.Socios, &dm2.Autonomos})
        if (!t->isActive())
            ASSERT_TRUE(t->open().ok());
    ASSERT_TRUE(dm2.Socios.append().ok());
    dm2.Socios.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
    dm2.Socios.field(cf::Nome_Socio).setAsString(QStringLiteral("ANA SOCIA"));
    dm2.Socios.field(cf::Valor_Retirada).setValue(5000.0);
    dm2.Socios.field(cf::Retirada_em_no_Sal_Min).setAsString(QStringLiteral("2"));
    dm2.Socios.field(cf::CalcInss).setValue(true);
    ASSERT_TRUE(dm2.Socios.post().ok()) << dm2.Socios.lastError().text().toStdString();
    ASSERT_TRUE(dm2.Autonomos.append().ok());
    dm2.Autonomos.field(cf::CPF).setAsString(QStringLiteral("98765432100"));
    dm2.Autonomos.field(cf::Nome_do_Autonomo).setAsString(QStringLiteral("PINTOR"));
    dm2.Autonomos.field(cf::Valor_do_Servico).setValue(1000.0);
    dm2.Autonomos.field(cf::CalcInss).setValue(false);
    ASSERT_TRUE(dm2.Autonomos.post().ok()) << dm2.Autonomos.lastError().text().toStdString();

    bool abriu = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        abriu = true;
        QApplication::processEvents();
        // "4- Caged": da primeira caixa, duas tabulações levam ao grupo; a seta escolhe.
        QTest::keyClick(janela, Qt::Key_4, Qt::AltModifier);
        QApplication::processEvents();
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *radio = qobject_cast<QRadioButton *>(QApplication::focusWidget());
        ASSERT_NE(radio, nullptr) << "o grupo \" Alteração \" vem depois das caixas";
        EXPECT_EQ(radio->text(), QStringLiteral("Nada a alterar"));
        QTest::keyClick(radio, Qt::Key_Space);
        QTest::keyClick(radio, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();

        // "5- Sócios": Ctrl+Tab deixa a grade; "Calcula Prolabore sobre Nº Sal. Mín." no
        // quadro dos dados para o cálculo.
        QTest::keyClick(janela, Qt::Key_5, Qt::AltModifier);
        QApplication::processEvents();
        auto *socios = qobject_cast<QAbstractItemView *>(janela->controle(QStringLiteral("DBGridSocios")));
        ASSERT_NE(socios, nullptr);
        EXPECT_TRUE(socios->hasFocus());
        QTest::keyClick(socios, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(tabularAte(cf::Calc_SobreNumSal));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();

        // "6- Autônomos": "Calcula INSS" e "Calcula FGTS" marcadas com a barra de espaço.
        QTest::keyClick(janela, Qt::Key_6, Qt::AltModifier);
        QApplication::processEvents();
        auto *autonomos = qobject_cast<QAbstractItemView *>(janela->controle(QStringLiteral("DBGridAutonomos")));
        ASSERT_NE(autonomos, nullptr);
        QTest::keyClick(autonomos, Qt::Key_Tab, Qt::ControlModifier);
        // O valor do serviço, alcançado pelo Tab, vem marcado: o que se digita o troca.
        ASSERT_TRUE(tabularAte(cf::Valor_do_Servico));
        typeLikeAPerson(QStringLiteral("1500,50"));
        for (const QString &campo : {cf::CalcInss.texto(), cf::CalcFgts.texto()}) {
            ASSERT_TRUE(tabularAte(campo)) << campo.toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
        janela->BitBtnOk()->click();
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(abriu);
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
    EXPECT_EQ(empresas.field(cf::CAGED_Alteracao).asString(), QStringLiteral("2"));
    ASSERT_TRUE(dm2.Socios.first().ok());
    EXPECT_TRUE(dm2.Socios.field(cf::Calc_SobreNumSal).asBool());
    ASSERT_TRUE(dm2.Autonomos.first().ok());
    EXPECT_TRUE(dm2.Autonomos.field(cf::CalcInss).asBool());
    EXPECT_TRUE(dm2.Autonomos.field(cf::CalcFgts).asBool());
    EXPECT_DOUBLE_EQ(dm2.Autonomos.field(cf::Valor_do_Servico).asFloat(), 1500.5);

    // As folhas de 06/2010 (salário mínimo de 510,00): o pró-labore de dois salários
    // mínimos; o INSS de 11 % e o FGTS de 8 % do serviço de 1.500,50 do autônomo.
    programa->principal().CkBxFixarEmpresa()->setChecked(true);
    programa->estado().CompetenciaAtual = QStringLiteral("06/10");
    programa->principal().CkBxFixarCompetencia()->setChecked(true);
    struct Respostas {
        explicit Respostas(platform::ui::DialogAnswerer a) : anterior(platform::ui::setDialogAnswerer(std::move(a))) {}
        ~Respostas() { platform::ui::setDialogAnswerer(anterior); }
        platform::ui::DialogAnswerer anterior;
    } respostas([](const platform::ui::DialogRequest &pedido) {
        platform::ui::DialogAnswer r;
        r.button = pedido.buttons.testFlag(platform::ui::Button::Yes) ? platform::ui::Button::Yes
                                                                       : platform::ui::defaultButton(pedido.buttons);
        return r;
    });
    // Cada folha feita pela sua janela ("&Fazer nova folha", a competência confirmada
    // com Enter); as linhas lidas com a janela aberta.
    const auto fazer = [&](const char16_t *comando, platform::db::Table &folha, std::initializer_list<QString> campos) {
        std::vector<double> r;
        janelaDoComando(comando, [&](QDialog *janela) {
            whenModalShows<janelas::TFrmInputQueryVorn>([](janelas::TFrmInputQueryVorn *p) {
                QTest::keyClick(p->EdtResposta(), Qt::Key_Return);
            });
            auto *fazerFolha = janela->findChild<QPushButton *>(QStringLiteral("Button1"));
            ASSERT_NE(fazerFolha, nullptr);
            fazerFolha->click();
            if (folha.isActive() && folha.first().ok() && !folha.isEmpty())
                for (const QString &c : campos)
                    r.push_back(folha.field(c).asFloat());
        });
        return r;
    };
    EXPECT_EQ(fazer(u"ProLabore2Click", dm2.ProLabore, {cf::Valor_Bruto}), std::vector<double>{1020.0});
    EXPECT_EQ(fazer(u"Serviosdeautonmos1Click", dm2.ServAuton, {cf::Carne_I_N_S_S, cf::FGTS}),
              (std::vector<double>{165.06, 120.04}));
}

// As páginas de sócios e autônomos: a grade com a identificação e, abaixo, os quadros do
// endereço e dos dados para o cálculo da linha corrente. A ocorrência tem as duas linhas
// de título, que a seta pula; o ponto de um valor vira vírgula; a data ganha as barras.
TEST_F(CadastrosFolhaTest, SociosEAutonomosComQuadrosDeEnderecoECalculo)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    auto &dm2 = programa->dm2();
    for (platform::db::Table *t : {&dm2.Socios, &dm2.Autonomos})
        if (!t->isActive())
            ASSERT_TRUE(t->open().ok());
    ASSERT_TRUE(dm2.Socios.append().ok());
    dm2.Socios.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
    dm2.Socios.field(cf::Nome_Socio).setAsString(QStringLiteral("ANA SOCIA"));
    ASSERT_TRUE(dm2.Socios.post().ok()) << dm2.Socios.lastError().text().toStdString();

    // O primeiro município da tabela que vem com o programa, a primeira linha da lista.
    platform::db::Table &municipios = programa->dm1().Munic;
    if (!municipios.isActive())
        ASSERT_TRUE(municipios.open().ok()) << municipios.lastError().text().toStdString();
    ASSERT_TRUE(municipios.first().ok());
    ASSERT_FALSE(municipios.isEmpty());
    const QString codigoMunicipio = municipios.field(cf::CoMunicipio).asString().trimmed();
    const QString nomeMunicipio = municipios.field(cf::NoMunicipio).asString().trimmed();

    struct Caso {
        const char *pagina;
        const char *grade;
        QStringList quadros;
        const char *ultimaColuna;
    };
    const Caso casos[] = {
        {"Sócios", "DBGridSocios", {QStringLiteral(" Endereço do sócio "), QStringLiteral(" Dados para Cálculo ")},
         "Centro de Custo"},
        {"Autônomos", "DBGridAutonomos",
         {QStringLiteral(" Endereço do autonômo "), QStringLiteral(" Dados para Cálculo ")}, "Centro de Custo"},
    };
    bool abriu = false;
    QString retirada, nascimento;
    QStringList ocorrencias;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        abriu = true;
        QApplication::processEvents();
        for (const Caso &c : casos) {
            auto *grade = qobject_cast<QAbstractItemView *>(janela->controle(QString::fromLatin1(c.grade)));
            ASSERT_NE(grade, nullptr) << c.pagina;
            QWidget *pagina = grade->parentWidget();
            QStringList titulos;
            for (auto *g : pagina->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
                titulos << g->title();
            EXPECT_EQ(titulos, c.quadros) << c.pagina;
            EXPECT_EQ(grade->model()->columnCount(), 7) << c.pagina;
            EXPECT_EQ(grade->model()->headerData(6, Qt::Horizontal).toString(), QString::fromLatin1(c.ultimaColuna))
                << c.pagina;
        }
        auto *ocorrencia = qobject_cast<QComboBox *>(janela->controle(QStringLiteral("Socio:") + cf::Ocorrencia.texto()));
        ASSERT_NE(ocorrencia, nullptr);
        for (int i = 0; i < ocorrencia->count(); ++i)
            ocorrencias << ocorrencia->itemText(i);

        // "3- Rais": o município escolhido pelo nome grava o código.
        QTest::keyClick(janela, Qt::Key_3, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_TRUE(tabularAte(cf::RAIS_Cod_Municipio.texto() + QStringLiteral(":nome")));
        // A busca da lista pelas letras da primeira palavra (o espaço abriria a lista).
        QTest::keyClicks(QApplication::focusWidget(), nomeMunicipio.section(QLatin1Char(' '), 0, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();

        QTest::keyClick(janela, Qt::Key_5, Qt::AltModifier);
        QApplication::processEvents();
        // Alt+E leva ao endereço do sócio.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), cf::Endereco.texto());
        // O quadro do endereço, ao lado da caixa longa do cálculo, mostra o que se digita.
        EXPECT_GE(QApplication::focusWidget()->width(), QApplication::focusWidget()->fontMetrics().averageCharWidth() * 20);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RUA A"));
        ASSERT_TRUE(tabularAte(cf::Data_de_nascimento));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01021980"));
        nascimento = qobject_cast<QLineEdit *>(QApplication::focusWidget())->text();
        ASSERT_TRUE(tabularAte(cf::Valor_Retirada));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.5"));
        retirada = qobject_cast<QLineEdit *>(QApplication::focusWidget())->text();
        ASSERT_TRUE(tabularAte(cf::Categoria));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("13"));
        ASSERT_TRUE(tabularAte(cf::Ocorrencia));
        // A seta desce da linha em branco ao primeiro código, sem parar no título.
        auto *lista = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_NE(lista, nullptr);
        for (int i = 0; i < 3 && lista->currentText().isEmpty(); ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        EXPECT_TRUE(lista->currentText().startsWith(QStringLiteral("01 - "))) << lista->currentText().toStdString();
        ASSERT_TRUE(tabularAte(cf::CodMov));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
        janela->BitBtnOk()->click();
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(abriu);
    ASSERT_GE(ocorrencias.size(), 12);
    EXPECT_EQ(ocorrencias[1], QStringLiteral("*** Com apenas um vínculo empregatício ***"));
    EXPECT_EQ(ocorrencias[7], QStringLiteral("*** Com mais de um vínculo empregatício ***"));
    EXPECT_EQ(retirada, QStringLiteral("12,5"));
    EXPECT_EQ(nascimento, QStringLiteral("01/02/1980"));
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
    EXPECT_EQ(empresas.field(cf::RAIS_Cod_Municipio).asString().trimmed(), codigoMunicipio);
    ASSERT_TRUE(dm2.Socios.first().ok());
    EXPECT_EQ(dm2.Socios.field(cf::Endereco).asString(), QStringLiteral("RUA A"));
    EXPECT_EQ(dm2.Socios.field(cf::Data_de_nascimento).asDate(), QDate(1980, 2, 1));
    EXPECT_DOUBLE_EQ(dm2.Socios.field(cf::Valor_Retirada).asFloat(), 12.5);
    EXPECT_EQ(dm2.Socios.field(cf::Categoria).asString(), QStringLiteral("13"));
    EXPECT_EQ(dm2.Socios.field(cf::Ocorrencia).asString(), QStringLiteral("01"));
    EXPECT_EQ(dm2.Socios.field(cf::CodMov).asString().trimmed(), QStringLiteral("Q1"));
}

// O cadastro de verbas abre com o código cinza e só de leitura e o foco na descrição,
// onde o que se digita vai para a verba mostrada (não no botão "...").
TEST_F(CadastrosFolhaTest, CadastroDeVerbasAbreComOFocoNaDescricao)
{
    QString foco;
    bool abriu = false;
    whenModalShows<janelas::TCadastraVerbas>([&](janelas::TCadastraVerbas *janela) {
        abriu = true;
        QApplication::processEvents();
        QWidget *w = QApplication::focusWidget();
        if (const auto *campo = dynamic_cast<platform::ui::FieldControl *>(w))
            foco = campo->fieldName();
        else if (w)
            foco = QString::fromLatin1(w->metaObject()->className()) + u' '
                   + (qobject_cast<QAbstractButton *>(w) ? qobject_cast<QAbstractButton *>(w)->text() : QString());
        janela->reject();
    });
    programa->principal().abrirJanela(QStringLiteral("TCadastraVerbas"));
    ASSERT_TRUE(abriu);
    EXPECT_EQ(foco.toStdString(), QString(cf::Descricao).toStdString());
}

// O menu "&Arquivo" das janelas de registro da folha termina com "&Calculadora" (F9),
// cujo valor vai para a área de transferência, e "Calendário" (Ctrl+F9): no cadastro
// de empresas e nas janelas do formulário-modelo (o cadastro de verbas).
TEST_F(CadastrosFolhaTest, JanelasDeRegistroTemCalculadoraECalendario)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0003"), QStringLiteral("EMPRESA TRES")));
    platform::ui::ScriptedDialogs dialogos;
    QStringList vistos;
    const auto usar = [&](QDialog *janela, const QString &nome) {
        QMenuBar *barra = janela->findChild<QMenuBar *>();
        ASSERT_NE(barra, nullptr);
        QStringList itens;
        for (QAction *a : barra->actions().value(0)->menu()->actions())
            itens << a->text();
        EXPECT_TRUE(itens.contains(QStringLiteral("&Calculadora"))) << nome.toStdString();
        EXPECT_TRUE(itens.contains(QStringLiteral("Calendário"))) << nome.toStdString();
        QApplication::processEvents();
        dialogos.calculate(12.5);
        pressLikeAPerson(Qt::Key_F9);
        EXPECT_EQ(QApplication::clipboard()->text(), QLocale().toString(12.5)) << nome.toStdString();
        QApplication::clipboard()->clear();
        whenModalShows<janelas::TCalendario>([&](janelas::TCalendario *c) {
            vistos << nome;
            c->reject();
        });
        pressLikeAPerson(Qt::Key_F9, Qt::ControlModifier);
        janela->reject();
    };
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *j) { usar(j, QStringLiteral("empresas")); });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    whenModalShows<janelas::TCadastraVerbas>([&](janelas::TCadastraVerbas *j) { usar(j, QStringLiteral("verbas")); });
    programa->principal().abrirJanela(QStringLiteral("TCadastraVerbas"));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("empresas"), QStringLiteral("verbas")}));
}

} // namespace
