// A leitura dos arquivos de referência recusa, com a linha, o que não está no
// formato; a carga completa uma tabela sem mudar, repetir nem ressuscitar as linhas
// do escritório, e uma versão nova acrescenta só o que trouxe.
#include "common/tabelas/cargareferencia.h"

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace common::tabelas;

namespace {

struct CasoInvalido {
    const char *rotulo;
    const char *texto;
    const char *contexto;  ///< onde a mensagem diz que está o erro
};

class ArquivoInvalido : public testing::TestWithParam<CasoInvalido> {};

TEST_P(ArquivoInvalido, EhRecusadoComALinha)
{
    const auto r = LerLinhasReferencia(QByteArray(GetParam().texto), QStringLiteral("t.tsv"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().context, QString::fromUtf8(GetParam().contexto)) << r.error().text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Referencias, ArquivoInvalido,
    testing::Values(CasoInvalido{"SemCabecalho", "# só comentário\n", "t.tsv"},
                    CasoInvalido{"PrimeiraColunaNaoEhVersao", "# c\nCodigo\tNome\n", "t.tsv, linha 2"},
                    CasoInvalido{"ColunaAMais", "versao\tCodigo\n1\tA\n1\tB\textra\n", "t.tsv, linha 3"},
                    CasoInvalido{"VersaoZero", "versao\tCodigo\n0\tA\n", "t.tsv, linha 2"},
                    CasoInvalido{"VersaoTexto", "versao\tCodigo\nx\tA\n", "t.tsv, linha 2"}),
    [](const auto &info) { return std::string(info.param.rotulo); });

TEST(LinhasReferencia, LeColunasLinhasEAMaiorVersao)
{
    const auto r = LerLinhasReferencia(QByteArray("# comentário\r\nversao\tCodigo\tNome\r\n1\tA\tAlfa\r\n\r\n2\tB\t\r\n"),
                                       QStringLiteral("t.tsv"));
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->colunas, (QStringList{QStringLiteral("Codigo"), QStringLiteral("Nome")}));
    ASSERT_EQ(r->linhas.size(), 2u);
    EXPECT_EQ(r->linhas[1].valores, (QStringList{QStringLiteral("B"), QString()}));
    EXPECT_EQ(r->versao, 2);
}

TEST(LinhasReferencia, OsMunicipiosEAsUfEmbutidosVemInteiros)
{
    const auto municipios = ReferenciaComum(QStringLiteral("municipios.tsv"));
    ASSERT_TRUE(municipios) << municipios.error().text().toStdString();
    EXPECT_EQ(municipios->linhas.size(), 5571u);
    bool achou = false;
    for (const auto &l : municipios->linhas)
        achou = achou || l.valores == QStringList{QStringLiteral("3550308"), QStringLiteral("SAO PAULO"), QStringLiteral("SP")};
    EXPECT_TRUE(achou);
    const auto ufs = ReferenciaComum(QStringLiteral("ufs.tsv"));
    ASSERT_TRUE(ufs);
    EXPECT_EQ(ufs->linhas.size(), 27u);
    EXPECT_FALSE(ReferenciaComum(QStringLiteral("outro.tsv")));
}

class CargaReferencia : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("Codigo"), platform::db::FieldKind::Text, 4},
                      {QStringLiteral("Nome"), platform::db::FieldKind::Text, 20},
                      {QStringLiteral("Fator"), platform::db::FieldKind::Number, 0},
                      {QStringLiteral("Ativo"), platform::db::FieldKind::Logical, 0}};
        platform::db::IndexDef chave;
        chave.fields = {QStringLiteral("Codigo")};
        chave.primary = chave.unique = true;
        def.indexes = {chave};
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), QStringLiteral("T.DB")).create(def));
    }

    QString caminho() const { return QDir(pasta.path()).filePath(QStringLiteral("T.DB")); }

    platform::Result<int> carregar(const char *texto)
    {
        auto linhas = LerLinhasReferencia(QByteArray(texto), QStringLiteral("t.tsv"));
        if (!linhas)
            return linhas.error();
        return CarregarReferencia(sessao, caminho(), *linhas);
    }

    /// "codigo=nome" de cada linha, na ordem da chave.
    QStringList linhas()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("T.DB"));
        EXPECT_TRUE(t.open());
        QStringList r;
        EXPECT_TRUE(t.first());
        while (!t.eof()) {
            r << t.field(QStringLiteral("Codigo")).asString() + QLatin1Char('=') + t.field(QStringLiteral("Nome")).asString();
            EXPECT_TRUE(t.next());
        }
        return r;
    }

    void gravar(const QString &codigo, const QString &nome, bool apagar = false)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("T.DB"));
        ASSERT_TRUE(t.open());
        auto achou = t.findKey({codigo});
        ASSERT_TRUE(achou);
        if (apagar) {
            ASSERT_TRUE(*achou);
            ASSERT_TRUE(t.deleteRecord());
            return;
        }
        ASSERT_TRUE(*achou ? t.edit() : t.append());
        t.field(QStringLiteral("Codigo")).setAsString(codigo);
        t.field(QStringLiteral("Nome")).setAsString(nome);
        ASSERT_TRUE(t.post());
    }

    static constexpr const char *kVersao1 = "versao\tCodigo\tNome\tFator\tAtivo\tSobra\n"
                                            "1\tA\tAlfa\t0.5\tS\tx\n"
                                            "1\tB\tBeta\t\tN\tx\n"
                                            "1\tC\tGama\t12\tS\tx\n";

    QTemporaryDir pasta;
    platform::db::Session sessao;
};

TEST_F(CargaReferencia, TabelaVaziaRecebeTodasAsLinhasComOsTiposDosCampos)
{
    auto r = carregar(kVersao1);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(*r, 3);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A=Alfa"), QStringLiteral("B=Beta"), QStringLiteral("C=Gama")}));
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta.path());
    t.setTableName(QStringLiteral("T.DB"));
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(*t.findKey({QStringLiteral("A")}));
    EXPECT_DOUBLE_EQ(t.field(QStringLiteral("Fator")).asFloat(), 0.5);
    EXPECT_TRUE(t.field(QStringLiteral("Ativo")).asBool());
    ASSERT_TRUE(*t.findKey({QStringLiteral("B")}));
    EXPECT_TRUE(t.field(QStringLiteral("Fator")).isNull());
    EXPECT_FALSE(t.field(QStringLiteral("Ativo")).asBool());
}

TEST_F(CargaReferencia, LinhasDoEscritorioFicamComoEstaoENadaSeRepete)
{
    // Uma instalação anterior à carga: a chave em outra caixa conta como a mesma.
    gravar(QStringLiteral("b"), QStringLiteral("Beta do escritório"));
    gravar(QStringLiteral("Z"), QStringLiteral("Própria"));
    auto r = carregar(kVersao1);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(*r, 2);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A=Alfa"), QStringLiteral("b=Beta do escritório"), QStringLiteral("C=Gama"), QStringLiteral("Z=Própria")}));

    // A mesma versão de novo não faz nada, nem devolve a linha que o escritório apagou.
    gravar(QStringLiteral("A"), {}, true);
    r = carregar(kVersao1);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 0);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("b=Beta do escritório"), QStringLiteral("C=Gama"), QStringLiteral("Z=Própria")}));

    // Uma versão nova traz só as suas linhas.
    r = carregar("versao\tCodigo\tNome\n1\tA\tAlfa\n1\tB\tBeta\n1\tC\tGama\n2\tD\tDelta\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 1);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("b=Beta do escritório"), QStringLiteral("C=Gama"), QStringLiteral("D=Delta"), QStringLiteral("Z=Própria")}));
}

TEST_F(CargaReferencia, TabelaRecriadaVaziaRecebeTudoDeNovo)
{
    ASSERT_TRUE(carregar(kVersao1));
    for (const char *codigo : {"A", "B", "C"})
        gravar(QString::fromUtf8(codigo), {}, true);
    auto r = carregar(kVersao1);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 3);
}

TEST_F(CargaReferencia, ArquivoSemOCampoDaChaveNaoGravaNada)
{
    auto r = carregar("versao\tNome\n1\tAlfa\n");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.indexOf(QStringLiteral("Codigo")), -1);
    EXPECT_TRUE(linhas().isEmpty());
}

TEST_F(CargaReferencia, ValorQueOCampoNaoAceitaDesfazTudo)
{
    auto r = carregar("versao\tCodigo\tFator\n1\tA\t1\n1\tB\tnão é número\n");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().context.indexOf(QStringLiteral("Fator")), -1) << r.error().text().toStdString();
    EXPECT_EQ(r.error().message, QStringLiteral("'não é número' não é um valor válido para o campo Fator."));
    EXPECT_TRUE(linhas().isEmpty());
}

} // namespace
