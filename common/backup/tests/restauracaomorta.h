// Uma restauração morta no meio da troca dos arquivos e a partida de um programa
// depois dela: a troca corre num processo à parte, que morre (como num kill -9)
// logo depois de uma das renomeações; a partida do programa, depois, tem de deixar
// a pasta de dados toda restaurada ou toda como era.
#pragma once

#include "common/backup/tests/estacaocomtabela.h"
#include "common/backup/trocaarquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace common::backup::testes {

/// A troca `trocas` em `pasta`, num processo morto logo depois da renomeação número
/// `parada`. True quando morreu ali; false quando a troca acabou antes dela.
inline bool TrocaMortaDepoisDa(const std::vector<TrocaPreparada> &trocas, const QString &pasta, int parada)
{
    const pid_t filho = ::fork();
    if (filho == 0) {
        int feitas = 0;
        (void)TrocarArquivos(trocas, pasta, [&](const QString &de, const QString &para) {
            const bool ok = std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
            if (++feitas == parada)
                ::_exit(9);
            return ok;
        });
        ::_exit(0);
    }
    int estado = 0;
    if (filho < 0 || ::waitpid(filho, &estado, 0) != filho)
        return false;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 9;
}

/// Uma pasta de dados com duas tabelas e um arquivo de configuração, e um backup
/// delas pronto para a troca (com uma tabela que a pasta ainda não tem).
class PastaComRestauracao {
public:
    explicit PastaComRestauracao(QString dados) : m_dados(std::move(dados)) {}

    std::vector<TrocaPreparada> preparar()
    {
        const QString preparo = m_dados + QStringLiteral("/.restauracao-teste");
        QDir(preparo).removeRecursively();
        QFile::remove(m_dados + QStringLiteral("/NOVA.DB"));
        QDir().mkpath(preparo);
        for (const QString &t : {QStringLiteral("EMPRESA.DB"), QStringLiteral("LIVRO.DB")}) {
            QFile::remove(m_dados + u'/' + t);
            CriarTabela(m_dados, t);
        }
        escrever(m_dados + QStringLiteral("/PARAM.INI"), "atual");
        escrever(preparo + QStringLiteral("/1"), "empresa restaurada");
        escrever(preparo + QStringLiteral("/2"), "livro restaurado");
        escrever(preparo + QStringLiteral("/3"), "restaurado");
        escrever(preparo + QStringLiteral("/4"), "nova restaurada");
        m_atual.clear();
        for (const QString &n : nomes())
            m_atual[n] = ler(m_dados + u'/' + n);
        return {{preparo + QStringLiteral("/1"), m_dados + QStringLiteral("/EMPRESA.DB")},
                {preparo + QStringLiteral("/2"), m_dados + QStringLiteral("/LIVRO.DB")},
                {preparo + QStringLiteral("/3"), m_dados + QStringLiteral("/PARAM.INI")},
                {preparo + QStringLiteral("/4"), m_dados + QStringLiteral("/NOVA.DB")}};
    }

    /// A pasta como era antes da troca, arquivo por arquivo.
    bool comoEra() const
    {
        if (nomes() != m_atual.keys())
            return false;
        for (auto it = m_atual.cbegin(); it != m_atual.cend(); ++it)
            if (ler(m_dados + u'/' + it.key()) != it.value())
                return false;
        return true;
    }
    /// A pasta toda restaurada.
    bool restaurada() const
    {
        return nomes()
                == QStringList{QStringLiteral("EMPRESA.DB"), QStringLiteral("LIVRO.DB"), QStringLiteral("NOVA.DB"),
                               QStringLiteral("PARAM.INI")}
            && ler(m_dados + QStringLiteral("/EMPRESA.DB")) == "empresa restaurada"
            && ler(m_dados + QStringLiteral("/LIVRO.DB")) == "livro restaurado"
            && ler(m_dados + QStringLiteral("/PARAM.INI")) == "restaurado"
            && ler(m_dados + QStringLiteral("/NOVA.DB")) == "nova restaurada";
    }
    /// Os arquivos da pasta (sem os de travas, que ficam ao lado das tabelas).
    QStringList nomes() const
    {
        QStringList l = QDir(m_dados).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        l.removeIf([](const QString &n) { return n.endsWith(QStringLiteral("-lock")); });
        return l;
    }

private:
    static void escrever(const QString &caminho, const QByteArray &dados)
    {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(dados);
    }
    static QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    QString m_dados;
    QMap<QString, QByteArray> m_atual;
};

/// A restauração morta depois de cada renomeação da troca e, depois de cada uma, a
/// `partida` do programa: concluída só quando a última renomeação já estava feita,
/// desfeita antes dela, com o aviso de uma coisa ou da outra, e nada da troca sobra.
/// Com uma tabela aberta em outra estação a partida não segue (nada é tocado), e a
/// partida seguinte, com a estação fechada, a retoma.
inline void ConferirRestauracaoMortaEmCadaRenomeacao(const QString &dados,
                                                     const std::function<RetomadaNaPartida()> &partida)
{
    PastaComRestauracao pasta(dados);
    int parada = 1;
    for (;; ++parada) {
        SCOPED_TRACE(testing::Message() << "morta depois da renomeação " << parada);
        const auto trocas = pasta.preparar();
        if (!TrocaMortaDepoisDa(trocas, dados, parada))
            break;
        const auto partidaFeita = partida();
        ASSERT_FALSE(partidaFeita.pendente) << partidaFeita.pendente->toStdString();
        ASSERT_EQ(partidaFeita.avisos.size(), 1);
        const QString &aviso = partidaFeita.avisos.first();
        if (aviso.contains(QStringLiteral("foi concluída")))
            EXPECT_TRUE(pasta.restaurada()) << pasta.nomes().join(u',').toStdString();
        else
            EXPECT_TRUE(aviso.contains(QStringLiteral("foi desfeita")) && pasta.comoEra())
                << aviso.toStdString() << " / " << pasta.nomes().join(u',').toStdString();
        // Só uma vez.
        const auto seguinte = partida();
        EXPECT_FALSE(seguinte.pendente.has_value());
        EXPECT_TRUE(seguinte.avisos.isEmpty());
    }
    // Uma troca inteira renomeia cada arquivo duas vezes, e a tabela que existia também o seu diário.
    EXPECT_GT(parada, 8);

    // Parada no meio com uma tabela aberta em outra estação na partida.
    const auto trocas = pasta.preparar();
    ASSERT_TRUE(TrocaMortaDepoisDa(trocas, dados, 3));
    const QStringList meio = pasta.nomes();
    {
        // Nenhum programa abre a tabela numa pasta com a troca parada: só a marca.
        EstacaoComTabela outra(dados, QStringLiteral("LIVRO.DB"), EstacaoComTabela::Abertura::SoAMarca);
        ASSERT_TRUE(outra.aberta());
        const auto partidaFeita = partida();
        ASSERT_TRUE(partidaFeita.pendente.has_value());
        EXPECT_TRUE(partidaFeita.pendente->contains(QStringLiteral("LIVRO.DB")));
        EXPECT_EQ(pasta.nomes(), meio);
        // Uma restauração nova também não passa por cima da que ficou por fazer.
        const QString outroBackup = dados + QStringLiteral("/.restauracao-teste/9");
        QFile f(outroBackup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_FALSE(TrocarArquivos({{outroBackup, dados + QStringLiteral("/OUTRA.INI")}}, dados).ok());
        QFile::remove(outroBackup);
    }
    const auto depois = partida();
    EXPECT_FALSE(depois.pendente.has_value());
    ASSERT_EQ(depois.avisos.size(), 1);
    EXPECT_TRUE(depois.avisos.first().contains(QStringLiteral("foi desfeita")));
    EXPECT_TRUE(pasta.comoEra()) << pasta.nomes().join(u',').toStdString();
}

} // namespace common::backup::testes
