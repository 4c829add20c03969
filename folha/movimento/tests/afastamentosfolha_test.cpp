// Ao abrir a folha, cada funcionário da lista recebe só o afastamento que cruza a
// competência: o de anos antes não é copiado e o que ficou de outra competência no
// cadastro é limpo; a lista volta ao funcionário que estava atual.
#include "folha/movimento/afastamentosfolha.h"
#include "folha/movimento/tests/empresamovimento.h"

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

void irPara(EmpresaMovimento &e, const char *func)
{
    const auto r = e.dm2->Func.locate(cf::Codigo_do_funcionario, {QString::fromLatin1(func)});
    ASSERT_TRUE(r.ok() && *r) << func;
}

TEST(AfastamentosFolhaTest, SoOQueCruzaACompetenciaEAListaVoltaAoAtual)
{
    EmpresaMovimento e;
    e.abrir(AberturaFolha::Mensal);
    // O cadastro ainda traz o afastamento de 2006, copiado numa folha antiga.
    const std::initializer_list<std::pair<QString, QVariant>> antigo = {
        {cf::Afastamento_de, QDate(2006, 1, 1)}, {cf::Afastamento_a, QDate(2006, 2, 1)},
        {cf::CodMovFgts, QStringLiteral("Q1")}};
    e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE"), 3000, antigo);
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA"), 2000, antigo);
    auto &afast = e.dm1->Afastam;
    if (!afast.isActive())
        ASSERT_TRUE(afast.open().ok());
    const auto afastamento = [&](const char *func, QDate de, QDate a, const char *mov) {
        irPara(e, func);
        e.gravar(afast, {{cf::CodgEmpr, e.codigoEmpresa}, {cf::CodgFunc, QString::fromLatin1(func)},
                         {cf::AfastamentoDe, de}, {cf::AfastamentoA, a}, {cf::CodMovFgts, QString::fromLatin1(mov)}});
    };
    afastamento("0001", QDate(2010, 6, 10), QDate(2010, 7, 20), "P1");
    afastamento("0001", QDate(2006, 1, 1), QDate(2006, 2, 1), "Q1");
    afastamento("0002", QDate(2006, 1, 1), QDate(2006, 2, 1), "Q1");
    irPara(e, "0002");

    ASSERT_TRUE(e.dm2->Paga.isActive());
    ASSERT_TRUE(CopiarAfastamentosDaLista(e.dm2->Func, afast, QStringLiteral("06/10"), e.ui).ok());
    EXPECT_TRUE(e.dm2->Paga.isActive()) << "as tabelas da folha continuam abertas";
    EXPECT_EQ(e.dm2->Func.field(cf::Codigo_do_funcionario).asString(), QStringLiteral("0002"))
        << "a lista volta ao funcionário atual";

    struct Esperado {
        const char *func;
        QDate de, a;
        const char *mov;
    };
    const Esperado esperados[] = {
        {"0001", QDate(2010, 6, 10), QDate(2010, 7, 20), "P1"},
        {"0002", QDate(), QDate(), ""},
    };
    for (const Esperado &x : esperados) {
        SCOPED_TRACE(x.func);
        irPara(e, x.func);
        EXPECT_EQ(e.dm2->Func.field(cf::Afastamento_de).asDate(), x.de);
        EXPECT_EQ(e.dm2->Func.field(cf::Afastamento_a).asDate(), x.a);
        EXPECT_EQ(e.dm2->Func.field(cf::CodMovFgts).asString().trimmed(), QString::fromLatin1(x.mov));
    }
}

// Os funcionários da empresa são gravados numa só transação: quando a gravação de um
// falha, nenhum afastamento da lista fica no cadastro, nem o dos que vieram antes.
TEST(AfastamentosFolhaTest, ListaGravadaNumaSoTransacao)
{
    EmpresaMovimento e;
    e.abrir(AberturaFolha::Mensal);
    e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE"), 3000, {});
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA"), 2000, {});
    auto &afast = e.dm1->Afastam;
    if (!afast.isActive())
        ASSERT_TRUE(afast.open().ok());
    for (const char *func : {"0001", "0002"}) {
        irPara(e, func);
        e.gravar(afast, {{cf::CodgEmpr, e.codigoEmpresa}, {cf::CodgFunc, QString::fromLatin1(func)},
                         {cf::AfastamentoDe, QDate(2010, 6, 10)}, {cf::AfastamentoA, QDate(2010, 7, 20)},
                         {cf::CodMovFgts, QStringLiteral("P1")}});
    }
    platform::db::Table &func = e.dm2->Func;
    const auto antes = func.events().beforePost;
    func.events().beforePost = [antes](platform::db::Dataset &ds) -> platform::Status {
        if (ds.field(cf::Codigo_do_funcionario).asString().trimmed() == u"0002")
            return platform::makeError(QStringLiteral("Disco cheio."));
        return antes ? antes(ds) : platform::Status();
    };
    EXPECT_FALSE(CopiarAfastamentosDaLista(func, afast, QStringLiteral("06/10"), e.ui).ok());
    func.events().beforePost = antes;

    // Lido por outra conexão, como outra estação veria o cadastro.
    platform::db::Session outra;
    platform::db::Table lido(&outra);
    lido.setDatabaseName(func.databaseName());
    lido.setTableName(func.tableName());
    ASSERT_TRUE(lido.open().ok());
    for (platform::Status s = lido.first(); s && !lido.eof() && !lido.isEmpty(); s = lido.next())
        EXPECT_TRUE(lido.field(cf::Afastamento_de).isNull())
            << lido.field(cf::Codigo_do_funcionario).asString().toStdString();
    EXPECT_EQ(func.state(), platform::db::DatasetState::Browse);

    // Sem a falha, os dois recebem o afastamento.
    ASSERT_TRUE(CopiarAfastamentosDaLista(func, afast, QStringLiteral("06/10"), e.ui).ok());
    for (const char *codigo : {"0001", "0002"}) {
        irPara(e, codigo);
        EXPECT_EQ(func.field(cf::Afastamento_de).asDate(), QDate(2010, 6, 10)) << codigo;
    }
}

} // namespace
