// A carta de correção: as marcas aceitas, o cabeçalho da empresa (CEI sem CNPJ, sem
// complemento só o bairro) e o texto da página impressa, igual nas duas impressões.
#include "fiscal/notas/cartacorrecao.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::notas;

QString textoDaCarta(const platform::report::Document &d)
{
    QStringList linhas;
    for (const auto &p : d.pages)
        for (const QString &l : platform::report::pageTextLines(p))
            linhas << l.simplified();
    return linhas.join(u'\n');
}

EmpresaCarta empresaCarta()
{
    EmpresaCarta e;
    e.cgc = QStringLiteral("11.222.333/0001-81");
    e.cei = QStringLiteral("12.345.67890/12");
    e.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    e.endereco = QStringLiteral("RUA DAS FLORES");
    e.numero = QStringLiteral("100");
    e.complemento = QStringLiteral("SALA 2");
    e.bairro = QStringLiteral("CENTRO");
    e.municipio = QStringLiteral("JOAO PESSOA");
    e.uf = QStringLiteral("PB");
    e.cep = QStringLiteral("58000-000");
    return e;
}

TEST(CartaCorrecaoTest, Marcas)
{
    for (const char *ok : {"", "x", "X"})
        EXPECT_TRUE(MarcaCartaValida(QString::fromLatin1(ok))) << ok;
    for (const char *nao : {"V", "XX", " "})
        EXPECT_FALSE(MarcaCartaValida(QString::fromLatin1(nao))) << nao;
    EXPECT_EQ(MensagemMarcaInvalida(), QStringLiteral("Caractere inválido. Use o X para marcar a opção desejada."));
    EXPECT_EQ(EspecificacaoIrregularidade(1), QStringLiteral("Razão Social"));
    EXPECT_EQ(EspecificacaoIrregularidade(31), QStringLiteral("Rasuras"));
    EXPECT_EQ(EspecificacaoIrregularidade(32), QString());
}

TEST(CartaCorrecaoTest, CabecalhoComCeiEBairroSemComplemento)
{
    EmpresaCarta e = empresaCarta();
    CabecalhoCarta c = MontarCabecalhoCarta(e);
    EXPECT_EQ(c.cgc, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.endereco, QStringLiteral("RUA DAS FLORES, 100"));
    EXPECT_EQ(c.bairroComplemento, QStringLiteral("SALA 2 - CENTRO"));
    EXPECT_EQ(c.cidadeCep, QStringLiteral("JOAO PESSOA/PB   58000-000"));
    e.cgc.clear();
    e.complemento.clear();
    c = MontarCabecalhoCarta(e);
    EXPECT_EQ(c.cgc, QStringLiteral("12.345.67890/12"));
    EXPECT_EQ(c.bairroComplemento, QStringLiteral("CENTRO"));
    // O cadastro guarda o CNPJ só com os algarismos: a carta o imprime com a máscara.
    e.cgc = QStringLiteral("11222333000181");
    EXPECT_EQ(MontarCabecalhoCarta(e).cgc, QStringLiteral("11.222.333/0001-81"));
}

TEST(CartaCorrecaoTest, PaginaImpressaComOsCamposEOsTextosFixos)
{
    CartaCorrecao carta;
    carta.destinatario = QStringLiteral("DISTRIBUIDORA CLIENTE SA");
    carta.local = QStringLiteral("Joao Pessoa");
    carta.dia = QStringLiteral("10");
    carta.mes = QStringLiteral("março");
    carta.ano = QStringLiteral("2010");
    carta.marcaNossa = QStringLiteral("x");
    carta.numeroNossa = QStringLiteral("000123");
    carta.serieNossa = QStringLiteral("1");
    carta.dataNossa = QStringLiteral("05/03/2010");
    carta.marcas[7] = QStringLiteral("X");  // código 08
    carta.complementos[0] = QStringLiteral("Placa do veículo");
    carta.codigosRetificacao[0] = QStringLiteral("08");
    carta.retificacoes[0] = QStringLiteral("CFOP correto: 5.102");
    const auto d = ImprimirCartaCorrecao(carta, empresaCarta());
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_NEAR(d.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "uma folha carta retrato";
    EXPECT_NEAR(d.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    const QString t = textoDaCarta(d);
    for (const char *esperado :
         {"COMERCIO TESTE LTDA", "RUA DAS FLORES, 100", "11.222.333/0001-81", "SALA 2 - CENTRO",
          "JOAO PESSOA/PB 58000-000", "A DISTRIBUIDORA CLIENTE SA", "Joao Pessoa, 10 de março de 2010",
          "Prezado(s) Senhor(es)", "REF.: CONFERÊNCIA DE DOCUMENTO FISCAL E COMUNICAÇÃO DE INCORREÇÕES",
          "x N/ NOTA FISCAL Nº 000123 SÉRIE 1 DE 05/03/2010", "X 08 Código Fiscal da Operação",
          "32 Placa do veículo", "RETIFICAÇÕES A SEREM CONSIDERADAS", "08 CFOP correto: 5.102",
          "Sem outro motivo para o momento, subscrevemo-nos", "Atenciosamente", "(carimbo e assinatura)"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // Uma segunda impressão traz os mesmos textos.
    EXPECT_EQ(textoDaCarta(ImprimirCartaCorrecao(carta, empresaCarta())), t);
}

} // namespace
