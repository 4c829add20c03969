// A vez de criar as tabelas de uma pasta: outro processo com a vez faz esperar, com o
// aviso na barra de estado, até soltá-la (ou cair); a espera longa demais diz o que
// fazer; no mesmo programa a vez é repartida.
#include "common/tabelas/veznapasta.h"

#include "common/interacao/tests/interacaogravada.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using common::tabelas::VezNaPasta;
using common::testes::InteracaoGravada;

namespace {

QStringList barraDeEstado(const InteracaoGravada &ui)
{
    QStringList textos;
    for (const auto &c : ui.chamadas())
        if (c.pedido == InteracaoGravada::Pedido::BarraDeEstado)
            textos << c.texto;
    return textos;
}

TEST(VezNaPastaTest, OutroProgramaComAVezFazEsperarAteSoltarOuCair)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pasta = dir.filePath(QStringLiteral("Dados"));
    for (const bool cai : {false, true}) {
        SCOPED_TRACE(cai ? "o outro programa cai" : "o outro programa termina");
        int pronto[2], soltar[2];
        ASSERT_EQ(::pipe(pronto), 0);
        ASSERT_EQ(::pipe(soltar), 0);
        const pid_t outro = ::fork();
        if (outro == 0) {
            InteracaoGravada ui;
            auto vez = VezNaPasta::esperar(pasta, ui);
            if (!vez)
                ::_exit(1);
            (void)!::write(pronto[1], "p", 1);
            char c = 0;
            (void)!::read(soltar[0], &c, 1);
            if (cai)
                ::_exit(0);  // sem soltar: o sistema solta a trava
            vez->reset();
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(pronto[0], &c, 1), 1);

        // Com a vez do outro, a espera curta se esgota com o que fazer.
        InteracaoGravada ui;
        const auto esgotada = VezNaPasta::esperar(pasta, ui, 100);
        ASSERT_FALSE(esgotada);
        EXPECT_EQ(esgotada.error().message, VezNaPasta::MensagemEsperaEsgotada(QFileInfo(pasta).canonicalFilePath()));
        EXPECT_EQ(barraDeEstado(ui),
                  QStringList({QStringLiteral("Aguardando outro programa terminar a criação das tabelas..."), QString()}));

        // Solta (ou cai) enquanto este espera: este fica com a vez.
        ASSERT_EQ(::write(soltar[1], "s", 1), 1);
        const auto vez = VezNaPasta::esperar(pasta, ui, 10000);
        ASSERT_TRUE(vez) << vez.error().message.toStdString();
        // No mesmo programa, pedir de novo (por outro caminho) não espera.
        const auto deNovo = VezNaPasta::esperar(pasta + QStringLiteral("/../Dados"), ui, 100);
        ASSERT_TRUE(deNovo);
        EXPECT_EQ(vez->get(), deNovo->get());
        int estado = 0;
        ASSERT_EQ(::waitpid(outro, &estado, 0), outro);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        for (int fd : {pronto[0], pronto[1], soltar[0], soltar[1]})
            ::close(fd);
    }
}

} // namespace
