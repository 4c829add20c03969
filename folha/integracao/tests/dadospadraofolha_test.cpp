// Uma instalação nova, sem nenhuma verba nem conjunto criado à mão: numa raiz vazia
// as tabelas do sistema recebem os dados que vêm com o programa, e um empregado
// admitido tem a folha do mês, as férias, as duas parcelas do 13º e a rescisão
// calculadas com as verbas e os conjuntos padrão e as tabelas oficiais, conferidas ao
// centavo com as contas feitas à mão. O programa montado numa raiz vazia carrega os dados no primeiro
// acesso.
#include "folha/decimo/folhadecimo.h"
#include "folha/ferias/folhaferias.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/integracao/tests/programafolhateste.h"
#include "folha/movimento/tests/empresamovimento.h"
#include "folha/rescisao/folharescisao.h"
#include "folha/verbas/dadosinstalados.h"

#include <array>

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

::testing::AssertionResult certo(const platform::Status &s)
{
    if (s.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.error().text().toStdString();
}

struct Esperada {
    const char *verba;
    double valor;
};

/// O valor de cada verba esperada entre as linhas do funcionário (e nenhuma outra linha).
void conferir(FolhaMovimento &m, const std::vector<Esperada> &esperadas)
{
    const auto lidas = m.LinhasDoFuncionario();
    QStringList codigos;
    for (const auto &l : lidas)
        codigos << l.verba + QLatin1Char('=') + QString::number(l.valor.toDouble(), 'f', 2);
    ASSERT_EQ(lidas.size(), esperadas.size()) << codigos.join(u' ').toStdString();
    for (size_t i = 0; i < lidas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(lidas[i].verba, QString::fromLatin1(esperadas[i].verba)) << codigos.join(u' ').toStdString();
        EXPECT_DOUBLE_EQ(lidas[i].valor.toDouble(), esperadas[i].valor) << codigos.join(u' ').toStdString();
    }
}

class DadosPadraoFolhaTest : public ::testing::Test {
protected:
    EmpresaMovimento e;

    void SetUp() override
    {
        // A raiz só tem as tabelas vazias: a carga da primeira partida as enche.
        auto carga = folha::verbas::CarregarDadosInstalados(e.ambiente.pastas.dados);
        ASSERT_TRUE(carga.ok()) << carga.error().text().toStdString();
    }

    /// Admite o empregado e importa para ele o conjunto padrão 1.
    void admitir(double salario, const QDate &admissao)
    {
        e.funcionario(QStringLiteral("0001"), QStringLiteral("ANA PADEIRA"), salario,
                      {{cf::Data_de_admissao, admissao}, {cf::Numero_de_dependentes, 0.0}});
        ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
        ASSERT_TRUE(certo(folha::funcionarios::ImportarVerbasPadrao(*e.dm2, false)));
    }
};

TEST_F(DadosPadraoFolhaTest, FolhaDoMesComAsVerbasEAsTabelasQueVemComOPrograma)
{
    // Abril de 2010, salário de 2.000,00, sem dependentes. Tabelas de 01/2010 a 05/2010:
    // INSS 11 % (faixa até 3.416,54) = 220,00; IRRF sobre 2.000,00 − 220,00 = 1.780,00,
    // faixa de 7,5 % com 112,43 a deduzir = 21,07; FGTS 8 % = 160,00; salário-família
    // nenhum (remuneração acima de 798,30). Proventos 2.000,00, descontos 241,07,
    // líquido 1.758,93.
    admitir(2000.0, QDate(2009, 3, 2));
    e.abrir(AberturaFolha::Mensal);
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("04/10"));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(certo(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    ASSERT_TRUE(certo(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    conferir(*m, {{"0001", 2000.00},
                  {"8000", 220.00},
                  {"8001", 160.00},
                  {"8002", 21.07},
                  {"8003", 0.00},
                  {"9997", 2000.00},
                  {"9998", 241.07},
                  {"9999", 1758.93}});
    EXPECT_TRUE(e.ui.mensagens().isEmpty()) << e.ui.mensagens().join(u'|').toStdString();
}

// Desde 03/2020 o INSS é progressivo: em 01/2025, salário de 3.000,00, 7,5 % de
// 1.518,00 (113,85) + 9 % de 1.275,88 (114,83) + 12 % de 206,12 (24,73) = 253,41, e não
// 12 % do salário inteiro (360,00). A referência da linha é a alíquota efetiva. O IRRF
// usa o desconto simplificado de 564,80, maior que o INSS: base 2.435,20, 7,5 % menos
// 169,44 = 13,20 (com as deduções legais seriam 36,55).
TEST_F(DadosPadraoFolhaTest, InssProgressivoEDescontoSimplificadoDoIrrf)
{
    admitir(3000.0, QDate(2024, 3, 4));
    e.abrir(AberturaFolha::Mensal);
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/25"));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(certo(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    ASSERT_TRUE(certo(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    bool viuInss = false;
    for (const auto &l : m->LinhasDoFuncionario()) {
        if (l.verba == u"8000") {
            viuInss = true;
            EXPECT_DOUBLE_EQ(l.valor.toDouble(), 253.41);
            EXPECT_EQ(l.referencia, QStringLiteral("008,45"));
        }
        if (l.verba == u"8001")
            EXPECT_DOUBLE_EQ(l.valor.toDouble(), 240.00);
        if (l.verba == u"8002")
            EXPECT_DOUBLE_EQ(l.valor.toDouble(), 13.20);
        if (l.verba == u"9999")
            EXPECT_DOUBLE_EQ(l.valor.toDouble(), 3000.00 - 253.41 - 13.20);
    }
    EXPECT_TRUE(viuInss);
}

// Em 01/2026 o IRRF do salário tem a redução mensal. Salário de 6.000,00: INSS
// progressivo 121,58 + 115,37 + 174,17 + 230,40 = 641,51; base 6.000,00 − 641,51 =
// 5.358,49 (as deduções legais passam o desconto simplificado de 607,20); 27,5 % menos
// 908,73 = 564,85; redução 978,62 − 0,133145 × 6.000,00 = 179,75; IRRF 385,10.
// Com 4.000,00 o imposto da tabela (114,76) some inteiro: até 5.000,00 nada é retido.
class ReducaoIrrf2026Test : public DadosPadraoFolhaTest, public ::testing::WithParamInterface<std::array<double, 3>> {};

TEST_P(ReducaoIrrf2026Test, SalarioDoMes)
{
    const auto [salario, inss, irrf] = GetParam();
    admitir(salario, QDate(2025, 3, 3));
    e.abrir(AberturaFolha::Mensal);
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/26"));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(certo(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    ASSERT_TRUE(certo(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    int vistas = 0;
    for (const auto &l : m->LinhasDoFuncionario()) {
        const double esperado = l.verba == u"8000" ? inss
                                : l.verba == u"8002" ? irrf
                                : l.verba == u"9999" ? salario - inss - irrf
                                                     : -1;
        if (esperado >= 0) {
            ++vistas;
            EXPECT_NEAR(l.valor.toDouble(), esperado, 0.001) << l.verba.toStdString();
        }
    }
    EXPECT_EQ(vistas, 3);
}

INSTANTIATE_TEST_SUITE_P(DadosPadrao, ReducaoIrrf2026Test,
                         ::testing::Values(std::array<double, 3>{6000.00, 641.51, 385.10},
                                           std::array<double, 3>{4000.00, 368.60, 0.00}));

TEST_F(DadosPadraoFolhaTest, ContribuicaoSindicalDeMarcoEntraComAVerbaDoCadastro)
{
    // Em março a folha lança a contribuição sindical (5009): um dia do salário,
    // 1.500,00 / 30 = 50,00, desconto que não muda as bases. INSS 9 % de 1.500,00 =
    // 135,00 (faixa até 1.708,27); IRRF isento (1.365,00 abaixo de 1.499,15).
    admitir(1500.0, QDate(2009, 3, 2));
    e.abrir(AberturaFolha::Mensal);
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("03/10"));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(certo(m->LancarVerbas()));
    ASSERT_TRUE(certo(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    conferir(*m, {{"0001", 1500.00},
                  {"5009", 50.00},
                  {"8000", 135.00},
                  {"8001", 120.00},
                  {"8002", 0.00},
                  {"8003", 0.00},
                  {"9997", 1500.00},
                  {"9998", 185.00},
                  {"9999", 1315.00}});
}

TEST_F(DadosPadraoFolhaTest, DuasParcelasDoDecimoTerceiroComOsConjuntos61E91)
{
    // Admitida em 01/02/2010 com 1.800,00: onze meses de 2010.
    // 1ª parcela (11/10): 1.800,00 / 24 × 11 = 825,00; FGTS 8 % = 66,00.
    // 2ª parcela (12/10): 13º 1.800,00 / 12 × 11 = 1.650,00; INSS 9 % (faixa até
    // 1.733,70) = 148,50; FGTS 8 % do que falta depositar (1.650,00 − os 825,00 da 1ª
    // parcela, depositados em novembro) = 66,00; IRRF sobre 1.650,00 − 148,50 = 1.501,50:
    // 7,5 % − 112,43 = 0,18, abaixo de R$ 10,00, não retido; a 1ª parcela de 825,00
    // descontada; descontos 973,50; líquido 676,50.
    using folha::decimo::Parcela;
    admitir(1800.0, QDate(2010, 2, 1));
    platform::db::Table adian13{&e.sessao}, adian13Ferias{&e.sessao};
    const auto abrir = [&](Parcela p) {
        ASSERT_TRUE(certo(folha::decimo::AbrirTabelasDecimo(p, *e.dm1, *e.dm2, *e.abertura, &adian13, &adian13Ferias)));
        if (!e.dm2->Func.isActive())
            ASSERT_TRUE(e.dm2->Func.open().ok());
        ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    };
    const auto folha = [&](Parcela p, const QString &competencia) {
        auto f = std::make_unique<folha::decimo::FolhaDecimo>(
            p, e.ctx, TabelasDaFolha(TipoFolha::Mensal, *e.dm1, *e.dm2),
            folha::decimo::TabelasDoMotorDecimo(*e.dm1, *e.dm2, &e.setup, &adian13, &adian13Ferias),
            folha::decimo::TabelasDoDecimo(*e.dm1, *e.dm2), e.ui, e.pergunta);
        EXPECT_TRUE(certo(f->moldura().AplicarCompetencia(competencia)));
        return f;
    };
    abrir(Parcela::Primeira);
    {
        auto primeira = folha(Parcela::Primeira, QStringLiteral("11/10"));
        ASSERT_TRUE(certo(primeira->LancarVerbas()));
        ASSERT_TRUE(certo(primeira->moldura().RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
        conferir(primeira->moldura(), {{"5001", 825.00}, {"8001", 66.00}, {"9997", 825.00}, {"9998", 0.00},
                                       {"9999", 825.00}});
    }
    abrir(Parcela::Segunda);
    auto segunda = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(segunda->LancarVerbas()));
    ASSERT_TRUE(certo(segunda->moldura().RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    conferir(segunda->moldura(), {{"0001", 1650.00},
                                  {"5003", 825.00},
                                  {"8000", 148.50},
                                  {"8001", 66.00},
                                  {"8002", 0.00},
                                  {"9997", 1650.00},
                                  {"9998", 973.50},
                                  {"9999", 676.50}});
}

TEST_F(DadosPadraoFolhaTest, FeriasDeTrintaDiasComOConjunto31)
{
    // Salário de 1.800,00, férias de 01/07/2010 a 30/07/2010 (30 dias, sem abono).
    // Férias 1.800,00; 1/3 600,00; INSS sobre 2.400,00 a 11 % (tabela de 06/2010,
    // faixa até 3.467,40) = 264,00; IRRF sobre 2.400,00 − 264,00 = 2.136,00: 7,5 % −
    // 112,43 = 47,77; FGTS 8 % = 192,00. Proventos 2.400,00, descontos 311,77, líquido
    // 2.088,23.
    admitir(1800.0, QDate(2009, 2, 1));
    ASSERT_TRUE(certo(folha::ferias::AbrirTabelasFerias(*e.dm1, *e.dm2, *e.abertura)));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    const QDate pgde(2010, 7, 1), pga(2010, 7, 30), pade(2009, 2, 1);
    const auto comps = folha::ferias::CompetenciasDoGozo(pgde, pga);
    EmpresaMovimento::gravar(e.dm2->CFerias, {{cf::PADE, pade}, {cf::PAA, folha::ferias::TerminoAquisitivo(pade)},
                                              {cf::PGDE, pgde}, {cf::PGA, pga},
                                              {cf::Competencia_SemAcento, comps.competencia},
                                              {cf::Competencia2, comps.competencia2}});
    folha::calculo::ContextoCalculo ctx;
    folha::ferias::FolhaFerias ferias(ctx, folha::ferias::TabelasDasFerias(*e.dm1, *e.dm2), e.tabelasMotor(),
                                      folha::ferias::OrigemDasMedias(*e.dm1, *e.dm2, e.ambiente.pastas.dados), e.ui,
                                      e.pergunta);
    ASSERT_TRUE(certo(ferias.Abrir(folha::ferias::PaineisDoRegistro(pgde, pga, comps.competencia, comps.competencia2))));
    ASSERT_TRUE(certo(ferias.LancarVerbas()));
    ASSERT_TRUE(certo(ferias.RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    const std::vector<Esperada> esperadas = {{"0001", 1800.00}, {"0151", 600.00}, {"9991", 264.00},
                                             {"9992", 47.77},   {"9993", 192.00}, {"9997", 2400.00},
                                             {"9998", 311.77},  {"9999", 2088.23}};
    const auto lidas = ferias.Linhas();
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (size_t i = 0; i < lidas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(lidas[i].verba, QString::fromLatin1(esperadas[i].verba));
        EXPECT_DOUBLE_EQ(lidas[i].valor.toDouble(), esperadas[i].valor);
    }
    EXPECT_EQ(lidas[0].descricao, QStringLiteral("FÉRIAS"));
}

TEST_F(DadosPadraoFolhaTest, RescisaoSemJustaCausaComOConjunto101)
{
    // Salário de 3.000,00 desde 01/01/2009, afastamento em 15/05/2010 com o aviso
    // indenizado, saldo do FGTS para a multa de 10.000,00.
    // Saldo de salário 15 dias = 1.500,00; aviso indenizado 3.000,00; férias vencidas
    // 3.000,00; proporcionais 5/12 = 1.250,00; 1/3 de 4.250,00 = 1.416,67; 13º 5/12 =
    // 1.250,00. INSS do saldo 9 % de 1.500,00 = 135,00; do 13º 9 % de 1.250,00 = 112,50;
    // IRRF nenhum (bases abaixo do que retém R$ 10,00). FGTS 8 % de 1.250 + 1.500 +
    // 3.000 = 460,00; multa de 50 % (até 10/2011) do saldo = 5.000,00 e do FGTS da
    // rescisão (460,00) = 230,00, fora dos proventos. Proventos 11.416,67, descontos
    // 247,50, líquido 11.169,17.
    e.criar(e.ambiente.pastas.dados, "GRFC.DB");
    e.criar(e.ambiente.pastas.dados, "RESCCOMP.DB");
    e.abrir(AberturaFolha::Mensal);
    const auto abrirRescisao = [&] {
        for (auto [tabela, base, indice] : {std::tuple{&e.dm2->PagR, "PagR", "Codigo Funcionario"},
                                            std::tuple{&e.dm2->PgR, "PagR", "Codigo Funcionario"},
                                            std::tuple{&e.dm2->Rescisao, "Resc", ""},
                                            std::tuple{&e.dm2->FechPGR, "PagR", ""}}) {
            folha::tabelas::PedidoAbertura p;
            p.tabela = tabela;
            p.tabelaEmpresa = true;
            p.base = QString::fromLatin1(base);
            p.indice = QString::fromLatin1(indice);
            ASSERT_TRUE(certo(e.abertura->AbrirTabela(p))) << base;
        }
        for (platform::db::Table *t : {&e.dm2->CodPVerb, &e.dm2->Verb, &e.dm1->Afastam, &e.dm1->GRFC})
            if (!t->isActive())
                ASSERT_TRUE(certo(t->open()));
    };
    abrirRescisao();
    admitir(3000.0, QDate(2009, 1, 1));
    abrirRescisao();
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    // A folha de abril já paga: o saldo de salário é o de maio.
    EmpresaMovimento::gravar(e.dm2->Paga, {{cf::Competencia_SemAcento, QStringLiteral("04/10")},
                                           {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                           {cf::Codigo_da_verba_SemAcento, QStringLiteral("0001")},
                                           {cf::Valor, 3000.0}});
    auto &r = e.dm2->Rescisao;
    ASSERT_TRUE(certo(r.append()));
    r.field(cf::Data_do_Aviso_Previo).setValue(QDate(2010, 5, 15));
    r.field(cf::Data_do_Afastamento).setValue(QDate(2010, 5, 15));
    r.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("101"));
    r.field(cf::Causa_Rescisao).setAsString(QStringLiteral("11"));
    r.field(cf::Codigo_Saque).setAsString(QStringLiteral("01"));
    r.field(cf::Saldo_40_Multa_FGTS).setValue(10000.0);
    ASSERT_TRUE(certo(r.post()));
    const auto competencia = folha::rescisao::PrepararVerbasRescisao(
        {&e.dm2->Rescisao, &e.dm2->Func, &e.dm1->Afastam, &e.dm2->PagR, &e.dm2->Fech}, e.ui);
    ASSERT_TRUE(competencia.ok()) << competencia.error().text().toStdString();
    ASSERT_EQ(*competencia, QStringLiteral("05/10"));

    folha::rescisao::TabelasRescisao t;
    t.PagR = &e.dm2->PagR;
    t.Func = &e.dm2->Func;
    t.Verbas = &e.dm2->Verbas;
    t.CodPVerb = &e.dm2->CodPVerb;
    t.Verb = &e.dm2->Verb;
    t.Rescisao = &e.dm2->Rescisao;
    t.Empresas = &e.dm1->Empresas;
    folha::calculo::TabelasCalculo tc = e.tabelasMotor();
    tc.PgR = &e.dm2->PgR;
    folha::rescisao::FolhaRescisao rescisao(e.ctx, t, tc, e.ui, e.pergunta);
    ASSERT_TRUE(certo(rescisao.AplicarCompetencia(*competencia)));
    const auto teve = folha::rescisao::TeveFolhaSalariosNaCompetencia(
        e.sessao, QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")), QStringLiteral("0001"),
        QStringLiteral("0001"), folha::rescisao::CompetenciaAnterior(rescisao.competencia()));
    ASSERT_TRUE(teve.ok()) << teve.error().text().toStdString();
    rescisao.AcertarSaldoSalario(*teve);
    ASSERT_TRUE(certo(rescisao.LancarVerbas()));
    ASSERT_TRUE(certo(rescisao.moldura().RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    // O aviso trabalhado (rotina 77) fica de fora com o aviso indenizado; a 1ª parcela
    // do 13º (5003), do cadastro, entra na ordem dos códigos.
    conferir(rescisao.moldura(), {{"4810", 1250.00}, {"4819", 1500.00}, {"4821", 3000.00}, {"4830", 3000.00},
                                  {"4831", 1250.00}, {"4832", 1416.67}, {"4840", 5000.00}, {"4841", 230.00},
                                  {"5003", 0.00},    {"8000", 135.00},  {"8001", 460.00},  {"8003", 0.00},
                                  {"8004", 112.50},  {"8005", 0.00},    {"8006", 0.00},    {"8007", 0.00},
                                  {"9997", 11416.67}, {"9998", 247.50}, {"9999", 11169.17}});
}

// A primeira partida de verdade, numa raiz vazia.
class PrimeiroAcessoFolhaTest : public folha::testes::ProgramaFolhaTeste {
protected:
    PrimeiroAcessoFolhaTest() { partidaDoModelo = false; }
};

TEST_F(PrimeiroAcessoFolhaTest, PrimeiroAcessoNumaRaizVaziaTrazVerbasConjuntosTabelasECbo)
{
    const QString dados = programa->pastas().dados;
    const auto linhas = [&](const char *arquivo) {
        platform::db::Session s;
        platform::db::Table t(&s);
        t.setDatabaseName(dados);
        t.setTableName(QString::fromLatin1(arquivo));
        return t.open() ? t.recordCount() : -1;
    };
    EXPECT_GT(linhas("VERBAS.DB"), 40);
    EXPECT_GE(linhas("CODPVERB.DB"), 4);
    EXPECT_EQ(linhas("INSS.DB"), (folha::verbas::kAnoFinalTabelas - 2008 + 1) * 12);
    EXPECT_EQ(linhas("IRRF.DB"), (folha::verbas::kAnoFinalTabelas - 2008 + 1) * 12);
    EXPECT_GT(linhas("CBO.DB"), 2600);
    // As UF e os municípios do IBGE, que o programa fiscal também carrega.
    EXPECT_EQ(linhas("TABUF.DB"), 27);
    EXPECT_GT(linhas("TB7MUNIC.DB"), 5500);
    // Os conjuntos do sistema estão nos módulos de dados reabertos.
    auto &conjuntos = programa->dm2().CodPVerb;
    if (!conjuntos.isActive())
        ASSERT_TRUE(conjuntos.open().ok());
    for (int n : {1, 31, 61, 91})
        EXPECT_TRUE(conjuntos.locate(cf::CodigoPadronizacaoVerba, {n}).value()) << n;
}

} // namespace
