// A importação do layout Sintegra: o arquivo de exemplo nos livros (entrada, saídas,
// IPI e substituição completando a saída, valor acima de 32 bits, cancelada, CFOP que
// não é de livro), o participante incluído uma vez, as reduções e seus totais, o
// número de série sem 60M, a reimportação sem duplicar, o exercício sem troca de data,
// a pergunta do registro 10 e o arquivo quebrado que não grava nada.
#include "fiscal/ecf/importacaosintegra.h"
#include "fiscal/ecf/tests/tabelasecfteste.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fiscal::ecf;
using platform::text::Currency;
namespace campos = fiscal::campos;

// Path joining relies on ECF_DADOS_TESTE being a string literal defined by the build, since it is
// glued to "/" at compile time. The check is EXPECT because a fatal assertion needs a void
// function; if the file does not open, the test is marked as failed but goes on with empty
// content.
QByteArray lerDadosSintegra(const char *nome)
{
    QFile f(QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// Fixture that gives each test its own set of the six tables, one registered document model and
// options for 2010. Tests adjust m_opcoes or hook a table first, then call importar() and read the
// rows back through the named accessors.
class ImportacaoSintegraTest : public fiscal::ecf::testes::TabelasEcfTeste {
protected:
    void SetUp() override
    {
        // The order of this list fixes the indices: the accessors, the model registration and
        // m_destinos all address m_tabelas by position, so a table inserted in the middle would
        // shift every one of them.
        criarTabelas({{"ENTR.DB", "ENTR0001.DB"}, {"SAID.DB", "SAID0001.DB"}, {"ECFM.DB", "ECFM0001.DB"},
                      {"ECFA.DB", "ECFA0001.DB"}, {"FORNECED.DB", "FORNECED.DB"}, {"NFMOD.DB", "NFMOD.DB"}},
                     true);
        // A fatal assertion inside criarTabelas only leaves that function. Without this check
        // SetUp would go on and index tables that may not have been created.
        if (HasFatalFailure())
            return;
        // Index 5 is NFMOD.DB. The species NFE registered here is the one DocumentosNosLivros
        // expects on sale 77, while the purchase is expected with NF.
        cadastrarModelo(*m_tabelas[5], "NFE", "55");
        // These are borrowed pointers in the same order as the creation list; m_tabelas keeps
        // ownership and must stay unchanged while the import uses them.
        m_destinos = {m_tabelas[0].get(), m_tabelas[1].get(), m_tabelas[2].get(),
                      m_tabelas[3].get(), m_tabelas[4].get(), m_tabelas[5].get()};
        // Matches the year of the sample file, whose purchase is dated 5 March 2010. With another
        // year the documents are set aside instead of being posted.
        m_opcoes.exercicio = 2010;
    }

    platform::db::Table &entradas() { return *m_tabelas[0]; }
    platform::db::Table &saidas() { return *m_tabelas[1]; }
    platform::db::Table &ecfm() { return *m_tabelas[2]; }
    platform::db::Table &ecfa() { return *m_tabelas[3]; }
    platform::db::Table &fornecedores() { return *m_tabelas[4]; }

    // Parses the sample again on each call and passes a reading error on unchanged, so
    // ImportarSintegra runs only on a file that was read whole. Options are taken as they stand at
    // the call, which is why tests change them beforehand; a second call works on the tables the
    // first one filled.
    platform::Result<ResumoSintegra> importar()
    {
        auto a = LerArquivoSintegra(lerDadosSintegra("sintegra.txt"));
        if (!a)
            return a.error();
        return ImportarSintegra(*a, m_opcoes, m_destinos);
    }

    DestinosSintegra m_destinos;
    OpcoesSintegra m_opcoes;
};

// Follows single documents from the text file to the books, checking both the values copied and
// those worked out on the way.
TEST_F(ImportacaoSintegraTest, DocumentosNosLivros)
{
    auto r = importar();
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->entradas, 1);
    EXPECT_EQ(r->saidas, 3);  // a CFOP 4102 não é de livro
    // Four documents bring only two participants, and the table ends with the same two rows, so a
    // participant that repeats in the file is added once.
    EXPECT_EQ(r->participantes, 2);
    EXPECT_EQ(fornecedores().recordCount(), 2);

    ASSERT_EQ(entradas().recordCount(), 1);
    ASSERT_TRUE(entradas().first());
    // The purchase is fully taxed: 18% of a base of 1000,00 gives 180,00. It has no IPI, so the
    // whole 1000,00 goes to the "outras" column of that tax.
    EXPECT_DOUBLE_EQ(entradas().field(campos::Valor_Contabil).asFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(entradas().field(campos::Base_de_Calculo_do_ICMS).asFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(entradas().field(campos::ICMS).asFloat(), 180.0);
    EXPECT_DOUBLE_EQ(entradas().field(campos::Aliquota_do_ICMS).asFloat(), 18.0);
    EXPECT_DOUBLE_EQ(entradas().field(campos::Outras_IPI).asFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(entradas().field(campos::IPI).asFloat(), 0.0);
    // The stored number carries the CNPJ punctuation, so code that searches this column has to use
    // the punctuated form.
    EXPECT_EQ(entradas().field(campos::CGCCPF).asString(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(entradas().field(campos::Especie).asString(), QStringLiteral("NF"));
    EXPECT_EQ(entradas().field(campos::Razao_Social).asString(), QStringLiteral("IMPORTADO VIA LAYOUT SINTEGRA"));
    // "Fal" is the value when caixaEntradas is left alone; SoOsLivrosMarcados turns the option on
    // and expects "01" in the same field.
    EXPECT_EQ(entradas().field(campos::Jub).asString(), QStringLiteral("Fal"));
    EXPECT_EQ(entradas().field(campos::Data).asDate(), QDate(2010, 3, 5));

    // Saída 77: IPI de 100,00 sobre 1.100,00; substituição com base 123,45.
    ASSERT_TRUE(saidas().locate(campos::Nota, {QStringLiteral("000077")}).value());
    EXPECT_EQ(saidas().field(campos::Especie).asString(), QStringLiteral("NFE"));
    EXPECT_DOUBLE_EQ(saidas().field(campos::IPI).asFloat(), 100.0);
    // The IPI base is the total less the tax, 1100,00 - 100,00 = 1000,00, and the rate comes from
    // 100,00 / 1000,00 = 10%. As the base takes all of that, nothing is left for Outras_IPI.
    EXPECT_DOUBLE_EQ(saidas().field(campos::Base_de_Calculo_do_IPI).asFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(saidas().field(campos::Aliquota_do_IPI).asFloat(), 10.0);
    EXPECT_DOUBLE_EQ(saidas().field(campos::Outras_IPI).asFloat(), 0.0);
    EXPECT_DOUBLE_EQ(saidas().field(campos::Outras_ICMS).asFloat(), 1100.0);
    EXPECT_DOUBLE_EQ(saidas().field(campos::BCIcmsST).asFloat(), 123.45);
    EXPECT_DOUBLE_EQ(saidas().field(campos::IMPFONTE).asFloat(), 22.22);
    EXPECT_EQ(saidas().field(campos::Inscricao_Estadual).asString(), QStringLiteral("ISENTO"));
    EXPECT_EQ(saidas().field(campos::UF).asString(), QStringLiteral("RJ"));

    // 50 milhões não cabem em 32 bits de centavos.
    ASSERT_TRUE(saidas().locate(campos::Nota, {QStringLiteral("000078")}).value());
    EXPECT_EQ(saidas().field(campos::Valor_Contabil).asCurrency(), Currency::fromUnits(50000000));

    // A cancelled document still gets its row in the book, marked in two fields, instead of being
    // dropped.
    ASSERT_TRUE(saidas().locate(campos::Nota, {QStringLiteral("000124")}).value());
    EXPECT_EQ(saidas().field(campos::NFCanc).asString(), QStringLiteral("S"));
    EXPECT_EQ(saidas().field(campos::Observacoes).asString(), QStringLiteral("CANCELADA"));
}

// Checks the daily reduction in ECFM and the totals by tax situation in ECFA, which must carry the
// same machine number.
TEST_F(ImportacaoSintegraTest, ReducoesETotaisAnaliticos)
{
    auto r = importar();
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->reducoes, 1);
    EXPECT_EQ(r->analiticos, 3);
    ASSERT_TRUE(ecfm().first());
    EXPECT_EQ(ecfm().field(campos::VlrGrndTotalFinDia).asCurrency(), Currency::fromUnits(5000));
    // The opening grand total is 300,00 below the closing one, 5000,00 - 4700,00.
    EXPECT_EQ(ecfm().field(campos::VlrGrndTotalInicDia).asCurrency(), Currency::fromUnits(4700));
    EXPECT_EQ(ecfm().field(campos::NCOOID).asString(), QStringLiteral("000100"));
    EXPECT_EQ(ecfm().field(campos::NumrMaqn).asString(), QStringLiteral("001"));

    ASSERT_TRUE(ecfa().locate(campos::StucTrib, {QStringLiteral("0")}).value());
    // Situation 0 is the taxed one: at 17%, an ICMS of 170,00 corresponds to a base of 1000,00. It
    // gets Trib "1", while situation 7 below gets "0".
    EXPECT_DOUBLE_EQ(ecfa().field(campos::AliqSubsTrib).asFloat(), 17.0);
    EXPECT_DOUBLE_EQ(ecfa().field(campos::VlrIcms).asFloat(), 170.0);
    EXPECT_EQ(ecfa().field(campos::Trib).asString(), QStringLiteral("1"));
    ASSERT_TRUE(ecfa().locate(campos::StucTrib, {QStringLiteral("7")}).value());
    EXPECT_EQ(ecfa().field(campos::Trib).asString(), QStringLiteral("0"));
    EXPECT_EQ(ecfa().field(campos::NumrMaqn).asString(), QStringLiteral("001"));

    // O 60A de uma série sem 60M não fica sem máquina: vai para os avisos.
    ASSERT_EQ(r->avisos.size(), 1);
    EXPECT_TRUE(r->avisos[0].startsWith(QStringLiteral("Linha 13: o número de série OUTRASERIE000000000X")));
}

TEST_F(ImportacaoSintegraTest, ReimportarNaoDuplica)
{
    ASSERT_TRUE(importar());
    auto r = importar();
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // One sum covers the five counters: as none of them goes below zero, a total of 0 means
    // nothing was added anywhere.
    EXPECT_EQ(r->entradas + r->saidas + r->reducoes + r->analiticos + r->participantes, 0);
    // Five equals the purchase, the three sales and the reduction. Counting the three analytic
    // rows and two participants as well would give ten.
    EXPECT_EQ(r->existentes, 5);
    // Cada linha que já estava nos livros é dita, com a sua razão.
    EXPECT_EQ(r->avisos.filter(QStringLiteral("já está lançad")).size(), 5) << r->avisos.join(u'\n').toStdString();
    // The tables are counted too, since the summary alone would not show a row written without
    // being reported.
    EXPECT_EQ(entradas().recordCount(), 1);
    EXPECT_EQ(saidas().recordCount(), 3);
    EXPECT_EQ(ecfm().recordCount(), 1);
    EXPECT_EQ(ecfa().recordCount(), 3);
    EXPECT_EQ(fornecedores().recordCount(), 2);
}

// The four documents that enter the books in 2010 must all be listed as outside the year, with
// none posted under a changed date.
TEST_F(ImportacaoSintegraTest, DocumentosDeOutroExercicioNaoSaoRedatados)
{
    m_opcoes.exercicio = 2011;
    auto r = importar();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entradas + r->saidas, 0);
    EXPECT_EQ(r->foraDoExercicio.size(), 4);
    EXPECT_EQ(entradas().recordCount() + saidas().recordCount(), 0);
}

// Only sales and ECF are switched off; purchases stay on by default, so their book is the one that
// must receive a row.
TEST_F(ImportacaoSintegraTest, SoOsLivrosMarcados)
{
    m_opcoes.saidas = false;
    m_opcoes.ecf = false;
    m_opcoes.caixaEntradas = true;
    auto r = importar();
    ASSERT_TRUE(r);
    EXPECT_EQ(saidas().recordCount(), 0);
    EXPECT_EQ(ecfm().recordCount(), 0);
    ASSERT_EQ(entradas().recordCount(), 1);
    ASSERT_TRUE(entradas().first());
    EXPECT_EQ(entradas().field(campos::Jub).asString(), QStringLiteral("01"));
}

TEST_F(ImportacaoSintegraTest, PerguntaDoRegistro10)
{
    auto a = LerArquivoSintegra(lerDadosSintegra("sintegra.txt"));
    ASSERT_TRUE(a);
    // The file holds the CNPJ as bare digits and the company has it punctuated, so the comparison
    // must ignore punctuation. With equal numbers there is no question and the result is empty.
    EXPECT_FALSE(PerguntaInformanteSintegra(*a, QStringLiteral("11.222.333/0001-81"), {}, {}, {}));
    const auto p = PerguntaInformanteSintegra(*a, QStringLiteral("99.999.999/0001-99"), QStringLiteral("0001"),
                                              QStringLiteral("OUTRA LTDA"), QStringLiteral("/tmp/s.txt"));
    ASSERT_TRUE(p);
    // The whole text is compared, including the bare carriage returns that separate its lines and
    // the unpunctuated CNPJ taken from the file.
    EXPECT_EQ(*p, QStringLiteral("Confirma a importação dos lançamentos da empresa:\rCNPJ no TXT: 11222333000181\r"
                                 "Nome no TXT: EMPRESA EXEMPLO LTDA\r\rpara a empresa cadastrada no Vorn como: 0001 "
                                 "--> OUTRA LTDA?\r\rArquivo de origem: /tmp/s.txt"));
}

// The error comes from the reading step, which receives only the bytes of the file and no tables,
// so a malformed line stops the process before any posting begins.
TEST_F(ImportacaoSintegraTest, ArquivoQuebradoNomeiaALinhaENaoGravaNada)
{
    auto a = LerArquivoSintegra(lerDadosSintegra("sintegra_quebrado.txt"));
    ASSERT_FALSE(a);
    EXPECT_TRUE(a.error().message.startsWith(QStringLiteral("Linha 3: as posições 57 a 69")))
        << a.error().message.toStdString();
    EXPECT_EQ(entradas().recordCount() + saidas().recordCount(), 0);
}

// Makes the second sale fail while posting and expects every book back at its starting point, not
// just the one that failed.
TEST_F(ImportacaoSintegraTest, FalhaNoMeioDesfazTudo)
{
    int gravadas = 0;
    // The hook runs before each post to the sales table: the first passes and the second returns
    // an error. The counter is captured by reference, so it must outlive the import.
    saidas().events().beforePost = [&gravadas](platform::db::Dataset &) -> platform::Status {
        if (++gravadas == 2)
            return platform::makeError(QStringLiteral("disco cheio"));
        return {};
    };
    auto r = importar();
    ASSERT_FALSE(r);
    // The importer puts the number of the line being posted in front of the table's own error.
    EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("Linha 4:"))) << r.error().message.toStdString();
    // Purchases and participants must be empty too, although the failure arose in the sales table:
    // the undo covers all the tables together.
    EXPECT_EQ(entradas().recordCount(), 0);
    EXPECT_EQ(saidas().recordCount(), 0);
    EXPECT_EQ(fornecedores().recordCount(), 0);
}

} // namespace
