// A janela de impressão da folha: o lote que para na empresa sem tabelas e deixa as
// seguintes, a escolha cancelada e a recusa de criar as tabelas da empresa, que não
// imprimem nada, o resumo da 1ª parcela que não grava o acúmulo das GPS e o da
// mensal que grava e recalcula, o filtro que limita a folha mas não o fechamento, e
// os botões da competência; a folha impressa (no relatório ou no modo DOS) guardada
// na tabela de trabalho da pasta de dados, uma linha por linha impressa, no lugar da
// folha anterior.
#include "folha/fechamento/janelas/fechames.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace cf = folha::campos;
using folha::janelas::ContextoFechaMes;
using folha::janelas::TFechaMes;

class EscritorioFechaMes : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados;
    platform::db::Table empresas{&sessao};
    common::testes::InteracaoGravada ui;
    QStringList impressos;   ///< "título|código da empresa"
    QStringList textos;      ///< o texto das páginas de cada documento mostrado
    int recalculos = 0;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        QDir().mkpath(dados);
        for (const char *t : {"FUNC.DB", "VERBAS.DB", "EMPRESAS.DB", "FOLHPROL.DB", "FOLHSERV.DB", "SOCIOS.DB",
                              "AUTON.DB", "RET11.DB", "SEFIPADI.DB", "HOLL.DB",
                              "RESUMO.DB", "RESUMO2.DB"})
            criar(dados, t, QString::fromLatin1(t));
        for (const char *codigo : {"0001", "0002", "0003"})
            gravar(dados, QStringLiteral("EMPRESAS.DB"),
                   {{cf::Codigo, QString::fromLatin1(codigo)},
                    {cf::Razao_Social, QString(QStringLiteral("EMPRESA ") + QString::fromLatin1(codigo))},
                    {cf::Percentual_de_Empregador, QStringLiteral("20")}});
        pastaEmpresa("0001");
        pastaEmpresa("0003");   // a 0002 não tem pasta
        funcionario("0001", "0001", "ANA", "A1");
        funcionario("0001", "0002", "BETO", "B2");
        funcionario("0003", "0001", "CAIO", "A1");
        item("0001", "0001", "0001", 1500);
        item("0001", "0002", "0001", 1000);
        item("0003", "0001", "0001", 900);
        empresas.setDatabaseName(dados);
        empresas.setTableName(QStringLiteral("EMPRESAS.DB"));
        ASSERT_TRUE(empresas.open().ok());
        ASSERT_TRUE(empresas.first().ok());
    }

    void criar(const QString &pasta, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(pasta, estrutura, nome);
    }

    void pastaEmpresa(const char *codigo)
    {
        const QString pasta = dados + QLatin1Char('/') + QString::fromLatin1(codigo);
        QDir().mkpath(pasta);
        for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR", "FECH", "PSAC"})
            criar(pasta, (std::string(p) + ".DB").c_str(), arquivo(p, codigo));
    }

    static QString arquivo(const char *prefixo, const char *codigo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QString::fromLatin1(codigo));
    }

    void gravar(const QString &pasta, const QString &nome, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    void funcionario(const char *empresa, const char *codigo, const char *nome, const char *centroCusto)
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                {cf::Nome, QString::fromLatin1(nome)},
                {cf::Situacao, QStringLiteral("01")},
                {cf::Centro_Custo, QString::fromLatin1(centroCusto)},
                {cf::Data_de_admissao, QDate(2009, 1, 5)}});
    }

    void item(const char *empresa, const char *func, const char *verba, double valor)
    {
        gravar(dados + QLatin1Char('/') + QString::fromLatin1(empresa), arquivo("PAGA", empresa),
               {{cf::Competencia_SemAcento, QStringLiteral("05/10")},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                {cf::Valor, valor}});
    }

    int linhas(const QString &pasta, const QString &nome)
    {
        return folha::testes::ContarRegistros(sessao, pasta, nome);
    }

    // As linhas da folha guardada, na ordem em que foram gravadas:
    // "funcionário|nome|código 1|valor 1|código 2|valor 2" (valor vazio: "-").
    QStringList folhaGuardada()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados);
        t.setTableName(QStringLiteral("HOLL.DB"));
        EXPECT_TRUE(t.open().ok());
        const auto valor = [&t](const common::tabelas::NomeCampo &campo) {
            const platform::db::Field &f = t.field(campo);
            return f.isNull() ? QStringLiteral("-") : QString::number(f.asCurrency().toDouble(), 'f', 2);
        };
        QStringList r;
        for (platform::Status s = t.first(); s.ok() && !t.eof(); s = t.next())
            r << QStringList{t.field(cf::Codigo_do_funcionario_SemAcento).asString(), t.field(cf::Nome).asString(),
                             t.field(cf::Coluna_1_Codigo).asString().left(20), valor(cf::Coluna_1_Valor),
                             t.field(cf::Coluna_2_Codigo).asString(), valor(cf::Coluna_2_Valor)}
                     .join(u'|');
        return r;
    }

    ContextoFechaMes contexto()
    {
        ContextoFechaMes c;
        c.ui = &ui;
        c.sessao = &sessao;
        c.pastaDados = dados;
        c.Empresas = &empresas;
        c.competencia = QStringLiteral("05/10");
        c.competencia13Parcela1 = QStringLiteral("11/10");
        c.competencia13Parcela2 = QStringLiteral("12/10");
        c.posicionarEmpresa = [this](const QString &codigo) {
            auto r = empresas.locate(cf::Codigo, {codigo});
            return r.ok() && *r;
        };
        c.recalcularGps = [this] {
            ++recalculos;
            return platform::Status();
        };
        c.visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
            impressos << titulo + QLatin1Char('|') + empresas.field(cf::Codigo).asString();
            QStringList t;
            for (const auto &p : doc.pages)
                t << platform::report::pageTextLines(p);
            textos << t.join(u'\n');
        };
        return c;
    }
};

TEST_F(EscritorioFechaMes, LoteParaNaEmpresaSemPastaEDeixaAsSeguintes)
{
    TFechaMes janela(contexto());
    {
        // A escolha cancelada não imprime nada nem fecha mês algum.
        platform::ui::ScriptedDialogs dialogos;
        janela.BttnImprimirLote()->click();
        EXPECT_TRUE(impressos.isEmpty());
        EXPECT_EQ(linhas(dados + QStringLiteral("/0001"), arquivo("FECH", "0001")), 0);
    }
    platform::ui::ScriptedDialogs dialogos;
    dialogos.choose({QStringLiteral("0001 EMPRESA 0001"), QStringLiteral("0002 EMPRESA 0002"),
                     QStringLiteral("0003 EMPRESA 0003")});
    janela.BttnImprimirLote()->click();
    ASSERT_EQ(dialogos.requests().size(), 1u);
    EXPECT_EQ(dialogos.requests()[0].caption, QStringLiteral("Selecione as empresas desejadas"));
    EXPECT_TRUE(dialogos.requests()[0].available.contains(QStringLiteral("0002 EMPRESA 0002")));
    EXPECT_EQ(impressos, QStringList{QStringLiteral("FOLHA DE PAGAMENTO MENSAL|0001")});
    EXPECT_EQ(ui.textos(), QStringList{folha::fechamento::MensagemEmpresaSemTabelas()});
    EXPECT_EQ(linhas(dados + QStringLiteral("/0003"), arquivo("FECH", "0003")), 0) << "a terceira fica sem fechar";
}

// A escolha do lote lista as empresas na ordem dos códigos, mesmo a cadastrada por
// último com o menor código.
TEST_F(EscritorioFechaMes, LoteListaAsEmpresasNaOrdemDosCodigos)
{
    gravar(dados, QStringLiteral("EMPRESAS.DB"),
           {{cf::Codigo, QStringLiteral("0000")}, {cf::Razao_Social, QStringLiteral("EMPRESA 0000")}});
    ASSERT_TRUE(empresas.refresh().ok());
    TFechaMes janela(contexto());
    platform::ui::ScriptedDialogs dialogos;
    janela.BttnImprimirLote()->click();
    ASSERT_EQ(dialogos.requests().size(), 1u);
    EXPECT_EQ(dialogos.requests()[0].available,
              (QStringList{QStringLiteral("0000 EMPRESA 0000"), QStringLiteral("0001 EMPRESA 0001"),
                           QStringLiteral("0002 EMPRESA 0002"), QStringLiteral("0003 EMPRESA 0003")}));
    EXPECT_TRUE(impressos.isEmpty());
}

// Recusar a criação das tabelas da empresa encerra a impressão e o lote: o mês não
// é fechado e as empresas seguintes ficam sem imprimir.
TEST_F(EscritorioFechaMes, RecusaDeCriarTabelasEncerraOLote)
{
    ContextoFechaMes c = contexto();
    int aberturas = 0;
    c.abrirTabelas = [&aberturas]() -> platform::Status {
        ++aberturas;
        return platform::ui::silentAbort();
    };
    TFechaMes janela(c);
    platform::ui::ScriptedDialogs dialogos;
    dialogos.choose({QStringLiteral("0001 EMPRESA 0001"), QStringLiteral("0003 EMPRESA 0003")});
    janela.BttnImprimirLote()->click();
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_TRUE(ui.textos().isEmpty()) << "a recusa não mostra mensagem";
    EXPECT_EQ(linhas(dados + QStringLiteral("/0001"), arquivo("FECH", "0001")), 0);
    EXPECT_EQ(linhas(dados + QStringLiteral("/0003"), arquivo("FECH", "0003")), 0);
}

TEST_F(EscritorioFechaMes, ResumoDaMensalGravaAcumuloEPrimeiraParcelaNao)
{
    TFechaMes janela(contexto());
    janela.RadioButton(5)->setChecked(true);
    janela.RadioButton(2)->click();
    EXPECT_EQ(janela.Edit1()->text(), QStringLiteral("11/10")) << "a competência da 1ª parcela";
    ASSERT_TRUE(janela.BttnImprimirClick().ok()) << ui.textos().join(u'|').toStdString();
    const QString psac = arquivo("PSAC", "0001");
    EXPECT_EQ(linhas(dados + QStringLiteral("/0001"), psac), 0);
    EXPECT_EQ(linhas(dados, QStringLiteral("SEFIPADI.DB")), 0);
    EXPECT_EQ(recalculos, 0);

    janela.RadioButton(1)->click();
    EXPECT_EQ(janela.Edit1()->text(), QStringLiteral("05/10"));
    ASSERT_TRUE(janela.BttnImprimirClick().ok()) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(linhas(dados + QStringLiteral("/0001"), psac), 1);
    EXPECT_EQ(linhas(dados, QStringLiteral("SEFIPADI.DB")), 1);
    EXPECT_EQ(recalculos, 2);
    EXPECT_EQ(linhas(dados, QStringLiteral("RESUMO2.DB")), 1) << "a linha das contribuições do último resumo";
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(impressos[1], QStringLiteral("RESUMO DA FOLHA DE PAGAMENTO MENSAL|0001"));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("2.500,00"))) << textos[1].toStdString();
    EXPECT_EQ(empresas.field(cf::Percentual_de_SAT).asString(), QStringLiteral("0")) << "percentual vazio gravado zero";
}

TEST_F(EscritorioFechaMes, FiltroLimitaAFolhaMasNaoOFechamento)
{
    TFechaMes janela(contexto());
    janela.EdtCntrCust()->setText(QStringLiteral("A1"));
    janela.CkBxModoDOS()->setChecked(true);
    ASSERT_TRUE(janela.BttnImprimirClick().ok()) << ui.textos().join(u'|').toStdString();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("ANA")));
    EXPECT_FALSE(textos[0].contains(QStringLiteral("BETO")));
    EXPECT_TRUE(textos[0].contains(QStringLiteral("Qtde. de funcionários listados: 1")));
    EXPECT_EQ(linhas(dados + QStringLiteral("/0001"), arquivo("FECH", "0001")), 2) << "o fechamento é de todos";
}

// Cada impressão da folha esvazia a tabela de trabalho da pasta de dados e guarda
// nela as linhas impressas; a seguinte, com menos linhas, toma o lugar de toda ela.
TEST_F(EscritorioFechaMes, FolhaImpressaFicaGuardadaAteAProxima)
{
    const QString separador(20, u'=');
    const QStringList duas = {
        QStringLiteral("0001|ANA|") + separador + QStringLiteral("|-||-"),
        QStringLiteral("0001|ANA| Nº Reg.: 0001  ANA |-||-"),
        QStringLiteral("0001|ANA|") + separador + QStringLiteral("|-||-"),
        QStringLiteral("0001|ANA|0001|1500.00||-"),
        QStringLiteral("0002|BETO|") + separador + QStringLiteral("|-||-"),
        QStringLiteral("0002|BETO| Nº Reg.: 0002  BETO|-||-"),
        QStringLiteral("0002|BETO|") + separador + QStringLiteral("|-||-"),
        QStringLiteral("0002|BETO|0001|1000.00||-"),
    };
    for (const bool modoDos : {false, true}) {
        SCOPED_TRACE(modoDos ? "modo DOS" : "relatório");
        TFechaMes janela(contexto());
        janela.CkBxModoDOS()->setChecked(modoDos);
        janela.EdtCntrCust()->clear();
        ASSERT_TRUE(janela.BttnImprimirClick().ok()) << ui.textos().join(u'|').toStdString();
        EXPECT_EQ(folhaGuardada().join(u'\n').toStdString(), duas.join(u'\n').toStdString());

        // Só o centro de custo A1: a folha de antes sai inteira.
        janela.EdtCntrCust()->setText(QStringLiteral("A1"));
        ASSERT_TRUE(janela.BttnImprimirClick().ok()) << ui.textos().join(u'|').toStdString();
        EXPECT_EQ(folhaGuardada().join(u'\n').toStdString(), duas.mid(0, 4).join(u'\n').toStdString());
    }
    EXPECT_EQ(impressos.size(), 4);
}

TEST_F(EscritorioFechaMes, BotoesDaCompetencia)
{
    QString mudou;
    ContextoFechaMes c = contexto();
    c.competenciaMudou = [&mudou](const QString &comp) { mudou = comp; };
    TFechaMes janela(c);
    struct Caso {
        const char *inicio;
        bool anterior;
        const char *fim;
    };
    for (const Caso &k : {Caso{"01/10", true, "12/09"}, Caso{"12/09", false, "01/10"}, Caso{"1/10", true, "1/10"},
                          Caso{"1/10", false, "1/10"}}) {
        janela.Edit1()->setText(QString::fromLatin1(k.inicio));
        if (k.anterior)
            janela.BttnCompAnteriorClick();
        else
            janela.BttnCompProximaClick();
        EXPECT_EQ(janela.Edit1()->text(), QString::fromLatin1(k.fim)) << k.inicio;
    }
    janela.Edit1()->setText(QStringLiteral("03/11"));
    janela.Edit1Exit();
    EXPECT_EQ(mudou, QStringLiteral("03/11"));
    // Competência inválida: a mensagem e nada impresso.
    janela.Edit1()->setText(QStringLiteral("13/10"));
    EXPECT_FALSE(janela.BttnImprimirClick().ok());
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_EQ(ui.textos().size(), 1);
}

} // namespace
