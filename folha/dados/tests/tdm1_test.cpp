// Primeiro módulo de dados da folha, tabela a tabela: os padrões e as conferências de
// uma empresa nova (com o código de quatro letras ou algarismos e de uma empresa
// só), a exclusão de uma empresa com tudo o que é dela, toda ou nada, o contabilista,
// os reajustes de salário e a chave reparada que não perde a empresa digitada.
#include "folha/dados/tests/ambientedados.h"

#include "platform/db/table.h"

#include <QFile>

#include <sqlite3.h>

using namespace folha::dados;
namespace campos = folha::campos;

namespace {

// The tests share one environment per case: dm1 is the data module under test, ui plays the user
// by queueing answers and recording messages and questions, and janelas records what the module
// asks of the windows. Most checks go through dm1's tables and then count rows in the files with
// linhasCom, so they see what was really stored and not just the open record. Messages pile up in
// ui, which is why esquecer comes before a check that compares the whole list.
class TDM1FolhaTest : public testes::AmbienteDados {};

TEST_F(TDM1FolhaTest, EmpresaNovaRecebePadroesEOCodigoEObrigatorio)
{
    // The company window is marked open before the append, because the requests checked below are
    // the ones the module makes to that window.
    janelas.empresaAberta = true;
    ASSERT_TRUE(dm1->Empresas.open().ok());
    ASSERT_TRUE(dm1->Empresas.append().ok());
    EXPECT_EQ(janelas.pedidos, QStringList{QStringLiteral("empresa livre")});
    Table &e = dm1->Empresas;
    EXPECT_EQ(e.field(campos::RAIS_Prefixo).asString(), QStringLiteral("01"));
    EXPECT_EQ(e.field(campos::ParticipaPAT).asString(), QStringLiteral("N"));
    // These four fields are logical, so they are read with asBool; the RAIS prefix and the PAT
    // field above hold text, and their defaults are compared as strings.
    for (const auto &c : {campos::Empresa_optante_Simples, campos::FGTS_em_disquete, campos::RAIS_em_disquete,
                          campos::CAGED_em_disquete})
        EXPECT_TRUE(e.field(c).asBool()) << c.utf8();

    const platform::Status s = e.post();
    ASSERT_FALSE(s.ok());
    // A silent abort means the user has already been told: the refusal text is in ui, and a caller
    // that also displayed the returned error would show it twice.
    EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
    EXPECT_EQ(ui.mensagens(), QStringList{TDM1::TextoCodigoObrigatorio()});
    // The refused record stays in Insert, so what was typed is kept and the same record can be
    // completed and posted below.
    EXPECT_EQ(e.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(e.field(campos::Percentual_de_SAT).asString(), QStringLiteral("0"));
    // Still a single request, the "empresa livre" of the append: a refused post must not lock the
    // code the user has yet to type.
    EXPECT_EQ(janelas.pedidos.size(), 1);  // o código continua editável

    e.field(campos::Codigo).setAsString(QStringLiteral("0001"));
    // Five characters go in and three come out: "11509" is stored as "115", cut during the post.
    e.field(campos::CodRecSefip).setAsString(QStringLiteral("11509"));
    ASSERT_TRUE(e.post().ok()) << e.lastError().text().toStdString();
    EXPECT_EQ(e.field(campos::CodRecSefip).asString(), QStringLiteral("115"));
    EXPECT_EQ(janelas.pedidos.back(), QStringLiteral("empresa travada"));
}

// O código vira pasta e nome de arquivo: só quatro letras ou algarismos, e duas empresas
// nunca têm o mesmo código (nem com outra caixa). A própria empresa grava com o seu.
TEST_F(TDM1FolhaTest, CodigoRepetidoOuForaDaRegraERecusado)
{
    novaEmpresa(QStringLiteral("AB01"), QStringLiteral("Padaria Modelo Ltda"));
    // The second value differs from the stored AB01 in case alone, so a comparison that told cases
    // apart would let "ab01" through.
    for (const QString &codigo : {QStringLiteral("AB01"), QStringLiteral("ab01")}) {
        // Each round starts with an empty message list, since the check expects exactly one
        // message and earlier ones would still be there.
        ui.esquecer();
        ASSERT_TRUE(dm1->Empresas.append().ok());
        dm1->Empresas.field(campos::Codigo).setAsString(codigo);
        EXPECT_FALSE(dm1->Empresas.post().ok()) << codigo.toStdString();
        EXPECT_EQ(ui.mensagens(), QStringList{TDM1::TextoCodigoRepetido()});
        // The refused post leaves the table in Insert; cancelling drops that record so that the
        // next round begins from a clean append.
        ASSERT_TRUE(dm1->Empresas.cancel().ok());
    }
    // Each value breaks the rule in its own way: "0 01" has four characters but one is a space,
    // "../" is short and made of path characters, "00é1" has four characters but an accented
    // letter, and "01" is simply too short.
    for (const QString &codigo : {QStringLiteral("0 01"), QStringLiteral("../"), QStringLiteral("00é1"), QStringLiteral("01")}) {
        ui.esquecer();
        ASSERT_TRUE(dm1->Empresas.append().ok());
        dm1->Empresas.field(campos::Codigo).setAsString(codigo);
        EXPECT_FALSE(dm1->Empresas.post().ok()) << codigo.toStdString();
        EXPECT_EQ(ui.mensagens(), QStringList{TDM1::TextoCodigoInvalido()}) << codigo.toStdString();
        ASSERT_TRUE(dm1->Empresas.cancel().ok());
    }
    ui.esquecer();
    // The search for a repeated code has to skip the record being edited, otherwise AB01 would
    // collide with itself and no company could be changed.
    ASSERT_TRUE(dm1->Empresas.locate(campos::Codigo, {QStringLiteral("AB01")}).ok());
    ASSERT_TRUE(dm1->Empresas.edit().ok());
    dm1->Empresas.field(campos::Razao_Social).setAsString(QStringLiteral("Padaria Modelo S/A"));
    EXPECT_TRUE(dm1->Empresas.post().ok()) << ui.mensagens().join(u'|').toStdString();
    // The count is taken from the file: one row shows that neither refused attempt left a second
    // AB01 behind.
    EXPECT_EQ(linhasCom(QStringLiteral("EMPRESAS.DB"), campos::Codigo, QStringLiteral("AB01")), 1);
}

// The current company is chosen when the table opens, hence the close and reopen. The expected
// 0001 is both the last one recorded and the lowest code.
TEST_F(TDM1FolhaTest, AbreNaUltimaEmpresaOuNaPrimeira)
{
    novaEmpresa(QStringLiteral("0005"), QStringLiteral("Quinta"));
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Primeira"));
    dm1->Empresas.close();
    ASSERT_TRUE(dm1->Empresas.open().ok());
    EXPECT_EQ(dm1->CodigoEmpresa(), QStringLiteral("0001"));
}

// Apagar uma empresa leva todas as linhas dela nas tabelas do sistema e todos os
// arquivos da sua pasta; as outras empresas ficam. Uma falha no meio não apaga nada.
TEST_F(TDM1FolhaTest, ExcluirEmpresaLevaTudoDelaOuNada)
{
    // The company to be deleted is created last, so it is the current record of dm1->Empresas when
    // deleteRecord is called; the confirmation text further down names it.
    novaEmpresa(QStringLiteral("0002"), QStringLiteral("Outra"));
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Padaria"));
    tabelasDaEmpresa(QStringLiteral("0001"));
    tabelasDaEmpresa(QStringLiteral("0002"));
    // The rows are written through a session of their own, apart from dm1's tables, so the data is
    // in the files without passing through the module under test.
    platform::db::Session outra;
    for (const QString &empresa : {QStringLiteral("0001"), QStringLiteral("0002")}) {
        // Each company gets one row in each of four system tables, so after the deletion the
        // expected counts are 0 for company 0001 and 1 for 0002.
        Table func(&outra), ponto(&outra), socios(&outra), ret(&outra);
        for (auto [t, arquivo] : {std::pair{&func, "FUNC.DB"}, std::pair{&ponto, "PONTO.DB"},
                                  std::pair{&socios, "SOCIOS.DB"}, std::pair{&ret, "RET11.DB"}}) {
            t->setDatabaseName(ambiente.pastas.dados);
            t->setTableName(QString::fromLatin1(arquivo));
        }
        // Um funcionário demitido (fora do filtro dos ativos) também é da empresa.
        gravar(func, {{campos::Codigo_da_empresa, empresa}, {campos::Codigo_do_funcionario, QStringLiteral("0001")},
                      {campos::Situacao, QStringLiteral("02")}});
        gravar(ponto, {{campos::CodigoEmpresa, empresa}, {campos::CodigoFuncionario, QStringLiteral("0001")}});
        gravar(socios, {{campos::Codigo_da_empresa, empresa}, {campos::Nome_Socio, QStringLiteral("Ana Sócia")}});
        gravar(ret, {{campos::CodigoEmpresa, empresa}});
    }
    const QString pasta1 = QDir(ambiente.pastas.dados).filePath(QStringLiteral("0001"));

    // Um arquivo do sistema estragado faz a exclusão falhar: nada sai.
    const QString afastam = QDir(ambiente.pastas.dados).filePath(QStringLiteral("AFASTAM.DB"));
    // The good file is set aside, not destroyed, because the second half of the test needs it back
    // to show a deletion that succeeds.
    ASSERT_TRUE(QFile::rename(afastam, afastam + QStringLiteral(".bom")));
    {
        // The inner block closes the file, and so flushes it, before the deletion tries to read
        // it. A file filled with the letter x has no SQLite header and can't be opened as a table.
        QFile estragado(afastam);
        ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
        estragado.write(QByteArray(4096, 'x'));
    }
    // The user agrees, so the failure that follows comes from the damaged table and not from a
    // refused question.
    ui.sim();
    EXPECT_FALSE(dm1->Empresas.deleteRecord().ok());
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Codigo_da_empresa, QStringLiteral("0001")), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("SOCIOS.DB"), campos::Codigo_da_empresa, QStringLiteral("0001")), 1);
    // All sixteen tables of the company folder must remain, as well as the rows in the system
    // tables: the two kinds of data are kept or lost together.
    EXPECT_EQ(QDir(pasta1).entryList({QStringLiteral("*.DB")}, QDir::Files).size(), 16);
    EXPECT_EQ(linhasCom(QStringLiteral("EMPRESAS.DB"), campos::Codigo, QStringLiteral("0001")), 1);
    ASSERT_EQ(ui.avisos(common::Interacao::Tipo::Erro).size(), 1);

    ASSERT_TRUE(QFile::remove(afastam));
    // The damaged file is removed first because QFile::rename refuses to overwrite an existing
    // file.
    ASSERT_TRUE(QFile::rename(afastam + QStringLiteral(".bom"), afastam));
    ui.esquecer();
    // A cancelled question also makes deleteRecord return an error, so callers get the same kind
    // of answer for "not wanted" as for "not possible"; the row counted below shows nothing was
    // touched.
    ui.cancelar();
    EXPECT_FALSE(dm1->Empresas.deleteRecord().ok());
    EXPECT_EQ(ui.perguntas(), QStringList{QStringLiteral("Tem certeza que deseja apagar todas as tabelas\rda empresa "
                                                         "Padaria ?")});
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Codigo_da_empresa, QStringLiteral("0001")), 1);

    ui.sim();
    ASSERT_TRUE(dm1->Empresas.deleteRecord().ok()) << ui.mensagens().join(u'|').toStdString();
    for (const auto &[arquivo, campo] : {std::pair{"FUNC.DB", campos::Codigo_da_empresa}, std::pair{"PONTO.DB", campos::CodigoEmpresa},
                                         std::pair{"SOCIOS.DB", campos::Codigo_da_empresa}, std::pair{"RET11.DB", campos::CodigoEmpresa}}) {
        EXPECT_EQ(linhasCom(QString::fromLatin1(arquivo), campo, QStringLiteral("0001")), 0) << arquivo;
        // The code field differs between tables, which is why it travels in the pair with the file
        // name; the row of company 0002 proves that the deletion is restricted by that field.
        EXPECT_EQ(linhasCom(QString::fromLatin1(arquivo), campo, QStringLiteral("0002")), 1) << arquivo;
    }
    EXPECT_TRUE(QDir(pasta1).entryList({QStringLiteral("*.DB")}, QDir::Files).isEmpty());
    EXPECT_EQ(QDir(QDir(ambiente.pastas.dados).filePath(QStringLiteral("0002"))).entryList({QStringLiteral("*.DB")}, QDir::Files).size(), 16);
    EXPECT_EQ(linhasCom(QStringLiteral("EMPRESAS.DB"), campos::Codigo, QStringLiteral("0001")), 0);
}

// With type "1" the number is padded on the left to 14 characters, so "123" gets eleven zeros;
// with type "3" it is stored as typed.
TEST_F(TDM1FolhaTest, ContadorCompletaOCgcComZerosSoNaInscricaoDeEmpresa)
{
    gravar(dm1->Contador, {{campos::TipodeInscricaoResp, QStringLiteral("1")}, {campos::CGC_CEI, QStringLiteral("123")}});
    EXPECT_EQ(dm1->Contador.field(campos::CGC_CEI).asString(), QStringLiteral("00000000000123"));
    gravar(dm1->Contador, {{campos::TipodeInscricaoResp, QStringLiteral("3")}, {campos::CGC_CEI, QStringLiteral("123")}});
    EXPECT_EQ(dm1->Contador.field(campos::CGC_CEI).asString(), QStringLiteral("123"));
}

// The date is checked before the salary, and one refusal gives one message. The same record is
// completed step by step, which works because each refusal leaves it in Insert.
TEST_F(TDM1FolhaTest, ReajusteSemDataOuSemSalarioNaoGrava)
{
    ASSERT_TRUE(dm1->SalAltr.open().ok());
    ASSERT_TRUE(dm1->SalAltr.append().ok());
    EXPECT_FALSE(dm1->SalAltr.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Data do reajuste não informada corretamente.")});
    ui.esquecer();
    dm1->SalAltr.field(campos::Data).setAsDate(QDate(2026, 5, 1));
    EXPECT_FALSE(dm1->SalAltr.post().ok());
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Salário Base em vigor não informado corretamente.")});
    EXPECT_EQ(dm1->SalAltr.state(), platform::db::DatasetState::Insert);
    dm1->SalAltr.field(campos::SalarioBase).setAsFloat(1800.0);
    EXPECT_TRUE(dm1->SalAltr.post().ok());
}

// Com o contador de autoincremento das empresas atrás das linhas, a empresa digitada
// é gravada depois do reparo, sem se perder e sem mensagem.
TEST_F(TDM1FolhaTest, ChaveReparadaNaoPerdeAEmpresaDigitada)
{
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Um"));
    novaEmpresa(QStringLiteral("0002"), QStringLiteral("Dois"));
    // The table is closed before its file is changed through a separate SQLite connection, so the
    // module reads the altered counter when it opens again.
    dm1->Empresas.close();
    sqlite3 *db = nullptr;
    const QString caminho = QDir(ambiente.pastas.dados).filePath(QStringLiteral("EMPRESAS.DB"));
    ASSERT_EQ(sqlite3_open(caminho.toUtf8().constData(), &db), SQLITE_OK);
    // With the counter at 1 the next number would be 2, already used by company 0002, so the
    // insert of 0003 runs into a key collision. EXPECT is used here so that the connection below
    // is closed even if the update fails.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE _vorn_counter SET value = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ui.esquecer();
    novaEmpresa(QStringLiteral("0003"), QStringLiteral("Três"));
    EXPECT_EQ(linhasCom(QStringLiteral("EMPRESAS.DB"), campos::Codigo, QStringLiteral("0003")), 1);
    // The repaired key is 3, the first number after the two existing rows, and not the 2 that the
    // stale counter would have given.
    EXPECT_EQ(dm1->Empresas.field(campos::NUMEMPRESA).asInteger(), 3);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

} // namespace
