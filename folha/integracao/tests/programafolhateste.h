// O programa da folha montado numa raiz vazia, para os testes que abrem as janelas
// pelos itens do menu: a aplicação, a raiz temporária, as pastas e o programa com a
// janela principal mostrada (a pergunta da partida respondida "Não"). A raiz que a
// primeira partida de cada data deixa é feita uma vez por processo e copiada para
// cada teste que monta o programa numa raiz ainda vazia; os testes da primeira
// partida a refazem.
#pragma once

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/integracao/programafolha.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/janelas/dpprinc.h"
#include "folha/shell/menufolha.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/settings/tests/raizmodelo.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/windowtestguard.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace folha::testes {

class ProgramaFolhaTeste : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char nome[] = "teste";
            static char *argv[] = {nome, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override { montar(QDate(2010, 6, 1)); }
    void TearDown() override
    {
        programa.reset();
        platform::settings::Paths::setRoot({});
    }

    /// Monta o programa como se hoje fosse `hoje`, às nove da manhã. Numa raiz ainda
    /// vazia, com `partidaDoModelo`, ela recebe antes a cópia do que a primeira partida
    /// do mesmo dia deixa, e a partida é a de uma raiz já usada.
    void montar(const QDate &hoje)
    {
        ASSERT_TRUE(raiz.isValid());
        if (partidaDoModelo && platform::settings::testes::soPastasVazias(raiz.path()))
            ASSERT_NO_FATAL_FAILURE(copiarPrimeiraPartida(hoje));
        qputenv("VORN_ROOT", raiz.path().toUtf8());
        platform::settings::Paths::setRoot({});
        ASSERT_TRUE(platform::settings::Paths::ensureLayout().ok());
        pastas = shell::RegistrarAliases(sessao);
        auto montado = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime(hoje, QTime(9, 0)));
        ASSERT_TRUE(montado.ok()) << montado.error().text().toStdString();
        programa = std::move(*montado);
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::No);
        programa->principal().show();
        programa->principal().FormShow({});
    }

    /// Grava no cadastro a empresa `codigo` com a razão social e os outros campos
    /// dados (campo, texto).
    void cadastrarEmpresa(const QString &codigo, const QString &razaoSocial,
                          const std::vector<std::pair<QString, QString>> &outros = {})
    {
        platform::db::Table &empresas = programa->dm1().Empresas;
        ASSERT_TRUE(empresas.append().ok());
        empresas.field(folha::campos::Codigo).setAsString(codigo);
        empresas.field(folha::campos::Razao_Social).setAsString(razaoSocial);
        for (const auto &[campo, texto] : outros)
            empresas.field(campo).setAsString(texto);
        ASSERT_TRUE(empresas.post().ok()) << empresas.lastError().text().toStdString();
    }

    /// Grava a empresa, cria as suas tabelas e aponta para ela os dados da empresa.
    void cadastrarEmpresaComTabelas(const QString &codigo, const QString &razaoSocial,
                                    const std::vector<std::pair<QString, QString>> &outros = {})
    {
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(codigo, razaoSocial, outros));
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(codigo).ok());
        ASSERT_TRUE(programa->dm2().ApontarEmpresa(codigo).ok());
    }

    /// Grava no cadastro de funcionários (aberto quando fechado) o funcionário `codigo`
    /// da empresa, com o nome, a situação e a admissão; `outros` preenche o resto.
    void cadastrarFuncionario(const QString &empresa, const QString &codigo, const QString &nome,
                              const QString &situacao, const QDate &admissao,
                              const std::function<void(platform::db::Table &)> &outros = {})
    {
        platform::db::Table &func = programa->dm2().Func;
        if (!func.isActive())
            ASSERT_TRUE(func.open().ok());
        ASSERT_TRUE(func.append().ok());
        func.field(folha::campos::Codigo_da_empresa).setAsString(empresa);
        func.field(folha::campos::Codigo_do_funcionario).setAsString(codigo);
        func.field(folha::campos::Nome).setAsString(nome);
        func.field(folha::campos::Situacao).setAsString(situacao);
        func.field(folha::campos::Data_de_admissao).setValue(admissao);
        if (outros)
            outros(func);
        ASSERT_TRUE(func.post().ok()) << func.lastError().text().toStdString();
    }

    /// Os destinos do menu que são janelas registradas (as classes "T..."), um por janela:
    /// o que as varreduras das janelas dos menus percorrem. As ações da casca (sair,
    /// outros programas, o prompt, a ajuda no navegador) ficam de fora.
    std::set<QString> destinosDeJanelasDoMenu() const
    {
        std::set<QString> destinos;
        for (const shell::ItemMenuFolha &item : shell::MenuFolha::padrao().itens()) {
            const QString &destino = item.comando.destino;
            if (destino.startsWith(u'T') && programa->principal().destinoRegistrado(destino))
                destinos.insert(destino);
        }
        return destinos;
    }
    /// Dispara o item e devolve o nome e o título da primeira janela modal que não é
    /// um seletor (de empresa ou de empregado, confirmados); ela passa por `aoAbrir`
    /// (quando dado) e é fechada.
    QString janelaDoComando(const char16_t *comando, std::function<void(QDialog *)> aoAbrir = {})
    {
        QString vista;
        esperarModal([&vista, aoAbrir](QDialog *janela) {
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
                janela->accept();
                return false;
            }
            if (!janela->isVisible())
                return false;
            vista = janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className())
                                                   : janela->objectName();
            vista += u'|' + janela->windowTitle();
            if (aoAbrir)
                aoAbrir(janela);
            janela->reject();
            return true;
        });
        QAction *acao = programa->principal().acaoDoComando(comando);
        EXPECT_NE(acao, nullptr) << QString::fromUtf16(comando).toStdString();
        if (acao)
            acao->trigger();
        return vista;
    }

    /// A cada 10 ms (até o fim do teste, ou passado o limite de espera da guarda dos
    /// testes de janelas), passa a janela modal ativa, quando há uma, a `aoVer`, até
    /// que ela diga que terminou (true). Arma-se antes do comando que abre a janela, já
    /// que o comando só volta quando ela fecha.
    static void esperarModal(std::function<bool(QDialog *)> aoVer)
    {
        windowtest::poll(
            [aoVer = std::move(aoVer)] {
                auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return janela && aoVer(janela);
            },
            windowtest::waitLimitMs());
    }

    /// Copia para a raiz deste teste a raiz que a primeira partida em `hoje` deixa (o
    /// programa montado, a janela mostrada e fechado), feita na primeira vez que um
    /// teste a pede.
    void copiarPrimeiraPartida(const QDate &hoje);

    /// Se a montagem numa raiz vazia começa da cópia da primeira partida (feita uma vez
    /// pelo processo) em vez de refazê-la: os testes da própria primeira partida desligam.
    bool partidaDoModelo = true;

    QTemporaryDir raiz;
    platform::db::Session sessao;
    shell::PastasWindows pastas;
    std::unique_ptr<integracao::ProgramaFolha> programa;
};

/// A primeira partida de verdade, numa raiz sua, que o modelo copia.
class PrimeiraPartida : public ProgramaFolhaTeste {
public:
    PrimeiraPartida() { partidaDoModelo = false; }
    using ProgramaFolhaTeste::montar;
    using ProgramaFolhaTeste::raiz;
    using ProgramaFolhaTeste::TearDown;
    void TestBody() override {}
};

inline void ProgramaFolhaTeste::copiarPrimeiraPartida(const QDate &hoje)
{
    namespace t = platform::settings::testes;
    static std::map<QDate, std::unique_ptr<QTemporaryDir>> modelos;
    auto &modelo = modelos[hoje];
    if (!modelo) {
        modelo = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(modelo->isValid());
        QString pasta;
        {
            // O programa montado e fechado, e a sessão destruída, antes da cópia.
            PrimeiraPartida partida;
            partida.raiz.setAutoRemove(false);
            pasta = partida.raiz.path();
            partida.montar(hoje);
            partida.TearDown();
        }
        const bool copiado = !HasFatalFailure() && t::copiarPasta(pasta, modelo->path());
        QDir(pasta).removeRecursively();
        ASSERT_TRUE(copiado) << "a primeira partida do modelo falhou";
    }
    ASSERT_FALSE(t::soPastasVazias(modelo->path())) << "a primeira partida do modelo falhou";
    ASSERT_TRUE(t::copiarPasta(modelo->path(), raiz.path()));
}

} // namespace folha::testes
