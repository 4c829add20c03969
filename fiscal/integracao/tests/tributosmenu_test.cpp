// O controle de tributos pelo menu do programa montado: na janela dos doze meses do
// IPI, toda tecla, clique ou botão do navegador que deixa um mês alterado pergunta
// antes de gravar ("Não" fica no mês, em edição, sem gravar); e a primeira empresa
// gravada por outro programa (a folha, ao enviá-la) vale nos menus sem reabrir nada.
#include "programafiscalteste.h"
#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace c = fiscal::campos;
using platform::ui::Button;
using Acao = platform::ui::Navigator::Action;

const QString kPergunta = QStringLiteral("Confirma a gravação destes dados ?");

class TributosPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    QString arquivoIpi() const { return QStringLiteral("RIPI0007.DB"); }

    /// Os doze meses do IPI da empresa 0007 como o escritório os tem: 100,00 por mês.
    void gravarMeses()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(arquivoIpi());
        ASSERT_TRUE(t.open().ok()) << t.lastError().text().toStdString();
        ASSERT_TRUE(t.emptyTable().ok());
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(t.append().ok());
            t.field(QString(c::Mes)).setAsString(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
            t.field(QString(c::IPI)).setAsFloat(100.0);
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        }
    }

    /// O IPI gravado no arquivo para o mês `mes` ("02").
    double ipiGravado(const char *mes)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(arquivoIpi());
        EXPECT_TRUE(t.open().ok());
        EXPECT_TRUE(t.locate(c::Mes, {QString::fromLatin1(mes)}).valueOr(false)) << mes;
        return t.field(QString(c::IPI)).asFloat();
    }
};

/// Um modo de deixar a linha: uma tecla (no controle com o foco), um clique noutra
/// linha da grade ou um botão do navegador.
struct SaidaDoMes {
    const char *nome;
    Qt::Key tecla = Qt::Key_unknown;
    Qt::KeyboardModifiers modificadores = {};
    int cliqueNaLinha = -1;
    std::optional<Acao> botao;
};

void teclar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = {})
{
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, tecla, modificadores);
}

void sair(fiscal::janelas::TControleMensal *janela, const SaidaDoMes &s)
{
    platform::ui::DbGrid *grade = janela->grade();
    if (s.cliqueNaLinha >= 0) {
        const QRect celula = grade->visualRect(grade->model()->index(s.cliqueNaLinha, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    } else if (s.botao) {
        QTest::mouseClick(janela->DBNavigator1()->button(*s.botao), Qt::LeftButton);
    } else {
        // O Tab sai da última coluna para a linha seguinte: a grade volta a ela
        // (na mesma linha) quando o editor já fechou.
        if (s.tecla == Qt::Key_Tab && !grade->cellEditor()) {
            const int ultima = grade->model()->columnCount() - 1;
            grade->setCurrentIndex(grade->model()->index(grade->currentIndex().row(), ultima));
        }
        teclar(s.tecla, s.modificadores);
    }
}

// "Tributos federais › Ipi": fevereiro recebe 20 pela grade e cada saída pergunta.
// "Não" deixa fevereiro em edição, na mesma linha, e nada é gravado; "Sim" grava e sai.
TEST_F(TributosPeloMenuTest, CadaSaidaDeUmMesAlteradoPerguntaAntesDeGravar)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "Sete Comercio Ltda"));
    ASSERT_NO_FATAL_FAILURE(gravarMeses());
    const SaidaDoMes saidas[] = {
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
        {"seta acima", Qt::Key_Up},
        {"seta abaixo", Qt::Key_Down},
        {"PgDn", Qt::Key_PageDown},
        {"PgUp", Qt::Key_PageUp},
        {"Tab na última coluna", Qt::Key_Tab},
        {"clique noutro mês", Qt::Key_unknown, {}, 5},
        {"botão último", Qt::Key_unknown, {}, -1, Acao::Last},
        {"botão anterior", Qt::Key_unknown, {}, -1, Acao::Prior},
    };
    usuario.clearRequests();
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<fiscal::janelas::TControleMensal *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        auto fechar = ativarEFecharAoSair(janela);
        platform::ui::DbGrid *grade = janela->grade();
        platform::db::Dataset &meses = *grade->datasetModel()->dataSource()->dataset();
        const int ultimaColuna = grade->model()->columnCount() - 1;
        int valor = 20;
        for (const SaidaDoMes &s : saidas) {
            SCOPED_TRACE(s.nome);
            ASSERT_FALSE(meses.isEditing());
            // Fevereiro, na coluna do IPI (na última, para o Tab).
            const bool tab = s.tecla == Qt::Key_Tab;
            grade->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([grade] { return grade->hasFocus(); }));
            grade->setCurrentIndex(grade->model()->index(1, tab ? ultimaColuna : 1));
            ASSERT_EQ(meses.field(QString(c::Mes)).asString(), QStringLiteral("02"));
            const double antes = ipiGravado("02");
            const QString digitado = QString::number(valor++);
            if (tab)
                ASSERT_TRUE(grade->model()->flags(grade->currentIndex()) & Qt::ItemIsEditable);
            for (QChar ch : digitado)
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            ASSERT_TRUE(meses.isEditing());

            usuario.clearRequests();
            usuario.press(Button::No);
            sair(janela, s);
            QApplication::processEvents();
            EXPECT_EQ(usuario.texts().join(u'|'), kPergunta);
            EXPECT_TRUE(meses.isEditing()) << "\"Não\" mantém o mês em edição";
            EXPECT_EQ(meses.field(QString(c::Mes)).asString(), QStringLiteral("02"));
            EXPECT_EQ(grade->currentIndex().row(), 1);
            ASSERT_EQ(grade->selectionModel()->selectedRows().size(), 1) << "a linha marcada é fevereiro";
            EXPECT_EQ(grade->selectionModel()->selectedRows().first().row(), 1);
            EXPECT_DOUBLE_EQ(ipiGravado("02"), antes) << "nada gravado com \"Não\"";

            usuario.clearRequests();
            usuario.press(Button::Yes);
            sair(janela, s);
            QApplication::processEvents();
            EXPECT_EQ(usuario.texts().join(u'|'), kPergunta);
            EXPECT_FALSE(meses.isEditing());
            EXPECT_NE(meses.field(QString(c::Mes)).asString(), QStringLiteral("02"));
            if (!tab)
                EXPECT_DOUBLE_EQ(ipiGravado("02"), digitado.toDouble());
            if (meses.isEditing())
                ASSERT_TRUE(meses.cancel().ok());
        }
        // Sem alteração, andar não pergunta nada.
        usuario.clearRequests();
        grade->setCurrentIndex(grade->model()->index(1, 1));
        teclar(Qt::Key_End, Qt::ControlModifier);
        teclar(Qt::Key_Up);
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        janela->BitBtn3()->click();
    });
    acao(u"IPI2Click")->trigger();
    EXPECT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(semResposta(), QString());
}

// Uma empresa ainda não totalizada: a janela do Cofins diz o que rodar para lançar os
// meses, na linha dos totais e ao apertar a conta, em vez de acusar a tabela.
TEST_F(TributosPeloMenuTest, TabelaAindaNaoTotalizadaDizOQueRodar)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "Sete Comercio Ltda"));
    usuario.clearRequests();
    QString totais;
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<fiscal::janelas::TControleMensal *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        auto fechar = ativarEFecharAoSair(janela);
        totais = janela->textoTotais();
        windowtest::pressKey(janela, Qt::Key_R);  // "A &recolher"
        QApplication::processEvents();
        janela->BitBtn3()->click();
    });
    acao(u"CofinsePis1Click")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    const QString dica = QStringLiteral("Totalização das Notas Fiscais");
    EXPECT_TRUE(totais.contains(dica)) << totais.toStdString();
    EXPECT_FALSE(totais.contains(u"Nada foi gravado")) << totais.toStdString();
    const QString mensagens = usuario.texts().join(u'|');
    EXPECT_TRUE(mensagens.contains(dica)) << mensagens.toStdString();
    EXPECT_FALSE(mensagens.contains(u"Nada foi gravado")) << mensagens.toStdString();
}

// A folha grava a primeira empresa no cadastro (EMPRESA2.DB) com o programa fiscal
// aberto, por outra conexão como a de outro processo: os menus a veem sem que o
// cadastro de empresas seja aberto (o seletor a mostra, sem "Primeiramente...").
TEST_F(TributosPeloMenuTest, EmpresaGravadaPorOutroProgramaValeNosMenus)
{
    partir();
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.isActive());
    ASSERT_TRUE(empresas.isEmpty());
    // Com o cadastro vazio, o menu recusa.
    usuario.clearRequests();
    usuario.press(Button::Ok);
    acao(u"IPI2Click")->trigger();
    EXPECT_EQ(usuario.texts().join(u'|'), QStringLiteral("Primeiramente, cadastre uma empresa."));

    {
        platform::db::Session outroPrograma;
        const auto pasta = sessao.resolveFolder(empresas.databaseName());
        ASSERT_TRUE(pasta.ok());
        platform::db::Table t(&outroPrograma);
        t.setDatabaseName(*pasta);
        t.setTableName(empresas.tableName());
        ASSERT_TRUE(t.open().ok()) << t.lastError().text().toStdString();
        ASSERT_TRUE(t.append().ok());
        t.field(QString(c::Codigo)).setAsString(QStringLiteral("0031"));
        t.field(QString(c::Razao_Social)).setAsString(QStringLiteral("Enviada Pela Folha Ltda"));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        t.close();
    }

    usuario.clearRequests();
    // O estado visto pelo seletor fica com quem o vigia, que pode sobreviver ao teste.
    auto viuSeletor = std::make_shared<bool>(false);
    whenModalShows<fiscal::janelas::TPesquisaEmpresa>([viuSeletor](fiscal::janelas::TPesquisaEmpresa *p) {
        *viuSeletor = true;
        p->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(p));
        QTest::keyClick(p, Qt::Key_Escape);
    });
    acao(u"IPI2Click")->trigger();
    EXPECT_TRUE(*viuSeletor) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(usuario.texts().contains(QStringLiteral("Primeiramente, cadastre uma empresa.")));
    ASSERT_FALSE(empresas.isEmpty());
    EXPECT_EQ(empresas.field(QString(c::Razao_Social)).asString(), QStringLiteral("Enviada Pela Folha Ltda"));
}

} // namespace
