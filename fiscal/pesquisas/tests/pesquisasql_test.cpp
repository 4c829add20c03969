/*
 * Runs the text searches from end to end: MontarPesquisa turns a search kind, a typed text and the
 * folders into SQL, AbrirPesquisa opens it on a query, and the codes read back are compared with
 * the rows written by the fixture. Other tests inspect the assembled SQL and folder without
 * opening anything, or reopen one query with a second search. Together they hold three rules: the
 * typed text stays out of the SQL, its wildcards count as plain characters, and company data comes
 * from the exercise folder.
 */
#include "fiscal/pesquisas/pesquisasql.h"

#include "fiscal/pesquisas/tests/pesquisas_fixture.h"
#include "platform/db/query.h"

#include <QStringList>

#include <vector>

using fiscal::pesquisas::AbrirPesquisa;
using fiscal::pesquisas::Definicao;
using fiscal::pesquisas::LocalPesquisa;
using fiscal::pesquisas::MontarPesquisa;
using fiscal::pesquisas::PadraoContem;
using fiscal::pesquisas::TipoPesquisa;

namespace {

struct CasoPesquisa {
    const char *nome;
    TipoPesquisa tipo;
    const char *texto;
    std::vector<const char *> codigosEsperados;  // na ordem da descrição
};

class PesquisaSqlTeste : public PesquisasTeste, public testing::WithParamInterface<CasoPesquisa> {
protected:
    // Returns the codes in the order the query delivers them. A function with a return value
    // cannot use ASSERT, so problems are recorded with EXPECT and the list is returned early. The
    // default company matches the 0001 files of the fixture.
    QStringList pesquisar(TipoPesquisa tipo, const QString &texto, const QString &empresa = QStringLiteral("0001"))
    {
        auto montada = MontarPesquisa(tipo, texto, LocalPesquisa{dados, exercicio, empresa});
        EXPECT_TRUE(montada.ok());
        if (!montada)
            return {};
        platform::db::Query consulta(&sessao);
        const platform::Status aberta = AbrirPesquisa(consulta, *montada);
        EXPECT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
        QStringList codigos;
        if (!aberta)
            return codigos;
        // The code column has a different name in each kind of search, so it is taken from the
        // definition.
        const QString campo = Definicao(tipo).campoCodigo;
        EXPECT_TRUE(consulta.first().ok());
        while (!consulta.eof()) {
            codigos << consulta.field(campo).asString();
            // The loop stops on a failed step, because eof() might then stay false and the walk
            // would not end.
            if (!consulta.next().ok()) {
                ADD_FAILURE() << "next";
                break;
            }
        }
        return codigos;
    }
};

TEST_P(PesquisaSqlTeste, ListaAsLinhasQueContemOTextoOrdenadasPelaDescricao)
{
    QStringList esperados;
    for (const char *codigo : GetParam().codigosEsperados)
        esperados << QString::fromUtf8(codigo);
    EXPECT_EQ(pesquisar(GetParam().tipo, QString::fromUtf8(GetParam().texto)), esperados);
}

// The lists are compared whole, so an extra row or a wrong order also fails. "venda" occurs in
// three descriptions that sort as "Compra para revenda", "Devolução de venda", "Venda de
// mercadoria", hence 0003, 0002, 0001. "isen" finds 000003 through its third line and 000001
// through its first, in the order of "Entrega futura" and "Isento de ICMS".
const CasoPesquisa kCasos[] = {
    {"MunicipioEmMinusculas", TipoPesquisa::Municipio, "são", {"3548708", "3550308"}},
    {"MunicipioNoMeioDoNome", TipoPesquisa::Municipio, "janei", {"3304557"}},
    {"MunicipioAcentoEmMaiusculas", TipoPesquisa::Municipio, "BRASÍ", {"5300108"}},
    {"MunicipioTextoVazioListaTodos",
     TipoPesquisa::Municipio,
     "",
     {"5300108", "9999999", "2611606", "3304557", "3548708", "3550308"}},
    {"MunicipioSemResultado", TipoPesquisa::Municipio, "Curitiba", {}},
    {"ApostrofoEhTexto", TipoPesquisa::Municipio, "d'a", {"2611606"}},
    {"ApostrofoSozinhoNaoQuebraAConsulta", TipoPesquisa::Municipio, "'", {"2611606"}},
    {"PorcentoEhTexto", TipoPesquisa::Municipio, "%", {"9999999"}},
    {"SublinhadoEhTexto", TipoPesquisa::Municipio, "o_", {"9999999"}},
    {"BarraInvertidaEhTexto", TipoPesquisa::Municipio, "\\", {}},
    {"InjecaoNaoAmpliaOResultado", TipoPesquisa::Municipio, "x') OR ('1'='1", {}},
    {"Pais", TipoPesquisa::Pais, "uni", {"02496"}},
    {"NaturezaDaEmpresaNoExercicio", TipoPesquisa::NaturezaOperacao, "venda", {"0003", "0002", "0001"}},
    {"InformacaoEmQualquerLinha", TipoPesquisa::InformacoesComplementares, "isen", {"000003", "000001"}},
    {"InformacaoNaSegundaLinha", TipoPesquisa::InformacoesComplementares, "tribut", {"000002"}},
};

INSTANTIATE_TEST_SUITE_P(Casos, PesquisaSqlTeste, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoPesquisa> &info) { return std::string(info.param.nome); });

TEST(PadraoContemTeste, EscapaOsCuringasEPoeEmMaiusculas)
{
    EXPECT_EQ(PadraoContem(QStringLiteral("são")), QStringLiteral("%SÃO%"));
    EXPECT_EQ(PadraoContem(QStringLiteral("a%b_c\\")), QStringLiteral("%A\\%B\\_C\\\\%"));
    EXPECT_EQ(PadraoContem(QStringLiteral("d'a")), QStringLiteral("%D'A%"));
}

TEST_F(PesquisasTeste, OTextoDigitadoNaoEntraNoSql)
{
    for (TipoPesquisa tipo : {TipoPesquisa::Municipio, TipoPesquisa::Pais, TipoPesquisa::NaturezaOperacao,
                              TipoPesquisa::InformacoesComplementares}) {
        auto montada = MontarPesquisa(tipo, QStringLiteral("abc'xyz"), LocalPesquisa{dados, exercicio, QStringLiteral("0001")});
        ASSERT_TRUE(montada.ok());
        // The comparison ignores case because the pattern is upper-cased, so a leaked text could
        // show up as XYZ.
        EXPECT_FALSE(montada->sql.contains(QStringLiteral("XYZ"), Qt::CaseInsensitive)) << montada->sql.toStdString();
        EXPECT_TRUE(montada->sql.contains(QStringLiteral(":Padrao")));
    }
}

TEST_F(PesquisasTeste, NaturezaEInformacoesLemOsArquivosDaEmpresaNoExercicio)
{
    // Os modelos vazios da pasta de dados existem, mas não são os pesquisados.
    auto natureza = MontarPesquisa(TipoPesquisa::NaturezaOperacao, QStringLiteral("venda"), LocalPesquisa{dados, exercicio, QStringLiteral("0001")});
    ASSERT_TRUE(natureza.ok());
    EXPECT_EQ(natureza->pasta, exercicio);
    EXPECT_TRUE(natureza->sql.contains(QStringLiteral("NATZ0001.DB")));
    auto info = MontarPesquisa(TipoPesquisa::InformacoesComplementares, QStringLiteral("x"), LocalPesquisa{dados, exercicio, QStringLiteral("0001")});
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->pasta, exercicio);
    EXPECT_TRUE(info->sql.contains(QStringLiteral("INFC0001.DB")));
}

TEST_F(PesquisasTeste, NaturezaSemEmpresaOuComCodigoInvalidoEhRecusada)
{
    // The company code becomes part of a file name, so it is refused before any file is touched.
    // "../x" and "00 1" do have four characters, which shows that the length alone does not
    // decide.
    for (const char *codigo : {"", "01", "../x", "00 1"}) {
        EXPECT_FALSE(MontarPesquisa(TipoPesquisa::NaturezaOperacao, QStringLiteral("venda"),
                                    LocalPesquisa{dados, exercicio, QString::fromUtf8(codigo)})
                         .ok())
            << codigo;
        EXPECT_FALSE(MontarPesquisa(TipoPesquisa::InformacoesComplementares, QStringLiteral("x"),
                                    LocalPesquisa{dados, exercicio, QString::fromUtf8(codigo)})
                         .ok())
            << codigo;
    }
}

TEST_F(PesquisasTeste, ConsultaReabertaTrocaOResultado)
{
    platform::db::Query consulta(&sessao);
    // The company is left empty here: a municipality search does not need one, unlike the searches
    // in the test above.
    auto primeira = MontarPesquisa(TipoPesquisa::Municipio, QStringLiteral("rio"), LocalPesquisa{dados, exercicio, {}});
    ASSERT_TRUE(primeira.ok());
    ASSERT_TRUE(AbrirPesquisa(consulta, *primeira).ok());
    EXPECT_EQ(consulta.recordCount(), 1);
    auto segunda = MontarPesquisa(TipoPesquisa::Municipio, QStringLiteral("s"), LocalPesquisa{dados, exercicio, {}});
    ASSERT_TRUE(segunda.ok());
    // The same query is opened again without being closed first. "rio" matched only Rio de
    // Janeiro; "s" matches São Paulo, São Bernardo do Campo and Brasília, so a count of 3 proves
    // that the old result was replaced.
    ASSERT_TRUE(AbrirPesquisa(consulta, *segunda).ok());
    EXPECT_EQ(consulta.recordCount(), 3);
}

} // namespace
