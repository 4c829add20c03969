// O cadastro de bens com as regras do módulo de dados: a passagem sobre todos os
// bens, a contabilização de um mês no diário e a cópia de outro exercício.
#include "fiscal/imobilizado/bensativo.h"
#include "fiscal/imobilizado/contabilizacaobens.h"
#include "fiscal/imobilizado/copiabens.h"

#include "fiscal/contabil/tests/diarioteste.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"

namespace fiscal::imobilizado {
namespace {

Currency Reais(const char *valor) { return *Currency::parse(valor); }

/// Contas do plano de teste: o bem, a depreciação acumulada, a despesa e o resultado
/// da correção.
constexpr const char *kBem = "111.001-6", *kAcumulada = "111.002-4", *kDespesa = "311.001-6",
                     *kCorrecao = "411.001-6";

class BensAtivoTest : public contabil::testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->BensAtivo, &dm2->HistCont});
        ASSERT_TRUE(dm2->HistCont.append().ok());
        gravar(dm2->HistCont, "CodHist", QStringLiteral("0007"));
        gravar(dm2->HistCont, "DescrHist1", QStringLiteral("DEPRECIACAO DO MES"));
        ASSERT_TRUE(dm2->HistCont.post().ok());
    }

    struct Bem {
        const char *codigo;
        const char *valorLegal = "12000";
        double taxaMensal = 0.8333;
        QDate inicio = QDate(2005, 1, 1), fim = QDate(2015, 1, 1);
        const char *acumulada = "0";
        const char *despesa = kDespesa;
    };

    /// Grava o bem como a janela grava (com as regras da tabela).
    void bem(const Bem &b)
    {
        platform::db::Table &t = dm2->BensAtivo;
        ASSERT_TRUE(t.append().ok());
        gravar(t, "CodigoBem", QString::fromUtf8(b.codigo));
        gravar(t, "ValorLegalAnterior", Reais(b.valorLegal).toDouble());
        gravar(t, "DeprLegalValorAcumAnt", Reais(b.acumulada).toDouble());
        gravar(t, "DeprLegalTaxaAnual", 10.0);
        gravar(t, "DeprLegalTaxaMensal", b.taxaMensal);
        gravar(t, "DeprLegalDataInicial", b.inicio);
        gravar(t, "DeprLegalDataFinal", b.fim);
        gravar(t, "ContaBemDireito", QString::fromUtf8(kBem));
        gravar(t, "ContaRetifAtivoDepr", QString::fromUtf8(kAcumulada));
        gravar(t, "ContaDepreciacao", QString::fromUtf8(b.despesa));
        gravar(t, "ContaCorrecaoMonetaria", QString::fromUtf8(kCorrecao));
        gravar(t, "CodHistDepreciacao", QStringLiteral("0007"));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }

    /// Um bem sem a data inicial, gravado direto no arquivo (a regra da tabela o recusa).
    void bemSemDatas(const char *codigo)
    {
        platform::db::Table cru(&amb.sessao);
        cru.setDatabaseName(dm2->BensAtivo.databaseName());
        cru.setTableName(dm2->BensAtivo.tableName());
        ASSERT_TRUE(cru.open().ok());
        ASSERT_TRUE(cru.append().ok());
        gravar(cru, "CodigoBem", QString::fromUtf8(codigo));
        gravar(cru, "Ativo", true);
        gravar(cru, "ValorLegalAnterior", 5000.0);
        gravar(cru, "DeprLegalTaxaMensal", 1.0);
        ASSERT_TRUE(cru.post().ok());
        ASSERT_TRUE(dm2->BensAtivo.refresh().ok());
    }

    bool irPara(const char *codigo)
    {
        auto achou = dm2->BensAtivo.locate(QStringLiteral("CodigoBem"), {QString::fromUtf8(codigo)});
        return achou && *achou;
    }

    Currency valor(const char *campo) { return dm2->BensAtivo.field(QString::fromUtf8(campo)).asCurrency(); }

    void ufirs(int anterior, int media, int atual, bool fazer)
    {
        platform::db::Table &p = amb.preferencias;
        ASSERT_TRUE(p.edit().ok());
        gravar(p, "UfirAnterior", anterior);
        gravar(p, "UfirMedia", media);
        gravar(p, "UfirAtual", atual);
        gravar(p, "FazerCorrecaoMonetaria", fazer);
        ASSERT_TRUE(p.post().ok());
    }

    /// As linhas do diário: conta, lado, valor, operação, usuário e data.
    QStringList linhasDiario()
    {
        QStringList r;
        platform::db::Table &d = dm2->DiarioSemEventos;
        EXPECT_TRUE(d.refresh().ok());
        EXPECT_TRUE(d.first().ok());
        while (!d.eof()) {
            const bool debito = texto(d, "DebCred") == u"D";
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(texto(d, "CodCta"), texto(d, "DebCred"),
                          QString::number(d.field(QString::fromLatin1(debito ? "ValorDeb" : "ValorCred")).asFloat(), 'f', 2),
                          texto(d, "CodOperacao"), texto(d, "Usuario"),
                          d.field(QStringLiteral("Data")).asDate().toString(u"dd/MM/yyyy"), texto(d, "Hist1"));
            EXPECT_TRUE(d.next().ok());
        }
        return r;
    }

    PedidoCalculo calculo(TipoCalculo tipo, int mes, bool todos) { return {tipo, mes, false, todos, 2010}; }
};

TEST_F(BensAtivoTest, TodosOsBensPulaOBemSemDatasComOMotivoESegue)
{
    bem({"001"});
    bemSemDatas("002");
    bem({"003", "12000", 0.8333, QDate(2001, 1, 1), QDate(2009, 12, 31)});  // acabou antes de 2010
    // Além do teto: 1.000 - 1.030 de acumulado dá uma quota de -30,00 exatos.
    bem({"004", "1000", 10, QDate(2005, 1, 1), QDate(2015, 1, 1), "1030"});
    dialogos.esquecer();

    auto r = CalcularBens(dm2->BensAtivo, amb.preferencias, calculo(TipoCalculo::Depreciacao, 3, true));
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->naoCalculados, QStringList{QStringLiteral("Bem 002: Data inicial para depreciação não preenchida.")});
    EXPECT_EQ(r->calculados, 3);
    EXPECT_TRUE(dialogos.mensagens().isEmpty()) << dialogos.mensagens().join(u'|').toStdString();
    EXPECT_FALSE(dm2->BensAtivo.isEditing());
    ASSERT_TRUE(irPara("001"));
    EXPECT_EQ(valor("VlrDeprLegal03"), Reais("100"));
    EXPECT_EQ(valor("VlrDeprLegalAtual"), Reais("100"));
    ASSERT_TRUE(irPara("003"));
    EXPECT_EQ(valor("VlrDeprLegal03"), Currency());
    ASSERT_TRUE(irPara("004"));
    EXPECT_EQ(valor("VlrDeprLegal03"), Reais("-30"));
    // As UFIR vazias passaram a 1 nas preferências.
    EXPECT_EQ(amb.preferencias.field(QStringLiteral("UfirAnterior")).asInteger(), 1);
}

TEST_F(BensAtivoTest, UmBemFicaEmEdicaoComOsValoresDoMes)
{
    bem({"001", "10000"});
    ufirs(100, 101, 102, false);
    auto r = CalcularBens(dm2->BensAtivo, amb.preferencias, calculo(TipoCalculo::Correcao, 2, false));
    ASSERT_TRUE(r);
    EXPECT_TRUE(dm2->BensAtivo.isEditing());
    EXPECT_EQ(valor("CorrecaoMonetaria02"), Reais("200"));
    EXPECT_EQ(valor("VlrContabLegalAtual"), Reais("10200"));
    ASSERT_TRUE(ZerarColunasDoBem(dm2->BensAtivo, TipoCalculo::Correcao).ok());
    EXPECT_EQ(valor("CorrecaoMonetaria02"), Currency());
    EXPECT_EQ(valor("VlrContabLegalAtual"), Reais("10000"));
}

TEST_F(BensAtivoTest, CodigoRepetidoSoEmOutraLinha)
{
    bem({"001"});
    bem({"002"});
    ASSERT_TRUE(irPara("001"));
    EXPECT_FALSE(*CodigoDeOutroBem(dm2->BensAtivo, QStringLiteral("001")));  // o próprio código, sem mudar
    EXPECT_TRUE(*CodigoDeOutroBem(dm2->BensAtivo, QStringLiteral("002")));
    EXPECT_FALSE(*CodigoDeOutroBem(dm2->BensAtivo, QStringLiteral("003")));
    ASSERT_TRUE(dm2->BensAtivo.append().ok());  // uma linha nova ainda sem gravar
    EXPECT_TRUE(*CodigoDeOutroBem(dm2->BensAtivo, QStringLiteral("001")));
    ASSERT_TRUE(dm2->BensAtivo.cancel().ok());
}

TEST_F(BensAtivoTest, MesDigitado)
{
    EXPECT_EQ(MesDigitado(QStringLiteral("01")), 1);
    EXPECT_EQ(MesDigitado(QStringLiteral("12")), 12);
    for (const char *invalido : {"1", "00", "13", "ab", "", "012", " 1"})
        EXPECT_FALSE(MesDigitado(QString::fromLatin1(invalido))) << invalido;
}

TEST_F(BensAtivoTest, DepreciacaoAtualizadaLancaTresLinhasNumLote)
{
    bem({"001", "10000", 1.0});
    ufirs(100, 105, 110, true);
    ASSERT_TRUE(CalcularBens(dm2->BensAtivo, amb.preferencias, calculo(TipoCalculo::Depreciacao, 3, false)));
    ASSERT_TRUE(dm2->BensAtivo.post().ok());
    EXPECT_EQ(valor("VlrDeprLegal03"), Reais("105"));
    EXPECT_EQ(valor("VlrDeprLegalDifCorr03"), Reais("5"));

    auto r = ContabilizarBens(*dm2, {TipoCalculo::Depreciacao, 3, 2010, false});
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_FALSE(r->falha);
    EXPECT_EQ(r->lotes, 1);
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 31/03 110/110 CORRETO 3")});
    const QString data = QStringLiteral(" 03 Sistema 31/03/2010 DEPRECIACAO DO MES");
    EXPECT_EQ(linhasDiario(), (QStringList{QString::fromUtf8(kDespesa) + QStringLiteral(" D 105.00") + data,
                                           QString::fromUtf8(kCorrecao) + QStringLiteral(" D 5.00") + data,
                                           QString::fromUtf8(kAcumulada) + QStringLiteral(" C 110.00") + data}));
}

TEST_F(BensAtivoTest, CorrecaoLancaOBemContraOResultado)
{
    bem({"001", "10000"});
    ufirs(100, 101, 102, false);
    ASSERT_TRUE(CalcularBens(dm2->BensAtivo, amb.preferencias, calculo(TipoCalculo::Correcao, 5, false)));
    ASSERT_TRUE(dm2->BensAtivo.post().ok());
    auto r = ContabilizarBens(*dm2, {TipoCalculo::Correcao, 5, 2010, false});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lotes, 1);
    EXPECT_EQ(linhasDiario(), (QStringList{QString::fromUtf8(kBem) + QStringLiteral(" D 200.00 04 Sistema 31/05/2010 "),
                                           QString::fromUtf8(kCorrecao) + QStringLiteral(" C 200.00 04 Sistema 31/05/2010 ")}));
}

TEST_F(BensAtivoTest, SemValorOuComDiferencaNegativaNaoHaLoteVazio)
{
    bem({"001", "10000", 1.0});
    bem({"002", "10000", 0.0});  // quota zero
    ufirs(100, 105, 104, true);   // a UFIR atual abaixo da média: diferença negativa no 001
    ASSERT_TRUE(CalcularBens(dm2->BensAtivo, amb.preferencias, calculo(TipoCalculo::Depreciacao, 3, true)));
    auto r = ContabilizarBens(*dm2, {TipoCalculo::Depreciacao, 3, 2010, true});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lotes, 0);
    EXPECT_TRUE(dm2->LotD.isEmpty());
    ASSERT_EQ(r->naoContabilizados.size(), 1);
    EXPECT_TRUE(r->naoContabilizados[0].startsWith(u"Bem 001: ")) << r->naoContabilizados[0].toStdString();
}

TEST_F(BensAtivoTest, ContaForaDoPlanoParaAntesDeLancarQualquerBem)
{
    bem({"001", "12000"});
    bem({"002", "12000", 0.8333, QDate(2005, 1, 1), QDate(2015, 1, 1), "0", "999.999-9"});
    ASSERT_TRUE(CalcularBens(dm2->BensAtivo, amb.preferencias, calculo(TipoCalculo::Depreciacao, 3, true)));
    auto r = ContabilizarBens(*dm2, {TipoCalculo::Depreciacao, 3, 2010, true});
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->falha);
    EXPECT_EQ(r->falha->mensagem, QStringLiteral("Conta 999.999-9 não existente."));
    EXPECT_EQ(r->falha->campo, QStringLiteral("ContaDepreciacao"));
    EXPECT_EQ(texto(dm2->BensAtivo, "CodigoBem"), QStringLiteral("002"));
    EXPECT_TRUE(dm2->LotD.isEmpty());
    EXPECT_TRUE(linhasDiario().isEmpty());
}

TEST_F(BensAtivoTest, ContaVaziaDoBemAtual)
{
    bem({"001"});
    ASSERT_TRUE(dm2->BensAtivo.edit().ok());
    gravar(dm2->BensAtivo, "ContaBemDireito", QString());
    const auto falta = ContaNaoPreenchida(dm2->BensAtivo, TipoCalculo::Correcao);
    ASSERT_TRUE(falta);
    EXPECT_EQ(falta->mensagem, QStringLiteral("Conta que registra o bem não preenchida."));
    gravar(dm2->BensAtivo, "ContaBemDireito", QString::fromUtf8(kBem));
    gravar(dm2->BensAtivo, "ContaCorrecaoMonetaria", QString());
    EXPECT_EQ(ContaNaoPreenchida(dm2->BensAtivo, TipoCalculo::Correcao)->mensagem,
              QStringLiteral("Conta de resultado da correção monetária não preenchida."));
    EXPECT_FALSE(ContaNaoPreenchida(dm2->BensAtivo, TipoCalculo::Depreciacao));
}

TEST_F(BensAtivoTest, CopiaDeExercicioAnteriorComecaOAnoComOsTotaisDoFim)
{
    bem({"001"});
    // O cadastro de 2009 da empresa 0002: um bem já no cadastro atual, um com o ano
    // calculado e um sem datas.
    QTemporaryDir pasta2009;
    platform::db::Table origem(&amb.sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(origem, pasta2009.path(), "BENS.DB", QStringLiteral("0002"));
    const auto linha = [&](const char *codigo, bool datas) {
        ASSERT_TRUE(origem.append().ok());
        gravar(origem, "CodigoBem", QString::fromUtf8(codigo));
        gravar(origem, "Ativo", true);
        gravar(origem, "DescricaoBem", QStringLiteral("IMPRESSORA"));
        gravar(origem, "ValorLegalAnterior", 1000.0);
        gravar(origem, "DeprLegalValorAcumAnt", 100.0);
        gravar(origem, "VlrDeprLegal01", 10.0);
        gravar(origem, "VlrDeprLegalDifCorr01", 1.0);
        gravar(origem, "VlrDeprLegal12", 10.0);
        gravar(origem, "CorrecaoMonetaria06", 50.0);
        gravar(origem, "VlrDeprEcon03", 7.0);
        if (datas) {
            gravar(origem, "DeprLegalDataInicial", QDate(2005, 1, 1));
            gravar(origem, "DeprLegalDataFinal", QDate(2015, 1, 1));
        }
        ASSERT_TRUE(origem.post().ok());
    };
    linha("001", true);
    linha("002", true);
    linha("003", false);

    auto r = CopiarBens(origem, dm2->BensAtivo, true);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->copiados, 1);
    EXPECT_EQ(r->naoCopiados, QStringList{QStringLiteral("Bem 003: Data inicial para depreciação não preenchida.")});
    EXPECT_EQ(dm2->BensAtivo.recordCount(), 2);
    ASSERT_TRUE(irPara("002"));
    EXPECT_EQ(texto(dm2->BensAtivo, "DescricaoBem"), QStringLiteral("IMPRESSORA"));
    EXPECT_EQ(valor("ValorLegalAnterior"), Reais("1050"));
    EXPECT_EQ(valor("DeprLegalValorAcumAnt"), Reais("121"));
    EXPECT_EQ(valor("VlrContabLegalAtual"), Reais("1050"));
    EXPECT_EQ(valor("VlrDeprLegalAtual"), Reais("121"));
    for (const char *mes : {"VlrDeprLegal01", "VlrDeprLegalDifCorr01", "VlrDeprLegal12", "CorrecaoMonetaria06",
                            "VlrDeprEcon03"})
        EXPECT_EQ(valor(mes), Currency()) << mes;

    auto deNovo = CopiarBens(origem, dm2->BensAtivo, true);
    ASSERT_TRUE(deNovo);
    EXPECT_EQ(deNovo->copiados, 0);
    EXPECT_EQ(dm2->BensAtivo.recordCount(), 2);
}

TEST_F(BensAtivoTest, CopiaDoMesmoExercicioLevaOsMesesComoEstao)
{
    QTemporaryDir outra;
    platform::db::Table origem(&amb.sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(origem, outra.path(), "BENS.DB", QStringLiteral("0002"));
    ASSERT_TRUE(origem.append().ok());
    gravar(origem, "CodigoBem", QStringLiteral("010"));
    gravar(origem, "ValorLegalAnterior", 1000.0);
    gravar(origem, "VlrDeprLegal02", 10.0);
    gravar(origem, "DeprLegalDataInicial", QDate(2005, 1, 1));
    gravar(origem, "DeprLegalDataFinal", QDate(2015, 1, 1));
    ASSERT_TRUE(origem.post().ok());
    auto r = CopiarBens(origem, dm2->BensAtivo, false);
    ASSERT_TRUE(r);
    ASSERT_TRUE(irPara("010"));
    EXPECT_EQ(valor("ValorLegalAnterior"), Reais("1000"));
    EXPECT_EQ(valor("VlrDeprLegal02"), Reais("10"));
}

} // namespace
} // namespace fiscal::imobilizado
