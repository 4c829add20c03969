// O recibo de autônomo: duas vias iguais por serviço, a competência por extenso, a
// inscrição no INSS vazia quando o CPF não está no cadastro e a assinatura da
// empresa só quando pedida.
#include "folha/listas/reciboautonomo.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

using namespace folha::listas;

namespace {

using Moeda = platform::text::Currency;

QString textoPagina(const platform::report::Document &doc, int p)
{
    QStringList l;
    for (const QString &s : platform::report::pageTextLines(doc.pages[static_cast<std::size_t>(p)]))
        l << s.simplified();
    return l.join(u'\n');
}

TEST(RecibosAutonomos, DuasViasPorServico)
{
    ServicoAutonomo a;
    a.nome = QStringLiteral("JOSE PINTOR");
    a.cpf = QStringLiteral("123.456.789-09");
    a.inscricaoInss = QStringLiteral("1.234.567.890-1");
    a.competencia = QStringLiteral("03/24");
    a.dataPagamento = QDate(2024, 3, 28);
    a.servicos = Moeda::fromUnits(1000);
    a.inss = Moeda::fromUnits(110);
    a.irrf = Moeda::fromUnits(0);
    a.liquido = Moeda::fromUnits(890);
    ServicoAutonomo b = a;
    b.nome = QStringLiteral("ANTONIO ELETRICISTA");
    b.inscricaoInss.clear();
    EmpresaRecibo e{QStringLiteral("PADARIA MODELO LTDA"), QStringLiteral("12345678000190"), QStringLiteral("CAMPINAS"), false};

    const auto doc = RecibosAutonomos(e, {a, b});
    ASSERT_EQ(doc.pageCount(), 2);
    const QString t1 = textoPagina(doc, 0);
    EXPECT_EQ(t1.count(QStringLiteral("RECIBO DE PAGAMENTO DE")), 2) << t1.toStdString();
    EXPECT_EQ(t1.count(QStringLiteral("Recebí de PADARIA MODELO LTDA")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Valor Bruto R$ 1.000,00")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Líquido Recebido 890,00")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Março/2024")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Inscrição no INSS: 1.234.567.890-1")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("28/03/2024")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("PADARIA MODELO LTDA")), 2) << "sem a assinatura da empresa";
    const QString t2 = textoPagina(doc, 1);
    EXPECT_EQ(t2.count(QStringLiteral("Nome: ANTONIO ELETRICISTA")), 2) << t2.toStdString();
    EXPECT_FALSE(t2.contains(QStringLiteral("1.234.567.890-1")));

    e.assinaturaEmpresa = true;
    const QString comAssinatura = textoPagina(RecibosAutonomos(e, {a}), 0);
    EXPECT_EQ(comAssinatura.count(QStringLiteral("PADARIA MODELO LTDA")), 4) << comAssinatura.toStdString();
}

} // namespace
