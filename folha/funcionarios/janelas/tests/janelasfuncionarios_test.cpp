// As janelas dos funcionários na plataforma sem tela: o cadastro (incluir com os
// padrões, conferir o código, gravar, achar pela pesquisa, excluir), o mês sindical
// ao sair da admissão, os históricos de salários e de afastamentos digitados nos seus
// campos, a lista dos PIS repetidos, a pesquisa, os afastamentos, o reajuste e a
// ficha mestra.
#include "folha/dados/tests/ambientedados.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <optional>
#include <tuple>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::dados;
using namespace folha::janelas;
namespace campos = folha::campos;
using platform::ui::Button;

namespace {

class JanelasFuncionariosTest : public testes::AmbienteDados {
protected:
    void SetUp() override
    {
        testes::AmbienteDados::SetUp();
        ASSERT_NO_FATAL_FAILURE(empresaModelo());
        ctx.dm1 = dm1.get();
        ctx.verbas.dm2 = dm2.get();
        ctx.verbas.ui = &ui;
        ctx.verbas.mostrarRelatorio = [this](platform::report::Document d, QWidget *) {
            relatorios << platform::report::exportText(d);
        };
        ctx.verbas.agora = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
    }
    void digitar(QWidget *w, const QString &texto)
    {
        auto *edit = qobject_cast<QLineEdit *>(w);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // O foco chega antes da primeira tecla: o que a saída do campo anterior faz
        // corre antes da digitação, como para uma pessoa.
        QApplication::processEvents();
        edit->selectAll();
        typeAtPace(edit, texto);
    }
    void funcionario(const QString &codigo, const QString &nome, const QString &situacao)
    {
        if (!dm2->Func.isActive())
            ASSERT_TRUE(dm2->Func.open().ok());
        ASSERT_TRUE(dm2->Func.append().ok());
        dm2->Func.field(campos::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        dm2->Func.field(campos::Codigo_do_funcionario).setAsString(codigo);
        dm2->Func.field(campos::Nome).setAsString(nome);
        dm2->Func.field(campos::Situacao).setAsString(situacao);
        ASSERT_TRUE(dm2->Func.post().ok());
    }

    /// As linhas de `arquivo`, lidas de novo do disco: cada uma com os campos pedidos
    /// separados por "|".
    QStringList linhasGravadas(const QString &arquivo, const QStringList &nomes)
    {
        platform::db::Session outra;
        platform::db::Table t(&outra);
        t.setDatabaseName(ambiente.pastas.dados);
        t.setTableName(arquivo);
        if (!t.open())
            return {QStringLiteral("(não abriu)")};
        QStringList linhas;
        for (auto s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
            QStringList campos;
            for (const QString &n : nomes)
                campos << t.field(n).asString();
            linhas << campos.join(u'|');
        }
        return linhas;
    }
    /// A janela do cadastro aberta e ativa, como o usuário a recebe.
    /// Tab, como o usuário, até `alvo` ter o cursor.
    static bool tabularAte(QWidget *alvo)
    {
        for (int i = 0; i < 80 && QApplication::focusWidget() != alvo; ++i)
            pressLikeAPerson(Qt::Key_Tab);
        return QApplication::focusWidget() == alvo;
    }

    static bool abrir(TFuncionarios &janela)
    {
        janela.show();
        janela.activateWindow();
        return QTest::qWaitForWindowActive(&janela);
    }

    ContextoFuncionarios ctx;
    QStringList relatorios;
};

/// O que o usuário lê junto de um controle: o texto da caixa de marcar, ou o rótulo
/// do controle precedido do título do quadro em que está.
QString rotuloDoControle(QWidget *controle)
{
    if (!controle)
        return QStringLiteral("(nenhum controle)");
    if (auto *caixa = qobject_cast<QCheckBox *>(controle))
        return caixa->text();
    if (auto *lista = qobject_cast<QComboBox *>(controle->parentWidget()))
        controle = lista;
    QString rotulo;
    for (QLabel *l : controle->window()->findChildren<QLabel *>())
        if (l->buddy() == controle)
            rotulo = l->text();
    for (QWidget *w = controle->parentWidget(); w; w = w->parentWidget())
        if (auto *g = qobject_cast<QGroupBox *>(w); g && g->title() != QStringLiteral(" Movimentação "))
            return g->title().trimmed() + u' ' + rotulo;
    return rotulo;
}

TEST_F(JanelasFuncionariosTest, CadastroIncluiConfereGravaAchaEExclui)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("06"));
    platform::ui::ScriptedDialogs dialogos;
    {
        TFuncionarios janela(ctx);
        janela.show();
        // O afastado (situação 06) aparece no cadastro.
        EXPECT_EQ(dm2->Func.recordCount(), 1);
        ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Insert).ok());
        EXPECT_EQ(dm2->Func.field(campos::Horas_mensais).asString(), QStringLiteral("220"));
        EXPECT_EQ(dm2->Func.field(campos::Codigo_da_empresa).asString(), QStringLiteral("0001"));
        EXPECT_EQ(dm2->Func.field(campos::ParticAdntmtSal).asString(), QStringLiteral("S"));
        QWidget *codigo = janela.controle(campos::Codigo_do_funcionario);
        QWidget *nome = janela.controle(campos::Nome);
        EXPECT_FALSE(qobject_cast<QLineEdit *>(codigo)->isReadOnly());

        digitar(codigo, QStringLiteral("02"));
        EXPECT_FALSE(janela.conferencias()->check(codigo, nome));
        EXPECT_EQ(ui.mensagens().last(), QStringLiteral("       Este código deve ter 4 caracteres.       "));
        digitar(codigo, QStringLiteral("0001"));
        janela.conferencias()->check(codigo, nome);
        EXPECT_EQ(ui.mensagens().last(), folha::funcionarios::MensagemCodigoFuncionarioJaExiste());
        digitar(codigo, QStringLiteral("0002"));
        ui.esquecer();
        EXPECT_TRUE(janela.conferencias()->check(codigo, nome));
        EXPECT_TRUE(ui.mensagens().isEmpty());
        digitar(nome, QStringLiteral("Bruno"));
        QWidget *admissao = janela.controle(campos::Data_de_admissao);
        digitar(admissao, QStringLiteral("01/04/2010"));
        janela.conferencias()->check(admissao, nome);
        EXPECT_EQ(dm2->Func.field(campos::Mes_Contrib_Sindical).asString(), QStringLiteral("05/10"));
        EXPECT_EQ(dm2->Func.field(campos::Data_da_opcao).asDate(), QDate(2010, 4, 1));
        ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
        EXPECT_TRUE(qobject_cast<QLineEdit *>(codigo)->isReadOnly());
        EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Codigo_do_funcionario, QStringLiteral("0002")), 1);

        // Andar com alterações por gravar pergunta; Cancelar fica na linha em edição.
        ASSERT_TRUE(dm2->Func.edit().ok());
        dm2->Func.field(campos::Cargo).setAsString(QStringLiteral("Padeiro"));
        ui.cancelar();
        EXPECT_FALSE(janela.acaoRegistro(TFuncionarios::Action::First).ok());
        EXPECT_EQ(ui.perguntas().last(), QStringLiteral("Deseja salvar estes dados?"));
        EXPECT_TRUE(dm2->Func.isEditing());
        ui.sim();
        ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::First).ok());
        EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Cargo, QStringLiteral("Padeiro")), 1);

        // Um código vazio não é gravado enquanto o cadastro está aberto.
        ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Insert).ok());
        EXPECT_FALSE(janela.acaoRegistro(TFuncionarios::Action::Post).ok());
        EXPECT_EQ(ui.mensagens().last(), QStringLiteral("   O campo Código do Funcionário deve ter 4 caracteres.   "));
        dialogos.press(Button::Yes);
        EXPECT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Cancel).ok());

        // A pesquisa acha pelo nome e volta sem filtro.
        QTimer::singleShot(0, [] {
            if (auto *p = qobject_cast<TPesquisaFuncionario *>(QApplication::activeModalWidget())) {
                QTest::keyClicks(p->nome(), QStringLiteral("an"));
                p->choose();
            }
        });
        janela.pesquisarNome();
        EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("Ana"));
        EXPECT_EQ(dm2->Func.recordCount(), 2);

        dialogos.press(Button::Yes);
        ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Delete).ok());
        EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Nome, QStringLiteral("Ana")), 0);
    }
    // Fechado o cadastro, o filtro das situações volta.
    EXPECT_TRUE(dm2->Func.isFiltered());
    EXPECT_FALSE(dm2->Func.filter().isEmpty());
}

TEST_F(JanelasFuncionariosTest, PisRepetidosVaoParaAAreaDeTransferencia)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("01"));
    TFuncionarios janela(ctx);
    janela.listarPISDuplicados();
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Os resultados foram copiados para a área de transferência."));
    const auto copias = ui.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia);
    ASSERT_EQ(copias.size(), 1u);
    EXPECT_TRUE(copias.front().texto.contains(QStringLiteral("Campo PIS em branco: 0002 Bia Emp.: 0001")));
}

TEST_F(JanelasFuncionariosTest, ReajusteEFichaMestra)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    ASSERT_TRUE(dm2->Func.edit().ok());
    dm2->Func.field(campos::Salario_Base).setAsCurrency(platform::text::Currency::fromUnits(1000));
    ASSERT_TRUE(dm2->Func.post().ok());
    ASSERT_TRUE(folha::funcionarios::LigarHistoricosAoFuncionario(*dm1, *dm2).ok());
    TFrmReajusteSalario reajuste(ctx);
    EXPECT_EQ(reajuste.data()->text(), QStringLiteral("01/12/2026"));
    reajuste.percentual()->setText(QStringLiteral("0"));
    reajuste.reajustar();
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Informe o percentual de reajuste."));
    reajuste.percentual()->setText(QStringLiteral("10,5"));
    reajuste.reajustar();
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Operação concluída."));
    ASSERT_TRUE(dm1->SalAltr.isActive());
    ASSERT_EQ(dm1->SalAltr.recordCount(), 1);
    EXPECT_EQ(dm1->SalAltr.field(campos::SalarioBase).asCurrency(), platform::text::Currency::fromUnits(1105));

    TFrmFichaMestra ficha(ctx);
    ficha.preencher();
    EXPECT_EQ(ficha.caixa(QStringLiteral("Mês"))->text(), QStringLiteral("Dezembro"));
    EXPECT_EQ(ficha.caixa(QStringLiteral("Ano"))->text(), QStringLiteral("2026"));
    ficha.caixa(QStringLiteral("Cidade"))->setText(QStringLiteral("Campinas"));
    ficha.imprimir();
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().simplified().contains(QStringLiteral("Campinas, 01 de Dezembro de 2026.")));
}

// O reajuste aberto pelo menu do cadastro: o percentual "abc" deixado pelo Tab mostra
// "Percentual inválido." (erro) e o cursor fica nele; corrigido para 10, o Tab segue
// para a data sem outro aviso.
TEST_F(JanelasFuncionariosTest, PercentualDoReajusteConferidoAoSairDaCaixa)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    ASSERT_TRUE(abrir(janela));
    QAction *reajuste = nullptr;
    for (QAction *a : janela.menuRegistro()->actions())
        if (a->text() == QStringLiteral("Reajuste de salário em percentual"))
            reajuste = a;
    ASSERT_NE(reajuste, nullptr);
    QStringList passos;
    bool abriu = false;
    whenModalShows<TFrmReajusteSalario>([&](TFrmReajusteSalario *r) {
        abriu = true;
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        for (int i = 0; i < 10 && QApplication::focusWidget() != r->percentual(); ++i)
            pressLikeAPerson(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), r->percentual());
        ASSERT_TRUE(typeLikeAPerson(QStringLiteral("abc")));
        pressLikeAPerson(Qt::Key_Tab);
        passos << QStringLiteral("abc: ") + ui.avisos(common::Interacao::Tipo::Erro).join(u'|')
                      + (QApplication::focusWidget() == r->percentual() ? QStringLiteral(" (fica)") : QString());
        pressLikeAPerson(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(typeLikeAPerson(QStringLiteral("10")));
        pressLikeAPerson(Qt::Key_Tab);
        passos << QStringLiteral("10: ") + ui.avisos(common::Interacao::Tipo::Erro).join(u'|')
                      + (QApplication::focusWidget() == r->data() ? QStringLiteral(" (data)") : QString());
        r->reject();
    });
    reajuste->trigger();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(passos, (QStringList{QStringLiteral("abc: Percentual inválido. (fica)"),
                                   QStringLiteral("10: Percentual inválido. (data)")}));
}

TEST_F(JanelasFuncionariosTest, AfastamentosDoFuncionarioAtual)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("01"));
    platform::ui::ScriptedDialogs dialogos;
    TFrmAfastamentosFunc janela(ctx);
    // Os quadros dos dois períodos, cada um com "De" e "A", e o "Fechar tela" (Esc) do
    // botão direito.
    QStringList quadros;
    for (const QGroupBox *g : janela.findChildren<QGroupBox *>())
        if (g->findChildren<platform::ui::DbDateEdit *>().size() == 2 && !g->findChild<QGroupBox *>())
            quadros << g->title();
    EXPECT_EQ(quadros, (QStringList{QStringLiteral(" Outros Afastamentos "),
                                    QStringLiteral(" Afastamento por Licença Maternidade ")}));
    EXPECT_EQ(janela.contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_FALSE(janela.actions().isEmpty());
    EXPECT_EQ(janela.actions().first()->text(), QStringLiteral("Fechar tela"));
    EXPECT_EQ(janela.actions().first()->shortcut(), QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(janela.navegador()->run(platform::ui::Navigator::Action::Insert).ok());
    dm1->Afastam.field(campos::CodMovFgts).setAsString(QStringLiteral("P1 - Afastamento"));
    ASSERT_TRUE(janela.navegador()->run(platform::ui::Navigator::Action::Post).ok());
    EXPECT_EQ(dm1->Afastam.field(campos::CodgFunc).asString(), QStringLiteral("0002"));
    EXPECT_EQ(dm1->Afastam.field(campos::CodMovFgts).asString(), QStringLiteral("P1 - Afast"));
    ASSERT_TRUE(dm2->Func.first().ok());
    EXPECT_TRUE(dm1->Afastam.isEmpty());
}

TEST_F(JanelasFuncionariosTest, PesquisasDeCampoCBOESaltosDePagina)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    QStringList chamadas;
    QString cnpjDevolvido = QStringLiteral("11222333000181");
    std::optional<QString> tomadorDevolvido = QStringLiteral("0007");
    ctx.escolherSindicato = [&](QWidget *) {
        chamadas << QStringLiteral("sindicato");
        return cnpjDevolvido;
    };
    ctx.pesquisarTomador = [&](QWidget *) {
        chamadas << QStringLiteral("tomador");
        return tomadorDevolvido;
    };
    ctx.pesquisarCBO = [&](QWidget *) {
        chamadas << QStringLiteral("cbo");
        // A pesquisa escreve na linha que o cadastro pôs em edição.
        EXPECT_TRUE(dm2->Func.isEditing());
        if (dm2->Func.isEditing())
            dm2->Func.field(campos::NovoCBO).setAsString(QStringLiteral("848305"));
    };
    ctx.imprimirCBO = [&](QWidget *) { chamadas << QStringLiteral("imprimir"); };
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();

    // F2 no tomador e nos quatro CNPJs: cada campo recebe o que a pesquisa devolve.
    janela.pesquisarCampo(campos::CodTomador);
    EXPECT_EQ(dm2->Func.field(campos::CodTomador).asString(), QStringLiteral("0007"));
    for (const QString &c : {QString(campos::CNPJAssoc), QString(campos::CNPJSind), QString(campos::CNPJAssist),
                            QString(campos::CNPJConf)}) {
        janela.pesquisarCampo(c);
        EXPECT_EQ(dm2->Func.field(c).asString(), QStringLiteral("11222333000181")) << c.toStdString();
    }
    // Cancelada a seleção de sindicatos, o campo fica vazio; cancelada a de tomadores, fica como estava.
    cnpjDevolvido.clear();
    janela.pesquisarCampo(campos::CNPJSind);
    EXPECT_TRUE(dm2->Func.field(campos::CNPJSind).asString().isEmpty());
    tomadorDevolvido.reset();
    janela.pesquisarCampo(campos::CodTomador);
    EXPECT_EQ(dm2->Func.field(campos::CodTomador).asString(), QStringLiteral("0007"));
    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("tomador"), QStringLiteral("sindicato"), QStringLiteral("sindicato"),
                                     QStringLiteral("sindicato"), QStringLiteral("sindicato"), QStringLiteral("sindicato"),
                                     QStringLiteral("tomador")}));
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::CNPJAssist, QStringLiteral("11222333000181")), 1);

    // F2 tem o seu atalho na janela.
    bool temF2 = false;
    for (QShortcut *sc : janela.findChildren<QShortcut *>())
        temF2 = temF2 || sc->key() == QKeySequence(Qt::Key_F2);
    EXPECT_TRUE(temF2);

    // "..." põe a linha em edição e a pesquisa grava o código; "Imprimir CBO" chama a prévia.
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok());
    janela.pesquisarCBO();
    EXPECT_EQ(dm2->Func.field(campos::NovoCBO).asString(), QStringLiteral("848305"));
    janela.imprimirCBO();
    EXPECT_EQ(chamadas.last(), QStringLiteral("imprimir"));
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok());

    // Ir de raça/cor a outro campo da página da RAIS fica na página; sair dela leva à
    // página 6; deixar a redução de 7 dias leva à página 3.
    janela.paginas()->setCurrentIndex(4);
    QWidget *raca = janela.controle(campos::RacaCor);
    EXPECT_TRUE(janela.conferencias()->check(raca, janela.controle(campos::TipoDeficiencia)));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 4);
    EXPECT_TRUE(janela.conferencias()->check(janela.controle(campos::TipoDeficiencia),
                                             janela.controle(campos::Instrucao)));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 4);
    EXPECT_TRUE(janela.conferencias()->check(raca, janela.paginas()->tabBar()));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 5);
    janela.paginas()->setCurrentIndex(0);
    EXPECT_TRUE(janela.conferencias()->check(janela.controle(campos::Aviso_Previo_reduz_7_dias),
                                             janela.controle(campos::AvisoIndenizado)));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 2);
    // Sair da página dos afastamentos pelo fim do afastamento leva à página 5.
    janela.paginas()->setCurrentIndex(3);
    janela.historicos()->setCurrentIndex(1);
    EXPECT_TRUE(janela.conferencias()->check(janela.controleHistorico(campos::AfastamentoA),
                                             janela.paginas()->tabBar()));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 4);

    // O botão direito do campo oferece "&Pesquisa de campo", a mesma pesquisa do F2.
    QWidget *cnpj = janela.controle(campos::CNPJConf);
    ASSERT_EQ(cnpj->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(cnpj->actions().size(), 1);
    EXPECT_EQ(cnpj->actions().front()->text(), QStringLiteral("&Pesquisa de campo\tF2"));
    EXPECT_EQ(cnpj->actions().front()->toolTip(), QStringLiteral("Pesquisa no campo atual"));
    cnpj->actions().front()->trigger();
    EXPECT_EQ(chamadas.last(), QStringLiteral("sindicato"));
}

// Um funcionário novo gravado sem tocar nas caixas guarda o que elas mostram.
TEST_F(JanelasFuncionariosTest, CaixasNaoTocadasDeUmNovoFuncionarioGravamDesmarcadas)
{
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Insert).ok());
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), janela.controle(campos::Codigo_do_funcionario)) << "a inclusão leva ao código";
    digitar(janela.controle(campos::Codigo_do_funcionario), QStringLiteral("0007"));
    digitar(janela.controle(campos::Nome), QStringLiteral("Carla"));
    for (const QString &c : {QString(campos::Contrato_de_Experiencia), QString(campos::Aviso_Previo_reduz_2_hs),
                            QString(campos::Aviso_Previo_reduz_7_dias), QString(campos::Sexo_Masculino)})
        EXPECT_FALSE(qobject_cast<QCheckBox *>(janela.controle(c))->isChecked()) << c.toStdString();
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
    for (const QString &c : {QString(campos::Contrato_de_Experiencia), QString(campos::Aviso_Previo_reduz_2_hs),
                            QString(campos::Aviso_Previo_reduz_7_dias), QString(campos::Sexo_Masculino),
                            QString(campos::Sexo_Feminino)})
        EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), c, QStringLiteral("False")), 1) << c.toStdString();
    // O padrão do próprio campo continua: optante pelo FGTS.
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Optante_pelo_FGTS, QStringLiteral("True")), 1);
}

// Esc com um funcionário meio digitado pergunta: Cancelar fica, Não descarta, Sim grava.
TEST_F(JanelasFuncionariosTest, EscComDigitacaoPorGravarPerguntaAntesDeFechar)
{
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Insert).ok());
    digitar(janela.controle(campos::Codigo_do_funcionario), QStringLiteral("0008"));
    digitar(janela.controle(campos::Nome), QStringLiteral("Davi"));
    dialogos.press(Button::Cancel);
    QTest::keyClick(janela.focusWidget() ? janela.focusWidget() : &janela, Qt::Key_Escape);
    EXPECT_EQ(dialogos.texts().value(0), QStringLiteral("Deseja salvar estes dados?"));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(dm2->Func.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("Davi"));

    dialogos.press(Button::Yes);
    QTest::keyClick(janela.focusWidget() ? janela.focusWidget() : &janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Nome, QStringLiteral("Davi")), 1);

    // Sem nada por gravar, Esc fecha sem perguntar.
    TFuncionarios outra(ctx);
    outra.show();
    dialogos.clearRequests();
    QTest::keyClick(&outra, Qt::Key_Escape);
    EXPECT_FALSE(outra.isVisible());
    EXPECT_TRUE(dialogos.texts().isEmpty());
}

// O usuário lê rótulos em português, não nomes de campo; cada página tem o seu nome;
// as páginas 3 a 10 dizem de quem são; os códigos trazem a descrição; os
// dependentes mostram "Sim" e "Não".
// A foto 3 x 4: "&Buscar" (Alt+B, na página 2) grava o bitmap escolhido no funcionário
// e o quadro da página o mostra; o funcionário sem foto mostra o quadro vazio.
TEST_F(JanelasFuncionariosTest, FotoBuscadaApareceNoQuadro)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bruno"), QStringLiteral("01"));
    ASSERT_TRUE(dm2->Func.first().ok());
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ana.bmp"));
    QImage imagem(30, 40, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(arquivo, "BMP"));
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    ASSERT_TRUE(abrir(janela));
    auto *quadro = janela.findChild<QLabel *>(QStringLiteral("QuadroFoto"));
    ASSERT_NE(quadro, nullptr);
    pressLikeAPerson(Qt::Key_2, Qt::AltModifier);
    ASSERT_EQ(janela.paginas()->currentIndex(), 1);
    EXPECT_TRUE(quadro->pixmap().isNull());
    ui.digitar(arquivo);
    windowtest::pressKey(&janela, Qt::Key_B);  // "&Buscar"
    EXPECT_FALSE(quadro->pixmap().isNull()) << "a foto escolhida aparece";
    pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
    ASSERT_FALSE(dm2->Func.isEditing());
    EXPECT_FALSE(dm2->Func.field(campos::Foto).value().toByteArray().isEmpty());
    pressLikeAPerson(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(dm2->Func.field(campos::Codigo_do_funcionario).asString(), QStringLiteral("0002"));
    EXPECT_TRUE(quadro->pixmap().isNull()) << "o segundo funcionário não tem foto";
    pressLikeAPerson(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_FALSE(quadro->pixmap().isNull());
}

TEST_F(JanelasFuncionariosTest, RotulosPaginasCabecalhoEDescricoesDosCodigos)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    ASSERT_TRUE(dm2->Func.edit().ok());
    dm2->Func.field(campos::Tipo_Salario).setAsString(QStringLiteral("2"));
    dm2->Func.field(campos::Tipo_FGTS).setAsString(QStringLiteral("01"));
    ASSERT_TRUE(dm2->Func.post().ok());
    ASSERT_TRUE(dm2->Dependentes.open().ok());
    ASSERT_TRUE(dm2->Dependentes.append().ok());
    dm2->Dependentes.field(campos::Nome).setAsString(QStringLiteral("Bia"));
    ASSERT_TRUE(dm2->Dependentes.post().ok());
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();

    const QRegularExpression nomeDeCampo(QStringLiteral("_|[a-z][A-Z]|^[A-Z][a-z]+[A-Z]"));
    QStringList vistos;
    for (QLabel *l : janela.paginas()->findChildren<QLabel *>())
        if (nomeDeCampo.match(l->text()).hasMatch())
            vistos << l->text();
    for (QCheckBox *c : janela.paginas()->findChildren<QCheckBox *>())
        if (nomeDeCampo.match(c->text()).hasMatch())
            vistos << c->text();
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'|').toStdString();

    QStringList titulos;
    for (int i = 0; i < janela.paginas()->count(); ++i)
        titulos << janela.paginas()->tabText(i);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("&1- Identificação"), QStringLiteral("&2- Identificação"),
                                    QStringLiteral("&3- Sefip/Fgts"), QStringLiteral("&4- Históricos"),
                                    QStringLiteral("&5- Rais"), QStringLiteral("&6- Caged"), QStringLiteral("&7- Outros"),
                                    QStringLiteral("&8- Dependentes"), QStringLiteral("&9- Verbas"),
                                    QStringLiteral("10- &Férias")}))
        << titulos.join(u'|').toStdString();

    // Os quadros das páginas 1 e 7; cada vale tem o seu botão de cópia dentro do quadro.
    const struct {
        int pagina;
        QStringList quadros;
    } casosQuadros[] = {{0, {QStringLiteral(" Dados p/ Cálculo "), QStringLiteral(" Aviso Prévio  (Se tiver) ")}},
                        {6, {QStringLiteral(" Vale Transporte "), QStringLiteral(" Vale Refeição ")}}};
    for (const auto &c : casosQuadros) {
        QStringList quadros;
        for (const QGroupBox *g : janela.paginas()->widget(c.pagina)->findChildren<QGroupBox *>())
            quadros << g->title();
        EXPECT_EQ(quadros, c.quadros) << c.pagina;
    }
    const auto quadroDe = [&janela](const QString &campo) {
        for (QWidget *w = janela.controle(campo); w; w = w->parentWidget())
            if (auto *g = qobject_cast<QGroupBox *>(w))
                return g->title();
        return QString();
    };
    EXPECT_EQ(quadroDe(campos::CodTomador), QStringLiteral(" Dados p/ Cálculo "));
    EXPECT_EQ(quadroDe(campos::Horario_de), QString());
    EXPECT_EQ(quadroDe(campos::AvisoIndenizado), QStringLiteral(" Aviso Prévio  (Se tiver) "));
    // Dentro do quadro do aviso, as reduções e o indenizado com os seus textos curtos.
    QStringList textosAviso;
    for (const QGroupBox *g : janela.paginas()->widget(0)->findChildren<QGroupBox *>()) {
        if (g->title() != QStringLiteral(" Aviso Prévio  (Se tiver) "))
            continue;
        for (const QLabel *l : g->findChildren<QLabel *>())
            textosAviso << l->text();
        for (const QCheckBox *c : g->findChildren<QCheckBox *>())
            textosAviso << c->text();
    }
    for (const char *texto : {"Diariamente de 2 horas", "No final do período de 7 dias", "Indenizado?"})
        EXPECT_TRUE(textosAviso.contains(QString::fromUtf8(texto))) << texto << ": " << textosAviso.join(u'|').toStdString();
    for (const QGroupBox *g : janela.paginas()->widget(6)->findChildren<QGroupBox *>()) {
        const auto botoes = g->findChildren<QPushButton *>();
        ASSERT_EQ(botoes.size(), 1) << g->title().toStdString();
        EXPECT_EQ(botoes.front()->text(), QStringLiteral("Copiar estes valores"));
    }

    EXPECT_EQ(janela.descricao(campos::Tipo_Salario)->text(), QStringLiteral("Horista"));
    EXPECT_EQ(janela.descricao(campos::Situacao)->text(), QStringLiteral("Ativo"));
    EXPECT_EQ(janela.descricao(campos::Tipo_FGTS)->text(), QStringLiteral("Empregado"));

    EXPECT_FALSE(janela.cabecalho()->isVisible());
    for (int pagina : {2, 7, 9}) {
        janela.paginas()->setCurrentIndex(pagina);
        EXPECT_TRUE(janela.cabecalho()->isVisible()) << pagina;
        EXPECT_TRUE(janela.cabecalho()->text().startsWith(QStringLiteral("0001 - Ana"))) << pagina;
    }

    auto *dependentes = qobject_cast<platform::ui::DbGrid *>(janela.paginas()->widget(7));
    ASSERT_NE(dependentes, nullptr);
    QAbstractItemModel *m = dependentes->model();
    ASSERT_GE(m->rowCount(), 1);
    for (int coluna = 3; coluna < 6; ++coluna)
        EXPECT_EQ(m->data(m->index(0, coluna)).toString(), QStringLiteral("Sim")) << coluna;
    // O editor da marca oferece só "Sim" e "Não", com o valor da linha escolhido.
    janela.paginas()->setCurrentIndex(7);
    dependentes->setFocus();
    dependentes->setCurrentIndex(m->index(0, 3));
    QTest::keyClick(dependentes, Qt::Key_F2);
    auto *editor = dependentes->findChild<QComboBox *>();
    ASSERT_NE(editor, nullptr);
    QStringList itens;
    for (int i = 0; i < editor->count(); ++i)
        itens << editor->itemText(i);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
    EXPECT_EQ(editor->currentText(), QStringLiteral("Sim"));
}

// CPF e PIS errados e a demissão antes da admissão são ditos ao deixar o campo.
TEST_F(JanelasFuncionariosTest, DocumentosEDemissaoConferidosAoDeixarOCampo)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    ASSERT_TRUE(dm2->Func.edit().ok());
    QWidget *nome = janela.controle(campos::Nome);
    janela.paginas()->setCurrentIndex(1);
    QWidget *cpf = janela.controle(campos::CPF);
    digitar(cpf, QStringLiteral("52998224726"));
    EXPECT_FALSE(janela.conferencias()->check(cpf, nome));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Cpf/Mf 52998224726 inválido!"));
    digitar(cpf, QStringLiteral("52998224725"));
    EXPECT_TRUE(janela.conferencias()->check(cpf, nome));
    QWidget *pis = janela.controle(campos::PIS_PASEP);
    digitar(pis, QStringLiteral("12345678910"));
    EXPECT_FALSE(janela.conferencias()->check(pis, nome));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("PIS/PASEP 12345678910 inválido!"));
    digitar(pis, QStringLiteral("12345678919"));
    EXPECT_TRUE(janela.conferencias()->check(pis, nome));

    janela.paginas()->setCurrentIndex(0);
    QWidget *admissao = janela.controle(campos::Data_de_admissao);
    QWidget *demissao = janela.controle(campos::Data_de_demissao);
    digitar(admissao, QStringLiteral("01/04/2010"));
    janela.conferencias()->check(admissao, nome);
    digitar(demissao, QStringLiteral("31/03/2010"));
    EXPECT_FALSE(janela.conferencias()->check(demissao, nome));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("A data de demissão não pode ser anterior à data de admissão."));
    digitar(demissao, QStringLiteral("30/04/2010"));
    EXPECT_TRUE(janela.conferencias()->check(demissao, nome));
}

// O telefone do funcionário nos jeitos de sempre é gravado como digitado; o que não
// dá DDD e número é dito ao deixar o campo.
TEST_F(JanelasFuncionariosTest, TelefoneNosJeitosDeSempre)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    QWidget *nome = janela.controle(campos::Nome);
    QWidget *telefone = janela.controle(campos::Tlfn);
    ASSERT_NE(telefone, nullptr);
    for (const QString &digitado : {QStringLiteral("(11) 3333-4444"), QStringLiteral("011 3333-4444"),
                                    QStringLiteral("11 93333-4444"), QStringLiteral("1133334444")}) {
        ASSERT_TRUE(dm2->Func.edit().ok());
        digitar(telefone, digitado);
        EXPECT_TRUE(janela.conferencias()->check(telefone, nome)) << digitado.toStdString();
        ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
        EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Tlfn, digitado), 1) << digitado.toStdString();
    }
    ASSERT_TRUE(dm2->Func.edit().ok());
    digitar(telefone, QStringLiteral("3333-4444"));
    EXPECT_FALSE(janela.conferencias()->check(telefone, nome));
    EXPECT_TRUE(ui.mensagens().last().startsWith(QStringLiteral("Telefone \"3333-4444\" inválido: informe o DDD")))
        << ui.mensagens().join(u'|').toStdString();
}

// Admitido em 2026, o funcionário só tem a contribuição sindical com a sua
// autorização: o cadastro não propõe o mês, e o mês que o escritório informa fica.
TEST_F(JanelasFuncionariosTest, MesSindicalSoComOQueOEscritorioInforma)
{
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Insert).ok());
    digitar(janela.controle(campos::Codigo_do_funcionario), QStringLiteral("0009"));
    QWidget *nome = janela.controle(campos::Nome);
    digitar(nome, QStringLiteral("Eva"));
    QWidget *admissao = janela.controle(campos::Data_de_admissao);
    digitar(admissao, QStringLiteral("03/11/2026"));
    janela.conferencias()->check(admissao, nome);
    EXPECT_TRUE(dm2->Func.field(campos::Mes_Contrib_Sindical).asString().trimmed().isEmpty());
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Nome, QStringLiteral("Eva")), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Mes_Contrib_Sindical, QStringLiteral("12/26")), 0);

    // Com a autorização, o escritório informa o mês; deixar a admissão não o troca.
    ASSERT_TRUE(dm2->Func.edit().ok());
    digitar(janela.controle(campos::Mes_Contrib_Sindical), QStringLiteral("03/27"));
    digitar(admissao, QStringLiteral("03/11/2026"));
    janela.conferencias()->check(admissao, nome);
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Mes_Contrib_Sindical, QStringLiteral("03/27")), 1);
}

// Um funcionário com duas linhas no histórico de salários: Alt+4 abre os históricos
// com o cursor na data do salário; Ctrl+PgDn leva à segunda linha, o motivo digitado
// nela e gravado com F10 fica na segunda linha, e a primeira não muda.
TEST_F(JanelasFuncionariosTest, MotivoDigitadoNaSegundaLinhaDoHistoricoFicaNela)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    {
        platform::db::Session outra;
        platform::db::Table salarios(&outra);
        salarios.setDatabaseName(ambiente.pastas.dados);
        salarios.setTableName(QStringLiteral("SALALTR.DB"));
        for (const auto &[data, salario, motivo] :
             {std::tuple{QDate(2026, 1, 5), 3000.0, QStringLiteral("ADMISSÃO")},
              std::tuple{QDate(2026, 3, 1), 3300.0, QStringLiteral("MÉRITO")}})
            gravar(salarios, {{campos::CodgEmpr, QStringLiteral("0001")}, {campos::CodgFunc, QStringLiteral("0001")},
                              {campos::Data, data}, {campos::SalarioBase, salario},
                              {campos::Cargo, QStringLiteral("PADEIRA")}, {campos::MotivoAlteracao, motivo}});
    }
    const QStringList nomes = {campos::CodgFunc, campos::Data, campos::SalarioBase, campos::MotivoAlteracao};
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    ASSERT_TRUE(abrir(janela));

    pressLikeAPerson(Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(janela.paginas()->currentIndex(), 3);
    auto *data = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(data, nullptr) << "o cursor vai à data do salário";
    EXPECT_EQ(rotuloDoControle(data), QStringLiteral("Data"));
    EXPECT_EQ(data->text(), QStringLiteral("05/01/2026"));

    pressLikeAPerson(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(data->text(), QStringLiteral("01/03/2026"));
    for (int i = 0; i < 3; ++i)
        pressLikeAPerson(Qt::Key_Tab);
    ASSERT_EQ(rotuloDoControle(QApplication::focusWidget()), QStringLiteral("Motivo"));
    ASSERT_TRUE(typeLikeAPerson(QStringLiteral("REAJUSTE ANUAL")));
    pressLikeAPerson(Qt::Key_F10);

    EXPECT_FALSE(dm1->SalAltr.isEditing()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(linhasGravadas(QStringLiteral("SALALTR.DB"), nomes),
              (QStringList{QStringLiteral("0001|05/01/2026|3000|ADMISSÃO"),
                           QStringLiteral("0001|01/03/2026|3300|REAJUSTE ANUAL")}))
        << dialogos.texts().join(u'|').toStdString() << ui.mensagens().join(u'|').toStdString();
}

// Um afastamento novo digitado nos seus campos: F4 inclui com o cursor no código de
// movimentação; o indicativo, que a linha nova traz marcado, é desmarcado com espaço;
// entrar no fim da licença-maternidade vazio propõe o início mais 120 dias; gravado
// com F10, é lido de volta como digitado. Um fim já preenchido fica quando o início muda.
TEST_F(JanelasFuncionariosTest, AfastamentoDigitadoNosCamposComOFimDaLicencaProposto)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    const QStringList nomes = {campos::CodgFunc,      campos::CodMovFgts,           campos::IndicativoRecFgts,
                               campos::AfastamentoDe, campos::AfastamentoA,         campos::SalarioMaternidadeDe,
                               campos::SalarioMaternidadeA};
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    ASSERT_TRUE(abrir(janela));
    pressLikeAPerson(Qt::Key_4, Qt::AltModifier);
    pressLikeAPerson(Qt::Key_Tab, Qt::ControlModifier);  // a página interna seguinte
    auto *historicos = qobject_cast<QTabWidget *>(janela.paginas()->currentWidget());
    ASSERT_NE(historicos, nullptr);
    ASSERT_EQ(historicos->currentIndex(), 1);
    EXPECT_EQ(rotuloDoControle(QApplication::focusWidget()), QStringLiteral("Código de movimentação"));

    pressLikeAPerson(Qt::Key_F4);
    ASSERT_EQ(dm1->Afastam.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(rotuloDoControle(QApplication::focusWidget()), QStringLiteral("Código de movimentação"));
    const struct {
        QString rotulo;
        QString digitado;
    } passos[] = {{QStringLiteral("Código de movimentação"), QStringLiteral("Q1")},
                  {QStringLiteral("Indicativo de recolhimento GRRF"), QStringLiteral(" ")},
                  {QStringLiteral("Outros Afastamentos De"), QStringLiteral("02/03/2026")},
                  {QStringLiteral("Outros Afastamentos A"), QStringLiteral("31/03/2026")},
                  {QStringLiteral("Afastamento por Licença Maternidade De"), QStringLiteral("02/03/2026")}};
    for (const auto &p : passos) {
        ASSERT_EQ(rotuloDoControle(QApplication::focusWidget()), p.rotulo);
        ASSERT_TRUE(typeLikeAPerson(p.digitado)) << p.rotulo.toStdString();
        pressLikeAPerson(Qt::Key_Tab);
    }
    // Deixar o fim dos outros afastamentos por outro campo da página não leva à página 5.
    EXPECT_EQ(janela.paginas()->currentIndex(), 3);
    auto *fim = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(fim, nullptr);
    EXPECT_EQ(rotuloDoControle(fim), QStringLiteral("Afastamento por Licença Maternidade A"));
    EXPECT_EQ(fim->text(), QStringLiteral("30/06/2026"));
    pressLikeAPerson(Qt::Key_F10);
    ASSERT_FALSE(dm1->Afastam.isEditing()) << dialogos.texts().join(u'|').toStdString()
                                           << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(linhasGravadas(QStringLiteral("AFASTAM.DB"), nomes),
              QStringList{QStringLiteral("0001|Q1 - Licen|False|02/03/2026|31/03/2026|02/03/2026|30/06/2026")});

    // O início muda; o fim já preenchido fica.
    pressLikeAPerson(Qt::Key_Backtab);
    ASSERT_EQ(rotuloDoControle(QApplication::focusWidget()), QStringLiteral("Afastamento por Licença Maternidade De"));
    ASSERT_TRUE(typeLikeAPerson(QStringLiteral("09/03/2026")));
    pressLikeAPerson(Qt::Key_Tab);
    EXPECT_EQ(fim->text(), QStringLiteral("30/06/2026"));
    pressLikeAPerson(Qt::Key_F10);
    EXPECT_EQ(linhasGravadas(QStringLiteral("AFASTAM.DB"), nomes),
              QStringList{QStringLiteral("0001|Q1 - Licen|False|02/03/2026|31/03/2026|09/03/2026|30/06/2026")})
        << dialogos.texts().join(u'|').toStdString();
}

// Os históricos da página 4: cada campo da linha atual com o seu rótulo, e a coluna
// da grade (só de consulta) com o seu título, nenhum com o nome do campo.
TEST_F(JanelasFuncionariosTest, RotulosEColunasDosHistoricos)
{
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    const struct {
        int paginaInterna;
        const char16_t *campo;
        QString rotulo;
        QString coluna;
    } casos[] = {
        {0, campos::Data, QStringLiteral("Data"), QStringLiteral("Data")},
        {0, campos::SalarioBase, QStringLiteral("Salário Base em vigor"), QStringLiteral("Salário Base em vigor")},
        {0, campos::Cargo, QStringLiteral("Cargo"), QStringLiteral("Cargo")},
        {0, campos::MotivoAlteracao, QStringLiteral("Motivo"), QStringLiteral("Motivo")},
        {1, campos::CodMovFgts, QStringLiteral("Código de movimentação"), QStringLiteral("Cód. Mov. Fgts")},
        {1, campos::IndicativoRecFgts, QStringLiteral("Indicativo de recolhimento GRRF"),
         QStringLiteral("Indicativo Rec. Fgts")},
        {1, campos::AfastamentoDe, QStringLiteral("Outros Afastamentos De"), QStringLiteral("Afastamento De")},
        {1, campos::AfastamentoA, QStringLiteral("Outros Afastamentos A"), QStringLiteral("Afastamento Até")},
        {1, campos::SalarioMaternidadeDe, QStringLiteral("Afastamento por Licença Maternidade De"),
         QStringLiteral("Sal. Matern. De")},
        {1, campos::SalarioMaternidadeA, QStringLiteral("Afastamento por Licença Maternidade A"),
         QStringLiteral("Sal. Matern. Até")},
    };
    platform::ui::DbGrid *grades[] = {janela.gradeSalarios(), janela.gradeAfastamentos()};
    int proximaColuna[] = {0, 0};
    for (const auto &c : casos) {
        const QString campo = QString::fromUtf16(c.campo);
        QWidget *controle = janela.controleHistorico(campo);
        ASSERT_NE(controle, nullptr) << campo.toStdString();
        EXPECT_TRUE(janela.historicos()->widget(c.paginaInterna)->isAncestorOf(controle)) << campo.toStdString();
        EXPECT_EQ(rotuloDoControle(controle), c.rotulo) << campo.toStdString();
        platform::ui::DbGrid *grade = grades[c.paginaInterna];
        ASSERT_NE(grade, nullptr);
        const int coluna = proximaColuna[c.paginaInterna]++;
        EXPECT_EQ(grade->datasetModel()->column(coluna).field, campo);
        EXPECT_EQ(grade->model()->headerData(coluna, Qt::Horizontal).toString(), c.coluna) << campo.toStdString();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(grades[i]->model()->columnCount(), proximaColuna[i]) << i;
        EXPECT_TRUE(grades[i]->isReadOnly()) << i;
        EXPECT_TRUE(janela.historicos()->widget(i)->isAncestorOf(grades[i])) << i;
    }
    EXPECT_EQ(janela.historicos()->tabText(0), QStringLiteral("&Salários"));
    EXPECT_EQ(janela.historicos()->tabText(1), QStringLiteral("&Afastamentos"));
    QStringList botoes;
    for (const QPushButton *b : janela.historicos()->widget(0)->findChildren<QPushButton *>())
        botoes << b->text();
    EXPECT_EQ(botoes, QStringList{QStringLiteral("&Reajuste Automático de Salários")});
    // O quadro de ajuda casa cada afastamento com o seu retorno.
    QStringList casadas;
    for (const QGroupBox *g : janela.historicos()->widget(1)->findChildren<QGroupBox *>())
        if (g->title() == QStringLiteral(" Tabela de Movimentações Casadas "))
            for (const QLabel *l : g->findChildren<QLabel *>())
                casadas << l->text();
    EXPECT_EQ(casadas, (QStringList{QStringLiteral("Q1 a Q6 com Z1"), QStringLiteral("O1 com Z2"),
                                    QStringLiteral("O2 com Z3"), QStringLiteral("O3 com Z6"), QStringLiteral("R com Z4"),
                                    QStringLiteral("N1, N2, P1, P2, P3, U2, U3, W, X e Y com Z5")}));
}

// O primeiro funcionário de uma empresa, digitado no ritmo de uma pessoa: começado
// pelo nome, a primeira tecla inclui o funcionário sem tirar o cursor do nome, e o
// nome fica inteiro no nome (o código fica vazio); começado pela inclusão (F4), o
// cursor vai ao código e os algarismos ficam no código.
TEST_F(JanelasFuncionariosTest, PrimeiroFuncionarioDigitadoPeloNomeFicaNoNome)
{
    const struct {
        const char *caso;
        bool incluiAntes;
        QString digitado;
        QString nome, codigo;
    } casos[] = {{"pelo nome", false, QStringLiteral("MARIA SOUZA"), QStringLiteral("MARIA SOUZA"), QString()},
                 {"por F4", true, QStringLiteral("0007"), QString(), QStringLiteral("0007")}};
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        TFuncionarios janela(ctx);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela)) << c.caso;
        ASSERT_EQ(QApplication::focusWidget(), janela.controle(campos::Nome)) << c.caso;
        if (c.incluiAntes)
            pressLikeAPerson(Qt::Key_F4);
        ASSERT_TRUE(typeLikeAPerson(c.digitado)) << c.caso;
        auto *nome = qobject_cast<QLineEdit *>(janela.controle(campos::Nome));
        auto *codigo = qobject_cast<QLineEdit *>(janela.controle(campos::Codigo_do_funcionario));
        ASSERT_NE(nome, nullptr);
        ASSERT_NE(codigo, nullptr);
        EXPECT_EQ(dm2->Func.state(), platform::db::DatasetState::Insert) << c.caso;
        EXPECT_EQ(nome->text().trimmed(), c.nome) << c.caso;
        EXPECT_EQ(codigo->text().trimmed(), c.codigo) << c.caso;
        if (dm2->Func.isEditing())
            ASSERT_TRUE(dm2->Func.cancel().ok());
    }
}

// "Importar &Verbas" respondido Sim, com o funcionário mostrado, alterado ou novo
// (digitado e ainda não gravado): cada funcionário da empresa fica com as verbas do
// conjunto 1 e nenhuma mensagem de erro vem.
TEST_F(JanelasFuncionariosTest, ImportarVerbasParaTodosSemMensagemDeErro)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("01"));
    {
        platform::db::Session outra;  // o conjunto 1 é do sistema
        platform::db::Table conj(&outra);
        conj.setDatabaseName(ambiente.pastas.dados);
        conj.setTableName(QStringLiteral("CODPVERB.DB"));
        gravar(conj, {{campos::CodigoPadronizacaoVerba, 1}});
        platform::db::Table itens(&outra);
        itens.setDatabaseName(ambiente.pastas.dados);
        itens.setTableName(QStringLiteral("VERB.DB"));
        gravar(itens, {{campos::CodigoPadronizacaoVerba, 1}, {campos::Codigo_da_verba, QStringLiteral("0001")},
                       {campos::Descricao_da_Verba, QStringLiteral("SALÁRIO")}, {campos::Provento_Desconto, QStringLiteral("P")}});
    }
    const QString pasta = QDir(ambiente.pastas.dados).filePath(QStringLiteral("0001"));
    const struct {
        const char *caso;
        bool altera, inclui;
    } casos[] = {{"mostrado", false, false}, {"alterado", true, false}, {"novo", false, true}};
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        TFuncionarios janela(ctx);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela)) << c.caso;
        if (c.inclui) {
            pressLikeAPerson(Qt::Key_F4);
            typeLikeAPerson(QStringLiteral("0003"));
            pressLikeAPerson(Qt::Key_Tab);
            typeLikeAPerson(QStringLiteral("CAIO"));
        } else if (c.altera) {
            typeLikeAPerson(QStringLiteral("NA"));
        }
        janela.paginas()->setCurrentIndex(8);
        QPushButton *importar = nullptr;
        for (QPushButton *b : janela.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Importar &Verbas"))
                importar = b;
        ASSERT_NE(importar, nullptr);
        ui.esquecer();
        dialogos.clearRequests();
        dialogos.press(Button::Yes);
        importar->click();
        QStringList vistas = dialogos.texts();
        vistas.removeFirst();  // a pergunta
        EXPECT_EQ(vistas.join(u'|') + ui.mensagens().join(u'|'), QString()) << c.caso;
        for (const char *codigo : {"0001", "0002"})
            EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_do_funcionario, QString::fromLatin1(codigo),
                                pasta),
                      1)
                << c.caso << ' ' << codigo;
        if (c.inclui)
            EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_do_funcionario, QStringLiteral("0003"), pasta), 1);
        for (platform::db::Dataset *ds : {static_cast<platform::db::Dataset *>(&dm2->Func), static_cast<platform::db::Dataset *>(&dm2->FunV)})
            if (ds->isEditing())
                ASSERT_TRUE(ds->cancel().ok());
    }
}

// A janela abre com o cursor no nome, e cada página leva o cursor ao seu primeiro
// campo de trabalho: o nome, a data da opção do FGTS, o CBO novo, o tipo de
// movimentação do CAGED, a grade dos salários (a página 4 volta aos salários), a dos
// dependentes e a das verbas.
TEST_F(JanelasFuncionariosTest, PaginaMostradaPoeOCursorNoPrimeiroCampo)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    EXPECT_EQ(janela.focusWidget(), janela.controle(campos::Nome));
    auto *historicos = qobject_cast<QTabWidget *>(janela.paginas()->widget(3));
    ASSERT_NE(historicos, nullptr);
    historicos->setCurrentIndex(1);
    const auto grade = [&](int pagina) -> QWidget * {
        QWidget *w = pagina == 3 ? historicos->widget(0) : janela.paginas()->widget(pagina);
        if (auto *g = qobject_cast<platform::ui::DbGrid *>(w))
            return g;
        return w->findChild<platform::ui::DbGrid *>();
    };
    // O navegador vai ao conjunto da página (as páginas 2 e 7 são do funcionário); a
    // página 10 o deixa como estava.
    const struct {
        int pagina;
        QWidget *esperado;
        platform::db::Dataset *conjunto;
    } casos[] = {{2, janela.controle(campos::Data_da_opcao), &dm2->Func},
                 {4, janela.controle(campos::NovoCBO), &dm2->Func},
                 {5, janela.controle(campos::CAGEDTipoMovimentacao), &dm2->Func},
                 {3, janela.controleHistorico(campos::Data), &dm1->SalAltr},
                 {6, nullptr, &dm2->Func},
                 {7, grade(7), &dm2->Dependentes},
                 {1, nullptr, &dm2->Func},
                 {8, grade(8), &dm2->FunV},
                 {9, nullptr, &dm2->FunV},
                 {0, janela.controle(campos::Nome), &dm2->Func}};
    for (const auto &c : casos) {
        janela.paginas()->setCurrentIndex(c.pagina);
        QCoreApplication::processEvents();
        if (c.esperado)
            EXPECT_EQ(janela.focusWidget(), c.esperado) << c.pagina;
        EXPECT_EQ(janela.conjunto(), c.conjunto) << c.pagina;
    }
    EXPECT_EQ(historicos->currentIndex(), 0);
    // A página interna dos afastamentos leva o cursor ao código de movimentação e o
    // navegador aos afastamentos.
    janela.paginas()->setCurrentIndex(3);
    historicos->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), janela.controleHistorico(campos::CodMovFgts));
    EXPECT_EQ(janela.conjunto(), &dm1->Afastam);
}

// A data digitada só com os algarismos numa célula das grades do cadastro ganha as
// barras, como nos campos de data, e é gravada.
TEST_F(JanelasFuncionariosTest, DataDigitadaNaGradeDosDependentesGanhaAsBarras)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    ASSERT_TRUE(dm2->Dependentes.open().ok());
    ASSERT_TRUE(dm2->Dependentes.append().ok());
    dm2->Dependentes.field(campos::Nome).setAsString(QStringLiteral("Bia"));
    ASSERT_TRUE(dm2->Dependentes.post().ok());
    platform::ui::ScriptedDialogs dialogos;
    TFuncionarios janela(ctx);
    janela.show();
    janela.paginas()->setCurrentIndex(7);
    auto *grade = qobject_cast<platform::ui::DbGrid *>(janela.focusWidget());
    ASSERT_NE(grade, nullptr);
    QTest::keyClick(grade, Qt::Key_Right);
    // A primeira tecla abre o editor da célula com ela; as outras vão ao editor.
    QTest::keyClick(grade, Qt::Key_1);
    QWidget *editor = grade->cellEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("5042020"));
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_TRUE(janela.acaoRegistro(TFuncionarios::Action::Post).ok()) << ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(dm2->Dependentes.field(campos::Data_de_Nascimento).asDate(), QDate(2020, 4, 15))
        << dialogos.texts().join(u'|').toStdString();
}

} // namespace

// Os valores do vale-transporte digitados na página "7- Outros" são gravados pelo
// F10, venha o usuário de qualquer página: o navegador pode ter ficado nos
// dependentes, nas verbas ou nos históricos, mas o que se digitou é do funcionário.
TEST_F(JanelasFuncionariosTest, F10GravaOValeTransporteDigitadoNaPaginaOutros)
{
    // Cada caso digita outro número de passes por dia: o que fica gravado é do caso.
    const struct {
        const char *caminho;
        std::vector<Qt::Key> paginas;  ///< Alt + tecla, na ordem, antes da página 7
        QString passes;
        QString gravado;  ///< passes, valor do passe, por dia, dias, por mês
    } casos[] = {{"direto da página 1", {}, QStringLiteral("2"), QStringLiteral("2|4,5|9|22|198")},
                 {"vindo dos dependentes", {Qt::Key_8}, QStringLiteral("3"), QStringLiteral("3|4,5|13,5|22|297")},
                 {"vindo das verbas", {Qt::Key_9}, QStringLiteral("4"), QStringLiteral("4|4,5|18|22|396")},
                 {"vindo dos históricos", {Qt::Key_4}, QStringLiteral("5"), QStringLiteral("5|4,5|22,5|22|495")},
                 {"vindo das férias e da página 2", {Qt::Key_8, Qt::Key_F, Qt::Key_2}, QStringLiteral("6"),
                  QStringLiteral("6|4,5|27|22|594")}};
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caminho);
        platform::ui::ScriptedDialogs dialogos;
        TFuncionarios janela(ctx);
        ASSERT_TRUE(abrir(janela));
        for (Qt::Key pagina : caso.paginas)
            pressLikeAPerson(pagina, Qt::AltModifier);
        pressLikeAPerson(Qt::Key_7, Qt::AltModifier);
        ASSERT_EQ(janela.paginas()->currentIndex(), 6);
        // Tab até o primeiro campo do vale-transporte, como o usuário faz.
        QWidget *passesPorDia = janela.controle(campos::ValeTransp_QtdeDia);
        ASSERT_TRUE(tabularAte(passesPorDia));
        QTest::keyClick(passesPorDia, Qt::Key_A, Qt::ControlModifier);
        typeLikeAPerson(caso.passes);
        pressLikeAPerson(Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeLikeAPerson(QStringLiteral("4,50"));
        pressLikeAPerson(Qt::Key_Tab);  // o valor por dia é calculado ao entrar
        pressLikeAPerson(Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeLikeAPerson(QStringLiteral("22"));
        pressLikeAPerson(Qt::Key_Tab);  // o valor por mês também
        pressLikeAPerson(Qt::Key_F10);
        EXPECT_FALSE(dm2->Func.isEditing());
        EXPECT_EQ(linhasGravadas(QStringLiteral("FUNC.DB"),
                                 {campos::ValeTransp_QtdeDia, campos::ValeTransp_VlrUntr, campos::ValeTransp_VlrTotlDia,
                                  campos::ValeTransp_QtdeMes, campos::ValeTransp_VlrTotlMes})
                      .join(u'/')
                      .toStdString(),
                  caso.gravado.toStdString())
            << dialogos.texts().join(u'|').toStdString() << ui.mensagens().join(u'|').toStdString();
        // Fechar depois não pergunta nada: não há o que gravar.
        dialogos.clearRequests();
        pressLikeAPerson(Qt::Key_Escape);
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    }
}

// Na página "7- Outros" o Tab passa por cada "Copiar estes valores" logo depois dos
// valores que ele copia.
TEST_F(JanelasFuncionariosTest, TabPassaPelosBotoesDeCopiaDosVales)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    TFuncionarios janela(ctx);
    ASSERT_TRUE(abrir(janela));
    pressLikeAPerson(Qt::Key_7, Qt::AltModifier);
    ASSERT_EQ(janela.paginas()->currentIndex(), 6);
    ASSERT_TRUE(tabularAte(janela.controle(campos::ValeTransp_QtdeDia)));
    QStringList caminho;
    for (int i = 0; i < 10; ++i) {
        pressLikeAPerson(Qt::Key_Tab);
        QWidget *foco = QApplication::focusWidget();
        caminho << (foco == janela.controle(campos::ValeRef_VlrUntr) ? QStringLiteral("refeição")
                    : foco && foco->objectName().startsWith(u"CopiarVale") ? foco->objectName()
                                                                             : QStringLiteral("campo"));
    }
    EXPECT_EQ(caminho.mid(0, 9).join(u' ').toStdString(),
              "campo campo campo campo CopiarValeTransporte refeição campo campo CopiarValeRefeicao");
}

// A pesquisa de funcionários (a da rescisão, aberta como a rescisão a abre): a seta
// para baixo leva à próxima linha da grade, e não ao botão "&Cancelar"; a seta para
// cima volta uma; Enter confirma o funcionário mostrado.
TEST_F(JanelasFuncionariosTest, SetasDaPesquisaDeFuncionariosAndamPelaGrade)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("01"));
    funcionario(QStringLiteral("0003"), QStringLiteral("Caio"), QStringLiteral("01"));
    const struct {
        std::vector<Qt::Key> teclas;
        const char *escolhido;
    } casos[] = {{{Qt::Key_Down}, "0002"},
                 {{Qt::Key_Down, Qt::Key_Down}, "0003"},
                 {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "0002"},
                 {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "0003"},
                 {{Qt::Key_Up}, "0001"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.escolhido);
        ASSERT_TRUE(dm2->Func.setFiltered(false).ok());
        QString naGrade;
        QTimer::singleShot(0, [&] {
            auto *p = qobject_cast<TPesquisaFuncionario *>(QApplication::activeModalWidget());
            if (!p)
                return;
            if (!QTest::qWaitForWindowActive(p))
                return;
            for (Qt::Key tecla : caso.teclas)
                pressLikeAPerson(tecla);
            const QModelIndex atual = p->grid()->currentIndex();
            naGrade = p->grid()->model()->index(atual.row(), 0).data().toString();
            pressLikeAPerson(Qt::Key_Return);
        });
        TPesquisaFuncionario pesquisa(*dm1, *dm2, nullptr);
        ASSERT_EQ(pesquisa.exec(), QDialog::Accepted);
        EXPECT_EQ(dm2->Func.field(campos::Codigo_do_funcionario).asString(), QString::fromLatin1(caso.escolhido));
        EXPECT_EQ(naGrade, QString::fromLatin1(caso.escolhido)) << "a grade mostra a linha escolhida";
    }
}
