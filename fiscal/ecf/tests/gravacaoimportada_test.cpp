// A importação num disco que enche no meio da gravação: em cada espaço livre, ela
// grava tudo, ou nada, ou diz exatamente o que ficou gravado. Nunca documentos sem
// participantes com a mensagem de que nada foi importado.
#include "fiscal/ecf/gravacaoimportada.h"
#include "fiscal/ecf/importacaosintegra.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace fiscal::ecf;

struct Tabela {
    const char *definicao;
    const char *arquivo;
};
constexpr std::array<Tabela, 6> kTabelas{{{"ENTR.DB", "ENTR0001.DB"},
                                          {"SAID.DB", "SAID0001.DB"},
                                          {"ECFM.DB", "ECFM0001.DB"},
                                          {"ECFA.DB", "ECFA0001.DB"},
                                          {"FORNECED.DB", "FORNECED.DB"},
                                          {"NFMOD.DB", "NFMOD.DB"}}};

constexpr int kEntradas = 150, kSaidas = 300;

/// Um arquivo Sintegra com `kEntradas` entradas e `kSaidas` saídas, cada entrada de
/// um participante novo (as saídas vão aos mesmos participantes).
QByteArray arquivoGrande()
{
    const QByteArray modelo = "5012345678000190110042490114  20100305SP011  0001231102T0000000100000000000010000000"
                              "00000018000000000000000000000000000001800N";
    QByteArray texto;
    for (int i = 0; i < kEntradas + kSaidas; ++i) {
        QByteArray linha = modelo;
        linha.replace(2, 14, QByteArray::number(10000000000000LL + i % kEntradas));
        linha.replace(45, 6, QByteArray::number(100000 + i));
        linha.replace(51, 4, i < kEntradas ? "1102" : "5102");
        texto += linha + "\r\n";
    }
    return texto;
}

qint64 livre(const QString &pasta)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &s) != 0)
        return 0;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

class GravacaoImportadaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "montar um disco pequeno pede root";
        char nome[] = "/tmp/vorn-disco-XXXXXX";
        ASSERT_NE(::mkdtemp(nome), nullptr);
        m_ponto = QString::fromLocal8Bit(nome);
        if (::mount("tmpfs", nome, "tmpfs", 0, "size=16m") != 0) {
            ::rmdir(nome);
            m_ponto.clear();
            GTEST_SKIP() << "sem permissão para montar um disco de teste";
        }
        auto a = LerArquivoSintegra(arquivoGrande());
        ASSERT_TRUE(a) << a.error().message.toStdString();
        m_arquivo = *a;
    }
    void TearDown() override
    {
        if (m_ponto.isEmpty())
            return;
        ::umount2(QFile::encodeName(m_ponto).constData(), MNT_DETACH);
        ::rmdir(QFile::encodeName(m_ponto).constData());
    }

    QString pasta() const { return m_ponto + QStringLiteral("/Livros"); }

    /// As tabelas criadas de novo, vazias.
    void criarTabelas()
    {
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        for (const Tabela &t : kTabelas) {
            const auto *d = fiscal::tabelas::CarregarEstrutura(t.definicao);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(platform::db::TableFile(pasta(), QString::fromLatin1(t.arquivo))
                            .create(fiscal::tabelas::DefinicaoTabela(*d)));
        }
    }

    /// Ocupa o disco até sobrarem `bytes`.
    void encher(qint64 bytes)
    {
        const QByteArray caminho = QFile::encodeName(m_ponto + QStringLiteral("/enchimento"));
        const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray bloco(4096, '\0');
        while (livre(m_ponto) > bytes)
            if (::write(fd, bloco.constData(), std::size_t(std::min<qint64>(bloco.size(), livre(m_ponto) - bytes))) <= 0)
                break;
        ::close(fd);
    }
    void esvaziar() { QFile::remove(m_ponto + QStringLiteral("/enchimento")); }

    /// Importa com as tabelas abertas numa sessão própria.
    platform::Result<ResumoSintegra> importar()
    {
        platform::db::Session sessao;
        std::vector<std::unique_ptr<platform::db::Table>> tabelas;
        for (const Tabela &t : kTabelas) {
            auto tabela = std::make_unique<platform::db::Table>(&sessao);
            tabela->setDatabaseName(pasta());
            tabela->setTableName(QString::fromLatin1(t.arquivo));
            if (platform::Status s = tabela->open(); !s)
                return s.error();
            tabelas.push_back(std::move(tabela));
        }
        const DestinosSintegra destinos{tabelas[0].get(), tabelas[1].get(), tabelas[2].get(),
                                        tabelas[3].get(), tabelas[4].get(), tabelas[5].get()};
        OpcoesSintegra opcoes;
        opcoes.exercicio = 2010;
        return ImportarSintegra(m_arquivo, opcoes, destinos);
    }

    qint64 linhas(const char *arquivo)
    {
        platform::db::Session sessao;
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta());
        t.setTableName(QString::fromLatin1(arquivo));
        if (!t.open())
            return -1;
        return t.recordCount();
    }

    QString m_ponto;
    ArquivoSintegra m_arquivo;
};

TEST_F(GravacaoImportadaTest, DiscoCheioGravaTudoOuNadaOuDizOQueGravou)
{
    // O espaço que a importação inteira ocupa.
    criarTabelas();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 antes = livre(m_ponto);
    auto inteira = importar();
    ASSERT_TRUE(inteira) << inteira.error().message.toStdString();
    const qint64 ocupado = antes - livre(m_ponto);
    ASSERT_GT(ocupado, 0);

    const struct {
        const char *arquivo;
        qint64 esperadas;
    } livros[] = {{"ENTR0001.DB", kEntradas}, {"SAID0001.DB", kSaidas}, {"FORNECED.DB", kEntradas}};
    int recusas = 0;
    constexpr int kNiveis = 24;
    for (int nivel = 0; nivel < kNiveis; ++nivel) {
        const qint64 sobra = ocupado * nivel / kNiveis;
        SCOPED_TRACE(testing::Message() << "livres " << sobra << " de " << ocupado << " bytes");
        criarTabelas();
        ASSERT_FALSE(HasFatalFailure());
        encher(sobra);
        auto r = importar();
        esvaziar();
        if (r) {
            for (const auto &l : livros)
                EXPECT_EQ(linhas(l.arquivo), l.esperadas) << l.arquivo;
            continue;
        }
        ++recusas;
        const QString mensagem = MensagemImportacaoRecusada(r.error());
        if (!platform::db::isError(r.error(), platform::db::DbErrorCode::PartlyWritten)) {
            // "Nada foi importado.": nada pode estar nos livros.
            EXPECT_TRUE(mensagem.endsWith(QStringLiteral("Nada foi importado.")));
            EXPECT_TRUE(mensagem.contains(QStringLiteral("disk is full"))) << mensagem.toStdString();
            for (const auto &l : livros)
                EXPECT_EQ(linhas(l.arquivo), 0) << l.arquivo << ": " << mensagem.toStdString();
            continue;
        }
        // Gravada em parte: a mensagem diz exatamente o que cada livro recebeu.
        const QString gravados = mensagem.section(QStringLiteral("Gravados: "), 1).section(u'\r', 0, 0);
        for (const auto &l : livros) {
            const qint64 n = linhas(l.arquivo);
            const QString dito = QStringLiteral("%1 (%2 linhas incluídas)").arg(QString::fromLatin1(l.arquivo)).arg(n);
            if (n > 0)
                EXPECT_TRUE(gravados.contains(dito)) << mensagem.toStdString();
            else
                EXPECT_FALSE(gravados.contains(QString::fromLatin1(l.arquivo))) << mensagem.toStdString();
        }
    }
    // O disco cheio de fato recusou importações.
    EXPECT_GT(recusas, 0);
}

} // namespace
