// O programa fiscal montado numa raiz vazia, para os testes que abrem as janelas
// pelos itens do menu: a sessão, os aliases, a configuração, os módulos de dados e a
// janela principal mostrada (o aviso do orientador respondido "Sim"). A raiz que a
// primeira partida deixa é feita uma vez por processo e copiada para cada teste que
// monta o programa numa raiz ainda vazia; os testes da primeira partida a refazem.
#pragma once

#include "raizdeteste.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/session.h"
#include "platform/settings/registry.h"
#include "platform/settings/tests/raizmodelo.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QDateTime>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

namespace fiscal::testes {

class ProgramaFiscalTeste : public RaizDeTeste {
protected:
    void TearDown() override
    {
        principal.reset();
        dados.reset();
        qunsetenv("VORN_ROOT");
    }

    /// Monta o programa como a partida faz, até as tabelas abertas. Numa raiz ainda
    /// vazia, com `partidaDoModelo`, ela recebe antes a cópia do que a primeira partida
    /// deixa, e a partida é a de uma raiz já usada.
    void montar()
    {
        if (partidaDoModelo && platform::settings::testes::soPastasVazias(raiz.path()))
            ASSERT_NO_FATAL_FAILURE(copiarPrimeiraPartida());
        shell::RegistrarAliases(sessao, aliases);
        estado = shell::EstadoPrincipal::criar(cfg, shell::DiretorioDados(aliases), shell::DiretorioDadosDP(aliases),
                                               QDateTime::currentDateTime());
        dados = std::make_unique<integracao::ModulosFiscais>(sessao, estado, cfg, interacao);
        principal = std::make_unique<janelas::TEFPrinc>(estado, *dados, cfg);
        integracao::RegistrarJanelasFiscais(*principal, *dados);
        interacao.aoMostrarTabela = [this](const QString &texto) {
            tabelasMostradas << texto;
            if (principal)
                principal->mostrarTabelaEmTrabalho(texto);
        };
        interacao.aoAndamento = [this](int posicao, int maximo) {
            if (!principal)
                return;
            principal->mostrarAndamento(posicao, maximo);
            if (maximo >= 0 && principal->ProgressBar1()->isVisible())
                andamentosVisiveis.push_back(posicao);
        };
        dados->abrirNaPartida();
    }
    /// Mostra a janela principal montada.
    void mostrar()
    {
        principal->show();
        usuario.press(platform::ui::Button::Yes);  // o aviso do orientador
        // A confirmação da criação das tabelas do sistema, no primeiro acesso.
        if (cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")) == u"S")
            usuario.press(platform::ui::Button::Yes);
        principal->FormShow({});
    }
    /// Monta o programa e mostra a janela principal.
    void partir()
    {
        montar();
        mostrar();
    }

    /// Copia para a raiz deste teste a raiz que a primeira partida deixa (o programa
    /// partido, a janela mostrada e fechado), feita na primeira vez que um teste a pede.
    void copiarPrimeiraPartida();

    /// Quantas linhas o arquivo do conjunto aberto `t` tem gravadas, lidas de novo do
    /// disco (-1 quando ele não abre).
    int gravadas(const platform::db::Table &t)
    {
        platform::db::Table outra(&sessao);
        outra.setDatabaseName(t.databaseName());
        outra.setTableName(t.tableName());
        return outra.open().ok() ? static_cast<int>(outra.recordCount()) : -1;
    }

    /// A ação do item do menu que dispara `comando`.
    QAction *acao(const char16_t *comando)
    {
        return principal->acao(principal->arvore().porComando(QStringView(comando)));
    }
    /// Os nós da árvore do menu que abrem uma janela registrada (as classes "T..."), um
    /// por janela: o que as varreduras das janelas dos menus percorrem. As ações da casca
    /// (sair, outros programas, o prompt, a ajuda no navegador) ficam de fora.
    std::vector<int> itensDeJanelasDoMenu() const
    {
        const auto &nos = principal->arvore().nos();
        std::set<QString> vistos;
        std::vector<int> itens;
        for (int no = 0; no < static_cast<int>(nos.size()); ++no) {
            const QString &destino = nos[static_cast<size_t>(no)].comando.destino;
            if (destino.startsWith(u'T') && principal->destinoRegistrado(destino) && vistos.insert(destino).second)
                itens.push_back(no);
        }
        return itens;
    }
    /// Os textos das perguntas que nenhum teste previu, separados por '|'.
    QString semResposta() const
    {
        QStringList t;
        for (const auto &r : usuario.unscripted())
            t << r.text;
        return t.join(QLatin1Char('|'));
    }

    /// Parte o programa e cadastra pelo menu a empresa `codigo`, com as suas tabelas do
    /// exercício criadas; ela fica sendo a atual.
    void partirComEmpresa(const char *codigo, const char *razao)
    {
        partir();
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(codigo, razao));
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QString::fromLatin1(codigo)}).valueOr(false));
    }

    /// Cadastra pelo menu a empresa `codigo` e cria as suas tabelas do exercício.
    void cadastrarEmpresaComTabelas(const char *codigo, const char *razao)
    {
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaPeloMenu(codigo, razao));
        auto criadas = dados->criacao().VerificarTabelas(QString::fromLatin1(codigo));
        ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    }

    /// Uma conta do plano gravada pelos testes.
    struct ContaTeste {
        const char *codigo;
        const char *descricao;
        int grau = 5;
        const char *natureza = "D";
    };
    /// Grava as contas no plano de contas da empresa `codigo` no exercício.
    void gravarContas(const char *codigo, std::initializer_list<ContaTeste> contas)
    {
        platform::db::Table plano(&sessao);
        plano.setDatabaseName(dados->pastas().exercicio);
        plano.setTableName(QStringLiteral("Cont") + QString::fromLatin1(codigo) + QStringLiteral(".DB"));
        ASSERT_TRUE(plano.open().ok());
        for (const auto &c : contas) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(campos::CodCta).setAsString(QString::fromLatin1(c.codigo));
            plano.field(campos::DescrCta).setAsString(QString::fromLatin1(c.descricao));
            plano.field(campos::GrauCta).setAsFloat(c.grau);
            plano.field(campos::NatCta).setAsString(QString::fromLatin1(c.natureza));
            ASSERT_TRUE(plano.post().ok()) << plano.lastError().text().toStdString();
        }
    }

    /// Ativa a janela modal aberta por um item do menu e devolve a guarda que a fecha ao
    /// sair do escopo, para que uma falha no meio não deixe a janela aberta.
    [[nodiscard]] static auto ativarEFecharAoSair(QDialog *janela)
    {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        return qScopeGuard([p = QPointer<QDialog>(janela)] {
            if (p && p->isVisible())
                p->done(QDialog::Rejected);
        });
    }

    /// Responde ao seletor de empresas (quando aparece) e roda `acao` na janela seguinte.
    void naJanela(std::function<void(QWidget *)> acao)
    {
        whenModalShows([this, acao](QWidget *w) {
            if (dynamic_cast<janelas::TPesquisaEmpresa *>(w)) {
                naJanela(acao);
                static_cast<QDialog *>(w)->accept();
                return;
            }
            acao(w);
        });
    }

    /// Cadastra a empresa `codigo` pela janela aberta do item do menu.
    void cadastrarEmpresaPeloMenu(const char *codigo, const char *razao)
    {
        bool viuJanela = false;
        whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
            viuJanela = true;
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
            QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
            EXPECT_EQ(dados->dm1().Empresas().state(), platform::db::DatasetState::Insert);
            janela->DBEdit1()->setFocus();
            typeAtPace(janela->DBEdit1(), QString::fromUtf8(codigo));
            QTest::keyClick(janela->DBEdit1(), Qt::Key_Tab);
            QWidget *campo = janela->controle(campos::Razao_Social);
            ASSERT_NE(campo, nullptr);
            campo->setFocus();
            typeAtPace(campo, QString::fromUtf8(razao));
            janela->BitBtn2()->click();
            EXPECT_FALSE(janela->isVisible()) << usuario.texts().join(QLatin1Char('|')).toStdString();
            if (janela->isVisible())
                janela->reject();
        });
        acao(u"EmpresasContribuintes1Click")->trigger();
        ASSERT_TRUE(viuJanela);
    }

    /// Se a montagem numa raiz vazia começa da cópia da primeira partida (feita uma vez
    /// pelo processo) em vez de refazê-la: os testes da própria primeira partida desligam.
    bool partidaDoModelo = true;

    platform::db::Session sessao;
    shell::TabelaAliases aliases;
    platform::settings::RegistryIni cfg{platform::settings::Hive::CurrentUser,
                                        QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    shell::EstadoPrincipal estado;
    common::InteracaoJanelas interacao;
    platform::ui::ScriptedDialogs usuario;
    std::unique_ptr<integracao::ModulosFiscais> dados;
    std::unique_ptr<janelas::TEFPrinc> principal;
    /// Os textos de tabela em trabalho e as posições da barra de andamento visível.
    QStringList tabelasMostradas;
    std::vector<int> andamentosVisiveis;
};

/// O programa partido com a empresa 0007 ("SETE COMERCIO LTDA") cadastrada pelo menu,
/// com as tabelas do exercício, e atual: o ponto de partida das janelas de uma empresa.
class ProgramaFiscalNaEmpresaTeste : public ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "SETE COMERCIO LTDA"));
    }
};

/// A primeira partida de verdade, numa raiz sua, que o modelo copia.
class PrimeiraPartida : public ProgramaFiscalTeste {
public:
    PrimeiraPartida() { partidaDoModelo = false; }
    using ProgramaFiscalTeste::partir;
    using ProgramaFiscalTeste::raiz;
    using ProgramaFiscalTeste::SetUp;
    using ProgramaFiscalTeste::TearDown;
    void TestBody() override {}
};

inline void ProgramaFiscalTeste::copiarPrimeiraPartida()
{
    namespace t = platform::settings::testes;
    static QTemporaryDir modelo;
    static bool feito = false;
    if (!feito) {
        feito = true;
        ASSERT_TRUE(modelo.isValid());
        QString pasta;
        {
            // O programa partido e fechado, e a sessão destruída, antes da cópia.
            PrimeiraPartida partida;
            partida.SetUp();
            ASSERT_FALSE(HasFatalFailure()) << "na raiz do modelo";
            partida.raiz.setAutoRemove(false);
            pasta = partida.raiz.path();
            partida.partir();
            partida.TearDown();
        }
        const bool copiado = !HasFatalFailure() && t::copiarPasta(pasta, modelo.path());
        QDir(pasta).removeRecursively();
        qputenv("VORN_ROOT", raiz.path().toUtf8());
        platform::settings::Paths::setRoot({});
        ASSERT_TRUE(copiado) << "a primeira partida do modelo falhou";
    }
    ASSERT_FALSE(t::soPastasVazias(modelo.path())) << "a primeira partida do modelo falhou";
    ASSERT_TRUE(t::copiarPasta(modelo.path(), raiz.path()));
}

} // namespace fiscal::testes
