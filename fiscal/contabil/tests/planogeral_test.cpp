// O plano de contas geral entregue com o programa: carregado no plano geral da pasta
// de dados, com o dígito de cada código pela regra do programa, as ligações de grau
// certas e as contas que os relatórios esperam; copiado para a empresa, passa na
// conferência da ligação das contas.
#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/planocontas.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/linhasiniciais.h"
#include "platform/db/tablefile.h"

#include <QHash>
#include <QMap>

namespace fiscal::contabil {
namespace {

class PlanoGeralEntregue : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->PlanCont, &dm2->PesqPlanCont});
        ASSERT_TRUE(dados.isValid());
        ASSERT_TRUE(platform::db::TableFile(dados.path(), QStringLiteral("Cont.DB"))
                        .create(tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura("CONT.DB")))
                        .ok());
        geral.setDatabaseName(dados.path());
        geral.setTableName(QStringLiteral("Cont.DB"));
    }
    QString arquivoGeral() const { return platform::db::tablePath(dados.path(), QStringLiteral("Cont.DB")); }
    ContextoPlano plano()
    {
        return ContextoPlano{*dm2, dialogos, dados.path(), amb.pasta.path(), amb.exercicio, amb.codigo, {}};
    }
    QTemporaryDir dados;
    platform::db::Table geral{&amb.sessao};
};

TEST_F(PlanoGeralEntregue, CodigosComDigitoGrausLigadosEContasDoResumo)
{
    ASSERT_TRUE(tabelas::GarantirPlanoGeral(amb.sessao, arquivoGeral()).ok());
    ASSERT_TRUE(geral.open().ok());
    ASSERT_GE(geral.recordCount(), 100);
    QHash<QString, int> graus;
    QMap<QString, QString> pais;
    int analiticas = 0;
    for (auto s = geral.first(); s && !geral.eof(); s = geral.next()) {
        const QString codigo = geral.field(QStringLiteral("CodCta")).asString();
        const int grau = static_cast<int>(geral.field(QStringLiteral("GrauCta")).asFloat());
        EXPECT_TRUE(CodigoContaConfere(codigo)) << codigo.toStdString();
        EXPECT_FALSE(graus.contains(codigo)) << "repetida: " << codigo.toStdString();
        EXPECT_TRUE(grau >= 1 && grau <= 5) << codigo.toStdString();
        const QString natureza = geral.field(QStringLiteral("NatCta")).asString();
        EXPECT_TRUE(natureza == u"D" || natureza == u"C") << codigo.toStdString();
        EXPECT_LE(geral.field(QStringLiteral("DescrCta")).asString().size(), 40);
        graus.insert(codigo, grau);
        pais.insert(codigo, geral.field(QStringLiteral("CodCtaGrupo")).asString());
        analiticas += grau == 5;
    }
    // Na ordem dos códigos cada analítica vem depois da sua sintética de grau 4: a
    // religação pela ordem dos códigos deixa o plano como veio.
    QString ultimaGrau4;
    for (const QString &codigo : pais.keys()) {
        if (graus.value(codigo) == 4)
            ultimaGrau4 = codigo;
        else if (graus.value(codigo) == 5)
            EXPECT_EQ(pais.value(codigo), ultimaGrau4) << codigo.toStdString();
    }
    EXPECT_GE(analiticas, 50);
    // Os grupos do plano no grau 1; a conta de resultado do encerramento (o padrão
    // "595.000-7") é analítica, senão o encerramento a recusa.
    for (const char *c : {"100.000-7", "200.000-7", "300.000-7", "400.000-7", "500.000-7"})
        EXPECT_EQ(graus.value(QString::fromLatin1(c)), 1) << c;
    EXPECT_EQ(graus.value(QStringLiteral("595.000-7")), 5);

    // Copiado para a empresa, o plano passa na conferência da ligação das contas.
    auto c = plano();
    auto copiadas = CopiarContasQueFaltam(c, arquivoGeral());
    ASSERT_TRUE(copiadas.ok()) << copiadas.error().text().toStdString();
    EXPECT_EQ(*copiadas, graus.size());
    ASSERT_TRUE(VerificarLigacaoContas(c).ok());
    EXPECT_TRUE(dialogos.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia).empty());
}

// Uma segunda carga não repete contas, nem muda a que o escritório alterou, nem traz de
// volta a que ele apagou.
TEST_F(PlanoGeralEntregue, RecargaNaoMexeNoQueOEscritorioFez)
{
    ASSERT_TRUE(tabelas::GarantirPlanoGeral(amb.sessao, arquivoGeral()).ok());
    ASSERT_TRUE(geral.open().ok());
    const qint64 total = geral.recordCount();
    ASSERT_TRUE(*geral.locate(QStringLiteral("CodCta"), {QStringLiteral("111.101-5")}));
    ASSERT_TRUE(geral.edit().ok());
    geral.field(QStringLiteral("DescrCta")).setAsString(QStringLiteral("CAIXA GERAL"));
    ASSERT_TRUE(geral.post().ok());
    ASSERT_TRUE(*geral.locate(QStringLiteral("CodCta"), {QStringLiteral("111.102-3")}));
    ASSERT_TRUE(geral.deleteRecord().ok());
    geral.close();
    ASSERT_TRUE(tabelas::GarantirPlanoGeral(amb.sessao, arquivoGeral()).ok());
    ASSERT_TRUE(geral.open().ok());
    EXPECT_EQ(geral.recordCount(), total - 1);
    ASSERT_TRUE(*geral.locate(QStringLiteral("CodCta"), {QStringLiteral("111.101-5")}));
    EXPECT_EQ(geral.field(QStringLiteral("DescrCta")).asString(), QStringLiteral("CAIXA GERAL"));
}

} // namespace
} // namespace fiscal::contabil
