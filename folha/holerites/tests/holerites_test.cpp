// Os recibos de pagamento: a divisão em recibos de quinze linhas sem perder linha,
// os totais e as bases no último, os descontos acima dos proventos, as mensagens, o
// filtro, o adiantamento, o texto de cada modelo impresso e a leitura das tabelas
// com a competência e a empresa como parâmetros.
#include "folha/holerites/holerites.h"
#include "folha/holerites/impressaoholerites.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

#include <set>

// As caches das fontes vivem o processo inteiro; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::holerites;
namespace cf = folha::campos;

namespace {

Moeda rs(double v) { return Moeda::fromDouble(v); }

ItemHolerite provento(int codigo, double valor, const char *rotina = "01")
{
    return {QString::number(codigo).rightJustified(4, QLatin1Char('0')), QStringLiteral("Provento %1").arg(codigo),
            QStringLiteral("30"), QStringLiteral("P"), QString::fromLatin1(rotina), rs(valor), Moeda()};
}

ItemHolerite desconto(int codigo, double valor, const char *rotina = "02", double base = 0)
{
    return {QString::number(codigo).rightJustified(4, QLatin1Char('0')), QStringLiteral("Desconto %1").arg(codigo),
            QString(), QStringLiteral("D"), QString::fromLatin1(rotina), rs(valor), rs(base)};
}

ItemHolerite total(const char *verba, double valor)
{
    return {QString::fromLatin1(verba), QStringLiteral("Total"), QString(), QStringLiteral("P"), QString(), rs(valor),
            Moeda()};
}

EmpresaHolerite empresaPequena()
{
    return {QStringLiteral("0001"), QStringLiteral("12345678000195"), QString(), QStringLiteral("Padaria Sol Ltda"),
            QStringLiteral("Rua A"), QStringLiteral("10"), QStringLiteral("Centro")};
}

FuncionarioHolerite funcionario(const char *codigo, std::vector<ItemHolerite> itens)
{
    FuncionarioHolerite f;
    f.codigo = QString::fromLatin1(codigo);
    f.nome = QStringLiteral("Ana Souza");
    f.novoCbo = QStringLiteral("521110");
    f.carteira = QStringLiteral("1234567");
    f.serieCtps = QStringLiteral("00012");
    f.ufCtps = QStringLiteral("SP");
    f.cargo = QStringLiteral("Balconista");
    f.centroCusto = QStringLiteral("01");
    f.setor = QStringLiteral("02");
    f.nascimento = QDate(1990, 7, 12);
    f.salarioBase = rs(1500.005);
    f.itens = std::move(itens);
    return f;
}

// n proventos de 10,00 (códigos 1..n) seguidos das linhas de totais e do FGTS.
std::vector<ItemHolerite> linhasComTotais(int n)
{
    std::vector<ItemHolerite> r;
    for (int i = 1; i <= n; ++i)
        r.push_back(provento(i, 10));
    r.push_back(total("9997", 10.0 * n));
    r.push_back(total("9998", 0));
    r.push_back(total("9999", 10.0 * n));
    ItemHolerite fgts = provento(9000, 80, "14");
    fgts.base = rs(1000);
    r.push_back(fgts);
    return r;
}

std::vector<QString> codigosImpressos(const std::vector<Holerite> &hs)
{
    std::vector<QString> r;
    for (const Holerite &h : hs)
        for (int k = 0; k < kLinhasPorRecibo; ++k)
            if (!h.texto[static_cast<size_t>(CampoLinha(k))].isEmpty())
                r.push_back(h.texto[static_cast<size_t>(CampoLinha(k))]);
    return r;
}

// --- divisão em recibos ---------------------------------------------------------------

struct CasoDivisao {
    const char *nome;
    int proventos;        ///< linhas que se imprimem, antes das de totais
    size_t recibos;
};

class DivisaoRecibos : public testing::TestWithParam<CasoDivisao> {};

TEST_P(DivisaoRecibos, TodaLinhaSaiUmaVezETotaisNoUltimo)
{
    const CasoDivisao &c = GetParam();
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(c.proventos))}, empresaPequena(),
                                     QStringLiteral("03/24"), {});
    ASSERT_EQ(hs.size(), c.recibos);
    const auto codigos = codigosImpressos(hs);
    ASSERT_EQ(codigos.size(), size_t(c.proventos)) << "nenhuma linha perdida nem repetida";
    for (int i = 0; i < c.proventos; ++i)
        EXPECT_EQ(codigos[size_t(i)], QString::number(i + 1).rightJustified(4, QLatin1Char('0')));
    for (size_t r = 0; r + 1 < hs.size(); ++r) {
        EXPECT_EQ(hs[r].texto[100], TextoContinua());
        EXPECT_TRUE(hs[r].texto[103].isEmpty());
        for (size_t n : {101, 102, 104, 110, 111, 112, 113, 114})
            EXPECT_EQ(hs[r].valor[n], Moeda()) << n;
    }
    const Holerite &ultimo = hs.back();
    EXPECT_NE(ultimo.texto[100], TextoContinua());
    EXPECT_EQ(ultimo.valor[101], rs(10.0 * c.proventos));
    EXPECT_EQ(ultimo.valor[104], rs(10.0 * c.proventos));
    EXPECT_EQ(ultimo.valor[112], rs(1000));
    EXPECT_EQ(ultimo.valor[113], rs(80));
    EXPECT_EQ(ultimo.valor[110], rs(1500.01));
}

INSTANTIATE_TEST_SUITE_P(Holerites, DivisaoRecibos,
                         testing::Values(CasoDivisao{"QuinzeNumRecibo", 15, 1},
                                         // 16 imprimíveis e as linhas de totais: a 16ª não some.
                                         CasoDivisao{"DezesseisContinua", 16, 2},
                                         // 36 + 9997/9998/9999 + FGTS = 40 linhas do funcionário.
                                         CasoDivisao{"QuarentaLinhas", 36, 3}),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST(Holerites, DescontosAcimaDosProventosSaemTodosComLiquidoNegativo)
{
    std::vector<ItemHolerite> itens = {provento(1, 1000), desconto(50, 700), desconto(51, 500),
                                       desconto(52, 0, "12", 900), total("9997", 1000), total("9998", 1200),
                                       total("9999", -200)};
    const auto hs = PreparaHollerith({funcionario("0001", itens)}, empresaPequena(), QStringLiteral("03/24"), {});
    ASSERT_EQ(hs.size(), 1u);
    const Holerite &h = hs[0];
    EXPECT_EQ(h.valor[CampoLinha(1) + 4], rs(700));
    EXPECT_EQ(h.valor[CampoLinha(2) + 4], rs(500));
    EXPECT_EQ(TextoValor(h.valor[102]), QStringLiteral("1200,00"));
    EXPECT_EQ(TextoValor(h.valor[104]), QStringLiteral("-200,00"));
    EXPECT_EQ(h.texto[103], QStringLiteral("Saldo devedor a compensar: R$ 200,00"));
    // O IRRF zerado não dá base de IRRF.
    EXPECT_FALSE(h.valor[114].has_value());

    OpcoesHolerite comum;
    comum.preImpresso = false;
    const auto doc = ImprimeHollerithPreImpresso(hs, comum);
    const QStringList linhas = doc.pageLines(0);
    EXPECT_TRUE(linhas[27].endsWith(QStringLiteral("-200,00"))) << linhas[27].toStdString();
    EXPECT_TRUE(linhas[25].contains(QStringLiteral("1200,00"))) << linhas[25].toStdString();
}

// --- mensagens e filtro --------------------------------------------------------------

struct CasoMensagem {
    const char *nome;
    const char *competencia;
    const char *mensagem1;
    bool preferir;
    const char *esperado;
};

class MensagemRecibo : public testing::TestWithParam<CasoMensagem> {};

TEST_P(MensagemRecibo, AniversarioOuMensagem)
{
    const CasoMensagem &c = GetParam();
    OpcoesHolerite o;
    o.mensagem1 = QString::fromUtf8(c.mensagem1);
    o.preferirMensagem = c.preferir;
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(2))}, empresaPequena(),
                                     QString::fromLatin1(c.competencia), o);
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0].texto[100], QString::fromUtf8(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Holerites, MensagemRecibo,
    testing::Values(CasoMensagem{"AniversarioSemMensagem", "07/24", "", false, "FELIZ ANIVERSÁRIO"},
                    CasoMensagem{"AniversarioGanhaDaMensagem", "07/24", "Boas férias", false, "FELIZ ANIVERSÁRIO"},
                    CasoMensagem{"MensagemPreferida", "07/24", "Boas férias", true, "Boas férias"},
                    CasoMensagem{"ForaDoMesDoAniversario", "08/24", "Boas férias", false, "Boas férias"}),
    [](const auto &i) { return std::string(i.param.nome); });

TEST(Holerites, FiltroDeCentroDeCustoESetorExigeOsDois)
{
    FuncionarioHolerite a = funcionario("0001", linhasComTotais(1));
    FuncionarioHolerite b = funcionario("0002", linhasComTotais(1));
    b.setor = QStringLiteral("09");
    OpcoesHolerite o;
    o.centroCusto = QStringLiteral("01");
    o.setor = QStringLiteral("02");
    const auto hs = PreparaHollerith({a, b}, empresaPequena(), QStringLiteral("03/24"), o);
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0].texto[5], QStringLiteral("0001"));
    o.setor.clear();
    EXPECT_EQ(PreparaHollerith({a, b}, empresaPequena(), QStringLiteral("03/24"), o).size(), 2u);
}

TEST(Holerites, AdiantamentoTemUmaLinhaESemTotalDeDescontos)
{
    FuncionarioHolerite f = funcionario("0003", {});
    f.adiantamento = AdiantamentoHolerite{QStringLiteral("0003"), QStringLiteral("Ana Souza"), QStringLiteral("40%"),
                                          rs(600), rs(1500)};
    FuncionarioHolerite sem = funcionario("0004", {});
    const auto hs = PreparaHollAdian({f, sem}, empresaPequena(), QStringLiteral("03/24"), {});
    ASSERT_EQ(hs.size(), 1u);
    const Holerite &h = hs[0];
    EXPECT_EQ(h.texto[4], QStringLiteral("03/24 - Adiant. de Salário"));
    EXPECT_EQ(h.texto[10], QStringLiteral("6110"));
    EXPECT_EQ(h.texto[11], QStringLiteral("Adiantamento de Salário"));
    EXPECT_EQ(h.valor[13], rs(600));
    EXPECT_EQ(h.valor[101], rs(600));
    EXPECT_EQ(h.valor[104], rs(600));
    EXPECT_EQ(h.valor[110], rs(1500));
    EXPECT_FALSE(h.valor[102].has_value());
    EXPECT_TRUE(h.texto[15].isEmpty());
}

// --- modelos impressos ----------------------------------------------------------------

TEST(ImpressaoHolerites, ModoTextoEmPapelComumTemFiosTituloEBarras)
{
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(3))}, empresaPequena(),
                                     QStringLiteral("03/24"), {});
    OpcoesHolerite comum;
    comum.preImpresso = false;
    const auto doc = ImprimeHollerithPreImpresso(hs, comum);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList l = doc.pageLines(0);
    EXPECT_EQ(l[0], QString(79, QLatin1Char('=')));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("CNPJ/CEI: 12345678000195")));
    EXPECT_TRUE(l[1].contains(QStringLiteral("RECIBO DE PAGAMENTO DE SALÁRIOS")));
    EXPECT_TRUE(l[3].contains(QStringLiteral("Período: Março/2024"))) << l[3].toStdString();
    EXPECT_EQ(l[4], QString(79, QLatin1Char('-')));
    EXPECT_TRUE(l[7].endsWith(QStringLiteral("DATA E")));
    EXPECT_TRUE(l[8].endsWith(QStringLiteral("ASS.")));
    EXPECT_TRUE(l[9].startsWith(QStringLiteral("0001")));
    EXPECT_TRUE(l[9].contains(QStringLiteral("10,00")));
    for (int linha = 10; linha <= 22; ++linha)
        EXPECT_EQ(l[linha - 1].size() >= 76 ? l[linha - 1].at(75) : QChar(), QLatin1Char('|')) << linha;
    EXPECT_FALSE(l[22].contains(QLatin1Char('|')));
    EXPECT_EQ(l[30], QString(79, QLatin1Char('=')));

    // O formulário pré-impresso recebe só os dados.
    const auto dados = ImprimeHollerithPreImpresso(hs, {});
    const QStringList d = dados.pageLines(0);
    EXPECT_TRUE(d[0].isEmpty());
    EXPECT_FALSE(d.join(QLatin1Char('\n')).contains(QStringLiteral("RECIBO DE PAGAMENTO")));
    EXPECT_FALSE(d.join(QLatin1Char('\n')).contains(QLatin1Char('|')));
    EXPECT_TRUE(d[3].contains(QStringLiteral("Período: Março/2024")));
}

TEST(ImpressaoHolerites, ModoTextoMostraSoMesEAnoDo13)
{
    OpcoesHolerite o;
    o.tipo = TipoHolerite::SegundaParcela13;
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(1))}, empresaPequena(),
                                     QStringLiteral("12/24"), o);
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0].texto[4], QStringLiteral("12/24 - 13º Salário 2ª Parcela"));
    const QStringList l = ImprimeHollerithPreImpresso(hs, o).pageLines(0);
    EXPECT_TRUE(l[3].contains(QStringLiteral("Período: Dezembro/2024"))) << l[3].toStdString();
    EXPECT_FALSE(l[3].contains(QStringLiteral("13º")));
}

// No pré-impresso a carteira completa ("CTPS: 1234567/00012-SP", 22 letras em 17 cpi a
// partir da coluna 35) chega até a coluna 48 do CBO: o CBO começa um branco depois
// dela, também no recibo do 13º, e não colado ("...-SPCBO:").
TEST(ImpressaoHolerites, ModoTextoNaoColaACarteiraAoCbo)
{
    for (const TipoHolerite tipo : {TipoHolerite::Mensal, TipoHolerite::PrimeiraParcela13}) {
        OpcoesHolerite o;
        o.tipo = tipo;
        o.preImpresso = true;
        const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(1))}, empresaPequena(),
                                         QStringLiteral("11/24"), o);
        ASSERT_EQ(hs.size(), 1u);
        const auto doc = ImprimeHollerithPreImpresso(hs, o);
        const platform::textprint::TextRun *ctps = nullptr, *cbo = nullptr;
        for (const auto &r : doc.page(0)) {
            if (r.text.startsWith(QStringLiteral("CTPS: ")))
                ctps = &r;
            if (r.text.startsWith(QStringLiteral("CBO:")))
                cbo = &r;
        }
        ASSERT_TRUE(ctps && cbo);
        EXPECT_EQ(ctps->text, QStringLiteral("CTPS: 1234567/00012-SP"));
        EXPECT_EQ(cbo->line, ctps->line);
        EXPECT_GE(cbo->x, ctps->x + ctps->width() + 1.0 / 17.0 - 1e-9) << cbo->x;
        // Uma carteira mais curta deixa o CBO na sua coluna, a 48 (4,7 polegadas).
        auto curta = hs;
        curta[0].texto[8] = QStringLiteral("CTPS: 12345/00012-SP");
        const auto docCurta = ImprimeHollerithPreImpresso(curta, o);
        for (const auto &r : docCurta.page(0))
            if (r.text.startsWith(QStringLiteral("CBO:")))
                EXPECT_NEAR(r.x, 4.7, 1e-9);
    }
}

QString textoPagina(const platform::report::Document &doc, int pagina)
{
    return platform::report::pageTextLines(doc.pages.at(size_t(pagina))).join(QLatin1Char('\n'));
}

// No formulário pré-impresso a carteira completa cabe no espaço até o CBO, com a UF.
TEST(ImpressaoHolerites, FormularioPreImpressoMostraACarteiraInteira)
{
    OpcoesHolerite o;
    o.tipo = TipoHolerite::PrimeiraParcela13;
    o.preImpresso = true;
    auto f = funcionario("0001", linhasComTotais(1));
    f.carteira = QStringLiteral("7654321");
    f.serieCtps = QStringLiteral("00034");
    const auto hs = PreparaHollerith({f}, empresaPequena(), QStringLiteral("11/24"), o);
    ASSERT_EQ(hs.size(), 1u);
    const QString p0 = textoPagina(FormHollerith(hs, o), 0);
    EXPECT_TRUE(p0.contains(QStringLiteral("CTPS: 7654321/00034-SP"))) << p0.toStdString();
    EXPECT_TRUE(p0.contains(QStringLiteral("CBO:521110"))) << p0.toStdString();
}

TEST(ImpressaoHolerites, FormularioPreImpressoUmReciboPorPagina)
{
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(36))}, empresaPequena(),
                                     QStringLiteral("03/24"), {});
    ASSERT_EQ(hs.size(), 3u);
    const auto doc = FormHollerith(hs, {});
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(240), 0.5);
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(140), 0.5);
    const QString p0 = textoPagina(doc, 0), p2 = textoPagina(doc, 2);
    EXPECT_TRUE(p0.contains(QStringLiteral("Padaria Sol Ltda")));
    EXPECT_TRUE(p0.contains(QStringLiteral("Março/2024")));
    EXPECT_TRUE(p0.contains(TextoContinua()));
    EXPECT_TRUE(p2.contains(QStringLiteral("0036")));
    EXPECT_TRUE(p2.contains(QStringLiteral("360,00")));

    OpcoesHolerite semEmpresa;
    semEmpresa.dadosEmpresa = false;
    const QString sem = textoPagina(FormHollerith(hs, semEmpresa), 0);
    EXPECT_FALSE(sem.contains(QStringLiteral("Padaria Sol Ltda")));
    EXPECT_FALSE(sem.contains(QStringLiteral("CNPJ/CEI:")));

    OpcoesHolerite decimo;
    decimo.tipo = TipoHolerite::PrimeiraParcela13;
    const auto h13 = PreparaHollerith({funcionario("0001", linhasComTotais(1))}, empresaPequena(),
                                      QStringLiteral("11/24"), decimo);
    EXPECT_TRUE(textoPagina(FormHollerith(h13, decimo), 0).contains(QStringLiteral("11/24 - 13º Salário 1ª Parcela")));
    EXPECT_EQ(FormHollerith({}, {}).pageCount(), 0);
}

TEST(ImpressaoHolerites, ReciboCompletoTemDuasViasNaMesmaPagina)
{
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(2))}, empresaPequena(),
                                     QStringLiteral("03/24"), {});
    const auto doc = FormHolRecibo(hs);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5);
    const QString p = textoPagina(doc, 0);
    EXPECT_TRUE(p.contains(QStringLiteral("Recibo de Pagamento de Salários")));
    EXPECT_TRUE(p.contains(QStringLiteral("Demonstrativo de Pagamento")));
    EXPECT_EQ(p.count(QStringLiteral("Provento 2")), 2);
    EXPECT_EQ(p.count(QStringLiteral("Valor Líquido")), 2);
    EXPECT_EQ(p.count(QStringLiteral("Março/2024")), 2);
}

TEST(ImpressaoHolerites, FuncionarioEscolhidoSoOsReciboDele)
{
    const auto hs = PreparaHollerith({funcionario("0001", linhasComTotais(20)), funcionario("0002", linhasComTotais(1))},
                                     empresaPequena(), QStringLiteral("03/24"), {});
    ASSERT_EQ(hs.size(), 3u);
    EXPECT_EQ(RecibosDoFuncionario(hs, QStringLiteral("0001")).size(), 2u);
    EXPECT_EQ(RecibosDoFuncionario(hs, QStringLiteral("0002")).size(), 1u);
    EXPECT_EQ(RecibosDoFuncionario(hs, {}).size(), 3u);
}

// --- leitura das tabelas ---------------------------------------------------------------

using Valores = std::initializer_list<std::pair<QString, QVariant>>;

class EmpresaHolerites : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados;
    OrigemHolerites origem;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        origem = {dados, QStringLiteral("0001")};
        QDir().mkpath(dados + QStringLiteral("/0001"));
        criar(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        criar(dados, "EMPRESAS.DB", QStringLiteral("EMPRESAS.DB"));
        for (const char *p : {"PAGA", "PAGN"})
            criar(dados + QStringLiteral("/0001"), (std::string(p) + ".DB").c_str(), arquivo(p));
        gravar(dados, QStringLiteral("EMPRESAS.DB"),
               {{cf::Codigo, QStringLiteral("0001")}, {cf::Razao_Social, QStringLiteral("Padaria Sol Ltda")},
                {cf::CEI_INSS, QStringLiteral("123456789012")}});
        func("0001", "Zeca", "0001");
        func("0002", "Ana", "0001");
        func("0003", "Bia", "0002");
    }

    static QString arquivo(const char *prefixo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), u"0001");
    }

    void criar(const QString &pasta, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(pasta, estrutura, nome);
    }

    void gravar(const QString &pasta, const QString &nome, Valores valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    void func(const char *codigo, const char *nome, const char *empresa)
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                {cf::Nome, QString::fromLatin1(nome)},
                {cf::Situacao, QStringLiteral("01")},
                {cf::Data_de_admissao, QDate(2020, 1, 1)},
                {cf::Salario_Base, 1412.0}});
    }

    void item(const char *comp, const char *funcionario, const char *verba, const char *pd, double valor)
    {
        gravar(dados + QStringLiteral("/0001"), arquivo("PAGA"),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(funcionario)},
                {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                {cf::Provento_Desconto, QString::fromLatin1(pd)},
                {cf::Valor, valor}});
    }
};

TEST_F(EmpresaHolerites, LeSoACompetenciaEAEmpresaNaOrdemDoNome)
{
    item("03/24", "0001", "0010", "P", 1000);
    item("03/24", "0002", "0010", "P", 2000);
    item("03/24", "0002", "0020", "D", 150);
    item("04/24", "0002", "0030", "P", 999);  // outra competência
    auto r = MontarHolerites(sessao, origem, QStringLiteral("03/24"), {}, OrdemHolerites::Nome);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].texto[6], QStringLiteral("Ana"));
    EXPECT_EQ((*r)[0].texto[1], QStringLiteral("123456789012")) << "sem CNPJ, o CEI";
    EXPECT_EQ((*r)[0].valor[13], rs(2000));
    EXPECT_EQ((*r)[0].valor[19], rs(150));
    EXPECT_TRUE((*r)[0].texto[20].isEmpty()) << "a linha de abril não entra";
    EXPECT_EQ((*r)[0].valor[110], rs(1412));
    EXPECT_EQ((*r)[1].texto[6], QStringLiteral("Zeca"));

    // O salário pelo histórico, quando se sabe; senão o do cadastro.
    const SalarioBase historico = [](const QString &f) -> std::optional<Moeda> {
        return f == QStringLiteral("0001") ? std::optional<Moeda>(rs(1600)) : std::nullopt;
    };
    auto porCodigo = MontarHolerites(sessao, origem, QStringLiteral("03/24"), {}, OrdemHolerites::Codigo, historico);
    ASSERT_TRUE(porCodigo.ok());
    EXPECT_EQ((*porCodigo)[0].texto[5], QStringLiteral("0001"));
    EXPECT_EQ((*porCodigo)[0].valor[110], rs(1600));
    EXPECT_EQ((*porCodigo)[1].valor[110], rs(1412));
}

// O salário pelo histórico do cadastro aberto, como a janela monta na empresa atual:
// cada funcionário com o dele (o reajuste no meio do mês vale, o de outro funcionário
// ou de outra empresa não), o sem histórico com o do cadastro; uma montagem seguinte
// vê o reajuste gravado depois da anterior.
TEST_F(EmpresaHolerites, SalarioPeloHistoricoDeCadaFuncionario)
{
    item("03/24", "0001", "0010", "P", 1000);
    item("03/24", "0002", "0010", "P", 2000);
    criar(dados, "SALALTR.DB", QStringLiteral("SALALTR.DB"));
    const auto reajuste = [&](const char *empresa, const char *funcionario, const QDate &data, double salario) {
        gravar(dados, QStringLiteral("SALALTR.DB"),
               {{cf::CodgEmpr, QString::fromLatin1(empresa)},
                {cf::CodgFunc, QString::fromLatin1(funcionario)},
                {cf::Data, data},
                {cf::SalarioBase, salario}});
    };
    reajuste("0001", "0001", QDate(2024, 1, 1), 1500);
    reajuste("0001", "0001", QDate(2024, 3, 15), 1600);  // no meio do mês
    reajuste("0001", "0001", QDate(2024, 4, 1), 1800);   // depois da competência
    reajuste("0002", "0002", QDate(2024, 2, 1), 9000);   // o 0002 da outra empresa
    reajuste("0001", "0003", QDate(2024, 2, 1), 7000);   // a Bia é da outra empresa

    platform::db::Table cadastro(&sessao), historico(&sessao);
    cadastro.setDatabaseName(dados);
    cadastro.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(cadastro.open().ok());
    historico.setDatabaseName(dados);
    historico.setTableName(QStringLiteral("SALALTR.DB"));
    ASSERT_TRUE(historico.setIndexName(QStringLiteral("INDEX_DATA")).ok());
    ASSERT_TRUE(historico.open().ok());
    ASSERT_TRUE(historico
                    .setMasterSource(&cadastro, cf::Codigo_da_empresa + QLatin1Char(';') + cf::Codigo_do_funcionario,
                                     cf::CodgEmpr + QLatin1Char(';') + cf::CodgFunc)
                    .ok());

    const auto salarios = [&] {
        auto r = MontarHolerites(sessao, origem, QStringLiteral("03/24"), {}, OrdemHolerites::Codigo,
                                 SalarioBasePeloHistorico(cadastro, historico, QStringLiteral("03/24")));
        std::vector<std::pair<QString, std::optional<Moeda>>> v;
        if (r.ok())
            for (const Holerite &h : *r)
                v.emplace_back(h.texto[5], h.valor[110]);
        return v;
    };
    using Esperado = std::vector<std::pair<QString, std::optional<Moeda>>>;
    EXPECT_EQ(salarios(), (Esperado{{QStringLiteral("0001"), rs(1600)}, {QStringLiteral("0002"), rs(1412)}}));

    reajuste("0001", "0002", QDate(2024, 3, 20), 1700);
    EXPECT_EQ(salarios(), (Esperado{{QStringLiteral("0001"), rs(1600)}, {QStringLiteral("0002"), rs(1700)}}))
        << "o reajuste gravado depois da montagem anterior";
}

// Um cadastro de funcionários de estrutura antiga, sem uma coluna que o recibo lê,
// ainda dá os recibos: o campo que falta sai vazio.
TEST_F(EmpresaHolerites, CadastroSemColunaDoReciboAindaImprime)
{
    platform::db::TableDef antiga =
        common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("FUNC.DB"));
    std::erase_if(antiga.fields, [](const platform::db::FieldDef &f) { return f.name == cf::NovoCBO; });
    const QString arquivo = QDir(raiz.filePath(QStringLiteral("Antiga"))).filePath(QStringLiteral("FUNC.DB"));
    QDir().mkpath(raiz.filePath(QStringLiteral("Antiga")));
    ASSERT_TRUE(platform::db::TableFile(arquivo).create(antiga).ok());
    ASSERT_TRUE(QFile::remove(QDir(dados).filePath(QStringLiteral("FUNC.DB"))));
    ASSERT_TRUE(QFile::copy(arquivo, QDir(dados).filePath(QStringLiteral("FUNC.DB"))));
    func("0001", "Zeca", "0001");
    item("03/24", "0001", "0010", "P", 1000);
    auto r = MontarHolerites(sessao, origem, QStringLiteral("03/24"), {}, OrdemHolerites::Nome);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].texto[6], QStringLiteral("Zeca"));
    EXPECT_EQ((*r)[0].texto[7], QStringLiteral("CBO:"));
}

TEST_F(EmpresaHolerites, AdiantamentoPelaTabelaDoAdiantamento)
{
    gravar(dados + QStringLiteral("/0001"), arquivo("PAGN"),
           {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
            {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0002")},
            {cf::Nome, QStringLiteral("Ana")},
            {cf::Valor, 400.0},
            {cf::Base_de_Calculo, 1000.0}});
    OpcoesHolerite o;
    o.tipo = TipoHolerite::Adiantamento;
    auto r = MontarHolerites(sessao, origem, QStringLiteral("03/24"), o, OrdemHolerites::Nome);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].valor[104], rs(400));
}

// Um lote: cada empresa monta os seus recibos do zero, sem nada da anterior; duas
// impressões ao mesmo tempo não dividem tabela nenhuma.
TEST_F(EmpresaHolerites, LoteDeDuasEmpresasNaoMisturaRecibos)
{
    const QString pasta2 = dados + QStringLiteral("/0002");
    QDir().mkpath(pasta2);
    const QString paga2 = *common::tabelas::NomeArquivoEmpresa(u"Paga", u"0002");
    criar(pasta2, "PAGA.DB", paga2);
    gravar(dados, QStringLiteral("EMPRESAS.DB"),
           {{cf::Codigo, QStringLiteral("0002")}, {cf::Razao_Social, QStringLiteral("Mercado Lua")},
            {cf::CGC_MF, QStringLiteral("99888777000166")}});
    item("03/24", "0001", "0010", "P", 1000);
    gravar(pasta2, paga2,
           {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
            {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0003")},
            {cf::Codigo_da_verba_SemAcento, QStringLiteral("0010")},
            {cf::Provento_Desconto, QStringLiteral("P")},
            {cf::Valor, 700.0}});
    auto primeira = MontarHolerites(sessao, origem, QStringLiteral("03/24"), {}, OrdemHolerites::Codigo);
    auto segunda = MontarHolerites(sessao, {dados, QStringLiteral("0002")}, QStringLiteral("03/24"), {},
                                   OrdemHolerites::Codigo);
    ASSERT_TRUE(primeira.ok());
    ASSERT_TRUE(segunda.ok()) << segunda.error().text().toStdString();
    ASSERT_EQ(primeira->size(), 1u);
    ASSERT_EQ(segunda->size(), 1u);
    EXPECT_EQ((*primeira)[0].texto[2], QStringLiteral("Padaria Sol Ltda"));
    EXPECT_EQ((*segunda)[0].texto[2], QStringLiteral("Mercado Lua"));
    EXPECT_EQ((*segunda)[0].texto[1], QStringLiteral("99888777000166"));
    EXPECT_EQ((*segunda)[0].texto[5], QStringLiteral("0003"));
    EXPECT_EQ((*segunda)[0].valor[13], rs(700));
    EXPECT_EQ((*primeira)[0].valor[13], rs(1000));
}

struct CasoRecusa {
    const char *nome;
    const char *empresa;
    const char *competencia;
    const char *mensagem;
};

class RecusaLeitura : public EmpresaHolerites, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaLeitura, NadaELido)
{
    const CasoRecusa &c = GetParam();
    OrigemHolerites o = origem;
    o.codigoEmpresa = QString::fromLatin1(c.empresa);
    auto r = MontarHolerites(sessao, o, QString::fromLatin1(c.competencia), {}, OrdemHolerites::Nome);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text().contains(QString::fromUtf8(c.mensagem))) << r.error().text().toStdString();
    // A empresa sem as tabelas: a mensagem como o usuário a lê, sem nome de rotina antes.
    if (std::string_view(c.nome) == "EmpresaSemTabelas")
        EXPECT_TRUE(r.error().text().startsWith(QStringLiteral("  Primeiramente, crie"))) << r.error().text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Holerites, RecusaLeitura,
    testing::Values(CasoRecusa{"CodigoComAspas", "0'1", "03/24", "Código de empresa inválido"},
                    CasoRecusa{"CodigoComBarra", "../1", "03/24", "Código de empresa inválido"},
                    CasoRecusa{"AnoComAspas", "0001", "03/2'", ""},
                    CasoRecusa{"EmpresaSemTabelas", "0009", "03/24", "Primeiramente, crie os bancos de dados"}),
    [](const auto &i) { return std::string(i.param.nome); });

} // namespace

namespace {

// Os recibos da impressão ficam na tabela de trabalho, um por linha, cada "Campo N"
// com o texto ou o valor N; a impressão seguinte a esvazia antes.
TEST(TabelaDosRecibos, GuardaOsRecibosDaUltimaImpressao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    folha::testes::CriarArquivoFolha(pasta.path(), "HOLLERI.DB", QStringLiteral("HOLLERI.DB"));
    platform::db::Session sessao;
    folha::holerites::Holerite a, b;
    a.texto[1] = QStringLiteral("12345678000190");
    a.texto[10] = QStringLiteral("0001");
    a.valor[13] = folha::holerites::Moeda::fromRaw(15000000);
    a.texto[100] = QStringLiteral("FELIZ ANIVERSÁRIO");
    b.texto[1] = QStringLiteral("12345678000190");
    b.valor[104] = folha::holerites::Moeda::fromRaw(-500000);
    const auto linhas = [&] {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("HOLLERI.DB"));
        EXPECT_TRUE(t.open().ok());
        QStringList l;
        for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok())
            l << t.field(QStringLiteral("Campo 1")).asString() + u'|' + t.field(QStringLiteral("Campo 10")).asString()
                     + u'|' + t.field(QStringLiteral("Campo 13")).displayText() + u'|'
                     + t.field(QStringLiteral("Campo 100")).asString() + u'|'
                     + t.field(QStringLiteral("Campo 104")).displayText();
        return l;
    };
    ASSERT_TRUE(folha::holerites::GuardarHolerites(sessao, pasta.path(), {a, b}).ok());
    const QStringList primeira = linhas();
    ASSERT_EQ(primeira.size(), 2);
    EXPECT_TRUE(primeira[0].startsWith(QStringLiteral("12345678000190|0001|"))) << primeira[0].toStdString();
    EXPECT_TRUE(primeira[0].contains(QStringLiteral("1.500,00")) || primeira[0].contains(QStringLiteral("1500")))
        << primeira[0].toStdString();
    EXPECT_TRUE(primeira[0].contains(QStringLiteral("FELIZ ANIVERSÁRIO")));
    ASSERT_TRUE(folha::holerites::GuardarHolerites(sessao, pasta.path(), {b}).ok());
    EXPECT_EQ(linhas().size(), 1);
}

} // namespace
