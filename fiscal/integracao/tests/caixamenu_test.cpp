// Os cadastros do caixa pelo menu: "Contas p/ Livro Caixa" e "Históricos Padrões p/
// Livro Caixa" abrem, imprimem a relação com a linha cadastrada e fecham (a moldura
// se libera sozinha ao fechar).
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/caixa/janelas/cadastrocaixa.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QPushButton>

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

} // namespace
