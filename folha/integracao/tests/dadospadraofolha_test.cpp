// Uma instalação nova, sem nenhuma verba nem conjunto criado à mão: numa raiz vazia
// as tabelas do sistema recebem os dados que vêm com o programa, e um empregado
// admitido tem a folha do mês e as duas parcelas do 13º calculadas com as verbas e
// os conjuntos padrão e as tabelas oficiais, conferidas ao centavo com as contas
// feitas à mão. O programa montado numa raiz vazia carrega os dados no primeiro
// acesso.
#include "folha/decimo/folhadecimo.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/integracao/tests/programafolhateste.h"
#include "folha/movimento/tests/empresamovimento.h"
#include "folha/verbas/dadosinstalados.h"

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

::testing::AssertionResult certo(const platform::Status &s)
{
    if (s.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.error().text().toStdString();
}

struct Esperada {
    const char *verba;
    double valor;
};

/// O valor de cada verba esperada entre as linhas do funcionário (e nenhuma outra linha).
void conferir(FolhaMovimento &m, const std::vector<Esperada> &esperadas)
{
    const auto lidas = m.LinhasDoFuncionario();
    QStringList codigos;
    for (const auto &l : lidas)
        codigos << l.verba + QLatin1Char('=') + QString::number(l.valor.toDouble(), 'f', 2);
    ASSERT_EQ(lidas.size(), esperadas.size()) << codigos.join(u' ').toStdString();
    for (size_t i = 0; i < lidas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(lidas[i].verba, QString::fromLatin1(esperadas[i].verba)) << codigos.join(u' ').toStdString();
        EXPECT_DOUBLE_EQ(lidas[i].valor.toDouble(), esperadas[i].valor) << codigos.join(u' ').toStdString();
    }
}

class DadosPadraoFolhaTest : public ::testing::Test {
protected:
    EmpresaMovimento e;

    void SetUp() override
    {
        // A raiz só tem as tabelas vazias: a carga da primeira partida as enche.
        auto carga = folha::verbas::CarregarDadosInstalados(e.ambiente.pastas.dados);
        ASSERT_TRUE(carga.ok()) << carga.error().text().toStdString();
    }

    /// Admite o empregado e importa para ele o conjunto padrão 1.
    void admitir(double salario, const QDate &admissao)
    {
        e.funcionario(QStringLiteral("0001"), QStringLiteral("ANA PADEIRA"), salario,
                      {{cf::Data_de_admissao, admissao}, {cf::Numero_de_dependentes, 0.0}});
        ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
        ASSERT_TRUE(certo(folha::funcionarios::ImportarVerbasPadrao(*e.dm2, false)));
    }
};

TEST_F(DadosPadraoFolhaTest, FolhaDoMesComAsVerbasEAsTabelasQueVemComOPrograma)
{
    // Abril de 2010, salário de 2.000,00, sem dependentes. Tabelas de 01/2010 a 05/2010:
    // INSS 11 % (faixa até 3.416,54) = 220,00; IRRF sobre 2.000,00 − 220,00 = 1.780,00,
    // faixa de 7,5 % com 112,43 a deduzir = 21,07; FGTS 8 % = 160,00; salário-família
    // nenhum (remuneração acima de 798,30). Proventos 2.000,00, descontos 241,07,
    // líquido 1.758,93.
    admitir(2000.0, QDate(2009, 3, 2));
    e.abrir(AberturaFolha::Mensal);
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("04/10"));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(certo(m->LancarVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    ASSERT_TRUE(certo(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    conferir(*m, {{"0001", 2000.00},
                  {"8000", 220.00},
                  {"8001", 160.00},
                  {"8002", 21.07},
                  {"8003", 0.00},
                  {"9997", 2000.00},
                  {"9998", 241.07},
                  {"9999", 1758.93}});
    EXPECT_TRUE(e.ui.mensagens().isEmpty()) << e.ui.mensagens().join(u'|').toStdString();
}

TEST_F(DadosPadraoFolhaTest, ContribuicaoSindicalDeMarcoEntraComAVerbaDoCadastro)
{
    // Em março a folha lança a contribuição sindical (5009): um dia do salário,
    // 1.500,00 / 30 = 50,00, desconto que não muda as bases. INSS 9 % de 1.500,00 =
    // 135,00 (faixa até 1.708,27); IRRF isento (1.365,00 abaixo de 1.499,15).
    admitir(1500.0, QDate(2009, 3, 2));
    e.abrir(AberturaFolha::Mensal);
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("03/10"));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(certo(m->LancarVerbas()));
    ASSERT_TRUE(certo(m->RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    conferir(*m, {{"0001", 1500.00},
                  {"5009", 50.00},
                  {"8000", 135.00},
                  {"8001", 120.00},
                  {"8002", 0.00},
                  {"8003", 0.00},
                  {"9997", 1500.00},
                  {"9998", 185.00},
                  {"9999", 1315.00}});
}

TEST_F(DadosPadraoFolhaTest, DuasParcelasDoDecimoTerceiroComOsConjuntos61E91)
{
    // Admitida em 01/02/2010 com 1.800,00: onze meses de 2010.
    // 1ª parcela (11/10): 1.800,00 / 24 × 11 = 825,00; FGTS 8 % = 66,00.
    // 2ª parcela (12/10): 13º 1.800,00 / 12 × 11 = 1.650,00; INSS 9 % (faixa até
    // 1.733,70) = 148,50; FGTS 8 % = 132,00; IRRF sobre 1.650,00 − 148,50 = 1.501,50:
    // 7,5 % − 112,43 = 0,18, abaixo de R$ 10,00, não retido; a 1ª parcela de 825,00
    // descontada; descontos 973,50; líquido 676,50.
    using folha::decimo::Parcela;
    admitir(1800.0, QDate(2010, 2, 1));
    platform::db::Table adian13{&e.sessao}, adian13Ferias{&e.sessao};
    const auto abrir = [&](Parcela p) {
        ASSERT_TRUE(certo(folha::decimo::AbrirTabelasDecimo(p, *e.dm1, *e.dm2, *e.abertura, &adian13, &adian13Ferias)));
        if (!e.dm2->Func.isActive())
            ASSERT_TRUE(e.dm2->Func.open().ok());
        ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    };
    const auto folha = [&](Parcela p, const QString &competencia) {
        auto f = std::make_unique<folha::decimo::FolhaDecimo>(
            p, e.ctx, TabelasDaFolha(TipoFolha::Mensal, *e.dm1, *e.dm2),
            folha::decimo::TabelasDoMotorDecimo(*e.dm1, *e.dm2, &e.setup, &adian13, &adian13Ferias),
            folha::decimo::TabelasDoDecimo(*e.dm1, *e.dm2), e.ui, e.pergunta);
        EXPECT_TRUE(certo(f->moldura().AplicarCompetencia(competencia)));
        return f;
    };
    abrir(Parcela::Primeira);
    {
        auto primeira = folha(Parcela::Primeira, QStringLiteral("11/10"));
        ASSERT_TRUE(certo(primeira->LancarVerbas()));
        ASSERT_TRUE(certo(primeira->moldura().RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
        conferir(primeira->moldura(), {{"5001", 825.00}, {"8001", 66.00}, {"9997", 825.00}, {"9998", 0.00},
                                       {"9999", 825.00}});
    }
    abrir(Parcela::Segunda);
    auto segunda = folha(Parcela::Segunda, QStringLiteral("12/10"));
    ASSERT_TRUE(certo(segunda->LancarVerbas()));
    ASSERT_TRUE(certo(segunda->moldura().RecalcularVerbas())) << e.ui.mensagens().join(u'|').toStdString();
    conferir(segunda->moldura(), {{"0001", 1650.00},
                                  {"5003", 825.00},
                                  {"8000", 148.50},
                                  {"8001", 132.00},
                                  {"8002", 0.00},
                                  {"9997", 1650.00},
                                  {"9998", 973.50},
                                  {"9999", 676.50}});
}

class PrimeiroAcessoFolhaTest : public folha::testes::ProgramaFolhaTeste {};

TEST_F(PrimeiroAcessoFolhaTest, PrimeiroAcessoNumaRaizVaziaTrazVerbasConjuntosTabelasECbo)
{
    const QString dados = programa->pastas().dados;
    const auto linhas = [&](const char *arquivo) {
        platform::db::Session s;
        platform::db::Table t(&s);
        t.setDatabaseName(dados);
        t.setTableName(QString::fromLatin1(arquivo));
        return t.open() ? t.recordCount() : -1;
    };
    EXPECT_GT(linhas("VERBAS.DB"), 40);
    EXPECT_GE(linhas("CODPVERB.DB"), 4);
    EXPECT_EQ(linhas("INSS.DB"), (folha::verbas::kAnoFinalTabelas - 2008 + 1) * 12);
    EXPECT_EQ(linhas("IRRF.DB"), (folha::verbas::kAnoFinalTabelas - 2008 + 1) * 12);
    EXPECT_GT(linhas("CBO.DB"), 2600);
    // Os conjuntos do sistema estão nos módulos de dados reabertos.
    auto &conjuntos = programa->dm2().CodPVerb;
    if (!conjuntos.isActive())
        ASSERT_TRUE(conjuntos.open().ok());
    for (int n : {1, 31, 61, 91})
        EXPECT_TRUE(conjuntos.locate(cf::CodigoPadronizacaoVerba, {n}).value()) << n;
}

} // namespace
