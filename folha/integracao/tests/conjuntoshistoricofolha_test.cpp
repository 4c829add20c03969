// As grades de digitação da padronização de verbas e do histórico de salários pelo
// teclado, a partir do menu: o que se digita e se confirma fica gravado uma vez, e o que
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

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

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
        QTest::keyClick(grade, texto.front().toLatin1());
        QWidget *editor = grade->cellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, texto.mid(1));
    }
};

TEST_F(ConjuntosHistoricoFolhaTest, ConjuntoSemCodigoNaoEhGravadoEORecusadoAvisaUmaVez)
{
    const QStringList antes = linhasGravadas(QStringLiteral("CODPVERB.DB"), {cf::CodigoPadronizacaoVerba});
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_FALSE(antes.contains(QStringLiteral("<nulo>")));
    platform::ui::ScriptedDialogs dialogos;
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

        // Um conjunto do sistema (o primeiro): a descrição não muda, com um só aviso.
        QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_Right);
        QTest::keyClick(grade, Qt::Key_X);
        QApplication::processEvents();
        EXPECT_EQ(dialogos.texts().count(QStringLiteral("Os códigos até 199 são mantidos pelo sistema.")), 1)
            << dialogos.texts().join(u'|').toStdString();

        // Uma linha nova com a descrição e sem o código: recusada ao deixar a linha.
        dialogos.clearRequests();
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_Down);
        ASSERT_NO_FATAL_FAILURE(digitar(grade, QStringLiteral("SEM CODIGO")));
        QTest::keyClick(grade->cellEditor(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(dialogos.texts().count(QStringLiteral("Os códigos até 199 são mantidos pelo sistema.")), 1)
            << dialogos.texts().join(u'|').toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    programa->principal().acaoDoComando(u"PadronizaoGeraldeVerbas1Click")->trigger();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(linhasGravadas(QStringLiteral("CODPVERB.DB"), {cf::CodigoPadronizacaoVerba}), antes);
}

// Com uma linha no histórico de salários, uma segunda digitada na grade e confirmada
// com OK fica gravada ao lado da primeira.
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
        platform::ui::DbGrid *grade = nullptr;
        for (auto *g : janela->findChildren<platform::ui::DbGrid *>())
            if (g->isVisible() && g->model() && g->model()->rowCount() == 1 && !grade)
                grade = g;
        EXPECT_NE(grade, nullptr);
        if (!grade)
            return true;
        EXPECT_TRUE(tabAteAGrade(janela, grade));
        QTest::keyClick(grade, Qt::Key_Down);
        EXPECT_NO_FATAL_FAILURE(digitar(grade, QStringLiteral("01/03/2026")));
        QTest::keyClick(grade->cellEditor(), Qt::Key_Tab);
        EXPECT_NO_FATAL_FAILURE(digitar(grade, QStringLiteral("3300,00")));
        QTest::keyClick(grade->cellEditor(), Qt::Key_Tab);
        windowtest::pressKey(janela, Qt::Key_O);  // "&OK"
        EXPECT_TRUE(QTest::qWaitFor([janela] { return !janela->isVisible(); }));
        return true;
    });
    programa->principal().acaoDoComando(u"Empregados1Click")->trigger();
    ASSERT_TRUE(abriu);
    QStringList gravadas = linhasGravadas(QStringLiteral("SALALTR.DB"), nomes);
    gravadas.sort();
    EXPECT_EQ(gravadas, (QStringList{QStringLiteral("0007|01/01/2026|3000,00"), QStringLiteral("0007|01/03/2026|3300,00")}))
        << dialogos.texts().join(u'|').toStdString();
}

} // namespace
