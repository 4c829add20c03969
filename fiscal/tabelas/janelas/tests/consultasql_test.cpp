// A janela do console de consultas SQL: só abre com o código de serviço do dia,
// mostra a empresa atual e executa um comando que altera dados depois da
// confirmação, relatando as linhas alteradas e os erros.
#include "fiscal/tabelas/janelas/consultasql.h"
#include "fiscal/tabelas/codigoservico.h"
#include "platform/db/query.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/testapplication.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace fiscal::tabelas;

namespace {

// Drives the SQL console window with scripted user answers. The tests of Abrir queue the replies
// to the confirmation and to the code box, then look at the result and the recorded messages. The
// others build the window directly, which skips the code, and call its click handlers to check the
// status text, the company shown and the grid.
class JanelaConsultaSql : public teste::AmbienteConsultaSql {};

TEST_F(JanelaConsultaSql, JanelaSoAbreComOCodigoDoDia)
{
    usuario.nao();
    EXPECT_FALSE(fiscal::janelas::ConsultaSql::Abrir(consulta, pastas, modulos, ui));
    EXPECT_EQ(usuario.chamadas().size(), 1u) << "desistir não pede o código";
    // Picks a code that is wrong on any day: 00000 normally, 11111 when 00000 is the code of the
    // day.
    usuario.sim().digitar(QStringLiteral("00000") == CodigoServicoDoDia() ? QStringLiteral("11111")
                                                                                     : QStringLiteral("00000"));
    EXPECT_FALSE(fiscal::janelas::ConsultaSql::Abrir(consulta, pastas, modulos, ui));

    fiscal::janelas::ConsultaSql janela(consulta, pastas, modulos, ui);
    janela.empresa()->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand.
    janela.RdBttnSistemaClick();
    EXPECT_EQ(janela.codigoEmpresa()->text(), QStringLiteral("0001"));
    EXPECT_FALSE(janela.codigoEmpresa()->isHidden());
    janela.sistema()->setChecked(true);
    janela.comando()->setPlainText(QStringLiteral("DELETE FROM \"TESTE.DB\""));
    usuario.sim();
    janela.BttnExecutarClick();
    // The DELETE has no WHERE, so 3 is the whole content of TESTE.DB.
    EXPECT_EQ(janela.situacao()->text(), QStringLiteral("Comando executado. Registros alterados: 3"));
    janela.comando()->setPlainText(QString());
    // Drops the confirmation recorded above, so that the count of 1 below covers the empty command
    // alone.
    usuario.esquecer();
    janela.BttnExecutarClick();
    ASSERT_EQ(usuario.textos().size(), 1);
    EXPECT_TRUE(usuario.textos().first().startsWith(QStringLiteral("Erro na execução da query")));
}

// Cada comando traz as suas colunas, com a largura do campo e do título, e a grade
// as mostra inteiras.
TEST_F(JanelaConsultaSql, ColunasDeCadaComandoComALarguraDoCampo)
{
    fiscal::janelas::ConsultaSql janela(consulta, pastas, modulos, ui);
    janela.show();
    auto *grade = janela.findChild<platform::ui::DbGrid *>();
    ASSERT_NE(grade, nullptr);
    // The second command swaps the columns and gives one a long title, so widths kept from the
    // first would fail.
    for (const char *comando : {"SELECT T.\"Código\" FROM \"TESTE.DB\" T",
                                "SELECT T.Valor, T.\"Código\" AS \"Código da empresa no cadastro\" FROM \"TESTE.DB\" T"}) {
        janela.comando()->setPlainText(QString::fromUtf8(comando));
        janela.BttnExecutarClick();
        // Lets pending layout events run before the widths are measured.
        QApplication::processEvents();
        ASSERT_TRUE(usuario.mensagens().isEmpty()) << usuario.mensagens().join(u'|').toStdString();
        const QHeaderView *cabecalho = grade->horizontalHeader();
        const QFontMetrics titulos(cabecalho->font());
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(cabecalho->sectionSize(c), titulos.horizontalAdvance(titulo)) << comando << " " << c;
        }
        const int ultima = grade->model()->columnCount() - 1;
        // The right edge of the last column must fit in the viewport, so the grid needs no
        // horizontal scrolling.
        EXPECT_LE(cabecalho->sectionViewportPosition(ultima) + cabecalho->sectionSize(ultima),
                  grade->viewport()->width())
            << comando;
    }
}

// Um código errado diz que está errado, como a senha do menu; desistir na caixa do
// código continua sem mensagem.
TEST_F(JanelaConsultaSql, CodigoErradoDizQueEstaErrado)
{
    const QString errado = CodigoServicoDoDia() == QStringLiteral("12345") ? QStringLiteral("54321") : QStringLiteral("12345");
    // Empty text confirmed with OK counts as a wrong code and gets the same single error; only
    // cancelling is silent.
    for (const QString &digitado : {errado, QString()}) {
        usuario.esquecer();
        usuario.sim().digitar(digitado);
        EXPECT_FALSE(fiscal::janelas::ConsultaSql::Abrir(consulta, pastas, modulos, ui));
        ASSERT_EQ(usuario.mensagens().size(), 1) << digitado.toStdString();
        EXPECT_EQ(usuario.mensagens().first(), fiscal::janelas::ConsultaSql::TextoCodigoSegurancaInvalido());
        EXPECT_EQ(usuario.chamadas().back().tipo, common::Interacao::Tipo::Erro);
    }
    usuario.esquecer();
    // Yes answers the first question and the cancel falls on the code box, unlike nao(), which
    // stops before the code is asked.
    usuario.sim().cancelar();
    EXPECT_FALSE(fiscal::janelas::ConsultaSql::Abrir(consulta, pastas, modulos, ui));
    EXPECT_TRUE(usuario.mensagens().isEmpty());
}

} // namespace
