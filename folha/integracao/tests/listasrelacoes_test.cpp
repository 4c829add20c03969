// As listas e relações do menu de relatórios numa empresa pequena: cada item abre a
// sua janela (nenhum diz que ainda não está disponível); a relação sindical mostra o
// desconto da rescisão do demitido que o filtro do cadastro esconde.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/cadastros/janelas/seletorempresa.h"
#include "folha/shell/comandosfolha.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

class ListasRelacoesTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                                           {{cf::CGC_MF, QStringLiteral("12345678000195")}}));
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0001"),
                                                     QStringLiteral("MARIA SOUZA"), QStringLiteral("01"),
                                                     QDate(2009, 3, 1), [](platform::db::Table &f) {
                                                         f.field(cf::Data_de_nascimento).setValue(QDate(1980, 2, 14));
                                                         f.field(cf::Salario_Base).setValue(1500.0);
                                                     }));
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0002"),
                                                     QStringLiteral("JOAO DEMITIDO"), QStringLiteral("02"),
                                                     QDate(2008, 1, 10)));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        programa->estado().CompetenciaAtual = QStringLiteral("02/10");
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
    }
    static QString texto(const platform::report::Document &doc)
    {
        QStringList t;
        for (const auto &p : doc.pages)
            t << platform::report::pageTextLines(p);
        return t.join(u'\n');
    }
};

TEST_F(ListasRelacoesTest, CadaItemAbreASuaJanela)
{
    const struct {
        const char16_t *comando;
        const char *janela;
    } casos[] = {
        {u"SindicalRelaocomDescontos1Click", "Sindical - Relação com Descontos"},
        {u"DemonstrativodeGPSAcumulada1Click", "DEMONSTRATIVO DE GPS ACUMULADA"},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        const QString vista = janelaDoComando(c.comando);
        EXPECT_TRUE(vista.contains(QString::fromUtf8(c.janela)))
            << vista.toStdString() << " | " << dialogos.texts().join(u'|').toStdString();
        EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
    }
    EXPECT_TRUE(programa->principal().destinoRegistrado(QStringLiteral("TLoteReciboAuton")));
    EXPECT_NE(programa->principal().acaoDoComando(u"RecibodePagamentodeAutonmoimpressoemlote1Click"), nullptr);
}

TEST_F(ListasRelacoesTest, SindicalComODemitidoDaRescisao)
{
    {
        platform::db::Table pagr(&sessao);
        pagr.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0001")));
        pagr.setTableName(QStringLiteral("PagR0001.DB"));
        const platform::Status aberta = pagr.open();
        ASSERT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
        ASSERT_TRUE(pagr.append().ok());
        pagr.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("02/10"));
        pagr.field(cf::Codigo_do_funcionario_SemAcento).setAsString(QStringLiteral("0002"));
        pagr.field(cf::Codigo_rotina_mensal).setAsString(QStringLiteral("09"));
        pagr.field(cf::Valor).setValue(27.5);
        ASSERT_TRUE(pagr.post().ok());
    }
    // O cadastro da janela principal mostra só quem está em atividade.
    platform::db::Table &func = programa->dm2().Func;
    ASSERT_TRUE(func.setFilter(QStringLiteral("[Situação] = '01'")).ok());
    ASSERT_TRUE(func.setFiltered(true).ok());
    QString previa;
    platform::ui::ScriptedDialogs dialogos;
    janelaDoComando(u"SindicalRelaocomDescontos1Click", [&](QDialog *janela) {
        if (auto *p = qobject_cast<comum::JanelaPrevia *>(janela))
            previa = texto(p->documento());
    });
    EXPECT_TRUE(previa.contains(QStringLiteral("SINDICAL: RELAÇÃO DE DESCONTOS - PERIODO: 02/10")))
        << previa.toStdString() << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(previa.contains(QStringLiteral("JOAO DEMITIDO")));
    EXPECT_TRUE(previa.contains(QStringLiteral("27,50")));
    EXPECT_TRUE(func.isFiltered());
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("02/10"));
}

// Os funcionários que o cadastro da janela principal oferece, pelo filtro em vigor.
QStringList oferecidos(platform::db::Table &func)
{
    QStringList r;
    for (platform::Status s = func.first(); s && !func.eof() && !func.isEmpty(); s = func.next())
        r << func.field(cf::Nome).asString();
    return r;
}

// Uma empresa cujos funcionários estão todos demitidos: os resumos por verba e para a
// Dirf abrem, e a rescisão abre de novo para corrigir ou reimprimir a última.
TEST_F(ListasRelacoesTest, EmpresaSoComDemitidosAbreOsResumosEARescisao)
{
    platform::db::Table &func = programa->dm2().Func;
    ASSERT_TRUE(func.setFiltered(false).ok());
    ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).ok());
    ASSERT_TRUE(func.edit().ok());
    func.field(cf::Situacao).setAsString(QStringLiteral("02"));
    func.field(cf::Data_de_demissao).setValue(QDate(2010, 1, 31));
    ASSERT_TRUE(func.post().ok());
    ASSERT_TRUE(func.setFilter(QStringLiteral("[Situação]='01' or [Situação]='05' or [Situação]='07'")).ok());
    ASSERT_TRUE(func.setFiltered(true).ok());
    ASSERT_TRUE(func.isEmpty());
    const struct {
        const char16_t *comando;
        const char *janela;
    } casos[] = {
        {u"ResumoparaDirf1Click", "Resumo para Dirf"},
        {u"Resumoporverba1Click", "|Resumo"},
        {u"Resciso1Click", "TDadosResc|Rescisão"},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
        const QString vista = janelaDoComando(c.comando);
        EXPECT_TRUE(vista.contains(QString::fromUtf8(c.janela)))
            << QString::fromUtf16(c.comando).toStdString() << ": " << vista.toStdString() << " | "
            << dialogos.texts().join(u'|').toStdString();
        EXPECT_FALSE(dialogos.texts().contains(shell::MensagemSemFuncionario())) << QString::fromUtf16(c.comando).toStdString();
    }
}

// Fechadas a integração contábil e os eventos fixos, o cadastro volta a oferecer só os
// funcionários em atividade, não o demitido.
TEST_F(ListasRelacoesTest, DepoisDaIntegracaoEDosEventosSoOsEmAtividade)
{
    platform::db::Table &func = programa->dm2().Func;
    for (const char16_t *comando : {u"IntegraocomoVornContbil1Click", u"ImportarDadosCartodePontoEletrnico1Click"}) {
        platform::ui::ScriptedDialogs dialogos;
        const QString vista = janelaDoComando(comando);
        EXPECT_FALSE(vista.isEmpty()) << QString::fromUtf16(comando).toStdString() << " | "
                                      << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(func.isFiltered()) << QString::fromUtf16(comando).toStdString();
        EXPECT_EQ(oferecidos(func), QStringList{QStringLiteral("MARIA SOUZA")}) << QString::fromUtf16(comando).toStdString();
    }
}

} // namespace
