// Os relatórios avulsos pelo menu do programa montado: o termo de abertura sai na
// visualização com a empresa cadastrada, e a listagem de notas com um CNPJ que traz
// aspas avisa que nada foi achado, e com o CNPJ exato sai na visualização.
#include "programafiscalteste.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/relatorios/janelas/dadosperiodo.h"
#include "fiscal/relatorios/janelas/imprimelivros.h"
#include "fiscal/relatorios/janelas/listagemnotasjanela.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fiscal;
using platform::ui::Button;

class RelatoriosMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    /// Cria o livro `catalogo` ("ENTR.DB", "SAID.DB") da empresa 0001 no exercício.
    QString criarLivro(const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        EXPECT_NE(def, nullptr);
        const QString nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0001"));
        EXPECT_TRUE(
            platform::db::TableFile(dados->pastas().exercicio, nome).create(tabelas::DefinicaoTabela(*def)).ok());
        return nome;
    }
};

TEST_F(RelatoriosMenuTest, TermoDeAberturaPeloMenuSaiNaVisualizacao)
{
    partir();
    cadastrarEmpresaPeloMenu("0001", "COMERCIO TESTE LTDA");
    usuario.clearRequests();
    int paginas = -1;
    bool viuDialogo = false;
    whenModalShows<relatorios::janelas::TImprimeLivros>([&](relatorios::janelas::TImprimeLivros *d) {
        viuDialogo = true;
        EXPECT_EQ(d->codigoEmpresa(), u"0001");
        EXPECT_EQ(d->DataInicial()->date().year(), estado.ExercicioAtual.toInt());
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
            paginas = previa->totalPaginas();
            previa->reject();
        });
        d->ButtonImprimir()->click();
        d->reject();
    });
    acao(u"TermosAberturaEncerramento1Click")->trigger();
    EXPECT_TRUE(viuDialogo);
    EXPECT_EQ(paginas, 1);
}

TEST_F(RelatoriosMenuTest, ListagemPorCnpjPeloMenuComAspasNaoAchaNada)
{
    partir();
    cadastrarEmpresaPeloMenu("0001", "COMERCIO TESTE LTDA");
    // O livro de entradas do ano com uma nota do fornecedor.
    const auto *def = tabelas::CarregarEstrutura("ENTR.DB");
    ASSERT_NE(def, nullptr);
    const QString nome = *tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), QStringLiteral("0001"));
    ASSERT_TRUE(platform::db::TableFile(dados->pastas().exercicio, nome).create(tabelas::DefinicaoTabela(*def)).ok());
    {
        platform::db::Table entradas(&sessao);
        entradas.setDatabaseName(dados->pastas().exercicio);
        entradas.setTableName(nome);
        ASSERT_TRUE(entradas.open().ok());
        ASSERT_TRUE(entradas.append().ok());
        const int ano = estado.ExercicioAtual.toInt();
        entradas.field(campos::Data).setValue(QDate(ano, 3, 5));
        entradas.field(campos::Dia_Mes).setValue(QStringLiteral("05/03"));
        entradas.field(campos::Nota).setValue(QStringLiteral("101"));
        entradas.field(campos::CGCCPF).setValue(QStringLiteral("11222333000181"));
        entradas.field(campos::Valor_Contabil).setValue(1000.0);
        ASSERT_TRUE(entradas.post().ok());
    }
    usuario.clearRequests();
    int paginas = -1;
    QString tipoJpg, nomeJpg;
    whenModalShows<relatorios::janelas::TFrmListagemNFsEntradasSaidas>(
        [&](relatorios::janelas::TFrmListagemNFsEntradasSaidas *j) {
            j->DataInicial()->setText(QStringLiteral("01/01/") + estado.ExercicioAtual);
            j->DataFinal()->setText(QStringLiteral("31/12/") + estado.ExercicioAtual);
            j->Cnpj()->setText(QStringLiteral("11222333000181' OR '1'='1"));
            usuario.press(Button::Ok);
            j->ButtonImprimir()->click();
            whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                paginas = previa->totalPaginas();
                // A marca das cópias em imagem já está posta quando a visualização abre.
                tipoJpg = principal->estado().TipoRltrJpg;
                nomeJpg = principal->estado().NomeRltrJpg;
                previa->reject();
            });
            j->Cnpj()->setText(QStringLiteral("11222333000181"));
            j->ButtonImprimir()->click();
            j->reject();
        });
    acao(u"ListagemdeNFsdeEntradasSadasporFornecedorCliente1Click")->trigger();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Não existe registros com o filtro informado.")});
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(tipoJpg, u"NFFornClie");
    EXPECT_EQ(nomeJpg, QString(QStringLiteral("3112") + estado.ExercicioAtual));
}

TEST_F(RelatoriosMenuTest, ResumoPorUFECFOPPedeOPeriodoEAvisaQuandoNaoHaNotas)
{
    partir();
    cadastrarEmpresaPeloMenu("0001", "COMERCIO TESTE LTDA");
    criarLivro("ENTR.DB");
    const QString saidas = criarLivro("SAID.DB");
    usuario.clearRequests();
    // O seletor de empresa e, dentro dele, o diálogo do período; `depois` prepara o
    // que vem depois do período (a visualização).
    const auto pedirPeriodo = [](const QString &inicio, const QString &fim, std::function<void()> depois = {}) {
        whenModalShows<janelas::TPesquisaEmpresa>([inicio, fim, depois](janelas::TPesquisaEmpresa *seletor) {
            whenModalShows<relatorios::janelas::TDadosImpressaoDtInicFinl>(
                [inicio, fim, depois](relatorios::janelas::TDadosImpressaoDtInicFinl *d) {
                    d->DataInicial()->setText(inicio);
                    d->DataFinal()->setText(fim);
                    if (depois)
                        depois();
                    d->ButtonImprimir()->click();
                });
            seletor->accept();
        });
    };
    const QString ano = estado.ExercicioAtual;
    pedirPeriodo(QStringLiteral("01/03/") + ano, QStringLiteral("31/03/") + ano);
    usuario.press(Button::Ok);
    acao(u"ResumoFiscalporCFOP1Click")->trigger();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Não existem registros a exibir.")});

    {
        platform::db::Table said(&sessao);
        said.setDatabaseName(dados->pastas().exercicio);
        said.setTableName(saidas);
        ASSERT_TRUE(said.open().ok());
        ASSERT_TRUE(said.append().ok());
        said.field(campos::Data).setValue(QDate(ano.toInt(), 3, 31));
        said.field(campos::UF).setValue(QStringLiteral("SP"));
        said.field(campos::CFOP).setValue(QStringLiteral("5102"));
        said.field(campos::Valor_Contabil).setValue(800.0);
        ASSERT_TRUE(said.post().ok());
    }
    usuario.clearRequests();
    int paginas = -1;
    pedirPeriodo(QStringLiteral("01/03/") + ano, QStringLiteral("31/03/") + ano, [&paginas] {
        whenModalShows<comum::JanelaPrevia>([&paginas](comum::JanelaPrevia *previa) {
            paginas = previa->totalPaginas();
            previa->reject();
        });
    });
    acao(u"ResumoFiscalporCFOP1Click")->trigger();
    EXPECT_EQ(paginas, 1) << usuario.texts().join(u'|').toStdString();
}

// As cópias em imagem das listagens do diferencial de alíquotas e da substituição
// tributária: a pasta de cada uma e, no nome, a data inicial com o dia e o mês de dois
// algarismos ("01-03-2004"), como o período foi digitado.
TEST_F(RelatoriosMenuTest, ImagensDoDiferencialEDaSubstituicaoLevamADataInicialComDoisAlgarismos)
{
    partir();
    cadastrarEmpresaPeloMenu("0001", "COMERCIO TESTE LTDA");
    criarLivro("ENTR.DB");
    criarLivro("SAID.DB");
    const QString ano = estado.ExercicioAtual;
    struct Caso { const char16_t *comando; const char16_t *tipo; };
    for (const Caso &c : {Caso{u"RelatorioClculodoDifdeAlquotas1Click", u"CalcDifAliq"},
                          Caso{u"ClculodoDifdeAlquotasporEstado1Click", u"CalcDifAliqPorUF"},
                          Caso{u"ControledeIcmsretidoporSubstTributria1Click", u"EntrIcmsST"},
                          Caso{u"ControledeIcmsretidoporSubstTributriaLivroSadas1Click", u"SaidIcmsST"},
                          Caso{u"ControledeIcmsporSubstituioTributriaAntecipao1Click", u"EntrIcmsAT"}}) {
        usuario.clearRequests();
        QString tipoJpg, nomeJpg;
        bool viuPrevia = false;
        whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
            whenModalShows<janelas::TDadosImpressao>([&](janelas::TDadosImpressao *d) {
                d->DataInicial()->setText(QStringLiteral("01/03/") + ano);
                d->DataFinal()->setText(QStringLiteral("31/03/") + ano);
                whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                    viuPrevia = true;
                    tipoJpg = principal->estado().TipoRltrJpg;
                    nomeJpg = principal->estado().NomeRltrJpg;
                    previa->reject();
                });
                d->ButtonOK()->click();
            });
            seletor->accept();
        });
        acao(c.comando)->trigger();
        const std::string qual = QString::fromUtf16(c.comando).toStdString();
        ASSERT_TRUE(viuPrevia) << qual << " " << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(tipoJpg, QString::fromUtf16(c.tipo)) << qual;
        EXPECT_EQ(nomeJpg, QStringLiteral("01-03-") + ano) << qual;
    }
}

} // namespace
