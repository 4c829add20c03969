// A declaração de opção pelo FGTS: os dados da empresa e do empregado nos seus
// lugares, o endereço composto e a data da opção impressa duas vezes.
#include "folha/listas/opcaofgts.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

using namespace folha::listas;

namespace {

TEST(DeclaracaoOpcaoFgts, DadosDaEmpresaEDoEmpregado)
{
    DadosOpcaoFgts d;
    d.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    d.endereco = QStringLiteral("RUA DAS FLORES");
    d.numero = QStringLiteral("100");
    d.complemento = QStringLiteral("SALA 2");
    d.bairro = QStringLiteral("CENTRO");
    d.municipio = QStringLiteral("CAMPINAS");
    d.uf = QStringLiteral("SP");
    d.codigoAgenciaFgts = QStringLiteral("0123");
    d.agenciaFgts = QStringLiteral("AGENCIA CENTRO");
    d.enderecoBancoFgts = QStringLiteral("AV. BRASIL, 500");
    d.nome = QStringLiteral("MARIA SOUZA");
    d.ctps = QStringLiteral("1234567");
    d.serieCtps = QStringLiteral("00012");
    d.ufCtps = QStringLiteral("SP");
    d.dataOpcao = QDate(2024, 3, 4);
    const auto doc = DeclaracaoOpcaoFgts(d);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString t = platform::report::pageTextLines(doc.pages[0]).join(u'\n');
    for (const QString &esperado :
         {QStringLiteral("Declaração de Opção para Fundo de Garantia do Tempo de Serviço"), QStringLiteral("MARIA SOUZA"),
          QStringLiteral("1234567 00012 SP"), QStringLiteral("PADARIA MODELO LTDA"),
          QStringLiteral("RUA DAS FLORES, 100 SALA 2 - CENTRO - CAMPINAS"), QStringLiteral("CAMPINAS-SP,  04/03/2024"),
          QStringLiteral("0123 AGENCIA CENTRO"), QStringLiteral("AV. BRASIL, 500"),
          QStringLiteral("ANOTAÇÕES A SEREM FEITAS NA CARTEIRA PROFISSIONAL DO EMPREGADO."),
          QStringLiteral("(carimbo e assinatura)")})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString() << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("04/03/2024")), 2);
}

} // namespace
