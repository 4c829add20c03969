// Regras das tabelas contábeis pelos eventos do segundo módulo de dados: plano de
// contas, códigos de contabilização automática, lotes e linhas do diário, bens do
// ativo e honorários.
#include "fiscal/regras/tests/regras_fixture.h"

#include "platform/errors/abort.h"

namespace fiscal::testes {
namespace {

using RegrasContabeis = ModuloTeste;

void NovaConta(platform::db::Table &plano, const char *codigo, double grau, const char *grupo = "")
{
    ASSERT_TRUE(plano.insert().ok());
    plano.field(QStringLiteral("CodCta")).setAsString(QString::fromLatin1(codigo));
    plano.field(QStringLiteral("DescrCta")).setAsString(QStringLiteral("CONTA ") + QString::fromLatin1(codigo));
    plano.field(QStringLiteral("GrauCta")).setAsFloat(grau);
    plano.field(QStringLiteral("CodCtaGrupo")).setAsString(QString::fromLatin1(grupo));
    ASSERT_TRUE(plano.post().ok());
}

TEST_F(RegrasContabeis, ContaNovaVaziaNaoEGravadaEOPlanoFicaNavegando)
{
    abrir({&dm2->PlanCont});
    ASSERT_TRUE(dm2->PlanCont.insert().ok());
    const platform::Status s = dm2->PlanCont.post();
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(dm2->PlanCont.state(), platform::db::DatasetState::Browse);
    EXPECT_TRUE(dm2->PlanCont.isEmpty());
}

struct CasoSaldo {
    const char *nome;
    double saldo;
    bool avisa;
};

class SaldoBaixo : public ModuloTeste, public testing::WithParamInterface<CasoSaldo> {};

TEST_P(SaldoBaixo, AvisaSaldoDeAteUmCentavoEGrava)
{
    abrir({&dm2->PlanCont});
    ASSERT_TRUE(dm2->PlanCont.insert().ok());
    gravar(dm2->PlanCont, "CodCta", QStringLiteral("110101005"));
    gravar(dm2->PlanCont, "DescrCta", QStringLiteral("CAIXA"));
    gravar(dm2->PlanCont, "GrauCta", 5.0);
    gravar(dm2->PlanCont, "SaldoInicial", GetParam().saldo);
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    const QString aviso = QStringLiteral("A conta 110101005 CAIXA\rpossui saldo atual menor/igual a R$ 0,01");
    EXPECT_EQ(dialogos.textos().contains(aviso), GetParam().avisa);
    EXPECT_FALSE(dm2->PlanCont.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, SaldoBaixo,
                         testing::Values(CasoSaldo{"um_centavo", 0.01, true}, CasoSaldo{"dois_centavos", 0.02, false},
                                         CasoSaldo{"zero", 0.0, false}, CasoSaldo{"negativo", -0.01, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

struct CasoSaldoDiario {
    const char *nome;
    const char *conta;          ///< a conta editada
    double gravadoNoPlano;      ///< SaldoAtual velho, do último recálculo
    std::vector<std::pair<const char *, double>> linhas;  ///< conta analítica e valor (+ débito, - crédito)
    bool avisa;
};

class SaldoBaixoPeloDiario : public ModuloTeste, public testing::WithParamInterface<CasoSaldoDiario> {};

// O aviso olha o saldo que o diário dá hoje, não o SaldoAtual que só o recálculo grava.
TEST_P(SaldoBaixoPeloDiario, AvisoSegueOMovimentoDoDiario)
{
    const CasoSaldoDiario &c = GetParam();
    abrir({&dm2->PlanCont});
    auto conta = [this](const char *codigo, double grau, const char *grupo, const char *natureza) {
        ASSERT_TRUE(dm2->PlanCont.insert().ok());
        gravar(dm2->PlanCont, "CodCta", QString::fromLatin1(codigo));
        gravar(dm2->PlanCont, "DescrCta", QStringLiteral("CONTA"));
        gravar(dm2->PlanCont, "GrauCta", grau);
        gravar(dm2->PlanCont, "CodCtaGrupo", QString::fromLatin1(grupo));
        gravar(dm2->PlanCont, "NatCta", QString::fromLatin1(natureza));
        ASSERT_TRUE(dm2->PlanCont.post().ok());
    };
    conta("100.000-7", 1, "", "D");
    conta("111.001-6", 5, "100.000-7", "D");
    conta("111.002-4", 5, "100.000-7", "C");
    platform::db::Table diario(&amb.sessao);
    diario.setDatabaseName(amb.pasta.path());
    diario.setTableName(QStringLiteral("DIAR0001.DB"));
    ASSERT_TRUE(diario.open().ok());
    int lote = 1;
    for (const auto &[codigo, valor] : c.linhas) {
        ASSERT_TRUE(diario.append().ok());
        diario.field(QStringLiteral("Lote")).setAsFloat(lote++);
        diario.field(QStringLiteral("CodCta")).setAsString(QString::fromLatin1(codigo));
        diario.field(QStringLiteral("DebCred")).setAsString(valor > 0 ? QStringLiteral("D") : QStringLiteral("C"));
        diario.field(valor > 0 ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).setAsFloat(std::abs(valor));
        ASSERT_TRUE(diario.post().ok());
    }
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QString::fromLatin1(c.conta)}).value());
    ASSERT_TRUE(dm2->PlanCont.edit().ok());
    gravar(dm2->PlanCont, "SaldoAtual", c.gravadoNoPlano);
    dialogos.esquecer();
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    const bool avisou = dialogos.textos().join(u'|').contains(QStringLiteral("possui saldo atual menor/igual a R$ 0,01"));
    EXPECT_EQ(avisou, c.avisa) << dialogos.textos().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaldoBaixoPeloDiario,
    testing::Values(
        CasoSaldoDiario{"lancado_depois_do_recalculo", "111.001-6", 0.01, {{"111.001-6", 0.01}, {"111.001-6", 100}}, false},
        CasoSaldoDiario{"centavo_ainda_nao_recalculado", "111.001-6", 0, {{"111.001-6", 0.01}}, true},
        CasoSaldoDiario{"credito_leva_a_um_centavo", "111.001-6", 0, {{"111.001-6", 10}, {"111.001-6", -9.99}}, true},
        CasoSaldoDiario{"sintetica_soma_as_filhas", "100.000-7", 0, {{"111.001-6", 0.03}, {"111.002-4", -0.02}}, true},
        CasoSaldoDiario{"sintetica_com_saldo_maior", "100.000-7", 0.01, {{"111.001-6", 5}}, false}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RegrasContabeis, SinteticaNovaRecebePadroesEPerdeCodigoReduzido)
{
    abrir({&dm2->PlanCont});
    ASSERT_TRUE(dm2->PlanCont.insert().ok());
    gravar(dm2->PlanCont, "CodCta", QStringLiteral("110000000"));
    gravar(dm2->PlanCont, "GrauCta", 3.0);
    gravar(dm2->PlanCont, "CorrCta", QStringLiteral("S"));
    gravar(dm2->PlanCont, "CodContaReduzido", QStringLiteral("77"));
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    EXPECT_EQ(texto(dm2->PlanCont, "CorrCta"), QStringLiteral("N"));
    EXPECT_EQ(texto(dm2->PlanCont, "IRPJCta"), QStringLiteral("00"));
    EXPECT_TRUE(texto(dm2->PlanCont, "CodContaReduzido").isEmpty());
}

TEST_F(RegrasContabeis, TrocaDoCodigoDaSinteticaLevaAsContasDoGrauSeguinte)
{
    abrir({&dm2->PlanCont});
    NovaConta(dm2->PlanCont, "100000000", 1);
    NovaConta(dm2->PlanCont, "101000000", 2, "100000000");
    NovaConta(dm2->PlanCont, "102000000", 2, "100000000");
    NovaConta(dm2->PlanCont, "101100000", 3, "100000000");  // grau 3: não muda
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("100000000")}).value());
    ASSERT_TRUE(dm2->PlanCont.edit().ok());
    dm2->Estado.CodCtaSinteticaAnterior = QStringLiteral("100000000");
    gravar(dm2->PlanCont, "CodCta", QStringLiteral("110000000"));
    dm2->Estado.CodCtaSinteticaNova = QStringLiteral("110000000");
    dm2->Estado.ContaSinteticaAlterada = true;
    dialogos.sim();
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    EXPECT_EQ(texto(dm2->PlanCont, "CodCta"), QStringLiteral("110000000"));
    EXPECT_FALSE(dm2->PlanCont.isFiltered());
    QStringList grupos;
    for (const char *conta : {"101000000", "102000000", "101100000"}) {
        ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QString::fromLatin1(conta)}).value());
        grupos << texto(dm2->PlanCont, "CodCtaGrupo");
    }
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("110000000"), QStringLiteral("110000000"), QStringLiteral("100000000")}));
    EXPECT_FALSE(dm2->Estado.ContaSinteticaAlterada);
    EXPECT_TRUE(dm2->Estado.CodCtaSinteticaAnterior.isEmpty());
}

TEST_F(RegrasContabeis, RespostaNaoMantemAsContasEOAvisoPendente)
{
    abrir({&dm2->PlanCont});
    NovaConta(dm2->PlanCont, "100000000", 1);
    NovaConta(dm2->PlanCont, "101000000", 2, "100000000");
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("100000000")}).value());
    ASSERT_TRUE(dm2->PlanCont.edit().ok());
    dm2->Estado = {QStringLiteral("01"), {}, true, QStringLiteral("100000000"), QStringLiteral("110000000")};
    dialogos.nao();
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    EXPECT_TRUE(dm2->Estado.ContaSinteticaAlterada);
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("101000000")}).value());
    EXPECT_EQ(texto(dm2->PlanCont, "CodCtaGrupo"), QStringLiteral("100000000"));
}

TEST_F(RegrasContabeis, ContaComLancamentosNoDiarioDaEmpresaNaoPodeSerApagada)
{
    abrir({&dm2->PlanCont, &dm2->LotD, &dm2->Diario});
    NovaConta(dm2->PlanCont, "110101005", 5);
    NovaConta(dm2->PlanCont, "110101013", 5);
    ASSERT_TRUE(dm2->LotD.insert().ok());
    gravar(dm2->LotD, "Data", QDate(2010, 3, 1));
    ASSERT_TRUE(dm2->LotD.post().ok());
    ASSERT_TRUE(dm2->Diario.insert().ok());
    gravar(dm2->Diario, "CodCta", QStringLiteral("110101005"));
    gravar(dm2->Diario, "DebCred", QStringLiteral("D"));
    ASSERT_TRUE(dm2->Diario.post().ok());

    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("110101005")}).value());
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->PlanCont.deleteRecord()));
    EXPECT_TRUE(dialogos.textos().contains(QStringLiteral(
        "Existem lançamentos realizados nesta conta no Livro Diário.\r        Por este motivo, você não pode apagá-la.")));
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("110101013")}).value());
    EXPECT_TRUE(dm2->PlanCont.deleteRecord().ok());
    EXPECT_EQ(dm2->PlanCont.recordCount(), 1);
}

TEST_F(RegrasContabeis, PlanoModeloApagaSemConsultarDiario)
{
    ASSERT_TRUE(platform::db::TableFile(amb.pasta.path(), QStringLiteral("CONT.DB"))
                    .create(tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura("CONT.DB")))
                    .ok());
    dm2->PlanCont.close();
    dm2->PlanCont.setTableName(QStringLiteral("CONT.DB"));
    abrir({&dm2->PlanCont});
    NovaConta(dm2->PlanCont, "110101005", 5);
    EXPECT_TRUE(dm2->PlanCont.deleteRecord().ok());
    EXPECT_TRUE(dm2->PlanCont.isEmpty());
}

TEST_F(RegrasContabeis, HistoricoRepetidoERecusadoENaoCadastroDeCentroDeCusto)
{
    abrir({&dm2->HistCont, &dm2->CentCust});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(dm2->HistCont.insert().ok());
        gravar(dm2->HistCont, "CodHist", QStringLiteral("0010"));
        const platform::Status s = dm2->HistCont.post();
        EXPECT_EQ(s.ok(), i == 0);
    }
    EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Código de histórico já existente.")));
    EXPECT_TRUE(dm2->HistCont.isEditing());
    // O centro de custo não passa pela regra dos históricos.
    ASSERT_TRUE(dm2->CentCust.insert().ok());
    gravar(dm2->CentCust, "CodCentCust", QStringLiteral("0010"));
    EXPECT_TRUE(dm2->CentCust.post().ok());
}

TEST_F(RegrasContabeis, CentroDeCustoRepetidoERecusado)
{
    abrir({&dm2->CentCust});
    for (const char *codigo : {"0010", "0020"}) {
        ASSERT_TRUE(dm2->CentCust.insert().ok());
        gravar(dm2->CentCust, "CodCentCust", QString::fromLatin1(codigo));
        ASSERT_TRUE(dm2->CentCust.post().ok()) << codigo;
    }
    // Um novo com o código de outro.
    ASSERT_TRUE(dm2->CentCust.insert().ok());
    gravar(dm2->CentCust, "CodCentCust", QStringLiteral("0010"));
    const platform::Status novo = dm2->CentCust.post();
    EXPECT_FALSE(novo.ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(novo));
    EXPECT_TRUE(dm2->CentCust.isEditing());
    ASSERT_TRUE(dm2->CentCust.cancel().ok());
    // Um existente que passa a ter o código de outro.
    ASSERT_TRUE(dm2->CentCust.locate(QStringLiteral("CodCentCust"), {QStringLiteral("0020")}).valueOr(false));
    ASSERT_TRUE(dm2->CentCust.edit().ok());
    gravar(dm2->CentCust, "CodCentCust", QStringLiteral("0010"));
    EXPECT_FALSE(dm2->CentCust.post().ok());
    ASSERT_TRUE(dm2->CentCust.cancel().ok());
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Código de centro de custo já existente."),
                                              QStringLiteral("Código de centro de custo já existente.")}));
    // Alterar outro campo de um centro de custo não o faz repetido de si mesmo.
    ASSERT_TRUE(dm2->CentCust.edit().ok());
    gravar(dm2->CentCust, "DescrCentCust", QStringLiteral("Administração"));
    EXPECT_TRUE(dm2->CentCust.post().ok());
    EXPECT_EQ(dm2->CentCust.recordCount(), 2);
}

TEST_F(RegrasContabeis, DemonstracaoRepetidaAvisaEGrava)
{
    abrir({&dm2->Demo});
    dm2->Estado.CodDemoAtual = QStringLiteral("02");
    dm2->Estado.PeriodoDemo = QStringLiteral("2010");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(dm2->Demo.insert().ok());
        EXPECT_EQ(texto(dm2->Demo, "CodDemo"), QStringLiteral("02"));
        EXPECT_EQ(texto(dm2->Demo, "Periodo"), QStringLiteral("2010"));
        gravar(dm2->Demo, "Codigo", QStringLiteral("0100"));
        EXPECT_TRUE(dm2->Demo.post().ok());
    }
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Código de demonstração já existente.")});
    EXPECT_EQ(dm2->Demo.recordCount(), 2);
}

class CabecalhoCca : public ModuloTeste {
protected:
    void novoCodigo(const char *cca)
    {
        ASSERT_TRUE(dm2->HCCA.insert().ok());
        gravar(dm2->HCCA, "CCA", QString::fromLatin1(cca));
        ASSERT_TRUE(dm2->HCCA.post().ok());
    }
    void novaLinha(const char *dc, const char *conta)
    {
        ASSERT_TRUE(dm2->DCCA.insert().ok());
        gravar(dm2->DCCA, "DebCred", QString::fromLatin1(dc));
        gravar(dm2->DCCA, "CodCta", QString::fromLatin1(conta));
        ASSERT_TRUE(dm2->DCCA.post().ok());
    }
    qint64 linhasDoArquivo(const QString &cca)
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(dm2->DCCA.databaseName());
        t.setTableName(dm2->DCCA.tableName());
        EXPECT_TRUE(t.open().ok());
        EXPECT_TRUE(t.setFilter(QStringLiteral("[CCA]='") + cca + u'\'').ok());
        EXPECT_TRUE(t.setFiltered(true).ok());
        return t.recordCount();
    }
};

TEST_F(CabecalhoCca, CodigoRepetidoERecusadoTrocaLevaAsLinhasEApagarLevaTudo)
{
    abrir({&dm2->HCCA, &dm2->DCCA});
    novoCodigo("0101");
    novaLinha("D", "110101005");
    novaLinha("C", "210101001");
    EXPECT_EQ(texto(dm2->DCCA, "CCA"), QStringLiteral("0101"));
    novoCodigo("0102");
    ASSERT_TRUE(dm2->HCCA.insert().ok());
    gravar(dm2->HCCA, "CCA", QStringLiteral("0101"));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->HCCA.post()));
    EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Código de Contabilização Automática já existente.")));
    ASSERT_TRUE(dm2->HCCA.cancel().ok());

    ASSERT_TRUE(dm2->HCCA.locate(QStringLiteral("CCA"), {QStringLiteral("0101")}).value());
    ASSERT_TRUE(dm2->HCCA.edit().ok());
    gravar(dm2->HCCA, "CCA", QStringLiteral("0201"));
    ASSERT_TRUE(dm2->HCCA.post().ok());  // o próprio registro não conta como repetido
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0101")), 0);
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0201")), 2);

    ASSERT_TRUE(dm2->HCCA.locate(QStringLiteral("CCA"), {QStringLiteral("0201")}).value());
    ASSERT_TRUE(dm2->HCCA.deleteRecord().ok());
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0201")), 0);
}

// A troca do código leva as linhas só quando é gravada: desfeita, as linhas ficam no
// código de antes; trocada duas vezes antes de gravar, vão para o último. Um cabeçalho
// sem código é recusado, novo ou gravado.
TEST_F(CabecalhoCca, TrocaDoCodigoSoNaGravacaoECodigoVazioRecusado)
{
    abrir({&dm2->HCCA, &dm2->DCCA});
    novoCodigo("0001");
    novaLinha("D", "110101005");
    novaLinha("C", "210101001");

    ASSERT_TRUE(dm2->HCCA.edit().ok());
    gravar(dm2->HCCA, "CCA", QStringLiteral("VALO"));
    ASSERT_TRUE(dm2->HCCA.cancel().ok());
    EXPECT_EQ(texto(dm2->HCCA, "CCA"), QStringLiteral("0001"));
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0001")), 2);
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("VALO")), 0);

    ASSERT_TRUE(dm2->HCCA.edit().ok());
    gravar(dm2->HCCA, "CCA", QStringLiteral("0002"));
    gravar(dm2->HCCA, "CCA", QStringLiteral("0003"));
    ASSERT_TRUE(dm2->HCCA.post().ok());
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0001")), 0);
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0002")), 0);
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0003")), 2);

    const QString mensagem = QStringLiteral("O campo \"CCA\" deve ser preenchido.");
    ASSERT_TRUE(dm2->HCCA.edit().ok());
    gravar(dm2->HCCA, "CCA", QString());
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->HCCA.post()));
    ASSERT_TRUE(dm2->HCCA.cancel().ok());
    EXPECT_EQ(linhasDoArquivo(QStringLiteral("0003")), 2);
    ASSERT_TRUE(dm2->HCCA.insert().ok());
    gravar(dm2->HCCA, "DescrCCA", QStringLiteral("SEM CODIGO"));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->HCCA.post()));
    ASSERT_TRUE(dm2->HCCA.cancel().ok());
    EXPECT_EQ(dialogos.textos(), (QStringList{mensagem, mensagem}));
    EXPECT_EQ(dm2->HCCA.recordCount(), 1);
}

struct CasoVariavel {
    const char *nome;
    const char *variavel;
    const char *debCred;
    const char *conta;
    const char *mensagem;        // vazio: gravada
    const char *variavelGravada;
};

class VariavelDaLinha : public CabecalhoCca, public testing::WithParamInterface<CasoVariavel> {};

TEST_P(VariavelDaLinha, DoisAlgarismosOuChamadaDeOutroCodigo)
{
    abrir({&dm2->HCCA, &dm2->DCCA});
    novoCodigo("0101");
    ASSERT_TRUE(dm2->DCCA.insert().ok());
    EXPECT_EQ(texto(dm2->DCCA, "Variavel"), QStringLiteral("00"));
    gravar(dm2->DCCA, "Variavel", QString::fromLatin1(GetParam().variavel));
    gravar(dm2->DCCA, "DebCred", QString::fromLatin1(GetParam().debCred));
    gravar(dm2->DCCA, "CodCta", QString::fromLatin1(GetParam().conta));
    const platform::Status s = dm2->DCCA.post();
    const QString mensagem = QString::fromUtf8(GetParam().mensagem);
    if (!mensagem.isEmpty()) {
        EXPECT_TRUE(platform::ui::isSilentAbort(s));
        EXPECT_EQ(dialogos.textos(), QStringList{mensagem});
        return;
    }
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(texto(dm2->DCCA, "Variavel"), QString::fromLatin1(GetParam().variavelGravada));
    if (QString::fromLatin1(GetParam().variavelGravada).size() == 4) {
        EXPECT_TRUE(texto(dm2->DCCA, "DebCred").isEmpty());
        EXPECT_TRUE(texto(dm2->DCCA, "CodCta").isEmpty());
        EXPECT_EQ(texto(dm2->DCCA, "Observacoes"), QStringLiteral("Chama outro CCA para efeito de integração."));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, VariavelDaLinha,
    testing::Values(CasoVariavel{"dois_algarismos", "07", "D", "110101005", "", "07"},
                    CasoVariavel{"vazia_vira_00", "", "C", "110101005", "", "00"},
                    CasoVariavel{"letra_vira_00", "A1", "D", "110101005", "", "00"},
                    CasoVariavel{"um_e_dois_ficam", "02", "D", "110101005", "", "02"},
                    CasoVariavel{"chama_0105", "0105", "D", "110101005", "", "0105"},
                    CasoVariavel{"chama_0003", "0003", "", "", "", "0003"},
                    CasoVariavel{"chama_com_letra", "01A5", "D", "110101005", "CCA inválido.", ""},
                    CasoVariavel{"sem_debito_credito", "00", "X", "110101005",
                                 "Informe se o lançamento é um D= débito ou um C= crédito.", ""},
                    CasoVariavel{"sem_conta", "00", "D", "", "Informe a conta", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

class LoteDiario : public ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->LotD, &dm2->Diario, &dm2->DiarioSemEventos});
    }
    void novoLote(QDate data)
    {
        ASSERT_TRUE(dm2->LotD.insert().ok());
        gravar(dm2->LotD, "Data", data);
        ASSERT_TRUE(dm2->LotD.post().ok());
    }
    void novaLinha(const char *dc, double valor)
    {
        ASSERT_TRUE(dm2->Diario.insert().ok());
        gravar(dm2->Diario, "CodCta", QStringLiteral("110101005"));
        gravar(dm2->Diario, "DebCred", QString::fromLatin1(dc));
        gravar(dm2->Diario, "ValorDeb", valor);
        gravar(dm2->Diario, "ValorCred", valor);
        ASSERT_TRUE(dm2->Diario.post().ok());
    }
};

TEST_F(LoteDiario, LoteSemLinhasEIncorretoComFormulaZero)
{
    novoLote(QDate(2010, 3, 1));
    EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("INCORRETO"));
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Formula")).asFloat(), 0);
    EXPECT_EQ(texto(dm2->LotD, "Ind_Lcto"), QStringLiteral("N"));
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat(), 1);
}

TEST_F(LoteDiario, LinhasAcertamTotaisSituacaoEFormulaDoLote)
{
    novoLote(QDate(2010, 3, 1));
    novaLinha("D", 100.0);
    EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("INCORRETO"));
    novaLinha("C", 100.0);
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("TotalDebitos")).asFloat(), 100.0);
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("TotalCreditos")).asFloat(), 100.0);
    EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("CORRETO"));
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Formula")).asFloat(), 1);
    // A linha de débito não guarda crédito.
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("ValorCred")).asFloat() + dm2->Diario.field(QStringLiteral("ValorDeb")).asFloat(), 100.0);

    ASSERT_TRUE(dm2->Diario.first().ok());
    ASSERT_TRUE(dm2->Diario.deleteRecord().ok());
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("TotalDebitos")).asFloat(), 0.0);
    EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("INCORRETO"));
}

TEST_F(LoteDiario, TrocaDaDataDoLoteLevaAsLinhasEApagarLoteApagaLinhas)
{
    novoLote(QDate(2010, 3, 1));
    novaLinha("D", 50.0);
    novaLinha("D", 50.0);
    novaLinha("C", 100.0);
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Formula")).asFloat(), 3);
    ASSERT_TRUE(dm2->LotD.edit().ok());
    gravar(dm2->LotD, "Data", QDate(2010, 3, 5));
    ASSERT_TRUE(dm2->LotD.post().ok());
    int linhas = 0;
    ASSERT_TRUE(dm2->Diario.first().ok());
    for (; !dm2->Diario.eof(); (void)dm2->Diario.next()) {
        ++linhas;
        EXPECT_EQ(dm2->Diario.field(QStringLiteral("Data")).asDate(), QDate(2010, 3, 5));
    }
    EXPECT_EQ(linhas, 3);
    ASSERT_TRUE(dm2->LotD.deleteRecord().ok());
    platform::db::Table todas(&amb.sessao);
    todas.setDatabaseName(dm2->Diario.databaseName());
    todas.setTableName(dm2->Diario.tableName());
    ASSERT_TRUE(todas.open().ok());
    EXPECT_EQ(todas.recordCount(), 0);
}

TEST_F(LoteDiario, NumeroDoRelatorioGerencialEOMaiorMaisUm)
{
    novoLote(QDate(2010, 3, 1));
    novoLote(QDate(2010, 3, 2));
    novoLote(QDate(2010, 3, 3));
    ASSERT_TRUE(dm2->LotD.locate(QStringLiteral("CodigoRelatorioGerencial"), {2.0}).value());
    ASSERT_TRUE(dm2->LotD.deleteRecord().ok());
    novoLote(QDate(2010, 3, 4));
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat(), 4);
}

TEST_F(RegrasContabeis, BemSemDatasDeDepreciacaoERecusadoEValoresCortadosAoCentavo)
{
    abrir({&dm2->BensAtivo});
    ASSERT_TRUE(dm2->BensAtivo.insert().ok());
    EXPECT_TRUE(dm2->BensAtivo.field(QStringLiteral("Ativo")).asBool());
    EXPECT_EQ(dm2->BensAtivo.field(QStringLiteral("FatorDeprAcelerLeg")).asFloat(), 1.0);
    gravar(dm2->BensAtivo, "CodigoBem", QStringLiteral("001"));
    gravar(dm2->BensAtivo, "ValorAquisicao", 1234.565);
    EXPECT_DOUBLE_EQ(dm2->BensAtivo.field(QStringLiteral("ValorAquisicao")).asFloat(), 1234.57);
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->BensAtivo.post()));
    gravar(dm2->BensAtivo, "DeprLegalDataInicial", QDate(2010, 1, 1));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->BensAtivo.post()));
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Data inicial para depreciação não preenchida."),
                                             QStringLiteral("Data final (Término) para depreciação não preenchida.")}));
    gravar(dm2->BensAtivo, "DeprLegalDataFinal", QDate(2019, 12, 31));
    EXPECT_TRUE(dm2->BensAtivo.post().ok());
}

TEST_F(RegrasContabeis, HonorariosSomamOsDezValoresEEscrevemPorExtenso)
{
    abrir({&dm2->Honorarios});
    ASSERT_TRUE(dm2->Honorarios.insert().ok());
    gravar(dm2->Honorarios, "Valor1", 2000.0);
    gravar(dm2->Honorarios, "Valor2", 345.67);
    ASSERT_TRUE(dm2->Honorarios.post().ok());
    EXPECT_DOUBLE_EQ(dm2->Honorarios.field(QStringLiteral("ValorTotal")).asFloat(), 2345.67);
    EXPECT_EQ(texto(dm2->Honorarios, "ValorTotalExtenso"),
              QStringLiteral("Dois Mil, Trezentos e Quarenta e Cinco Reais, e Sessenta e Sete Centavos."));
}

// Um total que não se escreve por extenso (negativo ou acima de 999.999,99) avisa e
// grava o recibo sem as palavras, em vez de recusar a linha digitada.
TEST_F(RegrasContabeis, HonorariosForaDoIntervaloDasPalavrasGravamSemExtenso)
{
    abrir({&dm2->Honorarios});
    const struct {
        double valor1, valor2, total;
    } casos[] = {{999999.0, 1.0, 1000000.0}, {10.0, -15.0, -5.0}};
    for (const auto &c : casos) {
        dialogos.esquecer();
        ASSERT_TRUE(dm2->Honorarios.insert().ok());
        gravar(dm2->Honorarios, "Valor1", c.valor1);
        gravar(dm2->Honorarios, "Valor2", c.valor2);
        ASSERT_TRUE(dm2->Honorarios.post().ok()) << c.total;
        EXPECT_DOUBLE_EQ(dm2->Honorarios.field(QStringLiteral("ValorTotal")).asFloat(), c.total);
        EXPECT_TRUE(texto(dm2->Honorarios, "ValorTotalExtenso").isEmpty()) << c.total;
        EXPECT_EQ(dialogos.textos(),
                  QStringList{QStringLiteral("O valor está fora do intervalo permitido.O número deve ser maior ou igual a "
                                             "zero e menor que 999.999,99. Se não for corrigido o número não será "
                                             "escrito por extenso.")})
            << c.total;
    }
}

TEST_F(RegrasContabeis, LalurDaEmpresaAtual)
{
    abrir({&dm2->LalurADemo});
    ASSERT_TRUE(dm2->LalurADemo.insert().ok());
    EXPECT_EQ(texto(dm2->LalurADemo, "CodigoEmpresa"), amb.codigo);
    EXPECT_FALSE(dm2->LalurADemo.field(QStringLiteral("TotalAdicoes1")).isNull());
}

} // namespace
} // namespace fiscal::testes
