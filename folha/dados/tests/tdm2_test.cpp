// Segundo módulo de dados da folha, tabela a tabela: o funcionário novo (padrões, o
// conjunto padrão copiado, a exclusão com tudo o que é dele em todas as competências,
// toda ou nada), dependentes, conjuntos do sistema, verbas sem código, tabelas de
// alíquotas, linhas de itens com a competência da janela de folha, férias, rescisão,
// documentos, lotes da integração contábil, menus do usuário e a tabela das listagens
// que duas estações não misturam.
#include "folha/dados/tests/ambientedados.h"

#include "platform/db/errors.h"
#include "platform/db/table.h"

#include <QFile>

#include <algorithm>
#include <optional>

using namespace folha::dados;
namespace campos = folha::campos;
using platform::db::DatasetState;

namespace {

// These tests drive dm2, whose tables depend on each other: detail rows take their employee from
// the current record of Func, and verbs take their set from the current record of CodPVerb. The
// order of calls therefore matters: the company and its tables first, then the employee, then the
// detail tables. Rows that the module would refuse, or fill in by itself, are written through a
// separate Session, and results are counted in the files with linhasCom.
class TDM2FolhaTest : public testes::AmbienteDados {
protected:
    // Must come before anything that touches the company's own files. The helpers return void
    // because the ASSERT macros of GoogleTest leave the function with a plain return.
    void empresaComTabelas()
    {
        ASSERT_NO_FATAL_FAILURE(empresaModelo());
    }
    // Tables with the company code in their name, such as FUNV0001.DB, live in this folder; shared
    // ones such as FUNC.DB and DEPEN.DB sit one level up. Counting rows with the wrong folder
    // would look at another file.
    QString pastaEmpresa() const { return QDir(ambiente.pastas.dados).filePath(QStringLiteral("0001")); }
    // Leaves the new employee as the current record of Func, which the detail tables rely on. When
    // a test creates two, the last one created is the one it works with.
    void novoFuncionario(const QString &codigo)
    {
        // Several calls in one test share the open table; only the first has to open it.
        if (!dm2->Func.isActive())
            ASSERT_TRUE(dm2->Func.open().ok());
        ASSERT_TRUE(dm2->Func.append().ok());
        dm2->Func.field(campos::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        dm2->Func.field(campos::Codigo_do_funcionario).setAsString(codigo);
        dm2->Func.field(campos::Nome).setAsString(QStringLiteral("Ana"));
        dm2->Func.field(campos::Situacao).setAsString(QStringLiteral("01"));
        ASSERT_TRUE(dm2->Func.post().ok()) << dm2->Func.lastError().text().toStdString() << " | "
                                           << ui.mensagens().join(u'|').toStdString();
    }
};

TEST_F(TDM2FolhaTest, FuncionarioNovoComPadroesEConjuntoPadraoCopiado)
{
    empresaComTabelas();
    // O conjunto 1 vem com a instalação; o conjunto atual é outro (o da última
    // rescisão), e o funcionário novo leva só as verbas do 1.
    {
        // Set 1 is written outside dm2 because the module keeps codes up to 199 for the system and
        // would refuse it.
        platform::db::Session instalacao;
        Table codp(&instalacao);
        codp.setDatabaseName(ambiente.pastas.dados);
        codp.setTableName(QStringLiteral("CODPVERB.DB"));
        gravar(codp, {{campos::CodigoPadronizacaoVerba, 1}});
        Table verb(&instalacao);
        verb.setDatabaseName(ambiente.pastas.dados);
        verb.setTableName(QStringLiteral("VERB.DB"));
        // The set code is given explicitly here: this table doesn't belong to dm2, so nothing
        // fills it in from a current set.
        gravar(verb, {{campos::CodigoPadronizacaoVerba, 1},
                      {campos::Codigo_da_verba, QStringLiteral("001")},
                      {campos::Descricao_da_Verba, QStringLiteral("Salário")},
                      {campos::Provento_Desconto, QStringLiteral("P")}});
        gravar(verb, {{campos::CodigoPadronizacaoVerba, 1},
                      {campos::Codigo_da_verba, QStringLiteral("011")},
                      {campos::Descricao_da_Verba, QStringLiteral("INSS")},
                      {campos::Provento_Desconto, QStringLiteral("D")}});
    }
    // Posting set 200 makes it the current one, and the verb 051 saved next without a set code
    // falls into it. That gives the copy a wrong set to pick if it followed the current record.
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}});
    ASSERT_TRUE(dm2->Verb.open().ok());
    gravar(dm2->Verb, {{campos::Codigo_da_verba, QStringLiteral("051")},
                       {campos::Descricao_da_Verba, QStringLiteral("Aviso prévio")},
                       {campos::Provento_Desconto, QStringLiteral("P")}});
    ASSERT_EQ(dm2->CodPVerb.field(campos::CodigoPadronizacaoVerba).asInteger(), 200);
    // Uma linha deixada por um funcionário apagado com o mesmo código sai.
    platform::db::Session outra;
    // The leftover row has the code of the employee about to be created and verb 999, which is in
    // neither set, so it can be recognised afterwards.
    Table sobra(&outra);
    sobra.setDatabaseName(pastaEmpresa());
    sobra.setTableName(QStringLiteral("FUNV0001.DB"));
    gravar(sobra, {{campos::Codigo_da_empresa, QStringLiteral("0001")},
                   {campos::Codigo_do_funcionario, QStringLiteral("0007")},
                   {campos::Codigo_da_verba, QStringLiteral("999")}});
    sobra.close();

    janelas.funcionarioAberto = true;
    ASSERT_TRUE(dm2->Func.open().ok());
    ASSERT_TRUE(dm2->Func.append().ok());
    Table &f = dm2->Func;
    EXPECT_TRUE(f.field(campos::Optante_pelo_FGTS).asBool());
    EXPECT_EQ(f.field(campos::Horas_mensais).asString(), QStringLiteral("220"));
    EXPECT_EQ(f.field(campos::Situacao).asString(), QStringLiteral("01"));
    EXPECT_EQ(f.field(campos::ParticAdntmtSal).asString(), QStringLiteral("S"));
    EXPECT_EQ(f.field(campos::Codigo_da_empresa).asString(), QStringLiteral("0001"));
    // The order is part of the check: the window goes to its first page before the employee code
    // is released for typing.
    EXPECT_EQ(janelas.pedidos, (QStringList{QStringLiteral("primeira página"), QStringLiteral("funcionário livre")}));

    // The employee code is still empty, so its length is 0 and not 4. The record stays open and
    // the next lines complete it.
    EXPECT_FALSE(f.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("   O campo Código do Funcionário deve ter 4 caracteres.   ")});
    f.field(campos::Codigo_do_funcionario).setAsString(QStringLiteral("0007"));
    f.field(campos::Nome).setAsString(QStringLiteral("Ana"));
    ASSERT_TRUE(f.post().ok()) << f.lastError().text().toStdString();
    // The full name was never typed; the post takes it from the short name when it is empty.
    EXPECT_EQ(f.field(campos::NomeCompleto).asString(), QStringLiteral("Ana"));
    EXPECT_EQ(f.field(campos::TipoDeficiencia).asString(), QStringLiteral("0"));
    EXPECT_EQ(janelas.pedidos.back(), QStringLiteral("funcionário travado"));
    // Two rows are the verbs 001 and 011 of set 1. Had the leftover stayed there would be three,
    // and had set 200 been copied, 051 would show up.
    EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_do_funcionario, QStringLiteral("0007"), pastaEmpresa()), 2);
    EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_da_verba, QStringLiteral("999"), pastaEmpresa()), 0);
    EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_da_verba, QStringLiteral("011"), pastaEmpresa()), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_da_verba, QStringLiteral("051"), pastaEmpresa()), 0);
    // The copy reads set 1 without moving the user's current record, so whoever has set 200 on
    // screen still sees it.
    EXPECT_EQ(dm2->CodPVerb.field(campos::CodigoPadronizacaoVerba).asInteger(), 200);

    // Gravar de novo (edição) não copia nada.
    ASSERT_TRUE(f.edit().ok());
    // The copy belongs to the insert alone. If an edit ran it again, the count would grow to 4, or
    // changes made to the employee's verbs would be replaced.
    ASSERT_TRUE(f.post().ok());
    EXPECT_EQ(linhasCom(QStringLiteral("FUNV0001.DB"), campos::Codigo_do_funcionario, QStringLiteral("0007"), pastaEmpresa()), 2);

    // Sem a janela: só a opção pelo FGTS no insert; as horas vêm na gravação.
    janelas.funcionarioAberto = false;
    ASSERT_TRUE(f.append().ok());
    // The monthly hours are null at this point, unlike the 220 filled in above when the window was
    // open.
    EXPECT_TRUE(f.field(campos::Horas_mensais).isNull());
    // The company code is set by hand, since without the window the append doesn't bring the
    // defaults seen earlier.
    f.field(campos::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
    f.field(campos::Codigo_do_funcionario).setAsString(QStringLiteral("0008"));
    f.field(campos::Situacao).setAsString(QStringLiteral("01"));
    ASSERT_TRUE(f.post().ok());
    // The weekly 44 and daily 8 hours were not typed: the post fills what is still empty, so an
    // employee created without the window also gets a working schedule.
    EXPECT_EQ(f.field(campos::Horas_semanais).asString(), QStringLiteral("44"));
    EXPECT_EQ(f.field(campos::Horas_diarias).asString(), QStringLiteral("8"));
}

// Só o salário contratual digitado: ele vale como salário-base inicial, e o mês não
// sai com salário zero; um salário-base digitado fica como está.
TEST_F(TDM2FolhaTest, SalarioContratualSemSalarioBaseViraOSalarioBase)
{
    empresaComTabelas();
    // The optional values separate a field left untouched from a zero that was typed. Case 0011
    // has no base and 0012 has a base of zero, and both must end at 1500; 0013 keeps its own 1200;
    // 0014 has neither salary and stays at zero.
    const struct {
        const char *codigo;
        std::optional<double> contratual, base;
        double esperado;
    } casos[] = {{"0011", 1500.0, std::nullopt, 1500.0},
                 {"0012", 1500.0, 0.0, 1500.0},
                 {"0013", 1500.0, 1200.0, 1200.0},
                 {"0014", std::nullopt, std::nullopt, 0.0}};
    ASSERT_TRUE(dm2->Func.open().ok());
    Table &f = dm2->Func;
    for (const auto &c : casos) {
        ASSERT_TRUE(f.append().ok());
        f.field(campos::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        f.field(campos::Codigo_do_funcionario).setAsString(QString::fromLatin1(c.codigo));
        f.field(campos::Nome).setAsString(QStringLiteral("Ana"));
        f.field(campos::Situacao).setAsString(QStringLiteral("01"));
        // The condition asks whether there is a value, not whether it differs from zero, so the
        // 0.0 of case 0012 really is written to the field.
        if (c.contratual)
            f.field(campos::Salario_Contratual).setValue(*c.contratual);
        if (c.base)
            f.field(campos::Salario_Base).setValue(*c.base);
        ASSERT_TRUE(f.post().ok()) << f.lastError().text().toStdString();
        // Amounts are compared as Currency on both sides, so the result doesn't depend on how a
        // double represents the cents.
        EXPECT_EQ(f.field(campos::Salario_Base).asCurrency(), platform::text::Currency::fromDouble(c.esperado))
            << c.codigo;
    }
    // Na edição também: o salário-base apagado volta a ser o contratual.
    ASSERT_TRUE(f.edit().ok());
    // The current record is still 0014, the last of the loop, which had no salary at all. A base
    // of 0 next to a contract salary of 1800 must become 1800 on an edit too.
    f.field(campos::Salario_Contratual).setValue(1800.0);
    f.field(campos::Salario_Base).setValue(0.0);
    ASSERT_TRUE(f.post().ok());
    EXPECT_EQ(f.field(campos::Salario_Base).asCurrency(), platform::text::Currency::fromDouble(1800.0));
}

// Apagar um funcionário leva as linhas dele de todas as tabelas e competências, mesmo
// com um filtro de competência deixado num manipulador; as de outro funcionário ficam.
TEST_F(TDM2FolhaTest, ExcluirFuncionarioLevaTudoDeleEmTodasAsCompetencias)
{
    empresaComTabelas();
    // Employee 0002 comes first so that 0001 ends up as the current record, the one deleteRecord
    // removes.
    novoFuncionario(QStringLiteral("0002"));
    novoFuncionario(QStringLiteral("0001"));
    platform::db::Session outra;
    // The field name is a parameter because the tables don't agree on how the employee code is
    // called. With no competence given, that field is left alone, as not every row of this test
    // needs one.
    const auto linhaDe = [&](const QString &pasta, const char *arquivo, const QString &campo, const QString &func,
                             const QString &competencia = {}) {
        Table t(&outra);
        t.setDatabaseName(pasta);
        t.setTableName(QString::fromLatin1(arquivo));
        if (competencia.isEmpty())
            gravar(t, {{campo, func}});
        else
            gravar(t, {{campo, func}, {campos::Competencia_SemAcento, competencia}});
    };
    for (const QString &func : {QStringLiteral("0001"), QStringLiteral("0002")}) {
        // Two competences for the same employee: a deletion limited to the month being worked on
        // would leave one of these rows behind.
        linhaDe(pastaEmpresa(), "PAGA0001.DB", campos::Codigo_do_funcionario_SemAcento, func, QStringLiteral("01/26"));
        linhaDe(pastaEmpresa(), "PAGA0001.DB", campos::Codigo_do_funcionario_SemAcento, func, QStringLiteral("02/26"));
        linhaDe(pastaEmpresa(), "FECH0001.DB", campos::Codigo_do_funcionario_SemAcento, func);
        linhaDe(pastaEmpresa(), "FERI0001.DB", campos::Codigo_do_Funcionario, func);
        linhaDe(pastaEmpresa(), "PGF20001.DB", campos::Codigo_do_funcionario_SemAcento, func);
        Table dep(&outra);
        dep.setDatabaseName(ambiente.pastas.dados);
        dep.setTableName(QStringLiteral("DEPEN.DB"));
        gravar(dep, {{campos::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                     {campos::Codigo_do_funcionario_SemAcento, func}});
        Table ponto(&outra);
        ponto.setDatabaseName(ambiente.pastas.dados);
        ponto.setTableName(QStringLiteral("PONTO.DB"));
        gravar(ponto, {{campos::CodigoEmpresa, QStringLiteral("0001")}, {campos::CodigoFuncionario, func}});
    }
    // Um filtro de competência deixado por uma folha anterior.
    ASSERT_TRUE(dm2->Paga.setFilter(QStringLiteral("Competencia = '02/26'")).ok());
    // With the filter on, the row of 01/26 is hidden from dm2->Paga. A deletion that walked
    // through the visible rows would remove 02/26 and miss the other.
    ASSERT_TRUE(dm2->Paga.setFiltered(true).ok());
    // Confirms which employee is about to go, since everything below depends on the current record
    // being 0001.
    ASSERT_EQ(dm2->Func.field(campos::Codigo_do_funcionario).asString(), QStringLiteral("0001"));

    ASSERT_TRUE(dm2->Func.deleteRecord().ok()) << ui.mensagens().join(u'|').toStdString();
    // An empty folder makes linhasCom look in the shared data folder, which is where DEPEN, PONTO
    // and FUNC are; the company's own tables need its folder.
    const auto conta = [&](const char *arquivo, const QString &campo, const QString &func, bool daEmpresa = true) {
        return linhasCom(QString::fromLatin1(arquivo), campo, func, daEmpresa ? pastaEmpresa() : QString());
    };
    for (const auto &[arquivo, campo] : {std::pair{"PAGA0001.DB", campos::Codigo_do_funcionario_SemAcento},
                                         std::pair{"FECH0001.DB", campos::Codigo_do_funcionario_SemAcento},
                                         std::pair{"FERI0001.DB", campos::Codigo_do_Funcionario},
                                         std::pair{"PGF20001.DB", campos::Codigo_do_funcionario_SemAcento}}) {
        EXPECT_EQ(conta(arquivo, campo, QStringLiteral("0001")), 0) << arquivo;
        // At least one, not exactly one, because employee 0002 has two rows in PAGA, one for each
        // competence, and one in each of the other tables.
        EXPECT_GE(conta(arquivo, campo, QStringLiteral("0002")), 1) << arquivo;
    }
    EXPECT_EQ(conta("DEPEN.DB", campos::Codigo_do_funcionario_SemAcento, QStringLiteral("0001"), false), 0);
    EXPECT_EQ(conta("PONTO.DB", campos::CodigoFuncionario, QStringLiteral("0001"), false), 0);
    EXPECT_EQ(conta("PONTO.DB", campos::CodigoFuncionario, QStringLiteral("0002"), false), 1);
    EXPECT_EQ(conta("FUNC.DB", campos::Codigo_do_funcionario, QStringLiteral("0001"), false), 0);
}

// One damaged table among those of the employee must stop the whole deletion. The payroll row and
// the employee's own record are both checked, as losing one without the other would leave the data
// inconsistent.
TEST_F(TDM2FolhaTest, ExcluirFuncionarioQueFalhaNaoApagaNada)
{
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0001"));
    platform::db::Session outra;
    Table paga(&outra);
    paga.setDatabaseName(pastaEmpresa());
    paga.setTableName(QStringLiteral("PAGA0001.DB"));
    gravar(paga, {{campos::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")}});
    // The rows are written and the table closed first, so this second session doesn't hold the
    // file while the deletion runs.
    paga.close();
    const QString resc = QDir(pastaEmpresa()).filePath(QStringLiteral("RESC0001.DB"));
    ASSERT_TRUE(QFile::remove(resc));
    QFile estragado(resc);
    ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
    estragado.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk; otherwise the deletion could find an empty file, and
    // SQLite accepts an empty file as a new database.
    estragado.close();

    EXPECT_FALSE(dm2->Func.deleteRecord().ok());
    // The user is told once about the failure, however many tables the deletion goes through.
    EXPECT_EQ(ui.avisos(common::Interacao::Tipo::Erro).size(), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("PAGA0001.DB"), campos::Codigo_do_funcionario_SemAcento, QStringLiteral("0001"),
                        pastaEmpresa()),
              1);
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Codigo_do_funcionario, QStringLiteral("0001")), 1);
}

TEST_F(TDM2FolhaTest, DependenteComMaisDe14AnosPerguntaACotaDoSalarioFamilia)
{
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0001"));
    ASSERT_TRUE(dm2->Dependentes.open().ok());
    ASSERT_TRUE(dm2->Dependentes.append().ok());
    // The family allowance quota starts on, and the employee code comes from the current record of
    // Func without being typed.
    EXPECT_TRUE(dm2->Dependentes.field(campos::Cota_SF).asBool());
    EXPECT_EQ(dm2->Dependentes.field(campos::Codigo_do_funcionario_SemAcento).asString(), QStringLiteral("0001"));
    dm2->Dependentes.field(campos::Nome).setAsString(QStringLiteral("Bia"));
    dm2->Dependentes.field(campos::Data_de_Nascimento).setAsDate(QDate(2010, 1, 1));
    // Answering "no" doesn't stop the post: the dependent is saved with the quota turned off.
    ui.nao();
    ASSERT_TRUE(dm2->Dependentes.post().ok());
    ASSERT_EQ(ui.perguntas().size(), 1);
    // Just the start of the question is compared: the dependent's name, a line break and the
    // reason for asking.
    EXPECT_TRUE(ui.perguntas().front().startsWith(QStringLiteral("Bia\rEste dependente tem mais de 14 anos.")));
    EXPECT_FALSE(dm2->Dependentes.field(campos::Cota_SF).asBool());
}

TEST_F(TDM2FolhaTest, IdadeDoDependenteContaAteACompetenciaNaoAteHoje)
{
    // Em maio de 2010 a dependente nascida em 2000 tem dez anos, embora hoje tenha mais de 14.
    inicioCompetencia = QDate(2010, 5, 1);
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0001"));
    ASSERT_TRUE(dm2->Dependentes.open().ok());
    ASSERT_TRUE(dm2->Dependentes.append().ok());
    dm2->Dependentes.field(campos::Nome).setAsString(QStringLiteral("Bia"));
    dm2->Dependentes.field(campos::Data_de_Nascimento).setAsDate(QDate(2000, 1, 1));
    ASSERT_TRUE(dm2->Dependentes.post().ok());
    // No answer was queued for this post, and none was needed: the age on 1 May 2010 is ten, so
    // the quota stays on without a question.
    EXPECT_TRUE(ui.perguntas().isEmpty());
    EXPECT_TRUE(dm2->Dependentes.field(campos::Cota_SF).asBool());
    // Com 5111 dias no primeiro dia da competência, a pergunta volta.
    inicioCompetencia = QDate(2000, 1, 1).addDays(5111);
    // The day 5111 days after 1 January 2000 is 29 December 2013, three days before the fourteenth
    // birthday. Since 14 × 365 is 5110, this shows that the age is measured in days and not by the
    // calendar.
    ASSERT_TRUE(dm2->Dependentes.edit().ok());
    // The birth date isn't touched in this edit, so the age is checked again at each post and not
    // just when that date changes.
    dm2->Dependentes.field(campos::Nome).setAsString(QStringLiteral("Bia Souza"));
    ui.sim();
    ASSERT_TRUE(dm2->Dependentes.post().ok());
    EXPECT_EQ(ui.perguntas().size(), 1);
}

TEST_F(TDM2FolhaTest, ConjuntoDoSistemaEVerbasSemCodigo)
{
    // O conjunto 150 vem com a instalação; o usuário grava o 200 e não grava um 150.
    {
        // Set 150 can't be created through dm2, which refuses it as the next lines show, so it is
        // planted with a separate session.
        platform::db::Session instalacao;
        Table codp(&instalacao);
        codp.setDatabaseName(ambiente.pastas.dados);
        codp.setTableName(QStringLiteral("CODPVERB.DB"));
        gravar(codp, {{campos::CodigoPadronizacaoVerba, 150}});
    }
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}});
    ASSERT_TRUE(dm2->CodPVerb.append().ok());
    // 199 is the last code of the system's range and 200, saved just above, is the first one open
    // to the user, so both sides of the limit are covered.
    dm2->CodPVerb.field(campos::CodigoPadronizacaoVerba).setAsInteger(199);
    EXPECT_FALSE(dm2->CodPVerb.post().ok());
    ASSERT_TRUE(dm2->CodPVerb.cancel().ok());
    ui.esquecer();
    ASSERT_TRUE(dm2->CodPVerb.locate(campos::CodigoPadronizacaoVerba, {150}).ok());
    // A system set can be neither edited nor deleted, and each attempt gives its own message,
    // hence the list with the same text twice. The edit is refused on entry, before anything can
    // be typed.
    EXPECT_FALSE(dm2->CodPVerb.edit().ok());
    EXPECT_FALSE(dm2->CodPVerb.deleteRecord().ok());
    EXPECT_EQ(ui.mensagens(), QStringList(2, QStringLiteral("Os códigos até 199 são mantidos pelo sistema.")));

    // The user's set has to be current again before the verb is appended, since the new verb takes
    // its set code from there.
    ASSERT_TRUE(dm2->CodPVerb.locate(campos::CodigoPadronizacaoVerba, {200}).ok());
    ASSERT_TRUE(dm2->Verb.open().ok());
    ASSERT_TRUE(dm2->Verb.append().ok());
    EXPECT_EQ(dm2->Verb.field(campos::CodigoPadronizacaoVerba).asInteger(), 200);
    EXPECT_FALSE(dm2->Verb.post().ok());
    // A verb without a code is dropped and the table goes back to Browse. This differs from
    // refusals that keep the record in Insert for correction: here nothing is left to correct, and
    // the table ends up empty.
    EXPECT_EQ(dm2->Verb.state(), DatasetState::Browse);
    EXPECT_TRUE(dm2->Verb.isEmpty());
}

// Percentages need three digits before the comma and two after. "09,00" is one digit short, and
// the message quotes the value so the user can find it among the four.
TEST_F(TDM2FolhaTest, TabelaDeInssConfereOsPercentuaisEACompetencia)
{
    ASSERT_TRUE(dm2->TabINSS.open().ok());
    ASSERT_TRUE(dm2->TabINSS.append().ok());
    Table &t = dm2->TabINSS;
    t.field(campos::Percentual1).setAsString(QStringLiteral("008,00"));
    t.field(campos::Percentual2).setAsString(QStringLiteral("09,00"));
    t.field(campos::Percentual3).setAsString(QStringLiteral("011,00"));
    t.field(campos::Percentual4).setAsString(QStringLiteral("011,00"));
    t.field(campos::Competencia).setAsString(QStringLiteral("01/49"));
    EXPECT_FALSE(t.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("percentual inválido: 09,00")});
    t.field(campos::Percentual2).setAsString(QStringLiteral("009,00"));
    ASSERT_TRUE(t.post().ok());
    // The two-digit year 49 is read as 2049, and the post derives the first day of that month from
    // the competence "01/49".
    EXPECT_EQ(t.field(campos::C1o_dia_do_mes).asDate(), QDate(2049, 1, 1));
}

TEST_F(TDM2FolhaTest, LinhasDeItensTomamACompetenciaDaJanelaEFicamEmCentavos)
{
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0001"));
    // The competence comes from the monthly payroll window, so it has to be set before the append
    // that copies it into the new item.
    janelas.competencias[JanelaFolha::Mensal] = QStringLiteral("03/26");
    ASSERT_TRUE(dm2->Paga.open().ok());
    ASSERT_TRUE(dm2->Paga.append().ok());
    EXPECT_EQ(dm2->Paga.field(campos::Competencia_SemAcento).asString(), QStringLiteral("03/26"));
    EXPECT_EQ(dm2->Paga.field(campos::Codigo_do_funcionario_SemAcento).asString(), QStringLiteral("0001"));
    dm2->Paga.field(campos::Valor).setAsFloat(1000.055);
    ASSERT_TRUE(dm2->Paga.post().ok());
    // The value is rounded to cents when the item is posted: 1000.055 becomes 1000.06. Without it,
    // totals could differ from the sum of the printed amounts.
    EXPECT_DOUBLE_EQ(dm2->Paga.field(campos::Valor).asFloat(), 1000.06);
    // The reference was left blank and is stored as the text "0".
    EXPECT_EQ(dm2->Paga.field(campos::Referencia).asString(), QStringLiteral("0"));
    // The table must be closed before it is pointed at another file; the same Paga object serves
    // both the payroll and the advances.
    dm2->Paga.close();

    // Apontado para os adiantamentos (PagN), a linha nova não recebe a competência;
    // o código do funcionário vem só da ligação com o mestre (Func).
    dm2->Paga.setTableName(QStringLiteral("PagN0001.DB"));
    ASSERT_TRUE(dm2->Paga.open().ok());
    ASSERT_TRUE(dm2->Paga.append().ok());
    EXPECT_TRUE(dm2->Paga.field(campos::Competencia_SemAcento).isNull());
    EXPECT_EQ(dm2->Paga.field(campos::Codigo_do_funcionario_SemAcento).asString(), QStringLiteral("0001"));
    // Cancelled on purpose: this record was appended to look at its defaults and should not be
    // stored.
    ASSERT_TRUE(dm2->Paga.cancel().ok());

    // Sem intervalo de dias não há item semanal.
    ASSERT_TRUE(dm2->PagC.open().ok());
    ASSERT_TRUE(dm2->PagQ.open().ok());
    // The refusal comes at the append, before a record exists, because a weekly item has no
    // meaning until the interval of days is known.
    EXPECT_FALSE(dm2->PagQ.append().ok());
    EXPECT_EQ(ui.mensagens().back(), QStringLiteral("Primeiramente, informe o intervalo de dias."));
}

TEST_F(TDM2FolhaTest, FeriasContamOsDiasERescisaoTiraACompetenciaDoAviso)
{
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0001"));
    ASSERT_TRUE(dm2->CFerias.open().ok());
    ASSERT_TRUE(dm2->CFerias.append().ok());
    // The highest pay is filled in by the append; the test types nothing into it before reading
    // the 2500.
    EXPECT_DOUBLE_EQ(dm2->CFerias.field(campos::Maior_Remuneracao).asFloat(), 2500.0);
    EXPECT_FALSE(dm2->CFerias.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Períodos não informados corretamente.")});
    dm2->CFerias.field(campos::PGDE).setAsDate(QDate(2026, 7, 1));
    dm2->CFerias.field(campos::PGA).setAsDate(QDate(2026, 7, 30));
    ASSERT_TRUE(dm2->CFerias.post().ok());
    // The count is the difference between the two dates: from 1 to 30 July gives 29, as the first
    // day isn't added.
    EXPECT_EQ(dm2->CFerias.field(campos::Quantidade_de_Dias).asInteger(), 29);

    ASSERT_TRUE(dm2->Rescisao.open().ok());
    ASSERT_TRUE(dm2->Rescisao.append().ok());
    // The vacation messages are cleared so that the list below holds the dismissal's refusal
    // alone.
    ui.esquecer();
    EXPECT_FALSE(dm2->Rescisao.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Períodos não informados corretamente. Se o aviso\r"
                                                         "for indenizado, colocar data igual a do afastamento")});
    dm2->Rescisao.field(campos::Data_do_Aviso_Previo).setAsDate(QDate(2026, 11, 5));
    ASSERT_TRUE(dm2->Rescisao.post().ok());
    // The competence is derived from the notice date during the post: 5 November 2026 gives
    // "11/26".
    EXPECT_EQ(dm2->Rescisao.field(campos::Competencia_SemAcento).asString(), QStringLiteral("11/26"));
}

// Férias apagadas levam só os itens daquele funcionário e daquela competência.
TEST_F(TDM2FolhaTest, ExcluirFeriasLevaSoOsItensDoFuncionarioNaCompetencia)
{
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0001"));
    ASSERT_TRUE(dm2->FechPGF.open().ok());
    // One row matches the vacation in both employee and month; each of the other two differs in a
    // single field. A deletion that looked at just one of the fields would take too many rows.
    for (const auto &[func, comp] : {std::pair{"0001", "07/26"}, std::pair{"0002", "07/26"}, std::pair{"0001", "08/26"}})
        gravar(dm2->FechPGF, {{campos::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                              {campos::Competencia_SemAcento, QString::fromLatin1(comp)}});
    ASSERT_TRUE(dm2->CFerias.open().ok());
    gravar(dm2->CFerias, {{campos::PGDE, QDate(2026, 7, 1)}, {campos::PGA, QDate(2026, 7, 30)},
                          {campos::Competencia_SemAcento, QStringLiteral("07/26")}});
    // First the user gives up: the vacation stays and so do the three items, which shows that
    // nothing is removed before the question is answered.
    ui.cancelar();
    EXPECT_FALSE(dm2->CFerias.deleteRecord().ok());
    EXPECT_EQ(dm2->FechPGF.recordCount(), 3);
    ui.sim();
    ASSERT_TRUE(dm2->CFerias.deleteRecord().ok());
    // Three rows less the one of employee 0001 in 07/26 leave two: the same month of 0002 and the
    // following month of 0001.
    EXPECT_EQ(dm2->FechPGF.recordCount(), 2);
    // FechPGF works on the file PAGF0001.DB, and the row of the other employee is looked for
    // directly there.
    EXPECT_EQ(linhasCom(QStringLiteral("PAGF0001.DB"), campos::Codigo_do_funcionario_SemAcento, QStringLiteral("0002"),
                        pastaEmpresa()),
              1);
}

TEST_F(TDM2FolhaTest, LoteDoDiarioSomaESituacaoEFormula)
{
    ASSERT_TRUE(dm2->LotD.open().ok());
    ASSERT_TRUE(dm2->Diario.open().ok());
    gravar(dm2->LotD, {{campos::Data, QDate(2026, 3, 31)}});
    // The batch number wasn't typed: the first batch gets 1 and the one saved further down gets 2.
    EXPECT_EQ(dm2->LotD.field(campos::CodigoRelatorioGerencial).asInteger(), 1);
    // The letter decides which amount counts. This debit adds its 100 and the stray 5 on the
    // credit side is ignored; in the next entry the 60 counts and the stray 7 doesn't.
    gravar(dm2->Diario, {{campos::DebCred, QStringLiteral("D")}, {campos::ValorDeb, 100.0}, {campos::ValorCred, 5.0}});
    gravar(dm2->Diario, {{campos::DebCred, QStringLiteral("C")}, {campos::ValorCred, 60.0}, {campos::ValorDeb, 7.0}});
    gravar(dm2->Diario, {{campos::DebCred, QStringLiteral("C")}, {campos::ValorCred, 40.0}});
    // Debits are 100 and credits 60 + 40 = 100, so the totals match and the batch reads "CORRETO"
    // with formula 2. The totals are read from LotD without posting it again: each journal entry
    // updates them.
    EXPECT_DOUBLE_EQ(dm2->LotD.field(campos::TotalDebitos).asFloat(), 100.0);
    EXPECT_DOUBLE_EQ(dm2->LotD.field(campos::TotalCreditos).asFloat(), 100.0);
    EXPECT_EQ(dm2->LotD.field(campos::Situacao_SemAcento).asString(), QStringLiteral("CORRETO"));
    EXPECT_EQ(dm2->LotD.field(campos::Formula).asInteger(), 2);
    // The entry date is filled in without being typed, and it isn't copied from the batch, which
    // is dated 31 March 2026.
    EXPECT_EQ(dm2->Diario.field(campos::DataLancto).asDate(), QDate(2026, 12, 14));

    gravar(dm2->LotD, {{campos::Data, QDate(2026, 4, 30)}});
    EXPECT_EQ(dm2->LotD.field(campos::CodigoRelatorioGerencial).asInteger(), 2);
    gravar(dm2->Diario, {{campos::DebCred, QStringLiteral("D")}, {campos::ValorDeb, 100.0}});
    gravar(dm2->Diario, {{campos::DebCred, QStringLiteral("C")}, {campos::ValorCred, 90.0}});
    EXPECT_EQ(dm2->LotD.field(campos::Situacao_SemAcento).asString(), QStringLiteral("INCORRETO"));
    // With 100 of debits against 90 of credits the second batch is out of balance, and the formula
    // number goes from 2 to 1 along with the text.
    EXPECT_EQ(dm2->LotD.field(campos::Formula).asInteger(), 1);
}

// O livro caixa do fiscal, no exercício da competência: a marca de entrada ou saída
// vem do valor de saída, as contas vazias ficam "0000" e o saldo vazio fica zero.
TEST_F(TDM2FolhaTest, LivroCaixaDoFiscalMarcaEntradaOuSaidaEContasVazias)
{
    // The year folder has to exist before ApontarCaixa is called with 11/10: the two-digit year
    // selects the folder 2010.
    const QString exercicio = QDir(ambiente.pastaDadosFiscal).filePath(QStringLiteral("2010"));
    ASSERT_TRUE(QDir().mkpath(exercicio));
    // The cash book belongs to the fiscal data folder, so the company helpers don't create it; the
    // test builds it from the structure named CAIX.DB, with the company code in the file name.
    ASSERT_TRUE(platform::db::TableFile(QDir(exercicio).filePath(QStringLiteral("CAIX0007.DB")))
                    .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("CAIX.DB")))
                    .ok());
    // Competência 11/10: o exercício 2010 da pasta do fiscal.
    ASSERT_TRUE(dm2->ApontarCaixa(QStringLiteral("0007"), QStringLiteral("11/10")).ok());
    ASSERT_TRUE(dm2->Caixa.open().ok()) << dm2->Caixa.lastError().text().toStdString();
    EXPECT_EQ(dm2->Caixa.indexName(), QStringLiteral("DATA E/S INDEX"));

    // The first four members are what is typed, the last three what must be stored. Entry and exit
    // are QVariant so that a row can also leave one of them null.
    struct Linha {
        QVariant entrada, saida;
        QString debitada, creditada;
        QString marca, debitadaGravada, creditadaGravada;
    };
    // The mark follows the exit amount alone: zero or null gives "E", anything else gives "S". The
    // last row has an exit of -0.01 and still gives "S", so the test is against zero and not for a
    // positive value. Accounts that were typed are kept, and empty ones become "0000".
    const Linha linhas[] = {
        {50.0, 0.0, {}, {}, QStringLiteral("E"), QStringLiteral("0000"), QStringLiteral("0000")},
        {0.0, 10.0, QStringLiteral("1.01"), {}, QStringLiteral("S"), QStringLiteral("1.01"), QStringLiteral("0000")},
        {30.0, QVariant(), {}, QStringLiteral("044"), QStringLiteral("E"), QStringLiteral("0000"), QStringLiteral("044")},
        {0.0, -0.01, {}, {}, QStringLiteral("S"), QStringLiteral("0000"), QStringLiteral("0000")},
    };
    for (const Linha &l : linhas) {
        // A failure inside the loop is reported with the exit amount, which is different in each
        // row and so identifies it.
        SCOPED_TRACE(l.saida.toString().toStdString());
        Table &c = dm2->Caixa;
        ASSERT_TRUE(c.append().ok());
        c.field(campos::Data).setAsDate(QDate(2010, 12, 5));
        c.field(campos::Entrada).setValue(l.entrada);
        c.field(campos::Saida).setValue(l.saida);
        // An account the case leaves empty isn't assigned at all, so the field reaches the post
        // null, as when the user skips it.
        if (!l.debitada.isEmpty())
            c.field(campos::Diario_Conta_Debitada).setAsString(l.debitada);
        if (!l.creditada.isEmpty())
            c.field(campos::Diario_Conta_Creditada).setAsString(l.creditada);
        ASSERT_TRUE(c.post().ok()) << c.lastError().text().toStdString();
        EXPECT_EQ(c.field(campos::Entrada_Saida).asString(), l.marca);
        EXPECT_EQ(c.field(campos::Diario_Conta_Debitada).asString(), l.debitadaGravada);
        EXPECT_EQ(c.field(campos::Diario_Conta_Creditada).asString(), l.creditadaGravada);
        EXPECT_FALSE(c.field(campos::Saldo).isNull());
        // Matters for the third row, whose exit amount was given as null: after the post it holds
        // a value, so sums and the mark don't have to deal with nulls.
        EXPECT_FALSE(c.field(campos::Saida).isNull());
    }
    // The two exits are the rows with 10.0 and -0.01, counted in the file of the year folder,
    // which also confirms where the book was written.
    EXPECT_EQ(linhasCom(QStringLiteral("CAIX0007.DB"), campos::Entrada_Saida, QStringLiteral("S"), exercicio), 2);
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

TEST_F(TDM2FolhaTest, LivroCaixaRecusaCodigoOuCompetenciaForaDaForma)
{
    // Both values become part of a path, so their form is checked first. "../x" and "00/7" have
    // the right length of four but contain separators; the empty one and "00071" have the wrong
    // length.
    for (const char *codigo : {"../x", "00/7", "", "00071"})
        EXPECT_FALSE(dm2->ApontarCaixa(QString::fromUtf8(codigo), QStringLiteral("11/10")).ok()) << codigo;
    // "11/1" is short, "1110" lacks the slash, "ab/10" has the right shape but letters for the
    // month, and the other two carry something after the expected five characters.
    for (const char *competencia : {"11/1", "1110", "11/../", "ab/10", "11/10/"})
        EXPECT_FALSE(dm2->ApontarCaixa(QStringLiteral("0007"), QString::fromUtf8(competencia)).ok()) << competencia;
    // A refused call must leave the table without a folder, so that a later open can't land on a
    // half-formed path.
    EXPECT_TRUE(dm2->Caixa.databaseName().isEmpty());
}

// A configuração das verbas da integração: só as linhas do funcionário atual (da
// empresa dele), por origem e verba; um erro de gravação mostra a mensagem comum.
TEST_F(TDM2FolhaTest, ConfiguracaoDaIntegracaoSegueOFuncionarioEmOrdemDeOrigemEVerba)
{
    empresaComTabelas();
    novoFuncionario(QStringLiteral("0002"));
    novoFuncionario(QStringLiteral("0001"));
    platform::db::Session outra;
    Table linhas(&outra);
    linhas.setDatabaseName(ambiente.pastas.dados);
    linhas.setTableName(QStringLiteral("ITGRCTBL.DB"));
    // The columns are company, employee, origin and verb. Four rows belong to employee 0001 of
    // company 0001 and are out of order on purpose; one has another employee, and one has the same
    // employee code in another company.
    const char *const dados[][4] = {
        {"0001", "0001", "Vezav mensal", "0001"}, {"0001", "0002", "Vezav mensal", "0001"},
        {"0001", "0001", "13o. Salário 1", "0030"}, {"0002", "0001", "Vezav mensal", "0002"},
        {"0001", "0001", "Vezav mensal", "0000"}, {"0001", "0001", "13o. Salário 1", "0001"},
    };
    for (const auto &d : dados)
        gravar(linhas, {{campos::CodgEmpr, QString::fromUtf8(d[0])},
                        {campos::CodgFunc, QString::fromUtf8(d[1])},
                        {campos::OrgmVerb, QString::fromUtf8(d[2])},
                        {campos::CodgVerb, QString::fromUtf8(d[3])}});
    linhas.close();

    // Walks the table from the first record and returns what it shows, in its order. It moves the
    // cursor of ItgrCtbl, and it stops on an error as well as at the end.
    const auto vistas = [this] {
        QStringList v;
        for (auto s = dm2->ItgrCtbl.first(); s && !dm2->ItgrCtbl.eof() && !dm2->ItgrCtbl.isEmpty();
             s = dm2->ItgrCtbl.next())
            v << dm2->ItgrCtbl.field(campos::CodgFunc).asString() + u' ' + dm2->ItgrCtbl.field(campos::OrgmVerb).asString()
                     + u' ' + dm2->ItgrCtbl.field(campos::CodgVerb).asString();
        return v;
    };
    // Two things are checked: that the search ran without error, and that it found the employee.
    auto achou = dm2->Func.locate(campos::Codigo_do_funcionario, {QStringLiteral("0001")});
    ASSERT_TRUE(achou && *achou);
    ASSERT_TRUE(dm2->ItgrCtbl.open().ok()) << dm2->ItgrCtbl.lastError().text().toStdString();
    // Sorted by origin and then by verb: "13o." comes before "Vezav", and 0000 before 0001.
    EXPECT_EQ(vistas(), (QStringList{QStringLiteral("0001 13o. Salário 1 0001"), QStringLiteral("0001 13o. Salário 1 0030"),
                                     QStringLiteral("0001 Vezav mensal 0000"), QStringLiteral("0001 Vezav mensal 0001")}));
    // ItgrCtbl isn't reopened: moving the current record of Func is enough to change which rows it
    // shows.
    achou = dm2->Func.locate(campos::Codigo_do_funcionario, {QStringLiteral("0002")});
    ASSERT_TRUE(achou && *achou);
    EXPECT_EQ(vistas(), QStringList{QStringLiteral("0002 Vezav mensal 0001")});

    const platform::Error erro = platform::db::dbError(platform::db::DbErrorCode::KeyViolation,
                                                       platform::db::keyViolationText());
    // The handler is called directly with a key violation made for the test, so the reaction is
    // checked without having to provoke a real collision. Abort cancels the operation, and the
    // single message names the table involved.
    EXPECT_EQ(dm2->ItgrCtbl.events().onPostError(dm2->ItgrCtbl, erro), platform::db::ErrorAction::Abort);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().front().contains(QStringLiteral("Objeto: ItgrCtbl"))) << ui.mensagens().front().toStdString();
}

TEST_F(TDM2FolhaTest, MenusDoUsuarioOrdemESubmenuComOPrincipalEmEdicao)
{
    ASSERT_TRUE(dm2->TbMenuUsr1.open().ok());
    ASSERT_TRUE(dm2->TbMenuUsr2.open().ok());
    // A record with nothing typed: the order starts at 0 for the first menu and is 1 for the
    // second.
    gravar(dm2->TbMenuUsr1, {});
    EXPECT_EQ(dm2->TbMenuUsr1.field(campos::OrdemMenu).asInteger(), 0);
    EXPECT_EQ(dm2->TbMenuUsr1.field(campos::ExecutaPesqEmpr).asString(), QStringLiteral("N"));
    gravar(dm2->TbMenuUsr1, {});
    EXPECT_EQ(dm2->TbMenuUsr1.field(campos::OrdemMenu).asInteger(), 1);
    ASSERT_TRUE(dm2->TbMenuUsr1.edit().ok());
    // While the main menu is being edited its record isn't settled, so a submenu can't be attached
    // to it; after the post below the same step is accepted.
    EXPECT_FALSE(dm2->TbMenuUsr2.append().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("O registro do menu principal está em edição!")});
    ASSERT_TRUE(dm2->TbMenuUsr1.post().ok());
    gravar(dm2->TbMenuUsr2, {});
    // The submenu keeps the key of the current main menu, the second one created, without the test
    // typing it.
    EXPECT_EQ(dm2->TbMenuUsr2.field(campos::IDMenuUsr1).asInteger(), dm2->TbMenuUsr1.field(campos::UsoVorn).asInteger());
    EXPECT_EQ(dm2->TbMenuUsr2.field(campos::ExecutaPesqFunc).asString(), QStringLiteral("S"));
}

// Duas estações não misturam as linhas de uma listagem de menu: enquanto uma tem a
// tabela das listagens, a outra é avisada de que ela está em uso.
TEST_F(TDM2FolhaTest, DuasEstacoesNaoMisturamAListagem)
{
    // The reservation lasts as long as the returned object holds it, so the variable has to stay
    // alive during the second attempt.
    auto primeira = dm2->ReservarRltrTexto();
    ASSERT_TRUE(primeira.ok()) << primeira.error().text().toStdString();
    // A separate session with its own pair of modules plays the second station; it shares the
    // environment, and therefore the files, with the first.
    platform::db::Session outraSessao;
    TDM1 outroDm1(outraSessao, ui, ambiente, janelas);
    TDM2 outroDm2(outraSessao, ui, ambiente, janelas, outroDm1);
    auto segunda = outroDm2.ReservarRltrTexto();
    EXPECT_FALSE(segunda.ok());
    EXPECT_EQ(ui.mensagens(), QStringList{TDM2::TextoListagemEmUso()});
    // Letting go of the first reservation frees the listing table at once, and the second station
    // gets it without either module being recreated.
    primeira->reset();
    EXPECT_TRUE(outroDm2.ReservarRltrTexto().ok());
}

TEST_F(TDM2FolhaTest, RetencaoTomaACompetenciaDaNotaESemEmpresaNaoFica)
{
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Padaria"));
    ASSERT_TRUE(dm2->Retencao11.open().ok());
    gravar(dm2->Retencao11, {{campos::CodigoEmpresa, QStringLiteral("0001")}, {campos::ContratanteOuCedente, QStringLiteral("1")},
                             {campos::DataEmissaoNF, QDate(2009, 3, 5)}});
    // The competence is taken from the invoice date and has a four-digit year, "03/2009", unlike
    // the "11/26" form used by the payroll tables.
    EXPECT_EQ(dm2->Retencao11.field(campos::Competencia_SemAcento).asString(), QStringLiteral("03/2009"));
    EXPECT_EQ(linhasCom(QStringLiteral("RET11.DB"), campos::CodigoEmpresa, QStringLiteral("0001")), 1);
}

// Uma nota sem data não cairia em demonstrativo nem GPS de mês nenhum: não é gravada,
// e a linha fica em edição para a data ser digitada.
TEST_F(TDM2FolhaTest, RetencaoSemDataDaNotaNaoEGravada)
{
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Padaria"));
    ASSERT_TRUE(dm2->Retencao11.open().ok());
    ASSERT_TRUE(dm2->Retencao11.append().ok());
    dm2->Retencao11.field(campos::CodigoEmpresa).setAsString(QStringLiteral("0001"));
    // Everything except the invoice date is filled in, so the date is the one reason left for the
    // refusal.
    dm2->Retencao11.field(campos::ContratanteOuCedente).setAsInteger(1);
    dm2->Retencao11.field(campos::ValorBruto).setAsString(QStringLiteral("1000"));
    ui.esquecer();
    EXPECT_FALSE(dm2->Retencao11.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{TDM2::TextoDataNotaObrigatoria()});
    EXPECT_TRUE(dm2->Retencao11.isEditing());
    // The record still being edited hasn't reached the file; the count becomes 1 after the date is
    // given and the same record is posted.
    EXPECT_EQ(linhasCom(QStringLiteral("RET11.DB"), campos::CodigoEmpresa, QStringLiteral("0001")), 0);
    dm2->Retencao11.field(campos::DataEmissaoNF).setAsDate(QDate(2026, 11, 30));
    ASSERT_TRUE(dm2->Retencao11.post().ok());
    EXPECT_EQ(dm2->Retencao11.field(campos::Competencia_SemAcento).asString(), QStringLiteral("11/2026"));
    EXPECT_EQ(linhasCom(QStringLiteral("RET11.DB"), campos::CodigoEmpresa, QStringLiteral("0001")), 1);
}

TEST_F(TDM2FolhaTest, DocumentosDaEmpresaDatasCnpjECompetencia)
{
    empresaComTabelas();
    // Datas no primeiro dia do mês vão para o último dia dele quando a tabela abre.
    {
        platform::db::Session outra;
        Table psac(&outra);
        psac.setDatabaseName(pastaEmpresa());
        psac.setTableName(QStringLiteral("PSAC0001.DB"));
        // The dates cover a common February, a leap one and a day that must not move: 1 February
        // 2009 becomes the 28th, 1 February 2008 the 29th, and the 15th stays. They are written
        // outside dm2 because the adjustment happens when its table opens.
        for (const QDate d : {QDate(2009, 2, 1), QDate(2008, 2, 1), QDate(2009, 2, 15)})
            gravar(psac, {{campos::Data, d}});
    }
    ASSERT_TRUE(dm2->PSAC.open().ok());
    QList<QDate> datas;
    for (auto s = dm2->PSAC.first(); s && !dm2->PSAC.eof(); s = dm2->PSAC.next())
        datas << dm2->PSAC.field(campos::Data).asDate();
    // The order in which the table returns the rows isn't what is being checked, so the dates are
    // sorted before the comparison.
    std::sort(datas.begin(), datas.end());
    EXPECT_EQ(datas, (QList<QDate>{QDate(2008, 2, 29), QDate(2009, 2, 15), QDate(2009, 2, 28)}));

    // O CNPJ ou CEI de quem contrata ou cede fica com 14 caracteres.
    gravar(dm2->ContrCede, {{campos::CnpjCei, QStringLiteral("12345")}});
    // Five characters typed, so nine zeros are added on the left to reach 14.
    EXPECT_EQ(dm2->ContrCede.field(campos::CnpjCei).asString(), QStringLiteral("00000000012345"));

    // A informação adicional da SEFIP recusa um mês fora de 1 a 12.
    ASSERT_TRUE(dm2->SefipAdic.open().ok());
    ASSERT_TRUE(dm2->SefipAdic.append().ok());
    dm2->SefipAdic.field(campos::Competencia_SemAcento).setAsString(QStringLiteral("13/26"));
    ui.esquecer();
    EXPECT_FALSE(dm2->SefipAdic.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Competência Inválida.")});
    // Month 12 is the highest one accepted, against the 13 just refused, and it is typed into the
    // same record, which the refusal left open.
    dm2->SefipAdic.field(campos::Competencia_SemAcento).setAsString(QStringLiteral("12/26"));
    ASSERT_TRUE(dm2->SefipAdic.post().ok());
    EXPECT_EQ(dm2->SefipAdic.field(campos::CodigoEmpresa).asString(), QStringLiteral("0001"));
    // The company code and name were not typed: they come from the current company, so the record
    // sent with the SEFIP matches its register.
    EXPECT_EQ(dm2->SefipAdic.field(campos::RazaoSocial).asString(), QStringLiteral("Padaria Modelo Ltda"));
}

} // namespace
