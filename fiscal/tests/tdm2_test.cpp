// O segundo módulo de dados abre cada conjunto nos arquivos de uma empresa, com os
// seus índices, filtros e ligações mestre-detalhe.
#include "regras_fixture.h"

#include "platform/ui/abort.h"

namespace fiscal::testes {
namespace {

using Tdm2Test = ModuloTeste;

TEST_F(Tdm2Test, TodasAsTabelasAbremNosArquivosDaEmpresa)
{
    for (const auto &r : dm2->Tabelas()) {
        const QString esperado = r.porEmpresa
            ? QFileInfo(r.catalogo).completeBaseName() + amb.codigo + QStringLiteral(".DB")
            : r.catalogo;
        EXPECT_EQ(r.tabela->tableName().compare(esperado, Qt::CaseInsensitive), 0) << r.tabela->name().toStdString();
        EXPECT_TRUE(r.tabela->open().ok()) << r.tabela->name().toStdString() << ": "
                                           << r.tabela->lastError().text().toStdString();
    }
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
}

TEST_F(Tdm2Test, CodigoDeEmpresaInvalidoNaoApontaArquivo)
{
    EXPECT_FALSE(dm2->ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), QStringLiteral("../x")).ok());
}

TEST_F(Tdm2Test, LinhasDoCupomSeguemODiaDoCabecalho)
{
    abrir({&dm2->TbECFM, &dm2->TbECFA});
    for (const auto &[dia, maquina] : {std::pair{QDate(2010, 3, 1), "001"}, std::pair{QDate(2010, 3, 2), "001"}}) {
        ASSERT_TRUE(dm2->TbECFM.insert().ok());
        gravar(dm2->TbECFM, "DtEmissao", dia);
        gravar(dm2->TbECFM, "NumrMaqn", QString::fromLatin1(maquina));
        ASSERT_TRUE(dm2->TbECFM.post().ok());
        for (const char *st : {"T", "F"}) {
            ASSERT_TRUE(dm2->TbECFA.insert().ok());
            gravar(dm2->TbECFA, "StucTrib", QString::fromLatin1(st));
            ASSERT_TRUE(dm2->TbECFA.post().ok());
        }
    }
    ASSERT_TRUE(dm2->TbECFM.first().ok());
    EXPECT_EQ(dm2->TbECFA.recordCount(), 2);
    EXPECT_EQ(dm2->TbECFA.field(QStringLiteral("DtEmissao")).asDate(), QDate(2010, 3, 1));
}

TEST_F(Tdm2Test, VisaoDeAliquotasDasSaidasSoMostraNotaInterrogacaoECancelarEncerraSemMensagem)
{
    abrir({&dm2->Saidas, &dm2->SaidasAliq});
    for (const char *nota : {"?", "123"}) {
        ASSERT_TRUE(dm2->Saidas.insert().ok());
        gravar(dm2->Saidas, "Dia / Mês", QStringLiteral("10/03"));
        gravar(dm2->Saidas, "Nota", QString::fromLatin1(nota));
        ASSERT_TRUE(dm2->Saidas.post().ok());
    }
    ASSERT_TRUE(dm2->SaidasAliq.refresh().ok());
    EXPECT_EQ(dm2->SaidasAliq.recordCount(), 1);
    ASSERT_TRUE(dm2->SaidasAliq.edit().ok());
    const platform::Status s = dm2->SaidasAliq.cancel();
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(Tdm2Test, AtualizacaoDeEstruturaRodaAntesDeAbrir)
{
    QStringList chamadas;
    dm2->VerificarAlteracoesEstrutura = [&](platform::db::Table &t, const QString &catalogo) {
        chamadas << t.name() + u'=' + catalogo;
        return platform::Status();
    };
    abrir({&dm2->Entradas, &dm2->EntradasAliq, &dm2->PB8819, &dm2->Honorarios});
    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("Entradas=ENTR.DB"), QStringLiteral("PB8819=PB19.DB")}));
}

} // namespace
} // namespace fiscal::testes
