// Regras das tabelas dos postos de combustível: padrões da linha e período no exercício.
#include "fiscal/regras/tests/regras_fixture.h"

#include "platform/errors/abort.h"

namespace fiscal::testes {
namespace {

using RegrasPosto = ModuloTeste;

TEST_F(RegrasPosto, LinhaNovaTrazTipoDetalheEDadosDaEmpresa)
{
    abrir({&dm2->PB8804, &dm2->PB8850, &dm2->PB8819});
    ASSERT_TRUE(dm2->PB8804.insert().ok());
    EXPECT_EQ(texto(dm2->PB8804, "Tipo"), QStringLiteral("88"));
    EXPECT_EQ(texto(dm2->PB8804, "Detalhe"), QStringLiteral("04"));
    EXPECT_EQ(texto(dm2->PB8804, "InscricaoEstadual"), QStringLiteral("161234567"));
    EXPECT_EQ(texto(dm2->PB8804, "TipoDecl"), QStringLiteral("N"));
    EXPECT_EQ(texto(dm2->PB8804, "VersaoPrograma"), QStringLiteral("2.81"));
    EXPECT_EQ(texto(dm2->PB8804, "RegimePagamento"), QStringLiteral("1"));
    EXPECT_EQ(texto(dm2->PB8804, "EmailCtrb"), QStringLiteral("posto@teste.com.br"));
    EXPECT_EQ(dm2->PB8804.field(QStringLiteral("DtInic")).asDate(), QDate(1998, 5, 4));
    EXPECT_FALSE(dm2->PB8804.field(QStringLiteral("DifAliqAR")).isNull());
    ASSERT_TRUE(dm2->PB8850.insert().ok());
    EXPECT_EQ(texto(dm2->PB8850, "CNPJ"), QStringLiteral("12345678000190"));
    ASSERT_TRUE(dm2->PB8819.insert().ok());
    EXPECT_EQ(texto(dm2->PB8819, "Detalhe"), QStringLiteral("19"));
}

struct CasoPeriodo {
    const char *nome;
    const char *periodo;
    const char *mensagem;  // vazio: aceito
};

class PeriodoDoPosto : public ModuloTeste, public testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoDoPosto, MesEAnoDoExercicio)
{
    amb.postosAberta = true;
    abrir({&dm2->PB8801, &dm2->PB8819});
    for (platform::db::Table *t : {&dm2->PB8801, &dm2->PB8819}) {
        ASSERT_TRUE(t->insert().ok());
        gravar(*t, "Periodo", QString::fromLatin1(GetParam().periodo));
        const platform::Status s = t->post();
        const QString mensagem = QString::fromUtf8(GetParam().mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(s.ok());
        } else {
            EXPECT_TRUE(platform::ui::isSilentAbort(s));
            EXPECT_EQ(dialogos.textos().value(0), mensagem);
            EXPECT_TRUE(t->isEditing());
        }
        dialogos.esquecer();
    }
    if (QString::fromUtf8(GetParam().mensagem).isEmpty())
        EXPECT_EQ(texto(dm2->PB8819, "CodigoProduto"), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PeriodoDoPosto,
    testing::Values(CasoPeriodo{"aceito", "01/2010", ""},
                    CasoPeriodo{"mes_13", "13/2010", "Período informado incorretamente."},
                    CasoPeriodo{"sem_zero", "1/2010", "Período informado incorretamente."},
                    CasoPeriodo{"outro_exercicio", "01/2009", "Período informado incorretamente. Exercício inválido."}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RegrasPosto, PeriodoDoisTemMensagemPropriaEFocoNoProduto)
{
    amb.postosAberta = true;
    abrir({&dm2->PB8820});
    ASSERT_TRUE(dm2->PB8820.insert().ok());
    gravar(dm2->PB8820, "Periodo", QStringLiteral("13/2010"));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->PB8820.post()));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Período 2 informado incorretamente.")});
    EXPECT_EQ(amb.focosProduto, 1);
}

TEST_F(RegrasPosto, CancelarOProdutoEncerraSemMensagem)
{
    abrir({&dm2->PB8819});
    ASSERT_TRUE(dm2->PB8819.insert().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->PB8819.cancel()));
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

} // namespace
} // namespace fiscal::testes
