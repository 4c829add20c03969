// A retenção de 11 %: os valores da nota enquanto a retenção está vazia, a
// consolidação por contratante/cedente e as guias, lidas de uma pequena empresa com
// notas de dois cedentes, e a alocação de trabalhadores a dois tomadores com os valores do
// fechamento e das retenções conferidos centavo a centavo.
#include "folha/retencao/alocacao.h"
#include "folha/retencao/retencao11.h"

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

using namespace folha::retencao;
namespace cf = folha::campos;

namespace {

using ValoresRet = std::vector<std::pair<QString, QVariant>>;

Moeda rs(double v) { return Moeda::fromDouble(v); }

TomadorServico tomador(const char *codigo, const char *nome)
{
    TomadorServico t;
    t.codigo = QString::fromLatin1(codigo);
    t.razaoSocial = QString::fromLatin1(nome);
    return t;
}

TEST(CalcularNota, RetencaoSoSaiDoBrutoEnquantoVazia)
{
    const struct {
        const char *caso;
        std::optional<Moeda> bruto, retencao;
        std::optional<Moeda> retencaoEsperada, liquido;  ///< vazios: nada muda
    } casos[] = {
        {"nota nova", rs(1000), std::nullopt, rs(110), rs(890)},
        {"retenção zero vale vazia", rs(500), rs(0), rs(55), rs(445)},
        {"arredondamento a centavos", rs(123.45), std::nullopt, rs(13.58), rs(109.87)},
        {"bruto novo não refaz a retenção já preenchida", rs(500), rs(110), std::nullopt, std::nullopt},
        {"retenção digitada fica", rs(3000), rs(100), std::nullopt, std::nullopt},
        {"sem bruto", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"bruto zero", rs(0), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : casos) {
        const auto v = CalcularNota(c.bruto, c.retencao);
        ASSERT_EQ(v.has_value(), c.retencaoEsperada.has_value()) << c.caso;
        if (v) {
            EXPECT_EQ(v->retencao, *c.retencaoEsperada) << c.caso;
            EXPECT_EQ(v->liquido, *c.liquido) << c.caso;
        }
    }
}

class EmpresaRetencao11 : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados, pastaEmpresa;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        pastaEmpresa = dados + QStringLiteral("/0001");
        QDir().mkpath(pastaEmpresa);
        criar(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        criar(dados, "RET11.DB", QStringLiteral("RET11.DB"));
        for (const char *p : {"TOMA", "ALOC", "FECH"})
            criar(pastaEmpresa, (std::string(p) + ".DB").c_str(),
                  *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(p), QStringLiteral("0001")));
    }

    void criar(const QString &pasta, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(pasta, estrutura, nome);
    }

    void gravar(const QString &pasta, const QString &nome, ValoresRet valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    void nota(const char *empresa, int tipo, const char *codigo, const char *nome, QDate data, double bruto,
              double retencao, const char *codigoGps = "2631", const char *numeroNF = "123")
    {
        gravar(dados, QStringLiteral("RET11.DB"),
               {{QString(cf::CodigoEmpresa), QString::fromLatin1(empresa)},
                {QString(cf::ContratanteOuCedente), QVariant(tipo)},
                {QString(cf::Codigo_SemAcento), QString::fromLatin1(codigo)},
                {QString(cf::RazSoc), QString::fromLatin1(nome)},
                {QString(cf::CnpjCei), QString(QStringLiteral("000000000001") + QString::fromLatin1(codigo).right(2))},
                {QString(cf::CodigoPagamentoGps), QString::fromLatin1(codigoGps)},
                {QString(cf::Endereco_SemAcento), QStringLiteral("RUA DAS OFICINAS DE MONTAGEM INDUSTRIAL, 100")},
                {QString(cf::Municipio_SemAcento), QStringLiteral("CAMPINAS")},
                {QString(cf::UF), QStringLiteral("SP")},
                {QString(cf::Competencia_SemAcento), data.toString(QStringLiteral("MM/yyyy"))},
                {QString(cf::NumeroNF), QString::fromLatin1(numeroNF)},
                {QString(cf::DataEmissaoNF), QVariant(data)},
                {QString(cf::ValorBruto), QVariant(bruto)},
                {QString(cf::Retencao), QVariant(retencao)},
                {QString(cf::ValorLiquido), QVariant(bruto - retencao)}});
    }

    /// Março de 2010: dois cedentes (um com duas notas), um contratante de cada
    /// tomador, e notas que não entram (outro mês, outra empresa).
    void notasDoMes()
    {
        nota("0001", 2, "C001", "CEDENTE UM", QDate(2010, 3, 5), 1000.00, 110.00);
        nota("0001", 2, "C002", "CEDENTE DOIS", QDate(2010, 3, 10), 500.00, 55.00);
        nota("0001", 2, "C001", "CEDENTE UM", QDate(2010, 3, 31), 250.50, 27.56);
        nota("0001", 2, "C001", "CEDENTE UM", QDate(2010, 4, 1), 9000.00, 990.00);
        nota("0002", 2, "C001", "CEDENTE UM", QDate(2010, 3, 15), 7000.00, 770.00);
        nota("0001", 1, "T001", "TOMADOR UM", QDate(2010, 3, 12), 2000.00, 220.00);
        nota("0001", 1, "T001", "TOMADOR UM", QDate(2010, 3, 20), 100.00, 11.00);
        nota("0001", 1, "T002", "TOMADOR DOIS", QDate(2010, 3, 25), 3000.00, 330.00);
        nota("0001", 1, "T002", "TOMADOR DOIS", QDate(2010, 2, 25), 8000.00, 880.00);
    }
};

TEST_F(EmpresaRetencao11, ConsolidaOsCedentesDoMesComTotal)
{
    notasDoMes();
    auto notas = LerNotas(sessao, dados, QStringLiteral("0001"), TipoRetencao::Cedente, QStringLiteral("03/10"));
    ASSERT_TRUE(notas.ok()) << notas.error().text().toStdString();
    ASSERT_EQ(notas->size(), 3u) << "só as notas de cedentes da empresa no mês";
    const auto linhas = Consolidar(*notas);
    ASSERT_EQ(linhas.size(), 3u);
    const struct {
        const char *codigo;
        Moeda bruto, retencao, liquido;
    } esperado[] = {{"C001", rs(1250.50), rs(137.56), rs(1112.94)},
                    {"C002", rs(500), rs(55), rs(445)},
                    {"9999", rs(1750.50), rs(192.56), rs(1557.94)}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(linhas[i].codigo, QString::fromLatin1(esperado[i].codigo));
        EXPECT_EQ(linhas[i].bruto, esperado[i].bruto) << esperado[i].codigo;
        EXPECT_EQ(linhas[i].retencao, esperado[i].retencao) << esperado[i].codigo;
        EXPECT_EQ(linhas[i].liquido, esperado[i].liquido) << esperado[i].codigo;
    }
    EXPECT_EQ(linhas[2].razaoSocial, QStringLiteral("TOTAL GERAL"));
    EXPECT_EQ(linhas[0].endereco.size(), 26) << "o endereço da consolidação é cortado em 26";

    const auto guias = GuiasPorCedente(*notas, QStringLiteral("EMPRESA MODELO"));
    ASSERT_EQ(guias.size(), 2u) << "uma guia por cedente, sem a linha de total";
    EXPECT_EQ(guias[0].campo1a, QStringLiteral("CEDENTE UM/EMPRESA MODELO"));
    EXPECT_EQ(guias[0].campo1c, QStringLiteral("CAMPINAS-SP"));
    EXPECT_EQ(guias[0].campo6, rs(137.56));
    EXPECT_EQ(guias[0].campo11, rs(137.56));
    EXPECT_EQ(guias[0].campo4, QStringLiteral("03/2010"));
}

// Um cedente com duas notas do mês digitadas fora da ordem de emissão: o
// demonstrativo lista as notas pela emissão e a guia leva o código de pagamento e a
// competência da última emitida, não da última digitada. Os cedentes saem na ordem
// dos códigos, também quando o de código maior tem a nota mais antiga.
TEST_F(EmpresaRetencao11, GuiaTomaOsCamposDaUltimaNotaEmitida)
{
    nota("0001", 2, "C002", "CEDENTE DOIS", QDate(2026, 11, 20), 1000.00, 110.00, "2631", "10");
    nota("0001", 2, "C002", "CEDENTE DOIS", QDate(2026, 11, 10), 500.00, 55.00, "2658", "12");
    nota("0001", 2, "C001", "CEDENTE UM", QDate(2026, 11, 15), 300.00, 33.00, "2100", "7");
    auto notas = LerNotas(sessao, dados, QStringLiteral("0001"), TipoRetencao::Cedente, QStringLiteral("11/26"));
    ASSERT_TRUE(notas.ok()) << notas.error().text().toStdString();
    QStringList ordem;
    for (const NotaRetencao &n : *notas)
        ordem << n.numeroNF + u'|' + n.emissao.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("12|10/11/2026"), QStringLiteral("7|15/11/2026"),
                                  QStringLiteral("10|20/11/2026")}));
    const auto guias = GuiasPorCedente(*notas, QStringLiteral("EMPRESA MODELO"));
    ASSERT_EQ(guias.size(), 2u);
    const struct {
        const char *campo1a, *codigoGps;
        Moeda retencao;
    } esperado[] = {{"CEDENTE UM/EMPRESA MODELO", "2100", rs(33)}, {"CEDENTE DOIS/EMPRESA MODELO", "2631", rs(165)}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(guias[i].campo1a, QString::fromLatin1(esperado[i].campo1a));
        EXPECT_EQ(guias[i].campo3, QString::fromLatin1(esperado[i].codigoGps)) << esperado[i].campo1a;
        EXPECT_EQ(guias[i].campo6, esperado[i].retencao) << esperado[i].campo1a;
        EXPECT_EQ(guias[i].campo4, QStringLiteral("11/2026"));
    }
}

TEST_F(EmpresaRetencao11, CompetenciaEEmpresaMalformadasNaoChegamAConsulta)
{
    notasDoMes();
    for (const char *comp : {"03/1'", "13/10", "3/2010", "03/10' OR '1'='1"})
        EXPECT_FALSE(LerNotas(sessao, dados, QStringLiteral("0001"), TipoRetencao::Cedente, QString::fromLatin1(comp)).ok())
            << comp;
    EXPECT_FALSE(LerNotas(sessao, dados, QStringLiteral("0'01"), TipoRetencao::Cedente, QStringLiteral("03/10")).ok());
    auto quatro = LerNotas(sessao, dados, QStringLiteral("0001"), TipoRetencao::Contratante, QStringLiteral("03/2010"));
    ASSERT_TRUE(quatro.ok());
    EXPECT_EQ(quatro->size(), 3u) << "a competência com o ano de quatro algarismos filtra o mesmo mês";
}

TEST_F(EmpresaRetencao11, DemonstrativoDeMesSemNotasTemSoOTotal)
{
    EmpresaRetencao empresa{QStringLiteral("0001"), QStringLiteral("EMPRESA MODELO"), QStringLiteral("12345678000199"),
                            QStringLiteral("RUA A"), QStringLiteral("10"), QStringLiteral("CENTRO"),
                            QStringLiteral("CAMPINAS")};
    const auto doc = DemonstrativoRetencao(empresa, TipoRetencao::Cedente, QStringLiteral("05/10"), {},
                                           QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = platform::report::pageTextLines(doc.pages[0]).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO DE RETENÇÃO DE 11% - INSS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Consolidação por Estabelecimento Cedente de Mão-de-Obra")));
    EXPECT_TRUE(texto.contains(QStringLiteral("9999")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL GERAL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0,00")));
}

// Os impressos da retenção saem em folha carta retrato: o demonstrativo do mês e as
// guias de cada cedente.
TEST_F(EmpresaRetencao11, ImpressosEmFolhaCarta)
{
    notasDoMes();
    auto notas = LerNotas(sessao, dados, QStringLiteral("0001"), TipoRetencao::Cedente, QStringLiteral("03/10"));
    ASSERT_TRUE(notas.ok()) << notas.error().text().toStdString();
    const EmpresaRetencao empresa{QStringLiteral("0001"), QStringLiteral("EMPRESA MODELO"),
                                  QStringLiteral("12345678000199"), QStringLiteral("RUA A"), QStringLiteral("10"),
                                  QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS")};
    const QDateTime agora(QDate(2010, 4, 5), QTime(9, 0));
    const struct {
        const char *nome;
        platform::report::Document doc;
    } casos[] = {
        {"demonstrativo",
         DemonstrativoRetencao(empresa, TipoRetencao::Cedente, QStringLiteral("03/10"), *notas, agora)},
        {"guias dos cedentes",
         ImpressaoGuiasCedentes(GuiasPorCedente(*notas, QStringLiteral("EMPRESA MODELO")), agora)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_GT(c.doc.pageCount(), 0);
        EXPECT_NEAR(c.doc.pages[0].size.width(), platform::report::mm(215.9), 0.5);
        EXPECT_NEAR(c.doc.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    }
}

// As guias ficam na tabela das guias até a próxima vez: a segunda gravação troca as
// guias da primeira (não soma a elas), na ordem, com os quadros editados.
TEST_F(EmpresaRetencao11, GuiasFicamNaTabelaDasGuiasAteAProxima)
{
    const auto guia = [](const char *nome, double valor, const char *obs) {
        folha::guias::GuiaGps g;
        g.campo1a = QString::fromLatin1(nome);
        g.campo3 = QStringLiteral("2631");
        g.campo4 = QStringLiteral("03/2010");
        g.campo5 = QStringLiteral("00000000000123");
        g.campo6 = rs(valor);
        g.campo11Valor = rs(valor);
        g.observacao1 = QString::fromLatin1(obs);
        return g;
    };
    const std::vector<folha::guias::GuiaGps> primeira{guia("CEDENTE UM/EMPRESA", 110, ""),
                                                      guia("CEDENTE DOIS/EMPRESA", 220, "")};
    const std::vector<folha::guias::GuiaGps> segunda{guia("CEDENTE TRES/EMPRESA", 330.55, "CORRIGIDA")};
    ASSERT_TRUE(GuardarGuias(sessao, dados, primeira).ok());
    auto lidas = LerGuiasGuardadas(sessao, dados);
    ASSERT_TRUE(lidas.ok());
    EXPECT_EQ(*lidas, primeira);
    ASSERT_TRUE(GuardarGuias(sessao, dados, segunda).ok());
    lidas = LerGuiasGuardadas(sessao, dados);
    ASSERT_TRUE(lidas.ok());
    EXPECT_EQ(*lidas, segunda);
}

class AlocacaoDoisTomadores : public EmpresaRetencao11 {
protected:
    void SetUp() override
    {
        EmpresaRetencao11::SetUp();
        notasDoMes();
        funcionario("0001", "ANA", "01", "T001");
        funcionario("0002", "BRUNO", "03", "T001");
        funcionario("0003", "CARLA", "01", "T002");
        funcionario("0004", "DIEGO", "01", "T001", QDate(2010, 2, 10));
        const QString fech = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("FECH"), QStringLiteral("0001"));
        linhaFech(fech, "0001", 1200.00, 1000.00, 50.00, "03", 600.00);
        linhaFech(fech, "0002", 800.00, 800.00, 0.00, "", 0);
        linhaFech(fech, "0003", 900.00, 900.00, 25.00, "", 0);
    }
    void funcionario(const char *codigo, const char *nome, const char *situacao, const char *tomador,
                     QDate demissao = {})
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QStringLiteral("0001")},
                {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                {cf::Nome, QString::fromLatin1(nome)},
                {cf::Situacao, QString::fromLatin1(situacao)},
                {cf::CodTomador, QString::fromLatin1(tomador)},
                {cf::Data_de_admissao, QDate(2009, 1, 5)},
                {cf::Data_de_demissao, demissao.isValid() ? QVariant(demissao) : QVariant()}});
    }
    void linhaFech(const QString &arquivo, const char *codigo, double fgts, double inss, double salFam,
                   const char *mes13, double valor13)
    {
        gravar(pastaEmpresa, arquivo,
               {{cf::Competencia_SemAcento, QStringLiteral("03/10")},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(codigo)},
                {cf::BC_FGTS, fgts},
                {cf::BC_INSS, inss},
                {cf::Valor_Salario_Familia, salFam},
                {cf::Mes_pagto_13o_2a_Parc, QString::fromLatin1(mes13)},
                {cf::C13o_Salario_2a_Parcela, valor13}});
    }
    static Moeda valor(platform::db::Table &t, const QString &campo) { return t.field(campo).asCurrency(); }
};

TEST_F(AlocacaoDoisTomadores, ValoresPorTrabalhadorETomadorSemContarDuasVezes)
{
    AlocacaoTrabalhadores a(sessao, dados, QStringLiteral("0001"), QStringLiteral("03/10"));
    ASSERT_TRUE(a.abrir().ok());
    ASSERT_TRUE(a.alocarTomador(tomador("T001", "TOMADOR UM")).value());
    ASSERT_TRUE(a.alocarTomador(tomador("T002", "TOMADOR DOIS")).value());
    EXPECT_FALSE(a.alocarTomador(tomador("T002", "TOMADOR DOIS")).value())
        << "o tomador já alocado não ganha outra linha";

    auto todos = a.alocarTodos(QStringLiteral("T001"));
    ASSERT_TRUE(todos.ok()) << todos.error().text().toStdString();
    EXPECT_EQ(todos->incluidos, 2) << "Ana e Bruno; Diego saiu antes de março";
    EXPECT_TRUE(todos->semFechamento.isEmpty()) << todos->semFechamento.join(u' ').toStdString();
    EXPECT_FALSE(a.alocarTrabalhador(QStringLiteral("T001"), QStringLiteral("0001"), QStringLiteral("ANA")).value())
        << "alocar de novo não cria segunda linha";
    EXPECT_EQ(a.alocarTodos(QStringLiteral("T001")).value().incluidos, 0);
    ASSERT_TRUE(a.alocarTrabalhador(QStringLiteral("T002"), QStringLiteral("0003"), QStringLiteral("CARLA")).value());
    EXPECT_EQ(a.alocacoes().recordCount(), 3);

    platform::db::Table &aloc = a.alocacoes();
    const struct {
        const char *tomador, *func;
        Moeda remun, remun13, salFam, afastado, cmpl;
    } esperado[] = {{"T001", "0001", rs(1000), rs(600), rs(50), Moeda(), rs(200)},
                    {"T001", "0002", Moeda(), Moeda(), Moeda(), rs(800), Moeda()},
                    {"T002", "0003", rs(900), Moeda(), rs(25), Moeda(), Moeda()}};
    for (const auto &e : esperado) {
        ASSERT_TRUE(aloc.locate(QString(cf::Codigo_SemAcento) + u';' + cf::CodFunc,
                                {QString::fromLatin1(e.tomador), QString::fromLatin1(e.func)})
                        .value())
            << e.func;
        EXPECT_EQ(valor(aloc, cf::RemunSem13), e.remun) << e.func;
        EXPECT_EQ(valor(aloc, cf::Remun13), e.remun13) << e.func;
        EXPECT_EQ(valor(aloc, cf::SalFam), e.salFam) << e.func;
        EXPECT_EQ(valor(aloc, cf::BCInssEmpregAfastado), e.afastado) << e.func;
        EXPECT_EQ(valor(aloc, cf::CmplFgts), e.cmpl) << e.func;
    }

    platform::db::Table &toma = a.tomadores();
    ASSERT_TRUE(toma.locate(cf::Codigo_SemAcento, {QStringLiteral("T001")}).value());
    EXPECT_EQ(valor(toma, cf::SalFam), rs(50));
    EXPECT_EQ(valor(toma, cf::VlrRetencao), rs(231)) << "as duas notas de março do tomador um";
    ASSERT_TRUE(toma.locate(cf::Codigo_SemAcento, {QStringLiteral("T002")}).value());
    EXPECT_EQ(valor(toma, cf::SalFam), rs(25));
    EXPECT_EQ(valor(toma, cf::VlrRetencao), rs(330)) << "a nota de fevereiro fica fora";

    ASSERT_TRUE(a.excluirTomador(QStringLiteral("T001")).ok());
    EXPECT_EQ(a.alocacoes().recordCount(), 1) << "as alocações do tomador saem com ele";
}

TEST_F(AlocacaoDoisTomadores, SemLinhaDeFechamentoAAlocacaoFicaComoEstava)
{
    AlocacaoTrabalhadores a(sessao, dados, QStringLiteral("0001"), QStringLiteral("03/10"));
    ASSERT_TRUE(a.abrir().ok());
    ASSERT_TRUE(a.alocarTomador(tomador("T001", "TOMADOR UM")).value());
    ASSERT_TRUE(a.alocarTrabalhador(QStringLiteral("T001"), QStringLiteral("0004"), QStringLiteral("DIEGO")).value());
    auto r = a.buscarInformacoesTrabalhador(QStringLiteral("T001"), QStringLiteral("0004"));
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(*r);
    EXPECT_EQ(a.alocacoes().field(cf::RemunSem13).asCurrency(), Moeda());

    // "Alocar Todos" busca as informações de todas as alocações do tomador, também da
    // que já estava: Diego (sem fechamento) volta na lista dos avisos, e as duas vezes
    // deixam uma linha só de cada um.
    for (int vez = 0; vez < 2; ++vez) {
        auto todos = a.alocarTodos(QStringLiteral("T001"));
        ASSERT_TRUE(todos.ok()) << todos.error().text().toStdString();
        EXPECT_EQ(todos->incluidos, vez == 0 ? 2 : 0) << vez;
        EXPECT_EQ(todos->semFechamento, QStringList{QStringLiteral("0004")}) << vez;
    }
    EXPECT_EQ(a.alocacoes().recordCount(), 3);
}

} // namespace
