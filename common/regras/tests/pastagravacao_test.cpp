// A pasta em que o diálogo de gravação começa: a lembrada quando existe (numa forma
// ou na outra), senão a padrão do escritório, criada; lembrar não cria unidade.
#include "common/regras/pastagravacao.h"
#include "common/regras/tests/impressaoqt.h"

#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::settings::Paths;

class PastaGravacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        Paths::setRoot(raiz.path());
        ASSERT_TRUE(QDir().mkpath(raiz.filePath(QStringLiteral("C/Sefip"))));
        ASSERT_TRUE(QDir().mkpath(fora.path()));
    }
    void TearDown() override { Paths::setRoot(QString()); }
    QString na(const char *relativo) const { return QDir(raiz.path()).filePath(QString::fromUtf8(relativo)); }

    QTemporaryDir raiz;
    QTemporaryDir fora;  // uma pasta desta máquina fora das unidades do escritório
};

TEST_F(PastaGravacaoTest, LembradaQuandoExisteSenaoAPadrao)
{
    struct Caso {
        const char *nome;
        QString lembrada;
        QString padrao;
        QString esperada;
    };
    const Caso casos[] = {
        {"lembrada desta máquina", fora.path(), QStringLiteral("A:\\"), QDir::cleanPath(fora.path())},
        {"lembrada do escritório", QStringLiteral("c:\\sefip"), QStringLiteral("A:\\"), na("C/Sefip")},
        {"lembrada desta máquina que sumiu", fora.filePath(QStringLiteral("sumiu")), QStringLiteral("C:\\Arquivos\\"),
         na("C/Arquivos")},
        {"disquete lembrado que a máquina não tem", QStringLiteral("A:\\"), QStringLiteral("C:\\Caixa\\Sefip\\"),
         na("C/Caixa/Sefip")},
        {"pasta lembrada noutra unidade", QStringLiteral("D:\\Arquivos"), QStringLiteral("C:\\"), na("C")},
        {"nada lembrado", QStringLiteral("  "), QStringLiteral("C:\\Caixa\\Sefip\\"), na("C/Caixa/Sefip")},
        {"lembrada relativa", QStringLiteral("Sefip"), QStringLiteral("C:\\"), na("C")},
        {"padrão que não é caminho", QString(), QStringLiteral("Sefip"), na("C")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(comum::PastaInicialGravacao(c.lembrada, c.padrao), c.esperada);
    }
    // Lembrar uma pasta de uma unidade que o escritório não tem não cria a unidade.
    EXPECT_FALSE(QFileInfo::exists(na("D")));
}

// O arquivo que o diálogo devolve: o nome digitado na forma do escritório chega juntado à
// pasta mostrada ("…/C/A:\VornEscrita.001") e vale o caminho digitado; os outros ficam.
TEST_F(PastaGravacaoTest, ArquivoDigitadoNaFormaDoEscritorioNoDialogo)
{
    struct Caso {
        const char *nome;
        QString devolvido;
        QString esperado;
    };
    const Caso casos[] = {
        {"disquete digitado", na("C") + QStringLiteral("/A:\\VornEscrita.001"), na("A/VornEscrita.001")},
        {"minúsculas", na("C/Sefip") + QStringLiteral("/c:\\Sefip\\SEFIP.RE"), na("C/Sefip/SEFIP.RE")},
        {"escolhido na lista", na("C/Sefip/SEFIP.RE"), na("C/Sefip/SEFIP.RE")},
        {"cancelado", QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(comum::ArquivoDoDialogo(c.devolvido), c.esperado);
    }
}

} // namespace
