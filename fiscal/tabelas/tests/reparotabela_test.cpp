// O que a janela de reparo pede à lógica: só um arquivo dentro da raiz de dados
// pode ser escolhido pelo usuário, a lista de tabelas de uma pasta traz só arquivos
// de tabela, e a correção da chave de um arquivo ilegível não diz que deu certo.
#include "fiscal/tabelas/reparotabela.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"
#include "common/backup/backupfile.h"
#include "common/backup/copia/copiaseguranca.h"

#include <QFile>

using namespace fiscal::tabelas;

namespace {

// Keeps one file under the data root and one in a separate temporary folder, so that a path can be
// refused for its place and not because the file is missing.
class ReparoTabelaTest : public teste::AmbienteTabelas {
protected:
    void SetUp() override
    {
        AmbienteTabelas::SetUp();
        ASSERT_TRUE(fora.isValid());
        // The content is a single "x", not a real table: choosing and listing files must not
        // depend on what is in them.
        escrever(QDir(pastas.dados).filePath(QStringLiteral("EMPRESA2.DB")));
        escrever(QDir(fora.path()).filePath(QStringLiteral("ALHEIO.DB")));
    }
    static void escrever(const QString &caminho, const QByteArray &conteudo = "x")
    {
        // WriteOnly truncates the file, so writing to the same path again replaces its old
        // content.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(conteudo);
    }
    QTemporaryDir fora;
};

struct CasoEscolha {
    const char *nome;
    /// Caminho relativo à raiz; "@fora/" = outra pasta temporária; "=" = tal como está.
    const char *escolhido;
    bool aceito;
};

class EscolhaDeArquivoTest : public ReparoTabelaTest, public testing::WithParamInterface<CasoEscolha> {};

TEST_P(EscolhaDeArquivoTest, SoDentroDaRaizDeDados)
{
    const CasoEscolha &c = GetParam();
    QString caminho = QString::fromUtf8(c.escolhido);
    // "@fora" has 5 characters, so mid(5) keeps the slash: "@fora/ALHEIO.DB" becomes the other
    // folder plus "/ALHEIO.DB". An empty choice matches no branch and stays empty instead of
    // turning into the root itself.
    if (caminho.startsWith(QStringLiteral("@fora/")))
        caminho = fora.path() + caminho.mid(5);
    else if (caminho.startsWith(u'='))
        caminho = caminho.mid(1);
    else if (!caminho.isEmpty())
        caminho = raiz.path() + u'/' + caminho;
    const auto r = ArquivoDentroDaRaiz(caminho, raiz.path());
    EXPECT_EQ(r.ok(), c.aceito) << caminho.toStdString();
    // An accepted path comes back normalised: "Jub/./DuroDazu" returns as "Jub/DuroDazu". A
    // refusal must carry a message to show the user.
    if (r.ok())
        EXPECT_EQ(*r, QDir::cleanPath(caminho));
    else
        EXPECT_FALSE(r.error().message.isEmpty());
}

// A ".." is refused even when the path ends up inside the root again, while a single "." is
// accepted. A folder, a missing file and a relative path are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Casos, EscolhaDeArquivoTest,
    testing::Values(CasoEscolha{"TabelaDaPastaDeDados", "C/Jub/DuroDazu/Dados/EMPRESA2.DB", true},
                    CasoEscolha{"CaminhoComPontoNoMeio", "C/Jub/./DuroDazu/Dados/EMPRESA2.DB", true},
                    CasoEscolha{"ForaDaRaiz", "@fora/ALHEIO.DB", false},
                    CasoEscolha{"SobeComPontoPonto", "C/Jub/DuroDazu/Dados/../../../../../etc/passwd", false},
                    CasoEscolha{"VoltaParaDentroComPontoPonto", "C/Jub/DuroDazu/Dados/../Dados/EMPRESA2.DB", false},
                    CasoEscolha{"ArquivoInexistente", "C/Jub/DuroDazu/Dados/NAOHA.DB", false},
                    CasoEscolha{"PastaNoLugarDoArquivo", "C/Jub/DuroDazu/Dados", false},
                    CasoEscolha{"Vazio", "", false},
                    CasoEscolha{"CaminhoRelativo", "=C/Jub/DuroDazu/Dados/EMPRESA2.DB", false}),
    [](const testing::TestParamInfo<CasoEscolha> &i) { return std::string(i.param.nome); });

TEST_F(ReparoTabelaTest, ListaSoOsArquivosDeTabelaEmOrdem)
{
    // The last two names contain ".DB" but do not end in it, so they must stay out, while the
    // lower-case extension counts. The order ignores case: by character code "EMPRESA2.DB" would
    // come before "cfop.db".
    for (const char *nome : {"cfop.db", "Abc.DB", "LEIAME.TXT", "ENTR0001.DB.rebuild", "ENTR0001.DB-journal"})
        escrever(QDir(pastas.dados).filePath(QString::fromLatin1(nome)));
    EXPECT_EQ(TabelasDaPasta(pastas.dados),
              (QStringList{QStringLiteral("Abc.DB"), QStringLiteral("cfop.db"), QStringLiteral("EMPRESA2.DB")}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(TabelasDaPasta(QDir(raiz.path()).filePath(QStringLiteral("naoha"))).isEmpty());
}

TEST_F(ReparoTabelaTest, ArquivoQueNaoETabelaNaoTemPropriedadesNemChaveReorganizada)
{
    const QString caminho = QDir(pastas.dados).filePath(QStringLiteral("EMPRESA2.DB"));
    escrever(caminho, QByteArray(4096, 'z'));
    EXPECT_FALSE(PropriedadesArquivo(caminho).ok());
    ErrosGravacao erros(ui);
    // On failure the key correction returns no text and tells the user through ui;
    // ReorganizarArquivo, below, puts the failure in the text it returns.
    EXPECT_EQ(CorrigirChavePrimaria(erros, caminho), QString());
    EXPECT_EQ(usuario.textos(), QStringList{QStringLiteral("Erro na recuperação do campo Auto-Incremento.")});
    EXPECT_EQ(ReorganizarArquivo(caminho), QStringLiteral("Tabela corrompida. Não foi possível reorganizar."));
}

} // namespace

namespace {

// A restauração de uma tabela do backup: só os arquivos da tabela pedida, nos
// exercícios do backup, e as tabelas do sistema reabertas no fim.
TEST_F(ReparoTabelaTest, RestauraSoATabelaPedidaDoBackup)
{
    const QString saidas = QDir(pastas.exercicio).filePath(QStringLiteral("Said0002.DB"));
    const QString entradas = QDir(pastas.exercicio).filePath(QStringLiteral("Entr0002.DB"));
    escrever(saidas, "saidas do backup");
    escrever(entradas, "entradas do backup");
    common::backup::TBackupFile b;
    b.BackupTitle = QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal");
    const QString arquivo = QDir(raiz.path()).filePath(QStringLiteral("C/VornEscrita.001"));
    // The archive is written outside Dados, so it does not take itself in. Both tables sit in the
    // year folder below Dados, so the pattern has to reach subfolders.
    ASSERT_TRUE(*b.Backup({QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.* /s")}, arquivo));
    // Both files now differ from the backup, so the final contents show which one was restored.
    escrever(saidas, "atual");
    escrever(entradas, "atual");

    ManutencaoSistema manutencao(sessao, pastas, ui, modulos);
    // The answers are queued before the call, in the order in which the restore asks for them: the
    // table, the backup file, then the yes.
    usuario.digitar(QStringLiteral("Said0002.DB")).digitar(arquivo).sim();
    ASSERT_TRUE(RestaurarArquivoEspecificoDoBackup(manutencao));
    // The restored file may return with its name in another case, so its path is resolved first;
    // the other table was not touched and is opened as it was written.
    QFile s(platform::settings::Paths::resolveCaseInsensitive(saidas)), e(entradas);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly) && e.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), QByteArray("saidas do backup"));
    EXPECT_EQ(e.readAll(), QByteArray("atual"));
}

} // namespace
