// A conclusão da importação pelos cadastros dos módulos de dados, como a janela
// principal a faz: cada empregado importado entra como um digitado, com o nome
// completo e as verbas padrão do conjunto 1 no arquivo da sua empresa.
#include "folha/importacaosefip/importacaosefip.h"

#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/ambientedados.h"
#include "folha/tabelas/criacaotabelas.h"

#include <QFile>

namespace folha::importacaosefip {
namespace {

namespace cf = folha::campos;

class ImportacaoCadastrosTest : public folha::dados::testes::AmbienteDados {};

TEST_F(ImportacaoCadastrosTest, EmpregadoImportadoTemNomeCompletoEVerbasPadrao)
{
    // O conjunto padrão 1, como a instalação o deixa.
    {
        platform::db::Session outra;
        for (const auto &[arquivo, valores] :
             {std::pair{"CODPVERB.DB", std::vector<std::pair<QString, QVariant>>{{cf::CodigoPadronizacaoVerba, 1},
                                                                                 {cf::DescricaoPadronizacao, u"MENSALISTAS"_qs}}},
              std::pair{"VERB.DB", std::vector<std::pair<QString, QVariant>>{{cf::CodigoPadronizacaoVerba, 1},
                                                                             {cf::Codigo_da_verba, u"0001"_qs},
                                                                             {cf::Descricao_da_Verba, u"SALÁRIO"_qs},
                                                                             {cf::Provento_Desconto, u"P"_qs}}},
              std::pair{"VERB.DB", std::vector<std::pair<QString, QVariant>>{{cf::CodigoPadronizacaoVerba, 1},
                                                                             {cf::Codigo_da_verba, u"9991"_qs},
                                                                             {cf::Descricao_da_Verba, u"INSS"_qs},
                                                                             {cf::Provento_Desconto, u"D"_qs}}}}) {
            platform::db::Table t(&outra);
            t.setDatabaseName(ambiente.pastas.dados);
            t.setTableName(QString::fromLatin1(arquivo));
            ASSERT_TRUE(t.open().ok());
            ASSERT_TRUE(t.append().ok());
            for (const auto &[campo, valor] : valores)
                ASSERT_TRUE(t.field(campo).setValue(valor));
            ASSERT_TRUE(t.post().ok());
        }
    }
    ASSERT_TRUE(dm1->Empresas.open().ok());
    for (platform::db::Table *t : {&dm2->Func, &dm2->Socios, &dm2->Autonomos, &dm2->CodPVerb, &dm2->Verb})
        ASSERT_TRUE(t->open().ok()) << t->name().toStdString();
    ASSERT_TRUE(dm2->CodPVerb.locate(cf::CodigoPadronizacaoVerba, {1}).value());

    QFile f(QStringLiteral(SEFIPRE_DADOS_TESTE "/sefip_importacao.re"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto preparacao = PreparacaoSefip::Preparar(*LerArquivoSefipRe(f.readAll()), {});
    ASSERT_TRUE(preparacao.ok());
    folha::tabelas::CriacaoTabelas criacao(ui, ambiente.pastas);
    CadastrosFolha c{dm1->Empresas, dm2->Func, dm2->Socios, dm2->Autonomos,
                     [&](const QString &codigo) { return criacao.CriarTabelasEmpresa(codigo); }, {}};
    const auto r = ConcluirImportacao(c, *preparacao);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();

    int empregados = 0;
    platform::db::Session outra;
    platform::db::Table func(&outra);
    func.setDatabaseName(ambiente.pastas.dados);
    func.setTableName(u"FUNC.DB"_qs);
    ASSERT_TRUE(func.open().ok());
    for (auto s = func.first(); s && !func.eof() && !func.isEmpty(); s = func.next()) {
        ++empregados;
        const QString empresa = func.field(cf::Codigo_da_empresa).asString();
        const QString codigo = func.field(cf::Codigo_do_funcionario).asString();
        EXPECT_FALSE(func.field(cf::Nome).asString().isEmpty());
        EXPECT_EQ(func.field(cf::NomeCompleto).asString(), func.field(cf::Nome).asString()) << codigo.toStdString();
        const QString funv = *common::tabelas::NomeArquivoEmpresa(u"FunV", empresa);
        const QString pasta = QDir(ambiente.pastas.dados).filePath(empresa);
        EXPECT_EQ(linhasCom(funv, cf::Codigo_do_funcionario, codigo, pasta), 2) << empresa.toStdString() << codigo.toStdString();
        EXPECT_EQ(linhasCom(funv, cf::Codigo_da_verba, u"0001"_qs, pasta) > 0, true);
    }
    EXPECT_GT(empregados, 0);
}

} // namespace
} // namespace folha::importacaosefip
