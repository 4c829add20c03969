// A janela de reorganização de tabelas, sem mostrar nada na tela: escolha por
// apelido e tabela ou pelo seletor de arquivos (só dentro da raiz de dados), as
// propriedades do arquivo, a verificação e a reorganização de um arquivo com um
// índice perdido, a correção de um contador atrasado, e o comando que fecha as
// tabelas antes e as reabre depois.
#include "fiscal/tabelas/janelas/reparotabela.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

#include <functional>
#include <memory>

// Exercises the table reorganization window and the menu command around it on real table files.
// The base fixture creates HISTCONT.DB with three rows, leaves it open in `tabela` and only then
// builds the window; tests queue dialog answers in `usuario`, click buttons, and read labels, bars
// and the file back. The command fixtures add a ManutencaoSistema and close the modal window from
// a callback registered beforehand. The function here makes LeakSanitizer ignore leaks whose stack
// goes through libfontconfig.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace fiscal::tabelas;
using fiscal::janelas::TMainFormUtil32;
using platform::db::RepairPhase;
using platform::ui::Button;

namespace {

// Base of every test in the file. The window and `tabela` share one session, which is what lets
// the window close a table the program has open.
class ReparoJanelaTest : public teste::AmbienteTabelas {
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use the folders and the session of the base
        // fixture.
        AmbienteTabelas::SetUp();
        sessao.setAlias(QStringLiteral("JubFisc1"), pastas.instalacao);
        sessao.setAlias(QStringLiteral("JubFisc2"), pastas.dados);
        // Present only to be listed; no test selects this alias.
        sessao.setAlias(QStringLiteral("JubFolha2"), QDir(raiz.path()).filePath(QStringLiteral("C/Jub/Vezav/Dados")));
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("ID"), platform::db::FieldKind::AutoIncrement, 0},
                      {QStringLiteral("Nome"), platform::db::FieldKind::Text, 20}};
        platform::db::IndexDef pk;
        pk.fields = {QStringLiteral("ID")};
        pk.primary = pk.unique = true;
        pk.caseInsensitive = false;
        platform::db::IndexDef nome;
        // The index that a later test drops straight from the file to imitate damage.
        nome.name = QStringLiteral("NOME INDEX");
        nome.fields = {QStringLiteral("Nome")};
        def.indexes = {pk, nome};
        caminho = QDir(pastas.dados).filePath(QStringLiteral("HISTCONT.DB"));
        ASSERT_TRUE(platform::db::TableFile(caminho).create(def).ok());
        tabela.setDatabaseName(QStringLiteral("JubFisc2"));
        tabela.setTableName(QStringLiteral("HistCont.db"));
        ASSERT_TRUE(tabela.open().ok());
        // Three posted rows take the IDs 1 to 3 from the counter; the tests on row count and
        // counter rely on that 3.
        for (const char *n : {"a", "b", "c"}) {
            ASSERT_TRUE(tabela.append().ok());
            ASSERT_TRUE(tabela.field(QStringLiteral("Nome")).setAsString(QString::fromLatin1(n)));
            ASSERT_TRUE(tabela.post().ok());
        }
        // A file that is not a table, in the same folder, to show that the table list leaves it
        // out.
        QFile leiame(QDir(pastas.dados).filePath(QStringLiteral("LEIAME.TXT")));
        ASSERT_TRUE(leiame.open(QIODevice::WriteOnly));
        // Built last, when the aliases and files it lists already exist. The last argument is the
        // data root that limits the file chooser.
        janela = std::make_unique<TMainFormUtil32>(QStringLiteral("VornEscrita - Reorganização de Tabelas"), sessao, ui,
                                                   raiz.path());
    }
    void TearDown() override
    {
        // The window was given the session and goes away before the base fixture takes its own
        // objects down.
        janela.reset();
        AmbienteTabelas::TearDown();
    }

    /// Mexe direto no arquivo, como um dano de fora do programa.
    void sql(const char *comando)
    {
        // The table is closed before the file is touched from outside and stays closed afterwards;
        // a test that needs it open must reopen it.
        tabela.close();
        sqlite3 *db = nullptr;
        // sqlite3_open creates a missing file, so a wrong path would show up only when the command
        // runs. A failed ASSERT leaves this helper, not the calling test.
        ASSERT_EQ(sqlite3_open(caminho.toUtf8().constData(), &db), SQLITE_OK);
        // EXPECT rather than ASSERT, so that the connection is closed even when the command fails.
        EXPECT_EQ(sqlite3_exec(db, comando, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    void escolherTabela(const QString &apelido, const QString &arquivo)
    {
        // The alias goes first because it fills the table list. MatchFixedString ignores case for
        // the alias, while the plain findText below is case-sensitive and needs the name as
        // listed, HISTCONT.DB. A name not found gives -1, which leaves nothing selected.
        janela->AliasCombo()->setCurrentIndex(janela->AliasCombo()->findText(apelido, Qt::MatchFixedString));
        janela->TableCombo()->setCurrentIndex(janela->TableCombo()->findText(arquivo));
    }
    QStringList valores() const
    {
        QStringList v;
        for (QLabel *l : janela->Valores())
            v << l->text();
        return v;
    }
    QStringList itens(QComboBox *combo) const
    {
        QStringList v;
        for (int i = 0; i < combo->count(); ++i)
            v << combo->itemText(i);
        return v;
    }
    int barra(RepairPhase fase) const { return janela->Barra(fase)->value(); }

    // A janela fala pelas caixas da plataforma, que o roteiro responde.
    platform::ui::ScriptedDialogs usuario;
    common::InteracaoJanelas ui;
    QString caminho;
    // Opened in the fixture's session, standing for a table in use by the rest of the program.
    platform::db::Table tabela{&sessao};
    std::unique_ptr<TMainFormUtil32> janela;
};

TEST_F(ReparoJanelaTest, AbreComTodosOsApelidosENadaEscolhido)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("VornEscrita - Reorganização de Tabelas"));
    QStringList apelidos = itens(janela->AliasCombo());
    EXPECT_EQ(apelidos.size(), 3);
    // Lower case on both sides makes the check depend on the order of the aliases and not on how
    // the session spells them.
    EXPECT_EQ(apelidos.join(u',').toLower(), QStringLiteral("jubfisc1,jubfisc2,jubfolha2")) << "em ordem de nome";
    EXPECT_EQ(janela->AliasCombo()->currentIndex(), -1);
    EXPECT_TRUE(janela->TableLocEdit()->text().isEmpty());
    EXPECT_TRUE(janela->TableLocEdit()->isReadOnly());
    EXPECT_FALSE(janela->VerifyBtn()->isEnabled());
    EXPECT_FALSE(janela->RebuildBtn()->isEnabled());
    // Stays enabled with nothing chosen; the missing choice is reported on the click instead.
    EXPECT_TRUE(janela->BttnChavePrimaria()->isEnabled());
    EXPECT_EQ(valores(), QStringList(10, QStringLiteral("0")));
}

TEST_F(ReparoJanelaTest, ApelidoETabelaMostramOCaminhoEAsPropriedades)
{
    escolherTabela(QStringLiteral("JubFisc2"), QStringLiteral("HISTCONT.DB"));
    EXPECT_EQ(itens(janela->TableCombo()), QStringList{QStringLiteral("HISTCONT.DB")}) << "só arquivos de tabela";
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(janela->TableLocEdit()->text())), QDir::cleanPath(caminho));
    EXPECT_TRUE(janela->VerifyBtn()->isEnabled());
    EXPECT_TRUE(janela->RebuildBtn()->isEnabled());
    const QStringList v = valores();
    EXPECT_EQ(v[0], QStringLiteral("2")) << "campos";
    // The 20 of the text field Nome plus 4 for the ID counter.
    EXPECT_EQ(v[1], QStringLiteral("24")) << "tamanho do registro";
    // The primary key counts as an index, next to NOME INDEX.
    EXPECT_EQ(v[2], QStringLiteral("2")) << "índices";
    // 65001 is the Windows code page number for UTF-8.
    EXPECT_EQ(v[7], QStringLiteral("65001")) << "página de código";

    // Outro apelido: tudo volta ao começo.
    janela->AliasCombo()->setCurrentIndex(janela->AliasCombo()->findText(QStringLiteral("JubFisc1"), Qt::MatchFixedString));
    // JubFisc1 points to the installation folder, which holds no table file here, so the list
    // empties along with the path and the values.
    EXPECT_TRUE(itens(janela->TableCombo()).isEmpty());
    EXPECT_TRUE(janela->TableLocEdit()->text().isEmpty());
    EXPECT_FALSE(janela->VerifyBtn()->isEnabled());
    EXPECT_EQ(valores(), QStringList(10, QStringLiteral("0")));
}

TEST_F(ReparoJanelaTest, IndicePerdidoPedeReorganizacaoQueDevolveOArquivoSemPerderLinhas)
{
    // Removes the index behind the program's back; the rows stay intact, so the repair has
    // something to rebuild and nothing to lose.
    sql("DROP INDEX \"_vorn_ix NOME INDEX\"");
    escolherTabela(QStringLiteral("JubFisc2"), QStringLiteral("HISTCONT.DB"));

    janela->VerifyBtn()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Tabela deve ser reorganizada manualmente."));
    EXPECT_EQ(barra(RepairPhase::Header), 100);
    EXPECT_EQ(barra(RepairPhase::Indexes), 100);
    // Verifying only diagnoses: it runs the header and index phases to 100 and leaves the rebuild
    // bar untouched.
    EXPECT_EQ(barra(RepairPhase::Rebuild), 0);

    janela->RebuildBtn()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Reorganizado com sucesso."));
    EXPECT_EQ(barra(RepairPhase::Rebuild), 100);

    // The same check that asked for a reorganization must now find no error, which proves the
    // index is back and not just that the rebuild claimed success.
    janela->VerifyBtn()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Verificado com sucesso. Tabela não tem erro."));
    EXPECT_EQ(platform::db::TableFile(caminho).info()->recordCount, 3);
    // Both buttons report in the label; no box may open along the way.
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
}

TEST_F(ReparoJanelaTest, TabelaAbertaNoProgramaEFechadaAntesDeReorganizar)
{
    escolherTabela(QStringLiteral("JubFisc2"), QStringLiteral("HISTCONT.DB"));
    // Guards the premise of the test: with the table already closed, the check after the rebuild
    // would prove nothing.
    ASSERT_TRUE(tabela.isActive());
    janela->RebuildBtn()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Reorganizado com sucesso."));
    // The window closes the table and does not reopen it, so the test opens it again to count the
    // rows.
    EXPECT_FALSE(tabela.isActive());
    ASSERT_TRUE(tabela.open().ok());
    EXPECT_EQ(tabela.recordCount(), 3);
}

TEST_F(ReparoJanelaTest, ContadorAtrasadoECorrigidoPelaChavePrimaria)
{
    // With IDs 1 to 3 in the file, a counter of 1 would hand out numbers already in use.
    sql("UPDATE _vorn_counter SET value = 1");
    escolherTabela(QStringLiteral("JubFisc2"), QStringLiteral("HISTCONT.DB"));
    janela->BttnChavePrimaria()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Chave primária reorganizada."));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("A chave primária da tabela foi reorganizada.\rFeche o sistema, "
                                                          "em seguida abra-o e acesse esta opção novamente.")});
    usuario.clearRequests();
    // Running the repair directly serves as the check: changed is false and counterBefore is 3,
    // the highest ID, only if the click had already corrected the file.
    const auto r = platform::db::TableFile(caminho).repairAutoIncrement();
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->changed) << "o contador já foi corrigido";
    EXPECT_EQ(r->counterBefore, 3);

    // Sem nada a corrigir, o texto é o mesmo e nada se pergunta.
    janela->BttnChavePrimaria()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Chave primária reorganizada."));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
}

TEST_F(ReparoJanelaTest, ChavePrimariaSemTabelaEscolhidaPedeAEscolha)
{
    janela->BttnChavePrimaria()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Selecione o alias e a tabela.")});
    // The label stays empty, so a refused click cannot be read as a result.
    EXPECT_TRUE(janela->MessageLB()->text().isEmpty());
}

TEST_F(ReparoJanelaTest, ArquivoQueNaoETabelaNaoApareceComoReparado)
{
    const QString lixo = QDir(pastas.dados).filePath(QStringLiteral("LIXO.DB"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The extension gets the file into the list, but its content is no table. The enclosing
        // block closes the QFile, so the bytes are on disk before the window reads them.
        f.write(QByteArray(8192, 'z'));
    }
    escolherTabela(QStringLiteral("JubFisc2"), QStringLiteral("LIXO.DB"));
    EXPECT_EQ(valores(), QStringList(10, QStringLiteral("0"))) << "sem propriedades, os valores ficam";
    janela->VerifyBtn()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Tabela não pode ser reorganizada."));
    janela->RebuildBtn()->click();
    EXPECT_EQ(janela->MessageLB()->text(), QStringLiteral("Tabela corrompida. Não foi possível reorganizar."));
    janela->BttnChavePrimaria()->click();
    // The label still held the rebuild message; the click must clear it and not leave an old
    // result beside the error.
    EXPECT_TRUE(janela->MessageLB()->text().isEmpty()) << "a falha não é dada como sucesso";
    // Verify and rebuild gave their failures in the label; only the primary key repair opens a
    // box.
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Erro na recuperação do campo Auto-Incremento.")});
}

TEST_F(ReparoJanelaTest, LocalizarSoAceitaArquivoDentroDaRaizDeDados)
{
    escolherTabela(QStringLiteral("JubFisc2"), QStringLiteral("HISTCONT.DB"));
    QTemporaryDir outra;
    const QString alheio = QDir(outra.path()).filePath(QStringLiteral("ALHEIO.DB"));
    // A valid table with the same definition, so that a refusal can come only from where the file
    // is and not from what it contains.
    ASSERT_TRUE(platform::db::TableFile(alheio).create(tabela.definition()).ok());
    const QString antes = janela->TableLocEdit()->text();

    // Fora da raiz (também por ".."): recusado com uma mensagem, nada muda.
    const QStringList recusadas{alheio, pastas.dados + QStringLiteral("/../../../../../../../../../../")
                                            + outra.path().mid(1) + QStringLiteral("/ALHEIO.DB")};
    // The second path starts with the data folder and climbs to the file system root, where
    // surplus \"..\" steps have no effect, then goes down to the other folder; mid(1) drops its
    // leading slash. Comparing only the start of the text would accept it, so the path must be
    // resolved first.
    for (const QString &resposta : recusadas) {
        usuario.clearRequests();
        usuario.type(resposta);
        janela->ByDirectBtn()->click();
        // The file request itself is the first text and the refusal the second.
        ASSERT_EQ(usuario.texts().size(), 2) << resposta.toStdString();
        EXPECT_TRUE(usuario.texts()[1].startsWith(QStringLiteral("O arquivo escolhido não está na pasta de dados")));
        EXPECT_EQ(janela->TableLocEdit()->text(), antes);
        EXPECT_EQ(janela->AliasCombo()->currentText().compare(QStringLiteral("JubFisc2"), Qt::CaseInsensitive), 0);
    }

    // Cancelar o seletor não muda nada.
    usuario.press(Button::Cancel);
    janela->ByDirectBtn()->click();
    EXPECT_EQ(janela->TableLocEdit()->text(), antes);

    // Dentro da raiz: o caminho vale, o apelido e a lista de tabelas se apagam.
    usuario.clearRequests();
    usuario.type(caminho);
    janela->ByDirectBtn()->click();
    EXPECT_EQ(usuario.texts().size(), 1) << "só o pedido do arquivo";
    EXPECT_EQ(QDir::fromNativeSeparators(janela->TableLocEdit()->text()), caminho);
    // A file picked directly belongs to no chosen alias, so the two lists must not go on naming
    // another table.
    EXPECT_EQ(janela->AliasCombo()->currentIndex(), -1);
    EXPECT_EQ(janela->TableCombo()->count(), 0);
    EXPECT_TRUE(janela->VerifyBtn()->isEnabled());
    EXPECT_EQ(valores()[0], QStringLiteral("2"));
}

// O comando do menu: confirma, fecha as tabelas das pastas do programa, mostra a
// janela e reabre as tabelas do sistema quando ela fecha.
class ComandoReparoTest : public ReparoJanelaTest {
protected:
    // As a member of the derived fixture, it is built after the session, folders, modules and ui
    // it receives, and destroyed before them.
    ManutencaoSistema manutencao{sessao, pastas, ui, modulos};
};

TEST_F(ComandoReparoTest, CancelarNaoFechaNadaNemMostraAJanela)
{
    usuario.press(Button::Cancel);
    // Cancelling comes back as an error status, not as ok; callers tell it from a real failure by
    // isSilentAbort.
    EXPECT_TRUE(platform::ui::isSilentAbort(fiscal::janelas::ReorganizarTabelaEspecifica(manutencao)));
    // The command returns before it disconnects anything, so the table in use is still open.
    EXPECT_TRUE(tabela.isActive());
    ASSERT_EQ(usuario.requests().size(), 1u);
    EXPECT_TRUE(usuario.texts().first().startsWith(QStringLiteral("Para executar esta opção é necessário\r")));
}

TEST_F(ComandoReparoTest, FechaAsTabelasMostraAJanelaEReabreOSistema)
{
    // The system tables that the command reopens at the end; without this entry `tabela` would
    // stay closed after the window.
    modulos.sistema = {{&tabela, QStringLiteral("HistCont.db"), false}};
    bool fechadaDuranteAJanela = false;
    QString titulo;
    // Registered before the command because exec() blocks until the window closes. The callback
    // runs inside that modal loop, the only moment when the closed state can be seen, and stores
    // what it saw for the checks below.
    whenModalShows<TMainFormUtil32>([&](TMainFormUtil32 *j) {
        fechadaDuranteAJanela = !tabela.isActive();
        titulo = j->windowTitle();
        // Ends the modal loop; without it the command would not return.
        j->ExitBtn()->click();
    });
    usuario.press(Button::Yes);
    EXPECT_TRUE(fiscal::janelas::ReorganizarTabelaEspecifica(manutencao).ok());
    EXPECT_TRUE(fechadaDuranteAJanela);
    EXPECT_EQ(titulo, QStringLiteral("VornEscrita - Reorganização de Tabelas"));
    EXPECT_TRUE(tabela.isActive()) << "reaberta depois da janela";
    // Only the confirmation: a successful reopening says nothing.
    EXPECT_EQ(usuario.texts().size(), 1) << usuario.texts().join(u'|').toStdString();
}

// Como o primeiro módulo de dados: reabrir as tabelas põe o cadastro de empresas na
// empresa gravada na última saída.
class ModulosQueVoltamAEmpresaGravada : public teste::ModulosDeTeste {
public:
    platform::Status abrirPreferencias() override
    {
        // Overwrites the code whatever it was, so the chosen company survives only if the command
        // reads it before disconnecting and sets it again after reopening.
        codigo = QStringLiteral("0001");
        return {};
    }
};

// Uses its own modules and maintenance object in place of `modulos`, whose reopening does not
// imitate the return to the saved company.
class ComandoReparoEmpresaTest : public ReparoJanelaTest {
protected:
    ModulosQueVoltamAEmpresaGravada modulosEmpresa;
    ManutencaoSistema manutencaoEmpresa{sessao, pastas, ui, modulosEmpresa};
};

TEST_F(ComandoReparoEmpresaTest, FecharAJanelaMantemAEmpresaEscolhida)
{
    modulosEmpresa.codigo = QStringLiteral("0002");  // escolhida nesta execução; a gravada é a 0001
    whenModalShows<TMainFormUtil32>([](TMainFormUtil32 *j) { j->ExitBtn()->click(); });
    usuario.press(Button::Yes);
    EXPECT_TRUE(fiscal::janelas::ReorganizarTabelaEspecifica(manutencaoEmpresa).ok());
    // The code goes from 0002 to 0001 on reopening and back to 0002 when the command repositions
    // the company.
    EXPECT_EQ(modulosEmpresa.codigoEmpresaAtual(), QStringLiteral("0002"));
}

TEST_F(ComandoReparoTest, TabelaDoSistemaQueNaoAbreMostraOCaminhoDaReindexacao)
{
    platform::db::Table perdida(&sessao);
    perdida.setDatabaseName(QStringLiteral("JubFisc2"));
    perdida.setTableName(QStringLiteral("NaoHa.db"));
    // The missing table comes before the good one on purpose: in the reverse order `tabela` would
    // already be open when the failure happened.
    modulos.sistema = {{&perdida, QStringLiteral("NaoHa.db"), false}, {&tabela, QStringLiteral("HistCont.db"), false}};
    whenModalShows<TMainFormUtil32>([](TMainFormUtil32 *j) { j->ExitBtn()->click(); });
    usuario.press(Button::Yes);
    // A failed reopening reaches the user as a message; the command itself still ends with ok.
    EXPECT_TRUE(fiscal::janelas::ReorganizarTabelaEspecifica(manutencao).ok());
    // The confirmation and then the error, which is why index 1 is examined below.
    ASSERT_EQ(usuario.texts().size(), 2);
    EXPECT_TRUE(usuario.texts()[1].startsWith(ManutencaoSistema::TextoErroIndiceSistema(QString())));
    EXPECT_EQ(usuario.requests()[1].kind, platform::ui::MessageKind::Error);
    EXPECT_FALSE(tabela.isActive()) << "a reabertura para na primeira falha";
}

} // namespace
