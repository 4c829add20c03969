// A folha de férias sem janela numa empresa pequena (um empregado de 3.000,00 por
// mês, horas extras e comissões pagas na folha mensal): o lançamento do conjunto das
// férias com as médias e o abono, o recálculo pelo motor e o rateio entre as
// competências, conferidos linha a linha ao centavo; as médias que contam só os
// meses do período aquisitivo, do empregado certo, com a referência em horas e
// minutos; as exclusões e o lembrete do rateio ao fechar.
#include "folha/ferias/corridaferias.h"
#include "folha/ferias/folhaferias.h"
#include "folha/ferias/reciboferias.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/errors/abort.h"

using namespace folha::ferias;
using namespace folha::movimento::testes;
using folha::movimento::LinhaItem;

namespace {

const QString Pv = QStringLiteral("P"), Dv = QStringLiteral("D");

::testing::AssertionResult feito(const platform::Status &s)
{
    if (s.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.error().text().toStdString();
}

struct LinhaEsperada {
    const char *verba, *descricao, *referencia;
    double valor, base;
};

void conferirLinhas(const std::vector<LinhaItem> &lidas, const std::vector<LinhaEsperada> &esperadas)
{
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (size_t i = 0; i < lidas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(lidas[i].verba.toStdString(), esperadas[i].verba);
        if (esperadas[i].descricao)
            EXPECT_EQ(lidas[i].descricao.toStdString(), esperadas[i].descricao);
        if (esperadas[i].referencia)
            EXPECT_EQ(lidas[i].referencia.toStdString(), esperadas[i].referencia);
        EXPECT_DOUBLE_EQ(lidas[i].valor.toDouble(), esperadas[i].valor);
        EXPECT_DOUBLE_EQ(lidas[i].base.toDouble(), esperadas[i].base);
    }
}

/// A empresa com o conjunto das férias (0001, 0010, 0011, 9999), as verbas variáveis
/// e o abono no cadastro, e o empregado 0001 com as horas extras e comissões pagas.
class FolhaFeriasTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    folha::calculo::ContextoCalculo ctx;
    std::unique_ptr<FolhaFerias> folha;

    void SetUp() override
    {
        e.funcionario(QStringLiteral("0002"), QStringLiteral("OUTRO EMPREGADO"), 2000);
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE DA SILVA"), 3000,
                      {{cf::PIS_PASEP, QStringLiteral("123.45678.90-1")}});
        ASSERT_TRUE(feito(AbrirTabelasFerias(*e.dm1, *e.dm2, *e.abertura)));
        const std::vector<QString> salario = {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS,
                                              cf::Reservatorio_01};
        const std::vector<QString> variavel = {cf::Base_para_INSS, cf::Base_para_FGTS, cf::Reservatorio_01};
        e.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pv, QStringLiteral("00"), true, salario});
        e.verba({QStringLiteral("0005"), QStringLiteral("HORA EXTRA 50%"), Pv, QStringLiteral("02"), false, variavel});
        e.verba({QStringLiteral("0006"), QStringLiteral("COMISSAO"), Pv, QStringLiteral("01"), false, variavel});
        e.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dv, QStringLiteral("11")});
        e.verba({QStringLiteral("0010"), QStringLiteral("1/3 FERIAS"), Pv, QStringLiteral("19"), false,
                 {cf::Base_para_INSS}});
        e.verba({QStringLiteral("0152"), QStringLiteral("ABONO PECUNIARIO"), Pv, QStringLiteral("20")});
        e.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Pv, QStringLiteral("93")});
        // A hora extra: 150 % da hora do salário.
        auto &v = e.dm2->Verbas;
        ASSERT_TRUE(*v.locate(cf::Codigo_SemAcento, {QStringLiteral("0005")}));
        ASSERT_TRUE(v.edit().ok());
        v.field(cf::Percentual_Informacoes).setAsString(QStringLiteral("150"));
        v.field(cf::Codigo_da_Tabela).setAsString(QStringLiteral("006"));
        ASSERT_TRUE(v.post().ok());
        conjunto({"0001", "0010", "0011", "9999"});  // na ordem dos códigos
        for (const char *c : {"07/10", "08/10"})
            e.taxas2010(QString::fromLatin1(c));
    }

    /// O conjunto padrão das férias.
    void conjunto(std::initializer_list<const char *> codigos)
    {
        e.conjuntoSistema(kConjuntoFerias, QStringLiteral("FERIAS"), codigos);
    }

    void irPara(const QString &funcionario)
    {
        auto achou = e.dm2->Func.locate(cf::Codigo_do_funcionario, {funcionario});
        ASSERT_TRUE(achou.ok() && *achou);
    }

    /// Uma linha paga na folha mensal.
    void paga(const char *funcionario, const char *competencia, const char *verba, const char *rotina,
              const char *referencia, double valor, const char *pd = "P")
    {
        irPara(QString::fromLatin1(funcionario));
        EmpresaMovimento::gravar(e.dm2->Paga, {{cf::Competencia_SemAcento, QString::fromLatin1(competencia)},
                                               {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(funcionario)},
                                               {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                                               {cf::Descricao_da_verba, QString::fromLatin1(verba) == u"0005"
                                                                            ? QStringLiteral("HORA EXTRA 50%")
                                                                            : QStringLiteral("COMISSAO")},
                                               {cf::Provento_Desconto, QString::fromLatin1(pd)},
                                               {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                                               {cf::Referencia, QString::fromLatin1(referencia)},
                                               {cf::Valor, valor}});
    }

    /// O registro de férias do empregado 0001 e a folha aberta nele.
    void ferias(QDate pgde, QDate pga, QDate pade = QDate(2009, 3, 15), QDate paa = {})
    {
        if (!paa.isValid())
            paa = TerminoAquisitivo(pade);
        irPara(QStringLiteral("0001"));
        const auto comps = CompetenciasDoGozo(pgde, pga);
        EmpresaMovimento::gravar(e.dm2->CFerias, {{cf::PADE, pade}, {cf::PAA, paa},
                                                  {cf::PGDE, pgde}, {cf::PGA, pga},
                                                  {cf::Competencia_SemAcento, comps.competencia},
                                                  {cf::Competencia2, comps.competencia2}});
        folha = std::make_unique<FolhaFerias>(ctx, TabelasDasFerias(*e.dm1, *e.dm2), e.tabelasMotor(),
                                              OrigemDasMedias(*e.dm1, *e.dm2, e.ambiente.pastas.dados), e.ui,
                                              e.pergunta);
        ASSERT_TRUE(feito(folha->Abrir(PaineisDoRegistro(pgde, pga, comps.competencia, comps.competencia2))));
    }

    /// As horas extras e comissões do período aquisitivo 15/03/2009 a 14/03/2010.
    void pagamentosDoPeriodo()
    {
        paga("0001", "03/09", "0005", "02", "10", 200);  // antes do início: fora
        paga("0001", "04/09", "0005", "02", "10", 200);
        paga("0001", "12/09", "0005", "02", "10", 200);
        paga("0001", "03/10", "0005", "02", "10", 200);
        paga("0001", "04/10", "0005", "02", "10", 200);  // depois do término: fora
        paga("0001", "01/10", "0006", "01", "1", 120);
        paga("0002", "01/10", "0005", "02", "99", 999);  // outro empregado
    }
};

TEST_F(FolhaFeriasTest, TrintaDiasSemAbonoComMediasCalculadosERateados)
{
    pagamentosDoPeriodo();
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30));
    EXPECT_EQ(folha->paineis().PanelCompetencia, QStringLiteral("07/10"));
    EXPECT_EQ(folha->paineis().PnelQtdeDias1, 31);
    EXPECT_EQ(folha->paineis().PnelQtdeDias2, 0);
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    // As médias seguem a primeira verba: 30 horas em três meses / 12 = 2,5; 120,00 / 12.
    conferirLinhas(folha->Linhas(), {{"0001", "FERIAS", "0", 0, 0},
                                     {"0005", "HORA EXTRA 50%/FÉRIAS", "2,5", 0, 0},
                                     {"0006", "COMISSAO/FÉRIAS", "0", 10, 0},
                                     {"0010", "1/3 FERIAS", "0", 0, 0},
                                     {"0011", "INSS", "0", 0, 0},
                                     {"9999", "LIQUIDO", "0", 0, 0}});
    EXPECT_TRUE(folha->LinhasRateio(1).empty());

    ASSERT_TRUE(feito(folha->RecalcularVerbas()));
    // 0001: 30 dias × 100,00; 0005: 3000 / 220 × 150 % = 20,4545 × 2,5 h;
    // 0010: (3000 + 51,14 + 10) / 3; INSS: teto 3.467,40 × 11 %; líquido 4081,52 − 381,41.
    const std::vector<LinhaEsperada> calculadas = {{"0001", nullptr, "30,00", 3000, 100},
                                                   {"0005", nullptr, "2,5", 51.14, 20.45},
                                                   {"0006", nullptr, "0", 10, 0},
                                                   {"0010", nullptr, "0", 1020.38, 3061.14},
                                                   {"0011", nullptr, "011,00", 381.41, 3467.40},
                                                   {"9999", nullptr, "0", 3700.11, 0}};
    conferirLinhas(folha->Linhas(), calculadas);
    EXPECT_TRUE(folha->VerbasRecalculadas);
    EXPECT_FALSE(folha->VerbasRateadas);

    ASSERT_TRUE(feito(folha->RatearTodasVerbas()));
    // Num mês só, o rateio copia as linhas como estão e refaz os totais.
    conferirLinhas(folha->LinhasRateio(1), calculadas);
    EXPECT_TRUE(folha->VerbasRateadas);
    EXPECT_TRUE(folha->PodeFechar());
}

TEST_F(FolhaFeriasTest, VinteDiasComAbonoNaPrimeiraCompetencia)
{
    pagamentosDoPeriodo();
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 20));
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    EXPECT_EQ(folha->Linhas().at(1).verba, QStringLiteral("0152"));
    conferirLinhas(folha->LinhasRateio(1), {{"0152", "ABONO PECUNIARIO", "0", 0, 0}});
    EXPECT_TRUE(folha->LinhasRateio(2).empty());
    ASSERT_TRUE(feito(folha->RecalcularVerbas()));
    // 0001: 20 dias × 100,00; abono: 3000 / 3; 0010: (2000 + 51,14 + 10) / 3;
    // INSS: 2748,19 × 11 %; líquido: 3748,19 − 302,30.
    const std::vector<LinhaEsperada> calculadas = {{"0001", nullptr, "20,00", 2000, 100},
                                                   {"0152", nullptr, "0", 1000, 100},
                                                   {"0005", nullptr, "2,5", 51.14, 20.45},
                                                   {"0006", nullptr, "0", 10, 0},
                                                   {"0010", nullptr, "0", 687.05, 2061.14},
                                                   {"0011", nullptr, "011,00", 302.30, 2748.19},
                                                   {"9999", nullptr, "0", 3445.89, 0}};
    conferirLinhas(folha->Linhas(), calculadas);
    ASSERT_TRUE(feito(folha->RatearTodasVerbas()));
    conferirLinhas(folha->LinhasRateio(1), calculadas);
}

TEST_F(FolhaFeriasTest, GozoEmDoisMesesRateadoPelosDiasComOINSSDeCadaCompetencia)
{
    ASSERT_TRUE(e.dm2->Func.edit().ok());
    e.dm2->Func.field(cf::Salario_Base).setValue(1500.0);
    ASSERT_TRUE(e.dm2->Func.post().ok());
    ASSERT_TRUE(feito(AbrirTabelasFerias(*e.dm1, *e.dm2, *e.abertura)));
    ferias(QDate(2010, 7, 20), QDate(2010, 8, 18));
    EXPECT_EQ(folha->paineis().PnelQtdeDias1, 12);
    EXPECT_EQ(folha->paineis().PnelQtdeDias2, 18);
    EXPECT_DOUBLE_EQ(ctx.ProporcaoCompetencia1(), 0.4);
    EXPECT_DOUBLE_EQ(ctx.ProporcaoCompetencia2(), 0.6);
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    ASSERT_TRUE(feito(folha->RecalcularVerbas()));
    // 1/3: 1500 / 3. INSS sobre 2.000,00: 800,00 em julho a 8 % e 1.200,00 em agosto,
    // que com os 600,00 de salário do mês passa da segunda faixa (11 %): 64 + 132.
    conferirLinhas(folha->Linhas(), {{"0001", nullptr, "30,00", 1500, 50},
                                     {"0010", nullptr, "0", 500, 1500},
                                     {"0011", nullptr, "000", 196, 2000},
                                     {"9999", nullptr, "0", 1804, 0}});
    // Fechar sem ratear: o lembrete uma vez; a segunda tentativa fecha.
    EXPECT_FALSE(folha->PodeFechar());
    EXPECT_EQ(e.ui.mensagens().value(e.ui.mensagens().size() - 1), FolhaFerias::MensagemRateio());
    EXPECT_TRUE(folha->PodeFechar());
    ASSERT_TRUE(feito(folha->RatearTodasVerbas()));
    // 12 dias (0,4) em julho e 18 (0,6) em agosto; cada INSS com a sua base e alíquota;
    // o líquido de cada competência conta só as linhas antes dele.
    conferirLinhas(folha->LinhasRateio(1), {{"0001", nullptr, "12,00", 600, 20},
                                            {"0010", nullptr, "0", 200, 600},
                                            {"0011", nullptr, "008,00", 64, 800},
                                            {"9999", nullptr, "0", 736, 0}});
    conferirLinhas(folha->LinhasRateio(2), {{"0001", nullptr, "18,00", 900, 30},
                                            {"0010", nullptr, "0", 300, 900},
                                            {"0011", nullptr, "011,00", 132, 1200},
                                            {"9999", nullptr, "0", 1068, 0}});
    // Ratear de novo troca as linhas de cada competência, sem repeti-las.
    ASSERT_TRUE(feito(folha->RatearTodasVerbas()));
    EXPECT_EQ(folha->LinhasRateio(1).size(), 4u);
    EXPECT_EQ(folha->LinhasRateio(2).size(), 4u);
}

// Gozo em dois meses com abono: o terço do abono se divide entre as competências como
// o abono, e a soma das duas é o valor da folha de férias.
TEST_F(FolhaFeriasTest, TercoDoAbonoRateadoComoOAbono)
{
    e.verba({QStringLiteral("0153"), QStringLiteral("1/3 ABONO PECUNIARIO"), Pv, QStringLiteral("2A")});
    ferias(QDate(2010, 7, 20), QDate(2010, 8, 10));
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    ASSERT_TRUE(feito(folha->RecalcularVerbas()));
    // O terço digitado pelo usuário na grade, como verba nova.
    auto &linhas = e.dm2->PgF2;
    ASSERT_TRUE(linhas.append().ok());
    linhas.field(cf::Competencia_SemAcento).setAsString(folha->paineis().PanelCompetencia);
    linhas.field(cf::Codigo_do_funcionario_SemAcento).setAsString(QStringLiteral("0001"));
    linhas.field(cf::Codigo_da_verba_SemAcento).setAsString(QStringLiteral("0153"));
    linhas.field(cf::Provento_Desconto).setAsString(Pv);
    linhas.field(cf::Codigo_rotina_mensal).setAsString(QStringLiteral("2A"));
    linhas.field(cf::Valor).setValue(300.0);
    ASSERT_TRUE(linhas.post().ok()) << linhas.lastError().text().toStdString();
    ASSERT_TRUE(feito(folha->RatearTodasVerbas()));
    const auto valorDoTerco = [](const std::vector<LinhaItem> &rateio) {
        for (const LinhaItem &l : rateio)
            if (l.verba == QStringLiteral("0153"))
                return l.valor.toDouble();
        return -1.0;
    };
    const double primeira = valorDoTerco(folha->LinhasRateio(1)), segunda = valorDoTerco(folha->LinhasRateio(2));
    EXPECT_DOUBLE_EQ(primeira, std::round(300 * ctx.ProporcaoCompetencia1() * 100) / 100);
    EXPECT_DOUBLE_EQ(primeira + segunda, 300);
}

TEST_F(FolhaFeriasTest, ExcluirLancamentosTiraAsLinhasDasTresTabelasDoFuncionario)
{
    ferias(QDate(2010, 7, 20), QDate(2010, 8, 10));
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    ASSERT_TRUE(feito(folha->RecalcularVerbas()));
    ASSERT_TRUE(feito(folha->RatearTodasVerbas()));
    ASSERT_EQ(folha->LinhasRateio(2).size(), 5u);  // com o abono: 22 dias de gozo
    // "E&xcluir" da verba atual: a primeira linha da verba em cada competência também sai.
    ASSERT_TRUE(*e.dm2->PgF2.locate(cf::Codigo_da_verba_SemAcento, {QStringLiteral("0152")}));
    ASSERT_TRUE(feito(folha->ExcluirVerbaAtual()));
    for (int c : {0, 1, 2}) {
        const auto linhas = c == 0 ? folha->Linhas() : folha->LinhasRateio(c);
        EXPECT_EQ(linhas.size(), 4u) << c;
        for (const LinhaItem &l : linhas)
            EXPECT_NE(l.verba, QStringLiteral("0152")) << c;
    }
    // Cancelado, nada sai; confirmado, as três tabelas ficam vazias.
    e.ui.nao();
    EXPECT_TRUE(platform::ui::isSilentAbort(folha->ExcluirLancamentos()));
    EXPECT_EQ(folha->Linhas().size(), 4u);
    e.ui.sim();
    ASSERT_TRUE(feito(folha->ExcluirLancamentos()));
    EXPECT_TRUE(folha->Linhas().empty());
    EXPECT_TRUE(folha->LinhasRateio(1).empty());
    EXPECT_TRUE(folha->LinhasRateio(2).empty());
    // E "&Lançar verbas" lança de novo.
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    EXPECT_EQ(folha->Linhas().size(), 5u);
    // Com linhas, o lançamento recusa.
    EXPECT_TRUE(platform::ui::isSilentAbort(folha->LancarVerbas()));
    EXPECT_EQ(e.ui.mensagens().value(e.ui.mensagens().size() - 1), folha::movimento::FolhaMovimento::MensagemExcluaVerbas());
}

// Aberta a folha, a folha mensal e o fechamento do funcionário mostram só a
// competência das férias (a do início do gozo), não a do término nem a anterior.
TEST_F(FolhaFeriasTest, FolhaMensalEFechamentoFicamNaCompetenciaDasFerias)
{
    paga("0001", "06/10", "0006", "01", "1", 100);
    paga("0001", "07/10", "0006", "01", "1", 200);
    paga("0001", "08/10", "0006", "01", "1", 300);
    for (const char *c : {"06/10", "07/10", "08/10"})
        EmpresaMovimento::gravar(e.dm2->Fech, {{cf::Competencia_SemAcento, QString::fromLatin1(c)},
                                               {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")}});
    ferias(QDate(2010, 7, 20), QDate(2010, 8, 18));
    const auto competencias = [](platform::db::Table &t) {
        QStringList r;
        for (auto s = t.first(); s.ok() && !t.eof(); s = t.next())
            r << t.field(cf::Competencia_SemAcento).asString();
        return r;
    };
    EXPECT_EQ(competencias(e.dm2->Paga), QStringList{QStringLiteral("07/10")});
    EXPECT_EQ(competencias(e.dm2->Fech), QStringList{QStringLiteral("07/10")});
}

TEST_F(FolhaFeriasTest, PerguntaCanceladaNaoDeixaOLembreteDoRateio)
{
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30));
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    // A verba 0001 pergunta a referência: cancelada, nada foi recalculado.
    e.pergunta.respostas.push_back(std::nullopt);
    ASSERT_TRUE(feito(folha->RecalcularVerba()));
    EXPECT_FALSE(folha->VerbasRecalculadas);
    EXPECT_TRUE(folha->PodeFechar());
    // Confirmada, a verba é recalculada e o fechamento lembra o rateio uma vez.
    ASSERT_TRUE(feito(folha->RecalcularVerba()));
    EXPECT_DOUBLE_EQ(folha->Linhas().at(0).valor.toDouble(), 3000);
    EXPECT_FALSE(folha->PodeFechar());
    EXPECT_TRUE(folha->PodeFechar());
}

TEST_F(FolhaFeriasTest, VerbaForaDoMesNaoEntraNemOAbonoQueElaTraria)
{
    // A verba 0001 não é paga em julho: nem ela nem o abono entram.
    auto &v = e.dm2->Verbas;
    ASSERT_TRUE(*v.locate(cf::Codigo_SemAcento, {QStringLiteral("0001")}));
    ASSERT_TRUE(v.edit().ok());
    v.field(QStringLiteral("%1").arg(7, 2, 10, QLatin1Char('0'))).setValue(false);  // o mês de julho
    ASSERT_TRUE(v.post().ok());
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 20));
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    QStringList codigos;
    for (const LinhaItem &l : folha->Linhas())
        codigos << l.verba;
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("0010"), QStringLiteral("0011"), QStringLiteral("9999")}));
    EXPECT_TRUE(folha->LinhasRateio(1).empty());
}

TEST_F(FolhaFeriasTest, ReciboLidoDasTabelas)
{
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30));
    ASSERT_TRUE(feito(folha->LancarVerbas()));
    ASSERT_TRUE(feito(folha->RecalcularVerbas()));
    // Uma verba 9991 com a referência "000" sai com "*".
    ASSERT_TRUE(feito(folha->moldura().IncluirNovaVerba(false, QStringLiteral("9991"), Pv, QStringLiteral("ARRED"))));
    ASSERT_TRUE(e.dm2->PgF2.edit().ok());
    e.dm2->PgF2.field(cf::Referencia).setAsString(QStringLiteral("000"));
    ASSERT_TRUE(e.dm2->PgF2.post().ok());
    auto &emp = e.dm1->Empresas;
    ASSERT_TRUE(emp.edit().ok());
    emp.field(cf::Complemento).setAsString(QStringLiteral("LOJA 2"));
    emp.field(cf::UF).setAsString(QStringLiteral("SP"));
    emp.field(cf::Cep).setAsString(QStringLiteral("11000000"));
    ASSERT_TRUE(emp.post().ok());
    const ReciboFerias r = MontarRecibo({&e.dm2->Func, &e.dm2->CFerias, &e.dm2->PgF2, &e.dm1->Empresas},
                                        DatasPropostasRecibo(QDate(2010, 7, 1)));
    EXPECT_EQ(r.nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(r.pgde, QStringLiteral("01/07/2010"));
    EXPECT_EQ(r.salarioBase, QStringLiteral("3.000,00"));
    QStringList codigos;
    for (const ItemRecibo &i : r.itens)
        codigos << i.codigo + QLatin1Char('=') + i.referencia + QLatin1Char('/') + i.valor;
    // 1/3 de 3.000,00; INSS no teto; líquido 4.000,00 − 381,41.
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("0001=30,00/3.000,00"), QStringLiteral("0010=0/1.000,00"),
                                    QStringLiteral("0011=011,00/381,41"), QStringLiteral("9991=*/0,00"),
                                    QStringLiteral("9999=0/3.618,59")}));
    EXPECT_EQ(r.Valor1, QStringLiteral("3.618,59"));
    EXPECT_EQ(r.Valor2, QStringLiteral("3.618,59"));
    EXPECT_EQ(r.Local1, QStringLiteral("SANTOS, 01/06/2010."));
    EXPECT_EQ(r.Local2, QStringLiteral("SANTOS, 29/06/2010."));
    EXPECT_EQ(r.Endereco, QStringLiteral("RUA DAS FLORES, 100 - LOJA 2 - CENTRO - SANTOS/SP - Cep: 11000000"));
}

// As médias: só os meses cujo primeiro dia está no período aquisitivo (comparados
// como ano e mês, com o empregado ligado como parâmetro), no máximo os doze que
// terminam no término, sempre divididas por doze; horas "h:mm" contam como horas.
struct CasoMedia {
    const char *nome;
    QDate pade;
    std::vector<std::tuple<const char *, const char *, const char *, double>> pagas;  // comp, rotina, ref, valor
    const char *referencia;  ///< nulo: nenhuma linha de média
    double valor;
    QDate paa = {};          ///< inválida: 364 dias depois do início
};

class MediasFeriasTest : public FolhaFeriasTest, public ::testing::WithParamInterface<CasoMedia> {};

TEST_P(MediasFeriasTest, LinhaDeMedia)
{
    const CasoMedia &c = GetParam();
    paga("0002", "06/09", "0005", "02", "50", 500);  // outro empregado, no período
    for (const auto &[comp, rotina, ref, valor] : c.pagas)
        paga("0001", comp, rotina == std::string("01") ? "0006" : "0005", rotina, ref, valor);
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30), c.pade, c.paa);
    ASSERT_TRUE(feito(folha->IncluirVerbasPagasPorMedia()));
    const auto linhas = folha->Linhas();
    if (!c.referencia) {
        EXPECT_TRUE(linhas.empty());
        return;
    }
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].referencia, QString::fromUtf8(c.referencia));
    EXPECT_DOUBLE_EQ(linhas[0].valor.toDouble(), c.valor);
    EXPECT_EQ(linhas[0].provDesc, QStringLiteral("P"));
}

INSTANTIATE_TEST_SUITE_P(
    Ferias, MediasFeriasTest,
    ::testing::Values(
        // 15/03/2009 a 14/03/2010: de 04/09 a 03/10, doze meses; 03/09 fica fora.
        CasoMedia{"Limites", QDate(2009, 3, 15),
                  {{"03/09", "02", "12", 0}, {"04/09", "02", "12", 0}, {"03/10", "02", "12", 0}, {"04/10", "02", "12", 0}},
                  "2", 0},
        // Dezembro e janeiro, dos dois lados da virada do ano, entram.
        CasoMedia{"ViradaDoAno", QDate(2009, 3, 15), {{"12/09", "02", "6", 0}, {"01/10", "02", "6", 0}}, "1", 0},
        // Começando no dia 1º, o primeiro mês entra.
        CasoMedia{"PrimeiroDia", QDate(2009, 3, 1), {{"03/09", "02", "24", 0}}, "2", 0},
        // 10:30 são dez horas e meia (e não 1030): 21 horas / 12.
        CasoMedia{"HorasEMinutos", QDate(2009, 3, 15), {{"05/09", "02", "10:30", 0}, {"06/09", "02", "10:30", 0}},
                  "1,75", 0},
        // Rotina 01: a média do valor vai ao valor (120,00 / 12).
        CasoMedia{"Valor", QDate(2009, 3, 15), {{"08/09", "01", "1", 120}}, "0", 10},
        // O texto da divisão cortado em seis caracteres.
        CasoMedia{"Dizima", QDate(2009, 3, 15), {{"08/09", "02", "10", 0}}, "0,8333", 0},
        // Um período de dois anos conta só os doze meses até o término.
        CasoMedia{"DozeMeses", QDate(2008, 3, 15),
                  {{"05/08", "02", "12", 0}, {"05/09", "02", "12", 0}, {"02/10", "02", "12", 0}}, "2", 0,
                  QDate(2010, 3, 14)},
        // Uma verba toda fora do período não impede a média da seguinte.
        CasoMedia{"ForaNaoImpedeASeguinte", QDate(2009, 3, 15), {{"01/09", "02", "12", 0}, {"08/09", "01", "1", 120}},
                  "0", 10},
        // Tudo fora do período: nenhuma linha.
        CasoMedia{"ForaDoPeriodo", QDate(2009, 3, 15), {{"01/09", "02", "12", 0}, {"05/10", "02", "12", 0}}, nullptr,
                  0}),
    [](const ::testing::TestParamInfo<CasoMedia> &i) { return std::string(i.param.nome); });

TEST(QuantidadeReferencia, HorasEMinutosEDecimais)
{
    const std::pair<const char *, std::optional<double>> casos[] = {
        {"10", 10.0}, {"2,5", 2.5}, {"10:30", 10.5}, {"0:45", 0.75}, {"10:3", std::nullopt},
        {"10:75", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const auto &[texto, esperado] : casos)
        EXPECT_EQ(QuantidadeReferencia(QString::fromLatin1(texto)), esperado) << texto;
}

TEST_F(FolhaFeriasTest, CorridaSemJanelaLancaCalculaERateia)
{
    irPara(QStringLiteral("0001"));
    const auto comps = CompetenciasDoGozo(QDate(2010, 7, 20), QDate(2010, 8, 18));
    EmpresaMovimento::gravar(e.dm2->CFerias, {{cf::PADE, QDate(2009, 3, 15)}, {cf::PAA, QDate(2010, 3, 14)},
                                              {cf::PGDE, QDate(2010, 7, 20)}, {cf::PGA, QDate(2010, 8, 18)},
                                              {cf::Competencia_SemAcento, comps.competencia},
                                              {cf::Competencia2, comps.competencia2}});
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaFerias(modulos, {QStringLiteral("0001"), QStringLiteral("07/10"), {}}, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    // Só quem tem férias começando em julho.
    EXPECT_EQ(r->calculados, QStringList{QStringLiteral("0001")});
    EXPECT_EQ(r->lancados, QStringList{QStringLiteral("0001")});
    EXPECT_TRUE(r->linhasDeixadas.empty());
    // 30 dias de 100,00, o terço e o INSS no teto; o rateio em 12 e 18 dias.
    irPara(QStringLiteral("0001"));
    folha = std::make_unique<FolhaFerias>(ctx, TabelasDasFerias(*e.dm1, *e.dm2), e.tabelasMotor(),
                                          OrigemDasMedias(*e.dm1, *e.dm2, e.ambiente.pastas.dados), e.ui, e.pergunta);
    ASSERT_TRUE(feito(folha->Abrir(PaineisDoRegistro(QDate(2010, 7, 20), QDate(2010, 8, 18), comps.competencia,
                                                     comps.competencia2))));
    double ferias = 0, terco = 0;
    for (const auto &l : folha->Linhas()) {
        if (l.verba == u"0001")
            ferias = l.valor.toDouble();
        if (l.verba == u"0010")
            terco = l.valor.toDouble();
    }
    EXPECT_DOUBLE_EQ(ferias, 3000.0);
    EXPECT_DOUBLE_EQ(terco, 1000.0);
    EXPECT_FALSE(folha->LinhasRateio(1).empty());
    EXPECT_FALSE(folha->LinhasRateio(2).empty());

    // Um funcionário pedido sem férias na competência fica de fora, com o motivo.
    const auto sem = CorridaFerias(modulos, {QStringLiteral("0001"), QStringLiteral("07/10"), {QStringLiteral("0002")}},
                                   e.ui, e.pergunta);
    ASSERT_TRUE(sem.ok()) << sem.error().text().toStdString();
    EXPECT_TRUE(sem->calculados.isEmpty());
    ASSERT_EQ(sem->deixados.size(), 1u);
    EXPECT_EQ(sem->deixados[0].motivo, MensagemSemFeriasNaCompetencia());
}

TEST_F(FolhaFeriasTest, GozoDeMaisDeTrintaDiasOuInvertidoERecusado)
{
    struct Caso {
        QDate de, a;
        QString mensagem;
    };
    const Caso casos[] = {{QDate(2010, 7, 20), QDate(2010, 9, 10), FolhaFerias::MensagemGozoLongo()},
                          {QDate(2010, 7, 1), QDate(2010, 7, 31), FolhaFerias::MensagemGozoLongo()},
                          {QDate(2010, 7, 20), QDate(2010, 7, 10), FolhaFerias::MensagemGozoInvertido()}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.de.toString(Qt::ISODate).toStdString());
        auto f = std::make_unique<FolhaFerias>(ctx, TabelasDasFerias(*e.dm1, *e.dm2), e.tabelasMotor(),
                                               OrigemDasMedias(*e.dm1, *e.dm2, e.ambiente.pastas.dados), e.ui,
                                               e.pergunta);
        const auto comps = CompetenciasDoGozo(c.de, c.a);
        e.ui.esquecer();
        const auto s = f->Abrir(PaineisDoRegistro(c.de, c.a, comps.competencia, comps.competencia2));
        EXPECT_TRUE(platform::ui::isSilentAbort(s));
        EXPECT_EQ(e.ui.mensagens(), QStringList{c.mensagem});
    }
    // Trinta dias em dois meses abrem.
    ferias(QDate(2010, 7, 20), QDate(2010, 8, 18));
}

TEST(PaineisFerias, CompetenciasEDiasDoGozo)
{
    struct Caso {
        QDate de, a;
        const char *c1, *c2;
        int d1, d2;
    };
    const Caso casos[] = {{QDate(2010, 7, 1), QDate(2010, 7, 30), "07/10", "", 31, 0},
                          {QDate(2010, 7, 20), QDate(2010, 8, 18), "07/10", "08/10", 12, 18},
                          // Três meses: só o primeiro e o último.
                          {QDate(2010, 7, 20), QDate(2010, 9, 10), "07/10", "09/10", 12, 10},
                          {QDate(2010, 12, 20), QDate(2011, 1, 18), "12/10", "01/11", 12, 18}};
    for (const Caso &c : casos) {
        const auto comps = CompetenciasDoGozo(c.de, c.a);
        EXPECT_EQ(comps.competencia, QString::fromLatin1(c.c1));
        EXPECT_EQ(comps.competencia2, QString::fromLatin1(c.c2));
        const auto p = PaineisDoRegistro(c.de, c.a, comps.competencia, comps.competencia2);
        EXPECT_EQ(p.PanelCompetencia, QString::fromLatin1(c.c1));
        EXPECT_EQ(p.PnelQtdeDias1, c.d1);
        EXPECT_EQ(p.PnelQtdeDias2, c.d2);
    }
    EXPECT_EQ(TerminoAquisitivo(QDate(2009, 3, 15)), QDate(2010, 3, 14));
    EXPECT_EQ(TerminoGozo(QDate(2010, 7, 1)), QDate(2010, 7, 30));
}

} // namespace
