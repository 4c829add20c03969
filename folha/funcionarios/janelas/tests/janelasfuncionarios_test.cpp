// As janelas dos funcionários na plataforma sem tela: o cadastro (incluir com os
// padrões, conferir o código, gravar, achar pela pesquisa, excluir), o mês sindical
// ao sair da admissão, a lista dos PIS repetidos, a pesquisa, os afastamentos, o
// reajuste e a ficha mestra.
#include "folha/dados/tests/ambientedados.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <optional>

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
        edit->selectAll();
        QTest::keyClicks(edit, texto);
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

    ContextoFuncionarios ctx;
    QStringList relatorios;
};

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

TEST_F(JanelasFuncionariosTest, AfastamentosDoFuncionarioAtual)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("01"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("01"));
    platform::ui::ScriptedDialogs dialogos;
    TFrmAfastamentosFunc janela(ctx);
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

    // Deixar raça/cor leva à página 6; deixar a redução de 7 dias, à página 3.
    janela.paginas()->setCurrentIndex(4);
    QWidget *raca = janela.controle(campos::RacaCor);
    EXPECT_TRUE(janela.conferencias()->check(raca, janela.controle(campos::TipoDeficiencia)));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 5);
    janela.paginas()->setCurrentIndex(0);
    EXPECT_TRUE(janela.conferencias()->check(janela.controle(campos::Aviso_Previo_reduz_7_dias),
                                             janela.controle(campos::AvisoIndenizado)));
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.paginas()->currentIndex(), 2);
}

} // namespace
