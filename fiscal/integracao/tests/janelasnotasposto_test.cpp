// Os livros e a carta impressos pelos seus itens de menu no programa montado: o LMC
// do mês com uma folha por dia e a carta de correção preenchida chegam à
// visualização com as suas páginas.
#include "programafiscalteste.h"

#include "fiscal/combustiveis/janelas/apuradadoslmc.h"
#include "fiscal/combustiveis/janelas/tanquesbombas.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/notas/janelas/cartacorrecaojanela.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "common/janelas/janelaprevia.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace fiscal;
using platform::ui::Button;

namespace {

namespace c = fiscal::campos;

class ImpressosPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        ASSERT_TRUE(dados->dm1().Empresas().isActive());
        platform::db::Table &e = dados->dm1().Empresas();
        ASSERT_TRUE(e.append());
        e.field(c::Codigo).setAsString(QStringLiteral("0001"));
        e.field(c::Razao_Social).setAsString(QStringLiteral("POSTO TESTE LTDA"));
        e.field(c::CEI_INSS).setAsString(QStringLiteral("12.345.67890/12"));
        e.field(c::Bairro).setAsString(QStringLiteral("CENTRO"));
        ASSERT_TRUE(e.post());
        usuario.clearRequests();
    }
    /// A tabela `catalogo` da empresa no exercício, criada e aberta.
    std::unique_ptr<platform::db::Table> tabelaDaEmpresa(const char *catalogo, const char *arquivo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        EXPECT_NE(def, nullptr);
        const QString pasta = dados->pastas().exercicio;
        platform::db::TableFile arquivoTabela(pasta, QString::fromLatin1(arquivo));
        if (!QFile::exists(pasta + u'/' + QString::fromLatin1(arquivo)))
            EXPECT_TRUE(arquivoTabela.create(tabelas::DefinicaoTabela(*def)).ok()) << arquivo;
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pasta);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok()) << arquivo;
        return t;
    }
};

TEST_F(ImpressosPeloMenuTest, CartaDeCorrecaoChegaAVisualizacao)
{
    int paginas = -1;
    bool preenchida = false;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *previa = qobject_cast<comum::JanelaPrevia *>(modal)) {
            paginas = previa->totalPaginas();
            previa->reject();
        } else if (auto *carta = qobject_cast<notas::janelas::TFCarCorrDad *>(modal)) {
            if (!preenchida) {
                preenchida = true;
                carta->campo(QStringLiteral("Edit1"))->setText(QStringLiteral("DISTRIBUIDORA CLIENTE SA"));
                // Fora da vigia: a visualização abre modal e a vigia precisa voltar a rodar.
                QTimer::singleShot(0, carta, [carta] { carta->BttnImprimir()->click(); });
            } else {
                QTimer::singleShot(0, carta, [carta] { carta->reject(); });
            }
        }
    });
    vigia.start();
    acao(u"CartadecorreodeNF1Click")->trigger();
    EXPECT_TRUE(preenchida);
    EXPECT_EQ(paginas, 1);
}

TEST_F(ImpressosPeloMenuTest, LivroLmcDoMesChegaAVisualizacaoComUmaFolhaPorDia)
{
    const int ano = estado.ExercicioAtual.toInt();
    auto itens = tabelaDaEmpresa("ITEM.DB", "Item0001.DB");
    ASSERT_TRUE(itens->append());
    itens->field(c::CodgItem).setAsString(QStringLiteral("GASOLINA"));
    itens->field(c::DscrItem).setAsString(QStringLiteral("GASOLINA COMUM"));
    ASSERT_TRUE(itens->post());
    auto lmc1 = tabelaDaEmpresa("LMC1.DB", "LMC10001.DB");
    for (int dia : {3, 4, 5}) {
        ASSERT_TRUE(lmc1->append());
        lmc1->field(c::CodgItem).setAsString(QStringLiteral("GASOLINA"));
        lmc1->field(c::DtFech).setAsDate(QDate(ano, 3, dia));
        ASSERT_TRUE(lmc1->post());
    }
    for (const auto &[catalogo, arquivo] : {std::pair{"LMC2.DB", "LMC20001.DB"}, std::pair{"LMC3.DB", "LMC30001.DB"},
                                            std::pair{"LMC4.DB", "LMC40001.DB"}, std::pair{"LMC5.DB", "LMC50001.DB"}})
        tabelaDaEmpresa(catalogo, arquivo);

    int paginas = -1;
    int dialogos = 0;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *previa = qobject_cast<comum::JanelaPrevia *>(modal)) {
            paginas = previa->totalPaginas();
            previa->reject();
        } else if (auto *d = qobject_cast<combustiveis::janelas::TApuraDadosLMC *>(modal)) {
            if (dialogos++ == 0) {
                d->SpinMes()->setValue(3);
                d->SpinVezav()->setValue(10);
                EXPECT_EQ(d->EdtCodgItem()->text(), QStringLiteral("GASOLINA"));
                QTimer::singleShot(0, d, [d] { d->BitBtnOK()->click(); });
            } else {
                QTimer::singleShot(0, d, [d] { d->BitBtnCancelar()->click(); });
            }
        }
    });
    vigia.start();
    acao(u"LivroRegMovimentaodeCombustveis1Click")->trigger();
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(paginas, 3);
}

// O cadastro de tanques, bombas, lacres e bicos fecha pelo Cancelar e pelo Esc, uma
// vez depois da outra, e o programa segue (a janela se libera uma vez só).
TEST_F(ImpressosPeloMenuTest, CadastroDeTanquesFechaPeloCancelarEPeloEsc)
{
    tabelaDaEmpresa("ITEM.DB", "Item0001.DB");
    for (const bool pelaTecla : {false, true}) {
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *janela = dynamic_cast<combustiveis::janelas::TFrmTanquesBombasBicos *>(w);
            ASSERT_NE(janela, nullptr) << w->metaObject()->className();
            viu = true;
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
            if (pelaTecla)
                QTest::keyClick(janela, Qt::Key_Escape);
            else
                janela->BitBtn3()->click();
        });
        acao(u"CadastrodeTanquesBombasLacresBicos1Click")->trigger();
        EXPECT_TRUE(viu) << (pelaTecla ? "Esc" : "Cancelar") << ": " << semResposta().toStdString();
        QApplication::processEvents();
    }
    EXPECT_TRUE(principal->isVisible());
}

} // namespace
