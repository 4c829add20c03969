// O mês contábil de um escritório novo, do começo ao fim, como o contador o faz numa
// raiz vazia: a empresa cadastrada pelo menu, o plano geral entregue copiado para ela
// ("&Geral"), sete lotes digitados pelas três entradas do diário ("&Incluir (1)" com as
// linhas, "&Incluir (1)" com um código de contabilização, "I&ncluir (2)"), o pagamento
// ao fornecedor pela contabilização automática, o mês da folha (uma funcionária e o
// pró-labore, fechado e com a GPS feita) que a folha integra com as contas que
// "Sugerir" propõe e os históricos padrão entregues, o encerramento do resultado na
// conta e no histórico propostos e, por fim, o balancete, o razão, o diário (com os
// históricos) e o balanço. Nenhuma conta nem histórico é cadastrado à mão: o plano da
// empresa termina com as contas do plano geral.
//
// Os totais conferidos são somas feitas à mão dos lotes abaixo (exercício atual):
//   02/03 &Incluir (1)  D 111.102-3 BANCOS        C 231.101-5 CAPITAL     20.000,00
//   05/03 &Incluir (1)  D 113.101-5 MERCADORIAS   C 211.101-5 FORNECEDOR   6.000,00
//   10/03 &Incluir (1)  D 312.101-5 DESP. ADM.    C 111.101-5 CAIXA          350,00
//   12/03 CCA 0001      D 111.101-5 CAIXA         C 411.102-3 VENDAS       2.500,00
//   20/03 CCA 0001      D 111.101-5 CAIXA         C 411.102-3 VENDAS       3.100,00
//   25/03 I&ncluir (2)  D 311.102-3 CMV           C 113.101-5 MERCADORIAS  2.400,00
//   28/03 I&ncluir (2)  D 111.101-5 CAIXA         C 111.102-3 BANCOS       1.000,00
//   31/03 pagamento     D 211.101-5 FORNECEDOR    C 111.102-3 BANCOS       6.000,00
//   31/03 folha 3007    D 364.012-2 INSS          C 214.103-1 INSS A REC.  1.473,40 (27,8 % de 5.300,00)
//   31/03 folha 3050    D 364.005-4 PRÓ-LABORE    C 214.104-6 PRÓ-LAB. PAGAR 5.000,00
//   31/03 folha 3051    D 214.104-6               C 214.103-1 INSS           550,00
//   31/03 folha 3051    D 214.104-6               C 213.104-6 IRRF           300,00
//   31/03 folha 3007    D 364.012-2 INSS          C 214.103-1 INSS         1.000,00 (20 % do pró-labore)
//   31/03 folha 3001    D 364.001-5 SALÁRIOS      C 214.101-5 SAL. A PAGAR 5.300,00
//   31/03 folha 3005    D 214.101-5               C 214.103-1 INSS           583,00
//   abril folha 3055    D 214.104-6               C 111.102-3 BANCOS       4.150,00
//   abril folha 3005    D 213.104-6               C 111.102-3 BANCOS         300,00
//   abril folha 3021    D 214.101-5               C 111.102-3 BANCOS       4.717,00
//   abril folha 3022    D 214.103-1               C 111.102-3 BANCOS       3.606,40 (a GPS)
// A GPS: segurados 583,00 + 550,00, empresa 20 % de 5.300,00 + 20 % de 5.000,00 + SAT
// 2 % de 5.300,00 = 2.166,00, terceiros 5,8 % de 5.300,00 = 307,40: 3.606,40, o que as
// provisões creditaram ao INSS a recolher. Soma: 68.329,80. Resultado: receitas 5.600,00
// - despesas 15.523,40 = prejuízo de 9.923,40; o encerramento em 30/04 leva 5.600,00 +
// 15.523,40 = 21.123,40 ao 595.000-7, e o prejuízo vai aos acumulados (30/04,
// I&ncluir (2): D 233.102-3 C 595.000-7 9.923,40): o diário do ano soma 99.376,60 e o
// Ativo (6.250,00 + 226,60 + 3.600,00 = 10.076,60) confere com o Passivo (20.000,00 -
// 9.923,40 = 10.076,60), as obrigações da folha todas pagas.
#include "programafiscalteste.h"
#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "fiscal/balancos/janelas/contabautom.h"
#include "fiscal/balancos/janelas/dialogorazao.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/integracaocontabil/janelas/apuracaoresultado.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/fechamento/impressaofechamento.h"
#include "folha/guias/recalculogps.h"
#include "folha/contabilizacao/configuracaoverbas.h"
#include "folha/contabilizacao/integracaodiario.h"
#include "folha/contabilizacao/lotesfolha.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

// As caches da configuração de fontes vivem até o fim do programa; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal;
using janelas::testes::QuandoAbrir;
using janelas::testes::alt;
using janelas::testes::digitar;
using janelas::testes::reativar;
using janelas::testes::tab;
using platform::ui::Button;
namespace fc = folha::contabilizacao;
namespace ic = fiscal::integracaocontabil;
namespace cf = folha::campos;

class PercursoContabilTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        integracao::DefinirDestinoDosBalancos([this](platform::report::Document d) {
            paginas.clear();
            for (const auto &p : d.pages)
                for (const QString &l : platform::report::pageTextLines(p))
                    paginas << l.simplified();
        });
        janelas::TLancaDiario::UltimaDataLote = {};
        janelas::TLancaDiario::UltimoCCA.clear();
        janelas::TLancaDiario::UltimoCodHist.clear();
    }
    void TearDown() override
    {
        integracao::DefinirDestinoDosBalancos({});
        ProgramaFiscalTeste::TearDown();
    }

    QString data(int dia, int mes) const { return QDate(ano, mes, dia).toString(u"dd/MM/yyyy"); }
    QString texto() const { return paginas.join(u'\n'); }
    QString respostas() const { return usuario.texts().join(u'|'); }

    /// A empresa 0007 cadastrada pelo menu com a razão social e o CNPJ digitados; as
    /// tabelas do exercício dela são criadas quando a primeira janela as pede.
    void cadastrarEmpresa()
    {
        bool viu = false;
        whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
            viu = true;
            reativar(janela);
            QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
            digitar(janela->DBEdit1(), QStringLiteral("0007"));
            tab(janela->DBEdit1());
            for (const auto &[campo, valor] : {std::pair{QString(campos::Razao_Social), QStringLiteral("SETE COMERCIO LTDA")},
                                               std::pair{QString(campos::CGC_MF), QStringLiteral("11222333000181")}}) {
                QWidget *controle = janela->controle(campo);
                ASSERT_NE(controle, nullptr) << campo.toStdString();
                digitar(controle, valor);
                tab(controle);
            }
            janela->BitBtn2()->click();
            EXPECT_FALSE(janela->isVisible()) << respostas().toStdString();
            if (janela->isVisible())
                janela->reject();
        });
        acao(u"EmpresasContribuintes1Click")->trigger();
        ASSERT_TRUE(viu);
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
    }

    /// O plano geral entregue copiado para a empresa pelo plano de contas: "&Geral". É a
    /// primeira janela da empresa: o programa pergunta se cria as tabelas do exercício.
    void copiarPlanoGeral()
    {
        usuario.press(Button::Yes);  // "O sistema precisa criar algumas tabelas para a empresa..."
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
            ASSERT_NE(plano, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(plano);
            usuario.press(Button::Yes);  // "Deseja copiar o plano de contas geral ?"
            alt(plano, Qt::Key_G);
            plano->reject();
        });
        acao(u"MenuPlanoContasEmpresaClick")->trigger();
        ASSERT_TRUE(viu) << respostas().toStdString();
    }

    /// Os códigos das contas de um plano (`arquivo` na pasta `pasta`).
    QSet<QString> contas(const QString &pasta, const QString &arquivo)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        EXPECT_TRUE(t.open().ok()) << arquivo.toStdString();
        QSet<QString> r;
        for (auto s = t.first(); s && !t.eof(); s = t.next())
            r.insert(t.field(campos::CodCta).asString());
        return r;
    }

    /// Abre o diário pelo menu e roda `passos` nele.
    void noDiario(const std::function<void(janelas::TLancamentosDiario &)> &passos)
    {
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *diario = dynamic_cast<janelas::TLancamentosDiario *>(w);
            ASSERT_NE(diario, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(diario);
            passos(*diario);
            if (diario->isVisible())
                diario->reject();
        });
        acao(u"LivroDiarioClick")->trigger();
        EXPECT_TRUE(viu) << respostas().toStdString();
    }

    struct Partida {
        int dia;
        const char *debito, *credito, *valor, *historico;
    };

    /// "&Incluir (1)": a data, as duas linhas na janela das linhas (o crédito que a
    /// janela propõe) e o histórico do lote.
    void incluirComLinhas(janelas::TLancamentosDiario &diario, const Partida &p)
    {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            digitar(l.Data(), data(p.dia, 3));
            tab(l.Data());
            ASSERT_EQ(QApplication::focusWidget(), l.CCA());
            QuandoAbrir<janelas::TLancaContasDiario>([&](janelas::TLancaContasDiario &c) {
                digitar(c.Conta(), QString::fromLatin1(p.debito));
                tab(c.Conta());
                tab(QApplication::focusWidget());
                digitar(c.ValorDeb(), QString::fromLatin1(p.valor));
                alt(&c, Qt::Key_L);
                digitar(c.Conta(), QString::fromLatin1(p.credito));
                tab(c.Conta());
                // A conta traz o lado da sua natureza; o caixa creditado pede "C&rédito",
                // que leva ao valor do crédito.
                if (c.Credito()->isChecked())
                    tab(QApplication::focusWidget());
                else
                    alt(&c, Qt::Key_R);
                EXPECT_EQ(QApplication::focusWidget(), c.ValorCred()) << p.historico;
                alt(&c, Qt::Key_O);
            });
            tab(l.CCA());
            reativar(&l);
            digitar(l.Historico(0), QString::fromLatin1(p.historico));
            alt(&l, Qt::Key_O);
        });
        alt(&diario, Qt::Key_I);
        EXPECT_TRUE(viu) << p.historico;
    }

    /// "&Incluir (1)" com o código de contabilização 0001: a primeira linha vem com a
    /// conta do código, a segunda com a conta e o crédito que equilibra o lote.
    void incluirComCCA(janelas::TLancamentosDiario &diario, const Partida &p)
    {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario>([&](janelas::TLancaDiario &l) {
            viu = true;
            digitar(l.Data(), data(p.dia, 3));
            tab(l.Data());
            digitar(l.CCA(), QStringLiteral("0001"));
            QuandoAbrir<janelas::TLancaContasDiario>([&](janelas::TLancaContasDiario &c) {
                EXPECT_EQ(c.Conta()->text(), QString::fromLatin1(p.debito));
                c.Conta()->setFocus(Qt::OtherFocusReason);
                tab(c.Conta());
                tab(QApplication::focusWidget());
                digitar(c.ValorDeb(), QString::fromLatin1(p.valor));
                alt(&c, Qt::Key_L);
                EXPECT_EQ(c.Conta()->text(), QString::fromLatin1(p.credito));
                tab(c.Conta());
                EXPECT_TRUE(c.Credito()->isChecked());
                tab(QApplication::focusWidget());
                alt(&c, Qt::Key_O);
            });
            tab(l.CCA());
            reativar(&l);
            digitar(l.Historico(0), QString::fromLatin1(p.historico));
            alt(&l, Qt::Key_O);
        });
        alt(&diario, Qt::Key_I);
        EXPECT_TRUE(viu) << p.historico;
    }

    /// "I&ncluir (2)": a partida dobrada rápida, lançada e fechada.
    void incluirRapido(janelas::TLancamentosDiario &diario, const Partida &p, int mes = 3)
    {
        bool viu = false;
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            viu = true;
            digitar(r.Data(), data(p.dia, mes));
            digitar(r.Valor(), QString::fromLatin1(p.valor));
            digitar(r.Conta(0), QString::fromLatin1(p.debito).remove(u'.').remove(u'-'));
            digitar(r.Conta(1), QString::fromLatin1(p.credito).remove(u'.').remove(u'-'));
            digitar(r.Historico(0), QString::fromLatin1(p.historico));
            tab(r.Historico(0));
            tab(r.Historico(1));
            EXPECT_EQ(QApplication::focusWidget(), r.Lancar());
            QTest::keyClick(r.Lancar(), Qt::Key_Space);
            QApplication::processEvents();
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
        EXPECT_TRUE(viu) << p.historico;
    }

    /// O código de contabilização 0001 ("VENDA A VISTA": débito no caixa, crédito na
    /// venda de mercadorias) digitado no cadastro da empresa.
    void cadastrarCCA()
    {
        bool viu = false;
        naJanela([&](QWidget *w) {
            auto *cca = dynamic_cast<janelas::TCriaCodContabAutom *>(w);
            ASSERT_NE(cca, nullptr) << w->windowTitle().toStdString();
            viu = true;
            reativar(cca);
            cca->Grade()->setFocus();
            QTest::keyClick(cca->Grade(), Qt::Key_Insert);
            QTest::keyClick(cca->Grade(), Qt::Key_0);  // a primeira tecla abre a célula
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("001"));
            tab(QApplication::focusWidget());
            QTest::keyClicks(cca->Grade(), QStringLiteral("VENDA A VISTA"));
            tab(QApplication::focusWidget());
            cca->GradeLinhas()->setFocus();
            QApplication::processEvents();
            for (const auto &[conta, lado] : {std::pair{"1111015", "D"}, std::pair{"4111023", "C"}}) {
                QTest::keyClick(cca->GradeLinhas(), Qt::Key_Down);  // uma linha nova
                QTest::keyClicks(cca->GradeLinhas(), QString::fromLatin1(conta).left(1));
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(conta).mid(1));
                tab(QApplication::focusWidget());
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(lado));
                tab(QApplication::focusWidget());
            }
            alt(cca, Qt::Key_F);
            EXPECT_FALSE(cca->isVisible()) << respostas().toStdString();
        });
        acao(u"MenuCCAempresaClick")->trigger();
        EXPECT_TRUE(viu) << respostas().toStdString();
    }

    /// Escolhe a empresa e responde ao diálogo dos dados de impressão.
    void responderDialogo(const QString &inicial, const QString &final, const QString &mes = {})
    {
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
        whenModalShows<janelas::TDadosImpressao>([inicial, final, mes](janelas::TDadosImpressao *d) {
            if (!mes.isEmpty())
                d->Mes()->setText(mes);
            d->DataInicial()->setText(inicial);
            d->DataFinal()->setText(final);
            d->ButtonOK()->click();
        });
    }

    /// A folha da empresa (código 0007 no fiscal, o mesmo CNPJ) no mês de março: a
    /// funcionária com a folha mensal e o pró-labore; o mês fechado e a GPS feita pelas
    /// bibliotecas que o programa da folha chama ("Fechamento" e o resumo da folha); as
    /// contas que "Sugerir" grava, a preparação das verbas com as contas e os
    /// históricos do plano padrão, e os lotes integrados no diário do fiscal.
    void integrarFolhaDoMes()
    {
        const QString pastaFolha = QDir(raiz.path()).filePath(QStringLiteral("folha"));
        const QString pastaEmpresa = pastaFolha + QStringLiteral("/0007");
        ASSERT_TRUE(QDir().mkpath(pastaEmpresa));
        const auto criar = [&](const char *estrutura, const QString &onde, const QString &nome) {
            const auto *def = folha::tabelas::CarregarEstruturaFolha(estrutura);
            EXPECT_NE(def, nullptr) << estrutura;
            EXPECT_TRUE(platform::db::TableFile(QDir(onde).filePath(nome)).create(common::tabelas::DefinicaoTabela(*def)).ok());
            auto t = std::make_unique<platform::db::Table>(&sessao);
            t->setDatabaseName(onde);
            t->setTableName(nome);
            EXPECT_TRUE(t->open().ok()) << estrutura;
            return t;
        };
        const auto tabela = [&](const char *nome) { return criar(nome, pastaFolha, QString::fromLatin1(nome)); };
        const auto gravar = [](platform::db::Table &t, const std::vector<std::pair<QString, QVariant>> &valores) {
            ASSERT_TRUE(t.append().ok());
            for (const auto &[campo, valor] : valores)
                ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        };
        auto empresa = tabela("EMPRESAS.DB");
        auto funcionarios = tabela("FUNC.DB");
        auto verbas = tabela("VERBAS.DB");
        auto configuracao = tabela("ITGRCTBL.DB");
        auto proLabore = tabela("FOLHPROL.DB");
        for (const char *t : {"FOLHSERV.DB", "AUTON.DB", "RET11.DB", "SEFIPADI.DB"})
            tabela(t);
        std::unique_ptr<platform::db::Table> mensal;
        for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR", "FECH", "PSAC"}) {
            auto t = criar((std::string(p) + ".DB").c_str(), pastaEmpresa,
                           *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(p), QStringLiteral("0007")));
            if (p == std::string("PAGA"))
                mensal = std::move(t);
        }
        const QString competencia = QStringLiteral("03/") + QString::number(ano).right(2);
        gravar(*empresa, {{cf::Codigo, QStringLiteral("0007")},
                          {cf::Razao_Social, QStringLiteral("SETE COMERCIO LTDA")},
                          {cf::CGC_MF, QStringLiteral("11222333000181")},
                          {cf::CodgEmprVNEF, QStringLiteral("0007")},
                          {cf::Percentual_de_Empregador, QStringLiteral("20")},
                          {cf::Percentual_de_Terceiros, QStringLiteral("5,8")},
                          {cf::Percentual_de_SAT, QStringLiteral("2")},
                          {cf::Percentual_de_Autonomos, QStringLiteral("20")}});
        // A funcionária e a folha mensal dela: salário, INSS descontado e líquido.
        gravar(*funcionarios, {{cf::Codigo_da_empresa, QStringLiteral("0007")},
                               {cf::Codigo_do_funcionario, QStringLiteral("0001")},
                               {cf::Nome, QStringLiteral("ANA")},
                               {cf::Situacao, QStringLiteral("01")},
                               {cf::Data_de_admissao, QDate(ano - 1, 1, 5)},
                               {cf::SAT, 0.0}});  // o SAT da empresa
        // O sócio do pró-labore.
        auto socios = tabela("SOCIOS.DB");
        gravar(*socios, {{cf::Codigo_da_empresa, QStringLiteral("0007")}, {cf::CPF, QStringLiteral("12345678909")}});
        for (const auto &[codigo, pd, rotina, inss] :
             {std::tuple{"0001", "P", "00", true}, std::tuple{"0101", "D", "11", false}, std::tuple{"0093", "P", "93", false}})
            gravar(*verbas, {{cf::Codigo_SemAcento, QString::fromLatin1(codigo)},
                             {cf::Provento_Desconto, QString::fromLatin1(pd)},
                             {cf::Rotina_mensal, QString::fromLatin1(rotina)},
                             {cf::Base_para_INSS, inss}});
        for (const auto &[codigo, descricao, pd, rotina, valor, base] :
             {std::tuple{"0001", "SALARIO", "P", "00", 5300.0, 0.0}, std::tuple{"0101", "INSS", "D", "11", 583.0, 5300.0},
              std::tuple{"0093", "LIQUIDO", "P", "93", 4717.0, 0.0}})
            gravar(*mensal, {{cf::Competencia_SemAcento, competencia},
                             {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                             {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(codigo)},
                             {cf::Descricao_da_verba, QString::fromLatin1(descricao)},
                             {cf::Provento_Desconto, QString::fromLatin1(pd)},
                             {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                             {cf::Valor, valor},
                             {cf::Base_de_Calculo, base}});
        gravar(*proLabore, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0007")},
                            {cf::Competencia_SemAcento, competencia},
                            {cf::CPF, QStringLiteral("12345678909")},
                            {cf::Valor_Bruto, 5000.0},
                            {cf::I_N_S_S, 550.0},
                            {cf::I_R_R_F, 300.0},
                            {cf::Liquido_a_receber, 4150.0}});

        // O mês fechado e a GPS feita, como a folha os faz.
        const folha::fechamento::OrigemFechamento origem{pastaFolha, QStringLiteral("0007")};
        const auto fechado = folha::fechamento::FecharMes(sessao, origem, competencia);
        ASSERT_TRUE(fechado.ok()) << fechado.error().text().toStdString();
        ASSERT_EQ(fechado->size(), 1u);
        const auto movimento = folha::fechamento::LerMovimentoEmpresa(sessao, origem, competencia);
        ASSERT_TRUE(movimento.ok()) << movimento.error().text().toStdString();
        const auto resumo = folha::fechamento::PreparaResumo(*movimento, folha::fechamento::TipoFolhaFechamento::Mensal,
                                                             {}, competencia);
        const auto registro = folha::fechamento::RegistroDoMes(resumo, folha::fechamento::TipoFolhaFechamento::Mensal,
                                                               competencia);
        ASSERT_TRUE(registro);
        gps = registro->totalLiquido;
        ASSERT_TRUE(folha::fechamento::GravarMesContribuicoes(sessao, origem, *registro, [&] {
                        return folha::guias::RecalcularGps(sessao, pastaFolha, QStringLiteral("0007"));
                    }).ok());

        // As opções padrão da janela (todas marcadas), menos o 13º, as férias e os
        // autônomos, que a empresa não provisiona; as contas do "Sugerir".
        ASSERT_TRUE(empresa->locate(cf::Codigo, {QStringLiteral("0007")}).valueOr(false));
        ASSERT_TRUE(fc::AjustarDatasIntegracao(*empresa, competencia).ok());
        ASSERT_TRUE(fc::SugerirContasEmpresa(*empresa).ok());
        ASSERT_TRUE(empresa->edit().ok());
        for (const fc::OpcaoIntegracao &o : fc::kOpcoesIntegracao)
            empresa->field(o.campo).setAsString(
                o.campo == cf::ItgrPrvs13Sal || o.campo == cf::ItgrPrvsFerias || o.campo == cf::ItgrPrvsFolhaAuton
                    ? QStringLiteral("N")
                    : QStringLiteral("S"));
        ASSERT_TRUE(empresa->post().ok());

        fc::ContextoEmpresa e;
        e.sessao = &sessao;
        e.empresa = empresa.get();
        e.funcionarios = funcionarios.get();
        e.pastaDados = pastaFolha;
        e.pastaEmpresa = pastaEmpresa;
        e.pastaFiscal = *platform::settings::Paths::nativePath(estado.PastaDados);
        e.competencia = competencia;
        common::testes::InteracaoGravada ui;
        fc::ContextoPreparacao p;
        static_cast<fc::ContextoEmpresa &>(p) = e;
        p.configuracao = configuracao.get();
        ASSERT_TRUE(fc::PrepararVerbas(p, ui).ok()) << ui.mensagens().join(u'|').toStdString();
        fc::ContextoLotes c;
        static_cast<fc::ContextoEmpresa &>(c) = e;
        c.configuracao = configuracao.get();
        const auto lidos = fc::LerDadosLotes(c);
        ASSERT_TRUE(lidos.ok()) << lidos.error().text().toStdString();
        const fc::ResultadoLotes r = fc::MontarLotes(*lidos);
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u'|').toStdString();
        EXPECT_TRUE(r.faltam.isEmpty()) << r.faltam.join(u'|').toStdString();
        lotesFolha = r.lotes;
        fc::ContextoIntegracaoDiario i;
        static_cast<fc::ContextoEmpresa &>(i) = e;
        i.agora = QDateTime(QDate(ano, 4, 6), QTime(9, 0));
        ASSERT_TRUE(fc::IntegrarNoDiario(i, r.lotes, ui, r.faltam).ok()) << ui.mensagens().join(u'|').toStdString();
        EXPECT_EQ(ui.mensagens().value(ui.mensagens().size() - 1), QStringLiteral("Integração realizada com sucesso!"));
    }

    int ano = 0;
    QStringList paginas;
    platform::text::Currency gps;
    std::vector<fc::LoteFolha> lotesFolha;
};

TEST_F(PercursoContabilTest, MesDeUmEscritorioNovoSemContaCriadaAMao)
{
    partir();
    ano = estado.ExercicioAtual.toInt();
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa());

    ASSERT_NO_FATAL_FAILURE(copiarPlanoGeral());
    const QString exercicio = dados->pastas().exercicio;
    const QSet<QString> geral = contas(*platform::settings::Paths::nativePath(estado.PastaDados), QStringLiteral("Cont.DB"));
    ASSERT_FALSE(geral.isEmpty());
    ASSERT_EQ(contas(exercicio, QStringLiteral("Cont0007.DB")), geral) << respostas().toStdString();

    ASSERT_NO_FATAL_FAILURE(cadastrarCCA());

    // Os sete lotes pelas três entradas do diário.
    noDiario([&](janelas::TLancamentosDiario &diario) {
        for (const Partida &p : {Partida{2, "1111023", "2311015", "20000", "INTEGRALIZACAO DO CAPITAL"},
                                 Partida{5, "1131015", "2111015", "6000", "COMPRA NF 101"},
                                 Partida{10, "3121015", "1111015", "350", "MATERIAL DE ESCRITORIO"}}) {
            incluirComLinhas(diario, p);
            reativar(&diario);
        }
        for (const Partida &p : {Partida{12, "111.101-5", "411.102-3", "2500", "VENDA A VISTA NF 1"},
                                 Partida{20, "111.101-5", "411.102-3", "3100", "VENDA A VISTA NF 2"}}) {
            incluirComCCA(diario, p);
            reativar(&diario);
        }
        for (const Partida &p : {Partida{25, "311.102-3", "113.101-5", "2400", "BAIXA DO ESTOQUE VENDIDO"},
                                 Partida{28, "111.101-5", "111.102-3", "1000", "SAQUE PARA O CAIXA"}}) {
            incluirRapido(diario, p);
            reativar(&diario);
        }
    });

    // O fornecedor pago pela contabilização automática: a conta marcada na edição da
    // conta, com o banco como contrapartida.
    naJanela([&](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->windowTitle().toStdString();
        reativar(plano);
        ASSERT_TRUE(dados->dm2().PlanCont.locate(campos::CodCta, {QStringLiteral("211.101-5")}).valueOr(false));
        QuandoAbrir<janelas::TEditaConta>([&](janelas::TEditaConta &edicao) {
            janelas::TEditaConta *e = &edicao;
            QCheckBox *marca = nullptr;
            for (auto *c : e->findChildren<QCheckBox *>())
                if (c->text() == u"Contabilização Automática de Pagamento")
                    marca = c;
            ASSERT_NE(marca, nullptr);
            marca->setFocus(Qt::TabFocusReason);
            QTest::keyClick(marca, Qt::Key_Space);
            digitar(e->ContraPartida(), QStringLiteral("111.102-3"));
            tab(e->ContraPartida());
            alt(e, Qt::Key_O);
            EXPECT_FALSE(e->isVisible()) << respostas().toStdString();
        });
        alt(plano, Qt::Key_E);
        plano->reject();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();
    {
        QString proposto, contrapartida;
        int contasABaixar = -1;
        usuario.clearRequests();
        usuario.type(QStringLiteral("03"));  // "Informe o mês de pagto. com 2 dígitos"
        naJanela([&](QWidget *w) {
            auto *autom = dynamic_cast<balancos::janelas::TContabAutom *>(w);
            ASSERT_NE(autom, nullptr) << w->windowTitle().toStdString();
            reativar(autom);
            contasABaixar = autom->grade()->rowCount();
            proposto = autom->campoValor()->text();
            contrapartida = autom->campoContrapartida()->text();
            digitar(autom->campoData(), data(31, 3));
            // O histórico do pagamento, na primeira linha depois da contrapartida.
            autom->campoContrapartida()->setFocus(Qt::TabFocusReason);
            tab(autom->campoContrapartida());
            digitar(QApplication::focusWidget(), QStringLiteral("PAGAMENTO NF 101"));
            alt(autom, Qt::Key_C);
            alt(autom, Qt::Key_F);
            EXPECT_FALSE(autom->isVisible());
        });
        acao(u"ContabilizacaoAutomaticaClick")->trigger();
        EXPECT_EQ(contasABaixar, 1) << respostas().toStdString();
        EXPECT_EQ(proposto, QStringLiteral("6.000,00"));
        EXPECT_EQ(contrapartida, QStringLiteral("111.102-3"));
        // Os saldos de 31/03 ficam no plano inteiro, também nas contas que não se baixam.
        platform::db::Table plano(&sessao);
        plano.setDatabaseName(exercicio);
        plano.setTableName(QStringLiteral("Cont0007.DB"));
        ASSERT_TRUE(plano.open().ok());
        ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("111.101-5")}).valueOr(false));
        EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(6250));
        EXPECT_EQ(plano.field(campos::BaixarValor).asCurrency(), platform::text::Currency::fromUnits(6250));
    }

    // O mês do pró-labore que a folha integra.
    ASSERT_NO_FATAL_FAILURE(integrarFolhaDoMes());

    // O encerramento do resultado na conta que a janela propõe.
    {
        QString conta;
        usuario.clearRequests();
        naJanela([&](QWidget *w) {
            auto *janela = dynamic_cast<ic::janelas::TApuracaoResultadoExercicio *>(w);
            ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
            reativar(janela);
            conta = janela->EditConta()->text();
            digitar(janela->EditData(), data(30, 4));
            if (janela->Lalur()->isChecked()) {
                janela->Lalur()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(janela->Lalur(), Qt::Key_Space);
            }
            alt(janela, Qt::Key_C);
            alt(janela, Qt::Key_F);
        });
        acao(u"EncerrarContasClick")->trigger();
        EXPECT_EQ(conta, QStringLiteral("595.000-7"));
        EXPECT_EQ(usuario.texts(),
                  QStringList{QStringLiteral("Contabilização realizada com sucesso.")});
    }

    // O prejuízo levado do resultado aos prejuízos acumulados, pela partida rápida.
    noDiario([&](janelas::TLancamentosDiario &diario) {
        incluirRapido(diario, Partida{30, "233.102-3", "595.000-7", "9923,40", "TRANSFERENCIA DO PREJUIZO"}, 4);
    });

    // Nenhuma conta criada à mão: o plano da empresa é o plano geral.
    EXPECT_EQ(contas(exercicio, QStringLiteral("Cont0007.DB")), geral);

    // O balancete do ano até abril: os saldos somados à mão.
    usuario.clearRequests();
    responderDialogo(data(1, 1), data(30, 4));
    acao(u"BalancetedeVerificao1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    const QString balancete = texto();
    for (const char *linha : {"111.101-5 CAIXA D 0,00 6.600,00 350,00 6.250,00",
                              "111.102-3 BANCOS CONTA MOVIMENTO D 0,00 20.000,00 19.773,40 226,60",
                              "211.101-5 FORNECEDOR C 0,00 6.000,00 6.000,00 0,00",
                              "214.101-5 SALÁRIOS A PAGAR C 0,00 5.300,00 5.300,00 0,00",
                              "214.103-1 INSS A RECOLHER C 0,00 3.606,40 3.606,40 0,00",
                              "214.104-6 PRÓ-LABORE A PAGAR C 0,00 5.000,00 5.000,00 0,00",
                              "213.104-6 IRRF A RECOLHER C 0,00 300,00 300,00 0,00",
                              "364.012-2 INSS D 0,00 2.473,40 2.473,40 0,00",
                              "595.000-7 RESULTADO DO EXERCÍCIO C 0,00 15.523,40 15.523,40 0,00",
                              "100.000-7 Ativo: 10076,60", "200.000-7 Passivo: 10076,60"})
        EXPECT_TRUE(balancete.contains(QString::fromUtf8(linha))) << linha << "\n" << balancete.toStdString();

    // Os lotes da folha: o INSS da empresa e a GPS entre eles, todos com o histórico
    // padrão entregue, com a competência.
    const QString competencia = QStringLiteral("03/") + QString::number(ano).right(2);
    QStringList historicosFolha;
    for (const fc::LoteFolha &l : lotesFolha) {
        EXPECT_FALSE(l.historico.value(0).isEmpty()) << l.codHist.toStdString();
        EXPECT_NE(l.historico.value(0), QStringLiteral("Processamento da folha")) << l.codHist.toStdString();
        EXPECT_EQ(l.historico.value(1), QStringLiteral("COMPETÊNCIA ") + competencia) << l.codHist.toStdString();
        historicosFolha << l.historico.value(0);
    }
    const auto valorDoLote = [&](const char *codigo) {
        platform::text::Currency soma;
        for (const fc::LoteFolha &l : lotesFolha)
            if (l.codHist == QLatin1String(codigo))
                soma += l.valor;
        return soma;
    };
    EXPECT_EQ(valorDoLote("3007"), *platform::text::Currency::parse("2473.40")) << "1.473,40 + 1.000,00";
    EXPECT_EQ(valorDoLote("3022"), *platform::text::Currency::parse("3606.40"));
    EXPECT_EQ(gps, *platform::text::Currency::parse("3606.40"));
    EXPECT_EQ(lotesFolha.size(), 11u);

    // Cada linha do diário da empresa tem histórico: os digitados, os da folha e o do
    // encerramento.
    {
        platform::db::Table linhas(&sessao);
        linhas.setDatabaseName(exercicio);
        linhas.setTableName(QStringLiteral("Diar0007.DB"));
        ASSERT_TRUE(linhas.open().ok());
        int quantas = 0;
        for (auto s = linhas.first(); s && !linhas.eof(); s = linhas.next(), ++quantas)
            EXPECT_FALSE(linhas.field(QStringLiteral("Hist1")).asString().trimmed().isEmpty())
                << linhas.field(campos::CodCta).asString().toStdString();
        EXPECT_GT(quantas, 30);
    }

    // O diário de março e abril: os históricos dos lotes e o total somado à mão.
    responderDialogo(data(1, 3), data(30, 4));
    acao(u"DiarioClick")->trigger();
    const QString diario = texto();
    QStringList historicos{QStringLiteral("INTEGRALIZACAO DO CAPITAL"), QStringLiteral("COMPRA NF 101"),
                           QStringLiteral("MATERIAL DE ESCRITORIO"),    QStringLiteral("VENDA A VISTA NF 1"),
                           QStringLiteral("VENDA A VISTA NF 2"),        QStringLiteral("BAIXA DO ESTOQUE VENDIDO"),
                           QStringLiteral("SAQUE PARA O CAIXA"),        QStringLiteral("PAGAMENTO NF 101"),
                           QStringLiteral("ENCERRAMENTO DAS CONTAS DE RESULTADO"),
                           QStringLiteral("COMPETÊNCIA ") + competencia};
    historicos << historicosFolha;
    for (const QString &h : historicos)
        EXPECT_TRUE(diario.contains(h)) << h.toStdString() << "\n" << diario.toStdString();
    EXPECT_FALSE(diario.contains(u"Processamento da folha"));
    EXPECT_TRUE(diario.contains(u"Totais: 99.376,60 99.376,60")) << diario.toStdString();

    // O razão de todas as contas: os históricos nas linhas.
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    whenModalShows<balancos::janelas::DialogoRazao>([this](balancos::janelas::DialogoRazao *d) {
        d->dataInicial()->setText(data(1, 1));
        d->dataFinal()->setText(data(30, 4));
        d->contaInicial()->setText(QStringLiteral("100.000-7"));
        d->contaFinal()->setText(QStringLiteral("595.000-7"));
        if (!d->historicos()->isChecked()) {
            d->historicos()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->historicos(), Qt::Key_Space);
        }
        d->imprimir();
        d->reject();
    });
    acao(u"RazaoClick")->trigger();
    const QString razao = texto();
    for (const QString &h : historicos)
        EXPECT_TRUE(razao.contains(h)) << h.toStdString() << "\n" << razao.toStdString();
    EXPECT_TRUE(razao.contains(u"6250,00 D")) << razao.toStdString();

    // O balanço patrimonial de abril: os dois lados conferem.
    usuario.clearRequests();
    responderDialogo(data(1, 4), data(30, 4), QStringLiteral("04"));
    usuario.press(Button::No);  // sem o saldo anterior
    principal->acao(principal->arvore().porLegenda(u"Balanço &Patrimonial"))->trigger();
    const QString balanco = texto();
    EXPECT_TRUE(balanco.contains(u"BALANÇO PATRIMONIAL")) << balanco.toStdString();
    EXPECT_TRUE(balanco.contains(u"10.076,60")) << balanco.toStdString();
    EXPECT_EQ(semResposta(), QString());
}

// A partida dobrada rápida ("I&ncluir (2)") toma a data como a janela do lote: digitada
// só com os algarismos, as barras entram sozinhas (o auxílio de digitação de data do
// programa), e o Tab não mostra "Data inválida.".
TEST_F(PercursoContabilTest, PartidaRapidaTomaADataSoComAlgarismos)
{
    partir();
    ano = estado.ExercicioAtual.toInt();
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa());
    usuario.press(Button::Yes);  // as tabelas do exercício da empresa
    QString digitada;
    QStringList mensagens;
    noDiario([&](janelas::TLancamentosDiario &diario) {
        QuandoAbrir<janelas::TLancaDiario2>([&](janelas::TLancaDiario2 &r) {
            usuario.clearRequests();
            digitar(r.Data(), QDate(ano, 3, 28).toString(u"ddMMyyyy"));
            digitada = r.Data()->text();
            tab(r.Data());
            mensagens = usuario.texts();
            alt(&r, Qt::Key_C);
        });
        alt(&diario, Qt::Key_N);
    });
    EXPECT_EQ(digitada, data(28, 3));
    EXPECT_EQ(mensagens, QStringList());
}

// Uma conta do plano geral entregue, copiada para a empresa, abre na edição da conta
// como uma conta incluída à mão: o ajuste da parte A do LALUR "00 - Não Ajusta", o
// saldo inicial e a taxa em zero, a contabilização automática desmarcada ("N"), e não
// campos vazios (a lista do ajuste em branco).
TEST_F(PercursoContabilTest, ContaDoPlanoEntregueTemOsValoresDeUmaContaNova)
{
    partir();
    ano = estado.ExercicioAtual.toInt();
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa());
    ASSERT_NO_FATAL_FAILURE(copiarPlanoGeral());
    QString ajuste, saldo;
    naJanela([&](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->windowTitle().toStdString();
        reativar(plano);
        ASSERT_TRUE(dados->dm2().PlanCont.locate(campos::CodCta, {QStringLiteral("211.101-5")}).valueOr(false));
        QuandoAbrir<janelas::TEditaConta>([&](janelas::TEditaConta &e) {
            ajuste = e.AjusteLalur()->currentText();
            saldo = e.SaldoInicial()->text();
            QTest::keyClick(&e, Qt::Key_Escape);
        });
        alt(plano, Qt::Key_E);
        plano->reject();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();
    EXPECT_EQ(ajuste, QStringLiteral("00 - Não Ajusta"));
    EXPECT_EQ(saldo, QStringLiteral("0,00"));
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados->pastas().exercicio);
    t.setTableName(QStringLiteral("Cont0007.DB"));
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.locate(campos::CodCta, {QStringLiteral("211.101-5")}).valueOr(false));
    EXPECT_EQ(t.field(campos::IRPJCta).asString(), QStringLiteral("00"));
    EXPECT_EQ(t.field(campos::ContabPagtoAutom).asString(), QStringLiteral("N"));
    EXPECT_FALSE(t.field(campos::SaldoInicial).isNull());
}

} // namespace
