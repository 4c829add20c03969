// Os formulários de empregados pelo texto das páginas: o CNPJ com máscara e o CEI,
// a linha do bairro sem complemento, as duas vias do pedido de saldo, os rótulos dos
// dias da folha de ponto (fevereiro, meses de 30 dias), a idade pelo calendário no
// quadro de horários e a ficha de registro só dos empregados em atividade.
#include "folha/formularios/formulariosfolha.h"

#include "common/tabelas/camposfolha.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

using namespace folha::formularios;
namespace cf = folha::campos;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

Registro empresaModelo(const char *tipoInscricao = "1", const char *complemento = "")
{
    Registro e;
    e.valores = {{cf::Razao_Social, QStringLiteral("PADARIA MODELO LTDA")},
                 {cf::CGC_MF, QStringLiteral("12345678000195")},
                 {cf::CEI_INSS, QStringLiteral("501234567890")},
                 {cf::TipodeInscricaoResp, QString::fromLatin1(tipoInscricao)},
                 {cf::Endereco, QStringLiteral("RUA DAS FLORES")},
                 {cf::Numero, QStringLiteral("100")},
                 {cf::Complemento, QString::fromLatin1(complemento)},
                 {cf::Bairro, QStringLiteral("CENTRO")},
                 {cf::Municipio, QStringLiteral("SANTOS")},
                 {cf::UF, QStringLiteral("SP")},
                 {cf::Cep, QStringLiteral("11010000")}};
    return e;
}

Registro funcionario(const char *codigo, const char *nome, QDate nascimento = {}, const char *situacao = "01")
{
    Registro f;
    f.valores = {{cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                 {cf::Nome, QString::fromLatin1(nome)},
                 {cf::Situacao, QString::fromLatin1(situacao)},
                 {cf::PIS_PASEP, QStringLiteral("12028470655")},
                 {cf::Carteira_Profissional, QStringLiteral("1234567")},
                 {cf::Serie_da_CTPS, QStringLiteral("00012")},
                 {cf::UF_da_CTPS, QStringLiteral("SP")},
                 {cf::Data_de_admissao, QStringLiteral("10/07/2010")},
                 {cf::Cargo, QStringLiteral("PADEIRO")},
                 {cf::Tipo_Salario, QStringLiteral("2")},
                 {cf::Sexo_Masculino, QStringLiteral("True")}};
    f.nascimento = nascimento;
    return f;
}

QStringList linhasDe(const platform::report::Document &d)
{
    QStringList r;
    for (const auto &p : d.pages)
        r << platform::report::pageTextLines(p) << QStringLiteral("----");
    return r;
}

const QDateTime agora(QDate(2026, 12, 14), QTime(10, 0));
const QDate hoje(2026, 12, 14);

struct CasoIdentificacao {
    const char *tipo, *cgc;
    const char *pedido, *quadro, *ficha;
};

class IdentificacaoTest : public ::testing::TestWithParam<CasoIdentificacao> {};

TEST_P(IdentificacaoTest, MascaraDoCNPJOuCEI)
{
    const auto c = GetParam();
    Registro e = empresaModelo(c.tipo);
    e.valores[cf::CGC_MF] = QString::fromLatin1(c.cgc);
    EXPECT_EQ(IdentificacaoPedido(e), QString::fromLatin1(c.pedido));
    EXPECT_EQ(IdentificacaoQuadro(e), QString::fromLatin1(c.quadro));
    EXPECT_EQ(IdentificacaoFicha(e), QString::fromLatin1(c.ficha));
}

INSTANTIATE_TEST_SUITE_P(
    Empresas, IdentificacaoTest,
    ::testing::Values(CasoIdentificacao{"1", "12345678000195", "12.345.678/0001-95", "12.345.678/0001-95",
                                        "CNPJ: 12345678000195"},
                      CasoIdentificacao{"2", "12345678000195", "CEI: 501234567890", "12.345.678/0001-95",
                                        "CEI: 501234567890"},
                      CasoIdentificacao{"2", "", "CEI: 501234567890", "501234567890", "CEI: 501234567890"},
                      CasoIdentificacao{"3", "123", "123", "123", ""}));

TEST(PedidoSaldoFgtsTest, DuasViasComOsDadosDaEmpresaEDoEmpregado)
{
    const auto doc = PedidoSaldoFgts(empresaModelo("1"), funcionario("0001", "MARIA SOUZA"), agora);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = linhasDe(doc).join(u'\n');
    EXPECT_EQ(texto.count(QStringLiteral("PEDIDO DE SALDO DE FGTS")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("12.345.678/0001-95")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("RUA DAS FLORES, 100")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("SANTOS/SP   Cep:11010000")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("1234567-00012/SP")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("10/07/2010")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("Carimbo CIEF 047/74")), 2);
    // Sem complemento, o bairro fica só; com ele, o complemento vem antes.
    const QStringList linhas = linhasDe(doc);
    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const QString &l) { return l.trimmed() == QStringLiteral("CENTRO"); }))
        << texto.toStdString();
    const QString comComplemento =
        linhasDe(PedidoSaldoFgts(empresaModelo("1", "SALA 2"), funcionario("0001", "MARIA SOUZA"), agora)).join(u'\n');
    EXPECT_EQ(comComplemento.count(QStringLiteral("SALA 2 - CENTRO")), 2);
    // Inscrição CEI.
    const QString cei =
        linhasDe(PedidoSaldoFgts(empresaModelo("2"), funcionario("0001", "MARIA SOUZA"), agora)).join(u'\n');
    EXPECT_EQ(cei.count(QStringLiteral("CEI: 501234567890")), 2);
    EXPECT_FALSE(cei.contains(QStringLiteral("12.345.678/0001-95")));
}

struct CasoDias {
    const char *competencia;
    int diasComRotulo;
    const char *primeiro, *ultimo;
};

class RotulosDiasTest : public ::testing::TestWithParam<CasoDias> {};

TEST_P(RotulosDiasTest, DiasDepoisDoFimDoMesEmBranco)
{
    const auto c = GetParam();
    const QStringList dias = RotulosDias(QString::fromLatin1(c.competencia));
    ASSERT_EQ(dias.size(), 31);
    EXPECT_EQ(dias.first(), QString::fromLatin1(c.primeiro));
    EXPECT_EQ(dias.at(c.diasComRotulo - 1), QString::fromLatin1(c.ultimo));
    for (int i = c.diasComRotulo; i < 31; ++i)
        EXPECT_TRUE(dias.at(i).isEmpty()) << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Meses, RotulosDiasTest,
                         ::testing::Values(CasoDias{"11/10", 30, "01/11", "30/11"}, CasoDias{"02/10", 28, "01/02", "28/02"},
                                           CasoDias{"02/12", 29, "01/02", "29/02"}, CasoDias{"12/10", 31, "01/12", "31/12"}));

TEST(FolhaIndividualPontoTest, UmaPaginaPorEmpregadoComOsDiasDoMes)
{
    const auto doc = FolhaIndividualPonto(empresaModelo("1"),
                                          {funcionario("0001", "MARIA SOUZA"), funcionario("0002", "JOAO LIMA")},
                                          QStringLiteral("02/10"), agora);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString pagina = platform::report::pageTextLines(doc.pages[0]).join(u'\n');
    EXPECT_TRUE(pagina.contains(QStringLiteral("FOLHA INDIVIDUAL DE PONTO")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("CNPJ/CEI: 12.345.678/0001-95")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Comp.: 2010")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("MARIA SOUZA")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("28/02")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("29/02")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("30/02")));
    EXPECT_TRUE(platform::report::pageTextLines(doc.pages[1]).join(u'\n').contains(QStringLiteral("JOAO LIMA")));
}

TEST(QuadroHorariosTest, IdadePeloCalendario)
{
    // Hoje 14/12/2026: nascido em 14/12/2008 fez 18 anos; em 16/12/2008 ainda tem 17,
    // embora 6.573 dias divididos por 365 passem de 18.
    const std::vector<Registro> funcs = {funcionario("0001", "ADULTO HOJE", QDate(2008, 12, 14)),
                                         funcionario("0002", "MENOR QUASE", QDate(2008, 12, 16)),
                                         funcionario("0003", "SEM NASCIMENTO"),
                                         funcionario("0004", "ADULTO ANTIGO", QDate(1970, 1, 1))};
    const QString adultos = linhasDe(QuadroHorarios(empresaModelo(), funcs, QStringLiteral("11/26"), false, hoje, agora))
                                .join(u'\n');
    const QString menores = linhasDe(QuadroHorarios(empresaModelo(), funcs, QStringLiteral("11/26"), true, hoje, agora))
                                .join(u'\n');
    EXPECT_TRUE(adultos.contains(QStringLiteral("ADULTO HOJE")));
    EXPECT_FALSE(adultos.contains(QStringLiteral("MENOR QUASE")));
    EXPECT_TRUE(adultos.contains(QStringLiteral("SEM NASCIMENTO")));
    EXPECT_TRUE(adultos.contains(QStringLiteral("ADULTO ANTIGO")));
    EXPECT_FALSE(menores.contains(QStringLiteral("ADULTO HOJE")));
    EXPECT_TRUE(menores.contains(QStringLiteral("MENOR QUASE")));
    EXPECT_TRUE(menores.contains(QStringLiteral("SEM NASCIMENTO")));
    EXPECT_TRUE(adultos.contains(QStringLiteral("Quadro de Horários")));
    EXPECT_TRUE(menores.contains(QStringLiteral("Quadro de Horários de Menores de Idade")));
    EXPECT_TRUE(adultos.contains(QStringLiteral("SANTOS/SP, 01/11/2026")));
    EXPECT_TRUE(adultos.contains(QStringLiteral("CNPJ/CEI: 12.345.678/0001-95")));
}

struct CasoIdade {
    QDate nascimento, hoje;
    int anos;
};

class IdadeTest : public ::testing::TestWithParam<CasoIdade> {};

TEST_P(IdadeTest, AnosCompletos)
{
    EXPECT_EQ(IdadeEmAnos(GetParam().nascimento, GetParam().hoje), GetParam().anos);
}

INSTANTIATE_TEST_SUITE_P(Datas, IdadeTest,
                         ::testing::Values(CasoIdade{QDate(2008, 12, 14), QDate(2026, 12, 14), 18},
                                           CasoIdade{QDate(2008, 12, 15), QDate(2026, 12, 14), 17},
                                           CasoIdade{QDate(2008, 2, 29), QDate(2026, 2, 28), 17},
                                           CasoIdade{QDate(2008, 2, 29), QDate(2026, 3, 1), 18}));

TEST(FichasRegistroTest, SoEmpregadosEmAtividade)
{
    const std::vector<Registro> funcs = {funcionario("0001", "MARIA SOUZA"),
                                         funcionario("0002", "JOAO DEMITIDO", {}, "02"),
                                         funcionario("0003", "PEDRO LIMA")};
    const auto doc = FichasRegistro(empresaModelo("1"), funcs, agora);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString texto = linhasDe(doc).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Ficha de Registro de Empregado")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MARIA SOUZA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PEDRO LIMA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("JOAO DEMITIDO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ: 12345678000195")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Sexo: M")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Forma Remuneração: 2- Horista")));
    // O demitido escolhido sozinho dá uma página sem ficha.
    const auto sozinho = FichasRegistro(empresaModelo("1"), {funcs[1]}, agora);
    ASSERT_EQ(sozinho.pageCount(), 1);
    const QString vazio = linhasDe(sozinho).join(u'\n');
    EXPECT_FALSE(vazio.contains(QStringLiteral("JOAO DEMITIDO")));
    EXPECT_FALSE(vazio.contains(QStringLiteral("Ficha de Registro de Empregado")));
}

TEST(FichasRegistroTest, NumeroDaFichaESalario)
{
    // O número impresso é o código da ficha quando o empregado tem um; o salário sai
    // com milhar e centavos.
    Registro comFicha = funcionario("0001", "MARIA SOUZA");
    comFicha.valores.insert(cf::CodgFichaFunc, QStringLiteral("F077"));
    comFicha.valores.insert(cf::Salario_Contratual, QStringLiteral("2500,5"));
    const Registro semFicha = funcionario("0003", "PEDRO LIMA");
    const auto doc = FichasRegistro(empresaModelo("1"), {comFicha, semFicha}, agora);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString primeira = platform::report::pageTextLines(doc.pages[0]).join(u'\n');
    const QString segunda = platform::report::pageTextLines(doc.pages[1]).join(u'\n');
    EXPECT_TRUE(primeira.contains(QStringLiteral("Nr. F077")));
    EXPECT_FALSE(primeira.contains(QStringLiteral("Nr. 0001")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Salário Contratual: 2.500,50")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Nr. 0003")));
}

struct CasoForma {
    const char *tipo, *texto;
};

class FormaRemuneracaoTest : public ::testing::TestWithParam<CasoForma> {};

TEST_P(FormaRemuneracaoTest, PeloTipoDeSalario)
{
    EXPECT_EQ(FormaRemuneracao(QString::fromLatin1(GetParam().tipo)), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(Tipos, FormaRemuneracaoTest,
                         ::testing::Values(CasoForma{"1", "Forma Remuneração: 1- Mensal"},
                                           CasoForma{"5", "Forma Remuneração: 5- Diário"},
                                           CasoForma{"6", "Forma Remuneração:"}, CasoForma{"", "Forma Remuneração:"}));

} // namespace
