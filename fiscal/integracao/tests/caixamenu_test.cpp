// Os cadastros do caixa pelo menu: "Contas p/ Livro Caixa" e "Históricos Padrões p/
// Livro Caixa" abrem, imprimem a relação com a linha cadastrada e fecham (a moldura
// se libera sozinha ao fechar).
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/caixa/janelas/cadastrocaixa.h"
#include "fiscal/titulos/janelas/contas.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace fiscal;

class CaixaMenuTest : public fiscal::testes::ProgramaFiscalTeste {};

TEST_F(CaixaMenuTest, CadastrosImprimemARelacaoEFecham)
{
    partir();
    struct Caso {
        const char16_t *comando;
        const char *titulo;
    };
    for (const Caso &k : {Caso{u"MenuContasCaixaClick", "Relação de Contas p/ Livro Caixa"},
                          Caso{u"MenuHistoricosCaixaClick", "Relação de Históricos p/ Livro Caixa"}}) {
        bool viu = false;
        QString paginas;
        whenModalShows<janelas::TCadastroCaixa>([&](janelas::TCadastroCaixa *j) {
            viu = true;
            platform::db::Table &t = k.comando == std::u16string_view(u"MenuContasCaixaClick")
                                         ? dados->dm1().ContasCx()
                                         : dados->dm1().Historic();
            ASSERT_TRUE(t.append().ok());
            t.field(k.comando == std::u16string_view(u"MenuContasCaixaClick") ? campos::CodConta : campos::CodHist)
                .setAsString(QStringLiteral("0777"));
            t.field(campos::Descricao_SemAcento).setAsString(QStringLiteral("LINHA DO TESTE"));
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
            whenModalShows<comum::JanelaPrevia>([&paginas](comum::JanelaPrevia *p) {
                for (const auto &pagina : p->documento().pages)
                    paginas += platform::report::pageTextLines(pagina).join(u'\n');
                p->reject();
            });
            j->BttnImprimir()->click();
            j->reject();
        });
        acao(k.comando)->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(paginas.contains(QString::fromUtf8(k.titulo))) << paginas.toStdString();
        EXPECT_TRUE(paginas.contains(u"LINHA DO TESTE")) << paginas.toStdString();
    }
}

// "Contas a Receber" pelo menu: os CCA abrem com a janela, e o F2 no CCA tem o que
// pesquisar (antes só abriam pelas janelas das notas).
TEST_F(CaixaMenuTest, ContasPeloMenuAbremOsCca)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    bool viu = false, ccaAberto = false;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        viu = true;
        ccaAberto = dados->dm2().HCCA.isActive();
        contas->reject();
    });
    acao(u"ContasaReceber1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(ccaAberto);
}

// Títulos digitados um depois do outro: ao deixar a descrição, "Salvar este
// registro?"; Sim grava o título e começa outro com o foco no NF.
TEST_F(CaixaMenuTest, DescricaoDeixadaGravaOTituloEComecaOutro)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    int gravados = -1;
    bool novoNoNf = false;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        contas->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(contas));
        contas->IncluirTitulo();
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("123"));
        contas->EdtValor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(contas->EdtValor(), QStringLiteral("150"));
        contas->EdtDescricao()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        usuario.press(platform::ui::Button::Yes);
        QTest::keyClick(contas->EdtDescricao(), Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        platform::db::Table &titulos = dados->dm2().CtasRcbr;
        EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Salvar este registro?"))) << semResposta().toStdString();
        EXPECT_EQ(titulos.state(), platform::db::DatasetState::Insert);
        novoNoNf = QApplication::focusWidget() == contas->EdtNF();
        (void)titulos.cancel();
        platform::db::Table arquivo(&sessao);
        arquivo.setDatabaseName(dados->pastas().exercicio);
        arquivo.setTableName(titulos.tableName());
        if (arquivo.open().ok())
            gravados = static_cast<int>(arquivo.recordCount());
        contas->reject();
    });
    acao(u"ContasaReceber1Click")->trigger();
    EXPECT_EQ(gravados, 1);
    EXPECT_TRUE(novoNoNf);
}

} // namespace
