// O Enter nas pesquisas abertas pelos caminhos do programa, digitando como o usuário
// (o laço de eventos corre entre as teclas). Nas pesquisas que localizam ao digitar
// (seletor de empresa, itens) o Enter na caixa escolhe a linha mostrada, como o "&Ok".
// Nas que têm "&Pesquisar" (município, CFOP) o Enter na caixa pesquisa e a janela
// fica aberta com as linhas achadas e o foco no "&Ok"; escolhe-se depois com um Enter
// no "&Ok" ou na grade, e o cadastro recebe a linha que o usuário via.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/pesquisas/janelas/cadastrocfop.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/pesquisas/janelas/pesquisasql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace fiscal;

namespace {

namespace c = fiscal::campos;

/// Como o cadastro aberto pelo menu chega à pesquisa.
enum class Chegada {
    PeloMenu,          ///< a pesquisa é a primeira janela do comando (o seletor de empresa)
    F2NoMunicipio,     ///< Tab até "Cód. Mun. (F2)" e F2
    AltL,              ///< Alt+L, o "&Localizar" do cadastro
};

struct CasoEnter {
    const char *nome;
    const char16_t *comando;
    Chegada chegada;
    const char *digitado;  ///< na caixa que tem o foco quando a pesquisa abre
    bool escolheNoEnter;   ///< o Enter na caixa escolhe (senão pesquisa e a janela fica)
    /// Depois da pesquisa: as teclas até a linha escolhida, antes do Enter que escolhe.
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> ateALinha;
    /// A linha atual da pesquisa, como ela a entrega (o código ou a descrição).
    std::function<QString(QWidget *pesquisa, integracao::ModulosFiscais &)> linhaDaPesquisa;
    /// O que o cadastro mostra depois que a pesquisa fechou.
    std::function<QString(integracao::ModulosFiscais &)> noCadastro;
    /// O valor esperado no cadastro; nullptr: a linha que a pesquisa mostrava.
    const char *esperado;
};

void PrintTo(const CasoEnter &k, std::ostream *os) { *os << k.nome; }

const CasoEnter kCasos[] = {
    {"SeletorDeEmpresa", u"CadastroDeItensClick", Chegada::PeloMenu, "0002", true, {},
     [](QWidget *, integracao::ModulosFiscais &d) { return d.dm1().Empresas().field(c::Codigo).asString(); },
     [](integracao::ModulosFiscais &d) { return d.dm1().Empresas().field(c::Codigo).asString(); }, "0002"},
    {"PesquisaDeItens", u"CadastroDeItensClick", Chegada::AltL, "par", true, {},
     [](QWidget *, integracao::ModulosFiscais &d) { return d.dm2().Itens.field(c::DscrItem).asString(); },
     [](integracao::ModulosFiscais &d) { return d.dm2().Itens.field(c::DscrItem).asString(); }, "PARAFUSO"},
    // "joao pessoa" acha CORONEL JOAO PESSOA e JOAO PESSOA, nessa ordem; o PgDn vai à
    // segunda e o Enter no "&Ok" (que a pesquisa focou) a escolhe.
    {"PesquisaDeMunicipio", u"EmpresasContribuintes1Click", Chegada::F2NoMunicipio, "joao pessoa", false,
     {{Qt::Key_PageDown, Qt::NoModifier}},
     [](QWidget *p, integracao::ModulosFiscais &) {
         return static_cast<janelas::TPesquisaSql *>(p)->QuPesq().field(QStringLiteral("CoMunicipio")).asString();
     },
     [](integracao::ModulosFiscais &d) { return d.dm1().Empresas().field(c::COD_MUN).asString(); }, "2507507"},
    // Do "&Ok" a grade é a anterior no Tab; a seta desce uma linha e o Enter na grade escolhe.
    {"PesquisaDeCfop", u"MenuCFOPClick", Chegada::AltL, "remessa", false,
     {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Down, Qt::NoModifier}},
     [](QWidget *p, integracao::ModulosFiscais &) {
         return static_cast<janelas::TPesquisaCFOP *>(p)->QuryCFOP().field(c::CFOP).asString();
     },
     [](integracao::ModulosFiscais &d) { return d.dm1().NovoCFOP().field(c::CFOP).asString(); }, nullptr},
};

class EnterPesquisasFiscalTest : public testes::ProgramaFiscalTeste, public testing::WithParamInterface<CasoEnter> {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "PRIMEIRA COMERCIO LTDA"));
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0002", "SEGUNDA COMERCIO LTDA"));
        ASSERT_TRUE(dados->dm1().Empresas().locate(c::Codigo, {QStringLiteral("0001")}).valueOr(false));
        // Os itens que o escritório tem nas duas empresas.
        for (const char *empresa : {"0001", "0002"}) {
            platform::db::Table itens(&sessao);
            itens.setDatabaseName(dados->pastas().exercicio);
            itens.setTableName(QStringLiteral("Item") + QString::fromLatin1(empresa) + QStringLiteral(".DB"));
            ASSERT_TRUE(itens.open().ok()) << empresa;
            for (const char *descricao : {"ARRUELA", "PARAFUSO", "PORCA"}) {
                ASSERT_TRUE(itens.append().ok());
                itens.field(c::CodgItem).setAsString(QString::fromLatin1(descricao).left(5));
                itens.field(c::DscrItem).setAsString(QString::fromLatin1(descricao));
                itens.field(c::Undd).setAsString(QStringLiteral("UN"));
                ASSERT_TRUE(itens.post().ok()) << itens.lastError().text().toStdString();
            }
        }
        usuario.clearRequests();
    }

    static bool tecladoEm(QWidget *janela)
    {
        return windowtest::waitFor(
            [janela] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == janela; },
            "a janela com o teclado");
    }

    /// O que se viu na pesquisa.
    struct Visto {
        bool abriu = false;
        bool aposOEnterNaCaixa = false;  ///< visível depois do Enter na caixa
        qint64 linhas = -1;
        bool focoNoOk = false;
        QString linhaMostrada;  ///< a linha atual quando o usuário escolhe
        QString primeiraLinha;  ///< a linha atual logo depois da pesquisa
        bool fechouNoEnter = false;
    };

    /// Digita, Enter; numa pesquisa com "&Pesquisar", vai à linha e Enter de novo.
    void usarPesquisa(const CasoEnter &k, platform::ui::LookupDialog *pesquisa, Visto &v)
    {
        v.abriu = true;
        QPointer<platform::ui::LookupDialog> viva = pesquisa;
        const auto fecha = qScopeGuard([viva] {
            if (viva && viva->isVisible())
                viva->reject();
        });
        if (!tecladoEm(pesquisa))
            return;
        typeLikeAPerson(QString::fromUtf8(k.digitado));
        if (k.escolheNoEnter)
            v.linhaMostrada = k.linhaDaPesquisa(pesquisa, *dados);
        pressLikeAPerson(Qt::Key_Return);
        v.aposOEnterNaCaixa = viva && viva->isVisible();
        if (k.escolheNoEnter || !v.aposOEnterNaCaixa) {
            v.fechouNoEnter = !viva || !viva->isVisible();
            return;
        }
        v.linhas = pesquisa->hasRecords() ? 1 : 0;
        v.focoNoOk = QApplication::focusWidget() == pesquisa->okButton();
        v.primeiraLinha = k.linhaDaPesquisa(pesquisa, *dados);
        for (const auto &[tecla, mods] : k.ateALinha)
            pressLikeAPerson(tecla, mods);
        v.linhaMostrada = k.linhaDaPesquisa(pesquisa, *dados);
        pressLikeAPerson(Qt::Key_Return);
        v.fechouNoEnter = !viva || !viva->isVisible();
    }
};

TEST_P(EnterPesquisasFiscalTest, EnterNaPesquisaEscolheOuPesquisaComoAJanelaDiz)
{
    const CasoEnter &k = GetParam();
    Visto v;
    QString noCadastro;
    bool viuCadastro = false;
    const auto noRegistro = [&](QDialog *cadastro) {
        viuCadastro = true;
        const auto fecha = ativarEFecharAoSair(cadastro);
        if (!tecladoEm(cadastro))
            return;
        whenModalShows<platform::ui::LookupDialog>(
            [&](platform::ui::LookupDialog *p) { usarPesquisa(k, p, v); });
        if (k.chegada == Chegada::F2NoMunicipio) {
            auto *cad = static_cast<janelas::TCadastraEmpresa *>(cadastro);
            QWidget *municipio = cad->controle(c::COD_MUN);
            ASSERT_NE(municipio, nullptr);
            for (int t = 0; t < 120 && QApplication::focusWidget() != municipio; ++t)
                pressLikeAPerson(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), municipio) << "o Tab chega ao \"Cód. Mun. (F2)\"";
            pressLikeAPerson(Qt::Key_F2);
        } else {
            windowtest::pressKey(cadastro, Qt::Key_L);
        }
        noCadastro = k.noCadastro(*dados);
        // O cadastro fecha sem gravar o que a pesquisa trouxe para a linha.
        platform::db::Table &empresas = dados->dm1().Empresas();
        if (empresas.isEditing())
            (void)empresas.cancel();
    };
    if (k.chegada == Chegada::PeloMenu) {
        whenModalShows<platform::ui::LookupDialog>([&](platform::ui::LookupDialog *p) {
            usarPesquisa(k, p, v);
            whenModalShows([&](QWidget *w) {
                viuCadastro = true;
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            });
        });
    } else {
        naJanela([&](QWidget *w) {
            if (auto *d = qobject_cast<QDialog *>(w))
                noRegistro(d);
        });
    }
    acao(k.comando)->trigger();
    ASSERT_TRUE(v.abriu) << semResposta().toStdString();
    if (k.chegada == Chegada::PeloMenu)
        noCadastro = k.noCadastro(*dados);
    if (k.escolheNoEnter) {
        EXPECT_FALSE(v.aposOEnterNaCaixa) << "o Enter na caixa não escolheu";
    } else {
        ASSERT_TRUE(v.aposOEnterNaCaixa) << "o Enter na caixa fechou a pesquisa em vez de só pesquisar";
        EXPECT_EQ(v.linhas, 1) << "a pesquisa achou linhas";
        EXPECT_TRUE(v.focoNoOk) << "com linhas, o foco vai ao \"&Ok\"";
        EXPECT_NE(v.linhaMostrada, v.primeiraLinha) << "as teclas foram a outra linha";
    }
    EXPECT_TRUE(v.fechouNoEnter);
    EXPECT_TRUE(viuCadastro);
    EXPECT_FALSE(v.linhaMostrada.isEmpty());
    if (k.esperado)
        EXPECT_EQ(v.linhaMostrada, QString::fromUtf8(k.esperado));
    EXPECT_EQ(noCadastro, v.linhaMostrada) << "o cadastro recebe a linha que a pesquisa mostrava";
    EXPECT_EQ(semResposta(), QString());
}

INSTANTIATE_TEST_SUITE_P(Casos, EnterPesquisasFiscalTest, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoEnter> &info) { return std::string(info.param.nome); });

} // namespace
