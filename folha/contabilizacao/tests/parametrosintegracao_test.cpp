// Os parâmetros da integração na empresa: as datas levadas a cada competência, o plano
// padrão sugerido, e a conferência de que a empresa do fiscal é a mesma da folha.
#include "folha/contabilizacao/parametrosintegracao.h"

#include "common/tabelas/cargareferencia.h"
#include "folha/contabilizacao/configuracaoverbas.h"
#include "folha/contabilizacao/integracaodiario.h"
#include "folha/contabilizacao/lotesfolha.h"
#include "folha/contabilizacao/tests/mescontabil_fixture.h"
#include "platform/errors/abort.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using namespace folha::contabilizacao;
namespace cf = folha::campos;

namespace {

struct CasoData {
    const char *guardada;  // vazia: sem data
    int regra;             // posição em kDatasPagamento
    const char *competencia;
    const char *esperada;
};

class DataNaCompetenciaTest : public ::testing::TestWithParam<CasoData> {};

TEST_P(DataNaCompetenciaTest, MantemODiaNoMesDaRegra)
{
    const CasoData &c = GetParam();
    const QDate guardada = QDate::fromString(QString::fromLatin1(c.guardada), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(DataNaCompetencia(guardada, kDatasPagamento[static_cast<size_t>(c.regra)], QString::fromLatin1(c.competencia))
                  .toString(QStringLiteral("dd/MM/yyyy")),
              QString::fromLatin1(c.esperada));
}

// 1: pagamento da folha (mês seguinte, dia 05); 0: adiantamento (mês da competência, dia 20).
INSTANTIATE_TEST_SUITE_P(Casos, DataNaCompetenciaTest,
                         ::testing::Values(CasoData{"", 1, "12/10", "05/01/2011"},
                                           CasoData{"31/10/2010", 1, "12/10", "31/01/2011"},
                                           CasoData{"31/01/2010", 1, "01/10", "28/02/2010"},
                                           CasoData{"31/01/2012", 1, "01/12", "29/02/2012"},
                                           CasoData{"", 0, "11/10", "20/11/2010"},
                                           CasoData{"31/12/2009", 0, "04/99", "30/04/1999"}));

class ParametrosEmpresaTest : public folha::testes::MesContabilTeste {};

TEST_F(ParametrosEmpresaTest, AberturaPoeAProvisaoNoUltimoDiaEMarcaAsOpcoesVazias)
{
    // A empresa do teste foi aberta na 11/10; o usuário mudou a provisão e abre na 12/10.
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::ItgrDtPrvsFolha).setAsDate(QDate(2010, 12, 10));
    empresas->field(cf::ItgrPrvsFerias).clear();
    ASSERT_TRUE(empresas->post().ok());
    ASSERT_TRUE(AjustarDatasIntegracao(*empresas, QStringLiteral("12/10")).ok());
    EXPECT_EQ(empresas->field(cf::ItgrDtPrvsFolha).asDate(), QDate(2010, 12, 31));
    EXPECT_EQ(empresas->field(cf::ItgrPrvsFerias).asString(), QStringLiteral("S"));
    EXPECT_EQ(empresas->field(cf::ItgrPrvsFolhaAuton).asString(), QStringLiteral("N")) << "a escolha do usuário fica";
    EXPECT_EQ(empresas->field(cf::ItgrDtPgtoInss).asDate(), QDate(2011, 1, 1));
    EXPECT_FALSE(AjustarDatasIntegracao(*empresas, QStringLiteral("13/1'")).ok());
}

TEST_F(ParametrosEmpresaTest, SugerirSobrescreveTrezeParesEDeixaOsOutrosDois)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CodCtaFeriasDebt).setAsString(QStringLiteral("999.999-9"));
    empresas->field(cf::CodCtaAutonDebt).setAsString(QStringLiteral("888.888-8"));
    ASSERT_TRUE(empresas->post().ok());
    ASSERT_TRUE(SugerirContasEmpresa(*empresas).ok());
    EXPECT_EQ(empresas->field(cf::CodCtaFeriasDebt).asString(), QStringLiteral("364.010-6"));
    EXPECT_EQ(empresas->field(cf::CodCtaAutonDebt).asString(), QStringLiteral("888.888-8"));
    EXPECT_TRUE(empresas->field(cf::CodCtaDescProLabCred).asString().isEmpty());
    EXPECT_EQ(ContaCaixa(*empresas), QStringLiteral("111.102-3"));
}

struct CasoEmpresaFiscal {
    const char *codigo;
    const char *cnpjFolha;
    const char *ceiFolha;
    bool aceita;
    const char *trechoMensagem;
};

class EmpresaFiscalTest : public folha::testes::MesContabilTeste,
                          public ::testing::WithParamInterface<CasoEmpresaFiscal> {};

TEST_P(EmpresaFiscalTest, SoAceitaAMesmaEmpresa)
{
    const CasoEmpresaFiscal &c = GetParam();
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CGC_MF).setAsString(QString::fromLatin1(c.cnpjFolha));
    empresas->field(cf::CEI_INSS).setAsString(QString::fromLatin1(c.ceiFolha));
    ASSERT_TRUE(empresas->post().ok());
    const platform::Status s =
        ConferirEmpresaFiscal(sessao, fiscal, *empresas, QString::fromLatin1(c.codigo), QStringLiteral("VornContábil"), ui);
    EXPECT_EQ(s.ok(), c.aceita);
    if (!c.aceita) {
        EXPECT_TRUE(platform::ui::isSilentAbort(s));
        ASSERT_EQ(ui.mensagens().size(), 1);
        EXPECT_TRUE(ui.mensagens().first().contains(QString::fromUtf8(c.trechoMensagem)))
            << ui.mensagens().first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EmpresaFiscalTest,
    ::testing::Values(CasoEmpresaFiscal{"0001", "12345678000195", "", true, ""},
                      CasoEmpresaFiscal{"0002", "12345678000195", "", false, "não tem o CNPJ/CEI"},
                      CasoEmpresaFiscal{"0009", "12345678000195", "", false, "não está cadastrada"},
                      CasoEmpresaFiscal{"../x", "12345678000195", "", false, "4 letras ou algarismos"},
                      CasoEmpresaFiscal{"0001", "", "", false, "Informe o CNPJ ou o CEI"},
                      // Sem CNPJ, vale o CEI: o do fiscal (também sem CNPJ) é outro.
                      CasoEmpresaFiscal{"0001", "", "123456789012", false, "não tem o CNPJ/CEI"}));

// Sem o cadastro de empresas do programa fiscal, a mensagem diz onde ele foi procurado
// e o que fazer.
class EmpresaFiscalAusenteTest : public folha::testes::MesContabilTeste {};
TEST_F(EmpresaFiscalAusenteTest, MensagemDizOndeEOQueFazer)
{
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CGC_MF).setAsString(QStringLiteral("12345678000195"));
    ASSERT_TRUE(empresas->post().ok());
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    const platform::Status s =
        ConferirEmpresaFiscal(sessao, vazia.path(), *empresas, QStringLiteral("0001"), QStringLiteral("VornContábil"), ui);
    EXPECT_FALSE(s.ok());
    ASSERT_EQ(ui.mensagens().size(), 1);
    const QString m = ui.mensagens().first();
    EXPECT_TRUE(m.startsWith(QStringLiteral("O cadastro de empresas do VornContábil não foi encontrado em "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Instale o VornContábil nesta estação"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("cadastre nele a empresa antes de integrar"))) << m.toStdString();
}

// Os rótulos das datas e das opções da integração, como a janela os mostra.
TEST(RotulosIntegracaoTest, FolhasDoProgramaEAutonomosComAcento)
{
    QStringList rotulos;
    for (const DataIntegracao &d : kDatasPagamento)
        rotulos << QString::fromUtf16(d.rotulo);
    for (const OpcaoIntegracao &o : kOpcoesIntegracao)
        rotulos << QString::fromUtf16(o.texto);
    for (const char16_t *esperado : {u"Folha dos funcionários", u"Folha de pro-labore", u"Folha de autônomos",
                                     u"Lançar pagamento da folha de autônomos"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf16(esperado))) << QString::fromUtf16(esperado).toStdString();
    for (const QString &r : rotulos) {
        EXPECT_FALSE(r.contains(QStringLiteral("Vezav"))) << r.toStdString();
        EXPECT_FALSE(r.contains(QStringLiteral("autonômo"))) << r.toStdString();
    }
}

// O plano de contas geral que o programa fiscal entrega (o arquivo de linhas do
// repositório), carregado como o escritório novo o carrega no plano da empresa: as
// contas que "Sugerir" grava são analíticas dele, e o mês inteiro da empresa do teste
// entra no diário do fiscal sem conta criada à mão.
class PlanoEntregueTest : public folha::testes::MesContabilTeste {
protected:
    void SetUp() override
    {
        MesContabilTeste::SetUp();
        const QString arquivo = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
            QStringLiteral("../../../fiscal/tabelas/referencias/planogeral.tsv"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        auto linhas = common::tabelas::LerLinhasReferencia(f.readAll(), arquivo);
        ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
        const int codigo = static_cast<int>(linhas->colunas.indexOf(QStringLiteral("CodCta")));
        const int grau = static_cast<int>(linhas->colunas.indexOf(QStringLiteral("GrauCta")));
        ASSERT_GE(codigo, 0);
        ASSERT_GE(grau, 0);
        for (const auto &l : linhas->linhas)
            if (l.valores[grau] == u"5")
                analiticas.insert(l.valores[codigo]);
        ASSERT_TRUE(planoFiscal->emptyTable().ok());
        planoFiscal->close();
        auto carga = common::tabelas::CarregarReferencia(sessao, QDir(exercicio).filePath(QStringLiteral("Cont0001.db")),
                                                         *linhas, {QStringLiteral("CodCta")});
        ASSERT_TRUE(carga.ok()) << carga.error().text().toStdString();
        ASSERT_TRUE(planoFiscal->open().ok());
    }
    QSet<QString> analiticas;
};

TEST_F(PlanoEntregueTest, ContasSugeridasSaoAnaliticasEOMesEntraNoDiario)
{
    for (const ParContas &p : kParesContas)
        for (const char16_t *conta : {p.sugeridaDebito, p.sugeridaCredito})
            if (conta)
                EXPECT_TRUE(analiticas.contains(QString::fromUtf16(conta))) << QString::fromUtf16(conta).toStdString();
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(cf::CodCtaAdiantSalCred).setAsString(QString());
    EXPECT_TRUE(analiticas.contains(ContaCaixa(*empresas))) << "a conta de caixa sem a do adiantamento";
    ASSERT_TRUE(empresas->cancel().ok());

    ContextoPreparacao p;
    static_cast<ContextoEmpresa &>(p) = contextoEmpresa();
    p.configuracao = configuracao.get();
    ASSERT_TRUE(PrepararVerbas(p, ui).ok());
    ContextoLotes c;
    static_cast<ContextoEmpresa &>(c) = contextoEmpresa();
    c.configuracao = configuracao.get();
    c.salarioBase = [this](platform::db::Dataset &f) { return salarioBase(f); };
    const auto d = LerDadosLotes(c);
    ASSERT_TRUE(d.ok()) << d.error().text().toStdString();
    const ResultadoLotes r = MontarLotes(*d);
    ASSERT_GE(r.lotes.size(), 10u);
    for (const LoteFolha &l : r.lotes)
        for (const QString &conta : {l.debito, l.credito})
            EXPECT_TRUE(analiticas.contains(conta)) << l.codHist.toStdString() << ": " << conta.toStdString();

    ContextoIntegracaoDiario i;
    static_cast<ContextoEmpresa &>(i) = contextoEmpresa();
    i.agora = QDateTime(QDate(2010, 12, 6), QTime(9, 30));
    ASSERT_TRUE(IntegrarNoDiario(i, r.lotes, ui).ok());
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("Integração realizada com sucesso!"));
    ASSERT_TRUE(lotesFiscal->refresh().ok());
    EXPECT_GE(lotesFiscal->recordCount(), 10);
}

} // namespace
