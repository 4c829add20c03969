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
    ASSERT_TRUE(CancelarFiltroFuncionarios(*func).ok());
    EXPECT_FALSE(func->isFiltered());
}

} // namespace
