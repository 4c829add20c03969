// A linha nova de um código de contabilização cujo código de integração é recusado
// com "CCA inválido." (quatro caracteres que não são todos algarismos) pelo Gravar do
// navegador das linhas: a recusa sai uma vez e a linha não se grava. Abandonada pelo
// Esc ou pelo Cancelar do navegador, ela se vai sem outra mensagem que a pergunta do
// cancelamento: a linha não tenta se gravar de novo, a recusa não se repete e nada
// fica gravado.
#include "programafiscalteste.h"

#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace fiscal;
using janelas::testes::reativar;
using janelas::testes::tab;
using platform::ui::Button;

class LinhaCCARecusada : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalNaEmpresaTeste::SetUp();
        if (HasFatalFailure())
            return;
        auto cabecalhos = daEmpresa("HCCA");
        for (const auto &[codigo, descricao] : {std::pair{"0001", "VENDAS"}, std::pair{"0002", "COMPRAS"}}) {
            ASSERT_TRUE(cabecalhos->append().ok());
            cabecalhos->field(campos::CCA).setAsString(QString::fromLatin1(codigo));
            cabecalhos->field(campos::DescrCCA).setAsString(QString::fromLatin1(descricao));
            ASSERT_TRUE(cabecalhos->post().ok());
        }
    }

    std::unique_ptr<platform::db::Table> daEmpresa(const char *prefixo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(dados->pastas().exercicio);
        t->setTableName(QString::fromLatin1(prefixo) + QStringLiteral("0007.DB"));
        EXPECT_TRUE(t->open().ok()) << prefixo;
        return t;
    }
};

/// Uma tecla no controle com o foco, e o laço de eventos rodado.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), tecla, mods);
    QApplication::processEvents();
    QApplication::processEvents();
}

TEST_F(LinhaCCARecusada, AbandonadaSemRecusaRepetida)
{
    struct Caso {
        const char *nome;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;  // depois da recusa
        std::vector<Button> respostas;
        QStringList mensagens;  // depois da recusa
    };
    const Caso casos[] = {
        // Esc desfaz o que foi digitado na célula; Esc de novo desiste da linha, em que
        // nada foi gravado: sem pergunta.
        // (O navegador das linhas não tem o Cancelar: o Esc é o caminho.)
        {"Esc, Esc", {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}}, {}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        bool viu = false, recusada = false, emEdicao = true, celulaAberta = true;
        QStringList depois;
        naJanela([&](QWidget *w) {
            auto *cca = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
            ASSERT_NE(cca, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(cca);
            for (int i = 0; i < 10 && QApplication::focusWidget() != cca->Grade(); ++i)
                tab(QApplication::focusWidget());
            ASSERT_EQ(QApplication::focusWidget(), cca->Grade()) << "o Tab não chegou à grade dos códigos";
            // O código 0001 escolhido na grade; Ctrl+Tab vai às linhas dele (nenhuma).
            Tecla(Qt::Key_Home, Qt::ControlModifier);
            Tecla(Qt::Key_Tab, Qt::ControlModifier);
            platform::ui::DbGrid *grade = cca->GradeLinhas();
            ASSERT_EQ(QApplication::focusWidget(), grade);
            platform::db::Dataset *linhas = grade->datasetModel()->dataSource()->dataset();
            Tecla(Qt::Key_Down);  // uma linha nova
            ASSERT_TRUE(linhas->isEditing());
            // Conta, D/C e dica ficam vazias; "00A1" no código de integração.
            for (int i = 0; i < 3; ++i)
                Tecla(Qt::Key_Tab);
            const auto alvo = [grade]() -> QWidget * { return grade->cellEditor() ? grade->cellEditor() : grade; };
            for (const QChar c : QStringLiteral("00A1"))
                QTest::keyClicks(alvo(), QString(c));
            usuario.clearRequests();
            platform::ui::Navigator *nav = nullptr;
            for (auto *n : cca->findChildren<platform::ui::Navigator *>())
                if (n->dataSource() == grade->datasetModel()->dataSource())
                    nav = n;
            ASSERT_NE(nav, nullptr);
            // O Gravar do navegador das linhas: o texto da célula é recusado e nada se grava.
            QTest::mouseClick(nav->button(platform::ui::Navigator::Action::Post), Qt::LeftButton);
            QApplication::processEvents();
            QApplication::processEvents();
            QApplication::processEvents();
            recusada = usuario.texts() == QStringList{QStringLiteral("CCA inválido.")};
            EXPECT_TRUE(recusada) << usuario.texts().join(u'|').toStdString();
            usuario.clearRequests();
            for (Button b : caso.respostas)
                usuario.press(b);
            for (const auto &[tecla, mods] : caso.teclas)
                Tecla(tecla, mods);
            depois = usuario.texts();
            emEdicao = linhas->isEditing();
            celulaAberta = grade->cellEditor() != nullptr;
            if (linhas->isEditing())
                EXPECT_TRUE(linhas->cancel().ok());
            cca->close();
        });
        acao(u"MenuCCAempresaClick")->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(recusada);
        EXPECT_EQ(depois, caso.mensagens) << depois.join(u'|').toStdString();
        EXPECT_FALSE(emEdicao) << "a linha recusada foi descartada";
        EXPECT_FALSE(celulaAberta);
        EXPECT_TRUE(daEmpresa("DCCA")->isEmpty());
    }
}

} // namespace
