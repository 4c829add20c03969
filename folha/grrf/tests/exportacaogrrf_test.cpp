#include "folha/grrf/exportacaogrrf.h"

#include "folha/grrf/tests/cenariogrrf.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace folha::grrf {
namespace {

using namespace folha::grrf::testes;

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportacaoGrrfTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CriarCenarioGrrf(m_sessao, m_dir.path());
    }
    ParametrosGrrf parametros(QStringList empresas = {u"0001"_qs}) const
    {
        ParametrosGrrf p;
        p.pastaDados = m_dir.path();
        p.pastaPreparacao = m_dir.path();
        p.inicio = QDate(2024, 3, 1);
        p.fim = QDate(2024, 3, 31);
        p.recolhimento = QDate(2024, 3, 25);
        p.tipoRemessa = u"2 - GRRF"_qs;
        p.empresas = std::move(empresas);
        return p;
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
};

TEST_F(ExportacaoGrrfTest, ArquivoDaPequenaEmpresaIgualAoEsperado)
{
    const auto r = ExportarGrrf(m_sessao, parametros());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->trabalhadores, 1);
    EXPECT_TRUE(r->avisos.isEmpty()) << r->avisos.join(u'|').toStdString();
    const QString caminho = m_dir.filePath(u"GRRF.RE"_qs);
    ASSERT_TRUE(GravarArquivoGrrf(m_sessao, m_dir.path(), caminho).ok());
    const QByteArray obtido = lerArquivo(caminho);
    for (const QByteArray &linha : obtido.split('\n'))
        if (!linha.isEmpty())
            EXPECT_EQ(linha.size(), 361) << linha.toStdString();
    EXPECT_EQ(obtido, lerArquivo(QStringLiteral(GRRF_DADOS_TESTE "/grrf_0324.re")));

    // O afastamento do trabalhador exportado fica no cadastro.
    platform::db::Table func(&m_sessao);
    func.setDatabaseName(m_dir.path());
    func.setTableName(u"FUNC.DB"_qs);
    ASSERT_TRUE(func.open().ok());
    ASSERT_TRUE(*func.locate(cf::Codigo_do_funcionario, {u"0002"_qs}));
    EXPECT_EQ(func.field(cf::CodMovFgts).asString(), u"I1"_qs);
    EXPECT_EQ(func.field(cf::Afastamento_a).asDate(), QDate(2024, 3, 15));
}

// Um período que começa num mês e termina noutro leva todos os demitidos entre as
// duas datas, não só os do mês da data final.
TEST_F(ExportacaoGrrfTest, PeriodoDeVariosMesesLevaTodasAsDemissoes)
{
    ParametrosGrrf p = parametros();
    p.inicio = QDate(2024, 1, 15);
    p.fim = QDate(2024, 3, 15);
    const auto r = ExportarGrrf(m_sessao, p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->trabalhadores, 2);
    p.inicio = QDate(2024, 1, 21);
    p.fim = QDate(2024, 3, 14);
    EXPECT_EQ(ExportarGrrf(m_sessao, p)->trabalhadores, 0);
}

// Duas empresas com a mesma inscrição: a segunda é recusada, para que os
// trabalhadores de uma não saiam sob a outra.
TEST_F(ExportacaoGrrfTest, InscricaoRepetidaERecusadaEEmpresaSemMovimentoAvisada)
{
    CriarEmpresaGrrf(m_sessao, m_dir.path(), u"0002"_qs, u"Filial Repetida"_qs, u"11444777000161"_qs, u"1636251234"_qs);
    CriarEmpresaGrrf(m_sessao, m_dir.path(), u"0003"_qs, u"Sem Movimento Ltda"_qs, u"34028316000103"_qs, u"1636251234"_qs);
    const auto r = ExportarGrrf(m_sessao, parametros({u"0001"_qs, u"0002"_qs, u"0003"_qs, u"9999"_qs}));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->avisos.size(), 1);
    EXPECT_TRUE(r->avisos[0].contains(u"0002"_qs));
    EXPECT_EQ(r->semMovimento, QStringList{u"34028316000103 Sem Movimento Ltda"_qs});
    const auto linhas = LinhasGrrf(m_sessao, m_dir.path());
    ASSERT_TRUE(linhas.ok());
    EXPECT_EQ(linhas->size(), 5);
}

// Empresa sem telefone: o aviso, e nenhuma linha dela (nem pela metade) fica
// nas tabelas de preparação.
TEST_F(ExportacaoGrrfTest, EmpresaQueFalhaNaoDeixaLinha)
{
    CriarEmpresaGrrf(m_sessao, m_dir.path(), u"0005"_qs, u"Sem Telefone"_qs, u"34028316000103"_qs, {});
    const auto r = ExportarGrrf(m_sessao, parametros({u"0005"_qs}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->avisos, (QStringList{u"Por favor, preencha o nº do telefone no cadastro da empresa."_qs,
                                      u"Erro na exportação para Grrf. Imprima o resumo da folha"_qs}));
    EXPECT_EQ(folha::testes::ContarRegistros(m_sessao, m_dir.path(), u"GRFC_R10.DB"_qs), 0);
    EXPECT_EQ(LinhasGrrf(m_sessao, m_dir.path())->size(), 2);
}

// Telefones como os escritórios os digitam: o que dá DDD e número vai com os
// algarismos; o que não dá sai em branco, com o aviso, e a empresa vai ao arquivo.
TEST_F(ExportacaoGrrfTest, TelefoneSemDDDFicaEmBrancoEAvisado)
{
    CriarEmpresaGrrf(m_sessao, m_dir.path(), u"0002"_qs, u"Com Zero"_qs, u"34028316000103"_qs, u"011 3333-4444"_qs);
    CriarEmpresaGrrf(m_sessao, m_dir.path(), u"0003"_qs, u"Sem DDD"_qs, u"11222333000181"_qs, u"3625-1234"_qs);
    const auto r = ExportarGrrf(m_sessao, parametros({u"0002"_qs, u"0003"_qs}));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->avisos.size(), 1) << r->avisos.join(u'|').toStdString();
    EXPECT_TRUE(r->avisos[0].contains(u"\"3625-1234\" no cadastro da empresa 0003"_qs));
    const auto linhas = LinhasGrrf(m_sessao, m_dir.path());
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 4);
    std::map<QString, QString> telefones;
    for (const QString &l : *linhas)
        if (l.startsWith(u"10"_qs))
            telefones[l.mid(3, 14)] = l.mid(193, 12);
    EXPECT_EQ(telefones[u"34028316000103"_qs], u"001133334444"_qs);
    EXPECT_EQ(telefones[u"11222333000181"_qs], QString(12, u' '));
}

} // namespace
} // namespace folha::grrf
