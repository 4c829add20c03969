// Os achados das regras apresentados pelo adaptador único, e o usuário gravado que
// os testes de lógica usam no lugar das janelas.
#include "common/interacao/achados.h"
#include "common/interacao/tests/interacaogravada.h"
#include "platform/errors/abort.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using common::Achado;
using common::Achados;
using common::Interacao;
using common::testes::InteracaoGravada;
using Pedido = InteracaoGravada::Pedido;

namespace {

TEST(Achados, SemAchadosNadaEMostradoEAOperacaoSegue)
{
    InteracaoGravada usuario;
    // An empty list yields success without a single call to the user, not even for the status bar
    // or the hourglass.
    EXPECT_TRUE(common::Apresentar(&usuario, {}).ok());
    EXPECT_TRUE(usuario.chamadas().empty());
}

TEST(Achados, AvisoQueImpedeEMostradoEDevolveOCancelamentoSilencioso)
{
    InteracaoGravada usuario;
    // The information comes first and does not stop the presentation: both texts are shown in
    // order, and the error alone is enough to make the status fail.
    const platform::Status s = common::Apresentar(
        &usuario, {Achado::informacao(QStringLiteral("Código já existente.")), Achado::erro(QStringLiteral("CFOP inválido."))});
    // The abort is silent because the user has already read the reason, so whoever receives the
    // status has no second message to show.
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(usuario.textos(), (QStringList{QStringLiteral("Código já existente."), QStringLiteral("CFOP inválido.")}));
    EXPECT_EQ(usuario.avisos(Interacao::Tipo::Erro), QStringList{QStringLiteral("CFOP inválido.")});
}

TEST(Achados, OfertaAceitaRodaAAcaoERecusadaNaoENenhumaImpede)
{
    // Both answers run through the same checks: accepting runs the action once, refusing runs it
    // zero times, and the status is ok either way.
    for (const bool aceita : {true, false}) {
        InteracaoGravada usuario;
        aceita ? usuario.sim() : usuario.nao();
        int aberturas = 0;
        const platform::Status s = common::Apresentar(
            &usuario, {Achado::oferta(QStringLiteral("Fornecedor não cadastrado. Deseja cadastrá-lo agora ?"),
                                      [&] { ++aberturas; })});
        EXPECT_TRUE(s.ok()) << aceita;
        EXPECT_EQ(aberturas, aceita ? 1 : 0);
        // An offer is asked as Sim/Cancelar, so the refusal queued by nao() stands for Cancelar
        // here.
        ASSERT_EQ(usuario.de(Pedido::SimCancelar).size(), 1u);
        // Zero pending shows that the prepared answer was really consumed by the offer.
        EXPECT_EQ(usuario.pendentes(), 0);
    }
}

TEST(Achados, SemInteracaoNadaEAceitoMasOImpedimentoValeIgual)
{
    int aberturas = 0;
    // With no user to ask, the offer counts as refused: its action does not run, yet the status
    // stays ok.
    EXPECT_TRUE(common::Apresentar(nullptr, {Achado::oferta(QStringLiteral("?"), [&] { ++aberturas; })}).ok());
    EXPECT_EQ(aberturas, 0);
    // The missing user changes only what is shown; an error still stops the operation.
    EXPECT_TRUE(platform::ui::isSilentAbort(common::Apresentar(nullptr, {Achado::erro(QStringLiteral("x"))})));
}

TEST(Achados, AplicarRodaARegraComAAmpulhetaEPerguntaDepoisDeDesligala)
{
    InteracaoGravada usuario;
    // Queued before the rule runs, but used only afterwards, when the offer returned by the rule
    // is presented.
    usuario.sim();
    bool ligadaDuranteARegra = false;
    const platform::Status s = common::Aplicar(&usuario, [&] {
        // Sampled inside the rule, since by the time Aplicar returns the hourglass is already off
        // and the count is back to 0.
        ligadaDuranteARegra = usuario.ampulhetasLigadas() == 1;
        return Achados{Achado::oferta(QStringLiteral("Deseja cadastrá-lo agora ?"), [] {})};
    });
    EXPECT_TRUE(s.ok());
    EXPECT_TRUE(ligadaDuranteARegra);
    // Exactly three calls, and their order is the point: hourglass on, hourglass off, question. A
    // question asked earlier would appear under the wait cursor.
    ASSERT_EQ(usuario.chamadas().size(), 3u);
    EXPECT_EQ(usuario.chamadas()[0].pedido, Pedido::Ampulheta);
    EXPECT_EQ(usuario.chamadas()[1].pedido, Pedido::Ampulheta);
    EXPECT_FALSE(usuario.chamadas()[1].ligada);
    EXPECT_EQ(usuario.chamadas()[2].pedido, Pedido::SimCancelar);
}

TEST(Achados, ResultadoDeRegraTrazOValorOuOsAchados)
{
    // A value may come with findings: an offer travels beside the 42 and the result still counts
    // as ok.
    const common::ResultadoRegra<int> bom(42, {Achado::oferta(QStringLiteral("?"), [] {})});
    ASSERT_TRUE(bom.ok());
    EXPECT_EQ(bom.valor(), 42);
    EXPECT_EQ(bom.achados().size(), 1u);
    // Built from findings alone, the result has no value, so the test reads only achados() from
    // it.
    const common::ResultadoRegra<int> recusado(Achados{Achado::erro(QStringLiteral("Período inválido."))});
    EXPECT_FALSE(recusado.ok());
    EXPECT_EQ(recusado.achados().front().mensagem, QStringLiteral("Período inválido."));
}

// O usuário gravado responde na ordem e denuncia o que o teste não previu.
TEST(InteracaoGravada, RespondeNaOrdemEAnotaCadaChamada)
{
    InteracaoGravada usuario;
    // sim() answers the simNao, the text answers perguntar, and cancelar() makes the folder choice
    // return nullopt.
    usuario.sim().digitar(QStringLiteral("1234")).cancelar();
    EXPECT_TRUE(usuario.simNao(QStringLiteral("Continuar?")));
    EXPECT_EQ(usuario.perguntar(QStringLiteral("Segurança"), QStringLiteral("Senha:"), true), QStringLiteral("1234"));
    EXPECT_EQ(usuario.escolherPasta(QStringLiteral("Pasta"), QStringLiteral("/dados")), std::nullopt);
    // This call and the next take nothing from the queue, and their texts stay out of textos(),
    // which lists dialogs only.
    usuario.barraDeEstado(QStringLiteral("Pronto"));
    usuario.copiarParaAreaTransferencia(QStringLiteral("caminho"));
    EXPECT_EQ(usuario.textos(), (QStringList{QStringLiteral("Continuar?"), QStringLiteral("Senha:"), QStringLiteral("Pasta")}));
    EXPECT_TRUE(usuario.de(Pedido::Perguntar).front().mascarada);
    EXPECT_EQ(usuario.barra, QStringLiteral("Pronto"));
    EXPECT_EQ(usuario.areaTransferencia, QStringLiteral("caminho"));
    EXPECT_EQ(usuario.pendentes(), 0);
}

TEST(InteracaoGravada, PerguntaSemRespostaOuComRespostaErradaFalhaOTeste)
{
    // The macro passes only if the block produces exactly one non-fatal failure containing the
    // given text. With an empty queue the question is answered false, so the inner EXPECT_FALSE
    // holds and adds no second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            InteracaoGravada usuario;
            EXPECT_FALSE(usuario.simCancelar(QStringLiteral("Apagar?")));
        },
        "pergunta inesperada: Apagar?");
    // A text queued for an OK/Cancelar question is still removed from the queue, and the question
    // returns false besides reporting the mismatch.
    EXPECT_NONFATAL_FAILURE(
        {
            InteracaoGravada usuario;
            usuario.digitar(QStringLiteral("x"));
            (void)usuario.okCancelar(QStringLiteral("Gravar?"));
        },
        "veio a pergunta: Gravar?");
    // Turning off at a count of 0 is reported and leaves the count at 0, whereas InteracaoJanelas
    // ignores the same call.
    EXPECT_NONFATAL_FAILURE(
        {
            InteracaoGravada usuario;
            usuario.ampulheta(false);
        },
        "ampulheta desligada");
}

} // namespace
