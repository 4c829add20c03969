// A cópia de segurança do programa fiscal: as máscaras de cada escolha e as
// tabelas depois da restauração.
#include "fiscal/backup/backupfiscal.h"

#include "common/interacao/tests/interacaogravada.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::backup;

TEST(BackupFiscalTest, MascarasDeCadaEscolha)
{
    const QString d = QStringLiteral("C:\\Jub\\DuroDazu\\Dados"), e = d + QStringLiteral("\\2010");
    const QString c = QStringLiteral("0001");
    struct CasoMascaras {
        bool geral, indices;
        QStringList esperadas;
    };
    const CasoMascaras casos[] = {
        {true, true, {d + QStringLiteral("\\*.*"), e + QStringLiteral("\\*.*")}},
        {true, false, {d + QStringLiteral("\\*.db"), d + QStringLiteral("\\*.mb"), e + QStringLiteral("\\*.db"), e + QStringLiteral("\\*.mb")}},
        {false, true, {e + QStringLiteral("\\????0001.*"), e + QStringLiteral("\\???0001.*")}},
        {false, false, {e + QStringLiteral("\\????0001.db"), e + QStringLiteral("\\????0001.mb"), e + QStringLiteral("\\???0001.db"), e + QStringLiteral("\\???0001.mb")}},
    };
    for (const CasoMascaras &caso : casos)
        EXPECT_EQ(MascarasBackupFiscal(caso.geral, caso.indices, d, e, c), caso.esperadas) << caso.geral << caso.indices;
}

TEST(BackupFiscalTest, TabelasDepoisDaRestauracao)
{
    int reaberturas = 0;
    EXPECT_FALSE(DepoisDaRestauracao(false, [&] { ++reaberturas; }));
    EXPECT_EQ(reaberturas, 1);
    EXPECT_TRUE(DepoisDaRestauracao(true, [&] { ++reaberturas; })) << "o sistema deve ser aberto de novo";
    EXPECT_EQ(reaberturas, 1);
    EXPECT_EQ(ConfiguracaoBackupFiscal(QStringLiteral("/d")).titulo, QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal"));
}

} // namespace
