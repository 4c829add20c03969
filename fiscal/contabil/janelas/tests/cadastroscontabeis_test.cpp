// Os pequenos cadastros da contabilidade digitados pelo teclado: históricos padrões,
// centros de custo e códigos de contabilização automática (cabeçalho e linhas),
// conferidos nas linhas gravadas.
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace fiscal::janelas {
namespace {

using Action = TModelForm::Action;
using namespace Qt::StringLiterals;

class CadastrosContabeis : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->HistCont, &dm2->CentCust, &dm2->HCCA, &dm2->DCCA});
    }
    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
    }
    static void mostrar(QWidget &janela)
    {
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela, windowtest::waitLimitMs()));
    }
    /// Vai à coluna da linha atual e digita o texto: a primeira tecla abre o editor
    /// da célula; Enter o fecha (o texto vai para o campo).
    static void celula(platform::ui::DbGrid *grade, int coluna, const QString &texto)
    {
        grade->setFocus();
        QApplication::processEvents();
        const int linha = std::max(grade->currentIndex().row(), 0);
        for (int i = grade->currentIndex().column(); i < coluna; ++i)
            QTest::keyClick(grade, Qt::Key_Right);
        for (int i = grade->currentIndex().column(); i > coluna; --i)
            QTest::keyClick(grade, Qt::Key_Left);
        ASSERT_EQ(grade->currentIndex().column(), coluna);
        ASSERT_EQ(grade->currentIndex().row(), linha);
        for (const QChar ch : texto) {
            QWidget *alvo = grade->cellEditor() ? grade->cellEditor() : grade;
            QTest::keyClicks(alvo, QString(ch));
        }
        ASSERT_NE(grade->cellEditor(), nullptr);
        QTest::keyClick(grade->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    platform::ui::ScriptedDialogs caixas;
};

// Os dois cadastros de uma grade só: Ctrl+Insert inclui, o texto digitado nas células
// é gravado por Ctrl+G; Alt+C cancela uma linha começada; uma alteração digitada
// numa linha existente fica gravada ao mudar de linha.
TEST_F(CadastrosContabeis, HistoricosECentrosDeCustoDigitadosNaGrade)
{
    struct Caso {
        const char *nome;
        std::function<TModelForm *()> abrir;
        std::function<platform::ui::DbGrid *(TModelForm *)> grade;
        platform::db::Table *tabela;
        const char *campoCodigo, *campoDescricao;
    };
    const Caso casos[] = {
        {"históricos", [this] { return new THistContab(nullptr, ambiente()); },
         [](TModelForm *j) { return static_cast<THistContab *>(j)->Grade(); }, &dm2->HistCont, "CodHist", "DescrHist1"},
        {"centros de custo", [this] { return new TCentroCusto(nullptr, ambiente()); },
         [](TModelForm *j) { return static_cast<TCentroCusto *>(j)->Grade(); }, &dm2->CentCust, "CodCentCust",
         "DescrCentCust"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QPointer<TModelForm> janela = caso.abrir();
        mostrar(*janela);
        platform::ui::DbGrid *grade = caso.grade(janela);
        ASSERT_FALSE(grade->isReadOnly());
        // O navegador: primeiro, anterior, próximo, último, incluir, excluir, gravar e
        // cancelar; sem o alterar (a grade edita ao digitar).
        using A = platform::ui::Navigator::Action;
        for (const A a : {A::First, A::Prior, A::Next, A::Last, A::Insert, A::Delete, A::Post, A::Cancel})
            EXPECT_FALSE(janela->DBNavigator1()->button(a)->isHidden());
        EXPECT_TRUE(janela->DBNavigator1()->button(A::Edit)->isHidden());
        for (const auto &[codigo, descricao] : {std::pair{"10", "VENDA A VISTA CONF. NF"}, std::pair{"20", "PAGTO FORNECEDOR"}}) {
            QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
            ASSERT_TRUE(caso.tabela->isEditing());
            celula(grade, 0, QString::fromUtf8(codigo));
            celula(grade, 1, QString::fromUtf8(descricao));
            QTest::keyClick(janela, Qt::Key_G, Qt::ControlModifier);
            ASSERT_FALSE(caso.tabela->isEditing()) << caixas.texts().join(u'|').toStdString();
        }
        // Uma linha começada e cancelada pelo teclado não fica.
        QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
        celula(grade, 0, QStringLiteral("99"));
        caixas.press(platform::ui::Button::Yes);  // "Deseja cancelar as últimas alterações ?"
        QTest::keyClick(janela, Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(caso.tabela->isEditing());
        // Alteração da descrição digitada sobre a linha do código 10.
        ASSERT_TRUE(*caso.tabela->locate(QString::fromUtf8(caso.campoCodigo), {QStringLiteral("10")}));
        QApplication::processEvents();
        celula(grade, 1, QStringLiteral("VENDA A PRAZO"));
        QTest::keyClick(janela, Qt::Key_G, Qt::ControlModifier);
        ASSERT_FALSE(caso.tabela->isEditing()) << caixas.texts().join(u'|').toStdString();
        delete janela.data();

        platform::db::Table &t = *caso.tabela;
        EXPECT_EQ(t.recordCount(), 2);
        ASSERT_TRUE(*t.locate(QString::fromUtf8(caso.campoCodigo), {QStringLiteral("10")}));
        EXPECT_EQ(texto(t, caso.campoDescricao), QStringLiteral("VENDA A PRAZO"));
        ASSERT_TRUE(*t.locate(QString::fromUtf8(caso.campoCodigo), {QStringLiteral("20")}));
        EXPECT_EQ(texto(t, caso.campoDescricao), QStringLiteral("PAGTO FORNECEDOR"));
        EXPECT_FALSE(*t.locate(QString::fromUtf8(caso.campoCodigo), {QStringLiteral("99")}));
    }
}

// Um código de contabilização novo pelo teclado: o cabeçalho na grade de cima e as
// linhas (débito e crédito, contas do plano e do parceiro) na grade "Lançamentos a serem realizados".
TEST_F(CadastrosContabeis, CodigoDeContabilizacaoComSuasLinhasDigitado)
{
    QPointer<TCriaCodContabAutom> janela = new TCriaCodContabAutom(nullptr, ambiente(), true);
    mostrar(*janela);
    ASSERT_FALSE(janela->Grade()->isReadOnly());
    ASSERT_FALSE(janela->GradeLinhas()->isReadOnly());
    QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
    celula(janela->Grade(), 0, QStringLiteral("0100"));
    celula(janela->Grade(), 1, QStringLiteral("VENDAS A VISTA"));
    celula(janela->Grade(), 2, QStringLiteral("10"));
    QTest::keyClick(janela, Qt::Key_G, Qt::ControlModifier);
    ASSERT_FALSE(dm2->HCCA.isEditing()) << caixas.texts().join(u'|').toStdString();

    platform::ui::DbGrid *linhas = janela->GradeLinhas();
    const auto lado = [&](const char *tecla) {
        // O D/C é uma lista: a tecla abre a lista e a letra escolhe o item.
        celula(linhas, 1, QString::fromUtf8(tecla));
    };
    const struct {
        const char *conta, *dc, *variavel;
    } lancamentos[] = {{"111.001-6", "D", "01"},
                       {"311.001-4", "C", "01"},
                       // As contas do parceiro, trocadas pela do cliente ou do fornecedor na integração.
                       {"ccc.ccc-c", "D", "71"},
                       {"FFF.FFF-F", "C", "13"}};
    // Seta para baixo na grade vazia começa a primeira linha; no fim da primeira,
    // grava e começa a segunda; seta para cima grava a segunda.
    linhas->setFocus();
    QApplication::processEvents();
    QTest::keyClick(linhas, Qt::Key_Down);
    for (size_t i = 0; i < std::size(lancamentos); ++i) {
        const auto &l = lancamentos[i];
        ASSERT_TRUE(dm2->DCCA.isEditing());
        celula(linhas, 0, QString::fromUtf8(l.conta));
        lado(l.dc);
        celula(linhas, 3, QString::fromUtf8(l.variavel));
        QTest::keyClick(linhas, i + 1 < std::size(lancamentos) ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
    }
    ASSERT_FALSE(dm2->DCCA.isEditing()) << caixas.texts().join(u'|').toStdString();
    delete janela.data();

    ASSERT_TRUE(*dm2->HCCA.locate(QStringLiteral("CCA"), {QStringLiteral("0100")}));
    EXPECT_EQ(texto(dm2->HCCA, "DescrCCA"), QStringLiteral("VENDAS A VISTA"));
    EXPECT_EQ(texto(dm2->HCCA, "CodHist"), QStringLiteral("10"));
    QStringList gravadas;
    for (auto s = dm2->DCCA.first(); s && !dm2->DCCA.eof(); s = dm2->DCCA.next())
        gravadas << texto(dm2->DCCA, "CCA") + u' ' + texto(dm2->DCCA, "CodCta") + u' ' + texto(dm2->DCCA, "DebCred") + u' '
                        + texto(dm2->DCCA, "Variavel").left(2);
    gravadas.sort();
    EXPECT_EQ(gravadas, (QStringList{QStringLiteral("0100 111.001-6 D 01"), QStringLiteral("0100 311.001-4 C 01"),
                                     QStringLiteral("0100 CCC.CCC-C D 71"), QStringLiteral("0100 FFF.FFF-F C 13")}));
}

// Os navegadores do cabeçalho e das linhas dos CCAs mostram só os botões de mover,
// incluir, excluir e gravar; a lista do "Cód. Integração" tem os códigos em grupos,
// separados por uma linha em branco e pelo título do grupo.
TEST_F(CadastrosContabeis, NavegadoresEListaDeIntegracaoDoCCA)
{
    QPointer<TCriaCodContabAutom> janela = new TCriaCodContabAutom(nullptr, ambiente(), true);
    mostrar(*janela);
    using Acao = platform::ui::Navigator::Action;
    const QList<Acao> esperados = {Acao::First, Acao::Prior, Acao::Next, Acao::Last,
                                   Acao::Insert, Acao::Delete, Acao::Post};
    const auto navegadores = janela->findChildren<platform::ui::Navigator *>();
    ASSERT_EQ(navegadores.size(), 2);
    for (platform::ui::Navigator *nav : navegadores) {
        SCOPED_TRACE(nav == janela->DBNavigator1() ? "cabeçalho" : "linhas");
        for (int a = 0; a < platform::ui::Navigator::kActionCount; ++a)
            EXPECT_EQ(!nav->button(Acao(a))->isHidden(), esperados.contains(Acao(a))) << "botão " << a;
    }
    const QStringList lista = {
        u"00 - Valor Digitado"_s, u"01 - Valor Contábil"_s,
        QString(), u"       I.C.M.S."_s,
        u"11 - BC. Icms"_s, u"12 - BC. Dif. Alíq."_s, u"13 - Icms"_s, u"14 - Isentas Icms"_s, u"15 - Outras Icms"_s,
        u"16 - Icms Retido"_s,
        QString(), u"       I.P.I."_s,
        u"31 - BC. Ipi"_s, u"32 - Ipi"_s, u"33 - Isentas Ipi"_s, u"34 - Outras Ipi"_s, u"35 - Ipi não aprov."_s,
        QString(), u"       I.S.S."_s,
        u"51 - BC. Iss"_s, u"52 - Iss"_s, u"53 - Isentas Iss"_s, u"54 - Ativ. Mista Iss"_s, u"55 - Subempreitada"_s,
        u"56 - IR Fonte Serv."_s,
        QString(), u"      Calculados"_s, u"          Cód."_s,
        u"71 - (01 - 13)"_s, u"72 - (01 - 32)"_s, u"73 - (01 - 13 - 32)"_s,
        QString(), u"???? - Outro CCA"_s};
    const auto coluna = janela->GradeLinhas()->datasetModel()->column(3);
    EXPECT_EQ(coluna.title, u"Cód. Integração"_s);
    EXPECT_EQ(coluna.pickList.join(u'|').toStdString(), lista.join(u'|').toStdString());
    delete janela.data();
}

} // namespace
} // namespace fiscal::janelas
