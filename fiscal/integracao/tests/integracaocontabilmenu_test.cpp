// A escrita fiscal na contabilidade pelo menu: as saídas de um mês entram no diário
// da empresa (uma segunda integração não duplica) e as contas de resultado são
// encerradas contra a conta de resultado.
#include "programafiscalteste.h"
#include "fiscal/integracaocontabil/janelas/apuracaoresultado.h"
#include "fiscal/integracaocontabil/janelas/integracaocontabilescrita.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "platform/ui/tests/testapplication.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace fiscal;
namespace ic = fiscal::integracaocontabil;

QVariant S(const char *texto) { return QString::fromUtf8(texto); }

class IntegracaoContabilMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partirComEmpresa("0007", "SETE COMERCIO LTDA");
        if (HasFatalFailure())
            return;
        const QString ano = estado.ExercicioAtual;
        linhas("Cont0007.DB", {campos::CodCta, campos::DescrCta, campos::GrauCta, campos::NatCta,
                               campos::EncerraParaBalanco},
               {{S("100.000-7"), S("ATIVO"), 1, S("D"), S("")},
                {S("112.001-0"), S("CLIENTES"), 5, S("D"), S("")},
                {S("213.001-0"), S("ICMS A RECOLHER"), 5, S("C"), S("")},
                {S("411.001-6"), S("VENDAS"), 5, S("C"), S("S")},
                {S("595.000-7"), S("RESULTADO DO EXERCICIO"), 5, S("C"), S("")}});
        linhas("HCCA0007.DB", {campos::CCA}, {{S("0001")}});
        linhas("DCCA0007.DB", {campos::CCA, campos::CodCta, campos::DebCred, campos::Variavel},
               {{S("0001"), S("CCC.CCC-C"), S("D"), S("01 - Valor Contábil")},
                {S("0001"), S("411.001-6"), S("C"), S("71 - (01 - 13)")},
                {S("0001"), S("213.001-0"), S("C"), S("13 - Icms")}});
        platform::db::Table &fornecedores = dados->dm1().Fornecedores();
        if (!fornecedores.isActive())
            ASSERT_TRUE(fornecedores.open().ok());
        ASSERT_TRUE(fornecedores.append().ok());
        fornecedores.field(campos::CGC).setAsString(QStringLiteral("11222333000181"));
        fornecedores.field(campos::Razao_Social).setAsString(QStringLiteral("CLIENTE BOM"));
        fornecedores.field(campos::CodCtaClie).setAsString(QStringLiteral("112.001-0"));
        ASSERT_TRUE(fornecedores.post().ok());
        linhas("Said0007.DB", {campos::Data, campos::Especie, campos::Nota, campos::Serie, campos::CODCONTA,
                               campos::CGCCPF, campos::Valor_Contabil, campos::ICMS},
               {{QDate(ano.toInt(), 3, 5), S("NF"), S("123"), S("1"), S("0001"), S("11222333000181"), 100.0, 18.0},
                {QDate(ano.toInt(), 4, 2), S("NF"), S("124"), S("1"), S("0001"), S("11222333000181"), 50.0, 9.0}});
    }

    void linhas(const char *arquivo, const std::vector<QString> &campos_, const std::vector<QVariantList> &valores)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(QString::fromLatin1(arquivo));
        ASSERT_TRUE(t.open().ok()) << arquivo;
        for (const QVariantList &v : valores) {
            ASSERT_TRUE(t.append().ok());
            for (size_t i = 0; i < campos_.size(); ++i) {
                t.field(campos_[i]).setValue(v[static_cast<qsizetype>(i)]);
            }
            ASSERT_TRUE(t.post().ok()) << arquivo << ": " << t.lastError().text().toStdString();
        }
    }

    /// Os lotes do diário da empresa: data, débitos/créditos, situação e a primeira
    /// linha de histórico.
    QStringList lotes()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(QStringLiteral("LotD0007.DB"));
        EXPECT_TRUE(t.open().ok());
        QStringList r;
        for (auto s = t.first(); s && !t.eof(); s = t.next())
            r << t.field(campos::Data).asDate().toString(u"dd/MM") + u' '
                     + QString::number(t.field(campos::TotalDebitos).asFloat()) + u'/'
                     + QString::number(t.field(campos::TotalCreditos).asFloat()) + u' '
                     + t.field(campos::Situacao_SemAcento).asString() + u' ' + t.field(campos::Hist1).asString();
        return r;
    }

    void integrarMarco()
    {
        naJanela([this](QWidget *w) {
            auto *janela = dynamic_cast<ic::janelas::TIntegracaoContabilEscrita *>(w);
            ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
            janela->DataInicial()->setText(QStringLiteral("01/03/") + estado.ExercicioAtual);
            janela->DataFinal()->setText(QStringLiteral("31/03/") + estado.ExercicioAtual);
            usuario.clearRequests();
            janela->BotaoIniciarClick();
            janela->reject();
        });
        acao(u"IntegraodaEscritaFiscal1Click")->trigger();
    }
};

// Sem período escolhido no exercício aberto, a janela propõe o mês de hoje nesse
// exercício (não janeiro do ano de hoje, que é de outro exercício).
TEST_F(IntegracaoContabilMenuTest, JanelaPropoeOMesAtualDoExercicioAberto)
{
    const int exercicio = estado.ExercicioAtual.toInt();
    ASSERT_NE(exercicio, QDate::currentDate().year()) << "o exercício aberto não é o ano de hoje";
    QString inicio, fim;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<ic::janelas::TIntegracaoContabilEscrita *>(w);
        ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
        inicio = janela->DataInicial()->text();
        fim = janela->DataFinal()->text();
        janela->reject();
    });
    acao(u"IntegraodaEscritaFiscal1Click")->trigger();
    const QDate primeiro(exercicio, QDate::currentDate().month(), 1);
    EXPECT_EQ(inicio, primeiro.toString(u"dd/MM/yyyy"));
    EXPECT_EQ(fim, primeiro.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"));
}

TEST_F(IntegracaoContabilMenuTest, SaidasDoMesNoDiarioEContasDeResultadoEncerradas)
{
    integrarMarco();
    ASSERT_FALSE(usuario.texts().isEmpty());
    EXPECT_TRUE(usuario.texts().last().startsWith(QStringLiteral("Integração realizada com sucesso.")))
        << usuario.texts().join(u'|').toStdString();
    const QStringList uma = lotes();
    EXPECT_EQ(uma, QStringList{QStringLiteral("05/03 100/100 CORRETO NF nº 123, série 1")});
    integrarMarco();
    EXPECT_EQ(lotes(), uma);

    naJanela([this](QWidget *w) {
        auto *janela = dynamic_cast<ic::janelas::TApuracaoResultadoExercicio *>(w);
        ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
        janela->EditData()->setText(QStringLiteral("31/03/") + estado.ExercicioAtual);
        janela->Lalur()->setChecked(false);
        usuario.clearRequests();
        janela->ButtonContabilizarClick();
        janela->reject();
    });
    acao(u"EncerrarContasClick")->trigger();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Contabilização realizada com sucesso.")});
    // As vendas líquidas do ICMS (82,00) vão para o resultado, com o histórico padrão do
    // encerramento ("9999") entregue com a pasta de dados.
    EXPECT_EQ(lotes().last(), QStringLiteral("31/03 82/82 CORRETO ENCERRAMENTO DAS CONTAS DE RESULTADO"));
}

// O plano da empresa copiado do plano geral de uma versão anterior, que trazia a conta
// de resultado "595.000-7" no grau 1, sem conta superior: ao abrir, o plano chega à
// conta analítica do plano entregue de agora e o encerramento com a conta padrão vai;
// a conta que o escritório mudou fica como está, e o encerramento a recusa.
class PlanoDaVersaoAnteriorTest : public IntegracaoContabilMenuTest {
protected:
    /// A conta de resultado como a versão anterior a gravava, com a descrição dada.
    void contaDeResultadoAntiga(const char *descricao)
    {
        platform::db::Table plano(&sessao);
        plano.setDatabaseName(dados->pastas().exercicio);
        plano.setTableName(QStringLiteral("Cont0007.DB"));
        ASSERT_TRUE(plano.open().ok());
        ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("595.000-7")}).valueOr(false));
        ASSERT_TRUE(plano.edit().ok());
        plano.field(campos::DescrCta).setAsString(QString::fromUtf8(descricao));
        plano.field(campos::GrauCta).setAsFloat(1);
        plano.field(campos::CodCtaGrupo).clear();
        ASSERT_TRUE(plano.post().ok());
    }
    /// O encerramento de março pelo menu, com a conta que a janela propõe.
    void encerrarMarco()
    {
        naJanela([this](QWidget *w) {
            auto *janela = dynamic_cast<ic::janelas::TApuracaoResultadoExercicio *>(w);
            ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
            EXPECT_EQ(janela->EditConta()->text(), QStringLiteral("595.000-7"));
            janela->EditData()->setText(QStringLiteral("31/03/") + estado.ExercicioAtual);
            janela->Lalur()->setChecked(false);
            usuario.clearRequests();
            janela->ButtonContabilizarClick();
            janela->reject();
        });
        acao(u"EncerrarContasClick")->trigger();
    }
    /// Grau, conta superior e descrição de `codigo` no plano da empresa.
    QString conta(const char *codigo)
    {
        platform::db::Table plano(&sessao);
        plano.setDatabaseName(dados->pastas().exercicio);
        plano.setTableName(QStringLiteral("Cont0007.DB"));
        EXPECT_TRUE(plano.open().ok());
        if (!plano.locate(campos::CodCta, {QString::fromLatin1(codigo)}).valueOr(false))
            return QStringLiteral("(sem a conta)");
        return QString::number(plano.field(campos::GrauCta).asFloat()) + u' ' + plano.field(campos::CodCtaGrupo).asString()
               + u' ' + plano.field(campos::DescrCta).asString();
    }
};

TEST_F(PlanoDaVersaoAnteriorTest, ContaComoEntregueEncerraNaContaPadrao)
{
    ASSERT_NO_FATAL_FAILURE(contaDeResultadoAntiga("RESULTADO DO EXERCÍCIO"));
    integrarMarco();
    encerrarMarco();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Contabilização realizada com sucesso.")});
    EXPECT_EQ(conta("595.000-7"), QStringLiteral("5 511.100-7 RESULTADO DO EXERCÍCIO"));
    EXPECT_EQ(conta("500.000-7"), QStringLiteral("1  APURAÇÃO DO RESULTADO"));
    EXPECT_EQ(lotes().last(), QStringLiteral("31/03 82/82 CORRETO ENCERRAMENTO DAS CONTAS DE RESULTADO"));
}

TEST_F(PlanoDaVersaoAnteriorTest, ContaMudadaPeloEscritorioFicaComoEsta)
{
    ASSERT_NO_FATAL_FAILURE(contaDeResultadoAntiga("RESULTADO DO EXERCÍCIO DA EMPRESA"));
    integrarMarco();
    encerrarMarco();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Conta 595.000-7 não existente.")});
    EXPECT_EQ(conta("595.000-7"), QStringLiteral("1  RESULTADO DO EXERCÍCIO DA EMPRESA"));
    EXPECT_EQ(conta("500.000-7"), QStringLiteral("(sem a conta)"));
}

// F2 no código do histórico do encerramento pesquisa os históricos padrões da
// contabilidade e traz o escolhido.
TEST_F(IntegracaoContabilMenuTest, EncerramentoPesquisaOsHistoricosDaContabilidade)
{
    {
        platform::db::Table historicos(&sessao);
        historicos.setDatabaseName(dados->pastas().dados);
        historicos.setTableName(QStringLiteral("HistCont.DB"));
        ASSERT_TRUE(historicos.open().ok());
        ASSERT_TRUE(historicos.append().ok());
        historicos.field(campos::CodHist).setAsString(QStringLiteral("0042"));
        historicos.field(campos::DescrHist1).setAsString(QStringLiteral("ENCERRAMENTO DO EXERCICIO"));
        ASSERT_TRUE(historicos.post().ok()) << historicos.lastError().text().toStdString();
    }
    bool viuPesquisa = false;
    QString escolhido;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<ic::janelas::TApuracaoResultadoExercicio *>(w);
        ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
        whenModalShows([&viuPesquisa](QWidget *p) {
            viuPesquisa = dynamic_cast<janelas::TPesqHistCont *>(p) != nullptr;
            static_cast<QDialog *>(p)->accept();
        });
        QApplication::setActiveWindow(janela);
        janela->EditCodHist()->setFocus();
        QTest::keyClick(janela->EditCodHist(), Qt::Key_F2);
        escolhido = janela->EditCodHist()->text();
        janela->reject();
    });
    acao(u"EncerrarContasClick")->trigger();
    EXPECT_TRUE(viuPesquisa);
    EXPECT_EQ(escolhido, QStringLiteral("0042"));
}

// Antes de abrir a integração, o livro de entradas de uma versão antiga (código de
// contabilização de 2 caracteres) passa a ter 4, com o código gravado mantido.
TEST_F(IntegracaoContabilMenuTest, IntegracaoAlargaOCodigoDosLivrosAntigos)
{
    const QString pasta = dados->pastas().exercicio;
    const QString entr = QStringLiteral("Entr0007.DB");
    platform::db::TableDef antiga = tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura("ENTR.DB"));
    for (platform::db::FieldDef &f : antiga.fields)
        if (f.name == campos::CODCONTA.texto())
            f.size = 2;
    ASSERT_TRUE(QFile::remove(platform::db::TableFile(pasta, entr).path()));
    ASSERT_TRUE(platform::db::TableFile(pasta, entr).create(antiga).ok());
    linhas("Entr0007.DB", {campos::Data, campos::Nota, campos::CODCONTA}, {{QDate(2000, 1, 1), S("9"), S("12")}});

    naJanela([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    acao(u"IntegraodaEscritaFiscal1Click")->trigger();

    const auto depois = platform::db::TableFile(pasta, entr).definition();
    ASSERT_TRUE(depois.ok());
    ASSERT_NE(depois->field(campos::CODCONTA), nullptr);
    EXPECT_EQ(depois->field(campos::CODCONTA)->size, 4);
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(entr);
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.first().ok());
    EXPECT_EQ(t.field(campos::CODCONTA).asString(), QStringLiteral("12"));
}

// Um escritório novo, sem conta cadastrada à mão: o plano da empresa copiado do plano
// geral entregue ("&Geral"), uma venda e um salário lançados pela partida dobrada, e
// o encerramento com a conta de resultado que ele propõe ("595.000-7") leva as duas
// contas ao resultado.
class EscritorioNovoTest : public fiscal::testes::ProgramaFiscalTeste {};

TEST_F(EscritorioNovoTest, PlanoEntregueEncerraOResultadoNaContaPadrao)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0007", "SETE COMERCIO LTDA"));
    naJanela([this](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->windowTitle().toStdString();
        usuario.press(platform::ui::Button::Yes);  // "Deseja copiar o plano de contas geral ?"
        plano->Geral()->click();
        plano->reject();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();

    const QString ano = estado.ExercicioAtual;
    naJanela([&](QWidget *w) {
        auto *diario = dynamic_cast<janelas::TLancamentosDiario *>(w);
        ASSERT_NE(diario, nullptr) << w->windowTitle().toStdString();
        // Venda à vista de 1.500,00 e salário de 400,00 (conta que a folha sugere).
        struct Partida {
            const char *debito, *credito, *valor;
        };
        for (const Partida &p : {Partida{"111.101-5", "411.102-3", "1500"}, Partida{"364.001-5", "111.101-5", "400"}}) {
            whenModalShows([&, p](QWidget *r) {
                auto *rapido = dynamic_cast<janelas::TLancaDiario2 *>(r);
                ASSERT_NE(rapido, nullptr);
                rapido->Data()->setText(QStringLiteral("15/03/") + ano);
                rapido->Valor()->setText(QString::fromLatin1(p.valor));
                rapido->Conta(0)->setText(QString::fromLatin1(p.debito));
                rapido->Conta(1)->setText(QString::fromLatin1(p.credito));
                rapido->Historico(0)->setText(QStringLiteral("LANCAMENTO DO MES"));
                usuario.press(platform::ui::Button::Ok);
                ASSERT_TRUE(rapido->LancarClick().ok());
                rapido->reject();
            });
            diario->Incluir2()->click();
        }
        diario->reject();
    });
    acao(u"LivroDiarioClick")->trigger();

    QString conta;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<ic::janelas::TApuracaoResultadoExercicio *>(w);
        ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
        conta = janela->EditConta()->text();
        janela->EditData()->setText(QStringLiteral("31/03/") + ano);
        janela->Lalur()->setChecked(false);
        usuario.clearRequests();
        janela->ButtonContabilizarClick();
        janela->reject();
    });
    acao(u"EncerrarContasClick")->trigger();
    EXPECT_EQ(conta, QStringLiteral("595.000-7"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Contabilização realizada com sucesso.")});
    platform::db::Table diar(&sessao);
    diar.setDatabaseName(dados->pastas().exercicio);
    diar.setTableName(QStringLiteral("Diar0007.DB"));
    ASSERT_TRUE(diar.open().ok());
    QStringList resultado;
    for (auto s = diar.first(); s && !diar.eof(); s = diar.next())
        if (diar.field(campos::CodCta).asString() == u"595.000-7")
            resultado << diar.field(campos::DebCred).asString()
                             + QString::number(diar.field(campos::ValorDeb).asFloat() + diar.field(campos::ValorCred).asFloat());
    resultado.sort();
    EXPECT_EQ(resultado, (QStringList{QStringLiteral("C1500"), QStringLiteral("D400")}));
}

} // namespace
