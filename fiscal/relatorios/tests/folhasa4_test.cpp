// Os relatórios fiscais avulsos de uma empresa pequena, cada um na sua folha (A4 ou
// carta) e legível: nada cortado (a coluna "Valor Contábil" inteira, com o maior
// valor e o total), os valores com a máscara de cada relatório (a listagem das notas
// e o resumo por UF e CFOP sem o ponto dos milhares, "0.00") e o CNPJ e a inscrição
// estadual com as suas máscaras.
#include "fiscal/relatorios/listagemnotas.h"
#include "fiscal/relatorios/listagensperiodo.h"
#include "fiscal/relatorios/termos.h"

#include "common/relatorios/tests/conferenciarelatorio.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fiscal::relatorios;

Currency reaisFolhas(double v) { return Currency::fromDouble(v); }

const QDateTime kAgoraFolhas(QDate(2010, 4, 2), QTime(9, 30));

EmpresaTermo empresaFolhas()
{
    EmpresaTermo e;
    e.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    e.municipio = QStringLiteral("Campinas");
    e.uf = QStringLiteral("SP");
    e.cnpj = QStringLiteral("11222333000181");
    e.inscricaoEstadual = QStringLiteral("110042490114");
    return e;
}

struct CasoRelatorio {
    const char *nome;
    std::function<platform::report::Document()> imprimir;
    std::vector<const char16_t *> esperados;
};

TEST(FolhasA4Test, CadaRelatorioNaSuaFolhaComValoresEDocumentosMascarados)
{
    const std::vector<NotaListada> notas{
        {QStringLiteral("02/03"), QStringLiteral("11222333000181"), QStringLiteral("FORNECEDOR DE PRODUTOS ALIMENTICIOS"),
         QStringLiteral("1102"), QStringLiteral("NF"), QStringLiteral("123456"), reaisFolhas(1234567.89)},
        {QStringLiteral("05/03"), QStringLiteral("12345678909"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("1102"),
         QStringLiteral("NF"), QStringLiteral("77"), reaisFolhas(15000)}};
    const std::vector<LinhaUFCFOP> cfops{{QStringLiteral("SP"), QStringLiteral("1102"), reaisFolhas(1234567.89),
                                          reaisFolhas(1000000), reaisFolhas(180000), reaisFolhas(15000), reaisFolhas(0)}};
    const std::vector<LinhaRetencao> retencoes{{QStringLiteral("01/03"), QStringLiteral("NFS"), QStringLiteral("A"),
                                                QStringLiteral("123456"), QStringLiteral("123460"), QStringLiteral("SP"),
                                                reaisFolhas(1234567.89), reaisFolhas(15000), reaisFolhas(10000), reaisFolhas(30000),
                                                reaisFolhas(6500), reaisFolhas(110000)}};
    PedidoTermo termo;
    termo.dataInicial = QDate(2010, 1, 1);
    termo.dataFinal = QDate(2010, 12, 31);
    const std::vector<CasoRelatorio> casos{
        {"termo de abertura", [&] { return ImprimirTermo(empresaFolhas(), termo); },
         {u"11.222.333/0001-81", u"110.042.490.114"}},
        {"listagem de entradas",
         [&] { return ImprimirListagemNotas(notas, false, QStringLiteral("Período de 01/03/2010 a 31/03/2010"), kAgoraFolhas); },
         {u"1234567,89", u"15000,00", u"1249567,89", u"11.222.333/0001-81", u"123.456.789-09", u"Valor Contábil"}},
        {"listagem de saídas",
         [&] { return ImprimirListagemNotas(notas, true, QStringLiteral("Período de 01/03/2010 a 31/03/2010"), kAgoraFolhas); },
         {u"1249567,89", u"Valor Contábil"}},
        {"resumo por UF e CFOP",
         [&] { return ImprimirResumoUFCFOP(cfops, QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Março"), kAgoraFolhas); },
         {u"1234567,89", u"1000000,00", u"180000,00"}},
        {"mapa de retenções",
         [&] { return ImprimirMapaRetencoes(retencoes, QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Março"), kAgoraFolhas); },
         {u"1.234.567,89", u"1234567,89", u"110000,00", u"Valor Contábil"}},
    };
    for (const CasoRelatorio &c : casos) {
        SCOPED_TRACE(c.nome);
        const platform::report::Document doc = c.imprimir();
        const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QString::fromUtf8(c.nome));
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        const QString texto = comum::testes::TextoDoRelatorio(doc);
        for (const char16_t *e : c.esperados)
            EXPECT_TRUE(texto.contains(QString::fromUtf16(e))) << QString::fromUtf16(e).toStdString() << "\n"
                                                               << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("11222333000181"))) << texto.toStdString();
    }
}

// As listagens com "Processado por:" e o escritório, como os relatórios contábeis;
// sem escritório cadastrado a linha não sai. A linha não empurra nada para fora da
// folha.
TEST(FolhasA4Test, ListagensComProcessadoPorSoComEscritorio)
{
    const std::vector<NotaListada> notas{{QStringLiteral("02/03"), QStringLiteral("11222333000181"),
                                          QStringLiteral("FORNECEDOR"), QStringLiteral("1102"), QStringLiteral("NF"),
                                          QStringLiteral("123456"), reaisFolhas(1500)}};
    const std::vector<LinhaUFCFOP> cfops{{QStringLiteral("SP"), QStringLiteral("1102"), reaisFolhas(1500),
                                          reaisFolhas(1500), reaisFolhas(270), reaisFolhas(0), reaisFolhas(0)}};
    const std::vector<LinhaRetencao> retencoes{{QStringLiteral("01/03"), QStringLiteral("NFS"), QStringLiteral("A"),
                                                QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("SP"),
                                                reaisFolhas(1000), reaisFolhas(10), reaisFolhas(30), reaisFolhas(6.5),
                                                reaisFolhas(110), reaisFolhas(1000)}};
    for (const QString &escritorio : {QString(), QStringLiteral("ESCRITORIO MODELO")}) {
        const std::pair<const char *, platform::report::Document> docs[] = {
            {"listagem de notas", ImprimirListagemNotas(notas, false, QStringLiteral("Março"), kAgoraFolhas, escritorio)},
            {"resumo por UF e CFOP", ImprimirResumoUFCFOP(cfops, QStringLiteral("COMERCIO TESTE LTDA"),
                                                          QStringLiteral("Março"), kAgoraFolhas, escritorio)},
            {"mapa de retenções", ImprimirMapaRetencoes(retencoes, QStringLiteral("COMERCIO TESTE LTDA"),
                                                        QStringLiteral("Março"), kAgoraFolhas, escritorio)},
        };
        for (const auto &[nome, doc] : docs) {
            SCOPED_TRACE(nome);
            const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QString::fromUtf8(nome));
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
            const QString texto = comum::testes::TextoDoRelatorio(doc);
            EXPECT_EQ(texto.contains(QStringLiteral("Processado por: ESCRITORIO MODELO")), !escritorio.isEmpty())
                << texto.toStdString();
            EXPECT_EQ(texto.contains(QStringLiteral("Processado por")), !escritorio.isEmpty()) << texto.toStdString();
        }
    }
}

} // namespace
