// As janelas dos relatórios: o diálogo das datas (data errada avisa e fica aberto), o
// diálogo dos termos (o modelo segue o livro, o pedido sai como digitado), a janela
// da listagem de notas (datas conferidas, F2 só no CNPJ) e o Simples Paulista (a
// compensação maior que o imposto, o zerar e o relatório anual com os totais).
#include "fiscal/relatorios/janelas/dadosperiodo.h"
#include "fiscal/relatorios/janelas/imprimelivros.h"
#include "fiscal/relatorios/janelas/listagemnotasjanela.h"
#include "fiscal/relatorios/janelas/simplespaulista.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/relatorios/fontedataset.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// As fontes do sistema guardam memória que o verificador de vazamentos acusaria.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::relatorios;
using namespace fiscal::relatorios::janelas;
namespace cpt = fiscal::campos;

TEST(DadosPeriodoTest, DataErradaAvisaEFicaAbertoDatasCertasAceitam)
{
    QStringList avisos;
    TDadosImpressaoDtInicFinl d(nullptr, [&](const QString &t) { avisos << t; });
    EXPECT_EQ(d.windowTitle(), u"Dados para impressão");
    d.show();
    QTest::keyClicks(d.DataInicial(), QStringLiteral("01032010"));
    EXPECT_EQ(d.DataInicial()->text(), u"01/03/2010");  // o auxílio de digitação põe as barras
    d.DataFinal()->setText(QStringLiteral("31/02/2010"));
    d.ButtonImprimir()->click();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("'31/02/2010' não é uma data válida.")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);

    d.DataFinal()->setText(QStringLiteral("31/03/2010"));
    d.ButtonImprimir()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.dataInicial(), QDate(2010, 3, 1));
    EXPECT_EQ(d.dataFinal(), QDate(2010, 3, 31));
}

TEST(DadosPeriodoTest, CancelarRejeita)
{
    TDadosImpressaoDtInicFinl d(nullptr, [](const QString &) {});
    d.show();
    d.ButtonCancelar()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(ImprimeLivrosTest, OModeloSegueOLivroEOPedidoSaiComoDigitado)
{
    QString codigoImpresso;
    std::optional<PedidoTermo> impresso;
    ServicosTermos s;
    s.imprimir = [&](const QString &codigo, const PedidoTermo &p) {
        codigoImpresso = codigo;
        impresso = p;
    };
    int pesquisas = 0;
    s.escolherEmpresa = [&pesquisas](QWidget *) {
        ++pesquisas;
        return std::optional<std::pair<QString, QString>>({QStringLiteral("0002"), QStringLiteral("OUTRA LTDA")});
    };
    TImprimeLivros d(nullptr, QStringLiteral("0001"), QStringLiteral("COMERCIO TESTE LTDA"), s, 2010);
    EXPECT_EQ(d.windowTitle(), u"Impressão de Termo de Abertura/Encerramento");
    EXPECT_EQ(d.DataInicial()->date(), QDate(2010, 1, 1));  // o ano do exercício
    EXPECT_EQ(d.DataFinal()->date(), QDate(2010, 12, 31));
    EXPECT_EQ(d.Tipo()->currentText(), u"01- Livro Reg. de Entradas");
    EXPECT_EQ(d.Modelo()->text(), u"P1/A");
    EXPECT_TRUE(d.Abertura()->isChecked());
    d.Tipo()->setCurrentIndex(3);
    EXPECT_TRUE(d.Modelo()->text().isEmpty());
    d.Tipo()->setCurrentIndex(2);
    EXPECT_EQ(d.Modelo()->text(), u"P9");

    d.ButtonEmpresa()->click();
    EXPECT_EQ(d.codigoEmpresa(), u"0002");
    // Um clique num dos rótulos da empresa abre a mesma pesquisa que o botão.
    EXPECT_EQ(d.RotuloCodigo()->text(), u"Código");
    EXPECT_EQ(d.RotuloRazaoSocial()->text(), u"Razão Social");
    d.show();
    QTest::mouseClick(d.RotuloCodigo(), Qt::LeftButton);
    QTest::mouseClick(d.RotuloRazaoSocial(), Qt::LeftButton);
    EXPECT_EQ(pesquisas, 3);
    d.DataInicial()->setDate(QDate(2010, 1, 1));
    d.DataFinal()->setDate(QDate(2010, 12, 31));
    d.VezavFinal()->setText(QStringLiteral("150"));
    d.Encerramento()->setChecked(true);
    d.ButtonImprimir()->click();
    ASSERT_TRUE(impresso.has_value());
    EXPECT_EQ(codigoImpresso, u"0002");
    EXPECT_EQ(impresso->livro, 2);
    EXPECT_EQ(impresso->modelo, u"P9");
    EXPECT_EQ(impresso->vezavFinal, u"150");
    EXPECT_EQ(impresso->numeroOrdem, u"1");
    EXPECT_EQ(impresso->registradoEm, u"Junta Comercial do Estado de São Paulo");
    EXPECT_FALSE(impresso->abertura);
    EXPECT_EQ(impresso->dataFinal, QDate(2010, 12, 31));
}

TEST(ListagemNotasJanelaTest, DatasConferidasAntesDeImprimirEF2SoNoCnpj)
{
    QStringList avisos;
    std::optional<FiltroListagemNotas> impresso;
    ServicosListagemNotas s;
    s.avisar = [&](const QString &t) { avisos << t; };
    s.imprimir = [&](const QString &, const FiltroListagemNotas &f) { impresso = f; };
    s.pesquisarParticipante = [](QWidget *) { return std::optional<QString>(QStringLiteral("11222333000181")); };
    TFrmListagemNFsEntradasSaidas j(nullptr, QStringLiteral("0001"), QStringLiteral("COMERCIO TESTE LTDA"), s);
    EXPECT_EQ(j.windowTitle(), u"Listagem de Notas Fiscais - Entradas e Saídas");
    j.show();
    QApplication::setActiveWindow(&j);
    EXPECT_TRUE(j.Entradas()->isChecked());
    EXPECT_TRUE(j.PorData()->isChecked());

    j.DataInicial()->setText(QStringLiteral("xx"));
    j.DataFinal()->setText(QStringLiteral("31/03/2010"));
    j.ButtonImprimir()->click();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Data inicial inválida.")});
    EXPECT_FALSE(impresso.has_value());

    // F2 fora do CNPJ não pesquisa; no CNPJ, traz o do participante.
    j.DataInicial()->setFocus();
    QTest::keyClick(&j, Qt::Key_F2);
    EXPECT_TRUE(j.Cnpj()->text().isEmpty());
    j.Cnpj()->setFocus();
    QTest::keyClick(&j, Qt::Key_F2);
    EXPECT_EQ(j.Cnpj()->text(), u"11222333000181");

    j.DataInicial()->setText(QStringLiteral("01/03/2010"));
    j.Cnpj()->setText(QStringLiteral("11'222"));
    j.Saidas()->setChecked(true);
    j.PorEspecie()->setChecked(true);
    j.ButtonImprimir()->click();
    ASSERT_TRUE(impresso.has_value());
    EXPECT_EQ(impresso->cnpj, u"11'222");
    EXPECT_TRUE(impresso->saidas);
    EXPECT_TRUE(impresso->porEspecie);
}

class SimplesPaulistaTest : public testing::Test {
protected:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table sipa{&sessao};
    common::testes::InteracaoGravada dialogos;

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const auto *def = fiscal::tabelas::CarregarEstrutura("SIPA.DB");
        ASSERT_NE(def, nullptr);
        const QString nome = *fiscal::tabelas::NomeArquivoEmpresa(fiscal::tabelas::PrefixoTabela(*def),
                                                                  QStringLiteral("0001"));
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), nome).create(fiscal::tabelas::DefinicaoTabela(*def)).ok());
        sipa.setDatabaseName(pasta.path());
        sipa.setTableName(nome);
        ASSERT_TRUE(sipa.open().ok());
        const double imposto[] = {100, 50, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(sipa.append().ok());
            sipa.field(cpt::Mes).setValue(QString::number(m).rightJustified(2, u'0'));
            sipa.field(cpt::Simples_Paulista).setValue(imposto[m - 1]);
            sipa.field(cpt::Compensacoes).setValue(m == 2 ? 70.0 : 0.0);
            sipa.field(cpt::Adicoes).setValue(m == 3 ? 5.5 : 0.0);
            ASSERT_TRUE(sipa.post().ok());
        }
        ASSERT_TRUE(sipa.setIndexName(QStringLiteral("MES INDEX")).ok());
    }

    Currency valor(int mes, const QString &campo)
    {
        EXPECT_TRUE(sipa.first().ok());
        for (int m = 1; m < mes; ++m)
            EXPECT_TRUE(sipa.next().ok());
        return sipa.field(campo).asCurrency();
    }
};

TEST_F(SimplesPaulistaTest, CompensacaoMaiorQueOImpostoBaixaOAcumulado)
{
    fiscal::janelas::TControleMensal janela(nullptr, DefinicaoSimplesPaulista(), sipa, QStringLiteral("0001"),
                                            QStringLiteral("COMERCIO TESTE LTDA"), QString(), dialogos);
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(janela.apertarBotao(0).ok());
    ASSERT_TRUE(janela.apertarBotao(1).ok());
    EXPECT_EQ(valor(2, cpt::Simples_a_recolher), Currency::fromDouble(-20));
    EXPECT_EQ(valor(1, cpt::Simples_acumulado_no_ano), Currency::fromDouble(100));
    EXPECT_EQ(valor(2, cpt::Simples_acumulado_no_ano), Currency::fromDouble(80));
    EXPECT_EQ(valor(3, cpt::Simples_acumulado_no_ano), Currency::fromDouble(165.5));

    // O relatório anual: os totais do imposto, das compensações e das adições.
    comum::FonteDataset fonte(sipa);
    fiscal::apuracao::CabecalhoRelatorioControle cab{QStringLiteral("CONTROLE DO SIMPLES PAULISTA"),
                                                     QStringLiteral("COMERCIO TESTE LTDA"),
                                                     QStringLiteral("11.222.333/0001-81"), QStringLiteral("2010")};
    auto rel = fiscal::apuracao::RelatorioControleMensal(fonte, cab, ColunasRelatorioSimplesPaulista());
    const auto doc = rel->run();
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList linhas;
    for (const QString &l : platform::report::pageTextLines(doc.pages[0]))
        linhas << l.simplified();
    const QString tudo = linhas.join(u'\n');
    EXPECT_TRUE(linhas.contains(u"MÊS SIMPLES PAULISTA COMPENSAÇÕES ADIÇÕES VALOR A RECOLHER VALOR ACUMULADO"))
        << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(u"02 50,00 70,00 0,00 -20,00 80,00")) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(u"Totais: 230,00 70,00 5,50")) << tudo.toStdString();
}

TEST_F(SimplesPaulistaTest, ZerarDeixaDozeMesesZerados)
{
    fiscal::janelas::TControleMensal janela(nullptr, DefinicaoSimplesPaulista(), sipa, QStringLiteral("0001"),
                                            QStringLiteral("COMERCIO TESTE LTDA"), QString(), dialogos);
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    dialogos.sim();
    ASSERT_TRUE(janela.Zerar().ok());
    EXPECT_EQ(sipa.recordCount(), 12);
    EXPECT_EQ(valor(1, cpt::Simples_Paulista), Currency());
    EXPECT_EQ(valor(12, cpt::Simples_acumulado_no_ano), Currency());
}

} // namespace
