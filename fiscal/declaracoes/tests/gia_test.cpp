// A GIA de São Paulo: as empresas de um mês preenchidas pela camada de dados, o
// arquivo comparado byte a byte com o de referência (tests/dados/gia_mes.txt), a
// apuração por CFOP, os textos dos valores e as falhas que impedem o arquivo.
#include "fiscal/declaracoes/fontegia.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::declaracoes {
namespace {

namespace C = fiscal::campos;
using platform::db::Table;
using ValoresGia = std::initializer_list<std::pair<QString, QVariant>>;

class GiaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        criarGia("EMPRESA2.DB", {});
        for (const char *codigo : {"0001", "0002", "0003"})
            for (const char *t : {"ENTR.DB", "SAID.DB", "RECE.DB", "CICM.DB"})
                criarGia(t, QString::fromLatin1(codigo));
    }

    void criarGia(const char *catalogo, const QString &codigo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), arquivoGia(catalogo, codigo))
                        .create(tabelas::DefinicaoTabela(*def))
                        .ok());
    }

    static QString arquivoGia(const char *catalogo, const QString &codigo)
    {
        const QString nome = QString::fromLatin1(catalogo);
        return codigo.isEmpty() ? nome : *common::tabelas::NomeArquivoEmpresa(nome.left(nome.indexOf(u'.')), codigo);
    }

    void incluirGia(const char *catalogo, const QString &codigo, ValoresGia valores)
    {
        Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(arquivoGia(catalogo, codigo));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok());
    }

    void livroGia(const char *livro, const QString &codigo, const QDate &data, const char *cfop, double valor,
                  double base, double icms, double isentas = 0, double outras = 0)
    {
        incluirGia(livro, codigo,
                   {{C::Data, data},
                    {C::CFOP, QString::fromLatin1(cfop)},
                    {C::Valor_Contabil, valor},
                    {C::Base_de_Calculo_do_ICMS, base},
                    {C::ICMS, icms},
                    {C::Isento_de_ICMS, isentas},
                    {C::Outras_ICMS, outras}});
    }

    void preencherEmpresasGia()
    {
        incluirGia("EMPRESA2.DB", {},
                   {{C::Codigo, QStringLiteral("0001")},
                    {C::Razao_Social, QStringLiteral("COMERCIO PAULISTA LTDA")},
                    {C::Inscricao_Estadual, QStringLiteral("110.042.490.114")},
                    {C::Regime, QStringLiteral("2")},
                    {C::Contribuinte_do_ICMS, true},
                    {C::ICMS_fixado_p_periodo, 0.0}});
        incluirGia("EMPRESA2.DB", {},
                   {{C::Codigo, QStringLiteral("0002")},
                    {C::Razao_Social, QStringLiteral("SERVICOS SEM ICMS LTDA")},
                    {C::Contribuinte_do_ICMS, false}});
        incluirGia("EMPRESA2.DB", {},
                   {{C::Codigo, QStringLiteral("0003")},
                    {C::Razao_Social, QStringLiteral("INDÚSTRIA SUBSTITUTA S.A.")},
                    {C::Inscricao_Estadual, QStringLiteral("123456789012")},
                    {C::Regime, QStringLiteral("01")},
                    {C::Tipo_de_Gia, QStringLiteral("2")},
                    {C::Gia_anterior_em_disquete, true},
                    {C::Motivo_p_substituicao, QStringLiteral("ERRO, VALORES, DO MES")},
                    {C::No_Empreg_Producao, 12.0},
                    {C::No_Empreg_Outros, 3.0},
                    {C::Contribuinte_do_ICMS, true}});
        const QString e1 = QStringLiteral("0001");
        livroGia("ENTR.DB", e1, QDate(2010, 3, 5), "1.12", 1000.0, 1000.0, 180.0);
        livroGia("ENTR.DB", e1, QDate(2010, 3, 6), "1.12", 500.0, 500.0, 90.0);
        livroGia("ENTR.DB", e1, QDate(2010, 3, 7), "1.91", 100.0, 0, 0, 0, 100.0);
        livroGia("ENTR.DB", e1, QDate(2010, 3, 8), "2.11", 200.0, 200.0, 14.0);
        livroGia("ENTR.DB", e1, QDate(2010, 4, 1), "1.12", 999.0, 999.0, 99.0);  // fora do período
        livroGia("SAID.DB", e1, QDate(2010, 3, 10), "5.12", 3000.0, 3000.0, 540.0);
        livroGia("SAID.DB", e1, QDate(2010, 3, 11), "6.12", 700.05, 700.05, 84.01);
        livroGia("SAID.DB", e1, QDate(2010, 3, 12), "5.99", 50.0, 0, 0, 50.0);
        for (int mes = 1; mes <= 12; ++mes) {
            incluirGia("RECE.DB", e1, {{C::Mes, QString::number(mes).rightJustified(2, u'0')}, {C::Base_de_Calculo, 100.0 * mes}});
            incluirGia("CICM.DB", e1, {{C::Mes, QString::number(mes).rightJustified(2, u'0')}, {C::ICMS_M_1D, 1.0 * mes}});
        }
        const QString e3 = QStringLiteral("0003");
        livroGia("ENTR.DB", e3, QDate(2010, 3, 2), "1.11", 50.0, 50.0, 9.0);
        livroGia("SAID.DB", e3, QDate(2010, 3, 3), "5.11", 20.0, 20.0, 3.6);
    }

    static OpcoesGia marcoGia(bool verso = true)
    {
        const auto o = ConferirPedidoGia(QStringLiteral("01/03/2010"), QStringLiteral("31/03/2010"),
                                         QStringLiteral("2010"), QDate(1994, 1, 31), QStringLiteral("0,00"), verso);
        return *o;
    }

    platform::Result<ArquivoGia> exportarGia(const QString &codigo, bool subsequentes, const OpcoesGia &o)
    {
        auto empresas = LerEmpresasGia(OrigemGia{&sessao, pasta.path(), pasta.path(), codigo, subsequentes, {}}, o);
        if (!empresas)
            return empresas.error();
        return MontarGia(*empresas, o);
    }

    QTemporaryDir pasta;
    platform::db::Session sessao;
};

TEST_F(GiaTest, EmpresasDoMesSaemComoOArquivoDeReferencia)
{
    preencherEmpresasGia();
    const auto arquivo = exportarGia(QStringLiteral("0001"), true, marcoGia());
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    EXPECT_EQ(arquivo->empresas, 2);
    EXPECT_TRUE(arquivo->avisos.isEmpty());
    const QByteArray &c = arquivo->conteudo;
    ASSERT_EQ(c.size(), 2 * 2333);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(c.mid(r * 2333 + 2331, 2), QByteArray("\r\n"));
    if (qEnvironmentVariableIsSet("VORN_GRAVAR_REFERENCIA_GIA")) {
        QFile f(qEnvironmentVariable("VORN_GRAVAR_REFERENCIA_GIA"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c);
    }
    QFile ref(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/gia_mes.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    EXPECT_EQ(c, ref.readAll());
}

// Cada campo da frente na sua coluna: valores em centavos, à direita, com o sinal na frente.
TEST_F(GiaTest, FrenteDaGuiaNasColunasDoLeiaute)
{
    preencherEmpresasGia();
    const auto arquivo = exportarGia(QStringLiteral("0001"), true, marcoGia());
    ASSERT_TRUE(arquivo.ok());
    const QByteArray r1 = arquivo->conteudo.left(2333);
    const auto col = [&r1](int de, int ate) { return r1.mid(de - 1, ate - de + 1); };
    EXPECT_EQ(col(1, 12), QByteArray("110042490114"));
    EXPECT_EQ(col(13, 13), QByteArray("1"));
    EXPECT_EQ(col(14, 19), QByteArray("201003"));
    EXPECT_EQ(col(20, 25), QByteArray("      "));
    EXPECT_EQ(col(26, 27), QByteArray(" 2"));
    EXPECT_EQ(col(30, 30), QByteArray("1"));
    EXPECT_EQ(col(31, 46), QByteArray("           30000"));  // base da receita de março
    EXPECT_EQ(col(47, 62), QByteArray("           62401"));  // ICMS das saídas
    EXPECT_EQ(col(111, 126), QByteArray("           28400"));  // ICMS das entradas
    EXPECT_EQ(col(175, 190), QByteArray("             300"));  // compensação de março
    EXPECT_EQ(col(191, 206), QByteArray("           28700"));
    EXPECT_EQ(col(207, 222), QByteArray("           34001"));
    EXPECT_EQ(col(255, 270), QByteArray("             000"));
    EXPECT_EQ(col(271, 286), QByteArray(16, ' '));
    // Verso: linha 51 (1.11 a 1.14), colunas 1 a 3.
    EXPECT_EQ(col(412, 427), QByteArray("          150000"));
    EXPECT_EQ(col(444, 459), QByteArray("           27000"));
    // Linha 54: resto do grupo 1 (1.91), coluna 5.
    const int linha54 = 412 + 16 * (5 * 3 + 4);
    EXPECT_EQ(col(linha54, linha54 + 15), QByteArray("           10000"));

    const QByteArray r3 = arquivo->conteudo.mid(2333, 2333);
    EXPECT_EQ(r3.mid(0, 12), QByteArray("123456789012"));
    EXPECT_EQ(r3.mid(318, 24), QByteArray("      12       3      15"));
    // O motivo da substituição guarda as suas vírgulas.
    EXPECT_EQ(r3.mid(342, 44), QByteArray("ERRO, VALORES, DO MES").rightJustified(44, ' '));
    EXPECT_EQ(r3.mid(386, 1), QByteArray("1"));
}

TEST_F(GiaTest, SemVersoOVersoFicaEmBranco)
{
    preencherEmpresasGia();
    const auto arquivo = exportarGia(QStringLiteral("0001"), false, marcoGia(false));
    ASSERT_TRUE(arquivo.ok());
    ASSERT_EQ(arquivo->empresas, 1);
    EXPECT_EQ(arquivo->conteudo.mid(411, 1920), QByteArray(1920, ' '));
}

// Um CFOP que não é número fica fora do verso, é avisado, e o resto sai.
TEST_F(GiaTest, CfopQueNaoENumeroEAvisadoEORestoDoVersoSai)
{
    preencherEmpresasGia();
    livroGia("ENTR.DB", QStringLiteral("0001"), QDate(2010, 3, 9), "1X", 10.0, 10.0, 1.0);
    const auto arquivo = exportarGia(QStringLiteral("0001"), false, marcoGia());
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    ASSERT_EQ(arquivo->avisos.size(), 1);
    EXPECT_TRUE(arquivo->avisos[0].contains(QStringLiteral("\"1X\""))) << arquivo->avisos[0].toStdString();
    EXPECT_EQ(arquivo->conteudo.mid(411, 16), QByteArray("          150000"));
}

TEST_F(GiaTest, NenhumaEmpresaQueExporteNaoDaArquivo)
{
    preencherEmpresasGia();
    const auto arquivo = exportarGia(QStringLiteral("0002"), false, marcoGia());
    ASSERT_FALSE(arquivo.ok());
    EXPECT_TRUE(arquivo.error().message.startsWith(QStringLiteral("Nenhuma empresa a exportar")));
}

TEST(ApuracaoIcmsTest, SaldosEGrupos)
{
    const auto v = [](double icms) {
        SomasIcms s;
        s.icms = Currency::fromDouble(icms);
        s.valorContabil = Currency::fromDouble(icms * 10);
        return s;
    };
    const ApuracaoIcms credor = ApurarIcms({{QStringLiteral("1102"), v(100)}, {QStringLiteral("1102"), v(20)},
                                            {QStringLiteral("5102"), v(70)}, {QStringLiteral("4999"), v(5)}});
    EXPECT_EQ(credor.porCfop.size(), 3u);
    EXPECT_EQ(credor.porCfop.at(QStringLiteral("1102")).icms, Currency::fromUnits(120));
    EXPECT_EQ(credor.saldoATransportar, Currency::fromUnits(45));  // o 4999 conta como débito
    EXPECT_EQ(credor.impostoARecolher, Currency());
    EXPECT_EQ(credor.saidas.icms, Currency::fromUnits(70));  // e fica fora dos grupos
    const ApuracaoIcms igual = ApurarIcms({{QStringLiteral("1102"), v(10)}, {QStringLiteral("5102"), v(10)}});
    EXPECT_EQ(igual.saldoDevedor, Currency());
    EXPECT_EQ(igual.saldoATransportar, Currency());
    EXPECT_EQ(ApurarIcms({}).impostoARecolher, Currency());
}

struct CasoPedidoGia {
    const char *nome;
    const char *inicial, *final_, *ufesp;
    const char16_t *mensagem;
    qint64 centavos;
};

class PedidoGiaTest : public testing::TestWithParam<CasoPedidoGia> {};

TEST_P(PedidoGiaTest, DatasDoExercicioEValorDaUfesp)
{
    const CasoPedidoGia &c = GetParam();
    const auto o = ConferirPedidoGia(QString::fromLatin1(c.inicial), QString::fromLatin1(c.final_),
                                     QStringLiteral("2010"), QDate(1994, 1, 31), QString::fromLatin1(c.ufesp), true);
    if (*c.mensagem) {
        ASSERT_FALSE(o.ok());
        EXPECT_EQ(o.error().message, QString::fromUtf16(c.mensagem));
    } else {
        ASSERT_TRUE(o.ok()) << o.error().text().toStdString();
        EXPECT_EQ(o->valorUfesp.raw() / 100, c.centavos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PedidoGiaTest,
    testing::Values(CasoPedidoGia{"UmEMeioSaoCentoECinquentaCentavos", "01/03/2010", "31/03/2010", "1,5", u"", 150},
                    CasoPedidoGia{"DuasCasas", "01/03/2010", "31/03/2010", "1,50", u"", 150},
                    CasoPedidoGia{"Milhar", "01/03/2010", "31/03/2010", "1.234,56", u"", 123456},
                    CasoPedidoGia{"ValorQueNaoENumero", "01/03/2010", "31/03/2010", "abc",
                                  u"Valor da UFESP inválido: abc.", 0},
                    CasoPedidoGia{"AnoAnteriorRecusado", "01/12/2009", "31/12/2009", "0,00",
                                  u"Data inicial pertence a exercício diferente.", 0},
                    CasoPedidoGia{"FinalNoAnoSeguinte", "01/12/2010", "31/01/2011", "0,00",
                                  u"Data final pertence a exercício diferente.", 0}),
    [](const testing::TestParamInfo<CasoPedidoGia> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace fiscal::declaracoes
