#include "folha/importacaosefip/importacaosefip.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::importacaosefip {
namespace {

namespace cf = folha::campos;
using folha::testes::ContarRegistros;
using folha::testes::CriarArquivoFolha;
using folha::testes::GravarRegistro;

ArquivoSefipLido arquivoLido()
{
    QFile f(QStringLiteral(SEFIPRE_DADOS_TESTE "/sefip_importacao.re"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return *LerArquivoSefipRe(f.readAll());
}

TEST(PreparacaoSefip, CodigosDepoisDoMaiorEEmpresasDeTeste)
{
    const auto p = PreparacaoSefip::Preparar(arquivoLido(), {u"0003"_qs, u"0015"_qs});
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p->empresas().size(), 2u);
    EXPECT_EQ(p->empresas()[0].codigo, u"0016"_qs);
    EXPECT_EQ(p->empresas()[1].codigo, u"0017"_qs);
    EXPECT_EQ(PreparacaoSefip::Preparar(arquivoLido(), {u"ABCD"_qs})->empresas()[0].codigo, u"1001"_qs);
    EXPECT_TRUE(PreparacaoSefip::Preparar(arquivoLido(), {u"9000"_qs}).ok());
    EXPECT_EQ(PreparacaoSefip::Preparar(arquivoLido(), {u"9001"_qs}).error().message,
              u"Primeiramente, exclua as empresas de teste\rdo sistema com código superior a 9000."_qs);
}

// A troca de código nunca junta duas empresas preparadas nem toma o código de uma
// empresa do cadastro; os trabalhadores vão com a empresa.
TEST(PreparacaoSefip, TrocaDeCodigoLevaOsTrabalhadoresERecusaCodigoEmUso)
{
    auto p = *PreparacaoSefip::Preparar(arquivoLido(), {u"0015"_qs});
    EXPECT_EQ(p.AlterarCodigo(0, u"0015"_qs, {u"0015"_qs}).error().message,
              u"Este código está sendo usado por outra empresa."_qs);
    EXPECT_FALSE(p.AlterarCodigo(0, u"0017"_qs, {u"0015"_qs}).ok());
    EXPECT_FALSE(p.AlterarCodigo(0, u"00'1"_qs, {u"0015"_qs}).ok());
    ASSERT_TRUE(p.AlterarCodigo(0, u"0100"_qs, {u"0015"_qs}).ok());
    const EmpresaPreparada &e = p.empresas()[0];
    EXPECT_EQ(e.codigo, u"0100"_qs);
    for (const auto *lista : {&e.lida.empregados, &e.lida.socios, &e.lida.autonomos})
        for (const TrabalhadorLido &t : *lista)
            for (const auto &[campo, valor] : t.valores)
                if (campo == cf::Codigo_da_empresa.texto())
                    EXPECT_EQ(valor.toString(), u"0100"_qs);
    p.ApagarEmpresa(0);
    ASSERT_EQ(p.empresas().size(), 1u);
    EXPECT_EQ(p.empresas()[0].codigo, u"0017"_qs);
}

class ConclusaoSefipTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *t : {"EMPRESAS.DB", "FUNC.DB", "SOCIOS.DB", "AUTON.DB"})
            CriarArquivoFolha(m_dir.path(), t, QString::fromLatin1(t));
        GravarRegistro(m_sessao, m_dir.path(), u"EMPRESAS.DB"_qs,
                       {{cf::Codigo, u"0015"_qs}, {cf::Razao_Social, u"Já Cadastrada"_qs}});
        for (auto [t, nome] : {std::pair{&m_empresas, "EMPRESAS.DB"}, {&m_func, "FUNC.DB"}, {&m_socios, "SOCIOS.DB"},
                               {&m_auton, "AUTON.DB"}}) {
            t->setDatabaseName(m_dir.path());
            t->setTableName(QString::fromLatin1(nome));
            ASSERT_TRUE(t->open().ok());
        }
    }
    CadastrosFolha cadastros()
    {
        return {m_empresas, m_func, m_socios, m_auton,
                [this](const QString &codigo) {
                    m_criadas << codigo;
                    return platform::Status{};
                },
                {}};
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
    platform::db::Table m_empresas{&m_sessao}, m_func{&m_sessao}, m_socios{&m_sessao}, m_auton{&m_sessao};
    QStringList m_criadas;
};

TEST_F(ConclusaoSefipTest, AcrescentaEmpresasETrabalhadoresEListaAsPuladas)
{
    auto p = *PreparacaoSefip::Preparar(arquivoLido(), {u"0014"_qs});
    ASSERT_EQ(p.empresas()[1].codigo, u"0016"_qs);
    ASSERT_EQ(p.empresas()[0].codigo, u"0015"_qs);  // o cadastro ganhou a 0015 depois da leitura
    CadastrosFolha c = cadastros();
    const auto r = ConcluirImportacao(c, p);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(*r, QStringList{u"Empresa 0015 - PADARIA PAO QUENTE LTDA: o código já existe no cadastro; a empresa e "
                              u"os seus 3 trabalhadores não foram importados."_qs});
    EXPECT_EQ(m_criadas, QStringList{u"0016"_qs});
    EXPECT_EQ(ContarRegistros(m_sessao, m_dir.path(), u"EMPRESAS.DB"_qs), 2);
    EXPECT_EQ(ContarRegistros(m_sessao, m_dir.path(), u"SOCIOS.DB"_qs), 0);
    ASSERT_TRUE(m_func.first().ok());
    ASSERT_EQ(m_func.recordCount(), 1);
    EXPECT_EQ(m_func.field(cf::Codigo_da_empresa).asString(), u"0016"_qs);
    EXPECT_EQ(m_func.field(cf::Codigo_do_funcionario).asString(), u"0001"_qs);
    EXPECT_EQ(m_func.field(cf::Nome).asString(), u"PAULA SEM CATEGORIA"_qs);
    EXPECT_EQ(m_func.field(cf::Situacao).asString(), u"01"_qs);
    EXPECT_EQ(m_func.field(cf::Horas_mensais).asString(), u"220"_qs);
    EXPECT_EQ(m_func.field(cf::Dia_de_repouso).asString(), u"Domingo"_qs);
}

TEST_F(ConclusaoSefipTest, AlteracaoPorGravarEPreparacaoVaziaSaoRecusadas)
{
    auto p = *PreparacaoSefip::Preparar(arquivoLido(), {u"0015"_qs});
    ASSERT_TRUE(m_func.append().ok());
    CadastrosFolha c = cadastros();
    EXPECT_FALSE(ConcluirImportacao(c, p).ok());
    ASSERT_TRUE(m_func.cancel().ok());
    EXPECT_EQ(ContarRegistros(m_sessao, m_dir.path(), u"EMPRESAS.DB"_qs), 1);
    p.ApagarEmpresa(0);
    p.ApagarEmpresa(0);
    EXPECT_EQ(ConcluirImportacao(c, p).error().message, u"Não existe registro de empresa para importar."_qs);
    ASSERT_TRUE(m_empresas.first().ok());
}

} // namespace
} // namespace folha::importacaosefip
