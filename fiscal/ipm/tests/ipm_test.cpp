// O arquivo do IPM: o livro de saídas de um exercício lido pela camada de dados e o
// arquivo comparado byte a byte com o de referência (dados/ipm_exercicio.txt), a
// recusa da empresa que não é contribuinte do ICMS e a da nota negativa.
#include "fiscal/ipm/ipm.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/tests/tabelasteste.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fiscal::ipm {
namespace {

namespace C = fiscal::campos;
using platform::db::Table;

QByteArray lerReferencia(const char *nome)
{
    QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

class IpmTest : public declaracoes::testes::TabelasTeste {
protected:
    void SetUp() override
    {
        criar("EMPRESA2.DB", QStringLiteral("EMPRESA2.DB"));
        criar("SAID.DB", *common::tabelas::NomeArquivoEmpresa(QStringLiteral("Said"), QStringLiteral("0001")));
        incluir(QStringLiteral("EMPRESA2.DB"),
                {{C::Codigo, QStringLiteral("0001")},
                 {C::Inscricao_Estadual, QStringLiteral("78.123.456")},
                 {C::CGC_MF, QStringLiteral("12345678000195")},
                 {C::Razao_Social, QStringLiteral("Padaria & Confeitaria São João Ltda.")},
                 {C::Endereco, QStringLiteral("Rua das Flores")},
                 {C::Numero, QStringLiteral("123")},
                 {C::Complemento, QStringLiteral("Sala 2")},
                 {C::Cep, QStringLiteral("20040020")},
                 {C::Telefone, QStringLiteral("(21) 3456-7890")},
                 {C::Correio_Eletronico, QStringLiteral("contato@padaria.com.br")},
                 {C::Contribuinte_do_ICMS, true}});
    }

    void saida(const QDate &data, const char *nota, const char *uf, const char *ie, const char *cgc, const QString &razao,
               double valor)
    {
        incluir(QStringLiteral("SAID0001.DB"), {{C::Data, data},
                                                {C::Nota, QString::fromLatin1(nota)},
                                                {C::UF, QString::fromLatin1(uf)},
                                                {C::Inscricao_Estadual, QString::fromLatin1(ie)},
                                                {C::CGCCPF, QString::fromLatin1(cgc)},
                                                {C::Razao_Social, razao},
                                                {C::Valor_Contabil, valor}});
    }

    EmpresaIpm empresa()
    {
        Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("EMPRESA2.DB"));
        EXPECT_TRUE(t.open().ok());
        return LerEmpresaIpm(t);
    }

    platform::Result<ArquivoIpm> exportar() { return ExportarIpm(&sessao, pasta.path(), QStringLiteral("2010"), empresa()); }

};

TEST_F(IpmTest, ExercicioComSaidasParaOrioDeJaneiroSaiComoAReferencia)
{
    // Fora de ordem no livro: o arquivo segue a data. "rj" em minúsculas e SP ficam de fora.
    saida(QDate(2010, 3, 20), "1234567890", "RJ", "", "123.456.789-09", QStringLiteral("José D'Ávila"), 0);
    saida(QDate(2010, 1, 5), "123", "RJ", "12.345.67-8", "98.765.432/0001-10", QStringLiteral("Mercado Ltda."),
          1234.56);
    saida(QDate(2010, 1, 10), "124", "SP", "", "", QStringLiteral("Paulista"), 50);
    saida(QDate(2010, 2, 15), "125", "rj", "", "", QStringLiteral("Minúsculas"), 70);

    const auto arquivo = exportar();
    ASSERT_TRUE(arquivo) << arquivo.error().text().toStdString();
    EXPECT_EQ(arquivo->conteudo, lerReferencia("ipm_exercicio.txt"));
    EXPECT_EQ(arquivo->notas, 2);
    EXPECT_EQ(MensagemFimIpm(*arquivo), QStringLiteral("Exportação realizada com sucesso.Valor total das NFs: 1234,56"));
}

TEST_F(IpmTest, SemSaidasParaORioSaemOsDoisRegistrosETotalZero)
{
    saida(QDate(2010, 1, 10), "124", "SP", "", "", QStringLiteral("Paulista"), 50);
    const auto arquivo = exportar();
    ASSERT_TRUE(arquivo);
    const QList<QByteArray> linhas = arquivo->conteudo.split('\n');
    ASSERT_EQ(linhas.size(), 3);  // dois registros e o vazio depois do último CR LF
    EXPECT_EQ(linhas[0], "122010\r");
    EXPECT_EQ(linhas[1].size(), 214);
    EXPECT_TRUE(linhas[2].isEmpty());
    EXPECT_EQ(MensagemFimIpm(*arquivo), QStringLiteral("Exportação realizada com sucesso.Valor total das NFs: 0,00"));
}

TEST_F(IpmTest, NotaNegativaRecusaOArquivoNomeandoANota)
{
    saida(QDate(2010, 1, 5), "77", "RJ", "", "", QStringLiteral("Devolução"), -1.23);
    const auto arquivo = exportar();
    ASSERT_FALSE(arquivo);
    EXPECT_TRUE(arquivo.error().text().startsWith(u"NF: 77 - Valor Contábil negativo")) << arquivo.error().text().toStdString();
}

TEST_F(IpmTest, EmpresaQueNaoEContribuinteDoIcmsERecusada)
{
    EmpresaIpm e = empresa();
    EXPECT_TRUE(ConferirEmpresaIpm(e));
    e.contribuinteIcms = false;
    const auto s = ConferirEmpresaIpm(e);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().text(), QStringLiteral("    Esta firma não é contribuinte do ICMS.\r      Verifique o cadastro de "
                                               "empresa.        "));
}

TEST(ConvIPMTest, CortaNaLarguraEmVezDeEmpurrarOsCamposSeguintes)
{
    struct Caso { const char16_t *texto; declaracoes::TipoConv tipo; int largura; double valor; const char16_t *esperado; };
    using declaracoes::TipoConv;
    for (const Caso &c : {Caso{u"ABC", TipoConv::A, 5, 0, u"ABC  "}, Caso{u"42", TipoConv::N, 9, 0, u"000000042"},
                          Caso{u"1234567890", TipoConv::N, 9, 0, u"123456789"},
                          Caso{u"", TipoConv::V, 12, 0, u"000000000000"},
                          Caso{u"", TipoConv::V, 12, 1234.56, u"000000123456"},
                          Caso{u"nome@exemplo.com.br", TipoConv::A, 8, 0, u"nome@exe"}})
        EXPECT_EQ(ConvIPM(QStringView(c.texto), c.tipo, c.largura, Currency::fromDouble(c.valor)),
                  QString::fromUtf16(c.esperado))
            << QString::fromUtf16(c.texto).toStdString();
}

} // namespace
} // namespace fiscal::ipm
