// O lote de empresas selecionadas: uma empresa que saiu do cadastro é avisada e as
// seguintes são feitas; a lista vai e volta pelo arquivo da última seleção.
#include "folha/cadastros/selecaoempresas.h"

#include "common/interacao/tests/interacaogravada.h"

#include <QFile>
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

// O fechamento da filtragem regrava o arquivo da última seleção com OK ou com
// Cancelar, com as selecionadas como ficaram; só o OK devolve a escolha.
TEST(SelecaoEmpresasTest, FechamentoDaFiltragemRegravaOArquivo)
{
    const QString alfa = LinhaEmpresaSelecionada(QStringLiteral("0001"), QStringLiteral("ALFA"));
    const QString beta = LinhaEmpresaSelecionada(QStringLiteral("0002"), QStringLiteral("BETA"));
    struct Caso {
        const char *nome;
        FechamentoFiltragem fechamento;
        std::optional<QStringList> escolha;
        QByteArray arquivo;
    };
    const Caso casos[] = {
        {"OK", {true, {beta}}, QStringList{beta}, "0002 - BETA\r\n"},
        {"Cancelar com duas", {false, {beta, alfa}}, std::nullopt, "0002 - BETA\r\n0001 - ALFA\r\n"},
        {"Cancelar com a lista esvaziada", {false, {}}, std::nullopt, ""},
        {"OK com a lista esvaziada", {true, {}}, QStringList{}, ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString caminho = pasta.filePath(QStringLiteral("EmprSel.log"));
        ASSERT_TRUE(GravarEmprSel(caminho, {QStringLiteral("0009 - DA ULTIMA VEZ")}).ok());
        const auto r = ConcluirFiltragem(caminho, caso.fechamento);
        ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
        EXPECT_EQ(*r, caso.escolha);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), caso.arquivo);
    }
    // Sem onde gravar: o erro, e nada escolhido.
    QTemporaryDir pasta;
    const auto r = ConcluirFiltragem(pasta.filePath(QStringLiteral("nao/existe/EmprSel.log")), {true, {alfa}});
    EXPECT_FALSE(r.ok());
}
