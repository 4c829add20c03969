// As operações do inventário e a integração com o RCPE, com contas feitas à mão.
#include "fiscal/estoque/inventario.h"
#include "fiscal/estoque/tests/estoque_fixture.h"

namespace fiscal::estoque {
namespace {

namespace cpt = testes::cpt;

Currency reaisInv(double v) { return Currency::fromDouble(v); }

class InventarioTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    platform::db::Table inv{&ex.sessao};

    void SetUp() override
    {
        ASSERT_TRUE(ex.pasta.isValid());
        ex.abrir(inv, ex.pasta.path(), "INVE.DB");
    }
    static void linhaInv(platform::db::Table &t, const QString &codigo, const QString &qtde, double unitario,
                         double total, const QString &cvf = QStringLiteral("1"), const QString &aliq = QStringLiteral("18"))
    {
        testes::ExercicioEstoque::linha(t, {{cpt::Codigo_SemAcento, codigo},
                                            {cpt::Discriminacao, QString(QStringLiteral("PRODUTO ") + codigo)},
                                            {cpt::Qtde_Final, qtde},
                                            {cpt::Valor_Unitario, unitario},
                                            {cpt::Valor_Total, total},
                                            {cpt::CVF, cvf},
                                            {cpt::AliqTrib, aliq}});
    }
    bool ir(const QString &codigo)
    {
        auto r = inv.locate(cpt::Codigo_SemAcento, {codigo});
        return r.ok() && *r;
    }
};

TEST_F(InventarioTest, ImportacaoSomaOSaldoDoAnoAnterior)
{
    linhaInv(inv, QStringLiteral("A"), QStringLiteral("10"), 2, 20);
    linhaInv(inv, QStringLiteral("Z"), QStringLiteral("4"), 0, 0);  // sem valor: fica
    platform::db::Table origem(&ex.sessao);
    ex.abrir(origem, ex.pastaAnterior(), "INVE.DB");
    linhaInv(origem, QStringLiteral("A"), QStringLiteral("5"), 2, 10);
    linhaInv(origem, QStringLiteral("Z"), QStringLiteral("3"), 1, 3);
    linhaInv(origem, QStringLiteral("N"), QStringLiteral("2,5"), 4, 10, QStringLiteral("2"));
    auto r = ImportarSaldoAnterior(inv, origem);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->atualizados, 2);
    EXPECT_EQ(r->incluidos, 1);
    ASSERT_TRUE(ir(QStringLiteral("A")));
    EXPECT_EQ(inv.field(cpt::Qtde_Final).asString(), u"15");
    EXPECT_EQ(inv.field(cpt::Valor_Total).asCurrency(), reaisInv(30));
    ASSERT_TRUE(ir(QStringLiteral("Z")));
    EXPECT_EQ(inv.field(cpt::Qtde_Final).asString(), u"4");
    ASSERT_TRUE(ir(QStringLiteral("N")));
    EXPECT_EQ(inv.field(cpt::Qtde_Final).asString(), u"2,5");
    EXPECT_EQ(MensagemImportacao(*r), u"Operação concluída.\rItens não existentes incluídos: 1\rItens existentes atualizados: 2");
}

TEST_F(InventarioTest, ExclusaoDosSaldosNaoPositivos)
{
    linhaInv(inv, QStringLiteral("A"), QStringLiteral("5"), 0, 0);
    linhaInv(inv, QStringLiteral("B"), QString(), 1, 1);
    linhaInv(inv, QStringLiteral("C"), QStringLiteral("2"), 3, 6);
    linhaInv(inv, QStringLiteral("D"), QStringLiteral("-1"), 3, 3);
    auto r = ExcluirSaldoNaoPositivo(inv);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 3);
    EXPECT_EQ(inv.recordCount(), 1);
    EXPECT_TRUE(ir(QStringLiteral("C")));
}

TEST_F(InventarioTest, AliquotasZeradasDosTributados)
{
    linhaInv(inv, QStringLiteral("A"), QStringLiteral("1"), 1, 1, QStringLiteral("1"), QStringLiteral("0"));
    linhaInv(inv, QStringLiteral("B"), QStringLiteral("1"), 1, 1, QStringLiteral("1"), QStringLiteral("00"));
    linhaInv(inv, QStringLiteral("C"), QStringLiteral("1"), 1, 1, QStringLiteral("1"), QString());
    linhaInv(inv, QStringLiteral("D"), QStringLiteral("1"), 1, 1, QStringLiteral("2"), QStringLiteral("0"));
    EXPECT_EQ(AlterarAliquotasZeradas(inv, QStringLiteral("abc")).error().message, u"Alíquota inválida.");
    // Uma alíquota que não cabe inteira nos dois caracteres é recusada, não cortada.
    EXPECT_FALSE(AlterarAliquotasZeradas(inv, QStringLiteral("7,5")).ok());
    auto r = AlterarAliquotasZeradas(inv, QStringLiteral("17"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 2);
    const std::pair<const char *, const char *> esperado[] = {{"A", "17"}, {"B", "17"}, {"C", ""}, {"D", "0"}};
    for (const auto &[codigo, aliq] : esperado) {
        ASSERT_TRUE(ir(QString::fromLatin1(codigo)));
        EXPECT_EQ(inv.field(cpt::AliqTrib).asString(), QString::fromLatin1(aliq)) << codigo;
    }
}

TEST_F(InventarioTest, ConferenciaDoTotalEmCentavosAPartirDaLinhaAtual)
{
    linhaInv(inv, QStringLiteral("A"), QStringLiteral("3"), 1, 99);          // errada, antes
    linhaInv(inv, QStringLiteral("B"), QStringLiteral("0,1"), 0.7, 0.07);    // 0,1 × 0,7 em ponto flutuante
    linhaInv(inv, QStringLiteral("C"), QStringLiteral("2"), 1.5, 4);         // errada
    ASSERT_TRUE(inv.first().ok());
    ASSERT_TRUE(inv.next().ok());
    auto r = ConferirValorTotal(inv);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(*r);
    EXPECT_EQ(inv.field(cpt::Codigo_SemAcento).asString(), u"C");
    auto recalculadas = RecalcularValorTotal(inv);
    ASSERT_TRUE(recalculadas.ok());
    ASSERT_TRUE(inv.first().ok());
    auto depois = ConferirValorTotal(inv);
    ASSERT_TRUE(depois.ok());
    EXPECT_FALSE(*depois);
}

class IntegracaoTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    void SetUp() override { ex.iniciar(); }

    void mov(qint64 item, const QDate &d, const char *tipo, double qtde, double custo = 0)
    {
        // Linhas gravadas sem as regras do RCPE: a passagem só lê o que elas gravariam.
        platform::db::Table t(&ex.sessao);
        t.setDatabaseName(ex.pastaExercicio());
        t.setTableName(ex.dm2->RCPE.tableName());
        ASSERT_TRUE(t.open().ok());
        const bool entrada = QByteArray(tipo) == "1";
        testes::ExercicioEstoque::linha(t, {{cpt::IDItem, item},
                                            {cpt::Data, d},
                                            {cpt::TipoNF, QString::fromLatin1(tipo)},
                                            {entrada ? cpt::EtrdQtdeConv : cpt::SaidQtdeConv, qtde},
                                            {entrada ? cpt::EtrdCustTotl : cpt::SaidCustTotl, custo},
                                            // A passagem grava a linha, e a gravação leva a alíquota ao item.
                                            {cpt::AliqIcms, 18.0}});
    }
    IntegracaoInventario parametros(bool substituir = false)
    {
        IntegracaoInventario p;
        p.rcpe = &ex.dm2->RCPE;
        p.itens = &ex.dm2->Itens;
        p.inventario = &ex.dm2->Inventario;
        p.data = QDate(2011, 6, 30);
        p.substituir = substituir;
        return p;
    }
};

TEST_F(IntegracaoTest, UltimoSaldoDeCadaItemAteAData)
{
    const qint64 a = ex.item(QStringLiteral("A"), QStringLiteral("ALFA"), 1);
    const qint64 b = ex.item(QString(), QStringLiteral("BETA"), 1);
    const qint64 z = ex.item(QStringLiteral("Z"), QStringLiteral("ZERO"), 1);
    mov(a, QDate(2011, 2, 1), "1", 10, 100);
    mov(a, QDate(2011, 3, 1), "2", 4);       // saldo 6, custo 60,00
    mov(a, QDate(2011, 8, 1), "2", 6);       // depois da data
    mov(b, QDate(2011, 1, 1), "1", 3, 30);
    mov(z, QDate(2011, 1, 1), "1", 2, 10);
    mov(z, QDate(2011, 1, 2), "2", 2);       // saldo zero: não entra
    mov(777, QDate(2011, 1, 1), "1", 9, 9);  // item fora do cadastro: não entra
    auto r = IntegrarRcpeInventario(parametros());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->incluidos, 2);
    platform::db::Dataset &inv = ex.dm2->Inventario;
    EXPECT_EQ(inv.recordCount(), 2);
    auto achou = inv.locate(cpt::Codigo_SemAcento, {QStringLiteral("A")});
    ASSERT_TRUE(achou.ok() && *achou);
    EXPECT_EQ(inv.field(cpt::Qtde_Final).asString(), u"6");
    EXPECT_EQ(inv.field(cpt::Valor_Unitario).asCurrency(), reaisInv(10));
    EXPECT_EQ(inv.field(cpt::Valor_Total).asCurrency(), reaisInv(60));
    EXPECT_EQ(inv.field(cpt::CVF).asString(), u"1");
    EXPECT_EQ(inv.field(cpt::AliqTrib).asString(), u"18");
    // Sem código de venda nem do fornecedor: o número do item.
    achou = inv.locate(cpt::Codigo_SemAcento, {QString::number(b)});
    ASSERT_TRUE(achou.ok() && *achou);

    IntegracaoInventario negativos = parametros();
    negativos.importarNegativos = true;
    ASSERT_TRUE(IntegrarRcpeInventario(negativos).ok());
    EXPECT_EQ(inv.recordCount(), 5);  // sem substituir: a integração acrescenta
}

// Uma alíquota com casas vai inteira ao inventário, nunca cortada em dois caracteres.
TEST_F(IntegracaoTest, AliquotaComCasasNaoECortada)
{
    const qint64 a = ex.item(QStringLiteral("A"), QStringLiteral("ALFA"), 1);
    const qint64 b = ex.item(QStringLiteral("B"), QStringLiteral("BETA"), 1);
    for (const auto &[id, aliquota] : {std::pair{a, 7.5}, std::pair{b, 12.5}}) {
        platform::db::Dataset &itens = ex.dm2->Itens;
        auto achou = itens.locate(cpt::ID, {id});
        ASSERT_TRUE(achou.ok() && *achou);
        ASSERT_TRUE(itens.edit().ok());
        itens.field(cpt::AliqIcmsVnda).setAsFloat(aliquota);
        ASSERT_TRUE(itens.post().ok());
    }
    mov(a, QDate(2011, 2, 1), "1", 10, 100);
    mov(b, QDate(2011, 2, 1), "1", 10, 100);
    ASSERT_TRUE(IntegrarRcpeInventario(parametros()).ok());
    platform::db::Dataset &inv = ex.dm2->Inventario;
    for (const auto &[codigo, aliquota] : {std::pair{"A", u"7,5"}, std::pair{"B", u"12,5"}}) {
        auto achou = inv.locate(cpt::Codigo_SemAcento, {QString::fromLatin1(codigo)});
        ASSERT_TRUE(achou.ok() && *achou) << codigo;
        EXPECT_EQ(inv.field(cpt::AliqTrib).asString(), QStringView(aliquota)) << codigo;
    }
}

TEST_F(IntegracaoTest, SegundaIntegracaoSubstituiOsItensEmVezDeRepetir)
{
    const qint64 a = ex.item(QStringLiteral("A"), QStringLiteral("ALFA"), 1);
    mov(a, QDate(2011, 2, 1), "1", 10, 100);
    ASSERT_TRUE(IntegrarRcpeInventario(parametros()).ok());
    auto ja = ItensJaNoInventario(parametros());
    ASSERT_TRUE(ja.ok());
    EXPECT_EQ(*ja, 1);
    mov(a, QDate(2011, 3, 1), "2", 1);
    auto r = IntegrarRcpeInventario(parametros(true));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->substituidos, 1);
    EXPECT_EQ(r->incluidos, 0);
    EXPECT_EQ(ex.dm2->Inventario.recordCount(), 1);
    EXPECT_EQ(ex.dm2->Inventario.field(cpt::Qtde_Final).asString(), u"9");
}

} // namespace
} // namespace fiscal::estoque
