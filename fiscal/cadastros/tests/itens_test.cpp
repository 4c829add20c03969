// O cadastro de itens e de unidades sobre os módulos de dados: a lista das
// situações tributárias, a unidade cadastrada, o código repetido, a importação de
// outro exercício pelo nome dos campos, as correções em lote e o estoque do item.
#include "fiscal/cadastros/itens.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/deleteall.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace c = fiscal::campos;
using namespace fiscal::cadastros;

namespace {

TEST(SituacaoTributariaTest, TrintaETresCodigosEQuatroLinhasVazias)
{
    const QStringList &itens = ItensSituacaoTributaria();
    ASSERT_EQ(itens.size(), 37);
    EXPECT_EQ(itens.first(), QStringLiteral("000        Nacional tributada integralmente."));
    EXPECT_EQ(itens.last(), QStringLiteral("290        Estrangeira - Adquirida Merc. Interno - outras."));
    EXPECT_EQ(itens.indexOf(QString()), 9) << "a primeira linha vazia vem depois de 060";
    EXPECT_EQ(itens.count(QString()), 4);
    EXPECT_TRUE(itens.at(itens.indexOf(QStringLiteral("141        Estrangeira - Importação direta - não tributada.")) + 1)
                    .isEmpty());
    EXPECT_EQ(RecusaSituacaoUnica(QStringLiteral("00")), QStringLiteral("A Situação Tributária deve ser informada com 3 dígitos"));
    EXPECT_EQ(RecusaSituacaoUnica(QStringLiteral("0001")), RecusaSituacaoUnica(QStringLiteral("00")));
    EXPECT_EQ(RecusaSituacaoUnica(QStringLiteral("060")), QString());
}

class ItensTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    void SetUp() override
    {
        ModuloCadastrosFixture::SetUp();
        unidade("UN", "UN", 1);
        unidade("CX", "UN", 12);
        // O fornecedor "sem CNPJ" dos itens de teste está no cadastro: a gravação não pergunta.
        auto &f = dm1().Fornecedores();
        ASSERT_TRUE(f.append());
        f.field(c::CGC).setAsString(QStringLiteral("00.000.000/0000-00"));
        f.field(c::Razao_Social).setAsString(QStringLiteral("SEM FORNECEDOR"));
        ASSERT_TRUE(f.post());
        ASSERT_TRUE(dm2().Itens.open());
    }

    void unidade(const char *de, const char *para, double fator)
    {
        auto &u = dm1().UnddMdda();
        ASSERT_TRUE(u.append());
        u.field(c::UnddMdda).setAsString(QString::fromLatin1(de));
        u.field(c::UnddMddaAltv).setAsString(QString::fromLatin1(para));
        u.field(c::FtorCnvs).setAsFloat(fator);
        ASSERT_TRUE(u.post());
    }

    qint64 item(const char *descricao, const char *unidade = "UN", const char *codigo = "")
    {
        auto &i = dm2().Itens;
        EXPECT_TRUE(i.append());
        i.field(c::DscrItem).setAsString(QString::fromUtf8(descricao));
        i.field(c::Undd).setAsString(QString::fromLatin1(unidade));
        i.field(c::CodgItem).setAsString(QString::fromUtf8(codigo));
        i.field(c::CNPJForn).setAsString(QStringLiteral("00.000.000/0000-00"));
        EXPECT_TRUE(i.post()) << i.lastError().text().toStdString();
        return i.field(c::ID).asInteger();
    }
};

TEST_F(ItensTest, UnidadeCadastradaSoComoUnidadeAConverter)
{
    unidade("KG", "G", 1000);
    EXPECT_TRUE(*UnidadeCadastrada(dm1().UnddMdda(), QStringLiteral("CX")));
    EXPECT_FALSE(*UnidadeCadastrada(dm1().UnddMdda(), QStringLiteral("G")));
    EXPECT_EQ(PerguntaUnidadeNaoCadastrada(),
              QStringLiteral(" Unidade de medida não cadastrada.  \rDeseja cadastrar esta unidade agora?"));
}

TEST_F(ItensTest, CodigoRepetidoDeOutroItem)
{
    const qint64 a = item("Parafuso", "UN", "P1");
    const qint64 b = item("Porca", "UN", "P2");
    auto &i = dm2().Itens;
    auto repetido = ItemComMesmoCodigo(i, QString(c::CodgItem), QStringLiteral("P1"), b);
    ASSERT_TRUE(repetido);
    EXPECT_EQ(*repetido, std::optional<qint64>(a));
    EXPECT_EQ(*ItemComMesmoCodigo(i, QString(c::CodgItem), QStringLiteral("P1"), a), std::nullopt);
    EXPECT_EQ(AvisoCodigoRepetido(7),
              QStringLiteral("O item registrado com o ID 7 possui este mesmo código.\rVerifique para que não haja "
                             "cadastro em duplicidade."));
}

TEST_F(ItensTest, ImportacaoCopiaPeloNomeDoCampo)
{
    // O arquivo de outro exercício tem outra ordem de campos e um campo a menos.
    platform::db::TableDef def;
    def.fields = {{QString(c::ID), platform::db::FieldKind::AutoIncrement, 0},
                  {QString(c::Undd), platform::db::FieldKind::Text, 3},
                  {QString(c::DscrItem), platform::db::FieldKind::Text, 50},
                  {QString(c::CNPJForn), platform::db::FieldKind::Text, 18},
                  {QString(c::AliqIcmsCmpr), platform::db::FieldKind::Number, 0}};
    def.indexes = {platform::db::IndexDef{QString(), {QString(c::ID)}, true, true}};
    ASSERT_TRUE(platform::db::TableFile(pastaDados(), QStringLiteral("ITEMVELHO.DB")).create(def));
    platform::db::Table origem;
    origem.setDatabaseName(pastaDados());
    origem.setTableName(QStringLiteral("ITEMVELHO.DB"));
    ASSERT_TRUE(origem.open());
    for (const auto &[descricao, undd] : {std::pair{"Parafuso", "UN"}, std::pair{"Caixa", "CX"}}) {
        ASSERT_TRUE(origem.append());
        origem.field(c::Undd).setAsString(QString::fromLatin1(undd));
        origem.field(c::DscrItem).setAsString(QString::fromUtf8(descricao));
        origem.field(c::CNPJForn).setAsString(QStringLiteral("00.000.000/0000-00"));
        origem.field(c::AliqIcmsCmpr).setAsFloat(7);
        ASSERT_TRUE(origem.post());
    }
    item("Parafuso", "UN");
    item("parafuso", "UN");

    auto r = ImportarItens(dm2().Itens, origem, ImportacaoItens::PorDescricaoEUnidade);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(*r, 1);
    auto &i = dm2().Itens;
    ASSERT_TRUE(*i.locate(QString(c::DscrItem), {QStringLiteral("Caixa")}));
    EXPECT_EQ(i.field(c::Undd).asString(), QStringLiteral("CX"));
    EXPECT_DOUBLE_EQ(i.field(c::AliqIcmsCmpr).asFloat(), 7);
    EXPECT_EQ(i.recordCount(), 3);

    // Pelo ID: os IDs 1 e 2 já existem, nada entra.
    auto porId = ImportarItens(dm2().Itens, origem, ImportacaoItens::PorId);
    ASSERT_TRUE(porId);
    EXPECT_EQ(*porId, 0);
}

TEST_F(ItensTest, CorrecoesEmLote)
{
    item("A", "UN", "");
    item("B", "UN", "B9");
    auto &i = dm2().Itens;
    ASSERT_TRUE(PreencherSituacaoTributaria(i, QStringLiteral("060")));
    ASSERT_TRUE(RecodificarItens(i));
    ASSERT_TRUE(i.first());
    do {
        EXPECT_EQ(i.field(c::StucTrbt).asString(), QStringLiteral("060"));
        EXPECT_EQ(i.field(c::CodgItem).asString(), i.field(c::ID).asString());
        EXPECT_EQ(i.field(c::CodgItemForn).asString(), i.field(c::ID).asString());
        ASSERT_TRUE(i.next());
    } while (!i.eof());
    ASSERT_TRUE(platform::db::deleteAllRecords(i));
    EXPECT_EQ(i.recordCount(), 0);
}

TEST_F(ItensTest, EstoqueDoItemComParametroEArquivoConferido)
{
    platform::db::Query consulta(&sessao());
    auto vazio = ConsultarEstoque(consulta, pastaExercicio(), codigo(), 1);
    ASSERT_TRUE(vazio) << vazio.error().text().toStdString();
    EXPECT_EQ(TextoEstoque(*vazio), QStringLiteral("Saldo em estoque:    -   Custo unitário máximo: "));
    // Um código de empresa que não é de quatro letras ou algarismos não vira nome de tabela.
    EXPECT_FALSE(ConsultarEstoque(consulta, pastaExercicio(), QStringLiteral("0\";--"), 1));
}

} // namespace
