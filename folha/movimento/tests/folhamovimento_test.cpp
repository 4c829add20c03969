// A moldura das folhas sem janela numa empresa pequena: lançar as verbas, recalcular
// pelo motor, incluir uma verba e mudar um valor, conferindo cada linha ao centavo;
// as recusas do lançamento; a inclusão que não perde linhas; a resposta "NNN" que
// não passa para a linha seguinte; o intervalo de dias da semanal.
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/errors/abort.h"

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

const QString P = QStringLiteral("P"), D = QStringLiteral("D");

struct Linha {
    QString verba, referencia;
    double valor, base;
};

struct Esperada {
    const char *verba, *referencia;
    double valor, base;
};

::testing::AssertionResult ok(const platform::Status &s)
{
    if (s.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.error().text().toStdString();
}

QStringList lista(std::initializer_list<const char *> codigos)
{
    QStringList r;
    for (const char *c : codigos)
        r << QString::fromLatin1(c);
    return r;
}

std::vector<Linha> linhasDe(FolhaMovimento &m)
{
    std::vector<Linha> r;
    for (const LinhaItem &l : m.LinhasDoFuncionario())
        r.push_back({l.verba, l.referencia, l.valor.toDouble(), l.base.toDouble()});
    return r;
}

QStringList codigos(FolhaMovimento &m)
{
    QStringList r;
    for (const LinhaItem &l : m.LinhasDoFuncionario())
        r << l.verba;
    return r;
}

Linha linha(FolhaMovimento &m, const char *verba)
{
    for (const Linha &l : linhasDe(m))
        if (l.verba == QString::fromLatin1(verba))
            return l;
    ADD_FAILURE() << "sem a verba " << verba;
    return {};
}

void conferir(FolhaMovimento &m, const std::vector<Esperada> &esperadas)
{
    const auto lidas = linhasDe(m);
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (size_t i = 0; i < lidas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(lidas[i].verba, QString::fromLatin1(esperadas[i].verba));
        if (esperadas[i].referencia)
            EXPECT_EQ(lidas[i].referencia, QString::fromUtf8(esperadas[i].referencia));
        EXPECT_DOUBLE_EQ(lidas[i].valor, esperadas[i].valor);
        EXPECT_DOUBLE_EQ(lidas[i].base, esperadas[i].base);
    }
}

class FolhaMensalTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    void SetUp() override
    {
        e.abrir(AberturaFolha::Mensal);
        const std::vector<QString> bases = {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS,
                                            cf::Base_para_Salario_Familia, cf::Reservatorio_01};
        e.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), true, bases});
        e.verba({QStringLiteral("0005"), QStringLiteral("HORA EXTRA"), P, QStringLiteral("01"), false, bases});
        e.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
        e.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), D, QStringLiteral("12")});
        e.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), P, QStringLiteral("14")});
        e.verba({QStringLiteral("0300"), QStringLiteral("VALE"), D, QStringLiteral("01"), false, {}, {1}});
        e.verba({QStringLiteral("5009"), QStringLiteral("SINDICAL"), D, QStringLiteral("01")});
        e.verba({QStringLiteral("9997"), QStringLiteral("TOTAL PROV"), P, QStringLiteral("90")});
        e.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESC"), D, QStringLiteral("91")});
        e.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), P, QStringLiteral("93")});
        e.taxas2010(QStringLiteral("01/10"));
        e.taxas2010(QStringLiteral("03/10"));
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE DA SILVA"), 3000);
        e.padrao({"0001", "0011", "0012", "0014", "0300", "9997", "9998", "9999"});
    }
};

// Uma competência já integrada à contabilidade não é recalculada sem a confirmação:
// "Não" deixa as linhas como estavam; "Sim" recalcula. Uma competência posterior à
// última integrada recalcula sem perguntar.
TEST_F(FolhaMensalTest, CompetenciaJaIntegradaPerguntaAntesDeRecalcular)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    ASSERT_TRUE(e.dm1->Empresas.edit().ok());
    e.dm1->Empresas.field(cf::ItgrUltmComp).setAsString(QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm1->Empresas.post().ok());
    ASSERT_TRUE(e.dm2->Paga.first().ok());

    e.ui.nao();
    EXPECT_TRUE(platform::ui::isSilentAbort(m->RecalcularVerbas()));
    ASSERT_EQ(e.ui.perguntas().size(), 1);
    EXPECT_EQ(e.ui.perguntas().last(), FolhaMovimento::MensagemRecalculoIntegrado(QStringLiteral("01/10"),
                                                                                  QStringLiteral("01/10")));
    EXPECT_EQ(linha(*m, "0011").valor, 0.0);

    e.ui.sim();
    ASSERT_TRUE(m->RecalcularVerbas().ok()) << e.ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(e.ui.perguntas().size(), 2);
    EXPECT_EQ(linha(*m, "0011").valor, 330.0);

    ASSERT_TRUE(e.dm1->Empresas.edit().ok());
    e.dm1->Empresas.field(cf::ItgrUltmComp).setAsString(QStringLiteral("12/09"));
    ASSERT_TRUE(e.dm1->Empresas.post().ok());
    ASSERT_TRUE(m->RecalcularVerbas().ok());
    EXPECT_EQ(e.ui.perguntas().size(), 2);
}

TEST_F(FolhaMensalTest, LancaRecalculaIncluiEMudaUmValorConferindoCadaLinha)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    // A 0300 não é paga em janeiro.
    EXPECT_EQ(codigos(*m), lista({"0001", "0011", "0012", "0014", "9997", "9998", "9999"}));

    ASSERT_TRUE(m->RecalcularVerbas().ok()) << e.ui.mensagens().join(u'|').toStdString();
    // Salário 3.000,00; INSS 11 % = 330,00; IRRF (3.000,00 - 330,00) × 15 % - 280,94 =
    // 119,56; FGTS 8 % = 240,00; descontos 449,56; líquido 2.550,44.
    conferir(*m, {{"0001", "30,00", 3000.00, 100.00},
                  {"0011", "011,00", 330.00, 3000.00},
                  {"0012", "15", 119.56, 2670.00},
                  {"0014", "8,0", 240.00, 3000.00},
                  {"9997", nullptr, 3000.00, 0},
                  {"9998", nullptr, 449.56, 0},
                  {"9999", nullptr, 2550.44, 0}});

    // A hora extra entra na ordem dos códigos, entre a 0001 e a 0011 (antes dos
    // impostos, que a somam); o valor é digitado na grade.
    ASSERT_TRUE(m->IncluirNovaVerba(false, QStringLiteral("0005"), P, QStringLiteral("HORA EXTRA")).ok());
    EXPECT_EQ(codigos(*m), lista({"0001", "0005", "0011", "0012", "0014", "9997", "9998", "9999"}));
    auto &paga = e.dm2->Paga;
    ASSERT_EQ(paga.field(cf::Codigo_da_verba_SemAcento).asString(), QStringLiteral("0005"));
    ASSERT_TRUE(paga.edit().ok());
    ASSERT_TRUE(paga.field(cf::Valor).setValue(400.0));
    ASSERT_TRUE(paga.post().ok());

    ASSERT_TRUE(m->RecalcularVerbas().ok()) << e.ui.mensagens().join(u'|').toStdString();
    // 3.400,00: INSS 374,00; IRRF (3.400,00 - 374,00) × 22,5 % - 505,62 = 175,23;
    // FGTS 272,00; descontos 549,23; líquido 2.850,77.
    conferir(*m, {{"0001", "30,00", 3000.00, 100.00},
                  {"0005", nullptr, 400.00, 0},
                  {"0011", "011,00", 374.00, 3400.00},
                  {"0012", "22,5", 175.23, 3026.00},
                  {"0014", "8,0", 272.00, 3400.00},
                  {"9997", nullptr, 3400.00, 0},
                  {"9998", nullptr, 549.23, 0},
                  {"9999", nullptr, 2850.77, 0}});
}

TEST_F(FolhaMensalTest, LancamentoRecusaQuemTemLinhasOuEstaInativo)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    const auto antes = codigos(*m);
    const auto s = m->LancarVerbas();
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(e.ui.mensagens().last(), FolhaMovimento::MensagemExcluaVerbas());
    EXPECT_EQ(codigos(*m), antes);

    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA INATIVA"), 2000, {{cf::Situacao, QStringLiteral("02")}});
    ASSERT_TRUE(e.dm2->Func.setFiltered(false).ok());
    auto achou = e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0002")});
    ASSERT_TRUE(achou.ok() && *achou);
    EXPECT_TRUE(platform::ui::isSilentAbort(m->LancarVerbas()));
    EXPECT_EQ(e.ui.mensagens().last(), FolhaMovimento::MensagemInativo());
    EXPECT_TRUE(codigos(*m).isEmpty());
}

TEST_F(FolhaMensalTest, MarcoGanhaAContribuicaoSindicalNaOrdemDosCodigos)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("03/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    EXPECT_EQ(codigos(*m), lista({"0001", "0011", "0012", "0014", "0300", "5009", "9997", "9998", "9999"}));
    const auto linhas = m->LinhasDoFuncionario();
    EXPECT_EQ(linhas[5].descricao, QStringLiteral("SINDICAL"));
    EXPECT_EQ(linhas[5].provDesc, D);
    EXPECT_EQ(linhas[5].rotina, QStringLiteral("01"));
}

TEST_F(FolhaMensalTest, ContribuicaoSindicalForaDoCadastroNaoELancada)
{
    platform::db::Table verbas(&e.sessao);
    verbas.setDatabaseName(e.ambiente.pastas.dados);
    verbas.setTableName(QStringLiteral("VERBAS.DB"));
    ASSERT_TRUE(verbas.open().ok());
    ASSERT_TRUE(verbas.locate(cf::Codigo_SemAcento, {QStringLiteral("5009")}).value());
    ASSERT_TRUE(verbas.deleteRecord().ok());
    ASSERT_TRUE(e.dm2->Verbas.refresh().ok());
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("03/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    EXPECT_EQ(codigos(*m), lista({"0001", "0011", "0012", "0014", "0300", "9997", "9998", "9999"}));
    EXPECT_EQ(e.ui.mensagens().last(), FolhaMovimento::MensagemVerbasForaDoCadastro({QStringLiteral("5009")}));
}

TEST_F(FolhaMensalTest, ForaDeMarcoSoQuemTemOMesDaContribuicao)
{
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA"), 2000,
                  {{cf::Mes_Contrib_Sindical, QStringLiteral("05/10")}});
    e.padrao({"0001", "9999"});
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("05/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    EXPECT_FALSE(codigos(*m).contains(QStringLiteral("5009")));
    ASSERT_TRUE(e.dm2->Func.last().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    EXPECT_EQ(codigos(*m), lista({"0001", "5009", "9999"}));
}

TEST_F(FolhaMensalTest, InclusaoNaoPerdeNenhumaLinhaNemCampoDepoisDaQuinquagesima)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    for (int i = 0; i < 60; ++i) {
        const QString codigo = QString::number(1000 + i);
        EmpresaMovimento::gravar(e.dm2->Paga, {{cf::Competencia_SemAcento, QStringLiteral("01/10")},
                                                {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                                {cf::Codigo_da_verba_SemAcento, codigo},
                                                {cf::Descricao_da_verba, QString(QStringLiteral("V") + codigo)},
                                                {cf::Provento_Desconto, P}, {cf::Valor, 10.0 + i},
                                                {cf::Base_de_Calculo, 1.5 * i}, {cf::Referencia, QString::number(i)},
                                                {cf::Centro_de_Custo, QStringLiteral("C%1").arg(i)},
                                                {cf::Setor, QStringLiteral("S%1").arg(i)},
                                                {cf::Instrucao, QStringLiteral("I%1").arg(i)}});
    }
    ASSERT_TRUE(m->IncluirNovaVerba(false, QStringLiteral("1055"), D, QStringLiteral("NOVA")).ok());
    const auto linhas = m->LinhasDoFuncionario();
    ASSERT_EQ(linhas.size(), 61u);
    for (int i = 0; i < 61; ++i) {
        const LinhaItem &l = linhas[static_cast<size_t>(i)];
        if (i == 55) {
            EXPECT_EQ(l.verba, QStringLiteral("1055"));
            EXPECT_EQ(l.descricao, QStringLiteral("NOVA"));
            EXPECT_DOUBLE_EQ(l.valor.toDouble(), 0.0);
            continue;
        }
        const int k = i < 55 ? i : i - 1;
        SCOPED_TRACE(k);
        EXPECT_EQ(l.verba, QString::number(1000 + k));
        EXPECT_DOUBLE_EQ(l.valor.toDouble(), 10.0 + k);
        EXPECT_DOUBLE_EQ(l.base.toDouble(), 1.5 * k);
        EXPECT_EQ(l.referencia, QString::number(k));
        EXPECT_EQ(l.centroCusto, QStringLiteral("C%1").arg(k));
        EXPECT_EQ(l.setor, QStringLiteral("S%1").arg(k));
        EXPECT_EQ(l.instrucao, QStringLiteral("I%1").arg(k));
    }
    // A linha atual é a nova.
    EXPECT_EQ(e.dm2->Paga.field(cf::Codigo_da_verba_SemAcento).asString(), QStringLiteral("1055"));
}

TEST_F(FolhaMensalTest, RespostaNNNApagaSoASuaLinhaNaoADaRotinaSemPasso)
{
    // A 0020 tem rotina sem passo de referência e é verba padrão: a pergunta dela
    // propõe a própria referência, não o "NNN" da linha anterior.
    e.verba({QStringLiteral("0020"), QStringLiteral("OUTRA"), P, QStringLiteral("10"), true});
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->IncluirNovaVerba(false, QStringLiteral("0001"), P, QStringLiteral("SALARIO"))));
    ASSERT_TRUE(m->IncluirNovaVerba(false, QStringLiteral("0020"), P, QStringLiteral("OUTRA")).ok());
    auto &paga = e.dm2->Paga;
    ASSERT_TRUE(paga.edit().ok());
    ASSERT_TRUE(paga.field(cf::Referencia).setValue(QStringLiteral("5")));
    ASSERT_TRUE(paga.field(cf::Valor).setValue(50.0));
    ASSERT_TRUE(paga.post().ok());
    e.pergunta.respostas.emplace_back(QStringLiteral("NNN"));
    ASSERT_TRUE(m->RecalcularVerbas().ok());
    EXPECT_EQ(codigos(*m), QStringList{QStringLiteral("0020")});
    ASSERT_EQ(e.pergunta.propostas.size(), 2);
    EXPECT_EQ(e.pergunta.propostas[1], QStringLiteral("5"));
    EXPECT_EQ(m->LinhasDoFuncionario()[0].referencia, QStringLiteral("5"));
}

TEST_F(FolhaMensalTest, ExclusoesCaixaDeInformacoesEAvisoDeFerias)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    ASSERT_TRUE(e.dm2->Paga.first().ok());
    const QString info = m->TextoInformacoesVerba();
    EXPECT_TRUE(info.startsWith(QStringLiteral("Verba: 0001 - SALARIO\rRotina: 00     Provento/Desconto: P\r")));
    EXPECT_TRUE(info.contains(QStringLiteral("\rRAIS: NÃO\rINSS: SIM\rIRRF: SIM\rFGTS: SIM\rSal. Família: SIM\r"
                                             "13º Salário: NÃO\rReservatório 01: SIM\rReservatório 02: NÃO\r")));
    EXPECT_EQ(info.count(u'\r'), 22);

    // A verba atual sai, e a verba padrão do mesmo código também.
    ASSERT_TRUE(m->ExcluirVerbaAtual().ok());
    EXPECT_EQ(codigos(*m).first(), QStringLiteral("0011"));
    EXPECT_FALSE(*e.dm2->FunV.locate(cf::Codigo_da_verba, {QStringLiteral("0001")}));
    // Verbas zeradas: todas, pois nada foi calculado.
    ASSERT_TRUE(m->ExcluirVerbasZeradas(false).ok());
    EXPECT_TRUE(codigos(*m).isEmpty());

    EmpresaMovimento::gravar(e.dm2->CFerias, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                              {cf::PGDE, QDate(2009, 12, 20)}, {cf::PGA, QDate(2010, 1, 18)}});
    EXPECT_EQ(m->VerificaFerias(), QStringLiteral("Férias: de 20/12/2009 a 18/01/2010"));
}

TEST_F(FolhaMensalTest, ExclusaoDosLancamentosPedeConfirmacao)
{
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    e.ui.nao();
    EXPECT_TRUE(platform::ui::isSilentAbort(m->ExcluirLancamentosFuncionario()));
    EXPECT_EQ(codigos(*m).size(), 7);
    e.ui.sim();
    ASSERT_TRUE(m->ExcluirLancamentosFuncionario().ok());
    EXPECT_TRUE(codigos(*m).isEmpty());
}

// --- semanal ------------------------------------------------------------------------------

class FolhaSemanalTest : public FolhaMensalTest {
protected:
    void SetUp() override
    {
        FolhaMensalTest::SetUp();
        e.abrir(AberturaFolha::Semanal);
    }
    platform::Status intervalo(const QString &ini, const QString &fim)
    {
        auto &c = e.dm2->PagC;
        if (platform::Status s = c.append(); !s)
            return s;
        c.field(cf::DiaInic).setAsString(ini);
        c.field(cf::DiaFinl).setAsString(fim);
        platform::Status s = c.post();
        if (!s)
            (void)c.cancel();
        return s;
    }
};

TEST_F(FolhaSemanalTest, SemIntervaloNadaAconteceEAvisa)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    const std::function<platform::Status()> operacoes[] = {
        [&] { return m->LancarVerbas(); }, [&] { return m->RecalcularVerba(); },
        [&] { return m->RecalcularVerbas(); }, [&] { return m->ExcluirVerbaAtual(); },
        [&] { return m->ExcluirLancamentosFuncionario(); }, [&] { return m->ExcluirLancamentosTodos(); }};
    for (const auto &op : operacoes) {
        e.ui.esquecer();
        EXPECT_TRUE(platform::ui::isSilentAbort(op()));
        EXPECT_EQ(e.ui.mensagens(), QStringList{FolhaMovimento::MensagemSemIntervalo()});
    }
    EXPECT_TRUE(codigos(*m).isEmpty());
}

TEST_F(FolhaSemanalTest, DiasDoIntervaloConferidosAoGravar)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    struct Caso {
        const char *ini, *fim;
        bool aceito;
    };
    for (const Caso c : {Caso{"1", "7", false}, Caso{"16", "15", false}, Caso{"00", "07", false},
                         Caso{"01", "32", false}, Caso{"0'", "07", false}, Caso{"01", "15", true}}) {
        SCOPED_TRACE(c.ini);
        e.ui.esquecer();
        const auto s = intervalo(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim));
        EXPECT_EQ(s.ok(), c.aceito);
        EXPECT_EQ(e.ui.mensagens().isEmpty(), c.aceito);
    }
    EXPECT_EQ(e.dm2->PagC.recordCount(), 1);
    // Sem janela que diga a competência, o intervalo novo fica com a da folha.
    e.janelas.competencias.clear();
    ASSERT_TRUE(intervalo(QStringLiteral("16"), QStringLiteral("31")).ok());
    EXPECT_EQ(e.dm2->PagC.recordCount(), 2);
    EXPECT_EQ(e.dm2->PagC.field(cf::Competencia_SemAcento).asString(), QStringLiteral("01/10"));
}

TEST_F(FolhaSemanalTest, CadaIntervaloMostraSoAsSuasLinhasPorPredicado)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    ASSERT_TRUE(intervalo(QStringLiteral("01"), QStringLiteral("15")).ok());
    ASSERT_TRUE(intervalo(QStringLiteral("16"), QStringLiteral("31")).ok());
    ASSERT_TRUE(e.dm2->PagC.first().ok());
    ASSERT_TRUE(m->FiltrarIntervalo().ok());
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    EXPECT_EQ(codigos(*m).size(), 7);
    ASSERT_TRUE(e.dm2->PagC.last().ok());
    ASSERT_TRUE(m->FiltrarIntervalo().ok());
    EXPECT_TRUE(codigos(*m).isEmpty());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    ASSERT_TRUE(m->RecalcularVerbas().ok()) << e.ui.mensagens().join(u'|').toStdString();
    // Do dia 16 ao 31: 16 dias de 100,00.
    EXPECT_DOUBLE_EQ(linhasDe(*m).front().valor, 1600.0);
    // Os dias não entram no texto do filtro.
    EXPECT_FALSE(e.dm2->PagQ.filter().contains(cf::DiaInic));
    ASSERT_TRUE(e.dm2->PagC.first().ok());
    ASSERT_TRUE(m->FiltrarIntervalo().ok());
    EXPECT_EQ(codigos(*m).size(), 7);
    EXPECT_DOUBLE_EQ(linhasDe(*m).front().valor, 0.0);
}

// O recálculo trabalha na linha mostrada: o mesmo intervalo aplicado de novo (gravado
// sem mudança antes do recálculo, ou avisado outra vez à janela) deixa as linhas onde
// estavam; só outro intervalo leva as linhas à primeira do intervalo.
TEST_F(FolhaSemanalTest, MesmoIntervaloDeNovoDeixaALinhaAtual)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    ASSERT_TRUE(intervalo(QStringLiteral("01"), QStringLiteral("07")).ok());
    ASSERT_TRUE(intervalo(QStringLiteral("08"), QStringLiteral("15")).ok());
    auto &pagc = e.dm2->PagC;
    ASSERT_TRUE(pagc.first().ok());
    ASSERT_TRUE(m->FiltrarIntervalo().ok());
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    ASSERT_TRUE(m->RecalcularVerbas().ok()) << e.ui.mensagens().join(u'|').toStdString();
    auto &linhas = e.dm2->PagQ;
    const auto verbaAtual = [&linhas] { return linhas.field(cf::Codigo_da_verba_SemAcento).asString(); };
    // O salário (primeira linha) mudado à mão, para ver se o recálculo o refaz.
    ASSERT_TRUE(linhas.first().ok());
    ASSERT_EQ(verbaAtual(), QStringLiteral("0001"));
    ASSERT_TRUE(linhas.edit().ok());
    linhas.field(cf::Valor).setValue(1.0);
    ASSERT_TRUE(linhas.post().ok());
    const auto irParaOFgts = [&] {
        for (auto s = linhas.first(); s.ok() && !linhas.eof(); s = linhas.next())
            if (verbaAtual() == QStringLiteral("0014"))
                return true;
        return false;
    };

    struct Caso {
        const char *nome;
        std::function<platform::Status()> acao;
    };
    const Caso casos[] = {
        {"intervalo avisado de novo", [&] { return m->FiltrarIntervalo(); }},
        {"intervalo gravado sem mudança e recálculo", [&]() -> platform::Status {
             if (platform::Status s = pagc.edit(); !s)
                 return s;
             return m->RecalcularVerba();
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(irParaOFgts());
        ASSERT_TRUE(ok(c.acao())) << e.ui.mensagens().join(u'|').toStdString();
        EXPECT_EQ(verbaAtual(), QStringLiteral("0014"));
    }
    ASSERT_TRUE(linhas.first().ok());
    EXPECT_DOUBLE_EQ(linhas.field(cf::Valor).asFloat(), 1.0) << "o recálculo refez o salário, não a linha mostrada";

    // Outro intervalo: as linhas dele, da primeira.
    ASSERT_TRUE(irParaOFgts());
    ASSERT_TRUE(pagc.last().ok());
    ASSERT_TRUE(m->FiltrarIntervalo().ok());
    EXPECT_TRUE(codigos(*m).isEmpty());
    ASSERT_TRUE(pagc.first().ok());
    ASSERT_TRUE(m->FiltrarIntervalo().ok());
    EXPECT_EQ(codigos(*m).size(), 7);
    EXPECT_EQ(verbaAtual(), QStringLiteral("0001"));
}

TEST(AberturaFolhaTest, CodigoDeEmpresaInvalidoNaoViraCaminho)
{
    EmpresaMovimento e;
    // Um código gravado antes da conferência do cadastro.
    folha::tabelas::AberturaTabelas abertura(e.ui, *e.criacao, e.ambiente.pastas, [] {
        return folha::tabelas::EmpresaFolha{QStringLiteral("../x"), QStringLiteral("EMPRESA")};
    });
    e.dm2->Paga.close();
    const auto s = AbrirTabelasFolha(AberturaFolha::Mensal, *e.dm1, *e.dm2, abertura);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(e.dm2->Paga.isActive());
    EXPECT_FALSE(QDir(e.raiz.filePath(QStringLiteral("Vezav/x"))).exists());
    EXPECT_FALSE(QFile::exists(e.raiz.filePath(QStringLiteral("Vezav/Dados/../x"))));
}

} // namespace

namespace {

TEST_F(FolhaMensalTest, ProcessamentoAutomaticoLancaQuemNaoTemLinhasESegue)
{
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA SEM LINHAS"), 2000);
    e.padrao({"0001", "0011", "0014", "9997", "9998", "9999"});
    e.funcionario(QStringLiteral("0003"), QStringLiteral("JOAO SEM LINHAS"), 1000);
    e.padrao({"0001", "0014", "9997", "9999"});
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    ASSERT_TRUE(e.dm2->Func.first().ok());
    ASSERT_TRUE(ok(m->LancarVerbas()));
    m->setProcessamentoAutomatico(true);
    ASSERT_TRUE(ok(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    EXPECT_FALSE(e.ui.mensagens().contains(FolhaMovimento::MensagemExcluaVerbas()));
    // Os três calculados: o segundo e o terceiro com as suas verbas padrão.
    ASSERT_TRUE(e.dm2->Func.first().ok());
    EXPECT_DOUBLE_EQ(m->LinhasDoFuncionario().back().valor.toDouble(), 2550.44);
    ASSERT_TRUE(e.dm2->Func.next().ok());
    conferir(*m, {{"0001", "30,00", 2000.00, 66.67},
                  {"0011", "011,00", 220.00, 2000.00},
                  {"0014", "8,0", 160.00, 2000.00},
                  {"9997", nullptr, 2000.00, 0},
                  {"9998", nullptr, 220.00, 0},
                  {"9999", nullptr, 1780.00, 0}});
    ASSERT_TRUE(e.dm2->Func.next().ok());
    EXPECT_EQ(codigos(*m), lista({"0001", "0014", "9997", "9999"}));
    EXPECT_DOUBLE_EQ(m->LinhasDoFuncionario().back().valor.toDouble(), 1000.0);
    // O andamento a cada funcionário e, no fim, o que foi feito.
    int andamentos = 0;
    for (const auto &c : e.ui.chamadas())
        if (c.pedido == common::testes::InteracaoGravada::Pedido::Andamento && c.maximo == 3)
            ++andamentos;
    EXPECT_GE(andamentos, 3);
    EXPECT_EQ(e.ui.mensagens().last(),
              QStringLiteral("Recálculo concluído: 3 funcionário(s) calculado(s), 2 com as verbas padrão lançadas."));
}

} // namespace
