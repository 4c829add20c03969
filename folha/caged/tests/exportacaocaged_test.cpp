#include "folha/caged/exportacaocaged.h"

#include "folha/grrf/tests/cenariogrrf.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::caged {
namespace {

using namespace folha::grrf::testes;

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportacaoCagedTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CriarCenarioGrrf(m_sessao, m_dir.path());
    }
    ParametrosCaged parametros(const QString &competencia = u"03/24"_qs) const
    {
        ParametrosCaged p;
        p.pastaDados = m_dir.path();
        p.empresa = u"0001"_qs;
        p.competencia = competencia;
        p.autorizacao = u"1234567"_qs;
        return p;
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
};

TEST_F(ExportacaoCagedTest, ArquivoDaPequenaEmpresaIgualAoEsperado)
{
    const auto r = ExportarCaged(m_sessao, parametros());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_FALSE(r->semMovimento);
    EXPECT_EQ(r->movimentacoes, 2);
    const QString caminho = m_dir.filePath(NomeArquivoCaged(u"03/24"_qs));
    ASSERT_TRUE(GravarArquivoCaged(m_sessao, m_dir.path(), caminho).ok());
    const QByteArray obtido = lerArquivo(caminho);
    for (const QByteArray &linha : obtido.split('\n'))
        if (!linha.isEmpty())
            EXPECT_EQ(linha.size(), 151) << linha.toStdString();
    EXPECT_EQ(obtido, lerArquivo(QStringLiteral(CAGED_DADOS_TESTE "/CAGED.M03")));
}

// O telefone do escritório como foi digitado: DDD (quatro posições, brancos na frente) e
// número saem dos algarismos; o que não dá DDD e oito algarismos fica em branco e é
// avisado.
TEST_F(ExportacaoCagedTest, TelefoneDoAutorizadoPelosAlgarismos)
{
    const struct {
        QString digitado, campos;
        bool avisa;
    } casos[] = {{u"011 3333-4444"_qs, u"  1133334444"_qs, false},
                 {u"1636251234"_qs, u"  1636251234"_qs, false},
                 {u"(16) 3625-1234"_qs, u"  1636251234"_qs, false},
                 {u"3625-1234"_qs, QString(12, u' '), true},
                 {u"(11) 98765-4321"_qs, QString(12, u' '), true}};
    for (const auto &c : casos) {
        platform::db::Table k(&m_sessao);
        k.setDatabaseName(m_dir.path());
        k.setTableName(u"CONTADOR.DB"_qs);
        ASSERT_TRUE(k.open().ok());
        ASSERT_TRUE(k.first().ok());
        ASSERT_TRUE(k.edit().ok());
        k.field(cf::Telefone).setAsString(c.digitado);
        ASSERT_TRUE(k.post().ok());
        k.close();
        const auto r = ExportarCaged(m_sessao, parametros());
        ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
        const auto linhas = LinhasCaged(m_sessao, m_dir.path());
        ASSERT_TRUE(linhas.ok());
        EXPECT_EQ(linhas->front().mid(121, 12), c.campos) << c.digitado.toStdString();
        EXPECT_EQ(r->avisos.size(), c.avisa ? 1 : 0) << c.digitado.toStdString();
    }
}

TEST_F(ExportacaoCagedTest, CompetenciaNomeEPrimeiroDia)
{
    EXPECT_EQ(CompetenciaCaged(u"03/10"_qs), u"032010"_qs);
    EXPECT_EQ(CompetenciaCaged(u"03/51"_qs), u"031951"_qs);
    EXPECT_EQ(NomeArquivoCaged(u"03/10"_qs), u"CAGED.M03"_qs);
    EXPECT_EQ(PrimeiroDiaCompetencia(u"03/24"_qs), QDate(2024, 3, 1));
    EXPECT_EQ(PrimeiroDiaCompetencia(u"03/51"_qs), QDate(1951, 3, 1));
}

TEST_F(ExportacaoCagedTest, MesSemMovimentoNaoMontaEmpresaECompetenciaInvalidaERecusada)
{
    const auto r = ExportarCaged(m_sessao, parametros(u"05/24"_qs));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->semMovimento);
    EXPECT_EQ(LinhasCaged(m_sessao, m_dir.path())->size(), 1);
    EXPECT_FALSE(ExportarCaged(m_sessao, parametros(u"03/2'"_qs)).ok());
    EXPECT_FALSE(ExportarCaged(m_sessao, parametros(u"13/24"_qs)).ok());
}

// No acerto só vão os marcados para a competência, como registro X com o tipo do
// acerto e a competência por extenso.
TEST_F(ExportacaoCagedTest, AcertoLevaSoOsMarcados)
{
    platform::db::Table func(&m_sessao);
    func.setDatabaseName(m_dir.path());
    func.setTableName(u"FUNC.DB"_qs);
    ASSERT_TRUE(func.open().ok());
    ASSERT_TRUE(*func.locate(cf::Codigo_do_funcionario, {u"0001"_qs}));
    ASSERT_TRUE(func.edit().ok());
    func.field(cf::MesRefAcertoCaged).setAsString(u"03/24"_qs);
    func.field(cf::TipoAcertoCaged).setAsString(u"1"_qs);
    ASSERT_TRUE(func.post().ok());
    ParametrosCaged p = parametros();
    p.tipoTransmissao = u"Acerto"_qs;
    const auto r = ExportarCaged(m_sessao, p);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->movimentacoes, 1);
    const QString x = LinhasCaged(m_sessao, m_dir.path())->at(2);
    EXPECT_EQ(x.left(1), u"X"_qs);
    EXPECT_EQ(x.mid(121, 7), u"1032024"_qs);
}

// A remuneração vai em centavos nas oito posições 48 a 55: até 999.999,99 cabe; um
// salário de um milhão ou mais não é cortado a um valor dez vezes menor, fica em
// branco com um aviso que diz de quem é.
TEST_F(ExportacaoCagedTest, RemuneracaoQueNaoCabeFicaEmBrancoComAviso)
{
    const struct {
        double salario;
        QString campo;
        bool avisa;
    } casos[] = {{1234.56, u"00123456"_qs, false},
                 {999999.99, u"99999999"_qs, false},
                 {1000000.00, QString(8, u' '), true},
                 {2500000.00, QString(8, u' '), true}};
    for (const auto &c : casos) {
        platform::db::Table func(&m_sessao);
        func.setDatabaseName(m_dir.path());
        func.setTableName(u"FUNC.DB"_qs);
        ASSERT_TRUE(func.open().ok());
        ASSERT_TRUE(*func.locate(cf::Codigo_do_funcionario, {u"0003"_qs}));
        ASSERT_TRUE(func.edit().ok());
        func.field(cf::Salario_Base).setValue(c.salario);
        ASSERT_TRUE(func.post().ok());
        func.close();
        const auto r = ExportarCaged(m_sessao, parametros());
        ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
        const auto linhas = LinhasCaged(m_sessao, m_dir.path());
        ASSERT_TRUE(linhas.ok());
        QString registro;
        for (const QString &l : *linhas)
            if (l.startsWith(u'C') && l.mid(69, 40).trimmed() == u"João Batista"_qs)
                registro = l;
        ASSERT_FALSE(registro.isEmpty()) << c.salario;
        EXPECT_EQ(registro.mid(47, 8), c.campo) << c.salario;
        const QStringList avisos = r->avisos.filter(u"0003 - João Batista"_qs);
        ASSERT_EQ(avisos.size(), c.avisa ? 1 : 0) << c.salario;
        if (c.avisa)
            EXPECT_TRUE(avisos.front().contains(u"oito algarismos do campo do CAGED"_qs)) << c.salario;
    }
}

} // namespace
} // namespace folha::caged
