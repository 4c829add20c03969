// As janelas dos postos no lugar do usuário: o LMC totalizado e copiado, a data de
// outro exercício recusada, o item do bico pelo número, a impressão pedida com a
// folha e o mês, e os registros da Paraíba (produto pelo código, período, fechar com
// linha pendente perguntando).
#include "fiscal/combustiveis/janelas/apuradadoslmc.h"
#include "fiscal/combustiveis/janelas/lancalmc.h"
#include "fiscal/combustiveis/janelas/postospbjanela.h"
#include "fiscal/combustiveis/janelas/tanquesbombas.h"
#include "fiscal/combustiveis/tests/postos_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::testes {
namespace {

using namespace fiscal::combustiveis::janelas;

class JanelasPostoTest : public PostoTeste {
protected:
    TabelasLancaLMC tabelasLmc()
    {
        return {&dm2->Itens, &dm3->TbLMC1, &dm3->TbLMC2, &dm3->TbLMC3, &dm3->TbLMC4, &dm3->TbLMC5};
    }
    platform::ui::ScriptedDialogs usuario;
};

TEST_F(JanelasPostoTest, TotalizarECopiarPeloLmc)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    recebimento(QStringLiteral("000123"), QDate(2010, 3, 5), 1, 500);
    recebimento(QStringLiteral("000124"), QDate(2010, 3, 5), 1, 300);
    bico(1, 1, 1700, 1000, 2, 1);
    TFrmLancaLMC janela(nullptr, tabelasLmc(), 2010, [] { return false; });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.BttnTotalizacaoVerificacao()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Totalização concluída com sucesso.")});
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::Situacao_SemAcento)).asString(), QStringLiteral("CORRETO"));
    EXPECT_DOUBLE_EQ(real(dm3->TbLMC1, campos::EstoqueFechamento), 1099);

    // Copiar para o dia proposto (o seguinte) e confirmar.
    usuario.clearRequests();
    usuario.answer({platform::ui::Button::Ok, QStringLiteral("06/03/2010")});
    usuario.press(platform::ui::Button::Yes);
    janela.Label23()->click();
    ASSERT_GE(usuario.requests().size(), 3u);
    EXPECT_EQ(usuario.requests()[0].defaultText, QStringLiteral("06/03/2010"));
    EXPECT_EQ(usuario.requests()[1].text, QStringLiteral("Confirma a cópia do fechamento de 05/03/2010\npara 06/03/2010?"));
    EXPECT_EQ(usuario.requests()[2].text, QStringLiteral("Processo finalizado."));
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::DtFech)).asDate(), QDate(2010, 3, 6));
    ASSERT_EQ(dm3->TbLMC2.recordCount(), 1);
    EXPECT_DOUBLE_EQ(real(dm3->TbLMC2, campos::EstoqueAbertura), 1099);

    // O mesmo dia não é copiado duas vezes; outro exercício também não.
    ASSERT_TRUE(dm3->TbLMC1.first().ok());
    usuario.clearRequests();
    usuario.answer({platform::ui::Button::Ok, QStringLiteral("06/03/2010")});
    janela.Label23()->click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Já existe lançamento deste combustível em 06/03/2010."));
    usuario.answer({platform::ui::Button::Ok, QStringLiteral("01/01/2011")});
    janela.Label23()->click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("A data informada é de um exercício diferente do atual."));
    usuario.answer({platform::ui::Button::Ok, QStringLiteral("32/01/2010")});
    janela.Label23()->click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Data inválida: 32/01/2010"));
    EXPECT_EQ(dm3->TbLMC1.recordCount(), 2);
}

// Os totais em litros aparecem inteiros, com a janela no seu tamanho: 5.000 litros
// disponíveis não se leem "0,000".
TEST_F(JanelasPostoTest, TotaisEmLitrosAparecemInteiros)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 4200);
    recebimento(QStringLiteral("000123"), QDate(2010, 3, 5), 1, 800);
    bico(1, 1, 1700, 1000, 2, 1);
    TFrmLancaLMC janela(nullptr, tabelasLmc(), 2010, [] { return false; });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.BttnTotalizacaoVerificacao()->click();
    QApplication::processEvents();
    for (const char *campo : {campos::TotalEstoqueAbertura, campos::TotalVolumeRecebido, campos::TotalVolumeDisponivel}) {
        SCOPED_TRACE(campo);
        auto *total = qobject_cast<QLineEdit *>(janela.controle(n(campo)));
        ASSERT_NE(total, nullptr);
        EXPECT_GE(total->contentsRect().width() - 4, total->fontMetrics().horizontalAdvance(total->text()))
            << total->text().toStdString() << " numa caixa de " << total->width();
    }
    EXPECT_EQ(qobject_cast<QLineEdit *>(janela.controle(n(campos::TotalVolumeDisponivel)))->text(),
              QStringLiteral("5000,000"));
}

TEST_F(JanelasPostoTest, DataDeOutroExercicioNaoDeixaOCampo)
{
    novoDia(QDate(2010, 3, 5));
    TFrmLancaLMC janela(nullptr, tabelasLmc(), 2010, [] { return false; });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QWidget *data = janela.controle(n(campos::DtFech));
    typeOver(data, QStringLiteral("05032009"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("A data informada é de um exercício diferente do atual.")});
    EXPECT_EQ(QApplication::focusWidget(), data);
    // Fechar pergunta pelo dia em edição; Não desiste do que foi digitado e fecha.
    usuario.clearRequests();
    usuario.press(platform::ui::Button::No);
    janela.BttnFechar()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Confirma a gravação destes dados ?")});
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::DtFech)).asDate(), QDate(2010, 3, 5));
}

// As observações do dia digitadas e ainda não gravadas não se perdem em silêncio ao
// fechar: "&Fechar" pergunta, e Sim as grava.
TEST_F(JanelasPostoTest, FecharPerguntaPeloQueFicouDigitadoNoDia)
{
    novoDia(QDate(2010, 3, 5));
    TFrmLancaLMC janela(nullptr, tabelasLmc(), 2010, [] { return false; });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QWidget *observacoes = janela.controle(n(campos::Observacoes_SemAcento));
    ASSERT_NE(observacoes, nullptr);
    typeOver(observacoes, QStringLiteral("BOMBA 2 EM MANUTENCAO"));
    // De volta ao campo, como quem fecha logo depois de digitar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    usuario.clearRequests();
    usuario.press(platform::ui::Button::Yes);
    windowtest::pressKey(QApplication::focusWidget(), Qt::Key_F);
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Confirma a gravação destes dados ?")});
    EXPECT_FALSE(janela.isVisible());
    ASSERT_TRUE(dm3->TbLMC1.first().ok());
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::Observacoes_SemAcento)).asString(), QStringLiteral("BOMBA 2 EM MANUTENCAO"));
}

// Sem nenhum dia lançado, o Tab passa pela data em branco sem a recusar e Esc fecha
// a janela; com um dia, Esc também fecha, sem pergunta quando nada foi digitado.
TEST_F(JanelasPostoTest, SemDiaOTabPassaPelaDataEEscFecha)
{
    for (bool comDia : {false, true}) {
        SCOPED_TRACE(comDia ? "com um dia" : "sem dia");
        if (comDia)
            novoDia(QDate(2010, 3, 5));
        TFrmLancaLMC janela(nullptr, tabelasLmc(), 2010, [] { return false; });
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        for (int i = 0; i < 6; ++i)
            pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        usuario.clearRequests();
    }
}

TEST_F(JanelasPostoTest, ItemDoBicoGuardaONumero)
{
    abrir({&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico});
    ASSERT_TRUE(dm3->TbTnqu.insert().ok());
    dm3->TbTnqu.field(n(campos::Tanque)).setAsInteger(1);
    ASSERT_TRUE(dm3->TbTnqu.post().ok());
    ASSERT_TRUE(dm3->TbBomb.insert().ok());
    dm3->TbBomb.field(n(campos::Serie_SemAcento)).setAsString(QStringLiteral("S1"));
    dm3->TbBomb.field(n(campos::Fabricante)).setAsString(QStringLiteral("F1"));
    ASSERT_TRUE(dm3->TbBomb.post().ok());
    TFrmTanquesBombasBicos janela(nullptr, {&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico},
                                  QStringLiteral("COMERCIO TESTE LTDA"), [] { return std::optional<qint64>(12); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    ASSERT_TRUE(janela.navegador(4)->run(TFrmTanquesBombasBicos::Action::Insert).ok());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), janela.controle(QStringLiteral("bicos"), n(campos::Num_Bico)));
    janela.controle(QStringLiteral("bicos"), n(campos::CodgItem))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(dm3->TbBico.field(n(campos::CodgItem)).asString(), QStringLiteral("12"));
    // A chave do tanque só se digita na inclusão.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(janela.controle(QStringLiteral("tanques"), n(campos::Tanque)))->isReadOnly());
    ASSERT_TRUE(dm3->TbBico.cancel().ok());
}

// Um tanque repetido é recusado na gravação; a linha continua nova e o número do
// tanque continua aberto, para o usuário corrigi-lo e gravar.
TEST_F(JanelasPostoTest, TanqueRepetidoSeCorrigeNaMesmaInclusao)
{
    abrir({&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico});
    ASSERT_TRUE(dm3->TbTnqu.insert().ok());
    dm3->TbTnqu.field(n(campos::Tanque)).setAsInteger(1);
    ASSERT_TRUE(dm3->TbTnqu.post().ok());
    TFrmTanquesBombasBicos janela(nullptr, {&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico},
                                  QStringLiteral("COMERCIO TESTE LTDA"), [] { return std::optional<qint64>(); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // Os quatro grupos com navegador, o dos tanques também.
    ASSERT_NE(janela.navegadorTanques(), nullptr);
    EXPECT_TRUE(janela.navegadorTanques()->isVisible());
    QWidget *tanque = janela.controle(QStringLiteral("tanques"), n(campos::Tanque));
    QTest::keyClick(&janela, Qt::Key_Insert, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tanque);
    QTest::keyClicks(tanque, QStringLiteral("1"));
    QTest::keyClick(tanque, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BOMBA NOVA"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(usuario.requests().size(), 1u);
    EXPECT_EQ(dm3->TbTnqu.state(), platform::db::DatasetState::Insert);
    EXPECT_FALSE(qobject_cast<QLineEdit *>(tanque)->isReadOnly());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tanque);
    QTest::keyClick(tanque, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tanque, QStringLiteral("2"));
    QTest::keyClick(tanque, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(usuario.requests().size(), 1u) << usuario.texts().join(u'\n').toStdString();
    EXPECT_EQ(dm3->TbTnqu.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(dm3->TbTnqu.recordCount(), 2);
    EXPECT_EQ(dm3->TbTnqu.field(n(campos::Tanque)).asInteger(), 2);
    EXPECT_EQ(dm3->TbTnqu.field(n(campos::Localizacao)).asString(), QStringLiteral("BOMBA NOVA"));
    // Gravado, o número volta a ser só de leitura.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(tanque)->isReadOnly());
}

// O identificador de medição mostra o que cada algarismo quer dizer e grava só o
// algarismo.
TEST_F(JanelasPostoTest, MedicaoDaBombaMostraOSignificadoEGravaOAlgarismo)
{
    abrir({&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico});
    ASSERT_TRUE(dm3->TbTnqu.insert().ok());
    dm3->TbTnqu.field(n(campos::Tanque)).setAsInteger(1);
    ASSERT_TRUE(dm3->TbTnqu.post().ok());
    TFrmTanquesBombasBicos janela(nullptr, {&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico},
                                  QStringLiteral("COMERCIO TESTE LTDA"), [] { return std::optional<qint64>(); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    auto *medicao = qobject_cast<QComboBox *>(janela.controle(QStringLiteral("bombas"), n(campos::Tipo_Medicao)));
    ASSERT_NE(medicao, nullptr);
    EXPECT_EQ(medicao->itemText(0), QStringLiteral("0 - analógico"));
    EXPECT_EQ(medicao->itemText(1), QStringLiteral("1 - digital"));
    ASSERT_TRUE(janela.navegador(2)->run(TFrmTanquesBombasBicos::Action::Insert).ok());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), janela.controle(QStringLiteral("bombas"), n(campos::Serie_SemAcento)));
    for (const QString &texto : {QStringLiteral("SB-9"), QStringLiteral("FAB"), QStringLiteral("M1")}) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), medicao);
    QTest::keyClick(medicao, Qt::Key_Down);
    QTest::keyClick(medicao, Qt::Key_Down);
    EXPECT_EQ(medicao->currentText(), QStringLiteral("1 - digital"));
    ASSERT_TRUE(janela.navegador(2)->run(TFrmTanquesBombasBicos::Action::Post).ok());
    EXPECT_EQ(dm3->TbBomb.field(n(campos::Tipo_Medicao)).asString(), QStringLiteral("1"));
    EXPECT_EQ(medicao->currentText(), QStringLiteral("1 - digital"));
}

TEST_F(JanelasPostoTest, ImpressaoPedeFolhaMesECombustivel)
{
    TApuraDadosLMC::Opcoes o;
    o.codigoEmpresa = amb.codigo;
    o.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    o.exercicio = 2010;
    o.escolherItem = [] { return std::optional<ItemEscolhido>(ItemEscolhido{QStringLiteral("GASOLINA"), QStringLiteral("GASOLINA COMUM")}); };
    TApuraDadosLMC dialogo(nullptr, o);
    dialogo.show();
    dialogo.BitBtnOK()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Selecione o combustível do livro.")});
    EXPECT_TRUE(dialogo.isVisible());
    dialogo.SpdBttnPesquisaItemClick();
    dialogo.SpinVezav()->setValue(10);
    dialogo.SpinMes()->setValue(2);
    dialogo.BitBtnOK()->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    const auto p = dialogo.parametros();
    EXPECT_EQ(p.codigoItem, QStringLiteral("GASOLINA"));
    EXPECT_EQ(p.folhaInicial, 10);
    EXPECT_EQ(p.mes, 2);
    EXPECT_EQ(p.exercicio, 2010);
}

class PostosPBJanelaTest : public PostoTeste {
protected:
    void SetUp() override
    {
        PostoTeste::SetUp();
        amb.postosAberta = true;
        regs = {&dm2->PB8801, &dm2->PB8802, &dm2->PB8804, &dm2->PB8806, &dm2->PB8814, &dm2->PB8815,
                &dm2->PB8816, &dm2->PB8817, &dm2->PB8818, &dm2->PB8850, &dm2->PB8819, &dm2->PB8820};
        for (platform::db::Table *t : regs)
            ASSERT_TRUE(t->open().ok()) << t->name().toStdString();
    }
    std::vector<platform::db::Table *> regs;
    platform::ui::ScriptedDialogs usuario;
};

TEST_F(PostosPBJanelaTest, ProdutoPeloCodigoPeriodoEFecharPerguntando)
{
    novoItem(QStringLiteral("1"), QStringLiteral("ALCOOL"));
    const qint64 idAlcool = dm2->Itens.field(n(campos::ID)).asInteger();
    TFrmPostosCombustiveisPB janela(nullptr, {regs, &dm2->Itens}, [idAlcool] { return std::optional<qint64>(idAlcool); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    const QString d19 = QStringLiteral("19");
    ASSERT_TRUE(janela.navegador(d19)->run(platform::ui::Navigator::Action::Insert).ok());
    QApplication::processEvents();
    // Período curto não deixa o campo.
    typeOver(janela.controle(d19, n(campos::Periodo)), QStringLiteral("03/20"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Período informado incorretamente.")});
    usuario.clearRequests();
    typeOver(janela.controle(d19, n(campos::Periodo)), QStringLiteral("03/2010"));
    // O produto entra pelo número e é gravado pelo código; lido de novo, continua o mesmo item.
    QWidget *produto = janela.controle(d19, n(campos::CodigoProduto));
    typeOver(produto, QString::number(idAlcool));
    EXPECT_EQ(regs[10]->field(n(campos::CodigoProduto)).asString(), QStringLiteral("1"));
    EXPECT_EQ(regs[10]->field(n(campos::Descricao_SemAcento)).asString(), QStringLiteral("ALCOOL"));
    typeOver(produto, QStringLiteral("1"));
    EXPECT_EQ(regs[10]->field(n(campos::Descricao_SemAcento)).asString(), QStringLiteral("ALCOOL"));
    typeOver(produto, QStringLiteral("DIESEL"));
    ASSERT_FALSE(usuario.texts().isEmpty());
    EXPECT_TRUE(usuario.texts().last().startsWith(QStringLiteral("Item não encontrado.")));
    EXPECT_EQ(QApplication::focusWidget(), produto);
    qobject_cast<QLineEdit *>(produto)->setText(QStringLiteral("1"));
    // Fechar com a linha pendente pergunta; "Sim" grava.
    usuario.clearRequests();
    usuario.press(platform::ui::Button::Yes);
    janela.BttnFechar()->click();
    EXPECT_FALSE(janela.isVisible());
    ASSERT_FALSE(usuario.texts().isEmpty());
    EXPECT_TRUE(usuario.texts().first().contains(QStringLiteral("Deseja gravá-las?")));
    EXPECT_EQ(regs[10]->recordCount(), 1);
}

TEST_F(PostosPBJanelaTest, TipoDeDeclaracaoERegime)
{
    TFrmPostosCombustiveisPB janela(nullptr, {regs, &dm2->Itens}, [] { return std::optional<qint64>(); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.paginas()->setCurrentIndex(3);
    const QString d04 = QStringLiteral("04");
    ASSERT_TRUE(janela.navegador(d04)->run(platform::ui::Navigator::Action::Insert).ok());
    QApplication::processEvents();
    EXPECT_EQ(regs[2]->field(n(campos::RegimePagamento)).asString(), QStringLiteral("1"));
    typeOver(janela.controle(d04, n(campos::Periodo)), QStringLiteral("03/2010"));
    typeOver(janela.controle(d04, n(campos::TipoDecl)), QStringLiteral("n"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Tipo de Declaração incorreta.")});
    typeOver(janela.controle(d04, n(campos::TipoDecl)), QStringLiteral("N"));
    usuario.clearRequests();
    typeOver(janela.controle(d04, n(campos::RegimePagamento)), QString());
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Regime de Pagamento incorreto.")});
    // "Não" descarta a linha pendente (a tabela 04 não é das perguntadas).
    ASSERT_TRUE(regs[2]->cancel().ok());
}

// F2 no produto de uma linha dos encerrantes abre a pesquisa de itens; o escolhido
// entra pelo número.
TEST_F(PostosPBJanelaTest, F2NoProdutoAbreAPesquisa)
{
    novoItem(QStringLiteral("GAS01"), QStringLiteral("GASOLINA"));
    const qint64 id = dm2->Itens.field(n(campos::ID)).asInteger();
    int pesquisas = 0;
    TFrmPostosCombustiveisPB janela(nullptr, {regs, &dm2->Itens}, [&pesquisas, id] {
        ++pesquisas;
        return std::optional<qint64>(id);
    });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const QString d19 = QStringLiteral("19");
    QWidget *periodo = janela.controle(d19, n(campos::Periodo));
    for (int t = 0; t < 10 && QApplication::focusWidget() != periodo; ++t)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), periodo);
    QTest::keyClick(periodo, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(periodo, QStringLiteral("03/2010"));
    QTest::keyClick(periodo, Qt::Key_Tab);
    QWidget *produto = janela.controle(d19, n(campos::CodigoProduto));
    ASSERT_TRUE(windowtest::waitFor([&] { return pesquisas == 1; }, "a pesquisa ao entrar no produto"));
    for (int t = 0; t < 5 && QApplication::focusWidget() != produto; ++t)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), produto);
    QTest::keyClick(produto, Qt::Key_F2);
    EXPECT_EQ(pesquisas, 2);
    EXPECT_EQ(qobject_cast<QLineEdit *>(produto)->text(), QString::number(id));
    // Cancelar uma linha dos encerrantes termina a ação em silêncio; a linha se vai.
    EXPECT_FALSE(regs[10]->cancel().ok());
    EXPECT_FALSE(regs[10]->isEditing());
}

} // namespace
} // namespace fiscal::testes
