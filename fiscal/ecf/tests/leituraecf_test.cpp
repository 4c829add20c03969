// A leitura do arquivo do ECF: o arquivo de exemplo lido campo a campo, a tabela dos
// códigos de totalizador, o comprador pontuado e as linhas quebradas, cada uma com a
// mensagem que nomeia a linha.
#include "fiscal/ecf/leituraecf.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace fiscal::ecf;
using platform::text::Currency;

// A file that does not open is reported here without stopping the test, and the reader then
// receives empty content; the name in the message tells which file it was.
QByteArray arquivoDeTesteEcf(const char *nome)
{
    QFile f(QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// Expected values become Currency before being compared, so equality is tested on exact amounts
// and not on doubles.
Currency reais(double v)
{
    return Currency::fromDouble(v);
}

TEST(LeituraEcfTest, LeOArquivoDeReducoesCampoACampo)
{
    auto a = LerArquivoEcf(arquivoDeTesteEcf("ecf_reducoes.txt"));
    ASSERT_TRUE(a) << a.error().message.toStdString();
    ASSERT_EQ(a->periodos.size(), 1);
    EXPECT_EQ(a->periodos[0].inicio, QDate(2010, 3, 1));
    EXPECT_EQ(a->periodos[0].fim, QDate(2010, 3, 2));
    ASSERT_EQ(a->reducoes.size(), 2);
    // The expected serial is the first 18 of these 20 characters, "BE0910101000112233".
    EXPECT_EQ(a->reducoes[0].serie, QStringLiteral("BE091010100011223344").left(18));
    EXPECT_EQ(a->reducoes[0].coo, QStringLiteral("000120"));
    EXPECT_EQ(a->reducoes[0].data, QDate(2010, 3, 1));
    EXPECT_EQ(a->reducoes[0].vendas, reais(200.0));
    EXPECT_EQ(a->reducoes[1].vendas, reais(300.0));
    // "AT" não dá situação e fica de fora da leitura.
    ASSERT_EQ(a->totalizadores.size(), 8);
    EXPECT_EQ(a->totalizadores[0].situacao, QStringLiteral("0"));
    EXPECT_EQ(a->totalizadores[0].aliquota, reais(17.0));
    EXPECT_EQ(a->totalizadores[0].valor, reais(100.0));
    // Each totalizer keeps the number of its line in the file, counted from 1, so that later
    // messages can point to it.
    EXPECT_EQ(a->totalizadores[0].linha, 3);
}

// Codes are seven characters wide, padded with spaces. In "01T1700" the four digits after T are
// the rate in hundredths, 17,00%; "01S0500" also has digits there, but situation 9 is expected
// with rate zero.
TEST(LeituraEcfTest, SituacaoDoCodigoDoTotalizador)
{
    struct Caso {
        const char *codigo;
        const char *situacao;  // nullptr: ignorado
        double aliquota;
    };
    const Caso casos[] = {
        {"01T1700", "0", 17.0}, {"02T0700", "0", 7.0}, {"01S0500", "9", 0}, {"F1     ", "1", 0},
        {"I1     ", "5", 0},    {"N1     ", "6", 0},   {"DT     ", "8", 0}, {"DS     ", "8", 0},
        {"Can-T  ", "7", 0},    {"Can-S  ", "7", 0},   {"AT     ", nullptr, 0}, {"OPNF   ", nullptr, 0},
    };
    for (const Caso &c : casos) {
        const auto s = SituacaoDoTotalizador(QByteArray(c.codigo));
        if (!c.situacao) {
            EXPECT_FALSE(s) << c.codigo;
            // An ignored code yields no value, so the loop must move on before the lines below
            // dereference it.
            continue;
        }
        ASSERT_TRUE(s) << c.codigo;
        EXPECT_EQ(s->situacao, QString::fromLatin1(c.situacao)) << c.codigo;
        EXPECT_EQ(s->aliquota, reais(c.aliquota)) << c.codigo;
    }
}

// The buyer arrives in 14 digits. A CPF sits at the right behind three zeros, so "00012345678909"
// becomes 123.456.789-09, while "12345678000190" fills the field and gets the CNPJ mask. All zeros
// take the CPF mask, and empty stays empty.
TEST(LeituraEcfTest, CompradorPontuado)
{
    EXPECT_EQ(CompradorPontuado(QStringLiteral("00000000000000")), QStringLiteral("000.000.000-00"));
    EXPECT_EQ(CompradorPontuado(QStringLiteral("00012345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(CompradorPontuado(QStringLiteral("12345678000190")), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(CompradorPontuado(QString()), QString());
}

TEST(LeituraEcfTest, LinhaQuebradaDevolveErroComONumeroDaLinha)
{
    auto a = LerArquivoEcf(arquivoDeTesteEcf("ecf_reducoes_quebrado.txt"));
    ASSERT_FALSE(a);
    EXPECT_TRUE(a.error().message.startsWith(QStringLiteral("Linha 5:"))) << a.error().message.toStdString();
    // The message must quote the offending text as well as the line, so the user can find it in
    // the file.
    EXPECT_TRUE(a.error().message.contains(QStringLiteral("2010023X")));

    auto c = LerArquivoEcf(arquivoDeTesteEcf("ecf_cupons_quebrado.txt"));
    ASSERT_FALSE(c);
    EXPECT_TRUE(c.error().message.startsWith(QStringLiteral("Linha 3:"))) << c.error().message.toStdString();

    struct Caso {
        QByteArray linha;
        const char *inicio;
    };
    // One broken line per record type: E12 is too short; E13 has "AB00" where the rate digits
    // belong, at positions 56 to 59; E14 is long enough, with 123 characters, but its zeros in
    // positions 59 to 66 are refused.
    const Caso casos[] = {
        {"E12curta", "Linha 1: registro E12 com 8 caracteres"},
        {"E13" + QByteArray(49, ' ') + "01TAB00" + QByteArray(13, '0'), "Linha 1: a alíquota"},
        {"E14" + QByteArray(120, '0'), "Linha 1: as posições 59 a 66"},
    };
    for (const Caso &k : casos) {
        auto r = LerArquivoEcf(k.linha + "\n");
        ASSERT_FALSE(r) << k.linha.constData();
        // The expected text has accents, so it is converted as UTF-8; a Latin-1 conversion would
        // break the comparison.
        EXPECT_TRUE(r.error().message.startsWith(QString::fromUtf8(k.inicio))) << r.error().message.toStdString();
    }
}

TEST(LeituraEcfTest, CuponsComCompradorECancelamento)
{
    auto a = LerArquivoEcf(arquivoDeTesteEcf("ecf_cupons.txt"));
    ASSERT_TRUE(a) << a.error().message.toStdString();
    ASSERT_EQ(a->cupons.size(), 4);
    EXPECT_EQ(a->cupons[0].coo, QStringLiteral("000121"));
    EXPECT_EQ(a->cupons[0].total, reais(15.50));
    // The reader keeps the 14 raw digits; punctuation is the separate work of CompradorPontuado.
    EXPECT_EQ(a->cupons[0].comprador, QStringLiteral("00012345678909"));
    EXPECT_FALSE(a->cupons[0].cancelado);
    // A cancelled coupon stays in the list with its flag set, so whoever uses the list has to test
    // the flag.
    EXPECT_TRUE(a->cupons[2].cancelado);
    EXPECT_EQ(a->cupons[1].total, reais(2500.0));
}

} // namespace
