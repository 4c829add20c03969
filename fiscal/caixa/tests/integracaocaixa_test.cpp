// A integração dos livros e dos títulos com o caixa: a descrição pelo modelo, o valor
// dos serviços menos as retenções, os títulos recebidos e pagos do período, o desfazer
// que apaga só as linhas geradas dos livros pedidos, e a parada com o histórico das
// preferências que falta no cadastro, sem nada gravado; as reduções Z levadas ao livro
// de saídas (e dele ao caixa) e o desfazer que não toca nas notas lançadas à mão.
#include "fiscal/caixa/integracaocaixa.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::caixa;
namespace c = fiscal::campos;

Currency emReais(double v) { return Currency::fromDouble(v); }

TEST(IntegracaoCaixaTest, ModeloERecusas)
{
    EXPECT_EQ(DescricaoPeloModelo(QStringLiteral("NF *NF1*-*RAZAOSOCIAL*"), {}, {}, QStringLiteral("123"), {},
                                  QStringLiteral("CLIENTE X")),
              QStringLiteral("NF 123-CLIENTE X"));
    EXPECT_EQ(DescricaoPeloModelo(QString(90, u'A'), {}, {}, {}, {}, {}).size(), 82);
    PreferenciasIntegracao pref;
    PedidoIntegracaoCaixa p{QDate(2009, 3, 1), QDate(2010, 3, 31)};
    EXPECT_EQ(RecusaIntegracaoCaixa(p, pref, QStringLiteral("2010")),
              QStringLiteral("Erro no intervalo de datas.\nAno diferente do exercício atual."));
    p.inicial = QDate(2010, 3, 1);
    p.entradas = true;
    EXPECT_EQ(RecusaIntegracaoCaixa(p, pref, QStringLiteral("2010")),
              QStringLiteral("O campo Código do Histórico para integração de Compras\nnão foi informado na opção "
                             "Arquivo --> Preferências."));
    pref.codHistCompra = QStringLiteral("0020");
    EXPECT_FALSE(RecusaIntegracaoCaixa(p, pref, QStringLiteral("2010")).has_value());
}

TEST(IntegracaoCaixaTest, CfopDasLinhasDasReducoes)
{
    struct Caso {
        int exercicio;
        const char *doTotalizador, *esperado;
    };
    for (const Caso &k : {Caso{2002, "5405", "5.12"}, Caso{2002, "", "5.12"}, Caso{2003, "", "5102"},
                          Caso{2003, "5405", "5405"}, Caso{2010, " ", "5102"}})
        EXPECT_EQ(CfopDaReducao(k.exercicio, QString::fromLatin1(k.doTotalizador), QStringLiteral("5102")),
                  QString::fromLatin1(k.esperado))
            << k.exercicio << " " << k.doTotalizador;
}

class IntegracaoCaixaDadosTest : public ModuloTeste {
protected:
    platform::db::Table historicos{&amb.sessao};
    PreferenciasIntegracao pref;

    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Caixa, &dm2->Saidas, &dm2->Servicos, &dm2->Entradas});
        amb.abrirSistema(historicos, "HISTORIC.DB");
        for (auto [h, conta] : {std::pair{"0010", "0100"}, std::pair{"0020", "0200"}, std::pair{"0030", "0300"}}) {
            ASSERT_TRUE(historicos.append().ok());
            historicos.field(c::CodHist).setAsString(QString::fromLatin1(h));
            historicos.field(c::CodConta).setAsString(QString::fromLatin1(conta));
            ASSERT_TRUE(historicos.post().ok());
        }
        ASSERT_TRUE(amb.fornecedores.append().ok());
        amb.fornecedores.field(c::CGC).setAsString(QStringLiteral("11222333000181"));
        amb.fornecedores.field(c::Razao_Social).setAsString(QStringLiteral("FORNECEDOR Y"));
        ASSERT_TRUE(amb.fornecedores.post().ok());
        pref = {QStringLiteral("0020"), QStringLiteral("0010"), QStringLiteral("0030"),
                QStringLiteral("COMPRA *NF1*"), QStringLiteral("NF *NF1*-*RAZAOSOCIAL*"), QStringLiteral("SERV *NF1*")};
    }

    ArquivosIntegracaoCaixa arquivos()
    {
        return {&amb.sessao,  amb.pasta.path(), amb.codigo,    &dm2->Caixa, &historicos, &amb.fornecedores,
                &dm2->Saidas, &amb.modelos,     QStringLiteral("SP")};
    }

    /// Uma tabela da empresa aberta sem as regras do módulo de dados.
    std::unique_ptr<platform::db::Table> tabela(const char *arquivo)
    {
        auto t = std::make_unique<platform::db::Table>(&amb.sessao);
        t->setDatabaseName(amb.pasta.path());
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok());
        return t;
    }

    /// Uma redução Z da máquina "001" com os totalizadores {situação, acumulado, ICMS, alíquota}.
    void reducao(const QDate &dia, const char *modelo, std::initializer_list<std::tuple<const char *, double, double, double>> totais)
    {
        auto m = tabela("ECFM0001.DB");
        ASSERT_TRUE(m->append().ok());
        m->field(c::DtEmissao).setAsDate(dia);
        m->field(c::NumrMaqn).setAsString(QStringLiteral("001"));
        m->field(c::ModDocmFiscal).setAsString(QString::fromLatin1(modelo));
        m->field(c::NCOOID).setAsString(QStringLiteral("000100"));
        m->field(c::NCOOFD).setAsString(QStringLiteral("000150"));
        ASSERT_TRUE(m->post().ok());
        auto a = tabela("ECFA0001.DB");
        for (const auto &[sit, acumulado, icms, aliquota] : totais) {
            ASSERT_TRUE(a->append().ok());
            a->field(c::DtEmissao).setAsDate(dia);
            a->field(c::NumrMaqn).setAsString(QStringLiteral("001"));
            a->field(c::StucTrib).setAsString(QString::fromLatin1(sit));
            a->field(c::AliqSubsTrib).setAsFloat(aliquota);
            a->field(c::VlrAcumTotalizParcial).setAsCurrency(emReais(acumulado));
            a->field(c::VlrIcms).setAsCurrency(emReais(icms));
            ASSERT_TRUE(a->post().ok()) << a->lastError().text().toStdString();
        }
    }

    struct LinhaSaida {
        QString serie, especie, nota, cfop, jub, marca;
        Currency contabil, base, icms, isento, outras;
        double aliquota;
    };
    std::vector<LinhaSaida> linhasDeSaidas()
    {
        std::vector<LinhaSaida> v;
        auto t = tabela("SAID0001.DB");
        EXPECT_TRUE(t->setIndexName(QStringLiteral("DATA INDEX")).ok());
        EXPECT_TRUE(t->first().ok());
        while (!t->eof() && !t->isEmpty()) {
            v.push_back({t->field(c::Serie).asString(), t->field(c::Especie).asString(), t->field(c::Nota).asString(),
                         t->field(c::CFOP).asString(), t->field(c::Jub).asString(), t->field(c::UsoDinamico1).asString(),
                         t->field(c::Valor_Contabil).asCurrency(), t->field(c::Base_de_Calculo_do_ICMS).asCurrency(),
                         t->field(c::ICMS).asCurrency(), t->field(c::Isento_de_ICMS).asCurrency(),
                         t->field(c::Outras_ICMS).asCurrency(), t->field(c::Aliquota_do_ICMS).asFloat()});
            EXPECT_TRUE(t->next().ok());
        }
        return v;
    }

    void livro(platform::db::Table &t, const QDate &dia, const char *nota, const char *jub, double valor,
               std::initializer_list<std::pair<common::tabelas::NomeCampo, double>> retencoes = {})
    {
        ASSERT_TRUE(t.append().ok());
        t.field(c::Data).setAsDate(dia);
        t.field(c::Dia_Mes).setAsString(dia.toString(QStringLiteral("dd/MM")));
        t.field(c::Nota).setAsString(QString::fromLatin1(nota));
        t.field(c::Razao_Social).setAsString(QStringLiteral("CLIENTE X"));
        t.field(c::Jub).setAsString(QString::fromLatin1(jub));
        t.field(c::Valor_Contabil).setAsCurrency(emReais(valor));
        for (const auto &[campo, v] : retencoes)
            t.field(campo).setAsCurrency(emReais(v));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }

    void titulo(const char *arquivo, const char *doc, const char *cnpj, const QDate &pgto, double valor)
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(amb.pasta.path());
        t.setTableName(QString::fromLatin1(arquivo));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(c::NUMRDOC).setAsString(QString::fromLatin1(doc));
        t.field(c::CNPJCPF).setAsString(QString::fromLatin1(cnpj));
        t.field(c::DTPGTO).setAsDate(pgto);
        t.field(c::DTVCTO).setAsDate(pgto);
        t.field(c::VALOR).setAsCurrency(emReais(valor));
        ASSERT_TRUE(t.post().ok());
    }

    struct Linha {
        QString cod, descricao, conta, hist, es;
        Currency entrada, saida;
    };
    std::vector<Linha> linhasDoCaixa()
    {
        std::vector<Linha> v;
        auto &cx = dm2->Caixa;
        EXPECT_TRUE(cx.first().ok());
        while (!cx.eof() && !cx.isEmpty()) {
            v.push_back({cx.field(c::CodOperacao).asString(), cx.field(c::Descricao).asString(),
                         cx.field(c::Diario_Conta_Debitada).asString(), cx.field(c::Diario_Conta_Creditada).asString(),
                         cx.field(c::Entrada_Saida).asString(), cx.field(c::Entrada).asCurrency(),
                         cx.field(c::Saida).asCurrency()});
            EXPECT_TRUE(cx.next().ok());
        }
        return v;
    }
};

TEST_F(IntegracaoCaixaDadosTest, LivrosETitulosDoPeriodo)
{
    livro(dm2->Saidas, QDate(2010, 3, 5), "123", "02", 500);
    livro(dm2->Saidas, QDate(2010, 3, 6), "124", "False", 70);
    livro(dm2->Saidas, QDate(2010, 4, 1), "125", "02", 90);  // fora do período
    livro(dm2->Servicos, QDate(2010, 3, 7), "9", "03", 1000, {{c::IMPFONTE, 15}, {c::VlrRetidoInss, 110}});
    livro(dm2->Entradas, QDate(2010, 3, 8), "77", "01", 300);
    titulo("RCBR0001.DB", "DUP 1", "99888777000166", QDate(2010, 3, 9), 40);
    titulo("PGAR0001.DB", "DUP 2", "11222333000181", QDate(2010, 3, 10), 60);
    titulo("PGAR0001.DB", "DUP 3", "11222333000181", QDate(2010, 5, 10), 60);

    PedidoIntegracaoCaixa p{QDate(2010, 3, 1), QDate(2010, 3, 31), true, true, true, true, true};
    auto r = IntegrarLivroCaixa(arquivos(), pref, p);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->lancados, 5);
    EXPECT_EQ(r->ignorados, 1);
    EXPECT_EQ(MensagemIntegracaoCaixa(p), QStringLiteral("Integração realizada com sucesso."));
    const auto l = linhasDoCaixa();
    ASSERT_EQ(l.size(), 5u);
    // Na ordem do livro: 05/03 venda, 07/03 serviço, 08/03 compra, 09/03 e 10/03 títulos.
    EXPECT_EQ(l[0].cod, QStringLiteral("12"));
    EXPECT_EQ(l[0].descricao, QStringLiteral("NF 123-CLIENTE X"));
    EXPECT_EQ(l[0].entrada, emReais(500));
    EXPECT_EQ(l[0].conta, QStringLiteral("0100"));
    EXPECT_EQ(l[0].hist, QStringLiteral("0010"));
    EXPECT_EQ(l[1].cod, QStringLiteral("13"));
    EXPECT_EQ(l[1].entrada, emReais(875));
    EXPECT_EQ(l[1].conta, QStringLiteral("0300"));
    EXPECT_EQ(l[2].cod, QStringLiteral("14"));
    EXPECT_EQ(l[2].saida, emReais(300));
    EXPECT_EQ(l[2].es, QStringLiteral("S"));
    EXPECT_EQ(l[2].conta, QStringLiteral("0200"));
    EXPECT_EQ(l[3].cod, QStringLiteral("15"));
    // O cliente do título não está no cadastro: o nome fica vazio.
    EXPECT_EQ(l[3].descricao, QStringLiteral("Recebimento título DUP 1 de "));
    EXPECT_EQ(l[4].cod, QStringLiteral("16"));
    EXPECT_EQ(l[4].descricao, QStringLiteral("Pagto. título DUP 2 de FORNECEDOR Y"));
    EXPECT_EQ(l[4].saida, emReais(60));
}

TEST_F(IntegracaoCaixaDadosTest, DesfazerApagaSoAsLinhasGeradasDosLivrosPedidos)
{
    titulo("PGAR0001.DB", "DUP 2", "11222333000181", QDate(2010, 3, 10), 60);
    livro(dm2->Saidas, QDate(2010, 3, 5), "123", "02", 500);
    PedidoIntegracaoCaixa p{QDate(2010, 3, 1), QDate(2010, 3, 31)};
    p.saidas = p.pagas = true;
    ASSERT_TRUE(IntegrarLivroCaixa(arquivos(), pref, p));
    // Uma linha à mão no mesmo período.
    ASSERT_TRUE(dm2->Caixa.append().ok());
    dm2->Caixa.field(c::Data).setAsDate(QDate(2010, 3, 10));
    dm2->Caixa.field(c::Saida).setAsCurrency(emReais(5));
    ASSERT_TRUE(dm2->Caixa.post().ok());

    PedidoIntegracaoCaixa desfazer{QDate(2010, 3, 1), QDate(2010, 3, 31)};
    desfazer.pagas = desfazer.desfazer = true;
    auto r = IntegrarLivroCaixa(arquivos(), pref, desfazer);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->excluidos, 1);
    const auto l = linhasDoCaixa();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].cod, QStringLiteral("12"));
    EXPECT_EQ(l[1].cod, QString());
}

TEST_F(IntegracaoCaixaDadosTest, HistoricoQueFaltaParaTudoComONome)
{
    livro(dm2->Saidas, QDate(2010, 3, 5), "123", "02", 500);
    pref.codHistVenda = QStringLiteral("0099");
    PedidoIntegracaoCaixa p{QDate(2010, 3, 1), QDate(2010, 3, 31)};
    p.saidas = true;
    auto r = IntegrarLivroCaixa(arquivos(), pref, p);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().contains(QStringLiteral("0099"))) << r.error().text().toStdString();
    EXPECT_TRUE(dm2->Caixa.isEmpty());
}

// O histórico cadastrado sem a conta: a mensagem diz que falta a conta, não que o
// histórico não existe; nada vai ao caixa.
TEST_F(IntegracaoCaixaDadosTest, HistoricoSemContaDizQueFaltaAConta)
{
    ASSERT_TRUE(historicos.append().ok());
    historicos.field(c::CodHist).setAsString(QStringLiteral("0001"));
    ASSERT_TRUE(historicos.post().ok());
    livro(dm2->Saidas, QDate(2010, 3, 5), "123", "02", 500);
    pref.codHistVenda = QStringLiteral("0001");
    PedidoIntegracaoCaixa p{QDate(2010, 3, 1), QDate(2010, 3, 31)};
    p.saidas = true;
    auto r = IntegrarLivroCaixa(arquivos(), pref, p);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, QStringLiteral("O histórico padrão 0001 informado nas Preferências está cadastrado em "
                                                "Históricos Padrões p/ Livro Caixa sem o código da conta. Informe a "
                                                "conta desse histórico."));
    EXPECT_TRUE(dm2->Caixa.isEmpty());
}

// Uma redução com os totalizadores tributado, isento, cancelamento e desconto dá três
// linhas de saídas (o cancelamento fica de fora; o desconto vale zero e não vai ao
// caixa); com as saídas marcadas, as duas de valor chegam ao caixa com a nota de série
// "2D" lançada à mão. O desfazer apaga só as linhas geradas, nos dois livros.
TEST_F(IntegracaoCaixaDadosTest, ReducoesNoLivroDeSaidasEDesfazer)
{
    // O cadastro de espécies já traz o modelo "2D" com a espécie "ECF".
    reducao(QDate(2010, 3, 5), "2d", {{"0", 1000, 180, 18}, {"5", 200, 0, 0}, {"7", 50, 0, 0}, {"8", 10, 0, 0}});
    reducao(QDate(2010, 4, 2), "2D", {{"0", 999, 0, 0}});  // fora do período
    // Uma nota de série "2D" lançada à mão no período.
    livro(dm2->Saidas, QDate(2010, 3, 20), "555", "02", 30);
    ASSERT_TRUE(dm2->Saidas.edit().ok());
    dm2->Saidas.field(c::Serie).setAsString(QStringLiteral("2D"));
    ASSERT_TRUE(dm2->Saidas.post().ok());

    PedidoIntegracaoCaixa p{QDate(2010, 3, 1), QDate(2010, 3, 31)};
    p.ecf = p.saidas = true;
    auto r = IntegrarLivroCaixa(arquivos(), pref, p);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->reducoes, 1);
    EXPECT_EQ(r->linhasSaidas, 3);
    EXPECT_EQ(r->lancados, 3);
    EXPECT_EQ(r->ignorados, 1);

    const auto s = linhasDeSaidas();
    ASSERT_EQ(s.size(), 4u);
    const QString marca = QString::fromUtf16(kMarcaSaidaDeReducao);
    const QString especie = amb.modelos.lookup(c::Modelo, {QStringLiteral("2D")}, c::Especie_SemAcento).toString();
    ASSERT_FALSE(especie.isEmpty());
    int tributado = 0, isento = 0, desconto = 0;
    for (const LinhaSaida &l : s) {
        if (l.nota == u"555") {
            EXPECT_TRUE(l.marca.isEmpty());
            continue;
        }
        EXPECT_EQ(l.marca, marca);
        EXPECT_EQ(l.serie, QStringLiteral("2D"));
        EXPECT_EQ(l.especie, especie);
        EXPECT_EQ(l.nota, QStringLiteral("000100"));
        EXPECT_EQ(l.cfop, QStringLiteral("5102"));
        if (l.base == emReais(1000)) {
            ++tributado;
            EXPECT_EQ(l.contabil, emReais(1000));
            EXPECT_EQ(l.icms, emReais(180));
            EXPECT_DOUBLE_EQ(l.aliquota, 18);
            EXPECT_EQ(l.jub, QStringLiteral("02"));
        } else if (l.isento == emReais(200)) {
            ++isento;
            EXPECT_EQ(l.contabil, emReais(200));
            EXPECT_EQ(l.icms, Currency());
            EXPECT_EQ(l.jub, QStringLiteral("02"));
        } else {
            ++desconto;
            EXPECT_EQ(l.contabil, Currency());
            EXPECT_EQ(l.outras, Currency());
            // "False", no campo de três caracteres.
            EXPECT_EQ(l.jub, QStringLiteral("Fal"));
        }
    }
    EXPECT_EQ(std::tuple(tributado, isento, desconto), std::tuple(1, 1, 1));
    Currency noCaixa;
    for (const Linha &l : linhasDoCaixa()) {
        EXPECT_EQ(l.cod, QStringLiteral("12"));
        noCaixa += l.entrada;
    }
    EXPECT_EQ(noCaixa, emReais(1230));

    PedidoIntegracaoCaixa desfazer = p;
    desfazer.desfazer = true;
    auto d = IntegrarLivroCaixa(arquivos(), pref, desfazer);
    ASSERT_TRUE(d) << d.error().text().toStdString();
    EXPECT_EQ(d->excluidos, 3);
    EXPECT_EQ(d->linhasSaidas, 3);
    EXPECT_TRUE(linhasDoCaixa().empty());
    const auto restantes = linhasDeSaidas();
    ASSERT_EQ(restantes.size(), 1u);
    EXPECT_EQ(restantes[0].nota, QStringLiteral("555"));
    EXPECT_EQ(restantes[0].serie, QStringLiteral("2D"));
}

} // namespace
} // namespace fiscal::testes
