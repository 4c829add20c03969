// As relações de empresas para controle: a linha de endereço em cada combinação
// de complemento e bairro, o relatório vazio sem páginas e o que as duas
// relações imprimem por empresa.
#include "common/relatorios/relacaocontrole.h"

#include "common/regras/tests/impressaoqt.h"
#include "common/relatorios/tests/conferenciarelatorio.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace comum;
using platform::report::Document;
using platform::report::MemoryDataSource;

struct CasoEndereco {
    const char *nome;
    const char16_t *complemento;
    const char16_t *bairro;
    const char16_t *cep;
    const char16_t *linha;
};

void PrintTo(const CasoEndereco &caso, std::ostream *saida) { *saida << caso.nome; }

class LinhaEnderecoTest : public testing::TestWithParam<CasoEndereco> {};

TEST_P(LinhaEnderecoTest, MontaComoOCadastroMostra)
{
    const CasoEndereco &c = GetParam();
    const EnderecoEmpresa e{QStringLiteral("Rua das Flores"), QStringLiteral("120"), QString::fromUtf16(c.complemento),
                            QString::fromUtf16(c.bairro), QStringLiteral("Campinas"), QStringLiteral("SP"),
                            QString::fromUtf16(c.cep)};
    EXPECT_EQ(LinhaEnderecoEmpresa(e), QString::fromUtf16(c.linha));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaEnderecoTest,
    testing::Values(
        CasoEndereco{"Completo", u"Sala 3", u"Centro", u"13010100",
                     u"Rua das Flores, 120 - Sala 3 - Centro - Campinas/SP - Cep: 13.010-100"},
        CasoEndereco{"SemComplementoNemBairro", u"", u"", u"13010100",
                     u"Rua das Flores, 120 - Campinas/SP - Cep: 13.010-100"},
        CasoEndereco{"SoBairro", u"", u"Centro", u"13010100", u"Rua das Flores, 120 - Centro - Campinas/SP - Cep: 13.010-100"},
        CasoEndereco{"SoComplemento", u"Sala 3", u"", u"13010100",
                     u"Rua das Flores, 120 - Sala 3 - Campinas/SP - Cep: 13.010-100"},
        CasoEndereco{"SemCep", u"", u"", u"", u"Rua das Flores, 120 - Campinas/SP - Cep: "}),
    [](const testing::TestParamInfo<CasoEndereco> &info) { return std::string(info.param.nome); });

MemoryDataSource empresas(int quantas)
{
    MemoryDataSource fonte({QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Endereço"),
                            QStringLiteral("Número"), QStringLiteral("Complemento"), QStringLiteral("Bairro"),
                            QStringLiteral("Município"), QStringLiteral("UF"), QStringLiteral("Cep"),
                            QStringLiteral("CGC/MF"), QStringLiteral("Inscrição Estadual"), QStringLiteral("Telefone")});
    for (int i = 1; i <= quantas; ++i)
        fonte.append({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Empresa %1 Ltda").arg(i),
                      QStringLiteral("Rua %1").arg(i), QStringLiteral("10"), QVariant(), QVariant(),
                      QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("13010100"),
                      QStringLiteral("12345678000195"), QStringLiteral("244123456789"), QStringLiteral("(19) 3232-0000")});
    return fonte;
}

int linhasVerticais(const platform::report::Page &pagina)
{
    int n = 0;
    for (const auto &item : pagina.items)
        if (const auto *linha = std::get_if<platform::report::LineItem>(&item))
            n += linha->line.x1() == linha->line.x2() && linha->line.y1() != linha->line.y2();
    return n;
}

TEST(RelacaoControleTest, SemEmpresasNadaEImpresso)
{
    auto fonte = empresas(0);
    EXPECT_EQ(RelacaoEmpresasControle(fonte)->run().pageCount(), 0);
    EXPECT_EQ(RelacaoEmpresasComCNPJ(fonte)->run().pageCount(), 0);
}

TEST(RelacaoControleTest, CadaEmpresaComCodigoRazaoECincoQuadros)
{
    auto fonte = empresas(3);
    const Document d = RelacaoEmpresasControle(fonte)->run();
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList falhas = testes::FalhasDoRelatorio(d, QStringLiteral("controle"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();  // nada cortado
    EXPECT_NEAR(d.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "folha carta retrato";
    EXPECT_NEAR(d.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    const QString texto = platform::report::exportText(d);
    for (const char *esperado : {"Relação de Empresas p/ Controle do Processamento", "Mês: ____", "Finalidade: ____",
                                 "Código", "Razão Social", "Atos", "0001", "Empresa 3 Ltda"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_LT(texto.indexOf(QStringLiteral("Empresa 1 Ltda")), texto.indexOf(QStringLiteral("Empresa 2 Ltda")));
    EXPECT_EQ(linhasVerticais(d.pages[0]), 3 * 10);
}

TEST(RelacaoControleTest, ComCnpjTrazEnderecoCnpjInscricaoETelefone)
{
    auto fonte = empresas(2);
    const Document d = RelacaoEmpresasComCNPJ(fonte)->run();
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList falhas = testes::FalhasDoRelatorio(d, QStringLiteral("controlecnpj"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();  // nada cortado
    EXPECT_NEAR(d.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "folha carta retrato";
    EXPECT_NEAR(d.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    const QString texto = platform::report::exportText(d);
    for (const char *esperado : {"Cód.", "Razão Social/Endereço", "CNPJ/CEI/IE", "Telefone", "Empresa 2 Ltda",
                                 "Rua 2, 10 - Campinas/SP - Cep: 13.010-100", "12.345.678/0001-95", "244.123.456.789",
                                 "(19) 3232-0000"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

// "Processado por:" e o escritório no alto das duas relações, só quando há escritório.
TEST(RelacaoControleTest, ProcessadoPorSoComEscritorio)
{
    for (const QString &escritorio : {QString(), QStringLiteral("ESCRITORIO MODELO")}) {
        auto fonte = empresas(1);
        for (const bool comCnpj : {false, true}) {
            const auto relatorio =
                comCnpj ? RelacaoEmpresasComCNPJ(fonte, escritorio) : RelacaoEmpresasControle(fonte, escritorio);
            const QString texto = testes::TextoDoRelatorio(relatorio->run());
            EXPECT_EQ(texto.contains(QStringLiteral("Processado por: ESCRITORIO MODELO")), !escritorio.isEmpty())
                << texto.toStdString();
            EXPECT_EQ(texto.contains(QStringLiteral("Processado por")), !escritorio.isEmpty()) << texto.toStdString();
        }
    }
}

} // namespace
