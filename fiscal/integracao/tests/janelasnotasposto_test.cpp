// Os livros e a carta impressos pelos seus itens de menu no programa montado: o LMC
// do mês com uma folha por dia e a carta de correção preenchida chegam à
// visualização com as suas páginas.
#include "programafiscalteste.h"

#include "fiscal/combustiveis/janelas/apuradadoslmc.h"
#include "fiscal/combustiveis/janelas/lancalmc.h"
#include "fiscal/combustiveis/janelas/postospbjanela.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/combustiveis/janelas/tanquesbombas.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/notas/janelas/cartacorrecaojanela.h"
#include "fiscal/notas/janelas/pesquisaavancada.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "common/janelas/janelaprevia.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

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

// O dia do LMC digitado nas grades: a abertura do tanque, a nota recebida (a data só
// com os algarismos, pela máscara), a leitura do bico e o fechamento físico vão para as
// linhas do dia, e as vendas do bico saem da leitura.
TEST_F(ImpressosPeloMenuTest, LmcDigitadoNasGradesGravaAsLinhasDoDia)
{
    const int ano = estado.ExercicioAtual.toInt();
    auto itens = tabelaDaEmpresa("ITEM.DB", "Item0001.DB");
    ASSERT_TRUE(itens->append());
    itens->field(c::CodgItem).setAsString(QStringLiteral("GASOLINA"));
    itens->field(c::DscrItem).setAsString(QStringLiteral("GASOLINA COMUM"));
    ASSERT_TRUE(itens->post());
    auto lmc1 = tabelaDaEmpresa("LMC1.DB", "LMC10001.DB");
    ASSERT_TRUE(lmc1->append());
    lmc1->field(c::CodgItem).setAsString(QStringLiteral("GASOLINA"));
    lmc1->field(c::DtFech).setAsDate(QDate(ano, 3, 3));
    ASSERT_TRUE(lmc1->post());
    std::unique_ptr<platform::db::Table> detalhes[4];
    int n = 0;
    for (const char *catalogo : {"LMC2.DB", "LMC3.DB", "LMC4.DB", "LMC5.DB"}) {
        const QString nome = QString::fromLatin1(catalogo).left(4) + QStringLiteral("0001.DB");
        detalhes[n++] = tabelaDaEmpresa(catalogo, nome.toLatin1().constData());
    }
    // Cada grade: a linha incluída pelo navegador, as células digitadas (coluna, texto).
    const struct {
        int tabela;
        std::vector<std::pair<int, const char *>> celulas;
    } grades[] = {
        {2, {{1, "1000"}}},
        {3, {{0, "123"}, {1, "0303*"}, {2, "1"}, {3, "500"}}},
        {4, {{0, "1"}, {1, "1"}, {2, "1800"}, {3, "1100"}, {4, "20"}}},
    };
    bool viu = false;
    QStringList recusas;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<combustiveis::janelas::TFrmLancaLMC *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        // Tab entre os controles, Ctrl+Tab para sair de uma grade (o Tab anda nas células).
        const auto chegarNaGrade = [&](QWidget *grade) {
            for (int teclas = 0; teclas < 60 && QApplication::focusWidget() != grade; ++teclas) {
                QWidget *foco = QApplication::focusWidget();
                ASSERT_NE(foco, nullptr);
                QTest::keyClick(foco, Qt::Key_Tab,
                                qobject_cast<platform::ui::DbGrid *>(foco) ? Qt::ControlModifier : Qt::NoModifier);
            }
            ASSERT_EQ(QApplication::focusWidget(), grade) << "o teclado não chega à grade";
        };
        for (const auto &g : grades) {
            SCOPED_TRACE(g.tabela);
            platform::ui::DbGrid *grade = janela->grade(g.tabela);
            chegarNaGrade(grade);
            QTest::keyClick(grade, Qt::Key_Insert);
            for (const auto &[coluna, texto] : g.celulas) {
                QTest::keyClick(grade, Qt::Key_Home);
                for (int c = 0; c < coluna; ++c)
                    QTest::keyClick(grade, Qt::Key_Right);
                ASSERT_EQ(grade->currentIndex().column(), coluna);
                // A data da nota é digitada só com os oito algarismos ("*": o ano).
                QString digitado = QString::fromLatin1(texto);
                if (digitado.endsWith(u'*'))
                    digitado = digitado.chopped(1) + QString::number(ano);
                // A primeira tecla abre o editor da célula, que recebe as seguintes.
                for (const QChar ch : digitado)
                    QTest::keyClicks(QApplication::focusWidget(), QString(ch));
                ASSERT_NE(grade->cellEditor(), nullptr) << "a célula não abre para digitar";
                QTest::keyClick(grade->cellEditor(), Qt::Key_Return);
                // O Enter grava a célula e fecha o editor logo depois.
                ASSERT_TRUE(windowtest::waitFor([grade] { return !grade->cellEditor(); }, "o editor fechar"));
            }
            // A seta para baixo na última linha pergunta "Confirma a gravação destes dados ?";
            // o Sim grava a linha digitada e abre outra, que o Esc desfaz.
            if (grade->datasetModel()->dataSource()->dataset()->isEditing())
                usuario.press(platform::ui::Button::Yes);
            QTest::keyClick(grade, Qt::Key_Down);
            QTest::keyClick(grade, Qt::Key_Escape);
            EXPECT_EQ(janela->navegador(g.tabela)->dataSource()->dataset()->state(),
                      platform::db::DatasetState::Browse);
        }
        for (const QString &t : usuario.texts())
            if (t != QStringLiteral("Confirma a gravação destes dados ?"))
                recusas << t;
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    acao(u"LivrodeMovimentaodeCombustveisLMC1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_EQ(recusas, QStringList());
    for (auto &t : detalhes)
        ASSERT_TRUE(t->refresh().ok());
    ASSERT_EQ(detalhes[0]->recordCount(), 1);
    EXPECT_EQ(detalhes[0]->field(c::EstoqueAbertura).asFloat(), 1000.0);
    ASSERT_EQ(detalhes[1]->recordCount(), 1);
    EXPECT_EQ(detalhes[1]->field(c::Nota).asString(), QStringLiteral("123"));
    EXPECT_EQ(detalhes[1]->field(c::DtNota).asDate(), QDate(ano, 3, 3));
    EXPECT_EQ(detalhes[1]->field(c::VolumeRecebido).asFloat(), 500.0);
    ASSERT_EQ(detalhes[2]->recordCount(), 1);
    EXPECT_EQ(detalhes[2]->field(c::Val_Fecha).asFloat(), 1800.0);
    EXPECT_EQ(detalhes[2]->field(c::Vol_Vendas).asFloat(), 680.0);
    // O fechamento do tanque 1 nasce com a abertura.
    EXPECT_EQ(detalhes[3]->recordCount(), 1);
}

// Os registros 88 da Paraíba pelo item do menu, só com o teclado: em cada página a
// linha começa pelo Ctrl+Shift+I (o foco vai ao período sem conferir o campo deixado),
// os campos se digitam na ordem do Tab e o "&Conferir" grava; fechada e aberta de novo a
// janela, as linhas estão nas tabelas e os valores em dinheiro aparecem com duas casas.
TEST_F(ImpressosPeloMenuTest, RegistrosDaParaibaDigitadosPeloTecladoFicamGravados)
{
    const QString ano = estado.ExercicioAtual;
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0001"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    struct Caso {
        const char *detalhe;
        Qt::Key pagina;                // a tecla da página, com Alt
        const char *focoAoIncluir;     // o campo em que o foco está no Ctrl+Shift+I
        std::vector<std::pair<const char *, const char *>> digitar;
        std::vector<std::pair<const char *, const char *>> textos;   // gravados
        std::vector<std::pair<const char *, double>> numeros;         // gravados
    };
    const Caso casos[] = {
        {"01", Qt::Key_2, nullptr, {{c::TipoDecl, "R"}, {c::CreditoEntradas, "1234,5"}, {c::SaldoCredor, "7"}},
         {{c::TipoDecl, "R"}}, {{c::CreditoEntradas, 1234.5}, {c::SaldoCredor, 7}}},
        {"02", Qt::Key_3, nullptr, {{c::DebitoTransf, "10"}, {c::ICMSRetidoFonte, "2,25"}},
         {{c::TipoDecl, "N"}}, {{c::DebitoTransf, 10}, {c::ICMSRetidoFonte, 2.25}}},
        {"06", Qt::Key_5, nullptr, {{c::EstoqueTributavel, "100"}, {c::DespesasGerais, "3"}}, {},
         {{c::EstoqueTributavel, 100}, {c::DespesasGerais, 3}}},
        {"14", Qt::Key_6, nullptr, {{c::BaseRecApur, "50"}, {c::NumeroEmpregados, "4"}}, {},
         {{c::BaseRecApur, 50}, {c::NumeroEmpregados, 4}, {c::ICMSRetidoFonte, 0}}},
        {"15", Qt::Key_7, nullptr, {{c::Tare, "8"}, {c::FIC, "9"}}, {}, {{c::Tare, 8}, {c::FIC, 9}}},
        {"16", Qt::Key_8, nullptr, {{c::FuncepIcmsNormal, "6"}, {c::FuncepDifAliq, "5"}}, {},
         {{c::FuncepIcmsNormal, 6}, {c::FuncepDifAliq, 5}}},
        // O percentual de recolhimento aceita só três caracteres.
        {"17", Qt::Key_9, nullptr, {{c::PercRec, "12345"}, {c::ICMSRetidoFonte, "2"}}, {},
         {{c::PercRec, 123}, {c::ICMSRetidoFonte, 2}}},
        // A linha nova do 18 começa sem tipo de declaração: sair dele vazio é recusado,
        // mas o Ctrl+Shift+I vale o navegador e não o confere.
        {"18", Qt::Key_A, c::TipoDecl, {{c::TipoDecl, "N"}, {c::RegimePgto, "71"}, {c::AliqIcms, "17"}},
         {{c::TipoDecl, "N"}, {c::RegimePgto, "7"}}, {{c::AliqIcms, 17}}},
        {"50", Qt::Key_B, nullptr, {{c::Numero_SemAcento, "123"}, {c::NumeroSeloFiscal, "SELO1"}},
         {{c::Numero_SemAcento, "123"}, {c::NumeroSeloFiscal, "SELO1"}}, {}},
    };
    const auto focoEm = [](QWidget *w) { return QApplication::focusWidget() == w; };
    int aberturas = 0;
    QStringList recusas;
    const auto abrir = [&](std::function<void(combustiveis::janelas::TFrmPostosCombustiveisPB *)> passos) {
        naJanela([&, passos](QWidget *w) {
            auto *janela = dynamic_cast<combustiveis::janelas::TFrmPostosCombustiveisPB *>(w);
            ASSERT_NE(janela, nullptr) << w->metaObject()->className();
            ++aberturas;
            const auto fecha = ativarEFecharAoSair(janela);
            passos(janela);
        });
        acao(u"PostosdeCombustveisDecreto285992007Anexo461Click")->trigger();
    };
    abrir([&](combustiveis::janelas::TFrmPostosCombustiveisPB *janela) {
        for (const Caso &k : casos) {
            SCOPED_TRACE(k.detalhe);
            const QString d = QString::fromLatin1(k.detalhe);
            QTest::keyClick(QApplication::focusWidget(), k.pagina, Qt::AltModifier);
            QWidget *periodo = janela->controle(d, c::Periodo);
            ASSERT_TRUE(periodo && periodo->isVisible());
            QWidget *pagina = janela->paginas()->currentWidget();
            QWidget *alvo = k.focoAoIncluir ? janela->controle(d, QString::fromLatin1(k.focoAoIncluir)) : nullptr;
            for (int t = 0; t < 30; ++t) {
                QWidget *f = QApplication::focusWidget();
                if (f && pagina->isAncestorOf(f) && (!alvo || f == alvo))
                    break;
                QTest::keyClick(f, Qt::Key_Tab);
            }
            ASSERT_TRUE(pagina->isAncestorOf(QApplication::focusWidget())) << "o Tab não entra na página";
            ASSERT_TRUE(!alvo || focoEm(alvo));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_TRUE(windowtest::waitFor([&] { return focoEm(periodo); }, "o foco no período"));
            QTest::keyClicks(periodo, QStringLiteral("03/") + ano);
            for (int t = 0; t < 30 && !focoEm(janela->conferir(d)); ++t) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                for (const auto &[campo, texto] : k.digitar)
                    if (focoEm(janela->controle(d, QString::fromLatin1(campo)))) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(texto));
                    }
            }
            ASSERT_TRUE(focoEm(janela->conferir(d))) << "o Tab não chega ao Conferir";
            // "&Conferir" grava e começa outra linha, desfeita pelo Cancelar do navegador.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            platform::db::Dataset *tabela = janela->navegador(d)->dataSource()->dataset();
            ASSERT_TRUE(windowtest::waitFor([&] { return tabela->recordCount() == 1 && tabela->isEditing() && focoEm(periodo); },
                                            "a linha gravada e a seguinte"));
            QTest::keyClick(periodo, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        }
        recusas = usuario.texts();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    });
    EXPECT_EQ(recusas, QStringList());
    // Aberta de novo: o que foi gravado está nas tabelas e volta à tela.
    abrir([&](combustiveis::janelas::TFrmPostosCombustiveisPB *janela) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(qobject_cast<QLineEdit *>(janela->controle(QStringLiteral("01"), c::CreditoEntradas))->text(),
                  QStringLiteral("1.234,50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    ASSERT_EQ(aberturas, 2) << semResposta().toStdString() << "|" << usuario.texts().join(u'|').toStdString();
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.detalhe);
        const std::string catalogo = "PB" + std::string(k.detalhe) + ".DB";
        const std::string arquivo = "PB" + std::string(k.detalhe) + "0001.DB";
        auto t = tabelaDaEmpresa(catalogo.c_str(), arquivo.c_str());
        ASSERT_EQ(t->recordCount(), 1);
        EXPECT_EQ(t->field(c::Tipo).asString(), QStringLiteral("88"));
        EXPECT_EQ(t->field(c::Detalhe).asString(), QString::fromLatin1(k.detalhe));
        EXPECT_EQ(t->field(c::Periodo).asString(), QStringLiteral("03/") + ano);
        for (const auto &[campo, texto] : k.textos)
            EXPECT_EQ(t->field(QString::fromLatin1(campo)).asString(), QString::fromUtf8(texto)) << campo;
        for (const auto &[campo, valor] : k.numeros)
            EXPECT_DOUBLE_EQ(t->field(QString::fromLatin1(campo)).asFloat(), valor) << campo;
    }
}

// "Pesquisa Avançada de NF": cada grade mostra as suas colunas, na ordem e com os
// títulos da janela, e não os campos da tabela.
TEST_F(ImpressosPeloMenuTest, PesquisaAvancadaMostraAsColunasDeCadaLivro)
{
    for (const auto &[catalogo, arquivo] : {std::pair{"ENTR.DB", "Entr0001.DB"}, std::pair{"SAID.DB", "Said0001.DB"},
                                            std::pair{"SERV.DB", "Serv0001.DB"}, std::pair{"RCPE.DB", "RCPE0001.DB"}})
        tabelaDaEmpresa(catalogo, arquivo);
    const QString entradasSaidas = QStringLiteral(
        "Nota: de|Nota: até|Data|Emissão|Cfop|UF|Vlr Contábil|BC Icms|% Icms|Vlr Icms|Isento Icms|Outras Icms|BC Ipi|"
        "% Ipi|Vlr Ipi|Isento Ipi|Outras Ipi|Ipi não aprov.|Imp. ret. fonte|BC Dif. Alíq.|CNPJ|Insc. Estadual|CCA|"
        "Espécie|Série");
    const std::pair<notas::LivroNF, QString> casos[] = {
        {notas::LivroNF::Entradas, entradasSaidas},
        {notas::LivroNF::Saidas, entradasSaidas},
        {notas::LivroNF::Servicos,
         QStringLiteral("Nota: de|Nota: até|Data|Emissão|UF|Vlr Contábil|BC Iss|% Iss|Vlr Iss|Isento Iss|"
                        "Imp. ret. fonte|CNPJ|Insc. Estadual|CCA|Espécie|Série")},
        {notas::LivroNF::RCPE,
         QStringLiteral("Nota: de|Nota: até|Tipo NF|Data|Cfop|UF|Qtde|Vlr Unitário|Vlr Contábil|Vlr Desc.|BC Icms|"
                        "% Icms|Vlr Icms|BC Ipi|% Ipi|Vlr Ipi|CNPJ|Insc. Estadual|Cód. Item|Cód. Forn.|"
                        "Descrição do Item|Vlr Contábil")},
    };
    bool viu = false;
    QString pastaDoDialogo;
    std::map<int, QString> titulos;
    naJanela([&](QWidget *w) {
        auto *janela = qobject_cast<notas::janelas::TFrmPesquisaAvancadaNF *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        // O número digitado e Enter: o histórico vazio oferece um arquivo (recusado).
        whenModalShows<QFileDialog>([&](QFileDialog *d) {
            pastaDoDialogo = d->directory().absolutePath();
            d->reject();
        });
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (const auto &[livro, esperado] : casos) {
            QAbstractItemModel *m = janela->grade(livro)->model();
            QStringList t;
            for (int c = 0; c < m->columnCount(); ++c)
                t << m->headerData(c, Qt::Horizontal).toString();
            titulos[int(livro)] = t.join(u'|');
        }
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    acao(u"PesquisadeNF1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    for (const auto &[livro, esperado] : casos)
        EXPECT_EQ(titulos[int(livro)], esperado) << int(livro);
    // O diálogo do histórico começa na pasta de instalação.
    EXPECT_EQ(pastaDoDialogo, QDir(dados->pastas().instalacao).absolutePath());
}

// "Impressão do LMC": o botão "..." e o F2 da empresa escolhem outra empresa, que
// passa a ser a atual, e o livro sai das tabelas dela.
TEST_F(ImpressosPeloMenuTest, ImpressaoDoLmcEscolheAEmpresaPeloF2)
{
    platform::db::Table &e = dados->dm1().Empresas();
    ASSERT_TRUE(e.append());
    e.field(c::Codigo).setAsString(QStringLiteral("0002"));
    e.field(c::Razao_Social).setAsString(QStringLiteral("POSTO DOIS LTDA"));
    ASSERT_TRUE(e.post());
    for (const char *codigo : {"0001", "0002"}) {
        const QString cod = QString::fromLatin1(codigo);
        ASSERT_TRUE(e.locate(c::Codigo, {cod}).valueOr(false));
        for (const char *prefixo : {"ITEM", "LMC1", "LMC2", "LMC3", "LMC4", "LMC5"}) {
            const QString catalogo = QString::fromLatin1(prefixo) + QStringLiteral(".DB");
            const QString arquivo = (QString::fromLatin1(prefixo) == u"ITEM" ? QStringLiteral("Item") : QString::fromLatin1(prefixo))
                + cod + QStringLiteral(".DB");
            tabelaDaEmpresa(catalogo.toLatin1().constData(), arquivo.toLatin1().constData());
        }
    }
    {
        auto itens = tabelaDaEmpresa("ITEM.DB", "Item0002.DB");
        ASSERT_TRUE(itens->append());
        itens->field(c::CodgItem).setAsString(QStringLiteral("DIESEL"));
        itens->field(c::DscrItem).setAsString(QStringLiteral("OLEO DIESEL"));
        ASSERT_TRUE(itens->post());
    }
    ASSERT_TRUE(e.locate(c::Codigo, {QStringLiteral("0001")}).valueOr(false));
    bool viu = false;
    QString botao, empresa, item;
    naJanela([&](QWidget *w) {
        auto *d = qobject_cast<combustiveis::janelas::TApuraDadosLMC *>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(d);
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->toolTip().contains(u"Pesquisa Campo"))
                botao = b->text();
        bool escolheu = false;
        whenModalShows<janelas::TPesquisaEmpresa>([&escolheu](janelas::TPesquisaEmpresa *seletor) {
            QTest::keyClicks(seletor->Edit2(), QStringLiteral("0002"));
            escolheu = true;
            QTest::keyClick(seletor->Edit2(), Qt::Key_Return);
        });
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_TRUE(escolheu);
        empresa = d->findChildren<QLineEdit *>().first()->text();
        item = d->EdtCodgItem()->text();
        d->activateWindow();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    acao(u"LivroRegMovimentaodeCombustveis1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_EQ(botao, QStringLiteral("..."));
    EXPECT_EQ(empresa, QStringLiteral("0002"));
    EXPECT_EQ(item, QStringLiteral("DIESEL"));
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0002"));
}

} // namespace
