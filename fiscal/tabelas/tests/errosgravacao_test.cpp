// Falhas de gravação: um contador de autoincremento atrasado é corrigido e a linha
// digitada é gravada com o número seguinte, sem fechar tabelas; uma chave de fato
// repetida mostra a mensagem do tipo e deixa a linha em edição; só o texto exato
// "Key violation." leva ao reparo.
#include "fiscal/tabelas/errosgravacao.h"
#include "fiscal/tabelas/reparotabela.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

#include <sqlite3.h>

using namespace fiscal::tabelas;

namespace {

// The table has two unique keys: the automatic ID and Nome. A late counter clashes on the first
// and a repeated name on the second, so the tests can tell a violation that repair cures from one
// that the user must correct.
class ErrosGravacaoTest : public teste::AmbienteTabelas {
protected:
    void SetUp() override
    {
        AmbienteTabelas::SetUp();
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("ID"), platform::db::FieldKind::AutoIncrement, 0},
                      {QStringLiteral("Nome"), platform::db::FieldKind::Text, 20}};
        platform::db::IndexDef pk;
        pk.fields = {QStringLiteral("ID")};
        pk.primary = pk.unique = true;
        pk.caseInsensitive = false;
        platform::db::IndexDef nome;
        nome.name = QStringLiteral("NOME INDEX");
        nome.fields = {QStringLiteral("Nome")};
        nome.unique = true;
        def.indexes = {pk, nome};
        // The file is created in capitals but opened below as "Caix0001.DB", so opening must find
        // it whatever the case. The error message later shows the name as given to setTableName.
        caminho = QDir(pastas.exercicio).filePath(QStringLiteral("CAIX0001.DB"));
        ASSERT_TRUE(platform::db::TableFile(caminho).create(def).ok());
        tabela.setName(QStringLiteral("Caixa"));
        tabela.setDatabaseName(pastas.exercicio);
        tabela.setTableName(QStringLiteral("Caix0001.DB"));
        ASSERT_TRUE(tabela.open().ok());
        // The three rows take IDs 1 to 3, which leaves the counter at 3. The tests count on these
        // numbers.
        for (const char *n : {"a", "b", "c"})
            ASSERT_TRUE(inserir(QString::fromLatin1(n)).ok());
    }
    platform::Status inserir(const QString &nome)
    {
        // A failed post returns its status without cancelling, so the caller can still inspect the
        // row.
        if (platform::Status s = tabela.append(); !s)
            return s;
        (void)tabela.field(QStringLiteral("Nome")).setAsString(nome);
        return tabela.post();
    }
    /// Põe o contador do arquivo para trás, como um arquivo copiado de outro lugar.
    void atrasarContador(int valor)
    {
        // Changes the counter through a separate SQLite connection, behind the back of the table,
        // which may be open. The statement commits by itself, so the new value is in the file once
        // this returns.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(caminho.toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = QStringLiteral("UPDATE _vorn_counter SET value = %1").arg(valor).toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    QString caminho;
    // The session and ui belong to the base class, so they exist before these members and are
    // destroyed after them.
    platform::db::Table tabela{&sessao};
    ErrosGravacao erros{ui};
};

TEST_F(ErrosGravacaoTest, ContadorAtrasadoECorrigidoEALinhaFica)
{
    erros.Instalar(tabela, TipoEventoErro::A);
    // With the counter at 1 the new row would take ID 2, which "b" already has. The repair has to
    // raise the counter to 3, so that the second attempt stores the row as 4.
    atrasarContador(1);
    ASSERT_TRUE(inserir(QStringLiteral("d")).ok()) << tabela.lastError().text().toStdString();
    EXPECT_TRUE(usuario.textos().isEmpty()) << usuario.textos().join(u'|').toStdString();
    EXPECT_TRUE(tabela.isActive());
    EXPECT_EQ(tabela.recordCount(), 4);
    EXPECT_EQ(tabela.field(QStringLiteral("Nome")).asString(), QStringLiteral("d"));
    EXPECT_EQ(tabela.field(QStringLiteral("ID")).asInteger(), 4);
}

TEST_F(ErrosGravacaoTest, ChaveRepetidaMostraMensagemEDeixaALinhaEmEdicao)
{
    erros.Instalar(tabela, TipoEventoErro::A);
    // The counter is not behind here; the clash is in Nome, and no new ID can cure it.
    EXPECT_FALSE(inserir(QStringLiteral("b")).ok());
    EXPECT_TRUE(tabela.isActive());
    EXPECT_EQ(tabela.state(), platform::db::DatasetState::Insert) << "a linha do usuário não se perde";
    EXPECT_EQ(tabela.field(QStringLiteral("Nome")).asString(), QStringLiteral("b"));
    ASSERT_EQ(usuario.textos().size(), 1);
    // A pasta aparece como o escritório a conhece, não pelo caminho desta máquina.
    EXPECT_EQ(usuario.textos().first(), QStringLiteral("Erro ao salvar o registro.\rTabela: Caix0001.DB\rObjeto: Caixa\r"
                                                      "Pasta/Alias: C:\\Jub\\DuroDazu\\Dados\\2010\rMensagem: Key violation."));
    // The correction goes into the row still being inserted, with no new append, so post stores
    // what the user had typed plus the change.
    ASSERT_TRUE(tabela.field(QStringLiteral("Nome")).setAsString(QStringLiteral("e")));
    EXPECT_TRUE(tabela.post().ok()) << "o usuário corrige e grava";
}

struct CasoTipo {
    const char *nome;
    TipoEventoErro tipo;
    platform::db::ErrorAction acao;
    int mensagens;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CasoTipo &c, std::ostream *os) { *os << c.nome; }

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TiposDeEvento : public ErrosGravacaoTest, public testing::WithParamInterface<CasoTipo> {};

// Com o contador atrás, os tipos que reparam pedem nova tentativa; os outros falham
// com a sua mensagem, e o contador fica como estava.
TEST_P(TiposDeEvento, ReparoEMensagemConformeOTipo)
{
    atrasarContador(1);
    // Calls the handler directly with a made-up error: no post takes place, so the result is the
    // decision of the type alone.
    EXPECT_EQ(erros.TratarErroGravacao(tabela, platform::makeError(QStringLiteral("Key violation.")), GetParam().tipo),
              GetParam().acao);
    EXPECT_EQ(usuario.textos().size(), GetParam().mensagens);
    // repairAutoIncrement serves as a probe: counterBefore is 3 if the handler had already
    // repaired the file and still 1 if it had not. The probe corrects the counter itself, so it
    // must come after the handler.
    const bool reparado = platform::db::TableFile(caminho).repairAutoIncrement()->counterBefore == 3;
    EXPECT_EQ(reparado, GetParam().acao == platform::db::ErrorAction::Retry);
}

// The last column is the number of messages shown. C and E both leave the counter alone, but C
// aborts with one message while E fails in silence.
const CasoTipo kTipos[] = {
    {"A_repara", TipoEventoErro::A, platform::db::ErrorAction::Retry, 0},
    {"B_repara", TipoEventoErro::B, platform::db::ErrorAction::Retry, 0},
    {"C_so_mensagem", TipoEventoErro::C, platform::db::ErrorAction::Abort, 1},
    {"D_repara", TipoEventoErro::D, platform::db::ErrorAction::Retry, 0},
    {"E_nada", TipoEventoErro::E, platform::db::ErrorAction::Fail, 0},
};
INSTANTIATE_TEST_SUITE_P(Tipos, TiposDeEvento, testing::ValuesIn(kTipos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ErrosGravacaoTest, SoOTextoExatoLevaAoReparo)
{
    atrasarContador(1);
    // One text differs in its capital letter, the other adds the index name. They come before the
    // exact text, while the counter is still behind and a wrong repair would have something to
    // change.
    for (const QString &texto : {QStringLiteral("key violation."), QStringLiteral("Key violation. (NOME INDEX)")}) {
        EXPECT_EQ(erros.TratarErroGravacao(tabela, platform::makeError(texto), TipoEventoErro::B),
                  platform::db::ErrorAction::Fail);
    }
    EXPECT_EQ(erros.TratarErroGravacao(tabela, platform::makeError(QStringLiteral("Key violation.")), TipoEventoErro::B),
              platform::db::ErrorAction::Retry);
}

TEST_F(ErrosGravacaoTest, TipoDMostraASituacaoRepetida)
{
    erros.Instalar(tabela, TipoEventoErro::D);
    // The counter is right and the name is repeated, so type D, which repairs a late counter in
    // silence, must show its own text here.
    EXPECT_FALSE(inserir(QStringLiteral("a")).ok());
    ASSERT_EQ(usuario.textos().size(), 1);
    EXPECT_EQ(usuario.textos().first(), TextoSituacaoRepetida());
}

TEST_F(ErrosGravacaoTest, JanelaDeReparoVerificaReorganizaECorrigeAChave)
{
    // The functions below work on the file by its path, so the table lets go of it first.
    tabela.close();
    EXPECT_EQ(VerificarArquivo(caminho), QStringLiteral("Verificado com sucesso. Tabela não tem erro."));
    EXPECT_EQ(ReorganizarArquivo(caminho), QStringLiteral("Reorganizado com sucesso."));
    atrasarContador(0);
    EXPECT_EQ(CorrigirChavePrimaria(erros, caminho), QStringLiteral("Chave primária reorganizada."));
    // The highest ID is 3, so a second repair that finds 3 shows that the correction raised the
    // counter from 0 and stored it.
    EXPECT_EQ(platform::db::TableFile(caminho).repairAutoIncrement()->counterBefore, 3);
}

} // namespace
