#include "fiscal/balancos/demonstracao.h"
#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"

#include <gtest/gtest.h>

#include <tuple>

namespace fiscal::balancos::testes {
namespace {

Currency V(const char *texto) { return *Currency::parse(texto); }

LinhaDemonstracao L(const char *op, const char *cod, const char *tipo, std::optional<Currency> valor = {},
                    const char *descricao = "")
{
    LinhaDemonstracao l;
    l.Operacao = QString::fromLatin1(op);
    l.Codigo = QString::fromLatin1(cod);
    l.TipoValor = QString::fromLatin1(tipo);
    l.Descricao = QString::fromUtf8(descricao);
    (l.TipoValor == QStringLiteral("T") ? l.ValorTotal : l.ValorParcial) = valor;
    return l;
}

const LinhaDemonstracao &Linha(const std::vector<LinhaDemonstracao> &ls, const char *cod)
{
    for (const auto &l : ls)
        if (l.Codigo == QLatin1String(cod))
            return l;
    static LinhaDemonstracao vazia;
    ADD_FAILURE() << cod;
    return vazia;
}

TEST(Demonstracao, SubtotalSomaAsParciaisQueSubtraemETotalAsSubtrai)
{
    // Fora de ordem de propósito: o recálculo segue o código da linha.
    std::vector<LinhaDemonstracao> ls{L("94", "0050", "T"), L("93", "0040", "T"), L("01", "0010", "T", V("1000")),
                                      L("02", "0030", "P", V("300")), L("02", "0020", "P", V("100"))};
    RecalcularDemonstracao(ls);
    EXPECT_EQ(Linha(ls, "0040").ValorTotal, V("400"));
    EXPECT_FALSE(Linha(ls, "0040").ValorParcial.has_value());
    EXPECT_EQ(Linha(ls, "0050").ValorTotal, V("600"));
}

TEST(Demonstracao, ZerarAcumuladoresSeparaOsGrupos)
{
    struct Caso {
        std::vector<LinhaDemonstracao> linhas;
        const char *linha;
        std::optional<Currency> total, parcial;
    };
    const std::vector<Caso> casos{
        {{L("01", "0010", "T", V("500")), L("ZT", "0020", ""), L("01", "0030", "T", V("70")),
          L("02", "0040", "T", V("20")), L("94", "0050", "T")},
         "0050", V("50"), std::nullopt},
        // Linha sem valor é saltada; o receptor na coluna parcial esvazia a total.
        {{L("01", "0010", "P", V("8")), L("01", "0020", "P"), L("93", "0030", "P", V("99"))}, "0030", std::nullopt,
         V("8")},
        // Subtotal recomeça após o "93"; o total continua.
        {{L("01", "0010", "P", V("10")), L("93", "0020", "T"), L("01", "0030", "P", V("5")), L("93", "0040", "T"),
          L("94", "0050", "T"), L("98", "0060", "T", V("1")), L("XX", "0070", "T", V("1"))},
         "0040", V("5"), std::nullopt},
    };
    for (auto c : casos) {
        RecalcularDemonstracao(c.linhas);
        EXPECT_EQ(Linha(c.linhas, c.linha).ValorTotal, c.total) << c.linha;
        EXPECT_EQ(Linha(c.linhas, c.linha).ValorParcial, c.parcial) << c.linha;
    }
    auto ultimo = casos.back().linhas;
    RecalcularDemonstracao(ultimo);
    EXPECT_EQ(Linha(ultimo, "0050").ValorTotal, V("15"));
}

TEST(Demonstracao, PeriodosDoExercicio)
{
    struct Caso {
        const char *item;
        int ano;
        const char *codigo;
        QDate inicio, fim;
    };
    const Caso casos[]{
        {"AN-   Anual", 2010, "", {2010, 1, 1}, {2010, 12, 31}},
        {"B1-   1º Bimestre (Jan/Fev)", 2012, "B1", {2012, 1, 1}, {2012, 2, 29}},
        {"B1-   1º Bimestre (Jan/Fev)", 2010, "B1", {2010, 1, 1}, {2010, 2, 28}},
        {"B6-   6º Bimestre (Nov/Dez)", 2010, "B6", {2010, 11, 1}, {2010, 12, 31}},
        {"T2-   2º Trimestre", 2010, "T2", {2010, 4, 1}, {2010, 6, 30}},
        {"T3-   3º Trimestre", 2010, "T3", {2010, 7, 1}, {2010, 9, 30}},
        {"04-   Abril", 2010, "04", {2010, 4, 1}, {2010, 4, 30}},
        {"", 2010, "", {2010, 1, 1}, {2010, 12, 31}},
    };
    for (const Caso &c : casos) {
        const auto p = PeriodoDaDemonstracao(QString::fromUtf8(c.item), c.ano);
        EXPECT_EQ(p.codigo, QLatin1String(c.codigo)) << c.item;
        EXPECT_EQ(p.inicio, c.inicio) << c.item;
        EXPECT_EQ(p.fim, c.fim) << c.item;
    }
}

TEST(Demonstracao, TiposEColunasDoPlano)
{
    EXPECT_EQ(TiposDemonstracao().size(), 14u);
    ASSERT_NE(TipoDemonstracaoPorCodigo(QStringLiteral("A6 - Personalizada 6")), nullptr);
    EXPECT_EQ(TipoDemonstracaoPorCodigo(QStringLiteral("A6"))->colunaPlano, QStringLiteral("CodDemoPers6"));
    EXPECT_EQ(TipoDemonstracaoPorCodigo(QStringLiteral("AA"))->colunaPlano, QStringLiteral("CodDemoPers10"));
    EXPECT_EQ(TipoDemonstracaoPorCodigo(QStringLiteral("04"))->titulo,
              QStringLiteral("Demonstração de Origens e Aplicações de Recursos"));
    EXPECT_EQ(TipoDemonstracaoPorCodigo(QStringLiteral("ZZ")), nullptr);
}

TEST(Demonstracao, ImportaTodasAsContasDoMenorGrauComSinalDaNatureza)
{
    const auto conta = [](const char *linha, const char *cod, const char *nat, int grau, const char *ini,
                          const char *atu, const char *deb, const char *cred) {
        return ContaVinculada{QString::fromLatin1(linha), QString::fromLatin1(cod), QString::fromLatin1(nat), grau,
                              V(ini), V(atu), V(deb), V(cred)};
    };
    const std::vector<ContaVinculada> contas{
        conta("0010", "300.000-1", "C", 3, "0", "5000", "100", "5100"),   // receitas
        conta("0010", "400.000-1", "D", 3, "0", "3000", "3000", "0"),     // despesas
        conta("0010", "400.100-1", "D", 5, "0", "999", "999", "0"),       // grau 5: fora
        conta("0020", "311.111-1", "D", 5, "10", "20", "30", "40"),
        conta("0020", "311.111-2", "D", 5, "1", "2", "3", "4"),
    };
    std::vector<LinhaDemonstracao> ls{L("01", "0010", "T"), L("01", "0020", "P"), L("01", "0030", "T", V("7")),
                                      L("01", "0040", "T", V("9"))};
    ls[0].VlrConta = QStringLiteral("F");
    ls[1].VlrConta = QStringLiteral("D");
    ls[2].VlrConta = QStringLiteral("F");
    ls[3].VlrConta = QStringLiteral("X");
    ls[3].Codigo = QStringLiteral("0020");
    ImportarSaldosDemonstracao(ls, contas);
    // Crédito menos débito do mesmo grau: 5000 - 3000; as de grau 5 não entram.
    EXPECT_EQ(ls[0].ValorTotal, V("2000"));
    EXPECT_FALSE(ls[0].ValorParcial.has_value());
    EXPECT_EQ(ls[1].ValorParcial, V("33"));
    // Sem contas vinculadas: guarda o valor; valor de conta desconhecido: fica vazia.
    EXPECT_EQ(ls[2].ValorTotal, V("7"));
    EXPECT_FALSE(ls[3].ValorTotal.has_value());
    // Saldo inicial das analíticas de mesma natureza somam sem troca de sinal.
    std::vector<LinhaDemonstracao> ini{L("01", "0020", "T")};
    ini[0].VlrConta = QStringLiteral("I");
    ImportarSaldosDemonstracao(ini, contas);
    EXPECT_EQ(ini[0].ValorTotal, V("11"));
}

TEST(Demonstracao, ImpressaoTemAsLinhasEmOrdemEOsTotaisDoRecalculo)
{
    std::vector<LinhaDemonstracao> ls{
        L("98", "0001", "T", {}, "RECEITA"),    L("01", "0010", "T", V("1000"), "Receita bruta"),
        L("02", "0020", "P", V("100"), "ICMS"), L("02", "0030", "P", V("300"), "PIS e COFINS"),
        L("93", "0040", "T", {}, "Deduções"),   L("99", "0045", "", {}, "não sai"),
        L("94", "0050", "T", {}, "Receita líquida")};
    RecalcularDemonstracao(ls);
    EmpresaContabil e;
    e.razaoSocial = QStringLiteral("Comércio Exemplo Ltda");
    e.cnpj = QStringLiteral("11.222.333/0001-81");
    e.nomeContador = QStringLiteral("Maria Contadora");
    PedidoDemonstracao p;
    p.titulo = TipoDemonstracaoPorCodigo(QStringLiteral("01"))->titulo;
    p.mes = 2;
    p.exercicio = 2012;
    p.folhaInicial = 7;
    p.contato = QStringLiteral("João Sócio");
    p.crc = QStringLiteral("SP-123");
    const auto doc = ImprimirDemonstracao(ls, e, p);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = TextoDoDocumento(doc);
    for (const char *esperado :
         {"Comércio Exemplo Ltda Folha nº 0007", "Demonstração do Resultado do Exercício", "Data: 29/02/2012",
          "CNPJ: 11.222.333/0001-81", "Descrição Valor Parcial Valor Total", "0010 Receita bruta 1.000,00",
          "0020 ICMS 100,00", "0040 Deduções 400,00", "0050 Receita líquida 600,00", "Maria Contadora",
          "CRC: SP-123", "João Sócio"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("não sai")));
    EXPECT_LT(texto.indexOf(QStringLiteral("RECEITA")), texto.indexOf(QStringLiteral("0010")));
}

TEST(Demonstracao, ImportaDoPlanoRecalculaEGravaNoConjunto)
{
    ExercicioContabil ex;
    ex.iniciar();
    ex.trimestreExemplo();
    // Vínculos da DRE: receitas e despesas no grau 3 e uma analítica que não entra.
    const std::vector<std::pair<const char *, const char *>> vinculos{
        {"411.000-0", "0010"}, {"311.000-0", "0010"}, {"311.101-0", "0010"}, {"411.101-0", "0020"}};
    for (const auto &[conta, linha] : vinculos) {
        ASSERT_TRUE(*ex.plano.locate(QStringLiteral("CodCta"), {QString::fromLatin1(conta)}));
        ASSERT_TRUE(ex.plano.edit().ok());
        ex.plano.field(QStringLiteral("CodDRE")).setAsString(QString::fromLatin1(linha));
        ASSERT_TRUE(ex.plano.post().ok());
    }
    platform::db::Table demo(&ex.sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(demo, ex.pasta.path(), "DEMO.DB", ex.codigo);
    const std::vector<LinhaDemonstracao> modelo{L("01", "0010", "T", {}, "Resultado"), L("01", "0020", "P", V("1")),
                                                L("94", "0030", "T", {}, "Total")};
    for (const auto &l : modelo) {
        ASSERT_TRUE(demo.append().ok());
        demo.field(QStringLiteral("CodDemo")).setAsString(QStringLiteral("01"));
        demo.field(QStringLiteral("Operacao")).setAsString(l.Operacao);
        demo.field(QStringLiteral("Codigo")).setAsString(l.Codigo);
        demo.field(QStringLiteral("Descricao")).setAsString(l.Descricao);
        demo.field(QStringLiteral("TipoValor")).setAsString(l.TipoValor);
        demo.field(QStringLiteral("VlrConta")).setAsString(QStringLiteral("F"));
        ASSERT_TRUE(demo.post().ok());
    }
    auto saldos = FechamentoBalanco(&ex.sessao).BalanceteVerificacao(ex.pedido(), QDate(2010, 1, 1), QDate(2010, 12, 31));
    ASSERT_TRUE(saldos.ok());
    auto contas = ContasVinculadas(ex.plano, QStringLiteral("CodDRE"), *saldos);
    ASSERT_TRUE(contas.ok());
    EXPECT_EQ(contas->size(), 4u);
    EXPECT_FALSE(ContasVinculadas(ex.plano, QStringLiteral("CodCta"), *saldos).ok());

    auto linhas = LerLinhasDemonstracao(demo);
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 3u);
    ImportarSaldosDemonstracao(*linhas, *contas);
    RecalcularDemonstracao(*linhas);
    ASSERT_TRUE(GravarValoresDemonstracao(demo, *linhas).ok());

    const Currency receitas = saldos->conta(QStringLiteral("411.000-0"))->SaldoAtual;
    const Currency despesas = saldos->conta(QStringLiteral("311.000-0"))->SaldoAtual;
    const Currency servicos = saldos->conta(QStringLiteral("411.101-0"))->SaldoAtual;
    ASSERT_NE(receitas, Currency());
    ASSERT_NE(despesas, Currency());
    auto relidas = LerLinhasDemonstracao(demo);
    ASSERT_TRUE(relidas.ok());
    EXPECT_EQ(Linha(*relidas, "0010").ValorTotal, receitas - despesas);
    EXPECT_EQ(Linha(*relidas, "0020").ValorParcial, servicos);
    EXPECT_EQ(Linha(*relidas, "0030").ValorTotal, receitas - despesas + servicos);
    EXPECT_FALSE(Linha(*relidas, "0030").ValorParcial.has_value());
}

/// Um arquivo de demonstrações (da empresa ou o modelo geral) e jeitos curtos de gravar linhas.
class ArquivoDemonstracao {
public:
    ArquivoDemonstracao(ExercicioContabil &ex, const QString &codigoEmpresa) : tabela(&ex.sessao)
    {
        tabelas::teste::AbrirTabelaDoCatalogo(tabela, ex.pasta.path(), "DEMO.DB", codigoEmpresa);
    }
    void linha(const char *demo, const char *periodo, const char *op, const char *cod, const char *descricao,
               const char *tipo = "T", std::optional<Currency> valor = {})
    {
        ASSERT_TRUE(tabela.append().ok());
        tabela.field(QStringLiteral("CodDemo")).setAsString(QString::fromLatin1(demo));
        tabela.field(QStringLiteral("Periodo")).setAsString(QString::fromLatin1(periodo));
        tabela.field(QStringLiteral("Operacao")).setAsString(QString::fromLatin1(op));
        tabela.field(QStringLiteral("Codigo")).setAsString(QString::fromLatin1(cod));
        tabela.field(QStringLiteral("Descricao")).setAsString(QString::fromUtf8(descricao));
        tabela.field(QStringLiteral("TipoValor")).setAsString(QString::fromLatin1(tipo));
        tabela.field(QStringLiteral("VlrConta")).setAsString(QStringLiteral("F"));
        if (valor)
            tabela.field(QStringLiteral("ValorTotal")).setAsCurrency(*valor);
        ASSERT_TRUE(tabela.post().ok());
    }
    /// O conjunto como a janela o mostra: uma demonstração e um período, por código.
    void selecionar(const char *demo, const char *periodo)
    {
        ASSERT_TRUE(tabela.setIndexName(QStringLiteral("CODIGO INDEX")).ok());
        ASSERT_TRUE(tabela.setFilter(QStringLiteral("[CodDemo]='") + QString::fromLatin1(demo) +
                                     QStringLiteral("' and [Periodo]='") + QString::fromLatin1(periodo) +
                                     QStringLiteral("'")).ok());
        ASSERT_TRUE(tabela.setFiltered(true).ok());
    }
    platform::db::Table tabela;
};

TEST(Demonstracao, CopiaDoModeloGeralLevaCadaCodigoQueFaltaUmaVezComOPeriodoAtual)
{
    ExercicioContabil ex;
    ex.iniciar();
    ArquivoDemonstracao geral(ex, {});
    geral.linha("01", "", "98", "0010", "RECEITA BRUTA", "T", V("7"));
    geral.linha("01", "T1", "01", "0010", "OUTRA 0010 DE OUTRO PERÍODO");
    geral.linha("01", "01", "02", "0020", "DEDUÇÕES", "P");
    geral.linha("01", "", "94", "0030", "TOTAL");
    geral.linha("02", "", "01", "0040", "DE OUTRA DEMONSTRAÇÃO");
    ArquivoDemonstracao empresa(ex, ex.codigo);
    empresa.linha("01", "T2", "", "", "");              // a linha em branco da grade
    empresa.linha("01", "T2", "01", "0030", "TOTAL DA EMPRESA");
    empresa.linha("01", "T1", "01", "0020", "DO PRIMEIRO TRIMESTRE");
    empresa.selecionar("01", "T2");

    auto origem = LerLinhasParaCopia(&ex.sessao, ex.pasta.path(), QStringLiteral("DEMO.DB"), QStringLiteral("01"),
                                     std::nullopt);
    ASSERT_TRUE(origem.ok()) << origem.error().text().toStdString();
    EXPECT_EQ(origem->size(), 4u);
    auto copiadas = CopiarLinhasDemonstracao(empresa.tabela, *origem, QStringLiteral("01"), QStringLiteral("T2"));
    ASSERT_TRUE(copiadas.ok()) << copiadas.error().text().toStdString();
    EXPECT_EQ(*copiadas, 2);

    auto linhas = LerLinhasDemonstracao(empresa.tabela);
    ASSERT_TRUE(linhas.ok());
    QStringList vistas;
    for (const auto &l : *linhas)
        vistas << l.Codigo + u' ' + l.Operacao + u' ' + l.Descricao;
    // 0010 vem da primeira linha do código, com todos os campos; 0030 fica a da
    // empresa; a linha em branco sai.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("0010 98 RECEITA BRUTA"), QStringLiteral("0020 02 DEDUÇÕES"),
                                   QStringLiteral("0030 01 TOTAL DA EMPRESA")}));
    EXPECT_EQ(Linha(*linhas, "0010").ValorTotal, V("7"));
    EXPECT_EQ(Linha(*linhas, "0020").TipoValor, QStringLiteral("P"));
    // As linhas do outro período da empresa ficam como estavam.
    empresa.selecionar("01", "T1");
    auto primeiro = LerLinhasDemonstracao(empresa.tabela);
    ASSERT_TRUE(primeiro.ok());
    ASSERT_EQ(primeiro->size(), 1u);
    EXPECT_EQ(primeiro->front().Descricao, QStringLiteral("DO PRIMEIRO TRIMESTRE"));
}

TEST(Demonstracao, CopiaDeOutraEmpresaSoDoMesmoPeriodo)
{
    ExercicioContabil ex;
    ex.iniciar();
    ArquivoDemonstracao outra(ex, QStringLiteral("0002"));
    outra.linha("A6", "T3", "01", "0100", "DO TERCEIRO");
    outra.linha("A6", "", "01", "0200", "ANUAL");
    outra.linha("A6", "T3", "94", "0300", "TOTAL");
    auto origem = LerLinhasParaCopia(&ex.sessao, ex.pasta.path(), QStringLiteral("Demo0002.DB"), QStringLiteral("A6"),
                                     QStringLiteral("T3"));
    ASSERT_TRUE(origem.ok());
    ASSERT_EQ(origem->size(), 2u);
    EXPECT_EQ((*origem)[0].Codigo, QStringLiteral("0100"));
    EXPECT_EQ((*origem)[1].Codigo, QStringLiteral("0300"));
    auto anual = LerLinhasParaCopia(&ex.sessao, ex.pasta.path(), QStringLiteral("Demo0002.DB"), QStringLiteral("A6"),
                                    QString());
    ASSERT_TRUE(anual.ok());
    ASSERT_EQ(anual->size(), 1u);
    EXPECT_EQ(anual->front().Codigo, QStringLiteral("0200"));
}

TEST(Demonstracao, ConfiguracaoListaCadaLinhaComAsContasVinculadas)
{
    ExercicioContabil ex;
    ex.iniciar();
    const std::vector<std::tuple<const char *, const char *, const char *>> vinculos{
        {"411.101-0", "CodDRE", "0010"}, {"311.101-0", "CodDRE", "0010"}, {"311.102-0", "CodDemoPers6", "0010"}};
    for (const auto &[conta, coluna, linha] : vinculos) {
        ASSERT_TRUE(*ex.plano.locate(QStringLiteral("CodCta"), {QString::fromLatin1(conta)}));
        ASSERT_TRUE(ex.plano.edit().ok());
        ex.plano.field(QString::fromLatin1(coluna)).setAsString(QString::fromLatin1(linha));
        ASSERT_TRUE(ex.plano.post().ok());
    }
    ArquivoDemonstracao demo(ex, ex.codigo);
    demo.linha("01", "", "01", "0010", "RESULTADO");
    demo.linha("01", "", "94", "0020", "TOTAL SEM CONTAS");
    demo.linha("01", "T1", "01", "0030", "DE OUTRO PERIODO");
    demo.linha("A6", "", "01", "0010", "PERSONALIZADA");

    const auto ler = [&](const char *codigo) {
        return LerConfiguracaoDemonstracao(&ex.sessao, ex.pasta.path(), QStringLiteral("Demo0001.DB"),
                                           QStringLiteral("Cont0001.DB"),
                                           *TipoDemonstracaoPorCodigo(QString::fromLatin1(codigo)), QString());
    };
    auto dre = ler("01");
    ASSERT_TRUE(dre.ok()) << dre.error().text().toStdString();
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const QString titulo = TituloConfiguracao(*TipoDemonstracaoPorCodigo(QStringLiteral("01")));
    EXPECT_EQ(titulo, QStringLiteral("Configuração da Demonstração do Resultado do Exercício"));
    const auto doc = ImprimirConfiguracaoDemonstracao(*dre, empresa, titulo, QDateTime(QDate(2010, 4, 2), QTime(9, 5)));
    const QStringList texto = LinhasDaPagina(doc);
    const QStringList esperado{QStringLiteral("0010 RESULTADO"), QStringLiteral("311.101-0 ALUGUEL 5 D"),
                               QStringLiteral("411.101-0 SERVICOS PRESTADOS 5 C"),
                               QStringLiteral("0020 TOTAL SEM CONTAS")};
    const int inicio = texto.indexOf(esperado.first());
    ASSERT_GE(inicio, 0) << texto.join(u'\n').toStdString();
    EXPECT_EQ(texto.mid(inicio, 4), esperado) << texto.join(u'\n').toStdString();
    EXPECT_FALSE(texto.join(u'\n').contains(QStringLiteral("DE OUTRO PERIODO")));
    EXPECT_TRUE(texto.join(u'\n').contains(QStringLiteral("02/04/2010 09:05:00")));
    EXPECT_TRUE(texto.join(u'\n').contains(QStringLiteral("Pág.: 1")));

    // A personalizada liga as contas pela sua própria coluna.
    auto a6 = ler("A6");
    ASSERT_TRUE(a6.ok());
    ASSERT_EQ(a6->size(), 1u);
    EXPECT_EQ(a6->front().CodCta, QStringLiteral("311.102-0"));
}

TEST(Demonstracao, VinculoDeContasEContasAindaNaoConfiguradas)
{
    ExercicioContabil ex;
    ex.iniciar();
    const TipoDemonstracao &dmpl = *TipoDemonstracaoPorCodigo(QStringLiteral("03"));
    const auto plano = QStringLiteral("Cont0001.DB");
    ASSERT_TRUE(VincularConta(ex.plano, dmpl, QStringLiteral("211.102-0"), QStringLiteral("0100")).ok());
    ASSERT_TRUE(VincularConta(ex.plano, dmpl, QStringLiteral("211.000-0"), QStringLiteral("0100")).ok());
    EXPECT_FALSE(VincularConta(ex.plano, dmpl, QStringLiteral("999.999-9"), QStringLiteral("0100")).ok());
    auto contas = LerContasDaLinha(&ex.sessao, ex.pasta.path(), plano, dmpl, QStringLiteral("0100"));
    ASSERT_TRUE(contas.ok()) << contas.error().text().toStdString();
    ASSERT_EQ(contas->size(), 2u);
    EXPECT_EQ((*contas)[0].CodCta, QStringLiteral("211.000-0"));
    EXPECT_EQ((*contas)[0].GrauCta, 3);
    EXPECT_EQ((*contas)[1].SaldoInicial, V("2200"));
    // Desfeito, o vínculo some da linha.
    ASSERT_TRUE(VincularConta(ex.plano, dmpl, QStringLiteral("211.000-0"), QString()).ok());
    contas = LerContasDaLinha(&ex.sessao, ex.pasta.path(), plano, dmpl, QStringLiteral("0100"));
    ASSERT_TRUE(contas.ok());
    EXPECT_EQ(contas->size(), 1u);

    // Saldo atual gravado no plano; a conta negativa e as zeradas não entram.
    ASSERT_TRUE(*ex.plano.locate(QStringLiteral("CodCta"), {QStringLiteral("111.102-0")}));
    ASSERT_TRUE(ex.plano.edit().ok());
    ex.plano.field(QStringLiteral("SaldoAtual")).setAsCurrency(V("50"));
    ASSERT_TRUE(ex.plano.post().ok());
    ex.conta({"111.103-0", "CONTA NEGATIVA", 5, "D", "111.100-0", -10});
    auto faltam = ContasNaoConfiguradas(&ex.sessao, ex.pasta.path(), plano, dmpl, 5);
    ASSERT_TRUE(faltam.ok()) << faltam.error().text().toStdString();
    EXPECT_EQ(*faltam, (QStringList{
                           QStringLiteral("Conta: 111.101-0 CAIXA (Grau 5) - Possui SALDO INICIAL - CodDMPL não configurado."),
                           QStringLiteral("Conta: 111.102-0 BANCO (Grau 5) - Possui SALDO INICIAL - CodDMPL não configurado."),
                           QStringLiteral("Conta: 111.102-0 BANCO (Grau 5) - Possui SALDO FINAL - CodDMPL não configurado."),
                           QStringLiteral("Conta: 111.201-0 MAQUINAS (Grau 5) - Possui SALDO INICIAL - CodDMPL não configurado."),
                           QStringLiteral("Conta: 111.202-0 DEPRECIACAO ACUMULADA (Grau 5) - Possui SALDO INICIAL - "
                                          "CodDMPL não configurado."),
                           QStringLiteral("Conta: 211.101-0 FORNECEDOR A (Grau 5) - Possui SALDO INICIAL - CodDMPL não "
                                          "configurado.")}))
        << faltam->join(u'\n').toStdString();
    // Outra demonstração tem a sua própria coluna: lá a conta vinculada aqui ainda falta.
    auto naDre = ContasNaoConfiguradas(&ex.sessao, ex.pasta.path(), plano, *TipoDemonstracaoPorCodigo(QStringLiteral("01")), 5);
    ASSERT_TRUE(naDre.ok());
    EXPECT_TRUE(naDre->join(u'\n').contains(QStringLiteral("211.102-0 CAPITAL SOCIAL")));
}

// A grade das contas de uma linha e a relação das não configuradas mostram os saldos
// apurados do diário, não os que ficaram gravados no plano: depois de um lançamento
// (ou de um desfazimento) as colunas do plano guardam os saldos de antes.
TEST(Demonstracao, ContasDaLinhaENaoConfiguradasComOsSaldosApurados)
{
    ExercicioContabil ex;
    ex.iniciar();
    ex.conta({"114.101-5", "CLIENTES", 5, "D", "111.100-0"});
    ex.conta({"412.101-5", "VENDAS DE MERCADORIAS", 5, "C", "411.100-0"});
    const TipoDemonstracao &dre = *TipoDemonstracaoPorCodigo(QStringLiteral("01"));
    const auto plano = QStringLiteral("Cont0001.DB");
    ASSERT_TRUE(VincularConta(ex.plano, dre, QStringLiteral("412.101-5"), QStringLiteral("0010")).ok());
    ASSERT_TRUE(VincularConta(ex.plano, dre, QStringLiteral("411.000-0"), QStringLiteral("0020")).ok());
    // O plano ainda diz 250,00 de saldo atual no cliente (uma contabilização desfeita).
    ASSERT_TRUE(*ex.plano.locate(QStringLiteral("CodCta"), {QStringLiteral("114.101-5")}));
    ASSERT_TRUE(ex.plano.edit().ok());
    ex.plano.field(QStringLiteral("SaldoAtual")).setAsCurrency(V("250"));
    ASSERT_TRUE(ex.plano.post().ok());
    ex.lote(QDate(ex.ano, 3, 5), {{"114.101-5", 'D', 100}, {"412.101-5", 'C', 100}});
    ex.lote(QDate(ex.ano, 3, 6), {{"111.101-0", 'D', 40}, {"411.101-0", 'C', 40}});
    auto pedido = ex.pedido();
    pedido.apurarSaldoCompleto = false;
    const auto saldos = FechamentoBalanco(&ex.sessao).BalanceteVerificacao(pedido, QDate(ex.ano, 1, 1),
                                                                           QDate(ex.ano, 12, 31));
    ASSERT_TRUE(saldos.ok()) << saldos.error().text().toStdString();

    struct Caso {
        const char *linha, *conta;
        const char *inicial, *atual;  ///< como a grade das contas os mostra
    };
    // A sintética soma as suas analíticas: as vendas de mercadorias e os serviços.
    for (const Caso &c : {Caso{"0010", "412.101-5", "0", "100"}, Caso{"0020", "411.000-0", "0", "140"}}) {
        auto contas = LerContasDaLinha(&ex.sessao, ex.pasta.path(), plano, dre, QString::fromLatin1(c.linha), &*saldos);
        ASSERT_TRUE(contas.ok()) << contas.error().text().toStdString();
        ASSERT_EQ(contas->size(), 1u) << c.linha;
        EXPECT_EQ(contas->front().CodCta, QString::fromLatin1(c.conta));
        EXPECT_EQ(contas->front().SaldoInicial, V(c.inicial)) << c.linha;
        EXPECT_EQ(contas->front().SaldoAtual, V(c.atual)) << c.linha;
    }

    const auto faltam = ContasNaoConfiguradas(&ex.sessao, ex.pasta.path(), plano, dre, 5, &*saldos);
    ASSERT_TRUE(faltam.ok()) << faltam.error().text().toStdString();
    const QString texto = faltam->join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Conta: 114.101-5 CLIENTES (Grau 5) - Possui SALDO FINAL - CodDRE")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Conta: 111.101-0 CAIXA (Grau 5) - Possui SALDO FINAL")))
        << texto.toStdString();
    // Vinculadas à DRE, ou sem saldo, as contas não entram.
    EXPECT_FALSE(texto.contains(QStringLiteral("412.101-5"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("311.101-0"))) << texto.toStdString();
    // As sintéticas com o que as filhas somaram: o grau 4 entra quando pedido.
    auto grau4 = ContasNaoConfiguradas(&ex.sessao, ex.pasta.path(), plano, dre, 4, &*saldos);
    ASSERT_TRUE(grau4.ok());
    EXPECT_TRUE(grau4->join(u'\n').contains(
        QStringLiteral("Conta: 411.100-0 VENDAS DE SERVICOS (Grau 4) - Possui SALDO FINAL")))
        << grau4->join(u'\n').toStdString();

    // Desfeito o lançamento, a apuração nova zera o cliente, que o plano ainda dá com 250,00.
    ASSERT_TRUE(*ex.diario.locate(QStringLiteral("CodCta"), {QStringLiteral("114.101-5")}));
    ASSERT_TRUE(ex.diario.deleteRecord().ok());
    ASSERT_TRUE(*ex.diario.locate(QStringLiteral("CodCta"), {QStringLiteral("412.101-5")}));
    ASSERT_TRUE(ex.diario.deleteRecord().ok());
    const auto depois = FechamentoBalanco(&ex.sessao).BalanceteVerificacao(pedido, QDate(ex.ano, 1, 1),
                                                                           QDate(ex.ano, 12, 31));
    ASSERT_TRUE(depois.ok());
    const auto semCliente = ContasNaoConfiguradas(&ex.sessao, ex.pasta.path(), plano, dre, 5, &*depois);
    ASSERT_TRUE(semCliente.ok());
    EXPECT_FALSE(semCliente->join(u'\n').contains(QStringLiteral("114.101-5")))
        << semCliente->join(u'\n').toStdString();
    auto contas = LerContasDaLinha(&ex.sessao, ex.pasta.path(), plano, dre, QStringLiteral("0010"), &*depois);
    ASSERT_TRUE(contas.ok());
    ASSERT_EQ(contas->size(), 1u);
    EXPECT_EQ(contas->front().SaldoAtual, Currency());
}

TEST(Demonstracao, GrauMinimoDeUmACinco)
{
    const std::vector<std::pair<const char *, std::optional<int>>> casos{
        {"5", 5}, {"1", 1}, {" 3 ", 3}, {"0", std::nullopt}, {"6", std::nullopt}, {"a", std::nullopt}, {"", std::nullopt}};
    for (const auto &[texto, grau] : casos)
        EXPECT_EQ(GrauMinimoDigitado(QString::fromLatin1(texto)), grau) << texto;
}

} // namespace
} // namespace fiscal::balancos::testes
