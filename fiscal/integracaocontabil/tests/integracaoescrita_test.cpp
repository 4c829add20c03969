// A integração da escrita com o diário: o vetor de valores (71 dá 82,00 numa saída e
// nada num serviço), as contas do parceiro, os históricos padrão e cadastrados, os
// códigos ligados, os documentos que ficam de fora com o motivo, a numeração dos lotes
// pelo diário da empresa destinatária, a segunda integração que substitui em vez de
// duplicar e a gravação tudo ou nada.
#include "fiscal/integracaocontabil/integracaoescrita.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/tests/qtprint.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::integracaocontabil {
namespace {

namespace c = fiscal::campos;
using platform::db::Table;

const QString Origem2 = QStringLiteral("0002");

class IntegracaoEscritaTest : public contabil::testes::DiarioTeste {
protected:
    Table saidas{&amb.sessao}, servicos{&amb.sessao}, entradas{&amb.sessao}, ecfm{&amb.sessao}, ecfa{&amb.sessao},
        rcbr{&amb.sessao}, pgar{&amb.sessao};

    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->HCCA, &dm2->DCCA, &dm2->HistCont});
        ASSERT_TRUE(dm2->DCCA.setIndexName(QStringLiteral("CCA INDEX")).ok());
        // Os livros são da empresa 0002; o diário, da 0001.
        for (auto [t, cat] : {std::pair{&saidas, "SAID.DB"}, std::pair{&servicos, "SERV.DB"},
                              std::pair{&entradas, "ENTR.DB"}, std::pair{&ecfm, "ECFM.DB"},
                              std::pair{&ecfa, "ECFA.DB"}, std::pair{&rcbr, "RCBR.DB"}, std::pair{&pgar, "PGAR.DB"}})
            tabelas::teste::AbrirTabelaDoCatalogo(*t, amb.pasta.path(), cat, Origem2);
        parceiro("11222333000181", "CLIENTE BOM", "211.001-0", "112.001-0");
        parceiro("99888777000166", "SEM CONTA", "", "");
        // Saída: cliente pelo valor contábil, receita pelo líquido do ICMS, ICMS a recolher.
        codigo("0001", "", {{"CCC.CCC-C", "D", "01 - Valor Contábil"}, {"411.001-6", "C", "71 - (01 - 13)"},
                            {"213.001-0", "C", "13 - Icms"}});
        // Serviço com a mesma diferença: nos serviços ela fica zero.
        codigo("0002", "", {{"111.001-6", "D", "01 - Valor Contábil"}, {"411.002-4", "C", "01 - Valor Contábil"},
                            {"411.001-6", "C", "71 - (01 - 13)"}});
        // Entrada com código ligado: o segundo lote lança o ICMS a recuperar.
        codigo("0003", "", {{"311.001-6", "D", "01 - Valor Contábil"}, {"FFF.FFF-F", "C", "01 - Valor Contábil"},
                            {"", "", "0004"}});
        codigo("0004", "0010", {{"114.001-0", "D", "13 - Icms"}, {"311.001-6", "C", "13 - Icms"}});
        historico("0010", "ICMS S/ *ESP* *NF1*", "DE *RAZAOSOCIAL*");
        // Títulos e cupom.
        codigo("0005", "", {{"111.001-6", "D", "01 - Valor Contábil"}, {"CCC.CCC-C", "C", "01 - Valor Contábil"}});
        codigo("0006", "", {{"111.001-6", "D", "01 - Valor Contábil"}, {"411.001-6", "C", "01 - Valor Contábil"}});
    }

    void parceiro(const char *cnpj, const char *razao, const char *contaForn, const char *contaClie)
    {
        ASSERT_TRUE(amb.fornecedores.append().ok());
        amb.fornecedores.field(c::CGC).setAsString(QString::fromUtf8(cnpj));
        amb.fornecedores.field(c::Razao_Social).setAsString(QString::fromUtf8(razao));
        amb.fornecedores.field(c::CodCtaForn).setAsString(QString::fromUtf8(contaForn));
        amb.fornecedores.field(c::CodCtaClie).setAsString(QString::fromUtf8(contaClie));
        ASSERT_TRUE(amb.fornecedores.post().ok());
    }

    struct Linha {
        const char *conta, *lado, *variavel;
    };
    void codigo(const char *cca, const char *codHist, std::initializer_list<Linha> linhas)
    {
        ASSERT_TRUE(dm2->HCCA.append().ok());
        gravar(dm2->HCCA, "CCA", QString::fromLatin1(cca));
        gravar(dm2->HCCA, "CodHist", QString::fromLatin1(codHist));
        ASSERT_TRUE(dm2->HCCA.post().ok()) << dm2->HCCA.lastError().text().toStdString();
        for (const Linha &l : linhas) {
            ASSERT_TRUE(dm2->DCCA.append().ok());
            gravar(dm2->DCCA, "CCA", QString::fromLatin1(cca));
            gravar(dm2->DCCA, "CodCta", QString::fromUtf8(l.conta));
            gravar(dm2->DCCA, "DebCred", QString::fromLatin1(l.lado));
            gravar(dm2->DCCA, "Variavel", QString::fromUtf8(l.variavel));
            ASSERT_TRUE(dm2->DCCA.post().ok()) << dm2->DCCA.lastError().text().toStdString();
        }
    }

    void historico(const char *codHist, const char *h1, const char *h2)
    {
        ASSERT_TRUE(dm2->HistCont.append().ok());
        gravar(dm2->HistCont, "CodHist", QString::fromLatin1(codHist));
        gravar(dm2->HistCont, "DescrHist1", QString::fromUtf8(h1));
        gravar(dm2->HistCont, "DescrHist2", QString::fromUtf8(h2));
        ASSERT_TRUE(dm2->HistCont.post().ok());
    }

    struct Nota {
        int dia;
        const char *cca, *nota, *cnpj, *razao;
        double contabil, icms;
    };
    void nota(Table &livro, const Nota &n)
    {
        ASSERT_TRUE(livro.append().ok());
        livro.field(c::Data).setAsDate(QDate(2010, 3, n.dia));
        livro.field(c::Especie).setAsString(QStringLiteral("NF"));
        livro.field(c::Serie).setAsString(QStringLiteral("1"));
        livro.field(c::Nota).setAsString(QString::fromLatin1(n.nota));
        livro.field(c::CODCONTA).setAsString(QString::fromLatin1(n.cca));
        livro.field(c::CGCCPF).setAsString(QString::fromLatin1(n.cnpj));
        livro.field(c::Razao_Social).setAsString(QString::fromUtf8(n.razao));
        livro.field(c::Valor_Contabil).setAsFloat(n.contabil);
        if (&livro == &servicos)
            livro.field(c::ISS).setAsFloat(n.icms);
        else
            livro.field(c::ICMS).setAsFloat(n.icms);
        ASSERT_TRUE(livro.post().ok()) << livro.lastError().text().toStdString();
    }

    PedidoIntegracao pedido(std::initializer_list<Origem> origens)
    {
        PedidoIntegracao p{QDate(2010, 3, 1), QDate(2010, 3, 31), {}};
        for (Origem o : origens)
            p.origens[static_cast<size_t>(o)] = true;
        return p;
    }

    Result<ResultadoIntegracao> integrar(const PedidoIntegracao &p)
    {
        auto docs = LerDocumentos({&amb.sessao, amb.pasta.path(), Origem2}, p);
        if (!docs)
            return docs.error();
        auto codigos = CodigosContabilizacao::Ler({&dm2->HCCA, &dm2->DCCA, &dm2->HistCont, &amb.fornecedores});
        if (!codigos)
            return codigos.error();
        return IntegrarEscrita(*dm2, *codigos, *docs);
    }

    /// Cada lote: número, data, CCA, Hist1, Hist2, situação e as linhas (conta lado valor).
    QStringList diario()
    {
        QStringList r;
        EXPECT_TRUE(dm2->LotD.first().ok());
        while (!dm2->LotD.eof()) {
            QString s = QStringLiteral("%1 %2 %3 [%4|%5] %6:")
                            .arg(dm2->LotD.field(c::CodigoRelatorioGerencial).asFloat())
                            .arg(dm2->LotD.field(c::Data).asDate().toString(u"dd/MM"))
                            .arg(texto(dm2->LotD, "CCA"), texto(dm2->LotD, "Hist1"), texto(dm2->LotD, "Hist2"),
                                 texto(dm2->LotD, "Situacao"));
            EXPECT_TRUE(dm2->Diario.first().ok());
            while (!dm2->Diario.eof()) {
                const bool d = texto(dm2->Diario, "DebCred") == u"D";
                s += QStringLiteral(" %1 %2 %3/%4")
                         .arg(texto(dm2->Diario, "CodCta"), texto(dm2->Diario, "DebCred"))
                         .arg(dm2->Diario.field(d ? c::ValorDeb : c::ValorCred).asFloat())
                         .arg(texto(dm2->Diario, "CodOperacao"));
                if (texto(dm2->Diario, "CodOperacao") != u"01")
                    EXPECT_EQ(texto(dm2->Diario, "Usuario"), QStringLiteral("Sistema"));
                EXPECT_TRUE(dm2->Diario.next().ok());
            }
            r << s;
            EXPECT_TRUE(dm2->LotD.next().ok());
        }
        return r;
    }
};

TEST(VariavelIntegracao, IndiceDosDoisPrimeirosCaracteres)
{
    const std::pair<const char *, std::optional<int>> casos[] = {
        {"01 - Valor Contábil", 1}, {"71 - (01 - 13)", 71}, {"00 - Valor Digitado", 0}, {"80", 80},
        {"81", std::nullopt},       {"ab", std::nullopt},   {"1", std::nullopt},         {"", std::nullopt}};
    for (const auto &[variavel, indice] : casos)
        EXPECT_EQ(IndiceDaVariavel(QString::fromUtf8(variavel)), indice) << variavel;
}

TEST(HistoricoIntegracao, PadraoDaNotaComESemComplemento)
{
    Documento d;
    d.especie = QStringLiteral("NF");
    d.nota = QStringLiteral("123");
    d.serie = QStringLiteral("1");
    EXPECT_EQ(HistoricoPadraoLivro(d)[0], QStringLiteral("NF nº 123, série 1"));
    d.notaA = QStringLiteral("125");
    d.razaoSocial = QStringLiteral("CLIENTE BOM");
    const auto h = HistoricoPadraoLivro(d);
    EXPECT_EQ(h[0], QStringLiteral("NF nº 123/125 série 1 emit. p/"));
    EXPECT_EQ(h[1], QStringLiteral("CLIENTE BOM"));
}

TEST_F(IntegracaoEscritaTest, SaidaServicoEEntradaComCodigoLigado)
{
    nota(saidas, {5, "0001", "123", "11222333000181", "CLIENTE BOM", 100.0, 18.0});
    nota(servicos, {6, "0002", "7", "", "", 50.0, 2.5});
    nota(entradas, {7, "0003", "900", "11222333000181", "CLIENTE BOM", 200.0, 24.0});
    auto r = integrar(pedido({Origem::Saidas, Origem::Servicos, Origem::Entradas}));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->integrados, 3);
    EXPECT_EQ(r->lotes, 4);
    EXPECT_TRUE(r->foraDaIntegracao.isEmpty()) << r->foraDaIntegracao.join(u'\n').toStdString();
    EXPECT_EQ(diario(), (QStringList{
                            QStringLiteral("1 05/03 0001 [NF nº 123, série 1 emit. p/|CLIENTE BOM] CORRETO: "
                                           "112.001-0 D 100/12 411.001-6 C 82/12 213.001-0 C 18/12"),
                            QStringLiteral("2 06/03 0002 [NF nº 7, série 1|] CORRETO: 111.001-6 D 50/12 411.002-4 C 50/12"),
                            QStringLiteral("3 07/03 0003 [NF nº 900, série 1 emit. p/|CLIENTE BOM] CORRETO: "
                                           "311.001-6 D 200/12 211.001-0 C 200/12"),
                            QStringLiteral("4 07/03 0004 [ICMS S/ NF 900|DE CLIENTE BOM] CORRETO: "
                                           "114.001-0 D 24/12 311.001-6 C 24/12"),
                        }));
}

TEST_F(IntegracaoEscritaTest, DocumentosQueFicamDeForaSaoContadosComOMotivo)
{
    nota(saidas, {2, "", "1", "11222333000181", "CLIENTE BOM", 10.0, 0.0});
    nota(saidas, {3, "7777", "2", "11222333000181", "CLIENTE BOM", 10.0, 0.0});
    // O parceiro não tem conta de cliente: nada de conta velha, o documento fica de fora.
    nota(saidas, {4, "0001", "3", "99888777000166", "SEM CONTA", 10.0, 1.0});
    nota(saidas, {5, "0001", "4", "11222333000181", "CLIENTE BOM", 0.0, 0.0});
    nota(saidas, {6, "0001", "5", "11222333000181", "CLIENTE BOM", 30.0, 5.4});
    auto r = integrar(pedido({Origem::Saidas}));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->integrados, 1);
    EXPECT_EQ(r->foraDaIntegracao,
              (QStringList{QStringLiteral("Saídas NF nº 1 de 02/03/2010: sem código de contabilização"),
                           QStringLiteral("Saídas NF nº 2 de 03/03/2010: código de contabilização 7777 não cadastrado"),
                           QStringLiteral("Saídas NF nº 3 de 04/03/2010: parceiro sem conta de cliente (99888777000166)"),
                           QStringLiteral("Saídas NF nº 4 de 05/03/2010: nenhum valor a lançar")}));
    EXPECT_EQ(diario().size(), 1);
    const QString msg = MensagemIntegracao(*r);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Integração realizada com sucesso.")));
    EXPECT_TRUE(msg.contains(QStringLiteral("Documentos não lançados: 4"))) << msg.toStdString();
}

TEST_F(IntegracaoEscritaTest, DiferencaNegativaFicaNegativaNoSeuLado)
{
    nota(saidas, {5, "0001", "9", "11222333000181", "CLIENTE BOM", 10.0, 12.0});
    ASSERT_TRUE(integrar(pedido({Origem::Saidas})).ok());
    EXPECT_EQ(diario(), QStringList{QStringLiteral("1 05/03 0001 [NF nº 9, série 1 emit. p/|CLIENTE BOM] CORRETO: "
                                                   "112.001-0 D 10/12 411.001-6 C -2/12 213.001-0 C 12/12")});
}

TEST_F(IntegracaoEscritaTest, CupomETitulosComOsSeusHistoricosECodigos)
{
    ASSERT_TRUE(ecfm.append().ok());
    ecfm.field(c::DtEmissao).setAsDate(QDate(2010, 3, 10));
    ecfm.field(c::NumrMaqn).setAsString(QStringLiteral("001"));
    ecfm.field(c::NumrContadorRedZ).setAsString(QStringLiteral("000321"));
    ASSERT_TRUE(ecfm.post().ok());
    for (auto [trib, total, cca] : {std::tuple{"T", 300.0, "0006"}, std::tuple{"F", 0.0, "0006"}}) {
        ASSERT_TRUE(ecfa.append().ok());
        ecfa.field(c::DtEmissao).setAsDate(QDate(2010, 3, 10));
        ecfa.field(c::NumrMaqn).setAsString(QStringLiteral("001"));
        ecfa.field(c::StucTrib).setAsString(QString::fromLatin1(trib));
        ecfa.field(c::VlrAcumTotalizParcial).setAsFloat(total);
        ecfa.field(c::CCA).setAsString(QString::fromLatin1(cca));
        ASSERT_TRUE(ecfa.post().ok());
    }
    struct Titulo {
        Table *t;
        const char *doc, *nf;
        QDate venda, pgto;
        double valor;
    };
    for (const Titulo &ti : {Titulo{&rcbr, "DUP-1", "55", QDate(2010, 2, 20), QDate(2010, 3, 12), 70.0},
                             Titulo{&rcbr, "", "56", QDate(2010, 3, 15), QDate(), 40.0},
                             Titulo{&rcbr, "DUP-3", "57", QDate(2010, 3, 16), QDate(2010, 3, 20), 0.0}}) {
        ASSERT_TRUE(ti.t->append().ok());
        ti.t->field(c::CNPJCPF).setAsString(QStringLiteral("11222333000181"));
        ti.t->field(c::NUMRDOC).setAsString(QString::fromLatin1(ti.doc));
        ti.t->field(c::NFNUMR).setAsString(QString::fromLatin1(ti.nf));
        ti.t->field(c::DTVNDA).setAsDate(ti.venda);
        ti.t->field(c::DTPGTO).setAsDate(ti.pgto);
        ti.t->field(c::VALOR).setAsFloat(ti.valor);
        ti.t->field(c::CCA).setAsString(QStringLiteral("0005"));
        ASSERT_TRUE(ti.t->post().ok());
    }
    auto r = integrar(pedido({Origem::Ecf, Origem::ContasRecebidas, Origem::ContasReceber}));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    // A linha analítica sem total nem imposto não lança; o título de valor zero e a
    // venda de fevereiro não são lidos.
    EXPECT_EQ(r->foraDaIntegracao.size(), 1);
    EXPECT_EQ(diario(),
              (QStringList{
                  QStringLiteral("1 10/03 0006 [Lançamento em ECF conf. doc. : 000321|] CORRETO: "
                                 "111.001-6 D 300/12 411.001-6 C 300/12"),
                  QStringLiteral("2 12/03 0005 [Recebimento título DUP-1|] CORRETO: 111.001-6 D 70/15 112.001-0 C 70/15"),
                  QStringLiteral("3 15/03 0005 [Provisão NF a receber: 56|] CORRETO: 111.001-6 D 40/17 112.001-0 C 40/17"),
              }));
}

TEST_F(IntegracaoEscritaTest, CadaTabelaAbertaEAnunciadaParaOAndamento)
{
    QStringList anunciadas;
    const auto docs = LerDocumentos({&amb.sessao, amb.pasta.path(), Origem2,
                                     [&anunciadas](const QString &t) { anunciadas << t; }},
                                    pedido({Origem::Ecf, Origem::Saidas, Origem::Entradas}));
    ASSERT_TRUE(docs.ok()) << docs.error().text().toStdString();
    QStringList esperadas{QStringLiteral("Tabela: ECFM0002.DB"), QStringLiteral("Tabela: ECFA0002.DB"),
                          QStringLiteral("SAID0002.DB"), QStringLiteral("ENTR0002.DB")};
    for (const QString &t : esperadas)
        EXPECT_TRUE(anunciadas.contains(t, Qt::CaseInsensitive)) << t.toStdString() << ": "
                                                                 << anunciadas.join(u'|').toStdString();
}

TEST_F(IntegracaoEscritaTest, SegundaIntegracaoSubstituiSemDuplicarENumeraPeloDestino)
{
    // Um lote digitado no diário da destinatária: fica, e os novos seguem a sua numeração.
    lote(QDate(2010, 3, 5));
    linha("111.001-6", "D", 5.0);
    linha("411.001-6", "C", 5.0);
    nota(saidas, {5, "0001", "123", "11222333000181", "CLIENTE BOM", 100.0, 18.0});
    nota(saidas, {5, "0001", "124", "11222333000181", "CLIENTE BOM", 100.0, 18.0});
    ASSERT_TRUE(integrar(pedido({Origem::Saidas})).ok());
    const QStringList primeira = diario();
    ASSERT_EQ(primeira.size(), 3);
    EXPECT_TRUE(primeira[1].startsWith(QStringLiteral("2 05/03 0001"))) << primeira[1].toStdString();

    auto r = integrar(pedido({Origem::Saidas}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->substituidos, 2);
    QStringList segunda = diario();
    ASSERT_EQ(segunda.size(), 3);
    EXPECT_EQ(segunda[0], primeira[0]);
    // Mesmo conteúdo, números novos.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(segunda[i].section(u' ', 1), primeira[i].section(u' ', 1));

    // A nota corrigida no livro entra com o valor novo, sem deixar o antigo.
    ASSERT_TRUE(saidas.first().ok());
    ASSERT_TRUE(saidas.edit().ok());
    saidas.field(c::Valor_Contabil).setAsFloat(150.0);
    ASSERT_TRUE(saidas.post().ok());
    ASSERT_TRUE(integrar(pedido({Origem::Saidas})).ok());
    segunda = diario();
    ASSERT_EQ(segunda.size(), 3);
    EXPECT_EQ(segunda.filter(QStringLiteral("112.001-0 D 150/12")).size(), 1);
    EXPECT_EQ(segunda.filter(QStringLiteral("112.001-0 D 100/12")).size(), 1);
}

TEST_F(IntegracaoEscritaTest, FalhaNoMeioNaoDeixaNadaDoPeriodo)
{
    nota(saidas, {5, "0001", "1", "11222333000181", "CLIENTE BOM", 100.0, 18.0});
    nota(saidas, {6, "0001", "2", "11222333000181", "CLIENTE BOM", 60.0, 0.0});
    ASSERT_TRUE(integrar(pedido({Origem::Saidas})).ok());
    const QStringList antes = diario();
    nota(saidas, {7, "0001", "3", "11222333000181", "CLIENTE BOM", 80.0, 0.0});
    int linhas = 0;
    dm2->Diario.events().beforePost = [&linhas](platform::db::Dataset &) -> platform::Status {
        if (++linhas == 5)
            return platform::makeError(QStringLiteral("falha simulada"));
        return {};
    };
    EXPECT_FALSE(integrar(pedido({Origem::Saidas})).ok());
    dm2->Diario.events().beforePost = nullptr;
    ASSERT_TRUE(dm2->LotD.refresh().ok());
    EXPECT_EQ(diario(), antes);
}

// Antes da integração o código de contabilização dos livros de uma versão antiga (2
// caracteres) passa a ter 4, sem perder o que já estava gravado; o livro que já tem 4
// e o que não existe ficam como estão, sem aviso.
} // namespace
} // namespace fiscal::integracaocontabil
