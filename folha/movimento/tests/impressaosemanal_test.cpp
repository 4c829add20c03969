// A impressão da folha semanal: os totais do fechamento, o fechamento que troca as
// linhas da competência em vez de duplicá-las, as duas colunas da folha, os
// holerites que continuam enquanto há linhas e o texto impresso.
#include "folha/movimento/impressaosemanal.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/textprint/textdocument.h"

#include <gtest/gtest.h>

#include <algorithm>

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

// Builds one printed row. The description is derived from the verba code, so '0100' always reads
// 'VERBA 0100' and later text checks can look for it. The routine code goes into both the row and
// its item, so the two copies agree whichever one the code under test reads. The defaults give a
// provento ('P') with no base, no reference and outside the RAIS base.
LinhaImpressa li(const char *verba, const char *rotina, double valor, double base = 0, const char *pd = "P",
                 const char *ref = "", bool rais = false)
{
    LinhaImpressa l;
    l.item.verba = QString::fromLatin1(verba);
    l.item.descricao = QStringLiteral("VERBA ") + l.item.verba;
    l.item.provDesc = QString::fromLatin1(pd);
    l.item.referencia = QString::fromLatin1(ref);
    l.item.valor = valor;
    l.item.base = base;
    l.rotina = QString::fromLatin1(rotina);
    l.item.rotina = l.rotina;
    l.baseRais = rais;
    return l;
}

TEST(FechamentoSemanalTest, TotaisPorRotina)
{
    // The rows share one employee, and the routine code decides which total each one feeds.
    // Routine 11 appears twice with base 1200, so adding the rows up would give 2400 and 186
    // instead of the expected 1200 and 96. Routines 06 and A6 do add up: 300 + 20 = 320.
    const std::vector<LinhaImpressa> linhas = {
        li("0001", "00", 1000, 0, "P", "30", true),  li("0150", "01", 200, 0, "P", "", true),
        li("0300", "01", 50, 0, "D", "", true),      li("0011", "11", 90, 1200, "D", "8"),
        li("0011", "11", 96, 1200, "D", "8"),        li("0012", "12", 10.5, 1104, "D", "7,5"),
        li("0013", "13", 27.24, 0, "P", "1"),        li("0014", "14", 96, 1200),
        li("0006", "06", 300, 0),                    li("0007", "A6", 20, 0)};
    const auto f = TotaisFechamento(QStringLiteral("0001"), linhas);
    EXPECT_EQ(f.bcInss, Moeda::fromUnits(1200));
    EXPECT_EQ(f.valorInss, Moeda::fromUnits(96));  // a segunda da rotina substitui a primeira
    EXPECT_EQ(f.bcIrrf, Moeda::fromUnits(1104));
    EXPECT_EQ(f.valorIrrf, Moeda::fromDouble(10.5));
    // The rate comes from the row's reference text, '7,5', so the decimal comma has to be
    // understood when it is converted to a number.
    EXPECT_DOUBLE_EQ(f.cotaIr, 7.5);
    EXPECT_EQ(f.valorSalarioFamilia, Moeda::fromDouble(27.24));
    EXPECT_DOUBLE_EQ(f.cotaSalarioFamilia, 1);
    EXPECT_EQ(f.bcFgts, Moeda::fromUnits(1200));
    EXPECT_EQ(f.valorFgts, Moeda::fromUnits(96));
    EXPECT_EQ(f.salarioMaternidade, Moeda::fromUnits(320));
    // Only the three rows flagged for RAIS count, and the 'D' row is subtracted rather than added.
    EXPECT_EQ(f.bcRais, Moeda::fromUnits(1150));  // 1000 + 200 - 50
}

TEST(FechamentoSemanalTest, ImprimirDuasVezesTrocaAsLinhasDaCompetenciaSemDuplicar)
{
    EmpresaMovimento e;
    e.abrir(AberturaFolha::Semanal);
    auto &fech = e.dm2->Fech;
    // The table is left without a master, so the walk further down can meet rows of both employees
    // and both competências.
    ASSERT_TRUE(fech.setMasterSource(nullptr, {}, {}).ok());
    // Linhas de impressões antigas, também depois de outra competência no arquivo.
    EmpresaMovimento::gravar(fech, {{cf::Competencia_SemAcento, QStringLiteral("01/10")},
                                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")}, {cf::BC_INSS, 9.0}});
    // This row belongs to the same employee but to another competência. It must survive both
    // closings, which shows that the replacement goes by competência and not by employee alone.
    EmpresaMovimento::gravar(fech, {{cf::Competencia_SemAcento, QStringLiteral("12/09")},
                                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")}, {cf::BC_INSS, 7.0}});
    EmpresaMovimento::gravar(fech, {{cf::Competencia_SemAcento, QStringLiteral("01/10")},
                                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")}, {cf::BC_INSS, 8.0}});
    FechamentoFuncionario t1;
    t1.funcionario = QStringLiteral("0001");
    t1.bcInss = Moeda::fromUnits(1200);
    FechamentoFuncionario t2 = t1;
    t2.funcionario = QStringLiteral("0002");
    // The first pass has to remove the two old rows of 01/10, and the second has to replace the
    // rows the first one wrote. Appending without removing would leave four rows for 0001 and two
    // for 0002.
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(GravarFechamento(fech, QStringLiteral("01/10"), {t1, t2}).ok());
    // Counts rows per competência and employee. Looking up an absent key yields 0, so a lost row
    // fails the checks below just as a duplicate, counted as 2, does.
    std::map<QString, int> porChave;
    for (auto s = fech.first(); s && !fech.eof() && !fech.isEmpty(); s = fech.next()) {
        const QString chave = fech.field(cf::Competencia_SemAcento).asString() + QLatin1Char('/')
                              + fech.field(cf::Codigo_do_funcionario_SemAcento).asString();
        ++porChave[chave];
        // The value is checked as well as the count, since a single surviving row could still be
        // an old one holding 9 or 8.
        if (chave == QStringLiteral("01/10/0001"))
            EXPECT_EQ(fech.field(cf::BC_INSS).asCurrency(), Moeda::fromUnits(1200));
    }
    EXPECT_EQ(porChave[QStringLiteral("01/10/0001")], 1);
    EXPECT_EQ(porChave[QStringLiteral("01/10/0002")], 1);
    EXPECT_EQ(porChave[QStringLiteral("12/09/0001")], 1);
}

// Builds an employee with two kinds of rows: 'linhas' ordinary ones that take a line on the
// receipt, followed by 'puladas' ones that the receipt shows elsewhere or not at all. With both at
// zero the employee has no rows, which is how the tests get someone the folha leaves out.
FuncionarioImpresso funcionarioCom(int linhas, int puladas = 0, const char *codigo = "0001")
{
    FuncionarioImpresso f;
    f.codigo = QString::fromLatin1(codigo);
    f.nome = QStringLiteral("JOSE");
    f.admissao = QDate(2009, 3, 2);
    f.cargo = QStringLiteral("PADEIRO");
    // Codes and values rise together: i = 0 gives verba 0100 worth 10, i = 3 gives 0103 worth 13.
    // Each row can therefore be recognised in the output by either one. The temporary Latin-1
    // buffer lives until the end of the statement, and li copies it into a QString before then.
    for (int i = 0; i < linhas; ++i)
        f.linhas.push_back(li(QString::number(100 + i).rightJustified(4, u'0').toLatin1().constData(), "01", 10 + i));
    const char *totais[] = {"9997", "9998", "9999"};
    // The first three skipped rows are 9997, 9998 and 9999 in routine 90, each worth 1. From the
    // fourth on, each is a routine 14 row worth 8 on a base of 100, so the index into 'totais'
    // never passes its end.
    for (int i = 0; i < puladas; ++i)
        f.linhas.push_back(i < 3 ? li(totais[i], "90", 1) : li("0014", "14", 8, 100));
    return f;
}

// An employee's number of rows and how many of them are expected in each column of the folha.
struct CasoColunas {
    int linhas, coluna1, coluna2;
};

class FolhaColunasTest : public ::testing::TestWithParam<CasoColunas> {};

// R is the number of rows and H the number that goes to the second column, so the first keeps R -
// H. With R = 10 and H = 4 the first column holds 6. The split is uneven: 5 rows give 4 and 1, not
// 3 and 2.
TEST_P(FolhaColunasTest, PrimeiraColunaRMenosH)
{
    const auto c = GetParam();
    int listados = 0;
    const auto linhas = PreparaFolha({funcionarioCom(c.linhas)}, &listados);
    EXPECT_EQ(listados, 1);
    int um = 0, dois = 0;
    // The first three lines are the employee's heading, so counting starts at index 3. The shorter
    // column has an empty code on the lines where it has run out, and those are not counted.
    for (size_t i = 3; i < linhas.size(); ++i) {
        um += linhas[i].codigo1.isEmpty() ? 0 : 1;
        dois += linhas[i].codigo2.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(um, c.coluna1);
    EXPECT_EQ(dois, c.coluna2);
    EXPECT_EQ(linhas[0].codigo1, QString(122, u'='));
    EXPECT_TRUE(linhas[1].codigo1.startsWith(QStringLiteral(" Nº Reg.: 0001  JOSE                          "
                                                            "     Admissão: 02/03/2009         Cargo: PADEIRO")));
}

INSTANTIATE_TEST_SUITE_P(Folha, FolhaColunasTest,
                         ::testing::Values(CasoColunas{1, 1, 0}, CasoColunas{4, 3, 1}, CasoColunas{5, 4, 1},
                                           CasoColunas{10, 6, 4}));

// The columns are split by the original rows, and the base lines are inserted afterwards. The
// first column therefore grows from 3 to 4 lines, and with the 3 heading lines the total is 7.
TEST(ImpressaoFolhaTest, LinhasDeBaseAntesDoINSSFGTSEIRRF)
{
    FuncionarioImpresso f = funcionarioCom(0);
    f.linhas = {li("0001", "00", 1000), li("0011", "11", 80, 1000, "D"), li("0012", "12", 0, 0, "D"),
                li("0014", "14", 80, 1000)};
    const auto linhas = PreparaFolha({f});
    // R = 4, H = 1: 0001, base + 0011, 0012 na primeira coluna; base + 0014 na segunda.
    ASSERT_EQ(linhas.size(), 7u);
    EXPECT_EQ(linhas[3].codigo1, QStringLiteral("0001"));
    // A base line carries the code 0000 and shows the base of the row that follows it, here the
    // 1000 of verba 0011.
    EXPECT_EQ(linhas[4].codigo1, QStringLiteral("0000"));
    EXPECT_EQ(linhas[4].descricao1, QStringLiteral("B.C. I.N.S.S."));
    EXPECT_DOUBLE_EQ(linhas[4].valor1.toDouble(), 1000.0);
    EXPECT_EQ(linhas[5].codigo1, QStringLiteral("0011"));
    EXPECT_EQ(linhas[6].codigo1, QStringLiteral("0012"));  // IRRF sem base: sem linha de base
    // The second column starts again at index 3, beside verba 0001, so its base line and verba
    // 0014 sit next to unrelated rows of the first column.
    EXPECT_EQ(linhas[3].descricao2, QStringLiteral("B.C. F.G.T.S."));
    EXPECT_EQ(linhas[4].codigo2, QStringLiteral("0014"));
}

// Ordinary rows, skipped rows and the number of receipts they should produce.
struct CasoHolerite {
    int linhas, puladas;
    int recibos;
};

class HoleriteTest : public ::testing::TestWithParam<CasoHolerite> {};

TEST_P(HoleriteTest, ContinuaEnquantoHaLinhasParaImprimir)
{
    const auto c = GetParam();
    const auto h = PreparaHollerith({funcionarioCom(c.linhas, c.puladas)}, {}, QStringLiteral("01/10"),
                                    QStringLiteral("01"), QStringLiteral("15"), {});
    ASSERT_EQ(static_cast<int>(h.size()), c.recibos);
    int impressas = 0;
    // A receipt has 15 item lines of five fields each, starting at field 10, and the first field
    // of each group is the code. Line k has its code at 10 + 5k, so the codes run from field 10 to
    // field 80. An empty code means an unused line.
    for (const Holerite &r : h)
        for (int k = 0; k < 15; ++k)
            impressas += r.campo[static_cast<size_t>(10 + 5 * k)].isEmpty() ? 0 : 1;
    EXPECT_EQ(impressas, c.linhas);  // nenhuma linha fica de fora
    // Every receipt but the last carries the continuation notice and leaves field 104 blank.
    // Writing the bound as i + 1 avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < h.size(); ++i) {
        EXPECT_EQ(h[i].campo[100], QStringLiteral("*** Continua no próximo recibo ***"));
        EXPECT_TRUE(h[i].campo[104].isEmpty());
    }
    EXPECT_NE(h.back().campo[100], QStringLiteral("*** Continua no próximo recibo ***"));
    // O último recibo nunca sai vazio.
    EXPECT_FALSE(h.back().campo[10].isEmpty());
}

// Skipped rows must not count towards the 15 lines: 15 ordinary and 6 skipped rows still fit one
// receipt, though they total 21. The cases 15, 16 and 31 sit on the page limits; 31 splits into 15
// + 15 + 1, giving three receipts.
INSTANTIATE_TEST_SUITE_P(Recibos, HoleriteTest,
                         ::testing::Values(CasoHolerite{25, 5, 2}, CasoHolerite{16, 2, 2}, CasoHolerite{15, 6, 1},
                                           CasoHolerite{15, 0, 1}, CasoHolerite{31, 0, 3}, CasoHolerite{3, 4, 1}));

TEST(HoleriteTest, TotaisMensagensEAniversario)
{
    // Two ordinary rows plus four skipped ones, so the three total rows and one routine 14 row are
    // all present. The last supplies the 100,00 and 8,00 expected in fields 112 and 113.
    FuncionarioImpresso f = funcionarioCom(2, 4);
    // The birth month, January, matches competência 01/10, which brings up the birthday message.
    f.nascimento = QDate(1980, 1, 9);
    f.salarioBase = Moeda::fromDouble(1234.5);
    EmpresaImpressa emp;
    emp.cnpj = QStringLiteral("12.345.678/0001-95");
    emp.razaoSocial = QStringLiteral("PADARIA");
    emp.endereco = QStringLiteral("RUA A");
    emp.numero = QStringLiteral("10");
    emp.bairro = QStringLiteral("CENTRO");
    OpcoesHolerite o;
    auto h = PreparaHollerith({f}, emp, QStringLiteral("01/10"), QStringLiteral("01"), QStringLiteral("15"), o);
    ASSERT_EQ(h.size(), 1u);
    const auto &c = h[0].campo;
    EXPECT_EQ(c[3], QStringLiteral("RUA A, 10 - CENTRO"));
    EXPECT_EQ(c[4], QStringLiteral("01/10 DIAS: DE 01 A 15"));
    EXPECT_EQ(c[100], QStringLiteral("Parabéns pelo transcurso de seu"));
    EXPECT_EQ(c[103], QStringLiteral("A N I V E R S A R I O"));
    EXPECT_EQ(c[110], QStringLiteral("1234,50"));
    EXPECT_EQ(c[101], QStringLiteral("1,00"));
    EXPECT_EQ(c[112], QStringLiteral("100,00"));
    EXPECT_EQ(c[113], QStringLiteral("8,00"));
    EXPECT_EQ(c[13], QStringLiteral("10,00"));  // provento na coluna de vencimentos
    o.mensagem1 = QStringLiteral("BOAS FESTAS");
    // With the preference set, the given message takes field 100 even in the birthday month. Only
    // the first message is filled in, and field 103 keeps its birthday text.
    o.preferirMensagem = true;
    h = PreparaHollerith({f}, emp, QStringLiteral("01/10"), QStringLiteral("01"), QStringLiteral("15"), o);
    EXPECT_EQ(h[0].campo[100], QStringLiteral("BOAS FESTAS"));
    EXPECT_EQ(h[0].campo[103], QStringLiteral("A N I V E R S A R I O"));
}

TEST(ImpressaoSemanalTest, TextoDaFolhaEDosHolerites)
{
    EmpresaImpressa emp;
    emp.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    emp.endereco = QStringLiteral("RUA DAS FLORES");
    emp.numero = QStringLiteral("100");
    emp.municipio = QStringLiteral("SANTOS");
    emp.cnpj = QStringLiteral("12.345.678/0001-95");
    int listados = 0;
    // The middle employee has no rows, so it is neither counted nor printed, and the count stays
    // at 2.
    const auto linhas = PreparaFolha({funcionarioCom(4), funcionarioCom(0, 0, "0002"), funcionarioCom(2, 0, "0003")},
                                     &listados);
    EXPECT_EQ(listados, 2);
    const QString titulo = TituloFolhaSemanal(QStringLiteral("01/10"), QStringLiteral("01"), QStringLiteral("15"));
    EXPECT_EQ(titulo, QStringLiteral("FOLHA DE PAGAMENTO SEMANAL/QUINZENAL - COMPETÊNCIA: 01/10 - DIAS: DE 01 A 15"));
    const auto doc = DocumentoFolhaSemanal(emp, titulo, linhas, listados);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = platform::report::exportText(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("PADARIA MODELO LTDA")));
    EXPECT_TRUE(texto.contains(titulo));
    EXPECT_TRUE(texto.contains(QStringLiteral("RUA DAS FLORES, 100")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Qtde. de funcionários listados: 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Nº Reg.: 0003")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Nº Reg.: 0002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0100")));
    // 13,00 is the fourth row of the first employee. Four rows split 3 and 1, so finding it shows
    // that the second column reaches the printed text.
    EXPECT_TRUE(texto.contains(QStringLiteral("13,00")));

    OpcoesHolerite o;
    o.preImpresso = true;
    o.dadosEmpresa = true;
    const auto hol = PreparaHollerith({funcionarioCom(2)}, emp, QStringLiteral("01/10"), QStringLiteral("01"),
                                      QStringLiteral("15"), o);
    const auto txt = DocumentoHoleritesTexto(hol, o);
    ASSERT_EQ(txt.pageCount(), 1);
    const QStringList pagina = txt.pageLines(0);
    // Guards the fixed line indexes used below, which count from zero.
    ASSERT_GE(pagina.size(), 30);
    EXPECT_TRUE(pagina[1].startsWith(QStringLiteral("CNPJ/CEI: 12.345.678/0001-95")));
    EXPECT_TRUE(pagina[1].endsWith(QStringLiteral("RECIBO DE PAGAMENTO DE SALÁRIOS")));
    EXPECT_EQ(pagina[1].size(), 68);
    // The month name and four-digit year are worked out from the short competência '01/10'.
    EXPECT_TRUE(pagina[3].contains(QStringLiteral("Período: Janeiro/2010")));
    EXPECT_TRUE(pagina[9].startsWith(QStringLiteral("0100VERBA 0100")) || pagina[9].startsWith(QStringLiteral("0100 VERBA 0100")));
    EXPECT_TRUE(pagina[9].endsWith(QStringLiteral("10,00")));
    EXPECT_EQ(pagina[9].size(), 55);  // o provento termina na coluna 55
    // The same prepared receipts and options feed the other output, so both documents start from
    // identical data.
    const auto papel = DocumentoHolerites(hol, o);
    EXPECT_EQ(papel.pageCount(), 1);
    EXPECT_TRUE(platform::report::exportText(papel).contains(QStringLiteral("VERBA 0101")));
}

// No modo texto a linha do empregado tem a carteira completa, o CBO e o cargo com o
// centro de custo: nenhum campo passa por cima do seguinte.
TEST(ImpressaoSemanalTest, ModoTextoLinhaDoEmpregadoSemSobreposicao)
{
    // The receipt is filled by hand, without PreparaHollerith, so the test exercises only the text
    // layout, with long values in neighbouring fields.
    Holerite h;
    h.campo[4] = QStringLiteral("03/26 DIAS: DE 01 A 07");
    h.campo[5] = QStringLiteral("0001");
    h.campo[6] = QStringLiteral("MARIA APARECIDA DOS SANTOS SOUZA");
    h.campo[7] = QStringLiteral("CBO:521110");
    h.campo[8] = QStringLiteral("CTPS: 1234567/00012-SP");
    h.campo[9] = QStringLiteral("VENDEDORA C.C.: 001");
    OpcoesHolerite o;
    const auto doc = DocumentoHoleritesTexto({h}, o);
    ASSERT_EQ(doc.pageCount(), 1);
    std::vector<platform::textprint::TextRun> linha6;
    for (const auto &r : doc.page(0))
        if (r.line == 6)
            linha6.push_back(r);
    // Five runs are expected, as many as the fields 5 to 9 filled above. Fields merged into one
    // run or left out would make the overlap check meaningless.
    ASSERT_EQ(linha6.size(), 5u);
    // The overlap check compares neighbours, so the runs must be in order of position, whatever
    // order the page stores them in.
    std::sort(linha6.begin(), linha6.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
    // The comparison is strict, so fields that merely touch also fail and some gap must remain.
    // Positions use a scale where 8.0 is 80 columns, making one column 0.1; the last check adds a
    // tiny tolerance for rounding in these sums.
    for (size_t i = 0; i + 1 < linha6.size(); ++i)
        EXPECT_LT(linha6[i].x + linha6[i].width(), linha6[i + 1].x)
            << linha6[i].text.toStdString() << " / " << linha6[i + 1].text.toStdString();
    // Tudo dentro das 80 colunas do formulário.
    EXPECT_LE(linha6.back().x + linha6.back().width(), 8.0 + 1e-9);
}

} // namespace
