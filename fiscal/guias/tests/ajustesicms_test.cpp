// Os códigos de ajuste da apuração do ICMS: o arquivo do estado, conferido pela
// UF antes de formar o caminho, o código de cada linha, e o zerar dos doze meses.
#include "fiscal/guias/ajustesicms.h"
#include "fiscal/guias/tests/guias_fixture.h"

#include <QDir>
#include <QFile>

namespace fiscal::guias::testes {
namespace {

class AjustesTeste : public GuiasTeste {};

TEST_F(AjustesTeste, UfForaDaListaNaoFormaCaminho)
{
    for (const char *uf : {"../x", "S/", "", "XX", "SP/../../etc", ".."}) {
        auto a = ArquivoCodigosAjuste(pasta.path(), QString::fromLatin1(uf));
        EXPECT_FALSE(a.ok()) << uf;
    }
    auto sp = ArquivoCodigosAjuste(pasta.path(), QStringLiteral("sp"));
    ASSERT_TRUE(sp.ok());
    EXPECT_EQ(*sp, QDir(pasta.path()).filePath(QStringLiteral("ICMSAJSP.txt")));
}

TEST_F(AjustesTeste, ArquivoDoEstadoComQualquerCaixaEOCodigoDeCadaLinha)
{
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("icmsajmg.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Windows-1252 com CR LF: "Débito" com o é agudo em 0xE9.
    f.write("MG000001 Outro d\xe9" "bito\r\nMG020002 Estorno\r\nCURTO\r\n\r\n");
    f.close();
    auto a = ArquivoCodigosAjuste(pasta.path(), QStringLiteral("MG"));
    ASSERT_TRUE(a.ok());
    auto linhas = LerCodigosAjuste(*a);
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 3);
    EXPECT_EQ((*linhas)[0], QStringLiteral("MG000001 Outro débito"));
    EXPECT_EQ(CodigoDaLinhaAjuste((*linhas)[1]), QStringLiteral("MG020002"));
    // Uma linha menor que 8 caracteres é o código inteiro.
    EXPECT_EQ(CodigoDaLinhaAjuste((*linhas)[2]), QStringLiteral("CURTO"));
    EXPECT_EQ(LinhaDoCodigoAjuste(*linhas, QStringLiteral("MG020002")), 1);
    EXPECT_EQ(LinhaDoCodigoAjuste(*linhas, QString()), -1);
    EXPECT_EQ(LinhaDoCodigoAjuste(*linhas, QStringLiteral("XX")), -1);
    EXPECT_FALSE(LerCodigosAjuste(QDir(pasta.path()).filePath(QStringLiteral("ICMSAJRJ.txt"))).ok());
}

TEST_F(AjustesTeste, ZerarLancaOsDozeMeses)
{
    mensal("ICMO.DB", "0001", {{fiscal::campos::TotalOutrosDebitos, 3, "500"}});
    platform::db::Table icmo(&sessao);
    icmo.setDatabaseName(pasta.path());
    icmo.setTableName(*tabelas::NomeArquivoEmpresa(QStringLiteral("IcmO"), QStringLiteral("0001")));
    ASSERT_TRUE(icmo.open().ok());
    ASSERT_TRUE(ZerarAjustes(icmo).ok());
    ASSERT_TRUE(icmo.first().ok());
    QStringList meses;
    while (!icmo.eof()) {
        meses << icmo.field(CampoGuiaTeste(fiscal::campos::Mes)).asString();
        EXPECT_EQ(icmo.field(CampoGuiaTeste(fiscal::campos::TotalOutrosDebitos)).asCurrency(), ReaisGuia("0"));
        ASSERT_TRUE(icmo.next().ok());
    }
    EXPECT_EQ(meses.size(), 12);
    EXPECT_EQ(meses.front(), QStringLiteral("01"));
    EXPECT_EQ(meses.back(), QStringLiteral("12"));
    EXPECT_EQ(GruposAjustes().size(), 6u);
}

} // namespace
} // namespace fiscal::guias::testes
