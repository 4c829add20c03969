// O cadastro de empresas e o registro do escritório abertos pelos itens do menu e
// usados pelo teclado: os rótulos e as listas, o Esc e o "&Cancelar" do escritório
// (desfazem sem perguntar; o botão de fechar pergunta), a página 3 depois do código
// da Gps e a página 1 à frente na gravação feita das páginas 2 a 4.
#include "folha/cadastros/janelas/cadastroempresa.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "folha/integracao/tests/programafolhateste.h"

#include "common/tabelas/camposfolha.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;

namespace {

class CadastrosPeloMenuTest : public testes::ProgramaFolhaTeste {
protected:
    /// A janela ativa, com o foco nela, antes da primeira tecla.
    static void ativar(QWidget *janela)
    {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([janela] {
            return janela->isActiveWindow() && QApplication::focusWidget()
                   && QApplication::focusWidget()->window() == janela;
        }));
        typing::betweenKeys();
    }

    /// Tab até o controle do campo (no máximo 60 vezes); falso quando não chega.
    static bool tabularAte(const QString &campo)
    {
        for (int i = 0; i < 60; ++i) {
            QWidget *foco = QApplication::focusWidget();
            if (!foco)
                return false;
            if (foco->objectName() == campo)
                return true;
            pressLikeAPerson(Qt::Key_Tab);
        }
        return false;
    }

    /// O texto do rótulo do controle do campo no seu formulário (vazio sem rótulo).
    static QString rotuloDe(QWidget *janela, const QString &campo)
    {
        QWidget *controle = janela->findChild<QWidget *>(campo);
        if (!controle)
            return QStringLiteral("(sem o controle)");
        for (QFormLayout *form : janela->findChildren<QFormLayout *>())
            if (auto *rotulo = qobject_cast<QLabel *>(form->labelForField(controle)))
                return rotulo->text();
        return {};
    }

    /// A linha do escritório, gravada com a razão social e o tipo de inscrição dados.
    void gravarEscritorio(const QString &razao, const QString &tipo)
    {
        platform::db::Dataset &contador = programa->dm1().Contador;
        if (!contador.isActive())
            ASSERT_TRUE(contador.open().ok());
        ASSERT_TRUE((contador.isEmpty() ? contador.append() : contador.edit()).ok());
        contador.field(cf::Razao_Social).setAsString(razao);
        contador.field(cf::TipodeInscricaoResp).setAsString(tipo);
        ASSERT_TRUE(contador.post().ok()) << contador.lastError().text().toStdString();
    }
};

// Os rótulos e os itens das listas, como o usuário os lê nas duas janelas.
TEST_F(CadastrosPeloMenuTest, RotulosEItensDasListas)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    ASSERT_NO_FATAL_FAILURE(gravarEscritorio(QStringLiteral("ESCRITORIO"), QStringLiteral("1")));
    const QStringList tipos = {QStringLiteral("1 - Cnpj"), QStringLiteral("2 - Cei"), QStringLiteral("3 - Cpf")};
    const struct {
        const char16_t *comando;
        QString campo;
        QString rotulo;
        QStringList itens;  // vazio: não é lista
    } casos[] = {
        {u"Contabilista1Click", cf::TipodeInscricaoResp.texto(), QStringLiteral("Tipo Inscr."), tipos},
        {u"EmpresasContribuintes1Click", cf::TipodeInscricaoResp.texto(), QStringLiteral("Tipo Inscrição"), tipos},
        {u"EmpresasContribuintes1Click", cf::CNPJAssoc.texto(), QStringLiteral("CNPJ Contrib. Assoc."), {}},
        {u"EmpresasContribuintes1Click", cf::CNPJSind.texto(), QStringLiteral("CNPJ Sindical"), {}},
        {u"EmpresasContribuintes1Click", cf::CNPJAssist.texto(), QStringLiteral("CNPJ Contrib. Assist."), {}},
        {u"EmpresasContribuintes1Click", cf::CNPJConf.texto(), QStringLiteral("CNPJ Conf."), {}},
    };
    for (const auto &c : casos) {
        QString rotulo;
        QStringList itens;
        janelaDoComando(c.comando, [&](QDialog *janela) {
            rotulo = rotuloDe(janela, c.campo);
            if (auto *lista = janela->findChild<QComboBox *>(c.campo))
                for (int i = 0; i < lista->count(); ++i)
                    itens << lista->itemText(i);
        });
        EXPECT_EQ(rotulo, c.rotulo) << c.campo.toStdString();
        EXPECT_EQ(itens, c.itens) << c.campo.toStdString();
    }
}

// O tipo escolhido na lista do escritório pelas teclas é gravado só pelo código.
TEST_F(CadastrosPeloMenuTest, EscritorioGravaOCodigoDoTipoEscolhido)
{
    ASSERT_NO_FATAL_FAILURE(gravarEscritorio(QStringLiteral("ESCRITORIO"), QStringLiteral("1")));
    QString mostrado;
    whenModalShows<janelas::TForm3>([&](janelas::TForm3 *janela) {
        ASSERT_NO_FATAL_FAILURE(ativar(janela));
        ASSERT_TRUE(tabularAte(cf::TipodeInscricaoResp));
        mostrado = qobject_cast<QComboBox *>(QApplication::focusWidget())->currentText();
        pressLikeAPerson(Qt::Key_Down);
        pressLikeAPerson(Qt::Key_Down);
        windowtest::pressKey(janela, Qt::Key_O);  // "&OK"
    });
    programa->principal().acaoDoComando(u"Contabilista1Click")->trigger();
    EXPECT_EQ(mostrado, QStringLiteral("1 - Cnpj"));
    platform::db::Dataset &contador = programa->dm1().Contador;
    EXPECT_FALSE(contador.isEditing());
    EXPECT_EQ(contador.field(cf::TipodeInscricaoResp).asString(), QStringLiteral("3"));
}

// O Esc e o "&Cancelar" do escritório desfazem o que se digitou e fecham sem perguntar;
// o botão de fechar da janela pergunta "Deseja salvar estes dados?" ("Não" desfaz).
TEST_F(CadastrosPeloMenuTest, EscritorioCanceladoDesfazSemPerguntar)
{
    ASSERT_NO_FATAL_FAILURE(gravarEscritorio(QStringLiteral("ESCRITORIO"), QStringLiteral("1")));
    const struct {
        const char *nome;
        std::function<void(QWidget *)> fechar;
        QStringList perguntas;
    } casos[] = {
        {"Esc", [](QWidget *) { pressLikeAPerson(Qt::Key_Escape); }, {}},
        {"Alt+C", [](QWidget *janela) { windowtest::pressKey(janela, Qt::Key_C); }, {}},
        {"fechar", [](QWidget *janela) { janela->close(); }, {QStringLiteral("Deseja salvar estes dados?")}},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::No);
        bool fechou = false;
        whenModalShows<janelas::TForm3>([&](janelas::TForm3 *janela) {
            ASSERT_NO_FATAL_FAILURE(ativar(janela));
            ASSERT_TRUE(tabularAte(cf::Razao_Social));
            pressLikeAPerson(Qt::Key_End);
            typeLikeAPerson(QStringLiteral(" NOVO"));
            c.fechar(janela);
            fechou = QTest::qWaitFor([janela] { return !janela->isVisible(); }, 2000);
            if (!fechou)
                janela->reject();
        });
        programa->principal().acaoDoComando(u"Contabilista1Click")->trigger();
        EXPECT_TRUE(fechou) << c.nome;
        EXPECT_EQ(dialogos.texts(), c.perguntas) << c.nome;
        platform::db::Dataset &contador = programa->dm1().Contador;
        EXPECT_FALSE(contador.isEditing()) << c.nome;
        EXPECT_EQ(contador.field(cf::Razao_Social).asString().trimmed(), QStringLiteral("ESCRITORIO")) << c.nome;
    }
}

// Deixar o código da Gps traz a página 3, pelo Tab, pelo Shift+Tab e depois de escolher
// um código com as setas.
TEST_F(CadastrosPeloMenuTest, CodigoDaGpsDeixadoTrazAPagina3)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    const struct {
        const char *nome;
        std::function<void()> teclas;
    } casos[] = {
        {"Tab", [] { pressLikeAPerson(Qt::Key_Tab); }},
        {"Shift+Tab", [] { pressLikeAPerson(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"seta e Tab",
         [] {
             pressLikeAPerson(Qt::Key_Down);
             pressLikeAPerson(Qt::Key_Tab);
         }},
        {"lista aberta pelo Alt+Seta, item escolhido e Tab",
         [] {
             pressLikeAPerson(Qt::Key_Down, Qt::AltModifier);
             QTest::qWait(50);
             // A lista aberta não é a saída do campo: a página 3 ainda não veio.
             EXPECT_TRUE(QApplication::activePopupWidget() != nullptr);
             pressLikeAPerson(Qt::Key_Down);
             pressLikeAPerson(Qt::Key_Return);
             QTest::qWait(50);
             pressLikeAPerson(Qt::Key_Tab);
         }},
        {"lista aberta, Enter e Tab",
         [] {
             pressLikeAPerson(Qt::Key_Down, Qt::AltModifier);
             QTest::qWait(50);
             pressLikeAPerson(Qt::Key_Down);
             pressLikeAPerson(Qt::Key_Return);
             QTest::qWait(50);
             pressLikeAPerson(Qt::Key_Tab);
         }},
        {"digitado e Tab",
         [] {
             typeLikeAPerson(QStringLiteral("2100"));
             pressLikeAPerson(Qt::Key_Tab);
         }},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        int pagina = -1;
        whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
            ASSERT_NO_FATAL_FAILURE(ativar(janela));
            windowtest::pressKey(janela, Qt::Key_2);  // "&2- Sefip/Outros"
            typing::betweenKeys();
            ASSERT_TRUE(tabularAte(cf::CodigoGps)) << c.nome;
            c.teclas();
            QTest::qWait(20);
            pagina = janela->PageControl1()->currentIndex() + 1;
            janela->cancelar();
        });
        programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
        EXPECT_EQ(pagina, 3) << c.nome << " " << dialogos.texts().join(u'|').toStdString();
    }
}

// "&Grava alterações" (Ctrl+G) nas páginas 2, 3 e 4 traz a página 1 à frente e grava
// a empresa com a caixa desmarcada (ou marcada) pela barra de espaço.
TEST_F(CadastrosPeloMenuTest, GravacaoDasPaginas2a4TrazAPagina1)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0005"), QStringLiteral("EMPRESA CINCO")));
    const struct {
        Qt::Key pagina;
        QString campo;  // a caixa de marcar que abre a página
    } casos[] = {
        {Qt::Key_2, cf::FGTS_em_disquete.texto()},
        {Qt::Key_3, cf::RAIS_em_disquete.texto()},
        {Qt::Key_4, cf::CAGED_em_disquete.texto()},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        int pagina = -1;
        bool editando = true;
        bool antes = false;
        whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
            ASSERT_NO_FATAL_FAILURE(ativar(janela));
            windowtest::pressKey(janela, c.pagina);
            typing::betweenKeys();
            ASSERT_EQ(QApplication::focusWidget(), janela->controle(c.campo)) << c.campo.toStdString();
            antes = programa->dm1().Empresas.field(c.campo).asBool();
            pressLikeAPerson(Qt::Key_Space);
            pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
            pagina = janela->PageControl1()->currentIndex() + 1;
            editando = programa->dm1().Empresas.isEditing();
            janela->cancelar();
        });
        programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
        EXPECT_EQ(pagina, 1) << c.campo.toStdString() << " " << dialogos.texts().join(u'|').toStdString();
        EXPECT_FALSE(editando) << c.campo.toStdString();
        platform::db::Table &empresas = programa->dm1().Empresas;
        ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0005")}).value());
        EXPECT_NE(empresas.field(c.campo).asBool(), antes) << c.campo.toStdString();
    }
}

} // namespace

namespace {

// Esc com a razão social mudada e não gravada: a pergunta "Deseja salvar estes dados?";
// "Não" descarta e fecha. Aberta de novo, a janela mostra o nome gravado, e nada do que
// se digitou chega à tabela.
TEST_F(CadastrosPeloMenuTest, EscComRazaoSocialMudadaPerguntaENaoGravaDepois)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0006"), QStringLiteral("EMPRESA SEIS")));
    for (int vez = 0; vez < 2; ++vez) {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::No);
        whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
            ASSERT_NO_FATAL_FAILURE(ativar(janela));
            ASSERT_TRUE(tabularAte(cf::Razao_Social));
            pressLikeAPerson(Qt::Key_End);
            typeLikeAPerson(QStringLiteral("Z"));
            pressLikeAPerson(Qt::Key_Escape);
            QTest::qWait(50);
        });
        programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Deseja salvar estes dados?")}) << vez;
        EXPECT_FALSE(programa->dm1().Empresas.isEditing()) << vez;
        platform::db::Session outra;
        platform::db::Table empresas(&outra);
        empresas.setDatabaseName(programa->pastas().dados);
        empresas.setTableName(QStringLiteral("EMPRESAS.DB"));
        ASSERT_TRUE(empresas.open().ok());
        ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0006")}).value());
        EXPECT_EQ(empresas.field(cf::Razao_Social).asString().trimmed(), QStringLiteral("EMPRESA SEIS")) << vez;
    }
}

} // namespace
