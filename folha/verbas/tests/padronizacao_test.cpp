// Os conjuntos padrão: incluir leva a rotina da verba, trocar mantém a do conjunto;
// o número digitado na pesquisa; a listagem dos conjuntos e a lista das rotinas.
#include "folha/dados/tests/ambientedados.h"
#include "folha/verbas/padronizacao.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::dados;
using namespace folha::verbas;
namespace campos = folha::campos;

namespace {

class PadronizacaoTest : public testes::AmbienteDados {
protected:
    void verba(const QString &codigo, const QString &descricao, const QString &rotina)
    {
        gravar(dm2->Verbas, {{campos::Codigo_SemAcento, codigo}, {campos::Descricao, descricao},
                             {campos::Provento_Desconto, QStringLiteral("P")}, {campos::Rotina_mensal, rotina}});
    }
};

TEST_F(PadronizacaoTest, IncluirLevaARotinaTrocarMantemADoConjunto)
{
    verba(QStringLiteral("0001"), QStringLiteral("SALÁRIO"), QStringLiteral("00"));
    verba(QStringLiteral("0011"), QStringLiteral("INSS"), QStringLiteral("11"));
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}, {campos::DescricaoPadronizacao, QStringLiteral("GERAL")}});
    ASSERT_TRUE(dm2->Verb.open().ok());

    ASSERT_TRUE(dm2->Verbas.locate(campos::Codigo_SemAcento, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(IncluirVerbaNoConjunto(*dm2).ok());
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("00"));
    EXPECT_EQ(dm2->Verb.field(campos::CodigoPadronizacaoVerba).asInteger(), 200);

    ASSERT_TRUE(dm2->Verbas.locate(campos::Codigo_SemAcento, {QStringLiteral("0011")}).value());
    ASSERT_TRUE(TrocarVerbaDoConjunto(*dm2, true).ok());
    EXPECT_EQ(dm2->Verb.field(campos::Codigo_da_verba).asString(), QStringLiteral("0011"));
    EXPECT_EQ(dm2->Verb.field(campos::Descricao_da_Verba).asString(), QStringLiteral("INSS"));
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("00"));

    ASSERT_TRUE(IncluirVerbaNoConjunto(*dm2).ok());
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("11"));
    EXPECT_EQ(dm2->Verb.recordCount(), 2);
}

TEST_F(PadronizacaoTest, ListagemTemOConjuntoSemVerbasEAsVerbasEmOrdem)
{
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 201}, {campos::DescricaoPadronizacao, QStringLiteral("VAZIO")}});
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}, {campos::DescricaoPadronizacao, QStringLiteral("GERAL")}});
    ASSERT_TRUE(dm2->CodPVerb.locate(campos::CodigoPadronizacaoVerba, {200}).value());
    ASSERT_TRUE(dm2->Verb.open().ok());
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("0011")}, {campos::Descricao_da_Verba, QStringLiteral("INSS")}});
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("0001")}, {campos::Descricao_da_Verba, QStringLiteral("SALÁRIO")}});

    auto listagem = RelatorioPadronizacao(dm2->CodPVerb, dm2->Verb, QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    ASSERT_TRUE(listagem.ok());
    ASSERT_EQ(listagem->dados->rowCount(), 3);
    const QString texto = platform::report::exportText(listagem->relatorio->run());
    const auto salario = texto.indexOf(QStringLiteral("SALÁRIO"));
    const auto inss = texto.indexOf(QStringLiteral("INSS"));
    const auto vazio = texto.indexOf(QStringLiteral("VAZIO"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PADRONIZAÇÃO GERAL DE VERBAS")));
    EXPECT_TRUE(salario >= 0 && inss > salario && vazio > inss) << texto.toStdString();
}

TEST_F(PadronizacaoTest, ConversaoDasDescricoes)
{
    verba(QStringLiteral("0001"), QStringLiteral("SALÁRIO DE BASE"), QStringLiteral("00"));
    verba(QStringLiteral("0011"), QStringLiteral("INSS S/A"), QStringLiteral("11"));
    ASSERT_TRUE(dm2->Verbas.first().ok());
    ASSERT_TRUE(ConverterCampo(dm2->Verbas, campos::Descricao, comum::OpcaoConversao::IniciaisMaiusculas, false).ok());
    EXPECT_EQ(dm2->Verbas.field(campos::Descricao).asString(), QStringLiteral("Salário de Base"));
    ASSERT_TRUE(ConverterCampo(dm2->Verbas, campos::Descricao, comum::OpcaoConversao::TudoMinusculo, true).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Descricao, QStringLiteral("inss s/a")), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Descricao, QStringLiteral("salário de base")), 1);

    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}});
    ASSERT_TRUE(dm2->Verb.open().ok());
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("0001")}, {campos::Descricao_da_Verba, QStringLiteral("HORAS EXTRAS")}});
    ASSERT_TRUE(ConverterDescricoesDosConjuntos(*dm2, comum::OpcaoConversao::PrimeiraLetraMaiuscula).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERB.DB"), campos::Descricao_da_Verba, QStringLiteral("Horas extras")), 1);
}

TEST(PadronizacaoNumeroTest, TextoQueNaoENumeroProcuraZero)
{
    EXPECT_EQ(NumeroConjuntoDigitado(QStringLiteral("1a")), 0);
    EXPECT_EQ(NumeroConjuntoDigitado(QStringLiteral("201")), 201);
    EXPECT_EQ(NumeroConjuntoDigitado(QString()), 0);
}

TEST(ListaRotinasTest, Imprime46Linhas)
{
    auto l = ListaRotinasCalculo(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(l.dados->rowCount(), 46);
    const QString texto = platform::report::exportText(l.relatorio->run());
    EXPECT_TRUE(texto.contains(QStringLiteral("00  -  Salário Base")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rotinas de Cálculo Mensal")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 01/01"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Página: 1\n")));
    EXPECT_FALSE(texto.contains(QStringLiteral("0A  -")));
}

} // namespace
