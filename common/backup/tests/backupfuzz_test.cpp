// Milhares de backups estragados ao acaso (semente fixa): a leitura das informações
// e a restauração terminam sempre, sem erro de memória, e nada é gravado fora da
// pasta permitida.
#include "common/backup/backupfile.h"

#include "platform/settings/paths.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using common::backup::TBackupFile;

QStringList arquivosSob(const QString &pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    r.sort();
    return r;
}

TEST(BackupFuzzTest, BackupsEstragadosNaoTravamNemEscapam)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    platform::settings::Paths::setRoot(raiz.path());
    const QString dados = raiz.path() + QStringLiteral("/C/Jub/Dados");
    QDir().mkpath(dados + QStringLiteral("/2010"));
    std::mt19937 g(20240611);
    const auto gravar = [&](const QString &nome, const QByteArray &b) {
        QFile f(dados + u'/' + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    QByteArray texto;
    for (int i = 0; i < 3000; ++i)
        texto += "registro " + QByteArray::number(i) + ";";
    QByteArray acaso(20000, Qt::Uninitialized);
    for (char &c : acaso)
        c = char(g());
    gravar(QStringLiteral("Texto.DB"), texto);
    gravar(QStringLiteral("2010/Acaso.DB"), acaso);
    gravar(QStringLiteral("Vazio.DB"), {});

    QBuffer origem;
    origem.open(QIODevice::ReadWrite);
    {
        TBackupFile b;
        b.SaveFileID = true;
        b.BackupTitle = QStringLiteral("Fuzz");
        b.TargetStream = &origem;
        ASSERT_TRUE(*b.Backup({QStringLiteral("C:\\Jub\\Dados\\*.* /s")}, TBackupFile::nomeStream()));
    }
    const QByteArray valido = origem.data();
    // Os destinos ficam numa pasta própria; o resto da raiz não pode mudar.
    const QString permitida = raiz.path() + QStringLiteral("/C/Jub/Dados/2010");
    const QStringList antes = arquivosSob(raiz.path());

    for (int rodada = 0; rodada < 3000; ++rodada) {
        QByteArray b = valido;
        const int mutacoes = 1 + int(g() % 8);
        for (int m = 0; m < mutacoes && !b.isEmpty(); ++m) {
            const qsizetype pos = qsizetype(g() % quint32(b.size()));
            switch (g() % 6) {
            case 0: b[pos] = char(b[pos] ^ (1 << (g() % 8))); break;
            case 1: b[pos] = char(g()); break;
            case 2: b.truncate(pos); break;
            case 3: {
                static const qint32 valores[] = {0, -1, 1, 16384, 16385, -16385, 0x7FFFFFFF, qint32(0x80000000), 12};
                const qint32 v = valores[g() % (sizeof valores / sizeof *valores)];
                for (int i = 0; i < 4 && pos + i < b.size(); ++i)
                    b[pos + i] = char((quint32(v) >> (8 * i)) & 0xFF);
                break;
            }
            case 4: b.insert(pos, QByteArray("NEXT:DISK00") + char('0' + g() % 10)); break;
            case 5: b.insert(pos, QByteArray("..\\..\\")); break;
            }
        }
        QBuffer entrada(&b);
        entrada.open(QIODevice::ReadOnly);
        TBackupFile r;
        r.SourceStream = &entrada;
        QStringList lista;
        (void)r.GetArchiveInfo(TBackupFile::nomeStream(), &lista);
        entrada.seek(0);
        r.RestoreFullPath = (rodada % 2) == 0;
        r.PastaPermitida = permitida;
        (void)r.Restore(TBackupFile::nomeStream(), QStringLiteral("C:\\Jub\\Dados\\2010"));
        // Também por arquivo, que segue os volumes.
        if (rodada % 50 == 0) {
            const QString arquivo = raiz.path() + QStringLiteral("/fuzz.001");
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
            f.close();
            TBackupFile rf;
            rf.PastaPermitida = permitida;
            (void)rf.Restore(arquivo, QStringLiteral("C:"));
            QFile::remove(arquivo);
        }
        // Um arquivo gravado fora fica lá: basta olhar de tempos em tempos e no fim.
        if (rodada % 10 != 9)
            continue;
        for (const QString &a : arquivosSob(raiz.path())) {
            if (!a.startsWith(permitida + u'/')) {
                ASSERT_TRUE(antes.contains(a)) << "rodada " << rodada << ": " << a.toStdString();
            }
        }
    }
    platform::settings::Paths::setRoot({});
}

} // namespace
