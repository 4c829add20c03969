// Regras das tabelas dos postos de combustível: padrões da linha e período no exercício.
#include "fiscal/regras/tests/regras_fixture.h"

#include "platform/errors/abort.h"

namespace fiscal::testes {
namespace {

using RegrasPosto = ModuloTeste;

TEST_F(RegrasPosto, LinhaNovaTrazTipoDetalheEDadosDaEmpresa)
{
    abrir({&dm2->PB8804, &dm2->PB8850, &dm2->PB8819, &dm2->PB8818});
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
    // As linhas com o tipo da declaração começam com "N", também a do detalhe 18.
    ASSERT_TRUE(dm2->PB8818.insert().ok());
    EXPECT_EQ(texto(dm2->PB8818, "TipoDecl"), QStringLiteral("N"));
    EXPECT_EQ(texto(dm2->PB8818, "InscricaoEstadual"), QStringLiteral("161234567"));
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
    EXPECT_EQ(amb.camposFocados, QStringList{QStringLiteral("CodigoProduto")});
}

// O tipo de declaração e o regime de pagamento que a janela recusa ao sair do campo
// também são recusados ao gravar, com o foco de volta ao campo; nada se grava.
struct CasoDeclaracao {
    const char *nome;
    const char *detalhe;
    const char *campo;
    const char *valor;
    const char *mensagem;  // vazio: aceito
};

class DeclaracaoDoPosto : public ModuloTeste, public testing::WithParamInterface<CasoDeclaracao> {};

TEST_P(DeclaracaoDoPosto, RecusadaAoGravar)
{
    const CasoDeclaracao &k = GetParam();
    amb.postosAberta = true;
    platform::db::Table *t = k.detalhe == std::string("04")   ? &dm2->PB8804
                             : k.detalhe == std::string("18") ? &dm2->PB8818
                                                              : &dm2->PB8801;
    abrir({t});
    ASSERT_TRUE(t->insert().ok());
    gravar(*t, "Periodo", QStringLiteral("01/2010"));
    if (k.detalhe == std::string("18"))
        gravar(*t, "TipoDecl", QStringLiteral("N"));
    gravar(*t, k.campo, QString::fromLatin1(k.valor));
    const platform::Status s = t->post();
    const QString mensagem = QString::fromUtf8(k.mensagem);
    if (mensagem.isEmpty()) {
        EXPECT_TRUE(s.ok());
        EXPECT_EQ(t->recordCount(), 1);
        EXPECT_TRUE(amb.camposFocados.isEmpty());
        return;
    }
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(dialogos.textos(), QStringList{mensagem});
    EXPECT_EQ(amb.camposFocados, QStringList{QString::fromLatin1(k.campo)});
    EXPECT_TRUE(t->isEditing());
    ASSERT_TRUE(t->cancel().ok());
    EXPECT_EQ(t->recordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DeclaracaoDoPosto,
    testing::Values(CasoDeclaracao{"tipo_N", "01", "TipoDecl", "N", ""},
                    CasoDeclaracao{"tipo_R", "01", "TipoDecl", "R", ""},
                    CasoDeclaracao{"tipo_minusculo", "01", "TipoDecl", "n", "Tipo de Declaração incorreta."},
                    CasoDeclaracao{"tipo_vazio_18", "18", "TipoDecl", "", "Tipo de Declaração incorreta."},
                    CasoDeclaracao{"tipo_x_04", "04", "TipoDecl", "x", "Tipo de Declaração incorreta."},
                    CasoDeclaracao{"regime_7", "04", "RegimePagamento", "7", ""},
                    CasoDeclaracao{"regime_5", "04", "RegimePagamento", "5", "Regime de Pagamento incorreto."},
                    CasoDeclaracao{"regime_vazio", "04", "RegimePagamento", "", "Regime de Pagamento incorreto."},
                    // O regime de pagamento do 18 não tem conferência.
                    CasoDeclaracao{"regime_18_livre", "18", "RegimePgto", "5", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RegrasPosto, CancelarOProdutoEncerraSemMensagem)
{
    abrir({&dm2->PB8819});
    ASSERT_TRUE(dm2->PB8819.insert().ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->PB8819.cancel()));
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

} // namespace
} // namespace fiscal::testes
