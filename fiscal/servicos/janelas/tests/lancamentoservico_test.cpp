// O livro de serviços pelas janelas: a nota lançada com as conferências do dia/mês,
// a composição do ISS, a gravação com o próximo número, a procura pelo ID e a
// exclusão pelo mês; a alíquota de uma nota alterada e a nota com letras no número.
#include "fiscal/servicos/janelas/lancamentoservico.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/modaldriver.h"
#include "fiscal/cadastros/janelas/escolhas.h"

#include <QTreeWidget>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// As bibliotecas de fontes guardam caches até o fim do processo.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace c = fiscal::campos;
using fiscal::janelas::TLancaServico;
using platform::text::Currency;
using platform::ui::Button;

class LancamentoServicoTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    void SetUp() override
    {
        ModuloCadastrosFixture::SetUp();
        m_empresa = std::make_unique<platform::db::Table>(&sessao());
        m_empresa->setDatabaseName(pastaDados());
        m_empresa->setTableName(QStringLiteral("EMPRESA2.DB"));
        ASSERT_TRUE(m_empresa->open());
        ASSERT_TRUE(m_empresa->append());
        m_empresa->field(c::Codigo).setAsString(codigo());
        m_empresa->field(c::Razao_Social).setAsString(QStringLiteral("SERVICOS TESTE LTDA"));
        m_empresa->field(c::Tipo_de_empresa).setAsString(QStringLiteral("1"));
        m_empresa->field(c::AliqISS).setAsFloat(5);
        ASSERT_TRUE(m_empresa->post());
        for (platform::db::Table *t : {&dm2().Servicos, &dm2().HCCA, &dm2().DCCA})
            ASSERT_TRUE(t->open()) << t->name().toStdString();
    }
    void TearDown() override
    {
        m_empresa.reset();
        ModuloCadastrosFixture::TearDown();
    }

    fiscal::janelas::ContextoServicos contexto()
    {
        fiscal::janelas::ContextoServicos ctx;
        ctx.servicos = &dm2().Servicos;
        ctx.empresas = m_empresa.get();
        ctx.fornecedores = &dm1().Fornecedores();
        ctx.hcca = &dm2().HCCA;
        ctx.dcca = &dm2().DCCA;
        ctx.exercicio = QStringLiteral("2010");
        ctx.especiePadrao = QStringLiteral("NFS");
        ctx.ultimaAliquota = [this] { return ultimaAliquota; };
        ctx.gravarUltimaAliquota = [this](const QString &a) { ultimaAliquota = a; };
        return ctx;
    }

    static QLineEdit *edit(TLancaServico &j, const char *campo)
    {
        return qobject_cast<QLineEdit *>(j.controle(QString::fromUtf8(campo)));
    }

    static void digitarESair(TLancaServico &j, const char *campo, const char *texto)
    {
        typeOver(edit(j, campo), QString::fromUtf8(texto));
    }

    static Currency valor(platform::db::Dataset &d, const char *campo) { return d.field(QString::fromUtf8(campo)).asCurrency(); }

    platform::ui::ScriptedDialogs usuario;
    std::unique_ptr<platform::db::Table> m_empresa;
    QString ultimaAliquota;
};

TEST_F(LancamentoServicoTest, LancaAchaEExcluiPeloMes)
{
    fiscal::janelas::TServicos livro(nullptr, contexto());
    livro.show();
    auto &serv = dm2().Servicos;
    livro.abrirLancamento(true, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        digitarESair(j, c::Dia_Mes, "5/3");
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Este campo deve ter 5 caracteres no formato Dia/Mês:\r"
                                                              "        Exemplo:  31/01  (31 de Janeiro)")});
        EXPECT_TRUE(edit(j, c::Dia_Mes)->hasFocus());
        usuario.clearRequests();
        digitarESair(j, c::Dia_Mes, "05/03");
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(serv.field(c::Data).asDate(), QDate(2010, 3, 5));
        digitarESair(j, c::Nota, "123");
        EXPECT_EQ(serv.field(c::Nota).asString(), QStringLiteral("000123"));
        digitarESair(j, c::UF, "SP");
        digitarESair(j, c::Valor_Contabil, "1000");
        EXPECT_EQ(valor(serv, c::Base_de_Calculo_do_ISS), Currency::fromUnits(1000));
        EXPECT_TRUE(edit(j, c::Base_de_Calculo_do_ISS)->hasFocus());
        digitarESair(j, c::Base_de_Calculo_do_ISS, "900");
        EXPECT_EQ(valor(serv, c::Isento_de_ISS), Currency::fromUnits(100));
        EXPECT_TRUE(edit(j, c::Aliquota_do_ISS)->hasFocus());
        EXPECT_EQ(serv.field(c::Aliquota_do_ISS).asString(), QStringLiteral("5")) << "a alíquota da empresa";
        QTest::keyClick(edit(j, c::Aliquota_do_ISS), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(valor(serv, c::ISS), Currency::fromUnits(45));

        usuario.press(Button::Yes);
        j.BttnLancamento()->click();
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("     Deseja gravar estes lançamentos ?     ")});
        EXPECT_EQ(serv.state(), platform::db::DatasetState::Insert) << "a próxima nota";
        EXPECT_EQ(serv.field(c::Nota).asString(), QStringLiteral("000124"));
        EXPECT_EQ(ultimaAliquota, QStringLiteral("5"));
        j.BttnFechar()->click();
    });
    ASSERT_EQ(serv.recordCount(), 1);
    ASSERT_TRUE(serv.first());
    EXPECT_EQ(valor(serv, c::Valor_Contabil), Currency::fromUnits(1000));
    EXPECT_EQ(serv.field(c::Jub).asString(), QStringLiteral("03"));

    // Procura pelo ID e exclusão pelo mês.
    const QString id = serv.field(c::ID).asString();
    usuario.clearRequests();
    usuario.type(id);
    ASSERT_TRUE(livro.LocalizarClick(true));
    EXPECT_EQ(serv.field(c::ID).asString(), id);
    usuario.type(QStringLiteral("3"));
    ASSERT_TRUE(livro.ExcluirMesClick());
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("O mês deve ser informado com dois dígitos."));
    usuario.type(QStringLiteral("03")).press(Button::Yes);
    ASSERT_TRUE(livro.ExcluirMesClick());
    EXPECT_EQ(serv.recordCount(), 0);
}

TEST_F(LancamentoServicoTest, NotaAlteradaGuardaAAliquotaENumeroComLetrasGrava)
{
    auto &serv = dm2().Servicos;
    ASSERT_TRUE(serv.append());
    serv.field(c::Dia_Mes).setAsString(QStringLiteral("10/04"));
    serv.field(c::Nota).setAsString(QStringLiteral("A12"));
    serv.field(c::Valor_Contabil).setAsCurrency(Currency::fromUnits(200));
    serv.field(c::Base_de_Calculo_do_ISS).setAsCurrency(Currency::fromUnits(200));
    serv.field(c::Aliquota_do_ISS).setAsString(QStringLiteral("3"));
    ASSERT_TRUE(serv.post());

    fiscal::janelas::TServicos livro(nullptr, contexto());
    livro.show();
    livro.abrirLancamento(false, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        digitarESair(j, c::Base_de_Calculo_do_ISS, "100");
        EXPECT_EQ(serv.field(c::Aliquota_do_ISS).asString(), QStringLiteral("3")) << "a alteração não zera a alíquota";
        QTest::keyClick(edit(j, c::Aliquota_do_ISS), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(valor(serv, c::ISS), Currency::fromUnits(3));
        usuario.press(Button::Yes);
        j.BttnLancamento()->click();
        // "A12" não tem próximo número: a nota foi gravada e a próxima começa vazia.
        EXPECT_EQ(serv.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(serv.field(c::Nota).asString(), QString());
        j.BttnFechar()->click();
    });
    ASSERT_EQ(serv.recordCount(), 1);
    ASSERT_TRUE(serv.first());
    EXPECT_EQ(valor(serv, c::Base_de_Calculo_do_ISS), Currency::fromUnits(100));
    EXPECT_EQ(valor(serv, c::Isento_de_ISS), Currency::fromUnits(100));
}

TEST_F(LancamentoServicoTest, MicroempresaLevaTudoParaIsentasEUfIncompletaPergunta)
{
    ASSERT_TRUE(m_empresa->edit());
    m_empresa->field(c::Tipo_de_empresa).setAsString(QStringLiteral("2"));
    ASSERT_TRUE(m_empresa->post());
    auto &serv = dm2().Servicos;
    fiscal::janelas::TServicos livro(nullptr, contexto());
    livro.show();
    livro.abrirLancamento(true, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        digitarESair(j, c::Dia_Mes, "05/03");
        usuario.press(Button::Yes);
        digitarESair(j, c::UF, "S");
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Este campo é de preenchimento obrigatório. \r"
                                                              "                Deseja preenche-lo corretamente ?")});
        EXPECT_TRUE(edit(j, c::UF)->hasFocus()) << "Sim volta ao campo";
        usuario.clearRequests();
        digitarESair(j, c::Valor_Contabil, "300");
        // O Tab passa pela base a caminho das isentas: a base não é conferida, nem a
        // alíquota proposta (a nota isenta fica com alíquota zero, não com a da empresa).
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(valor(serv, c::Base_de_Calculo_do_ISS), Currency{});
        EXPECT_EQ(valor(serv, c::Isento_de_ISS), Currency::fromUnits(300));
        EXPECT_TRUE(edit(j, c::Isento_de_ISS)->hasFocus());
        EXPECT_EQ(serv.field(c::Aliquota_do_ISS).asString(), QStringLiteral("0"));
        // Sem gravar: o "Não" descarta a nota e fecha.
        usuario.press(Button::No);
        j.BttnLancamento()->click();
        EXPECT_FALSE(j.isVisible());
    });
    EXPECT_EQ(serv.recordCount(), 0);
}

TEST_F(LancamentoServicoTest, PercentualDoDarf)
{
    auto &serv = dm2().Servicos;
    ASSERT_TRUE(serv.append());
    fiscal::janelas::TDarfServicos darf(nullptr, serv);
    darf.show();
    ASSERT_TRUE(darf.opcao(0)->isChecked());
    darf.opcao(2)->click();
    EXPECT_EQ(serv.field(c::Perc_de_Fat_p_DARF).asString(), QStringLiteral("16"));
    serv.field(c::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("1a"));
    ASSERT_TRUE(darf.FecharClick());
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Caracteres inválidos.")});
    EXPECT_TRUE(darf.isVisible());
    serv.field(c::Perc_de_Fat_p_DARF).setAsString(QString());
    ASSERT_TRUE(darf.FecharClick());
    EXPECT_EQ(serv.field(c::Perc_de_Fat_p_DARF).asString(), QStringLiteral("0"));
    EXPECT_FALSE(darf.isVisible()) << usuario.texts().join(u'|').toStdString();

    // Outro percentual digitado no campo: 8,5 é recusado, e nem o Esc deixa sair com
    // ele; 10 fica na nota.
    usuario.clearRequests();
    fiscal::janelas::TDarfServicos outro(nullptr, serv);
    outro.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outro));
    typeOver(outro.EdtPercentual(), QStringLiteral("8,5"));
    QTest::keyClick(&outro, Qt::Key_Escape);
    EXPECT_TRUE(outro.isVisible()) << "o Esc não fecha";
    ASSERT_TRUE(outro.FecharClick());
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Caracteres inválidos.")});
    EXPECT_TRUE(outro.isVisible());
    typeOver(outro.EdtPercentual(), QStringLiteral("10"));
    ASSERT_TRUE(outro.FecharClick());
    EXPECT_FALSE(outro.isVisible());
    EXPECT_EQ(serv.field(c::Perc_de_Fat_p_DARF).asString(), QStringLiteral("10"));
    // A opção escolhida depois de digitar vale sobre o que estava no campo.
    fiscal::janelas::TDarfServicos terceiro(nullptr, serv);
    terceiro.show();
    typeOver(terceiro.EdtPercentual(), QStringLiteral("12"));
    terceiro.opcao(3)->click();
    ASSERT_TRUE(terceiro.FecharClick());
    EXPECT_EQ(serv.field(c::Perc_de_Fat_p_DARF).asString(), QStringLiteral("32"));
    ASSERT_TRUE(serv.cancel());
}

// "Ctas. Receber" e "Livro Caixa" abrem as janelas de fora; as contas só com a nota
// em edição. "Lança como" desmarcado leva o foco às contas, marcado ao valor.
TEST_F(LancamentoServicoTest, ContasAReceberELivroCaixa)
{
    int contas = 0, caixa = 0;
    auto ctx = contexto();
    ctx.contasReceber = [&contas](QWidget *) { ++contas; };
    ctx.livroCaixa = [&caixa](QWidget *) { ++caixa; };
    auto &serv = dm2().Servicos;
    fiscal::janelas::TServicos livro(nullptr, ctx);
    livro.show();
    livro.abrirLancamento(true, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        ASSERT_NE(j.BttnContasReceber(), nullptr);
        ASSERT_NE(j.BttnLivroCaixa(), nullptr);
        digitarESair(j, c::Dia_Mes, "05/03");
        auto *aVista = qobject_cast<QCheckBox *>(j.controle(QString(c::Jub)));
        ASSERT_NE(aVista, nullptr);
        aVista->setFocus();
        QApplication::processEvents();
        QTest::keyClick(aVista, Qt::Key_Space);
        QTest::keyClick(aVista, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), j.BttnContasReceber()) << "a prazo: as contas a receber";
        j.BttnContasReceber()->click();
        EXPECT_EQ(contas, 1);
        aVista->setFocus();
        QApplication::processEvents();
        QTest::keyClick(aVista, Qt::Key_Space);
        QTest::keyClick(aVista, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), j.controle(QString(c::Valor_Contabil))) << "à vista: o valor";
        j.BttnLivroCaixa()->click();
        EXPECT_EQ(caixa, 1);
        ASSERT_TRUE(serv.cancel());
        usuario.clearRequests();
        j.ContasReceberClick();
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("A NF deve estar no modo de edição.")});
        EXPECT_EQ(contas, 1);
        j.BttnFechar()->click();
    });
}

// A exclusão pelo navegador: com "Confirma exclusão" marcada, duas perguntas; sem
// ela, só a da janela-modelo.
// Do "Nº Seq." o Tab leva ao valor contábil; do "Lança como venda a vista..."
// desmarcado, às contas a receber, sem passar pelo valor contábil, cuja saída zeraria
// os valores vazios e levaria à base.
TEST_F(LancamentoServicoTest, SaidasQueLevamOFocoDireto)
{
    auto ctx = contexto();
    ctx.contasReceber = [](QWidget *) {};
    auto &serv = dm2().Servicos;
    fiscal::janelas::TServicos livro(nullptr, ctx);
    livro.show();
    livro.abrirLancamento(true, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        digitarESair(j, c::Dia_Mes, "05/03");
        auto *aVista = qobject_cast<QCheckBox *>(j.controle(QString(c::Jub)));
        ASSERT_NE(aVista, nullptr);
        aVista->setFocus();
        QApplication::processEvents();
        if (aVista->isChecked())
            QTest::keyClick(aVista, Qt::Key_Space);
        QTest::keyClick(aVista, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), j.BttnContasReceber());
        EXPECT_TRUE(serv.field(c::Base_de_Calculo_do_ISS).isNull()) << "o valor contábil não foi conferido no caminho";
        digitarESair(j, c::No_de_Ordem_do_Lancamento, "2");
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), j.controle(QString(c::Valor_Contabil))) << "Nº Seq.: o valor contábil";
        ASSERT_TRUE(serv.cancel());
        j.BttnFechar()->click();
    });
}

// Um dia/mês que chegou ao registro sem a saída do campo (a nota vinda de outra janela,
// um foco perdido) ainda dá a data gravada.
TEST_F(LancamentoServicoTest, LancamentoGravaADataDoDiaMes)
{
    auto &serv = dm2().Servicos;
    fiscal::janelas::TServicos livro(nullptr, contexto());
    livro.show();
    livro.abrirLancamento(true, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        ASSERT_TRUE(serv.isEditing());
        serv.field(c::Dia_Mes).setAsString(QStringLiteral("10/03"));
        serv.field(c::Nota).setAsString(QStringLiteral("000777"));
        serv.field(c::Valor_Contabil).setAsCurrency(Currency::fromUnits(100));
        serv.field(c::Isento_de_ISS).setAsCurrency(Currency::fromUnits(100));
        j.controle(QString(c::Dia_Mes))->clearFocus();
        usuario.press(Button::Yes).press(Button::Yes).press(Button::Yes);
        j.BttnLancamento()->click();
        j.BttnFechar()->click();
    });
    ASSERT_TRUE(serv.locate(c::Nota, {QStringLiteral("000777")}).valueOr(false));
    EXPECT_EQ(serv.field(c::Data).asDate(), QDate(2010, 3, 10));
}

TEST_F(LancamentoServicoTest, ConfirmaExclusaoDoLivro)
{
    auto &serv = dm2().Servicos;
    for (const char *nota : {"000001", "000002"}) {
        ASSERT_TRUE(serv.append());
        serv.field(c::Dia_Mes).setAsString(QStringLiteral("10/04"));
        serv.field(c::Nota).setAsString(QString::fromLatin1(nota));
        ASSERT_TRUE(serv.post());
    }
    fiscal::janelas::TServicos livro(nullptr, contexto());
    livro.show();
    livro.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&livro));
    ASSERT_TRUE(livro.CkBxConfirmaExclusao()->isChecked());
    // "Ctrl + Del    Apaga registro": a tecla exclui como o botão do navegador.
    usuario.press(Button::Yes).press(Button::Yes);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &livro, Qt::Key_Delete,
                    Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(usuario.texts(), (QStringList{QStringLiteral("Confirma a exclusão destes dados ?"),
                                            QStringLiteral("Excluir registro?")}));
    EXPECT_EQ(serv.recordCount(), 1);
    livro.CkBxConfirmaExclusao()->setChecked(false);
    usuario.clearRequests();
    usuario.press(Button::Yes);
    ASSERT_TRUE(livro.acaoRegistro(fiscal::janelas::TModelForm::Action::Delete));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Confirma a exclusão destes dados ?")});
    EXPECT_EQ(serv.recordCount(), 0);
}

} // namespace

namespace {

// F2 no anexo do Simples abre a árvore dos anexos; a atividade escolhida grava o
// código do seu anexo na nota.
TEST_F(LancamentoServicoTest, AnexoDoSimplesPeloF2)
{
    auto &serv = dm2().Servicos;
    fiscal::janelas::TServicos livro(nullptr, contexto());
    livro.show();
    livro.abrirLancamento(true, [&](TLancaServico &j) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        digitarESair(j, c::Dia_Mes, "05/03");
        QLineEdit *anexo = edit(j, c::SN_CodAnexo);
        ASSERT_NE(anexo, nullptr);
        for (QWidget *w = anexo; w && w != &j; w = w->parentWidget())
            w->setVisible(true);
        anexo->setFocus();
        QApplication::processEvents();
        whenModalShows<fiscal::janelas::TFrmAnexosSimplesNacional>([](fiscal::janelas::TFrmAnexosSimplesNacional *a) {
            QTreeWidgetItem *anexo3 = a->TreeView1()->topLevelItem(2);
            a->TreeView1Click(anexo3->child(0));
        });
        ASSERT_EQ(QApplication::focusWidget(), anexo);
        QTest::keyClick(anexo, Qt::Key_F2);
        EXPECT_EQ(serv.field(c::SN_CodAnexo).asString(), QStringLiteral("03"));
        ASSERT_TRUE(serv.cancel());
        j.BttnFechar()->click();
    });
}

} // namespace
