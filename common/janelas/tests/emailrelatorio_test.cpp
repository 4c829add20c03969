// O email do relatório: os destinatários digitados (nenhum ou um inválido não
// envia) e a mensagem montada com remetente, assunto, prioridade e anexos.
#include "common/janelas/emailrelatorio.h"

#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

namespace {

using namespace comum;

struct CasoDestinatarios {
    const char *nome;
    const char16_t *digitados;
    int quantos;  // -1: recusado
    const char16_t *erro;  // nullptr: qualquer mensagem
};

void PrintTo(const CasoDestinatarios &caso, std::ostream *saida) { *saida << caso.nome; }

class DestinatariosTest : public testing::TestWithParam<CasoDestinatarios> {};

TEST_P(DestinatariosTest, DigitadosNaJanela)
{
    const CasoDestinatarios &c = GetParam();
    const auto lista = DestinatariosDoRelatorio(QString::fromUtf16(c.digitados));
    if (c.quantos < 0) {
        ASSERT_FALSE(lista.ok());
        if (c.erro)
            EXPECT_EQ(lista.error().message, QString::fromUtf16(c.erro));
        else
            EXPECT_FALSE(lista.error().message.isEmpty());
        return;
    }
    ASSERT_TRUE(lista.ok()) << lista.error().text().toStdString();
    EXPECT_EQ(lista->size(), c.quantos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DestinatariosTest,
    testing::Values(CasoDestinatarios{"Um", u"cliente@empresa.com.br", 1, nullptr},
                    CasoDestinatarios{"DoisComPontoEVirgula", u"a@b.com.br; c@d.com.br", 2, nullptr},
                    CasoDestinatarios{"DoisComVirgulaEBrancos", u" a@b.com.br ,c@d.com.br, ", 2, nullptr},
                    CasoDestinatarios{"Vazio", u"", -1, u"Informe o email do destinatário."},
                    CasoDestinatarios{"SoSeparadores", u" ; , ", -1, u"Informe o email do destinatário."},
                    CasoDestinatarios{"Invalido", u"a@b.com.br; nao e email", -1, nullptr}),
    [](const testing::TestParamInfo<CasoDestinatarios> &info) { return std::string(info.param.nome); });

TEST(MensagemRelatorioTest, RemetenteAssuntoPrioridadeEAnexos)
{
    ContaEmail conta;
    conta.remetente = QStringLiteral(" escritorio@contabil.com.br ");
    const auto destinatarios = DestinatariosDoRelatorio(QStringLiteral("a@b.com.br"));
    ASSERT_TRUE(destinatarios.ok());
    const auto m = MensagemDoRelatorio(QStringLiteral("Balancete"), *destinatarios, conta,
                                       {QStringLiteral("/tmp/x/Pagina1.jpg"), QStringLiteral("/tmp/x/Pagina2.jpg")});
    EXPECT_EQ(m.from.email, QStringLiteral("escritorio@contabil.com.br"));
    EXPECT_EQ(m.to, *destinatarios);
    EXPECT_EQ(m.subject, QStringLiteral("Balancete"));
    EXPECT_TRUE(m.body.isEmpty());
    EXPECT_TRUE(m.highestPriority);
    ASSERT_EQ(m.attachments.size(), 2);
    EXPECT_EQ(m.attachments[1].fileName, QStringLiteral("Pagina2.jpg"));
    EXPECT_EQ(m.attachments[1].mimeType, QStringLiteral("image/jpeg"));
}

} // namespace
