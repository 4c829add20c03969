// O adiantamento de salários (a base por tipo de salário, a geração para um ou
// para todos, a exclusão, o relatório) e as folhas de pró-labore e de autônomos
// (INSS pelo teto ou pela classe, FGTS, IRRF pelas faixas, as tabelas de taxas sem
// a competência avisadas antes de gravar).
#include "folha/movimento/adiantamento.h"
#include "folha/movimento/prolabore.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/errors/abort.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <array>

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

struct CasoBase {
    const char *tipo;
    double salario;
    QDate admissao;
    const char *situacao;
    double base;
};

class BaseAdiantamentoTest : public ::testing::TestWithParam<CasoBase> {};

TEST_P(BaseAdiantamentoTest, QuantidadeVezesUnidade)
{
    const auto c = GetParam();
    FuncionarioAdiantamento f;
    f.tipoSalario = QString::fromLatin1(c.tipo);
    f.situacao = QString::fromLatin1(c.situacao);
    f.horasMensais = QStringLiteral("220");
    f.admissao = c.admissao;
    EXPECT_EQ(BaseAdiantamento(f, QStringLiteral("06/10"), Moeda::fromDouble(c.salario)), Moeda::fromDouble(c.base));
}

INSTANTIATE_TEST_SUITE_P(
    Adiantamento, BaseAdiantamentoTest,
    ::testing::Values(CasoBase{"1", 3000, QDate(2010, 6, 16), "01", 1500},   // 15 dias × 100,00
                      CasoBase{"1", 3000, QDate(2000, 1, 1), "01", 3000},
                      CasoBase{"2", 10, QDate(2000, 1, 1), "01", 2200},      // 220 horas × 10,00
                      CasoBase{"5", 50, QDate(2000, 1, 1), "05", 1500},      // 30 dias × diária
                      CasoBase{"1", 3000, QDate(2000, 1, 1), "02", 0},
                      CasoBase{"9", 3000, QDate(2000, 1, 1), "01", 0}));

class AdiantamentoTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    TabelasAdiantamento t;
    void SetUp() override
    {
        e.abrir(AberturaFolha::Adiantamento);
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE"), 3000, {{cf::Data_de_admissao, QDate(2010, 6, 16)}});
        e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA"), 2000,
                      {{cf::ParticAdntmtSal, QStringLiteral("N")}});
        t.Adiantamento = &e.dm2->Adiantamento;
        t.Func = &e.dm2->Func;
        t.SalAltr = &e.dm1->SalAltr;
        ASSERT_TRUE(e.dm2->Func.first().ok());
    }
    std::vector<LinhaAdiantamento> linhas(const QString &comp)
    {
        auto r = LerAdiantamento(e.dm2->Adiantamento, comp);
        EXPECT_TRUE(r.ok());
        return r ? *r : std::vector<LinhaAdiantamento>{};
    }
};

TEST_F(AdiantamentoTest, UmFuncionarioProporcionalAosDias)
{
    ASSERT_TRUE(GerarAdiantamento(t, QStringLiteral("06/10"), QStringLiteral("040,00"), false, 30).ok());
    ASSERT_TRUE(GerarAdiantamento(t, QStringLiteral("06/10"), QStringLiteral("040,00"), false, 15).ok());
    const auto l = linhas(QStringLiteral("06/10"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].valor, Moeda::fromUnits(600));
    EXPECT_EQ(l[1].valor, Moeda::fromUnits(300));
    EXPECT_EQ(l[0].referencia, QStringLiteral("040,00"));
    EXPECT_EQ(e.dm2->Adiantamento.field(cf::Base_de_Calculo).asCurrency(), Moeda::fromUnits(1500));
}

TEST_F(AdiantamentoTest, TodosMenosQuemNaoParticipaEExclusaoDaCompetencia)
{
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(GerarAdiantamento(t, QStringLiteral("06/10"), QStringLiteral("040,00"), true).ok());
    ASSERT_TRUE(GerarAdiantamento(t, QStringLiteral("07/10"), QStringLiteral("040,00"), true).ok());
    auto l = linhas(QStringLiteral("06/10"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].funcionario, QStringLiteral("0001"));
    EXPECT_EQ(l[0].valor, Moeda::fromUnits(600));
    // A Maria não participa do adiantamento de todos, mas recebe o seu sozinha.
    auto achou = e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0002")});
    ASSERT_TRUE(achou.ok() && *achou);
    ASSERT_TRUE(GerarAdiantamento(t, QStringLiteral("06/10"), QStringLiteral("050,00"), false, 30).ok());
    l = linhas(QStringLiteral("06/10"));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2].valor, Moeda::fromUnits(1000));

    const auto doc = DocumentoAdiantamento(QStringLiteral("PADARIA"), QStringLiteral("RUA A, 1"), QStringLiteral("1"),
                                           QStringLiteral("SANTOS"), QStringLiteral("06/10"), l);
    const QString texto = platform::report::exportText(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("FOLHA DE ADIANTAMENTO DE SALÁRIOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Junho/2010")));
    EXPECT_TRUE(texto.contains(QStringLiteral("2.200,00")));

    ASSERT_TRUE(ExcluirAdiantamento(t, QStringLiteral("06/10")).ok());
    EXPECT_TRUE(linhas(QStringLiteral("06/10")).empty());
    EXPECT_EQ(linhas(QStringLiteral("07/10")).size(), 1u);
    EXPECT_EQ(e.dm2->Func.field(cf::Codigo_do_funcionario).asString(), QStringLiteral("0002"));
}

// --- pró-labore e autônomos ----------------------------------------------------------

TabelaIrrf tabelaIrrf(const std::array<double, 5> &limites, const std::array<double, 5> &deducoes, double dependente)
{
    TabelaIrrf t;
    const double perc[] = {0, 7.5, 15, 22.5, 27.5};
    for (size_t i = 0; i < 5; ++i)
        t.faixas[i] = {Moeda::fromDouble(limites[i]), perc[i], Moeda::fromDouble(deducoes[i])};
    t.valorPorDependente = Moeda::fromDouble(dependente);
    return t;
}

TabelaIrrf tabela2010()
{
    return tabelaIrrf({1499.15, 2246.75, 2995.70, 3743.19, 3743.19}, {0, 112.43, 280.94, 505.62, 692.78}, 150.69);
}

TEST(ProLaboreTest, ImpostoDeRendaPelasFaixas)
{
    const TabelaIrrf t = tabela2010();
    EXPECT_EQ(VlrRotina12(QStringLiteral("05/10"), Moeda::fromUnits(3000), Moeda::fromUnits(330), 0, t), Moeda::fromDouble(119.56));
    EXPECT_EQ(VlrRotina12(QStringLiteral("05/10"), Moeda::fromUnits(5000), Moeda::fromDouble(375.82), 1, t), Moeda::fromDouble(537.43));
    EXPECT_FALSE(VlrRotina12(QStringLiteral("05/10"), Moeda::fromUnits(1000), {}, 0, t).has_value());
    // Uma base entre o 4º e o 5º limite, quando não são vizinhos, não tem faixa.
    TabelaIrrf buraco = t;
    buraco.faixas[4].limite = Moeda::fromUnits(5000);
    EXPECT_EQ(VlrRotina12(QStringLiteral("05/10"), Moeda::fromUnits(4000), {}, 0, buraco), Moeda());
    // Uma faixa sem limite não conta.
    TabelaIrrf semQuarta = t;
    semQuarta.faixas[3].limite.reset();
    EXPECT_EQ(VlrRotina12(QStringLiteral("05/10"), Moeda::fromUnits(3000), {}, 0, t), Moeda::fromDouble(169.38));
    EXPECT_EQ(VlrRotina12(QStringLiteral("05/10"), Moeda::fromUnits(3000), {}, 0, semQuarta), Moeda());
}

TEST(ProLaboreTest, AliquotaDoFgts)
{
    EXPECT_DOUBLE_EQ(AliquotaFgts(QStringLiteral("11/06"), false, QStringLiteral("515")), 8.5);
    EXPECT_DOUBLE_EQ(AliquotaFgts(QStringLiteral("01/07"), false, QStringLiteral("515")), 8.0);
    EXPECT_DOUBLE_EQ(AliquotaFgts(QStringLiteral("11/06"), true, QStringLiteral("515")), 8.0);
    EXPECT_DOUBLE_EQ(AliquotaFgts(QStringLiteral("11/06"), false, QStringLiteral("604")), 8.0);
    EXPECT_DOUBLE_EQ(AliquotaFgts(QStringLiteral("09/01"), false, QStringLiteral("515")), 8.0);
}

class FolhaPessoasTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    TabelasPessoas t;
    void SetUp() override
    {
        e.abrir(AberturaFolha::ProLabore);
        e.abrir(AberturaFolha::Autonomos);
        t.Empresas = &e.dm1->Empresas;
        t.TabINSS = &e.dm2->TabINSS;
        t.TabIRRF = &e.dm2->TabIRRF;
        t.TabSalMin = &e.dm2->TabSalMin;
        t.ClasseINSS = &e.dm2->ClasseINSS;
    }
    void tabelas(const QString &comp, double teto = 3416.54)
    {
        const QString onze = QStringLiteral("011,00");
        EmpresaMovimento::gravar(e.dm2->TabINSS, {{cf::Competencia, comp}, {cf::INSS4, teto}, {cf::Percentual1, onze},
                                                  {cf::Percentual2, onze}, {cf::Percentual3, onze},
                                                  {cf::Percentual4, onze}});
        e.irrf2010(comp);
        EmpresaMovimento::gravar(e.dm2->TabSalMin, {{cf::Competencia, comp}, {cf::Salario_Minimo, 510.0}});
        EmpresaMovimento::gravar(e.dm2->ClasseINSS, {{cf::Competencia_SemAcento, comp}, {cf::Data, QDate(2003, 3, 1)},
                                                     {QStringLiteral("Contrib 3"), 150.0},
                                                     {QStringLiteral("SalBase 3"), 750.0}});
    }
    void socio(const QString &nome, double retirada, std::initializer_list<std::pair<QString, QVariant>> mais = {})
    {
        auto &s = e.dm2->Socios;
        ASSERT_TRUE(s.append().ok());
        s.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        s.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
        s.field(cf::Nome_Socio).setAsString(nome);
        s.field(cf::Valor_Retirada).setValue(retirada);
        s.field(cf::CalcInss).setValue(true);
        s.field(cf::Classe_INSS).setValue(3);
        for (const auto &[c, v] : mais)
            ASSERT_TRUE(s.field(c).setValue(v)) << c.toStdString();
        ASSERT_TRUE(s.post().ok());
    }
    struct Lida {
        QString nome;
        double bruto, inss, irrf, liquido, fgts;
    };
    std::vector<Lida> folha()
    {
        std::vector<Lida> r;
        auto &f = e.dm2->ProLabore;
        for (auto s = f.first(); s && !f.eof() && !f.isEmpty(); s = f.next())
            r.push_back({f.field(cf::Nome).asString(), f.field(cf::Valor_Bruto).asFloat(),
                         f.field(cf::I_N_S_S).asFloat(), f.field(cf::I_R_R_F).asFloat(),
                         f.field(cf::Liquido_a_receber).asFloat(), f.field(cf::FGTS).asFloat()});
        return r;
    }
};

TEST_F(FolhaPessoasTest, ProLaboreComTetoClasseESaidaDoSocio)
{
    tabelas(QStringLiteral("05/10"));
    tabelas(QStringLiteral("03/03"));
    socio(QStringLiteral("ANA"), 5000, {{cf::Qtde_dependente, 1}});
    socio(QStringLiteral("BIA"), 0, {{cf::Calc_SobreNumSal, true}, {cf::Retirada_em_no_Sal_Min, QStringLiteral("2")},
                                     {cf::CalcInss, false}});
    socio(QStringLiteral("CAIO"), 1000, {{cf::DtSaida, QDate(2010, 4, 30)}});
    socio(QStringLiteral("DANI"), 1000, {{cf::Data_p_pagto_do_socio, QDate(2010, 6, 1)}});
    t.Folha = &e.dm2->ProLabore;
    t.Pessoas = &e.dm2->Socios;
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::ProLabore, t, QStringLiteral("05/10"), true, e.ui).ok())
        << e.ui.textos().join(u'|').toStdString();
    auto f = folha();
    ASSERT_EQ(f.size(), 2u);
    // INSS 11 % do teto 3.416,54 = 375,82; IRRF (5.000,00 - 375,82 - 150,69) × 27,5 % - 692,78.
    EXPECT_EQ(f[0].nome, QStringLiteral("ANA"));
    EXPECT_DOUBLE_EQ(f[0].inss, 375.82);
    EXPECT_DOUBLE_EQ(f[0].irrf, 537.43);
    EXPECT_DOUBLE_EQ(f[0].liquido, 4086.75);
    EXPECT_DOUBLE_EQ(f[1].bruto, 1020.0);  // dois salários mínimos de 510,00
    EXPECT_DOUBLE_EQ(f[1].inss, 0.0);
    EXPECT_EQ(e.dm2->ProLabore.field(cf::Data_de_pagamento).asDate(), QDate(2010, 6, 1));

    // Em 03/2003 o INSS é a contribuição da classe.
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::ProLabore, t, QStringLiteral("03/03"), false, e.ui).ok());
    f = folha();
    ASSERT_EQ(f.size(), 5u);
    EXPECT_DOUBLE_EQ(f[2].inss, 150.0);

    const QString texto = platform::report::exportText(
        DocumentoFolhaPessoas(FolhaPessoas::ProLabore, e.dm2->ProLabore, e.dm1->Empresas, QStringLiteral("ESCRITORIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FOLHA DE PRO-LABORE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAIS:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("375,82")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Processado por: ESCRITORIO")));
    const auto recibos = DocumentoRecibosProLabore(e.dm2->ProLabore, e.dm2->Socios, e.dm1->Empresas);
    // Duas vias de cada uma das cinco linhas.
    EXPECT_EQ(platform::report::exportText(recibos).count(QStringLiteral("RECIBO DE Pro-Labore")), 10);
    // Uma via quando pedida; o pedido fora de 1..2 fica no limite.
    for (const auto &[vias, recibosImpressos] : {std::pair{1, 5}, std::pair{0, 5}, std::pair{3, 10}})
        EXPECT_EQ(platform::report::exportText(DocumentoRecibosProLabore(e.dm2->ProLabore, e.dm2->Socios,
                                                                         e.dm1->Empresas, vias))
                      .count(QStringLiteral("RECIBO DE Pro-Labore")),
                  recibosImpressos)
            << vias;
}

// O pró-labore segue a regra do salário: o desconto simplificado (607,20) no lugar do
// INSS de 550,00 e, desde 01/2026, a redução que zera o imposto até 5.000,00.
TEST_F(FolhaPessoasTest, ProLaboreComDescontoSimplificadoEReducaoDe2026)
{
    for (const char *comp : {"11/25", "01/26"}) {
        const QString c = QString::fromLatin1(comp);
        const QString onze = QStringLiteral("011,00");
        EmpresaMovimento::gravar(e.dm2->TabINSS, {{cf::Competencia, c}, {cf::INSS4, 8157.41}, {cf::Percentual1, onze},
                                                  {cf::Percentual2, onze}, {cf::Percentual3, onze},
                                                  {cf::Percentual4, onze}});
        e.irrf2025(c);
        EmpresaMovimento::gravar(e.dm2->TabSalMin, {{cf::Competencia, c}, {cf::Salario_Minimo, 1518.0}});
    }
    socio(QStringLiteral("ANA"), 5000);
    t.Folha = &e.dm2->ProLabore;
    t.Pessoas = &e.dm2->Socios;
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::ProLabore, t, QStringLiteral("11/25"), false, e.ui).ok());
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::ProLabore, t, QStringLiteral("01/26"), false, e.ui).ok());
    const auto f = folha();
    ASSERT_EQ(f.size(), 2u);
    // 5.000,00 − 607,20 = 4.392,80 × 22,5 % − 675,49 = 312,89 (com o INSS, 325,76).
    EXPECT_DOUBLE_EQ(f[0].inss, 550.0);
    EXPECT_DOUBLE_EQ(f[0].irrf, 312.89);
    EXPECT_DOUBLE_EQ(f[0].liquido, 4137.11);
    EXPECT_DOUBLE_EQ(f[1].irrf, 0.0);
    EXPECT_DOUBLE_EQ(f[1].liquido, 4450.0);
    // A redução de 6.000,00 é 179,75: (6.000,00 − 660,00) × 27,5 % − 908,73 = 559,77.
    const TabelaIrrf tabela =
        tabelaIrrf({2428.80, 2826.65, 3751.05, 4664.68, 4664.68}, {0, 182.16, 394.16, 675.49, 908.73}, 189.59);
    EXPECT_EQ(VlrRotina12(QStringLiteral("12/25"), Moeda::fromUnits(6000), Moeda::fromUnits(660), 0, tabela),
              Moeda::fromDouble(559.77));
    EXPECT_EQ(VlrRotina12(QStringLiteral("01/26"), Moeda::fromUnits(6000), Moeda::fromUnits(660), 0, tabela),
              Moeda::fromDouble(380.02));
}

// Uma tabela de taxas sem a competência fica na sua última linha, sem pergunta: a do
// INSS é avisada a cada pessoa e a folha segue; o IRRF e o salário mínimo, calados.
struct CasoTabelaSemCompetencia {
    const char *nome;
    std::optional<double> tetoDaCompetencia;  ///< a linha 05/10 do INSS (nenhuma: falta)
    int avisos;                               ///< um por sócio quando falta o INSS
    double inss;                              ///< o da ANA, 11 % do teto usado
};

void PrintTo(const CasoTabelaSemCompetencia &caso, std::ostream *os) { *os << caso.nome; }

class TabelaSemCompetenciaTest : public FolhaPessoasTest,
                                 public ::testing::WithParamInterface<CasoTabelaSemCompetencia> {};

TEST_P(TabelaSemCompetenciaTest, FicaNaUltimaLinhaEAvisaSoOINSS)
{
    const CasoTabelaSemCompetencia &caso = GetParam();
    tabelas(QStringLiteral("04/10"));
    if (caso.tetoDaCompetencia)
        EmpresaMovimento::gravar(e.dm2->TabINSS, {{cf::Competencia, QStringLiteral("05/10")},
                                                  {cf::INSS4, *caso.tetoDaCompetencia},
                                                  {cf::Percentual1, QStringLiteral("011,00")},
                                                  {cf::Percentual2, QStringLiteral("011,00")},
                                                  {cf::Percentual3, QStringLiteral("011,00")},
                                                  {cf::Percentual4, QStringLiteral("011,00")}});
    socio(QStringLiteral("ANA"), 5000);
    socio(QStringLiteral("BIA"), 0, {{cf::Calc_SobreNumSal, true}, {cf::Retirada_em_no_Sal_Min, QStringLiteral("2")},
                                     {cf::CalcInss, false}});
    t.Folha = &e.dm2->ProLabore;
    t.Pessoas = &e.dm2->Socios;
    e.ui.nao();  // uma pergunta que ainda viesse recusaria a folha
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::ProLabore, t, QStringLiteral("05/10"), true, e.ui).ok())
        << e.ui.textos().join(u'|').toStdString();
    EXPECT_TRUE(e.ui.perguntas().isEmpty()) << e.ui.perguntas().join(u'|').toStdString();
    EXPECT_EQ(e.ui.mensagens(),
              QStringList(caso.avisos, QStringLiteral("Tabela de INSS: Competência não encontrada.")));
    const auto f = folha();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_DOUBLE_EQ(f[0].inss, caso.inss);
    EXPECT_GT(f[0].irrf, 0.0);              // a tabela do IRRF de 04/10
    EXPECT_DOUBLE_EQ(f[1].bruto, 1020.0);  // o salário mínimo de 04/10
    EXPECT_DOUBLE_EQ(f[0].liquido, 5000.0 - f[0].inss - f[0].irrf);
}

INSTANTIATE_TEST_SUITE_P(ProLabore, TabelaSemCompetenciaTest,
                         ::testing::Values(CasoTabelaSemCompetencia{"TodasSemACompetencia", std::nullopt, 2, 375.82},
                                           CasoTabelaSemCompetencia{"SoOINSSComACompetencia", 3000.0, 0, 330.0}),
                         [](const auto &info) { return std::string(info.param.nome); });

// As linhas do recibo cabem no papel: a declaração sai inteira (quebrada em mais de
// uma linha quando preciso), com a razão social curta ou com todos os caracteres.
TEST_F(FolhaPessoasTest, ReciboImprimeADeclaracaoInteira)
{
    const QString razoes[] = {QStringLiteral("PADARIA MODELO LTDA"),
                              QStringLiteral("COMERCIO DE MATERIAIS CONSTRUCAO SA")};
    for (const QString &razao : razoes) {
        SCOPED_TRACE(razao.toStdString());
        auto &emp = e.dm1->Empresas;
        ASSERT_TRUE(emp.edit().ok());
        emp.field(cf::Razao_Social).setAsString(razao);
        ASSERT_TRUE(emp.post().ok());
        auto &f = e.dm2->ProLabore;
        while (!f.isEmpty())
            ASSERT_TRUE(f.deleteRecord().ok());
        EmpresaMovimento::gravar(f, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                     {cf::Competencia_SemAcento, QStringLiteral("09/10")},
                                     {cf::Nome, QStringLiteral("ANA")}, {cf::Classe, 10},
                                     {cf::Valor_Bruto, 12345.67}, {cf::Liquido_a_receber, 10987.65}});
        const auto doc = DocumentoRecibosProLabore(f, e.dm2->Socios, emp, 1);
        // O texto impresso, com as quebras de linha como espaços.
        const QString texto = platform::report::exportText(doc).simplified();
        for (const QString &trecho :
             {QStringLiteral("Recebí de ") + razao + QStringLiteral(" a importância supra de R$ 10.987,65"),
              QStringLiteral("referente ao meu Pro-Labore do período de Setembro/2010 com os descontos exigidos "
                             "em lei."),
              QStringLiteral("equivale ao fixado na classe 10 da tabela de contribuinte individual divulgada pelo "
                             "Inss."),
              QStringLiteral("Para maior clareza e devidos fins de direito firmo o presente."),
              QStringLiteral("SANTOS, ____/____/______ (data)")})
            EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
    }
}

TEST_F(FolhaPessoasTest, AutonomosCarneAte2003EOnzePorCentoDepois)
{
    tabelas(QStringLiteral("03/03"));
    tabelas(QStringLiteral("05/10"));
    auto &a = e.dm2->Autonomos;
    for (bool calc : {true, false}) {
        ASSERT_TRUE(a.append().ok());
        a.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        a.field(cf::Nome_do_Autonomo).setAsString(calc ? QStringLiteral("ENCANADOR") : QStringLiteral("PINTOR"));
        a.field(cf::Valor_do_Servico).setValue(1000.0);
        a.field(cf::Classe_INSS).setValue(3);
        a.field(cf::CalcInss).setValue(calc);
        ASSERT_TRUE(a.post().ok());
    }
    t.Folha = &e.dm2->ServAuton;
    t.Pessoas = &e.dm2->Autonomos;
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::Autonomos, t, QStringLiteral("03/03"), true, e.ui).ok());
    ASSERT_TRUE(GerarFolhaPessoas(FolhaPessoas::Autonomos, t, QStringLiteral("05/10"), true, e.ui).ok());
    auto &f = e.dm2->ServAuton;
    std::vector<std::array<double, 3>> r;
    for (auto s = f.first(); s && !f.eof() && !f.isEmpty(); s = f.next())
        r.push_back({f.field(cf::Carne_I_N_S_S).asFloat(), f.field(cf::Sal_Base).asFloat(),
                     f.field(cf::Liquido_a_receber).asFloat()});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], (std::array<double, 3>{150, 750, 1000}));  // classe; até 03/2003 o líquido não tira o carnê
    EXPECT_EQ(r[1], (std::array<double, 3>{200, 1000, 1000}));  // 20 % sem a opção
    EXPECT_EQ(r[2], (std::array<double, 3>{110, 1000, 890}));   // 11 %
    EXPECT_EQ(r[3], (std::array<double, 3>{0, 0, 1000}));
    EXPECT_TRUE(e.dm2->ServAuton.field(cf::Data_de_pagamento).isNull());
    const QString texto = platform::report::exportText(
        DocumentoFolhaPessoas(FolhaPessoas::Autonomos, f, e.dm1->Empresas, QStringLiteral("ESCRITORIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FOLHA DE AUTONÔMOS")));
    // O período das duas folhas é a competência como ela é, "MM/AA" (nunca o mês por
    // extenso); sem competência pedida, a das linhas.
    const struct {
        FolhaPessoas tipo;
        Table *folha;
        QString competencia, periodo;
    } casos[] = {{FolhaPessoas::Autonomos, &f, QStringLiteral("11/26"), QStringLiteral("11/26")},
                 {FolhaPessoas::Autonomos, &f, {}, QStringLiteral("05/10")},
                 {FolhaPessoas::ProLabore, &e.dm2->ProLabore, QStringLiteral("11/26"), QStringLiteral("11/26")},
                 {FolhaPessoas::Autonomos, &f, QStringLiteral("2026"), QStringLiteral("2026")}};
    for (const auto &c : casos) {
        const QString cabecalho =
            platform::report::exportText(DocumentoFolhaPessoas(c.tipo, *c.folha, e.dm1->Empresas,
                                                               QStringLiteral("ESCRITORIO"), c.competencia))
                .simplified();
        EXPECT_TRUE(cabecalho.contains(QStringLiteral("Período: ") + c.periodo))
            << c.competencia.toStdString() << " | " << cabecalho.left(400).toStdString();
    }
}

} // namespace
