// O teclado nas janelas de registro do programa montado, aberto pelos itens do menu:
// as teclas de registro da janela valem com o cursor num campo em edição;
// a gravação que esbarra numa tabela presa por outro programa avisa uma vez, pela
// pasta como o escritório a conhece, e nada do que foi digitado se perde.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/combustiveis/janelas/postospbjanela.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>

using namespace fiscal;
using platform::ui::Button;

namespace {

namespace c = fiscal::campos;

class TecladoRegistrosTest : public testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        platform::db::Table &e = dados->dm1().Empresas();
        ASSERT_TRUE(e.append());
        e.field(c::Codigo).setAsString(QStringLiteral("0001"));
        e.field(c::Razao_Social).setAsString(QStringLiteral("POSTO TESTE LTDA"));
        e.field(c::Bairro).setAsString(QStringLiteral("CENTRO"));
        ASSERT_TRUE(e.post());
        auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0001"));
        ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
        usuario.clearRequests();
    }

    /// A tabela `catalogo` da empresa no exercício, lida de novo do disco (criada
    /// quando ainda não existe).
    std::unique_ptr<platform::db::Table> tabelaDaEmpresa(const char *catalogo, const char *arquivo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        EXPECT_NE(def, nullptr);
        const QString pasta = dados->pastas().exercicio;
        platform::db::TableFile arquivoTabela(pasta, QString::fromLatin1(arquivo));
        if (!arquivoTabela.exists())
            EXPECT_TRUE(arquivoTabela.create(tabelas::DefinicaoTabela(*def)).ok()) << arquivo;
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pasta);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok()) << arquivo;
        return t;
    }

    int vezes(const QString &texto) const
    {
        return static_cast<int>(usuario.texts().count(texto) + mostradas.count(texto));
    }

    /// Enquanto a guarda vive, as caixas de mensagem aparecem na tela (sem o usuário
    /// roteirizado) e cada uma é fechada com Enter, como o usuário faz; os textos vão
    /// para `mostradas`.
    [[nodiscard]] auto caixasDeVerdade()
    {
        auto anterior = std::make_shared<platform::ui::DialogAnswerer>(platform::ui::setDialogAnswerer({}));
        auto *relogio = new QTimer;
        QObject::connect(relogio, &QTimer::timeout, [this] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible() || caixa->property("fechadaPeloTeste").toBool())
                return;
            caixa->setProperty("fechadaPeloTeste", true);
            mostradas << caixa->text().replace(u'\n', u'\r');
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        relogio->start(30);
        return qScopeGuard([anterior, relogio] {
            delete relogio;
            platform::ui::setDialogAnswerer(*anterior);
        });
    }
    QStringList mostradas;

    /// Uma tecla como o sistema de janelas a entrega: à janela ativa, ou, sem janela
    /// ativa (um gerenciador de janelas cujo foco segue o ponteiro, depois que uma
    /// caixa fechou), a `janela`, que está sob o ponteiro.
    static void teclaNaJanela(QWidget *janela, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        if (QApplication::activeWindow())
            QTest::keyClick(typing::keyTarget(), tecla, mods);
        else
            QTest::keyClick(janela->windowHandle(), tecla, mods);
        typing::betweenKeys();
    }
    static void digitarNaJanela(QWidget *janela, const QString &texto)
    {
        for (const QChar ch : texto) {
            if (QApplication::activeWindow())
                QTest::keyClick(typing::keyTarget(), ch.toLatin1());
            else
                QTest::keyClick(janela->windowHandle(), ch.toLatin1());
            typing::betweenKeys();
        }
    }

    /// O usuário volta à janela (um clique no título): ela é a ativa de novo.
    static void devolverAJanela(QWidget *janela)
    {
        if (!QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 300))
            janela->activateWindow();
        QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 2000);
        QApplication::processEvents();
    }

    /// Os textos de `campo` em todas as linhas de `t`, na ordem da tabela.
    static QStringList valores(platform::db::Table &t, const char *campo)
    {
        QStringList v;
        for (platform::Status s = t.first(); s && !t.eof(); s = t.next())
            v << t.field(QString::fromLatin1(campo)).asString();
        return v;
    }
};

bool focoEm(const QWidget *w) { return QApplication::focusWidget() == w; }

// Cadastro de itens: com o item em edição e o cursor na descrição, Ctrl+End e
// Ctrl+Home são os do menu (último e primeiro registro), pelo navegador: perguntam
// "Confirma a gravação destes dados ?". O Não deixa a linha em edição no mesmo item,
// com o que foi digitado, e nada é gravado.
TEST_F(TecladoRegistrosTest, CtrlEndECtrlHomeNumCampoEmEdicaoPerguntamPelaGravacao)
{
    {
        auto itens = tabelaDaEmpresa("ITEM.DB", "Item0001.DB");
        for (const char *descricao : {"ARRUELA", "PARAFUSO", "PORCA"}) {
            ASSERT_TRUE(itens->append());
            itens->field(c::CodgItem).setAsString(QString::fromLatin1(descricao).left(5));
            itens->field(c::DscrItem).setAsString(QString::fromLatin1(descricao));
            itens->field(c::Undd).setAsString(QStringLiteral("UN"));
            ASSERT_TRUE(itens->post()) << itens->lastError().text().toStdString();
        }
    }
    const QString pergunta = QStringLiteral("Confirma a gravação destes dados ?");
    struct Caso {
        const char *nome;
        Qt::Key tecla;          // com Ctrl
        Button resposta;
        bool emEdicao;          // depois da resposta
        const char *itemDepois; // a descrição da linha atual
    };
    const Caso casos[] = {
        {"Ctrl+End, Não", Qt::Key_End, Button::No, true, "ARRUELAX"},
        {"Ctrl+Home, Não", Qt::Key_Home, Button::No, true, "ARRUELAX"},
    };
    std::vector<std::string> falhas;
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *cadastro = dynamic_cast<janelas::TFrmCadItens *>(w);
        ASSERT_NE(cadastro, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(cadastro);
        platform::db::Table &itens = dados->dm2().Itens;
        QWidget *descricao = cadastro->controle(c::DscrItem);
        ASSERT_NE(descricao, nullptr);
        // Do primeiro item, em edição pelo navegador, ao fim da descrição.
        pressLikeAPerson(Qt::Key_Home, Qt::ControlModifier);
        ASSERT_EQ(itens.field(c::DscrItem).asString(), QStringLiteral("ARRUELA"));
        pressLikeAPerson(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(itens.isEditing());
        for (int t = 0; t < 40 && !focoEm(descricao); ++t)
            pressLikeAPerson(Qt::Key_Tab);
        ASSERT_TRUE(focoEm(descricao)) << "o Tab chega à descrição";
        pressLikeAPerson(Qt::Key_End);
        typeLikeAPerson(QStringLiteral("X"));
        for (const Caso &k : casos) {
            SCOPED_TRACE(k.nome);
            usuario.clearRequests();
            usuario.press(k.resposta);
            pressLikeAPerson(k.tecla, Qt::ControlModifier);
            EXPECT_EQ(usuario.texts(), QStringList{pergunta});
            ASSERT_EQ(usuario.pending(), 0) << "a pergunta não veio";
            EXPECT_EQ(itens.isEditing(), k.emEdicao);
            const QString atual = k.emEdicao ? qobject_cast<QLineEdit *>(descricao)->text()
                                             : itens.field(c::DscrItem).asString();
            EXPECT_EQ(atual, QString::fromLatin1(k.itemDepois));
        }
        // Esc pergunta se cancela: Sim desfaz e fecha.
        usuario.press(Button::Yes);
        pressLikeAPerson(Qt::Key_Escape);
        EXPECT_FALSE(cadastro->isVisible());
    });
    acao(u"CadastroDeItensClick")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    // As linhas gravadas, lidas do disco: o Não não gravou a descrição digitada.
    auto itens = tabelaDaEmpresa("ITEM.DB", "Item0001.DB");
    QStringList descricoes = valores(*itens, c::DscrItem);
    descricoes.sort();
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("ARRUELA"), QStringLiteral("PARAFUSO"), QStringLiteral("PORCA")}));
}

// Cadastro de empresas, que tem também a grade das inscrições de substituto com o
// seu navegador: Ctrl+Shift+I num campo da empresa inclui uma empresa (nada é
// digitado sobre a que estava aberta); clicada a grade, Ctrl+Shift+I inclui uma
// inscrição e a empresa fica como estava.
TEST_F(TecladoRegistrosTest, InclusaoPeloTecladoNoCadastroDeEmpresasComAGradeDasInscricoes)
{
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *cadastro = dynamic_cast<janelas::TCadastraEmpresa *>(w);
        ASSERT_NE(cadastro, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(cadastro);
        platform::db::Table &empresas = dados->dm1().Empresas();
        platform::db::Table &inscricoes = dados->dm1().TbIE_ST_UF();
        ASSERT_EQ(empresas.field(c::Razao_Social).asString(), QStringLiteral("POSTO TESTE LTDA"));
        pressLikeAPerson(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(empresas.state(), platform::db::DatasetState::Insert);
        EXPECT_FALSE(inscricoes.isEditing());
        typeLikeAPerson(QStringLiteral("0002"));
        pressLikeAPerson(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(empresas.isEditing());
        EXPECT_EQ(empresas.field(c::Razao_Social).asString(), QStringLiteral("POSTO TESTE LTDA"));

        // A página da grade, pelo Ctrl+Tab; um clique na grade.
        platform::ui::DbGrid *grade = cadastro->gradeInscricoesSubstituto();
        ASSERT_NE(grade, nullptr);
        for (int t = 0; t < 12 && !grade->isVisible(); ++t)
            pressLikeAPerson(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(grade->isVisible());
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QApplication::processEvents();
        ASSERT_TRUE(grade->hasFocus() || grade->isAncestorOf(QApplication::focusWidget()));
        pressLikeAPerson(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(inscricoes.state(), platform::db::DatasetState::Insert);
        EXPECT_FALSE(empresas.isEditing());
        usuario.press(Button::Yes);
        pressLikeAPerson(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(inscricoes.isEditing());
    });
    acao(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    // Lidas do disco: uma empresa só, com o nome que tinha.
    platform::db::Table empresas(&sessao);
    empresas.setDatabaseName(dados->pastas().dados);
    empresas.setTableName(QStringLiteral("EMPRESA2.DB"));
    ASSERT_TRUE(empresas.open().ok());
    QStringList razoes;
    for (platform::Status st = empresas.first(); st && !empresas.eof(); st = empresas.next())
        razoes << empresas.field(QString(c::Razao_Social)).asString();
    EXPECT_EQ(razoes, QStringList{QStringLiteral("POSTO TESTE LTDA")});
}

// Empresas: a gravação esbarra na tabela presa por outra conexão (outra estação). O
// usuário vê uma só mensagem, a comum, com a pasta como o escritório a conhece
// (C:\...) e nunca o caminho desta máquina; a linha continua em edição com o que foi
// digitado, e gravada de novo depois que a outra solta a tabela.
TEST_F(TecladoRegistrosTest, GravacaoNaTabelaPresaAvisaUmaVezPelaPastaDoEscritorio)
{
    platform::db::Table &empresas = dados->dm1().Empresas();
    const QString arquivo = empresas.filePath();
    ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    QStringList avisos;
    bool emEdicao = false, gravou = false, viu = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        ASSERT_TRUE(empresas.locate(c::Codigo, {QStringLiteral("0001")}).valueOr(false));
        QWidget *razao = janela->controle(c::Razao_Social);
        ASSERT_NE(razao, nullptr);
        for (int t = 0; t < 40 && !focoEm(razao); ++t)
            pressLikeAPerson(Qt::Key_Tab);
        ASSERT_TRUE(focoEm(razao)) << "o Tab chega à razão social";
        pressLikeAPerson(Qt::Key_End);
        typeLikeAPerson(QStringLiteral(" ME"));
        ASSERT_TRUE(empresas.isEditing()) << "a digitação põe a linha em edição";
        {
            // Outra conexão prende o arquivo enquanto o usuário grava.
            sqlite3 *outra = nullptr;
            ASSERT_EQ(sqlite3_open(arquivo.toUtf8().constData(), &outra), SQLITE_OK);
            const auto solta = qScopeGuard([outra] {
                sqlite3_exec(outra, "ROLLBACK;", nullptr, nullptr, nullptr);
                sqlite3_close(outra);
            });
            ASSERT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE; SELECT 1;", nullptr, nullptr, nullptr), SQLITE_OK);
            usuario.clearRequests();
            pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
            avisos = usuario.texts();
            emEdicao = empresas.isEditing();
        }
        // Solta a tabela, a mesma gravação passa.
        usuario.clearRequests();
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        gravou = !empresas.isEditing() && usuario.texts().isEmpty();
        pressLikeAPerson(Qt::Key_Escape);
    });
    acao(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u"\n|\n").toStdString();
    EXPECT_TRUE(avisos.front().startsWith(QStringLiteral("Erro ao salvar o registro.\r"))) << avisos.front().toStdString();
    EXPECT_TRUE(avisos.front().contains(QStringLiteral("\rPasta/Alias: C:\\"))) << avisos.front().toStdString();
    EXPECT_TRUE(avisos.front().endsWith(QStringLiteral("\rMensagem: Tabela bloqueada por outro usuário.")))
        << avisos.front().toStdString();
    EXPECT_FALSE(avisos.front().contains(raiz.path())) << "o caminho desta máquina";
    EXPECT_TRUE(emEdicao) << "a linha digitada continua em edição";
    EXPECT_TRUE(gravou) << usuario.texts().join(u'|').toStdString();
    // A linha lida do disco por outra tabela.
    platform::db::Table lida(&sessao);
    lida.setDatabaseName(empresas.databaseName());
    lida.setTableName(empresas.tableName());
    ASSERT_TRUE(lida.open().ok());
    ASSERT_TRUE(lida.locate(c::Codigo, {QStringLiteral("0001")}).valueOr(false));
    EXPECT_EQ(lida.field(c::Razao_Social).asString(), QStringLiteral("POSTO TESTE LTDA ME"));
}

} // namespace
