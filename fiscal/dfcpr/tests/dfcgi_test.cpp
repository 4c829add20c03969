// A DFC e a GI do Paraná: os livros de um mês lidos pela camada de dados e o arquivo
// da DFC comparado byte a byte com o de referência (dados/dfc_janeiro.txt); a GI
// pelos estados; o CFOP malformado listado em vez de somado a vários grupos; os
// totais que não cabem no campo.
#include "fiscal/dfcpr/dfcgi.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/tests/tabelasteste.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fiscal::dfcpr {
namespace {

namespace C = fiscal::campos;
using platform::db::Table;

class DfcGiTest : public declaracoes::testes::TabelasTeste {
protected:
    void SetUp() override
    {
        criar("ENTR.DB", QStringLiteral("ENTR0001.DB"));
        criar("SAID.DB", QStringLiteral("SAID0001.DB"));
        criar("RECE.DB", QStringLiteral("RECE0001.DB"));
    }

    void livro(const char *tabela, int dia, int mes, const char *cfop, double valor, double base, double isentas,
               double outras, const char *uf = "PR", const char *cgc = "", double impFonte = 0)
    {
        incluir(QString::fromLatin1(tabela), {{C::Data, QDate(2010, mes, dia)},
                                              {C::Nota, QString::number(dia * 100 + mes)},
                                              {C::CFOP, QString::fromLatin1(cfop)},
                                              {C::UF, QString::fromLatin1(uf)},
                                              {C::CGCCPF, QString::fromLatin1(cgc)},
                                              {C::Valor_Contabil, valor},
                                              {C::Base_de_Calculo_do_ICMS, base},
                                              {C::Isento_de_ICMS, isentas},
                                              {C::Outras_ICMS, outras},
                                              {C::IMPFONTE, impFonte}});
    }

    platform::Result<ArquivoDfcGi> exportar(const QString &tipo, bool gi, bool simples = true)
    {
        const auto pedido = ConferirPedidoDfcGi(QStringLiteral("01/01/2010"), QStringLiteral("31/01/2010"),
                                                QStringLiteral("2010"), tipo,
                                                QStringLiteral("5 - DFC Simples/PR Faixa A"), gi,
                                                QStringLiteral("PR-012345/O-6"));
        EXPECT_TRUE(pedido);
        OrigemDfcGi o{&sessao, pasta.path(),
                      EmpresaDfc{QStringLiteral("0001"), QStringLiteral("10.123.456-7"),
                                 QStringLiteral("12.345.678/0001-95"), simples}};
        return ExportarDfcGi(o, *pedido);
    }

};

TEST_F(DfcGiTest, DfcDeUmMesSaiComoAReferencia)
{
    // Duas entradas de 10,60 somam 20: a fração cai em cada linha, não no total.
    livro("ENTR0001.DB", 5, 1, "1102", 10.60, 10.60, 0, 0);
    livro("ENTR0001.DB", 6, 1, "1102", 10.60, 10.60, 0, 0);
    livro("ENTR0001.DB", 7, 1, "110", 99, 99, 0, 0);        // CFOP malformado: listado, fora dos grupos
    livro("ENTR0001.DB", 8, 1, "2102", 100.99, 0, 0, 100.99);
    livro("ENTR0001.DB", 1, 2, "1102", 500, 500, 0, 0);     // fora do período
    livro("SAID0001.DB", 10, 1, "5102", 1000.50, 1000.50, 0, 0);
    livro("SAID0001.DB", 11, 1, "6108", 250, 0, 250, 0);
    incluir(QStringLiteral("RECE0001.DB"), {{C::Mes, QStringLiteral("02")}, {C::Base_de_Calculo, 0.0}});
    incluir(QStringLiteral("RECE0001.DB"), {{C::Mes, QStringLiteral("01")}, {C::Base_de_Calculo, 1000.50}});

    const auto arquivo = exportar(QStringLiteral("21 - DFC Normal"), false);
    ASSERT_TRUE(arquivo) << arquivo.error().text().toStdString();
    QFile ref(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/dfc_janeiro.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo->conteudo, ref.readAll());
    ASSERT_EQ(arquivo->problemas.size(), 1);
    EXPECT_EQ(arquivo->problemas[0],
              QStringLiteral("Entradas 07/01/2010 NF 701: CFOP \"110\" inválido; a nota ficou fora da DFC."));
}

TEST_F(DfcGiTest, GiPeloEstadoComOIndicadorDoCnpj)
{
    livro("ENTR0001.DB", 5, 1, "2102", 100.40, 80, 10.7, 10.6, "SP", "", 5);
    livro("ENTR0001.DB", 6, 1, "1102", 70, 70, 0, 0, "PR");
    livro("SAID0001.DB", 7, 1, "6102", 200, 200, 0, 0, "SP", "98.765.432/0001-10");
    livro("SAID0001.DB", 8, 1, "6102", 50, 0, 0, 0, "RJ", "123.456.789-09");
    livro("SAID0001.DB", 9, 1, "6102", 30, 0, 0, 0, "sp", "");  // sigla em minúsculas: fora

    const auto arquivo = exportar(QStringLiteral("31 - GI Normal"), true);
    ASSERT_TRUE(arquivo);
    const QList<QByteArray> linhas = arquivo->conteudo.split('\n');
    const QByteArray cabecalho = QByteArray("13110123456712345678000195201000CPR012345O6      ") +
                                 QByteArray(59, ' ') + "012\r";
    EXPECT_EQ(linhas[0], cabecalho);
    QList<QByteArray> campos = linhas.mid(1, 12);
    EXPECT_EQ(campos, (QList<QByteArray>{"23261000000000000100\r", "23262000000000000080\r",
                                         "23263000000000000021\r", "23265000000000000005\r",
                                         "25262000000000000200\r", "25264000000000000200\r",
                                         "25265000000000000000\r", "25266000000000000000\r",
                                         "25221000000000000050\r", "25223000000000000000\r",
                                         "25225000000000000000\r", "25226000000000000000\r"}));
    EXPECT_TRUE(arquivo->problemas.isEmpty());
}

TEST_F(DfcGiTest, PeriodoVazioDeEmpresaForaDoSimplesSoOCabecalho)
{
    incluir(QStringLiteral("RECE0001.DB"), {{C::Mes, QStringLiteral("01")}, {C::Base_de_Calculo, 10.0}});
    const auto arquivo = exportar(QStringLiteral("21 - DFC Normal"), false, false);
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(arquivo->campos, 0);
    EXPECT_TRUE(arquivo->conteudo.endsWith("000\r\n"));
    EXPECT_EQ(arquivo->conteudo.count('\n'), 1);
}

TEST(MontarDfcGiTest, TotalNegativoOuDeMaisDeQuinzeAlgarismosImpedeOArquivo)
{
    PedidoDfcGi p;
    p.inicio = QDate(2010, 1, 1);
    p.fim = QDate(2010, 1, 31);
    LinhaLivroDfc devolucao;
    devolucao.cfop = QStringLiteral("1102");
    devolucao.valorContabil = Currency::fromDouble(-10.6);
    auto a = MontarDfcGi(p, {}, {devolucao}, {}, {});
    ASSERT_FALSE(a);
    EXPECT_TRUE(a.error().text().startsWith(u"Campo 8010: o total -10 não cabe")) << a.error().text().toStdString();

    // Dois valores que passam juntos de 32 bits somam certo; passar de 15 algarismos recusa.
    LinhaLivroDfc grande = devolucao;
    grande.valorContabil = Currency::fromRaw(3'000'000'000LL * 10000);
    a = MontarDfcGi(p, {}, {grande, grande}, {}, {});
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->conteudo.contains("28010000006000000000"));
    grande.valorContabil = Currency::fromRaw(600'000'000'000'000LL * 10000);
    EXPECT_FALSE(MontarDfcGi(p, {}, {grande, grande}, {}, {}));
}

TEST(ConferirPedidoDfcGiTest, DatasNoExercicioETipoNumerico)
{
    const auto conferir = [](const char *ini, const char *fim, const char *tipo) {
        return ConferirPedidoDfcGi(QString::fromLatin1(ini), QString::fromLatin1(fim), QStringLiteral("2010"),
                                   QString::fromLatin1(tipo), QStringLiteral("8 - DFC normal"), false, {});
    };
    EXPECT_EQ(conferir("01/13/2010", "31/01/2010", "21").error().message, QStringLiteral("Data Inicial inválida!"));
    EXPECT_EQ(conferir("01/01/2009", "31/01/2010", "21").error().message,
              QStringLiteral("Data inicial pertence a exercício diferente."));
    EXPECT_EQ(conferir("01/01/2010", "31/01/2010", "xx").error().code, 3);
    const auto p = conferir("01/01/2010", "31/01/2010", "24 - DFC de Baixa");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tipoDocumento, 24);
    EXPECT_EQ(p->modelo, QChar(u'8'));
}

} // namespace
} // namespace fiscal::dfcpr
