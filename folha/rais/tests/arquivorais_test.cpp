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
    d.contador.telefone = QStringLiteral("(11) 3333-4444");
    d.empresa.telefone = QStringLiteral("(16) 3625-1234");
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
    // Demitido no ano: todo o 13º do ano na parcela final, no mês da demissão; o
    // adiantamento não fica no campo dele com o mês "00".
    EXPECT_EQ(l.mid(269, 9), u"000000000"_qs);               // 13º adiantamento
    EXPECT_EQ(l.mid(278, 2), u"00"_qs);
    EXPECT_EQ(l.mid(280, 9), u"000025000"_qs);               // 13º parcela final
    EXPECT_EQ(l.mid(289, 2), u"09"_qs);
    EXPECT_EQ(l.mid(295, 9), u"000150000"_qs);               // aviso prévio indenizado
    EXPECT_EQ(l.mid(354, 2), u"03"_qs);
    EXPECT_EQ(l.mid(501 + 2 * 3, 3), u"014"_qs);             // horas extras de março
    EXPECT_EQ(a->linhas.at(3).mid(29, 6), u"000001"_qs);
}

// Os telefones como os escritórios os digitam: DDD e número saem dos algarismos, sem o
// zero da frente; o que não dá DDD e oito algarismos fica em branco e é avisado.
TEST(ArquivoRaisTest, TelefonesPelosAlgarismos)
{
    const struct {
        QString digitado, ddd, numero;
        bool avisa;
    } casos[] = {{u"011 3333-4444"_qs, u"11"_qs, u"33334444"_qs, false},
                 {u"1636251234"_qs, u"16"_qs, u"36251234"_qs, false},
                 {u"(016) 3625-1234"_qs, u"16"_qs, u"36251234"_qs, false},
                 {u"16 3625 1234"_qs, u"16"_qs, u"36251234"_qs, false},
                 {u"3625-1234"_qs, u"  "_qs, u"        "_qs, true},
                 {u"(11) 98765-4321"_qs, u"  "_qs, u"        "_qs, true},
                 {u"0800 123 4567"_qs, u"  "_qs, u"        "_qs, true}};
    for (const auto &c : casos) {
        DadosRais d = empresaRais();
        d.contador.telefone = c.digitado;
        d.empresa.telefone = c.digitado;
        d.empresa.codigo = QStringLiteral("0001");
        auto a = MontarArquivoRais(d, opcoes());
        ASSERT_TRUE(a.ok());
        const QString r0 = a->linhas.at(0), r1 = a->linhas.at(1);
        EXPECT_EQ(r0.mid(212, 2), c.ddd) << c.digitado.toStdString();
        EXPECT_EQ(r0.mid(214, 8), c.numero) << c.digitado.toStdString();
        EXPECT_EQ(r1.mid(208, 2), c.ddd) << c.digitado.toStdString();
        EXPECT_EQ(r1.mid(210, 8), c.numero) << c.digitado.toStdString();
        EXPECT_EQ(a->avisos.size(), c.avisa ? 2 : 0) << c.digitado.toStdString();
        if (c.avisa) {
            EXPECT_TRUE(a->avisos.at(0).contains(u"no cadastro do contabilista"_qs));
            EXPECT_TRUE(a->avisos.at(1).contains(u"no cadastro da empresa 0001"_qs));
        }
    }
}

// O demitido no ano sem a causa da demissão da RAIS não tem como ser declarado
// desligado: a RAIS sai, e o aviso diz quem corrigir.
TEST(ArquivoRaisTest, DemitidoSemCausaDaDemissaoEAvisado)
{
    DadosRais d = empresaRais();
    d.empregados.push_back(empregado(u"0001"_qs, QDate(2001, 1, 1), QDate(2008, 9, 15)));
    EmpregadoRais comCausa = empregado(u"0002"_qs, QDate(2001, 1, 1), QDate(2008, 10, 1));
    comCausa.causaDemissao = QStringLiteral("11");
    d.empregados.push_back(comCausa);
    d.empregados.push_back(empregado(u"0003"_qs, QDate(2001, 1, 1), QDate(2007, 5, 1)));
    auto a = MontarArquivoRais(d, opcoes());
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a->avisos.size(), 1) << a->avisos.join(u'|').toStdString();
    EXPECT_TRUE(a->avisos.front().startsWith(u"O funcionário 0001 - Empregado 0001, demitido em 15/09/2008"_qs));
    EXPECT_EQ(a->linhas.at(2).mid(155, 6), u"000000"_qs);
    EXPECT_EQ(a->linhas.at(3).mid(155, 6), u"110110"_qs);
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
