// Os códigos de contabilização automática: as chamadas entre códigos e a cópia.
#include "fiscal/contabil/cca.h"
#include "fiscal/contabil/tests/diarioteste.h"

#include <QDir>

namespace fiscal::contabil {
namespace {

class CodigosContabilizacao : public testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->HCCA, &dm2->DCCA});
    }
    void codigo(platform::db::Table &h, platform::db::Table &d, const char *cca,
                std::initializer_list<const char *> variaveis)
    {
        ASSERT_TRUE(h.append().ok());
        gravar(h, "CCA", QString::fromLatin1(cca));
        ASSERT_TRUE(h.post().ok());
        for (const char *v : variaveis) {
            ASSERT_TRUE(d.append().ok());
            gravar(d, "CCA", QString::fromLatin1(cca));
            gravar(d, "Variavel", QString::fromLatin1(v));
            gravar(d, "DebCred", QStringLiteral("D"));
            gravar(d, "CodCta", QStringLiteral("111.001-6"));
            ASSERT_TRUE(d.post().ok()) << d.lastError().text().toStdString();
        }
    }
};

TEST_F(CodigosContabilizacao, ChamadaCircularEChamadaSemDestino)
{
    codigo(dm2->HCCA, dm2->DCCA, "0001", {"01", "0002"});
    codigo(dm2->HCCA, dm2->DCCA, "0002", {"0001"});
    EXPECT_EQ(ConferirSequenciaCCA(dm2->HCCA, dm2->DCCA).value(),
              QStringLiteral("      Sequência inválida.      0001\r0001 e 0002"));
    ASSERT_TRUE(dm2->HCCA.first().ok());
    ASSERT_TRUE(dm2->HCCA.deleteRecord().ok());
    ASSERT_TRUE(dm2->HCCA.first().ok());
    EXPECT_EQ(ConferirSequenciaCCA(dm2->HCCA, dm2->DCCA).value(),
              QStringLiteral("      Sequência inválida.      0002\r0001 (não encontrado)"));
}

TEST_F(CodigosContabilizacao, SequenciaBoaNaoDizNada)
{
    codigo(dm2->HCCA, dm2->DCCA, "0001", {"01", "0002"});
    codigo(dm2->HCCA, dm2->DCCA, "0002", {"13 - Icms"});
    EXPECT_EQ(ConferirSequenciaCCA(dm2->HCCA, dm2->DCCA).value(), QString());
}

TEST_F(CodigosContabilizacao, CopiaDoGeralMantemOsCodigosExistentes)
{
    // O conjunto de outra empresa (o geral tem a mesma estrutura).
    platform::db::Table h(&amb.sessao), d(&amb.sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(h, amb.pasta.path(), "HCCA.DB", QStringLiteral("0002"));
    tabelas::teste::AbrirTabelaDoCatalogo(d, amb.pasta.path(), "DCCA.DB", QStringLiteral("0002"));
    codigo(h, d, "0100", {"01", "13"});
    codigo(h, d, "0200", {"01"});
    codigo(dm2->HCCA, dm2->DCCA, "0100", {"32"});
    auto copiados = CopiarCCA(dm2->HCCA, dm2->DCCA, QDir(amb.pasta.path()).filePath(QStringLiteral("HCCA0002.DB")),
                              QDir(amb.pasta.path()).filePath(QStringLiteral("DCCA0002.DB")));
    ASSERT_TRUE(copiados.ok()) << copiados.error().text().toStdString();
    EXPECT_EQ(*copiados, 1);
    ASSERT_TRUE(dm2->HCCA.locate(QStringLiteral("CCA"), {QStringLiteral("0100")}).value());
    EXPECT_EQ(dm2->DCCA.recordCount(), 1);
    ASSERT_TRUE(dm2->HCCA.locate(QStringLiteral("CCA"), {QStringLiteral("0200")}).value());
    EXPECT_EQ(dm2->DCCA.recordCount(), 1);
}

// O "Cód. Integração" escolhido ou digitado: o que a linha guarda, ou a recusa.
TEST(IntegracaoDigitadaCCA, GuardaItemDaListaOuCodigoDeOutroCCA)
{
    struct Caso {
        const char *digitado, *guardado, *mensagem;  // guardado nulo: recusado com a mensagem
    };
    for (const Caso &c : {Caso{"13 - Icms", "13 - Icms", nullptr}, Caso{"13", "13 - Icms", nullptr},
                          Caso{" 01 ", "01 - Valor Contábil", nullptr}, Caso{"", "00", nullptr},
                          Caso{"0100", "0100", nullptr}, Caso{"0100 - Outro CCA", "0100", nullptr},
                          Caso{"99", nullptr, "Código de integração inválido"},
                          Caso{"13 - ICMS", nullptr, "Código de integração inválido"},
                          Caso{"???? - Outro CCA", nullptr, "Código de integração inválido"},
                          Caso{"01AB", nullptr, "CCA inválido."}, Caso{"01000", nullptr, "Código de integração inválido"}}) {
        SCOPED_TRACE(c.digitado);
        const auto r = IntegracaoDigitadaCCA(QString::fromUtf8(c.digitado));
        if (c.guardado) {
            ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
            EXPECT_EQ(r.value(), QString::fromUtf8(c.guardado));
        } else {
            ASSERT_FALSE(r.ok()) << r.value().toStdString();
            EXPECT_TRUE(r.error().message.startsWith(QString::fromUtf8(c.mensagem))) << r.error().message.toStdString();
        }
    }
}

} // namespace
} // namespace fiscal::contabil
