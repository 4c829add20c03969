// A janela do comprovante de rendimentos: o ano perguntado (o ano anterior proposto),
// o ano inválido recusado sem recalcular, a caixa cancelada sem nada, e a impressão
// com ou sem a frase da dispensa de assinatura.
#include "folha/rendimentos/janelas/janelarendimentos.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>

#include <gtest/gtest.h>

// LeakSanitizer looks this function up by its unmangled name, hence extern "C". The returned rule
// hides leaks whose stack passes through libfontconfig; others are still reported.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha;

namespace {

// One answer to the year question and what must follow from it: the year passed on to recalcular,
// or nothing, and whether the warning appears.
struct CasoAnoJanela {
    const char *nome;
    std::optional<const char *> digitado;  ///< nada: caixa cancelada
    std::optional<int> recalculado;
    bool avisoAnoInvalido;
};

class AnoDaJanela : public testing::TestWithParam<CasoAnoJanela> {};

TEST_P(AnoDaJanela, SoUmAnoValidoRecalcula)
{
    const CasoAnoJanela &caso = GetParam();
    common::testes::InteracaoGravada ui;
    // Stays empty unless the callback runs, so comparing it with the expected value proves both
    // the year passed and the absence of a call.
    std::optional<int> recalculado;
    QString proposta, titulo;
    janelas::ContextoRendimentos c;
    c.ui = &ui;
    c.anoAtual = 2025;
    c.perguntarAno = [&](const QString &t, const QString &, const QString &p) -> std::optional<QString> {
        titulo = t;
        proposta = p;
        return caso.digitado ? std::optional<QString>(QString::fromLatin1(*caso.digitado)) : std::nullopt;
    };
    c.recalcular = [&](int ano) -> platform::Status {
        recalculado = ano;
        return {};
    };
    // The context has no table, so the cancel and refresh steps are skipped and only the question,
    // the check and the callback are exercised.
    janelas::TFrmCRPIRRF janela(std::move(c));
    janela.BttnRecalcularClick();
    // Title and proposal are checked in the refused and cancelled cases too, since the question
    // comes before any check of the answer.
    EXPECT_EQ(titulo, QStringLiteral("Ano-Calendário - Exemplo: 2025"));
    EXPECT_EQ(proposta, QStringLiteral("2024"));
    EXPECT_EQ(recalculado, caso.recalculado);
    EXPECT_EQ(ui.textos().contains(QStringLiteral("Ano inválido!")), caso.avisoAnoInvalido);
}

// Each refused text stops at a different check: "203" at the length, "abcd" at the digits and
// "2051" at the upper limit.
INSTANTIATE_TEST_SUITE_P(Rendimentos, AnoDaJanela,
                         testing::Values(CasoAnoJanela{"Valido", "2003", 2003, false},
                                         CasoAnoJanela{"Letras", "abcd", std::nullopt, true},
                                         CasoAnoJanela{"TresAlgarismos", "203", std::nullopt, true},
                                         CasoAnoJanela{"Depois2050", "2051", std::nullopt, true},
                                         CasoAnoJanela{"Cancelado", std::nullopt, std::nullopt, false}),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST(JanelaRendimentos, ImprimeComOuSemADispensaDeAssinatura)
{
    common::testes::InteracaoGravada ui;
    QString texto;
    janelas::ContextoRendimentos c;
    c.ui = &ui;
    c.comprovantes = [] {
        rendimentos::Comprovante cp;
        cp.nome = QStringLiteral("ANA SOUZA");
        cp.totalRendimentos = platform::text::Currency::fromDouble(1500);
        return platform::Result<std::vector<rendimentos::Comprovante>>(std::vector<rendimentos::Comprovante>{cp});
    };
    // Every print overwrites the captured text, so the checks after the second click see only the
    // second document.
    c.visualizar = [&texto](const platform::report::Document &doc, const QString &) {
        texto = platform::report::exportText(doc);
    };
    janelas::TFrmCRPIRRF janela(std::move(c));
    EXPECT_TRUE(janela.CkBxMarcaDeNecessidadeDeAssinatura()->isChecked());
    janela.BttnImprClick();
    EXPECT_TRUE(texto.contains(QStringLiteral("Dispensada assinatura conforme IN/SRF nº 120/2000")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA SOUZA")));
    // The same window prints twice, which shows that the box is read at each click and not when
    // the window is built.
    janela.CkBxMarcaDeNecessidadeDeAssinatura()->setChecked(false);
    janela.BttnImprClick();
    EXPECT_FALSE(texto.contains(QStringLiteral("Dispensada assinatura")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,00")));
}

} // namespace
