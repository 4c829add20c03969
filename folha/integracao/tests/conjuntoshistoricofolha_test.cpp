// A grade de digitação da padronização de verbas e os campos do histórico de salários
// pelo teclado, a partir do menu: o que se digita e se confirma fica gravado uma vez, e o que
// a regra recusa não fica, com uma só mensagem.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace folha;
namespace cf = folha::campos;

namespace {

class ConjuntosHistoricoFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    /// As linhas do arquivo, lidas de novo do disco: cada uma com os campos pedidos
    /// separados por "|" (um campo nulo vira "<nulo>").
    QStringList linhasGravadas(const QString &arquivo, const QStringList &nomes)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(programa->pastas().dados);
        t.setTableName(arquivo);
        if (!t.open().ok())
            return {QStringLiteral("(não abriu)")};
        QStringList r;
        for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok()) {
            QStringList campos;
            for (const QString &n : nomes)
                campos << (t.field(n).isNull() ? QStringLiteral("<nulo>") : t.field(n).asString());
            r << campos.join(u'|');
        }
        return r;
    }

    /// Tab até o foco chegar à grade; falso se não chegar.
    static bool tabAteAGrade(QWidget *janela, platform::ui::DbGrid *grade)
    {
        for (int i = 0; i < 60 && QApplication::focusWidget() != grade; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Tab);
        return QApplication::focusWidget() == grade;
    }

    /// Digita `texto` na célula atual da grade, como o usuário: a primeira tecla abre a
    /// caixa da célula, as outras vão para ela.
    static void digitar(platform::ui::DbGrid *grade, const QString &texto)
    {
        // Tab de uma célula aberta já abre a seguinte.
        if (QWidget *aberta = grade->cellEditor()) {
            QTest::keyClicks(aberta, texto);
            return;
        }
        QTest::keyClick(grade, texto.front().toLatin1());
        QWidget *editor = grade->cellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, texto.mid(1));
    }

    /// Tab na célula aberta (ou na grade).
    static void tab(platform::ui::DbGrid *grade)
    {
        QTest::keyClick(grade->cellEditor() ? grade->cellEditor() : static_cast<QWidget *>(grade), Qt::Key_Tab);
    }
};

TEST_F(ConjuntosHistoricoFolhaTest, ConjuntoSemCodigoNaoEhGravadoEORecusadoAvisaUmaVez)
{
    const QStringList antes = linhasGravadas(QStringLiteral("CODPVERB.DB"), {cf::CodigoPadronizacaoVerba});
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_FALSE(antes.contains(QStringLiteral("<nulo>")));
    const QString recusa = QStringLiteral("Os códigos até 199 são mantidos pelo sistema.");
    std::optional<platform::ui::ScriptedDialogs> dialogos;  // depois do primeiro aviso
    bool abriu = false;
    whenModalShows<janelas::TPadronizacaoVerbasGeral>([&](janelas::TPadronizacaoVerbasGeral *janela) {
        abriu = true;
        auto fechar = qScopeGuard([p = QPointer<QDialog>(janela)] {
            if (p && p->isVisible())
                p->done(QDialog::Rejected);
        });
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([janela] { return janela->isActiveWindow(); }));
        auto *grade = janela->findChildren<platform::ui::DbGrid *>().value(0);
        ASSERT_NE(grade, nullptr);
        ASSERT_TRUE(tabAteAGrade(janela, grade));

        // Um conjunto do sistema (o primeiro): a descrição não muda, com um só aviso, de
        // verdade na tela (ele tira o foco da caixa da célula).
        QStringList avisos;
        QList<QPointer<QMessageBox>> vistas;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa || vistas.contains(caixa) || !caixa->isVisible())
                return;
            vistas << caixa;
            avisos << caixa->text();
            caixa->done(0);
        });
        vigia.start(10);
        QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_Right);
        QTest::keyClick(grade, Qt::Key_X);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !avisos.isEmpty() && !qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        }));
        vigia.stop();
        EXPECT_EQ(avisos, QStringList{recusa});

        // Uma linha nova com a descrição e sem o código: recusada ao deixar a linha.
        dialogos.emplace();
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_Down);
        ASSERT_NO_FATAL_FAILURE(digitar(grade, QStringLiteral("SEM CODIGO")));
        // Deixar a linha pergunta "Confirma a gravação destes dados ?": o Sim tenta gravar.
        dialogos->press(platform::ui::Button::Yes);
        tab(grade);
        QApplication::processEvents();
        EXPECT_EQ(dialogos->texts().count(recusa), 1) << dialogos->texts().join(u'|').toStdString();
        // Esc fecha a caixa da célula e Esc de novo desiste da linha nova.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(janela),
                            Qt::Key_Escape);
        // Uma linha que ainda esteja por gravar é descartada ao fechar (Não à pergunta).
        if (grade->datasetModel()->dataSource()->dataset()->isEditing())
            dialogos->press(platform::ui::Button::No);
    });
    programa->principal().acaoDoComando(u"PadronizaoGeraldeVerbas1Click")->trigger();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(linhasGravadas(QStringLiteral("CODPVERB.DB"), {cf::CodigoPadronizacaoVerba}), antes);
}

// Com uma linha no histórico de salários, uma segunda digitada nos campos do histórico
// (F4 inclui, com o cursor na data) e confirmada com OK fica gravada ao lado da primeira.
TEST_F(ConjuntosHistoricoFolhaTest, SalarioDigitadoNoHistoricoFicaGravadoNoOk)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                  QStringLiteral("JOSE PADEIRO"), QStringLiteral("01"),
                                                  QDate(2020, 1, 2), [](platform::db::Table &func) {
                                                      func.field(cf::Salario_Base).setValue(3000.0);
                                                  }));
    testes::GravarRegistro(sessao, programa->pastas().dados, QStringLiteral("SALALTR.DB"),
                           {{cf::CodgEmpr, QStringLiteral("0001")}, {cf::CodgFunc, QStringLiteral("0007")},
                            {cf::Data, QDate(2026, 1, 1)}, {cf::SalarioBase, 3000.0}});
    const QStringList nomes = {cf::CodgFunc, cf::Data, cf::SalarioBase};
    ASSERT_EQ(linhasGravadas(QStringLiteral("SALALTR.DB"), nomes).size(), 1);

    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false;
    esperarModal([&](QDialog *modal) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)) {
            modal->accept();
            return false;
        }
        auto *janela = qobject_cast<janelas::TFuncionarios *>(modal);
        if (!janela || !janela->isVisible())
            return false;
        abriu = true;
        auto fechar = qScopeGuard([p = QPointer<QDialog>(janela)] {
            if (p && p->isVisible())
                p->done(QDialog::Rejected);
        });
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([janela] { return janela->isActiveWindow(); }));
        windowtest::pressKey(janela, Qt::Key_4);  // "&4- Históricos", na aba "&Salários"
        QWidget *data = janela->controleHistorico(cf::Data);
        EXPECT_EQ(QApplication::focusWidget(), data) << "o cursor vai à data do salário";
        pressLikeAPerson(Qt::Key_F4);
        EXPECT_EQ(QApplication::focusWidget(), data) << "a linha nova começa pela data";
        EXPECT_TRUE(typeLikeAPerson(QStringLiteral("01/03/2026")));
        pressLikeAPerson(Qt::Key_Tab);
        EXPECT_TRUE(typeLikeAPerson(QStringLiteral("3300,00")));
        pressLikeAPerson(Qt::Key_Tab);
        windowtest::pressKey(janela, Qt::Key_O);  // "&OK"
        EXPECT_TRUE(QTest::qWaitFor([janela] { return !janela->isVisible(); }));
        return true;
    });
    programa->principal().acaoDoComando(u"Empregados1Click")->trigger();
    ASSERT_TRUE(abriu);
    QStringList gravadas = linhasGravadas(QStringLiteral("SALALTR.DB"), nomes);
    gravadas.sort();
    EXPECT_EQ(gravadas, (QStringList{QStringLiteral("0007|01/01/2026|3000"), QStringLiteral("0007|01/03/2026|3300")}))
        << dialogos.texts().join(u'|').toStdString();
}

} // namespace
