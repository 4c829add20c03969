// Os lotes de empresas pelo menu: "Rodar folha pro-labore para todas empresas"
// e "Rodar folha de autonômos para todas empresas" com a competência fixa; sem
// candidatas, o aviso; com candidatas, a janela de seleção já com todas
// escolhidas, o lote e a lista do fim.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"
#include "folha/retencao/retencao11.h"
#include "folha/guias/janelas/janelasguias.h"
#include "platform/ui/tests/typeover.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/lotes/lotefolha.h"
#include "platform/ui/dialoghook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

class LotesFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0003"), QStringLiteral("EMPRESA TRES")));
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0004"), QStringLiteral("EMPRESA QUATRO")));
        programa->estado().CompetenciaAtual = QStringLiteral("06/10");
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
    }
    /// Confirma a janela de seleção das empresas, anotando as escolhidas de
    /// partida.
    void confirmarSelecao()
    {
        esperarModal([this](QDialog *modal) {
            auto *janela = qobject_cast<common::janelas::TSelEmpresas *>(modal);
            if (!janela)
                return false;
            for (int i = 0; i < janela->DstList()->count(); ++i)
                escolhidas << janela->DstList()->item(i)->text();
            janela->accept();
            return true;
        });
    }
    QStringList escolhidas;
};

TEST_F(LotesFolhaTest, ItensDoMenuRodamOLote)
{
    platform::ui::ScriptedDialogs dialogos;
    QAction *proLabore = programa->principal().acaoDoComando(u"Rodarfolhaparatodasempresas1Click");
    QAction *autonomos = programa->principal().acaoDoComando(u"Rodarfolhadeautonmosparatodasempresas1Click");
    ASSERT_NE(proLabore, nullptr);
    ASSERT_NE(autonomos, nullptr);
    EXPECT_TRUE(programa->principal().destinoRegistrado(QStringLiteral("TLoteProLabore")));
    EXPECT_TRUE(programa->principal().destinoRegistrado(QStringLiteral("TLoteServicos")));

    autonomos->trigger();
    ASSERT_FALSE(dialogos.texts().isEmpty());
    EXPECT_EQ(dialogos.texts().last(), lotes::MensagemSemCandidatas(movimento::FolhaPessoas::Autonomos));

    platform::db::Table &socios = programa->dm2().Socios;
    if (!socios.isActive())
        ASSERT_TRUE(socios.open().ok());
    ASSERT_TRUE(socios.append().ok());
    socios.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0004"));
    socios.field(cf::Nome_Socio).setAsString(QStringLiteral("ANA SOCIA"));
    socios.field(cf::Valor_Retirada).setValue(2000.0);
    ASSERT_TRUE(socios.post().ok()) << socios.lastError().text().toStdString();

    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes); // tabelas que faltam: segue com
                                                   // a última linha
    confirmarSelecao();
    proLabore->trigger();
    EXPECT_EQ(escolhidas, QStringList{QStringLiteral("0004 - EMPRESA QUATRO")});
    ASSERT_FALSE(dialogos.texts().isEmpty());
    const QString fim = dialogos.texts().last();
    EXPECT_TRUE(fim.contains(QStringLiteral("Empresas processadas: 1"))) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(fim.contains(QStringLiteral("0004 - 1 pessoa(s)"))) << fim.toStdString();
}

TEST_F(LotesFolhaTest, ImpressaoEmLoteVaiParaAImpressora)
{
    QStringList impressos;
    programa->definirImpressoraLote([&](const platform::report::Document &, const QString &titulo) {
        impressos << titulo;
        return platform::Status{};
    });
    platform::db::Table &folha = programa->dm2().ProLabore;
    if (!folha.isActive())
        ASSERT_TRUE(folha.open().ok());
    ASSERT_TRUE(folha.append().ok());
    folha.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0004"));
    folha.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("06/10"));
    folha.field(cf::Nome).setAsString(QStringLiteral("ANA SOCIA"));
    folha.field(cf::Valor_Bruto).setValue(2000.0);
    ASSERT_TRUE(folha.post().ok()) << folha.lastError().text().toStdString();

    platform::ui::ScriptedDialogs dialogos;
    dialogos.choose({QStringLiteral("0004 EMPRESA QUATRO"), QStringLiteral("0009 EMPRESA SUMIDA")});
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);
    for (const char16_t *comando :
         {u"FolhadeAutonmosimpressoemlote1Click", u"FolhadeAdiantamentodeSalriosimpressoemlote1Click",
          u"RecibodeProLaboreimpressoemlote1Click"})
        EXPECT_NE(programa->principal().acaoDoComando(comando), nullptr);
    QAction *acao = programa->principal().acaoDoComando(u"FolhadeProLaboreimpressoemlote1Click");
    ASSERT_NE(acao, nullptr);
    acao->trigger();
    ASSERT_FALSE(dialogos.requests().empty());
    EXPECT_EQ(dialogos.requests()[0].caption, QStringLiteral("Selecione as empresas desejadas"));
    EXPECT_EQ(impressos, QStringList{QStringLiteral("FOLHA DE PRO-LABORE")});
    const QString fim = dialogos.texts().isEmpty() ? QString() : dialogos.texts().last();
    EXPECT_TRUE(fim.contains(QStringLiteral("Empresas processadas: 1"))) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(fim.contains(QStringLiteral("0009 - ") + lotes::MensagemEmpresaNaoEncontrada())) << fim.toStdString();
}

TEST_F(LotesFolhaTest, GpsDosDomesticosAbreAEdicaoDasGuias)
{
    programa->principal().CkBxFixarEmpresa()->setChecked(true);
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0004")).ok());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0004"), QStringLiteral("0001"),
                                                 QStringLiteral("MARIA DOMESTICA"), QStringLiteral("01"),
                                                 QDate(2009, 1, 5), [](platform::db::Table &f) {
                                                     f.field(cf::Tipo_FGTS).setAsString(QStringLiteral("06"));
                                                     f.field(cf::PIS_PASEP).setAsString(QStringLiteral("12345678901"));
                                                 }));
    QAction *acao = programa->principal().acaoDoComando(u"GPSEmpregadosDomsticos1Click");
    ASSERT_NE(acao, nullptr);
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 8; ++i)
        dialogos.press(platform::ui::Button::Yes);
    QStringList abertas;
    esperarModal([&abertas](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        abertas << QString::fromLatin1(janela->metaObject()->className());
        // A correção digitada no valor do INSS, e a janela fechada com Esc.
        if (auto *guia = qobject_cast<janelas::TGPSImprimida *>(janela)) {
            QLineEdit *inss = guia->caixa(QStringLiteral("6"));
            QTest::mouseClick(inss, Qt::LeftButton);
            QApplication::processEvents();
            inss->selectAll();
            typeLikeAPerson(QStringLiteral("150,00"));
            pressLikeAPerson(Qt::Key_Escape);
            return true;
        }
        janela->reject();
        return true;
    });
    // Uma guia da retenção, de antes: a GPS dos domésticos esvazia a tabela das guias.
    guias::GuiaGps antiga;
    antiga.campo1a = QStringLiteral("CEDENTE ANTIGO");
    ASSERT_TRUE(retencao::GuardarGuias(sessao, programa->pastas().dados, {antiga}).ok());
    acao->trigger();
    ASSERT_EQ(abertas.size(), 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(abertas.first(), QStringLiteral("folha::janelas::TGPSImprimida"));
    // A guia preparada fica na tabela das guias até a próxima GPS.
    auto guardadas = retencao::LerGuiasGuardadas(sessao, programa->pastas().dados);
    ASSERT_TRUE(guardadas.ok());
    ASSERT_EQ(guardadas->size(), 1u);
    EXPECT_TRUE(guardadas->front().campo1a.startsWith(QStringLiteral("MARIA DOMESTICA")))
        << guardadas->front().campo1a.toStdString();
    EXPECT_EQ(guardadas->front().campo5, QStringLiteral("12345678901"));
    EXPECT_EQ(guardadas->front().campo6, platform::text::Currency::fromRaw(1500000));
}

} // namespace
