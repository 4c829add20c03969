// As janelas das apurações sobre o ano fechado de uma pequena empresa: a grade de
// cada tabela mostra os doze meses; zerar pergunta antes; o fechamento pela janela
// termina em "Concluído." ou, cancelado, em "Cancelado".
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"
#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/apuracao/janelas/fechamentodados.h"
#include "fiscal/apuracao/relatoriocontrole.h"
#include "platform/report/exports.h"
#include "fiscal/apuracao/tests/fechamento_fixture.h"
#include "common/relatorios/fontedataset.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/servicehooks.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::apuracao::testes {
namespace {

class JanelasApuracaoTeste : public FechamentoTeste {
protected:
    void SetUp() override
    {
        FechamentoTeste::SetUp();
        empresa({{"Optante pelo Simples", true}});
        receitaAnterior({"8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000",
                         "8000"});
        for (int m = 1; m <= 12; ++m) {
            const QByteArray dia = QStringLiteral("10/%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1();
            nota(dm2->Saidas, dia, "5102", "10000", "01");
            nota(dm2->Entradas, dia, "1102", "4000");
        }
    }

    void fecharAno()
    {
        for (int m = 1; m <= 12; ++m)
            fechar(m);
    }

    static QString celula(platform::ui::DbGrid *grade, int linha, int coluna)
    {
        auto *modelo = grade->datasetModel();
        return modelo->data(modelo->index(linha, coluna)).toString();
    }

    std::unique_ptr<janelas::TControleMensal> janela(const char *classe, platform::db::Table &tabela)
    {
        const auto *def = janelas::DefinicaoControleMensalDaClasse(QString::fromLatin1(classe));
        EXPECT_NE(def, nullptr);
        auto j = std::make_unique<janelas::TControleMensal>(nullptr, *def, tabela, amb.codigo,
                                                            QStringLiteral("COMERCIO TESTE LTDA"), QString(), dialogos);
        j->setAttribute(Qt::WA_DeleteOnClose, false);
        j->show();
        return j;
    }
};

TEST_F(JanelasApuracaoTeste, AsJanelasMostramOsDozeMesesDoAnoFechado)
{
    fecharAno();
    auto receitas = janela("TReceitaAcumulada", dm2->Receitas);
    ASSERT_EQ(receitas->grade()->datasetModel()->rowCount(), 12);
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(celula(receitas->grade(), m, 0), TextoMes(m + 1));
    EXPECT_EQ(celula(receitas->grade(), 11, 1), QStringLiteral("10.000,00"));  // Vendas de dezembro
    EXPECT_EQ(celula(receitas->grade(), 11, 7), QStringLiteral("120.000,00"));  // B.C. acumulada
    ASSERT_NE(receitas->abas(), nullptr);
    EXPECT_EQ(receitas->abas()->tabText(1), QStringLiteral("Simples Nacional"));
    auto *sn = receitas->findChild<platform::ui::DbGrid *>(QStringLiteral("DBGrid2"));
    ASSERT_NE(sn, nullptr);
    EXPECT_EQ(sn->datasetModel()->rowCount(), 12);
    EXPECT_EQ(celula(sn, 0, 6), QStringLiteral("96.000,00"));  // Fat. últimos 12 meses de janeiro
    EXPECT_EQ(sn->datasetModel()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Fat. Últimos 12 mêses"));
    EXPECT_TRUE(receitas->textoTotais().contains(QStringLiteral("Vendas: 120.000,00"))) << receitas->textoTotais().toStdString();
    receitas->close();

    for (const char *classe : {"TCompraMercadoria", "TSimplesAcumulado"}) {
        platform::db::Table &t = QByteArray(classe) == "TCompraMercadoria" ? dm2->Compras : dm2->Simples;
        auto j = janela(classe, t);
        EXPECT_EQ(j->grade()->datasetModel()->rowCount(), 12) << classe;
        EXPECT_EQ(celula(j->grade(), 11, 0), QStringLiteral("12")) << classe;
        // As janelas dos impostos federais não têm gravar e cancelar no menu; a das compras tem.
        const bool compras = QByteArray(classe) == "TCompraMercadoria";
        using Action = janelas::TModelForm::Action;
        for (Action a : {Action::Post, Action::Cancel})
            EXPECT_EQ(j->itemMenu(a)->isVisible(), compras) << classe;
    }
    auto simples = janela("TSimplesAcumulado", dm2->Simples);
    EXPECT_EQ(celula(simples->grade(), 0, 4), QStringLiteral("400,00"));     // a recolher em janeiro
    EXPECT_EQ(celula(simples->grade(), 11, 5), QStringLiteral("4.800,00"));  // acumulado no ano
}

// Um valor digitado numa célula e Enter: fica na célula e na tabela, e a janela fica
// aberta (o Enter não aperta o botão da janela).
TEST_F(JanelasApuracaoTeste, EnterNaCelulaGuardaOValorENaoFechaAJanela)
{
    fecharAno();
    auto receitas = janela("TReceitaAcumulada", dm2->Receitas);
    receitas->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(receitas.get()));
    platform::ui::DbGrid *grade = receitas->grade();
    int coluna = -1;
    for (int c = 0; c < grade->datasetModel()->columnCount(); ++c)
        if (!(grade->datasetModel()->flags(grade->datasetModel()->index(0, c)) & Qt::ItemIsEditable))
            continue;
        else if (coluna < 0)
            coluna = c;
    ASSERT_GE(coluna, 0);
    // Pelo Tab até a grade; Home e as setas até a primeira coluna que se edita.
    for (int i = 0; i < 20 && QApplication::focusWidget() != grade; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : receitas.get(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), grade);
    QTest::keyClick(grade, Qt::Key_Home);
    for (int c = grade->currentIndex().column(); c < coluna; ++c)
        QTest::keyClick(grade, Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_EQ(grade->currentIndex().row(), 0);
    ASSERT_EQ(grade->currentIndex().column(), coluna);
    for (const QChar c : QStringLiteral("1234"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(receitas->isVisible());
    EXPECT_EQ(celula(grade, 0, coluna), QStringLiteral("1.234,00"));
}

// "&Imprimir" monta o relatório da tabela: os doze meses numa página, com os totais.
TEST_F(JanelasApuracaoTeste, ImprimirMontaORelatorioDosDozeMeses)
{
    fecharAno();
    auto simples = janela("TSimplesAcumulado", dm2->Simples);
    EXPECT_FALSE(simples->findChild<QPushButton *>(QStringLiteral("Imprimir"))->isVisibleTo(simples.get()));
    int paginas = -1;
    QString titulo;
    simples->definirImpressao([&](const janelas::DefinicaoControleMensal &d, platform::db::Table &t) -> platform::Status {
        comum::FonteDataset fonte(t);
        std::vector<ColunaRelatorioControle> colunas;
        for (const auto &c : d.colunas)
            colunas.push_back({c.campo, c.titulo, true});
        auto r = RelatorioControleMensal(fonte, {d.relatorio, QStringLiteral("COMERCIO TESTE LTDA"), QString(),
                                                 amb.exercicio}, colunas);
        paginas = r->run().pageCount();
        titulo = d.relatorio;
        return {};
    });
    EXPECT_TRUE(simples->findChild<QPushButton *>(QStringLiteral("Imprimir"))->isVisibleTo(simples.get()));
    ASSERT_TRUE(simples->Imprimir().ok());
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(titulo, QStringLiteral("CONTROLE DO SIMPLES FEDERAL"));
}

// A impressão e a planilha do Simples Nacional, ligadas depois da construção, entram
// nos serviços declarados quando a janela aparece: a impressão sempre; a planilha e a
// relação dos códigos só na receita, que tem a aba.
TEST_F(JanelasApuracaoTeste, ServicosLigadosDepoisDaConstrucaoDeclaradosAoAparecer)
{
    const auto semLigar = [&](const char *classe, platform::db::Table &t) {
        const auto *def = janelas::DefinicaoControleMensalDaClasse(QString::fromLatin1(classe));
        janelas::TControleMensal j(nullptr, *def, t, amb.codigo, QStringLiteral("COMERCIO TESTE LTDA"), QString(),
                                   dialogos);
        j.setAttribute(Qt::WA_DeleteOnClose, false);
        j.show();
        QStringList vazios = platform::ui::emptyHooks(&j);
        j.close();
        return vazios;
    };
    EXPECT_EQ(semLigar("TSimplesAcumulado", dm2->Simples), QStringList{QStringLiteral("imprimir")});
    EXPECT_EQ(semLigar("TReceitaAcumulada", dm2->Receitas),
              (QStringList{QStringLiteral("imprimir"), QStringLiteral("imprimirPlanilha"),
                           QStringLiteral("listagemCodigos")}));
}

// Os títulos impressos das colunas de cada relatório de controle (depois de "MÊS").
TEST(ColunasRelatorioControleTest, TitulosImpressosDeCadaTabela)
{
    const std::pair<const char *, const char16_t *> casos[] = {
        {"TReceitaAcumulada", u"VENDAS|SERVIÇOS|ESTORNOS|DVLC.|ACRÉSC.|B.C.|B.C. ACUM.|SERV. ACUM."},
        {"TCompraMercadoria", u"COMPRAS|ESTORNOS|DEVOLUÇÕES|OUTROS ACRÉSC.|TOTAL"},
        {"TSimplesAcumulado", u"SIMPLES|COMPENSAÇÕES|ADIÇÕES|VALOR A RECOLHER|VALOR ACUMULADO"},
        {"TConsocAcumulado", u"CSSL|COMPENSAÇÕES|ADIÇÕES|VALOR A RECOLHER|VALOR ACUMULADO"},
        {"TIPIAcumulado", u"IPI|DEDUÇÕES|ADIÇÕES|VALOR A RECOLHER|VALOR ACUMULADO"},
        {"TCompensaICMS", u"MENSAL/1o. DECÊNDIO|2o. DECÊNDIO|3o. DECÊNDIO"},
    };
    for (const auto &[classe, esperado] : casos) {
        const janelas::DefinicaoControleMensal *d =
            janelas::DefinicaoControleMensalDaClasse(QString::fromLatin1(classe));
        ASSERT_NE(d, nullptr) << classe;
        QStringList titulos;
        for (const ColunaRelatorioControle &c : janelas::ColunasRelatorioControle(*d))
            titulos << c.titulo;
        EXPECT_EQ(titulos.join(u'|').toStdString(), QString::fromUtf16(esperado).toStdString()) << classe;
    }
}

// Zerar exclui os meses só depois do Sim, e refaz o acumulado sobre os zeros.
TEST_F(JanelasApuracaoTeste, ZerarPerguntaAntesDeExcluir)
{
    fecharAno();
    auto simples = janela("TSimplesAcumulado", dm2->Simples);
    dialogos.nao();
    EXPECT_FALSE(simples->Zerar().ok());
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("400"));
    dialogos.sim();
    ASSERT_TRUE(simples->Zerar().ok());
    EXPECT_EQ(dialogos.perguntas().size(), 2);
    EXPECT_EQ(dm2->Simples.recordCount(), 12);
    EXPECT_EQ(simples->grade()->datasetModel()->rowCount(), 12);
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("0"));
    EXPECT_EQ(valor(dm2->Simples, 12, "Simples acumulado no ano"), Reais("0"));
    // Incluir uma linha não vale: a tabela fica com os doze meses.
    EXPECT_FALSE(simples->acaoRegistro(janelas::TModelForm::Action::Insert).ok());
    EXPECT_EQ(dm2->Simples.recordCount(), 12);
}

TEST_F(JanelasApuracaoTeste, FechamentoPelaJanelaConcluiECancela)
{
    janelas::ServicosFechamento s;
    s.conjuntos = conjuntos();
    s.parametros = parametros(1);
    QString ultimo = QStringLiteral("3");
    s.lerUltimoMes = [&] { return ultimo; };
    s.gravarUltimoMes = [&](const QString &m) { ultimo = m; };
    janelas::TFechamentoDados j(nullptr, s, dialogos);
    j.show();
    EXPECT_EQ(j.mes()->value(), 3);
    j.mes()->setValue(1);
    QTest::mouseClick(j.botaoIniciar(), Qt::LeftButton);
    EXPECT_EQ(j.rotuloTabela()->text(), QStringLiteral("Concluído."));
    // Concluída, a barra volta a zero e só o rótulo diz que terminou: nenhuma caixa.
    const QProgressBar *barra = j.findChild<QProgressBar *>();
    EXPECT_EQ(barra->value(), 0);
    EXPECT_TRUE(dialogos.mensagens().isEmpty()) << dialogos.mensagens().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.perguntas().isEmpty()) << dialogos.perguntas().join(u'|').toStdString();
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("400"));
    EXPECT_TRUE(j.botaoIniciar()->isVisible());

    // Cancelar durante a primeira empresa de um lote: o botão mostra "Cancelado" e o
    // rótulo diz que o lote foi cancelado, não "Concluído.".
    ASSERT_TRUE(amb.empresas.append().ok());
    gravar(amb.empresas, "Código", QStringLiteral("0002"));
    ASSERT_TRUE(amb.empresas.post().ok());
    ASSERT_TRUE(amb.empresas.first().ok());
    j.subsequentes()->setChecked(true);
    j.mes()->setValue(2);
    QObject::connect(j.findChild<QProgressBar *>(), &QProgressBar::valueChanged, &j, [&](int v) {
        if (v == 200)
            j.BtnCancelarClick();
    });
    ASSERT_TRUE(j.BitBtn1Click().ok());
    EXPECT_EQ(j.botaoCancelar()->text(), QStringLiteral("Cancelado"));
    EXPECT_EQ(j.rotuloTabela()->text(), QStringLiteral("Cancelado (1 empresa fechada)."));
    EXPECT_EQ(barra->value(), 0) << "cancelada, a barra também volta a zero";
    j.close();
    EXPECT_EQ(ultimo, QStringLiteral("2"));
}

TEST_F(JanelasApuracaoTeste, ApuracaoDoIcmsMostraOResumo)
{
    janelas::ServicosApuracaoIcms s;
    s.codigo = amb.codigo;
    s.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    s.exercicio = amb.exercicio;
    s.abrirTabelas = [&] { return AbrirTabelasApuracaoIcms(*dm2, amb.pasta.path(), amb.pasta.path(), amb.codigo); };
    nota(dm2->Saidas, "15/03", "5102", "1000", "", "180");
    nota(dm2->Entradas, "16/03", "1102", "500", "", "60");
    janelas::TApuraDados d(nullptr, s);
    d.mes()->setValue(3);
    janelas::TApuraICMS j(nullptr, d, dialogos);
    j.show();
    ASSERT_TRUE(j.BitBtn1Click().ok());
    EXPECT_EQ(j.botao()->text(), QStringLiteral("&Fechar"));
    EXPECT_TRUE(j.resumo().contains(QStringLiteral("Março/2010"))) << j.resumo().toStdString();
    EXPECT_TRUE(j.resumo().contains(QStringLiteral("120,00")));
    EXPECT_EQ(valor(dm2->RICMS, 3, "ICMS a recolher"), Reais("120"));
}

// Depois da apuração a janela monta o livro do mês e o entrega à visualização, com o
// mês em dois algarismos; o resumo do livro fecha com o da tela.
TEST_F(JanelasApuracaoTeste, ApuracaoDoIcmsEntregaOLivroDoMes)
{
    janelas::ServicosApuracaoIcms s;
    s.codigo = amb.codigo;
    s.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    s.exercicio = amb.exercicio;
    s.cnpj = QStringLiteral("12.345.678/0001-90");
    s.abrirTabelas = [&] { return AbrirTabelasApuracaoIcms(*dm2, amb.pasta.path(), amb.pasta.path(), amb.codigo); };
    QString mesEntregue;
    int folhas = 0;
    s.mostrarLivro = [&](platform::report::Document livro, const QString &mes) -> platform::Status {
        mesEntregue = mes;
        folhas = livro.pageCount();
        return {};
    };
    nota(dm2->Saidas, "15/03", "5102", "1000", "", "180");
    nota(dm2->Entradas, "16/03", "1102", "500", "", "60");
    janelas::TApuraDados d(nullptr, s);
    d.mes()->setValue(3);
    d.folhaInicial()->setValue(7);
    janelas::TApuraICMS j(nullptr, d, dialogos);
    j.show();
    ASSERT_TRUE(j.BitBtn1Click().ok());
    EXPECT_EQ(mesEntregue, QStringLiteral("03"));
    EXPECT_EQ(folhas, 2);
    ASSERT_EQ(j.livro().pageCount(), 2);
    const QString texto = platform::report::exportText(j.livro());
    EXPECT_TRUE(texto.contains(QStringLiteral("REGISTRO DE APURAÇÃO DO ICMS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0007")));
    EXPECT_TRUE(texto.contains(QStringLiteral("12.345.678/0001-90")));
    const QStringList resumo = platform::report::pageTextLines(j.livro().pages[1]);
    bool achou = false;
    for (const QString &l : resumo)
        if (l.contains(QStringLiteral("013 - IMPOSTO A RECOLHER"))) {
            achou = true;
            EXPECT_TRUE(l.contains(QStringLiteral("120,00"))) << l.toStdString();
        }
    EXPECT_TRUE(achou);
}

// A aba do Simples Nacional: a planilha e a listagem dos códigos só aparecem com quem
// as faça, e cada botão chama o seu.
TEST_F(JanelasApuracaoTeste, AbaDoSimplesNacionalImprimeAPlanilhaERelacionaOsCodigos)
{
    auto receitas = janela("TReceitaAcumulada", dm2->Receitas);
    auto *planilha = receitas->findChild<QPushButton *>(QStringLiteral("ImprimirPlanilha"));
    auto *relacionar = receitas->findChild<QPushButton *>(QStringLiteral("Relacionar"));
    ASSERT_NE(planilha, nullptr);
    ASSERT_NE(relacionar, nullptr);
    receitas->abas()->setCurrentIndex(1);
    EXPECT_FALSE(planilha->isVisibleTo(receitas.get()));
    int planilhas = 0, listagens = 0;
    receitas->definirPlanilhaSimplesNacional(
        [&](const janelas::DefinicaoControleMensal &, platform::db::Table &t) -> platform::Status {
            EXPECT_EQ(&t, &dm2->Receitas);
            ++planilhas;
            return {};
        },
        [&]() -> platform::Status {
            ++listagens;
            return {};
        });
    EXPECT_TRUE(planilha->isVisibleTo(receitas.get()));
    EXPECT_TRUE(relacionar->isVisibleTo(receitas.get()));
    QTest::mouseClick(planilha, Qt::LeftButton);
    QTest::mouseClick(relacionar, Qt::LeftButton);
    EXPECT_EQ(planilhas, 1);
    EXPECT_EQ(listagens, 1);
}

} // namespace
} // namespace fiscal::apuracao::testes
