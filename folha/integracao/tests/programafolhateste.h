// O programa da folha montado numa raiz vazia, para os testes que abrem as janelas
// pelos itens do menu: a aplicação, a raiz temporária, as pastas e o programa com a
// janela principal mostrada (a pergunta da partida respondida "Não").
#pragma once

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/integracao/programafolha.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/janelas/dpprinc.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

    /// Monta o programa como se hoje fosse `hoje`, às nove da manhã.
    void montar(const QDate &hoje)
    {
        ASSERT_TRUE(raiz.isValid());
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

    /// A cada 10 ms (por até 30 s), passa a janela modal ativa, quando há uma, a
    /// `aoVer`, até que ela diga que terminou (true). Arma-se antes do comando que
    /// abre a janela, já que o comando só volta quando ela fecha.
    static void esperarModal(std::function<bool(QDialog *)> aoVer)
    {
        auto tentativas = std::make_shared<int>(0);
        auto espera = std::make_shared<std::function<void()>>();
        *espera = [aoVer = std::move(aoVer), tentativas, espera] {
            auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (janela && aoVer(janela)) {
                *espera = nullptr;
                return;
            }
            if (++*tentativas < 3000) {
                auto outra = *espera;
                QTimer::singleShot(10, [outra] { outra(); });
            }
        };
        QTimer::singleShot(0, [e = *espera] { e(); });
    }

    QTemporaryDir raiz;
    platform::db::Session sessao;
    shell::PastasWindows pastas;
    std::unique_ptr<integracao::ProgramaFolha> programa;
};

} // namespace folha::testes
