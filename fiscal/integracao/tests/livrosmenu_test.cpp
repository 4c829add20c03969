// Os livros impressos e a apuração do ICMS pelo menu: o grupo da empresa do diálogo
// pesquisa outra empresa, e o livro sai com a empresa escolhida, não só com a que
// estava aberta na janela principal.
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/livros/janelas/dialogolivro.h"
#include "fiscal/livros/janelas/impressaolivro.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QFile>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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

    // Marca a empresa `codigo` como contribuinte (ou não) do ICMS e do IPI.
    void contribuinte(const char *codigo, bool icms, bool ipi)
    {
        platform::db::Table &empresas = dados->dm1().Empresas();
        const QString atual = dados->empresaAtual().codigoEmpresaAtual();
        ASSERT_TRUE(empresas.locate(campos::Codigo, {QString::fromLatin1(codigo)}).valueOr(false));
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(QString(campos::Contribuinte_do_ICMS)).setAsBool(icms);
        empresas.field(QString(campos::Contribuinte_do_IPI)).setAsBool(ipi);
        ASSERT_TRUE(empresas.post().ok()) << empresas.lastError().text().toStdString();
        ASSERT_TRUE(empresas.locate(campos::Codigo, {atual}).valueOr(false));
    }

    // Uma saída de janeiro da empresa `codigo`, com ICMS e IPI.
    void saidaDeJaneiro(const char *codigo, double icms, double ipi)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(QStringLiteral("SAID%1.DB").arg(QString::fromLatin1(codigo)));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(campos::Dia_Mes).setAsString(QStringLiteral("05/01"));
        t.field(campos::Data).setAsDate(QDate(dados->pastas().exercicioAtual.toInt(), 1, 5));
        t.field(campos::Nota).setAsString(QStringLiteral("000001"));
        t.field(campos::CFOP).setAsString(QStringLiteral("5102"));
        t.field(campos::Valor_Contabil).setAsFloat(1000);
        t.field(campos::ICMS).setAsFloat(icms);
        t.field(campos::IPI).setAsFloat(ipi);
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }

    // Os doze meses do controle `prefixo` ("RIPI", "CIPI") da empresa, como o
    // escritório já os tem.
    void dozeMeses(const char *prefixo, const char *codigo)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(QString::fromLatin1(prefixo) + QString::fromLatin1(codigo) + QStringLiteral(".DB"));
        ASSERT_TRUE(t.open().ok());
        for (int mes = 1; mes <= 12; ++mes) {
            const QString texto = QString::number(mes).rightJustified(2, u'0');
            if (t.locate(campos::Mes, {texto}).valueOr(false))
                continue;
            ASSERT_TRUE(t.append().ok());
            t.field(campos::Mes).setAsString(texto);
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        }
    }

    // O valor de `campo` na linha de janeiro do controle mensal `prefixo` ("RICM",
    // "RIPI") da empresa; zero quando a linha ou o valor falta.
    platform::text::Currency controleDeJaneiro(const char *prefixo, const char *codigo, const QString &campo)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(QString::fromLatin1(prefixo) + QString::fromLatin1(codigo) + QStringLiteral(".DB"));
        if (!t.exists() || !t.open().ok() || !t.locate(campos::Mes, {QStringLiteral("01")}).valueOr(false))
            return {};
        return t.field(campo).asCurrency();
    }

    // A janela que o teclado vai usar, ativa também para os atalhos (a ativação chega
    // à aplicação depois da janela do sistema).
    static void ativar(QWidget *w)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, windowtest::waitLimitMs()));
        windowtest::waitFor([w] { return QApplication::activeWindow() == w->window(); }, "the window to be active");
    }

    // A janela de andamento que abre depois do "&OK" do diálogo: `conferir` olha a
    // janela antes; "&Iniciar" pelo teclado executa o livro (a visualização abre sobre
    // ela); na apuração do IPI o botão passa a "&Fechar", que o teclado aperta também.
    void iniciarAndamento(std::function<void(livros::janelas::JanelaImpressaoLivro *)> conferir = {})
    {
        whenModalShows<livros::janelas::JanelaImpressaoLivro>(
            [conferir = std::move(conferir)](livros::janelas::JanelaImpressaoLivro *w) {
                if (conferir)
                    conferir(w);
                ativar(w);
                windowtest::pressKey(w, Qt::Key_I);
                if (w->isVisible() && w->botao()->text() == u"&Fechar") {
                    ativar(w);
                    windowtest::pressKey(w, Qt::Key_F);
                }
            });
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
        // O botão de pesquisa atende ao Alt+D, de qualquer campo do diálogo.
        ativar(d);
        windowtest::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_D);
        EXPECT_EQ(g->codigo()->text(), QStringLiteral("0008"));
        EXPECT_EQ(g->razaoSocial()->text(), QStringLiteral("OITO SERVICOS LTDA"));
        whenModalShows<comum::JanelaPrevia>([&paginas](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                paginas += platform::report::pageTextLines(pagina).join(u'\n');
            p->reject();
        });
        whenModalShows<livros::janelas::DialogoLivro>([](livros::janelas::DialogoLivro *outra) { outra->reject(); });
        iniciarAndamento();
        d->campoMes()->setValue(3);
        d->accept();
    });
    acao(u"Impresso2Click")->trigger();
    ASSERT_TRUE(viuDialogo);
    EXPECT_TRUE(paginas.contains(u"OITO SERVICOS LTDA")) << paginas.left(400).toStdString() << " | "
                                                        << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(paginas.contains(u"SETE COMERCIO LTDA"));
}

// A folha inicial digitada 1 é a folha da primeira página, como na apuração do ICMS.
TEST_F(LivrosMenuTest, FolhaInicialDigitadaEhAQueSaiNoLivro)
{
    QString primeira;
    bool viuDialogo = false;
    whenModalShows<livros::janelas::DialogoLivro>([&](livros::janelas::DialogoLivro *d) {
        viuDialogo = true;
        whenModalShows<comum::JanelaPrevia>([&primeira](comum::JanelaPrevia *p) {
            if (!p->documento().pages.empty())
                primeira = platform::report::pageTextLines(p->documento().pages.front()).join(u'\n');
            p->reject();
        });
        whenModalShows<livros::janelas::DialogoLivro>([](livros::janelas::DialogoLivro *outra) { outra->reject(); });
        iniciarAndamento();
        // O mês 2 e a folha 1 digitados sobre o que as caixas mostram; Enter aperta o OK.
        QTest::keyClick(d->campoMes(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->campoMes(), Qt::Key_2);
        QTest::keyClick(d->campoVezav(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->campoVezav(), Qt::Key_1);
        QTest::keyClick(d->campoVezav(), Qt::Key_Return);
    });
    acao(u"Impresso2Click")->trigger();
    ASSERT_TRUE(viuDialogo);
    EXPECT_TRUE(primeira.contains(u"FOLHA Nº 0001")) << primeira.left(600).toStdString();
    EXPECT_TRUE(primeira.contains(u"Fevereiro/")) << primeira.left(600).toStdString() << " | "
                                                   << usuario.texts().join(u'|').toStdString();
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

namespace {

// A apuração do ICMS confere, depois do OK do diálogo de seleção, a empresa que ficou
// escolhida nele: o diálogo abre com uma empresa atual que não é contribuinte, e é a
// escolhida nele que a janela da apuração apura (ou é recusada, sem a janela da
// apuração e sem nada gravado).
TEST_F(LivrosMenuTest, ApuracaoDoIcmsConfereAEmpresaEscolhidaNoDialogo)
{
    struct Caso {
        const char *atual, *escolhida;
        bool escolhidaContribui;
    };
    for (const Caso &k : {Caso{"0007", "0008", true}, Caso{"0008", "0007", false}}) {
        SCOPED_TRACE(k.escolhida);
        ASSERT_NO_FATAL_FAILURE(contribuinte(k.atual, !k.escolhidaContribui, false));
        ASSERT_NO_FATAL_FAILURE(contribuinte(k.escolhida, k.escolhidaContribui, false));
        ASSERT_NO_FATAL_FAILURE(saidaDeJaneiro(k.escolhida, 180.0, 0));
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QString::fromLatin1(k.atual)}).valueOr(false));
        usuario.clearRequests();
        bool viuApuracao = false, viuLivro = false, aberto = false;
        QString botao;
        whenModalShows<janelas::TApuraDados>([&](janelas::TApuraDados *a) {
            viuApuracao = true;
            ativar(a);
            janelas::GrupoEmpresa *g = a->grupoEmpresa();
            EXPECT_EQ(g->codigo()->text(), QString::fromLatin1(k.atual));
            escolherNoSeletor(k.escolhida);
            g->codigo()->setFocus();
            QTest::keyClick(g->codigo(), Qt::Key_F2);
            EXPECT_EQ(g->codigo()->text(), QString::fromLatin1(k.escolhida));
            // O livro só na apuração que começa (na recusa, uma prévia ficaria esperando).
            if (k.escolhidaContribui) {
                whenModalShows<comum::JanelaPrevia>([&viuLivro](comum::JanelaPrevia *p) {
                    viuLivro = true;
                    p->reject();
                });
                whenModalShows<janelas::TApuraICMS>([&](janelas::TApuraICMS *j) {
                    aberto = true;
                    ativar(j);
                    windowtest::pressKey(j, Qt::Key_I);  // "&Iniciar": o atalho do botão clica depois de um instante
                    botao = j->botao()->text();
                    j->reject();
                });
            } else {
                usuario.press(Button::Ok);
            }
            // O seletor fechou: o diálogo volta a ser a janela ativa.
            ativar(a);
            windowtest::pressKey(a, Qt::Key_O);  // "&OK"
        });
        acao(u"ICMS1Click")->trigger();
        // A recusa encerra a apuração: a janela da apuração não chega a abrir.
        EXPECT_EQ(aberto, k.escolhidaContribui);
        ASSERT_TRUE(viuApuracao) << usuario.texts().join(u'|').toStdString();
        if (k.escolhidaContribui) {
            EXPECT_TRUE(viuLivro);
            EXPECT_EQ(botao, QStringLiteral("&Fechar"));
            EXPECT_EQ(controleDeJaneiro("RICM", k.escolhida, campos::ICMS), platform::text::Currency::fromUnits(180));
            EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        } else {
            EXPECT_TRUE(botao.isEmpty());
            EXPECT_EQ(controleDeJaneiro("RICM", k.escolhida, campos::ICMS), platform::text::Currency());
            EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("    Esta firma não é contribuinte do ICMS.\r      "
                                                                  "Verifique o cadastro de empresa.        ")});
        }
    }
}

// A apuração do IPI também: o diálogo abre com a empresa atual que não é contribuinte
// do IPI, e a escolhida nele é conferida depois do OK.
TEST_F(LivrosMenuTest, ApuracaoDoIpiConfereAEmpresaEscolhidaNoDialogo)
{
    struct Caso {
        const char *atual, *escolhida;
        bool escolhidaContribui;
    };
    for (const Caso &k : {Caso{"0007", "0008", true}, Caso{"0008", "0007", false}}) {
        SCOPED_TRACE(k.escolhida);
        ASSERT_NO_FATAL_FAILURE(contribuinte(k.atual, false, !k.escolhidaContribui));
        ASSERT_NO_FATAL_FAILURE(contribuinte(k.escolhida, false, k.escolhidaContribui));
        ASSERT_NO_FATAL_FAILURE(saidaDeJaneiro(k.escolhida, 0, 50.0));
        // A empresa que apura ainda não tem as linhas de mês dos controles do IPI: a
        // apuração as cria.
        if (!k.escolhidaContribui)
            for (const char *controle : {"RIPI", "CIPI"})
                ASSERT_NO_FATAL_FAILURE(dozeMeses(controle, k.escolhida));
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QString::fromLatin1(k.atual)}).valueOr(false));
        usuario.clearRequests();
        bool viuDialogo = false, viuLivro = false;
        whenModalShows<livros::janelas::DialogoLivro>([&](livros::janelas::DialogoLivro *d) {
            viuDialogo = true;
            ativar(d);
            janelas::GrupoEmpresa *g = d->grupoEmpresa();
            EXPECT_EQ(g->codigo()->text(), QString::fromLatin1(k.atual));
            escolherNoSeletor(k.escolhida);
            g->codigo()->setFocus();
            QTest::keyClick(g->codigo(), Qt::Key_F2);
            EXPECT_EQ(g->codigo()->text(), QString::fromLatin1(k.escolhida));
            // O livro só na apuração que começa (na recusa, uma prévia ficaria esperando).
            if (k.escolhidaContribui) {
                whenModalShows<comum::JanelaPrevia>([&viuLivro](comum::JanelaPrevia *p) {
                    viuLivro = true;
                    p->reject();
                });
                iniciarAndamento();
            } else
                usuario.press(Button::Ok);
            ativar(d);
            windowtest::pressKey(d, Qt::Key_O);  // "&OK": o atalho do botão clica depois de um instante
            EXPECT_FALSE(d->isVisible());
        });
        acao(u"IPI1Click")->trigger();
        ASSERT_TRUE(viuDialogo) << usuario.texts().join(u'|').toStdString();
        if (k.escolhidaContribui) {
            EXPECT_TRUE(viuLivro);
            EXPECT_EQ(controleDeJaneiro("RIPI", k.escolhida, campos::IPI), platform::text::Currency::fromUnits(50));
            EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(controleDeJaneiro("RIPI", k.escolhida, campos::IPI), platform::text::Currency());
            EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("    Esta firma não é contribuinte do IPI.\r      "
                                                                  "Verifique o cadastro de empresa.        ")});
        }
    }
}

} // namespace

namespace {

// A janela de andamento de cada livro, aberta pelo menu depois do "&OK" do diálogo: o
// título, o texto, a linha da empresa, a barra de 0 a 200 e "&Iniciar", que imprime
// (a visualização abre); a quebra do resumo por CFOP só no livro de entradas. Depois
// dela o diálogo dos livros volta para outro mês; o da apuração do IPI não.
TEST_F(LivrosMenuTest, JanelaDeAndamentoDeCadaLivro)
{
    struct Caso {
        const char16_t *acao, *titulo, *texto;
        bool quebra, dialogoVolta;
    };
    const Caso casos[] = {
        {u"Impresso2Click", u"Vorn", u"Impressão do livro de entradas ...", true, true},
        {u"Impresso3Click", u"Vorn", u"Impressão do livro de saídas ...", false, true},
        {u"Impresso4Click", u"Vorn", u"Impressão do livro de prestação de serviços ...", false, true},
        {u"IPI1Click", u"Vorn  -  Escrita Fiscal", u"Apuração do I.P.I. ...", false, false},
    };
    ASSERT_NO_FATAL_FAILURE(contribuinte("0007", true, true));
    for (const Caso &k : casos) {
        SCOPED_TRACE(QString::fromUtf16(k.acao).toStdString());
        usuario.clearRequests();
        bool viuDialogo = false, viuAndamento = false, viuLivro = false;
        QString botaoDepois;
        auto esperando = std::make_shared<bool>(true);
        whenModalShows<livros::janelas::DialogoLivro>([&](livros::janelas::DialogoLivro *d) {
            viuDialogo = true;
            whenModalShows<comum::JanelaPrevia>([&viuLivro](comum::JanelaPrevia *p) {
                viuLivro = !p->documento().pages.empty();
                p->reject();
            });
            iniciarAndamento([&](livros::janelas::JanelaImpressaoLivro *w) {
                viuAndamento = true;
                EXPECT_EQ(w->windowTitle(), QString::fromUtf16(k.titulo));
                EXPECT_EQ(w->texto()->text(), QString::fromUtf16(k.texto));
                EXPECT_EQ(w->linhaEmpresa()->text(), QStringLiteral("0007 - SETE COMERCIO LTDA"));
                EXPECT_EQ(w->botao()->text(), QStringLiteral("&Iniciar"));
                EXPECT_TRUE(w->botao()->isDefault());
                EXPECT_EQ(w->andamento()->minimum(), 0);
                EXPECT_EQ(w->andamento()->maximum(), 200);
                EXPECT_EQ(w->caixaQuebra() != nullptr, k.quebra);
                if (w->caixaQuebra())
                    EXPECT_FALSE(w->caixaQuebra()->isChecked());
                EXPECT_FALSE(viuLivro);
            });
            ativar(d);
            windowtest::pressKey(d, Qt::Key_O);
            EXPECT_FALSE(d->isVisible());
            // Quando o diálogo volta: "&Cancelar" pelo teclado. A espera acaba com o
            // comando, para não pegar o diálogo do caso seguinte.
            windowtest::poll(
                [esperando, &botaoDepois] {
                    if (!*esperando)
                        return true;
                    auto *outra = qobject_cast<livros::janelas::DialogoLivro *>(QApplication::activeModalWidget());
                    if (!outra)
                        return false;
                    ativar(outra);
                    windowtest::pressKey(outra, Qt::Key_C);
                    botaoDepois = outra->isVisible() ? QStringLiteral("aberto") : QStringLiteral("fechado");
                    return true;
                },
                windowtest::waitLimitMs());
        });
        acao(k.acao)->trigger();
        *esperando = false;
        ASSERT_TRUE(viuDialogo);
        EXPECT_TRUE(viuAndamento) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(viuLivro);
        EXPECT_EQ(botaoDepois, k.dialogoVolta ? QStringLiteral("fechado") : QString());
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    }
}

} // namespace

namespace {

// "Quebrar Resumo CFOP", marcada na janela de andamento do livro de entradas, leva o
// resumo por CFOP a uma página nova: num mês sem entradas ele deixa a página do
// "S E M    M O V I M E N T O".
TEST_F(LivrosMenuTest, QuebraDoResumoMarcadaNaJanelaDeAndamento)
{
    for (const bool quebra : {false, true}) {
        SCOPED_TRACE(quebra);
        QStringList paginas;
        whenModalShows<livros::janelas::DialogoLivro>([&](livros::janelas::DialogoLivro *d) {
            whenModalShows<comum::JanelaPrevia>([&paginas](comum::JanelaPrevia *p) {
                for (const auto &pagina : p->documento().pages)
                    paginas << platform::report::pageTextLines(pagina).join(u'\n');
                p->reject();
            });
            iniciarAndamento([quebra](livros::janelas::JanelaImpressaoLivro *w) {
                ativar(w);
                // A caixa é o primeiro controle da janela: a barra de espaço a marca.
                ASSERT_EQ(QApplication::focusWidget(), w->caixaQuebra());
                if (quebra)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                EXPECT_EQ(w->caixaQuebra()->isChecked(), quebra);
            });
            ativar(d);
            windowtest::pressKey(d, Qt::Key_O);
            whenModalShows<livros::janelas::DialogoLivro>([](livros::janelas::DialogoLivro *outra) {
                ativar(outra);
                windowtest::pressKey(outra, Qt::Key_C);
            });
        });
        acao(u"Impresso2Click")->trigger();
        ASSERT_FALSE(paginas.isEmpty());
        const auto paginaCom = [&paginas](const QString &texto) {
            for (qsizetype i = 0; i < paginas.size(); ++i)
                if (paginas[i].contains(texto))
                    return i;
            return qsizetype(-1);
        };
        const auto semMovimento = paginaCom(QStringLiteral("S E M    M O V I M E N T O"));
        const auto resumo = paginaCom(QStringLiteral("RESUMO MENSAL DA ESCRITURAÇÃO POR CÓDIGO FISCAL"));
        ASSERT_GE(semMovimento, 0);
        ASSERT_GE(resumo, 0);
        EXPECT_EQ(resumo != semMovimento, quebra) << paginas.join(u"\n----\n").left(1500).toStdString();
    }
}

// A verificação das tabelas de uma empresa que para num arquivo estragado: o erro
// aparece, e a empresa atual (a do cadastro, a da barra) continua a escolhida.
TEST_F(LivrosMenuTest, VerificacaoDaEmpresaQueParaNumErroMantemAEmpresaEscolhida)
{
    {
        QFile estragado(QDir(dados->pastas().exercicio).filePath(QStringLiteral("DUPL0008.DB")));
        ASSERT_TRUE(estragado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        estragado.write("nao e uma tabela\n");
    }
    usuario.clearRequests();
    escolherNoSeletor("0008");
    acao(u"ReorganizacaoBancoDados1Click")->trigger();
    EXPECT_TRUE(usuario.texts().join(u'|').contains(QStringLiteral("DUPL0008.DB"))) << usuario.texts().join(u'|').toStdString();
    platform::db::Table &empresas = dados->dm1().Empresas();
    EXPECT_TRUE(empresas.isActive());
    EXPECT_EQ(empresas.field(campos::Codigo).asString(), QStringLiteral("0008"));
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0008"));
    // O cadastro abre na empresa escolhida, e fechá-lo não troca a empresa.
    QString aberta;
    whenModalShows<janelas::TCadastraEmpresa>([&aberta, this](janelas::TCadastraEmpresa *j) {
        aberta = dados->dm1().Empresas().field(campos::Codigo).asString();
        j->reject();
    });
    acao(u"EmpresasContribuintes1Click")->trigger();
    EXPECT_EQ(aberta, QStringLiteral("0008"));
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0008"));
}

} // namespace
