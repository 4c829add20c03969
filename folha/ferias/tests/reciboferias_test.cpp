// O aviso e recibo de férias impresso: os textos das páginas, o líquido nos dois
// lugares, a linha dupla só para a verba com observação, o "*" da verba 9991, as
// datas propostas e o nome das imagens só com os algarismos do PIS.
#include "folha/ferias/reciboferias.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

// As fontes do sistema guardam memória até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::ferias;
namespace rp = platform::report;

namespace {

const rp::TextItem *itemRecibo(const rp::Document &doc, const QString &texto)
{
    for (const rp::Page &p : doc.pages)
        for (const rp::PageItem &i : p.items)
            if (const auto *t = std::get_if<rp::TextItem>(&i); t && t->text == texto)
                return t;
    return nullptr;
}

ReciboFerias reciboExemplo()
{
    ReciboFerias r;
    r.nome = QStringLiteral("JOSE DA SILVA");
    r.carteira = QStringLiteral("12345");
    r.serie = QStringLiteral("001");
    r.ufCarteira = QStringLiteral("SP");
    r.registro = QStringLiteral("17");
    r.cargo = QStringLiteral("PADEIRO");
    r.admissao = QStringLiteral("01/01/2000");
    r.pade = QStringLiteral("15/03/2009");
    r.paa = QStringLiteral("14/03/2010");
    r.pgde = QStringLiteral("01/07/2010");
    r.pga = QStringLiteral("30/07/2010");
    r.faltas = QStringLiteral("0");
    r.salarioBase = QStringLiteral("3.000,00");
    r.maiorRemuneracao = QStringLiteral("3.000,00");
    r.itens = {{QStringLiteral("0001"), QStringLiteral("FERIAS"), QStringLiteral("30,00"), QStringLiteral("3.000,00"),
                QStringLiteral("P"), {}},
               {QStringLiteral("0011"), QStringLiteral("INSS"), QStringLiteral("*"), QStringLiteral("315,00"),
                QStringLiteral("D"), QStringLiteral("Inss descontado das Férias: Comp. 07/10")},
               {QStringLiteral("9999"), QStringLiteral("LIQUIDO"), QStringLiteral("0"), QStringLiteral("2.685,00"),
                QStringLiteral("P"), {}}};
    r.Valor1 = r.Valor2 = QStringLiteral("2.685,00");
    r.Local1 = QStringLiteral("SANTOS, 01/06/2010.");
    r.Local2 = QStringLiteral("SANTOS, 29/06/2010.");
    r.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    r.Endereco = QStringLiteral("RUA DAS FLORES, 100 - CENTRO - SANTOS/SP - Cep: 11000000");
    return r;
}

} // namespace

TEST(ReciboFerias, TextosDoAvisoEDoRecibo)
{
    const rp::Document doc = DocumentoRecibo(reciboExemplo());
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = rp::exportText(doc);
    for (const char *esperado :
         {"AVISO E RECIBO DE FÉRIAS", "AVISO PRÉVIO DE FÉRIAS", "NOTIFICAÇÃO", "JOSE DA SILVA", "C.T.P.S. nº", "12345",
          "Série nº", "PADEIRO", "01/01/2000", "15/03/2009", "14/03/2010", "01/07/2010", "30/07/2010",
          "BASE PARA CÁLCULO DA REMUNERAÇÃO DAS FÉRIAS", "Faltas não Just.:", "Base Cálc.:", "PROVENTOS e DESCONTOS",
          "FERIAS", "30,00", "3.000,00", "* Obs.: Inss descontado das Férias: Comp. 07/10", "CIENTE",
          "SANTOS, 01/06/2010.", "SANTOS, 29/06/2010.", "ASSINATURA DO EMPREGADOR", "ASSINATURA DO EMPREGADO",
          "RECIBO DE FÉRIAS", "PADARIA MODELO LTDA", "RUA DAS FLORES, 100 - CENTRO - SANTOS/SP - Cep: 11000000",
          "Recebí da firma acima a importância de R$", "a ser paga adiantadamente."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    // O líquido no aviso e no recibo (e na linha da verba 9999).
    EXPECT_EQ(texto.count(QStringLiteral("2.685,00")), 3);
    // Sem observação, a verba ocupa uma linha (21 px); com ela, duas (46 px).
    const rp::TextItem *ferias = itemRecibo(doc, QStringLiteral("0001"));
    const rp::TextItem *inss = itemRecibo(doc, QStringLiteral("0011"));
    const rp::TextItem *liquido = itemRecibo(doc, QStringLiteral("9999"));
    ASSERT_TRUE(ferias && inss && liquido);
    EXPECT_NEAR(inss->box.top() - ferias->box.top(), rp::px(21), 0.01);
    EXPECT_NEAR(liquido->box.top() - inss->box.top(), rp::px(46), 0.01);
    EXPECT_EQ(texto.count(QStringLiteral("* Obs.:")), 1);
}

TEST(ReciboFerias, SemLiquidoOsValoresFicamComOTextoDoLeiaute)
{
    ReciboFerias r = reciboExemplo();
    r.itens.pop_back();
    r.Valor1 = ReciboFerias{}.Valor1;
    r.Valor2 = ReciboFerias{}.Valor2;
    const QString texto = rp::exportText(DocumentoRecibo(r));
    EXPECT_FALSE(texto.contains(QStringLiteral("2.685,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor2")));
}

TEST(ReciboFerias, DatasPropostasENomeDasImagens)
{
    const DatasRecibo d = DatasPropostasRecibo(QDate(2010, 7, 1));
    EXPECT_EQ(d.aviso, QDate(2010, 6, 1));
    EXPECT_EQ(d.pagamento, QDate(2010, 6, 29));
    // Só os algarismos do PIS entram no nome; nada de barras que mudem de pasta.
    EXPECT_EQ(NomeImagensRecibo(QStringLiteral("0001"), QStringLiteral("123.45678.90-1")),
              QStringLiteral("0001-12345678901"));
    EXPECT_EQ(NomeImagensRecibo(QStringLiteral("0001"), QStringLiteral("../1/2\\3_4=5 ")), QStringLiteral("0001-12345"));
}
