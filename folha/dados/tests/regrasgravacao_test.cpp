// Regras de gravação comuns da folha: zeros, verdadeiro e centavos ao gravar, brancos
// tirados, datas de dois algarismos entre 1950 e 2050, a chave reparada que mantém a
// linha digitada, e a exclusão em vários arquivos toda ou nada.
#include "folha/dados/regrasgravacao.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace folha::dados;
using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::IndexDef;
using platform::db::TableDef;

namespace {

class RegrasGravacaoFolhaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableDef def;
        def.fields = {FieldDef{QStringLiteral("ID"), FieldKind::AutoIncrement, 0},
                      FieldDef{QStringLiteral("Texto"), FieldKind::Text, 20},
                      FieldDef{QStringLiteral("Quantia"), FieldKind::Money, 0},
                      FieldDef{QStringLiteral("Numero"), FieldKind::Number, 0},
                      FieldDef{QStringLiteral("Marca"), FieldKind::Logical, 0},
                      FieldDef{QStringLiteral("Dia"), FieldKind::Date, 0}};
        IndexDef chave;
        chave.fields = {QStringLiteral("ID")};
        chave.primary = chave.unique = true;
        def.indexes = {chave};
        ASSERT_TRUE(platform::db::TableFile(caminho()).create(def).ok());
        tabela.setName(QStringLiteral("Teste"));
        tabela.setDatabaseName(raiz.path());
        tabela.setTableName(QStringLiteral("TESTE.DB"));
        ASSERT_TRUE(tabela.open().ok());
    }
    QString caminho() const { return QDir(raiz.path()).filePath(QStringLiteral("TESTE.DB")); }
    /// Põe o contador do arquivo para trás, como num arquivo copiado de outro lugar.
    void contadorAtras(int valor)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(caminho().toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = QStringLiteral("UPDATE _vorn_counter SET value = %1").arg(valor).toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QTemporaryDir raiz;
    platform::db::Session sessao;
    platform::db::Table tabela{&sessao};
    common::testes::InteracaoGravada ui;
};

TEST_F(RegrasGravacaoFolhaTest, VaziosViramZeroEVerdadeiroEMoedaFicaComCentavosParaLongeDoZero)
{
    struct Caso {
        double digitado;
        double gravado;
    };
    for (const Caso c : {Caso{10.1234, 10.12}, Caso{10.125, 10.13}, Caso{-10.125, -10.13}, Caso{0.005, 0.01}}) {
        ASSERT_TRUE(tabela.append().ok());
        tabela.field(QStringLiteral("Quantia")).setAsFloat(c.digitado);
        ZerarCampos(tabela);
        EXPECT_DOUBLE_EQ(tabela.field(QStringLiteral("Quantia")).asFloat(), c.gravado) << c.digitado;
        ASSERT_TRUE(tabela.cancel().ok());
    }
    ASSERT_TRUE(tabela.append().ok());
    ZerarCampos(tabela);
    EXPECT_FALSE(tabela.field(QStringLiteral("Quantia")).isNull());
    EXPECT_EQ(tabela.field(QStringLiteral("Quantia")).asFloat(), 0.0);
    EXPECT_EQ(tabela.field(QStringLiteral("Numero")).asFloat(), 0.0);
    EXPECT_TRUE(tabela.field(QStringLiteral("Marca")).asBool());
    EXPECT_TRUE(tabela.field(QStringLiteral("Texto")).isNull());
    EXPECT_TRUE(tabela.field(QStringLiteral("Dia")).isNull());

    tabela.field(QStringLiteral("Texto")).setAsString(QStringLiteral("  Padaria  "));
    TirarEspacosInicioFim(tabela);
    EXPECT_EQ(tabela.field(QStringLiteral("Texto")).asString(), QStringLiteral("Padaria"));
}

TEST_F(RegrasGravacaoFolhaTest, DatasDeDoisAlgarismosFicamEntre1950E2050)
{
    ASSERT_TRUE(tabela.append().ok());
    platform::db::Field &dia = tabela.field(QStringLiteral("Dia"));
    dia.setOnChange(&VerData);
    const std::pair<QDate, QDate> casos[] = {{QDate(2049, 1, 1), QDate(2049, 1, 1)},
                                             {QDate(2051, 1, 1), QDate(1951, 1, 1)},
                                             {QDate(1949, 1, 1), QDate(2049, 1, 1)},
                                             {QDate(1950, 6, 30), QDate(1950, 6, 30)}};
    for (const auto &[digitada, gravada] : casos) {
        ASSERT_TRUE(dia.setAsDate(digitada));
        EXPECT_EQ(dia.asDate(), gravada) << digitada.toString(Qt::ISODate).toStdString();
    }
}

// Com o contador atrás das linhas, a gravação é repetida depois do reparo: a linha
// digitada fica gravada, sem mensagem. Numa chave de fato repetida, a linha fica em
// edição e o tipo A mostra a mensagem comum.
TEST_F(RegrasGravacaoFolhaTest, ChaveReparadaMantemALinhaDigitada)
{
    InstalarErroGravacao(tabela, TipoErroGravacao::A, ui);
    for (const char *t : {"um", "dois", "tres"}) {
        ASSERT_TRUE(tabela.append().ok());
        tabela.field(QStringLiteral("Texto")).setAsString(QString::fromLatin1(t));
        ASSERT_TRUE(tabela.post().ok());
    }
    tabela.close();
    contadorAtras(1);
    ASSERT_TRUE(tabela.open().ok());
    ASSERT_TRUE(tabela.append().ok());
    tabela.field(QStringLiteral("Texto")).setAsString(QStringLiteral("digitada"));
    ASSERT_TRUE(tabela.post().ok()) << tabela.lastError().text().toStdString();
    EXPECT_EQ(tabela.recordCount(), 4);
    EXPECT_EQ(tabela.field(QStringLiteral("Texto")).asString(), QStringLiteral("digitada"));
    EXPECT_EQ(tabela.field(QStringLiteral("ID")).asInteger(), 4);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

TEST_F(RegrasGravacaoFolhaTest, TiposDeErroDecidemAMensagem)
{
    const platform::Error violacao = platform::db::dbError(platform::db::DbErrorCode::KeyViolation,
                                                           platform::db::keyViolationText());
    struct Caso {
        TipoErroGravacao tipo;
        int mensagens;
        bool cnpj;
    };
    for (const Caso c : {Caso{TipoErroGravacao::A, 1, false}, Caso{TipoErroGravacao::B, 0, false},
                         Caso{TipoErroGravacao::C, 2, true}}) {
        ui.esquecer();
        InstalarErroGravacao(tabela, c.tipo, ui);
        // Contador em dia: nada a reparar, a gravação falha; calada depois da mensagem.
        EXPECT_EQ(tabela.events().onPostError(tabela, violacao),
                  c.mensagens > 0 ? platform::db::ErrorAction::Abort : platform::db::ErrorAction::Fail);
        ASSERT_EQ(ui.mensagens().size(), c.mensagens);
        if (c.cnpj)
            EXPECT_EQ(ui.mensagens().front(), QStringLiteral("Este CNPJ já foi cadastrado anteriormente."));
        if (c.mensagens > 0)
            EXPECT_TRUE(ui.mensagens().back().startsWith(QStringLiteral("Erro ao salvar o registro.\rTabela: TESTE.DB\r"
                                                                        "Objeto: Teste\rPasta/Alias: ")));
    }
}

// Três arquivos de linhas e um arquivo a apagar: uma falha no último arquivo de
// linhas desfaz as exclusões dos anteriores e deixa o arquivo no lugar.
TEST_F(RegrasGravacaoFolhaTest, ExclusaoEmVariosArquivosETudoOuNada)
{
    for (const char *t : {"A", "B", "A"}) {
        ASSERT_TRUE(tabela.append().ok());
        tabela.field(QStringLiteral("Texto")).setAsString(QString::fromLatin1(t));
        ASSERT_TRUE(tabela.post().ok());
    }
    tabela.close();
    ASSERT_TRUE(QFile::copy(caminho(), QDir(raiz.path()).filePath(QStringLiteral("OUTRA.DB"))));
    ASSERT_TRUE(QFile::copy(caminho(), QDir(raiz.path()).filePath(QStringLiteral("APAGAR.DB"))));
    {
        QFile estragado(QDir(raiz.path()).filePath(QStringLiteral("ESTRAGADA.DB")));
        ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
        estragado.write(QByteArray(4096, 'x'));
    }
    const auto alvo = [&](const char *arquivo) {
        return LinhasAApagar{raiz.path(), QString::fromLatin1(arquivo), {{QStringLiteral("Texto"), QStringLiteral("A")}}};
    };
    const QStringList apagar{QDir(raiz.path()).filePath(QStringLiteral("APAGAR.DB"))};
    EXPECT_FALSE(ApagarJuntos(sessao, {alvo("TESTE.DB"), alvo("OUTRA.DB"), alvo("ESTRAGADA.DB")}, apagar).ok());
    const auto linhas = [&](const char *arquivo) {
        platform::db::Table t(&sessao);
        t.setDatabaseName(raiz.path());
        t.setTableName(QString::fromLatin1(arquivo));
        return t.open() ? t.recordCount() : -1;
    };
    EXPECT_EQ(linhas("TESTE.DB"), 3);
    EXPECT_EQ(linhas("OUTRA.DB"), 3);
    EXPECT_TRUE(QFile::exists(apagar.front()));

    ASSERT_TRUE(ApagarJuntos(sessao, {alvo("TESTE.DB"), alvo("OUTRA.DB"), alvo("NAOHA.DB")}, apagar).ok());
    EXPECT_EQ(linhas("TESTE.DB"), 1);
    EXPECT_EQ(linhas("OUTRA.DB"), 1);
    EXPECT_FALSE(QFile::exists(apagar.front()));
}

} // namespace
