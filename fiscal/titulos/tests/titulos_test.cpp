// Os títulos: "Localizar NF" e o F3 param sobre o título achado (o seguinte ao
// achado não é pulado para); a regra do fechamento; a listagem em aberto e paga do
// período, com o participante que falta no cadastro em branco e o total; o título
// novo preenchido pela nota em lançamento só nos campos vazios e só em edição.
#include "fiscal/titulos/titulos.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::titulos;
namespace c = fiscal::campos;

TEST(FechamentoTituloTest, Regra)
{
    EXPECT_EQ(RegraFechamento(false, Currency()), FechamentoTitulo::Fechar);
    EXPECT_EQ(RegraFechamento(true, Currency::fromUnits(-5)), FechamentoTitulo::Gravar);
    EXPECT_EQ(RegraFechamento(true, Currency()), FechamentoTitulo::Perguntar);
}

class TitulosTest : public ModuloTeste {
protected:
    platform::db::Table titulos{&amb.sessao};

    void SetUp() override
    {
        ModuloTeste::SetUp();
        titulos.setDatabaseName(amb.pasta.path());
        titulos.setTableName(QStringLiteral("RCBR0001.DB"));
        ASSERT_TRUE(titulos.open().ok());
        ASSERT_TRUE(titulos.setIndexName(QStringLiteral("CNPJCPF INDEX")).ok());
        ASSERT_TRUE(amb.fornecedores.append().ok());
        amb.fornecedores.field(c::CGC).setAsString(QStringLiteral("11222333000181"));
        amb.fornecedores.field(c::Razao_Social).setAsString(QStringLiteral("CLIENTE X"));
        ASSERT_TRUE(amb.fornecedores.post().ok());
    }

    void titulo(const char *nf, const char *cnpj, const QDate &vcto, double valor, const QDate &pgto = {})
    {
        ASSERT_TRUE(titulos.append().ok());
        titulos.field(c::NFNUMR).setAsString(QString::fromLatin1(nf));
        titulos.field(c::CNPJCPF).setAsString(QString::fromLatin1(cnpj));
        titulos.field(c::DTVCTO).setAsDate(vcto);
        titulos.field(c::DTPGTO).setAsDate(pgto);
        titulos.field(c::VALOR).setAsCurrency(Currency::fromDouble(valor));
        ASSERT_TRUE(titulos.post().ok());
    }
};

TEST_F(TitulosTest, LocalizarEProximoParamNoAchado)
{
    const char *cnpj = "11222333000181";
    titulo("99", cnpj, QDate(2010, 3, 1), 10);
    titulo("100", cnpj, QDate(2010, 3, 2), 20);
    titulo("100", cnpj, QDate(2010, 3, 3), 30);
    titulo("101", cnpj, QDate(2010, 3, 4), 40);
    ASSERT_TRUE(LocalizarNF(titulos, QStringLiteral("100")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(20));
    ASSERT_TRUE(LocalizarProximaNF(titulos, QStringLiteral("100")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(30));
    // Não há outro: fica onde estava.
    EXPECT_FALSE(LocalizarProximaNF(titulos, QStringLiteral("100")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(30));
    EXPECT_FALSE(LocalizarNF(titulos, QStringLiteral("7")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(30));
}

TEST_F(TitulosTest, ListagemEmAbertoEPagos)
{
    titulo("1", "11222333000181", QDate(2010, 3, 20), 100);
    titulo("2", "99999999000199", QDate(2010, 3, 5), 50.5);
    titulo("3", "11222333000181", QDate(2010, 3, 6), 70, QDate(2010, 3, 7));
    titulo("4", "11222333000181", QDate(2010, 3, 8), 0);
    titulo("5", "11222333000181", QDate(2010, 4, 8), 9);
    PedidoListagemTitulos p;
    p.inicial = QDate(2010, 3, 1);
    p.final = QDate(2010, 3, 31);
    auto abertos = LerListagemTitulos(titulos, &amb.fornecedores, p);
    ASSERT_TRUE(abertos);
    ASSERT_EQ(abertos->linhas.size(), 2u);
    EXPECT_EQ(abertos->linhas[0].nf, QStringLiteral("2"));
    EXPECT_EQ(abertos->linhas[0].razaoSocial, QString());
    EXPECT_EQ(abertos->linhas[1].razaoSocial, QStringLiteral("CLIENTE X"));
    EXPECT_EQ(abertos->total, Currency::fromDouble(150.5));
    p.pagos = p.porPagamento = true;
    auto pagos = LerListagemTitulos(titulos, &amb.fornecedores, p);
    ASSERT_TRUE(pagos);
    ASSERT_EQ(pagos->linhas.size(), 1u);
    EXPECT_EQ(pagos->linhas[0].nf, QStringLiteral("3"));
    EXPECT_EQ(TituloListagem(p), QStringLiteral("CONTAS A RECEBER: TÍTULOS PAGOS"));
    const auto doc = ImprimirListagemTitulos(*abertos, p, QStringLiteral("0001 - COMERCIO"));
    EXPECT_EQ(doc.pageCount(), 1);
}

// Cada campo alcançado no título em edição recebe o dado da nota só quando vazio; um
// dia/mês que não dá data no exercício deixa a data vazia; fora de edição nada muda.
TEST_F(TitulosTest, TituloNovoPreenchidoPelaNota)
{
    platform::db::Table pagar(&amb.sessao);
    pagar.setDatabaseName(amb.pasta.path());
    pagar.setTableName(QStringLiteral("PGAR0001.DB"));
    ASSERT_TRUE(pagar.open().ok());
    const NotaEmLancamento nota{QStringLiteral("123 "), QStringLiteral("05/03"), QStringLiteral("0100")};
    struct Caso {
        platform::db::Table *tabela;
        LadoTitulos lado;
        CampoDaNota campo;
        const char16_t *nomeCampo;
        QVariant antes, depois;
        QString diaMes = QStringLiteral("05/03");
    };
    const QDate dia(2010, 3, 5);
    const QDate outro(2010, 1, 2);
    for (const Caso &k : {
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Nota, c::NFNUMR, {}, QStringLiteral("123")},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Nota, c::NFNUMR, QStringLiteral("9"), QStringLiteral("9")},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Data, c::DTVNDA, {}, dia},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Data, c::DTVNDA, outro, outro},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Data, c::DTVNDA, {}, {}, QStringLiteral("31/02")},
             Caso{&pagar, LadoTitulos::Pagar, CampoDaNota::Data, c::DTCMPR, {}, dia},
             Caso{&pagar, LadoTitulos::Pagar, CampoDaNota::Conta, c::CCA, {}, QStringLiteral("0100")},
             Caso{&pagar, LadoTitulos::Pagar, CampoDaNota::Conta, c::CCA, QStringLiteral("0200"), QStringLiteral("0200")},
         }) {
        platform::db::Table &t = *k.tabela;
        const QString nome = QString::fromUtf16(k.nomeCampo);
        ASSERT_TRUE(t.append().ok());
        if (k.antes.isValid())
            ASSERT_TRUE(t.field(nome).setValue(k.antes));
        NotaEmLancamento n = nota;
        n.diaMes = k.diaMes;
        PreencherTituloDaNota(t, k.lado, k.campo, n, QStringLiteral("2010"));
        const QVariant obtido = t.field(nome).isNull() ? QVariant() : t.field(nome).value();
        if (k.depois.typeId() == QMetaType::QDate)
            EXPECT_EQ(t.field(nome).asDate(), k.depois.toDate()) << nome.toStdString();
        else if (k.depois.isValid())
            EXPECT_EQ(t.field(nome).asString(), k.depois.toString()) << nome.toStdString();
        else
            EXPECT_FALSE(obtido.isValid()) << nome.toStdString() << " " << k.diaMes.toStdString();
        ASSERT_TRUE(t.cancel().ok());
    }
    // Um título gravado, fora de edição, não muda.
    titulo("7", "11222333000181", QDate(2010, 3, 20), 10);
    PreencherTituloDaNota(titulos, LadoTitulos::Receber, CampoDaNota::Conta, nota, QStringLiteral("2010"));
    EXPECT_TRUE(titulos.field(c::CCA).asString().isEmpty());
}

} // namespace
} // namespace fiscal::testes
