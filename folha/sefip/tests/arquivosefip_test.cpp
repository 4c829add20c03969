#include "folha/sefip/arquivosefip.h"

#include "folha/sefip/movimentosefip.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace folha::sefip {
namespace {

Moeda reais(const char *texto) { return *Moeda::parse(texto); }

// Uma empresa com um funcionário ativo e o seu fechamento da competência.
DadosEmpresaSefip empresa(const QString &competencia)
{
    DadosEmpresaSefip d;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.razaoSocial = QStringLiteral("Empresa Teste");
    d.empresa.tipoInscricao = QStringLiteral("1");
    d.empresa.cgcMf = QStringLiteral("11444777000161");
    d.empresa.percentualSat = QStringLiteral("3");
    d.empresa.fpas = QStringLiteral("507");
    d.empresa.codigoGps = QStringLiteral("2100");
    d.empresa.telefone = QStringLiteral("(11) 3333-4444");
    FuncionarioSefip f;
    f.codigo = QStringLiteral("0001");
    f.pis = QStringLiteral("12011223344");
    f.nomeCompleto = QStringLiteral("Ana");
    f.tipoFgts = QStringLiteral("01");
    f.admissao = QDate(1999, 1, 4);
    f.fech.push_back({competencia, reais("900"), reais("1000"), reais("0"), reais("0"), {}, {}});
    d.funcionarios.push_back(f);
    return d;
}

// O escritório com o cadastro completo: o seu CNPJ vale de fornecedor enquanto as
// preferências não têm outro.
ContadorSefip contador()
{
    ContadorSefip k;
    k.tipoInscricao = QStringLiteral("1");
    k.cgcCei = QStringLiteral("11.222.333/0001-81");
    k.razaoSocial = QStringLiteral("Escritório Ágil");
    k.nomeContabilista = QStringLiteral("José");
    k.endereco = QStringLiteral("Rua A");
    k.bairro = QStringLiteral("Centro");
    k.cep = QStringLiteral("01001000");
    k.cidade = QStringLiteral("São Paulo");
    k.estado = QStringLiteral("SP");
    k.telefone = QStringLiteral("011 3333-4444");
    return k;
}

OpcoesSefip opcoes(const QString &competencia, const QString &codigo = QStringLiteral("115"))
{
    OpcoesSefip o;
    o.competencia = competencia;
    o.codigoRecolhimento = codigo;
    o.modalidade = QStringLiteral("0");
    return o;
}

RegistrosEmpresa montar(const DadosEmpresaSefip &d, const OpcoesSefip &o)
{
    auto r = MontarRegistrosEmpresa({}, d, o);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text().toStdString());
    return r.ok() ? *r : RegistrosEmpresa{};
}

TEST(RegistrosSefipTest, CabecalhoEEmpresaPelasOpcoes)
{
    struct Caso {
        const char *nome;
        QString competencia, codigo;
        bool d13, fgtsAtraso, inssAtraso, alteracaoCnae;
        QString comp00, indFgts, indInss, altCnae;
    };
    const Caso casos[] = {
        {"13º de 12/09", u"12/09"_qs, u"115"_qs, true, false, false, true, u"200913"_qs, {}, u"1"_qs, u"N"_qs},
        {"12/08 já é A/P", u"12/08"_qs, u"115"_qs, false, false, false, true, u"200812"_qs, u"1"_qs, u"1"_qs, u"A"_qs},
        {"11/08 ainda é S/N", u"11/08"_qs, u"115"_qs, false, false, false, true, u"200811"_qs, u"1"_qs, u"1"_qs, u"S"_qs},
        {"01/09 sem alteração", u"01/09"_qs, u"115"_qs, false, false, false, false, u"200901"_qs, u"1"_qs, u"1"_qs,
         u"P"_qs},
        {"05/51 é 1951", u"05/51"_qs, u"115"_qs, false, false, false, false, u"195105"_qs, u"1"_qs, u"1"_qs, u"P"_qs},
        {"05/50 é 2050", u"05/50"_qs, u"115"_qs, false, false, false, false, u"205005"_qs, u"1"_qs, u"1"_qs, u"P"_qs},
        {"327 com atrasos", u"03/09"_qs, u"327"_qs, false, true, true, false, u"200903"_qs, u"2"_qs, u"3"_qs, u"P"_qs},
    };
    for (const Caso &c : casos) {
        DadosEmpresaSefip d = empresa(c.competencia);
        d.empresa.alteracaoCnae = c.alteracaoCnae;
        OpcoesSefip o = opcoes(c.competencia, c.codigo);
        o.salario13 = c.d13;
        o.fgtsEmAtraso = c.fgtsAtraso;
        o.dataFgts = QStringLiteral("10/04/2009");
        o.inssEmAtraso = c.inssAtraso;
        o.dataInss = QStringLiteral("15/04/2009");
        const RegistrosEmpresa r = montar(d, o);
        EXPECT_EQ(r.r00.campos.at(14), c.comp00) << c.nome;
        EXPECT_EQ(r.r00.campos.at(16), c.indFgts) << c.nome;
        EXPECT_EQ(r.r00.campos.at(19), c.indInss) << c.nome;
        EXPECT_EQ(r.r10.campos.at(13), c.altCnae) << c.nome;
    }
}

TEST(RegistrosSefipTest, SatFpasEGps)
{
    DadosEmpresaSefip d = empresa(u"03/09"_qs);
    EXPECT_EQ(montar(d, opcoes(u"03/09"_qs)).r10.campos.at(14), u"30"_qs);
    EXPECT_EQ(montar(d, opcoes(u"03/09"_qs, u"145"_qs)).r10.campos.at(14), QString());
    d.empresa.fpas = QStringLiteral("868");
    d.empresa.optanteSimples = true;
    const RegistroSefip r10 = montar(d, opcoes(u"03/09"_qs, u"145"_qs)).r10;
    EXPECT_EQ(r10.campos.at(16), u"1"_qs);
    EXPECT_EQ(r10.campos.at(18), u"0000"_qs);
    EXPECT_EQ(r10.campos.at(19), u"2100"_qs);
    EXPECT_EQ(AliquotaSat(u"2,5"_qs), u"25"_qs);
    EXPECT_EQ(AliquotaSat(u"0"_qs), u"00"_qs);
}

TEST(RegistrosSefipTest, RemuneracaoDoFuncionarioPelaDemissao)
{
    // BC FGTS 1000, BC INSS 900: sem demissão 1000; demitido noutro mês 900.
    DadosEmpresaSefip d = empresa(u"06/09"_qs);
    EXPECT_EQ(montar(d, opcoes(u"06/09"_qs)).r30.front().campos.at(15), u"000000000100000"_qs);
    d.funcionarios.front().demissao = QDate(2009, 7, 10);
    EXPECT_EQ(montar(d, opcoes(u"06/09"_qs)).r30.front().campos.at(15), u"000000000090000"_qs);
    // Demitido no mês com o FGTS recolhido e BC INSS 1200: 1200.
    d.funcionarios.front().demissao = QDate(2009, 6, 15);
    d.funcionarios.front().indicativoRecFgts = true;
    d.funcionarios.front().fech.front().bcInss = reais("1200");
    d.funcionarios.front().fech.front().parcela2 = reais("300");
    d.funcionarios.front().fech.front().parcela1 = reais("0");
    const RegistroSefip r30 = montar(d, opcoes(u"06/09"_qs)).r30.front();
    EXPECT_EQ(r30.campos.at(15), u"000000000120000"_qs);
    EXPECT_EQ(r30.campos.at(21), u"000000000030000"_qs);
}

// A padeira dispensada em 15/12/2026 recebeu a 1ª parcela do 13º (3.500,00) em
// novembro, declarada no 13º do FGTS do arquivo de novembro. O arquivo de dezembro
// declara do 13º da rescisão (7.583,33) só o resto, 4.083,33: a base das linhas de
// FGTS da folha de rescisão (3.500,00 + 9.100,00 + 4.083,33); a remuneração sem o 13º
// volta a 12.600,00, ou à base do INSS quando fica acima dela.
TEST(RegistrosSefipTest, CadaParcelaDoDecimoTerceiroDeclaradaUmaVezNoAno)
{
    DadosEmpresaSefip d = empresa(u"11/26"_qs);
    FuncionarioSefip &f = d.funcionarios.front();
    f.admissao = QDate(2023, 1, 2);
    f.demissao = QDate(2026, 12, 15);
    f.fech = {{u"10/26"_qs, reais("7000"), reais("7000"), {}, {}, reais("0"), reais("0")},
              {u"11/26"_qs, reais("7000"), reais("7000"), {}, {}, reais("3500"), reais("0")},
              {u"12/26"_qs, reais("3500"), reais("9100"), {}, {}, reais("0"), reais("7583,33")}};
    const auto campo = [&](const QString &competencia, int n) {
        const RegistrosEmpresa r = montar(d, opcoes(competencia));
        return r.r30.empty() ? QString() : r.r30.front().campos.at(n - 1);
    };
    EXPECT_EQ(campo(u"10/26"_qs, 17), u"000000000000000"_qs);
    EXPECT_EQ(campo(u"11/26"_qs, 17), u"000000000350000"_qs);
    EXPECT_EQ(campo(u"12/26"_qs, 17), u"000000000408333"_qs);
    // Base do FGTS (12.600,00) acima da do INSS do saldo (3.500,00): a do INSS.
    EXPECT_EQ(campo(u"12/26"_qs, 16), u"000000000350000"_qs);
    d.funcionarios.front().fech.back().bcInss = reais("20000");
    EXPECT_EQ(campo(u"12/26"_qs, 16), u"000000001260000"_qs);
    // Dispensada em novembro, no mês em que a 1ª parcela foi paga: a 1ª parcela e o
    // resto do 13º da rescisão, o 13º inteiro uma vez (não 3.500,00 + 6.416,67).
    f.demissao = QDate(2026, 11, 20);
    f.fech = {{u"11/26"_qs, reais("3000"), reais("3000"), {}, {}, reais("3500"), reais("6416,67")}};
    EXPECT_EQ(campo(u"11/26"_qs, 17), u"000000000641667"_qs);
}

TEST(RegistrosSefipTest, SalarioTrezeSemSociosNemMovimento)
{
    DadosEmpresaSefip d = empresa(u"12/09"_qs);
    d.funcionarios.front().fech = {{u"06/09"_qs, {}, {}, {}, {}, reais("400"), {}},
                                   {u"12/09"_qs, reais("900"), reais("1000"), {}, {}, {}, reais("500")}};
    d.socios.push_back({u"Sócio"_qs, u"10012345678"_qs, {}, u"11"_qs, {}, {}, {}, QDate(2001, 1, 1)});
    d.proLabore.push_back({u"Sócio"_qs, u"12/09"_qs, reais("5000"), reais("550")});
    OpcoesSefip o = opcoes(u"12/09"_qs);
    o.salario13 = true;
    const RegistrosEmpresa r = montar(d, o);
    ASSERT_EQ(r.r30.size(), 1u);
    EXPECT_EQ(r.r30.front().campos.at(15), QString(15, u'0'));
    EXPECT_EQ(r.r30.front().campos.at(21), u"000000000090000"_qs);
    EXPECT_TRUE(r.r32.empty());
}

TEST(ArquivoSefipTest, EmpresaComFalhaFicaForaEAsOutrasSeguem)
{
    // Com o código 115 o salário-família pede o fechamento de cada funcionário.
    DadosEmpresaSefip semFech = empresa(u"03/09"_qs);
    semFech.empresa.codigo = QStringLiteral("0002");
    semFech.empresa.cgcMf = QStringLiteral("34028316000103");
    semFech.funcionarios.front().fech.clear();
    std::vector<EntradaEmpresaSefip> e = {{u"0002"_qs, u"B"_qs, semFech, {}},
                                          {u"0003"_qs, u"C"_qs, std::nullopt, u"Empresa não encontrada."_qs},
                                          {u"0001"_qs, u"A"_qs, empresa(u"03/09"_qs), {}}};
    const ResultadoSefip r = MontarArquivoSefip(contador(), e, opcoes(u"03/09"_qs));
    ASSERT_EQ(r.recusadas.size(), 2u);
    EXPECT_TRUE(r.recusadas.front().motivo.contains(u"não tem o fechamento da competência 03/09"_qs));
    EXPECT_EQ(r.empresasNoArquivo, 1);
    ASSERT_EQ(r.linhas.size(), 4);
    for (const QString &l : r.linhas)
        EXPECT_FALSE(l.contains(u"34028316000103"_qs));
    EXPECT_TRUE(MensagemEmpresasRecusadas(r).startsWith(u"Erro na exportação para Sefip. Imprima o resumo da folha"_qs));
}

TEST(ArquivoSefipTest, MovimentacaoCategoria14SoAntesDeMarcoDe2000)
{
    for (const auto &[competencia, linhas] : {std::pair{u"02/00"_qs, 5}, std::pair{u"03/00"_qs, 4}}) {
        DadosEmpresaSefip d = empresa(competencia);
        d.funcionarios.front().tipoFgts = QStringLiteral("14");
        d.funcionarios.front().demissao = PrimeiroDiaCompetencia(competencia).addDays(5);
        d.funcionarios.front().afastamentos.push_back({{}, {}, {}, {}, u"J"_qs, false});
        const ResultadoSefip r = MontarArquivoSefip(contador(), {{u"0001"_qs, u"A"_qs, d, {}}}, opcoes(competencia));
        EXPECT_EQ(r.linhas.size(), linhas) << competencia.toStdString();
    }
}

TEST(ArquivoSefipTest, MovimentacaoDoAfastamentoGravadoPelaLista)
{
    // A janela de afastamentos grava a linha da lista de códigos cortada em dez
    // caracteres; o registro 32 leva o código e a data que ele pede.
    struct Caso {
        const char *gravado, *codigo, *data;
    } casos[] = {
        {"P1 - Afast", "P1", "10032009"},
        {"Z5 - Outro", "Z5", "20032009"},
        {"X - Licenc", "X ", "10032009"},
        {"P1", "P1", "10032009"},
    };
    for (const Caso &c : casos) {
        DadosEmpresaSefip d = empresa(u"03/09"_qs);
        d.funcionarios.front().afastamentos.push_back(
            {QDate(2009, 3, 10), QDate(2009, 3, 20), {}, {}, QString::fromLatin1(c.gravado), true});
        const ResultadoSefip r = MontarArquivoSefip(contador(), {{u"0001"_qs, u"A"_qs, d, {}}}, opcoes(u"03/09"_qs));
        const auto r32 = std::find_if(r.linhas.begin(), r.linhas.end(), [](const QString &l) { return l.startsWith(u"32"_qs); });
        ASSERT_NE(r32, r.linhas.end()) << c.gravado;
        EXPECT_EQ(r32->mid(123, 10), QString::fromLatin1(c.codigo) + QString::fromLatin1(c.data)) << c.gravado;
    }
}

TEST(ArquivoSefipTest, ExameDePisRepetidoEEmpresaSemMovimento)
{
    DadosEmpresaSefip d = empresa(u"03/09"_qs);
    FuncionarioSefip outro = d.funcionarios.front();
    outro.codigo = QStringLiteral("0002");
    outro.nomeCompleto = QStringLiteral("Outra");
    d.funcionarios.push_back(outro);
    DadosEmpresaSefip vazia = empresa(u"03/09"_qs);
    vazia.empresa.cgcMf = QStringLiteral("34028316000103");
    vazia.empresa.razaoSocial = QStringLiteral("Vazia");
    vazia.funcionarios.clear();
    const ResultadoSefip r =
        MontarArquivoSefip(contador(), {{u"0001"_qs, u"A"_qs, d, {}}, {u"0002"_qs, u"B"_qs, vazia, {}}}, opcoes(u"03/09"_qs));
    EXPECT_EQ(r.pisDuplicado, u"PIS duplicado: Empresa Teste - Outra"_qs);
    EXPECT_EQ(r.semMovimento, u"34028316000103 Vazia\n"_qs);
    EXPECT_TRUE(MensagemSemMovimento(r).startsWith(u"Por não possuírem nenhuma movimentação"_qs));
}

TEST(ArquivoSefipTest, SemGpsDaDataCompensacaoZeradaESemContratanteEnderecoVazio)
{
    DadosEmpresaSefip d = empresa(u"03/09"_qs);
    d.gps.push_back({QDate(2009, 2, 28), reais("1"), reais("1"), reais("1"), reais("3"), reais("9"), reais("9"), reais("9"), reais("27")});
    TomadorSefip t;
    t.codigo = QStringLiteral("0009");
    t.cnpjCei = QStringLiteral("123");
    d.tomadores.push_back(t);
    d.contratantes.push_back({u"0001"_qs, u"Rua Errada"_qs, {}, {}, {}, {}, {}});
    OpcoesSefip o = opcoes(u"03/09"_qs, u"155"_qs);
    o.informacoesAdicionais = true;
    const RegistrosEmpresa r = montar(d, o);
    EXPECT_EQ(r.r12.front().campos.at(17), QString(15, u'0'));
    ASSERT_EQ(r.r20.size(), 1u);
    EXPECT_EQ(r.r20.front().campos.at(3), u"2"_qs);
    EXPECT_EQ(r.r20.front().campos.at(7), QString());
    EXPECT_EQ(r.avisos, std::vector<QString>{u"Cadastro do Tomador não encontrado. Pesquisa realizada pelo código."_qs});
}

// Os telefones como os escritórios os digitam vão ao 00 e ao 10 só com os algarismos
// de DDD e número; o que não os dá fica em branco e vai para os avisos.
TEST(ArquivoSefipTest, TelefonesPelosAlgarismos)
{
    const struct {
        QString digitado, gravado;
        bool avisa;
    } casos[] = {{u"011 3333-4444"_qs, u"1133334444"_qs, false},     {u"(16) 3625-1234"_qs, u"1636251234"_qs, false},
                 {u"1636251234"_qs, u"1636251234"_qs, false},         {u"(11) 98765-4321"_qs, u"11987654321"_qs, false},
                 {u"3625-1234"_qs, QString(), true},                  {QString(), QString(), true},
                 {u"0800 123 4567"_qs, QString(), true}};
    for (const auto &c : casos) {
        ContadorSefip k = contador();
        k.telefone = c.digitado;
        DadosEmpresaSefip d = empresa(u"03/09"_qs);
        d.empresa.telefone = c.digitado;
        const ResultadoSefip r = MontarArquivoSefip(k, {{u"0001"_qs, u"A"_qs, d, {}}}, opcoes(u"03/09"_qs));
        ASSERT_GE(r.linhas.size(), 2) << c.digitado.toStdString();
        EXPECT_EQ(r.linhas.at(0).mid(219, 12), c.gravado.leftJustified(12)) << c.digitado.toStdString();
        EXPECT_EQ(r.linhas.at(1).mid(193, 12), c.gravado.leftJustified(12)) << c.digitado.toStdString();
        EXPECT_EQ(r.avisos.size(), c.avisa ? 2 : 0) << c.digitado.toStdString();
    }
}

// O CNPJ do fornecedor: o das preferências; sem ele, o do escritório; nunca um em
// branco ou inválido.
TEST(ArquivoSefipTest, CnpjDoFornecedorNuncaEmBranco)
{
    const std::vector<EntradaEmpresaSefip> e = {{u"0001"_qs, u"A"_qs, empresa(u"03/09"_qs), {}}};
    OpcoesSefip o = opcoes(u"03/09"_qs);
    ResultadoSefip r = MontarArquivoSefip(contador(), e, o);
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.linhas.front().mid(326, 15), u"111222333000181"_qs);
    o.cnpjFornecedor = QStringLiteral("11.444.777/0001-61");
    r = MontarArquivoSefip(contador(), e, o);
    EXPECT_EQ(r.linhas.front().mid(326, 15), u"111444777000161"_qs);
    o.cnpjFornecedor = QStringLiteral("11444777000199");
    r = MontarArquivoSefip(contador(), e, o);
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_TRUE(r.erro.contains(u"11444777000199"_qs));
    ContadorSefip semCnpj = contador();
    semCnpj.cgcCei.clear();
    r = MontarArquivoSefip(semCnpj, e, opcoes(u"03/09"_qs));
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_TRUE(r.erro.contains(u"Preferências"_qs));
}

// O 00 em branco sem uma palavra: a exportação avisa do que falta no cadastro do
// responsável.
TEST(ArquivoSefipTest, AvisaDadosDoResponsavelQueFaltam)
{
    EXPECT_TRUE(AvisosResponsavelSefip(contador()).isEmpty());
    ContadorSefip k = contador();
    k.razaoSocial.clear();
    k.nomeContabilista = QStringLiteral("  ");
    OpcoesSefip o = opcoes(u"03/09"_qs);
    o.cnpjFornecedor = QStringLiteral("11444777000161");
    const ResultadoSefip r = MontarArquivoSefip(k, {{u"0001"_qs, u"A"_qs, empresa(u"03/09"_qs), {}}}, o);
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos.front().contains(u"Arquivo › Contabilista"_qs));
    EXPECT_TRUE(r.avisos.front().endsWith(u"Razão Social, Nome do Contabilista."_qs));
}

// A compensação sem período vai em branco, não "20" e quatro brancos.
TEST(RegistrosSefipTest, CompensacaoSemPeriodoEmBranco)
{
    DadosEmpresaSefip d = empresa(u"03/09"_qs);
    TomadorSefip t;
    t.codigo = QStringLiteral("0001");
    t.cnpjCei = QStringLiteral("11444777000161");
    t.exportarRegistro21 = QStringLiteral("S");
    d.tomadores.push_back(t);
    TomadorSefip comPeriodo = t;
    comPeriodo.codigo = QStringLiteral("0002");
    comPeriodo.cnpjCei = QStringLiteral("34028316000103");
    comPeriodo.compensacaoPerInic = QStringLiteral("01/09");
    comPeriodo.compensacaoPerFinl = QStringLiteral("02/09");
    d.tomadores.push_back(comPeriodo);
    const RegistrosEmpresa r = montar(d, opcoes(u"03/09"_qs, u"150"_qs));
    ASSERT_EQ(r.r21.size(), 2u);
    EXPECT_EQ(r.r21.at(0).linha().mid(68, 12), QString(12, u' '));
    EXPECT_EQ(r.r21.at(1).linha().mid(68, 12), u"200901200902"_qs);
}

} // namespace
} // namespace folha::sefip
