// Os livros impressos e a apuração do ICMS pelo menu: o grupo da empresa do diálogo
// pesquisa outra empresa, e o livro sai com a empresa escolhida, não só com a que
// estava aberta na janela principal.
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/livros/janelas/dialogolivro.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

using namespace fiscal;
using platform::ui::Button;

class LivrosMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0007", "SETE COMERCIO LTDA"));
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0008", "OITO SERVICOS LTDA"));
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
    }

    // No seletor de empresas que o grupo abre, a empresa `codigo`.
    void escolherNoSeletor(const char *codigo)
    {
        whenModalShows<janelas::TPesquisaEmpresa>([this, codigo](janelas::TPesquisaEmpresa *seletor) {
            EXPECT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QString::fromLatin1(codigo)}).valueOr(false));
            seletor->accept();
        });
    }
};

TEST_F(LivrosMenuTest, LivroDeEntradasDaEmpresaEscolhidaNoDialogo)
{
    usuario.clearRequests();
    QString paginas;
    bool viuDialogo = false;
    whenModalShows<livros::janelas::DialogoLivro>([&](livros::janelas::DialogoLivro *d) {
        viuDialogo = true;
        janelas::GrupoEmpresa *g = d->grupoEmpresa();
        EXPECT_EQ(g->codigo()->text(), QStringLiteral("0007"));
        EXPECT_TRUE(g->botaoPesquisa()->isVisible());
        EXPECT_EQ(g->botaoPesquisa()->toolTip(), QStringLiteral("Pesquisa empresa"));
        escolherNoSeletor("0008");
        g->botaoPesquisa()->click();
        EXPECT_EQ(g->codigo()->text(), QStringLiteral("0008"));
        EXPECT_EQ(g->razaoSocial()->text(), QStringLiteral("OITO SERVICOS LTDA"));
        whenModalShows<comum::JanelaPrevia>([&paginas](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                paginas += platform::report::pageTextLines(pagina).join(u'\n');
            p->reject();
        });
        whenModalShows<livros::janelas::DialogoLivro>([](livros::janelas::DialogoLivro *outra) { outra->reject(); });
        d->campoMes()->setValue(3);
        d->accept();
    });
    acao(u"Impresso2Click")->trigger();
    ASSERT_TRUE(viuDialogo);
    EXPECT_TRUE(paginas.contains(u"OITO SERVICOS LTDA")) << paginas.left(400).toStdString() << " | "
                                                        << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(paginas.contains(u"SETE COMERCIO LTDA"));
}

TEST_F(LivrosMenuTest, ApuracaoDoIcmsPesquisaAEmpresa)
{
    usuario.clearRequests();
    bool viuApuracao = false;
    whenModalShows<janelas::TApuraDados>([&](janelas::TApuraDados *a) {
        viuApuracao = true;
        janelas::GrupoEmpresa *g = a->grupoEmpresa();
        EXPECT_EQ(g->codigo()->text(), QStringLiteral("0007"));
        escolherNoSeletor("0008");
        QTest::keyClick(g->codigo(), Qt::Key_F2);
        EXPECT_EQ(g->codigo()->text(), QStringLiteral("0008"));
        EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0008"));
        a->reject();
    });
    acao(u"ICMS1Click")->trigger();
    EXPECT_TRUE(viuApuracao) << usuario.texts().join(u'|').toStdString();
}

} // namespace
