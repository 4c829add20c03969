// A DES: as notas de um período lidas pela camada de dados e o arquivo comparado
// byte a byte com o de referência (dados/des_periodo.txt), as mensagens dos dados
// que faltam, o cabeçalho sozinho, a situação do documento e a recusa da nota
// negativa.
#include "fiscal/des/des.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/tests/tabelasteste.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fiscal::des {
namespace {

namespace C = fiscal::campos;
using platform::db::Table;

class DesTest : public declaracoes::testes::TabelasTeste {
protected:
    void SetUp() override
    {
        criar("FORNECED.DB", QStringLiteral("FORNECED.DB"));
        criar("SERV.DB", QStringLiteral("SERV0001.DB"));
        incluir(QStringLiteral("FORNECED.DB"), {{C::CGC, QStringLiteral("98.765.432/0001-10")},
                                                {C::Razao_Social, QStringLiteral("Serviços Gerais Ltda")},
                                                {C::InscMunp, QStringLiteral("9876-5")},
                                                {C::TipoRua, QStringLiteral("RUA")},
                                                {C::Edrc, QStringLiteral("das Palmeiras")},
                                                {C::Numr, QStringLiteral("45")},
                                                {C::Brro, QStringLiteral("Centro")},
                                                {C::Munp, QStringLiteral("Niterói")},
                                                {C::Estado, QStringLiteral("RJ")},
                                                {C::Cep, QStringLiteral("24020000")}});
    }

    platform::Result<ArquivoDes> exportar(const QString &inscricaoMunicipal = QStringLiteral("12.345-6"))
    {
        OrigemDes o{&sessao, pasta.path(), pasta.path(), EmpresaDes{QStringLiteral("0001"), inscricaoMunicipal}};
        return ExportarDes(o, PeriodoDes{QDate(2010, 1, 1), QDate(2010, 1, 31)});
    }

};

TEST_F(DesTest, PeriodoComDuasNotasSaiComoAReferencia)
{
    const QString serv = QStringLiteral("SERV0001.DB");
    // Fora do período: não entra.
    incluir(serv, {{C::Data, QDate(2010, 2, 15)}, {C::Nota, QStringLiteral("300")}, {C::Valor_Contabil, 10.0}});
    // Nota de tomador não cadastrado, com CPF, cancelada e extraviada, sem os dados pedidos.
    incluir(serv, {{C::Data, QDate(2010, 1, 10)},
                   {C::Serie, QStringLiteral("B")},
                   {C::Nota, QStringLiteral("1234567890")},
                   {C::NotaA, QStringLiteral("105")},
                   {C::Aliquota_do_ISS, QStringLiteral("2,5")},
                   {C::CGCCPF, QStringLiteral("123.456.789-09")},
                   {C::SubSerieNF, QStringLiteral("1")},
                   {C::NFCanc, QStringLiteral("S")},
                   {C::Observacoes, QStringLiteral("nota extraviada")}});
    incluir(serv, {{C::Data, QDate(2010, 1, 5)},
                   {C::Serie, QStringLiteral("A")},
                   {C::Nota, QStringLiteral("101")},
                   {C::NatzOprc, QStringLiteral("1")},
                   {C::Valor_Contabil, 1234.56},
                   {C::TipoRecolhimentoIss, QStringLiteral("1")},
                   {C::Aliquota_do_ISS, QStringLiteral("5")},
                   {C::CGCCPF, QStringLiteral("98.765.432/0001-10")},
                   {C::CNAEAtiv, QStringLiteral("6201-5/00")},
                   {C::MunpPrestServ, QStringLiteral("Rio de Janeiro")},
                   {C::UFPrestServ, QStringLiteral("RJ")},
                   {C::NFCanc, QStringLiteral("N")}});

    const auto arquivo = exportar();
    ASSERT_TRUE(arquivo) << arquivo.error().text().toStdString();
    QFile ref(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/des_periodo.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo->conteudo, ref.readAll());
    EXPECT_EQ(arquivo->notas, 2);
    EXPECT_EQ(arquivo->mensagens,
              QStringList({QStringLiteral("NF: 1234567890 - Natureza da Operação não informado."),
                           QStringLiteral("NF: 1234567890 - Tipo de Recolhimento Iss não informado."),
                           QStringLiteral("NF: 1234567890 - Fornecedor não Cadastrado: CNPJ/CPF:123.456.789-09"),
                           QStringLiteral("NF: 1234567890 - Código CNAE do Tomador não informado."),
                           QStringLiteral("NF: 1234567890 - Município Prestação de Serviço não informado.")}));
}

TEST_F(DesTest, SemNotasNemInscricaoSaiSoOCabecalhoComZeros)
{
    const auto arquivo = exportar(QString());
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(arquivo->conteudo, QByteArray("H00000000000100\r\n"));
    EXPECT_EQ(arquivo->mensagens, QStringList{QStringLiteral("Inscrição municipal do contribuinte não informada.")});
}

TEST_F(DesTest, NotaNegativaRecusaOArquivo)
{
    incluir(QStringLiteral("SERV0001.DB"),
            {{C::Data, QDate(2010, 1, 5)}, {C::Nota, QStringLiteral("9")}, {C::Valor_Contabil, -1.23}});
    const auto arquivo = exportar();
    ASSERT_FALSE(arquivo);
    EXPECT_TRUE(arquivo.error().text().startsWith(u"NF: 9 - Valor Contábil negativo"));
}

TEST(SituacaoDesTest, CanceladaExtraviadaVencida)
{
    struct Caso { const char16_t *canc, *obs; char esperado; };
    for (const Caso &c : {Caso{u"N", u"", 'N'}, Caso{u"S", u"", 'C'}, Caso{u"S", u"Extraviada", 'E'},
                          Caso{u"N", u"prazo vencido", 'V'}, Caso{u"S", u"extraviada e vencida", 'V'}}) {
        ServicoDes s;
        s.data = QDate(2010, 1, 5);
        s.nota = QStringLiteral("1");
        s.nfCanc = QString::fromUtf16(c.canc);
        s.observacoes = QString::fromUtf16(c.obs);
        const auto a = MontarDes(EmpresaDes{QStringLiteral("0001"), QStringLiteral("1")}, {s}, {});
        ASSERT_TRUE(a);
        const QByteArray linha = a->conteudo.split('\n').at(1);
        ASSERT_EQ(linha.size(), 668);
        EXPECT_EQ(linha.at(636), c.esperado) << QString::fromUtf16(c.obs).toStdString();
    }
}

TEST(ConvDesTest, ValorComDuasCasasEVirgula)
{
    using declaracoes::TipoConv;
    EXPECT_EQ(ConvDES({}, TipoConv::V, 10, Currency::fromDouble(1234.56)), QStringLiteral("0001234,56"));
    EXPECT_EQ(ConvDES({}, TipoConv::V, 15, Currency()), QString(15, u'0'));
    EXPECT_EQ(ConvDES({}, TipoConv::V, 5, Currency::fromDouble(5)), QStringLiteral("05,00"));
    EXPECT_EQ(ConvDES(u"ABC", TipoConv::N, 5), QStringLiteral("00ABC"));
}

TEST(PeriodoDesTest, DatasInvalidasTemAsMensagensDaJanela)
{
    EXPECT_EQ(ConferirPeriodoDes(QStringLiteral("32/01/2010"), QStringLiteral("31/01/2010")).error().text(),
              QStringLiteral("Data Inicial inválida!"));
    EXPECT_EQ(ConferirPeriodoDes(QStringLiteral("01/01/2010"), QStringLiteral("  /  /    ")).error().text(),
              QStringLiteral("Data Final inválida!"));
    const auto p = ConferirPeriodoDes(QStringLiteral("01/01/2009"), QStringLiteral("31/12/2011"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->inicio, QDate(2009, 1, 1));
}

} // namespace
} // namespace fiscal::des
