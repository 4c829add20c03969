// A impressão da folha pelo menu, como o usuário a usa: "Emissão da Folha de
// Pagamento/Resumo da Folha" abre a janela da competência na empresa escolhida; a
// folha vai para a visualização e fecha o mês (as linhas de fechamento gravadas); o
// resumo vai para a visualização e grava o mês no acúmulo das GPS, recalculado.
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

};

TEST_F(FechamentoPeloMenuTest, FolhaEResumoPelaVisualizacaoFechamOMesEGravamAGps)
{
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0007"), QStringLiteral("PADARIA MODELO LTDA"),
                                             {{cf::Percentual_de_Empregador, QStringLiteral("20")},
                                              {cf::Percentual_de_Terceiros, QStringLiteral("5,8")},
                                              {cf::Percentual_de_SAT, QStringLiteral("2")}}));

    const QString dados = programa->pastas().dados;
    const QString pastaEmpresa = QDir(dados).filePath(QStringLiteral("0007"));
    ASSERT_TRUE(QDir().mkpath(pastaEmpresa));
    const auto arquivo = [](const char *prefixo) {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QStringLiteral("0007"));
    };
    for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR", "FECH", "PSAC"})
        ASSERT_TRUE(platform::db::TableFile(QDir(pastaEmpresa).filePath(arquivo(p)))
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
        gravar(pastaEmpresa, arquivo("PAGA"),
               {{cf::Competencia_SemAcento, QStringLiteral("05/10")},
                {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                {cf::Descricao_da_verba, QString::fromLatin1(verba)},
                {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                {cf::Valor, valor},
                {cf::Base_de_Calculo, base}});

    programa->estado().CompetenciaAtual = QStringLiteral("05/10");
    programa->principal().CkBxFixarEmpresa()->setChecked(true);
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0007")}).value());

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
    fech.setDatabaseName(pastaEmpresa);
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
    psac.setDatabaseName(pastaEmpresa);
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

} // namespace
