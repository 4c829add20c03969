// A impressão da folha pelo menu, como o usuário a usa: "Emissão da Folha de
// Pagamento/Resumo da Folha" abre a janela da competência na empresa escolhida; a
// folha vai para a visualização e fecha o mês (as linhas de fechamento gravadas); o
// resumo vai para a visualização, fica nas suas tabelas de trabalho e grava o mês no
// acúmulo das GPS, recalculado.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/fechamento/janelas/fechames.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;

namespace {

class FechamentoPeloMenuTest : public testes::ProgramaFolhaTeste {
protected:

    void gravar(const QString &pasta, const QString &nome, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    static QString arquivo(const char *prefixo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QStringLiteral("0007"));
    }
    QString pastaEmpresa() const { return QDir(programa->pastas().dados).filePath(QStringLiteral("0007")); }

    /// A padaria 0007 (20 % de empregador, 5,8 % de terceiros, 2 % de SAT), com as
    /// tabelas do movimento e a funcionária de maio (salário de 1.500,00 e INSS de
    /// 120,00), é a empresa atual (fixada), e maio a competência atual.
    void prepararPadaria()
    {
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0007"), QStringLiteral("PADARIA MODELO LTDA"),
                                                 {{cf::Percentual_de_Empregador, QStringLiteral("20")},
                                                  {cf::Percentual_de_Terceiros, QStringLiteral("5,8")},
                                                  {cf::Percentual_de_SAT, QStringLiteral("2")}}));
        const QString dados = programa->pastas().dados;
        ASSERT_TRUE(QDir().mkpath(pastaEmpresa()));
        for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR", "FECH", "PSAC"})
            ASSERT_TRUE(platform::db::TableFile(QDir(pastaEmpresa()).filePath(arquivo(p)))
                            .create(common::tabelas::DefinicaoTabela(
                                *folha::tabelas::CarregarEstruturaFolha((std::string(p) + ".DB").c_str())))
                            .ok());
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QStringLiteral("0007")}, {cf::Codigo_do_funcionario, QStringLiteral("0001")},
                {cf::Nome, QStringLiteral("ANA PADEIRA")}, {cf::Situacao, QStringLiteral("01")},
                {cf::Data_de_admissao, QDate(2009, 1, 5)}, {cf::SAT, 0.0},
                // O afastamento de outro mês, que ficou no cadastro de uma folha antiga.
                {cf::Afastamento_de, QDate(2009, 3, 1)}, {cf::Afastamento_a, QDate(2009, 3, 20)}});
        // O afastamento que cruza maio, sem que a folha de maio tenha sido aberta.
        gravar(dados, QStringLiteral("AFASTAM.DB"),
               {{cf::CodgEmpr, QStringLiteral("0007")}, {cf::CodgFunc, QStringLiteral("0001")},
                {cf::SalarioMaternidadeDe, QDate(2010, 5, 10)}, {cf::SalarioMaternidadeA, QDate(2010, 9, 6)},
                {cf::CodMovFgts, QStringLiteral("Q1")}});
        gravar(dados, QStringLiteral("VERBAS.DB"),
               {{cf::Codigo_SemAcento, QStringLiteral("0001")}, {cf::Provento_Desconto, QStringLiteral("P")},
                {cf::Base_para_INSS, true}});
        for (const auto &[verba, valor, rotina, base] :
             {std::tuple{"0001", 1500.0, "", 0.0}, std::tuple{"0101", 120.0, "11", 1500.0}})
            gravar(pastaEmpresa(), arquivo("PAGA"),
                   {{cf::Competencia_SemAcento, QStringLiteral("05/10")},
                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                    {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                    {cf::Descricao_da_verba, QString::fromLatin1(verba)},
                    {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                    {cf::Valor, valor},
                    {cf::Base_de_Calculo, base}});
        programa->estado().CompetenciaAtual = QStringLiteral("05/10");
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        ASSERT_TRUE(programa->dm1().Empresas.locate(cf::Codigo, {QStringLiteral("0007")}).value());
    }

    /// As linhas de uma tabela de trabalho da pasta de dados, com os campos pedidos
    /// separados por "|".
    QStringList linhasDe(const char *tabela, const std::vector<common::tabelas::NomeCampo> &campos)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(programa->pastas().dados);
        t.setTableName(QString::fromLatin1(tabela));
        if (!t.open().ok())
            return {QStringLiteral("(não abre)")};
        QStringList r;
        for (platform::Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
            QStringList l;
            for (const auto &c : campos)
                l << t.field(c).asString();
            r << l.join(u'|');
        }
        return r;
    }
};

TEST_F(FechamentoPeloMenuTest, FolhaEResumoPelaVisualizacaoFechamOMesEGravamAGps)
{
    ASSERT_NO_FATAL_FAILURE(prepararPadaria());
    const QString dados = programa->pastas().dados;

    platform::ui::ScriptedDialogs dialogos;
    QStringList previas;
    bool abriu = false;
    whenModalShows<janelas::TFechaMes>([&](janelas::TFechaMes *janela) {
        abriu = true;
        EXPECT_EQ(janela->Edit1()->text(), QStringLiteral("05/10"));
        const auto guardarPrevia = [&previas] {
            whenModalShows<comum::JanelaPrevia>([&previas](comum::JanelaPrevia *previa) {
                previas << previa->windowTitle();
                previa->reject();
            });
        };
        guardarPrevia();
        janela->BttnImprimir()->click();
        janela->RadioButton(5)->setChecked(true);
        guardarPrevia();
        janela->BttnImprimir()->click();
        janela->BitBtn2()->click();
    });
    programa->principal().acaoDoComando(u"PagamentoMensal1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogos.texts(), QStringList()) << "nenhuma mensagem: " << dialogos.texts().join(u'|').toStdString();
    ASSERT_EQ(previas.size(), 2);
    EXPECT_TRUE(previas[0].contains(QStringLiteral("FOLHA DE PAGAMENTO MENSAL"))) << previas[0].toStdString();
    EXPECT_TRUE(previas[1].contains(QStringLiteral("RESUMO DA FOLHA DE PAGAMENTO MENSAL"))) << previas[1].toStdString();

    // O mês fechado: a linha de fechamento da funcionária, com a base do INSS.
    platform::db::Table fech(&sessao);
    fech.setDatabaseName(pastaEmpresa());
    fech.setTableName(arquivo("FECH"));
    ASSERT_TRUE(fech.open().ok());
    ASSERT_EQ(fech.recordCount(), 1);
    ASSERT_TRUE(fech.first().ok());
    EXPECT_EQ(fech.field(cf::Competencia_SemAcento).asString(), QStringLiteral("05/10"));

    // O fechamento acertou o afastamento do mês no cadastro (o campo 19 da guia do FGTS).
    platform::db::Table func(&sessao);
    func.setDatabaseName(dados);
    func.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(func.open().ok());
    ASSERT_TRUE(func.first().ok());
    EXPECT_FALSE(func.field(cf::Afastamento_de).asDate().isValid());
    EXPECT_EQ(func.field(cf::Salario_maternidade_de).asDate(), QDate(2010, 5, 10));
    EXPECT_EQ(func.field(cf::CodMovFgts).asString().trimmed(), QStringLiteral("Q1"));

    // O acúmulo das GPS: segurados 120,00; empresa 20 % de 1.500,00 mais 2 % de SAT;
    // terceiros 5,8 %; o recálculo escreveu os saldos do mês, pago sem acúmulo.
    platform::db::Table psac(&sessao);
    psac.setDatabaseName(pastaEmpresa());
    psac.setTableName(arquivo("PSAC"));
    ASSERT_TRUE(psac.open().ok());
    ASSERT_EQ(psac.recordCount(), 1);
    ASSERT_TRUE(psac.first().ok());
    EXPECT_EQ(psac.field(cf::Data).asDate(), QDate(2010, 5, 31));
    EXPECT_EQ(psac.field(cf::Segurados).asCurrency(), platform::text::Currency::fromDouble(120));
    EXPECT_EQ(psac.field(cf::Empresa).asCurrency(), platform::text::Currency::fromDouble(330));
    EXPECT_EQ(psac.field(cf::Terceiros).asCurrency(), platform::text::Currency::fromDouble(87));
    EXPECT_EQ(psac.field(cf::Total_liquido).asCurrency(), platform::text::Currency::fromDouble(537));
    EXPECT_EQ(psac.field(cf::STotal_Liquido).asCurrency(), platform::text::Currency::fromDouble(537))
        << "o recálculo das GPS escreveu o saldo do mês pago";
}

// O resumo da folha pelo teclado (o Tab até o relatório, a seta para "Resumo da
// folha", Alt+I e Esc na visualização) fica nas duas tabelas de trabalho da pasta de
// dados: uma linha por verba e a linha das contribuições do mês, com os números
// impressos. Antes, as duas ficavam vazias.
TEST_F(FechamentoPeloMenuTest, ResumoPeloTecladoFicaNasTabelasDeTrabalho)
{
    ASSERT_NO_FATAL_FAILURE(prepararPadaria());
    const auto tecla = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    platform::ui::ScriptedDialogs dialogos;
    QStringList previas;
    bool abriu = false;
    whenModalShows<janelas::TFechaMes>([&](janelas::TFechaMes *janela) {
        abriu = true;
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_TRUE(windowtest::waitFor([janela] { return janela->isAncestorOf(QApplication::focusWidget()); },
                                        "the window to take the keyboard"));
        for (int i = 0; i < 20 && QApplication::focusWidget() != janela->RadioButton(4); ++i)
            tecla(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), janela->RadioButton(4));
        tecla(Qt::Key_Down);
        ASSERT_TRUE(janela->RadioButton(5)->isChecked());
        whenModalShows<comum::JanelaPrevia>([&previas](comum::JanelaPrevia *previa) {
            previas << previa->windowTitle();
            QTest::keyClick(previa, Qt::Key_Escape);
            if (previa->isVisible())
                previa->reject();
        });
        windowtest::pressKey(janela, Qt::Key_I);
        windowtest::pressKey(janela, Qt::Key_F);
        if (janela->isVisible())
            janela->reject();
    });
    programa->principal().acaoDoComando(u"PagamentoMensal1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    ASSERT_EQ(previas.size(), 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(previas[0].contains(QStringLiteral("RESUMO DA FOLHA DE PAGAMENTO MENSAL"))) << previas[0].toStdString();

    EXPECT_EQ(linhasDe("RESUMO.DB", {cf::Codigo_da_Empresa, cf::Competencia_SemAcento, cf::Data_Competencia,
                                     cf::Codigo, cf::PG_Valor, cf::FE_Valor, cf::RE_Valor, cf::Total_Geral}),
              (QStringList{QStringLiteral("0007|05/10|01/05/2010|0001|1500|0|0|1500"),
                           QStringLiteral("0007|05/10|01/05/2010|0101|120|0|0|120")}));
    // Empresa: 20 % de 1.500,00 e 2 % de SAT; terceiros: 5,8 %.
    EXPECT_EQ(linhasDe("RESUMO2.DB", {cf::Codigo_da_Empresa, cf::Competencia_SemAcento, cf::Data, cf::Empregados,
                                      cf::Segurados, cf::Empresa, cf::Terceiros, cf::Deducoes_FPAS, cf::Total_Liquido,
                                      cf::Total_Liquido_a_recolher}),
              QStringList{QStringLiteral("0007|05/10|01/05/2010|1500|120|330|87|0|537|537")});
}

} // namespace
