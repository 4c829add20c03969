// O quadro de verbas por período: as colunas são os meses do período pelo ano e pelo
// mês (no máximo doze), a mesma verba de dois tipos de folha dá duas linhas, cada
// empregado em página nova com os seus totais, mês sem valor imprime zero.
#include "folha/listas/resumoverbas.h"

#include "folha/listas/janelas/tfrmresumoverbasporperiodo.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace folha::listas;

namespace {

Moeda reais(std::int64_t r) { return Moeda::fromUnits(r); }

TEST(MesesDoPeriodo, ConfereAsCompetenciasEOLimiteDeDozeMeses)
{
    const struct {
        const char *inicial, *final;
        int meses;  ///< -1: recusado
        const char *mensagem;
    } casos[] = {
        {"01/24", "12/24", 12, ""},
        {"07/23", "06/24", 12, ""},
        {"03/24", "03/24", 1, ""},
        {"01/23", "01/24", -1, "O período deve ter no máximo 12 meses."},
        {"05/24", "03/24", -1, "A competência final é anterior à inicial."},
        {"13/24", "12/24", -1, "Competência inicial inválida.  Exemplo: 01/09"},
        {"1/24", "12/24", -1, "Competência inicial inválida.  Exemplo: 01/09"},
        {"01/24", "12-24", -1, "Competência final inválida.  Exemplo: 01/09"},
        {"01/24", "", -1, "Competência final inválida.  Exemplo: 01/09"},
    };
    for (const auto &c : casos) {
        const auto r = MesesDoPeriodo(QString::fromLatin1(c.inicial), QString::fromLatin1(c.final));
        if (c.meses < 0) {
            ASSERT_FALSE(r) << c.inicial << " " << c.final;
            EXPECT_EQ(r.error().message, QString::fromUtf8(c.mensagem)) << c.inicial << " " << c.final;
        } else {
            ASSERT_TRUE(r) << c.inicial << " " << c.final;
            EXPECT_EQ(static_cast<int>(r->size()), c.meses);
        }
    }
    const auto r = MesesDoPeriodo(QStringLiteral("07/23"), QStringLiteral("06/24"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->front(), QDate(2023, 7, 1));
    EXPECT_EQ(r->back(), QDate(2024, 6, 1));
}

TEST(MontarQuadroVerbas, ColunasPorAnoEMesETiposDeFolhaSeparados)
{
    const auto meses = MesesDoPeriodo(QStringLiteral("07/23"), QStringLiteral("06/24"));
    ASSERT_TRUE(meses);
    const std::vector<LancamentoResumo> lanc = {
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("07/23"), reais(1000)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("06/24"), reais(1100)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("07/24"), reais(9999)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("07/22"), reais(8888)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FÉRIAS"), QStringLiteral("01/24"), reais(300)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("07/23"), reais(50)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("xx/23"), reais(7)},
    };
    const auto linhas = MontarQuadroVerbas(*meses, lanc);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].descricao1, QStringLiteral("001-SALARIO"));
    EXPECT_EQ(linhas[0].descricao2, QStringLiteral("FOLHA"));
    EXPECT_EQ(linhas[0].valores[0], reais(1050));   // julho de 2023
    EXPECT_EQ(linhas[0].valores[11], reais(1100));  // junho de 2024
    EXPECT_EQ(linhas[0].total, reais(2150));         // julho de 2024 e de 2022 fora do período
    EXPECT_EQ(linhas[1].descricao2, QStringLiteral("FÉRIAS"));
    EXPECT_EQ(linhas[1].valores[6], reais(300));
    EXPECT_EQ(linhas[1].total, reais(300));
}

QStringList linhasDaPagina(const platform::report::Document &doc, int p)
{
    QStringList l;
    for (const QString &s : platform::report::pageTextLines(doc.pages[static_cast<std::size_t>(p)]))
        l << s.simplified();
    return l;
}

TEST(RelatorioQuadroVerbas, EmpregadoEmPaginaNovaComSeusTotais)
{
    const auto meses = MesesDoPeriodo(QStringLiteral("01/24"), QStringLiteral("12/24"));
    ASSERT_TRUE(meses);
    const std::vector<LancamentoResumo> lanc = {
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("01/24"), reais(1000)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("02/24"), reais(1000)},
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("050"), QStringLiteral("INSS"), QStringLiteral("FOLHA"), QStringLiteral("01/24"), reais(80)},
        {QStringLiteral("002"), QStringLiteral("JOSE"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("RESCISÃO"), QStringLiteral("03/24"), reais(700)},
    };
    const auto doc = RelatorioQuadroVerbas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                           QStringLiteral("01/24"), QStringLiteral("12/24"), *meses,
                                           MontarQuadroVerbas(*meses, lanc), QDateTime(QDate(2025, 1, 10), QTime(8, 0)));
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = linhasDaPagina(doc, 0), p2 = linhasDaPagina(doc, 1);
    const QString t1 = p1.join(u'\n'), t2 = p2.join(u'\n');
    EXPECT_TRUE(t1.contains(QStringLiteral("RESUMO DE VERBAS POR PERÍODO"))) << t1.toStdString();
    EXPECT_TRUE(p1.value(0).startsWith(QStringLiteral("Folha: 1"))) << t1.toStdString();
    EXPECT_FALSE(t1.contains(QStringLiteral("Vezav"), Qt::CaseInsensitive));
    EXPECT_TRUE(t1.contains(QStringLiteral("Período: 01/24 a 12/24")));
    EXPECT_TRUE(t1.contains(QStringLiteral("0001 - PADARIA MODELO LTDA")));
    EXPECT_TRUE(p1.contains(QStringLiteral("001 - ANA")));
    EXPECT_TRUE(p1.contains(QStringLiteral("DESCRIÇÃO JAN FEV MAR ABR MAI JUN JUL AGO SET OUT NOV DEZ TOTAL")));
    EXPECT_TRUE(p1.contains(QStringLiteral(
        "001-SALARIO (FOLHA) 1000,00 1000,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 2000,00")));
    EXPECT_TRUE(p1.contains(QStringLiteral(
        "050-INSS (FOLHA) 80,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 80,00")));
    EXPECT_TRUE(p1.contains(QStringLiteral(
        "Totais: 1080,00 1000,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 2080,00")));
    EXPECT_FALSE(t1.contains(QStringLiteral("JOSE")));
    EXPECT_TRUE(p2.contains(QStringLiteral("002 - JOSE"))) << t2.toStdString();
    EXPECT_TRUE(p2.contains(QStringLiteral(
        "Totais: 0,00 0,00 700,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 700,00")));
}

TEST(RelatorioQuadroVerbas, PeriodoEmDoisAnosMostraOAnoNaColuna)
{
    const auto meses = MesesDoPeriodo(QStringLiteral("11/23"), QStringLiteral("02/24"));
    ASSERT_TRUE(meses);
    const std::vector<LancamentoResumo> lanc = {
        {QStringLiteral("001"), QStringLiteral("ANA"), QStringLiteral("001"), QStringLiteral("SALARIO"), QStringLiteral("FOLHA"), QStringLiteral("01/24"), reais(1000)}};
    const auto doc = RelatorioQuadroVerbas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                           QStringLiteral("11/23"), QStringLiteral("02/24"), *meses,
                                           MontarQuadroVerbas(*meses, lanc), QDateTime(QDate(2025, 1, 10), QTime(8, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList p = linhasDaPagina(doc, 0);
    EXPECT_TRUE(p.contains(QStringLiteral("DESCRIÇÃO NOV/23 DEZ/23 JAN/24 FEV/24 TOTAL"))) << p.join(u'\n').toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("001-SALARIO (FOLHA) 0,00 0,00 1000,00 0,00 1000,00"))) << p.join(u'\n').toStdString();
}

namespace cf = folha::campos;

// Uma pequena empresa: os empregados no cadastro de todas as empresas e as folhas
// mensal e de férias na pasta da empresa.
class EmpresaQuadro : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados, pasta;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        pasta = dados + QStringLiteral("/0001");
        QDir().mkpath(pasta);
        folha::testes::CriarArquivoFolha(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        folha::testes::CriarArquivoFolha(dados, "CROSSTAB.DB", QStringLiteral("CROSSTAB.DB"));
        for (const char *p : {"PAGA", "PAGF", "PAGR", "PAGD", "PGD2"})
            folha::testes::CriarArquivoFolha(pasta, (std::string(p) + ".DB").c_str(), arquivo(p));
        func("0001", "0002", "BRUNO");
        func("0001", "0001", "ANA");
        func("0002", "0003", "CARLA");
    }
    static QString arquivo(const char *prefixo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QStringLiteral("0001"));
    }
    void func(const char *empresa, const char *codigo, const char *nome)
    {
        folha::testes::GravarRegistro(sessao, dados, QStringLiteral("FUNC.DB"),
                                      {{QString(cf::Codigo_da_empresa), QString::fromLatin1(empresa)},
                                       {QString(cf::Codigo_do_funcionario), QString::fromLatin1(codigo)},
                                       {QString(cf::Nome), QString::fromLatin1(nome)}});
    }
    void item(const char *tabela, const char *comp, const char *funcionario, const char *verba, double valor)
    {
        folha::testes::GravarRegistro(sessao, pasta, arquivo(tabela),
                                      {{QString(cf::Competencia_SemAcento), QString::fromLatin1(comp)},
                                       {QString(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(funcionario)},
                                       {QString(cf::Codigo_da_verba_SemAcento), QString::fromLatin1(verba)},
                                       {QString(cf::Descricao_da_verba), QStringLiteral("SALARIO")},
                                       {QString(cf::Valor), QVariant(valor)}});
    }
};

TEST_F(EmpresaQuadro, LancamentosDasFolhasEscolhidasDosEmpregadosDaEmpresa)
{
    item("PAGF", "01/24", "0002", "001", 300);
    item("PAGA", "01/24", "0002", "001", 1000);
    item("PAGA", "02/24", "0001", "001", 900);
    item("PAGA", "01/24", "0003", "001", 555);  // empregado de outra empresa
    item("PAGD", "01/24", "0001", "001", 333);  // folha não escolhida

    auto lanc = LancamentosQuadroVerbas(sessao, dados, QStringLiteral("0001"), {0, 1});
    ASSERT_TRUE(lanc.ok()) << lanc.error().text().toStdString();
    ASSERT_EQ(lanc->size(), 3u);
    const auto meses = MesesDoPeriodo(QStringLiteral("01/24"), QStringLiteral("12/24"));
    ASSERT_TRUE(meses);
    const auto linhas = MontarQuadroVerbas(*meses, *lanc);
    ASSERT_EQ(linhas.size(), 3u);
    // Cada empregado junto, a folha mensal antes das férias.
    std::vector<std::pair<QString, QString>> chaves;
    for (const auto &l : linhas)
        chaves.emplace_back(l.funcionario, l.descricao2);
    EXPECT_EQ(chaves[0].second, QStringLiteral("FOLHA"));
    EXPECT_EQ(chaves[0].first, chaves[1].first);
    EXPECT_EQ(chaves[1].second, QStringLiteral("FÉRIAS"));
    const auto doc = RelatorioQuadroVerbas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                           QStringLiteral("01/24"), QStringLiteral("12/24"), *meses, linhas,
                                           QDateTime(QDate(2025, 1, 10), QTime(8, 0)));
    ASSERT_EQ(doc.pageCount(), 2);
    QString texto;
    for (int p = 0; p < 2; ++p)
        texto += linhasDaPagina(doc, p).join(u'\n') + u'\n';
    EXPECT_TRUE(texto.contains(QStringLiteral("001-SALARIO (FÉRIAS) 300,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("555,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("333,00")));

    EXPECT_FALSE(LancamentosQuadroVerbas(sessao, dados, QStringLiteral("01'; --"), {0}).ok())
        << "código de empresa malformado não vira nome de arquivo";
}

TEST_F(EmpresaQuadro, JanelaConfereAsFolhasEOPeriodoEImprime)
{
    item("PAGA", "03/24", "0001", "001", 1234);
    QStringList erros;
    std::vector<platform::report::Document> impressos;
    folha::janelas::ContextoQuadroVerbas c;
    c.sessao = &sessao;
    c.pastaDados = dados;
    c.codigoEmpresa = QStringLiteral("0001");
    c.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    c.competenciaAtual = QStringLiteral("05/24");
    c.erro = [&](const QString &t) { erros << t; };
    c.mostrarRelatorio = [&](platform::report::Document d, QWidget *) { impressos.push_back(std::move(d)); };
    c.agora = [] { return QDateTime(QDate(2025, 1, 10), QTime(8, 0)); };
    folha::janelas::TFrmResumoVerbasPorPeriodo janela(c);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Resumo de Verbas por Período"));
    EXPECT_EQ(janela.EditCompInicial()->text(), QStringLiteral("01/24"));
    EXPECT_EQ(janela.EditCompFinal()->text(), QStringLiteral("12/24"));
    EXPECT_TRUE(janela.caixa(0)->isChecked());
    EXPECT_TRUE(janela.caixa(2)->isChecked());
    EXPECT_FALSE(janela.caixa(3)->isChecked());
    EXPECT_FALSE(janela.caixa(4)->isChecked());

    for (int i = 0; i < 5; ++i)
        janela.caixa(i)->setChecked(false);
    janela.BotaoImprimir()->click();
    EXPECT_EQ(erros, QStringList{QStringLiteral("Selecione ao menos um tipo de folha.")});
    janela.caixa(0)->setChecked(true);
    janela.EditCompInicial()->setText(QStringLiteral("01/23"));
    janela.BotaoImprimir()->click();
    ASSERT_EQ(erros.size(), 2);
    EXPECT_EQ(erros[1], QStringLiteral("O período deve ter no máximo 12 meses."));
    EXPECT_TRUE(impressos.empty());

    janela.EditCompInicial()->setText(QStringLiteral("01/24"));
    janela.BotaoImprimir()->click();
    EXPECT_EQ(erros.size(), 2);
    ASSERT_EQ(impressos.size(), 1u);
    QString texto;
    for (int p = 0; p < impressos[0].pageCount(); ++p)
        texto += linhasDaPagina(impressos[0], p).join(u'\n') + u'\n';
    EXPECT_TRUE(texto.contains(QStringLiteral("001-SALARIO (FOLHA) 0,00 0,00 1234,00"))) << texto.toStdString();
}

// As linhas da tabela de trabalho do quadro, na ordem da gravação: empregado,
// empresa, descrições, os meses com valor ("MM=valor") e o total. Um mês sem valor
// guardado (nulo) aparece como "MM=nulo".
QStringList linhasGuardadas(platform::db::Session &sessao, const QString &dados)
{
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados);
    t.setTableName(QStringLiteral("CROSSTAB.DB"));
    if (!t.open().ok())
        return {QStringLiteral("(tabela não abre)")};
    QStringList linhas;
    for (platform::Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
        QStringList l{t.field(cf::CodFunc).asString(), t.field(cf::NomeFunc).asString(),
                      t.field(cf::CodEmpr).asString(), t.field(cf::NomeEmpr).asString(),
                      t.field(cf::Descricao1).asString(), t.field(cf::Descricao2).asString()};
        for (int m = 1; m <= 12; ++m) {
            const QString nome = QStringLiteral("Valor%1").arg(m, 2, 10, QLatin1Char('0'));
            const platform::db::Field &v = t.field(nome);
            if (v.isNull())
                l << QStringLiteral("%1=nulo").arg(m, 2, 10, QLatin1Char('0'));
            else if (v.asCurrency() != Moeda())
                l << QStringLiteral("%1=").arg(m, 2, 10, QLatin1Char('0')) + v.asString();
        }
        l << QStringLiteral("total=") + t.field(cf::Total).asString();
        linhas << l.join(u'|');
    }
    return linhas;
}

// Cada impressão deixa o quadro na tabela de trabalho da pasta de dados até a
// seguinte, que troca as linhas: uma por empregado, verba e tipo de folha, o valor de
// cada mês do período na coluna do seu mês do ano, zero nos outros, e o total.
TEST_F(EmpresaQuadro, ImpressaoDeixaOQuadroNaTabelaDeTrabalhoAteAProxima)
{
    item("PAGA", "11/23", "0001", "001", 900);
    item("PAGA", "02/24", "0001", "001", 1000);
    item("PAGA", "02/24", "0001", "001", 50);
    item("PAGF", "01/24", "0001", "001", 300);
    item("PAGA", "03/24", "0002", "001", 700);
    item("PAGA", "03/24", "0003", "001", 555);  // empregado de outra empresa
    QStringList erros;
    int impressos = 0;
    folha::janelas::ContextoQuadroVerbas c;
    c.sessao = &sessao;
    c.pastaDados = dados;
    c.codigoEmpresa = QStringLiteral("0001");
    c.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    c.competenciaAtual = QStringLiteral("05/24");
    c.erro = [&](const QString &t) { erros << t; };
    c.mostrarRelatorio = [&](platform::report::Document, QWidget *) { ++impressos; };
    c.agora = [] { return QDateTime(QDate(2025, 1, 10), QTime(8, 0)); };
    folha::janelas::TFrmResumoVerbasPorPeriodo janela(c);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    // De novembro a outubro: novembro de 2023 na coluna 11, fevereiro de 2024 na 02.
    janela.EditCompInicial()->setText(QStringLiteral("11/23"));
    janela.EditCompFinal()->setText(QStringLiteral("10/24"));
    ASSERT_TRUE(windowtest::pressKey(&janela, Qt::Key_I));  // "&Imprimir"
    ASSERT_EQ(impressos, 1) << erros.join(u'|').toStdString();
    EXPECT_EQ(linhasGuardadas(sessao, dados),
              (QStringList{QStringLiteral("0002|BRUNO|0001|PADARIA MODELO LTDA|001-SALARIO|FOLHA|03=700|total=700"),
                           QStringLiteral("0001|ANA|0001|PADARIA MODELO LTDA|001-SALARIO|FOLHA|02=1050|11=900|total=1950"),
                           QStringLiteral("0001|ANA|0001|PADARIA MODELO LTDA|001-SALARIO|FÉRIAS|01=300|total=300")}))
        << linhasGuardadas(sessao, dados).join(u'\n').toStdString();

    // A impressão seguinte, sem as férias e só em 2024, troca as linhas.
    janela.caixa(1)->setChecked(false);
    janela.EditCompInicial()->setText(QStringLiteral("01/24"));
    janela.EditCompFinal()->setText(QStringLiteral("12/24"));
    ASSERT_TRUE(windowtest::pressKey(&janela, Qt::Key_I));
    ASSERT_EQ(impressos, 2) << erros.join(u'|').toStdString();
    EXPECT_EQ(linhasGuardadas(sessao, dados),
              (QStringList{QStringLiteral("0002|BRUNO|0001|PADARIA MODELO LTDA|001-SALARIO|FOLHA|03=700|total=700"),
                           QStringLiteral("0001|ANA|0001|PADARIA MODELO LTDA|001-SALARIO|FOLHA|02=1050|total=1050")}))
        << linhasGuardadas(sessao, dados).join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

} // namespace
