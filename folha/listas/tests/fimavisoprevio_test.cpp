// O controle de fim de aviso prévio de todas as empresas: só os avisos que terminam
// no mês (primeiro e último dia incluídos), de qualquer empresa, em ordem de empresa
// e nome, com a razão social de cada uma.
#include "folha/listas/fimavisoprevio.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/report/tests/layoutcheck.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::listas;
namespace cf = folha::campos;

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

TEST(ControleFimAvisoPrevio, AvisosDoMesDeTodasAsEmpresas)
{
    QTemporaryDir raiz;
    for (const char *t : {"EMPRESAS.DB", "FUNC.DB"})
        ASSERT_TRUE(platform::db::TableFile(QDir(raiz.path()).filePath(QString::fromLatin1(t)))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(t)))
                        .ok());
    platform::db::Session sessao;
    {
        platform::db::Table e(&sessao);
        e.setDatabaseName(raiz.path());
        e.setTableName(QStringLiteral("EMPRESAS.DB"));
        ASSERT_TRUE(e.open().ok());
        for (const auto &[cod, razao] : {std::pair{"0001", "PADARIA MODELO LTDA"}, std::pair{"0002", "MERCADO DOIS"}}) {
            ASSERT_TRUE(e.append().ok());
            e.field(cf::Codigo).setAsString(QString::fromLatin1(cod));
            e.field(cf::Razao_Social).setAsString(QString::fromLatin1(razao));
            ASSERT_TRUE(e.post().ok());
        }
        platform::db::Table f(&sessao);
        f.setDatabaseName(raiz.path());
        f.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(f.open().ok());
        struct Func {
            const char *empresa, *codigo, *nome;
            QDate fim;
        };
        for (const Func &x : {Func{"0002", "0001", "ZECA", QDate(2024, 3, 1)}, Func{"0001", "0002", "MARIA", QDate(2024, 3, 31)},
                              Func{"0001", "0003", "ANA", QDate(2024, 3, 15)}, Func{"0001", "0004", "FORA", QDate(2024, 4, 1)},
                              Func{"0002", "0005", "SEM AVISO", QDate()}}) {
            ASSERT_TRUE(f.append().ok());
            f.field(cf::Codigo_da_empresa).setAsString(QString::fromLatin1(x.empresa));
            f.field(cf::Codigo_do_funcionario).setAsString(QString::fromLatin1(x.codigo));
            f.field(cf::Nome).setAsString(QString::fromLatin1(x.nome));
            if (x.fim.isValid())
                f.field(cf::Data_final_Aviso_Previo).setValue(x.fim);
            ASSERT_TRUE(f.post().ok());
        }
    }
    auto linhas = AvisosQueTerminamNoMes(sessao, raiz.path(), QStringLiteral("03/24"));
    ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
    ASSERT_EQ(linhas->size(), 3u);
    const auto doc = ControleFimAvisoPrevio(*linhas, QStringLiteral("03/24"), QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QStringList texto;
    for (const auto &p : doc.pages)
        for (const QString &l : platform::report::pageTextLines(p))
            texto << l.simplified();
    const int ana = static_cast<int>(texto.indexOf(QStringLiteral("0001 PADARIA MODELO LTDA ANA 0003 15/03/2024")));
    const int maria = static_cast<int>(texto.indexOf(QStringLiteral("0001 PADARIA MODELO LTDA MARIA 0002 31/03/2024")));
    const int zeca = static_cast<int>(texto.indexOf(QStringLiteral("0002 MERCADO DOIS ZECA 0001 01/03/2024")));
    EXPECT_GE(ana, 0) << texto.join(u'\n').toStdString();
    EXPECT_LT(ana, maria);
    EXPECT_LT(maria, zeca);
    EXPECT_TRUE(texto.contains(QStringLiteral("(todas empresas)")));
    EXPECT_FALSE(texto.join(u' ').contains(QStringLiteral("FORA")));
    // Os títulos das colunas inteiros, nada cortado.
    EXPECT_TRUE(texto.join(u' ').contains(QStringLiteral("Data final Aviso Prévio"))) << texto.join(u'\n').toStdString();
    const QStringList falhas = platform::report::checks::documentFaults(doc, QStringLiteral("fim do aviso"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

} // namespace
