// As duas parcelas do 13º salário numa empresa pequena, sem janela: um empregado
// admitido no meio do ano, uma comissão que entra na média e a 1ª parcela
// descontada na 2ª, conferidos ao centavo; o período das médias em meses de
// calendário (o limite de dezembro do ano anterior e de novembro), a referência em
// horas e minutos, o código do empregado que não muda a consulta e o horista.
#include "folha/decimo/corridadecimo.h"
#include "folha/decimo/folhadecimo.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/errors/abort.h"

using namespace folha::decimo;
using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

// Checks the launch and calculation of the two parcelas against amounts worked out by hand. The
// fixture registers the verbas, the tests add employees and paid lines, and then a FolhaDecimo
// launches, recalculates and has its lines read back. The order matters: the conjuntos are
// recorded and the tables opened before the folha is built, and Func must be on the right employee
// before LancarVerbas. Tables and calculation context belong to the fixture and are shared by the
// folhas a test creates. The parameterised suites at the end test the reading of references and
// the averaging period without any table.
const QString Pv = QStringLiteral("P"), Dv = QStringLiteral("D");

::testing::AssertionResult certo(const platform::Status &s)
{
    if (s.ok())
        return ::testing::AssertionSuccess();
    // The error text goes into the assertion result, so a failed ASSERT_TRUE prints the reason and
    // not just false.
    return ::testing::AssertionFailure() << s.error().text().toStdString();
}

struct LinhaEsperada {
    // A null descricao, pd or referencia means that column is not compared; verba is always
    // compared and must not be null.
    const char *verba, *descricao, *pd, *referencia;
    // Always compared, so a line that has not been calculated yet has to be written with zeros.
    double valor, base;
};

// Compares the lines of the current employee in order, so a right line in the wrong place also
// fails. It returns void because ASSERT_EQ needs that; a wrong count ends this function but not
// the test that called it.
void conferirLinhas(FolhaMovimento &m, const std::vector<LinhaEsperada> &esperadas)
{
    const auto lidas = m.LinhasDoFuncionario();
    QStringList codigos;
    for (const auto &l : lidas)
        codigos << l.verba;
    // The count is checked before the loop indexes esperadas, and the message lists the codes
    // found to show which line is extra or absent.
    ASSERT_EQ(lidas.size(), esperadas.size()) << codigos.join(u',').toStdString();
    for (size_t i = 0; i < lidas.size(); ++i) {
        const LinhaEsperada &e = esperadas[i];
        // Adds the expected verba to any failure in this turn of the loop, since the comparisons
        // alone do not say which line they belong to.
        SCOPED_TRACE(e.verba);
        EXPECT_EQ(lidas[i].verba, QString::fromLatin1(e.verba));
        // Read as UTF-8 because descriptions such as "COMISSOES/13ºSAL." hold characters outside
        // ASCII; the codes do not.
        if (e.descricao)
            EXPECT_EQ(lidas[i].descricao, QString::fromUtf8(e.descricao));
        if (e.pd)
            EXPECT_EQ(lidas[i].provDesc, QString::fromLatin1(e.pd));
        if (e.referencia)
            EXPECT_EQ(lidas[i].referencia, QString::fromUtf8(e.referencia));
        EXPECT_DOUBLE_EQ(lidas[i].valor.toDouble(), e.valor);
        EXPECT_DOUBLE_EQ(lidas[i].base.toDouble(), e.base);
    }
}

/// A 2ª parcela da admitida em 10/07/2010 com 1.500,00, recalculada (os números no
/// caso das duas parcelas abaixo).
const std::vector<LinhaEsperada> kSegundaParcelaCalculada = {{"0001", nullptr, "P", "6,00", 750.00, 1500.00},
                                                             {"0050", nullptr, "P", nullptr, 75.00, 0},
                                                             {"0035", nullptr, "D", nullptr, 375.00, 1500.00},
                                                             {"0011", nullptr, "D", nullptr, 66.00, 825.00},
                                                             {"9998", nullptr, nullptr, nullptr, 441.00, 0},
                                                             {"9999", nullptr, nullptr, nullptr, 384.00, 0}};

class FolhaDecimoTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    // Built on the session of e, so they are declared after it and destroyed before it.
    platform::db::Table adian13{&e.sessao}, adian13Ferias{&e.sessao};

    void SetUp() override
    {
        // Given to 0001, 0002 and 0050 but not to 0035. That is why the INSS of the 2ª parcela is
        // worked out on 750,00 + 75,00 = 825,00, with the 375,00 of the 1ª parcela left out of the
        // base.
        const std::vector<QString> inss = {cf::Base_para_INSS};
        e.verba({QStringLiteral("0001"), QStringLiteral("13 SALARIO"), Pv, QStringLiteral("00"), false, inss});
        e.verba({QStringLiteral("0002"), QStringLiteral("HORAS EXTRAS"), Pv, QStringLiteral("02"), false, inss});
        e.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dv, QStringLiteral("11")});
        e.verba({QStringLiteral("0035"), QStringLiteral("13 SALARIO 1A PARCELA"), Pv, QStringLiteral("35")});
        // A comissão não é paga em novembro.
        e.verba({QStringLiteral("0050"), QStringLiteral("COMISSOES"), Pv, QStringLiteral("01"), false, inss, {11}});
        e.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESCONTOS"), Dv, QStringLiteral("91")});
        e.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Pv, QStringLiteral("93")});
    }

    /// Os conjuntos padrão: 61 (1ª parcela) e 91 (2ª parcela).
    void conjuntos()
    {
        platform::db::Table verb(&e.sessao);
        verb.setDatabaseName(e.ambiente.pastas.dados);
        verb.setTableName(QStringLiteral("VERB.DB"));
        // Writes one verba of a conjunto. The order of the calls below matters, because the launch
        // follows the order of the conjunto and conferirLinhas compares by position.
        const auto item = [&](int conjunto, const char *codigo, const char *descricao, const QString &pd,
                              const char *rotina) {
            EmpresaMovimento::gravar(verb, {{cf::CodigoPadronizacaoVerba, conjunto},
                                            {cf::Codigo_da_verba, QString::fromLatin1(codigo)},
                                            {cf::Descricao_da_Verba, QString::fromLatin1(descricao)},
                                            {cf::Provento_Desconto, pd},
                                            {cf::RotinaMensal, QString::fromLatin1(rotina)}});
        };
        item(61, "0035", "13 SALARIO 1A PARCELA", Pv, "35");
        item(61, "0050", "COMISSOES", Pv, "01");
        item(61, "0011", "INSS", Dv, "11");
        item(91, "0001", "13 SALARIO", Pv, "00");
        // Recorded as a provento, yet the calculated 2ª parcela expects 0035 as "D": by the end of
        // the recalculation the advance has become a discount.
        item(91, "0035", "ADIANT. 13 SALARIO", Pv, "35");
        item(91, "0011", "INSS", Dv, "11");
        item(91, "9998", "TOTAL DESCONTOS", Dv, "91");
        item(91, "9999", "LIQUIDO", Pv, "93");
        // Outro conjunto não entra.
        item(1, "0002", "HORAS EXTRAS", Pv, "02");
    }

    // Opens the tables for one parcela and can be called again in the same test to pass to the
    // other. It does not choose an employee: callers position Func afterwards with first or
    // irParaFuncionario.
    void abrir(Parcela parcela)
    {
        const auto s = AbrirTabelasDecimo(parcela, *e.dm1, *e.dm2, *e.abertura, &adian13, &adian13Ferias);
        ASSERT_TRUE(certo(s));
        // On a second call Func may still be open, and then it is left as it is.
        if (!e.dm2->Func.isActive())
            ASSERT_TRUE(e.dm2->Func.open().ok());
    }

    // Expects the tables to be open already. The folha works on the shared tables of e, so two
    // folhas alive at once would see the same records.
    std::unique_ptr<FolhaDecimo> folha(Parcela parcela, const QString &competencia)
    {
        auto f = std::make_unique<FolhaDecimo>(parcela, e.ctx, TabelasDaFolha(TipoFolha::Mensal, *e.dm1, *e.dm2),
                                               TabelasDoMotorDecimo(*e.dm1, *e.dm2, &e.setup, &adian13, &adian13Ferias),
                                               TabelasDoDecimo(*e.dm1, *e.dm2), e.ui, e.pergunta);
        EXPECT_TRUE(certo(f->moldura().AplicarCompetencia(competencia)));
        return f;
    }

    /// Uma linha paga de outra folha da empresa ("Paga", "PagF").
    void paga(const char *base, const char *funcionario, const char *competencia, const char *verba,
              const char *descricao, const char *rotina, const char *referencia, double valor,
              const QString &pd = QStringLiteral("P"))
    {
        auto nome = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(base), e.codigoEmpresa);
        ASSERT_TRUE(nome.ok());
        platform::db::Table t(&e.sessao);
        // Writes in the folder Paga is using, so the tests call paga after the tables were opened,
        // either by abrir or by a run.
        t.setDatabaseName(e.dm2->Paga.databaseName());
        t.setTableName(*nome);
        EmpresaMovimento::gravar(t, {{cf::Competencia_SemAcento, QString::fromLatin1(competencia)},
                                     {cf::Codigo_do_funcionario_SemAcento, QString::fromUtf8(funcionario)},
                                     {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                                     {cf::Descricao_da_verba, QString::fromUtf8(descricao)},
                                     {cf::Provento_Desconto, pd},
                                     {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                                     {cf::Referencia, QString::fromLatin1(referencia)},
                                     {cf::Valor, valor}});
    }

    bool irParaFuncionario(const QString &codigo)
    {
        // A search that fails and one that finds nobody both give false, which is enough for the
        // ASSERT_TRUE of the callers.
        auto r = e.dm2->Func.locate(cf::Codigo_do_funcionario, {codigo});
        return r.ok() && *r;
    }
};

TEST_F(FolhaDecimoTest, DuasParcelasDoAdmitidoNoMeioDoAnoAoCentavo)
{
    // Admitido em 10/07/2010 com 1.500,00: seis meses de 2010 (julho a dezembro).
    // 1ª parcela (11/10): 1.500,00 / 12 × 6 / 2 = 375,00.
    // 2ª parcela (12/10): 13º 1.500,00 / 12 × 6 = 750,00; média das comissões de
    // 600,00 (09/10) + 300,00 (10/10) em 12 meses = 75,00; INSS 8 % de 825,00 = 66,00;
    // a 1ª parcela de 375,00 descontada; descontos 441,00; líquido 384,00.
    e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500,
                  {{cf::Data_de_admissao, QDate(2010, 7, 10)}});
    e.taxas2010(QStringLiteral("12/10"));
    conjuntos();
    abrir(Parcela::Primeira);
    ASSERT_TRUE(e.dm2->Func.first().ok());
    {
        // Lives in a block of its own, so the folha of the 1ª parcela is gone before abrir points
        // the shared tables at the 2ª.
        auto primeira = folha(Parcela::Primeira, QStringLiteral("11/10"));
        ASSERT_TRUE(certo(primeira->LancarVerbas()));
        // A comissão não é paga em novembro; o INSS entra e sai no recálculo.
        conferirLinhas(primeira->moldura(), {{"0035", "13 SALARIO 1A PARCELA", "P", nullptr, 0, 0},
                                              {"0011", "INSS", "D", nullptr, 0, 0}});
        ASSERT_TRUE(certo(primeira->moldura().RecalcularVerbas()));
        // The INSS line is absent after the recalculation. The reference 6,00 is the number of
        // months, and the base is the full salary, not the half that is paid.
        conferirLinhas(primeira->moldura(), {{"0035", nullptr, "P", "6,00", 375.00, 1500.00}});
    }

    // Both competências fall between 12/09 and 11/10, the averaging period of 12/10, so the two
    // amounts count.
    paga("Paga", "0001", "09/10", "0050", "COMISSOES", "01", "0", 600.00);
    paga("Paga", "0001", "10/10", "0050", "COMISSOES", "01", "0", 300.00);
    abrir(Parcela::Segunda);
    ASSERT_TRUE(e.dm2->Func.first().ok());
    auto segunda = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(segunda->LancarVerbas()));
    // A single question after two launches shows that the 1ª parcela does not ask for the months.
    // No answer was prepared, and the 75,00 below is 900,00 / 12, so the proposed 12 was used.
    ASSERT_EQ(e.pergunta.propostas.size(), 1);
    EXPECT_EQ(e.pergunta.propostas[0], QStringLiteral("12"));
    // The average comes right after the first verba and already has its value at launch; the
    // verbas of the conjunto stay at zero until the recalculation.
    conferirLinhas(segunda->moldura(), {{"0001", "13 SALARIO", "P", nullptr, 0, 0},
                                         {"0050", "COMISSOES/13ºSAL.", "P", nullptr, 75.00, 0},
                                         {"0035", nullptr, nullptr, nullptr, 0, 0},
                                         {"0011", nullptr, nullptr, nullptr, 0, 0},
                                         {"9998", nullptr, nullptr, nullptr, 0, 0},
                                         {"9999", nullptr, nullptr, nullptr, 0, 0}});
    // The totals follow from the lines above them: 9998 is 66,00 + 375,00 = 441,00, and 9999 is
    // 825,00 − 441,00 = 384,00.
    ASSERT_TRUE(certo(segunda->moldura().RecalcularVerbas()));
    conferirLinhas(segunda->moldura(), kSegundaParcelaCalculada);
}

TEST_F(FolhaDecimoTest, CorridasDasDuasParcelasSemJanela)
{
    // Os mesmos números do caso acima, pelas entradas das corridas.
    e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500,
                  {{cf::Data_de_admissao, QDate(2010, 7, 10)}});
    e.taxas2010(QStringLiteral("12/10"));
    conjuntos();
    // The run receives the closed modules and opens what it needs, so abrir is not called before
    // it.
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto primeira = CorridaDecimo(modulos, {QStringLiteral("0001"), QStringLiteral("11/10"), {}},
                                        Parcela::Primeira, e.ui, e.pergunta);
    ASSERT_TRUE(primeira.ok()) << primeira.error().text().toStdString();
    EXPECT_EQ(primeira->calculados, QStringList{QStringLiteral("0001")});
    // The employee had no lines yet, so the run had to launch them before calculating; the code
    // therefore appears in both lists.
    EXPECT_EQ(primeira->lancados, QStringList{QStringLiteral("0001")});
    // Recorded between the two runs, as in the previous test, so that the 2ª parcela finds 900,00
    // to average.
    paga("Paga", "0001", "09/10", "0050", "COMISSOES", "01", "0", 600.00);
    paga("Paga", "0001", "10/10", "0050", "COMISSOES", "01", "0", 300.00);
    const auto segunda = CorridaDecimo(modulos, {QStringLiteral("0001"), QStringLiteral("12/10"), {}},
                                       Parcela::Segunda, e.ui, e.pergunta);
    ASSERT_TRUE(segunda.ok()) << segunda.error().text().toStdString();
    EXPECT_EQ(segunda->calculados, QStringList{QStringLiteral("0001")});
    // Reopened only to read. This folha neither launches nor recalculates, so the lines compared
    // are the ones the run left recorded.
    abrir(Parcela::Segunda);
    ASSERT_TRUE(e.dm2->Func.first().ok());
    auto f = folha(Parcela::Segunda, QStringLiteral("12/10"));
    conferirLinhas(f->moldura(), kSegundaParcelaCalculada);
}

// Covers the two refusals of LancarVerbas: an employee who already has lines and one who is
// inactive. Each must give a silent abort and a message, and leave the lines as they were.
TEST_F(FolhaDecimoTest, RecusasDoLancamento)
{
    e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500);
    e.funcionario(QStringLiteral("0002"), QStringLiteral("JOAO INATIVO"), 1500, {{cf::Situacao, QStringLiteral("02")}});
    conjuntos();
    abrir(Parcela::Primeira);
    ASSERT_TRUE(irParaFuncionario(QStringLiteral("0001")));
    auto f = folha(Parcela::Primeira, QStringLiteral("11/10"));
    ASSERT_TRUE(certo(f->LancarVerbas()));
    e.ui.esquecer();
    EXPECT_TRUE(platform::ui::isSilentAbort(f->LancarVerbas()));
    EXPECT_TRUE(e.ui.mensagens().contains(FolhaMovimento::MensagemExcluaVerbas()));
    // Still 0035 and 0011, the two lines of the first launch: nothing was duplicated. 0050 is in
    // the conjunto but is not paid in November.
    EXPECT_EQ(f->moldura().LinhasDoFuncionario().size(), 2u);
    // O cadastro esconde os inativos; sem o filtro, o inativo é o atual.
    ASSERT_TRUE(e.dm2->Func.setFiltered(false).ok());
    ASSERT_TRUE(irParaFuncionario(QStringLiteral("0002")));
    EXPECT_TRUE(platform::ui::isSilentAbort(f->LancarVerbas()));
    EXPECT_TRUE(e.ui.mensagens().contains(FolhaMovimento::MensagemInativo()));
    // The refusal comes before anything is written, so the inactive employee has no lines at all.
    EXPECT_TRUE(f->moldura().LinhasDoFuncionario().empty());
}

// Every paid line has a different reference, so a wrong total points to the line that got in or
// was left out.
TEST_F(FolhaDecimoTest, MediasNoPeriodoEmMesesDeCalendarioComHorasEMinutos)
{
    // Competência 12/10, 12 meses: de 12/09 a 11/10. 11/09 e 12/10 ficam fora; as
    // horas extras de férias (PagF) entram com a descrição sem "/FÉRIAS"; 10:30 são
    // dez horas e meia. Soma 6 + 10,5 + 8 + 11,5 = 36 em 12 meses: 3.
    e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500);
    conjuntos();
    abrir(Parcela::Segunda);
    // One month before the period starts. If it counted, the average would be (36 + 99) / 12 =
    // 11,25 and not 3.
    paga("Paga", "0001", "11/09", "0002", "HORAS EXTRAS", "02", "99", 0);
    paga("Paga", "0001", "12/09", "0002", "HORAS EXTRAS", "02", "6", 0);
    paga("PagF", "0001", "07/10", "0002", "HORAS EXTRAS/FÉRIAS", "02", "10:30", 0);
    paga("Paga", "0001", "08/10", "0002", "HORAS EXTRAS", "02", "8", 0);
    // The suffix is in mixed case here and in capitals in the line from PagF. Both must fall into
    // the same average, under one description.
    paga("Paga", "0001", "11/10", "0002", "HORAS EXTRAS/Férias", "02", "11,5", 0);
    // The competência of the payment itself is outside the period, which ends in November. With it
    // the average would be 113 / 12, about 9,42.
    paga("Paga", "0001", "12/10", "0002", "HORAS EXTRAS", "02", "77", 0);
    // Descontos e linhas sem referência não entram.
    paga("Paga", "0001", "08/10", "0002", "HORAS EXTRAS", "02", "40", 0, QStringLiteral("D"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    auto f = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(f->LancarVerbas()));
    const auto linhas = f->moldura().LinhasDoFuncionario();
    // Guards the index below: position 0 is the 13º salary and position 1 the average.
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[1].verba, QStringLiteral("0002"));
    EXPECT_EQ(linhas[1].descricao, QStringLiteral("HORAS EXTRAS/13ºSAL."));
    // A whole average is written without decimals. Rotina 02 is neither 01 nor 05, so the result
    // goes to the reference and not to the value.
    EXPECT_EQ(linhas[1].referencia, QStringLiteral("3"));
    EXPECT_EQ(linhas[1].rotina, QStringLiteral("02"));
}

struct CasoMeses {
    // What is typed when the folha asks for the number of months; it may be something that is not
    // a number.
    const char *resposta;
    const char *divisaoEsperada;          ///< a referência da média das horas extras
    std::optional<double> valorGratificacao;  ///< o valor da média da gratificação; nada: sem linha
};

class MesesDaMediaTest : public FolhaDecimoTest, public ::testing::WithParamInterface<CasoMeses> {};

TEST_P(MesesDaMediaTest, RespostaSoDivideOPeriodo)
{
    // Competência 12/10. Horas extras: 10 horas em 12/09, 01/10, 06/10 e 11/10 (11/09
    // e 12/10 ficam fora). Gratificação (rotina 05): 300,00 só em 12/09. O período é
    // de 12/09 a 11/10 com qualquer resposta, menos 11 (de 01/10 a 11/10); a resposta
    // é o divisor: 12 dá 40 / 12 e 300 / 12; 6 dá 40 / 6 e 300 / 6; 1 dá 40 e 300;
    // 11 dá 30 / 11 e nenhuma linha de gratificação; o que não é número fica com 12.
    e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500);
    conjuntos();
    abrir(Parcela::Segunda);
    // Six months of 10 hours, of which the period keeps four (40 hours), or three (30 hours) when
    // the answer is 11 and December is left out.
    for (const char *c : {"11/09", "12/09", "01/10", "06/10", "11/10", "12/10"})
        paga("Paga", "0001", c, "0002", "HORAS EXTRAS", "02", "10", 0);
    // Rotina 05 is averaged by value, so the 300 counts and the reference "1" does not.
    paga("Paga", "0001", "12/09", "0005", "GRATIFICACAO", "05", "1", 300);
    ASSERT_TRUE(e.dm2->Func.first().ok());
    // Must be in the queue before LancarVerbas, which is where the question is asked.
    e.pergunta.respostas.push_back(QString::fromLatin1(GetParam().resposta));
    auto f = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(f->LancarVerbas()));
    // Optional, so that a line that was not launched can be told from a line with zero.
    std::optional<QString> horas;
    std::optional<double> gratificacao;
    for (const auto &l : f->moldura().LinhasDoFuncionario()) {
        if (l.verba == QStringLiteral("0002"))
            horas = l.referencia;
        if (l.verba == QStringLiteral("0005"))
            gratificacao = l.valor.toDouble();
    }
    // The hours are averaged for every answer, so this line must exist in all the cases.
    ASSERT_TRUE(horas.has_value());
    EXPECT_EQ(*horas, QString::fromLatin1(GetParam().divisaoEsperada));
    // With 11 months the period starts in January and the only bonus, from 12/09, drops out. The
    // sum is then zero, and CalcularMedias gives no line for a sum that is not positive.
    ASSERT_EQ(gratificacao.has_value(), GetParam().valorGratificacao.has_value());
    if (gratificacao)
        EXPECT_NEAR(*gratificacao, *GetParam().valorGratificacao, 0.005);
}

// The references are cut at six characters, not rounded: 40 / 6 = 6,66666… gives "6,6666" and 30 /
// 11 = 2,72727… gives "2,7272". The answer "x" has the same results as 12, because PeriodoDaMedia
// rejects it and the launch falls back on 12 months.
INSTANTIATE_TEST_SUITE_P(Meses, MesesDaMediaTest,
                         ::testing::Values(CasoMeses{"12", "3,3333", 25.0}, CasoMeses{"11", "2,7272", std::nullopt},
                                           CasoMeses{"6", "6,6666", 50.0}, CasoMeses{"1", "40", 300.0},
                                           CasoMeses{"x", "3,3333", 25.0}));

TEST_F(FolhaDecimoTest, CodigoDoEmpregadoNaoMudaAConsulta)
{
    // Um código com aspas vai como parâmetro: só as linhas do próprio empregado contam.
    const QString estranho = QStringLiteral("1\"O'");
    e.funcionario(estranho, QStringLiteral("CODIGO ESTRANHO"), 1500);
    e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500);
    conjuntos();
    abrir(Parcela::Segunda);
    // Belongs to the other employee, in the same month and verba, so that only the employee code
    // separates the two lines.
    paga("Paga", "0001", "05/10", "0050", "COMISSOES", "01", "0", 1200.00);
    paga("Paga", "1\"O'", "05/10", "0050", "COMISSOES", "01", "0", 240.00);
    ASSERT_TRUE(irParaFuncionario(estranho));
    auto f = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(f->LancarVerbas()));
    const auto linhas = f->moldura().LinhasDoFuncionario();
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[1].verba, QStringLiteral("0050"));
    // 240,00 / 12 = 20,00. If the lines of 0001 were added as well, the average would be 1.440,00
    // / 12 = 120,00.
    EXPECT_DOUBLE_EQ(linhas[1].valor.toDouble(), 20.00);
}

// For an hourly employee the base comes from the hours paid in the period and the hourly rate, not
// from a monthly salary.
TEST_F(FolhaDecimoTest, HoristaRecebeABaseDasHorasDoAno)
{
    // 220 horas do salário (0001, rotina 00) em cada mês de 12/09 a 11/10, 10,00 a
    // hora: 2.640 / 12 × 10,00 = 2.200,00 na primeira linha.
    e.funcionario(QStringLiteral("0001"), QStringLiteral("PEDRO HORISTA"), 10, {{cf::Tipo_Salario, QStringLiteral("2")}});
    conjuntos();
    abrir(Parcela::Segunda);
    // Exactly the twelve months of the period for 12/10, so the hours divided by 12 give back the
    // 220 of one month.
    const char *meses[] = {"12/09", "01/10", "02/10", "03/10", "04/10", "05/10",
                           "06/10", "07/10", "08/10", "09/10", "10/10", "11/10"};
    for (const char *c : meses)
        paga("Paga", "0001", c, "0001", "SALARIO", "00", "220", 2200.00);
    ASSERT_TRUE(e.dm2->Func.first().ok());
    auto f = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(f->LancarVerbas()));
    const auto linhas = f->moldura().LinhasDoFuncionario();
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0].verba, QStringLiteral("0001"));
    // The base is set at launch, on the first line, without any recalculation.
    EXPECT_DOUBLE_EQ(linhas[0].base.toDouble(), 2200.00);
}

struct CasoReferencia {
    const char *texto;
    double numero;
};

class ReferenciaComoNumeroTest : public ::testing::TestWithParam<CasoReferencia> {};

TEST_P(ReferenciaComoNumeroTest, HorasEMinutosEDecimais)
{
    EXPECT_DOUBLE_EQ(ReferenciaComoNumero(QString::fromUtf8(GetParam().texto)), GetParam().numero);
}

// With a colon the second part is minutes: "08:45" is 8 + 45 / 60 = 8,75. A point is the decimal
// mark in "10.5" but a thousands separator in "1.234,5", where a comma follows. Other characters
// are dropped, so "12h" is 12, and text with no digits, or none at all, gives 0.
INSTANTIATE_TEST_SUITE_P(Referencias, ReferenciaComoNumeroTest,
                         ::testing::Values(CasoReferencia{"10:30", 10.5}, CasoReferencia{"08:45", 8.75},
                                           CasoReferencia{"10,5", 10.5}, CasoReferencia{"10.5", 10.5},
                                           CasoReferencia{"1.234,5", 1234.5}, CasoReferencia{"12h", 12},
                                           CasoReferencia{"abc", 0}, CasoReferencia{"", 0}));

struct CasoPeriodo {
    const char *competencia, *resposta;
    // Compared only when valido is true; the refused cases leave them empty.
    QDate inicio, fim;
    bool valido;
};

class PeriodoDaMediaTest : public ::testing::TestWithParam<CasoPeriodo> {};

TEST_P(PeriodoDaMediaTest, TerminaEmNovembroEComecaPelosMeses)
{
    const auto c = GetParam();
    const auto p = PeriodoDaMedia(QString::fromLatin1(c.competencia), QString::fromLatin1(c.resposta));
    // Stops the test on a mismatch, so the dates below are read only from a period that exists.
    ASSERT_EQ(p.has_value(), c.valido);
    if (!p)
        return;
    EXPECT_EQ(p->inicio, c.inicio);
    EXPECT_EQ(p->fim, c.fim);
}

// The end is always 30 November of the year of the competência. Only the answer 11 moves the start
// to January; 6 and 1 start in December just as 12 does, since they change the divisor and not the
// period. "12/99" is read as 1999 while "12/10" is 2010. Refused are 0 and 13, just outside the
// limits, a number written in words and a competência without the slash.
INSTANTIATE_TEST_SUITE_P(
    Periodos, PeriodoDaMediaTest,
    ::testing::Values(CasoPeriodo{"12/10", "12", QDate(2009, 12, 1), QDate(2010, 11, 30), true},
                      CasoPeriodo{"12/10", "11", QDate(2010, 1, 1), QDate(2010, 11, 30), true},
                      CasoPeriodo{"12/10", "6", QDate(2009, 12, 1), QDate(2010, 11, 30), true},
                      CasoPeriodo{"12/10", "1", QDate(2009, 12, 1), QDate(2010, 11, 30), true},
                      CasoPeriodo{"12/99", "12", QDate(1998, 12, 1), QDate(1999, 11, 30), true},
                      CasoPeriodo{"12/10", "0", {}, {}, false}, CasoPeriodo{"12/10", "13", {}, {}, false},
                      CasoPeriodo{"12/10", "seis", {}, {}, false}, CasoPeriodo{"1210", "12", {}, {}, false}));

} // namespace
