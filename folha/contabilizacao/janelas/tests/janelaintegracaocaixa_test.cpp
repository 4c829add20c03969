#include "folha/contabilizacao/janelas/janelaintegracaocaixa.h"

#include "platform/report/page.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace folha::contabilizacao::janelas {
namespace {

// O resumo impresso da integração com o livro caixa: o título e o rótulo de cada tipo
// falam da folha do programa.
TEST(ResumoIntegracaoCaixaTest, TituloERotulosDaFolha)
{
    LinhasCaixa linhas;
    linhas[Autonomos].conta = QStringLiteral("0012");
    const auto doc = ResumoIntegracaoCaixa(linhas);
    ASSERT_EQ(doc.pages.size(), 1u);
    QStringList textos;
    for (const auto &item : doc.pages.front().items)
        if (const auto *t = std::get_if<platform::report::TextItem>(&item))
            textos << t->text;
    EXPECT_EQ(textos.value(0), QStringLiteral("RESUMO DA INTEGRAÇÃO DA FOLHA COM O LIVRO CAIXA"));
    const qsizetype autonomos = textos.indexOf(QStringLiteral("Folha de Autônomos"));
    ASSERT_GE(autonomos, 0) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.value(autonomos + 1), QStringLiteral("0012"));
    for (const char16_t *rotulo : {u"Folha de Salários", u"Folha de Adiantamentos", u"Folha de Pro-Labore"})
        EXPECT_TRUE(textos.contains(QString::fromUtf16(rotulo))) << QString::fromUtf16(rotulo).toStdString();
    for (const QString &t : textos)
        EXPECT_FALSE(t.contains(QStringLiteral("Vezav"), Qt::CaseInsensitive)) << t.toStdString();
}

} // namespace
} // namespace folha::contabilizacao::janelas
