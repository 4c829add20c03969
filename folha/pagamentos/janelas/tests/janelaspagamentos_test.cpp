// As janelas dos documentos de pagamento na plataforma offscreen: a planilha lê e
// grava as listas de verbas (Esc e "&Fechar" gravam; a barra de título não) e manda
// a grade para a visualização; a relação bancária recusa um fator que não é número,
// mostra e copia as linhas e grava o texto na pasta de dados.
#include "folha/pagamentos/janelas/janelaspagamentos.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace folha::movimento;
using namespace folha::movimento::testes;
using namespace folha::pagamentos;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

int argcPagamentos = 1;
char nomePagamentos[] = "janelaspagamentos";
char *argvPagamentos[] = {nomePagamentos, nullptr};

class JanelasPagamentosTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcPagamentos, argvPagamentos);
    }
    EmpresaMovimento e;
    void SetUp() override
    {
        e.abrir(AberturaFolha::Mensal);
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE DA SILVA"), 3000,
                      {{cf::Conta_Corrente, QStringLiteral("1234-5")}});
        e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA SEM CONTA"), 2000);
        ASSERT_TRUE(e.dm2->Func.first().ok());
    }
    QString pastaDados() const { return e.ambiente.pastas.dados; }
    QString pastaInstalacao() const { return e.ambiente.pastas.instalacao; }
};

TEST_F(JanelasPagamentosTest, PlanilhaGuardaAsVerbasEImprime)
{
    // As listas ficam na pasta de instalação, não na de dados.
    const QString ppp = ArquivoItensPlanilha(pastaInstalacao(), ListaPlanilha::Proventos);
    const QString ppd = ArquivoItensPlanilha(pastaInstalacao(), ListaPlanilha::Descontos);
    ASSERT_NE(QDir(pastaInstalacao()).canonicalPath(), QDir(pastaDados()).canonicalPath());
    ASSERT_TRUE(GravarItensPlanilha(ppp, {QStringLiteral("0001- SALARIO")}).ok());
    std::vector<folha::janelas::VerbaPlanilha> escolhas = {
        {QStringLiteral("0050"), QStringLiteral("P"), QStringLiteral("HORAS EXTRAS")},
        {QStringLiteral("0011"), QStringLiteral("D"), QStringLiteral("INSS")}};
    QStringList impressos;
    const auto contexto = [&] {
        folha::janelas::ContextoPlanilha c;
        c.ui = &e.ui;
        c.Empresas = &e.dm1->Empresas;
        c.Func = &e.dm2->Func;
        c.competencia = QStringLiteral("06/10");
        c.pastaDados = pastaDados();
        c.pastaInstalacao = pastaInstalacao();
        c.escolherVerba = [&]() -> std::optional<folha::janelas::VerbaPlanilha> {
            if (escolhas.empty())
                return std::nullopt;
            auto v = escolhas.front();
            escolhas.erase(escolhas.begin());
            return v;
        };
        c.visualizar = [&](const platform::report::Document &d, const QString &) {
            impressos << platform::report::exportText(d);
        };
        return c;
    };
    {
        folha::janelas::TFrmPlanilhaDePagamento janela(contexto());
        janela.show();
        ASSERT_EQ(janela.LstBxProventos()->count(), 1) << "PPP.txt lido ao abrir";
        QPushButton *adicionar = janela.findChild<QPushButton *>(QStringLiteral("BttnAdicionar"));
        QTest::mouseClick(adicionar, Qt::LeftButton);
        QTest::mouseClick(adicionar, Qt::LeftButton);
        QTest::mouseClick(adicionar, Qt::LeftButton);  // pesquisa cancelada: nada
        EXPECT_EQ(janela.LstBxProventos()->count(), 2);
        ASSERT_EQ(janela.LstBxDescontos()->count(), 1);
        EXPECT_EQ(janela.LstBxDescontos()->item(0)->text(), QStringLiteral("0011- INSS"));
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnImprimir")), Qt::LeftButton);
        ASSERT_EQ(impressos.size(), 1);
        EXPECT_TRUE(impressos[0].contains(QStringLiteral("PLANILHA DE PAGAMENTO - PERIODO: 06/10")));
        EXPECT_TRUE(impressos[0].contains(QStringLiteral("JOSE DA SILVA")));
        bool grade = false;
        for (const QString &l : impressos[0].split(u'\n'))
            grade = grade || (l.contains(QStringLiteral("Func.")) && l.contains(QStringLiteral("0001"))
                              && l.contains(QStringLiteral("0050")));
        EXPECT_TRUE(grade) << impressos[0].toStdString();
        janela.findChild<QAction *>(QStringLiteral("FecharJanela1"))->trigger();  // Esc grava
        EXPECT_EQ(janela.result(), QDialog::Accepted);
    }
    EXPECT_EQ(LerItensPlanilha(ppp), (QStringList{QStringLiteral("0001- SALARIO"), QStringLiteral("0050- HORAS EXTRAS")}));
    EXPECT_EQ(LerItensPlanilha(ppd), QStringList{QStringLiteral("0011- INSS")});
    {
        // A barra de título fecha sem gravar.
        escolhas = {{QStringLiteral("0012"), QStringLiteral("D"), QStringLiteral("IRRF")}};
        folha::janelas::TFrmPlanilhaDePagamento janela(contexto());
        janela.show();
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnAdicionar")), Qt::LeftButton);
        EXPECT_EQ(janela.LstBxDescontos()->count(), 2);
        janela.close();
    }
    EXPECT_EQ(LerItensPlanilha(ppd), QStringList{QStringLiteral("0011- INSS")});
}

TEST_F(JanelasPagamentosTest, RelacaoBancariaMostraCopiaEExporta)
{
    // O texto exportado vai para o disco C: do escritório, numa raiz só deste teste.
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    platform::settings::Paths::setRoot(raiz.path());
    struct Volta {
        ~Volta() { platform::settings::Paths::setRoot({}); }
    } volta;
    platform::db::Table paga(&e.sessao);
    paga.setDatabaseName(QDir(pastaDados()).filePath(QStringLiteral("0001")));
    paga.setTableName(QStringLiteral("PAGA0001.DB"));
    ASSERT_TRUE(paga.open().ok());
    for (const auto &[func, valor] : {std::pair{"0001", 1000.0}, std::pair{"0002", 800.0}})
        e.gravar(paga, {{cf::Competencia_SemAcento, QStringLiteral("06/10")},
                        {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                        {cf::Codigo_da_verba_SemAcento, QStringLiteral("9999")}, {cf::Valor, valor}});
    paga.close();
    folha::janelas::ContextoRelBanc c;
    c.ui = &e.ui;
    c.sessao = &e.sessao;
    c.Empresas = &e.dm1->Empresas;
    c.pastaDados = pastaDados();
    c.competencia = QStringLiteral("06/10");
    c.conferirCompetencia = [](const QString &comp) { return comp.size() == 5; };
    QStringList impressos;
    c.visualizar = [&](const platform::report::Document &d, const QString &, bool naTela) {
        EXPECT_TRUE(naTela);
        impressos << platform::report::exportText(d);
    };
    QStringList posicionadas;
    c.selecionarEmpresas = [] {
        return std::optional<QStringList>(QStringList{QStringLiteral("0001"), QStringLiteral("0099")});
    };
    c.posicionarEmpresa = [&](const QString &codigo) {
        posicionadas << codigo;
        return codigo == u"0001";
    };
    folha::janelas::TFrmRelBanc janela(c);
    janela.show();
    EXPECT_FALSE(janela.BttnRelBancTXT()->isVisible()) << "escondido até o primeiro relatório";
    QPushButton *imprimir = janela.findChild<QPushButton *>(QStringLiteral("BttnImprimir"));
    // Sair da caixa do fator com o que não é número o diz, e o texto fica.
    QTest::mouseClick(janela.EdtFatorCpmf(), Qt::LeftButton);
    QApplication::processEvents();
    janela.EdtFatorCpmf()->selectAll();
    typeLikeAPerson(QStringLiteral("abc"));
    pressLikeAPerson(Qt::Key_Tab);
    EXPECT_EQ(e.ui.textos(), QStringList{QStringLiteral("'abc' não é um valor válido (Fator CPMF).")});
    EXPECT_EQ(janela.EdtFatorCpmf()->text(), QStringLiteral("abc"));
    e.ui.esquecer();
    janela.EdtFatorCpmf()->setText(QStringLiteral("abc"));
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_TRUE(impressos.isEmpty()) << "fator que não é número: nada sai";
    ASSERT_EQ(e.ui.textos().size(), 1);
    e.ui.esquecer();

    janela.EdtFatorCpmf()->setText(QStringLiteral("0,0038"));
    janela.EdtVlrSaque()->setText(QStringLiteral("2,50"));
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("JOSE DA SILVA")));
    EXPECT_FALSE(impressos[0].contains(QStringLiteral("MARIA SEM CONTA")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("1.006,30")));
    EXPECT_EQ(e.ui.areaTransferencia, QStringLiteral("0001\tJOSE DA SILVA\t1234-5\t1000,00\t3,80\t1006,30\n"));
    EXPECT_TRUE(janela.BttnRelBancTXT()->isVisible());

    // Sem o filtro da conta, os dois; a exportação vai para C:\Jub\Vezav, e a mensagem
    // mostra esse caminho.
    janela.CkBxCC()->setChecked(false);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_TRUE(impressos[1].contains(QStringLiteral("MARIA SEM CONTA")));
    QTest::mouseClick(janela.BttnRelBancTXT(), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(platform::settings::Paths::nativePath(u"C:\\Jub\\Vezav\\RelBanc.txt").valueOr(QString())));
    EXPECT_TRUE(e.ui.textos().contains(QStringLiteral("Arquivo C:\\Jub\\Vezav\\RelBanc.txt salvo com sucesso.")))
        << e.ui.textos().join(u'|').toStdString();

    // O lote: uma relação por empresa escolhida encontrada, com as opções da janela.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnImprimirLote")), Qt::LeftButton);
    EXPECT_EQ(posicionadas, (QStringList{QStringLiteral("0001"), QStringLiteral("0099")}));
    ASSERT_EQ(impressos.size(), 3);
    EXPECT_EQ(impressos[2], impressos[1]);
}

} // namespace
