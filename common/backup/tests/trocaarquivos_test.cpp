// A troca dos arquivos restaurados: uma falha em qualquer renomeação deixa todos
// os arquivos como eram; um destino por uma ligação para fora da pasta é recusado
// sem nada criado lá; uma tabela aberta em outra estação recusa a troca inteira.
#include "common/backup/trocaarquivos.h"

#include "common/backup/tests/estacaocomtabela.h"
#include "common/backup/tests/restauracaomorta.h"
#include "platform/db/errors.h"
#include "platform/db/pendingrestore.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


namespace {

using namespace common::backup;

class TrocaArquivosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_dados = m_dir.path() + QStringLiteral("/Dados");
        m_preparo = m_dados + QStringLiteral("/.preparo");
        ASSERT_TRUE(QDir().mkpath(m_preparo));
    }

    void escrever(const QString &caminho, const QByteArray &dados)
    {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dados);
    }
    static QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    /// Os arquivos da pasta de dados, para ver que nada sobrou (os arquivos de travas
    /// ficam ao lado das tabelas, como sempre).
    std::string nomes() const
    {
        QStringList l = QDir(m_dados).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        l.removeIf([](const QString &n) { return n.endsWith(QStringLiteral("-lock")); });
        return l.join(u',').toStdString();
    }
    /// Duas trocas prontas: uma sobre um arquivo que existe, outra sobre um novo.
    std::vector<TrocaPreparada> preparar()
    {
        escrever(m_dados + QStringLiteral("/EMPRESA.DB"), "atual");
        escrever(m_dados + QStringLiteral("/EMPRESA.DB-journal"), "diario do atual");
        escrever(m_dados + QStringLiteral("/PARAM.INI"), "atual ini");
        escrever(m_preparo + QStringLiteral("/1"), "restaurado");
        escrever(m_preparo + QStringLiteral("/2"), "restaurado ini");
        escrever(m_preparo + QStringLiteral("/3"), "novo");
        return {{m_preparo + QStringLiteral("/1"), m_dados + QStringLiteral("/EMPRESA.DB")},
                {m_preparo + QStringLiteral("/2"), m_dados + QStringLiteral("/PARAM.INI")},
                {m_preparo + QStringLiteral("/3"), m_dados + QStringLiteral("/NOVA.DB")}};
    }

    QTemporaryDir m_dir;
    QString m_dados, m_preparo;
};

TEST_F(TrocaArquivosTest, FalhaEmQualquerRenomeacaoDeixaTudoComoEra)
{
    // Quantas renomeações uma troca inteira faz.
    int total = 0;
    const auto contar = [&total](const QString &de, const QString &para) {
        ++total;
        return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
    };
    {
        auto trocas = preparar();
        ASSERT_TRUE(TrocarArquivos(trocas, m_dados, contar));
        EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB")), QByteArray("restaurado"));
        EXPECT_EQ(ler(m_dados + QStringLiteral("/PARAM.INI")), QByteArray("restaurado ini"));
        EXPECT_EQ(ler(m_dados + QStringLiteral("/NOVA.DB")), QByteArray("novo"));
        // O diário era do arquivo antigo: não fica ao lado do restaurado.
        EXPECT_EQ(nomes(), "EMPRESA.DB,NOVA.DB,PARAM.INI");
    }
    ASSERT_GT(total, 3);
    for (int falha = 1; falha <= total; ++falha) {
        SCOPED_TRACE(testing::Message() << "falha na renomeação " << falha << " de " << total);
        QFile::remove(m_dados + QStringLiteral("/NOVA.DB"));
        auto trocas = preparar();
        int chamada = 0;
        // As renomeações de volta (depois da falha) funcionam.
        const auto falhar = [&](const QString &de, const QString &para) {
            if (++chamada == falha)
                return false;
            return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
        };
        const platform::Status s = TrocarArquivos(trocas, m_dados, falhar);
        // A primeira renomeação de cada arquivo novo cai na cópia quando falha.
        if (s)
            continue;
        EXPECT_TRUE(s.error().message.contains(QStringLiteral("nenhum arquivo foi trocado"))) << s.error().message.toStdString();
        EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB")), QByteArray("atual"));
        EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB-journal")), QByteArray("diario do atual"));
        EXPECT_EQ(ler(m_dados + QStringLiteral("/PARAM.INI")), QByteArray("atual ini"));
        EXPECT_EQ(nomes(), "EMPRESA.DB,EMPRESA.DB-journal,PARAM.INI");
    }
}

TEST_F(TrocaArquivosTest, LigacaoParaForaDaPastaNaoCriaNadaLaERecusa)
{
    const QString fora = m_dir.path() + QStringLiteral("/fora");
    ASSERT_TRUE(QDir().mkpath(fora));
    ASSERT_TRUE(QFile::link(fora, m_dados + QStringLiteral("/2010")));
    auto trocas = preparar();
    trocas.push_back({m_preparo + QStringLiteral("/3"), m_dados + QStringLiteral("/2010/novo/X.DB")});
    const platform::Status s = TrocarArquivos(trocas, m_dados);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.error().message.contains(QStringLiteral("fora da pasta de dados")));
    EXPECT_TRUE(QDir(fora).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB")), QByteArray("atual"));
}

TEST_F(TrocaArquivosTest, TabelaAbertaEmOutraEstacaoRecusaATrocaInteira)
{
    const QString tabela = common::backup::testes::CriarTabela(m_dados, QStringLiteral("CONTA.DB"));
    ASSERT_FALSE(tabela.isEmpty());
    const QByteArray antes = ler(tabela);
    escrever(m_preparo + QStringLiteral("/9"), "restaurada");

    // Outra estação, com a tabela aberta.
    common::backup::testes::EstacaoComTabela estacao(m_dados, QStringLiteral("CONTA.DB"));
    ASSERT_TRUE(estacao.aberta());

    std::vector<TrocaPreparada> trocas = preparar();
    trocas.push_back({m_preparo + QStringLiteral("/9"), tabela});
    const platform::Status s = TrocarArquivos(trocas, m_dados);
    EXPECT_FALSE(s);
    if (!s)
        EXPECT_TRUE(s.error().message.contains(QStringLiteral("aberta em outra estação"))) << s.error().message.toStdString();
    EXPECT_EQ(ler(tabela), antes);
    EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB")), QByteArray("atual"));

    estacao.fechar();
    // Fechada a outra estação, a troca passa.
    EXPECT_TRUE(TrocarArquivos(trocas, m_dados));
    EXPECT_EQ(ler(tabela), QByteArray("restaurada"));
}

TEST_F(TrocaArquivosTest, ProgramaMortoNoMeioDaTrocaVoltaTudoOuConcluiNaProximaPartida)
{
    int total = 0;
    {
        auto trocas = preparar();
        ASSERT_TRUE(TrocarArquivos(trocas, m_dados, [&total](const QString &de, const QString &para) {
            ++total;
            return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
        }));
    }
    ASSERT_GT(total, 3);
    for (int parada = 1; parada <= total; ++parada) {
        SCOPED_TRACE(testing::Message() << "morto depois da renomeação " << parada << " de " << total);
        QFile::remove(m_dados + QStringLiteral("/NOVA.DB"));
        auto trocas = preparar();
        ASSERT_TRUE(testes::TrocaMortaDepoisDa(trocas, m_dados, parada));

        // A próxima partida acha a troca parada.
        const auto aviso = RetomarTrocaInterrompida(m_dados);
        ASSERT_TRUE(aviso.has_value());
        // Concluída só quando a última renomeação já estava feita.
        EXPECT_EQ(aviso->contains(QStringLiteral("foi concluída")), parada == total) << aviso->toStdString();
        if (aviso->contains(QStringLiteral("foi concluída"))) {
            EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB")), QByteArray("restaurado"));
            EXPECT_EQ(ler(m_dados + QStringLiteral("/PARAM.INI")), QByteArray("restaurado ini"));
            EXPECT_EQ(ler(m_dados + QStringLiteral("/NOVA.DB")), QByteArray("novo"));
            EXPECT_EQ(nomes(), "EMPRESA.DB,NOVA.DB,PARAM.INI");
        } else {
            EXPECT_TRUE(aviso->contains(QStringLiteral("foi desfeita"))) << aviso->toStdString();
            EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB")), QByteArray("atual"));
            EXPECT_EQ(ler(m_dados + QStringLiteral("/EMPRESA.DB-journal")), QByteArray("diario do atual"));
            EXPECT_EQ(ler(m_dados + QStringLiteral("/PARAM.INI")), QByteArray("atual ini"));
            EXPECT_EQ(nomes(), "EMPRESA.DB,EMPRESA.DB-journal,PARAM.INI");
        }
        // Só uma vez: a partida seguinte não acha mais nada.
        EXPECT_FALSE(RetomarTrocaInterrompida(m_dados).has_value());
    }
}

TEST_F(TrocaArquivosTest, RestauradoFicaComAsPermissoesDoArquivoQueSubstitui)
{
    auto trocas = preparar();
    const auto modo = [](const QString &caminho) {
        struct stat st {};
        return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    };
    // A tabela que o grupo do escritório grava; o restaurado veio com a máscara de quem restaura.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dados + QStringLiteral("/EMPRESA.DB")).constData(), 0660), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_preparo + QStringLiteral("/1")).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_dados).constData(), 02770), 0);
    ASSERT_TRUE(TrocarArquivos(trocas, m_dados));
    EXPECT_EQ(modo(m_dados + QStringLiteral("/EMPRESA.DB")), 0660u);
    EXPECT_EQ(modo(m_dados + QStringLiteral("/NOVA.DB")), 0660u);
}

TEST_F(TrocaArquivosTest, TrocaEmCursoNaoETomadaPorParadaNaPartidaDeOutraEstacao)
{
    // Só arquivos que não são tabelas: nenhuma trava de tabela a protege, só o registro.
    escrever(m_dados + QStringLiteral("/PARAM.INI"), "atual ini");
    escrever(m_preparo + QStringLiteral("/2"), "restaurado ini");
    const std::vector<TrocaPreparada> trocas{{m_preparo + QStringLiteral("/2"), m_dados + QStringLiteral("/PARAM.INI")}};
    int avisa[2], segue[2];
    ASSERT_EQ(::pipe(avisa), 0);
    ASSERT_EQ(::pipe(segue), 0);
    const pid_t filho = ::fork();
    if (filho == 0) {
        int feitas = 0;
        const bool ok = TrocarArquivos(trocas, m_dados, [&](const QString &de, const QString &para) {
            const bool r = std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
            if (++feitas == 2) {
                char c = 'm';
                (void)!::write(avisa[1], &c, 1);
                (void)!::read(segue[0], &c, 1);
            }
            return r;
        }).ok();
        ::_exit(ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(avisa[0], &c, 1), 1);
    // No meio da troca da outra estação, esta parte: não desfaz nada e não segue.
    const RetomadaNaPartida partida = RetomarTrocasNaPartida({m_dados});
    EXPECT_TRUE(partida.pendente.has_value());
    EXPECT_TRUE(partida.avisos.isEmpty());
    (void)!::write(segue[1], &c, 1);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(ler(m_dados + QStringLiteral("/PARAM.INI")), QByteArray("restaurado ini"));
    EXPECT_EQ(nomes(), "PARAM.INI");
    for (int fd : {avisa[0], avisa[1], segue[0], segue[1]})
        ::close(fd);
}

/// Uma gravação da estação cujo programa já estava aberto antes da restauração.
enum class Gravacao { TabelaTrocada, TabelaPorTrocar, ConsultaSql, TabelaNova };

platform::Status gravar(platform::db::Session &estacao, Gravacao como, const QString &nome)
{
    using namespace platform::db;
    if (como == Gravacao::ConsultaSql) {
        Query q(&estacao);
        q.setDatabaseName(QStringLiteral("Dados"));
        q.setSql(QStringLiteral("UPDATE \"EMPRESA.DB\" SET Nome = :Nome"));
        q.setParam(QStringLiteral("Nome"), nome);
        const auto feitas = q.execSql();
        return feitas ? platform::Status() : platform::Status(feitas.error());
    }
    if (como == Gravacao::TabelaNova) {
        TableDef def;
        def.fields = {{QStringLiteral("Nome"), FieldKind::Text, 10}};
        auto pasta = estacao.resolveFolder(QStringLiteral("Dados"));
        return pasta ? TableFile(*pasta, nome + QStringLiteral(".DB")).create(def) : platform::Status(pasta.error());
    }
    Table t(&estacao);
    t.setDatabaseName(QStringLiteral("Dados"));
    t.setTableName(como == Gravacao::TabelaTrocada ? QStringLiteral("EMPRESA.DB") : QStringLiteral("LIVRO.DB"));
    if (platform::Status s = t.open(); !s)
        return s;
    if (platform::Status s = t.append(); !s)
        return s;
    if (!t.field(QStringLiteral("Nome")).setValue(nome))
        return t.lastError();
    return t.post();
}

/// Os nomes gravados na tabela `tabela` de `pasta`, lidos por uma sessão nova.
QStringList nomesNaTabela(const QString &pasta, const QString &tabela)
{
    platform::db::Session sessao;
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(tabela);
    QStringList out;
    if (!t.open() || !t.first())
        return {QStringLiteral("<não abriu>")};
    for (; !t.eof(); (void)t.next())
        out << t.field(QStringLiteral("Nome")).asString();
    return out;
}

TEST_F(TrocaArquivosTest, NenhumaTabelaDaPastaAbreEnquantoATrocaNaoAcabaNemNaEstacaoJaAberta)
{
    // Duas tabelas com uma linha e o backup delas com outra; a restauração troca
    // EMPRESA.DB e, antes de trocar LIVRO.DB, para (viva) e depois morre. Outra
    // estação, com o programa aberto desde antes, tenta gravar de todo jeito.
    for (const QString &pasta : {m_dados, m_preparo})
        for (const QString &tabela : {QStringLiteral("EMPRESA.DB"), QStringLiteral("LIVRO.DB")}) {
            ASSERT_FALSE(testes::CriarTabela(pasta, tabela).isEmpty());
            platform::db::Session s;
            s.setAlias(QStringLiteral("Dados"), pasta);
            ASSERT_TRUE(gravar(s, tabela == QStringLiteral("EMPRESA.DB") ? Gravacao::TabelaTrocada
                                                                         : Gravacao::TabelaPorTrocar,
                               pasta == m_dados ? QStringLiteral("antes") : QStringLiteral("backup")));
        }
    const std::vector<TrocaPreparada> trocas{
        {m_preparo + QStringLiteral("/EMPRESA.DB"), m_dados + QStringLiteral("/EMPRESA.DB")},
        {m_preparo + QStringLiteral("/LIVRO.DB"), m_dados + QStringLiteral("/LIVRO.DB")}};
    platform::db::Session estacao;
    estacao.setAlias(QStringLiteral("Dados"), m_dados);

    int avisa[2];
    ASSERT_EQ(::pipe(avisa), 0);
    const pid_t restauracao = ::fork();
    if (restauracao == 0) {
        int feitas = 0;
        (void)TrocarArquivos(trocas, m_dados, [&](const QString &de, const QString &para) {
            const bool ok = std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
            // Os dois novos ao lado, EMPRESA.DB e o seu diário na reserva, o novo no lugar.
            if (++feitas == 5) {
                (void)!::write(avisa[1], "t", 1);
                ::pause();  // até ser morta
            }
            return ok;
        });
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(avisa[0], &c, 1), 1);
    ::close(avisa[0]);
    ::close(avisa[1]);
    const Gravacao todas[] = {Gravacao::TabelaTrocada, Gravacao::TabelaPorTrocar, Gravacao::ConsultaSql,
                              Gravacao::TabelaNova};
    const auto recusadas = [&](const QString &mensagem) {
        for (const Gravacao como : todas) {
            SCOPED_TRACE(int(como));
            const platform::Status s = gravar(estacao, como, QStringLiteral("meio"));
            ASSERT_FALSE(s.ok());
            EXPECT_EQ(s.error().code, int(platform::db::DbErrorCode::RestorePending)) << s.error().text().toStdString();
            EXPECT_EQ(s.error().message.toStdString(), mensagem.toStdString());
        }
    };
    {
        SCOPED_TRACE("restauração em curso");
        recusadas(platform::db::restoreRunningText());
    }
    ::kill(restauracao, SIGKILL);
    ASSERT_EQ(::waitpid(restauracao, nullptr, 0), restauracao);
    {
        SCOPED_TRACE("restauração morta");
        recusadas(platform::db::restoreStoppedText(
            QStringLiteral("nenhuma tabela desta pasta de dados se abre até lá. Feche o sistema e abra-o de novo.")));
    }

    // A partida seguinte desfaz a troca; então tudo grava, e nada se perdeu calado.
    const RetomadaNaPartida partida = RetomarTrocasNaPartida({m_dados});
    ASSERT_FALSE(partida.pendente.has_value()) << partida.pendente->toStdString();
    ASSERT_EQ(partida.avisos.size(), 1);
    EXPECT_TRUE(partida.avisos.first().contains(QStringLiteral("foi desfeita")));
    for (const Gravacao como : todas)
        EXPECT_TRUE(gravar(estacao, como, QStringLiteral("depois")).ok()) << int(como);
    EXPECT_EQ(nomesNaTabela(m_dados, QStringLiteral("EMPRESA.DB")), QStringList({QStringLiteral("depois"), QStringLiteral("depois")}));
    EXPECT_EQ(nomesNaTabela(m_dados, QStringLiteral("LIVRO.DB")), QStringList({QStringLiteral("antes"), QStringLiteral("depois")}));
}

} // namespace
