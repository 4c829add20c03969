// O 13º salário que a RAIS declara, do que as folhas pagaram até o arquivo: as verbas
// de cada folha (com os códigos do cadastro padrão) passam pelo fechamento do mês, o
// fechamento é gravado, e a RAIS lê o fechamento e as verbas. Cada empregado tem de
// sair com o 13º que recebeu no ano, uma vez só: o adiantamento no campo do
// adiantamento, o resto na parcela final; o demitido no ano, tudo na parcela final,
// no mês da demissão.
#include "folha/fechamento/fechamentomes.h"
#include "folha/rais/leiturarais.h"
#include "folha/sefip/tests/cenariosefip.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::rais {
namespace {

namespace cf = folha::campos;
namespace fe = folha::fechamento;
using folha::testes::CriarArquivoFolha;
using folha::testes::GravarRegistro;
using V = std::vector<std::pair<QString, QVariant>>;

// As verbas do cadastro padrão que estas folhas usam (rotina, provento ou desconto,
// base da RAIS).
const fe::CatalogoVerbas &catalogo()
{
    static const fe::CatalogoVerbas c = {
        {u"0001"_qs, {u"00"_qs, u"P"_qs, true}},   // salário; "13º SALÁRIO" na 2ª parcela
        {u"0151"_qs, {u"19"_qs, u"P"_qs, true}},   // 1/3 férias
        {u"4810"_qs, {u"70"_qs, u"P"_qs, false}},  // 13º salário rescisão
        {u"4819"_qs, {u"75"_qs, u"P"_qs, true}},   // saldo de salário
        {u"4821"_qs, {u"78"_qs, u"P"_qs, false}},  // aviso prévio indenizado
        {u"5001"_qs, {u"35"_qs, u"P"_qs, false}},  // 1ª parcela 13º salário
        {u"5003"_qs, {u"35"_qs, u"D"_qs, false}},  // 1ª parc. 13º salário (desconto)
        {u"8000"_qs, {u"11"_qs, u"D"_qs, false}},  // INSS
        {u"8001"_qs, {u"14"_qs, u"P"_qs, false}},  // FGTS
        {u"8004"_qs, {u"84"_qs, u"D"_qs, false}},  // INSS s/ 13º salário
        {u"9997"_qs, {u"90"_qs, u"P"_qs, false}},  // total proventos
        {u"9998"_qs, {u"91"_qs, u"D"_qs, false}},  // total descontos
        {u"9999"_qs, {u"93"_qs, u"P"_qs, false}},  // líquido
    };
    return c;
}

// Uma verba de uma folha: o código do cadastro e o valor.
struct Verba {
    const char16_t *codigo;
    double valor;
};

class DecimoTerceiroRaisTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        const QString p = m_pasta.path();
        sefip::testes::CriarCenarioSefip(m_sessao, p);
        for (const char *t : {"VERBAS.DB", "MUNIC.DB", "SALALTR.DB"})
            CriarArquivoFolha(p, t, QString::fromLatin1(t));
        CriarArquivoFolha(empresa(), "PAGA.DB", QStringLiteral("Paga0001.DB"));
        CriarArquivoFolha(empresa(), "PAGF.DB", QStringLiteral("PagF0001.DB"));
        CriarArquivoFolha(empresa(), "PAGR.DB", QStringLiteral("PagR0001.DB"));
    }

    QString empresa() const { return QDir(m_pasta.path()).filePath(QStringLiteral("0001")); }

    void funcionario(const QString &codigo, const QString &nome, const QDate &admissao, const QDate &demissao = {})
    {
        m_nomes[codigo] = nome;
        GravarRegistro(m_sessao, m_pasta.path(), QStringLiteral("FUNC.DB"),
                       V{{cf::Codigo_da_empresa, u"0001"_qs}, {cf::Codigo_do_funcionario, codigo}, {cf::Nome, nome},
                         {cf::Data_de_admissao, admissao}, {cf::Data_de_demissao, demissao},
                         {cf::Causa_Dem_RAIS, demissao.isValid() ? u"11"_qs : QString()}, {cf::Situacao, u"01"_qs}});
    }

    // As verbas de uma folha do funcionário: para o fechamento e, as de férias e de
    // rescisão, gravadas na tabela da folha, que a RAIS também lê.
    std::vector<fe::ItemFechamento> folha(const char *tabela, const QString &competencia, const QString &func,
                                          std::initializer_list<Verba> verbas)
    {
        std::vector<fe::ItemFechamento> itens;
        for (const Verba &v : verbas) {
            const QString codigo = QString::fromUtf16(v.codigo);
            const fe::VerbaFechamento &c = catalogo().at(codigo);
            itens.push_back({codigo, QString(), Moeda::fromDoubleHalfEven(v.valor), Moeda()});
            if (tabela)
                GravarRegistro(m_sessao, empresa(), QString::fromLatin1(tabela),
                               V{{cf::Competencia_SemAcento, competencia}, {cf::Codigo_do_funcionario_SemAcento, func},
                                 {cf::Codigo_da_verba_SemAcento, codigo}, {cf::Provento_Desconto, c.provDesc},
                                 {cf::Codigo_rotina_mensal, c.rotina}, {cf::Valor, v.valor}});
        }
        return itens;
    }

    // O fechamento de uma competência, com as linhas montadas pelo fechamento do mês.
    void fechar(const QString &competencia, std::map<QString, fe::MovimentoFuncionario> movimento)
    {
        std::vector<fe::LinhaFech> linhas;
        for (const auto &[func, mov] : movimento)
            linhas.push_back(fe::MontarLinhaFech(competencia, func, mov, catalogo()));
        ASSERT_TRUE(fe::GravarFechamento(m_sessao, {m_pasta.path(), u"0001"_qs}, competencia, linhas).ok());
    }

    // O registro 2 do funcionário na RAIS de 2026.
    QString registro(const QString &codigo)
    {
        auto dados = LerDadosRais(m_sessao, m_pasta.path(), u"0001"_qs, 2026);
        EXPECT_TRUE(dados.ok()) << dados.error().text().toStdString();
        if (!dados)
            return {};
        auto a = MontarArquivoRais(*dados, {2026, u"3543402"_qs, QDate(2027, 2, 3)});
        EXPECT_TRUE(a.ok()) << a.error().text().toStdString();
        if (!a)
            return {};
        for (const QString &l : a->linhas)
            if (l.mid(22, 1) == u"2" && l.mid(34, 52).trimmed() == m_nomes.value(codigo))
                return l;
        ADD_FAILURE() << "sem o registro de " << codigo.toStdString();
        return {};
    }

    QTemporaryDir m_pasta;
    platform::db::Session m_sessao;
    QMap<QString, QString> m_nomes;
};

struct Declarado {
    const char *parcela1, *mes1, *parcela2, *mes2;
};

void conferir(const QString &registro, const Declarado &d, const char *quem)
{
    EXPECT_EQ(registro.mid(269, 9), QString::fromLatin1(d.parcela1)) << quem;  // 13º adiantamento
    EXPECT_EQ(registro.mid(278, 2), QString::fromLatin1(d.mes1)) << quem;
    EXPECT_EQ(registro.mid(280, 9), QString::fromLatin1(d.parcela2)) << quem;  // 13º parcela final
    EXPECT_EQ(registro.mid(289, 2), QString::fromLatin1(d.mes2)) << quem;
}

TEST_F(DecimoTerceiroRaisTest, CadaEmpregadoComO13QueRecebeuUmaVezSo)
{
    // Ana: 3.000,00 de salário o ano todo; a 1ª parcela em novembro (3.000,00 / 24 x 12 =
    // 1.500,00) e a 2ª em dezembro (12/12 = 3.000,00 menos os 1.500,00 adiantados; o
    // INSS de 3.000,00 pela tabela de 2026 é 248,60 e não muda o 13º pago).
    funcionario(u"0011"_qs, u"ANA PARCELAS"_qs, QDate(2020, 2, 10));
    // Bruno: 7.000,00; a 1ª parcela de 3.500,00 em novembro e a dispensa em 15/12 com o
    // aviso indenizado de 51 dias (sete anos completos), projetado até 04/02/2027: 13º
    // de 13/12 (7.000,00 / 12 x 13 = 7.583,33), com os 3.500,00 adiantados
    // descontados. Recebeu no ano 3.500,00 + 4.083,33 = 7.583,33.
    funcionario(u"0012"_qs, u"BRUNO DEMITIDO EM DEZEMBRO"_qs, QDate(2019, 3, 1), QDate(2026, 12, 15));
    // Carla: 2.400,00; férias em março com o adiantamento do 13º (1.200,00) e a dispensa
    // em 16/06 com o aviso trabalhado: 13º de 6/12 (junho com 16 dias) = 1.200,00, e o
    // adiantamento descontado. Recebeu no ano 1.200,00.
    funcionario(u"0013"_qs, u"CARLA DEMITIDA EM JUNHO"_qs, QDate(2025, 8, 1), QDate(2026, 6, 16));
    // Davi: 2.000,00; férias em julho com o adiantamento do 13º (1.000,00) e a 2ª parcela
    // em dezembro: 12/12 = 2.000,00 menos os 1.000,00 adiantados. Recebeu 2.000,00.
    funcionario(u"0014"_qs, u"DAVI FERIAS COM ADIANTAMENTO"_qs, QDate(2018, 5, 2));

    fe::MovimentoFuncionario carlaMarco, carlaJunho, daviJulho, ana11, bruno11, ana12, bruno12, davi12;
    carlaMarco.ferias = folha("PagF0001.DB", u"03/26"_qs, u"0013"_qs, {{u"0001", 2400}, {u"0151", 800}, {u"5001", 1200}});
    carlaJunho.rescisao = folha("PagR0001.DB", u"06/26"_qs, u"0013"_qs,
                                {{u"4819", 1280}, {u"4810", 1200}, {u"5003", 1200}, {u"8001", 102.40}});
    daviJulho.ferias = folha("PagF0001.DB", u"07/26"_qs, u"0014"_qs, {{u"0001", 2000}, {u"0151", 666.67}, {u"5001", 1000}});
    ana11.primeiraParcela = folha(nullptr, u"11/26"_qs, u"0011"_qs, {{u"5001", 1500}, {u"8001", 120}, {u"9997", 1500}, {u"9999", 1500}});
    bruno11.primeiraParcela = folha(nullptr, u"11/26"_qs, u"0012"_qs, {{u"5001", 3500}, {u"8001", 280}, {u"9997", 3500}, {u"9999", 3500}});
    ana12.segundaParcela = folha(nullptr, u"12/26"_qs, u"0011"_qs,
                                 {{u"0001", 3000}, {u"5003", 1500}, {u"8000", 248.60}, {u"8001", 120},
                                  {u"9997", 3000}, {u"9998", 1748.60}, {u"9999", 1251.40}});
    davi12.segundaParcela = folha(nullptr, u"12/26"_qs, u"0014"_qs,
                                  {{u"0001", 2000}, {u"5003", 1000}, {u"8001", 80}, {u"9997", 2000}, {u"9998", 1000}, {u"9999", 1000}});
    bruno12.rescisao = folha("PagR0001.DB", u"12/26"_qs, u"0012"_qs,
                             {{u"4819", 3500}, {u"4821", 11900}, {u"4810", 7583.33}, {u"5003", 3500}});
    fechar(u"03/26"_qs, {{u"0013"_qs, carlaMarco}});
    fechar(u"06/26"_qs, {{u"0013"_qs, carlaJunho}});
    fechar(u"07/26"_qs, {{u"0014"_qs, daviJulho}});
    fechar(u"11/26"_qs, {{u"0011"_qs, ana11}, {u"0012"_qs, bruno11}});
    fechar(u"12/26"_qs, {{u"0011"_qs, ana12}, {u"0012"_qs, bruno12}, {u"0014"_qs, davi12}});

    conferir(registro(u"0011"_qs), {"000150000", "11", "000150000", "12"}, "Ana");
    conferir(registro(u"0012"_qs), {"000000000", "00", "000758333", "12"}, "Bruno");
    conferir(registro(u"0013"_qs), {"000000000", "00", "000120000", "06"}, "Carla");
    conferir(registro(u"0014"_qs), {"000100000", "07", "000100000", "12"}, "Davi");
    // O 13º fica fora da remuneração do mês: dezembro de Bruno é o saldo de salário.
    EXPECT_EQ(registro(u"0012"_qs).mid(161 + 11 * 9, 9), u"000350000"_qs);
}

} // namespace
} // namespace folha::rais
