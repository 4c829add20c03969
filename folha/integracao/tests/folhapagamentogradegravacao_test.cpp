// A folha mensal (F5): o valor digitado na grade das verbas se grava ao deixar a
// linha, sem pergunta, com os dois decimais do módulo de dados; "Fec&har" e
// "Recalcular verb&as" apertados com a linha ainda em edição gravam a linha e fazem o
// que lhes cabe no mesmo aperto. A linha gravada é relida do arquivo da empresa.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace folha;
namespace cf = folha::campos;
using platform::ui::Button;

namespace {

const QString kEmpresa = QStringLiteral("0001");
const QString kFuncionario = QStringLiteral("0001");

class FolhaPagamentoGradeGravacaoTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(kEmpresa, QStringLiteral("PADARIA BOM PAO")));
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(kEmpresa, kFuncionario, QStringLiteral("ANA SOUZA"),
                                                      QStringLiteral("01"), QDate(2000, 1, 1)));
        // As verbas do conjunto padrão 1 no cadastro de verbas do funcionário, como o
        // cadastro as dá a um empregado novo: 0001, 8000, 8001, 8002 (IRRF), 8003, 9997...
        platform::db::Table verb(&sessao);
        verb.setDatabaseName(programa->pastas().dados);
        verb.setTableName(QStringLiteral("VERB.DB"));
        ASSERT_TRUE(verb.open().ok());
        platform::db::Table funv(&sessao);
        funv.setDatabaseName(QDir(programa->pastas().dados).filePath(kEmpresa));
        funv.setTableName(*common::tabelas::NomeArquivoEmpresa(u"FunV", kEmpresa));
        ASSERT_TRUE(funv.open().ok());
        for (auto v = verb.first(); v && !verb.eof() && !verb.isEmpty(); v = verb.next()) {
            if (verb.field(cf::CodigoPadronizacaoVerba).asInteger() != 1)
                continue;
            ASSERT_TRUE(funv.append().ok());
            funv.field(cf::Codigo_da_empresa).setAsString(kEmpresa);
            funv.field(cf::Codigo_do_funcionario).setAsString(kFuncionario);
            funv.field(cf::Codigo_da_verba).setAsString(verb.field(cf::Codigo_da_verba).asString());
            ASSERT_TRUE(funv.post().ok()) << funv.lastError().text().toStdString();
        }
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
    }


    /// Uma tecla; um atalho de botão (Alt) aperta o botão um instante depois: a espera
    /// vai até o botão soltar.
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        if (m & Qt::AltModifier)
            windowtest::pressKey(typing::keyTarget(), k, m);
        else
            QTest::keyClick(typing::keyTarget(), k, m);
        typing::betweenKeys();
    }

    /// Leva o foco pelo Tab até `alvo` ou para dentro dele.
    static bool tabAte(QWidget *alvo)
    {
        const auto chegou = [alvo] {
            QWidget *f = QApplication::focusWidget();
            return f && alvo && (f == alvo || alvo->isAncestorOf(f));
        };
        for (int i = 0; i < 60 && !chegou(); ++i)
            tecla(Qt::Key_Tab);
        return chegou();
    }

    /// O valor da linha do item `verba` do funcionário, relida do arquivo da empresa.
    std::optional<double> linhaGravada(const QString &verba)
    {
        platform::db::Table paga(&sessao);
        paga.setDatabaseName(QDir(programa->pastas().dados).filePath(kEmpresa));
        paga.setTableName(*common::tabelas::NomeArquivoEmpresa(u"Paga", kEmpresa));
        if (!paga.open().ok())
            return std::nullopt;
        for (auto r = paga.first(); r && !paga.eof() && !paga.isEmpty(); r = paga.next())
            if (paga.field(cf::Codigo_do_funcionario_SemAcento).asString() == kFuncionario
                && paga.field(cf::Codigo_da_verba_SemAcento).asString() == verba)
                return paga.field(cf::Valor).asCurrency().toDouble();
        return std::nullopt;
    }
};

// O IRRF (8002, a quarta linha) com 20,555 digitado no "Valor da Verba" e Enter; a
// linha deixada pela seta para baixo, pela seta para cima, por "Fec&har" (Alt+H) ou
// por "Recalcular verb&as" (Alt+A, em processamento automático). Nenhuma pergunta; a
// linha fica gravada (20,56) e a janela segue aberta, ou fecha no mesmo aperto, ou a
// corrida refaz as verbas a partir da linha gravada.
TEST_F(FolhaPagamentoGradeGravacaoTest, ValorDigitadoNaGradeSeGravaAoDeixarALinha)
{
    struct Saida {
        const char *nome;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        bool fecha;      // a janela fecha no aperto
        bool recalcula;  // "Recalcular verb&as": a corrida refaz as verbas
    };
    const Saida saidas[] = {
        {"seta para baixo", Qt::Key_Down, Qt::NoModifier, false, false},
        {"seta para cima", Qt::Key_Up, Qt::NoModifier, false, false},
        {"Fechar", Qt::Key_H, Qt::AltModifier, true, false},
        {"Recalcular verbas", Qt::Key_A, Qt::AltModifier, false, true},
    };
    for (const Saida &saida : saidas) {
        SCOPED_TRACE(saida.nome);
        platform::ui::ScriptedDialogs dialogos;
        for (int i = 0; i < 4; ++i)
            dialogos.press(Button::Yes);  // as tabelas da empresa que faltam
        QStringList perguntas;
        bool viu = false, aberta = false, emEdicao = true;
        esperarModal([&](QDialog *janela) {
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
                janela->accept();
                return false;
            }
            if (janela->objectName() != QStringLiteral("TFolhaPagamentoMensal"))
                return false;
            viu = true;
            QPointer<QDialog> guarda(janela);
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            auto *grade = janela->findChild<platform::ui::DbGrid *>(QStringLiteral("DBGrid1"));
            EXPECT_TRUE(grade);
            if (!grade) {
                janela->done(QDialog::Rejected);
                return true;
            }
            platform::db::Dataset *linhas = grade->datasetModel()->dataSource()->dataset();
            // Cada volta começa das verbas recém-lançadas: "&Excluir" (Alt+E, confirmado)
            // e "&Lançar verbas" (Alt+L).
            if (linhas->isActive() && !linhas->isEmpty()) {
                dialogos.press(Button::Ok);
                tecla(Qt::Key_E, Qt::AltModifier);
            }
            tecla(Qt::Key_L, Qt::AltModifier);
            if (saida.recalcula)
                tecla(Qt::Key_P, Qt::AltModifier);  // "&Processamento automático"
            EXPECT_TRUE(tabAte(grade));
            EXPECT_GE(grade->model()->rowCount(), 5) << "sem verbas lançadas";
            tecla(Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 3; ++i)
                tecla(Qt::Key_Down);
            for (int i = 0; i < 4; ++i)
                tecla(Qt::Key_Right);
            EXPECT_EQ(linhas->field(cf::Codigo_da_verba_SemAcento).asString(), QStringLiteral("8002"));
            QTest::keyClick(typing::keyTarget(), '2');  // abre a célula
            QTest::keyClicks(typing::keyTarget(), QStringLiteral("0,555"));
            tecla(Qt::Key_Return);
            {
                // Uma pergunta de gravação que viesse seria respondida "Não": o valor
                // digitado ficaria sem gravar.
                platform::ui::ScriptedDialogs aoSair;
                aoSair.press(Button::No);
                tecla(saida.tecla, saida.mods);
                perguntas = aoSair.texts();
            }
            aberta = guarda && guarda->isVisible();
            emEdicao = linhas->isActive() && linhas->isEditing();
            if (guarda && guarda->isVisible()) {
                if (linhas->isEditing())
                    (void)linhas->cancel();
                guarda->done(QDialog::Rejected);
            }
            return true;
        });
        programa->principal().acaoDoComando(u"Pagtosalriosempregados1Click")->trigger();
        ASSERT_TRUE(viu) << dialogos.texts().join(u'|').toStdString();
        // Só o aviso do fim da corrida pode vir; nenhuma pergunta antes de gravar.
        EXPECT_FALSE(perguntas.contains(QStringLiteral("Confirma a gravação destes dados ?")))
            << perguntas.join(u'|').toStdString();
        if (!saida.recalcula)
            EXPECT_TRUE(perguntas.isEmpty()) << perguntas.join(u'|').toStdString();
        EXPECT_FALSE(emEdicao);
        EXPECT_EQ(aberta, !saida.fecha);
        const auto irrf = linhaGravada(QStringLiteral("8002"));
        ASSERT_TRUE(irrf);
        // A corrida zera e refaz as verbas: o IRRF gravado volta ao calculado (sem base,
        // zero), não ao digitado.
        EXPECT_DOUBLE_EQ(*irrf, saida.recalcula ? 0.0 : 20.56);
    }
}

} // namespace
