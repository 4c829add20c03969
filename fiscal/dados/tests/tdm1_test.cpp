// As regras das tabelas do sistema sobre arquivos de verdade numa pasta temporária:
// valores iniciais e recusas das empresas, arredondamento da moeda antes de gravar,
// exclusão das tabelas da empresa no exercício, códigos reservados do caixa, mala
// direta e a conta de e-mail com a senha guardada à parte.
#include "fiscal/dados/tdm1.h"

#include "common/interacao/tests/interacaogravada.h"

#include "fiscal/regras/codigoacesso.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "common/tabelas/catalogofolha.h"
#include "platform/db/errors.h"
#include "platform/db/tablefile.h"
#include "platform/secrets/secretstore.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

using fiscal::dados::TDM1;
using common::testes::InteracaoGravada;
using platform::db::DatasetState;
using platform::db::Table;
using platform::db::TableFile;

namespace {

// Runs the rules of TDM1 against real table files in a temporary folder made anew for each test.
// SetUp maps three database aliases to folders, creates the tables from the catalogues and only
// then builds the module over that session. Tests plant rows either through a separate Table,
// which bypasses the module's rules, or through the module's own tables, where append, edit, post
// and delete run them. Messages, questions and answers pass through m_ui, so a test can check what
// the user would have seen. The derived fixtures below add parameters or more files to this same
// base.
class TDM1Test : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT only leaves the function it is in, but a fatal failure during SetUp
        // makes gtest skip the test body, so tests can take the folders, tables and module for
        // granted.
        ASSERT_TRUE(m_raiz.isValid());
        m_instalacao = m_raiz.filePath(QStringLiteral("DuroDazu"));
        m_dados = m_raiz.filePath(QStringLiteral("DuroDazu/Dados"));
        m_folha = m_raiz.filePath(QStringLiteral("Vezav/Dados"));
        for (const QString &p : {m_instalacao, m_dados, m_folha})
            ASSERT_TRUE(QDir().mkpath(p));
        // The aliases must exist before the module is built and before empresaSemRegras runs,
        // since tables are opened by alias and not by path. JubFisc1 is the installation folder,
        // JubFisc2 its Dados subfolder and JubFolha2 a separate tree.
        m_sessao.setAlias(QStringLiteral("JubFisc1"), m_instalacao);
        m_sessao.setAlias(QStringLiteral("JubFisc2"), m_dados);
        m_sessao.setAlias(QStringLiteral("JubFolha2"), m_folha);
        // CFOP.DB and IE_ST_UF.DB are left out on purpose: one test creates the first for itself,
        // and another needs the second to be absent.
        for (const char *t : {"EMPRESA2.DB", "CONTADOR.DB", "HISTORIC.DB", "CONTACX.DB", "MAILING.DB", "FORNECED.DB",
                              "DARFNORM.DB"})
            criar(m_dados, t);
        // ARQUIVOS.DB lives in the installation folder, not with the data tables, so it is created
        // apart from the loop.
        criar(m_instalacao, "ARQUIVOS.DB");
        // The structure of MUNIC.DB comes from the payroll catalogue, so it cannot go through
        // criar, which looks names up in the fiscal one. The pointer is checked before it is
        // dereferenced.
        const auto *munic = folha::tabelas::CarregarEstruturaFolha("MUNIC.DB");
        ASSERT_NE(munic, nullptr);
        ASSERT_TRUE(TableFile(m_folha, QStringLiteral("MUNIC.DB")).create(fiscal::tabelas::DefinicaoTabela(*munic)));

        fiscal::dados::ContextoDM1 contexto;
        // The lambdas read the fixture's members when called, not now, so a test can change
        // m_exercicio or m_ultimaEmpresa after SetUp and the module will see the new value.
        contexto.exercicioAtual = [this] { return m_exercicio; };
        contexto.ultimaEmpresa = [this] { return m_ultimaEmpresa; };
        m_dm1 = std::make_unique<TDM1>(m_sessao, m_ui, contexto);
    }

    // Builds an empty table file from its catalogue entry. It returns void because ASSERT macros
    // need that, so a failure here does not stop the caller; the table name in the message tells
    // which one it was.
    void criar(const QString &pasta, const char *nome)
    {
        const auto *def = fiscal::tabelas::CarregarEstrutura(nome);
        ASSERT_NE(def, nullptr) << nome;
        ASSERT_TRUE(TableFile(pasta, QString::fromUtf8(nome)).create(fiscal::tabelas::DefinicaoTabela(*def))) << nome;
    }

    /// Grava uma empresa direto no arquivo, sem as regras do módulo.
    void empresaSemRegras(const QString &codigo, const QString &razao)
    {
        // A Table of its own on the same session has none of the module's handlers, so no initial
        // values, checks or messages apply. Tests rely on this to get rows with empty Blco_ fields
        // or an access code still in plain text.
        Table t(&m_sessao);
        t.setDatabaseName(QStringLiteral("JubFisc2"));
        t.setTableName(QStringLiteral("EMPRESA2.DB"));
        ASSERT_TRUE(t.open());
        ASSERT_TRUE(t.append());
        t.field(QStringLiteral("Código")).setAsString(codigo);
        t.field(QStringLiteral("Razão Social")).setAsString(razao);
        ASSERT_TRUE(t.post());
    }

    // Adds a company through the module's table, so its rules run on append and on post. Returns
    // the first failure. When post is refused the new record is still pending in Insert state, and
    // the caller has to cancel it before using the table again.
    platform::Status incluirEmpresa(const QString &codigo)
    {
        Table &e = m_dm1->Empresas();
        // Opens only when closed, so several calls in one test keep adding to the same open table.
        if (!e.isActive())
            if (auto s = e.open(); !s)
                return s;
        if (auto s = e.append(); !s)
            return s;
        e.field(QStringLiteral("Código")).setAsString(codigo);
        e.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Empresa ") + codigo);
        return e.post();
    }

    // Declaration order matters: members are destroyed in reverse, so the module goes first, then
    // m_ui and the session it refers to, and the temporary folder is removed last.
    QTemporaryDir m_raiz;
    QString m_instalacao, m_dados, m_folha;
    QString m_exercicio = QStringLiteral("2010");
    QString m_ultimaEmpresa = QStringLiteral("0001");
    platform::db::Session m_sessao;
    InteracaoGravada m_ui;
    std::unique_ptr<TDM1> m_dm1;
};

// --- empresas -------------------------------------------------------------------------

TEST_F(TDM1Test, NovaEmpresaRecebeValoresIniciaisEZerosAoGravar)
{
    // The accountant's table must be open and on a record before the company is appended, because
    // the new company copies name and CRC from it. With it closed those fields stay null, as
    // EdicaoPreencheOsResponsaveisVazios shows.
    Table &contador = m_dm1->Contador();
    ASSERT_TRUE(contador.open());
    ASSERT_TRUE(contador.append());
    contador.field(QStringLiteral("Nome do Contabilista")).setAsString(QStringLiteral("Maria Souza"));
    contador.field(QStringLiteral("CRC")).setAsString(QStringLiteral("SP-123"));
    ASSERT_TRUE(contador.post());

    Table &e = m_dm1->Empresas();
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.append());
    // These values are already there after append, before anything is typed or posted.
    EXPECT_EQ(e.field(QStringLiteral("Tipo de empresa")).asString(), QStringLiteral("2"));
    EXPECT_EQ(e.field(QStringLiteral("Tipo de estabelecimento")).asString(), QStringLiteral("1"));
    EXPECT_TRUE(e.field(QStringLiteral("Contribuinte do ICMS")).asBool());
    EXPECT_EQ(e.field(QStringLiteral("Blco_CargoSocio")).asString(), QStringLiteral("Sócio Administrador"));
    EXPECT_EQ(e.field(QStringLiteral("Blco_NomeContador")).asString(), QStringLiteral("Maria Souza"));
    EXPECT_EQ(e.field(QStringLiteral("Blco_CargoContador")).asString(), QStringLiteral("Contador  -  CRC: SP-123"));

    e.field(QStringLiteral("Código")).setAsString(QStringLiteral("0001"));
    // Only the leading letter is kept on post: "A - P" goes in and "A" is read back below.
    e.field(QStringLiteral("Sped_Ind_Perfil")).setAsString(QStringLiteral("A - P"));
    // 2.125 is chosen because currency rounding would turn it into 2.12, as the DARF cases further
    // down show. Reading 2.125 back proves this field was not rounded.
    e.field(QStringLiteral("AliqISS")).setAsFloat(2.125);
    ASSERT_TRUE(e.post()) << e.lastError().text().toStdString();
    // The rates were never filled in, so the zeros come from the rule that runs before posting.
    EXPECT_EQ(e.field(QStringLiteral("Alíq. do IR")).asString(), QStringLiteral("0"));
    EXPECT_EQ(e.field(QStringLiteral("Alíq. do Simples")).asString(), QStringLiteral("0"));
    EXPECT_EQ(e.field(QStringLiteral("Sped_Ind_Perfil")).asString(), QStringLiteral("A"));
    // Número de ponto flutuante: zerado quando vazio, nunca arredondado.
    EXPECT_DOUBLE_EQ(e.field(QStringLiteral("AliqISS")).asFloat(), 2.125);
    EXPECT_FALSE(e.field(QStringLiteral("SN_AliqIRPJ")).isNull());
    EXPECT_TRUE(m_ui.mensagens().isEmpty()) << m_ui.mensagens().join(QStringLiteral(" | ")).toStdString();
}

// O código de acesso ao portal do Simples Nacional: o que estava em texto na tabela
// vai para o cofre quando ela abre; o digitado vai para o cofre ao gravar; a tabela
// guarda só a marca, e a coluna vazia apaga o código.
TEST_F(TDM1Test, CodigoDeAcessoAoPortalFicaNoCofre)
{
    platform::secrets::MemorySecretStore cofre;
    // The store has to be in place before Empresas opens, since opening is what moves the
    // plain-text codes into it.
    platform::secrets::setSecretStore(&cofre);
    struct Restaurar {
        // The store is a process-wide pointer to a local object. The destructor also runs when an
        // ASSERT returns early, and being declared after cofre it resets the pointer before cofre
        // is destroyed.
        ~Restaurar() { platform::secrets::setSecretStore(nullptr); }
    } restaurar;
    const QString marca = fiscal::regras::MarcaCodigoNoCofre();
    const QString nome1 = fiscal::regras::NomeCodigoAcessoNoCofre(QStringLiteral("0001"));
    empresaSemRegras(QStringLiteral("0001"), QStringLiteral("Alfa"));
    empresaSemRegras(QStringLiteral("0002"), QStringLiteral("Beta"));
    // A coluna como está no arquivo, sem o módulo.
    const auto naTabela = [this](const char *codigo) {
        // A new Table on each call reads what is stored in the file rather than the module's
        // record buffer. It uses EXPECT because the lambda returns a value, and ASSERT only
        // compiles in functions returning void.
        Table t(&m_sessao);
        t.setDatabaseName(QStringLiteral("JubFisc2"));
        t.setTableName(QStringLiteral("EMPRESA2.DB"));
        EXPECT_TRUE(t.open());
        EXPECT_TRUE(t.locate(QStringLiteral("Código"), {QString::fromLatin1(codigo)}).valueOr(false));
        return t.field(QStringLiteral("CodAcessoRFB")).asString();
    };
    {
        // Puts a plain-text code in the row of 0001 without the module. The block ends before
        // Empresas opens, so this table is gone by then.
        Table t(&m_sessao);
        t.setDatabaseName(QStringLiteral("JubFisc2"));
        t.setTableName(QStringLiteral("EMPRESA2.DB"));
        ASSERT_TRUE(t.open());
        ASSERT_TRUE(t.locate(QStringLiteral("Código"), {QStringLiteral("0001")}).valueOr(false));
        ASSERT_TRUE(t.edit());
        t.field(QStringLiteral("CodAcessoRFB")).setAsString(QStringLiteral("111122223333"));
        ASSERT_TRUE(t.post());
    }

    Table &e = m_dm1->Empresas();
    ASSERT_TRUE(e.open());
    // Opening the table moved the code of 0001 and left the marker in its place. Company 0002 had
    // an empty column, so it gets neither a marker nor an entry, and the store holds exactly one
    // value.
    EXPECT_EQ(cofre.values.value(nome1), QStringLiteral("111122223333"));
    EXPECT_EQ(naTabela("0001"), marca);
    EXPECT_TRUE(naTabela("0002").isEmpty());
    EXPECT_EQ(cofre.values.size(), 1);
    // Given the marker as the column's content, the lookup returns the code kept in the store, so
    // readers never have to handle the marker themselves.
    EXPECT_EQ(*fiscal::regras::CodigoAcessoDaEmpresa(QStringLiteral("0001"), marca), QStringLiteral("111122223333"));

    struct Caso {
        const char *nome;
        QString digitado;
        const char *noCofre;  // nullptr: nenhum
        QString naTabela;
    };
    // The cases run in order on the same row, each starting from what the previous one left.
    // "marca intacta" expects 999988887777 because the first case stored it; the third strips the
    // marker from the typed text and stores 555566667777; the last removes the entry and empties
    // the column.
    const Caso casos[] = {
        {"código novo", QStringLiteral("999988887777"), "999988887777", marca},
        {"marca intacta", marca, "999988887777", marca},
        {"digitado depois da marca", marca + QStringLiteral("555566667777"), "555566667777", marca},
        {"caixa vazia apaga", QString(), nullptr, QString()},
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(e.locate(QStringLiteral("Código"), {QStringLiteral("0001")}).valueOr(false)) << c.nome;
        ASSERT_TRUE(e.edit()) << c.nome;
        e.field(QStringLiteral("CodAcessoRFB")).setAsString(c.digitado);
        ASSERT_TRUE(e.post()) << c.nome << ": " << e.lastError().text().toStdString();
        // Presence is checked apart from the value, because a lookup of a missing key yields an
        // empty string and would not tell a removed code from an empty one.
        EXPECT_EQ(cofre.values.contains(nome1), c.noCofre != nullptr) << c.nome;
        if (c.noCofre)
            EXPECT_EQ(cofre.values.value(nome1), QString::fromLatin1(c.noCofre)) << c.nome;
        EXPECT_EQ(naTabela("0001"), c.naTabela) << c.nome;
    }

    // Sem cofre que aceite o código, a linha não é gravada e a mensagem diz por quê.
    class CofreSemLugar : public platform::secrets::MemorySecretStore {
    public:
        // Refuses every write with a fixed message and inherits the rest, standing for a desktop
        // without a usable keyring.
        platform::Status write(const QString &, const QString &) override
        {
            return platform::makeError(QStringLiteral("Não há chaveiro da área de trabalho em execução."));
        }
    } semLugar;
    platform::secrets::setSecretStore(&semLugar);
    ASSERT_TRUE(e.locate(QStringLiteral("Código"), {QStringLiteral("0002")}).valueOr(false));
    ASSERT_TRUE(e.edit());
    e.field(QStringLiteral("CodAcessoRFB")).setAsString(QStringLiteral("123412341234"));
    // The store is written before the row is accepted, so its refusal must make post fail, with
    // its message in lastError. The column stays empty: neither the typed code nor a marker
    // pointing at nothing reaches the file.
    EXPECT_FALSE(e.post());
    EXPECT_EQ(e.lastError().message, QStringLiteral("Não há chaveiro da área de trabalho em execução."));
    EXPECT_TRUE(naTabela("0002").isEmpty());
    EXPECT_TRUE(e.cancel());
}

// Os códigos em texto de uma versão anterior, levados ao cofre quando a tabela abre,
// não ficam no arquivo da tabela nem no seu diário, nem logo depois da mudança nem
// depois das gravações seguintes.
TEST_F(TDM1Test, CodigoLevadoAoCofreNaoFicaNoArquivoNemNoDiario)
{
    platform::secrets::MemorySecretStore cofre;
    platform::secrets::setSecretStore(&cofre);
    struct Restaurar {
        ~Restaurar() { platform::secrets::setSecretStore(nullptr); }
    } restaurar;
    // Gives ANTIGO0003X for 3. The fixed width and closing X keep one code from being part of
    // another, and the text appears nowhere else in the rows, so a match in the raw bytes can only
    // be a code.
    const auto codigoAntigo = [](int i) { return QStringLiteral("ANTIGO%1X").arg(i, 4, 10, QLatin1Char('0')); };
    {
        Table t(&m_sessao);
        t.setDatabaseName(QStringLiteral("JubFisc2"));
        t.setTableName(QStringLiteral("EMPRESA2.DB"));
        ASSERT_TRUE(t.open());
        for (int i = 1; i <= 12; ++i) {
            ASSERT_TRUE(t.append());
            t.field(QStringLiteral("Código")).setAsString(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
            t.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Empresa número %1").arg(i));
            t.field(QStringLiteral("CodAcessoRFB")).setAsString(codigoAntigo(i));
            ASSERT_TRUE(t.post());
        }
    }
    // Onde ainda há um código em texto: "EMPRESA2.DB", "EMPRESA2.DB-journal".
    const auto copias = [&] {
        // Searches the raw bytes instead of reading the table, since replaced text may linger in
        // free space or in the journal where no query shows it. A file that cannot be opened, such
        // as an absent journal, counts as holding no code.
        QStringList onde;
        for (const QString &arquivo : {QStringLiteral("EMPRESA2.DB"), QStringLiteral("EMPRESA2.DB-journal")}) {
            QFile f(m_dados + u'/' + arquivo);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            for (int i = 1; i <= 12; ++i)
                if (bytes.contains(codigoAntigo(i).toUtf8()) && !onde.contains(arquivo))
                    onde << arquivo;
        }
        return onde.join(u',').toStdString();
    };
    // Control check: the codes must be found before the move, otherwise the empty results expected
    // later would prove nothing.
    ASSERT_NE(copias(), "");

    Table &e = m_dm1->Empresas();
    ASSERT_TRUE(e.open());
    // One entry per company: all twelve codes reached the store, so their absence from the file is
    // not a loss.
    ASSERT_EQ(cofre.values.size(), 12);
    EXPECT_EQ(copias(), "") << "logo depois de levados ao cofre";
    // Later writes can reuse pages and create the journal again, so the search is repeated after
    // each of six edits. They change only the company name; the access code column keeps its
    // marker.
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(e.locate(QStringLiteral("Código"), {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))})
                        .valueOr(false));
        ASSERT_TRUE(e.edit());
        e.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Outra %1").arg(i));
        ASSERT_TRUE(e.post()) << e.lastError().text().toStdString();
        EXPECT_EQ(copias(), "") << "depois da gravação " << i;
    }
}

TEST_F(TDM1Test, EdicaoPreencheOsResponsaveisVazios)
{
    empresaSemRegras(QStringLiteral("0001"), QStringLiteral("Alfa"));
    Table &e = m_dm1->Empresas();
    ASSERT_TRUE(e.open());
    // The row was written without the rules, so Blco_CargoSocio is empty until edit fills it in.
    // The default is therefore given on edit as well as on append.
    ASSERT_TRUE(e.edit());
    EXPECT_EQ(e.field(QStringLiteral("Blco_CargoSocio")).asString(), QStringLiteral("Sócio Administrador"));
    // Sem o contador aberto, os campos do contador ficam como estão.
    EXPECT_TRUE(e.field(QStringLiteral("Blco_NomeContador")).isNull());
}

TEST_F(TDM1Test, CodigoVazioRecusaAGravacaoEMantemAEdicao)
{
    Table &e = m_dm1->Empresas();
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.append());
    e.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Sem código"));
    // The rule has already shown its message through m_ui, so the error is a silent abort, which
    // tells the caller not to report it again. The record stays in Insert, so what was typed is
    // kept and can be corrected.
    const auto s = e.post();
    ASSERT_FALSE(s);
    EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
    EXPECT_EQ(e.state(), DatasetState::Insert);
    EXPECT_EQ(m_ui.mensagens(), QStringList{QStringLiteral("O campo código é de preenchimento obrigatório.")});
    ASSERT_TRUE(e.cancel());
    EXPECT_EQ(e.recordCount(), 0);
}

// Um código que não seja de quatro letras ou algarismos nunca chega ao cadastro,
// venha de que janela vier: ele dá nome aos arquivos da empresa.
TEST_F(TDM1Test, CodigoQueNaoServeDeNomeDeArquivoRecusaAGravacao)
{
    struct Caso {
        const char *codigo;
        const char *mensagem;
    };
    // The length is checked before the characters. "../x", "ab c" and "a\\b." (a, backslash, b,
    // dot) have four characters and fail on their content, while "1/2" has three and gets the
    // length message despite its slash.
    for (const Caso &c : {Caso{"../x", "O código da empresa deve ter somente letras e algarismos."},
                          Caso{"1/2", "       Este código deve ter 4 caracteres.       "},
                          Caso{"a\\b.", "O código da empresa deve ter somente letras e algarismos."},
                          Caso{"ab c", "O código da empresa deve ter somente letras e algarismos."}}) {
        SCOPED_TRACE(c.codigo);
        // Clears the recorded messages so that each pass compares against exactly one.
        m_ui.esquecer();
        const auto s = incluirEmpresa(QString::fromUtf8(c.codigo));
        ASSERT_FALSE(s);
        EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
        EXPECT_EQ(m_ui.mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        Table &e = m_dm1->Empresas();
        EXPECT_EQ(e.state(), DatasetState::Insert);
        // The refused record is still pending; it must be dropped before the next pass appends to
        // the same open table.
        ASSERT_TRUE(e.cancel());
        EXPECT_EQ(e.recordCount(), 0);
    }
    // Mixed case is accepted, and the table still takes a good code after four refusals.
    EXPECT_TRUE(incluirEmpresa(QStringLiteral("Ab01")));
}

struct CasoRepetido {
    const char *nome;
    const char *existente;
    const char *novo;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type.
// Without it, failure reports would show the parameter as raw bytes.
void PrintTo(const CasoRepetido &c, std::ostream *os) { *os << c.nome; }


// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class CodigoRepetidoTest : public TDM1Test, public testing::WithParamInterface<CasoRepetido> {};

TEST_P(CodigoRepetidoTest, SegundaEmpresaComOMesmoCodigoERecusada)
{
    // The first company goes in without the rules, so any message recorded can only come from the
    // second one.
    empresaSemRegras(QString::fromUtf8(GetParam().existente), QStringLiteral("Primeira"));
    const auto s = incluirEmpresa(QString::fromUtf8(GetParam().novo));
    ASSERT_FALSE(s);
    EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
    EXPECT_EQ(m_ui.mensagens(), QStringList{QStringLiteral("       Código já existente.       ")});
    Table &e = m_dm1->Empresas();
    EXPECT_EQ(e.state(), DatasetState::Insert);
    ASSERT_TRUE(e.cancel());
    EXPECT_EQ(e.recordCount(), 1);
}

// The comparison ignores case: ab01 is refused when AB01 exists. As the code names the company's
// files, the two would differ only in the case of those names.
const CasoRepetido kRepetidos[] = {
    {"MesmoCodigo", "0001", "0001"},
    {"SoMudaACaixa", "AB01", "ab01"},
};
// The generator makes nome part of the test name, so it must be unique within the list and use
// only ASCII letters, digits or underscores, without spaces or accents.
INSTANTIATE_TEST_SUITE_P(Empresas, CodigoRepetidoTest, testing::ValuesIn(kRepetidos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TDM1Test, EditarEmpresaSemMudarOCodigoGrava_MudarParaCodigoExistenteNao)
{
    ASSERT_TRUE(incluirEmpresa(QStringLiteral("0001")));
    ASSERT_TRUE(incluirEmpresa(QStringLiteral("0002")));
    Table &e = m_dm1->Empresas();
    ASSERT_TRUE(e.locate(QStringLiteral("Código"), {QStringLiteral("0002")}).valueOr(false));
    ASSERT_TRUE(e.edit());
    e.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Beta Ltda"));
    // The duplicate check must not count the record being edited, or no company could be saved
    // without changing its code.
    EXPECT_TRUE(e.post()) << e.lastError().text().toStdString();

    ASSERT_TRUE(e.edit());
    e.field(QStringLiteral("Código")).setAsString(QStringLiteral("0001"));
    EXPECT_FALSE(e.post());
    // The whole list is compared, so this also proves that the earlier post with an unchanged code
    // gave no message.
    EXPECT_EQ(m_ui.mensagens(), QStringList{QStringLiteral("       Código já existente.       ")});
    ASSERT_TRUE(e.cancel());
}

struct CasoUltima {
    const char *nome;
    const char *ultima;
    const char *esperada;
};
void PrintTo(const CasoUltima &c, std::ostream *os) { *os << c.nome; }


class UltimaEmpresaTest : public TDM1Test, public testing::WithParamInterface<CasoUltima> {};

TEST_P(UltimaEmpresaTest, AoAbrirFicaNaUltimaEmpresaUsada)
{
    empresaSemRegras(QStringLiteral("0001"), QStringLiteral("Alfa"));
    empresaSemRegras(QStringLiteral("0002"), QStringLiteral("Beta"));
    // Must be set before the table opens, because that is when the module looks for the last
    // company used.
    m_ultimaEmpresa = QString::fromUtf8(GetParam().ultima);
    ASSERT_TRUE(m_dm1->Empresas().open());
    EXPECT_EQ(m_dm1->codigoEmpresaAtual(), QString::fromUtf8(GetParam().esperada));
}

// A code that is not found, such as 0099, is not an error: the table opens and stays on its first
// record, 0001.
const CasoUltima kUltimas[] = {
    {"Encontrada", "0002", "0002"},
    {"InexistenteFicaNaPrimeira", "0099", "0001"},
};
INSTANTIATE_TEST_SUITE_P(Empresas, UltimaEmpresaTest, testing::ValuesIn(kUltimas),
                         [](const auto &info) { return std::string(info.param.nome); });

// --- exclusão das tabelas da empresa ---------------------------------------------------------

class ExclusaoEmpresaTest : public TDM1Test {
protected:
    void SetUp() override
    {
        TDM1Test::SetUp();
        Table arquivos(&m_sessao);
        arquivos.setDatabaseName(QStringLiteral("JubFisc1"));
        arquivos.setTableName(QStringLiteral("ARQUIVOS.DB"));
        ASSERT_TRUE(arquivos.open());
        // ARQUIVOS.DB lists name prefixes. Prefix, company code and extension make the file name,
        // so Entr and 0007 give ENTR0007.DB in the folder of the year. Apur gets no file here, so
        // the successful deletion also shows that a missing table is no obstacle.
        for (const char *prefixo : {"Entr", "Said", "Apur"}) {
            ASSERT_TRUE(arquivos.append());
            arquivos.field(QStringLiteral("Arquivo")).setAsString(QString::fromUtf8(prefixo));
            ASSERT_TRUE(arquivos.post());
        }
        arquivos.close();
        // Two files of company 0007 in 2010 that should go, with different letter case from the
        // prefix or extension, and two that should stay: one of another company and one of another
        // year.
        for (const char *caminho : {"2010/ENTR0007.DB", "2010/Said0007.db", "2010/ENTR0008.DB", "2009/ENTR0007.DB"})
            tocar(QString::fromUtf8(caminho));
        empresaSemRegras(QStringLiteral("0007"), QStringLiteral("Sete Comércio"));
        empresaSemRegras(QStringLiteral("0008"), QStringLiteral("Oito Serviços"));
        // Deletion acts on the current record, so the table is opened already positioned on 0007.
        m_ultimaEmpresa = QStringLiteral("0007");
        ASSERT_TRUE(m_dm1->Empresas().open());
        ASSERT_EQ(m_dm1->codigoEmpresaAtual(), QStringLiteral("0007"));
    }

    // Creates an empty file and its year folder under the data folder. Empty is enough, as these
    // tests only look at whether the file is there.
    void tocar(const QString &relativo)
    {
        const QString caminho = QDir(m_dados).filePath(relativo);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool existe(const char *relativo) const { return QFileInfo::exists(QDir(m_dados).filePath(QString::fromUtf8(relativo))); }
};

TEST_F(ExclusaoEmpresaTest, ApagaAsTabelasDaEmpresaSoNoExercicioAtual)
{
    // The answer has to be set before deleteRecord, which asks the question while it runs.
    m_ui.sim();
    ASSERT_TRUE(m_dm1->Empresas().deleteRecord()) << m_dm1->Empresas().lastError().text().toStdString();
    EXPECT_EQ(m_ui.perguntas(),
              QStringList{QStringLiteral("Tem certeza que deseja apagar todas as tabelas\rda empresa Sete Comércio ?")});
    EXPECT_FALSE(existe("2010/ENTR0007.DB"));
    EXPECT_FALSE(existe("2010/Said0007.db"));
    EXPECT_TRUE(existe("2010/ENTR0008.DB"));
    EXPECT_TRUE(existe("2009/ENTR0007.DB"));
    EXPECT_EQ(m_dm1->Empresas().recordCount(), 1);
    // The list of prefixes is closed again after use, on success here and on failure in the next
    // test.
    EXPECT_FALSE(m_dm1->Arquivos().isActive());
}

TEST_F(ExclusaoEmpresaTest, ArquivoQueNaoSaiMantemAEmpresaEDevolveOErro)
{
    // Uma pasta no lugar do arquivo: nem o administrador a apaga como arquivo.
    ASSERT_TRUE(QDir(m_dados).mkpath(QStringLiteral("2010/Apur0007.DB")));
    m_ui.sim();
    const auto s = m_dm1->Empresas().deleteRecord();
    ASSERT_FALSE(s);
    // Unlike a cancelled question, this is a real error, not a silent abort, so the caller still
    // has to show it.
    EXPECT_FALSE(platform::db::isSilentAbort(s.error()));
    EXPECT_EQ(m_dm1->Empresas().recordCount(), 2);
    EXPECT_EQ(m_dm1->codigoEmpresaAtual(), QStringLiteral("0007"));
    EXPECT_FALSE(m_dm1->Arquivos().isActive());
    // The wait cursor must be switched off on the error path too, so the count returns to zero.
    EXPECT_EQ(m_ui.ampulhetasLigadas(), 0);
    // Tudo ou nada: as tabelas que sairiam antes da que falha continuam no lugar.
    EXPECT_TRUE(existe("2010/ENTR0007.DB"));
    EXPECT_TRUE(existe("2010/Said0007.db"));
    // No file may be left under the temporary .apagando name either: undoing means the tables are
    // back under their own names.
    EXPECT_FALSE(existe("2010/ENTR0007.DB.apagando"));
    EXPECT_FALSE(existe("2010/Said0007.db.apagando"));
}

TEST_F(ExclusaoEmpresaTest, CancelarNaoApagaNadaEMantemAEmpresa)
{
    m_ui.nao();
    const auto s = m_dm1->Empresas().deleteRecord();
    ASSERT_FALSE(s);
    // Answering no is reported as a failed delete, so that the record stays, but as a silent
    // abort, since there is nothing to tell the user.
    EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
    EXPECT_TRUE(existe("2010/ENTR0007.DB"));
    EXPECT_TRUE(existe("2010/Said0007.db"));
    EXPECT_EQ(m_dm1->Empresas().recordCount(), 2);
}

// --- arredondamento antes de gravar ------------------------------------------------------------

struct CasoMoeda {
    const char *nome;
    std::optional<double> valor;  ///< nada: campo vazio
    double gravado;
};
void PrintTo(const CasoMoeda &c, std::ostream *os) { *os << c.nome; }


class ZerarCamposTest : public TDM1Test, public testing::WithParamInterface<CasoMoeda> {};

TEST_P(ZerarCamposTest, MoedaVaiAoCentavoMetadeParaOPar)
{
    Table &darf = m_dm1->DARFNormal();
    ASSERT_TRUE(darf.open());
    ASSERT_TRUE(darf.append());
    // In the empty case the field is left untouched, so the zero read back comes from the rule and
    // not from the test.
    if (GetParam().valor)
        darf.field(QStringLiteral("PRINCIPAL")).setAsFloat(*GetParam().valor);
    ASSERT_TRUE(darf.post()) << darf.lastError().text().toStdString();
    // Rereads the record, so the checks below look at what was stored and not at what was typed.
    ASSERT_TRUE(darf.refresh());
    EXPECT_FALSE(darf.field(QStringLiteral("PRINCIPAL")).isNull());
    EXPECT_DOUBLE_EQ(darf.field(QStringLiteral("PRINCIPAL")).asFloat(), GetParam().gravado);
    // Os outros valores vazios da guia também vão a zero; o texto fica vazio.
    EXPECT_DOUBLE_EQ(darf.field(QStringLiteral("MULTA")).asFloat(), 0.0);
    EXPECT_FALSE(darf.field(QStringLiteral("MULTA")).isNull());
    EXPECT_TRUE(darf.field(QStringLiteral("NOME")).isNull());
}

// Half a cent goes to the even cent: 10.005 is 1000.5 cents and becomes 1000, 10.015 is 1001.5 and
// becomes 1002. The double nearest 2.135 lies slightly below the half, yet 2.14 is expected, so
// rounding must work on the decimal value and not on the binary one. Negative amounts mirror
// positive ones.
const CasoMoeda kMoedas[] = {
    {"MeioCentavoDescePar", 10.005, 10.00},
    {"MeioCentavoSobePar", 10.015, 10.02},
    {"DoisCentavosEMeioDesce", 2.125, 2.12},
    {"SeteCentavosEMeioSobe", 2.375, 2.38},
    {"TresCentavosEMeioSobe", 2.135, 2.14},
    {"NegativoSimetrico", -10.015, -10.02},
    {"AbaixoDoMeio", 1.2349, 1.23},
    {"JaNoCentavo", 1234567.89, 1234567.89},
    {"Vazio", std::nullopt, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Guias, ZerarCamposTest, testing::ValuesIn(kMoedas),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TDM1Test, ZerarCamposForaDeEdicaoNaoMexeNemAvisa)
{
    Table &darf = m_dm1->DARFNormal();
    ASSERT_TRUE(darf.open());
    // Called directly, without a post, on a table that is neither in edit nor in insert: it must
    // return without touching fields or raising a message.
    fiscal::dados::ZerarCampos(darf, m_ui);
    EXPECT_TRUE(m_ui.mensagens().isEmpty());
}

// --- caixa ---------------------------------------------------------------------------------

struct CasoReservado {
    const char *nome;
    const char *codigo;
    bool recusado;
};
void PrintTo(const CasoReservado &c, std::ostream *os) { *os << c.nome; }


class CodigoReservadoTest : public TDM1Test, public testing::WithParamInterface<CasoReservado> {};

TEST_P(CodigoReservadoTest, HistoricoEContaReservadosNaoSaoApagados)
{
    struct Tabela {
        Table *tabela;
        const char *campo;
    };
    for (const Tabela &t : {Tabela{&m_dm1->Historic(), "CodHist"}, Tabela{&m_dm1->ContasCx(), "CodConta"}}) {
        // Without this, the message from the first table would satisfy the check made for the
        // second.
        m_ui.esquecer();
        ASSERT_TRUE(t.tabela->open());
        ASSERT_TRUE(t.tabela->append());
        t.tabela->field(QString::fromUtf8(t.campo)).setAsString(QString::fromUtf8(GetParam().codigo));
        // Reserved codes can be added like others; only their deletion is refused.
        ASSERT_TRUE(t.tabela->post());
        const auto s = t.tabela->deleteRecord();
        // A failed status means the deletion was refused, so !s must equal recusado, and the
        // record count confirms it.
        EXPECT_EQ(!s, GetParam().recusado) << t.campo;
        EXPECT_EQ(t.tabela->recordCount(), GetParam().recusado ? 1 : 0) << t.campo;
        EXPECT_EQ(m_ui.mensagens().contains(QStringLiteral("Este código é para uso interno do sistema")),
                  GetParam().recusado);
    }
}

// The reserved range is 0000 to 0003. 0004 is the first code past its edge, and ABCD covers codes
// that are not numbers.
const CasoReservado kReservados[] = {
    {"Zero", "0000", true},   {"Um", "0001", true},      {"Dois", "0002", true},
    {"Tres", "0003", true},   {"Quatro", "0004", false}, {"Letras", "ABCD", false},
};
INSTANTIATE_TEST_SUITE_P(Caixa, CodigoReservadoTest, testing::ValuesIn(kReservados),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TDM1Test, HistoricoSemCodigoAvisaEGravaMesmoAssim)
{
    Table &h = m_dm1->Historic();
    ASSERT_TRUE(h.open());
    ASSERT_TRUE(h.append());
    h.field(QStringLiteral("Descricao")).setAsString(QStringLiteral("Venda à vista"));
    // Here the missing code is only a warning, unlike in the company table, where it refuses the
    // post.
    EXPECT_TRUE(h.post());
    EXPECT_EQ(m_ui.mensagens(), QStringList{QStringLiteral("Código não preenchido")});
    EXPECT_EQ(h.recordCount(), 1);
}

// --- mala direta e fornecedores ---------------------------------------------------------------

struct CasoGrupos {
    const char *nome;
    const char *entrada;
    const char *saida;
};
void PrintTo(const CasoGrupos &c, std::ostream *os) { *os << c.nome; }

// The function needs no tables or module, so this fixture skips the temporary folder and session.
class GruposMailingTest : public testing::TestWithParam<CasoGrupos> {};

TEST_P(GruposMailingTest, ListaComecaETerminaEmPontoEVirgula)
{
    EXPECT_EQ(fiscal::dados::NormalizarGruposMailing(QString::fromUtf8(GetParam().entrada)),
              QString::fromUtf8(GetParam().saida));
}

// Only the missing separators are added, so a list already in this form comes back unchanged. With
// both ends closed, a search for ;3; finds group 3 but not 13. An empty list stays empty instead
// of becoming a lone semicolon.
const CasoGrupos kGrupos[] = {
    {"UmGrupo", "3", ";3;"},         {"DoisAlgarismos", "12", ";12;"}, {"DoisGrupos", "3;4", ";3;4;"},
    {"JaNormal", ";3;4;", ";3;4;"},  {"SoNoFim", "3;", ";3;"},         {"SoNoInicio", ";3", ";3;"},
    {"Vazio", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Mailing, GruposMailingTest, testing::ValuesIn(kGrupos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TDM1Test, ContatoGravaGruposNormalizadosELimpaEmpresaEmBranco)
{
    Table &m = m_dm1->TbMailing();
    ASSERT_TRUE(m.open());
    ASSERT_TRUE(m.append());
    EXPECT_EQ(m.field(QStringLiteral("Sexo")).asString(), QStringLiteral("M"));
    EXPECT_EQ(m.field(QStringLiteral("RcbrEmailPbct")).asString(), QStringLiteral("S"));
    m.field(QStringLiteral("ID_Grupo")).setAsString(QStringLiteral("12"));
    // A value made only of spaces counts as no company. Both the code and the company name are
    // then cleared, so no name remains without its code.
    m.field(QStringLiteral("ID_Empresa")).setAsString(QStringLiteral("   "));
    m.field(QStringLiteral("RazaoSocialEmpresa")).setAsString(QStringLiteral("Antiga"));
    ASSERT_TRUE(m.post());
    EXPECT_EQ(m.field(QStringLiteral("ID_Grupo")).asString(), QStringLiteral(";12;"));
    EXPECT_TRUE(m.field(QStringLiteral("ID_Empresa")).isNull());
    EXPECT_TRUE(m.field(QStringLiteral("RazaoSocialEmpresa")).isNull());
}

TEST_F(TDM1Test, FornecedorSemPaisESemPorteRecebePadroes)
{
    Table &f = m_dm1->Fornecedores();
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.append());
    EXPECT_EQ(f.field(QStringLiteral("Pais")).asString(), QStringLiteral("BRASIL"));
    // Clears the value given on append, to show that post fills the country in again when it is
    // empty.
    f.field(QStringLiteral("Pais")).clear();
    f.field(QStringLiteral("CGC")).setAsString(QStringLiteral("11222333000181"));
    ASSERT_TRUE(f.post());
    EXPECT_EQ(f.field(QStringLiteral("Pais")).asString(), QStringLiteral("BRASIL"));
    EXPECT_EQ(f.field(QStringLiteral("FornMEouEPP")).asString(), QStringLiteral("00"));
}

TEST_F(TDM1Test, ChaveRepetidaMostraAMensagemComumENaoGrava)
{
    // SetUp does not create this table, so the test does it before opening.
    criar(m_dados, "CFOP.DB");
    Table &cfop = m_dm1->CFOP();
    ASSERT_TRUE(cfop.open());
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(cfop.append());
        cfop.field(QStringLiteral("CFOP")).setAsString(QStringLiteral("512"));
        const auto s = cfop.post();
        // The first pass posts and the second repeats the key, so success is expected only when
        // vez is 0.
        EXPECT_EQ(static_cast<bool>(s), vez == 0);
    }
    ASSERT_EQ(m_ui.mensagens().size(), 1);
    // Only the opening words are compared, as the rest of the message may carry details of the
    // error.
    EXPECT_TRUE(m_ui.mensagens().front().startsWith(QStringLiteral("Erro ao salvar o registro.")))
        << m_ui.mensagens().front().toStdString();
    EXPECT_EQ(cfop.state(), DatasetState::Insert);
    ASSERT_TRUE(cfop.cancel());
    EXPECT_EQ(cfop.recordCount(), 1);
}

// --- abertura ----------------------------------------------------------------------------------

TEST_F(TDM1Test, InscricoesSubstitutoCriaATabelaQueFalta)
{
    // Confirms the starting point: if SetUp ever created this table, the test would pass without
    // proving that open creates it.
    ASSERT_FALSE(TableFile(m_dados, QStringLiteral("IE_ST_UF.DB")).exists());
    ASSERT_TRUE(m_dm1->TbIE_ST_UF().open()) << m_dm1->TbIE_ST_UF().lastError().text().toStdString();
    EXPECT_TRUE(TableFile(m_dados, QStringLiteral("IE_ST_UF.DB")).exists());
}

TEST_F(TDM1Test, TabelasDoSistemaReabremNaOrdemComAsDoSegundoModulo)
{
    // Three local tables stand in for those of the second module, which hands them over through
    // the callback in the context.
    Table itemAlt(&m_sessao), menu1(&m_sessao), menu2(&m_sessao);
    fiscal::dados::ContextoDM1 contexto;
    contexto.tabelasDoSistemaDM2 = [&] {
        return std::vector<fiscal::tabelas::TabelaDoSistema>{{&itemAlt, QStringLiteral("Item_Alt.db"), false},
                                                             {&menu1, QStringLiteral("MenuUsr1.db"), true},
                                                             {&menu2, QStringLiteral("MenuUsr2.db"), true}};
    };
    TDM1 dm1(m_sessao, m_ui, contexto);
    const auto tabelas = dm1.tabelasDoSistema();
    // The module's own 19 plus the 3 from the callback. They are not simply added at the end:
    // Item_Alt goes in at position 5, right after Forn_Alt, and the two menus take the last
    // places, 20 and 21.
    ASSERT_EQ(tabelas.size(), 22u);
    EXPECT_EQ(tabelas.front().tabela, &dm1.Empresas());
    EXPECT_EQ(tabelas[3].tabela, &dm1.Munic());
    EXPECT_EQ(tabelas[4].tabela, &dm1.Forn_Alt());
    EXPECT_EQ(tabelas[5].tabela, &itemAlt);
    EXPECT_EQ(tabelas[6].tabela, &dm1.Codigos());
    EXPECT_EQ(tabelas[6].rotulo, QStringLiteral("Empresa2.db"));
    EXPECT_EQ(tabelas[19].tabela, &dm1.UnddMdda());
    EXPECT_EQ(tabelas[20].tabela, &menu1);
    EXPECT_TRUE(tabelas[21].menuDoUsuario);

    // Sem o segundo módulo, só as deste.
    EXPECT_EQ(m_dm1->tabelasDoSistema().size(), 19u);
    // A consulta de uso geral não está entre as que fecham.
    const auto fechar = m_dm1->tabelasParaFechar();
    EXPECT_EQ(std::count(fechar.begin(), fechar.end(), &m_dm1->QuryQlqrUso()), 0);
    EXPECT_EQ(fechar.size(), 32u);
}

TEST_F(TDM1Test, MunicipiosSaoOsDaPastaDaFolha)
{
    ASSERT_TRUE(m_dm1->Munic().open()) << m_dm1->Munic().lastError().text().toStdString();
    // The alias decides the folder, so the path of the opened file is compared with it. Both sides
    // are made absolute first.
    EXPECT_EQ(QFileInfo(m_dm1->Munic().filePath()).absolutePath(), QFileInfo(m_folha).absoluteFilePath());
}

TEST_F(TDM1Test, EmpresaAtualPeloCodigo)
{
    // Both questions can be asked while the table is still closed, and the answer is no.
    EXPECT_FALSE(m_dm1->empresasAberta());
    EXPECT_FALSE(m_dm1->haEmpresas());
    empresaSemRegras(QStringLiteral("0001"), QStringLiteral("Alfa"));
    empresaSemRegras(QStringLiteral("0002"), QStringLiteral("Beta"));
    ASSERT_TRUE(m_dm1->Empresas().open());
    EXPECT_TRUE(m_dm1->haEmpresas());
    EXPECT_TRUE(m_dm1->posicionarEmpresa(QStringLiteral("0002")));
    EXPECT_EQ(m_dm1->razaoSocialAtual(), QStringLiteral("Beta"));
    // A search that fails leaves the current record where it was, on 0002, so callers can go on
    // using the current company.
    EXPECT_FALSE(m_dm1->posicionarEmpresa(QStringLiteral("0009")));
    EXPECT_EQ(m_dm1->codigoEmpresaAtual(), QStringLiteral("0002"));
}

TEST_F(TDM1Test, AjustesDeCampoNomeiamCamposDasTabelas)
{
    // The adjustments refer to datasets and fields by text, which the compiler cannot check. This
    // test ties each entry to a dataset of the module and to a field in the catalogue, so a
    // renamed field shows up here.
    for (const auto &ajuste : fiscal::dados::AjustesCampos()) {
        const QString conjunto = QString::fromUtf8(ajuste.conjunto);
        const Table *tabela = nullptr;
        // The cast gives null for datasets that are not tables, so an adjustment that names a
        // query also fails the check below.
        for (auto *ds : m_dm1->conjuntos())
            if (ds->name() == conjunto)
                tabela = dynamic_cast<const Table *>(ds);
        ASSERT_NE(tabela, nullptr) << ajuste.conjunto;
        // The structure comes from the catalogue by file name, so the tables need neither be open
        // nor exist in the folder.
        const auto *def = fiscal::tabelas::CarregarEstrutura(tabela->tableName().toStdString());
        ASSERT_NE(def, nullptr) << ajuste.conjunto;
        bool achou = false;
        for (const auto &c : def->listaCampos())
            achou = achou || std::string_view(c.nome) == ajuste.campo;
        EXPECT_TRUE(achou) << ajuste.conjunto << "." << ajuste.campo;
    }
    const auto *cnae = fiscal::dados::AjusteDoCampo(QStringLiteral("Empresas"), QStringLiteral("NovoCNAE"));
    ASSERT_NE(cnae, nullptr);
    EXPECT_STREQ(cnae->rotulo, "CNAE");
    EXPECT_STREQ(cnae->mascara, "99.99-9/99;1;_");
}

TEST_F(TDM1Test, AjustesDeCampoChegamAosConjuntosDoModulo)
{
    // Valem antes de abrir, no campo aberto e depois de fechar e abrir de novo.
    EXPECT_EQ(m_dm1->Empresas().fieldDisplayOf(QStringLiteral("NovoCNAE")).label, QStringLiteral("CNAE"));
    empresaSemRegras(QStringLiteral("0001"), QStringLiteral("Alfa"));
    // The second round shows that the adjustments survive closing and are applied again when the
    // table reopens.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(m_dm1->Empresas().open());
        const platform::db::Field &cnae = m_dm1->Empresas().field(QStringLiteral("NovoCNAE"));
        EXPECT_EQ(cnae.displayLabel(), QStringLiteral("CNAE"));
        EXPECT_EQ(cnae.editMask(), QStringLiteral("99.99-9/99;1;_"));
        EXPECT_EQ(m_dm1->Empresas().field(QStringLiteral("CGC/MF")).editMask(), QStringLiteral("99.999.999/9999-99;0;_"));
        m_dm1->Empresas().close();
    }
    // These two tables were never opened in this test, so the values come from the adjustments set
    // when the module was built.
    EXPECT_TRUE(m_dm1->Historic().fieldDisplayOf(QStringLiteral("NumSeq")).readOnly);
    EXPECT_EQ(m_dm1->ContasCx().fieldDisplayOf(QStringLiteral("EntradaSaida")).label, QStringLiteral("E/S"));
}

} // namespace
