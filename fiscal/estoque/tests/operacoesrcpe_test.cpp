// O lançamento do RCPE e as operações do menu sobre o livro: total da linha,
// unidade e conversão, número, mês da exclusão e o transporte do saldo anterior.
#include "fiscal/estoque/operacoesrcpe.h"
#include "fiscal/estoque/tests/estoque_fixture.h"

namespace fiscal::estoque {
namespace {

namespace cpt = testes::cpt;
using platform::text::Currency;

class OperacoesRcpeTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    void SetUp() override { ex.iniciar(); }
    platform::db::Table &rcpe() { return ex.dm2->RCPE; }
};

struct CasoTotal {
    const char *cfop;
    double aliquota;
    double base, icms;  // esperados
};

class TotalDaLinhaTest : public OperacoesRcpeTest, public ::testing::WithParamInterface<CasoTotal> {};

TEST_P(TotalDaLinhaTest, TresVezesUmOitavoArredondaParaOPar)
{
    const CasoTotal c = GetParam();
    ASSERT_TRUE(rcpe().append().ok());
    rcpe().field(cpt::CFOP).setAsString(QString::fromLatin1(c.cfop));
    rcpe().field(cpt::Qtde).setAsFloat(3);
    rcpe().field(cpt::VlrUntr).setAsFloat(0.125);
    rcpe().field(cpt::AliqIcms).setAsFloat(c.aliquota);
    RecalcularTotalItem(rcpe());
    EXPECT_EQ(rcpe().field(cpt::VlrContabil).asCurrency(), Currency::fromDouble(0.38));
    EXPECT_EQ(rcpe().field(cpt::BCIcms).asCurrency(), Currency::fromDouble(c.base));
    EXPECT_EQ(rcpe().field(cpt::VlrIcms).asCurrency(), Currency::fromDouble(c.icms));
    ASSERT_TRUE(rcpe().cancel().ok());
}

INSTANTIATE_TEST_SUITE_P(Cfops, TotalDaLinhaTest,
                         ::testing::Values(CasoTotal{"1102", 18, 0.38, 0.0684}, CasoTotal{"3102", 18, 0, 0},
                                           CasoTotal{"1102", 0, 0, 0}));

TEST_F(OperacoesRcpeTest, QuantidadeVaziaNaoMudaOTotal)
{
    ASSERT_TRUE(rcpe().append().ok());
    rcpe().field(cpt::VlrContabil).setAsCurrency(Currency::fromDouble(9));
    rcpe().field(cpt::Qtde).clear();
    rcpe().field(cpt::VlrUntr).setAsFloat(2);
    RecalcularTotalItem(rcpe());
    EXPECT_EQ(rcpe().field(cpt::VlrContabil).asCurrency(), Currency::fromDouble(9));
    ASSERT_TRUE(rcpe().cancel().ok());
}

TEST_F(OperacoesRcpeTest, CaixaDeDozeConverteOPrecoEAQuantidade)
{
    const qint64 id = ex.item(QStringLiteral("A1"), QStringLiteral("ARRUELA"), 0.5);
    ASSERT_TRUE(rcpe().append().ok());
    rcpe().field(cpt::TipoNF).setAsString(QStringLiteral("1"));
    rcpe().field(cpt::IDItem).setAsInteger(id);
    EXPECT_FALSE(ItemEscolhido(rcpe(), ex.dm2->Itens));
    EXPECT_EQ(rcpe().field(cpt::CodgItem).asString(), u"A1");
    EXPECT_DOUBLE_EQ(rcpe().field(cpt::VlrUntr).asFloat(), 0.5);
    rcpe().field(cpt::Undd).setAsString(QStringLiteral("CX"));
    rcpe().field(cpt::Qtde).setAsFloat(2);
    const ConferenciaUnidade c = ConferirUnidade(rcpe(), ex.dm2->Itens, ex.unidades);
    EXPECT_FALSE(c.recusa) << c.recusa.mensagem.toStdString();
    EXPECT_DOUBLE_EQ(rcpe().field(cpt::VlrUntr).asFloat(), 6.0);
    EXPECT_EQ(rcpe().field(cpt::VlrContabil).asCurrency(), Currency::fromDouble(12));

    // Sem o par de conversão, a recusa volta para a unidade.
    rcpe().field(cpt::Undd).setAsString(QStringLiteral("KG"));
    const ConferenciaUnidade semPar = ConferirUnidade(rcpe(), ex.dm2->Itens, ex.unidades);
    EXPECT_TRUE(semPar.recusa.mensagem.startsWith(u"Parâmetro de conversão não encontrado."));
    EXPECT_EQ(semPar.foco, FocoUnidade::Unidade);
    rcpe().field(cpt::Undd).setAsString(QStringLiteral("ZZ"));
    EXPECT_TRUE(ConferirUnidade(rcpe(), ex.dm2->Itens, ex.unidades).recusa.mensagem.contains(u"não cadastrada"));

    // Gravada, a entrada leva a quantidade convertida para a unidade do item.
    rcpe().field(cpt::Undd).setAsString(QStringLiteral("CX"));
    for (const auto &[campo, valor] : {std::pair{cpt::Data, QVariant(QDate(2011, 2, 1))},
                                      {cpt::Nota, QVariant(QStringLiteral("000001"))},
                                      {cpt::CFOP, QVariant(QStringLiteral("1102"))},
                                      {cpt::UF, QVariant(QStringLiteral("SP"))},
                                      {cpt::CNPJ, QVariant(QStringLiteral("11.222.333/0001-81"))}})
        rcpe().field(campo).setValue(valor);
    const auto gravou = rcpe().post();
    ASSERT_TRUE(gravou.ok()) << [this] {
        std::string t;
        for (const auto &c : ex.usuario.chamadas())
            t += c.texto.toStdString() + "\n";
        return t;
    }();
    EXPECT_DOUBLE_EQ(rcpe().field(cpt::EtrdQtdeConv).asFloat(), 24.0);
    EXPECT_EQ(rcpe().field(cpt::EtrdUndd).asString(), u"UN");
}

TEST_F(OperacoesRcpeTest, NumeroComZerosEMesDaExclusao)
{
    EXPECT_EQ(CompletarNumero(QStringLiteral("123")), u"000123");
    EXPECT_EQ(CompletarNumero(QStringLiteral("1234567")), u"1234567");
    EXPECT_EQ(ConferirMesExclusao(QStringLiteral("1")).mensagem, u"O mês deve ser informado com dois dígitos.");
    EXPECT_EQ(ConferirMesExclusao(QStringLiteral("13")).mensagem, u"O mês deve estar compreendido entre 01 e 12.");
    EXPECT_FALSE(ConferirMesExclusao(QStringLiteral("12")));
    auto r = ConverterValorUnitario(QStringLiteral("10"), QStringLiteral("3"));
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(*r, 3.3333);
    EXPECT_EQ(ConverterValorUnitario(QStringLiteral("x"), QStringLiteral("3")).error().message, u"Valores incorretos.");
    EXPECT_FALSE(ConverterValorUnitario(QStringLiteral("1"), QStringLiteral("0")).ok());
}

class TransporteTest : public OperacoesRcpeTest {
protected:
    qint64 a = 0, b = 0, c = 0;
    QString anterior;

    void SetUp() override
    {
        OperacoesRcpeTest::SetUp();
        a = ex.item(QStringLiteral("A"), QStringLiteral("ALFA"), 2.5);
        b = ex.item(QStringLiteral("B"), QStringLiteral("BETA"), 4);
        c = ex.item(QStringLiteral("C"), QStringLiteral("GAMA"), 1);
        platform::db::Table ano(&ex.sessao);
        ex.abrir(ano, ex.pastaAnterior(), "RCPE.DB");
        anterior = ex.pastaAnterior() + u'/' + ano.tableName();
        const auto mov = [&ano](qint64 item, double entrada, double saida) {
            testes::ExercicioEstoque::linha(ano, {{cpt::IDItem, item},
                                                  {cpt::Data, QDate(2010, 5, 1)},
                                                  {cpt::EtrdQtdeConv, entrada},
                                                  {cpt::SaidQtdeConv, saida}});
        };
        mov(a, 10, 0);
        mov(a, 0, 3);    // A: 7
        mov(b, 5, 5);    // B: zero, sem linha
        mov(999, 50, 0); // fora do cadastro: ignorado
    }

    TransporteSaldo transporte()
    {
        return {&rcpe(), &ex.dm2->Itens, &ex.unidades, anterior, ex.exercicio, QStringLiteral("SP")};
    }

    int linhasDeTransporte()
    {
        int n = 0;
        for (auto s = rcpe().first(); !rcpe().eof(); s = rcpe().next())
            if (rcpe().field(cpt::Nota).asString() == u"000000")
                ++n;
        return n;
    }
};

TEST_F(TransporteTest, UmaLinhaValorizadaPorItemComSaldoPositivo)
{
    auto r = TransportarSaldoAnterior(transporte());
    ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
    EXPECT_EQ(*r, 1);
    ASSERT_EQ(linhasDeTransporte(), 1);
    ASSERT_TRUE(rcpe().first().ok());
    EXPECT_EQ(rcpe().field(cpt::IDItem).asInteger(), a);
    EXPECT_EQ(rcpe().field(cpt::Especie_SemAcento).asString(), u"T*");
    EXPECT_EQ(rcpe().field(cpt::RazaoSocial).asString(), u"TRANSPORTE DE SALDO ANTERIOR");
    EXPECT_EQ(rcpe().field(cpt::Data).asDate(), QDate(2011, 1, 1));
    EXPECT_DOUBLE_EQ(rcpe().field(cpt::Qtde).asFloat(), 7.0);
    EXPECT_DOUBLE_EQ(rcpe().field(cpt::EtrdQtdeConv).asFloat(), 7.0);
    // 7 × 2,50: a linha entra no custo médio com o seu valor.
    EXPECT_EQ(rcpe().field(cpt::VlrContabil).asCurrency(), Currency::fromDouble(17.5));
    EXPECT_EQ(rcpe().field(cpt::EtrdCustTotl).asCurrency(), Currency::fromDouble(17.5));
}

TEST_F(TransporteTest, SegundoTransporteSubstituiOPrimeiro)
{
    ASSERT_TRUE(TransportarSaldoAnterior(transporte()).ok());
    auto existe = ExisteTransporte(rcpe());
    ASSERT_TRUE(existe.ok());
    EXPECT_TRUE(*existe);
    ASSERT_TRUE(TransportarSaldoAnterior(transporte()).ok());
    EXPECT_EQ(linhasDeTransporte(), 1);
    auto apagadas = ExcluirTransporte(rcpe());
    ASSERT_TRUE(apagadas.ok());
    EXPECT_EQ(*apagadas, 1);
    EXPECT_EQ(linhasDeTransporte(), 0);
}

TEST_F(TransporteTest, RecusasSemCadastroOuSemOAnoAnterior)
{
    TransporteSaldo t = transporte();
    t.arquivoAnterior = ex.pastaAnterior() + QStringLiteral("/NaoExiste.DB");
    EXPECT_TRUE(TransportarSaldoAnterior(t).error().message.startsWith(u"Não foi encontrado o banco de dados"));
    EXPECT_EQ(linhasDeTransporte(), 0);
}

} // namespace
} // namespace fiscal::estoque

namespace fiscal::estoque {
namespace {

// As operações em lote sobre um livro sem as regras de gravação.
class LoteRcpeTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    platform::db::Table rcpe{&ex.sessao}, itens{&ex.sessao};

    void SetUp() override
    {
        ASSERT_TRUE(ex.pasta.isValid());
        ex.abrir(rcpe, ex.pasta.path(), "RCPE.DB");
        ex.abrir(itens, ex.pasta.path(), "ITEM.DB");
        testes::ExercicioEstoque::linha(itens, {{testes::cpt::CodgItem, QStringLiteral("NOVO")},
                                                {testes::cpt::CodgItemForn, QStringLiteral("F-1")},
                                                {testes::cpt::DscrItem, QStringLiteral("ARRUELA")}});
        const qint64 id = itens.field(testes::cpt::ID).asInteger();
        const struct {
            const char *nota, *cnpj, *tipo, *especie;
            qint64 item;
            int mes;
            double entrada;
        } linhas[] = {{"000010", "", "3", "ECF", id, 1, 0},
                      {"000020", "11.222.333/0001-81", "1", "NF", id, 2, 5},
                      {"000010", "", "2", "NF", 99, 2, 0},
                      {"000030", "", "3", "PDV", id, 3, 0}};
        for (const auto &l : linhas)
            testes::ExercicioEstoque::linha(rcpe, {{testes::cpt::Nota, QString::fromLatin1(l.nota)},
                                                   {testes::cpt::CNPJ, QString::fromLatin1(l.cnpj)},
                                                   {testes::cpt::TipoNF, QString::fromLatin1(l.tipo)},
                                                   {testes::cpt::Especie_SemAcento, QString::fromLatin1(l.especie)},
                                                   {testes::cpt::Serie_SemAcento, QStringLiteral("1")},
                                                   {testes::cpt::IDItem, l.item},
                                                   {testes::cpt::CodgItem, QStringLiteral("VELHO")},
                                                   {testes::cpt::DscrItem, QStringLiteral("ITEM")},
                                                   {testes::cpt::Data, QDate(2011, l.mes, 5)},
                                                   {testes::cpt::EtrdQtdeConv, l.entrada}});
    }
    QString nota() { return rcpe.field(testes::cpt::Nota).asString(); }
};

TEST_F(LoteRcpeTest, LocalizacoesDaNotaEDaQuantidadeNaoConvertida)
{
    auto r = LocalizarNota(rcpe, QStringLiteral("00002"));
    ASSERT_TRUE(r.ok() && *r);
    EXPECT_EQ(nota(), u"000020");
    // A próxima com o mesmo número: da linha 1 vai à 3; da 3 (última igual) vai ao fim.
    ASSERT_TRUE(rcpe.first().ok());
    r = LocalizarProximaNota(rcpe, QStringLiteral("000010"));
    ASSERT_TRUE(r.ok() && *r);
    EXPECT_EQ(rcpe.field(testes::cpt::TipoNF).asString(), u"2");
    r = LocalizarProximaNota(rcpe, QStringLiteral("000010"));
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(*r);
    EXPECT_TRUE(rcpe.eof());
    // A quantidade não convertida conta a linha atual e anda para a frente.
    ASSERT_TRUE(rcpe.first().ok());
    ASSERT_TRUE(rcpe.next().ok());
    r = LocalizarNaoConvertida(rcpe);
    ASSERT_TRUE(r.ok() && *r);
    EXPECT_EQ(nota(), u"000010");
}

TEST_F(LoteRcpeTest, CorrecoesEmLote)
{
    auto cnpjs = PreencherCnpjEmBranco(rcpe, QStringLiteral("MG"));
    ASSERT_TRUE(cnpjs.ok());
    EXPECT_EQ(*cnpjs, 3);
    auto ecf = CorrigirEspecieSerieEcf(rcpe, QStringLiteral("PDV"), QStringLiteral("2C"));
    ASSERT_TRUE(ecf.ok());
    EXPECT_EQ(*ecf, 2);
    auto recodificadas = RecodificarItens(rcpe, itens);
    ASSERT_TRUE(recodificadas.ok());
    EXPECT_EQ(*recodificadas, 3);
    auto faltam = ItensNaoCadastrados(rcpe, itens);
    ASSERT_TRUE(faltam.ok());
    EXPECT_EQ(*faltam, QStringList{QStringLiteral("Item não cadastrado: VELHO - ITEM - NF: 000010")});
    ASSERT_TRUE(rcpe.first().ok());
    EXPECT_EQ(rcpe.field(testes::cpt::CNPJ).asString(), u"00.000.000/0000-00");
    EXPECT_EQ(rcpe.field(testes::cpt::RazaoSocial).asString(), u"CONSUMIDOR FINAL");
    EXPECT_EQ(rcpe.field(testes::cpt::UF).asString(), u"MG");
    EXPECT_EQ(rcpe.field(testes::cpt::Especie_SemAcento).asString(), u"PDV");
    EXPECT_EQ(rcpe.field(testes::cpt::Serie_SemAcento).asString(), u"2C");
    EXPECT_EQ(rcpe.field(testes::cpt::CodgItem).asString(), u"NOVO");
    auto mes = ExcluirMes(rcpe, 2);
    ASSERT_TRUE(mes.ok());
    EXPECT_EQ(*mes, 2);
    EXPECT_EQ(rcpe.recordCount(), 2);
}

} // namespace
} // namespace fiscal::estoque
