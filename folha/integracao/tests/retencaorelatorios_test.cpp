// A retenção de 11 % e os relatórios da folha pelo menu, como o usuário os usa:
// cada item abre a sua janela (nenhum diz que ainda não está disponível), o
// demonstrativo de notas calcula a retenção e o líquido que acompanham o bruto, os
// relatórios diversos e o resumo para a DIRF chegam à visualização com páginas.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/relatorios/janelas/janelasrelatorios.h"
#include "folha/retencao/alocacao.h"
#include "folha/retencao/janelas/janelasretencao.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        platform::db::Table &empresas = programa->dm1().Empresas;
        ASSERT_TRUE(empresas.append().ok());
        empresas.field(cf::Codigo).setAsString(QStringLiteral("0001"));
        empresas.field(cf::Razao_Social).setAsString(QStringLiteral("EMPRESA MODELO LTDA"));
        ASSERT_TRUE(empresas.post().ok()) << empresas.lastError().text().toStdString();
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
    }

};

TEST_F(RetencaoRelatoriosTest, DestinosDaRetencaoEDosRelatoriosTemJanela)
{
    for (const char *destino : {"TCadContrCede", "TDemoRetencao11", "TFrmAlocTrab", "TDemonstracaoRetencao",
                                "TGPSRetencao11", "TFrmResumoPorVerba", "TFrmResumoDirf", "TFormResumoPorFunc",
                                "TFormSelec"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
}

TEST_F(RetencaoRelatoriosTest, NotaDoDemonstrativoRecalculaRetencaoQuandoOBrutoMuda)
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
        ret.field(cf::ValorBruto).setAsCurrency(platform::text::Currency::fromUnits(1000));
        EXPECT_EQ(ret.field(cf::Retencao).asCurrency(), platform::text::Currency::fromUnits(110));
        EXPECT_EQ(ret.field(cf::ValorLiquido).asCurrency(), platform::text::Currency::fromUnits(890));
        ret.field(cf::ValorBruto).setAsCurrency(platform::text::Currency::fromUnits(2000));
        EXPECT_EQ(ret.field(cf::Retencao).asCurrency(), platform::text::Currency::fromUnits(220))
            << "a retenção calculada acompanha o bruto novo";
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
}

TEST_F(RetencaoRelatoriosTest, RelatoriosDiversosPeloMenuChegamAVisualizacao)
{
    bool previa = false, abriu = false;
    whenModalShows<janelas::TFormSelec>([&](janelas::TFormSelec *janela) {
        abriu = true;
        EXPECT_EQ(janela->edtFuncde()->text(), QStringLiteral("0000"));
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

} // namespace
