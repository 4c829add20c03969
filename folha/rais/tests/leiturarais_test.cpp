#include "folha/rais/leiturarais.h"

#include "folha/sefip/camposarquivo.h"
#include "folha/sefip/tests/cenariosefip.h"
#include "platform/db/table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace folha::rais {
namespace {

namespace cf = folha::campos;
using folha::testes::CriarArquivoFolha;
using folha::testes::GravarRegistro;
using V = std::vector<std::pair<QString, QVariant>>;

// A pequena empresa da SEFIP com o que a RAIS de 2024 acrescenta: o salário de cada
// mês no fechamento, horas extras nas folhas mensal e de férias, o aviso indenizado
// na rescisão, a verba do sindicato e o município.
class LeituraRaisTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        const QString p = m_pasta.path();
        const QString pe = QDir(p).filePath(QStringLiteral("0001"));
        sefip::testes::CriarCenarioSefip(m_sessao, p);
        for (const char *t : {"VERBAS.DB", "MUNIC.DB", "SALALTR.DB"})
            CriarArquivoFolha(p, t, QString::fromLatin1(t));
        CriarArquivoFolha(pe, "PAGA.DB", QStringLiteral("Paga0001.DB"));
        CriarArquivoFolha(pe, "PAGF.DB", QStringLiteral("PagF0001.DB"));
        CriarArquivoFolha(pe, "PAGR.DB", QStringLiteral("PagR0001.DB"));
        GravarRegistro(m_sessao, p, QStringLiteral("MUNIC.DB"),
                       V{{cf::CoMunicipio, u"3543402"_qs}, {cf::NoMunicipio, u"RIBEIRÃO PRETO"_qs}});
        GravarRegistro(m_sessao, p, QStringLiteral("VERBAS.DB"), V{{cf::Codigo_SemAcento, u"0020"_qs}, {cf::Reservatorio_07, true}});
        GravarRegistro(m_sessao, p, QStringLiteral("VERBAS.DB"), V{{cf::Codigo_SemAcento, u"0021"_qs}, {cf::Reservatorio_07, false}});
        GravarRegistro(m_sessao, p, QStringLiteral("SALALTR.DB"),
                       V{{cf::CodgEmpr, u"0001"_qs}, {cf::CodgFunc, u"0001"_qs}, {cf::Data, QDate(2024, 1, 1)},
                         {cf::SalarioBase, 2100.0}});
        const auto item = [&](const char *tabela, const QString &comp, const QString &func, const QString &verba,
                              const QString &rotina, const QString &ref, double valor) {
            GravarRegistro(m_sessao, pe, QString::fromLatin1(tabela),
                           V{{cf::Competencia_SemAcento, comp}, {cf::Codigo_do_funcionario_SemAcento, func},
                             {cf::Codigo_da_verba_SemAcento, verba}, {cf::Descricao_da_verba, QString(u"Verba "_qs + verba)},
                             {cf::Provento_Desconto, u"P"_qs}, {cf::Codigo_rotina_mensal, rotina},
                             {cf::Referencia, ref}, {cf::Valor, valor}});
        };
        item("Paga0001.DB", u"03/24"_qs, u"0001"_qs, u"0020"_qs, u"02"_qs, u"10,5"_qs, 150.0);
        item("PagF0001.DB", u"03/24"_qs, u"0001"_qs, u"0020"_qs, u"02"_qs, u"3,75"_qs, 50.0);
        item("Paga0001.DB", u"03/24"_qs, u"0001"_qs, u"0021"_qs, u"02"_qs, u"8"_qs, 80.0);
        item("Paga0001.DB", u"03/23"_qs, u"0001"_qs, u"0020"_qs, u"02"_qs, u"99"_qs, 80.0);
        item("PagR0001.DB", u"03/24"_qs, u"0003"_qs, u"0078"_qs, u"78"_qs, u"30"_qs, 1800.0);
        item("Paga0001.DB", u"02/24"_qs, u"0001"_qs, u"0500"_qs, u"50"_qs, {}, 120.0);
        item("PagR0001.DB", u"03/24"_qs, u"0001"_qs, u"0500"_qs, u"50"_qs, {}, 15.0);
    }

    QTemporaryDir m_pasta;
    platform::db::Session m_sessao;
};

TEST_F(LeituraRaisTest, ArquivoIgualAoDeReferencia)
{
    auto dados = LerDadosRais(m_sessao, m_pasta.path(), QStringLiteral("0001"), 2024);
    ASSERT_TRUE(dados.ok()) << dados.error().text().toStdString();
    auto municipio = CodigoMunicipio(m_sessao, m_pasta.path(), dados->empresa.municipio);
    ASSERT_TRUE(municipio.ok());
    EXPECT_EQ(*municipio, u"3543402"_qs);
    auto a = MontarArquivoRais(*dados, {2024, *municipio, QDate(2025, 2, 3)});
    ASSERT_TRUE(a.ok()) << a.error().text().toStdString();
    for (const QString &l : a->linhas)
        EXPECT_EQ(l.size(), 550);
    // O encerramento conta os registros que vieram antes.
    EXPECT_EQ(a->linhas.size(), 8);
    EXPECT_EQ(a->linhas.last().left(6), u"000008"_qs);
    EXPECT_EQ(a->linhas.last().mid(29, 6), u"000005"_qs);
    auto bytes = sefip::LinhasWindows1252(a->linhas);
    ASSERT_TRUE(bytes.ok());
    QFile ref(QStringLiteral(RAIS_DADOS_TESTE "/rais_2024.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    const QByteArray esperado = ref.readAll();
    if (esperado != *bytes) {
        QFile obtido(QStringLiteral("rais_2024.txt.obtido"));
        if (obtido.open(QIODevice::WriteOnly))
            obtido.write(*bytes);
    }
    EXPECT_EQ(esperado, *bytes) << "o obtido ficou em rais_2024.txt.obtido";
}

// A tabela de municípios guarda os nomes em maiúsculas e sem acentos; o cadastro,
// como foram digitados.
TEST_F(LeituraRaisTest, MunicipioAchadoSemDistinguirAcentosNemMaiusculas)
{
    GravarRegistro(m_sessao, m_pasta.path(), QStringLiteral("MUNIC.DB"),
                   V{{cf::CoMunicipio, u"3550308"_qs}, {cf::NoMunicipio, u"SAO PAULO"_qs}});
    GravarRegistro(m_sessao, m_pasta.path(), QStringLiteral("MUNIC.DB"),
                   V{{cf::CoMunicipio, u"3509502"_qs}, {cf::NoMunicipio, u"CAMPINAS"_qs}});
    const struct {
        QString nome, codigo;
    } casos[] = {{u"São Paulo"_qs, u"3550308"_qs},      {u"  são  paulo "_qs, u"3550308"_qs},
                 {u"Ribeirão Preto"_qs, u"3543402"_qs}, {u"RIBEIRAO PRETO"_qs, u"3543402"_qs},
                 {u"campinas"_qs, u"3509502"_qs},       {u"Santos"_qs, QString()},
                 {QString(), QString()}};
    for (const auto &c : casos) {
        auto codigo = CodigoMunicipio(m_sessao, m_pasta.path(), c.nome);
        ASSERT_TRUE(codigo.ok());
        EXPECT_EQ(*codigo, c.codigo) << c.nome.toStdString();
    }
}

// O salário declarado é o que vale no fim do ano-base, ou na demissão: o reajuste de
// janeiro seguinte, já gravado quando a RAIS é feita, fica fora.
TEST_F(LeituraRaisTest, SalarioContratualDoFimDoAnoOuDaDemissao)
{
    const auto salario = [&](const QString &func, const QDate &data, double valor) {
        GravarRegistro(m_sessao, m_pasta.path(), QStringLiteral("SALALTR.DB"),
                       V{{cf::CodgEmpr, u"0001"_qs}, {cf::CodgFunc, func}, {cf::Data, data}, {cf::SalarioBase, valor}});
    };
    salario(u"0001"_qs, QDate(2025, 1, 1), 2310.0);
    salario(u"0003"_qs, QDate(2024, 1, 1), 1800.0);
    salario(u"0003"_qs, QDate(2024, 3, 21), 1980.0);
    auto dados = LerDadosRais(m_sessao, m_pasta.path(), QStringLiteral("0001"), 2024);
    ASSERT_TRUE(dados.ok()) << dados.error().text().toStdString();
    std::map<QString, double> declarado;
    for (const EmpregadoRais &e : dados->empregados)
        declarado[e.codigo] = e.salarioContratual.toDouble();
    EXPECT_DOUBLE_EQ(declarado[u"0001"_qs], 2100.0);
    EXPECT_DOUBLE_EQ(declarado[u"0003"_qs], 1800.0);
}

TEST_F(LeituraRaisTest, SemFechamentoNadaEhLido)
{
    auto dados = LerDadosRais(m_sessao, m_pasta.path(), QStringLiteral("0002"), 2024);
    ASSERT_FALSE(dados.ok());
    EXPECT_EQ(dados.error().message, MensagemSemFechamentoRais());
    EXPECT_FALSE(LerDadosRais(m_sessao, m_pasta.path(), QStringLiteral("0'01"), 2024).ok());
}

TEST_F(LeituraRaisTest, ContribuicaoDoAnoSomaAsTresFolhas)
{
    const auto vlrSind = [&](const QString &func) {
        platform::db::Table t(&m_sessao);
        t.setDatabaseName(m_pasta.path());
        t.setTableName(QStringLiteral("FUNC.DB"));
        EXPECT_TRUE(t.open().ok());
        EXPECT_TRUE(*t.locate(cf::Codigo_do_funcionario, {func}));
        return t.field(cf::VlrSind).isNull() ? QStringLiteral("vazio") : QString::number(t.field(cf::VlrSind).asFloat());
    };
    ASSERT_TRUE(AcumularContribuicoes(m_sessao, m_pasta.path(), u"0001"_qs, 2024, {{{}, u"0500"_qs, {}, {}}}, false).ok());
    EXPECT_EQ(vlrSind(u"0001"_qs), u"135"_qs);
    EXPECT_EQ(vlrSind(u"0002"_qs), u"vazio"_qs);
    // Sem desconto no ano, o valor guardado fica; zerando antes, vai a zero.
    ASSERT_TRUE(AcumularContribuicoes(m_sessao, m_pasta.path(), u"0001"_qs, 2023, {{{}, u"0500"_qs, {}, {}}}, false).ok());
    EXPECT_EQ(vlrSind(u"0001"_qs), u"135"_qs);
    ASSERT_TRUE(AcumularContribuicoes(m_sessao, m_pasta.path(), u"0001"_qs, 2023, {{{}, u"0500"_qs, {}, {}}}, true).ok());
    EXPECT_EQ(vlrSind(u"0001"_qs), u"0"_qs);
}

TEST_F(LeituraRaisTest, VerbasDaFolhaMensalDoAno)
{
    auto v = VerbasUsadasNoAno(m_sessao, m_pasta.path(), u"0001"_qs, 2024);
    ASSERT_TRUE(v.ok());
    ASSERT_EQ(v->size(), 3u);
    EXPECT_EQ(v->front(), std::make_pair(u"0020"_qs, u"Verba 0020"_qs));
    EXPECT_TRUE(VerbasUsadasNoAno(m_sessao, m_pasta.path(), u"0001"_qs, 2022)->empty());
}

} // namespace
} // namespace folha::rais
