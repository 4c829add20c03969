// As operações das janelas dos livros: o mês da exclusão, a exclusão de um mês e de
// todos, a localização da nota (prefixo nas saídas, exata nas entradas, valores com
// apóstrofo) e os CNPJs em branco.
#include "fiscal/escrita/operacoeslivro.h"

#include "fiscal/escrita/tests/escrita_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
namespace cp = fiscal::campos;
using fiscal::escrita::testes::ExercicioEscrita;

class OperacoesLivroTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        for (const auto &[dia, nota, cnpj] : {std::tuple{"10/03", "000120", ""}, std::tuple{"11/03", "000121", ""},
                                              std::tuple{"05/04", "0001'7", "11.222.333/0001-81"},
                                              std::tuple{"06/05", "000012", ""}})
            ExercicioEscrita::linha(ex.dm2->Saidas, {{cp::Dia_Mes, QString::fromLatin1(dia)},
                                                      {cp::Nota, QString::fromLatin1(nota)},
                                                      {cp::CGCCPF, QString::fromLatin1(cnpj)}});
    }
    QStringList notas()
    {
        QStringList n;
        auto &s = ex.dm2->Saidas;
        EXPECT_TRUE(s.first().ok());
        while (!s.isEmpty() && !s.eof()) {
            n << s.field(cp::Nota).asString();
            EXPECT_TRUE(s.next().ok());
        }
        return n;
    }
    ExercicioEscrita ex;
};

TEST_F(OperacoesLivroTest, MesDaExclusao)
{
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("1")), QStringLiteral("O mês deve ser informado com dois dígitos."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("13")), QStringLiteral("O mês deve estar compreendido entre 01 e 12."));
    EXPECT_EQ(RecusaMesExclusao(QStringLiteral("ab")), QStringLiteral("O mês deve estar compreendido entre 01 e 12."));
    EXPECT_FALSE(RecusaMesExclusao(QStringLiteral("03")));
}

TEST_F(OperacoesLivroTest, ExcluiSoOMesEDepoisTodos)
{
    EXPECT_EQ(ExcluirLancamentosDoMes(ex.dm2->Saidas, QStringLiteral("03")).value(), 2);
    EXPECT_EQ(notas(), (QStringList{QStringLiteral("0001'7"), QStringLiteral("000012")}));
    EXPECT_EQ(ExcluirTodosLancamentos(ex.dm2->Saidas).value(), 2);
    EXPECT_TRUE(notas().isEmpty());
}

TEST_F(OperacoesLivroTest, LocalizaNota)
{
    auto &s = ex.dm2->Saidas;
    EXPECT_FALSE(LocalizarNotaPorPrefixo(s, QStringLiteral("12")).value()) << "os números têm zeros à esquerda";
    EXPECT_TRUE(LocalizarNotaPorPrefixo(s, QStringLiteral("00012")).value());
    EXPECT_EQ(s.field(cp::Nota).asString(), QStringLiteral("000120"));
    EXPECT_TRUE(LocalizarNotaPorPrefixo(s, QStringLiteral("0001'")).value());
    EXPECT_EQ(s.field(cp::Nota).asString(), QStringLiteral("0001'7"));
    EXPECT_TRUE(LocalizarNotaExata(s, QStringLiteral("000012")).value());
    EXPECT_EQ(s.field(cp::Dia_Mes).asString(), QStringLiteral("06/05"));
    EXPECT_FALSE(LocalizarNotaExata(s, QStringLiteral("00001")).value());
}

TEST_F(OperacoesLivroTest, CnpjsEmBrancoViramConsumidorFinal)
{
    EXPECT_EQ(PreencherCnpjsEmBranco(ex.dm2->Saidas, QStringLiteral("SP")).value(), 3);
    auto &s = ex.dm2->Saidas;
    ASSERT_TRUE(LocalizarNotaExata(s, QStringLiteral("000120")).value());
    EXPECT_EQ(s.field(cp::CGCCPF).asString(), QStringLiteral("00.000.000/0000-00"));
    EXPECT_EQ(s.field(cp::Razao_Social).asString(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(s.field(cp::Inscricao_Estadual).asString(), QStringLiteral("ISENTO"));
    EXPECT_EQ(s.field(cp::UF).asString(), QStringLiteral("SP"));
    ASSERT_TRUE(LocalizarNotaExata(s, QStringLiteral("0001'7")).value());
    EXPECT_EQ(s.field(cp::CGCCPF).asString(), QStringLiteral("11.222.333/0001-81"));
}

TEST_F(OperacoesLivroTest, CcasPadronizadosDoAtualEmDianteEAnexo)
{
    auto &s = ex.dm2->Saidas;
    // Todas as notas do teste à vista, menos a 000121.
    ASSERT_TRUE(s.first().ok());
    while (!s.eof()) {
        ASSERT_TRUE(s.edit().ok());
        s.field(cp::Jub).setAsString(s.field(cp::Nota).asString() == u"000121" ? QStringLiteral("Fal")
                                                                              : QStringLiteral("02"));
        ASSERT_TRUE(s.post().ok());
        ASSERT_TRUE(s.next().ok());
    }
    // Do segundo registro em diante: as à vista depois do primeiro.
    ASSERT_TRUE(s.first().ok());
    const QString primeira = s.field(cp::Nota).asString();
    ASSERT_TRUE(s.next().ok());
    const int esperadas = primeira == u"000121" ? 3 : 2;
    EXPECT_EQ(PadronizarCcas(s, true, QStringLiteral("0007")).value(), esperadas);
    ASSERT_TRUE(LocalizarNotaExata(s, primeira).value());
    EXPECT_TRUE(s.field(cp::CODCONTA).asString().isEmpty()) << "antes do atual, nada muda";
    ASSERT_TRUE(LocalizarNotaExata(s, QStringLiteral("000121")).value());
    EXPECT_TRUE(s.field(cp::CODCONTA).asString().isEmpty()) << "a venda à prazo fica";
    ASSERT_TRUE(s.first().ok());
    ASSERT_TRUE(LocalizarAdiante(s, cp::CODCONTA, QStringLiteral("0007")).ok());
    EXPECT_EQ(s.field(cp::CODCONTA).asString(), QStringLiteral("0007"));
    const QString achada = s.field(cp::Nota).asString();
    ASSERT_TRUE(LocalizarAdiante(s, cp::CODCONTA, QStringLiteral("0007")).ok());
    EXPECT_NE(s.field(cp::Nota).asString(), achada) << "a busca continua depois do atual";
    EXPECT_EQ(PreencherAnexoPrincipal(s, QStringLiteral("03")).value(), 4);
    ASSERT_TRUE(s.first().ok());
    EXPECT_EQ(s.field(cp::SN_CodAnexo).asString(), QStringLiteral("03"));
}

} // namespace
