// Os percursos dos conjuntos da folha sobre tabelas do catálogo numa pasta temporária:
// o salário pelo histórico, as cotas de salário-família, o afastamento da competência
// (só os que a cruzam, também para o demitido no mês) e a exclusão de repetidos.
#include "folha/shell/funcionariosfolha.h"

#include "common/interacao/tests/interacaogravada.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/cadastros/tests/tabelasfolha_fixture.h"

using namespace folha::shell;
namespace cf = folha::campos;
using platform::text::Currency;

namespace {

class FuncionariosFolhaTest : public folha::testes::TabelasFolhaTeste {
protected:
    void SetUp() override
    {
        func = tabela("FUNC.DB");
        linha(*func, {{cf::Codigo_da_empresa, QStringLiteral("0001")},
                      {cf::Codigo_do_funcionario, QStringLiteral("0001")},
                      {cf::Nome, QStringLiteral("ANA")},
                      {cf::Salario_Base, 1500.0}});
    }
    std::unique_ptr<platform::db::Table> func;
};

TEST_F(FuncionariosFolhaTest, SalarioDaCompetenciaIgnoraReajusteDepoisDela)
{
    auto historico = tabela("SALALTR.DB");
    EXPECT_EQ(*SalarioBaseCompetencia(*historico, *func, QStringLiteral("05/10")), Currency::fromUnits(1500))
        << "sem histórico, o salário do cadastro";
    linha(*historico, {{cf::Data, QDate(2010, 1, 1)}, {cf::SalarioBase, 1800.0}});
    linha(*historico, {{cf::Data, QDate(2010, 7, 1)}, {cf::SalarioBase, 2000.0}});
    linha(*historico, {{cf::Data, QDate(2010, 8, 1)}, {cf::SalarioBase, 0.0}});
    EXPECT_EQ(*SalarioBaseCompetencia(*historico, *func, QStringLiteral("05/10")), Currency::fromUnits(1800));
    EXPECT_EQ(*SalarioBaseUltimo(*historico, *func), Currency::fromUnits(2000)) << "o zero não conta";
    EXPECT_TRUE(historico->bof()) << "o percurso termina na primeira linha";
}

// O salário-base de uma competência pelo histórico: antes da primeira linha (um
// reajuste datado depois não alcança o mês), o salário-base inicial do cadastro;
// entre duas linhas, a de antes; depois da última, a última; sem histórico, o do
// cadastro. O mesmo na leitura de todos de uma vez.
TEST_F(FuncionariosFolhaTest, SalarioAntesDoPrimeiroReajusteEODoCadastro)
{
    ASSERT_TRUE(func->edit().ok());
    func->field(cf::Salario_Base).setValue(4000.0);
    ASSERT_TRUE(func->post().ok());
    auto historico = tabela("SALALTR.DB");
    ASSERT_TRUE(historico->setIndexName(QStringLiteral("INDEX_DATA")).ok());
    struct Caso {
        const char *nome;
        std::vector<std::pair<QDate, double>> linhas;
        const char *competencia;
        double esperado;
    };
    const std::vector<std::pair<QDate, double>> reajuste5 = {{QDate(2026, 12, 1), 4200.0}};
    const std::vector<std::pair<QDate, double>> dois = {{QDate(2026, 3, 10), 4200.0}, {QDate(2026, 9, 1), 4410.0}};
    const Caso casos[] = {
        {"sem histórico", {}, "01/26", 4000},
        {"antes da única linha", reajuste5, "01/26", 4000},
        {"no mês da única linha", reajuste5, "12/26", 4200},
        {"depois da única linha", reajuste5, "03/27", 4200},
        {"antes da primeira de duas", dois, "02/26", 4000},
        {"no mês da primeira, depois do dia", dois, "03/26", 4200},
        {"entre as duas", dois, "06/26", 4200},
        {"depois da última", dois, "10/26", 4410},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        while (!historico->isEmpty())
            ASSERT_TRUE(historico->deleteRecord().ok());
        for (const auto &[data, salario] : c.linhas)
            linha(*historico, {{cf::CodgEmpr, QStringLiteral("0001")},
                               {cf::CodgFunc, QStringLiteral("0001")},
                               {cf::Data, data},
                               {cf::SalarioBase, salario}});
        const QString competencia = QString::fromLatin1(c.competencia);
        EXPECT_EQ(*SalarioBaseCompetencia(*historico, *func, competencia), Currency::fromDouble(c.esperado));
        ASSERT_TRUE(historico
                        ->setMasterSource(func.get(), cf::Codigo_da_empresa + QLatin1Char(';') + cf::Codigo_do_funcionario,
                                          cf::CodgEmpr + QLatin1Char(';') + cf::CodgFunc)
                        .ok());
        const auto todos = SalariosBaseCompetencia(*historico, *func, competencia);
        ASSERT_TRUE(todos.ok()) << todos.error().text().toStdString();
        EXPECT_EQ(todos->value(QStringLiteral("0001")), Currency::fromDouble(c.esperado)) << "todos de uma vez";
        ASSERT_TRUE(historico->setMasterSource(nullptr, {}, {}).ok());
    }
}

TEST_F(FuncionariosFolhaTest, CotasSalarioFamiliaAte5110Dias)
{
    auto dependentes = tabela("DEPEN.DB");
    const QDate inicio(2010, 5, 1);
    const auto dep = [&](const QDate &nascimento, bool cota, bool ativo) {
        linha(*dependentes, {{cf::Data_de_nascimento, nascimento}, {cf::Cota_SF, cota}, {cf::Situacao, ativo}});
    };
    dep(inicio.addDays(-5110), true, true);  // 14 anos completos: fora
    dep(inicio.addDays(-5109), true, true);  // conta
    dep(inicio.addDays(-100), false, true);  // sem cota
    dep(inicio.addDays(-100), true, false);  // inativo
    EXPECT_EQ(*QtdeSalFamDependAtual(*dependentes, QStringLiteral("05/10")), 1);
}

// Um funcionário demitido na competência recebe só o afastamento que a cruza; um
// afastamento de anos antes não é copiado (e a demissão encerra o afastamento).
TEST_F(FuncionariosFolhaTest, AfastamentoDaCompetenciaSoOsQueACruzam)
{
    ASSERT_TRUE(func->edit().ok());
    func->field(cf::Data_de_demissao).setValue(QDate(2010, 5, 20));
    ASSERT_TRUE(func->post().ok());
    auto afastamentos = tabela("AFASTAM.DB");
    linha(*afastamentos, {{cf::AfastamentoDe, QDate(2010, 5, 3)}, {cf::AfastamentoA, QDate(2010, 6, 30)},
                          {cf::CodMovFgts, QStringLiteral("P1")}});
    linha(*afastamentos, {{cf::AfastamentoDe, QDate(2006, 1, 1)}, {cf::AfastamentoA, QDate(2006, 2, 1)},
                          {cf::CodMovFgts, QStringLiteral("Q1")}});
    common::testes::InteracaoGravada ui;
    ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QStringLiteral("05/10"), ui).ok());
    EXPECT_EQ(func->field(cf::Afastamento_de).asDate(), QDate(2010, 5, 3));
    EXPECT_EQ(func->field(cf::Afastamento_a).asDate(), QDate(2010, 5, 20));
    EXPECT_EQ(func->field(cf::CodMovFgts).asString(), QStringLiteral("P1"));

    // Na competência seguinte nada cruza: os campos ficam limpos.
    ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QStringLiteral("09/10"), ui).ok());
    EXPECT_TRUE(func->field(cf::Afastamento_de).isNull());
    EXPECT_TRUE(func->field(cf::CodMovFgts).asString().isEmpty());
}

// Abrir a folha de novo, sem nada mudado nos afastamentos, não grava o cadastro:
// só uma mudança dos valores copiados grava, e uma vez só (limpar e copiar juntos).
TEST_F(FuncionariosFolhaTest, CadastroSoGravadoQuandoOAfastamentoMuda)
{
    auto afastamentos = tabela("AFASTAM.DB");
    linha(*afastamentos, {{cf::AfastamentoDe, QDate(2010, 5, 3)}, {cf::AfastamentoA, QDate(2010, 6, 30)},
                          {cf::CodMovFgts, QStringLiteral("P1")}});
    int gravacoes = 0;
    func->events().beforePost = [&gravacoes](platform::db::Dataset &) {
        ++gravacoes;
        return platform::Status();
    };
    common::testes::InteracaoGravada ui;
    const struct {
        const char *competencia;
        int gravacoes;
        const char *codMovFgts;
    } casos[] = {{"05/10", 1, "P1"}, {"05/10", 0, "P1"}, {"06/10", 0, "P1"}, {"09/10", 1, ""}, {"10/10", 0, ""},
                 {"06/10", 1, "P1"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.competencia);
        gravacoes = 0;
        ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QString::fromLatin1(c.competencia), ui).ok());
        EXPECT_EQ(gravacoes, c.gravacoes);
        EXPECT_EQ(func->field(cf::CodMovFgts).asString(), QString::fromLatin1(c.codMovFgts));
        EXPECT_EQ(func->field(cf::Afastamento_de).isNull(), *c.codMovFgts == 0);
    }
    // Sem a tabela de afastamentos aberta, o cadastro já limpo também não é gravado.
    afastamentos->close();
    ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QStringLiteral("09/10"), ui).ok());
    gravacoes = 0;
    ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QStringLiteral("09/10"), ui).ok());
    EXPECT_EQ(gravacoes, 0);
}

// Com as regras de gravação do cadastro (o lógico vazio vira verdadeiro), limpar o
// indicativo de recolhimento do FGTS de quem não tem afastamento não muda o que está
// gravado: abrir a folha de novo não grava o cadastro.
TEST_F(FuncionariosFolhaTest, LogicoLimpoQueAGravacaoPreencheNaoRegrava)
{
    auto afastamentos = tabela("AFASTAM.DB");
    linha(*afastamentos, {{cf::AfastamentoDe, QDate(2010, 5, 3)}, {cf::AfastamentoA, QDate(2010, 5, 30)},
                          {cf::CodMovFgts, QStringLiteral("P1")}});
    int gravacoes = 0;
    func->events().beforePost = [&gravacoes](platform::db::Dataset &ds) {
        ++gravacoes;
        folha::dados::ZerarCampos(ds);
        return platform::Status();
    };
    common::testes::InteracaoGravada ui;
    const struct {
        const char *competencia;
        int gravacoes;
        bool indicativo;  // o indicativo gravado depois
    } casos[] = {{"05/10", 1, true}, {"09/10", 1, true}, {"09/10", 0, true}, {"10/10", 0, true}, {"05/10", 1, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.competencia);
        gravacoes = 0;
        ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QString::fromLatin1(c.competencia), ui).ok());
        EXPECT_EQ(gravacoes, c.gravacoes);
        EXPECT_EQ(func->field(cf::IndicativoRecFgts).asBool(), c.indicativo);
        EXPECT_EQ(func->field(cf::Afastamento_de).isNull(), c.competencia[1] != '5');
    }
    // Gravado falso, limpar muda: a gravação volta a verdadeiro.
    ASSERT_TRUE(func->edit().ok());
    func->field(cf::IndicativoRecFgts).setAsBool(false);
    ASSERT_TRUE(func->post().ok());
    gravacoes = 0;
    ASSERT_TRUE(AtualizarMovimentacaoFuncionario(*afastamentos, *func, QStringLiteral("09/10"), ui).ok());
    EXPECT_EQ(gravacoes, 1);
    EXPECT_TRUE(func->field(cf::IndicativoRecFgts).asBool());
}

TEST_F(FuncionariosFolhaTest, RepetidosSeguidosSaem)
{
    auto cbo = tabela("CBO.DB");
    int codigo = 0;
    for (const char *nome : {"A", "A", "B", "B", "B", "C"})
        linha(*cbo, {{cf::CoCbo, QString::number(++codigo)}, {cf::NoCbo, QString::fromLatin1(nome)}});
    ASSERT_TRUE(ExcluirRegistrosRepetidos(*cbo, cf::NoCbo).ok());
    QStringList ficaram;
    ASSERT_TRUE(cbo->first().ok());
    while (!cbo->eof()) {
        ficaram << cbo->field(cf::NoCbo).asString();
        ASSERT_TRUE(cbo->next().ok());
    }
    EXPECT_EQ(ficaram, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(FuncionariosFolhaTest, FiltroDosFuncionariosDaCompetencia)
{
    ASSERT_TRUE(func->edit().ok());
    func->field(cf::Data_de_admissao).setValue(QDate(2010, 6, 2));
    func->field(cf::Situacao).setAsString(QStringLiteral("01"));
    ASSERT_TRUE(func->post().ok());
    ASSERT_TRUE(FiltrarFuncionariosParaCompetencia(*func, QStringLiteral("05/10")).ok());
    EXPECT_EQ(func->recordCount(), 0) << "admitido depois do mês";
    ASSERT_TRUE(FiltrarFuncionariosParaCompetencia(*func, QStringLiteral("06/10")).ok());
    EXPECT_EQ(func->recordCount(), 1);
    // Um demitido no mês entra na folha da competência; depois dela, as janelas
    // oferecem só os funcionários em atividade; sem filtro, todos.
    linha(*func, {{cf::Codigo_da_empresa, QStringLiteral("0001")},
                  {cf::Codigo_do_funcionario, QStringLiteral("0002")},
                  {cf::Nome, QStringLiteral("BETO")},
                  {cf::Situacao, QStringLiteral("02")},
                  {cf::Data_de_admissao, QDate(2009, 1, 5)},
                  {cf::Data_de_demissao, QDate(2010, 6, 15)}});
    ASSERT_TRUE(FiltrarFuncionariosParaCompetencia(*func, QStringLiteral("06/10")).ok());
    EXPECT_EQ(func->recordCount(), 2);
    ASSERT_TRUE(CancelarFiltroFuncionarios(*func).ok());
    EXPECT_TRUE(func->isFiltered());
    ASSERT_EQ(func->recordCount(), 1);
    EXPECT_EQ(func->field(cf::Nome).asString(), QStringLiteral("ANA"));
    ASSERT_TRUE(TirarFiltroFuncionarios(*func).ok());
    EXPECT_FALSE(func->isFiltered());
    EXPECT_EQ(func->recordCount(), 2);
}

// O salário de todos os funcionários lido de uma vez é o de cada um posicionado: o
// reajuste no meio do mês vale na competência, o de depois não; dois reajustes no
// mesmo dia, o último gravado; antes do primeiro reajuste, o salário-base inicial do
// cadastro; sem histórico, o do cadastro; o histórico de outra empresa ou de outro funcionário
// nunca entra; um código fora do cadastro não tem salário.
TEST_F(FuncionariosFolhaTest, SalariosDeTodosDeUmaVezIguaisAosDeCadaUm)
{
    const auto funcionario = [&](const char *empresa, const char *codigo, const char *nome, double salario) {
        linha(*func, {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                      {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                      {cf::Nome, QString::fromLatin1(nome)},
                      {cf::Salario_Base, salario}});
    };
    funcionario("0001", "0002", "BIA", 1600);
    funcionario("0001", "0003", "CAIO", 1700);
    funcionario("0002", "0001", "DORA", 1100);
    funcionario("0002", "0004", "EVA", 1200);
    auto historico = tabela("SALALTR.DB");
    const auto reajuste = [&](const char *empresa, const char *codigo, const QDate &data, double salario) {
        linha(*historico, {{cf::CodgEmpr, QString::fromLatin1(empresa)},
                           {cf::CodgFunc, QString::fromLatin1(codigo)},
                           {cf::Data, data},
                           {cf::SalarioBase, salario}});
    };
    reajuste("0001", "0001", QDate(2010, 6, 1), 2500);
    reajuste("0001", "0001", QDate(2010, 5, 15), 1900);
    reajuste("0002", "0001", QDate(2009, 1, 1), 9999);  // DORA, da outra empresa
    reajuste("0001", "0001", QDate(2010, 1, 1), 1800);
    reajuste("0001", "0001", QDate(2010, 5, 15), 1950);
    reajuste("0001", "0002", QDate(2010, 7, 1), 2000);
    reajuste("0001", "0002", QDate(2010, 8, 1), 0);
    reajuste("0002", "0004", QDate(2010, 3, 1), 1250);
    ASSERT_TRUE(historico->setIndexName(QStringLiteral("INDEX_DATA")).ok());
    ASSERT_TRUE(historico
                    ->setMasterSource(func.get(), cf::Codigo_da_empresa + QLatin1Char(';') + cf::Codigo_do_funcionario,
                                      cf::CodgEmpr + QLatin1Char(';') + cf::CodgFunc)
                    .ok());

    struct Caso {
        const char *competencia;
        double ana, bia, caio, eva;
    };
    const Caso casos[] = {{"05/10", 1950, 1600, 1700, 1250},
                          {"04/10", 1800, 1600, 1700, 1250},
                          {"12/09", 1500, 1600, 1700, 1200},
                          {"06/10", 2500, 1600, 1700, 1250},
                          {"02/10", 1800, 1600, 1700, 1200},
                          {"07/10", 2500, 2000, 1700, 1250},
                          {"09/10", 2500, 2000, 1700, 1250}};
    for (const Caso &c : casos) {
        const QString competencia = QString::fromLatin1(c.competencia);
        SCOPED_TRACE(c.competencia);
        ASSERT_TRUE(func->first().ok());
        ASSERT_TRUE(func->next().ok());
        const auto antes = func->bookmark();
        auto todos = SalariosBaseCompetencia(*historico, *func, competencia);
        ASSERT_TRUE(todos.ok()) << todos.error().text().toStdString();
        EXPECT_EQ(func->bookmark(), antes) << "o cadastro volta à linha em que estava";
        // "0001" é ANA, a primeira linha com o código (DORA, da outra empresa, vem depois).
        const std::pair<const char *, double> esperados[] = {
            {"0001", c.ana}, {"0002", c.bia}, {"0003", c.caio}, {"0004", c.eva}};
        EXPECT_EQ(todos->size(), 4);
        for (const auto &[codigo, salario] : esperados) {
            SCOPED_TRACE(codigo);
            ASSERT_TRUE(todos->contains(QString::fromLatin1(codigo)));
            EXPECT_EQ(todos->value(QString::fromLatin1(codigo)), Currency::fromDouble(salario));
            ASSERT_TRUE(*func->locate(cf::Codigo_do_funcionario, {QString::fromLatin1(codigo)}));
            EXPECT_EQ(*SalarioBaseCompetencia(*historico, *func, competencia), Currency::fromDouble(salario))
                << "o percurso funcionário a funcionário dá o mesmo";
        }
        EXPECT_FALSE(todos->contains(QStringLiteral("0009")));
    }

    // Um histórico filtrado não se lê de uma vez: fica o percurso de cada um.
    ASSERT_TRUE(historico->setFilter(QStringLiteral("SalarioBase > 1900")).ok());
    ASSERT_TRUE(historico->setFiltered(true).ok());
    EXPECT_FALSE(SalariosBaseCompetencia(*historico, *func, QStringLiteral("05/10")).ok());
}

} // namespace
