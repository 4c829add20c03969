// Os nomes dos backups: caminhos do Windows, datas do DOS, nomes hostis e volumes.
#include "common/backup/caminhosbackup.h"

#include "platform/settings/paths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace common::backup;

TEST(CaminhosBackupTest, NomesGuardadosHostisSaoRecusados)
{
    struct CasoNomeGuardado {
        const char16_t *nome;
        bool seguro;
    };
    const CasoNomeGuardado casos[] = {
        {u"c:\\jub\\durodazu\\dados\\empresa2.db", true},
        {u"empresa2.db", true},
        {u"c:\\jub\\..\\..\\windows\\x.dll", false},
        {u"..\\x.db", false},
        {u"\\\\servidor\\share\\x.db", false},
        {u"//servidor/share/x.db", false},
        {u"c:x.db", false},
        {u"c:\\jub\\d:\\x.db", false},
        {u"1:\\x.db", false},
        {u"c:\\jub\\x\ty.db", false},
        {u"", false},
        {u"c:\\jub\\./x.db", false},
    };
    for (const CasoNomeGuardado &c : casos)
        EXPECT_EQ(NomeGuardadoSeguro(QString::fromUtf16(c.nome)), c.seguro) << QString::fromUtf16(c.nome).toStdString();
}

TEST(CaminhosBackupTest, DataHoraDosIdaEVolta)
{
    const QDateTime m(QDate(2010, 3, 31), QTime(14, 25, 36));
    const qint32 dos = DataHoraDos(m);
    EXPECT_EQ(quint32(dos) >> 16, (30u << 9) | (3u << 5) | 31u);
    EXPECT_EQ(quint32(dos) & 0xFFFF, (14u << 11) | (25u << 5) | 18u);
    EXPECT_EQ(MomentoDos(dos), m);
    EXPECT_EQ(MomentoDos(DataHoraDos(QDateTime(QDate(1975, 1, 1), QTime(0, 0)))).date(), QDate(1980, 1, 1));
    EXPECT_FALSE(MomentoDos(0).isValid());
}

TEST(CaminhosBackupTest, VolumesEPastaDeDados)
{
    EXPECT_EQ(NomeVolume(QStringLiteral("/x/VornEscrita.001"), 2), QStringLiteral("/x/VornEscrita.002"));
    EXPECT_EQ(NomeVolume(QStringLiteral("/x.y/Vorn"), 12), QStringLiteral("/x.y/Vorn.012"));
    EXPECT_EQ(MapearPastaDados(QStringLiteral("C:\\jub\\vezav\\dados\\0001\\func.db"), QStringLiteral("Dados"),
                               QStringLiteral("D:\\Folha\\Dados")),
              QStringLiteral("D:\\Folha\\Dados\\0001\\func.db"));
    EXPECT_EQ(MapearPastaDados(QStringLiteral("C:\\outra\\func.db"), QStringLiteral("Dados"),
                               QStringLiteral("D:\\Folha\\Dados")),
              QStringLiteral("C:\\outra\\func.db"));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\PDOXUSRS.NET")));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\paradox.lck")));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\Entr0001.DB-journal")));
    EXPECT_FALSE(ArquivoDeControle(QStringLiteral("C:\\x\\Entr0001.DB")));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\Entr0001.DB-grupo")));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\Entr0001.DB-grupo-journal")));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\Entr0001.DB-grupo.tmp")));
    EXPECT_TRUE(ArquivoDeControle(QStringLiteral("C:\\x\\.vorn-restauracao")));
    EXPECT_FALSE(ArquivoDeControle(QStringLiteral("C:\\x\\Relatorio.tmp")));
}

TEST(CaminhosBackupTest, CaminhoWindowsDeUmArquivoDaRaiz)
{
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    EXPECT_EQ(*CaminhoWindows(raiz.path() + QStringLiteral("/C/Jub/Dados/x.db")), QStringLiteral("C:\\Jub\\Dados\\x.db"));
    EXPECT_FALSE(CaminhoWindows(QStringLiteral("/etc/passwd")));
    platform::settings::Paths::setRoot({});
}

} // namespace
