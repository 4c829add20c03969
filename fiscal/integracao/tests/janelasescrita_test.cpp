// As janelas da escrituração no programa montado: o cadastro de fornecedores e
// clientes pelo menu sem nenhuma empresa cadastrada; e, com uma empresa, a janela de
// lançamento das saídas aberta da lista do livro com as pesquisas de CCA e de
// modelos, o cadastro de participantes e os botões das contas a receber e do livro
// caixa (janelas de outra área, avisadas enquanto não existem).
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/janelas/livros.h"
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
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "programafiscalteste.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace cpe = fiscal::campos;
using platform::ui::Button;

class ProgramaEscritaTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void partirEscrita()
    {
        montar();
        dados->aplicarMascaraCfop(estado.MascaraCfop);
        mostrar();
    }

    QString textosEscrita() const { return usuario.texts().join(QLatin1Char('|')); }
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
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.isActive());
    ASSERT_TRUE(empresas.append().ok());
    empresas.field(cpe::Codigo).setAsString(QStringLiteral("0007"));
    empresas.field(cpe::Razao_Social).setAsString(QStringLiteral("Sete Comercio Ltda"));
    empresas.field(cpe::Contribuinte_do_ICMS).setValue(true);
    empresas.field(cpe::UF).setAsString(QStringLiteral("SP"));
    ASSERT_TRUE(empresas.post().ok());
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
        whenModalShows<fiscal::janelas::TLancaSaida>([&](fiscal::janelas::TLancaSaida *j) {
            viuLancamento = true;
            // A data e a espécie já digitadas, para que os campos possam ser deixados.
            platform::db::Table &saidas = dados->dm2().Saidas;
            saidas.field(cpe::Dia_Mes).setAsString(QStringLiteral("15/03"));
            saidas.field(cpe::Especie).setAsString(QStringLiteral("NF"));
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j));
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
            EXPECT_TRUE(QTest::qWaitForWindowActive(j));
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
    ASSERT_TRUE(empresas.isActive());
    for (const char *codigo : {"0007", "0008"}) {
        ASSERT_TRUE(empresas.append().ok());
        empresas.field(cpe::Codigo).setAsString(QString::fromLatin1(codigo));
        empresas.field(cpe::Razao_Social).setAsString(QStringLiteral("Empresa ") + QString::fromLatin1(codigo));
        empresas.field(cpe::Contribuinte_do_ICMS).setValue(true);
        empresas.field(cpe::UF).setAsString(QStringLiteral("SP"));
        ASSERT_TRUE(empresas.post().ok());
    }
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
