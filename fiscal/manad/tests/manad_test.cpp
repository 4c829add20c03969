// O MANAD/SINCO: as cinco tabelas da empresa e da contabilidade de uma pequena
// empresa comparadas com a referência (dados/manad_contabil.txt), os indicadores
// caso a caso, e a tabela dBASE: esvaziada com a estrutura mantida, valores
// convertidos pelo tipo do campo, linha com campo ou valor ruim recusada inteira.
#include "fiscal/manad/manad.h"
#include "fiscal/manad/tests/tabelasmanad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

namespace fiscal::manad {
namespace {

using testes::CriarTabelasContabeis;

LinhaDbf L(std::initializer_list<std::pair<const char *, const char *>> valores)
{
    LinhaDbf r;
    for (const auto &[campo, valor] : valores)
        r.emplace_back(QString::fromUtf8(campo), QString::fromUtf8(valor));
    return r;
}

QString lerReferencia(const char *nome)
{
    QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return QString::fromUtf8(f.readAll());
}

void gravar(const QString &arquivo, const std::vector<LinhaDbf> &linhas)
{
    auto t = TabelaDbf::Abrir(arquivo);
    ASSERT_TRUE(t.ok()) << t.error().text().toStdString();
    ASSERT_TRUE(t->Esvaziar().ok());
    for (const LinhaDbf &l : linhas) {
        const auto r = t->Acrescentar(l);
        ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    }
}

TEST(Manad, TabelasDaContabilidadeIguaisAReferencia)
{
    QTemporaryDir pasta;
    CriarTabelasContabeis(pasta.path());
    const PeriodoManad p{QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026")};
    const EmpresaManad empresa{QStringLiteral("12.345.678/0001-95"), QStringLiteral("12.345.67890/12"),
                               QStringLiteral("MG"), QStringLiteral("Padaria São João Ltda."),
                               QStringLiteral("062.001234.00-56"), QStringLiteral("3106200"),
                               QStringLiteral("1.234.567-8"), QString(), QStringLiteral("2")};
    const ContadorManad contador{QStringLiteral("98.765.432/0001-10"), QStringLiteral("123.456.789-09"),
                                 QStringLiteral("MG-012345/O-1"), QStringLiteral("Contábil Horizonte Ltda."),
                                 QStringLiteral("Rua da Bahia"), QStringLiteral("1200"), QStringLiteral("sala 3"),
                                 QStringLiteral("Centro"), QStringLiteral("30160011"), QStringLiteral("MG"),
                                 QStringLiteral("3132221100"), QString(), QStringLiteral("contato@horizonte.com.br")};
    const std::vector<ContaManad> contas = {
        {QStringLiteral("1"), QStringLiteral("ATIVO"), QString(), QStringLiteral("D"), 1, Currency()},
        {QStringLiteral("111.001-0"), QStringLiteral("Caixa"), QStringLiteral("1"), QStringLiteral("D"), 5,
         Currency::fromDouble(1530.4)},
        {QStringLiteral("211.001-2"), QStringLiteral("Fornecedores"), QStringLiteral("2"), QStringLiteral("C"), 5,
         Currency::fromDouble(800)},
        {QStringLiteral("281.001-5"), QStringLiteral("Capital Social"), QStringLiteral("2"), QStringLiteral("C"), 5,
         Currency::fromDouble(10000)},
        {QStringLiteral("311.001-9"), QStringLiteral("Vendas de Mercadorias"), QStringLiteral("3"),
         QStringLiteral("C"), 5, Currency()},
        {QStringLiteral("411.003-4"), QStringLiteral("Aluguéis e condomínios pagos no mês"), QStringLiteral("4"),
         QStringLiteral("D"), 5, Currency()},
    };
    LancamentoManad venda{QDate(2026, 1, 1), QStringLiteral("111.001-0"), QStringLiteral("01"), QStringLiteral("D"),
                          QStringLiteral("01"), Currency::fromDouble(250.75), Currency(), 12};
    venda.historicos[0] = QStringLiteral("Venda à vista conforme NF 1234");
    LancamentoManad contra = venda;
    contra.codCta = QStringLiteral("311.001-9");
    contra.debCred = QStringLiteral("C");
    contra.valorDeb = Currency();
    contra.valorCred = Currency::fromDouble(250.75);
    LancamentoManad encerramento{QDate(2026, 1, 31), QStringLiteral("411.003-4"), QString(), QStringLiteral("C"),
                                 QStringLiteral("09"), Currency(), Currency::fromDouble(1200), 13};
    encerramento.historicos[0] = QStringLiteral("Encerramento do resultado");

    std::vector<LinhaDbf> linhasContas;
    for (const ContaManad &c : contas)
        linhasContas.push_back(LinhaConta(c, p));
    const QString d = pasta.path();
    gravar(d + QStringLiteral("/Empresa.DBF"), {LinhaEmpresa(empresa, p)});
    gravar(d + QStringLiteral("/Contador.dbf"), {LinhaContador(contador, p)});
    gravar(d + QStringLiteral("/Contas.dbf"), linhasContas);
    gravar(d + QStringLiteral("/CentCust.dbf"), {LinhaCentroCusto(QStringLiteral("01"), QStringLiteral("Loja"), p),
                                 LinhaCentroCusto(QStringLiteral("02"), QStringLiteral("Padaria"), p)});
    gravar(d + QStringLiteral("/Diario.DBF"), {LinhaDiario(venda), LinhaDiario(contra), LinhaDiario(encerramento)});

    QString texto;
    for (const char *t : {"Empresa.DBF", "Contador.dbf", "Contas.dbf", "CentCust.dbf", "Diario.DBF"}) {
        const auto conteudo = TabelaDbf::Texto(d + QLatin1Char('/') + QString::fromLatin1(t));
        ASSERT_TRUE(conteudo.ok());
        texto += QStringLiteral("== %1\n").arg(QString::fromLatin1(t)) + *conteudo;
    }
    EXPECT_EQ(texto.toStdString(), lerReferencia("manad_contabil.txt").toStdString());
}

TEST(Manad, Indicadores)
{
    const struct {
        const char *codigo, *natureza;
    } naturezas[] = {{"111.001-0", "1"}, {"211.001-2", "2"}, {"280.001-1", "3"}, {"281", "3"}, {"282.001-0", "2"},
                     {"311.001-9", "4"}, {"411.001-0", "5"}, {"511.001-0", "9"}, {"A11", "9"}, {"", "9"}};
    for (const auto &c : naturezas)
        EXPECT_EQ(IndicadorNatureza(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.natureza)) << c.codigo;
    const struct {
        const char *tipo, *indicador;
    } centralizacoes[] = {{"1", "0"}, {"2", "0"}, {"3", "2"}, {"4", ""}, {"", ""}};
    for (const auto &c : centralizacoes)
        EXPECT_EQ(IndicadorCentralizacao(QString::fromLatin1(c.tipo)), QString::fromLatin1(c.indicador)) << c.tipo;

    // CPF de onze algarismos no CGC/MF vai para CPF; o CNPJ fica no CNPJ.
    for (const auto &[cgc, cnpj, cpf] : {std::tuple{"123.456.789-09", "", "12345678909"},
                                         std::tuple{"12.345.678/0001-95", "12345678000195", ""}}) {
        EmpresaManad e;
        e.cgcMf = QString::fromLatin1(cgc);
        const LinhaDbf l = LinhaEmpresa(e, {});
        EXPECT_EQ(l[0].second, QString::fromLatin1(cnpj));
        EXPECT_EQ(l[1].second, QString::fromLatin1(cpf));
    }
}

TEST(Manad, TabelaDbfRecusaLinhaRuimInteiraEEsvaziaMantendoAEstrutura)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/CentCust.dbf");
    testes::CriarDbf(arquivo, {{"DT_INC_ALT", 'D', 8, 0}, {"COD_CCUST", 'C', 4, 0}, {"VALOR", 'N', 6, 2}});
    auto t = TabelaDbf::Abrir(arquivo);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t->Acrescentar(L({{"cod_ccust", "ABCDEF"}, {"VALOR", "12,5"}})).ok());
    const struct {
        LinhaDbf linha;
        const char *mensagem;
    } ruins[] = {
        {L({{"COD_CCUST", "01"}, {"NAO_HA", "x"}}), "O campo NAO_HA não existe"},
        {L({{"COD_CCUST", "01"}, {"DT_INC_ALT", "31/02/2026"}}), "Valor inválido para o campo DT_INC_ALT"},
        {L({{"COD_CCUST", "01"}, {"VALOR", "12.34"}}), "Valor inválido para o campo VALOR"},
        {L({{"COD_CCUST", "01"}, {"VALOR", "1.234,00"}}), "Valor inválido para o campo VALOR"},
    };
    for (const auto &r : ruins) {
        const auto s = t->Acrescentar(r.linha);
        ASSERT_FALSE(s.ok()) << r.mensagem;
        EXPECT_TRUE(s.error().message.contains(QString::fromUtf8(r.mensagem))) << s.error().message.toStdString();
    }
    EXPECT_EQ(t->Linhas(), 1);
    EXPECT_EQ(TabelaDbf::Texto(arquivo)->split(u'\n').at(3), QStringLiteral("|ABCD|12.50"));

    ASSERT_TRUE(t->Esvaziar().ok());
    EXPECT_EQ(t->Linhas(), 0);
    ASSERT_TRUE(t->Acrescentar(L({{"DT_INC_ALT", "01/01/2026"}})).ok());
    EXPECT_EQ(*TabelaDbf::Texto(arquivo),
              QStringLiteral("DT_INC_ALT D 8 0\nCOD_CCUST C 4 0\nVALOR N 6 2\n20260101||\n"));
    EXPECT_FALSE(QFileInfo::exists(arquivo + QStringLiteral(".novo.dbf")));
    EXPECT_FALSE(TabelaDbf::Abrir(pasta.path() + QStringLiteral("/Func.DBF")).ok());
}

} // namespace
} // namespace fiscal::manad
