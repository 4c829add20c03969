// Os relatórios diversos: o que cada modelo seleciona de uma pequena empresa (o
// intervalo de códigos, o mês de nascimento, a situação, o contrato de experiência,
// os dependentes, todas as empresas) e os modelos impressos com os seus textos.
#include "folha/relatorios/modelosdiversos.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::relatorios;
namespace cf = folha::campos;

namespace {

// Checks the queries and the printed pages of the assorted reports against a small payroll built
// anew for each test. The fixture creates three tables in a temporary folder, fills them through
// one generic writer and holds the parameters p that the tests pass on and sometimes alter. Some
// tests compare only the selected rows; the others send the query result to ImprimirModeloDiverso
// and inspect the text or the boxes of the document. Expected rows depend on the exact data in
// SetUp, so a new employee or dependant there can change several lists.
QStringList lista(const std::vector<const char *> &nomes)
{
    QStringList l;
    for (const char *n : nomes)
        l << QString::fromLatin1(n);
    return l;
}

// Members are destroyed in reverse order, so the session goes before raiz removes the temporary
// folder. Keep raiz declared ahead of sessao.
class ModelosDiversos : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados;
    ParametrosModelo p;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        QDir().mkpath(dados);
        // The tables must exist before the first gravar call, which opens them by name. A fatal
        // failure in this loop leaves SetUp, and GoogleTest then skips the test body.
        for (const char *t : {"FUNC.DB", "DEPEN.DB", "EMPRESAS.DB"})
            ASSERT_TRUE(platform::db::TableFile(QDir(dados).filePath(QString::fromLatin1(t)))
                            .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(t)))
                            .ok());
        p.pastaDados = dados;
        p.codigoEmpresa = QStringLiteral("0001");
        // The range 0002 to 0004 leaves out ANA (0001) and DORA (0005) on purpose: a model that
        // still lists them is shown not to use the range.
        p.funcionarioDe = QStringLiteral("0002");
        p.funcionarioAte = QStringLiteral("0004");
        p.mesAno = QStringLiteral("03/10");
        empresa("0001", "ZETA COMERCIO LTDA");
        empresa("0002", "ALFA SERVICOS LTDA");
        // código, nome, situação, nascimento, experiência, fim do contrato
        func("0001", "0001", "ANA", "01", QDate(1980, 3, 2), true, QDate(2010, 4, 1));
        func("0001", "0002", "BRUNO", "02", QDate(1981, 5, 9), true, {});
        func("0001", "0003", "ALICE", "01", QDate(1990, 3, 30), false, {});
        func("0001", "0004", "CAIO", "01", QDate(1975, 7, 1), false, {});
        func("0001", "0005", "DORA", "01", QDate(1970, 3, 15), false, {});
        // This row shares code 0003 with ALICE and also has a March birthday and the same contract
        // end as ANA. A query that lost its company filter would therefore return OUTRA EMPRESA
        // and fail the comparison.
        func("0002", "0003", "OUTRA EMPRESA", "01", QDate(1970, 3, 15), true, QDate(2010, 4, 1));
        // ZECA is stored before BIA so that the expected order BIA, ZECA can only come from
        // sorting, not from the order of insertion.
        dep("0001", "0003", "ZECA");
        dep("0001", "0003", "BIA");
        dep("0001", "0005", "FORA DO INTERVALO");
        dep("0002", "0003", "OUTRA EMPRESA");
    }
    // Appends one row per call, with a table object that lives only for that call. It returns void
    // because the ASSERT macros need that; when a field refuses its value, the message names the
    // field.
    void gravar(const char *tabela, const std::vector<std::pair<QString, QVariant>> &valores)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados);
        t.setTableName(QString::fromLatin1(tabela));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok());
    }
    // Both companies get the same address. The values are repeated as expectations in
    // EncargosFamiliaImprimeOBlocoDaEmpresa, so the two places change together.
    void empresa(const char *codigo, const char *razao)
    {
        gravar("EMPRESAS.DB", {{QString(cf::Codigo), QString::fromLatin1(codigo)},
                               {QString(cf::Razao_Social), QString::fromLatin1(razao)},
                               {QString(cf::Endereco), QStringLiteral("RUA DAS FLORES")},
                               {QString(cf::Numero), QStringLiteral("120")},
                               {QString(cf::Bairro), QStringLiteral("CENTRO")},
                               {QString(cf::Municipio), QStringLiteral("CAMPINAS")},
                               {QString(cf::UF), QStringLiteral("SP")},
                               {QString(cf::Cep), QStringLiteral("13010000")}});
    }
    // An invalid fim is stored as a null value, which is how BRUNO comes to have a trial contract
    // with no end date. The transport voucher figures agree with each other: 44 units at 2.5 make
    // 110.0.
    void func(const char *emp, const char *codigo, const char *nome, const char *situacao, QDate nascimento,
              bool experiencia, QDate fim)
    {
        gravar("FUNC.DB", {{QString(cf::Codigo_da_empresa), QString::fromLatin1(emp)},
                           {QString(cf::Codigo_do_funcionario), QString::fromLatin1(codigo)},
                           {QString(cf::Nome), QString::fromLatin1(nome)},
                           {QString(cf::Situacao), QString::fromLatin1(situacao)},
                           {QString(cf::Data_de_nascimento), QVariant(nascimento)},
                           {QString(cf::Contrato_de_Experiencia), QVariant(experiencia)},
                           {QString(cf::Fim_de_contrato_a_prazo), fim.isValid() ? QVariant(fim) : QVariant()},
                           {QString(cf::Estado_Civil), QStringLiteral("1")},
                           {QString(cf::ValeTransp_QtdeMes), QVariant(44)},
                           {QString(cf::ValeTransp_VlrUntr), QVariant(2.5)},
                           {QString(cf::ValeTransp_VlrTotlMes), QVariant(110.0)}});
    }
    // The key columns here use the SemAcento field names, unlike those of FUNC.DB, so the
    // constants of the two tables are not interchangeable.
    void dep(const char *emp, const char *funcionario, const char *nome)
    {
        gravar("DEPEN.DB", {{QString(cf::Codigo_da_empresa_SemAcento), QString::fromLatin1(emp)},
                            {QString(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(funcionario)},
                            {QString(cf::Nome), QString::fromLatin1(nome)}});
    }
    // Runs the query with the current p and collects one column in row order. A failed query is
    // reported with EXPECT and gives an empty list, since ASSERT cannot be used in a function that
    // returns a value.
    QStringList selecao(ModeloDiverso m, const char *coluna = "nome")
    {
        auto r = ConsultarModeloDiverso(sessao, m, p);
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.error().text().toStdString());
        QStringList nomes;
        if (!r.ok())
            return nomes;
        // first() returning false ends the loop at once, so a query without rows gives an empty
        // list.
        for (bool ok = (*r)->first(); ok; ok = (*r)->next())
            nomes << (*r)->value(QString::fromLatin1(coluna)).toString();
        return nomes;
    }
};

TEST_F(ModelosDiversos, CadaModeloSelecionaAsSuasLinhas)
{
    using M = ModeloDiverso;
    // Order counts as much as content. The spreadsheet follows the employee code (BRUNO 0002,
    // ALICE 0003, CAIO 0004) while the voucher map follows the name. The voucher receipt drops
    // BRUNO, the one with situation 02. Birthdays take March from 03/10 and ignore the code range,
    // so ANA and DORA appear. The extension model keeps BRUNO, who has no end date, and the
    // contract model does not. ALICE appears twice because there is one row per dependant.
    const struct {
        M modelo;
        const char *coluna;
        std::vector<const char *> esperado;
    } casos[] = {
        {M::PlanilhaFuncionarios, "nome", {"BRUNO", "ALICE", "CAIO"}},
        {M::DeclaracaoValeTransporte, "nome", {"BRUNO", "ALICE", "CAIO"}},
        {M::MapaValeTransporte, "nome", {"ALICE", "BRUNO", "CAIO"}},
        {M::ReciboValeTransporte, "nome", {"ALICE", "CAIO"}},
        {M::ReciboCestaBasica, "nome", {"ALICE", "BRUNO", "CAIO"}},
        {M::Aniversariantes, "nome", {"ANA", "ALICE", "DORA"}},
        {M::ContratoExperiencia, "nome", {"ANA"}},
        {M::ProrrogacaoExperiencia, "nome", {"ANA", "BRUNO"}},
        {M::EncargosFamilia, "depnome", {"BIA", "ZECA"}},
        {M::DependentesPorFuncionario, "nome", {"ALICE", "ALICE"}},
        {M::Empresas, "razao", {"ALFA SERVICOS LTDA", "ZETA COMERCIO LTDA"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(selecao(c.modelo, c.coluna), lista(c.esperado)) << static_cast<int>(c.modelo);
}

TEST_F(ModelosDiversos, IntervaloDigitadoEhParametroEMesInvalidoPara)
{
    // As plain text this lower bound sorts before 0001, because a quotation mark comes before the
    // digit 0. The range up to 0003 therefore gives ANA, BRUNO and ALICE, and still excludes CAIO,
    // DORA and the other company.
    p.funcionarioDe = QStringLiteral("0\" OR \"1\"=\"1");
    p.funcionarioAte = QStringLiteral("0003");
    EXPECT_EQ(selecao(ModeloDiverso::PlanilhaFuncionarios), lista({"ANA", "BRUNO", "ALICE"}))
        << "o texto digitado só é comparado como código";
    // The birthday model needs a numeric month, so this text has to end in an error and not in an
    // empty list.
    p.mesAno = QStringLiteral("xx/10");
    EXPECT_FALSE(ConsultarModeloDiverso(sessao, ModeloDiverso::Aniversariantes, p).ok());
    p.codigoEmpresa = QStringLiteral("0'01");
    EXPECT_FALSE(ConsultarModeloDiverso(sessao, ModeloDiverso::PlanilhaFuncionarios, p).ok());
}

TEST_F(ModelosDiversos, ModelosImpressosComOsSeusTextos)
{
    // A model may appear several times, once for each text sought, and is queried and printed
    // again each time.
    const struct {
        ModeloDiverso modelo;
        const char16_t *texto;
    } casos[] = {
        {ModeloDiverso::DeclaracaoValeTransporte, u"Decreto  nº 95.247"},
        {ModeloDiverso::EncargosFamilia, u"Dependentes considerados como Encargo de Família"},
        {ModeloDiverso::EncargosFamilia, u"Número:"},
        {ModeloDiverso::EncargosFamilia, u"CEP:"},
        {ModeloDiverso::EncargosFamilia, u"Nº C.T.P.S.:"},
        {ModeloDiverso::EncargosFamilia, u"Série:"},
        {ModeloDiverso::DependentesPorFuncionario, u"C.N.P.J. (MF):"},
        {ModeloDiverso::Aniversariantes, u"RELAÇÃO DE ANIVERSARIANTES"},
        {ModeloDiverso::MapaValeTransporte, u"TOTAIS:"},
        {ModeloDiverso::DesistenciaValeTransporte, u"OPÇÃO DE DESISTÊNCIA DE VALE-TRANSPORTE"},
        {ModeloDiverso::ReciboCestaBasica, u"RECIBO DE ENTREGA DE CESTA BÁSICA"},
    };
    for (const auto &c : casos) {
        auto linhas = ConsultarModeloDiverso(sessao, c.modelo, p);
        ASSERT_TRUE(linhas.ok());
        // The first star opens the Result and the second follows the pointer it holds. The print
        // time is fixed, so the output does not depend on the clock.
        const auto doc = ImprimirModeloDiverso(c.modelo, **linhas, p, QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
        ASSERT_GT(doc.pageCount(), 0);
        QStringList texto;
        for (const auto &pg : doc.pages)
            texto << platform::report::pageTextLines(pg);
        // simplified() on both sides reduces runs of white space to one space, so a phrase broken
        // across printed lines still matches. The double space in the decree text likewise becomes
        // "Decreto nº 95.247".
        EXPECT_TRUE(texto.join(u' ').simplified().contains(QString::fromUtf16(c.texto).simplified()))
            << static_cast<int>(c.modelo) << texto.join(u'\n').toStdString();
    }
    EXPECT_EQ(EstadoCivilPorExtenso(QStringLiteral("4")), QStringLiteral("Viúvo"));
    // A code with no known marital status gives an empty string, not an error.
    EXPECT_EQ(EstadoCivilPorExtenso(QStringLiteral("7")), QString());
}

// O bloco da empresa da declaração de encargos de família: cada rótulo seguido do
// valor do cadastro da empresa, inteiro dentro da sua caixa.
TEST_F(ModelosDiversos, EncargosFamiliaImprimeOBlocoDaEmpresa)
{
    auto linhas = ConsultarModeloDiverso(sessao, ModeloDiverso::EncargosFamilia, p);
    ASSERT_TRUE(linhas.ok());
    const auto doc = ImprimirModeloDiverso(ModeloDiverso::EncargosFamilia, **linhas, p,
                                           QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_GT(doc.pageCount(), 0);
    // This is a reference into doc, and valorApos returns pointers to the same items, so doc has
    // to outlive them all.
    const auto &itens = doc.pages.front().items;
    // O primeiro texto impresso à direita do rótulo, na mesma linha.
    const auto valorApos = [&itens](const QString &rotulo) -> const platform::report::TextItem * {
        for (const auto &item : itens) {
            const auto *r = std::get_if<platform::report::TextItem>(&item);
            if (!r || r->text != rotulo)
                continue;
            const platform::report::TextItem *melhor = nullptr;
            for (const auto &outro : itens) {
                const auto *v = std::get_if<platform::report::TextItem>(&outro);
                // Same line means tops less than 0.5 apart; to the right means starting at or
                // after the label's right edge, with 0.01 of slack for rounding. Among those the
                // smallest left edge wins: with a label ending at 30 and texts starting at 32 and
                // 80, the one at 32 is chosen.
                if (v && v != r && !v->text.isEmpty() && std::abs(v->box.top() - r->box.top()) < 0.5
                    && v->box.left() >= r->box.right() - 0.01 && (!melhor || v->box.left() < melhor->box.left()))
                    melhor = v;
            }
            return melhor;  // o primeiro rótulo da página é o da empresa
        }
        // Null covers both a label that is not on the page and one with no text to its right; the
        // caller's ASSERT_NE stops the test in either case.
        return nullptr;
    };
    const struct {
        const char16_t *rotulo, *valor;
    } casos[] = {{u"Empresa:", u"ZETA COMERCIO LTDA"}, {u"Endereço:", u"RUA DAS FLORES"}, {u"Número:", u"120"},
                 {u"Bairro:", u"CENTRO"},              {u"Cidade:", u"CAMPINAS"},         {u"UF:", u"SP"},
                 {u"CEP:", u"13010000"}};
    for (const auto &c : casos) {
        const QString rotulo = QString::fromUtf16(c.rotulo);
        const auto *v = valorApos(rotulo);
        ASSERT_NE(v, nullptr) << rotulo.toStdString();
        EXPECT_EQ(v->text.trimmed(), QString::fromUtf16(c.valor)) << rotulo.toStdString();
        // The width is measured in the item's own font, so a value too long for its box fails here
        // even when its text is right.
        EXPECT_LE(platform::report::TextMetrics::width(v->font, v->text.trimmed()), v->box.width() + 0.01)
            << rotulo.toStdString();
    }
}

// Os títulos das colunas do mapa de vale-transporte saem inteiros, cada um dentro da
// sua coluna.
TEST_F(ModelosDiversos, TitulosDoMapaDeValeTransporteInteiros)
{
    auto linhas = ConsultarModeloDiverso(sessao, ModeloDiverso::MapaValeTransporte, p);
    ASSERT_TRUE(linhas.ok());
    const auto doc = ImprimirModeloDiverso(ModeloDiverso::MapaValeTransporte, **linhas, p,
                                           QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_GT(doc.pageCount(), 0);
    // Each title must equal a whole text item, so one split over two items counts as missing.
    for (const char16_t *titulo : {u"FUNCIONÁRIO", u"BAIRRO", u"QUANT.", u"VALOR UNIT.", u"TOTAL"}) {
        const QString t = QString::fromUtf16(titulo);
        bool achou = false;
        for (const auto &item : doc.pages.front().items) {
            const auto *texto = std::get_if<platform::report::TextItem>(&item);
            if (!texto || texto->text != t)
                continue;
            achou = true;
            EXPECT_LE(platform::report::TextMetrics::width(texto->font, t), texto->box.width() + 0.01)
                << t.toStdString();
        }
        // Without this flag a title absent from the page would pass unnoticed, since the width
        // check runs only on items that match.
        EXPECT_TRUE(achou) << t.toStdString();
    }
}

} // namespace
