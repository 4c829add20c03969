// O plano de contas geral entregue com o programa: carregado no plano geral da pasta
// de dados, com o dígito de cada código pela regra do programa, as ligações de grau
// certas e as contas que os relatórios esperam; copiado para a empresa, passa na
// conferência da ligação das contas. Um plano gravado por uma versão anterior chega
// às contas que a versão nova mudou, sem mexer no que o escritório mudou.
#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/planocontas.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/linhasiniciais.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/tablefile.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QFileInfo>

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

    // Uma conta de caixa só: as analíticas com "CAIXA" no título são as de "111.100-7".
    // No passivo circulante, um título de analítica não se repete (uma conta por
    // obrigação: salários, FGTS, INSS, provisões).
    QHash<QString, QString> titulos;
    for (auto s = geral.first(); s && !geral.eof(); s = geral.next()) {
        const QString codigo = geral.field(QStringLiteral("CodCta")).asString();
        const QString titulo = geral.field(QStringLiteral("DescrCta")).asString();
        if (graus.value(codigo) != 5)
            continue;
        if (titulo.contains(QStringLiteral("CAIXA")))
            EXPECT_EQ(pais.value(codigo), QStringLiteral("111.100-7")) << codigo.toStdString();
        if (codigo.startsWith(QStringLiteral("21"))) {
            EXPECT_FALSE(titulos.contains(titulo)) << codigo.toStdString() << " repete " << titulos.value(titulo).toStdString();
            titulos.insert(titulo, codigo);
        }
    }

    // Copiado para a empresa, o plano passa na conferência da ligação das contas, antes
    // e depois da religação pela ordem dos códigos, que não muda nenhuma conta.
    auto c = plano();
    auto copiadas = CopiarContasQueFaltam(c, arquivoGeral());
    ASSERT_TRUE(copiadas.ok()) << copiadas.error().text().toStdString();
    EXPECT_EQ(*copiadas, graus.size());
    ASSERT_TRUE(VerificarLigacaoContas(c).ok());
    EXPECT_TRUE(dialogos.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia).empty());
    dialogos.sim();
    ASSERT_TRUE(ReinformarContaSintetica(c).ok());
    const auto religadas = dialogos.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia);
    EXPECT_TRUE(religadas.empty()) << (religadas.empty() ? std::string() : religadas.front().texto.toStdString());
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

// Uma pasta de dados que carregou a versão 1 do plano entregue (a conta de resultado
// "595.000-7" no grau 1): a partida seguinte a deixa analítica, sob o grupo novo.
TEST_F(PlanoGeralEntregue, PastaDaVersaoAntigaChegaAContaDeResultadoAnalitica)
{
    auto atuais = tabelas::LinhasDoPlanoGeral();
    auto anteriores = tabelas::LinhasAnterioresDoPlanoGeral();
    ASSERT_TRUE(atuais.ok() && anteriores.ok());
    ASSERT_EQ(anteriores->colunas, atuais->colunas.mid(0, anteriores->colunas.size()));
    // O plano como a versão 1 o gravava: só as linhas dela, com os valores de então.
    common::tabelas::LinhasReferencia versao1 = *atuais;
    versao1.linhas.clear();
    versao1.versao = 1;
    for (const auto &l : atuais->linhas) {
        if (l.versao != 1)
            continue;
        auto linha = l;
        for (const auto &antiga : anteriores->linhas)
            if (antiga.valores.first() == l.valores.first())
                for (int i = 0; i < antiga.valores.size(); ++i)
                    linha.valores[i] = antiga.valores.at(i);
        versao1.linhas.push_back(linha);
    }
    ASSERT_TRUE(common::tabelas::CarregarReferencia(amb.sessao, arquivoGeral(), versao1, {QString(campos::CodCta)}).ok());
    ASSERT_TRUE(geral.open().ok());
    ASSERT_TRUE(*geral.locate(campos::CodCta, {QStringLiteral("595.000-7")}));
    ASSERT_EQ(geral.field(campos::GrauCta).asFloat(), 1);
    geral.close();

    ASSERT_TRUE(tabelas::GarantirPlanoGeral(amb.sessao, arquivoGeral()).ok());
    ASSERT_TRUE(geral.open().ok());
    ASSERT_TRUE(*geral.locate(campos::CodCta, {QStringLiteral("595.000-7")}));
    EXPECT_EQ(geral.field(campos::GrauCta).asFloat(), 5);
    EXPECT_EQ(geral.field(campos::CodCtaGrupo).asString(), QStringLiteral("511.100-7"));
    EXPECT_EQ(geral.recordCount(), static_cast<qint64>(atuais->linhas.size()));
    geral.close();
    // Copiado para a empresa, passa na conferência da ligação das contas.
    auto c = plano();
    ASSERT_TRUE(CopiarContasQueFaltam(c, arquivoGeral()).ok());
    ASSERT_TRUE(VerificarLigacaoContas(c).ok());
    EXPECT_TRUE(dialogos.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia).empty());
}

// O plano entregue como uma versão anterior o gravou: as linhas das versões até `versao`
// com os valores de então, mais as contas que versões posteriores tiraram (com os
// demais campos da primeira conta do plano).
common::tabelas::LinhasReferencia PlanoDaVersao(int versao)
{
    auto atuais = tabelas::LinhasDoPlanoGeral();
    auto anteriores = tabelas::LinhasAnterioresDoPlanoGeral();
    EXPECT_TRUE(atuais.ok() && anteriores.ok());
    common::tabelas::LinhasReferencia r = *atuais;
    r.linhas.clear();
    r.versao = versao;
    QSet<QString> codigos;
    for (const auto &l : atuais->linhas)
        codigos.insert(l.valores.first());
    for (const auto &l : atuais->linhas) {
        if (l.versao > versao)
            continue;
        auto linha = l;
        for (const auto &antiga : anteriores->linhas)
            if (antiga.versao > versao && antiga.valores.first() == l.valores.first())
                for (int i = 0; i < antiga.valores.size(); ++i)
                    linha.valores[i] = antiga.valores.at(i);
        r.linhas.push_back(linha);
    }
    for (const auto &antiga : anteriores->linhas) {
        if (antiga.versao <= versao || codigos.contains(antiga.valores.first()))
            continue;
        auto linha = atuais->linhas.front();
        linha.versao = versao;
        for (int i = 0; i < antiga.valores.size(); ++i)
            linha.valores[i] = antiga.valores.at(i);
        r.linhas.push_back(linha);
    }
    return r;
}

// Uma pasta de dados que carregou a versão 2 do plano entregue (um ramo "100.020-9" de
// caixa antes da sua conta superior, um segundo caixa e as obrigações com pessoal em
// dobro): a partida seguinte tira as contas que a versão 3 tirou, menos a que o
// escritório mudou e as superiores dela, leva "214.103-1" ao título novo e acrescenta
// as contas novas. O plano de uma empresa copiado da versão 2 fica com as suas contas
// (a folha pode ter gravado esses códigos na empresa), e a conta com lançamentos fica
// como está.
TEST_F(PlanoGeralEntregue, PastaDaVersao2ChegaAoPlanoDeUmaContaPorFinalidade)
{
    const common::tabelas::LinhasReferencia versao2 = PlanoDaVersao(2);
    ASSERT_TRUE(common::tabelas::CarregarReferencia(amb.sessao, arquivoGeral(), versao2, {QString(campos::CodCta)}).ok());
    ASSERT_TRUE(geral.open().ok());
    ASSERT_TRUE(*geral.locate(campos::CodCta, {QStringLiteral("100.040-7")}));
    ASSERT_TRUE(*geral.locate(campos::CodCta, {QStringLiteral("220.512-2")}));
    ASSERT_TRUE(geral.edit().ok());
    geral.field(campos::DescrCta).setAsString(QStringLiteral("AUTÔNOMOS E FRETEIROS A PAGAR"));
    ASSERT_TRUE(geral.post().ok());
    geral.close();
    // A empresa copiada da versão 2, com um lançamento no INSS a recolher.
    auto c = plano();
    ASSERT_TRUE(CopiarContasQueFaltam(c, arquivoGeral()).ok());
    const QString planoEmpresa =
        platform::db::tablePath(amb.pasta.path(), QStringLiteral("Cont") + amb.codigo + QStringLiteral(".DB"));
    {
        platform::db::Table diario(&amb.sessao);
        diario.setDatabaseName(amb.pasta.path());
        diario.setTableName(QStringLiteral("Diar") + amb.codigo + QStringLiteral(".DB"));
        ASSERT_TRUE(diario.open().ok());
        ASSERT_TRUE(diario.append().ok());
        diario.field(campos::CodCta).setAsString(QStringLiteral("214.103-1"));
        diario.field(campos::DebCred).setAsString(QStringLiteral("C"));
        diario.field(campos::ValorCred).setAsFloat(10);
        ASSERT_TRUE(diario.post().ok());
    }

    ASSERT_TRUE(tabelas::GarantirPlanoGeral(amb.sessao, arquivoGeral()).ok());
    const auto contas = [this](const QString &caminho) {
        platform::db::Table t(&amb.sessao);
        const QFileInfo f(caminho);
        t.setDatabaseName(f.absolutePath());
        t.setTableName(f.fileName());
        EXPECT_TRUE(t.open().ok());
        QMap<QString, QString> r;
        for (auto s = t.first(); s && !t.eof(); s = t.next())
            r.insert(t.field(campos::CodCta).asString(), t.field(campos::DescrCta).asString());
        return r;
    };
    const QMap<QString, QString> depois = contas(arquivoGeral());
    for (const char *tirada : {"100.020-9", "100.030-8", "100.040-7", "220.510-6", "220.511-4", "221.700-7", "221.701-5",
                               "221.702-3", "221.703-1", "221.704-6", "221.800-7", "221.801-5", "221.807-3"})
        EXPECT_FALSE(depois.contains(QString::fromLatin1(tirada))) << tirada;
    EXPECT_EQ(depois.value(QStringLiteral("220.512-2")), QStringLiteral("AUTÔNOMOS E FRETEIROS A PAGAR"));
    EXPECT_TRUE(depois.contains(QStringLiteral("220.505-4"))) << "superior da conta do escritório";
    EXPECT_TRUE(depois.contains(QStringLiteral("220.500-7")));
    EXPECT_EQ(depois.value(QStringLiteral("214.103-1")), QStringLiteral("INSS A RECOLHER"));
    auto atuais = tabelas::LinhasDoPlanoGeral();
    ASSERT_TRUE(atuais.ok());
    for (const auto &l : atuais->linhas)
        EXPECT_EQ(depois.value(l.valores.at(0)), l.valores.at(1)) << l.valores.at(0).toStdString();
    EXPECT_EQ(depois.size(), static_cast<qsizetype>(atuais->linhas.size()) + 3);
    // Uma segunda partida não muda nada.
    ASSERT_TRUE(tabelas::GarantirPlanoGeral(amb.sessao, arquivoGeral()).ok());
    EXPECT_EQ(contas(arquivoGeral()), depois);

    // O plano da empresa: a conta lançada fica com o título antigo e as contas que a
    // versão 3 tirou do plano entregue ficam.
    auto mudadas = tabelas::AtualizarContasEntregues(amb.sessao, planoEmpresa);
    ASSERT_TRUE(mudadas.ok()) << mudadas.error().text().toStdString();
    const QMap<QString, QString> empresa = contas(planoEmpresa);
    EXPECT_EQ(empresa.value(QStringLiteral("214.103-1")), QStringLiteral("INSS DOS SEGURADOS A RECOLHER"));
    EXPECT_EQ(empresa.value(QStringLiteral("100.040-7")), QStringLiteral("CAIXA GERAL"));
    EXPECT_EQ(empresa.value(QStringLiteral("220.510-6")), QStringLiteral("SALÁRIOS E ORDENADOS A PAGAR"));
}

// O plano de uma empresa copiado da versão 1: a conta de resultado vira analítica só
// quando continua como a versão 1 a gravou, sem lançamentos e sem contas abaixo dela.
struct CasoContaAntiga {
    const char *nome;
    const char *descricao;
    int grau;
    bool lancada;               // uma linha do diário da empresa na conta
    const char *abaixo;         // uma conta que tem a de resultado como superior
    int grauSuperiorExistente;  // o plano já tem "511.100-7" com este grau (0: não tem)
    bool muda;
};

class PlanoDaEmpresaAntigo : public PlanoGeralEntregue, public testing::WithParamInterface<CasoContaAntiga> {
protected:
    QString arquivo(const char *prefixo) const
    {
        return platform::db::tablePath(amb.pasta.path(), QString::fromLatin1(prefixo) + amb.codigo + QStringLiteral(".DB"));
    }
    void conta(platform::db::Table &t, const QString &codigo, const QString &descricao, int grau, const QString &superior)
    {
        ASSERT_TRUE(t.append().ok());
        t.field(campos::CodCta).setAsString(codigo);
        t.field(campos::DescrCta).setAsString(descricao);
        t.field(campos::GrauCta).setAsFloat(grau);
        t.field(campos::NatCta).setAsString(QStringLiteral("C"));
        t.field(campos::CodCtaGrupo).setAsString(superior);
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }
    /// Grau e conta superior de `codigo`, e quantas vezes ele está no plano.
    QString noPlano(const QString &codigo)
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(amb.pasta.path());
        t.setTableName(QStringLiteral("Cont") + amb.codigo + QStringLiteral(".DB"));
        EXPECT_TRUE(t.open().ok());
        QStringList r;
        for (auto s = t.first(); s && !t.eof(); s = t.next())
            if (t.field(campos::CodCta).asString() == codigo)
                r << QString::number(t.field(campos::GrauCta).asFloat()) + u' ' + t.field(campos::CodCtaGrupo).asString() + u' '
                         + t.field(campos::DescrCta).asString();
        return r.join(u'|');
    }
};

TEST_P(PlanoDaEmpresaAntigo, ContaDeResultadoSoMudaComoEntregue)
{
    const CasoContaAntiga &caso = GetParam();
    const QString resultado = QStringLiteral("595.000-7");
    const QString descricao = QString::fromUtf8(caso.descricao);
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(amb.pasta.path());
        t.setTableName(QStringLiteral("Cont") + amb.codigo + QStringLiteral(".DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_NO_FATAL_FAILURE(conta(t, QStringLiteral("100.000-7"), QStringLiteral("ATIVO"), 1, {}));
        ASSERT_NO_FATAL_FAILURE(conta(t, resultado, descricao, caso.grau, {}));
        if (caso.abaixo)
            ASSERT_NO_FATAL_FAILURE(conta(t, QString::fromLatin1(caso.abaixo), QStringLiteral("LUCROS"), caso.grau + 1, resultado));
        if (caso.grauSuperiorExistente) {
            ASSERT_NO_FATAL_FAILURE(conta(t, QStringLiteral("500.000-7"), QStringLiteral("APURAÇÃO DO RESULTADO"), 1, {}));
            ASSERT_NO_FATAL_FAILURE(conta(t, QStringLiteral("511.100-7"), QStringLiteral("APURAÇÃO DO RESULTADO"),
                                          caso.grauSuperiorExistente, QStringLiteral("500.000-7")));
        }
    }
    if (caso.lancada) {
        platform::db::Table diario(&amb.sessao);
        diario.setDatabaseName(amb.pasta.path());
        diario.setTableName(QStringLiteral("Diar") + amb.codigo + QStringLiteral(".DB"));
        ASSERT_TRUE(diario.open().ok());
        ASSERT_TRUE(diario.append().ok());
        diario.field(campos::CodCta).setAsString(resultado);
        diario.field(campos::DebCred).setAsString(QStringLiteral("C"));
        diario.field(campos::ValorCred).setAsFloat(10);
        ASSERT_TRUE(diario.post().ok()) << diario.lastError().text().toStdString();
    }
    const QString antes = noPlano(resultado);
    auto mudadas = tabelas::AtualizarContasEntregues(amb.sessao, arquivo("Cont"));
    ASSERT_TRUE(mudadas.ok()) << mudadas.error().text().toStdString();
    EXPECT_EQ(*mudadas, caso.muda ? 1 : 0);
    if (!caso.muda) {
        EXPECT_EQ(noPlano(resultado), antes);
        EXPECT_EQ(noPlano(QStringLiteral("510.000-7")), QString()) << "nenhuma conta superior entra";
        return;
    }
    EXPECT_EQ(noPlano(resultado), QStringLiteral("5 511.100-7 ") + descricao);
    // As contas superiores que faltavam entram como no plano entregue; a que o plano
    // já tinha não se repete.
    EXPECT_EQ(noPlano(QStringLiteral("500.000-7")), QStringLiteral("1  APURAÇÃO DO RESULTADO"));
    if (!caso.grauSuperiorExistente) {
        EXPECT_EQ(noPlano(QStringLiteral("510.000-7")), QStringLiteral("2 500.000-7 APURAÇÃO DO RESULTADO"));
        EXPECT_EQ(noPlano(QStringLiteral("511.000-7")), QStringLiteral("3 510.000-7 APURAÇÃO DO RESULTADO"));
        EXPECT_EQ(noPlano(QStringLiteral("511.100-7")), QStringLiteral("4 511.000-7 APURAÇÃO DO RESULTADO"));
    } else {
        EXPECT_EQ(noPlano(QStringLiteral("511.100-7")), QStringLiteral("4 500.000-7 APURAÇÃO DO RESULTADO"));
    }
    // Uma segunda abertura não muda mais nada.
    auto denovo = tabelas::AtualizarContasEntregues(amb.sessao, arquivo("Cont"));
    ASSERT_TRUE(denovo.ok());
    EXPECT_EQ(*denovo, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PlanoDaEmpresaAntigo,
    testing::Values(CasoContaAntiga{"ComoEntregue", "RESULTADO DO EXERCÍCIO", 1, false, nullptr, 0, true},
                    CasoContaAntiga{"SuperioresJaNoPlano", "RESULTADO DO EXERCÍCIO", 1, false, nullptr, 4, true},
                    CasoContaAntiga{"DescricaoDoEscritorio", "RESULTADO DA EMPRESA", 1, false, nullptr, 0, false},
                    CasoContaAntiga{"GrauDoEscritorio", "RESULTADO DO EXERCÍCIO", 2, false, nullptr, 0, false},
                    CasoContaAntiga{"ComLancamento", "RESULTADO DO EXERCÍCIO", 1, true, nullptr, 0, false},
                    CasoContaAntiga{"ComContaAbaixo", "RESULTADO DO EXERCÍCIO", 1, false, "595.100-5", 0, false},
                    CasoContaAntiga{"SuperiorDeOutroGrau", "RESULTADO DO EXERCÍCIO", 1, false, nullptr, 3, false}),
    [](const testing::TestParamInfo<CasoContaAntiga> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace fiscal::contabil
