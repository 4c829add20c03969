// O Esc e a digitação nas janelas de cadastro do programa montado, abertas pelos
// itens do menu e levadas pelas teclas do usuário: no cadastro do contabilista o Esc
// desfaz o que foi digitado e fecha sem pergunta, como "&Cancelar", e um campo com
// máscara alcançado pelo Tab guarda cada tecla, também a que cria a linha do escritório;
// nas janelas de registro o Esc é o "&Cancelar": o Sim à pergunta do cancelamento
// desfaz e fecha, o Não deixa a janela aberta com as alterações.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/pesquisas/janelas/cadastrocontador.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace fiscal;
using platform::ui::Button;

namespace {

namespace c = fiscal::campos;

class TeclasCadastrosTest : public testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        usuario.clearRequests();
    }

    /// As linhas de `t` lidas de novo do disco, cada uma com os textos de `campos`
    /// separados por '|', na ordem da tabela.
    QStringList gravadasNoDisco(const platform::db::Table &t, std::initializer_list<const char *> campos)
    {
        platform::db::Table lida(&sessao);
        lida.setDatabaseName(t.databaseName());
        lida.setTableName(t.tableName());
        EXPECT_TRUE(lida.open().ok()) << t.tableName().toStdString();
        QStringList linhas;
        for (platform::Status s = lida.first(); s && lida.isActive() && !lida.eof(); s = lida.next()) {
            QStringList valores;
            for (const char *campo : campos)
                valores << lida.field(QString::fromUtf8(campo)).asString();
            linhas << valores.join(u'|');
        }
        return linhas;
    }

    /// Tab até o foco chegar a `alvo`, como o usuário faz.
    static bool tabAte(const QWidget *alvo)
    {
        for (int t = 0; t < 60 && QApplication::focusWidget() != alvo; ++t)
            pressLikeAPerson(Qt::Key_Tab);
        return QApplication::focusWidget() == alvo;
    }
};

// Contabilista, num escritório ainda sem a sua linha: o CPF (campo com máscara)
// alcançado pelo Tab e digitado tecla a tecla é gravado pelo "&OK"; a razão social
// também. Depois, o que se digita na razão social e se deixa com Esc não é gravado,
// nem pelo Enter logo em seguida: o Esc fecha sem pergunta.
TEST_F(TeclasCadastrosTest, ContabilistaGuardaOCpfDigitadoEOEscDesfazSemPerguntar)
{
    platform::db::Table &contador = dados->dm1().Contador();
    ASSERT_TRUE(gravadasNoDisco(contador, {c::Razao_Social}).isEmpty()) << "o escritório ainda sem a sua linha";
    struct Passo {
        const char *nome;
        const char *campo;     // onde o Tab leva o cursor
        const char *digitado;  // tecla a tecla
        Qt::Key fim;           // Alt+O ("&OK") ou Esc; depois do Esc, Enter
        const char *razao;     // gravados no disco depois que a janela fecha
        const char *cpf;
    };
    const Passo passos[] = {
        {"CPF na linha nova", c::CPF, "12345678909", Qt::Key_O, "", "123.456.789-09"},
        {"razão social", c::Razao_Social, "ESCRITORIO MODELO", Qt::Key_O, "ESCRITORIO MODELO", "123.456.789-09"},
        {"Esc, Enter", c::Razao_Social, "OUTRO NOME", Qt::Key_Escape, "ESCRITORIO MODELO", "123.456.789-09"},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        usuario.clearRequests();
        bool viu = false, fechou = false;
        whenModalShows<janelas::TForm3>([&](janelas::TForm3 *janela) {
            viu = true;
            const auto fecha = ativarEFecharAoSair(janela);
            QWidget *campo = janela->controle(QString::fromUtf8(p.campo));
            ASSERT_NE(campo, nullptr);
            ASSERT_TRUE(tabAte(campo)) << "o Tab chega ao campo";
            typeLikeAPerson(QString::fromUtf8(p.digitado));
            if (p.fim == Qt::Key_Escape) {
                usuario.pressEnter();  // uma pergunta que viesse teria o Enter do usuário
                pressLikeAPerson(Qt::Key_Escape);
            } else {
                pressLikeAPerson(p.fim, Qt::AltModifier);
            }
            // O botão alcançado pelo atalho é clicado com animação: a janela fecha logo depois.
            fechou = QTest::qWaitFor([janela] { return !janela->isVisible(); }, 1000);
        });
        acao(u"Contabilista1Click")->trigger();
        ASSERT_TRUE(viu);
        EXPECT_TRUE(fechou);
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        EXPECT_FALSE(contador.isEditing());
        EXPECT_EQ(gravadasNoDisco(contador, {c::Razao_Social, c::CPF}),
                  QStringList{QString::fromUtf8(p.razao) + u'|' + QString::fromUtf8(p.cpf)});
    }
}

// Unidades de Medida: com o que foi digitado numa célula da grade, o Esc fora da
// célula é o "&Cancelar" da janela e pergunta se cancela. Sim desfaz e fecha; Não
// deixa a janela aberta, com a linha em edição e o que foi digitado. Nada do que foi
// digitado chega ao disco.
TEST_F(TeclasCadastrosTest, EscNaGradeDeUmaJanelaDeRegistroCancelaEFechaNoSim)
{
    platform::db::Table &unidades = dados->dm1().UnddMdda();
    if (!unidades.isActive())
        ASSERT_TRUE(unidades.open().ok());
    if (unidades.isEmpty()) {
        ASSERT_TRUE(unidades.append().ok());
        unidades.field(c::UnddMdda).setAsString(QStringLiteral("CX"));
        unidades.field(c::UnddMddaAltv).setAsString(QStringLiteral("UN"));
        unidades.field(c::DscrUnddMdda).setAsString(QStringLiteral("CAIXA"));
        ASSERT_TRUE(unidades.post().ok());
    }
    const std::initializer_list<const char *> colunas = {c::UnddMdda, c::UnddMddaAltv, c::DscrUnddMdda};
    const QStringList antes = gravadasNoDisco(unidades, colunas);
    const QString pergunta = QStringLiteral("Deseja cancelar as últimas alterações ?");
    struct Caso {
        const char *nome;
        // Depois do digitado: Esc desfaz a célula; Tab a grava e abre a seguinte, que o
        // Esc fecha. A grade fica sem célula aberta e com a linha em edição.
        std::initializer_list<Qt::Key> saiDaCelula;
        Button resposta;
        bool fecha;
    };
    const Caso casos[] = {
        {"Esc, Esc, Sim", {Qt::Key_Escape}, Button::Yes, true},
        {"Tab, Esc, Esc, Sim", {Qt::Key_Tab, Qt::Key_Escape}, Button::Yes, true},
        {"Tab, Esc, Esc, Não", {Qt::Key_Tab, Qt::Key_Escape}, Button::No, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        usuario.clearRequests();
        bool viu = false, fechou = false, emEdicao = false;
        QString digitadoNoCampo;
        naJanela([&](QWidget *w) {
            auto *janela = dynamic_cast<janelas::TFrmUnddMdda *>(w);
            ASSERT_NE(janela, nullptr) << w->metaObject()->className();
            viu = true;
            const auto fecha = ativarEFecharAoSair(janela);
            auto *grade = janela->findChild<platform::ui::DbGrid *>();
            ASSERT_NE(grade, nullptr);
            ASSERT_TRUE(tabAte(grade)) << "o Tab chega à grade";
            typeLikeAPerson(QStringLiteral("ZZ"));
            for (const Qt::Key tecla : k.saiDaCelula)
                pressLikeAPerson(tecla);
            ASSERT_EQ(QApplication::focusWidget(), grade) << "sem célula aberta";
            ASSERT_TRUE(unidades.isEditing()) << "a digitação pôs a linha em edição";
            usuario.press(k.resposta);
            pressLikeAPerson(Qt::Key_Escape);
            fechou = !janela->isVisible();
            emEdicao = unidades.isEditing();
            digitadoNoCampo = unidades.field(c::UnddMdda).asString();
            if (janela->isVisible()) {
                // Fecha de vez: Esc, Sim.
                usuario.press(Button::Yes);
                pressLikeAPerson(Qt::Key_Escape);
                EXPECT_FALSE(janela->isVisible());
            }
        });
        acao(u"UnidadesDeMedidaClick")->trigger();
        ASSERT_TRUE(viu) << semResposta().toStdString();
        EXPECT_EQ(fechou, k.fecha);
        EXPECT_EQ(usuario.texts().value(0), pergunta) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(usuario.pending(), 0);
        if (!k.fecha) {
            EXPECT_TRUE(emEdicao) << "o Não mantém as alterações";
            EXPECT_EQ(digitadoNoCampo, QStringLiteral("ZZ"));
        }
        EXPECT_FALSE(unidades.isEditing());
        EXPECT_EQ(gravadasNoDisco(unidades, colunas), antes);
    }
}

} // namespace
