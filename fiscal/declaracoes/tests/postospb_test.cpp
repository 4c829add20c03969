// O bloco dos postos de combustível da Paraíba: um mês com uma linha de cada
// tabela comparado com o bloco de referência (tests/dados/postospb_bloco.txt), as
// conversões de cada tipo de campo e as falhas de largura.
#include "fiscal/declaracoes/postospb.h"
#include "fiscal/declaracoes/sintegra.h"

#include "fiscal/tabelas/campos.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fiscal::declaracoes {
namespace {

namespace C = fiscal::campos;

const QString kMarco = QStringLiteral("03/2009");

LinhaPostoPB linhaPB(std::initializer_list<std::pair<QString, QVariant>> valores, const QString &periodo = kMarco)
{
    LinhaPostoPB l;
    l.insert(C::Periodo, periodo);
    l.insert(C::InscricaoEstadual, QStringLiteral("16123456"));
    l.insert(C::TipoDecl, QStringLiteral("N"));
    for (const auto &[c, v] : valores)
        l.insert(c, v);
    return l;
}

ContadorSintegra escritorioPB()
{
    ContadorSintegra c;
    c.cgcCei = QStringLiteral("11.222.333/0001-81");
    c.crc = QStringLiteral("PB-001234/O");
    c.razaoSocial = QStringLiteral("ESCRITORIO CONTABIL EXEMPLO LTDA");
    c.telefone = QStringLiteral("(83) 3222-1111");
    c.email = QStringLiteral("contato@escritorio.com.br");
    return c;
}

TabelasPostosPB mesPB()
{
    TabelasPostosPB t;
    t.pb01 = {linhaPB({{C::CreditoEntradas, 1.5}, {C::SaldoCredor, 250.0}}),
              linhaPB({{C::CreditoEntradas, 9.99}}),  // só a primeira do período
              linhaPB({{C::CreditoEntradas, 7.0}}, QStringLiteral("02/2009"))};
    t.pb02 = {linhaPB({{C::DebitoSaidas, 1234.56}})};
    t.pb04 = {linhaPB({{C::DifAliqAR, 10.0},
                       {C::EmailCtrb, QStringLiteral("posto@teste.com.br")},
                       {C::DtInic, QDate(1998, 5, 4)},
                       {C::VersaoPrograma, QStringLiteral("2.81")},
                       {C::RegimePagamento, QStringLiteral("1")}})};
    t.pb06 = {linhaPB({{C::EstoqueTributavel, 15.5}, {C::EstoqueNaoTrib, 15.0}, {C::SaldoCaixa, 100.0}})};
    t.pb14 = {linhaPB({{C::BaseRecApur, 1000.0}, {C::PercRecolhimento, 3.5}, {C::NumeroEmpregados, 12.0}})};
    t.pb15 = {linhaPB({{C::Tare, 5.0}})};
    t.pb16 = {linhaPB({{C::FuncepIcmsNormal, 2.0}})};
    t.pb17 = {linhaPB({{C::PercRec, 2.0}, {C::ImpostoDevido, 30.0}})};
    t.pb18 = {linhaPB({{C::DifAliq, 1.0}, {C::RegimePgto, QStringLiteral("1")}, {C::Faturamento, 50000.0},
                       {C::AliqIcms, 17.0}})};
    t.pb19 = {linhaPB({{C::CodigoProduto, QStringLiteral("1")}, {C::Bico, QStringLiteral("1")},
                       {C::Bomba, QStringLiteral("10")}, {C::LeituraInicio, 0.25}, {C::LeituraFim, 1500.5},
                       {C::Tanque, 1.0}}),
              linhaPB({{C::CodigoProduto, QStringLiteral("2")}, {C::Bico, QStringLiteral("2")},
                       {C::Bomba, QStringLiteral("10")}, {C::LeituraInicio, 0.0}, {C::LeituraFim, 10.0},
                       {C::Tanque, 2.0}})};
    t.pb20 = {linhaPB({{C::Tanque, 1.0}, {C::CodigoProduto, QStringLiteral("1")}, {C::Quantidade, 300.0}})};
    t.pb50 = {linhaPB({{C::CNPJ, QStringLiteral("33444555000166")},
                       {C::InscricaoEstadual, QStringLiteral("161234567")},
                       {C::DtEmissao, QDate(2009, 3, 10)},
                       {C::UF, QStringLiteral("PB")},
                       {C::Modelo, QStringLiteral("1")},
                       {C::Serie_SemAcento, QStringLiteral("1")},
                       {C::Numero_SemAcento, QStringLiteral("123")},
                       {C::CFOP, QStringLiteral("1652")},
                       {C::Observacao, QStringLiteral("NOTA COM SELO")},
                       {C::NumeroSeloFiscal, QStringLiteral("SEL123")}}),
              // Sem data de emissão: oito brancos no lugar.
              linhaPB({{C::CNPJ, QStringLiteral("33444555000166")}, {C::Numero_SemAcento, QStringLiteral("124")}})};
    return t;
}

TEST(PostosPBTest, MesSaiComoOBlocoDeReferencia)
{
    const auto bloco = MontarBlocoPostosPB(mesPB(), escritorioPB(), QDate(2009, 3, 31));
    ASSERT_TRUE(bloco.ok()) << bloco.error().text().toStdString();
    QByteArray conteudo;
    for (const QString &l : *bloco) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        conteudo += l.toLatin1() + "\r\n";
    }
    if (qEnvironmentVariableIsSet("VORN_GRAVAR_REFERENCIA_PB")) {
        QFile f(qEnvironmentVariable("VORN_GRAVAR_REFERENCIA_PB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QFile ref(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/postospb_bloco.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    EXPECT_EQ(conteudo, ref.readAll());
    QStringList codigos;
    for (const QString &l : *bloco)
        codigos << l.left(4);
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("8801"), QStringLiteral("8802"), QStringLiteral("8804"),
                                    QStringLiteral("8805"), QStringLiteral("8806"), QStringLiteral("8814"),
                                    QStringLiteral("8815"), QStringLiteral("8816"), QStringLiteral("8817"),
                                    QStringLiteral("8818"), QStringLiteral("8819"), QStringLiteral("8819"),
                                    QStringLiteral("8820"), QStringLiteral("8850"), QStringLiteral("8850")}));
}

// Cada tipo de campo nas suas posições.
TEST(PostosPBTest, ConversoesDosCampos)
{
    const auto bloco = MontarBlocoPostosPB(mesPB(), escritorioPB(), QDate(2009, 3, 31));
    ASSERT_TRUE(bloco.ok());
    const auto linha = [&](const char *codigo, int n = 0) {
        for (const QString &l : *bloco)
            if (l.startsWith(QLatin1String(codigo)) && n-- == 0)
                return l;
        return QString();
    };
    EXPECT_EQ(linha("8801").mid(0, 20), QStringLiteral("8801016123456200903N"));
    EXPECT_EQ(linha("8801").mid(20, 13), QStringLiteral("0000000000150"));
    // Estoques com duas casas implícitas: 15,5 e 15 na mesma escala.
    EXPECT_EQ(linha("8806").mid(20, 13), QStringLiteral("0000000001550"));
    EXPECT_EQ(linha("8806").mid(33, 13), QStringLiteral("0000000001500"));
    EXPECT_EQ(linha("8814").mid(31, 2), QStringLiteral("35"));
    EXPECT_EQ(linha("8814").mid(42, 3), QStringLiteral("012"));
    EXPECT_EQ(linha("8818").mid(101, 3), QStringLiteral("170"));
    EXPECT_EQ(linha("8819").mid(46, 20), QStringLiteral("00000000000000000250"));
    EXPECT_EQ(linha("8819", 1).mid(46, 20), QString(20, u'0'));
    EXPECT_EQ(linha("8820").mid(26, 7), QStringLiteral("0000300"));
    EXPECT_EQ(linha("8850").mid(44, 9), QStringLiteral("1  000123"));
    EXPECT_EQ(linha("8850", 1).mid(32, 8), QString(8, u' '));
    EXPECT_EQ(linha("8805").mid(4, 14), QStringLiteral("11222333000181"));
}

TEST(PostosPBTest, PeriodoSemLinhasDaSoOEscritorio)
{
    const auto bloco = MontarBlocoPostosPB(mesPB(), escritorioPB(), QDate(2009, 5, 31));
    ASSERT_TRUE(bloco.ok());
    ASSERT_EQ(bloco->size(), 1);
    EXPECT_TRUE(bloco->first().startsWith(QStringLiteral("8805")));
}

TEST(PostosPBTest, ValorMaiorQueOCampoFalhaDizendoALinha)
{
    TabelasPostosPB t;
    t.pb14 = {linhaPB({{C::BaseRecApur, 10000000.0}})};
    const auto bloco = MontarBlocoPostosPB(t, escritorioPB(), QDate(2009, 3, 31));
    ASSERT_FALSE(bloco.ok());
    EXPECT_TRUE(bloco.error().message.startsWith(QStringLiteral("Linha 8814 do bloco dos postos")))
        << bloco.error().message.toStdString();
}

TEST(PostosPBTest, RegistroNoventaContaAsLinhasDoBloco)
{
    DadosSintegra d;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.empresa.uf = QStringLiteral("PB");
    d.contador = escritorioPB();
    d.postos = mesPB();
    OpcoesSintegra o;
    o.inicio = QDate(2009, 3, 1);
    o.fim = QDate(2009, 3, 31);
    o.ufArquivo = QStringLiteral("PB");
    o.registros88 = true;
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QByteArray c = arquivo->conteudo();
    EXPECT_EQ(c.count("\r\n88"), 15);
    // Um par por linha 90: o das 15 linhas 88 e o 99, que conta também as duas linhas 90.
    const qsizetype noventa = c.indexOf("\r\n90");
    ASSERT_GE(noventa, 0);
    EXPECT_EQ(c.mid(noventa + 2 + 30, 10), QByteArray("8800000015"));
    const qsizetype segunda = c.indexOf("\r\n90", noventa + 2);
    ASSERT_GE(segunda, 0);
    EXPECT_EQ(c.mid(segunda + 2 + 30, 10), QByteArray("9900000019"));
}

} // namespace
} // namespace fiscal::declaracoes
