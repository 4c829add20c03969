// A folha de pagamento e o resumo da folha: as duas colunas com as linhas de base,
// os blocos de férias e rescisão, o filtro e a ordem; o modo texto com a contagem
// que passa para outra página; o resumo por verba e as contribuições conferidos
// centavo a centavo; o registro do mês na tabela das GPS e na SEFIP, refeito sem
// duplicar; a leitura com parâmetros, que recusa competência e código malformados;
// e a folha e o resumo guardados nas tabelas de trabalho, no lugar dos anteriores.
#include "folha/fechamento/impressaofechamento.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::fechamento;
namespace cf = folha::campos;

namespace {

// Amounts are written as plain numbers in the tests and turned into Moeda here, so a comparison is
// made between two Moeda values and not between doubles.
Moeda mo(double v) { return Moeda::fromDouble(v); }

// The braces fill ItemFolha by position: code, description, rotina, reference, value, base. The
// reference stays empty and a test that needs one sets it afterwards. Changing the order of the
// fields in ItemFolha means changing this line too, since the three texts in the middle would swap
// without a compile error.
ItemFolha verbaFolha(const QString &codigo, double valor, const char *rotina = "", double base = 0)
{
    return {codigo, QStringLiteral("VERBA ") + codigo, QString::fromLatin1(rotina), QString(), mo(valor), mo(base)};
}

// Code and value both come from k, so an expected row shows at once which item landed there: item
// 7 is "0007" with 7,00. The padding to four digits matters because colunas tells items from
// header lines by the length of the code.
std::vector<ItemFolha> verbasNumeradas(int n)
{
    std::vector<ItemFolha> r;
    for (int k = 1; k <= n; ++k)
        r.push_back(verbaFolha(QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0')), k));
    return r;
}

// Builds an employee with the fixed role and admission date that the header line is checked
// against. The SAT stays unset, which in the summary means no SAT share at all, so tests that need
// one wrap the result in comSat. Vacation, termination and the two instalments of the 13th are
// filled in by each test.
FuncionarioFolha pessoaFolha(const char *codigo, const char *nome, std::vector<ItemFolha> mensal = {})
{
    FuncionarioFolha f;
    f.codigo = QString::fromLatin1(codigo);
    f.nome = QString::fromLatin1(nome);
    f.cargo = QStringLiteral("AUXILIAR");
    f.admissao = QDate(2009, 3, 2);
    f.mensal = std::move(mensal);
    return f;
}

// As linhas de verba de um funcionário (sem as três do cabeçalho), como "esquerda|direita".
QStringList colunas(const FolhaMontada &folha)
{
    QStringList r;
    for (const LinhaFolha &l : folha.linhas) {
        // Header lines and block titles carry their text in codigo1, longer than the four
        // characters of an item code, and are left out here. An empty codigo1 has length zero and
        // passes, which keeps rows filled only on the right, such as "|0010".
        if (l.codigo1.size() > 4)
            continue;
        r << l.codigo1 + QLatin1Char('|') + l.codigo2;
    }
    return r;
}

// Every layout expected here fits a left column of n / 2 + 1 items, with the rest on the right: 1
// gives 1 and 0, 4 gives 3 and 1, 6 gives 4 and 2, 10 gives 6 and 4. Base lines, shown with code
// 0000, do not count in that split, so they can make the right column the longer one.
TEST(FolhaPagamentoTest, BlocoEmDuasColunasComLinhasDeBase)
{
    struct Caso {
        const char *nome;
        std::vector<ItemFolha> itens;
        QStringList esperado;
    };
    std::vector<ItemFolha> dez = verbasNumeradas(10);
    // Items 7, 8 and 9 get a rotina and a base above zero. All three fall in the right column,
    // where a 0000 line comes before each: three bases and four items make seven cells against six
    // on the left, so the last row has an empty left side.
    dez[6].rotina = QStringLiteral("11");
    dez[6].base = mo(1500);
    dez[7].rotina = QStringLiteral("12");
    dez[7].base = mo(800);
    dez[8].rotina = QStringLiteral("14");
    dez[8].base = mo(1500);
    std::vector<ItemFolha> quatro = verbasNumeradas(4);
    // Item 4 is the first on the right, so its base line takes the first row and the item itself
    // moves to the second, beside 0002.
    quatro[3].rotina = QStringLiteral("11");
    quatro[3].base = mo(1500);
    std::vector<ItemFolha> irrfSemBase = verbasNumeradas(1);
    // The base stays at zero from verbaFolha, so the rotina alone must not be enough to produce a
    // base line.
    irrfSemBase[0].rotina = QStringLiteral("12");
    const std::vector<Caso> casos = {
        {"uma verba", verbasNumeradas(1), {QStringLiteral("0001|")}},
        {"quatro, a quarta com base do INSS", quatro,
         {QStringLiteral("0001|0000"), QStringLiteral("0002|0004"), QStringLiteral("0003|")}},
        {"seis: quatro e duas", verbasNumeradas(6),
         {QStringLiteral("0001|0005"), QStringLiteral("0002|0006"), QStringLiteral("0003|"), QStringLiteral("0004|")}},
        {"dez com três bases à direita: sete linhas contra seis", dez,
         {QStringLiteral("0001|0000"), QStringLiteral("0002|0007"), QStringLiteral("0003|0000"),
          QStringLiteral("0004|0008"), QStringLiteral("0005|0000"), QStringLiteral("0006|0009"),
          QStringLiteral("|0010")}},
        {"IRRF com base zero, sem linha de base", irrfSemBase, {QStringLiteral("0001|")}},
    };
    // Each case goes through PreparaFolha alone, with default options and a single employee, so
    // the rows returned by colunas belong to that employee and the listed count must be 1.
    for (const Caso &c : casos) {
        MovimentoEmpresa m;
        m.funcionarios.push_back(pessoaFolha("0001", "ANA", c.itens));
        const FolhaMontada folha = PreparaFolha(m, {});
        EXPECT_EQ(colunas(folha), c.esperado) << c.nome << ": " << colunas(folha).join(u' ').toStdString();
        EXPECT_EQ(folha.listados, 1) << c.nome;
    }
    // A base da quarta verba: descrição e valor na coluna da direita, na primeira linha.
    MovimentoEmpresa m;
    m.funcionarios.push_back(pessoaFolha("0001", "ANA", quatro));
    const FolhaMontada folha = PreparaFolha(m, {});
    // Six lines are the three of the employee header and three rows of items. Index 3 is therefore
    // the first row (0001 and the base), and index 5 the last (0003 with nothing on the right).
    // The size is asserted first because the checks below index directly.
    ASSERT_EQ(folha.linhas.size(), 6u);
    EXPECT_EQ(folha.linhas[3].descricao2, QStringLiteral("B.C. I.N.S.S."));
    EXPECT_EQ(folha.linhas[3].valor2, mo(1500));
    EXPECT_FALSE(folha.linhas[5].valor2.has_value()) << "sem verba à direita, sem valor";
    // ANA and 27 spaces make 30 characters, and 5 more separate them from the admission date. The
    // role and the date come from pessoaFolha, so a change there changes this text.
    EXPECT_EQ(folha.linhas[1].codigo1, QStringLiteral(" Nº Reg.: 0001  ANA") + QString(27 + 5, u' ')
                                           + QStringLiteral("Admissão: 02/03/2009         Cargo: AUXILIAR"));
}

// Three employees cover the selection rules: ZECA has monthly and vacation items, bia has monthly,
// termination and first instalment items, and CAIO has a first instalment alone. Which of them
// appears depends on the kind of payroll asked for, on the filter and on semVerbas.
TEST(FolhaPagamentoTest, BlocosDeFeriasERescisaoFiltroOrdemESemVerbas)
{
    MovimentoEmpresa m;
    FuncionarioFolha zeca = pessoaFolha("0001", "ZECA", verbasNumeradas(1));
    zeca.ferias = {verbaFolha(QStringLiteral("0201"), 1200)};
    zeca.centroCusto = QStringLiteral("A1");
    zeca.setor = QStringLiteral("S1");
    FuncionarioFolha bia = pessoaFolha("0002", "bia", verbasNumeradas(2));
    bia.rescisao = {verbaFolha(QStringLiteral("0301"), 800)};
    bia.primeiraParcela = {verbaFolha(QStringLiteral("0401"), 500)};
    bia.centroCusto = QStringLiteral("A1");
    bia.setor = QStringLiteral("S2");
    FuncionarioFolha caio = pessoaFolha("0003", "CAIO");
    caio.primeiraParcela = {verbaFolha(QStringLiteral("0401"), 400)};
    caio.centroCusto = QStringLiteral("B2");
    caio.setor = QStringLiteral("S1");
    m.funcionarios = {zeca, bia, caio};

    // Reduces a sheet to its sequence of employees and block titles. Of the three header lines of
    // an employee one begins with " Nº", so each person appears once, by code, followed by the
    // titles of that person's blocks.
    const auto textos = [](const FolhaMontada &f) {
        QStringList r;
        for (const LinhaFolha &l : f.linhas)
            if (l.codigo1.startsWith(u'*') || l.codigo1.startsWith(QStringLiteral(" Nº")))
                r << (l.codigo1.startsWith(u'*') ? l.codigo1 : l.funcionario);
        return r;
    };
    // The first instalment items of bia and CAIO do not count in the monthly payroll. For bia that
    // leaves two monthly items and the termination block; for CAIO it leaves nothing, so he is
    // neither shown nor included in listados.
    const FolhaMontada mensal = PreparaFolha(m, {});
    EXPECT_EQ(textos(mensal), (QStringList{QStringLiteral("0001"), QStringLiteral("*******   F É R I A S   *******"),
                                           QStringLiteral("0002"),
                                           QStringLiteral("*******   R E S C I S Ã O   *******")}))
        << "sem verbas, CAIO fica fora; cada bloco com o seu título";
    EXPECT_EQ(mensal.listados, 2);

    // With semVerbas on, an employee without items in the chosen payroll still gets the header and
    // is counted, which takes listados from 2 to 3.
    OpcoesFolha todos;
    todos.semVerbas = true;
    const FolhaMontada comTodos = PreparaFolha(m, todos);
    EXPECT_EQ(comTodos.listados, 3);
    EXPECT_EQ(std::count_if(comTodos.linhas.begin(), comTodos.linhas.end(),
                            [](const LinhaFolha &l) { return l.funcionario == QLatin1String("0003"); }),
              3)
        << "só as três linhas do cabeçalho";

    // An empty centroCusto or setor places no restriction, and when both are given both must
    // match. The last case matches nobody: bia is in S2 but under A1, and CAIO is under B2 but in
    // S1.
    struct Caso {
        const char *nome;
        QString centroCusto, setor;
        QStringList listados;
    };
    // Sector S1 holds ZECA and CAIO, yet 0001 alone is expected, because the filter works together
    // with the rule that drops employees without monthly items.
    for (const Caso &c : std::vector<Caso>{{"centro de custo", QStringLiteral("A1"), {}, {QStringLiteral("0001"), QStringLiteral("0002")}},
                                           {"setor", {}, QStringLiteral("S1"), {QStringLiteral("0001")}},
                                           {"os dois", QStringLiteral("A1"), QStringLiteral("S2"), {QStringLiteral("0002")}},
                                           {"setor certo, centro errado", QStringLiteral("B2"), QStringLiteral("S2"), {}}}) {
        OpcoesFolha o;
        o.filtro = {c.centroCusto, c.setor};
        // Block titles start with an asterisk and employee codes with a digit, so the expression
        // keeps just the codes for the comparison.
        EXPECT_EQ(textos(PreparaFolha(m, o)).filter(QRegularExpression(QStringLiteral("^\\d"))), c.listados) << c.nome;
    }

    // Choosing PrimeiraParcela makes the sheet read the primeiraParcela lists, which leaves out
    // ZECA, who has none. By character code an upper case C sorts before a lower case b, so a
    // comparison that minded case would put CAIO first.
    OpcoesFolha porNome;
    porNome.tipo = TipoFolhaFechamento::PrimeiraParcela;
    porNome.ordem = OrdemFolha::Nome;
    const FolhaMontada parcela = PreparaFolha(m, porNome);
    EXPECT_EQ(parcela.titulo, QStringLiteral("FOLHA DE PAGTº 1ª PARC. 13º SALÁRIO"));
    EXPECT_EQ(textos(parcela), (QStringList{QStringLiteral("0002"), QStringLiteral("0003")}))
        << "pelo nome, sem distinção de caixa: bia antes de CAIO";
}

// One header shared by the printed outputs. The competence is given as month and two-digit year,
// and the printouts are expected to spell it out: "05/10" becomes "Maio/2010". The report also
// joins the street and its number with a comma.
CabecalhoFechamento cabecalhoTeste(const QString &titulo)
{
    CabecalhoFechamento c;
    c.empresa.razaoSocial = QStringLiteral("COMERCIO MODELO LTDA");
    c.empresa.endereco = QStringLiteral("RUA DAS FLORES");
    c.empresa.numero = QStringLiteral("10");
    c.empresa.municipio = QStringLiteral("SANTOS");
    c.empresa.cnpj = QStringLiteral("12345678000195");
    c.escritorio = QStringLiteral("ESCRITORIO CENTRAL");
    c.competencia = QStringLiteral("05/10");
    c.titulo = titulo;
    return c;
}

TEST(FolhaPagamentoTest, ModoTextoPoeAContagemNumaNovaPaginaQuandoNaoCabe)
{
    // 3 linhas de cabeçalho e 56 de verbas (110 verbas, 54 à direita): a última na linha 65.
    MovimentoEmpresa m;
    // 110 items split into 56 on the left and 54 on the right. Six page header lines, three
    // employee lines and 56 rows give 6 + 3 + 56 = 65, which leaves no room for the count of
    // employees on the first page.
    m.funcionarios.push_back(pessoaFolha("0001", "ANA", verbasNumeradas(110)));
    const FolhaMontada folha = PreparaFolha(m, {});
    const auto doc = FolhaModoTexto(cabecalhoTeste(folha.titulo), folha);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = doc.pageLines(0);
    EXPECT_TRUE(p1[0].contains(QStringLiteral("Processado por: ESCRITORIO CENTRAL")));
    EXPECT_TRUE(p1[2].contains(QStringLiteral("Página: 1")));
    EXPECT_TRUE(p1[4].contains(QStringLiteral("Período: Maio/2010")));
    EXPECT_EQ(p1[6], QString(4, u' ') + QString(76, u'='));
    // Código na coluna 5, descrição na 8, valor pela máscara de dez posições na 33.
    EXPECT_EQ(p1[9].mid(32, 10), QStringLiteral("      1,00"));
    // Letra condensada numa grade de 10 por polegada: no texto puro as colunas se tocam.
    EXPECT_EQ(p1[9].simplified(), QStringLiteral("0001 VERBA 0001 1,00 0057 VERBA 0057 57,00"));
    EXPECT_TRUE(p1[64].startsWith(QStringLiteral("    0056"))) << "a última verba na linha 65";
    EXPECT_FALSE(p1.join(u'\n').contains(QStringLiteral("Qtde. de funcionários")));
    // The second page repeats the page header with its own number, and the count follows it even
    // though no item is left to print.
    const QStringList p2 = doc.pageLines(1);
    EXPECT_TRUE(p2[2].contains(QStringLiteral("Página: 2")));
    EXPECT_TRUE(p2[7].startsWith(QStringLiteral("    Qtde. de funcionários listados: 1"))) << p2[7].toStdString();
}

// The graphic report is checked by its text, page by page, and not by position, so a change of
// layout does not break it as long as each piece of text stays whole on one line.
TEST(FolhaPagamentoTest, RelatorioDaFolhaMostraCabecalhoVerbasEContagem)
{
    MovimentoEmpresa m;
    m.funcionarios.push_back(pessoaFolha("0001", "ANA", {verbaFolha(QStringLiteral("0001"), 1500)}));
    const FolhaMontada folha = PreparaFolha(m, {});
    CabecalhoFechamento c = cabecalhoTeste(folha.titulo);
    // A filter with a cost centre and no sector gives the label "C.Custo: A1". The header takes
    // ready text: it does not work out the filter from the payroll, so the caller must pass the
    // label of the filter that was used.
    c.filtro = FiltroFolha{QStringLiteral("A1"), {}}.rotulo();
    const auto doc = DocumentoFolha(c, folha);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = platform::report::pageTextLines(doc.pages[0]).join(u'\n');
    // The list holds accents and the º sign, which take more than one byte in UTF-8. They are read
    // with fromUtf8 for that reason; fromLatin1, used elsewhere for plain ASCII, would turn each
    // of them into two characters.
    for (const char *esperado : {"FOLHA DE PAGAMENTO MENSAL", "Período:", "Maio/2010", "C.Custo: A1", "Página nº 1",
                                 "Nº Reg.: 0001", "1.500,00", "Qtde. de funcionários listados: 1", "RUA DAS FLORES, 10"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// --- resumo ------------------------------------------------------------------------------

FuncionarioFolha comSat(FuncionarioFolha f, std::optional<double> sat)
{
    // Three states matter in the summary: a value above zero is the employee's own rate, zero
    // falls back to the company's percSat, and an empty optional means no SAT share. Zero and
    // empty must not be merged, here or when reading the tables.
    f.sat = sat;
    return f;
}

// The rates are text with a decimal comma, as in "5,8". SAT at 2 % plus the 20 % of the employer
// gives the 22 % used in several expected values below.
MovimentoEmpresa empresaComRates()
{
    MovimentoEmpresa m;
    m.empresa.percEmpregador = QStringLiteral("20");
    m.empresa.percAutonomos = QStringLiteral("20");
    m.empresa.percTerceiros = QStringLiteral("5,8");
    m.empresa.percSat = QStringLiteral("2");
    // Each entry says whether the item enters the INSS base and whether it is an earning (P) or a
    // deduction (D). Codes absent from the map, such as 0101 or 0103, add nothing to the base in
    // the monthly summary.
    m.verbas[QStringLiteral("0001")] = {true, QStringLiteral("P")};
    m.verbas[QStringLiteral("0201")] = {true, QStringLiteral("P")};
    m.verbas[QStringLiteral("0301")] = {true, QStringLiteral("P")};
    m.verbas[QStringLiteral("0050")] = {true, QStringLiteral("D")};
    return m;
}

// O mês de uma empresa pequena: salário, férias e rescisão, um sócio e as retenções.
MovimentoEmpresa mesPequeno()
{
    MovimentoEmpresa m = empresaComRates();
    // Rotina 11 marks the INSS withheld, which feeds segurados, and rotina 13 feeds the
    // deductions. ANA has zero SAT, so her 1.500,00 is charged at the company rate.
    FuncionarioFolha ana = comSat(pessoaFolha("0001", "ANA", {verbaFolha(QStringLiteral("0001"), 1500),
                                                               verbaFolha(QStringLiteral("0101"), 135, "11", 1500),
                                                               verbaFolha(QStringLiteral("0102"), 120, "14", 1500),
                                                               verbaFolha(QStringLiteral("0103"), 25, "13")}),
                                  0.0);
    FuncionarioFolha beto = comSat(pessoaFolha("0002", "BETO"), 0.0);
    // The vacation of BETO and the termination of CAIO repeat codes 0101 and 0102, so the summary
    // has to add one code across people while keeping the three blocks in separate columns.
    beto.ferias = {verbaFolha(QStringLiteral("0201"), 1200), verbaFolha(QStringLiteral("0101"), 96, "11", 1200),
                   verbaFolha(QStringLiteral("0102"), 96, "14", 1200)};
    FuncionarioFolha caio = pessoaFolha("0003", "CAIO");   // sem SAT próprio: sem parcela
    caio.rescisao = {verbaFolha(QStringLiteral("0301"), 800), verbaFolha(QStringLiteral("0101"), 64, "11", 800),
                     verbaFolha(QStringLiteral("0102"), 64, "14", 800)};
    m.funcionarios = {ana, beto, caio};
    // The pro-labore rows are matched to the partners by their identifier. The first adds 2.000,00
    // and 220,00; the second has no partner and its 5.000,00 and 550,00 must stay out of every
    // total.
    m.socios = {{QStringLiteral("111.111.111-11"), {}, {}}};
    m.proLabore = {{QStringLiteral("111.111.111-11"), mo(2000), mo(220), std::nullopt},
                   {QStringLiteral("999.999.999-99"), mo(5000), mo(550), std::nullopt}};   // não é sócio
    // Withholdings carry a four-digit year, "05/2010", while the payroll competence is "05/10", so
    // the two forms have to be reconciled before they are compared. The June row is there to be
    // left out.
    m.retencoes = {{QStringLiteral("05/2010"), mo(100)}, {QStringLiteral("06/2010"), mo(70)}};
    return m;
}

// The net total follows from the parts: 515 of segurados, 1.154 of the company and 203 of
// terceiros, less 25 of deductions, make 1.847. Taking off the 100 withheld leaves 1.747 to pay.
TEST(ResumoFolhaTest, MesDeUmaEmpresaPequenaCentavoACentavo)
{
    const ResumoMontado r = PreparaResumo(mesPequeno(), TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10"));
    // Each row of the summary becomes one text of code, payment, vacation, termination and total,
    // so a failure shows the whole row. Code 0101 adds three people: 135 + 96 + 64 = 295. Rows are
    // expected in order of code, not in the order the blocks were read.
    QStringList itens;
    for (const LinhaResumo &l : r.itens)
        itens << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(l.codigo, QString::number(l.pagamento.toDouble(), 'f', 2),
                          QString::number(l.ferias.toDouble(), 'f', 2), QString::number(l.rescisao.toDouble(), 'f', 2),
                          QString::number(l.total().toDouble(), 'f', 2));
    EXPECT_EQ(itens, (QStringList{QStringLiteral("0001 1500.00 0.00 0.00 1500.00"),
                                  QStringLiteral("0101 135.00 96.00 64.00 295.00"),
                                  QStringLiteral("0102 120.00 96.00 64.00 280.00"),
                                  QStringLiteral("0103 25.00 0.00 0.00 25.00"),
                                  QStringLiteral("0201 0.00 1200.00 0.00 1200.00"),
                                  QStringLiteral("0301 0.00 0.00 800.00 800.00")}));
    const Contribuicoes &c = r.contribuicoes;
    // 1.500 of salary, 1.200 of vacation and 800 of termination are the items marked for the INSS
    // base; together they give 3.500.
    EXPECT_EQ(c.empregados, mo(3500));
    EXPECT_EQ(r.valorSat, mo(54)) << "2 % de 1.500,00 e de 1.200,00; o terceiro sem SAT";
    EXPECT_EQ(c.empregadoresAutonomos, mo(2000));
    // 135 + 96 + 64 withheld from the employees, plus 220 from the partner, make 515.
    EXPECT_EQ(c.segurados, mo(515));
    // The company's share is 20 % of 3.500 (700), 20 % of the partner's 2.000 (400) and the SAT of
    // 54, which makes 1.154.
    EXPECT_EQ(c.empresa, mo(1154));
    // 5,8 % of the 3.500 of employees gives 203; the partner's 2.000 does not enter this base.
    EXPECT_EQ(c.terceiros, mo(203));
    EXPECT_EQ(c.deducoesFpas, mo(25));
    EXPECT_EQ(c.totalLiquido, mo(1847));
    EXPECT_EQ(c.totalRetido, mo(100)) << "só a retenção da competência";
    EXPECT_EQ(c.retidoCompensavel, mo(100));
    EXPECT_EQ(c.retidoRestituicao, Moeda());
    EXPECT_EQ(c.totalARecolher, mo(1747));
    EXPECT_EQ(c.empregadosFgts, mo(3500));
    // 280 is the sum of the rotina 14 items, 120 + 96 + 64, and also 8 % of the 3.500 base.
    EXPECT_EQ(c.depositoFgts, mo(280));

    // The monthly record is dated on the last day of the competence and already has the
    // compensation taken off. The 100 comes wholly out of segurados, 515 to 415, because it fits
    // in what they owe after deductions (490), so the company's 1.154 is untouched.
    const auto g = RegistroDoMes(r, TipoFolhaFechamento::Mensal, QStringLiteral("05/10"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->data, QDate(2010, 5, 31));
    EXPECT_EQ(g->segurados, mo(415));
    EXPECT_EQ(g->empresa, mo(1154));
    EXPECT_EQ(g->totalLiquido, mo(1747));
    EXPECT_EQ(g->deducaoMaternidade13, Moeda());
}

// The company rate is set to 3 % so that it differs from the employee's own 2 %: on a base of
// 1.000 the results 30, 20 and zero tell the three sources apart. Item 0050 is a deduction of zero
// and leaves the base as it is.
TEST(ResumoFolhaTest, SatDoFuncionarioOuDaEmpresaESociosAntesDe2003)
{
    struct Caso {
        const char *nome;
        std::optional<double> sat;
        Moeda esperado;
    };
    for (const Caso &c : std::vector<Caso>{{"SAT zero: a da empresa (3 %)", 0.0, mo(30)},
                                           {"SAT 2 do funcionário", 2.0, mo(20)},
                                           {"SAT vazio: nenhuma parcela", std::nullopt, Moeda()}}) {
        MovimentoEmpresa m = empresaComRates();
        m.empresa.percSat = QStringLiteral("3");
        m.funcionarios = {comSat(pessoaFolha("0001", "ANA", {verbaFolha(QStringLiteral("0001"), 1000),
                                                             verbaFolha(QStringLiteral("0050"), 0)}),
                                 c.sat)};
        EXPECT_EQ(PreparaResumo(m, TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10")).valorSat, c.esperado)
            << c.nome;
    }
    // Pro-labore contributions count from competence 04/03 on. The same data gives nothing in
    // March 2003 and 220 in April, so the rule depends on the competence passed in and not on the
    // rows.
    for (const auto &[comp, segurados] : {std::pair{"03/03", Moeda()}, std::pair{"04/03", mo(220)}}) {
        MovimentoEmpresa m = mesPequeno();
        // Without employees the partner is the sole source of segurados, so the value compared is
        // the partner's 220 and nothing else.
        m.funcionarios.clear();
        EXPECT_EQ(PreparaResumo(m, TipoFolhaFechamento::Mensal, {}, QString::fromLatin1(comp)).contribuicoes.segurados,
                  segurados)
            << comp;
    }
}

// The amount that can be offset is the smaller of the withholding and what is due, where due is
// segurados less deductions plus the company's share, and not below zero. What is left over goes
// to restituicao, so the two parts add up to the amount withheld.
TEST(ResumoFolhaTest, RetencaoCompensavelERepartidaEntreSeguradosEEmpresa)
{
    struct Caso {
        const char *nome;
        double segurados, deducoes, base, retido;
        double compensavel, restituicao;
    };
    // Segurados vêm do sócio; a empresa paga 20 % da base (o funcionário não tem SAT).
    for (const Caso &c : std::vector<Caso>{
             {"devido 300 e retenção 500", 300, 0, 0, 500, 300, 200},
             {"devido 500 e retenção 500", 500, 0, 0, 500, 500, 0},
             {"devido negativo vale zero", 100, 300, 0, 500, 0, 500},
             {"400 de segurados, 200 da empresa, 100 de deduções", 400, 100, 1000, 500, 500, 0}}) {
        MovimentoEmpresa m = empresaComRates();
        // With the rate for autonomos at zero and a pro-labore of zero value, the partner adds to
        // segurados without adding to the company's share. Each amount of a case then moves one
        // part of the calculation.
        m.empresa.percAutonomos = QStringLiteral("0");
        m.socios = {{QStringLiteral("1"), {}, {}}};
        m.proLabore = {{QStringLiteral("1"), Moeda(), mo(c.segurados), std::nullopt}};
        FuncionarioFolha f = pessoaFolha("0001", "ANA", {verbaFolha(QStringLiteral("0103"), c.deducoes, "13")});
        // The fourth case has a base of 1.000, which gives the company 200. With 400 of segurados
        // less 100 of deductions the amount due is exactly the 500 withheld, and nothing is left
        // to refund.
        f.mensal.push_back(verbaFolha(QStringLiteral("0001"), c.base));
        m.funcionarios = {f};
        m.retencoes = {{QStringLiteral("05/2010"), mo(c.retido)}};
        ResumoMontado r = PreparaResumo(m, TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10"));
        EXPECT_EQ(r.contribuicoes.retidoCompensavel, mo(c.compensavel)) << c.nome;
        EXPECT_EQ(r.contribuicoes.retidoRestituicao, mo(c.restituicao)) << c.nome;
        // The net total may be negative, as in the third case, 100 - 300 = -200. Nothing is offset
        // there, so the total to pay equals the net total and is not raised to zero.
        EXPECT_EQ(r.contribuicoes.totalARecolher, r.contribuicoes.totalLiquido - mo(c.compensavel)) << c.nome;
    }
    // A repartição no acúmulo das GPS: 400 - 100 = 300 dos segurados, 200 da empresa.
    ResumoMontado r;
    // The summary is filled by hand to reach a split that uses both parts. Of the 500 to offset,
    // segurados absorb 300 and keep 100, the amount the deductions still need; the other 200 comes
    // off the company, 900 to 700.
    r.contribuicoes.segurados = mo(400);
    r.contribuicoes.deducoesFpas = mo(100);
    r.contribuicoes.empresa = mo(900);
    r.contribuicoes.retidoCompensavel = mo(500);
    const auto g = RegistroDoMes(r, TipoFolhaFechamento::Mensal, QStringLiteral("02/12"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->segurados, mo(100));
    EXPECT_EQ(g->empresa, mo(700));
    // February 2012 ends on the 29th, so the last day has to come from the calendar and not from a
    // fixed table of month lengths.
    EXPECT_EQ(g->data, QDate(2012, 2, 29));
}

// The 13th salary uses the same formulas with its own lists. Rotina 84 feeds segurados and rotina
// 06 the deductions, where the monthly case uses 11 and 13, and the net total is 120 + 330 + 87 -
// 300 = 237.
TEST(ResumoFolhaTest, ParcelasDo13)
{
    MovimentoEmpresa m = empresaComRates();
    FuncionarioFolha ana = comSat(pessoaFolha("0001", "ANA"), 0.0);
    ana.primeiraParcela = {verbaFolha(QStringLiteral("0401"), 750)};
    // Code 0402 is not in the map of empresaComRates, yet a base of 1.500 is expected for
    // empregados. That amount matches the base carried by items 0101 and 0102, so those bases must
    // be kept filled in this data.
    ana.segundaParcela = {verbaFolha(QStringLiteral("0402"), 1500), verbaFolha(QStringLiteral("0101"), 120, "84", 1500),
                          verbaFolha(QStringLiteral("0102"), 120, "14", 1500),
                          verbaFolha(QStringLiteral("0105"), 300, "06")};
    m.funcionarios = {ana};
    const ResumoMontado primeira = PreparaResumo(m, TipoFolhaFechamento::PrimeiraParcela, {}, QStringLiteral("11/10"));
    EXPECT_EQ(primeira.titulo, QStringLiteral("RESUMO FOLHA 1ª PARC. 13º SALÁRIO"));
    // RegistroDoMes returns an empty optional for the first instalment, so callers must test the
    // result before using it.
    EXPECT_FALSE(RegistroDoMes(primeira, TipoFolhaFechamento::PrimeiraParcela, QStringLiteral("11/10")))
        << "a 1ª parcela não grava nada";

    const ResumoMontado segunda = PreparaResumo(m, TipoFolhaFechamento::SegundaParcela, {}, QStringLiteral("12/10"));
    const Contribuicoes &c = segunda.contribuicoes;
    EXPECT_EQ(c.empregados, mo(1500));
    EXPECT_EQ(c.segurados, mo(120));
    EXPECT_EQ(segunda.valorSat, mo(30));
    // 20 % of 1.500 is 300 and the company SAT of 2 % adds 30.
    EXPECT_EQ(c.empresa, mo(330));
    EXPECT_EQ(c.terceiros, mo(87));
    EXPECT_EQ(c.deducoesFpas, mo(300));
    EXPECT_EQ(c.totalLiquido, mo(237));
    // The second instalment is dated 20 December, not the end of the month, so its record has a
    // date apart from the one of the December payroll. It also fills deducaoMaternidade13 with the
    // 300 deducted, which stays at zero in a monthly record.
    const auto g = RegistroDoMes(segunda, TipoFolhaFechamento::SegundaParcela, QStringLiteral("12/10"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->data, QDate(2010, 12, 20));
    EXPECT_EQ(g->deducaoMaternidade13, mo(300));
}

// Uma base de 1.500,02: a empresa (22 %) dá 330,0044 e os terceiros (5,8 %) 87,0012;
// o resumo imprime 330,00 e 87,00, e o total, o registro das GPS e a guia levam a
// soma do impresso (537,00), não as quatro casas (537,0056, impresso 537,01).
TEST(ResumoFolhaTest, TotalDaGpsEASomaDasParcelasImpressas)
{
    // Both kinds of payroll must round in the same way, so the same items go into the monthly list
    // or into the second instalment list. The 120 withheld completes the sum: 120 + 330 + 87 =
    // 537.
    for (const TipoFolhaFechamento tipo : {TipoFolhaFechamento::Mensal, TipoFolhaFechamento::SegundaParcela}) {
        MovimentoEmpresa m = empresaComRates();
        FuncionarioFolha ana = comSat(pessoaFolha("0001", "ANA"), 0.0);
        const std::vector<ItemFolha> verbas = {verbaFolha(QStringLiteral("0001"), 1500.02),
                                               verbaFolha(QStringLiteral("0101"), 120, "11", 1500.02)};
        (tipo == TipoFolhaFechamento::Mensal ? ana.mensal : ana.segundaParcela) = verbas;
        m.funcionarios = {ana};
        const ResumoMontado r = PreparaResumo(m, tipo, {}, QStringLiteral("11/26"));
        const Contribuicoes &c = r.contribuicoes;
        EXPECT_EQ(c.empresa, mo(330)) << r.titulo.toStdString();
        EXPECT_EQ(c.terceiros, mo(87)) << r.titulo.toStdString();
        EXPECT_EQ(c.totalLiquido, mo(537)) << r.titulo.toStdString();
        // valorInssGps is segurados plus company less deductions and offset, here 120 + 330 = 450.
        // With terceiros it has to reach the same total as the printed summary; rounding late in
        // one place and early in the other would leave them one cent apart.
        EXPECT_EQ(c.valorInssGps() + c.terceiros, mo(537)) << r.titulo.toStdString();
        // The stored record takes the rounded parts as well, so adding up its fields gives its own
        // total.
        const auto g = RegistroDoMes(r, tipo, QStringLiteral("11/26"));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->empresa, mo(330));
        EXPECT_EQ(g->terceiros, mo(87));
        EXPECT_EQ(g->totalLiquido, mo(537));
    }
}

TEST(ResumoFolhaTest, ImpressoesDoResumo)
{
    const ResumoMontado r = PreparaResumo(mesPequeno(), TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10"));
    const CabecalhoFechamento c = cabecalhoTeste(r.titulo);
    // Joins the text of all pages, so the checks do not depend on where a page breaks.
    const auto texto = [](const platform::report::Document &d) {
        QStringList t;
        for (const auto &p : d.pages)
            t << platform::report::pageTextLines(p);
        return t.join(u'\n');
    };
    // The last argument asks for the GPS line. Its first amount is 515 + 1.154 - 25 - 100 = 1.544
    // and the second is the 203 of terceiros. The amounts there have no thousands separator,
    // unlike the rest of the report, which is why the list has "1544,00" beside "1.847,00".
    const QString comGps = texto(DocumentoResumo(c, r, true));
    for (const char *esperado : {"RESUMO DA FOLHA DE PAGAMENTO MENSAL", "TOTAL GERAL", "1.847,00", "1.747,00", "GPS:",
                                 "1544,00", "203,00"})
        EXPECT_TRUE(comGps.contains(QString::fromUtf8(esperado))) << esperado << "\n" << comGps.toStdString();
    EXPECT_FALSE(texto(DocumentoResumo(c, r, false)).contains(QStringLiteral("GPS:")));

    const auto doc = ResumoModoTexto(c, r);
    ASSERT_EQ(doc.pageCount(), 1);
    // Indexes count from zero: the column titles are at 6 and the first item at 8. The INSS block
    // moves with the number of items, so adding an item to mesPequeno shifts the fixed positions
    // 15 and 26 checked below.
    const QStringList p = doc.pageLines(0);
    EXPECT_TRUE(p[6].startsWith(QStringLiteral("    Cód.")));
    EXPECT_TRUE(p[8].startsWith(QStringLiteral("    0001"))) << p[8].toStdString();
    EXPECT_EQ(p[8].mid(72, 10), QStringLiteral("  1.500,00"));
    // Seis verbas nas linhas 9 a 14; o bloco começa em L = 15.
    EXPECT_TRUE(p[15].contains(QStringLiteral("DADOS I.N.S.S."))) << p.join(u'\n').toStdString();
    EXPECT_TRUE(p[26].contains(QStringLiteral("Valor do Inss: Segurados + Empresa - Deduções:")));
    EXPECT_TRUE(p[26].endsWith(QStringLiteral("1.544,00"))) << "Segurados + Empresa - Deduções - compensável: "
                                                             << p[26].toStdString();
}

TEST(ResumoFolhaTest, ModoTextoLevaOBlocoDoInssParaOutraPagina)
{
    MovimentoEmpresa m = empresaComRates();
    m.funcionarios = {pessoaFolha("0001", "ANA", verbasNumeradas(50))};
    const ResumoMontado r = PreparaResumo(m, TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10"));
    const auto doc = ResumoModoTexto(cabecalhoTeste(r.titulo), r);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_FALSE(doc.pageLines(0).join(u'\n').contains(QStringLiteral("DADOS I.N.S.S.")));
    EXPECT_TRUE(doc.pageLines(1).join(u'\n').contains(QStringLiteral("de solicitação de restituição")));
}

// --- leitura e gravação ----------------------------------------------------------------

using ValoresImp = std::initializer_list<std::pair<QString, QVariant>>;

// A data folder in a temporary directory, with tables, a session and short methods to fill them.
// Members are destroyed in reverse order of declaration, so the session ends before the directory
// is removed; keep raiz declared ahead of sessao.
class EmpresaImpressao {
public:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados;

    // Creates the tables shared by all companies, each with a structure of the same name. The work
    // tables HOLL, RESUMO and RESUMO2 are left out, and the tests that store a payroll or a
    // summary create them first.
    EmpresaImpressao()
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        QDir().mkpath(dados);
        for (const char *t : {"FUNC.DB", "VERBAS.DB", "EMPRESAS.DB", "FOLHPROL.DB", "FOLHSERV.DB", "SOCIOS.DB",
                              "AUTON.DB", "RET11.DB", "SEFIPADI.DB"})
            criar(dados, t, QString::fromLatin1(t));
    }

    // Must run before item for the same code, since it creates the company's folder and its
    // tables. The structure has a fixed name such as PAGA.DB, but the file name is derived from
    // table and company code. That result is dereferenced without a check, so the code has to be a
    // well-formed one.
    void empresa(const char *codigo, const char *nome)
    {
        const QString pasta = dados + QLatin1Char('/') + QString::fromLatin1(codigo);
        QDir().mkpath(pasta);
        for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR", "FECH", "PSAC"})
            criar(pasta, (std::string(p) + ".DB").c_str(),
                  *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(p), QString::fromLatin1(codigo)));
        // The company's rates go into the shared table as text, with the decimal comma, matching
        // what empresaComRates gives the tests that skip the reading.
        gravar(dados, QStringLiteral("EMPRESAS.DB"),
               {{cf::Codigo, QString::fromLatin1(codigo)}, {cf::Razao_Social, QString::fromLatin1(nome)},
                {cf::Percentual_de_Empregador, QStringLiteral("20")}, {cf::Percentual_de_Terceiros, QStringLiteral("5,8")},
                {cf::Percentual_de_SAT, QStringLiteral("2")}});
    }

    void criar(const QString &pasta, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(pasta, estrutura, nome);
    }

    // Adds one record, with the fields not listed left unset. The values are passed on by field,
    // so a test can write any table of the folder through here.
    void gravar(const QString &pasta, const QString &nome, ValoresImp valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    // Employees of all companies share FUNC.DB and are told apart by the company code. The SAT is
    // written even when it is zero, so the field is not empty and the company's rate applies.
    void funcionario(const char *empresa, const char *codigo, const char *nome, double sat)
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                {cf::Nome, QString::fromLatin1(nome)},
                {cf::Situacao, QStringLiteral("01")},
                {cf::Data_de_admissao, QDate(2009, 1, 5)},
                {cf::SAT, sat}});
    }

    // Writes one payroll row in a table of the company, with the description built as in
    // verbaFolha. The table is named by its short form, such as PAGA, and the file name is worked
    // out the same way as in empresa, so both lead to the same file.
    void item(const char *empresa, const char *tabela, const char *comp, const char *func, const char *verba,
              double valor, const char *rotina = "", double base = 0)
    {
        gravar(dados + QLatin1Char('/') + QString::fromLatin1(empresa),
               *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(tabela), QString::fromLatin1(empresa)),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                {cf::Descricao_da_verba, QString(QStringLiteral("VERBA ") + QString::fromLatin1(verba))},
                {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                {cf::Valor, valor},
                {cf::Base_de_Calculo, base}});
    }

    // Used after a write to show that records were replaced and not added.
    int linhas(const QString &pasta, const QString &nome)
    {
        return folha::testes::ContarRegistros(sessao, pasta, nome);
    }
};

// Goes the whole way: tables written, month read, summary prepared, record made and stored twice.
// Each extra row put in is one the reading has to reject, and its large amount would show in the
// totals.
TEST(LeituraMovimentoTest, LeMesDaEmpresaComParametrosEGravaOMesSemDuplicar)
{
    EmpresaImpressao e;
    e.empresa("0001", "COMERCIO MODELO LTDA");
    e.empresa("0002", "OUTRA EMPRESA");
    e.gravar(e.dados, QStringLiteral("VERBAS.DB"),
             {{cf::Codigo_SemAcento, QStringLiteral("0001")}, {cf::Provento_Desconto, QStringLiteral("P")},
              {cf::Base_para_INSS, true}});
    e.funcionario("0001", "0001", "ANA", 0);
    // The employee code 0001 exists in both companies, so a reading by employee code alone would
    // bring in two people.
    e.funcionario("0002", "0001", "DE OUTRA EMPRESA", 0);
    e.item("0001", "PAGA", "05/10", "0001", "0001", 1500);
    e.item("0001", "PAGA", "05/10", "0001", "0101", 135, "11", 1500);
    e.item("0001", "PAGA", "04/10", "0001", "0001", 9999);   // outra competência
    e.item("0002", "PAGA", "05/10", "0001", "0001", 7777);   // outra empresa
    e.gravar(e.dados, QStringLiteral("RET11.DB"),
             {{cf::CodigoEmpresa, QStringLiteral("0001")}, {cf::ContratanteOuCedente, 1},
              {cf::Competencia_SemAcento, QStringLiteral("05/2010")}, {cf::Retencao, 40.0}});
    // The value 2 in ContratanteOuCedente marks a row where the company is not the contracting
    // party. If its 300 were taken in, segurados would be fully offset and the 95 expected at the
    // end would not come out.
    e.gravar(e.dados, QStringLiteral("RET11.DB"),
             {{cf::CodigoEmpresa, QStringLiteral("0001")}, {cf::ContratanteOuCedente, 2},
              {cf::Competencia_SemAcento, QStringLiteral("05/2010")}, {cf::Retencao, 300.0}});

    const OrigemFechamento origem{e.dados, QStringLiteral("0001")};
    auto m = LerMovimentoEmpresa(e.sessao, origem, QStringLiteral("05/10"));
    // The result is checked before it is used, as the lines below reach into the value with the
    // arrow and the star, which needs a successful reading.
    ASSERT_TRUE(m.ok()) << m.error().text().toStdString();
    ASSERT_EQ(m->funcionarios.size(), 1u);
    EXPECT_EQ(m->funcionarios[0].nome, QStringLiteral("ANA"));
    ASSERT_EQ(m->funcionarios[0].mensal.size(), 2u) << "só as linhas da competência e da empresa";
    EXPECT_EQ(m->funcionarios[0].mensal[1].rotina, QStringLiteral("11"));
    ASSERT_EQ(m->retencoes.size(), 1u) << "só as retenções em que a empresa é a contratante";
    EXPECT_EQ(m->empresa.razaoSocial, QStringLiteral("COMERCIO MODELO LTDA"));

    // From here the month read from the tables follows the same path as the ones built by hand.
    // The base of 1.500 depends on the record in VERBAS.DB that marks 0001 for the INSS base.
    const ResumoMontado r = PreparaResumo(*m, TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10"));
    EXPECT_EQ(r.contribuicoes.empresa, mo(330)) << "20 % de 1.500,00 e o SAT da empresa, 2 %";
    const auto g = RegistroDoMes(r, TipoFolhaFechamento::Mensal, QStringLiteral("05/10"));
    ASSERT_TRUE(g);
    int recalculos = 0;
    // Stands in for the recalculation that the caller supplies and counts how often it is asked
    // for. It reports success, so the write goes on to its second table.
    const auto recalcular = [&recalculos] {
        ++recalculos;
        return platform::Status();
    };
    const QString pastaEmpresa = e.dados + QStringLiteral("/0001");
    const QString psac = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), QStringLiteral("0001"));
    // Two equal writes must leave one record in each table. With two calls to the recalculation
    // per write, the counter reaches 4.
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(GravarMesContribuicoes(e.sessao, origem, *g, recalcular).ok());
    EXPECT_EQ(recalculos, 4) << "depois da GPS e depois da SEFIP, a cada vez";
    EXPECT_EQ(e.linhas(pastaEmpresa, psac), 1) << "a mesma data é trocada, não repetida";
    EXPECT_EQ(e.linhas(e.dados, QStringLiteral("SEFIPADI.DB")), 1);
    // Reads the stored record back through a table object of its own, so the check is on what
    // reached the file and not on the record in memory. The single record found by the count above
    // is the one that first moves to.
    platform::db::Table t(&e.sessao);
    t.setDatabaseName(pastaEmpresa);
    t.setTableName(psac);
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.first().ok());
    EXPECT_EQ(t.field(cf::Data).asDate(), QDate(2010, 5, 31));
    EXPECT_EQ(t.field(cf::Segurados).asCurrency(), mo(95)) << "135,00 menos os 40,00 compensados";
    EXPECT_EQ(t.field(cf::Empresa).asCurrency(), mo(330));
    // Nenhuma tabela de trabalho comum fica na pasta de dados.
    for (const char *comum : {"Holl.db", "Resumo.db", "Resumo2.db"})
        EXPECT_FALSE(platform::db::TableFile(e.dados, QString::fromLatin1(comum)).exists()) << comum;
}

// The same code and competence are tried on the reading and on the write, since both turn the code
// into folder and file names and must refuse it before touching a table. The good value beside
// each bad one shows which of the two was refused.
TEST(LeituraMovimentoTest, RecusaCompetenciaECodigoMalformadosAntesDeLer)
{
    EmpresaImpressao e;
    e.empresa("0001", "COMERCIO MODELO LTDA");
    struct Caso {
        const char *nome;
        QString codigo, competencia;
    };
    for (const Caso &c : std::vector<Caso>{{"ano com aspas", QStringLiteral("0001"), QStringLiteral("05/1'")},
                                           {"mês 13", QStringLiteral("0001"), QStringLiteral("13/10")},
                                           {"código que sobe de pasta", QStringLiteral("../x"), QStringLiteral("05/10")},
                                           {"código com aspas", QStringLiteral("0'01"), QStringLiteral("05/10")}}) {
        const OrigemFechamento origem{e.dados, c.codigo};
        EXPECT_FALSE(LerMovimentoEmpresa(e.sessao, origem, c.competencia).ok()) << c.nome;
        // The date is valid and the recalculation is empty, so the refusal expected here rests on
        // the code or the competence alone.
        RegistroMes g;
        g.competencia = c.competencia;
        g.data = QDate(2010, 5, 31);
        EXPECT_FALSE(GravarMesContribuicoes(e.sessao, origem, g, {}).ok()) << c.nome;
    }
    // SEFIPADI.DB is in the shared folder, so a write that refused too late would leave a record
    // there even for a company that does not exist.
    EXPECT_EQ(e.linhas(e.dados, QStringLiteral("SEFIPADI.DB")), 0);
}

// A folha guardada na tabela de trabalho: uma linha por linha da folha, com as duas
// colunas (a linha de base e a verba da direita nos seus campos), os valores vazios
// vazios; a folha seguinte toma o lugar de toda a anterior.
TEST(FolhaGuardadaTest, GuardaAsDuasColunasLinhaALinhaNoLugarDaAnterior)
{
    EmpresaImpressao e;
    e.criar(e.dados, "HOLL.DB", QStringLiteral("HOLL.DB"));
    // The items give ANA three rows, with a base line at the top right, and BIA one row. Just the
    // first item has a reference, so the others check that an empty one is stored as empty text.
    std::vector<ItemFolha> quatro = verbasNumeradas(4);
    quatro[0].referencia = QStringLiteral("30,00");
    quatro[3].rotina = QStringLiteral("11");
    quatro[3].base = mo(1500);
    MovimentoEmpresa m;
    m.funcionarios.push_back(pessoaFolha("0001", "ANA", quatro));
    m.funcionarios.push_back(pessoaFolha("0002", "BIA", verbasNumeradas(1)));
    ASSERT_TRUE(GuardarFolha(e.sessao, e.dados, PreparaFolha(m, {})).ok());

    platform::db::Table t(&e.sessao);
    t.setDatabaseName(e.dados);
    t.setTableName(QStringLiteral("HOLL.DB"));
    ASSERT_TRUE(t.open().ok());
    // ANA takes 3 header lines and 3 rows, BIA 3 header lines and 1 row: ten records. Counting
    // from zero, 3 to 5 are the rows of ANA, 6 to 8 the header of BIA and 9 her single row.
    ASSERT_EQ(t.recordCount(), 10);
    const auto texto = [&t](const common::tabelas::NomeCampo &c) { return t.field(c).asString(); };
    // Keeps an empty field apart from a zero one. Reading the amount directly would hide whether a
    // row without an item was stored with no value or with 0,00.
    const auto valor = [&t](const common::tabelas::NomeCampo &c) -> std::optional<Moeda> {
        if (t.field(c).isNull())
            return std::nullopt;
        return t.field(c).asCurrency();
    };
    // n is the number of steps from the first record, so it is also the index of the line in the
    // prepared payroll. The optional values say whether the field must be filled or null.
    struct Linha {
        int n;
        const char *funcionario, *codigo1, *descricao1, *referencia1;
        std::optional<Moeda> valor1;
        const char *codigo2, *descricao2;
        std::optional<Moeda> valor2;
    };
    for (const Linha &l : {Linha{3, "0001", "0001", "VERBA 0001", "30,00", mo(1), "0000", "B.C. I.N.S.S.", mo(1500)},
                           Linha{4, "0001", "0002", "VERBA 0002", "", mo(2), "0004", "VERBA 0004", mo(4)},
                           Linha{5, "0001", "0003", "VERBA 0003", "", mo(3), "", "", std::nullopt},
                           Linha{9, "0002", "0001", "VERBA 0001", "", mo(1), "", "", std::nullopt}}) {
        SCOPED_TRACE(l.n);
        ASSERT_TRUE(t.first().ok());
        // The position is reached by moving from the first record, which relies on the table
        // giving the lines back in the order they were stored. That order is the only thing that
        // keeps the sheet readable.
        for (int k = 0; k < l.n; ++k)
            ASSERT_TRUE(t.next().ok());
        EXPECT_EQ(texto(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(l.funcionario));
        EXPECT_EQ(texto(cf::Coluna_1_Codigo), QString::fromLatin1(l.codigo1));
        EXPECT_EQ(texto(cf::Coluna_1_Descricao), QString::fromLatin1(l.descricao1));
        EXPECT_EQ(texto(cf::Coluna_1_Referencia), QString::fromLatin1(l.referencia1));
        EXPECT_EQ(valor(cf::Coluna_1_Valor), l.valor1);
        EXPECT_EQ(texto(cf::Coluna_2_Codigo), QString::fromLatin1(l.codigo2));
        EXPECT_EQ(texto(cf::Coluna_2_Descricao), QString::fromLatin1(l.descricao2));
        EXPECT_EQ(valor(cf::Coluna_2_Valor), l.valor2);
    }
    // O cabeçalho do funcionário: o texto na coluna 1, sem valores.
    ASSERT_TRUE(t.first().ok());
    // One step from the first record leads to the second header line, the one with the
    // registration number and the name.
    ASSERT_TRUE(t.next().ok());
    EXPECT_TRUE(texto(cf::Coluna_1_Codigo).startsWith(QStringLiteral(" Nº Reg.: 0001  ANA")));
    EXPECT_EQ(texto(cf::Nome), QStringLiteral("ANA"));
    EXPECT_FALSE(valor(cf::Coluna_1_Valor).has_value());
    EXPECT_FALSE(valor(cf::Coluna_2_Valor).has_value());
    // Closed before the next GuardarFolha, so that no reading stays open on a table about to be
    // rewritten.
    t.close();

    // A folha seguinte, só da BIA, toma o lugar de toda a anterior.
    m.funcionarios.erase(m.funcionarios.begin());
    ASSERT_TRUE(GuardarFolha(e.sessao, e.dados, PreparaFolha(m, {})).ok());
    // BIA alone gives 3 header lines and 1 row. Any higher count would mean that lines of the
    // earlier payroll were left behind.
    EXPECT_EQ(e.linhas(e.dados, QStringLiteral("HOLL.DB")), 4);
}

// O resumo guardado nas duas tabelas de trabalho: uma linha por verba, com as três
// colunas e o total, e a linha das contribuições, cada uma com a empresa, a
// competência e o primeiro dia dela; o resumo seguinte (de outra empresa) toma o lugar
// de todo o anterior nas duas.
TEST(ResumoGuardadoTest, GuardaVerbasEContribuicoesNoLugarDoAnterior)
{
    EmpresaImpressao e;
    e.criar(e.dados, "RESUMO.DB", QStringLiteral("RESUMO.DB"));
    e.criar(e.dados, "RESUMO2.DB", QStringLiteral("RESUMO2.DB"));
    // Reads a whole table as one text per record, with the chosen fields in the order given. If
    // the table does not open, the result is a single marker, so the comparison fails with a
    // readable reason. The table object ends with the call, so nothing is left open when the next
    // summary is stored.
    const auto linhas = [&e](const char *tabela, const std::vector<common::tabelas::NomeCampo> &campos) {
        platform::db::Table t(&e.sessao);
        t.setDatabaseName(e.dados);
        t.setTableName(QString::fromLatin1(tabela));
        QStringList r;
        if (!t.open().ok())
            return QStringList{QStringLiteral("(não abre)")};
        // The loop stops on a failed step, at the end, or at once when the table is empty. A
        // failure midway shows as missing rows in the comparison.
        for (platform::Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
            QStringList l;
            for (const auto &c : campos)
                l << t.field(c).asString();
            r << l.join(u'|');
        }
        return r;
    };
    const std::vector<common::tabelas::NomeCampo> camposItens = {cf::Codigo_da_Empresa, cf::Competencia_SemAcento,
                                                                 cf::Data_Competencia,  cf::Codigo,
                                                                 cf::Descricao,         cf::PG_Valor,
                                                                 cf::FE_Valor,          cf::RE_Valor,
                                                                 cf::Total_Geral};
    // The order of this list must stay in step with the expected text below. Numero_de_Empregados
    // and SaldoAnteriorGps have no counterpart in valores and are written there as literal zeros,
    // in fourth place and just before the FGTS fields.
    const std::vector<common::tabelas::NomeCampo> camposContribuicoes = {
        cf::Codigo_da_Empresa, cf::Competencia_SemAcento, cf::Data, cf::Numero_de_Empregados, cf::Empregados,
        cf::Empregadores_Auton, cf::Segurados, cf::Empresa, cf::Terceiros, cf::Deducoes_FPAS, cf::Total_Liquido,
        cf::C11InssRetidoCompensavel, cf::Total_Liquido_a_recolher, cf::C11InssRetidoRestituicao,
        cf::C11InssTotalRetido, cf::SaldoAnteriorGps, cf::Empregados_FGTS, cf::Deposito_FGTS};
    // Writes the amount without trailing zeros, 1500 and not 1500.00, which is how the stored
    // fields come back as text.
    const auto texto = [](Moeda v) { return QString::number(v.toDouble(), 'g', 15); };

    const ResumoMontado r = PreparaResumo(mesPequeno(), TipoFolhaFechamento::Mensal, {}, QStringLiteral("05/10"));
    ASSERT_TRUE(GuardarResumo(e.sessao, {e.dados, QStringLiteral("0001")}, QStringLiteral("05/10"), r).ok());
    EXPECT_EQ(linhas("RESUMO.DB", camposItens),
              (QStringList{QStringLiteral("0001|05/10|01/05/2010|0001|VERBA 0001|1500|0|0|1500"),
                           QStringLiteral("0001|05/10|01/05/2010|0101|VERBA 0101|135|96|64|295"),
                           QStringLiteral("0001|05/10|01/05/2010|0102|VERBA 0102|120|96|64|280"),
                           QStringLiteral("0001|05/10|01/05/2010|0103|VERBA 0103|25|0|0|25"),
                           QStringLiteral("0001|05/10|01/05/2010|0201|VERBA 0201|0|1200|0|1200"),
                           QStringLiteral("0001|05/10|01/05/2010|0301|VERBA 0301|0|0|800|800")}))
        << linhas("RESUMO.DB", camposItens).join(u'\n').toStdString();
    const Contribuicoes &c = r.contribuicoes;
    // The expected values come from the summary itself, so this checks that each one reached its
    // own field; whether the amounts are right is settled by the test of the small month.
    const QStringList valores = {texto(c.empregados),       texto(c.empregadoresAutonomos), texto(c.segurados),
                                 texto(c.empresa),          texto(c.terceiros),             texto(c.deducoesFpas),
                                 texto(c.totalLiquido),     texto(c.retidoCompensavel),     texto(c.totalARecolher),
                                 texto(c.retidoRestituicao), texto(c.totalRetido)};
    EXPECT_EQ(linhas("RESUMO2.DB", camposContribuicoes),
              QStringList{QStringLiteral("0001|05/10|01/05/2010|0|") + valores.join(u'|') + QStringLiteral("|0|")
                          + texto(c.empregadosFgts) + u'|' + texto(c.depositoFgts)});
    EXPECT_EQ(c.empregados, mo(3500)) << "a linha guardada leva o que o resumo imprime";

    // O resumo seguinte, de outra empresa e outra competência, fica sozinho nas duas.
    MovimentoEmpresa outra = empresaComRates();
    // A single item of 900 for another company and competence differs from the earlier summary in
    // every field compared, so any row left from it would stand out.
    outra.funcionarios = {pessoaFolha("0001", "DORA", {verbaFolha(QStringLiteral("0001"), 900)})};
    const ResumoMontado r2 = PreparaResumo(outra, TipoFolhaFechamento::Mensal, {}, QStringLiteral("06/10"));
    ASSERT_TRUE(GuardarResumo(e.sessao, {e.dados, QStringLiteral("0002")}, QStringLiteral("06/10"), r2).ok());
    // Six item rows of company 0001 were stored before; one row of 0002 must be all that remains.
    // The replacement covers the whole table and not just the rows of the same company.
    EXPECT_EQ(linhas("RESUMO.DB", {cf::Codigo_da_Empresa, cf::Competencia_SemAcento, cf::Codigo, cf::PG_Valor}),
              QStringList{QStringLiteral("0002|06/10|0001|900")});
    EXPECT_EQ(linhas("RESUMO2.DB", {cf::Codigo_da_Empresa, cf::Competencia_SemAcento, cf::Data, cf::Empregados}),
              QStringList{QStringLiteral("0002|06/10|01/06/2010|900")});

    // Uma competência malformada não chega às tabelas.
    EXPECT_FALSE(GuardarResumo(e.sessao, {e.dados, QStringLiteral("0002")}, QStringLiteral("13/10"), r2).ok());
    // One record is still there after the refusal, so the competence is checked before the tables
    // are emptied and the summary stored earlier survives a bad call.
    EXPECT_EQ(e.linhas(e.dados, QStringLiteral("RESUMO2.DB")), 1);
}

} // namespace
