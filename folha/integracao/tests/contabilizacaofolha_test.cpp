// A contabilização pelos menus, como o usuário a usa numa raiz vazia: a folha fechada
// de 11/10 de uma empresa vai para o diário do fiscal (contas sugeridas, verbas
// preparadas, lotes criados e integrados, o segundo clique recusado) e os pagamentos
// vão para o livro caixa do fiscal pelos valores reunidos da folha.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "folha/contabilizacao/janelas/janelaintegracaocaixa.h"
#include "folha/contabilizacao/janelas/janelaintegracaocontabil.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;
using platform::text::Currency;

namespace {

class ContabilizacaoFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO LTDA"),
                                                 {{cf::CGC_MF, QStringLiteral("12345678000195")},
                                                  {cf::CodgEmprVNEF, QStringLiteral("0001")},
                                                  {cf::Percentual_de_Empregador, QStringLiteral("20")},
                                                  {cf::Percentual_de_Terceiros, QStringLiteral("5,8")},
                                                  {cf::Percentual_de_SAT, QStringLiteral("3")},
                                                  {cf::ItgrPrvsFolhaAuton, QStringLiteral("N")},
                                                  {cf::ItgrPgtoFolhaAuton, QStringLiteral("N")}}));
        {
            platform::ui::ScriptedDialogs criar;
            criar.press(platform::ui::Button::Yes);
            ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
        }
        for (const auto &[codigo, nome, salario] :
             {std::tuple{"0001", "ANA", 3000}, std::tuple{"0002", "BRUNO", 2000}}) {
            const int base = salario;
            ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QString::fromLatin1(codigo),
                                                         QString::fromLatin1(nome), QStringLiteral("01"),
                                                         QDate(2009, 3, 1), [base](platform::db::Table &f) {
                                                             f.field(cf::Salario_Base).setAsFloat(base);
                                                         }));
        }
        const QString empresa = QDir(programa->pastas().dados).filePath(QStringLiteral("0001"));
        auto paga = abrirTabela(empresa, "PAGA0001.DB");
        for (const auto &[f, verba, pd, rotina, valor] :
             {std::tuple{"0001", "0001", "P", "00", 3000.0}, std::tuple{"0001", "0100", "D", "11", 385.0},
              std::tuple{"0001", "0093", "P", "93", 2615.0}, std::tuple{"0002", "0001", "P", "00", 2000.0},
              std::tuple{"0002", "0100", "D", "11", 180.0}, std::tuple{"0002", "0093", "P", "93", 1820.0}})
            linha(*paga, {{cf::Competencia_SemAcento, QStringLiteral("11/10")},
                          {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(f)},
                          {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                          {cf::Provento_Desconto, QString::fromLatin1(pd)},
                          {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                          {cf::Valor, valor}});
        auto fech = abrirTabela(empresa, "FECH0001.DB");
        for (const auto &[f, base] : {std::pair{"0001", 3000.0}, std::pair{"0002", 2000.0}})
            linha(*fech, {{cf::Competencia_SemAcento, QStringLiteral("11/10")},
                          {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(f)},
                          {cf::BC_INSS, base},
                          {cf::Valor_FGTS, base * 0.08}});

        // O fiscal: o cadastro com a mesma empresa, o diário e o livro caixa de 2010.
        fiscal = *platform::settings::Paths::nativePath(shell::DiretorioDadosEF());
        ASSERT_TRUE(QDir().mkpath(QDir(fiscal).filePath(QStringLiteral("2010"))));
        auto empresas = criar(fiscal, "EMPRESA2.DB", "Empresa2.DB");
        linha(*empresas, {{cf::Codigo, QStringLiteral("0001")}, {cf::CGC_MF, QStringLiteral("12345678000195")}});
        criar(fiscal, "HISTCONT.DB", "HistCont.DB");
        const QString exercicio = QDir(fiscal).filePath(QStringLiteral("2010"));
        lotes = criar(exercicio, "LOTD.DB", "LotD0001.db");
        linhas = criar(exercicio, "DIAR.DB", "Diar0001.db");
        caixa = criar(exercicio, "CAIX.DB", "Caix0001.db");
    }

    std::unique_ptr<platform::db::Table> criar(const QString &pasta, const char *estrutura, const char *arquivo)
    {
        const QString caminho = QDir(pasta).filePath(QString::fromLatin1(arquivo));
        EXPECT_TRUE(platform::db::TableFile(caminho)
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(estrutura)))
                        .ok());
        return abrirTabela(pasta, arquivo);
    }
    std::unique_ptr<platform::db::Table> abrirTabela(const QString &pasta, const char *arquivo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pasta);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok());
        return t;
    }
    static void linha(platform::db::Table &t, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok());
    }
    static qint64 contar(platform::db::Table &t)
    {
        EXPECT_TRUE(t.refresh().ok());
        return t.recordCount();
    }
    /// Escolhe a empresa e a competência 11/10 e entrega a janela `J` a `usar`.
    template <typename J>
    void abrir(const char16_t *comando, const std::function<void(J *)> &usar)
    {
        whenModalShows<janelas::TPesquisaEmpresa>([usar](janelas::TPesquisaEmpresa *seletor) {
            whenModalShows<janelas::TFrmInputQueryVorn>([usar](janelas::TFrmInputQueryVorn *pergunta) {
                whenModalShows<J>([usar](J *janela) {
                    usar(janela);
                    janela->close();
                });
                pergunta->EdtResposta()->setText(QStringLiteral("11/10"));
                pergunta->accept();
            });
            seletor->Button1()->click();
        });
        programa->principal().acaoDoComando(comando)->trigger();
    }

    QString fiscal;
    std::unique_ptr<platform::db::Table> lotes, linhas, caixa;
};

using contabilizacao::janelas::TFrmItgrCtbl;
using contabilizacao::janelas::TFrmItgrCx;

TEST_F(ContabilizacaoFolhaTest, DestinosRegistrados)
{
    for (const char *destino : {"TFrmItgrCtbl", "TFrmItgrCx"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
}

TEST_F(ContabilizacaoFolhaTest, MesFechadoVaiParaODiarioUmaVezSo)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
    size_t montados = 0;
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->BttnSugerirContas->click();
        janela->BttnPreparar->click();
        janela->BttnCriarLancamentos->click();
        montados = janela->lotes().size();
        janela->BttnIntegrar->click();
        janela->BttnIntegrar->click();
    });
    // INSS patronal, 13º e férias com encargos, três lotes de cada funcionário.
    EXPECT_EQ(montados, 13u) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(contar(*lotes), 13);
    EXPECT_EQ(contar(*linhas), 26);
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Integração realizada com sucesso!")));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Primeiramente, faça a validação dos dados."));
    Currency debitos;
    for (auto s = linhas->first(); !linhas->eof(); s = linhas->next())
        debitos += linhas->field(cf::ValorDeb).asCurrency();
    // Empresa do Simples (FGTS de 8%): 1.440,00 + 416,67 + 120,00 + 33,33 + 555,56 +
    // 160,00 + 44,44, e 3.000,00 + 385,00 + 2.615,00 + 2.000,00 + 180,00 + 1.820,00.
    EXPECT_EQ(debitos, *Currency::parse("12770.00"));

    // Aberta de novo para a mesma competência: os lotes são montados, mas não entram.
    dialogos.clearRequests();
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->BttnCriarLancamentos->click();
        janela->BttnIntegrar->click();
    });
    EXPECT_EQ(contar(*lotes), 13);
    EXPECT_FALSE(dialogos.texts().filter(QStringLiteral("já foi integrada")).isEmpty())
        << dialogos.texts().join(u'|').toStdString();
}

TEST_F(ContabilizacaoFolhaTest, PagamentosNoLivroCaixa)
{
    platform::ui::ScriptedDialogs dialogos;
    QString resumo;
    int paginas = 0;
    abrir<TFrmItgrCx>(u"IntegraocomoVornEscritaLivroCaixa1Click", [&](TFrmItgrCx *janela) {
        janela->BttnInformarValores->click();
        EXPECT_EQ(janela->tipos[contabilizacao::Salarios].valores->text(), QStringLiteral("4435,00"));
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
            resumo = previa->windowTitle();
            paginas = previa->totalPaginas();
            previa->reject();
        });
        janela->BttnImprimirValores->click();
        janela->BttnIntegrar->click();
    });
    EXPECT_TRUE(resumo.contains(QStringLiteral("Resumo Integração DP x Caixa"))) << resumo.toStdString();
    EXPECT_EQ(paginas, 1);
    ASSERT_EQ(contar(*caixa), 2) << dialogos.texts().join(u'|').toStdString();  // salários e FGTS
    ASSERT_TRUE(caixa->first().ok());
    EXPECT_EQ(caixa->field(cf::Descricao).asString(), QStringLiteral("Pagto. da Vezav de Salários comp. 11/10"));
    EXPECT_EQ(caixa->field(cf::Saida).asCurrency(), Currency::fromUnits(4435));
    EXPECT_EQ(caixa->field(cf::Data).asDate(), QDate(2010, 12, 5));
    EXPECT_EQ(caixa->field(cf::CodOperacao).asString(), QStringLiteral("44"));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Operação concluída."));
}

} // namespace
