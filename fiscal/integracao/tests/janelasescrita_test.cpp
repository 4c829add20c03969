// As janelas da escrituração no programa montado: o cadastro de fornecedores e
// clientes pelo menu sem nenhuma empresa cadastrada; e, com uma empresa, a janela de
// lançamento das saídas aberta da lista do livro com as pesquisas de CCA e de
// modelos, o cadastro de participantes e os botões das contas a receber e do livro
// caixa (janelas de outra área, avisadas enquanto não existem).
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/escrita/janelas/dialogoslivro.h"
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/janelas/livros.h"
#include "fiscal/escrita/janelas/nfconsumidor.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/titulos/janelas/contas.h"
#include "fiscal/shell/comandos.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "programafiscalteste.h"

#include <QAction>
#include <sqlite3.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

namespace cpe = fiscal::campos;
using platform::ui::Button;

// Um passo da digitação da nota: o texto no campo (que deve ter o foco), ou, sem
// campo, só o Tab que passa ao seguinte (respondendo Sim à pergunta que ele faz,
// quando `sim`).
struct PassoNota {
    const char *campo = nullptr;
    const char *texto = nullptr;
    bool sim = false;
};

struct NotaComItem {
    const char16_t *comando;  ///< o item do menu do livro
    bool saidas;
    const char *quantidade;   ///< do item, a 100,00
    const char *valor;        ///< o valor contábil da nota
    std::vector<PassoNota> passos;
    /// O CNPJ do participante cadastrado antes (como o cadastro o grava); nenhum: nulo.
    const char *participante = nullptr;
};

class ProgramaEscritaTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    /// A nota digitada pela janela do livro e o seu item pelo RCPE aberto dela; confere
    /// a ligação do item à nota na conferência, na lista, no arquivo e no SINTEGRA.
    void itemDigitadoNoRcpeDaNota(const NotaComItem &nota);
    /// A nota 501 de 6.000,00, sem itens, gravada em `arquivo` e aberta da lista do livro.
    void notaAbertaDaListaSemItens(const char16_t *comando, const char *arquivo, const char *cfop);

    void partirEscrita()
    {
        montar();
        dados->aplicarMascaraCfop(estado.MascaraCfop);
        mostrar();
    }

    QString textosEscrita() const { return usuario.texts().join(QLatin1Char('|')); }

    /// Grava no cadastro a empresa `codigo`, contribuinte do ICMS em SP.
    void cadastrarContribuinte(const char *codigo, const char *razao)
    {
        platform::db::Table &empresas = dados->dm1().Empresas();
        ASSERT_TRUE(empresas.isActive());
        ASSERT_TRUE(empresas.append().ok());
        empresas.field(cpe::Codigo).setAsString(QString::fromLatin1(codigo));
        empresas.field(cpe::Razao_Social).setAsString(QString::fromLatin1(razao));
        empresas.field(cpe::Contribuinte_do_ICMS).setValue(true);
        empresas.field(cpe::UF).setAsString(QStringLiteral("SP"));
        ASSERT_TRUE(empresas.post().ok()) << empresas.lastError().text().toStdString();
    }

    /// A empresa 0007, contribuinte do ICMS em SP, com as tabelas do exercício criadas;
    /// o seletor de empresa a confirma quando aparece.
    void empresaComTabelas()
    {
        ASSERT_NO_FATAL_FAILURE(cadastrarContribuinte("0007", "Sete Comercio Ltda"));
        auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
        ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
        usuario.clearRequests();
        whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *p) { p->accept(); });
    }

    /// Grava uma linha no arquivo `arquivo` da `pasta` (a do exercício, quando vazia).
    void gravarLinha(const QString &arquivo, std::initializer_list<std::pair<QString, QVariant>> valores,
                     const QString &pasta = {})
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.isEmpty() ? dados->pastas().exercicio : pasta);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok()) << arquivo.toStdString();
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }
};

} // namespace

// Sem empresa cadastrada, "Fornecedores e Clientes" abre o cadastro (sem o plano de
// contas de empresa alguma) em vez de parar no código da empresa.
TEST_F(ProgramaEscritaTest, FornecedoresEClientesSemEmpresaAbreOCadastro)
{
    partirEscrita();
    ASSERT_FALSE(dados->empresaAtual().haEmpresas());
    usuario.clearRequests();
    bool viu = false;
    whenModalShows<fiscal::janelas::TFornecedor>([&viu](fiscal::janelas::TFornecedor *janela) {
        viu = true;
        janela->BitBtn3()->click();
    });
    acao(u"MenuCadFornClick")->trigger();
    EXPECT_TRUE(viu) << textosEscrita().toStdString();
    EXPECT_FALSE(textosEscrita().contains(QStringLiteral("Código de empresa inválido"))) << textosEscrita().toStdString();
    EXPECT_FALSE(dados->dm2().PesqPlanCont.isActive()) << "nenhum plano de contas aberto";
}

// A janela de lançamento das saídas aberta pelo menu: F2 no CCA e na espécie abre
// as pesquisas; o CNPJ sem cadastro abre a edição de participantes; as contas a
// receber e o livro caixa, que ainda não têm janela, avisam.
TEST_F(ProgramaEscritaTest, LancamentoDeSaidasComAsPesquisasEOCadastro)
{
    partirEscrita();
    // Uma empresa contribuinte do ICMS, escolhida no seletor.
    ASSERT_NO_FATAL_FAILURE(cadastrarContribuinte("0007", "Sete Comercio Ltda"));
    // A espécie NF vem com o programa (modelo 01).
    platform::db::Table &modelos = dados->dm1().TbNFMod();
    ASSERT_TRUE(modelos.isActive());
    ASSERT_EQ(modelos.lookup(cpe::Especie_SemAcento, {QStringLiteral("NF")}, cpe::Modelo).toString(), QStringLiteral("01"));
    usuario.clearRequests();
    // O seletor de empresa confirma a empresa atual; as tabelas do ano são criadas (Sim).
    whenModalShows([](QWidget *w) {
        auto *d = qobject_cast<QDialog *>(w);
        if (d && QString::fromLatin1(w->metaObject()->className()).contains(QStringLiteral("Empresa")))
            d->accept();
    });
    usuario.press(Button::Yes);

    QStringList pesquisas;
    bool viuParticipante = false, viuLancamento = false;
    QString textoContas, foco;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        EXPECT_EQ(lista->nomeEmpresa(), QStringLiteral("Sete Comercio Ltda")) << "a empresa no rodapé";
        whenModalShows<fiscal::janelas::TLancaSaida>([&](fiscal::janelas::TLancaSaida *j) {
            viuLancamento = true;
            // A data e a espécie já digitadas, para que os campos possam ser deixados.
            platform::db::Table &saidas = dados->dm2().Saidas;
            saidas.field(cpe::Dia_Mes).setAsString(QStringLiteral("15/03"));
            saidas.field(cpe::Especie).setAsString(QStringLiteral("NF"));
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            for (const QString &campo : {QString(cpe::CODCONTA), QString(cpe::Especie)}) {
                whenModalShows<fiscal::janelas::TPesquisaIncremental>([&pesquisas](fiscal::janelas::TPesquisaIncremental *p) {
                    pesquisas << p->windowTitle();
                    p->reject();
                });
                QWidget *e = j->controle(campo);
                e->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                QTest::keyClick(e, Qt::Key_F2);
            }
            ASSERT_NE(j->BttnContas(), nullptr);
            textoContas = j->BttnContas()->text();
            usuario.clearRequests();
            // "Ctas. Receber" abre os títulos do participante (o seletor de empresa, se
            // vier, confirma a atual).
            whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *p) { p->accept(); });
            bool viuContas = false;
            // A janela começa num título novo desta nota: o número ao abrir, a data da
            // venda e o CCA quando alcançados.
            saidas.field(cpe::Nota).setAsString(QStringLiteral("4321"));
            saidas.field(cpe::CODCONTA).setAsString(QStringLiteral("0100"));
            QStringList doTitulo;
            whenModalShows<fiscal::janelas::TFrmContas>([&](fiscal::janelas::TFrmContas *c) {
                viuContas = true;
                for (QWidget *e : {static_cast<QWidget *>(c->EdtData()), static_cast<QWidget *>(c->EdtCCA())}) {
                    e->setFocus(Qt::OtherFocusReason);
                    QApplication::processEvents();
                }
                doTitulo << c->EdtNF()->text() << c->EdtData()->text() << c->EdtCCA()->text();
                usuario.press(Button::Yes);  // o título sem valor é descartado
                c->reject();
            });
            j->ContasClick();
            EXPECT_TRUE(viuContas);
            EXPECT_EQ(doTitulo, (QStringList{QStringLiteral("4321"), QStringLiteral("15/03/") + estado.ExercicioAtual,
                                             QStringLiteral("0100")}));
            EXPECT_FALSE(usuario.texts().contains(fiscal::shell::MensagemJanelaIndisponivel()));

            whenModalShows<fiscal::janelas::TFEdtFornLv>([&viuParticipante](fiscal::janelas::TFEdtFornLv *f) {
                viuParticipante = true;
                f->reject();
            });
            auto *cnpj = qobject_cast<QLineEdit *>(j->controle(cpe::CGCCPF));
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            cnpj->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(cnpj, QStringLiteral("12345678909"));
            usuario.press(Button::Yes);
            QTest::keyClick(cnpj, Qt::Key_Tab);
            QApplication::processEvents();
            foco = j->focusWidget() ? j->focusWidget()->objectName() : QString();
            j->reject();
        });
        lista->BttnLancamento()->click();
        lista->reject();
    });
    acao(u"Lanamentos2Click")->trigger();
    EXPECT_TRUE(viuLancamento) << textosEscrita().toStdString();
    EXPECT_EQ(pesquisas.size(), 2) << "as pesquisas de CCA e de modelos";
    EXPECT_EQ(textoContas, QStringLiteral("Ctas. Receber"));
    EXPECT_EQ(foco, QString(cpe::CGCCPF)) << "o foco fica no CNPJ";
    EXPECT_TRUE(viuParticipante) << "o Sim abre a edição de participantes: " << textosEscrita().toStdString();
}

// Na saída da empresa 0007, "Ctas. Receber" e "Livro Caixa" abrem na própria 0007:
// nenhum seletor de empresa aparece (quem escolhesse 0008 nele levaria o título
// para o arquivo da 0008) e a empresa da janela principal não muda.
TEST_F(ProgramaEscritaTest, BotoesDaSaidaAbremNaEmpresaDaNota)
{
    partirEscrita();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_NO_FATAL_FAILURE(cadastrarContribuinte("0007", "Empresa 0007"));
    ASSERT_NO_FATAL_FAILURE(cadastrarContribuinte("0008", "Empresa 0008"));
    usuario.clearRequests();
    // Ao abrir o livro, o seletor escolhe a 0007; as tabelas do ano são criadas (Sim).
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([&](fiscal::janelas::TPesquisaEmpresa *p) {
        EXPECT_TRUE(empresas.locate(cpe::Codigo, {QStringLiteral("0007")}).valueOr(false));
        p->accept();
    });
    usuario.press(Button::Yes);

    int seletores = 0;
    QString arquivoDosTitulos, empresaNasContas, empresaNoCaixa;
    bool viuLancamento = false, viuCaixa = false;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        whenModalShows<fiscal::janelas::TLancaSaida>([&](fiscal::janelas::TLancaSaida *j) {
            viuLancamento = true;
            platform::db::Table &saidas = dados->dm2().Saidas;
            saidas.field(cpe::Dia_Mes).setAsString(QStringLiteral("15/03"));
            saidas.field(cpe::Especie).setAsString(QStringLiteral("NF"));
            saidas.field(cpe::Nota).setAsString(QStringLiteral("4321"));
            // Um seletor que aparecesse escolheria a outra empresa, como o usuário fez.
            const auto seletorEscolhe0008 = [&](QWidget *w) {
                if (auto *p = dynamic_cast<fiscal::janelas::TPesquisaEmpresa *>(w)) {
                    ++seletores;
                    EXPECT_TRUE(empresas.locate(cpe::Codigo, {QStringLiteral("0008")}).valueOr(false));
                    p->accept();
                    return true;
                }
                return false;
            };
            whenModalShows([&](QWidget *w) {
                if (seletorEscolhe0008(w)) {
                    whenModalShows<fiscal::janelas::TFrmContas>([&](fiscal::janelas::TFrmContas *c) {
                        arquivoDosTitulos = dados->dm2().CtasRcbr.tableName();
                        empresaNasContas = dados->empresaAtual().codigoEmpresaAtual();
                        usuario.press(Button::Yes);
                        c->reject();
                    });
                    return;
                }
                arquivoDosTitulos = dados->dm2().CtasRcbr.tableName();
                empresaNasContas = dados->empresaAtual().codigoEmpresaAtual();
                usuario.press(Button::Yes);
                static_cast<QDialog *>(w)->reject();
            });
            j->ContasClick();
            whenModalShows([&](QWidget *w) {
                if (seletorEscolhe0008(w)) {
                    whenModalShows([&](QWidget *caixa) {
                        viuCaixa = true;
                        empresaNoCaixa = dados->empresaAtual().codigoEmpresaAtual();
                        static_cast<QDialog *>(caixa)->reject();
                    });
                    return;
                }
                viuCaixa = true;
                empresaNoCaixa = dados->empresaAtual().codigoEmpresaAtual();
                static_cast<QDialog *>(w)->reject();
            });
            auto *caixa = j->findChild<QPushButton *>(QStringLiteral("BttnLivroCaixa"));
            ASSERT_NE(caixa, nullptr);
            caixa->click();
            EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0007"));
            j->reject();
        });
        lista->BttnLancamento()->click();
        lista->reject();
    });
    acao(u"Lanamentos2Click")->trigger();
    ASSERT_TRUE(viuLancamento) << textosEscrita().toStdString();
    EXPECT_EQ(seletores, 0) << "nenhum seletor de empresa sobre a nota aberta";
    EXPECT_TRUE(arquivoDosTitulos.contains(QStringLiteral("0007"))) << arquivoDosTitulos.toStdString();
    EXPECT_EQ(empresaNasContas, QStringLiteral("0007"));
    EXPECT_TRUE(viuCaixa) << textosEscrita().toStdString();
    EXPECT_EQ(empresaNoCaixa, QStringLiteral("0007"));
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0007"));
}

// Uma nota digitada (uma saída ou uma entrada) e o seu item digitado no RCPE aberto
// pelo botão da própria nota: o item fica ligado à nota (o nº de ordem do lançamento
// vem dela), a conferência dos totais não acusa diferença, a lista do RCPE aberto de
// novo pela nota mostra o item e o SINTEGRA leva o item nos registros 54 e 75, com o
// seu registro 50.
namespace {

const NotaComItem kSaidaComItem{u"Lanamentos2Click", true, "10", "1000",
                                {{cpe::Dia_Mes, "1503"},
                                 {cpe::Especie, "NF"},
                                 {},  // o modelo
                                 {},  // a subsérie
                                 {cpe::Nota, "1"},
                                 {},  // a faixa
                                 {cpe::UF, "SP"},
                                 {cpe::CFOP, "5102"},
                                 {},  // o CCA
                                 {},  // as observações
                                 {},  // o participante
                                 {},  // "Lança como"
                                 {cpe::Valor_Contabil, "1000"},
                                 {cpe::Base_de_Calculo_do_ICMS, "1000"},
                                 {},  // a base do diferencial
                                 {cpe::Aliquota_do_ICMS, "18"}}};

const NotaComItem kEntradaComItem{u"Lanamentos1Click", false, "5", "500",
                                  {{cpe::Dia_Mes, "1503"},
                                   {cpe::Emissao, "1503"},
                                   {cpe::Especie, "NF"},
                                   {},  // o modelo
                                   {cpe::Nota, "1"},
                                   {cpe::CGCCPF, "11444777000161"},  // o fornecedor do item
                                   {cpe::UF, "SP"},
                                   {cpe::CFOP, "1102"},
                                   {},  // o CCA
                                   {},  // as observações
                                   {},  // "Lança como"
                                   {cpe::Valor_Contabil, "500"},
                                   {cpe::Base_de_Calculo_do_ICMS, "500"},
                                   {cpe::Aliquota_do_ICMS, "18"}},
                                  "11.444.777/0001-61"};

void ProgramaEscritaTest::itemDigitadoNoRcpeDaNota(const NotaComItem &nota)
{
    partirEscrita();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.isActive());
    ASSERT_TRUE(empresas.append().ok());
    empresas.field(cpe::Codigo).setAsString(QStringLiteral("0007"));
    empresas.field(cpe::Razao_Social).setAsString(QStringLiteral("Sete Comercio Ltda"));
    for (const auto &[campo, valor] :
         {std::pair{cpe::CGC_MF, "11.222.333/0001-81"}, std::pair{cpe::Inscricao_Estadual, "110.042.490.114"},
          std::pair{cpe::Municipio, "SAO PAULO"}, std::pair{cpe::Endereco, "RUA DAS FLORES"},
          std::pair{cpe::Numero, "120"}, std::pair{cpe::Bairro, "CENTRO"}, std::pair{cpe::Cep, "01001000"},
          std::pair{cpe::Pessoa_p_Contato, "JOSE DA SILVA"}, std::pair{cpe::Telefone, "(11) 3333-5555"}})
        empresas.field(QString(campo)).setAsString(QString::fromLatin1(valor));
    empresas.field(cpe::Contribuinte_do_ICMS).setValue(true);
    empresas.field(cpe::Tipo_de_empresa).setAsString(QStringLiteral("1"));
    empresas.field(cpe::UF).setAsString(QStringLiteral("SP"));
    ASSERT_TRUE(empresas.post().ok());
    usuario.clearRequests();
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *p) { p->accept(); });
    usuario.press(Button::Yes);  // as tabelas do ano são criadas
    if (nota.participante) {
        // O fornecedor da compra, no cadastro de participantes.
        platform::db::Table &forn = dados->dm1().Fornecedores();
        ASSERT_TRUE(forn.isActive());
        ASSERT_TRUE(forn.append().ok());
        forn.field(cpe::CGC).setAsString(QString::fromLatin1(nota.participante));
        forn.field(cpe::Razao_Social).setAsString(QStringLiteral("PARAFUSOS DO BRASIL LTDA"));
        forn.field(cpe::Estado).setAsString(QStringLiteral("SP"));
        ASSERT_TRUE(forn.post().ok()) << forn.lastError().text().toStdString();
    }

    // Digita no controle (que deve ter o foco, quando `noFoco`) e sai com Tab.
    const auto digitar = [](QWidget *janela, QWidget *controle, const QString &texto, bool noFoco = true) {
        auto *e = qobject_cast<QLineEdit *>(controle);
        ASSERT_NE(e, nullptr);
        QApplication::processEvents();
        if (noFoco)
            ASSERT_EQ(QApplication::focusWidget(), e)
                << e->objectName().toStdString() << " sem o foco: "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nenhum");
        else
            e->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        (void)janela;
    };
    const auto passar = [] {
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    qint64 item = -1;
    bool viuLancamento = false;
    int viuRcpe = 0;
    QString rotuloAposItens, nomeNaLista;
    // A janela do RCPE aberta pela nota, ativa: a pesquisa de itens que a linha nova
    // abre ao ganhar o foco é fechada, e a janela volta a ser a ativa.
    const auto abrirSemPesquisa = [](QWidget *r) {
        auto fechada = std::make_shared<bool>(false);
        whenModalShows<fiscal::janelas::TPesquisaItens>([fechada](fiscal::janelas::TPesquisaItens *p) {
            p->reject();
            *fechada = true;
        });
        r->activateWindow();
        windowtest::waitFor([fechada, r] { return *fechada && QApplication::activeModalWidget() == r; },
                            "a pesquisa de itens aberta pela linha nova, fechada");
        r->activateWindow();
        (void)QTest::qWaitForWindowActive(r, windowtest::waitLimitMs());
    };
    // Uma falha no meio não deixa janela modal aberta.
    const auto fechaSempre = [](QDialog *d) {
        return qScopeGuard([p = QPointer<QDialog>(d)] {
            if (p && p->isVisible())
                p->done(QDialog::Rejected);
        });
    };
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        const auto guarda = fechaSempre(lista);
        // Um item no cadastro da empresa, aberto pelo comando do livro.
        platform::db::Table &itens = dados->dm2().Itens;
        ASSERT_TRUE(itens.isActive());
        ASSERT_TRUE(itens.append().ok());
        itens.field(cpe::DscrItem).setAsString(QStringLiteral("PARAFUSO"));
        itens.field(cpe::Undd).setAsString(QStringLiteral("UN"));
        for (const char *cvf : {cpe::CVFIcmsCmpr, cpe::CVFIcmsVnda, cpe::CVFIpiCmpr, cpe::CVFIpiVnda})
            itens.field(QString::fromLatin1(cvf)).setAsString(QStringLiteral("3"));
        itens.field(cpe::PrcoUntrVnda).setAsFloat(100);
        ASSERT_TRUE(itens.post().ok()) << itens.lastError().text().toStdString();
        item = itens.field(cpe::ID).asInteger();
        whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
            const auto guarda = fechaSempre(j);
            viuLancamento = true;
            j->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            // A nota digitada na ordem dos campos; um passo sem campo só passa adiante.
            for (const PassoNota &passo : nota.passos) {
                if (passo.campo) {
                    digitar(j, j->controle(QString::fromUtf8(passo.campo)), QString::fromUtf8(passo.texto));
                } else {
                    if (passo.sim)
                        usuario.press(Button::Yes);
                    passar();
                }
            }
            platform::db::Table &livro = nota.saidas ? dados->dm2().Saidas : dados->dm2().Entradas;
            EXPECT_EQ(livro.field(cpe::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
            // "&RCPE": o item digitado na janela aberta pela nota.
            whenModalShows<fiscal::estoque::janelas::TLancaRCPE>([&](fiscal::estoque::janelas::TLancaRCPE *r) {
                const auto guarda = fechaSempre(r);
                ++viuRcpe;
                abrirSemPesquisa(r);
                ASSERT_TRUE(r->isActiveWindow());
                digitar(r, r->controle(cpe::IDItem), QString::number(item), false);
                digitar(r, r->controle(cpe::Qtde), QString::fromLatin1(nota.quantidade), false);
                digitar(r, r->controle(cpe::VlrUntr), QStringLiteral("100"), false);
                EXPECT_EQ(dados->dm2().RCPE.field(cpe::VlrContabil).asCurrency(),
                          *platform::text::Currency::parse(nota.valor))
                    << textosEscrita().toStdString();
                r->BitBtn2()->click();  // OK: grava e fecha
            });
            ASSERT_NE(j->BttnRcpe(), nullptr);
            j->BttnRcpe()->click();
            auto *rotulo = j->findChild<QLabel *>(QStringLiteral("LbelConfereTotaisRCPE"));
            ASSERT_NE(rotulo, nullptr);
            rotuloAposItens = rotulo->text();
            // Aberto de novo pela nota, o RCPE lista o item dela.
            whenModalShows<fiscal::estoque::janelas::TLancaRCPE>([&](fiscal::estoque::janelas::TLancaRCPE *r) {
                const auto guarda = fechaSempre(r);
                ++viuRcpe;
                abrirSemPesquisa(r);
                ASSERT_TRUE(r->isActiveWindow());
                QAbstractItemModel *m = r->Grade()->model();
                for (int l = 0; l < m->rowCount(); ++l)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(l, c).data().toString() == u"PARAFUSO")
                            nomeNaLista = m->index(l, c).data().toString();
                usuario.press(Button::Yes);  // cancela a linha nova, vazia
                r->BitBtn3()->click();
            });
            j->BttnRcpe()->click();
            usuario.press(Button::Yes);  // grava a nota
            j->BttnLancamento()->click();
            j->reject();
        });
        lista->BttnLancamento()->click();
        lista->reject();
    });
    acao(nota.comando)->trigger();
    ASSERT_TRUE(viuLancamento) << textosEscrita().toStdString();
    EXPECT_EQ(viuRcpe, 2);
    EXPECT_EQ(rotuloAposItens, QString()) << "os itens somam o valor contábil";
    EXPECT_EQ(nomeNaLista, QStringLiteral("PARAFUSO")) << "a lista do RCPE aberta pela nota mostra o item";

    // Gravados: a nota e o item, com o mesmo nº de ordem.
    platform::db::Table rcpe(&sessao);
    rcpe.setDatabaseName(dados->pastas().exercicio);
    rcpe.setTableName(QStringLiteral("RCPE0007.DB"));
    ASSERT_TRUE(rcpe.open().ok());
    ASSERT_EQ(rcpe.recordCount(), 1) << textosEscrita().toStdString();
    EXPECT_EQ(rcpe.field(cpe::NrOrdemLancamento).asString(), QStringLiteral("1"));
    EXPECT_EQ(rcpe.field(cpe::Nota).asString(), QStringLiteral("000001"));
    rcpe.close();

    // O SINTEGRA de março: o 54 do item com o seu 50, e o 75 do item.
    ASSERT_TRUE(empresas.locate(cpe::Codigo, {QStringLiteral("0007")}).valueOr(false));
    fiscal::declaracoes::OpcoesSintegra o;
    const int ano = estado.ExercicioAtual.toInt();
    o.inicio = QDate(ano, 3, 1);
    o.fim = QDate(ano, 3, 31);
    o.ufArquivo = QStringLiteral("SP");
    o.itens54e75 = true;
    const auto arquivo = fiscal::declaracoes::ExportarSintegra(
        {&sessao, &empresas, dados->pastas().dados, dados->pastas().exercicio, dados->pastas().exercicio}, o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QList<QByteArray> linhas = arquivo->conteudo().split('\n');
    QByteArrayList r50, r54, r75;
    for (const QByteArray &l : linhas) {
        if (l.startsWith("50"))
            r50 << l;
        else if (l.startsWith("54"))
            r54 << l;
        else if (l.startsWith("75"))
            r75 << l;
    }
    ASSERT_EQ(r50.size(), 1) << arquivo->conteudo().toStdString();
    ASSERT_EQ(r54.size(), 1) << arquivo->conteudo().toStdString();
    EXPECT_EQ(r75.size(), 1) << arquivo->conteudo().toStdString();
    // Número (45-50) e CFOP (51-54) do 50; número (21-26) e CFOP (27-30) do 54.
    EXPECT_EQ(r54[0].mid(21, 6) + r54[0].mid(27, 4), r50[0].mid(45, 6) + r50[0].mid(51, 4));
}

} // namespace

TEST_F(ProgramaEscritaTest, ItemDigitadoNoRcpeDaNotaFicaLigadoAEla)
{
    itemDigitadoNoRcpeDaNota(kSaidaComItem);
}

// A compra de 500,00 com cinco itens de 100,00 digitados pelo RCPE aberto da nota.
TEST_F(ProgramaEscritaTest, ItemDigitadoNoRcpeDaEntradaFicaLigadoAEla)
{
    itemDigitadoNoRcpeDaNota(kEntradaComItem);
}

// Cancelar uma nota é rotina do livro de saídas: aberta pelo menu, o Tab da nota
// digitada passa pela caixa "NF canc."; a sua letra (Alt+N) a marca ("CANCELADA" nas
// observações) e Ctrl+G a grava cancelada.
TEST_F(ProgramaEscritaTest, NotaCanceladaPeloTecladoPeloMenu)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    usuario.press(Button::Yes);  // as tabelas do ano são criadas, se pedirem
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    };
    const auto digitar = [&tecla](const QString &texto) {
        QApplication::processEvents();
        for (const QChar c : texto) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
        tecla(Qt::Key_Tab);
    };
    bool viu = false;
    QString focoNaCaixa, observacoes;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
            viu = true;
            j->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            digitar(QStringLiteral("1503"));
            digitar(QStringLiteral("NF"));
            tecla(Qt::Key_Tab);  // o modelo
            tecla(Qt::Key_Tab);  // a subsérie
            digitar(QStringLiteral("77"));
            tecla(Qt::Key_Tab);  // a faixa
            digitar(QStringLiteral("SP"));
            digitar(QStringLiteral("5102"));
            tecla(Qt::Key_Tab);  // o CCA
            tecla(Qt::Key_Tab);  // as observações
            tecla(Qt::Key_Tab);  // o participante
            QWidget *caixa = j->controle(cpe::NFCanc);
            focoNaCaixa = QApplication::focusWidget() == caixa ? QStringLiteral("sim")
                          : QApplication::focusWidget()        ? QApplication::focusWidget()->objectName()
                                                                 : QStringLiteral("nenhum");
            tecla(Qt::Key_N, Qt::AltModifier);
            static_cast<void>(QTest::qWaitFor([caixa] { return qobject_cast<QCheckBox *>(caixa)->isChecked(); }));
            observacoes = dados->dm2().Saidas.field(cpe::Observacoes).asString();
            usuario.press(Button::Yes);
            tecla(Qt::Key_G, Qt::ControlModifier);
            j->reject();
        });
        lista->BttnLancamento()->click();
        lista->reject();
    });
    acao(u"Lanamentos2Click")->trigger();
    ASSERT_TRUE(viu) << textosEscrita().toStdString();
    EXPECT_NE(focoNaCaixa, QStringLiteral("sim")) << "o Tab depois do participante passa por \"NF canc.\"";
    EXPECT_EQ(observacoes, QStringLiteral("CANCELADA"));
    // Lida do arquivo, a nota 000077 gravada cancelada.
    platform::db::Table gravadas(&sessao);
    gravadas.setDatabaseName(dados->dm2().Saidas.databaseName());
    gravadas.setTableName(dados->dm2().Saidas.tableName());
    ASSERT_TRUE(gravadas.open().ok());
    bool achou = false;
    for (bool ok = gravadas.first().ok() && !gravadas.isEmpty(); ok && !gravadas.eof(); ok = gravadas.next().ok()) {
        if (gravadas.field(cpe::Nota).asString() != QStringLiteral("000077"))
            continue;
        achou = true;
        EXPECT_EQ(gravadas.field(cpe::NFCanc).asString(), QStringLiteral("S"));
        EXPECT_EQ(gravadas.field(cpe::Observacoes).asString(), QStringLiteral("CANCELADA"));
    }
    EXPECT_TRUE(achou) << textosEscrita().toStdString();
}

// O fechamento da janela da saída (Alt+F4, o botão da barra de título) com uma nota
// digitada pergunta "Confirma a gravação destes dados ?"; o Sim grava como o
// "Lançamento": com o ICMS que não confere, a pergunta do ICMS vem antes, e o Não a
// ela mantém a janela com a nota, sem gravar; o Sim grava a nota.
TEST_F(ProgramaEscritaTest, SimDoFechamentoDaSaidaGravaComoOLancamento)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    usuario.press(Button::Yes);  // as tabelas do ano são criadas, se pedirem
    const auto tecla = [](Qt::Key k) {
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    const auto digitar = [&tecla](const QString &texto) {
        QApplication::processEvents();
        for (const QChar c : texto) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
        tecla(Qt::Key_Tab);
    };
    bool viu = false, ficou = false;
    QStringList primeira, segunda;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
            viu = true;
            j->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            digitar(QStringLiteral("1503"));
            digitar(QStringLiteral("NF"));
            tecla(Qt::Key_Tab);  // o modelo
            tecla(Qt::Key_Tab);  // a subsérie
            digitar(QStringLiteral("78"));
            tecla(Qt::Key_Tab);  // a faixa
            digitar(QStringLiteral("SP"));
            digitar(QStringLiteral("5102"));
            // Os valores da nota: a base do ICMS não fecha com o valor contábil.
            platform::db::Table &saidas = dados->dm2().Saidas;
            saidas.field(cpe::Valor_Contabil).setAsFloat(1000);
            saidas.field(cpe::Base_de_Calculo_do_ICMS).setAsFloat(900);
            {
                // As respostas desta pergunta, à parte das que o começo deixou na fila.
                platform::ui::ScriptedDialogs respostas;
                respostas.press(Button::Yes).press(Button::No);
                j->close();
                QApplication::processEvents();
                primeira = respostas.texts();
                ficou = j->isVisible();
            }
            {
                platform::ui::ScriptedDialogs respostas;
                respostas.press(Button::Yes).press(Button::Yes);
                j->close();
                QApplication::processEvents();
                segunda = respostas.texts();
            }
            if (j->isVisible())
                j->reject();
        });
        lista->BttnLancamento()->click();
        lista->reject();
    });
    acao(u"Lanamentos2Click")->trigger();
    ASSERT_TRUE(viu) << textosEscrita().toStdString();
    const QStringList perguntas{QStringLiteral("Confirma a gravação destes dados ?"),
                                QStringLiteral("Lançamento de Icms incorreto.  Continua ?")};
    EXPECT_EQ(primeira, perguntas);
    EXPECT_TRUE(ficou) << "o Não ao ICMS mantém a janela com a nota";
    EXPECT_EQ(segunda, perguntas);
    platform::db::Table gravadas(&sessao);
    gravadas.setDatabaseName(dados->dm2().Saidas.databaseName());
    gravadas.setTableName(dados->dm2().Saidas.tableName());
    ASSERT_TRUE(gravadas.open().ok());
    int achadas = 0;
    for (bool ok = gravadas.first().ok() && !gravadas.isEmpty(); ok && !gravadas.eof(); ok = gravadas.next().ok())
        if (gravadas.field(cpe::Nota).asString() == QStringLiteral("000078"))
            ++achadas;
    EXPECT_EQ(achadas, 1) << textosEscrita().toStdString();
    EXPECT_FALSE(dados->dm2().Saidas.isEditing()) << "a nota seguinte que a gravação abre não fica";
}

// Uma nota gravada de 6.000,00 sem item algum no RCPE, aberta da lista do livro com o
// clique duplo: a janela já aparece com "Totais RCPE não conferem!" (antes só depois
// de andar para outra nota e voltar).
void ProgramaEscritaTest::notaAbertaDaListaSemItens(const char16_t *comando, const char *arquivo, const char *cfop)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    const QString ano = estado.ExercicioAtual;
    ASSERT_NO_FATAL_FAILURE(gravarLinha(
        QString::fromLatin1(arquivo),
        {{cpe::Dia_Mes, QStringLiteral("15/03")}, {cpe::Emissao, QStringLiteral("15/03")},
         {cpe::Data, QDate(ano.toInt(), 3, 15)}, {cpe::Especie, QStringLiteral("NF")}, {cpe::Serie, QStringLiteral("01")},
         {cpe::Nota, QStringLiteral("000501")}, {cpe::UF, QStringLiteral("SP")}, {cpe::CFOP, QString::fromLatin1(cfop)},
         {cpe::No_de_Ordem_do_Lancamento, QStringLiteral("1")}, {cpe::Valor_Contabil, 6000.0},
         {cpe::Outras_ICMS, 6000.0}}));
    QString rotulo, dica, nota;
    bool viuLancamento = false;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
            viuLancamento = true;
            nota = qobject_cast<QLineEdit *>(j->controle(cpe::Nota))->text();
            rotulo = j->LbelConfereTotaisRCPE()->text();
            dica = j->LbelConfereTotaisRCPE()->toolTip();
            j->reject();
        });
        lista->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(lista, windowtest::waitLimitMs()));
        platform::ui::DbGrid *grade = lista->DBGrid1();
        const QRect celula = grade->visualRect(grade->model()->index(0, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        lista->reject();
    });
    acao(comando)->trigger();
    ASSERT_TRUE(viuLancamento) << textosEscrita().toStdString() << " / " << semResposta().toStdString();
    EXPECT_EQ(nota, QStringLiteral("000501"));
    EXPECT_EQ(rotulo, QStringLiteral("Totais RCPE não conferem!"));
    EXPECT_EQ(dica, QStringLiteral("Total RCPE: 0,00     Vlr. Contábil: 6000,00"));
}

TEST_F(ProgramaEscritaTest, SaidaAbertaDaListaApareceComAConferenciaDoRcpe)
{
    notaAbertaDaListaSemItens(u"Lanamentos2Click", "SAID0007.DB", "5102");
}

TEST_F(ProgramaEscritaTest, EntradaAbertaDaListaApareceComAConferenciaDoRcpe)
{
    notaAbertaDaListaSemItens(u"Lanamentos1Click", "ENTR0007.DB", "1102");
}

// "Livro Reg. de Saídas --> Vendas a Consumidor Final" com os cadastros do escritório:
// o botão de pesquisa de modelo de NF traz a espécie e a série (D-1 para o modelo 02),
// o F2 na CFOP abre a pesquisa de CFOP e o F2 no "CCA (F2)" a de CCA; as escolhas vão
// para a nota gravada. O menu da janela tem a pesquisa (F2) e o fechamento (Esc).
TEST_F(ProgramaEscritaTest, VendaAConsumidorComAsPesquisasDosDadosFixos)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    platform::db::Table &modelos = dados->dm1().TbNFMod();
    ASSERT_TRUE(modelos.isActive());
    for (const auto &[especie, modelo] : {std::pair{"NFC", "02"}, std::pair{"NFVC", "02"}}) {
        if (modelos.locate(cpe::Especie_SemAcento, {QString::fromLatin1(especie)}).valueOr(false))
            continue;
        ASSERT_TRUE(modelos.append().ok());
        modelos.field(cpe::Especie_SemAcento).setAsString(QString::fromLatin1(especie));
        modelos.field(cpe::Modelo).setAsString(QString::fromLatin1(modelo));
        ASSERT_TRUE(modelos.post().ok()) << modelos.lastError().text().toStdString();
    }

    bool viu = false;
    QString serieDoModelo, cfopEscolhida, tituloCca;
    QStringList menu;
    whenModalShows<fiscal::janelas::TFrmNFConsumidorFinal>([&](fiscal::janelas::TFrmNFConsumidorFinal *j) {
        viu = true;
        const auto guarda = ativarEFecharAoSair(j);
        // A janela de volta ativa depois de uma pesquisa.
        const auto reativar = [j] {
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
        };
        // O CCA 0100 no cadastro que o comando abriu.
        platform::db::Table &hcca = dados->dm2().HCCA;
        ASSERT_TRUE(hcca.isActive());
        ASSERT_NO_FATAL_FAILURE(gravarLinha(hcca.tableName(), {{cpe::CCA, QStringLiteral("0100")}}, hcca.databaseName()));
        ASSERT_TRUE(hcca.refresh().ok());
        platform::db::Table &saidas = dados->dm2().Saidas;
        const auto foco = [] {
            QApplication::processEvents();
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        const auto tab = [] {
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        };
        for (QAction *a : j->actions())
            menu << a->text() + u'=' + a->shortcut().toString();
        // Os botões de pesquisa ao lado da espécie e da CFOP.
        auto *botaoModelo = j->findChild<QToolButton *>(QStringLiteral("SpeedButton") + cpe::Especie);
        auto *botaoCfop = j->findChild<QToolButton *>(QStringLiteral("SpeedButton") + cpe::CFOP);

        // O modelo de NF pelo botão ao lado da espécie.
        ASSERT_NE(botaoModelo, nullptr);
        whenModalShows<fiscal::janelas::TPesquisaIncremental>([&](fiscal::janelas::TPesquisaIncremental *p) {
            EXPECT_TRUE(modelos.locate(cpe::Especie_SemAcento, {QStringLiteral("NFVC")}).valueOr(false));
            p->BitBtnOk()->click();
        });
        botaoModelo->click();
        reativar();
        serieDoModelo = saidas.field(cpe::Especie).asString() + u'/' + saidas.field(cpe::Serie).asString();
        ASSERT_EQ(foco(), QString(cpe::Especie));
        tab();  // espécie
        tab();  // série
        tab();  // UF
        ASSERT_EQ(foco(), QString(cpe::CFOP));

        // F2 na CFOP: a pesquisa de CFOP.
        ASSERT_NE(botaoCfop, nullptr);
        whenModalShows<fiscal::janelas::TPesquisaCFOP>([&](fiscal::janelas::TPesquisaCFOP *p) {
            QTest::keyClicks(p->EdtCFOP(), QStringLiteral("5405"));
            p->BttnPesquisarClick();
            p->BttnOkClick();
        });
        QTest::keyClick(j->controle(cpe::CFOP), Qt::Key_F2);
        reativar();
        cfopEscolhida = estado.CFOPPesquisado;
        tab();  // a CFOP conferida; o foco vai ao CCA
        ASSERT_EQ(foco(), QString(cpe::CODCONTA));

        // F2 no "CCA (F2)": a pesquisa de CCA.
        whenModalShows<fiscal::janelas::TPesquisaIncremental>([&](fiscal::janelas::TPesquisaIncremental *p) {
            tituloCca = p->windowTitle();
            EXPECT_TRUE(hcca.locate(cpe::CCA, {QStringLiteral("0100")}).valueOr(false));
            p->BitBtnOk()->click();
        });
        QTest::keyClick(j->controle(cpe::CODCONTA), Qt::Key_F2);
        reativar();

        // A nota: dia, número e valor; "&Lançamento" grava.
        for (const auto &[campo, texto] : {std::pair{cpe::Dia_Mes, "1503"}, std::pair{cpe::Nota, "501"},
                                           std::pair{cpe::Valor_Contabil, "100"}}) {
            QWidget *e = j->controle(QString(campo));
            e->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(e, QString::fromLatin1(texto));
            QTest::keyClick(e, Qt::Key_Tab);
        }
        usuario.press(Button::Yes);
        j->BttnLancamento()->click();
        QTest::keyClick(j->controle(cpe::CGCCPF), Qt::Key_Escape);
        EXPECT_FALSE(j->isVisible());
        if (j->isVisible())
            j->reject();
    });
    acao(u"LivroRegdeSadasVendasaConsumidorFinal1Click")->trigger();
    ASSERT_TRUE(viu) << textosEscrita().toStdString();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Pesquisa de campo=F2"),
                                 QStringLiteral("Cancelar Alterações e Fechar Janela=Esc")}));
    EXPECT_EQ(serieDoModelo, QStringLiteral("NFVC/D-1"));
    EXPECT_FALSE(tituloCca.isEmpty());
    ASSERT_FALSE(cfopEscolhida.isEmpty());
    EXPECT_EQ(QString(cfopEscolhida).remove(u'.'), QStringLiteral("5405"));

    // A nota gravada leva as escolhas das pesquisas.
    platform::db::Table gravadas(&sessao);
    gravadas.setDatabaseName(dados->pastas().exercicio);
    gravadas.setTableName(QStringLiteral("SAID0007.DB"));
    ASSERT_TRUE(gravadas.open().ok());
    ASSERT_EQ(gravadas.recordCount(), 1) << textosEscrita().toStdString();
    EXPECT_EQ(gravadas.field(cpe::Nota).asString(), QStringLiteral("000501"));
    EXPECT_EQ(gravadas.field(cpe::Especie).asString(), QStringLiteral("NFVC"));
    EXPECT_EQ(gravadas.field(cpe::CFOP).asString(), cfopEscolhida);
    EXPECT_EQ(gravadas.field(cpe::CODCONTA).asString(), QStringLiteral("0100"));
}

// A saída 000601 do cliente 73.295.416/0001-58, aberta da lista do livro com outro
// cliente atual no cadastro (o último digitado): "Ctas. Receber" abre nos títulos do
// cliente da nota, e o título fica gravado com o CNPJ dele.
TEST_F(ProgramaEscritaTest, ContasAReceberDaSaidaAbertaDaListaSaoDoClienteDaNota)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    const QString cliente = QStringLiteral("73.295.416/0001-58");
    const QString outro = QStringLiteral("11.222.333/0001-81");
    platform::db::Table &participantes = dados->dm1().Fornecedores();
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(participantes.databaseName());
        t.setTableName(participantes.tableName());
        ASSERT_TRUE(t.open().ok()) << t.lastError().text().toStdString();
        for (const auto &[cnpj, razao] : {std::pair{outro, "Outro Cliente Ltda"}, std::pair{cliente, "Cliente Da Nota Ltda"}}) {
            ASSERT_TRUE(t.append().ok());
            t.field(QString(cpe::CGC)).setAsString(cnpj);
            t.field(QString(cpe::Razao_Social)).setAsString(QString::fromLatin1(razao));
            t.field(QString(cpe::Estado)).setAsString(QStringLiteral("SP"));
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        }
    }
    const QString ano = estado.ExercicioAtual;
    ASSERT_NO_FATAL_FAILURE(gravarLinha(
        QStringLiteral("SAID0007.DB"),
        {{cpe::Dia_Mes, QStringLiteral("15/03")}, {cpe::Emissao, QStringLiteral("15/03")},
         {cpe::Data, QDate(ano.toInt(), 3, 15)}, {cpe::Especie, QStringLiteral("NF")}, {cpe::Serie, QStringLiteral("01")},
         {cpe::Nota, QStringLiteral("000601")}, {cpe::UF, QStringLiteral("SP")}, {cpe::CFOP, QStringLiteral("5102")},
         {cpe::CGCCPF, cliente}, {cpe::Razao_Social, QStringLiteral("Cliente Da Nota Ltda")},
         {cpe::No_de_Ordem_do_Lancamento, QStringLiteral("1")}, {cpe::Valor_Contabil, 6000.0},
         {cpe::Outras_ICMS, 6000.0}}));

    QString participanteNasContas, cnpjDoTitulo;
    bool viuLancamento = false, viuContas = false;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        auto fecharLista = ativarEFecharAoSair(lista);
        whenModalShows<fiscal::janelas::TLancaSaida>([&](fiscal::janelas::TLancaSaida *j) {
            viuLancamento = true;
            auto fecharNota = ativarEFecharAoSair(j);
            // O último participante digitado noutra nota é o atual do cadastro.
            ASSERT_TRUE(participantes.isActive());
            ASSERT_TRUE(participantes.locate(cpe::CGC, {outro}).valueOr(false));
            // A nota em edição pelo teclado: uma observação digitada.
            QWidget *observacoes = j->controle(cpe::Observacoes);
            observacoes->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([observacoes] { return observacoes->hasFocus(); }));
            QTest::keyClicks(observacoes, QStringLiteral("X"));
            ASSERT_TRUE(dados->dm2().Saidas.isEditing());
            whenModalShows<fiscal::janelas::TFrmContas>([&](fiscal::janelas::TFrmContas *c) {
                viuContas = true;
                auto fecharContas = ativarEFecharAoSair(c);
                participanteNasContas = participantes.field(QString(cpe::CGC)).asString();
                cnpjDoTitulo = dados->dm2().CtasRcbr.field(QString(cpe::CNPJCPF)).asString();
                // O valor do título (Tab o leva ao campo) e Esc: o título pendente é
                // gravado ao fechar.
                c->EdtValor()->setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(QTest::qWaitFor([c] { return c->EdtValor()->hasFocus(); }));
                QTest::keyClicks(c->EdtValor(), QStringLiteral("150,00"));
                QTest::keyClick(c->EdtValor(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                if (c->isVisible())
                    c->reject();
            });
            QPushButton *contas = j->BttnContas();
            ASSERT_NE(contas, nullptr);
            contas->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([contas] { return contas->hasFocus(); }));
            QTest::keyClick(contas, Qt::Key_Space);
            usuario.press(Button::Yes);  // o cancelamento da observação
            j->reject();
        });
        platform::ui::DbGrid *grade = lista->DBGrid1();
        const QRect celula = grade->visualRect(grade->model()->index(0, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        lista->reject();
    });
    acao(u"Lanamentos2Click")->trigger();
    ASSERT_TRUE(viuLancamento) << textosEscrita().toStdString();
    ASSERT_TRUE(viuContas) << textosEscrita().toStdString();
    EXPECT_EQ(participanteNasContas.toStdString(), cliente.toStdString());
    EXPECT_EQ(cnpjDoTitulo.toStdString(), cliente.toStdString());
    // O título gravado é do cliente da nota.
    platform::db::Table &titulos = dados->dm2().CtasRcbr;
    platform::db::Table gravados(&sessao);
    gravados.setDatabaseName(titulos.databaseName());
    gravados.setTableName(titulos.tableName());
    ASSERT_TRUE(gravados.open().ok()) << titulos.tableName().toStdString();
    QStringList cnpjs;
    for (platform::Status s = gravados.first(); s.ok() && !gravados.eof(); s = gravados.next())
        cnpjs << gravados.field(QString(cpe::CNPJCPF)).asString();
    EXPECT_EQ(cnpjs.join(u'|').toStdString(), cliente.toStdString()) << textosEscrita().toStdString();
}

// A composição do valor contábil pela janela do livro, digitada pelo teclado: a
// entrada de um conhecimento (CTRC, modelo 08) não abre a nota que acoberta (só das
// saídas) e a base é o valor; a saída da microempresa com redução de base não pergunta
// a redução e vai toda para "Outras ICMS".
TEST_F(ProgramaEscritaTest, ComposicaoDoValorContabilPorTipoDeNota)
{
    const struct {
        const char16_t *comando;
        const char *arquivo;
        const char *tipoEmpresa;
        bool reducao;
        std::vector<PassoNota> passos;
        const char *serie;
        double base, outras;
    } casos[] = {
        {u"Lanamentos1Click", "ENTR0007.DB", "1", false,
         {{cpe::Dia_Mes, "1503"}, {cpe::Emissao, "1503"}, {cpe::Especie, "CTRC"}, {},  // o modelo
          {cpe::Nota, "77"},
          {nullptr, nullptr, true},  // o CNPJ em branco, confirmado
          {cpe::UF, "SP"}, {cpe::CFOP, "1352"}, {},  // o CCA
          {},  // as observações
          {},  // "Lança como"
          {cpe::Valor_Contabil, "300"}},
         "08", 300, 0},
        {u"Lanamentos2Click", "SAID0007.DB", "2", true,
         {{cpe::Dia_Mes, "1503"}, {cpe::Especie, "NF"}, {},  // o modelo
          {},  // a subsérie
          {cpe::Nota, "78"}, {},  // a faixa
          {cpe::UF, "SP"}, {cpe::CFOP, "5102"}, {},  // o CCA
          {},  // as observações
          {},  // o participante
          {},  // "Lança como"
          {cpe::Valor_Contabil, "1000"}},
         "01", 0, 1000},
    };
    partirEscrita();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_NO_FATAL_FAILURE(cadastrarContribuinte("0007", "Sete Comercio Ltda"));
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        ASSERT_TRUE(empresas.locate(cpe::Codigo, {QStringLiteral("0007")}).valueOr(false));
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(cpe::Tipo_de_empresa).setAsString(QString::fromLatin1(caso.tipoEmpresa));
        empresas.field(cpe::Reducao_de_BC_no_ICMS).setValue(caso.reducao);
        ASSERT_TRUE(empresas.post().ok());
        usuario.clearRequests();
        whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *p) { p->accept(); });
        QStringList dialogos;
        bool viuLancamento = false;
        whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
            const auto fecharLista = ativarEFecharAoSair(lista);
            whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
                viuLancamento = true;
                const auto fecharNota = ativarEFecharAoSair(j);
                whenModalShows<fiscal::janelas::TFrmNFAcbt>([&dialogos](fiscal::janelas::TFrmNFAcbt *d) {
                    dialogos << QStringLiteral("nota que acoberta");
                    d->reject();
                });
                whenModalShows<fiscal::janelas::TReduzBCICMS>([&dialogos](fiscal::janelas::TReduzBCICMS *d) {
                    dialogos << QStringLiteral("redução");
                    d->reject();
                });
                for (const PassoNota &passo : caso.passos) {
                    QApplication::processEvents();
                    QWidget *foco = QApplication::focusWidget();
                    ASSERT_NE(foco, nullptr);
                    if (passo.campo) {
                        ASSERT_EQ(foco, j->controle(QString::fromUtf8(passo.campo)))
                            << passo.campo << " sem o foco: " << foco->objectName().toStdString();
                        QTest::keyClicks(foco, QString::fromUtf8(passo.texto));
                    } else if (passo.sim) {
                        usuario.press(Button::Yes);
                    }
                    QTest::keyClick(foco, Qt::Key_Tab);
                }
                QApplication::processEvents();
                usuario.press(Button::Yes);  // grava a nota
                ASSERT_TRUE(windowtest::pressKey(j, Qt::Key_L));
                usuario.press(Button::Yes);  // a nota nova, vazia, é descartada
                j->reject();
            });
            ASSERT_TRUE(windowtest::pressKey(lista, Qt::Key_L));
            QTest::keyClick(lista, Qt::Key_Escape);
        });
        acao(caso.comando)->trigger();
        ASSERT_TRUE(viuLancamento) << textosEscrita().toStdString();
        EXPECT_EQ(dialogos, QStringList());
        EXPECT_FALSE(textosEscrita().contains(QStringLiteral("Espécie de N.F. não cadastrada."))) << textosEscrita().toStdString();
        platform::db::Table livro(&sessao);
        livro.setDatabaseName(dados->pastas().exercicio);
        livro.setTableName(QString::fromLatin1(caso.arquivo));
        ASSERT_TRUE(livro.open().ok());
        ASSERT_EQ(livro.recordCount(), 1) << textosEscrita().toStdString();
        EXPECT_EQ(livro.field(cpe::Serie).asString(), QString::fromLatin1(caso.serie));
        EXPECT_EQ(livro.field(cpe::Base_de_Calculo_do_ICMS).asFloat(), caso.base);
        EXPECT_EQ(livro.field(cpe::Outras_ICMS).asFloat(), caso.outras);
    }
}

// "Ctas. Receber" da saída e "Ctas. Pagar" da entrada, alcançados pelo teclado (a nota
// a prazo: "Lança como" desmarcado leva o foco ao botão): o título novo recebe, ao
// chegar a cada campo, o número da nota, a data (o dia/mês da saída, a emissão da
// entrada, no exercício) e o CCA.
TEST_F(ProgramaEscritaTest, TituloDaNotaCopiaNumeroDataECca)
{
    const struct {
        const char16_t *comando;
        std::vector<PassoNota> passos;
        const char *data;
    } casos[] = {
        {u"Lanamentos2Click",
         {{cpe::Dia_Mes, "1503"}, {cpe::Especie, "NF"}, {},  // o modelo
          {},  // a subsérie
          {cpe::Nota, "4321"}, {},  // a faixa
          {cpe::UF, "SP"}, {cpe::CFOP, "5102"}, {cpe::CODCONTA, "0100"}, {},  // as observações
          {}},  // o participante
         "15/03/"},
        {u"Lanamentos1Click",
         {{cpe::Dia_Mes, "1503"}, {cpe::Emissao, "1003"}, {cpe::Especie, "NF"}, {},  // o modelo
          {cpe::Nota, "4321"},
          {nullptr, nullptr, true},  // o CNPJ em branco, confirmado
          {cpe::UF, "SP"}, {cpe::CFOP, "1102"}, {cpe::CODCONTA, "0100"}, {}},  // as observações
         "10/03/"},
    };
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    for (const auto &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.comando).toStdString());
        whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *p) { p->accept(); });
        usuario.clearRequests();
        QStringList doTitulo;
        bool viuContas = false;
        whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
            const auto fecharLista = ativarEFecharAoSair(lista);
            whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
                const auto fecharNota = ativarEFecharAoSair(j);
                for (const PassoNota &passo : caso.passos) {
                    QApplication::processEvents();
                    QWidget *foco = QApplication::focusWidget();
                    ASSERT_NE(foco, nullptr);
                    if (passo.campo) {
                        ASSERT_EQ(foco, j->controle(QString::fromUtf8(passo.campo)))
                            << passo.campo << " sem o foco: " << foco->objectName().toStdString();
                        QTest::keyClicks(foco, QString::fromUtf8(passo.texto));
                    } else if (passo.sim) {
                        usuario.press(Button::Yes);
                    }
                    QTest::keyClick(foco, Qt::Key_Tab);
                }
                // "Lança como" desmarcado (a nota a prazo) e deixado: o foco vai ao botão.
                QApplication::processEvents();
                auto *aVista = qobject_cast<QCheckBox *>(QApplication::focusWidget());
                ASSERT_NE(aVista, nullptr);
                if (aVista->isChecked())
                    QTest::keyClick(aVista, Qt::Key_Space);
                QTest::keyClick(aVista, Qt::Key_Tab);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), j->BttnContas());
                whenModalShows<fiscal::janelas::TFrmContas>([&](fiscal::janelas::TFrmContas *c) {
                    viuContas = true;
                    const auto fecharContas = ativarEFecharAoSair(c);
                    // Cada campo alcançado pelo Tab, a partir do número.
                    for (QWidget *alvo : {static_cast<QWidget *>(c->EdtNF()), static_cast<QWidget *>(c->EdtData()),
                                          static_cast<QWidget *>(c->EdtCCA())}) {
                        for (int i = 0; i < 20 && QApplication::focusWidget() != alvo; ++i) {
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                            QApplication::processEvents();
                        }
                        ASSERT_EQ(QApplication::focusWidget(), alvo);
                        doTitulo << qobject_cast<QLineEdit *>(alvo)->text();
                    }
                    usuario.press(Button::Yes);  // o título sem valor é descartado
                    c->reject();
                });
                QTest::keyClick(j->BttnContas(), Qt::Key_Space);
                usuario.press(Button::Yes);  // a nota não gravada é descartada
                j->reject();
            });
            ASSERT_TRUE(windowtest::pressKey(lista, Qt::Key_L));
            lista->reject();
        });
        acao(caso.comando)->trigger();
        ASSERT_TRUE(viuContas) << textosEscrita().toStdString();
        EXPECT_EQ(doTitulo, (QStringList{QStringLiteral("004321"), QString::fromLatin1(caso.data) + estado.ExercicioAtual,
                                         QStringLiteral("0100")}))
            << textosEscrita().toStdString();
    }
}

// Na lista das entradas, o Enter abre a nota atual, como o duplo clique.
TEST_F(ProgramaEscritaTest, EnterNaListaDasEntradasAbreANotaAtual)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    const QString ano = estado.ExercicioAtual;
    ASSERT_NO_FATAL_FAILURE(gravarLinha(
        QStringLiteral("ENTR0007.DB"),
        {{cpe::Dia_Mes, QStringLiteral("15/03")}, {cpe::Emissao, QStringLiteral("15/03")},
         {cpe::Data, QDate(ano.toInt(), 3, 15)}, {cpe::Especie, QStringLiteral("NF")}, {cpe::Serie, QStringLiteral("01")},
         {cpe::Nota, QStringLiteral("000502")}, {cpe::UF, QStringLiteral("SP")}, {cpe::CFOP, QStringLiteral("1102")},
         {cpe::No_de_Ordem_do_Lancamento, QStringLiteral("1")}, {cpe::Valor_Contabil, 100.0},
         {cpe::Outras_ICMS, 100.0}}));
    QString nota;
    whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
        whenModalShows<fiscal::janelas::TLancaLivro>([&](fiscal::janelas::TLancaLivro *j) {
            nota = qobject_cast<QLineEdit *>(j->controle(cpe::Nota))->text();
            j->reject();
        });
        lista->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(lista, windowtest::waitLimitMs()));
        // O Tab leva à grade das notas.
        for (int i = 0; i < 12 && !lista->DBGrid1()->hasFocus() && QApplication::focusWidget(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(lista->DBGrid1()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lista->reject();
    });
    acao(u"Lanamentos1Click")->trigger();
    EXPECT_EQ(nota, QStringLiteral("000502")) << textosEscrita().toStdString() << " / " << semResposta().toStdString();
}

// O arquivo das entradas da empresa preso por outro programa (uma transação exclusiva
// aberta noutra conexão): o livro não abre e a abertura diz, numa mensagem só depois da
// caixa da estrutura, a pasta como o escritório a conhece, a tabela, o índice, o filtro e
// o texto do erro; tanto com o arquivo vazio quanto com uma nota nele.
TEST_F(ProgramaEscritaTest, EntradasPresasPorOutroProgramaDaoODiagnosticoDaAbertura)
{
    partirEscrita();
    ASSERT_NO_FATAL_FAILURE(empresaComTabelas());
    const QString ano = estado.ExercicioAtual;
    const QString diagnostico = QStringLiteral("Alias: ") + estado.PastaExercicio
                                + QStringLiteral("\rTabela: Entr0007.DB\rÍndice: DATA INDEX\rFiltro: \r\r"
                                                 "Mensagem para suporte: \rTabela bloqueada por outro usuário.");
    EXPECT_TRUE(estado.PastaExercicio.startsWith(u"C:\\")) << estado.PastaExercicio.toStdString();
    for (const bool comNota : {false, true}) {
        SCOPED_TRACE(comNota ? "com uma nota" : "vazio");
        if (comNota)
            ASSERT_NO_FATAL_FAILURE(gravarLinha(
                QStringLiteral("ENTR0007.DB"),
                {{cpe::Dia_Mes, QStringLiteral("15/03")}, {cpe::Data, QDate(ano.toInt(), 3, 15)},
                 {cpe::Especie, QStringLiteral("NF")}, {cpe::Nota, QStringLiteral("000502")},
                 {cpe::CFOP, QStringLiteral("1102")}, {cpe::Valor_Contabil, 100.0}}));
        dados->dm2().Entradas.close();
        const QString arquivo = platform::db::tablePath(dados->pastas().exercicio, QStringLiteral("ENTR0007.DB"));
        sqlite3 *outro = nullptr;
        ASSERT_EQ(sqlite3_open(arquivo.toUtf8().constData(), &outro), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(outro, "BEGIN EXCLUSIVE; SELECT 1;", nullptr, nullptr, nullptr), SQLITE_OK);
        usuario.clearRequests();
        whenModalShows<fiscal::janelas::TPesquisaEmpresa>([](fiscal::janelas::TPesquisaEmpresa *p) { p->accept(); });
        bool abriu = false;
        whenModalShows<fiscal::janelas::TLivros>([&](fiscal::janelas::TLivros *lista) {
            abriu = true;
            lista->reject();
        });
        acao(u"Lanamentos1Click")->trigger();
        sqlite3_exec(outro, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(outro);
        EXPECT_FALSE(abriu);
        ASSERT_FALSE(usuario.texts().isEmpty());
        EXPECT_EQ(usuario.texts().last(), diagnostico) << textosEscrita().toStdString();
        EXPECT_EQ(usuario.texts().count(diagnostico), 1) << textosEscrita().toStdString();
        for (const QString &t : usuario.texts())  // nenhuma caixa com o caminho desta máquina
            EXPECT_FALSE(t.contains(dados->pastas().exercicio)) << t.toStdString();
    }
}
