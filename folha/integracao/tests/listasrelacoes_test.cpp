// As listas e relações do menu de relatórios numa empresa pequena: cada item abre a
// sua janela (nenhum diz que ainda não está disponível); a relação sindical mostra o
// desconto da rescisão do demitido que o filtro do cadastro esconde.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/cadastros/janelas/seletorempresa.h"
#include "folha/shell/comandosfolha.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QTest>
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
    /// Enquanto `disparar` roda, cada janela modal que aparece passa por `aoVer`; o
    /// vigia acaba quando ele volta, e nada fica armado para o teste seguinte.
    static void vigiarModais(const std::function<void()> &disparar, const std::function<void(QDialog *)> &aoVer)
    {
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&aoVer] {
            auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (janela && janela->isVisible())
                aoVer(janela);
        });
        vigia.start(10);
        disparar();
    }
    /// A janela que `disparar` abre ("nome|título"), com os seletores confirmados e ela
    /// fechada; vazio quando nenhuma abriu.
    static QString janelaDe(const std::function<void()> &disparar)
    {
        QString vista;
        vigiarModais(
            disparar,
            [&vista](QDialog *janela) {
                if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                    || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
                    janela->accept();
                    return;
                }
                if (vista.isEmpty())
                    vista = janela->objectName() + u'|' + janela->windowTitle();
                janela->reject();
            });
        return vista;
    }
    /// A janela que a tecla de atalho abre na janela principal.
    QString janelaDaTecla(Qt::Key tecla)
    {
        return janelaDe([this, tecla] {
            programa->principal().activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&programa->principal()));
            QTest::keyClick(&programa->principal(), tecla);
        });
    }
    /// A janela que o item do menu abre.
    QString janelaDoItem(const char16_t *comando)
    {
        return janelaDe([this, comando] { programa->principal().acaoDoComando(comando)->trigger(); });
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
// Dirf, a folha semanal/quinzenal (F11) e os quadros de horários abrem, e a rescisão
// abre de novo para corrigir ou reimprimir a última.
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
        {u"Pagtosemanalquinzenal1Click", "Folha de Pagto. Sem./Quinzenal"},
        {u"QuadrodeHorrios1Click", "Quadro de Horários"},
        {u"QuadrodeHorriosdeMenores1Click", "Quadro de Horários de Menores de Idade"},
    };
    for (const auto &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
        // F11 é a tecla da folha semanal/quinzenal; os outros, pelos itens do menu.
        const bool f11 = c.comando == std::u16string_view(u"Pagtosemanalquinzenal1Click");
        const QString vista = f11 ? janelaDaTecla(Qt::Key_F11) : janelaDoItem(c.comando);
        EXPECT_TRUE(vista.contains(QString::fromUtf8(c.janela)))
            << QString::fromUtf16(c.comando).toStdString() << ": " << vista.toStdString() << " | "
            << dialogos.texts().join(u'|').toStdString();
        EXPECT_FALSE(dialogos.texts().contains(shell::MensagemSemFuncionario())) << QString::fromUtf16(c.comando).toStdString();
    }
}

// Fechados os resumos (por verba, de verbas por período, para a Dirf), a provisão, a
// folha semanal/quinzenal, os quadros de horários e a alocação de trabalhadores, o
// cadastro volta a oferecer só os funcionários em atividade, não o demitido; também
// quando o usuário desiste no seletor de empresa. E a advertência, numa empresa só
// com o demitido, pede primeiro um funcionário em vez de oferecê-lo.
TEST_F(ListasRelacoesTest, DepoisDosResumosEDaProvisaoSoOsEmAtividade)
{
    platform::db::Table &func = programa->dm2().Func;
    ASSERT_TRUE(shell::CancelarFiltroFuncionarios(func).ok());
    const char16_t *const comandos[] = {u"Resumoporverba1Click",
                                        u"ResumodeVerbasporPerodo1Click",
                                        u"ResumoparaDirf1Click",
                                        u"RelatrioparaContabMensaldaProvisode13Frias1Click",
                                        u"Pagtosemanalquinzenal1Click",
                                        u"QuadrodeHorrios1Click",
                                        u"QuadrodeHorriosdeMenores1Click",
                                        u"AlocarTrabalhadoresTomadoresObras1Click"};
    for (const char16_t *comando : comandos) {
        const std::string nome = QString::fromUtf16(comando).toStdString();
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
        const QString vista = janelaDoItem(comando);
        EXPECT_FALSE(vista.isEmpty()) << nome << " | " << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(func.isFiltered()) << nome;
        EXPECT_EQ(oferecidos(func), QStringList{QStringLiteral("MARIA SOUZA")}) << nome;
    }
    // O seletor de empresa cancelado com Esc: o comando para, e o filtro volta.
    programa->principal().CkBxFixarEmpresa()->setChecked(false);
    for (const char16_t *comando : comandos) {
        const std::string nome = QString::fromUtf16(comando).toStdString();
        QStringList abertas;
        platform::ui::ScriptedDialogs dialogos;
        vigiarModais([&] { programa->principal().acaoDoComando(comando)->trigger(); },
                     [&abertas](QDialog *janela) {
                         abertas << QString::fromLatin1(janela->metaObject()->className());
                         QTest::keyClick(janela, Qt::Key_Escape);
                     });
        EXPECT_EQ(abertas, QStringList{QStringLiteral("common::janelas::TPesquisaEmpresa")})
            << nome << " | " << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(func.isFiltered()) << nome;
        EXPECT_EQ(oferecidos(func), QStringList{QStringLiteral("MARIA SOUZA")}) << nome;
    }
    programa->principal().CkBxFixarEmpresa()->setChecked(true);

    // Só o demitido na empresa: depois do resumo por verba, a advertência não o oferece.
    ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(func.edit().ok());
    func.field(cf::Situacao).setAsString(QStringLiteral("02"));
    func.field(cf::Data_de_demissao).setValue(QDate(2010, 1, 31));
    ASSERT_TRUE(func.post().ok());
    {
        platform::ui::ScriptedDialogs dialogos;
        EXPECT_FALSE(janelaDoItem(u"Resumoporverba1Click").isEmpty()) << dialogos.texts().join(u'|').toStdString();
    }
    platform::ui::ScriptedDialogs dialogos;
    QStringList abertas;
    vigiarModais([this] { programa->principal().acaoDoComando(u"Advertncia1Click")->trigger(); },
                 [&abertas](QDialog *janela) {
                     if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
                         janela->accept();
                         return;
                     }
                     abertas << QString::fromLatin1(janela->metaObject()->className());
                     janela->reject();
                 });
    EXPECT_TRUE(abertas.isEmpty()) << abertas.join(u'|').toStdString();
    EXPECT_TRUE(dialogos.texts().contains(shell::MensagemSemFuncionario())) << dialogos.texts().join(u'|').toStdString();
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
