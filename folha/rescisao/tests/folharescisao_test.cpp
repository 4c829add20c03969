// A folha de rescisão sem janela numa empresa pequena: a dispensa sem justa causa com
// aviso indenizado lançada do conjunto padrão e recalculada pelo motor, conferida
// linha a linha ao centavo; o termo e a guia impressos da folha; o saldo de salário e
// o aviso que o motor lê; as regras do lançamento; os passos do diálogo dos dados.
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/rescisao/guiagrfc.h"
#include "folha/rescisao/termorescisao.h"
#include "folha/rescisao/tests/empresarescisao.h"
#include "folha/verbas/dadosinstalados.h"
#include "platform/errors/abort.h"
#include "platform/report/exports.h"

using namespace folha::rescisao;
using namespace folha::rescisao::testes;

namespace {

using Moeda = platform::text::Currency;

/// As perguntas da impressão do termo respondidas com as propostas.
class PropostasTermo : public PerguntasTermo {
public:
    std::optional<QString> perguntar(const QString &, const QString &, const QString &proposta) override
    {
        return proposta;
    }
};

struct LinhaEsperada {
    const char *verba, *referencia;
    double base, valor;
};

TEST_F(FolhaRescisaoTest, DispensaSemJustaCausaComAvisoIndenizadoLinhaALinha)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15));
    // "&Verbas" do diálogo: o funcionário demitido na data do afastamento.
    const auto competencia = PrepararVerbasRescisao(
        {&e.dm2->Rescisao, &e.dm2->Func, &e.dm1->Afastam, &e.dm2->PagR, &e.dm2->Fech}, e.ui);
    ASSERT_TRUE(competencia.ok()) << competencia.error().text().toStdString();
    EXPECT_EQ(*competencia, QStringLiteral("05/10"));
    auto f = folha(*competencia);
    const auto teve = TeveFolhaSalariosNaCompetencia(e.sessao, QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")),
                                                     QStringLiteral("0001"), QStringLiteral("0001"),
                                                     CompetenciaAnterior(f->competencia()));
    ASSERT_TRUE(teve.ok()) << teve.error().text().toStdString();
    ASSERT_TRUE(*teve);
    const SaldoSalario s = f->AcertarSaldoSalario(*teve);
    EXPECT_FALSE(s.imprimirDataAviso);
    EXPECT_EQ(s.diasSaldoSalario, Moeda::fromUnits(15));
    ASSERT_TRUE(semErro(f->LancarVerbas()));
    // O aviso trabalhado e a gratificação que não é paga em maio ficam de fora; a 1ª
    // parcela entra na ordem dos códigos, antes dos totais.
    EXPECT_EQ(codigos(*f), (QStringList{QStringLiteral("0010"), QStringLiteral("0012"), QStringLiteral("0020"),
                                        QStringLiteral("0021"), QStringLiteral("0022"), QStringLiteral("0030"),
                                        QStringLiteral("0801"), QStringLiteral("0802"), QStringLiteral("0850"),
                                        QStringLiteral("0860"), QStringLiteral("5003"), QStringLiteral("9997"),
                                        QStringLiteral("9998"), QStringLiteral("9999")}));
    ASSERT_TRUE(semErro(f->moldura().RecalcularVerbas()));

    // Salário de 3.000,00: o dia vale 100,00.
    // Saldo de salário: 15 dias × 100,00 = 1.500,00.
    // Aviso indenizado: 30 dias × 100,00 = 3.000,00.
    // Férias vencidas: 1 período (01/01/2009 a 31/12/2009) = 3.000,00.
    // Férias proporcionais: 4 meses de 2010 + 1 do aviso = 5/12 × 3.000,00 = 1.250,00.
    // Um terço de 3.000,00 + 1.250,00 = 1.416,67.
    // 13º proporcional: janeiro a 15 de maio (4,5 meses, 4 pelo arredondamento par) + 1 do aviso = 1.250,00.
    // INSS do saldo: 1.500,00 na faixa de 9 % = 135,00; do 13º: 1.250,00 × 9 % = 112,50.
    // Multa de 50 % do FGTS (competência até 10/2011) sobre 10.000,00 = 5.000,00, fora dos proventos.
    // Proventos: 1.500 + 3.000 + 3.000 + 1.250 + 1.416,67 + 1.250 = 11.416,67; descontos: 247,50;
    // líquido: 11.169,17. A 1ª parcela do 13º não foi paga: 0,00.
    // FGTS: 8 % de 1.500 + 3.000 + 1.250 (as verbas com a marca do FGTS) = 460,00, fora dos proventos.
    const std::vector<LinhaEsperada> esperadas = {
        {"0010", "15", 100, 1500},      {"0012", "30", 100, 3000},     {"0020", "1", 3000, 3000},
        {"0021", "5", 3000, 1250},      {"0022", nullptr, 4250, 1416.67}, {"0030", "5", 3000, 1250},
        {"0801", nullptr, 1500, 135},   {"0802", nullptr, 1250, 112.5}, {"0850", "50", 10000, 5000},
        {"0860", nullptr, 5750, 460},   {"5003", nullptr, 0, 0},        {"9997", nullptr, 0, 11416.67}, {"9998", nullptr, 0, 247.5},
        {"9999", nullptr, 0, 11169.17},
    };
    const auto linhas = f->moldura().LinhasDoFuncionario();
    ASSERT_EQ(linhas.size(), esperadas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(linhas[i].verba, QString::fromLatin1(esperadas[i].verba));
        if (esperadas[i].referencia)
            EXPECT_DOUBLE_EQ(calculo::LerNumero(linhas[i].referencia).value_or(-1), QString::fromLatin1(esperadas[i].referencia).toDouble())
                << linhas[i].referencia.toStdString();
        EXPECT_DOUBLE_EQ(linhas[i].valor.toDouble(), esperadas[i].valor);
        if (esperadas[i].base != 0)
            EXPECT_DOUBLE_EQ(linhas[i].base.toDouble(), esperadas[i].base);
    }

    // O termo impresso da folha: as linhas de verbas e os totais das rotinas 90 e 91.
    PropostasTermo perguntas;
    const auto termo = ImprimirTermo(ModeloTermo::Novo,
                                     LerDadosTermo(e.dm1->Empresas, e.dm2->Func, e.dm2->Rescisao, nullptr),
                                     LerVerbasRescisao(e.dm2->PagR, QStringLiteral("05/10"), QStringLiteral("0001")),
                                     TextoDaCausa(QStringLiteral("11")), QStringLiteral("14 de maio de 2010"), perguntas,
                                     nullptr);
    ASSERT_TRUE(termo.ok()) << termo.error().text().toStdString();
    const QString textoTermo = platform::report::exportText(termo->documento);
    for (const char *esperado : {"SALDO DE SALARIO", "1.500,00", "AVISO INDENIZADO", "3.000,00", "1/3 FERIAS", "1.416,67",
                                 "11.416,67", "247,50", "11.169,17", "S/ Justa Causa Empregador", "JOSE PADEIRO"})
        EXPECT_TRUE(textoTermo.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(textoTermo.contains(QStringLiteral("AVISO TRABALHADO")));
    EXPECT_FALSE(textoTermo.contains(QStringLiteral("5.000,00"))) << "a multa do FGTS vai na guia, não no termo";

    // A guia rescisória do FGTS recalculada da folha. Mês da rescisão: 5.750,00 sem o
    // aviso = 2.750,00, FGTS 220,00; aviso indenizado 3.000,00, FGTS 240,00; saldo para a
    // multa 10.000 + 220 + 240 = 10.460,00, multa de 50 % = 5.230,00; a recolher
    // 220 + 240 + 5.230 = 5.690,00.
    const auto guia = RecalcularGuia(e.dm1->Empresas, e.dm2->Func, e.dm2->Rescisao, e.dm2->PagR, e.dm2->Paga,
                                     QStringLiteral("05/10"), e.dm1->GRFC);
    ASSERT_TRUE(guia.ok()) << guia.error().text().toStdString();
    const std::pair<std::optional<Moeda>, double> campos[] = {
        {guia->mesRescisao, 2750},       {guia->rMesRescisao, 220},           {guia->avisoPrevioIndenizado, 3000},
        {guia->rAvisoPrevioIndenizado, 240}, {guia->saldoFinsRescisorios, 10460}, {guia->rMultaRescisoria, 5230},
        {guia->rTotalRecolher, 5690}};
    for (const auto &[campo, esperado] : campos) {
        ASSERT_TRUE(campo.has_value()) << esperado;
        EXPECT_DOUBLE_EQ(campo->toDouble(), esperado);
    }
    const QString textoGuia = platform::report::exportText(DocumentoGuia(LerGuia(e.dm1->GRFC)));
    for (const char *esperado : {"JOSE PADEIRO", "2.750,00", "3.000,00", "10.460,00", "5.230,00", "5.690,00", "15/05/2010"})
        EXPECT_TRUE(textoGuia.contains(QString::fromUtf8(esperado))) << esperado;
}

// A guia corrigida à mão na tabela sai corrigida na demonstração.
TEST_F(FolhaRescisaoTest, DemonstracaoDaGuiaLeACorrecaoGravada)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15));
    GuiaGrfc g;
    g.nomeFunc = QStringLiteral("JOSE PADEIRO");
    g.rMultaRescisoria = Moeda::fromUnits(5000);
    ASSERT_TRUE(semErro(GravarGuia(e.dm1->GRFC, QStringLiteral("0001"), QStringLiteral("0001"), g)));
    ASSERT_TRUE(semErro(e.dm1->GRFC.edit()));
    e.dm1->GRFC.field(cf::RecDissidioAcordo).setAsString(QStringLiteral("ACORDO 12"));
    e.dm1->GRFC.field(cf::RMultaRescisoria).setAsCurrency(Moeda::fromUnits(4321));
    ASSERT_TRUE(semErro(e.dm1->GRFC.post()));
    const GuiaGrfc lida = LerGuia(e.dm1->GRFC);
    EXPECT_EQ(lida.recDissidioAcordo, QStringLiteral("ACORDO 12"));
    EXPECT_EQ(lida.rMultaRescisoria, Moeda::fromUnits(4321));
    EXPECT_EQ(lida.mesRescisao, Moeda()) << "a gravação da guia escreve 0 num valor vazio";
    const QString texto = platform::report::exportText(DocumentoGuia(lida));
    EXPECT_TRUE(texto.contains(QStringLiteral("4.321,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("5.000,00")));
}

// As regras do aviso no lançamento: sem aviso ou aviso na data do afastamento
// (indenizado), o aviso trabalhado (77) sai e o indenizado (78) fica; com aviso antes
// do afastamento, o contrário.
struct CasoAviso {
    const char *nome;
    QDate aviso;
    bool fica77, fica78;
};

class LancamentoAvisoTest : public FolhaRescisaoTest, public ::testing::WithParamInterface<CasoAviso> {};

TEST_P(LancamentoAvisoTest, AvisoTrabalhadoOuIndenizado)
{
    const CasoAviso c = GetParam();
    // O registro fica em edição: um aviso vazio não passaria pela gravação.
    auto &r = e.dm2->Rescisao;
    ASSERT_TRUE(semErro(r.append()));
    if (c.aviso.isValid())
        r.field(cf::Data_do_Aviso_Previo).setValue(c.aviso);
    else
        r.field(cf::Data_do_Aviso_Previo).clear();
    r.field(cf::Data_do_Afastamento).setValue(QDate(2010, 5, 15));
    r.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("031"));
    auto f = folha(QStringLiteral("05/10"));
    ASSERT_TRUE(semErro(f->LancarVerbas()));
    const QStringList lancadas = codigos(*f);
    EXPECT_EQ(lancadas.contains(QStringLiteral("0011")), c.fica77) << lancadas.join(u',').toStdString();
    EXPECT_EQ(lancadas.contains(QStringLiteral("0012")), c.fica78) << lancadas.join(u',').toStdString();
    EXPECT_FALSE(lancadas.contains(QStringLiteral("0040"))) << "a verba não paga em maio não entra";
    EXPECT_EQ(lancadas.count(QStringLiteral("5003")), 1);
    ASSERT_TRUE(semErro(r.cancel()));
}

INSTANTIATE_TEST_SUITE_P(Rescisao, LancamentoAvisoTest,
                         ::testing::Values(CasoAviso{"SemAviso", QDate(), false, true},
                                           CasoAviso{"AvisoNoAfastamento", QDate(2010, 5, 15), false, true},
                                           CasoAviso{"AvisoTrabalhado", QDate(2010, 4, 15), true, false}),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(FolhaRescisaoTest, LancamentoRecusaFolhaComLinhasESemConjuntoSoA1aParcela)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15));
    ASSERT_TRUE(semErro(e.dm2->Rescisao.edit()));
    e.dm2->Rescisao.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("077"));  // nenhum conjunto
    ASSERT_TRUE(semErro(e.dm2->Rescisao.post()));
    auto f = folha(QStringLiteral("05/10"));
    ASSERT_TRUE(semErro(f->LancarVerbas()));
    EXPECT_EQ(codigos(*f), QStringList{QStringLiteral("5003")});
    auto linhas = f->moldura().LinhasDoFuncionario();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].descricao, QStringLiteral("1ª PARC. 13º SALÁRIO"));
    EXPECT_EQ(linhas[0].provDesc, QStringLiteral("D"));
    EXPECT_EQ(linhas[0].rotina, QStringLiteral("35"));
    e.ui.esquecer();
    const auto s = f->LancarVerbas();
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_TRUE(e.ui.textos().contains(QStringLiteral("Primeiramente exclua as verbas atuais.")));
    EXPECT_EQ(codigos(*f), QStringList{QStringLiteral("5003")});
}

TEST_F(FolhaRescisaoTest, CorridaSemJanelaPreparaAcertaOSaldoLancaECalcula)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15), QStringLiteral("11"), QStringLiteral("05/10"));
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaRescisao(modulos, {QStringLiteral("0001"), QStringLiteral("05/10"), {}}, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->calculados, QStringList{QStringLiteral("0001")});
    EXPECT_EQ(r->lancados, QStringList{QStringLiteral("0001")});
    // O funcionário ficou demitido e gravado; a folha, a do caso linha a linha acima
    // (15 dias de saldo: houve folha em abril).
    ASSERT_TRUE(semErro(e.dm2->Func.setFiltered(false)));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    EXPECT_FALSE(e.dm2->Func.isEditing());
    EXPECT_EQ(e.dm2->Func.field(cf::Situacao).asString(), QStringLiteral("02"));
    std::map<QString, double> valores;
    platform::db::Table pagr(&e.sessao);
    pagr.setDatabaseName(e.dm2->PagR.databaseName());
    pagr.setTableName(e.dm2->PagR.tableName());
    ASSERT_TRUE(semErro(pagr.open()));
    for (auto s = pagr.first(); !pagr.eof(); s = pagr.next())
        valores[pagr.field(cf::Codigo_da_verba_SemAcento).asString()] = pagr.field(cf::Valor).asFloat();
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("0010")], 1500.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("0801")], 135.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("0021")], 1250.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("9999")], 11169.17);

    // Outro funcionário, sem rescisão na competência, fica de fora com o motivo.
    const auto sem = CorridaRescisao(modulos, {QStringLiteral("0001"), QStringLiteral("06/10"), {QStringLiteral("0001")}},
                                     e.ui, e.pergunta);
    ASSERT_TRUE(sem.ok()) << sem.error().text().toStdString();
    ASSERT_EQ(sem->deixados.size(), 1u);
    EXPECT_EQ(sem->deixados[0].motivo, MensagemSemRescisaoNaCompetencia());
}

// O aviso indenizado projetado conta nas férias proporcionais (72) como no 13º
// proporcional (70); o aviso trabalhado não conta em nenhum dos dois. Admissão em
// 01/01/2009: os meses das férias (desde o início do período aquisitivo, a fração de
// mais de 14 dias como um mês) e os do 13º (cada mês do ano com 15 dias ou mais de
// trabalho) coincidem nas datas da tabela.
struct CasoAvisoProjetado {
    const char *nome;
    QDate aviso, afastamento;
    int meses;  ///< de férias proporcionais
    int mesesDecimo = meses;
};

class AvisoProjetadoTest : public FolhaRescisaoTest, public ::testing::WithParamInterface<CasoAvisoProjetado> {};

TEST_P(AvisoProjetadoTest, FeriasEDecimoContamOMesmoAviso)
{
    const CasoAvisoProjetado c = GetParam();
    const QString competencia = c.afastamento.toString(QStringLiteral("MM/yy"));
    if (competencia != QStringLiteral("05/10"))
        e.taxas2010(competencia);
    rescisao(c.aviso, c.afastamento, QStringLiteral("11"), competencia);
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaRescisao(modulos, {QStringLiteral("0001"), competencia, {}}, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->calculados, QStringList{QStringLiteral("0001")});
    std::map<QString, QString> referencias;
    platform::db::Table pagr(&e.sessao);
    pagr.setDatabaseName(e.dm2->PagR.databaseName());
    pagr.setTableName(e.dm2->PagR.tableName());
    ASSERT_TRUE(semErro(pagr.open()));
    for (auto s = pagr.first(); !pagr.eof(); s = pagr.next())
        referencias[pagr.field(cf::Codigo_da_verba_SemAcento).asString()] = pagr.field(cf::Referencia).asString();
    const auto meses = [&](const char *verba) {
        return calculo::LerNumero(referencias[QString::fromLatin1(verba)]).value_or(-1);
    };
    EXPECT_DOUBLE_EQ(meses("0021"), c.meses) << "férias proporcionais";
    EXPECT_DOUBLE_EQ(meses("0030"), c.mesesDecimo) << "13º proporcional";
}

INSTANTIATE_TEST_SUITE_P(
    Rescisao, AvisoProjetadoTest,
    ::testing::Values(
        // 90 dias de 2010: 3 meses nos dois, mais o do aviso indenizado.
        CasoAvisoProjetado{"MarcoIndenizado", QDate(2010, 3, 31), QDate(2010, 3, 31), 4},
        CasoAvisoProjetado{"MarcoTrabalhado", QDate(2010, 3, 1), QDate(2010, 3, 31), 3},
        // 4 meses e 14 dias com o aviso projetado até 14/06: 5 nos dois.
        CasoAvisoProjetado{"MaioIndenizado", QDate(2010, 5, 15), QDate(2010, 5, 15), 5},
        // 4 meses e 15 dias: 5 nos dois (os 15 dias de maio são um mês do 13º).
        CasoAvisoProjetado{"MaioTrabalhado", QDate(2010, 4, 15), QDate(2010, 5, 15), 5},
        // 11 meses: com o aviso, o ano inteiro.
        CasoAvisoProjetado{"NovembroIndenizado", QDate(2010, 11, 30), QDate(2010, 11, 30), 12},
        CasoAvisoProjetado{"NovembroTrabalhado", QDate(2010, 11, 1), QDate(2010, 11, 30), 11}),
    [](const auto &i) { return std::string(i.param.nome); });

// Sem janela, como no diálogo: um afastamento antes da admissão não demite o
// funcionário nem lança a folha; ele fica entre os deixados com a mensagem.
TEST_F(FolhaRescisaoTest, CorridaRecusaAfastamentoAntesDaAdmissao)
{
    rescisao(QDate(2008, 12, 1), QDate(2008, 12, 31), QStringLiteral("11"), QStringLiteral("12/08"));
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaRescisao(modulos, {QStringLiteral("0001"), QStringLiteral("12/08"), {}}, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(r->calculados.isEmpty());
    ASSERT_EQ(r->deixados.size(), 1u);
    EXPECT_EQ(r->deixados[0].motivo, folha::funcionarios::RecusaDemissao(QDate(2009, 1, 1), QDate(2008, 12, 31)));
    EXPECT_TRUE(e.linhasGravadas(e.dm2->PagR).isEmpty());
    ASSERT_TRUE(semErro(e.dm2->Func.setFiltered(false)));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    EXPECT_EQ(e.dm2->Func.field(cf::Situacao).asString(), QStringLiteral("01"));
    EXPECT_TRUE(e.dm2->Func.field(cf::Data_de_demissao).isNull());
}

TEST_F(FolhaRescisaoTest, LancamentoNaoPoeVerbaForaDoCadastro)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15));
    // O conjunto nomeia a 0099, que o cadastro não tem, e o cadastro não tem a 5003.
    platform::db::Table itens(&e.sessao);
    itens.setDatabaseName(e.ambiente.pastas.dados);
    itens.setTableName(QStringLiteral("VERB.DB"));
    EmpresaMovimento::gravar(itens, {{cf::CodigoPadronizacaoVerba, 31}, {cf::Codigo_da_verba, QStringLiteral("0099")},
                                     {cf::Descricao_da_Verba, QStringLiteral("SEM CADASTRO")},
                                     {cf::Provento_Desconto, QStringLiteral("P")}});
    ASSERT_TRUE(semErro(e.dm2->Verb.refresh()));
    platform::db::Table verbas(&e.sessao);
    verbas.setDatabaseName(e.ambiente.pastas.dados);
    verbas.setTableName(QStringLiteral("VERBAS.DB"));
    ASSERT_TRUE(semErro(verbas.open()));
    ASSERT_TRUE(verbas.locate(cf::Codigo_SemAcento, {QStringLiteral("5003")}).value());
    ASSERT_TRUE(semErro(verbas.deleteRecord()));
    ASSERT_TRUE(semErro(e.dm2->Verbas.refresh()));
    auto f = folha(QStringLiteral("05/10"));
    ASSERT_TRUE(semErro(f->LancarVerbas()));
    const QStringList lancadas = codigos(*f);
    EXPECT_FALSE(lancadas.contains(QStringLiteral("5003"))) << lancadas.join(u',').toStdString();
    EXPECT_FALSE(lancadas.contains(QStringLiteral("0099"))) << lancadas.join(u',').toStdString();
    EXPECT_TRUE(lancadas.contains(QStringLiteral("0010")));
    EXPECT_EQ(e.ui.mensagens().last(), folha::movimento::FolhaMovimento::MensagemVerbasForaDoCadastro({QStringLiteral("0099"), QStringLiteral("5003")}));
}

// O saldo de salário e o aviso que o motor lê, como a janela os acerta ao se mostrar.
struct CasoSaldo {
    QDate aviso, afastamento;
    bool teveFolhaAnterior;
    bool imprimir, calcular;
    int dias;
    bool trinta;
};

class SaldoSalarioTest : public ::testing::TestWithParam<CasoSaldo> {};

TEST_P(SaldoSalarioTest, PelasDatasEPelaFolhaDoMesAnterior)
{
    const CasoSaldo c = GetParam();
    const SaldoSalario s = CalcularSaldoSalario(c.aviso, c.afastamento, c.teveFolhaAnterior);
    EXPECT_EQ(s.imprimirDataAviso, c.imprimir);
    EXPECT_EQ(s.calcularSaldoSalario, c.calcular);
    EXPECT_EQ(s.diasSaldoSalario, Moeda::fromUnits(c.dias));
    EXPECT_EQ(s.avisoTrintaDias, c.trinta);
}

INSTANTIATE_TEST_SUITE_P(
    Rescisao, SaldoSalarioTest,
    ::testing::Values(
        // Datas diferentes no mesmo mês: sem saldo, aviso de 30 dias.
        CasoSaldo{QDate(2010, 3, 20), QDate(2010, 3, 25), true, true, false, 0, true},
        // Datas iguais em 31/05 com folha em abril: 31 dias, no máximo 30.
        CasoSaldo{QDate(2010, 5, 31), QDate(2010, 5, 31), true, false, true, 30, false},
        // Sem folha no mês anterior: os dias vêm da data do aviso.
        CasoSaldo{QDate(2010, 4, 10), QDate(2010, 5, 10), false, true, true, 10, true},
        CasoSaldo{QDate(2010, 4, 10), QDate(2010, 5, 12), true, true, true, 12, false}));

TEST(CausaRescisao, TextoPelosDoisPrimeirosCaracteres)
{
    const std::pair<const char *, const char *> casos[] = {{"74", "Aposentadoria por invalidez (A.D.)"},
                                                           {"11 ", "S/ Justa Causa Empregador"},
                                                           {"99", ""},
                                                           {"", ""}};
    for (const auto &[campo, texto] : casos)
        EXPECT_EQ(TextoDaCausa(QString::fromLatin1(campo)), QString::fromUtf8(texto)) << campo;
    EXPECT_EQ(CausasRescisao().size(), 16u);
    EXPECT_EQ(CompetenciaAnterior(QStringLiteral("01/10")), QStringLiteral("12/09"));
    EXPECT_EQ(CompetenciaAnterior(QStringLiteral("05/10")), QStringLiteral("04/10"));
    EXPECT_EQ(CompetenciaAnterior(QStringLiteral("13/10")), QString());
}

// "&Verbas" do diálogo: os códigos do CAGED e do FGTS pela causa, um só afastamento
// por data, e as recusas antes de escrever.
struct CasoCausa {
    const char *causa, *caged, *movimento, *rais;
};

class VerbasDoDialogoTest : public FolhaRescisaoTest, public ::testing::WithParamInterface<CasoCausa> {};

TEST_P(VerbasDoDialogoTest, CodigosDaCausaEUmAfastamentoPorData)
{
    const CasoCausa c = GetParam();
    ASSERT_TRUE(semErro(e.dm2->Func.edit()));
    e.dm2->Func.field(cf::CAGEDTipoMovimentacao).setAsString(QStringLiteral("99"));
    e.dm2->Func.field(cf::Causa_Dem_RAIS).setAsString(QStringLiteral("90"));
    ASSERT_TRUE(semErro(e.dm2->Func.post()));
    e.abrir(AberturaFolha::Mensal);
    abrirRescisao();
    rescisao(QDate(2010, 3, 15), QDate(2010, 3, 15), QString::fromLatin1(c.causa));
    const TabelasDadosRescisao t{&e.dm2->Rescisao, &e.dm2->Func, &e.dm1->Afastam, &e.dm2->PagR, &e.dm2->Fech};
    for (int vez = 0; vez < 2; ++vez) {
        const auto comp = PrepararVerbasRescisao(t, e.ui);
        ASSERT_TRUE(comp.ok()) << comp.error().text().toStdString();
        EXPECT_EQ(*comp, QStringLiteral("03/10"));
    }
    EXPECT_EQ(e.dm2->Func.field(cf::Situacao).asString(), QStringLiteral("02"));
    EXPECT_EQ(e.dm2->Func.field(cf::Data_de_demissao).asDate(), QDate(2010, 3, 15));
    EXPECT_EQ(e.dm2->Func.field(cf::CAGEDTipoMovimentacao).asString().trimmed(), QString::fromLatin1(c.caged));
    EXPECT_EQ(e.dm2->Func.field(cf::Causa_Dem_RAIS).asString().trimmed(), QString::fromLatin1(c.rais));
    int afastamentos = 0;
    QString movimento;
    auto &a = e.dm1->Afastam;
    for (auto s = a.first(); s && !a.eof() && !a.isEmpty(); s = a.next())
        if (a.field(cf::AfastamentoA).asDate() == QDate(2010, 3, 15)) {
            ++afastamentos;
            movimento = a.field(cf::CodMovFgts).asString().trimmed();
        }
    EXPECT_EQ(afastamentos, 1);
    EXPECT_EQ(movimento, QString::fromLatin1(c.movimento));
    EXPECT_TRUE(e.dm2->PagR.isFiltered());
    EXPECT_TRUE(e.dm2->PagR.filter().contains(QStringLiteral("03/10")));
}

INSTANTIATE_TEST_SUITE_P(Rescisao, VerbasDoDialogoTest,
                         ::testing::Values(CasoCausa{"21", "40", "L", "21"}, CasoCausa{"74", "50", "U3", "74"},
                                           CasoCausa{"31", "80", "N1", "31"},
                                           CasoCausa{"11", "31", "I1", "11"},
                                           // Fora da lista: o tipo do CAGED e a causa da RAIS ficam e o
                                           // código vai vazio.
                                           CasoCausa{"99", "99", "", "90"}));

TEST_F(FolhaRescisaoTest, VerbasRecusaSemAfastamentoESemCompetencia)
{
    const TabelasDadosRescisao t{&e.dm2->Rescisao, &e.dm2->Func, &e.dm1->Afastam, &e.dm2->PagR, &e.dm2->Fech};
    auto &r = e.dm2->Rescisao;
    // Nenhuma rescisão digitada: "&Verbas" diz o que falta em vez de não fazer nada.
    ASSERT_TRUE(r.isEmpty());
    e.ui.esquecer();
    EXPECT_TRUE(platform::ui::isSilentAbort(PrepararVerbasRescisao(t, e.ui).error()));
    EXPECT_EQ(e.ui.textos(), QStringList{MensagemSemAfastamento()});
    ASSERT_TRUE(semErro(r.append()));
    r.field(cf::Data_do_Aviso_Previo).setValue(QDate(2010, 3, 15));
    r.field(cf::Data_do_Afastamento).clear();
    e.ui.esquecer();
    EXPECT_TRUE(platform::ui::isSilentAbort(PrepararVerbasRescisao(t, e.ui).error()));
    EXPECT_EQ(e.ui.textos(), QStringList{MensagemSemAfastamento()});
    // Sem competência: a mensagem, e a competência vem do afastamento para a próxima vez.
    r.field(cf::Data_do_Afastamento).setValue(QDate(2010, 3, 15));
    r.field(cf::Competencia_SemAcento).clear();
    e.ui.esquecer();
    EXPECT_TRUE(platform::ui::isSilentAbort(PrepararVerbasRescisao(t, e.ui).error()));
    EXPECT_EQ(e.ui.textos(), QStringList{MensagemSemCompetencia()});
    EXPECT_EQ(r.field(cf::Competencia_SemAcento).asString(), QStringLiteral("03/10"));
    EXPECT_EQ(e.dm2->Func.field(cf::Situacao).asString(), QStringLiteral("01")) << "nada escrito antes";
    EXPECT_TRUE(e.dm1->Afastam.isEmpty());
    const auto comp = PrepararVerbasRescisao(t, e.ui);
    ASSERT_TRUE(comp.ok()) << comp.error().text().toStdString();
    EXPECT_FALSE(r.isEditing()) << "a rescisão é gravada antes da folha";
}

} // namespace

namespace {

// "NNN" apaga só a linha respondida: a linha seguinte, de rotina sem passo de
// referência, não herda a resposta e fica.
TEST_F(FolhaRescisaoTest, RespostaNNNApagaSoALinhaRespondida)
{
    verba("0015", "VALE COMBUSTIVEL", kProv, "08");
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15));
    auto f = folha(QStringLiteral("05/10"));
    f->AcertarSaldoSalario(true);
    ASSERT_TRUE(semErro(f->LancarVerbas()));
    ASSERT_TRUE(semErro(f->moldura().IncluirNovaVerba(false, QStringLiteral("0015"), kProv,
                                                       QStringLiteral("VALE COMBUSTIVEL"))));
    EXPECT_EQ(codigos(*f).mid(0, 3),
              (QStringList{QStringLiteral("0010"), QStringLiteral("0012"), QStringLiteral("0015")}));
    // O saldo confirmado; o aviso indenizado respondido "NNN".
    e.pergunta.respostas = {QStringLiteral("15,00"), QStringLiteral("NNN")};
    ASSERT_TRUE(semErro(f->moldura().RecalcularVerbas()));
    const QStringList ficaram = codigos(*f);
    EXPECT_FALSE(ficaram.contains(QStringLiteral("0012"))) << ficaram.join(u',').toStdString();
    EXPECT_TRUE(ficaram.contains(QStringLiteral("0015"))) << ficaram.join(u',').toStdString();
    EXPECT_TRUE(ficaram.contains(QStringLiteral("0020"))) << ficaram.join(u',').toStdString();
    EXPECT_FALSE(e.pergunta.propostas.contains(QStringLiteral("NNN")));
}

} // namespace

namespace {

// A padaria de uma instalação nova, com as verbas, os conjuntos e as tabelas que vêm
// com o programa: a padeira de R$ 7.000,00 admitida em 02/01/2023 recebeu em novembro
// de 2026 a 1ª parcela do 13º (3.500,00, depositada no FGTS naquele mês) e é dispensada
// sem justa causa em 15/12/2026 com o aviso indenizado de 39 dias. "Recalcular verbas"
// do conjunto 101 inteiro: saldo de salário 3.500,00, aviso 9.100,00, 13º de 13/12 =
// 7.583,33; FGTS 8 % de (3.500,00 + 9.100,00 + 7.583,33 − 3.500,00) = 1.334,67 e a
// multa de 40 % dele, 533,87, com a 1ª parcela lançada depois da multa.
TEST(RescisaoDadosPadraoTest, MultaDoFGTSSemAPrimeiraParcelaJaDepositada)
{
    EmpresaMovimento e;
    auto carga = folha::verbas::CarregarDadosInstalados(e.ambiente.pastas.dados);
    ASSERT_TRUE(carga.ok()) << carga.error().text().toStdString();
    e.criar(e.ambiente.pastas.dados, "GRFC.DB");
    e.criar(e.ambiente.pastas.dados, "RESCCOMP.DB");
    e.abrir(folha::movimento::AberturaFolha::Mensal);
    e.funcionario(QStringLiteral("0001"), QStringLiteral("ANA PADEIRA"), 7000.0,
                  {{cf::Data_de_admissao, QDate(2023, 1, 2)}, {cf::Numero_de_dependentes, 0.0}});
    // A folha de novembro paga (o saldo de salário é o de dezembro) e a 1ª parcela.
    EmpresaMovimento::gravar(e.dm2->Paga, {{cf::Competencia_SemAcento, QStringLiteral("11/26")},
                                           {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                           {cf::Codigo_da_verba_SemAcento, QStringLiteral("0001")},
                                           {cf::Valor, 7000.0}});
    platform::db::Table pagd(&e.sessao);
    pagd.setDatabaseName(QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")));
    pagd.setTableName(QStringLiteral("PAGD0001.DB"));
    EmpresaMovimento::gravar(pagd, {{cf::Competencia_SemAcento, QStringLiteral("11/26")},
                                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                    {cf::Codigo_da_verba_SemAcento, QStringLiteral("5001")},
                                    {cf::Codigo_rotina_mensal, QStringLiteral("35")},
                                    {cf::Valor, 3500.0}, {cf::Base_de_Calculo, 7000.0}});
    pagd.close();
    folha::rescisao::TabelasPropriasRescisao proprias(e.sessao);
    ASSERT_TRUE(semErro(AbrirTabelasRescisao(*e.dm1, *e.dm2, *e.abertura, proprias)));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    auto &r = e.dm2->Rescisao;
    ASSERT_TRUE(semErro(r.append()));
    r.field(cf::Data_do_Aviso_Previo).setValue(QDate(2026, 12, 15));
    r.field(cf::Data_do_Afastamento).setValue(QDate(2026, 12, 15));
    r.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("12/26"));
    r.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("101"));
    r.field(cf::Causa_Rescisao).setAsString(QStringLiteral("11"));
    r.field(cf::Codigo_Saque).setAsString(QStringLiteral("01"));
    r.field(cf::Saldo_40_Multa_FGTS).setValue(20000.0);
    ASSERT_TRUE(semErro(r.post()));

    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto corrida = CorridaRescisao(modulos, {QStringLiteral("0001"), QStringLiteral("12/26"), {}}, e.ui, e.pergunta);
    ASSERT_TRUE(corrida.ok()) << corrida.error().text().toStdString();
    ASSERT_EQ(corrida->calculados, QStringList{QStringLiteral("0001")}) << e.ui.mensagens().join(u'|').toStdString();
    std::map<QString, double> valores;
    platform::db::Table pagr(&e.sessao);
    pagr.setDatabaseName(e.dm2->PagR.databaseName());
    pagr.setTableName(e.dm2->PagR.tableName());
    ASSERT_TRUE(semErro(pagr.open()));
    QStringList lidas;
    for (auto s = pagr.first(); !pagr.eof(); s = pagr.next()) {
        const QString verba = pagr.field(cf::Codigo_da_verba_SemAcento).asString();
        valores[verba] = pagr.field(cf::Valor).asFloat();
        lidas << verba + QLatin1Char('=') + QString::number(valores[verba], 'f', 2);
    }
    SCOPED_TRACE(lidas.join(u' ').toStdString());
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("4819")], 3500.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("4821")], 9100.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("4810")], 7583.33);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("5003")], 3500.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("8001")], 1334.67);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("4840")], 8000.0);
    EXPECT_DOUBLE_EQ(valores[QStringLiteral("4841")], 533.87);
}

} // namespace
