// A parte da folha do MANAD/SINCO: as datas de participação nos limites do período,
// as situações, os indicadores de base pela verba, a data de pagamento pela
// competência, e a montagem das folhas: um fechamento por funcionário, indicador e
// competência, cada item uma vez só sob a sua competência, um só conjunto de
// participantes para o cadastro e as folhas, e as contas das verbas buscadas na
// integração de qualquer funcionário da empresa.
#include "fiscal/manad/folhamanad.h"

#include <gtest/gtest.h>

namespace fiscal::manad {
namespace {

const DatasManad kJaneiro{QDate(2010, 1, 1), QDate(2010, 1, 31)};
const PeriodoManad kPeriodo{QStringLiteral("01/01/2010"), QStringLiteral("31/01/2010")};

QString valorDe(const LinhaDbf &linha, const char *campo)
{
    for (const auto &[nome, valor] : linha)
        if (nome == QLatin1String(campo))
            return valor;
    ADD_FAILURE() << "sem o campo " << campo;
    return {};
}

TEST(FolhaManad, ParticipacaoNosLimitesDoPeriodo)
{
    const struct {
        QDate entrada, saida;
        bool participa;
        const char *caso;
    } casos[] = {
        {{}, {}, true, "sem datas"},
        {QDate(2009, 5, 1), QDate(2010, 1, 1), true, "saiu no primeiro dia"},
        {QDate(2009, 5, 1), QDate(2009, 12, 31), false, "saiu na véspera"},
        {QDate(2010, 1, 31), {}, true, "entrou no último dia"},
        {QDate(2010, 2, 1), {}, false, "entrou no dia seguinte"},
        {QDate(2008, 1, 1), QDate(2011, 1, 1), true, "atravessa o período"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ParticipaPeriodo(c.entrada, c.saida, kJaneiro), c.participa) << c.caso;

    for (const char *s : {"01", "05", "07"})
        EXPECT_TRUE(SituacaoExportada(QString::fromLatin1(s))) << s;
    for (const char *s : {"02", "03", "04", "06", "", "1"})
        EXPECT_FALSE(SituacaoExportada(QString::fromLatin1(s))) << s;

    const std::vector<ServicoAutonomoManad> servicos = {
        {QStringLiteral("111.222.333-44"), QDate(2010, 1, 31)},
        {QStringLiteral("55566677788"), QDate(2010, 2, 1)},
    };
    EXPECT_TRUE(AutonomoParticipa(QStringLiteral("111.222.333-44"), servicos, kJaneiro));
    EXPECT_FALSE(AutonomoParticipa(QStringLiteral("11122233344"), servicos, kJaneiro)) << "o texto tem de ser igual";
    EXPECT_FALSE(AutonomoParticipa(QStringLiteral("55566677788"), servicos, kJaneiro)) << "pago fora do período";
}

TEST(FolhaManad, IndicadoresDeBasePelaVerba)
{
    const struct {
        const char *pd, *rotina;
        bool inss, irrf, fgts;
        const char *ir, *ps;
    } casos[] = {
        {"P", "01", true, true, true, "1", "1"},
        {"P", "01", false, false, true, "3", "6"},
        {"P", "01", false, false, false, "3", "8"},
        {"P", "11", true, false, false, "3", "3"},
        {"P", "84", false, true, false, "1", "3"},
        {"P", "13", true, false, false, "3", "4"},
        {"P", "06", true, false, false, "3", "5"},
        {"P", "A6", false, false, true, "3", "5"},
        {"D", "20", true, true, false, "3", "7"},
        {"D", "11", true, false, false, "3", "8"},
        {"D", "84", true, false, false, "3", "8"},
        {"D", "20", false, false, true, "3", "8"},
    };
    for (const auto &c : casos) {
        VerbaManad v;
        v.proventoDesconto = QString::fromLatin1(c.pd);
        v.rotina = QString::fromLatin1(c.rotina);
        v.baseInss = c.inss;
        v.baseIrrf = c.irrf;
        v.baseFgts = c.fgts;
        const auto [ir, ps] = IndicadoresBase(&v);
        EXPECT_EQ(ir, QString::fromLatin1(c.ir)) << c.pd << c.rotina;
        EXPECT_EQ(ps, QString::fromLatin1(c.ps)) << c.pd << c.rotina;
    }
    EXPECT_EQ(IndicadoresBase(nullptr), std::pair(QStringLiteral("3"), QStringLiteral("8")));
}

TEST(FolhaManad, CompetenciaEDataDePagamento)
{
    const struct {
        const char *competencia, *pagamento;
    } casos[] = {{"01/10", "01/02/2010"}, {"04/10", "02/05/2010"}, {"02/10", "04/03/2010"}, {"12/09", "01/01/2010"}};
    for (const auto &c : casos)
        EXPECT_EQ(DataPagamentoFolha(DataCompetencia(QString::fromLatin1(c.competencia))).toString(u"dd/MM/yyyy"),
                  QString::fromLatin1(c.pagamento));
    // Competências malformadas (inclusive com aspas): nunca viram data.
    for (const char *c : {"13/10", "00/10", "1/10", "01/1'", "01-10", "01/2010", ""})
        EXPECT_FALSE(DataCompetencia(QString::fromLatin1(c)).isValid()) << c;
}

class MontagemFolhaTest : public testing::Test {
protected:
    void SetUp() override
    {
        folha.cnpjEmpresa = QStringLiteral("12.345.678/0001-95");
        FuncionarioManad ativo;
        ativo.codigo = QStringLiteral("0001");
        ativo.situacao = QStringLiteral("01");
        ativo.nome = QStringLiteral("Ana");
        ativo.admissao = QDate(2008, 3, 1);
        FuncionarioManad demitido = ativo;
        demitido.codigo = QStringLiteral("0002");
        demitido.situacao = QStringLiteral("02");
        demitido.nome = QStringLiteral("Bruno");
        demitido.demissao = QDate(2010, 1, 15);
        FuncionarioManad inativo = demitido;
        inativo.codigo = QStringLiteral("0003");
        inativo.nome = QStringLiteral("Carla");
        inativo.demissao = QDate(2009, 6, 30);
        folha.funcionarios = {ativo, demitido, inativo};
        folha.verbas = {{QStringLiteral("001"), QStringLiteral("Salário"), QStringLiteral("P"), QStringLiteral("01"),
                         true, true, true},
                        {QStringLiteral("050"), QStringLiteral("INSS"), QStringLiteral("D"), QStringLiteral("11"),
                         true, false, false},
                        {QStringLiteral("099"), QStringLiteral("Não usada"), QStringLiteral("P"),
                         QStringLiteral("01"), false, false, false}};
        const auto fech = [](const char *func, const char *comp) {
            return FechamentoManad{QString::fromLatin1(func), QString::fromLatin1(comp), Currency::fromDouble(1000),
                                   Currency::fromDouble(1100)};
        };
        // Dezembro e janeiro da Ana: só janeiro está no período.
        folha.fechamentos = {fech("0001", "12/09"), fech("0001", "01/10"), fech("0002", "01/10")};
        const auto item = [](const char *func, const char *comp, const char *verba, double valor) {
            return ItemFolhaManad{QString::fromLatin1(func), QString::fromLatin1(comp), QString::fromLatin1(verba),
                                  QString::fromLatin1(verba[0] == '0' && verba[1] == '5' ? "D" : "P"),
                                  Currency::fromDouble(valor)};
        };
        folha.itens[TipoFolhaManad::Mensal] = {item("0001", "12/09", "001", 900), item("0001", "01/10", "001", 1000),
                                               item("0001", "01/10", "050", 80), item("0002", "01/10", "001", 500)};
        folha.itens[TipoFolhaManad::Rescisao] = {item("0002", "01/10", "001", 600)};
    }

    FolhaLida folha;
};

TEST_F(MontagemFolhaTest, CadaItemUmaVezSobASuaCompetenciaEUmMestrePorChave)
{
    const auto r = MontarFolhaManad(folha, kPeriodo, kJaneiro);
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // Ana: os dois itens de janeiro (não o de dezembro) e um só fechamento.
    const auto &mensais = r->itens.at(TipoFolhaManad::Mensal);
    ASSERT_EQ(mensais.size(), 3u);
    EXPECT_EQ(valorDe(mensais[0], "COD_REG_TR"), QStringLiteral("0001"));
    EXPECT_EQ(valorDe(mensais[0], "DT_COMP"), QStringLiteral("01/2010"));
    EXPECT_EQ(valorDe(mensais[0], "VLR_VERBA"), QStringLiteral("1000"));
    EXPECT_EQ(valorDe(mensais[1], "IND_BC_PS"), QStringLiteral("8"));
    EXPECT_EQ(valorDe(mensais[2], "COD_REG_TR"), QStringLiteral("0002"));
    // Bruno tem a mensal e a rescisão na mesma competência: um mestre com IND_FL "1".
    const auto &mestres = r->mestres.at(TipoFolhaManad::Mensal);
    ASSERT_EQ(mestres.size(), 2u);
    EXPECT_EQ(valorDe(mestres[0], "DT_PGTO"), QStringLiteral("01/02/2010"));
    EXPECT_EQ(valorDe(mestres[0], "VL_BASE_IR"), QStringLiteral("1000"));
    EXPECT_EQ(r->mestres.count(TipoFolhaManad::Rescisao), 0u);
    ASSERT_EQ(r->itens.at(TipoFolhaManad::Rescisao).size(), 1u);
    EXPECT_EQ(valorDe(r->itens.at(TipoFolhaManad::Rescisao)[0], "IND_FL"), QStringLiteral("1"));

    // Só as verbas usadas, na ordem do código.
    ASSERT_EQ(r->verbas.size(), 2u);
    EXPECT_EQ(valorDe(r->verbas[0], "COD_VERBA"), QStringLiteral("001"));
    EXPECT_EQ(valorDe(r->verbas[1], "COD_VERBA"), QStringLiteral("050"));

    // Um fechamento repetido na tabela não repete os itens.
    folha.fechamentos.push_back(folha.fechamentos[1]);
    const auto repetido = MontarFolhaManad(folha, kPeriodo, kJaneiro);
    ASSERT_TRUE(repetido);
    EXPECT_EQ(repetido->itens.at(TipoFolhaManad::Mensal).size(), 3u);
}

TEST_F(MontagemFolhaTest, QuemTemFolhaNoPeriodoEstaNoCadastroEQuemNaoEstaNoCadastroViraAviso)
{
    folha.fechamentos.push_back({QStringLiteral("0009"), QStringLiteral("01/10"), {}, {}});
    folha.itens[TipoFolhaManad::Mensal].push_back(
        {QStringLiteral("0009"), QStringLiteral("01/10"), QStringLiteral("001"), QStringLiteral("P"),
         Currency::fromDouble(10)});
    const auto r = MontarFolhaManad(folha, kPeriodo, kJaneiro);
    ASSERT_TRUE(r);
    // Bruno, demitido no período com situação "02", entra porque tem folha; Carla não.
    ASSERT_EQ(r->funcionarios.size(), 2u);
    EXPECT_EQ(valorDe(r->funcionarios[0], "NOME_TRAB"), QStringLiteral("Ana"));
    EXPECT_EQ(valorDe(r->funcionarios[1], "NOME_TRAB"), QStringLiteral("Bruno"));
    EXPECT_EQ(valorDe(r->funcionarios[1], "DT_DEMISS"), QStringLiteral("15/01/2010"));
    EXPECT_EQ(valorDe(r->funcionarios[1], "CNPJ"), QStringLiteral("12345678000195"));
    // 0009 não está no cadastro: a folha dele não sai, e isso é dito.
    for (const LinhaDbf &l : r->itens.at(TipoFolhaManad::Mensal))
        EXPECT_NE(valorDe(l, "COD_REG_TR"), QStringLiteral("0009"));
    ASSERT_EQ(r->avisos.size(), 1);
    EXPECT_TRUE(r->avisos[0].startsWith(u"O funcionário 0009 tem folha no período")) << r->avisos[0].toStdString();

    // Uma competência malformada recusa a exportação, nomeando o funcionário.
    folha.fechamentos.push_back({QStringLiteral("0001"), QStringLiteral("1'/10"), {}, {}});
    const auto ruim = MontarFolhaManad(folha, kPeriodo, kJaneiro);
    ASSERT_FALSE(ruim);
    EXPECT_TRUE(ruim.error().message.contains(u"funcionário 0001")) << ruim.error().message.toStdString();
}

TEST_F(MontagemFolhaTest, ContaDaVerbaVemDaIntegracaoDeQualquerFuncionario)
{
    // A linha da Ana não tem conta para a 001; a do Bruno tem as duas: vence o pagamento.
    folha.integracao = {{QStringLiteral("001"), QString(), QString()},
                        {QStringLiteral("001"), QStringLiteral("211001"), QStringLiteral("311004")},
                        {QStringLiteral("050"), QStringLiteral("212003"), QString()}};
    const auto r = MontarFolhaManad(folha, kPeriodo, kJaneiro);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->verbas.size(), 2u);
    EXPECT_EQ(valorDe(r->verbas[0], "COD_CTA"), QStringLiteral("311004"));
    EXPECT_EQ(valorDe(r->verbas[1], "COD_CTA"), QStringLiteral("212003"));
    EXPECT_EQ(valorDe(r->verbas[1], "DT_INC_ALT"), QStringLiteral("01/01/2010"));
}

TEST(FolhaManad, SociosEAutonomos)
{
    SocioManad s;
    s.cpf = QStringLiteral("111.222.333-44");
    s.inicio = QDate(2005, 2, 1);
    s.dependentes = 2;
    const LinhaDbf socio = LinhaSocio(s, QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(valorDe(socio, "COD_REG_TR"), QStringLiteral("11122233344"));
    EXPECT_EQ(valorDe(socio, "DT_INC_ALT"), QStringLiteral("01/02/2005"));
    EXPECT_EQ(valorDe(socio, "IND_VINC"), QStringLiteral("8"));
    EXPECT_EQ(valorDe(socio, "CARGO"), QStringLiteral("Sócio"));
    EXPECT_EQ(valorDe(socio, "COD_LTC"), QString());
    EXPECT_EQ(valorDe(socio, "QTD_DEP_IR"), QStringLiteral("2"));
    EXPECT_EQ(valorDe(socio, "QTD_DEP_SF"), QStringLiteral("0"));
    AutonomoManad a;
    a.profissao = QStringLiteral("Eletricista");
    const LinhaDbf autonomo = LinhaAutonomo(a, {}, kPeriodo);
    EXPECT_EQ(valorDe(autonomo, "DT_INC_ALT"), QStringLiteral("01/01/2010"));
    EXPECT_EQ(valorDe(autonomo, "DT_ADMISS"), QString());
    EXPECT_EQ(valorDe(autonomo, "DT_DEMISS"), QString());
    EXPECT_EQ(valorDe(autonomo, "CARGO"), QStringLiteral("Eletricista"));
}

} // namespace
} // namespace fiscal::manad
