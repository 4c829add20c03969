// O programa da folha montado numa raiz vazia, para os testes que abrem as janelas
// pelos itens do menu: a aplicação, a raiz temporária, as pastas e o programa com a
// janela principal mostrada (a pergunta da partida respondida "Não").
#pragma once

#include "folha/integracao/programafolha.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/janelas/dpprinc.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <memory>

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

    QTemporaryDir raiz;
    platform::db::Session sessao;
    shell::PastasWindows pastas;
    std::unique_ptr<integracao::ProgramaFolha> programa;
};

} // namespace folha::testes
