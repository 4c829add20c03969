// O cadastro dos ECFs pelo menu: fechar pelo Esc com a linha em digitação não sai nem
// pergunta: "Primeiramente, salve as alterações realizadas." e a janela fica com o que
// foi digitado, que o navegador grava depois.
#include "programafiscalteste.h"
#include "fiscal/ecf/janelas/frmcadecf.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace fiscal;

class CadastroEcfMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "UM COMERCIO LTDA"));
    }

    // Os ECFs gravados da empresa, lidos de novo do disco: código e modelo.
    QStringList gravados()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().dados);
        t.setTableName(QStringLiteral("CAD_ECF.DB"));
        QStringList linhas;
        if (!t.open().ok())
            return {QStringLiteral("?")};
        for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok())
            linhas << t.field(campos::CodECF).asString() + u'|' + t.field(campos::ECF_Mod).asString();
        return linhas;
    }

    static void digitar(QWidget *janela, const QString &texto)
    {
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : janela, texto);
        QApplication::processEvents();
    }
    static void tecla(QWidget *janela, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, k, m);
        QApplication::processEvents();
    }
};

TEST_F(CadastroEcfMenuTest, EscComALinhaEmDigitacaoNaoFechaENaoPerdeNada)
{
    const QString aviso = QStringLiteral("Primeiramente, salve as alterações realizadas.");
    // Uma linha nova digitada e uma gravada alterada: o Esc avisa e a janela fica com o
    // que foi digitado; o navegador grava (Ctrl+G) e o Esc então fecha.
    struct Passo {
        const char *nome;
        Qt::Key acao;  // Ctrl+Shift+I inclui, Ctrl+Shift+E altera
        QStringList digitados;  // campo a campo, Tab entre eles
        QStringList esperados;
    };
    const Passo passos[] = {
        {"inclusão", Qt::Key_I,
         {QStringLiteral("7"), QStringLiteral("2D"), QStringLiteral("MODELO X"), QStringLiteral("SERIE123"),
          QStringLiteral("1")},
         {QStringLiteral("007|MODELO X")}},
        {"alteração", Qt::Key_E, {QString(), QString(), QStringLiteral("MODELO XY")},
         {QStringLiteral("007|MODELO XY")}},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        usuario.clearRequests();
        bool viu = false, ficou = false, fechou = false;
        QString digitadoAoFicar;
        naJanela([&](QWidget *w) {
            auto *j = dynamic_cast<janelas::TFrmCadECF *>(w);
            ASSERT_NE(j, nullptr) << w->metaObject()->className();
            viu = true;
            const auto fecha = ativarEFecharAoSair(j);
            tecla(j, p.acao, Qt::ControlModifier | Qt::ShiftModifier);
            QWidget *codigo = j->controle(QString(campos::CodECF));
            for (int t = 0; t < 20 && QApplication::focusWidget() != codigo; ++t)
                tecla(j, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), codigo) << "o Tab chega ao código";
            for (int i = 0; i < p.digitados.size(); ++i) {
                if (i > 0)
                    tecla(j, Qt::Key_Tab);
                if (!p.digitados.at(i).isEmpty()) {
                    tecla(j, Qt::Key_A, Qt::ControlModifier);
                    digitar(j, p.digitados.at(i));
                }
            }
            tecla(j, Qt::Key_Escape);
            ficou = j->isVisible();
            if (auto *modelo = qobject_cast<QLineEdit *>(j->controle(QString(campos::ECF_Mod))))
                digitadoAoFicar = modelo->text();
            tecla(j, Qt::Key_G, Qt::ControlModifier);
            tecla(j, Qt::Key_Escape);
            fechou = !j->isVisible();
        });
        acao(u"CadastrodeECFs1Click")->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(ficou) << "o Esc com a linha em digitação não fecha";
        EXPECT_EQ(usuario.texts().value(0), aviso) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(digitadoAoFicar, p.digitados.at(2));
        EXPECT_TRUE(fechou) << "gravada a linha, o Esc fecha";
        EXPECT_EQ(gravados(), p.esperados);
    }
}

} // namespace
