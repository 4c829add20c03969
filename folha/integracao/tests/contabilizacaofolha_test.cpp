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
#include "folha/contabilizacao/integracaodiario.h"
#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "folha/contabilizacao/janelas/janelaintegracaocaixa.h"
#include "folha/contabilizacao/janelas/janelaintegracaocontabil.h"
#include "folha/contabilizacao/janelas/pesquisacodigo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;
using platform::text::Currency;

namespace {

using contabilizacao::janelas::TFrmItgrCtbl;
using contabilizacao::janelas::TFrmItgrCx;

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
        auto historicos = criar(fiscal, "HISTCONT.DB", "HistCont.DB");
        for (const auto &[codigo, descricao] : {std::pair{"3001", "VLR. PROVISAO FOLHA"}, std::pair{"3099", "VLR. AJUSTE"}})
            linha(*historicos, {{cf::CodHist, QString::fromLatin1(codigo)}, {cf::DescrHist1, QString::fromLatin1(descricao)}});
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
    /// Responde a competência 11/10, escolhe a empresa (nesta ordem, a das
    /// integrações) e entrega a janela `J` a `usar`.
    template <typename J>
    void abrir(const char16_t *comando, const std::function<void(J *)> &usar)
    {
        whenModalShows<janelas::TFrmInputQueryVorn>([usar](janelas::TFrmInputQueryVorn *pergunta) {
            whenModalShows<janelas::TPesquisaEmpresa>([usar](janelas::TPesquisaEmpresa *seletor) {
                whenModalShows<J>([usar](J *janela) {
                    usar(janela);
                    janela->close();
                });
                seletor->Button1()->click();
            });
            pergunta->EdtResposta()->setText(QStringLiteral("11/10"));
            pergunta->accept();
        });
        programa->principal().acaoDoComando(comando)->trigger();
    }

    /// Abre a integração com o diário, sugere as contas, prepara as verbas e entrega
    /// a janela na aba de configuração; devolve as mensagens mostradas. `sim`: a
    /// resposta às perguntas que `usar` faz aparecer.
    QStringList configurar(const std::function<void(TFrmItgrCtbl *)> &usar, bool sim = false);
    /// A configuração de uma verba do funcionário na tabela: o campo pedido.
    QString configuracao(const char *funcionario, const char *verba, const QString &campo)
    {
        auto cfg = abrirTabela(programa->pastas().dados, "ItgrCtbl.DB");
        for (auto s = cfg->first(); s && !cfg->eof(); s = cfg->next())
            if (cfg->field(cf::CodgFunc).asString() == QLatin1String(funcionario)
                && cfg->field(cf::CodgVerb).asString() == QLatin1String(verba)
                && cfg->field(cf::OrgmVerb).asString() == QStringLiteral("Vezav mensal"))
                return cfg->field(campo).asString();
        return QStringLiteral("<sem linha>");
    }
    void mudarConfiguracao(const char *funcionario, const char *verba, const QString &campo, const QString &valor)
    {
        auto cfg = abrirTabela(programa->pastas().dados, "ItgrCtbl.DB");
        for (auto s = cfg->first(); s && !cfg->eof(); s = cfg->next())
            if (cfg->field(cf::CodgFunc).asString() == QLatin1String(funcionario)
                && cfg->field(cf::CodgVerb).asString() == QLatin1String(verba)) {
                ASSERT_TRUE(cfg->edit().ok());
                cfg->field(campo).setAsString(valor);
                ASSERT_TRUE(cfg->post().ok());
            }
    }

    QString fiscal;
    std::unique_ptr<platform::db::Table> lotes, linhas, caixa;
};


QStringList ContabilizacaoFolhaTest::configurar(const std::function<void(TFrmItgrCtbl *)> &usar, bool sim)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
    if (sim)  // depois do aviso do fim da preparação
        dialogos.press(platform::ui::Button::Ok).press(platform::ui::Button::Yes);
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->BttnSugerirContas->click();
        janela->BttnPreparar->click();
        janela->PageControl1->setCurrentIndex(3);
        usar(janela);
    });
    return dialogos.texts();
}

// O texto de uma célula da grade das verbas.
QString celula(platform::ui::DbGrid *grade, int linha, int coluna)
{
    return grade->model()->index(linha, coluna).data().toString();
}

int linhaDaVerba(platform::ui::DbGrid *grade, const QString &verba)
{
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        if (celula(grade, r, 0) == QStringLiteral("Folha mensal") && celula(grade, r, 1) == verba)
            return r;
    ADD_FAILURE() << "sem a verba " << verba.toStdString();
    return 0;
}

/// O botão cuja dica é `dica` (a dica de um navegador termina com a sua tecla).
QAbstractButton *botaoComDica(QWidget *janela, const QString &dica)
{
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
        if (b->toolTip() == dica || b->toolTip().startsWith(dica + QStringLiteral(" (")))
            return b;
    ADD_FAILURE() << "sem o botão " << dica.toStdString();
    return nullptr;
}

/// O editor de rótulo `rotulo` da aba de configuração, dentro do quadro `grupo` (vazio:
/// fora dos quadros de contas).
QLineEdit *editorDaVerba(TFrmItgrCtbl *janela, const QString &grupo, const QString &rotulo)
{
    QWidget *aba = janela->PageControl1->widget(3);
    for (QLabel *l : aba->findChildren<QLabel *>()) {
        auto *quadro = qobject_cast<QGroupBox *>(l->parentWidget());
        const QString titulo = quadro ? quadro->title() : QString();
        if (l->text() != rotulo || (grupo.isEmpty() ? titulo.contains(QStringLiteral("Pel")) : titulo != grupo))
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(l->buddy()))
            return e;
    }
    ADD_FAILURE() << "sem o editor " << grupo.toStdString() << rotulo.toStdString();
    return nullptr;
}

/// Tab, como o usuário aperta, até o foco chegar a `alvo`.
bool tabAte(QWidget *alvo)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != alvo; ++i)
        pressLikeAPerson(Qt::Key_Tab);
    return QApplication::focusWidget() == alvo;
}

/// A janela ativa, a aba de configuração alcançada por Ctrl+Tab.
void irParaConfiguracao(TFrmItgrCtbl *janela)
{
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
    for (int i = 0; i < 7 && janela->PageControl1->currentIndex() != 3; ++i)
        pressLikeAPerson(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(janela->PageControl1->currentIndex(), 3);
}

// A aba de configuração, como o usuário a vê: os quadros, os rótulos dos editores, as
// colunas da grade (só de leitura), as dicas dos dois navegadores e os botões.
TEST_F(ContabilizacaoFolhaTest, AbaDeConfiguracaoComSeusTitulos)
{
    enum class Tipo { Quadro, Rotulo, Coluna, Dica, Botao };
    struct Caso {
        Tipo tipo;
        const char16_t *texto;
        const char16_t *quadro = u"";  ///< onde o rótulo está (vazio: fora dos quadros de contas)
    };
    const Caso casos[] = {
        {Tipo::Quadro, u" Identificação "},
        {Tipo::Quadro, u" Pela provisão "},
        {Tipo::Quadro, u" Pelo pagamento "},
        {Tipo::Rotulo, u"Código", u" Identificação "},
        {Tipo::Rotulo, u"Nome do empregado", u" Identificação "},
        {Tipo::Rotulo, u"Admissão:", u" Identificação "},
        {Tipo::Rotulo, u"Débito (F2)", u" Pela provisão "},
        {Tipo::Rotulo, u"Crédito (F2)", u" Pela provisão "},
        {Tipo::Rotulo, u"Débito (F2)", u" Pelo pagamento "},
        {Tipo::Rotulo, u"Crédito (F2)", u" Pelo pagamento "},
        {Tipo::Rotulo, u"Cód. Hist. Provisão (F2)"},
        {Tipo::Rotulo, u"Cód. Hist. Pgto. (F2)"},
        {Tipo::Rotulo, u"Valor do lançamento"},
        {Tipo::Rotulo, u"Data provisão"},
        {Tipo::Rotulo, u"Data pagamento"},
        {Tipo::Coluna, u"Origem"},
        {Tipo::Coluna, u"Cód."},
        {Tipo::Coluna, u"Descrição da verba"},
        {Tipo::Coluna, u"Vlr do Lançto"},
        {Tipo::Coluna, u"Data provisão"},
        {Tipo::Coluna, u"Data pgto."},
        {Tipo::Coluna, u"Provisão - Débito"},
        {Tipo::Coluna, u"Provisão - Conta Débito"},
        {Tipo::Coluna, u"Provisão - Crédito"},
        {Tipo::Coluna, u"Provisão - Conta Crédito"},
        {Tipo::Coluna, u"Pgto. - Débito"},
        {Tipo::Coluna, u"Pgto. - Conta Débito"},
        {Tipo::Coluna, u"Pgto. - Crédito"},
        {Tipo::Coluna, u"Pgto. - Conta Crédito"},
        {Tipo::Dica, u"Move para o primeiro funcionário"},
        {Tipo::Dica, u"Move para o funcionário anterior"},
        {Tipo::Dica, u"Move para o próximo funcionário"},
        {Tipo::Dica, u"Move para o último funcionário"},
        {Tipo::Dica, u"Razão Social"},
        {Tipo::Dica, u"Primeira verba"},
        {Tipo::Dica, u"Verba anterior"},
        {Tipo::Dica, u"Próxima verba"},
        {Tipo::Dica, u"Última verba"},
        {Tipo::Dica, u"Apagar verba"},
        {Tipo::Botao, u"Copiar Configuração"},
    };
    configurar([&](TFrmItgrCtbl *janela) {
        QWidget *aba = janela->PageControl1->widget(3);
        EXPECT_EQ(janela->PageControl1->tabText(3), QStringLiteral("4- Configuração"));
        QStringList colunas;
        for (int c = 0; c < janela->GradeVerbas->model()->columnCount(); ++c)
            colunas << janela->GradeVerbas->model()->headerData(c, Qt::Horizontal).toString();
        QStringList esperadas;
        for (const Caso &caso : casos) {
            const QString texto = QString::fromUtf16(caso.texto), quadro = QString::fromUtf16(caso.quadro);
            SCOPED_TRACE(texto.toStdString());
            switch (caso.tipo) {
            case Tipo::Quadro: {
                bool achou = false;
                for (QGroupBox *g : aba->findChildren<QGroupBox *>())
                    achou = achou || g->title() == texto;
                EXPECT_TRUE(achou);
                break;
            }
            case Tipo::Rotulo: {
                bool achou = false;
                for (QLabel *l : aba->findChildren<QLabel *>()) {
                    auto *g = qobject_cast<QGroupBox *>(l->parentWidget());
                    const QString onde = g && g->title() != QStringLiteral(" Identificação ")
                                                 && !g->title().startsWith(QStringLiteral(" Pel"))
                                             ? QString()
                                             : (g ? g->title() : QString());
                    achou = achou || (l->text() == texto && onde == quadro && l->buddy());
                }
                EXPECT_TRUE(achou) << "no quadro " << quadro.toStdString();
                break;
            }
            case Tipo::Coluna: esperadas << texto; break;
            case Tipo::Dica: {
                QAbstractButton *b = botaoComDica(aba, texto);
                EXPECT_TRUE(b && b->isVisibleTo(aba));
                break;
            }
            case Tipo::Botao: {
                bool achou = false;
                for (QAbstractButton *b : aba->findChildren<QAbstractButton *>())
                    achou = achou || b->text() == texto;
                EXPECT_TRUE(achou);
                break;
            }
            }
        }
        // As colunas na ordem, nenhuma a mais; a grade só mostra.
        EXPECT_EQ(colunas, esperadas);
        EXPECT_TRUE(janela->GradeVerbas->isReadOnly());
        // O navegador das verbas tem só os cinco botões.
        int visiveis = 0;
        for (QToolButton *b : janela->NavegadorVerbas->findChildren<QToolButton *>())
            visiveis += b->isVisibleTo(janela->NavegadorVerbas) ? 1 : 0;
        EXPECT_EQ(visiveis, 5);
    });
}

// A segunda verba da funcionária, alcançada pela tecla do navegador das verbas, recebe
// o débito da provisão digitado no seu editor; o navegador, de volta à primeira verba,
// grava a segunda, e a primeira fica como estava.
TEST_F(ContabilizacaoFolhaTest, DebitoDaProvisaoDigitadoVaiParaAVerbaAtual)
{
    // O escritório já tem as verbas da competência preparadas.
    configurar([](TFrmItgrCtbl *) {});
    const QString primeira = configuracao("0001", "0001", cf::Prvs_CodCtaDebt);
    const QString descricao = configuracao("0001", "0093", cf::Prvs_DscrCtaDebt);
    ASSERT_EQ(primeira, QStringLiteral("364.001-5"));
    ASSERT_EQ(configuracao("0001", "0093", cf::Prvs_CodCtaDebt), QString());
    QString mostradaNaSegunda, mostradaNaVolta, gravadaNaVolta, primeiraNaVolta;
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        ASSERT_NO_FATAL_FAILURE(irParaConfiguracao(janela));
        auto *grade = janela->PageControl1->widget(3)->findChild<platform::ui::DbGrid *>();
        ASSERT_NE(grade, nullptr);
        QLineEdit *debito = editorDaVerba(janela, QStringLiteral(" Pela provisão "), QStringLiteral("Débito (F2)"));
        ASSERT_NE(debito, nullptr);
        ASSERT_TRUE(tabAte(debito));
        ASSERT_EQ(grade->currentIndex().row(), 0);
        EXPECT_EQ(debito->text(), primeira);
        // Ctrl+PgDown: a próxima verba, a 0093.
        pressLikeAPerson(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(grade->currentIndex().row(), 1);
        ASSERT_EQ(celula(grade, 1, 1), QStringLiteral("0093"));
        ASSERT_EQ(QApplication::focusWidget(), debito);
        typeAtPace(debito, QStringLiteral("364.099-9"));
        pressLikeAPerson(Qt::Key_Tab);
        mostradaNaSegunda = celula(grade, 1, 6);
        // Ctrl+Shift+PgUp: a primeira verba; a segunda é gravada ao sair dela.
        pressLikeAPerson(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(grade->currentIndex().row(), 0);
        mostradaNaVolta = debito->text();
        gravadaNaVolta = configuracao("0001", "0093", cf::Prvs_CodCtaDebt);
        primeiraNaVolta = configuracao("0001", "0001", cf::Prvs_CodCtaDebt);
    });
    EXPECT_EQ(mostradaNaSegunda, QStringLiteral("364.099-9"));
    EXPECT_EQ(mostradaNaVolta, primeira);
    EXPECT_EQ(gravadaNaVolta, QStringLiteral("364.099-9"));
    EXPECT_EQ(primeiraNaVolta, primeira);
    // Fechada a janela, nada mais muda; a descrição da conta fica como estava.
    EXPECT_EQ(configuracao("0001", "0093", cf::Prvs_CodCtaDebt), QStringLiteral("364.099-9"));
    EXPECT_EQ(configuracao("0001", "0093", cf::Prvs_DscrCtaDebt), descricao);
    EXPECT_EQ(configuracao("0001", "0001", cf::Prvs_CodCtaDebt), primeira);
    EXPECT_EQ(configuracao("0002", "0093", cf::Prvs_CodCtaDebt), QString());
}

// F2 nos editores de conta e de histórico da verba atual pesquisa no fiscal e põe o
// código escolhido na verba, sem tocar a descrição; a pesquisa cancelada não muda nada.
TEST_F(ContabilizacaoFolhaTest, F2NosEditoresDaVerbaPesquisaContasEHistoricos)
{
    auto plano = criar(QDir(fiscal).filePath(QStringLiteral("2010")), "CONT.DB", "Cont0001.DB");
    for (const auto &[conta, descricao] : {std::pair{"214.101-5", "SALARIOS A PAGAR"}, std::pair{"364.099-9", "OUTRAS DESPESAS"}})
        linha(*plano, {{cf::CodCta, QString::fromLatin1(conta)}, {cf::DescrCta, QString::fromLatin1(descricao)}});
    const QString planoContas = QStringLiteral("Vorn - Pesquisa no Plano de Contas Contábil");
    const QString historicos = QStringLiteral("Pesquisa de Históricos Padrões p/ Livro Diário");
    struct Caso {
        const char16_t *quadro, *rotulo;
        common::tabelas::NomeCampo campo;
        const char *busca;  ///< nulo: a pesquisa é cancelada
        const char *esperado;  ///< nulo: o que estava
        const QString &legenda;
        common::tabelas::NomeCampo descricao = cf::QlqrUso;  ///< a descrição que não muda
    };
    const Caso casos[] = {
        {u" Pela provisão ", u"Débito (F2)", cf::Prvs_CodCtaDebt, "364.0", "364.099-9", planoContas, cf::Prvs_DscrCtaDebt},
        {u" Pela provisão ", u"Crédito (F2)", cf::Prvs_CodCtaCred, nullptr, nullptr, planoContas},
        {u" Pelo pagamento ", u"Débito (F2)", cf::Pgto_CodCtaDebt, "214", "214.101-5", planoContas, cf::Pgto_DscrCtaDebt},
        {u" Pelo pagamento ", u"Crédito (F2)", cf::Pgto_CodCtaCred, "364.0", "364.099-9", planoContas, cf::Pgto_DscrCtaCred},
        {u"", u"Cód. Hist. Provisão (F2)", cf::CodHistPrvs, "3099", "3099", historicos},
        {u"", u"Cód. Hist. Pgto. (F2)", cf::CodHistPgto, nullptr, nullptr, historicos},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE((QString::fromUtf16(caso.quadro) + QString::fromUtf16(caso.rotulo)).toStdString());
        QString legenda, antes, descricaoAntes;
        configurar([&](TFrmItgrCtbl *janela) {
            antes = configuracao("0001", "0001", caso.campo);
            descricaoAntes = configuracao("0001", "0001", caso.descricao);
            ASSERT_NO_FATAL_FAILURE(irParaConfiguracao(janela));
            QLineEdit *editor = editorDaVerba(janela, QString::fromUtf16(caso.quadro), QString::fromUtf16(caso.rotulo));
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(tabAte(editor));
            ASSERT_EQ(celula(janela->GradeVerbas, janela->GradeVerbas->currentIndex().row(), 1), QStringLiteral("0001"));
            whenModalShows<contabilizacao::janelas::TPesquisaCodigo>([&](contabilizacao::janelas::TPesquisaCodigo *p) {
                legenda = p->windowTitle();
                if (!caso.busca) {
                    p->reject();
                    return;
                }
                p->buscas.front()->setText(QString::fromLatin1(caso.busca));
                p->accept();
            });
            pressLikeAPerson(Qt::Key_F2);
            EXPECT_EQ(editor->text(), caso.esperado ? QString::fromLatin1(caso.esperado) : antes);
        });
        EXPECT_EQ(legenda, caso.legenda);
        EXPECT_EQ(configuracao("0001", "0001", caso.campo), caso.esperado ? QString::fromLatin1(caso.esperado) : antes);
        EXPECT_EQ(configuracao("0001", "0001", caso.descricao), descricaoAntes);
        // A outra funcionária não é tocada.
        EXPECT_EQ(configuracao("0002", "0001", cf::CodHistPrvs), QStringLiteral("3001"));
    }
}

// A origem da folha mensal aparece na grade como "Folha mensal", e a tabela guarda o
// valor de sempre, que outros programas leem: o valor digitado na verba vai para ela.
TEST_F(ContabilizacaoFolhaTest, OrigemMensalMostradaComoFolhaMensal)
{
    QString mostrado;
    configurar([&](TFrmItgrCtbl *janela) {
        platform::ui::DbGrid *grade = janela->GradeVerbas;
        QStringList origens;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            origens << celula(grade, r, 0);
        EXPECT_TRUE(origens.contains(QStringLiteral("Folha mensal"))) << origens.join(u',').toStdString();
        EXPECT_FALSE(origens.join(u',').contains(QStringLiteral("Vezav"))) << origens.join(u',').toStdString();
        ASSERT_NO_FATAL_FAILURE(irParaConfiguracao(janela));
        QLineEdit *valor = editorDaVerba(janela, QString(), QStringLiteral("Valor do lançamento"));
        ASSERT_NE(valor, nullptr);
        ASSERT_TRUE(tabAte(valor));
        ASSERT_EQ(celula(grade, grade->currentIndex().row(), 1), QStringLiteral("0001"));
        pressLikeAPerson(Qt::Key_A, Qt::ControlModifier);
        typeAtPace(valor, QStringLiteral("1234,56"));
        pressLikeAPerson(Qt::Key_Tab);
        mostrado = celula(grade, linhaDaVerba(grade, QStringLiteral("0001")), 3);
    });
    EXPECT_EQ(mostrado, QStringLiteral("1.234,56"));
    // configuracao() lê a linha pela origem gravada, "Vezav mensal".
    EXPECT_EQ(configuracao("0001", "0001", cf::VlrLancto), QStringLiteral("1234,56"));
}

// "Copiar Configuração" escolhe a origem na pesquisa de funcionários; cancelada,
// nada muda. Nos dois casos o destino continua o funcionário atual e a janela volta
// aos funcionários da competência (a demitida antes dela não aparece).
TEST_F(ContabilizacaoFolhaTest, CopiarConfiguracaoPelaPesquisaDeFuncionarios)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("CARLA"),
                                                 QStringLiteral("01"), QDate(2009, 3, 1), [](platform::db::Table &f) {
                                                     f.field(cf::Data_de_demissao).setValue(QDate(2010, 5, 31));
                                                 }));
    for (const bool escolhe : {false, true}) {
        SCOPED_TRACE(escolhe ? "escolhida" : "cancelada");
        QString depois, ultimo;
        configurar([&](TFrmItgrCtbl *janela) {
            mudarConfiguracao("0001", "0001", cf::CodHistPrvs, QStringLiteral("3099"));
            mudarConfiguracao("0001", "0001", cf::Prvs_CodCtaDebt, QStringLiteral("364.099-9"));
            botaoComDica(janela, QStringLiteral("Move para o próximo funcionário"))->click();
            whenModalShows<janelas::TPesquisaFuncionario>([escolhe](janelas::TPesquisaFuncionario *p) {
                p->codigo()->setText(QStringLiteral("0001"));
                escolhe ? p->accept() : p->reject();
            });
            janela->BttnCopiarConfiguracao->click();
            depois = janela->EdtNomeFuncionario->text();
            botaoComDica(janela, QStringLiteral("Move para o último funcionário"))->click();
            ultimo = janela->EdtNomeFuncionario->text();
        });
        EXPECT_TRUE(depois.contains(QStringLiteral("BRUNO"))) << depois.toStdString();
        EXPECT_TRUE(ultimo.contains(QStringLiteral("BRUNO"))) << ultimo.toStdString();
        EXPECT_EQ(configuracao("0002", "0001", cf::CodHistPrvs), escolhe ? QStringLiteral("3099") : QStringLiteral("3001"));
        EXPECT_EQ(configuracao("0002", "0001", cf::Prvs_CodCtaDebt),
                  escolhe ? QStringLiteral("364.099-9") : QStringLiteral("364.001-5"));
        // O valor é do próprio funcionário.
        EXPECT_EQ(configuracao("0002", "0001", cf::VlrLancto), QStringLiteral("2000"));
    }
}

// O botão de pesquisa da aba de configuração troca o funcionário atual; um
// funcionário fora da competência é recusado com aviso.
TEST_F(ContabilizacaoFolhaTest, PesquisaTrocaOFuncionarioDaConfiguracao)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("CARLA"),
                                                 QStringLiteral("01"), QDate(2009, 3, 1), [](platform::db::Table &f) {
                                                     f.field(cf::Data_de_demissao).setValue(QDate(2010, 5, 31));
                                                 }));
    const std::pair<const char *, const char *> casos[] = {{"0002", "BRUNO"}, {"0003", "ANA"}};
    for (const auto &caso : casos) {
        const char *codigo = caso.first, *esperado = caso.second;
        SCOPED_TRACE(codigo);
        QString mostrado;
        const QStringList avisos = configurar([&](TFrmItgrCtbl *janela) {
            whenModalShows<janelas::TPesquisaFuncionario>([codigo](janelas::TPesquisaFuncionario *p) {
                p->codigo()->setText(QString::fromLatin1(codigo));
                p->accept();
            });
            janela->SpeedButton2->click();
            mostrado = janela->EdtNomeFuncionario->text();
        });
        EXPECT_TRUE(mostrado.contains(QString::fromLatin1(esperado))) << mostrado.toStdString();
        EXPECT_EQ(avisos.filter(QStringLiteral("não está ativo na competência")).size(),
                  QString::fromLatin1(codigo) == QStringLiteral("0003") ? 1 : 0)
            << avisos.join(u'|').toStdString();
    }
}

// "Apagar verba" tira da configuração a verba da linha atual, só quando confirmado;
// as outras verbas e os outros funcionários ficam.
TEST_F(ContabilizacaoFolhaTest, ApagarVerbaConfirmada)
{
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "confirmada" : "recusada");
        int antes = 0, depois = 0;
        const QStringList perguntas = configurar(
            [&](TFrmItgrCtbl *janela) {
                platform::ui::DbGrid *grade = janela->GradeVerbas;
                antes = grade->model()->rowCount();
                grade->setCurrentIndex(grade->model()->index(linhaDaVerba(grade, QStringLiteral("0100")), 0));
                botaoComDica(janela, QStringLiteral("Apagar verba"))->click();
                depois = grade->model()->rowCount();
            },
            confirma);
        EXPECT_TRUE(perguntas.contains(QStringLiteral("Confirma a exclusão destes dados ?"))) << perguntas.join(u'|').toStdString();
        EXPECT_EQ(depois, confirma ? antes - 1 : antes) << perguntas.join(u'|').toStdString();
        EXPECT_EQ(configuracao("0001", "0100", cf::CodgVerb), confirma ? QStringLiteral("<sem linha>") : QStringLiteral("0100"));
        EXPECT_EQ(configuracao("0001", "0001", cf::CodgVerb), QStringLiteral("0001"));
        EXPECT_EQ(configuracao("0002", "0100", cf::CodgVerb), QStringLiteral("0100"));
    }
}

// Uma empresa que outro programa acabou de gravar no cadastro (a cópia do fiscal) chega
// à integração com o código que ela tem no fiscal.
TEST_F(ContabilizacaoFolhaTest, EmpresaGravadaPorOutroProgramaChegaComOCodigoDoFiscal)
{
    testes::GravarRegistro(sessao, programa->pastas().dados, QStringLiteral("EMPRESAS.DB"),
                           {{cf::Codigo, QStringLiteral("0002")}, {cf::Razao_Social, QStringLiteral("MERCADO NOVO LTDA")},
                            {cf::CodgEmprVNEF, QStringLiteral("0007")}});
    {
        platform::ui::ScriptedDialogs criar;
        criar.press(platform::ui::Button::Yes);
        ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0002")).ok());
    }
    ASSERT_TRUE(programa->dm1().Empresas.locate(cf::Codigo, {QStringLiteral("0002")}).value());
    QString codigo = QStringLiteral("<não abriu>");
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click",
                        [&](TFrmItgrCtbl *janela) { codigo = janela->DBEdtCodgEmprVNEF->text(); });
    EXPECT_EQ(codigo, QStringLiteral("0007"));
}

// Fechar com Esc grava o que foi digitado nos campos da empresa.
TEST_F(ContabilizacaoFolhaTest, EscGravaAEmpresa)
{
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->DBEdtCodgEmprVNEF->setText(QStringLiteral("0042"));
        QTest::keyClick(janela, Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    });
    EXPECT_EQ(programa->dm1().Empresas.field(cf::CodgEmprVNEF).asString(), QStringLiteral("0042"));
}

// Ao abrir, nenhum botão parece ter o foco sem tê-lo: "Sugerir" não é o padrão da
// janela, o Enter numa conta digitada não troca as contas pelas sugeridas, e "Sugerir"
// é apertado pelo Espaço quando o foco está nele.
TEST_F(ContabilizacaoFolhaTest, SugerirSoComOFocoNele)
{
    platform::ui::ScriptedDialogs dialogos;
    bool padraoAoAbrir = true;
    QString depoisDoEnter, depoisDoEspaco;
    std::string focoNoEspaco;
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        padraoAoAbrir = janela->BttnSugerirContas->isDefault() && !janela->BttnSugerirContas->hasFocus();
        // A conta do escritório no débito do adiantamento (a primeira conta) e Enter.
        auto *debito = janela->findChild<QLineEdit *>(QStringLiteral("CodCtaAdiantSalDebt"));
        ASSERT_NE(debito, nullptr);
        debito->setFocus();
        QApplication::processEvents();
        QTest::keyClick(debito, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(debito, QStringLiteral("111.002-4"));
        QTest::keyClick(debito, Qt::Key_Return);
        QApplication::processEvents();
        depoisDoEnter = debito->text();
        // Shift+Tab volta, passando o fim da janela, a "Sugerir"; o Espaço o aperta.
        for (int i = 0; i < 40 && QApplication::focusWidget() != janela->BttnSugerirContas; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        focoNoEspaco = QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "";
        dialogos.press(platform::ui::Button::Yes);  // "Deseja que o sistema sugira os códigos ... ?"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QApplication::processEvents();
        depoisDoEspaco = debito->text();
    });
    EXPECT_FALSE(padraoAoAbrir);
    EXPECT_EQ(depoisDoEnter, QStringLiteral("111.002-4")) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(focoNoEspaco, "QPushButton");
    EXPECT_EQ(depoisDoEspaco, QStringLiteral("117.001-5")) << dialogos.texts().join(u'|').toStdString();
}

// As grades dos lotes, das linhas e do diário têm títulos, não nomes de campos.
TEST_F(ContabilizacaoFolhaTest, GradesDosLancamentosComTitulos)
{
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        QStringList titulos;
        for (QTableWidget *g : {janela->GradeLotes, janela->GradeLinhas, janela->GradeDiario, janela->GradeLinhasDiario})
            for (int c = 0; c < g->columnCount(); ++c)
                titulos << g->horizontalHeaderItem(c)->text();
        for (const QString &nome : {QString(cf::TotalDebitos), QString(cf::TotalCreditos), QString(cf::Hist1),
                                    QString(cf::CodCta), QString(cf::DebCred), QString(cf::ValorDeb),
                                    QString(cf::Situacao_SemAcento)})
            EXPECT_FALSE(titulos.contains(nome)) << nome.toStdString();
        EXPECT_TRUE(titulos.contains(QStringLiteral("Total Débitos")));
        EXPECT_TRUE(titulos.contains(QStringLiteral("Valor Crédito")));
        // O histórico das linhas, nas duas abas, sai sob "Observações".
        for (QTableWidget *g : {janela->GradeLinhas, janela->GradeLinhasDiario})
            EXPECT_EQ(g->horizontalHeaderItem(g->columnCount() - 1)->text(), QStringLiteral("Observações"));
        QTest::keyClick(janela, Qt::Key_Escape);
    });
}

// A aba da metodologia traz os passos com os nomes que ela mesma dá às abas e botões.
TEST_F(ContabilizacaoFolhaTest, MetodologiaComOsPassos)
{
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        QStringList linhas;
        for (QLabel *l : janela->findChildren<QLabel *>())
            linhas << l->text();
        for (const QString &linha :
             {QStringLiteral("METODOLOGIA APLICADA:"), QStringLiteral("PASSOS PARA INTEGRAÇÃO:"),
              QStringLiteral("1. Configure as contas da empresa na aba \"1- Contas\"."),
              QStringLiteral("5. Clique em \"Criar os lançamentos\" na aba \"5. Validação\"."),
              QStringLiteral("6. Integre na aba \"6- Integração\"."), QStringLiteral("Observações:"),
              QStringLiteral("A integração é desfeita no VornContábil, na opção \"Desfazer lançamentos\".")})
            EXPECT_TRUE(linhas.contains(linha)) << linha.toStdString();
        QTest::keyClick(janela, Qt::Key_Escape);
    });
}

// Fechar com Esc a integração com o livro caixa guarda as contas e os históricos
// digitados: a janela aberta de novo os mostra.
TEST_F(ContabilizacaoFolhaTest, EscGravaAsContasDoCaixa)
{
    abrir<TFrmItgrCx>(u"IntegraocomoVornEscritaLivroCaixa1Click", [&](TFrmItgrCx *janela) {
        janela->tipos[contabilizacao::Salarios].conta->setText(QStringLiteral("0099"));
        janela->tipos[contabilizacao::Salarios].historico->setText(QStringLiteral("0042"));
        QTest::keyClick(janela, Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    });
    QString conta, historico;
    abrir<TFrmItgrCx>(u"IntegraocomoVornEscritaLivroCaixa1Click", [&](TFrmItgrCx *janela) {
        conta = janela->tipos[contabilizacao::Salarios].conta->text();
        historico = janela->tipos[contabilizacao::Salarios].historico->text();
    });
    EXPECT_EQ(conta, QStringLiteral("0099"));
    EXPECT_EQ(historico, QStringLiteral("0042"));
}

// A data dos salários deixada com dez caracteres que não são data diz que não é data
// e deixa a do IRRF como estava; uma data refaz a do IRRF.
TEST_F(ContabilizacaoFolhaTest, DataDosSalariosQueNaoEDataAvisaENaoMudaOIrrf)
{
    platform::ui::ScriptedDialogs dialogos;
    QString irrfAntes, irrfDepoisDoErro, irrfDepois;
    abrir<TFrmItgrCx>(u"IntegraocomoVornEscritaLivroCaixa1Click", [&](TFrmItgrCx *janela) {
        QLineEdit *salarios = janela->tipos[contabilizacao::Salarios].datas;
        QLineEdit *irrf = janela->tipos[contabilizacao::Irrf].datas;
        irrfAntes = irrf->text();
        // O usuário marca a data da caixa e digita outra por cima.
        const auto apagar = [&] {
            QTest::mouseClick(salarios, Qt::LeftButton);
            QApplication::processEvents();
            salarios->selectAll();
        };
        apagar();
        dialogos.press(platform::ui::Button::Ok);
        typeLikeAPerson(QStringLiteral("31022011"));
        EXPECT_EQ(salarios->text(), QStringLiteral("31/02/2011"));
        pressLikeAPerson(Qt::Key_Tab);
        irrfDepoisDoErro = irrf->text();
        apagar();
        typeLikeAPerson(QStringLiteral("10122010"));
        pressLikeAPerson(Qt::Key_Tab);
        irrfDepois = irrf->text();
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("'31/02/2011' não é uma data válida.")))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(irrfDepoisDoErro, irrfAntes);
    EXPECT_EQ(irrfDepois, QStringLiteral("15/12/2010"));
}

TEST_F(ContabilizacaoFolhaTest, DestinosRegistrados)
{
    for (const char *destino : {"TFrmItgrCtbl", "TFrmItgrCx"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
}

TEST_F(ContabilizacaoFolhaTest, MesFechadoVaiParaODiarioUmaVezSo)
{
    // A GPS do mês feita: segurados 385,00 + 180,00, empresa 20 % e SAT 3 % de 5.000,00,
    // terceiros 5,8 % de 5.000,00.
    {
        auto psac = abrirTabela(QDir(programa->pastas().dados).filePath(QStringLiteral("0001")), "PSAC0001.DB");
        linha(*psac, {{cf::Data, QDate(2010, 11, 30)}, {cf::Competencia_SemAcento, QStringLiteral("11/10")},
                      {cf::SSegurados, 565.0}, {cf::SEmpresa, 1150.0}, {cf::STerceiros, 290.0},
                      {cf::STotal_Liquido, 2005.0}});
    }
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
    size_t montados = 0;
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->BttnSugerirContas->click();
        janela->BttnPreparar->click();
        janela->BttnCriarLancamentos->click();
        montados = janela->lotes().size();
        // As observações da linha de crédito do primeiro lote, mudadas na grade das
        // linhas, vão para o diário só nessa linha.
        janela->GradeLotes->setCurrentCell(0, 0);
        ASSERT_EQ(janela->GradeLinhas->rowCount(), 2);
        janela->GradeLinhas->item(1, 6)->setText(QStringLiteral("Pago em dinheiro"));
        EXPECT_EQ(janela->lotes().front().observacao(false), QStringLiteral("Pago em dinheiro"));
        EXPECT_EQ(janela->lotes().front().observacao(true), janela->lotes().front().historico.value(0));
        // O plano de contas da empresa no fiscal tem as contas da configuração.
        auto plano = criar(QDir(fiscal).filePath(QStringLiteral("2010")), "CONT.DB", "Cont0001.DB");
        QStringList contas;
        for (const auto &l : janela->lotes())
            for (const QString &conta : {l.debito, l.credito})
                if (!conta.isEmpty() && !contas.contains(conta))
                    contas << conta;
        for (const QString &conta : contas)
            linha(*plano, {{cf::CodCta, conta}});
        janela->BttnIntegrar->click();
        // A aba 6 mostra os lotes do diário e, do lote escolhido pelo teclado, as linhas.
        ASSERT_EQ(janela->GradeDiario->rowCount(), 14);
        janela->GradeDiario->setFocus();
        QTest::keyClick(janela->GradeDiario, Qt::Key_Down);
        EXPECT_EQ(janela->GradeDiario->currentRow(), 1);
        ASSERT_EQ(janela->GradeLinhasDiario->rowCount(), 2);
        EXPECT_EQ(janela->GradeLinhasDiario->item(0, 1)->text(), QStringLiteral("D"));
        EXPECT_EQ(janela->GradeLinhasDiario->item(1, 1)->text(), QStringLiteral("C"));
        EXPECT_EQ(janela->GradeLinhasDiario->item(0, 2)->text(), janela->GradeDiario->item(1, 1)->text());
        janela->BttnIntegrar->click();
    });
    // INSS patronal, 13º e férias com encargos, três lotes de cada funcionário e a GPS.
    EXPECT_EQ(montados, 14u) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(contar(*lotes), 14);
    EXPECT_EQ(contar(*linhas), 28);
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Integração realizada com sucesso!")));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Primeiramente, faça a validação dos dados."));
    Currency debitos;
    QStringList observadas;
    for (auto s = linhas->first(); !linhas->eof(); s = linhas->next()) {
        debitos += linhas->field(cf::ValorDeb).asCurrency();
        if (linhas->field(cf::Hist1).asString() == QStringLiteral("Pago em dinheiro"))
            observadas << linhas->field(cf::DebCred).asString();
    }
    EXPECT_EQ(observadas, QStringList{QStringLiteral("C")});
    // Empresa do Simples (FGTS de 8%): 1.440,00 + 416,67 + 120,00 + 33,33 + 555,56 +
    // 160,00 + 44,44, e 3.000,00 + 385,00 + 2.615,00 + 2.000,00 + 180,00 + 1.820,00, e a
    // GPS, 2.005,00.
    EXPECT_EQ(debitos, *Currency::parse("14775.00"));

    // Aberta de novo para a mesma competência: os lotes são montados, mas não entram.
    dialogos.clearRequests();
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->BttnCriarLancamentos->click();
        janela->BttnIntegrar->click();
    });
    EXPECT_EQ(contar(*lotes), 14);
    EXPECT_FALSE(dialogos.texts().filter(QStringLiteral("já foi integrada")).isEmpty())
        << dialogos.texts().join(u'|').toStdString();
}

// O mês fechado cuja GPS ainda não foi feita: "Criar lançamentos" avisa que o lote da
// GPS não foi criado, e "&Integrar" grava os outros e diz que ele ficou de fora, sem
// "sucesso".
TEST_F(ContabilizacaoFolhaTest, MesSemGpsIntegraEDizOQueFicouDeFora)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes).press(platform::ui::Button::Yes);
    abrir<TFrmItgrCtbl>(u"IntegraocomoVornContbil1Click", [&](TFrmItgrCtbl *janela) {
        janela->BttnSugerirContas->click();
        janela->BttnPreparar->click();
        janela->BttnCriarLancamentos->click();
        auto plano = criar(QDir(fiscal).filePath(QStringLiteral("2010")), "CONT.DB", "Cont0001.DB");
        QStringList contas;
        for (const auto &l : janela->lotes())
            for (const QString &conta : {l.debito, l.credito})
                if (!contas.contains(conta))
                    contas << conta;
        for (const QString &conta : contas)
            linha(*plano, {{cf::CodCta, conta}});
        janela->BttnIntegrar->click();
    });
    const QString falta = QStringLiteral("Pagamento da GPS: a GPS de 11/10 ainda não foi feita.");
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Lotes não criados:\r\r") + falta))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.texts().contains(contabilizacao::MensagemIntegracaoSemLotes({falta})))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(dialogos.texts().contains(QStringLiteral("Integração realizada com sucesso!")));
    EXPECT_EQ(contar(*lotes), 13);
    // Os históricos que o fiscal não tem (só 3001 e 3099 cadastrados) vão para a área de
    // transferência, com a mensagem que diz onde vê-los.
    EXPECT_TRUE(dialogos.texts().contains(
        QStringLiteral("Os erros encontrados foram copiados para a área\rde transferência. Para visualizá-los, "
                       "entre\rno Bloco de Notas do Windows e aperte Ctrl+V.")))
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
    EXPECT_EQ(caixa->field(cf::Descricao).asString(), QStringLiteral("Pagto. da Folha de Salários comp. 11/10"));
    EXPECT_EQ(caixa->field(cf::Saida).asCurrency(), Currency::fromUnits(4435));
    EXPECT_EQ(caixa->field(cf::Data).asDate(), QDate(2010, 12, 5));
    EXPECT_EQ(caixa->field(cf::CodOperacao).asString(), QStringLiteral("44"));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Operação concluída."));
}

// A digitação no caixa: a data dos salários digitada sem as barras ganha as barras
// (e o IRRF vai para a quarta-feira seguinte); o ponto digitado no valor vira a
// vírgula; um valor que não se lê segura o cursor na caixa. O que "&Integrar" grava
// no livro caixa é a data e o valor digitados.
TEST_F(ContabilizacaoFolhaTest, DatasEValoresDigitadosNoCaixa)
{
    platform::ui::ScriptedDialogs dialogos;
    QString dataDigitada, irrf, valorDigitado;
    QString focoDepoisDoErro;
    abrir<TFrmItgrCx>(u"IntegraocomoVornEscritaLivroCaixa1Click", [&](TFrmItgrCx *janela) {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        // Só os salários: as outras marcas desligadas pela barra de espaço.
        for (size_t t = 0; t < janela->tipos.size(); ++t)
            if (t != contabilizacao::Salarios)
                QTest::keyClick(janela->tipos[t].marca, Qt::Key_Space);
        auto &salarios = janela->tipos[contabilizacao::Salarios];
        salarios.datas->setFocus();
        salarios.datas->selectAll();
        QTest::keyClick(salarios.datas, Qt::Key_Backspace);
        QTest::keyClicks(salarios.datas, QStringLiteral("06122010"));
        dataDigitada = salarios.datas->text();
        QTest::keyClick(salarios.datas, Qt::Key_Tab);
        QApplication::processEvents();
        irrf = janela->tipos[contabilizacao::Irrf].datas->text();
        ASSERT_EQ(QApplication::focusWidget(), salarios.valores);
        salarios.valores->selectAll();
        QTest::keyClicks(salarios.valores, QStringLiteral("12,3,4"));
        QTest::keyClick(salarios.valores, Qt::Key_Tab);
        QApplication::processEvents();
        focoDepoisDoErro = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        salarios.valores->selectAll();
        QTest::keyClicks(salarios.valores, QStringLiteral("2000.50"));
        valorDigitado = salarios.valores->text();
        QTest::keyClick(salarios.valores, Qt::Key_Tab);
        QApplication::processEvents();
        windowtest::pressKey(janela, Qt::Key_I);  // o clique do atalho roda até o botão soltar
    });
    EXPECT_EQ(dataDigitada, QStringLiteral("06/12/2010"));
    EXPECT_EQ(irrf, QStringLiteral("08/12/2010"));
    EXPECT_EQ(focoDepoisDoErro, QStringLiteral("EdtVlrFolhaSalarios"));
    EXPECT_EQ(valorDigitado, QStringLiteral("2000,50"));
    ASSERT_EQ(contar(*caixa), 1) << dialogos.texts().join(u'|').toStdString();
    ASSERT_TRUE(caixa->first().ok());
    EXPECT_EQ(caixa->field(cf::Saida).asCurrency(), *Currency::parse("2000.50"));
    EXPECT_EQ(caixa->field(cf::Data).asDate(), QDate(2010, 12, 6));
}

// A barra de andamento do "&Integrar" só anda quando nada recusa o lançamento:
// com uma conta que não existe ("Erro encontrado.") ou sem nenhum tipo a lançar
// ("Selecione uma opção.") ela está vazia enquanto a mensagem aparece e depois dela;
// o lançamento que vai até o fim a enche.
TEST_F(ContabilizacaoFolhaTest, AndamentoDoCaixaSoDepoisDasConferencias)
{
    const struct {
        const char *caso;
        bool contaInexistente, desmarcarTodos;
        QString mensagem;
        int naMensagem, depois, linhas;
    } casos[] = {
        {"lançado", false, false, QStringLiteral("Operação concluída."), 100, 100, 2},
        {"nada marcado", false, true, QStringLiteral("Selecione uma opção."), 0, 0, 2},
        {"conta inexistente", true, false, QStringLiteral("Erro encontrado."), 0, 0, 2},
    };
    for (const auto &c : casos) {
        QStringList mensagens;
        QList<int> naMensagem;
        int depois = -1;
        abrir<TFrmItgrCx>(u"IntegraocomoVornEscritaLivroCaixa1Click", [&](TFrmItgrCx *janela) {
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
            platform::ui::ScriptedDialogs valores;
            // Os valores do mês nas caixas, como "Informar Valores" os traz.
            janela->BttnInformarValores->click();
            auto &salarios = janela->tipos[contabilizacao::Salarios];
            if (c.contaInexistente) {
                QTest::keyClick(salarios.conta, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(salarios.conta, QStringLiteral("1234"));
            }
            if (c.desmarcarTodos)
                for (const auto &t : janela->tipos)  // as marcas desligadas pela barra de espaço
                    if (t.marca->isChecked())
                        QTest::keyClick(t.marca, Qt::Key_Space);
            const auto anterior = platform::ui::setDialogAnswerer([&](const platform::ui::DialogRequest &r) {
                mensagens << r.text;
                naMensagem << janela->ProgressBar1->value();
                return platform::ui::DialogAnswer{};
            });
            janela->BttnIntegrar->click();
            platform::ui::setDialogAnswerer(anterior);
            depois = janela->ProgressBar1->value();
        });
        ASSERT_EQ(mensagens.size(), 1) << c.caso << ": " << mensagens.join(u'|').toStdString();
        EXPECT_EQ(mensagens.front(), c.mensagem) << c.caso;
        EXPECT_EQ(naMensagem.front(), c.naMensagem) << c.caso;
        EXPECT_EQ(depois, c.depois) << c.caso;
        EXPECT_EQ(contar(*caixa), c.linhas) << c.caso;
    }
}

} // namespace
