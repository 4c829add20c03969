// O livro de serviços: as conferências do dia/mês, o próximo número da nota, o ISS,
// a alíquota proposta, a exclusão por mês e a listagem dos erros da integração.
#include "fiscal/servicos/livroservicos.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

#include <ostream>

namespace c = fiscal::campos;
using namespace fiscal::servicos;

namespace {

struct CasoDiaMesServico {
    const char *nome;
    const char *texto;
    int mensagens;
    const char *primeira;
};
void PrintTo(const CasoDiaMesServico &caso, std::ostream *os) { *os << caso.nome; }

class DiaMesServicoTest : public testing::TestWithParam<CasoDiaMesServico> {};

TEST_P(DiaMesServicoTest, MensagensNaOrdem)
{
    const auto &caso = GetParam();
    const QStringList r = RecusasDiaMes(QString::fromUtf8(caso.texto));
    ASSERT_EQ(r.size(), caso.mensagens) << r.join(u'|').toStdString();
    if (caso.mensagens > 0)
        EXPECT_EQ(r.first(), QString::fromUtf8(caso.primeira));
}

INSTANTIATE_TEST_SUITE_P(
    Servicos, DiaMesServicoTest,
    testing::Values(CasoDiaMesServico{"Aceito", "05/03", 0, ""},
                    CasoDiaMesServico{"VazioDuasMensagens", "", 2, "Data de entrada de mercadoria/serviço não preenchida."},
                    CasoDiaMesServico{"TresCaracteres", "5/3", 1,
                                      "Este campo deve ter 5 caracteres no formato Dia/Mês:\r        Exemplo:  31/01  (31 de Janeiro)"},
                    CasoDiaMesServico{"DiaComLetra", "a5/03", 1, "Dia com caracteres inválidos"},
                    CasoDiaMesServico{"MesComLetra", "05/0x", 1, "Ano com caracteres inválidos"},
                    CasoDiaMesServico{"DiaZero", "00/03", 1, "          Dia inválido.          "},
                    CasoDiaMesServico{"Mes13", "05/13", 1, "          Mês inválido.          "},
                    CasoDiaMesServico{"SeparadorErrado", "05-03", 1,
                                      "O separador de Dia e Mês deve ser uma barra.\r              Exemplo:  31/12               "}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(LancamentoServicoTest, DataNumeroEProximaNota)
{
    EXPECT_EQ(DataDoDiaMes(QStringLiteral("05/03"), QStringLiteral("2010")), QDate(2010, 3, 5));
    EXPECT_FALSE(DataDoDiaMes(QStringLiteral("31/02"), QStringLiteral("2010")).isValid());
    EXPECT_EQ(NumeroNotaComZeros(QStringLiteral("123")), QStringLiteral("000123"));
    EXPECT_EQ(NumeroNotaComZeros(QStringLiteral("1234567")), QStringLiteral("1234567"));
    EXPECT_EQ(ProximoNumeroNota(QStringLiteral("000123"), QString()), QStringLiteral("000124"));
    EXPECT_EQ(ProximoNumeroNota(QStringLiteral("000123"), QStringLiteral("000130")), QStringLiteral("000131"));
    EXPECT_EQ(ProximoNumeroNota(QStringLiteral("999"), QString()), QStringLiteral("1000"));
    // Um número com letras não tem próximo (e não impede a gravação).
    EXPECT_EQ(ProximoNumeroNota(QStringLiteral("A12"), QString()), QString());
}

TEST(LancamentoServicoTest, IssAliquotaEComposicao)
{
    const auto mil = Currency::fromUnits(1000);
    EXPECT_EQ(CalcularIss(mil, *AliquotaIss(QStringLiteral("5"))), Currency::fromUnits(50));
    EXPECT_EQ(CalcularIss(Currency::fromRaw(3333300), *AliquotaIss(QStringLiteral("2,5"))), Currency::fromRaw(83300));
    EXPECT_FALSE(AliquotaPedeConfirmacao(QStringLiteral("2,5")));
    EXPECT_TRUE(AliquotaPedeConfirmacao(QStringLiteral("2.5")));
    EXPECT_TRUE(AliquotaPedeConfirmacao(QStringLiteral("5a")));
    // A linha alterada guarda a sua alíquota; a nova recebe a da empresa ou a última.
    EXPECT_EQ(AliquotaProposta(QStringLiteral("3"), 5, QStringLiteral("2")), QStringLiteral("3"));
    EXPECT_EQ(AliquotaProposta(QString(), 5, QStringLiteral("2")), QStringLiteral("5"));
    EXPECT_EQ(AliquotaProposta(QString(), 0, QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(AliquotaProposta(QString(), 0, QString()), QStringLiteral("5"));
    ValoresServico v{mil, Currency::fromUnits(900), Currency::fromUnits(100), {}, {}};
    EXPECT_TRUE(LancamentoIssCorreto(v));
    v.atividadeMista = Currency::fromUnits(50);
    EXPECT_FALSE(LancamentoIssCorreto(v));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("3")), QStringLiteral("O mês deve ser informado com dois dígitos."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("13")), QStringLiteral("O mês deve estar compreendido entre 01 e 12."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("ab")), QStringLiteral("O mês deve estar compreendido entre 01 e 12."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("03")), QString());
}

class LivroServicosTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    void SetUp() override
    {
        ModuloCadastrosFixture::SetUp();
        for (platform::db::Table *t : {&dm2().Servicos, &dm2().HCCA, &dm2().DCCA, &dm2().PesqPlanCont})
            ASSERT_TRUE(t->open()) << t->name().toStdString() << ": " << t->lastError().text().toStdString();
    }

    void lancamento(const char *diaMes, const char *nota, const char *cca, const char *jub, const char *cgc = "")
    {
        auto &s = dm2().Servicos;
        ASSERT_TRUE(s.append());
        s.field(c::Dia_Mes).setAsString(QString::fromLatin1(diaMes));
        s.field(c::Nota).setAsString(QString::fromLatin1(nota));
        s.field(c::CODCONTA).setAsString(QString::fromLatin1(cca));
        s.field(c::Jub).setAsString(QString::fromLatin1(jub));
        s.field(c::CGCCPF).setAsString(QString::fromLatin1(cgc));
        s.field(c::Razao_Social).setAsString(QStringLiteral("Cliente ") + QString::fromLatin1(nota));
        ASSERT_TRUE(s.post()) << s.lastError().text().toStdString();
    }

    void ccaAPrazo(const char *cca)
    {
        ASSERT_TRUE(dm2().HCCA.append());
        dm2().HCCA.field(c::CCA).setAsString(QString::fromLatin1(cca));
        ASSERT_TRUE(dm2().HCCA.post());
        ASSERT_TRUE(dm2().DCCA.append());
        dm2().DCCA.field(c::CCA).setAsString(QString::fromLatin1(cca));
        dm2().DCCA.field(c::CodCta).setAsString(QStringLiteral("CCC.CCC-C"));
        dm2().DCCA.field(c::DebCred).setAsString(QStringLiteral("D"));
        ASSERT_TRUE(dm2().DCCA.post());
    }

    TabelasVerificacao tabelas()
    {
        return {&dm2().Servicos, &dm2().HCCA, &dm2().DCCA, &dm1().Fornecedores(), &dm2().PesqPlanCont};
    }
};

TEST_F(LivroServicosTest, ExcluiSoOMesPedido)
{
    lancamento("05/03", "1", "", "03");
    lancamento("06/04", "2", "", "03");
    lancamento("31/03", "3", "", "03");
    auto r = ExcluirLancamentosDoMes(dm2().Servicos, QStringLiteral("03"));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 2);
    ASSERT_EQ(dm2().Servicos.recordCount(), 1);
    ASSERT_TRUE(dm2().Servicos.first());
    EXPECT_EQ(dm2().Servicos.field(c::Dia_Mes).asString(), QStringLiteral("06/04"));
}

TEST_F(LivroServicosTest, ListagemDeErros)
{
    auto vazio = ListarErrosPossiveis(tabelas(), QDateTime(QDate(2010, 3, 5), QTime(10, 0)));
    ASSERT_TRUE(vazio);
    EXPECT_EQ(vazio->split(QStringLiteral("\r\n")).size(), 2) << "livro vazio: só o cabeçalho";

    ccaAPrazo("0100");
    lancamento("05/03", "000001", "0100", "03");
    lancamento("05/03", "000002", "0100", "False", "11.222.333/0001-81");
    lancamento("05/03", "000003", "", "03");
    EXPECT_TRUE(*CcaAPrazo(dm2().HCCA, dm2().DCCA, QStringLiteral("0100")));
    EXPECT_FALSE(*CcaAPrazo(dm2().HCCA, dm2().DCCA, QStringLiteral("0200")));
    auto r = ListarErrosPossiveis(tabelas(), QDateTime(QDate(2010, 3, 5), QTime(10, 0)));
    ASSERT_TRUE(r);
    const QStringList linhas = r->split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.first(), QStringLiteral("REG. SERVIÇOS - LISTAGEM DE ERROS POSSÍVEIS   -   Data: 05/03/2010   Hora: 10:00:00"));
    auto id = [&](const char *nota) {
        EXPECT_TRUE(*dm2().Servicos.locate(QString(c::Nota), {QString::fromLatin1(nota)}));
        return dm2().Servicos.field(c::ID).asString();
    };
    EXPECT_TRUE(linhas.contains(QStringLiteral("ID: ") + id("000001")
                                + QStringLiteral(" - CCA à prazo x Integração à vista marcada - NF Nr.: 000001  Nome: Cliente 000001")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("ID: ") + id("000002")
                                + QStringLiteral(" - Cliente não cadastrado - CNPJ/CPF: 11.222.333/0001-81 - Nome: Cliente 000002")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("ID: ") + id("000003")
                                + QStringLiteral(" - CCA não informado - NF Nr.: 000003  Nome: Cliente 000003")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("CCA: 0100")));
}

} // namespace
