// A janela da DAMEF: o período conferido antes de gerar, a declaração gerada
// mostrada e os CFOPs malformados avisados no fim, a falha sem declaração.
#include "fiscal/damef/janelas/janeladamef.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace fiscal::damef::janelas {
namespace {

class JanelaDamefTest : public testing::Test {
protected:
    ServicosDamef servicos()
    {
        ServicosDamef s;
        s.empresa = {QStringLiteral("0001"), QStringLiteral("Padaria São João Ltda."),
                     QStringLiteral("12.345.678/0001-95"), QStringLiteral("0620012345678")};
        s.exercicio = 2026;
        s.configuracao = {QStringLiteral("C"), contasA, QDate(2026, 1, 1), QDate(2026, 12, 31)};
        s.gerar = [this](const QDate &de, const QDate &ate) -> platform::Result<DeclaracaoDamef> {
            periodos << de.toString(u"dd/MM/yyyy") + u'-' + ate.toString(u"dd/MM/yyyy");
            if (falhar)
                return platform::makeError(QStringLiteral("Tabela não encontrada."), QStringLiteral("ENTR0001.DB"));
            LinhaLivroDamef l{QStringLiteral("1102"), Currency::fromUnits(100)};
            LinhaLivroDamef ruim{QStringLiteral("110")};
            return GerarDamef({l, ruim}, {}, {}, {});
        };
        s.ler = [this](const QDate &, const QDate &) -> platform::Result<std::optional<DeclaracaoDamef>> {
            return gravada;
        };
        s.gravar = [this](const QDate &de, const QDate &, const DeclaracaoDamef &d) -> platform::Status {
            gravadas.push_back({de, d});
            gravada = d;
            return {};
        };
        s.gravarConfiguracao = [this](const ConfiguracaoDamef &c) -> platform::Status {
            configuracoes.push_back(c);
            return {};
        };
        s.pesquisarConta = [this](QWidget *, bool caixa) -> std::optional<QString> {
            pesquisas << caixa;
            return caixa ? QStringLiteral("CX10") : QStringLiteral("3.1.1.01");
        };
        s.trocarEmpresa = [this](QWidget *) -> std::optional<ServicosDamef> {
            ServicosDamef b = servicos();
            b.empresa.codigo = QStringLiteral("0002");
            b.configuracao = {QStringLiteral("X"), QStringList(14, QStringLiteral("9")), QDate(2026, 2, 1),
                              QDate(2026, 2, 28)};
            return b;
        };
        s.mostrarPrevia = [this](QWidget *, platform::report::Document d) { paginas << d.pageCount(); };
        return s;
    }

    QStringList contasA = [] {
        QStringList r;
        for (int i = 1; i <= 14; ++i)
            r << QStringLiteral("3.%1").arg(i);
        return r;
    }();
    std::optional<DeclaracaoDamef> gravada;
    std::vector<std::pair<QDate, DeclaracaoDamef>> gravadas;
    std::vector<ConfiguracaoDamef> configuracoes;
    QList<bool> pesquisas;
    QList<int> paginas;
    platform::ui::ScriptedDialogs dialogos;
    QStringList periodos;
    bool falhar = false;
};

TEST_F(JanelaDamefTest, PeriodoInvalidoNaoGera)
{
    struct Caso {
        const char *de, *ate, *mensagem;
    } casos[] = {
        {"31/02/2026", "31/12/2026", "Data inicial inválida."},
        {"01/01/2026", "32/12/2026", "Data final inválida."},
        {"01/01/2025", "31/12/2025", "Ano da data inicial é diferente do Exercício Atual."},
    };
    for (const Caso &c : casos) {
        TFrmDamefMG janela(nullptr, servicos());
        janela.DBEdtDataInicial->setText(QString::fromLatin1(c.de));
        janela.DBEdtDataFinal->setText(QString::fromLatin1(c.ate));
        dialogos.press(platform::ui::Button::Ok);
        EXPECT_FALSE(janela.BttnGerarClick());
        ASSERT_FALSE(dialogos.texts().isEmpty());
        EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(periodos.isEmpty());
}

TEST_F(JanelaDamefTest, GeraMostraEAvisaOsCfopsMalformados)
{
    TFrmDamefMG janela(nullptr, servicos());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("DAMEF MG"));
    EXPECT_EQ(janela.DBEdtDataInicial->text(), QStringLiteral("01/01/2026"));
    janela.DBEdtDataFinal->setText(QStringLiteral("31/01/2026"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_TRUE(janela.BttnGerarClick());
    EXPECT_EQ(periodos, QStringList{QStringLiteral("01/01/2026-31/01/2026")});
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Processo concluído.\n\nLinhas que não entraram na declaração:\n"
                                                  "CFOP inválido no livro de entradas: \"110\""));
    const int linhas = janela.Declaracao->rowCount();
    ASSERT_EQ(linhas, 100 + 100 + 66);
    EXPECT_EQ(janela.Declaracao->item(0, 1)->text(), QStringLiteral("IntVlrContabil_Compras"));
    EXPECT_EQ(janela.Declaracao->item(0, 2)->text(), QStringLiteral("100,00"));
}

TEST_F(JanelaDamefTest, FalhaMostraOErroSemDeclaracao)
{
    falhar = true;
    TFrmDamefMG janela(nullptr, servicos());
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.BttnGerarClick());
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].contains(QStringLiteral("Tabela não encontrada."))) << dialogos.texts()[0].toStdString();
    // a declaração mostrada continua a gravada (aqui, nenhuma: zeros)
    EXPECT_EQ(janela.Declaracao->item(0, 2)->text(), QStringLiteral("0,00"));
}

TEST_F(JanelaDamefTest, ColarSemNadaCopiadoOuCopiaVaziaRecusa)
{
    for (bool copiarVazia : {false, true}) {
        contasA = QStringList(14, QString());
        TFrmDamefMG janela(nullptr, servicos());
        if (copiarVazia) {
            dialogos.press(platform::ui::Button::Ok);
            janela.BttnCopiarConfiguracaoClick();
        }
        dialogos.press(platform::ui::Button::Ok);
        EXPECT_FALSE(janela.BttnColarConfiguracaoClick());
        EXPECT_EQ(dialogos.texts().back(), QStringLiteral("Primeiramente, copie a configuração de outra empresa."));
    }
}

TEST_F(JanelaDamefTest, ConfiguracaoCopiadaPassaParaOutraEmpresaSemAFonte)
{
    TFrmDamefMG janela(nullptr, servicos());
    // Copiar duas vezes fica com a segunda cópia.
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnCopiarConfiguracaoClick();
    janela.DBEdtContas[0]->setText(QStringLiteral("3.1.9"));
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnCopiarConfiguracaoClick();
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("O sistema irá copiar esta configuração para a memória."));

    ASSERT_TRUE(janela.SpeedButton2Click());
    EXPECT_EQ(janela.DBEdtCodigo->text(), QStringLiteral("0002"));
    EXPECT_EQ(janela.DBEdtContas[5]->text(), QStringLiteral("9"));
    EXPECT_EQ(janela.DBEdtDataInicial->text(), QStringLiteral("01/02/2026"));

    dialogos.press(platform::ui::Button::Cancel);
    EXPECT_FALSE(janela.BttnColarConfiguracaoClick());
    EXPECT_EQ(janela.DBEdtContas[0]->text(), QStringLiteral("9"));

    dialogos.press(platform::ui::Button::Yes);
    EXPECT_TRUE(janela.BttnColarConfiguracaoClick());
    EXPECT_TRUE(dialogos.texts().back().contains(QStringLiteral("Configuração:\r\rPro-Labore: 3.1.9\r")));
    janela.reject();
    ASSERT_EQ(configuracoes.size(), 1u);
    QStringList esperadas = contasA;
    esperadas[0] = QStringLiteral("3.1.9");
    EXPECT_EQ(configuracoes[0].contas, esperadas);
    EXPECT_EQ(configuracoes[0].contabCaixa, QStringLiteral("X"));
}

TEST_F(JanelaDamefTest, PesquisaF2PelaFonteSoNasContas)
{
    TFrmDamefMG janela(nullptr, servicos());
    janela.DBEdtDataInicial->setFocus();
    janela.PesquisaCampoClick();
    EXPECT_TRUE(pesquisas.isEmpty());

    janela.DBEdtContas[3]->setFocus();
    janela.PesquisaCampoClick();
    EXPECT_EQ(janela.DBEdtContas[3]->text(), QStringLiteral("3.1.1.01"));
    janela.RadioCaixa->setChecked(true);
    janela.DBEdtContas[8]->setFocus();
    janela.PesquisaCampoClick();
    EXPECT_EQ(janela.DBEdtContas[8]->text(), QStringLiteral("CX10"));
    EXPECT_EQ(pesquisas, (QList<bool>{false, true}));
    janela.reject();
    ASSERT_EQ(configuracoes.size(), 1u);
    EXPECT_EQ(configuracoes[0].contabCaixa, QStringLiteral("X"));
    EXPECT_EQ(configuracoes[0].contas[8], QStringLiteral("CX10"));
}

TEST_F(JanelaDamefTest, ValorDigitadoGravadoEValorInvalidoRecusado)
{
    TFrmDamefMG janela(nullptr, servicos());
    const auto linhaDe = [&](const QString &campo) {
        for (int i = 0; i < janela.Declaracao->rowCount(); ++i)
            if (janela.Declaracao->item(i, 1)->text() == campo)
                return i;
        return -1;
    };
    const int ativo = linhaDe(QStringLiteral("Entr_Ativo"));
    ASSERT_GE(ativo, 0);
    dialogos.press(platform::ui::Button::Ok);
    janela.Declaracao->item(ativo, 2)->setText(QStringLiteral("12x"));
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("'12x' não é um valor válido."));
    EXPECT_EQ(janela.Declaracao->item(ativo, 2)->text(), QStringLiteral("0,00"));
    janela.Declaracao->item(ativo, 2)->setText(QStringLiteral("1.500,255"));
    EXPECT_EQ(janela.Declaracao->item(ativo, 2)->text(), QStringLiteral("1.500,26"));
    janela.BttnSalvar->click();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].first, QDate(2026, 1, 1));
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Entr_Ativo")), Currency::fromDouble(1500.26));
    // gravado à mão, sem recalcular: o total só muda na impressão
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Entr_Total")), Currency());
    janela.reject();
    EXPECT_EQ(gravadas.size(), 1u);
}

TEST_F(JanelaDamefTest, ImprimirSemGeracaoGravaAsLinhasRecalculadasEMostraTresFolhas)
{
    TFrmDamefMG janela(nullptr, servicos());
    const int ultima = janela.Declaracao->rowCount() - 1;
    for (int i = 0; i <= ultima; ++i)
        if (janela.Declaracao->item(i, 1)->text() == u"Said_Outras")
            janela.Declaracao->item(i, 2)->setText(QStringLiteral("40,00"));
    EXPECT_TRUE(janela.BttnImprimirClick());
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Said_Total")), Currency::fromUnits(40));
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Excl_Said")), Currency::fromUnits(40));
    EXPECT_EQ(paginas, QList<int>{3});
}

} // namespace
} // namespace fiscal::damef::janelas
