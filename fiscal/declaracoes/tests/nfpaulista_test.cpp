// O arquivo da Nota Fiscal Paulista: as vendas a consumidor de um mês comparadas
// com o arquivo de referência (tests/dados/nfp_mes.txt), a nota de dois CFOP num só
// registro 20, as séries, os itens e os totais das linhas gravadas.
#include "fiscal/declaracoes/nfpaulista.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fiscal::declaracoes {
namespace {

DocumentoLivro vendaNFP(const QDate &data, const char *especie, const char *serie, const char *nota, const char *cfop,
                        double valor, const char *cpf = "123.456.789-09")
{
    DocumentoLivro d;
    d.data = data;
    d.especie = QString::fromLatin1(especie);
    d.serie = QString::fromLatin1(serie);
    d.nota = QString::fromLatin1(nota);
    d.cfop = QString::fromLatin1(cfop);
    d.cgccpf = QString::fromLatin1(cpf);
    d.valorContabil = Currency::fromDouble(valor);
    return d;
}

LinhaEstoque itemNFP(const char *especie, const char *serie, const char *nota, qint64 item, double qtde, double valor,
                     double ipi = 0)
{
    LinhaEstoque e;
    e.especie = QString::fromLatin1(especie);
    e.serie = QString::fromLatin1(serie);
    e.nota = QString::fromLatin1(nota);
    e.cfop = QStringLiteral("5102");
    e.tipoNF = QStringLiteral("2");
    e.idItem = item;
    e.qtdeSaida = qtde;
    e.vlrContabil = Currency::fromDouble(valor);
    e.vlrIpi = Currency::fromDouble(ipi);
    return e;
}

DadosSintegra mesNFP()
{
    DadosSintegra d;
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.modelos.insert(QStringLiteral("NFC"), ModeloNota{QStringLiteral("02"), QStringLiteral("61")});
    d.itens.insert(1, ItemCadastro{QStringLiteral("P001"), {}, QStringLiteral("PARAFUSO"), QStringLiteral("UN"),
                                   QStringLiteral("000"), {}});
    // A situação como o cadastro de itens a guarda, completada com brancos.
    d.itens.insert(2, ItemCadastro{QStringLiteral("GAS01"), {}, QStringLiteral("GASOLINA"), QStringLiteral("LT"),
                                   QStringLiteral("060   "), {}});
    // Uma nota de dois CFOP: um só registro 20, com o total das duas linhas.
    d.saidas.push_back(vendaNFP(QDate(2010, 3, 2), "NF", "1", "150", "5102", 10.0));
    d.saidas.push_back(vendaNFP(QDate(2010, 3, 2), "NF", "1", "150", "5405", 30.0));
    d.saidas.push_back(vendaNFP(QDate(2010, 3, 3), "NFC", "D-2", "000077", "5102", 25.5, "000.000.000-00"));
    // Nota cancelada lançada sem valores: vai sem totais.
    d.saidas.push_back(vendaNFP(QDate(2010, 3, 4), "NF", "1", "151", "5102", 0.0));
    // Fora: espécie que não é de consumidor e CFOP de entrada.
    d.saidas.push_back(vendaNFP(QDate(2010, 3, 5), "CTRC", "U", "9", "5353", 99.0));
    d.estoque.push_back(itemNFP("NF", "1", "150", 1, 2.5, 10.0));
    d.estoque.push_back(itemNFP("NF", "1", "150", 2, 10.0, 30.0));
    d.estoque.push_back(itemNFP("NFC", "D-2", "77", 1, 1.0, 25.5));
    d.estoque.push_back(itemNFP("NF", "1", "999", 1, 1.0, 5.0));  // nota sem registro 20
    return d;
}

OpcoesSintegra marcoNFP()
{
    OpcoesSintegra o;
    o.inicio = QDate(2010, 3, 1);
    o.fim = QDate(2010, 3, 31);
    return o;
}

TEST(NFPaulistaTest, MesSaiComoOArquivoDeReferencia)
{
    const auto arquivo = MontarNFPaulista(mesNFP(), marcoNFP());
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    if (qEnvironmentVariableIsSet("VORN_GRAVAR_REFERENCIA_NFP")) {
        QFile f(qEnvironmentVariable("VORN_GRAVAR_REFERENCIA_NFP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*arquivo);
    }
    QFile ref(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/nfp_mes.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    EXPECT_EQ(*arquivo, ref.readAll());
}

TEST(NFPaulistaTest, NotaDeDoisCfopUmaVezETotaisDasLinhasGravadas)
{
    const auto arquivo = MontarNFPaulista(mesNFP(), marcoNFP());
    ASSERT_TRUE(arquivo.ok());
    const QList<QByteArray> linhas = arquivo->split('\n');
    QList<QByteArray> l;
    for (const QByteArray &x : linhas)
        if (!x.isEmpty())
            l << x.chopped(1);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], QByteArray("10|1.00|12345678000190|01/03/2010|31/03/2010"));
    EXPECT_TRUE(l[1].startsWith("20|3||150|02/03/2010|02/03/2010|12345678909|")) << l[1].toStdString();
    EXPECT_TRUE(l[1].contains("|40,00|0,00|0,00|0,00|0,00||40,00|")) << l[1].toStdString();
    EXPECT_EQ(l[2], QByteArray("21|1|P001          |1|PARAFUSO|UN|2,500|4,00|10,00"));
    EXPECT_EQ(l[3], QByteArray("21|2|GAS01         |3|GASOLINA|LT|10,000|3,00|30,00"));
    // Série D-2: série 1, subsérie 2; CPF todo em zeros sai vazio.
    EXPECT_TRUE(l[4].startsWith("20|1|2|77|03/03/2010|03/03/2010||")) << l[4].toStdString();
    EXPECT_TRUE(l[6].startsWith("20|3||151|")) << l[6].toStdString();
    EXPECT_TRUE(l[6].contains("||0,00|0,00|0,00|0,00||||")) << l[6].toStdString();
    // A nota 151, sem total, não conta entre as notas.
    EXPECT_EQ(l[7], QByteArray("90|2|3|0|65,50"));
}

TEST(NFPaulistaTest, PeriodoSemVendaAConsumidorNaoDaArquivo)
{
    DadosSintegra d = mesNFP();
    d.saidas.clear();
    const auto arquivo = MontarNFPaulista(d, marcoNFP());
    ASSERT_FALSE(arquivo.ok());
    EXPECT_EQ(arquivo.error().message, QStringLiteral("Nenhuma nota fiscal de venda a consumidor no período."));
}

} // namespace
} // namespace fiscal::declaracoes
