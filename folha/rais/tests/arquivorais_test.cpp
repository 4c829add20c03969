#include "folha/rais/arquivorais.h"

#include <gtest/gtest.h>

namespace folha::rais {
namespace {

Moeda valorRais(const char *texto) { return *Moeda::parse(texto); }

DadosRais empresaRais()
{
    DadosRais d;
    d.contador.tipoInscricao = QStringLiteral("2");
    d.empresa.tipoInscricao = QStringLiteral("1");
    d.empresa.cgcMf = QStringLiteral("11444777000161");
    d.empresa.ceiInss = QStringLiteral("123456789012");
    d.empresa.prefixo = QStringLiteral("7");
    return d;
}

EmpregadoRais empregado(const QString &codigo, const QDate &admissao, const QDate &demissao = {})
{
    EmpregadoRais e;
    e.codigo = codigo;
    e.nome = QStringLiteral("Empregado ") + codigo;
    e.admissao = admissao;
    e.demissao = demissao;
    e.instrucao = QStringLiteral("7");
    return e;
}

OpcoesRais opcoes() { return {2008, QStringLiteral("3543402"), QDate(2009, 2, 10)}; }

TEST(ArquivoRaisTest, EmpresaSemEmpregadosNoAno)
{
    DadosRais d = empresaRais();
    d.empregados.push_back(empregado(u"0001"_qs, QDate(2001, 1, 1), QDate(2007, 12, 31)));
    auto a = MontarArquivoRais(d, opcoes());
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a->linhas.size(), 3);
    for (const QString &l : a->linhas)
        EXPECT_EQ(l.size(), 550);
    EXPECT_EQ(a->linhas.at(1).mid(279, 1), u"1"_qs);  // TipoRais
    EXPECT_EQ(a->linhas.at(2).left(35), u"000003114447770001617 9000001000000"_qs);
    EXPECT_EQ(a->linhas.at(0).mid(38, 1), u"3"_qs);  // escritório com CEI
    // A matrícula CEI vinculada com as suas doze posições.
    EXPECT_EQ(a->linhas.at(1).mid(282, 12), u"123456789012"_qs);
}

TEST(ArquivoRaisTest, EmpregadoDoAnoPelasDatas)
{
    EXPECT_FALSE(EmpregadoDoAno(empregado(u"1"_qs, QDate(2001, 1, 1), QDate(2007, 12, 31)), 2008));
    EXPECT_TRUE(EmpregadoDoAno(empregado(u"1"_qs, QDate(2001, 1, 1), QDate(2008, 1, 1)), 2008));
    EXPECT_FALSE(EmpregadoDoAno(empregado(u"1"_qs, QDate(2009, 1, 1)), 2008));
}

TEST(ArquivoRaisTest, EmpregadoComMesesHorasEDemissao)
{
    DadosRais d = empresaRais();
    EmpregadoRais e = empregado(u"0001"_qs, QDate(2001, 1, 1), QDate(2008, 9, 15));
    e.causaDemissao = QStringLiteral("11");
    e.fech = {{u"03/08"_qs, valorRais("1000"), {}, {}, {}, {}},
              {u"11/08"_qs, valorRais("500"), valorRais("250"), {}, u"11"_qs, {}},
              {u"03/07"_qs, valorRais("999"), {}, {}, {}, {}}};
    e.horasExtras = {{u"03/08"_qs, u"020"_qs, u"10,5"_qs}, {u"03/08"_qs, u"020"_qs, u"3,75"_qs}};
    e.qttvBancoHoras = QStringLiteral("3");
    e.avisoPrevio = valorRais("1500");
    d.empregados.push_back(e);
    auto a = MontarArquivoRais(d, opcoes());
    ASSERT_TRUE(a.ok());
    const QString l = a->linhas.at(2);
    EXPECT_EQ(l.mid(100, 2), u"07"_qs);                      // instrução
    EXPECT_EQ(l.mid(155, 6), u"111509"_qs);                  // desligamento
    EXPECT_EQ(l.mid(161 + 2 * 9, 9), u"000100000"_qs);       // março
    EXPECT_EQ(l.mid(269, 9), u"000025000"_qs);               // 1ª parcela
    EXPECT_EQ(l.mid(278, 2), u"00"_qs);                      // demitido no ano
    EXPECT_EQ(l.mid(289, 2), u"09"_qs);
    EXPECT_EQ(l.mid(295, 9), u"000150000"_qs);               // aviso prévio indenizado
    EXPECT_EQ(l.mid(354, 2), u"03"_qs);
    EXPECT_EQ(l.mid(501 + 2 * 3, 3), u"014"_qs);             // horas extras de março
    EXPECT_EQ(a->linhas.at(3).mid(29, 6), u"000001"_qs);
}

TEST(ArquivoRaisTest, ReferenciaQueNaoEhNumeroParaAExportacao)
{
    DadosRais d = empresaRais();
    EmpregadoRais e = empregado(u"0001"_qs, QDate(2001, 1, 1));
    e.horasExtras = {{u"05/08"_qs, u"020"_qs, u"dez"_qs}};
    d.empregados.push_back(e);
    auto a = MontarArquivoRais(d, opcoes());
    ASSERT_FALSE(a.ok());
    EXPECT_TRUE(a.error().message.endsWith(u"0001-Empregado 0001"_qs));
}

TEST(ArquivoRaisTest, ContribuicoesConferidas)
{
    DadosRais d = empresaRais();
    d.empresa.contribuicoes.cnpj[1] = QStringLiteral("123");
    d.empresa.contribuicoes.valor[1] = valorRais("1.50");
    d.empresa.contribuicoes.cnpj[0] = QStringLiteral("11444777000161");
    auto a = MontarArquivoRais(d, opcoes());
    ASSERT_TRUE(a.ok());
    const QString l = a->linhas.at(1);
    EXPECT_EQ(l.mid(376, 8), u"00000150"_qs);
    EXPECT_EQ(l.mid(444, 1), u"1"_qs);
    EXPECT_EQ(a->avisos,
              QStringList({u"Valor da Contrib. Associativa não informado na aba Rais no cadastro da empresa."_qs,
                           u"O número do CNPJ da Sindical não foi informado\ncorretamente no cadastro da empresa na aba Rais."_qs}));
}

} // namespace
} // namespace folha::rais
