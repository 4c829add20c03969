// Os resumos da folha: as regras de impressão da DIRF, os totais de cada
// funcionário iguais às somas das linhas impressas, e o resumo por verba lido de
// uma pequena empresa (o intervalo, a verba como parâmetro, as outras empresas de
// fora, a referência que não é número).
#include "folha/relatorios/resumosverbas.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::relatorios;
namespace cf = folha::campos;

namespace {

Moeda real(double v) { return Moeda::fromDouble(v); }

LinhaFechResumo linhaDirf(const char *comp, double rais, std::optional<double> bcIrrf, std::optional<double> inss,
                          double irrf = 0)
{
    LinhaFechResumo l;
    l.func.codigo = QStringLiteral("0001");
    l.func.nome = QStringLiteral("ANA");
    l.competencia = QString::fromLatin1(comp);
    l.bcRais = real(rais);
    if (bcIrrf)
        l.bcIrrf = real(*bcIrrf);
    if (inss)
        l.valorInss = real(*inss);
    l.valorIrrf = real(irrf);
    return l;
}

QString textoDoc(const platform::report::Document &doc)
{
    QStringList linhas;
    for (const auto &p : doc.pages)
        linhas << platform::report::pageTextLines(p);
    return linhas.join(u'\n');
}

TEST(RegrasDirf, DescontosERendimentosImpressos)
{
    const struct {
        const char *caso;
        LinhaFechResumo linha;
        std::optional<Moeda> rendimentos, descontos;
    } casos[] = {
        {"base do IRRF abaixo da RAIS", linhaDirf("01/10", 3000, 2700, 300), real(3000), real(300)},
        {"sem base de IRRF o desconto é o INSS", linhaDirf("02/10", 1000, 0, 80), real(1000), real(80)},
        {"base do IRRF acima da RAIS", linhaDirf("03/10", 1000, 1200, 90), real(1290), real(90)},
        {"acima da RAIS e sem INSS", linhaDirf("04/10", 1000, 1200, 0), real(0), real(0)},
        {"base do IRRF vazia", linhaDirf("05/10", 1000, std::nullopt, 80), real(1000), std::nullopt},
    };
    for (const auto &c : casos) {
        const ImpressaoDirf p = RegrasDirf(c.linha);
        EXPECT_EQ(p.rendimentos, c.rendimentos) << c.caso;
        EXPECT_EQ(p.descontos, c.descontos) << c.caso;
    }
}

TEST(RelatorioResumoDirf, TotaisSaoAsSomasDoQueAsLinhasImprimem)
{
    const std::vector<LinhaFechResumo> linhas = {linhaDirf("01/10", 3000, 2700, 300, 25.5),
                                                 linhaDirf("03/10", 1000, 1200, 90, 10)};
    const QString texto = textoDoc(RelatorioResumoDirf(linhas, QStringLiteral("0001  EMPRESA - 01/10 a 12/10"),
                                                       QDateTime(QDate(2010, 6, 1), QTime(9, 0))));
    EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO PARA DIRF (SEM 13o. SALÁRIO)")));
    // Os valores na máscara do relatório: vírgula decimal, sem o ponto do milhar.
    EXPECT_TRUE(texto.contains(QStringLiteral("3000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1290,00"))) << "a linha com a base do IRRF acima da RAIS";
    EXPECT_TRUE(texto.contains(QStringLiteral("4290,00"))) << "o total soma o impresso, não a RAIS:\n"
                                                             << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("4000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("390,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("35,50")));
}

class EmpresaResumos : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados, pasta;
    FiltroResumo filtro;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        pasta = dados + QStringLiteral("/0001");
        QDir().mkpath(pasta);
        criar(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        for (const char *p : {"PAGA", "PAGF", "PAGR", "PAGD", "PGD2", "FECH"})
            criar(pasta, (std::string(p) + ".DB").c_str(), arquivo(p));
        filtro = {dados, QStringLiteral("0001"), QStringLiteral("01/10"), QStringLiteral("12/10")};
        func("0001", "0002", "BRUNO");
        func("0001", "0001", "ANA");
        func("0002", "0003", "CARLA");
    }
    static QString arquivo(const char *prefixo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QStringLiteral("0001"));
    }
    void criar(const QString &p, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(p, estrutura, nome);
    }
    void gravar(const QString &p, const QString &nome, const std::vector<std::pair<QString, QVariant>> &valores)
    {
        folha::testes::GravarRegistro(sessao, p, nome, valores);
    }
    void func(const char *empresa, const char *codigo, const char *nome)
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{QString(cf::Codigo_da_empresa), QString::fromLatin1(empresa)},
                {QString(cf::Codigo_do_funcionario), QString::fromLatin1(codigo)},
                {QString(cf::Nome), QString::fromLatin1(nome)}});
    }
    void item(const char *tabela, const char *comp, const char *funcionario, const char *verba, const char *ref,
              double valor)
    {
        gravar(pasta, arquivo(tabela),
               {{QString(cf::Competencia_SemAcento), QString::fromLatin1(comp)},
                {QString(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(funcionario)},
                {QString(cf::Codigo_da_verba_SemAcento), QString::fromLatin1(verba)},
                {QString(cf::Descricao_da_verba), QStringLiteral("HORAS EXTRAS")},
                {QString(cf::Referencia), QString::fromLatin1(ref)},
                {QString(cf::Valor), QVariant(valor)},
                {QString(cf::Base_de_Calculo), QVariant(valor)}});
    }
};

TEST_F(EmpresaResumos, ResumoPorVerbaNasFolhasEscolhidasComTotaisDoImpresso)
{
    item("PAGA", "02/10", "0002", "0050", "10,00", 150.00);
    item("PAGA", "01/10", "0002", "0050", "5,5", 82.50);
    item("PAGF", "01/10", "0001", "0050", "2", 30.25);
    item("PAGA", "12/09", "0001", "0050", "1", 999.00);   // fora do intervalo
    item("PAGA", "01/10", "0001", "0060", "1", 777.00);   // outra verba
    item("PAGA", "01/10", "0003", "0050", "1", 555.00);   // funcionário de outra empresa
    item("PAGD", "01/10", "0001", "0050", "1", 333.00);   // folha não escolhida

    auto linhas = LinhasResumoPorVerba(sessao, filtro, {FolhaResumo::Mensal, FolhaResumo::Ferias}, QStringLiteral("0050"));
    ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
    ASSERT_EQ(linhas->size(), 3u);
    EXPECT_EQ((*linhas)[0].func.nome, QStringLiteral("ANA"));
    EXPECT_EQ((*linhas)[1].competencia, QStringLiteral("01/10"));
    EXPECT_EQ((*linhas)[2].competencia, QStringLiteral("02/10"));
    EXPECT_DOUBLE_EQ((*linhas)[1].referencia, 5.5);

    const QString texto = textoDoc(RelatorioResumoPorVerba(*linhas, QStringLiteral("periodo"),
                                                           QDateTime(QDate(2010, 6, 1), QTime(9, 0))));
    EXPECT_TRUE(texto.contains(QStringLiteral("232,50"))) << "o total de Bruno: 82,50 + 150,00\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("15,50"))) << "a soma das referências de Bruno";
    EXPECT_FALSE(texto.contains(QStringLiteral("999,00")));

    auto injetada = LinhasResumoPorVerba(sessao, filtro, {FolhaResumo::Mensal}, QStringLiteral("0050' OR '1'='1"));
    ASSERT_TRUE(injetada.ok());
    EXPECT_TRUE(injetada->empty()) << "a verba é um parâmetro, não texto da consulta";
}

TEST_F(EmpresaResumos, ReferenciaQueNaoEhNumeroEEmpresaMalformada)
{
    item("PAGA", "02/10", "0002", "0050", "1O,00", 150.00);
    auto r = LinhasResumoPorVerba(sessao, filtro, {FolhaResumo::Mensal}, QStringLiteral("0050"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, MensagemErroReferencia());
    FiltroResumo outra = filtro;
    outra.codigoEmpresa = QStringLiteral("00\"1");
    EXPECT_FALSE(LinhasResumoPorVerba(sessao, outra, {FolhaResumo::Mensal}, QStringLiteral("0050")).ok());
    FiltroResumo anos = filtro;
    anos.compFinal = QStringLiteral("01/11");
    auto f = LinhasFechamento(sessao, anos);
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().message, MensagemAnosDiferentes());
}

TEST_F(EmpresaResumos, FechamentoDoIntervaloPorFuncionario)
{
    const QString fech = arquivo("FECH");
    for (const auto &[comp, codigo, rais] :
         {std::tuple{"02/10", "0002", 1000.0}, std::tuple{"01/10", "0002", 900.0}, std::tuple{"01/10", "0001", 800.0},
          std::tuple{"12/09", "0001", 700.0}, std::tuple{"01/10", "0003", 600.0}})
        gravar(pasta, fech,
               {{QString(cf::Competencia_SemAcento), QString::fromLatin1(comp)},
                {QString(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(codigo)},
                {QString(cf::BC_RAIS), QVariant(rais)},
                {QString(cf::Qtde_Cota_IR), QVariant(QString::fromLatin1(codigo) == u"0002" ? 2.0 : 0.0)}});
    auto linhas = LinhasFechamento(sessao, filtro);
    ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
    ASSERT_EQ(linhas->size(), 3u);
    EXPECT_EQ((*linhas)[0].bcRais, real(800));
    EXPECT_EQ((*linhas)[1].bcRais, real(900));
    EXPECT_EQ((*linhas)[2].bcRais, real(1000));
    EXPECT_FALSE((*linhas)[0].bcIrrf.has_value()) << "base do IRRF vazia fica vazia";
    const auto doc = RelatorioFichaFinanceira(*linhas, QStringLiteral("EMPRESA MODELO"), QStringLiteral("123"),
                                              QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    const QString texto = textoDoc(doc);
    for (const char *titulo : {"RESUMO POR FUNCIONÁRIO - FICHA FINANCEIRA", "BRUNO", "13º SAL. 1ª PARC.",
                               "13º SAL. 2ª PARC.", "FGTS 1ª PARC.", "SAL. MATERN."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(titulo))) << titulo;
    EXPECT_FALSE(texto.contains(QStringLiteral("2,00"))) << "dependentes são uma quantidade: " << texto.toStdString();
}

} // namespace
