// A importação Sintegra parada entre a confirmação de um livro e a do seguinte, numa
// pasta que outra estação usa: a saída que a outra estação lança depois da parada,
// com os livros abertos desde antes, fica; a importação fica inteira em todos os
// livros ou em nenhum, os índices batem e o aviso diz qual das duas.
#include "fiscal/ecf/importacaosintegra.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/tests/stoppedwrite.h"
#include "platform/db/transactiongroup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace fiscal::ecf;
using namespace platform::db::fixtures;

const char *const kLivros[][2] = {{"ENTR.DB", "ENTR0001.DB"}, {"SAID.DB", "SAID0001.DB"},
                                  {"ECFM.DB", "ECFM0001.DB"}, {"ECFA.DB", "ECFA0001.DB"},
                                  {"FORNECED.DB", "FORNECED.DB"}, {"NFMOD.DB", "NFMOD.DB"}};

constexpr int kEntradasParada = 12, kSaidasParada = 20;

/// Um arquivo com entradas de participantes novos e saídas aos mesmos participantes.
QByteArray arquivoPequeno()
{
    const QByteArray modelo = "5012345678000190110042490114  20100305SP011  0001231102T0000000100000000000010000000"
                              "00000018000000000000000000000000000001800N";
    QByteArray texto;
    for (int i = 0; i < kEntradasParada + kSaidasParada; ++i) {
        QByteArray linha = modelo;
        linha.replace(2, 14, QByteArray::number(10000000000000LL + i % kEntradasParada));
        linha.replace(45, 6, QByteArray::number(100000 + i));
        linha.replace(51, 4, i < kEntradasParada ? "1102" : "5102");
        texto += linha + "\r\n";
    }
    return texto;
}

class ImportacaoParadaTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        ASSERT_TRUE(m_avisos.isValid());
        for (const auto &l : kLivros) {
            const auto *d = fiscal::tabelas::CarregarEstrutura(l[0]);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(platform::db::TableFile(m_pasta.path(), QString::fromLatin1(l[1]))
                            .create(fiscal::tabelas::DefinicaoTabela(*d)));
        }
        m_anterior = platform::db::setInterruptedWriteNotice([this](const QString &t) { m_avisosAqui << t; });
    }
    void TearDown() override { platform::db::setInterruptedWriteNotice(m_anterior); }

    /// Os livros abertos numa sessão própria, como a janela de importação os abre.
    std::vector<std::unique_ptr<platform::db::Table>> abrir(platform::db::Session &sessao)
    {
        std::vector<std::unique_ptr<platform::db::Table>> tabelas;
        for (const auto &l : kLivros) {
            auto t = std::make_unique<platform::db::Table>(&sessao);
            t->setDatabaseName(m_pasta.path());
            t->setTableName(QString::fromLatin1(l[1]));
            if (!t->open())
                return {};
            tabelas.push_back(std::move(t));
        }
        return tabelas;
    }

    /// Os valores de `campo` de um livro, lidos como numa nova partida.
    QStringList valores(const char *arquivo, const char *campo)
    {
        platform::db::Session nova;
        platform::db::Table t(&nova);
        t.setDatabaseName(m_pasta.path());
        t.setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t.open().ok());
        QStringList r;
        EXPECT_TRUE(t.first().ok());
        while (!t.eof()) {
            r << t.field(QString::fromLatin1(campo)).asString();
            EXPECT_TRUE(t.next().ok());
        }
        return r;
    }

    /// Os avisos dos processos filhos, depois os deste.
    QStringList avisos() { return readNotices(m_avisos.path() + QStringLiteral("/avisos")) + m_avisosAqui; }

    QTemporaryDir m_pasta, m_avisos;
    QStringList m_avisosAqui;
    platform::db::InterruptedWriteNotice m_anterior;
};

TEST_P(ImportacaoParadaTest, ASaidaDaOutraEstacaoFicaEAImportacaoFicaInteiraOuNada)
{
    const int parada = GetParam();
    auto arquivo = LerArquivoSintegra(arquivoPequeno());
    ASSERT_TRUE(arquivo) << arquivo.error().message.toStdString();
    const QString avisosDaOutra = m_avisos.path() + QStringLiteral("/avisos");
    ProcessSignal pronta, lancar;
    // A outra estação: os livros abertos antes da parada.
    const pid_t outra = ::fork();
    if (outra == 0) {
        sendNoticesTo(avisosDaOutra);
        platform::db::Session sessao;
        auto livros = abrir(sessao);
        if (livros.empty())
            ::_exit(3);
        pronta.give();
        if (!lancar.await())
            ::_exit(4);
        platform::db::Table &saidas = *livros[1];
        if (!saidas.append() || !saidas.field(QStringLiteral("Data")).setValue(QDate(2010, 3, 31))
            || !saidas.field(QStringLiteral("Nota")).setValue(QStringLiteral("999999")))
            ::_exit(5);
        ::_exit(saidas.post() ? 0 : 6);
    }
    ASSERT_TRUE(pronta.await());
    // A importação para depois de confirmado o livro `parada`.
    const pid_t importacao = ::fork();
    if (importacao == 0) {
        stopAfterCommit(parada);
        platform::db::Session sessao;
        auto livros = abrir(sessao);
        if (livros.empty())
            ::_exit(3);
        OpcoesSintegra opcoes;
        opcoes.exercicio = 2010;
        const DestinosSintegra destinos{livros[0].get(), livros[1].get(), livros[2].get(),
                                        livros[3].get(), livros[4].get(), livros[5].get()};
        ::_exit(ImportarSintegra(*arquivo, opcoes, destinos) ? 0 : 1);
    }
    const int saida = childExitStatus(importacao);
    // Um livro sem nada a gravar não entra na contagem do fim: a importação terminou.
    ASSERT_TRUE(saida == kStoppedExitCode || saida == 0) << saida;
    lancar.give();
    ASSERT_EQ(childExitStatus(outra), 0);

    // Inteira em todos os livros, ou nada dela em nenhum; a saída da outra estação fica.
    const QStringList entradas = valores("ENTR0001.DB", "Nota"), saidas = valores("SAID0001.DB", "Nota"),
                      participantes = valores("FORNECED.DB", "CGC");
    const bool completa = entradas.size() == kEntradasParada;
    EXPECT_EQ(entradas.size(), completa ? kEntradasParada : 0);
    EXPECT_EQ(saidas.size(), (completa ? kSaidasParada : 0) + 1) << saidas.join(u' ').toStdString();
    EXPECT_EQ(saidas.count(QStringLiteral("999999")), 1);
    EXPECT_EQ(participantes.size(), completa ? kEntradasParada : 0);
    for (const auto &l : kLivros)
        EXPECT_EQ(integrityCheck(m_pasta.path() + u'/' + QString::fromLatin1(l[1])), "ok") << l[1];
    const QStringList ditos = avisos();
    if (saida == 0) {
        EXPECT_TRUE(completa);
        EXPECT_TRUE(ditos.isEmpty()) << ditos.join(u'|').toStdString();
        return;
    }
    ASSERT_EQ(ditos.size(), 1) << ditos.join(u'|').toStdString();
    EXPECT_TRUE(ditos[0].contains(completa ? QStringLiteral("está completa")
                                           : QStringLiteral("foi desfeita: nada dela ficou gravado")))
        << ditos[0].toStdString();
}

// Parada depois de cada um dos seis livros.
INSTANTIATE_TEST_SUITE_P(Paradas, ImportacaoParadaTest, testing::Range(1, 7));

} // namespace
