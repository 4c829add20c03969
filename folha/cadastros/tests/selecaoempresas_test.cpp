// O lote de empresas selecionadas: uma empresa que saiu do cadastro é avisada e as
// seguintes são feitas; a lista vai e volta pelo arquivo da última seleção.
#include "folha/cadastros/selecaoempresas.h"

#include "common/interacao/tests/interacaogravada.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace folha::cadastros;

TEST(SelecaoEmpresasTest, EmpresaAusenteEAvisadaEOLoteSegue)
{
    const QStringList linhas = {LinhaEmpresaSelecionada(QStringLiteral("0001"), QStringLiteral("UM")),
                                LinhaEmpresaSelecionada(QStringLiteral("0002"), QStringLiteral("DOIS")),
                                LinhaEmpresaSelecionada(QStringLiteral("0003"), QStringLiteral("TRES"))};
    common::testes::InteracaoGravada ui;
    QStringList feitas;
    const auto r = PercorrerEmpresasSelecionadas(
        linhas, ui, [](const QString &c) { return c != u"0002"; },
        [&](const QString &c) {
            feitas << c;
            return platform::Status{};
        });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(feitas, (QStringList{QStringLiteral("0001"), QStringLiteral("0003")}));
    EXPECT_EQ(r->ausentes, QStringList{QStringLiteral("0002")});
    EXPECT_EQ(ui.mensagens(), QStringList{MensagemEmpresaAusente(QStringLiteral("0002"))});
}

TEST(SelecaoEmpresasTest, ErroDoProcessamentoParaOLote)
{
    common::testes::InteracaoGravada ui;
    int feitas = 0;
    const auto r = PercorrerEmpresasSelecionadas(
        {QStringLiteral("0001 - UM"), QStringLiteral("0002 - DOIS")}, ui, [](const QString &) { return true; },
        [&](const QString &) {
            ++feitas;
            return platform::Status(platform::makeError(QStringLiteral("falhou")));
        });
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(feitas, 1);
}

TEST(SelecaoEmpresasTest, ArquivoDaUltimaSelecao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("EmprSel.log"));
    EXPECT_TRUE(LerEmprSel(caminho).isEmpty());
    const QStringList linhas = {LinhaEmpresaSelecionada(QStringLiteral("12"), QStringLiteral("AÇÚCAR LTDA"))};
    EXPECT_EQ(linhas.front(), QStringLiteral("12   - AÇÚCAR LTDA"));
    ASSERT_TRUE(GravarEmprSel(caminho, linhas).ok());
    EXPECT_EQ(LerEmprSel(caminho), linhas);
    EXPECT_EQ(CodigoDaLinha(linhas.front()), QStringLiteral("12"));
}
