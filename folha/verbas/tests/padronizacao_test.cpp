// Os conjuntos padrão: incluir leva a rotina da verba, trocar mantém a do conjunto;
// o número digitado na pesquisa; a listagem dos conjuntos e a lista das rotinas.
#include "folha/dados/tests/ambientedados.h"
#include "folha/verbas/padronizacao.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::dados;
using namespace folha::verbas;
namespace campos = folha::campos;

namespace {

// Adds a shortcut for registering a verba to the data environment. The tests act on the tables of
// `dm2`, where the current record of one table is often the input of the next call.
class PadronizacaoTest : public testes::AmbienteDados {
protected:
    // The type is fixed at "P", even for INSS, because the tests that use this helper look only at
    // code, description and routine.
    void verba(const QString &codigo, const QString &descricao, const QString &rotina)
    {
        gravar(dm2->Verbas, {{campos::Codigo_SemAcento, codigo}, {campos::Descricao, descricao},
                             {campos::Provento_Desconto, QStringLiteral("P")}, {campos::Rotina_mensal, rotina}});
    }
};

// Neither operation receives a verba or a set as argument: the test selects them by positioning
// `Verbas` and `CodPVerb` beforehand.
TEST_F(PadronizacaoTest, IncluirLevaARotinaTrocarMantemADoConjunto)
{
    verba(QStringLiteral("0001"), QStringLiteral("SALÁRIO"), QStringLiteral("00"));
    verba(QStringLiteral("0011"), QStringLiteral("INSS"), QStringLiteral("11"));
    // Set 200 remains current after being written, and the item included below comes out with
    // number 200 without the test passing it.
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}, {campos::DescricaoPadronizacao, QStringLiteral("GERAL")}});
    ASSERT_TRUE(dm2->Verb.open().ok());

    // Chooses the verba to include. The ASSERT covers both a failed search and a search that finds
    // nothing.
    ASSERT_TRUE(dm2->Verbas.locate(campos::Codigo_SemAcento, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(IncluirVerbaNoConjunto(*dm2).ok());
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("00"));
    EXPECT_EQ(dm2->Verb.field(campos::CodigoPadronizacaoVerba).asInteger(), 200);

    ASSERT_TRUE(dm2->Verbas.locate(campos::Codigo_SemAcento, {QStringLiteral("0011")}).value());
    // The swap brings the code and description of 0011 but leaves "00" from the first inclusion,
    // although 0011 has routine "11" in the register.
    ASSERT_TRUE(TrocarVerbaDoConjunto(*dm2, true).ok());
    EXPECT_EQ(dm2->Verb.field(campos::Codigo_da_verba).asString(), QStringLiteral("0011"));
    EXPECT_EQ(dm2->Verb.field(campos::Descricao_da_Verba).asString(), QStringLiteral("INSS"));
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("00"));

    // Including the same 0011 afresh does take its "11", which shows the difference between the
    // two operations. The count of 2 also proves that the swap changed the existing row instead of
    // adding one, and that a set accepts the same verba twice.
    ASSERT_TRUE(IncluirVerbaNoConjunto(*dm2).ok());
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("11"));
    EXPECT_EQ(dm2->Verb.recordCount(), 2);
}

// Sets and verbas are written in reverse (201 before 200, 0011 before 0001), so the order checked
// at the end cannot be the order of insertion.
TEST_F(PadronizacaoTest, ListagemTemOConjuntoSemVerbasEAsVerbasEmOrdem)
{
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 201}, {campos::DescricaoPadronizacao, QStringLiteral("VAZIO")}});
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}, {campos::DescricaoPadronizacao, QStringLiteral("GERAL")}});
    // The two items below carry no set number; they belong to 200 because it is the current set,
    // so this locate must come before they are written.
    ASSERT_TRUE(dm2->CodPVerb.locate(campos::CodigoPadronizacaoVerba, {200}).value());
    ASSERT_TRUE(dm2->Verb.open().ok());
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("0011")}, {campos::Descricao_da_Verba, QStringLiteral("INSS")}});
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("0001")}, {campos::Descricao_da_Verba, QStringLiteral("SALÁRIO")}});

    auto listagem = RelatorioPadronizacao(dm2->CodPVerb, dm2->Verb, QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    ASSERT_TRUE(listagem.ok());
    // Two rows for the verbas of set 200 and one for set 201, which appears even without verbas.
    ASSERT_EQ(listagem->dados->rowCount(), 3);
    const QString texto = platform::report::exportText(listagem->relatorio->run());
    // indexOf gives -1 for missing text. With `salario >= 0` and each position strictly greater
    // than the previous one, the single condition below proves both that the three texts exist and
    // that they are in order.
    const auto salario = texto.indexOf(QStringLiteral("SALÁRIO"));
    const auto inss = texto.indexOf(QStringLiteral("INSS"));
    const auto vazio = texto.indexOf(QStringLiteral("VAZIO"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PADRONIZAÇÃO GERAL DE VERBAS")));
    EXPECT_TRUE(salario >= 0 && inss > salario && vazio > inss) << texto.toStdString();
}

// Covers the conversion of one field in the register and then of the descriptions kept in the
// sets, which are separate texts.
TEST_F(PadronizacaoTest, ConversaoDasDescricoes)
{
    verba(QStringLiteral("0001"), QStringLiteral("SALÁRIO DE BASE"), QStringLiteral("00"));
    verba(QStringLiteral("0011"), QStringLiteral("INSS S/A"), QStringLiteral("11"));
    // The conversion with `false` is checked on the current record, so the table has to stand on
    // 0001 first.
    ASSERT_TRUE(dm2->Verbas.first().ok());
    ASSERT_TRUE(ConverterCampo(dm2->Verbas, campos::Descricao, comum::OpcaoConversao::IniciaisMaiusculas, false).ok());
    // Initials are raised word by word, but the "DE" in the middle becomes "de".
    EXPECT_EQ(dm2->Verbas.field(campos::Descricao).asString(), QStringLiteral("Salário de Base"));
    // With `true` the conversion reaches both rows, whichever is current: 0001 goes from "Salário
    // de Base" to "salário de base" and 0011 from "INSS S/A" to "inss s/a". The counts then look
    // for the results by table name instead of reading the current record.
    ASSERT_TRUE(ConverterCampo(dm2->Verbas, campos::Descricao, comum::OpcaoConversao::TudoMinusculo, true).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Descricao, QStringLiteral("inss s/a")), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Descricao, QStringLiteral("salário de base")), 1);

    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}});
    ASSERT_TRUE(dm2->Verb.open().ok());
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("0001")}, {campos::Descricao_da_Verba, QStringLiteral("HORAS EXTRAS")}});
    // This option raises only the first letter of the whole text: "HORAS EXTRAS" becomes "Horas
    // extras", not "Horas Extras".
    ASSERT_TRUE(ConverterDescricoesDosConjuntos(*dm2, comum::OpcaoConversao::PrimeiraLetraMaiuscula).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERB.DB"), campos::Descricao_da_Verba, QStringLiteral("Horas extras")), 1);
}

TEST_F(PadronizacaoTest, RelacaoDeVerbasDeitadaComOEscritorioEAsMarcas)
{
    // The office is recorded in `dm1`, while RelacaoVerbas receives only the verbas table; the
    // header is still expected to show this name and document.
    gravar(dm1->Contador, {{campos::Razao_Social, QStringLiteral("ESCRITÓRIO CONTÁBIL MODELO")},
                           {campos::CGC_CEI, QStringLiteral("11222333000181")}});
    // As marcas de cada verba: as de `verdadeiras` ligadas, as outras desligadas.
    const QString marcas[] = {campos::Verba_padrao,    campos::Calcula_DSR,     campos::Base_para_RAIS,
                              campos::Base_para_INSS,  campos::Base_para_IRRF,  campos::Base_para_FGTS,
                              campos::Base_para_Salario_Familia, campos::Base_para_13o_Salario,
                              campos::Reservatorio_01, campos::Reservatorio_02, campos::Reservatorio_03,
                              campos::Reservatorio_04, campos::Reservatorio_05, campos::Reservatorio_06,
                              campos::Reservatorio_07, campos::Reservatorio_08, campos::Reservatorio_09,
                              campos::Reservatorio_10};
    // Writes the row first and then edits it, relying on it still being the current record. An
    // ASSERT that fails in here leaves only the lambda, not the test.
    const auto verbaComMarcas = [&](std::initializer_list<std::pair<QString, QVariant>> valores,
                                    const QStringList &verdadeiras) {
        gravar(dm2->Verbas, valores);
        ASSERT_TRUE(dm2->Verbas.edit().ok());
        // All 18 marks get an explicit value, so a mark left out of `verdadeiras` is false rather
        // than empty.
        for (const QString &m : marcas)
            ASSERT_TRUE(dm2->Verbas.field(m).setValue(verdadeiras.contains(m)));
        ASSERT_TRUE(dm2->Verbas.post().ok());
    };
    // Written before 0001 so that the order of the printed rows is really tested. It has no table
    // code and no reservoir to apply to, which leaves those two columns blank.
    verbaComMarcas({{campos::Codigo_SemAcento, QStringLiteral("0011")}, {campos::Descricao, QStringLiteral("INSS")},
                    {campos::Provento_Desconto, QStringLiteral("D")}, {campos::Rotina_mensal, QStringLiteral("11")},
                    {campos::Percentual_Informacoes, QStringLiteral("000,00")}},
                   {campos::Reservatorio_10});
    verbaComMarcas({{campos::Codigo_SemAcento, QStringLiteral("0001")}, {campos::Descricao, QStringLiteral("SALÁRIO BASE")},
                    {campos::Provento_Desconto, QStringLiteral("P")}, {campos::Rotina_mensal, QStringLiteral("00")},
                    {campos::Percentual_Informacoes, QStringLiteral("000100")}, {campos::Codigo_da_Tabela, QStringLiteral("002")},
                    {campos::Incidir_s_reservatorio, QStringLiteral("01")}},
                   {campos::Verba_padrao, campos::Base_para_RAIS, campos::Base_para_INSS, campos::Base_para_IRRF,
                    campos::Base_para_FGTS, campos::Base_para_Salario_Familia, campos::Base_para_13o_Salario,
                    campos::Reservatorio_01, campos::Reservatorio_03});

    // The fixed date and time make the header predictable: "14/12/2026 10:05:30".
    auto relacao = RelacaoVerbas(dm2->Verbas, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)));
    ASSERT_TRUE(relacao.ok());
    const auto doc = relacao->relatorio->run();
    EXPECT_EQ(relacao->relatorio->title, QStringLiteral("Cadastro de Verbas"));
    // Must be an ASSERT, since `pages[0]` is read right after it.
    ASSERT_EQ(doc.pageCount(), 1);
    // A4 deitada: 297 x 210 mm.
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(297), 1.0);
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(210), 1.0);

    // simplified() reduces each run of blanks to one, so the comparison does not depend on the
    // column widths.
    QStringList linhas;
    for (const QString &l : platform::report::pageTextLines(doc.pages[0]))
        linhas << l.simplified();
    // In the row of 0001, "S P 00 000100 002" are the standard mark, type, routine, percentage and
    // table; then come DSR "N", six bases "S", reservoir "01" and the ten reservoir marks, with 01
    // and 03 on. In 0011 the blank TB and CR leave no trace after simplified(), so "000,00" is
    // followed directly by 7 + 9 "N" and the final "S" of reservoir 10.
    const QString texto = linhas.join(u'\n');
    // O cabeçalho, os títulos das colunas e as duas verbas em ordem de código, cada
    // marca "S" quando o campo é verdadeiro e "N" quando falso ou vazio.
    for (const char16_t *esperado :
         {u"RELAÇÃO DE VERBAS", u"Cliente: ESCRITÓRIO CONTÁBIL MODELO", u"Doc.: 11222333000181",
          u"Data: 14/12/2026 10:05:30", u"Página: 1",
          u"Cód. Descrição da verba PD CF RM Perc. TB DSR RAIS INSS IRRF FGTS SF 13º CR 01 02 03 04 05 06 07 08 09 10",
          u"0001 SALÁRIO BASE S P 00 000100 002 N S S S S S S 01 S N S N N N N N N N",
          u"0011 INSS N D 11 000,00 N N N N N N N N N N N N N N N N S"})
        EXPECT_TRUE(texto.contains(QString::fromUtf16(esperado))) << QString::fromUtf16(esperado).toStdString() << "\n"
                                                                  << texto.toStdString();
    // The checks above accept the rows in any order; this one requires 0001 before 0011.
    EXPECT_LT(texto.indexOf(QStringLiteral("0001 SALÁRIO")), texto.indexOf(QStringLiteral("0011 INSS")));
}

TEST(PadronizacaoNumeroTest, TextoQueNaoENumeroProcuraZero)
{
    // The leading digit is not used: "1a" gives 0, not 1. Empty text also gives 0, so the result
    // alone does not tell invalid text from a typed zero.
    EXPECT_EQ(NumeroConjuntoDigitado(QStringLiteral("1a")), 0);
    EXPECT_EQ(NumeroConjuntoDigitado(QStringLiteral("201")), 201);
    EXPECT_EQ(NumeroConjuntoDigitado(QString()), 0);
}

// Needs no tables, because the routines are fixed in the program. The 46 rows are the 58 monthly
// routines less the 12 that are not printed.
TEST(ListaRotinasTest, Imprime46Linhas)
{
    auto l = ListaRotinasCalculo(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(l.dados->rowCount(), 46);
    const QString texto = platform::report::exportText(l.relatorio->run());
    EXPECT_TRUE(texto.contains(QStringLiteral("00  -  Salário Base")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rotinas de Cálculo Mensal")));
    // This list numbers pages as page/total with two digits, unlike the "Página: 1" of the verbas
    // report; the next check rules out that other form.
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 01/01"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Página: 1\n")));
    // "0A" exists in the monthly list but not in the printed one, so its absence shows which of
    // the two feeds the report.
    EXPECT_FALSE(texto.contains(QStringLiteral("0A  -")));
}

} // namespace
