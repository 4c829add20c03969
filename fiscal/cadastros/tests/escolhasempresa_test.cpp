// As escolhas prontas: o valor gravado por cada opção padrão, as faixas do Simples,
// a gravação sem postar e a árvore de anexos.
#include "fiscal/cadastros/escolhasempresa.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"

using namespace fiscal::cadastros;

namespace {

struct CasoPadrao {
    const char *dialogo;
    const char *campo;
    const char *valor;  // gravado pela opção padrão
};

class EscolhaPadraoTest : public TabelaEmpresasTeste, public testing::WithParamInterface<CasoPadrao> {};

TEST_P(EscolhaPadraoTest, OpcaoPadraoGravaOValorDaTabela)
{
    incluir("0001", "Alfa");
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QString::fromUtf8(GetParam().campo)).setAsString(QStringLiteral("16,0"));
    ASSERT_TRUE(empresas->post().ok());
    const DialogoEscolha *d = DialogoPorNome(QString::fromUtf8(GetParam().dialogo));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(AplicarEscolha(*empresas, *d, d->padrao).ok());
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Edit) << "a escolha não grava a linha";
    EXPECT_EQ(valor(GetParam().campo), QString::fromUtf8(GetParam().valor));
}

INSTANTIATE_TEST_SUITE_P(Dialogos, EscolhaPadraoTest,
                         testing::Values(CasoPadrao{"TAliqLP", "Alíq. do Lucro Presumido", "8,0"},
                                         CasoPadrao{"TAliqIRPJ", "Alíq. do IR", "15,0"},
                                         CasoPadrao{"TBCdaCS", "Alíq. da BC da CS", "12,0"},
                                         CasoPadrao{"TAliqCS", "Alíq. da CS", "9,0"},
                                         CasoPadrao{"TAliqCofins", "Alíq. do Cofins", "3,0"},
                                         CasoPadrao{"TAliqPIS", "Alíq. do PIS", "0,65"},
                                         CasoPadrao{"TTipodeEmpresa", "Tipo de empresa", "1"},
                                         CasoPadrao{"TTipodeEstabelecimento", "Tipo de estabelecimento", "1"},
                                         CasoPadrao{"TRegimeICMS", "Regime", "05"},
                                         CasoPadrao{"TTipoGIA", "Tipo de Gia", "1"},
                                         CasoPadrao{"TTabelaSimples", "Alíq. do Simples", "3,0"},
                                         CasoPadrao{"TPorte", "Descrição do porte", "Microempresa"}),
                         [](const auto &info) { return std::string(info.param.dialogo); });

TEST(TabelaSimplesTest, VinteETresFaixasComTabelaEAliquota)
{
    const DialogoEscolha *d = DialogoPorNome(QStringLiteral("TTabelaSimples"));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->opcoes.size(), 23u);
    auto valores = [&](int i) {
        const auto &v = d->opcoes[static_cast<size_t>(i)].valores;
        return std::make_pair(v.at(0).valor, v.at(1).valor);
    };
    EXPECT_EQ(valores(3), std::make_pair(QStringLiteral("5,4"), QStringLiteral("1")));
    // A primeira faixa de EPP tem a alíquota da última de ME, mas grava a tabela 2.
    EXPECT_EQ(valores(4), std::make_pair(QStringLiteral("5,4"), QStringLiteral("2")));
    EXPECT_EQ(valores(22), std::make_pair(QStringLiteral("12,6"), QStringLiteral("2")));
    EXPECT_TRUE(d->opcoes[0].legenda.startsWith(QStringLiteral("Até R$  60.000,00 ")));
    EXPECT_TRUE(d->opcoes[0].legenda.endsWith(QStringLiteral("3,0 %")));
}

class EscolhaOutrasTest : public TabelaEmpresasTeste {};

TEST_F(EscolhaOutrasTest, OutrasNaBaseDaContribuicaoEsvaziaOCampo)
{
    incluir("0001", "Alfa");
    const DialogoEscolha *d = DialogoPorNome(QStringLiteral("TBCdaCS"));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(AplicarEscolha(*empresas, *d, 0).ok());
    ASSERT_TRUE(AplicarEscolha(*empresas, *d, 1).ok());
    EXPECT_TRUE(empresas->field(QStringLiteral("Alíq. da BC da CS")).isNull());
}

TEST_F(EscolhaOutrasTest, PorteGravaDescricaoECodigo)
{
    incluir("0001", "Alfa");
    const DialogoEscolha *d = DialogoPorNome(QStringLiteral("TPorte"));
    ASSERT_TRUE(AplicarEscolha(*empresas, *d, 2).ok());
    EXPECT_EQ(valor("Descrição do porte"), QStringLiteral("Empresa de grande porte"));
    EXPECT_EQ(valor("Porte da empresa"), QStringLiteral("3"));
}

TEST_F(EscolhaOutrasTest, OpcaoInexistenteNaoMudaNada)
{
    incluir("0001", "Alfa");
    EXPECT_FALSE(AplicarEscolha(*empresas, *DialogoPorNome(QStringLiteral("TAliqIRPJ")), 7).ok());
    EXPECT_EQ(empresas->state(), platform::db::DatasetState::Browse);
}

TEST(AnexosTest, CincoAnexosETrintaEUmaAtividades)
{
    int folhas = 0;
    for (const AnexoSimples &a : AnexosSimplesNacional()) {
        EXPECT_TRUE(CodigoAnexoDoNo(a.titulo).isEmpty()) << a.titulo.toStdString();
        for (const QString &atividade : a.atividades) {
            ++folhas;
            EXPECT_FALSE(CodigoAnexoDoNo(atividade).isEmpty());
        }
    }
    EXPECT_EQ(AnexosSimplesNacional().size(), 5u);
    EXPECT_EQ(folhas, 31);
    EXPECT_EQ(CodigoAnexoDoNo(AnexosSimplesNacional()[4].atividades.last()), QStringLiteral("05"));
}

TEST(AnexosTest, DestinoPorContexto)
{
    EXPECT_EQ(DestinoDoContexto(QStringLiteral("CadastroEmpresas"))->campo, QStringLiteral("SN_AnexoPrincipal"));
    EXPECT_EQ(DestinoDoContexto(QStringLiteral("LanctoECF"))->conjunto, QStringLiteral("DM2.TbECFA"));
    EXPECT_FALSE(DestinoDoContexto(QStringLiteral("Outro")).has_value());
}

TEST(UnidadesFederacaoTest, VinteESeteComCodigoNaFrente)
{
    ASSERT_EQ(UnidadesFederacao().size(), 27);
    EXPECT_EQ(UnidadesFederacao().first(), QStringLiteral("AC - Acre"));
    EXPECT_EQ(UnidadesFederacao().last(), QStringLiteral("TO - Tocantins"));
}

} // namespace
