// A importação do sistema de gestão: as linhas em cada livro com os valores que a
// importação acerta, o participante incluído uma vez, o título conferido, a
// confirmação, e um backup incompleto que não importa as tabelas de uma
// importação anterior.
#include "fiscal/importacao/importacaogestao.h"

#include "common/backup/backupfile.h"
#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/importacao/tests/paradoxteste.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fiscal::importacao;
using teste::CampoTeste;
namespace campos = fiscal::campos;

QByteArray nome(const common::tabelas::NomeCampo &c)
{
    return QString(c).toLatin1();
}

class ImportacaoGestaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::settings::Paths::setRoot(m_raiz.path());
        m_exportacao = m_raiz.path() + QStringLiteral("/C/Gestao/Exportar");
        m_livros = m_raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/2010");
        QDir().mkpath(m_exportacao);
        QDir().mkpath(m_livros);
        m_sessao.setAlias(QStringLiteral("Livros"), m_livros);
        const std::pair<const char *, const char *> tabelas[] = {{"ECFM.DB", "ECFM0001.DB"}, {"ECFA.DB", "ECFA0001.DB"},
                                                                 {"SAID.DB", "SAID0001.DB"}, {"ENTR.DB", "ENTR0001.DB"},
                                                                 {"FORNECED.DB", "FORNECED.DB"}};
        for (const auto &[def, arquivo] : tabelas) {
            const auto *d = fiscal::tabelas::CarregarEstrutura(def);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(platform::db::TableFile(m_livros, QString::fromLatin1(arquivo))
                            .create(fiscal::tabelas::DefinicaoTabela(*d)));
            auto t = std::make_unique<platform::db::Table>(&m_sessao);
            t->setDatabaseName(QStringLiteral("Livros"));
            t->setTableName(QString::fromLatin1(arquivo));
            t->setName(QString::fromLatin1(arquivo));
            ASSERT_TRUE(t->open());
            m_tabelas.push_back(std::move(t));
        }
        m_destinos = {m_tabelas[0].get(), m_tabelas[1].get(), m_tabelas[2].get(), m_tabelas[3].get(), m_tabelas[4].get()};
        m_arquivo = m_raiz.path() + QStringLiteral("/C/VERereda.001");
    }
    void TearDown() override
    {
        m_tabelas.clear();
        platform::settings::Paths::setRoot({});
    }

    void exportar(const QString &arquivo, const QList<CampoTeste> &c, const QList<QVariantList> &linhas)
    {
        QDir().mkpath(m_exportacao);
        QFile f(m_exportacao + u'/' + arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(teste::TabelaParadoxTeste(c, linhas));
    }
    QList<CampoTeste> camposNotas(bool saidas) const
    {
        QList<CampoTeste> c{{nome(campos::Dia_Mes), 0x01, 5}, {nome(campos::Data), 0x02, 4},
                            {nome(campos::Emissao), 0x01, 5}, {nome(campos::Especie), 0x01, 4},
                            {nome(campos::Serie), 0x01, 4}, {nome(campos::Nota), 0x01, 7},
                            {nome(campos::Razao_Social), 0x01, 40}, {nome(campos::CGCCPF), 0x01, 18},
                            {nome(campos::Inscricao_Estadual), 0x01, 18}, {nome(campos::UF), 0x01, 3},
                            {nome(campos::CFOP), 0x01, 4}, {nome(campos::CODCONTA), 0x01, 3},
                            {nome(campos::Valor_Contabil), 0x05, 8}, {nome(campos::Base_de_Calculo_do_ICMS), 0x05, 8},
                            {nome(campos::Aliquota_do_ICMS), 0x06, 8}, {nome(campos::ICMS), 0x05, 8},
                            {nome(campos::Isento_de_ICMS), 0x05, 8}, {nome(campos::Base_de_Calculo_do_IPI), 0x05, 8},
                            {nome(campos::Aliquota_do_IPI), 0x06, 8}, {nome(campos::IPI), 0x05, 8},
                            {nome(campos::Isento_de_IPI), 0x05, 8}, {nome(campos::IMPFONTE), 0x05, 8}};
        if (saidas)
            c << CampoTeste{nome(campos::Observacoes), 0x01, 16} << CampoTeste{nome(campos::No_de_Ordem_do_Lancamento), 0x01, 2};
        return c;
    }
    QVariantList nota(const char *numero, double valor, bool saidas) const
    {
        QVariantList v{QByteArray("05/03"), QDate(2010, 3, 5), QByteArray("05/03"), QByteArray("NF"), QByteArray("1"),
                       QByteArray(numero), QByteArray("  CLIENTE EXEMPLO LTDA  "), QByteArray("12.345.678/0001-90"),
                       QByteArray("ISENTO"), QByteArray("SP"), QByteArray("5102"), QByteArray("1"), valor, valor, 18.0,
                       valor * 0.18, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        if (saidas)
            v << QByteArray("obs") << QByteArray("3");
        return v;
    }
    /// A exportação completa: duas reduções (uma sem totais), três itens, duas saídas,
    /// uma entrada e o participante.
    void exportacaoCompleta(bool comReducoes = true)
    {
        const QList<CampoTeste> m{{nome(campos::DtEmissao), 0x02, 4}, {nome(campos::NumrMaqn), 0x01, 3},
                                  {nome(campos::NumrSerieFabric), 0x01, 15}, {nome(campos::ModDocmFiscal), 0x01, 2},
                                  {nome(campos::NCOOID), 0x01, 6}, {nome(campos::NCOOFD), 0x01, 6},
                                  {nome(campos::NumrContadorRedZ), 0x01, 6}, {nome(campos::VlrGrndTotalInicDia), 0x05, 8},
                                  {nome(campos::VlrGrndTotalFinDia), 0x05, 8}};
        QList<QVariantList> reducoes;
        if (comReducoes)
            reducoes = {{QDate(2010, 3, 1), QByteArray("001"), QByteArray("BE0123"), QByteArray("2D"), QByteArray("100"),
                         QByteArray("150"), QByteArray("10"), 1000.0, 2500.5},
                        {QDate(2010, 3, 2), QByteArray("001"), QByteArray("BE0123"), QByteArray("2D"), QByteArray("151"),
                         QByteArray("160"), QByteArray("11"), QVariant(), QVariant()}};
        exportar(QStringLiteral("ECFM.db"), m, reducoes);
        const QList<CampoTeste> a{{nome(campos::DtEmissao), 0x02, 4}, {nome(campos::NumrMaqn), 0x01, 3},
                                  {nome(campos::StucTrib), 0x01, 1}, {nome(campos::AliqSubsTrib), 0x06, 8},
                                  {nome(campos::VlrAcumTotalizParcial), 0x05, 8}, {nome(campos::VlrIcms), 0x05, 8},
                                  {nome(campos::Trib), 0x01, 1}};
        exportar(QStringLiteral("ECFA.db"), a,
                 {{QDate(2010, 3, 1), QByteArray("001"), QByteArray("T"), 18.0, 1500.5, 270.09, QByteArray("T")},
                  {QDate(2010, 3, 1), QByteArray("001"), QByteArray("F"), 0.0, 0.0, 0.0, QByteArray("F")},
                  {QDate(2010, 3, 2), QByteArray("001"), QByteArray("T"), 12.0, 100.0, 12.0, QByteArray("T")}});
        exportar(QStringLiteral("Said.db"), camposNotas(true), {nota("1", 100.0, true), nota("2", 50.0, true)});
        exportar(QStringLiteral("Entr.db"), camposNotas(false), {nota("77", 80.0, false)});
        exportar(QStringLiteral("Forneced.db"),
                 {{nome(campos::CGC), 0x01, 18}, {nome(campos::Razao_Social), 0x01, 40},
                  {nome(campos::Inscricao_Estadual), 0x01, 18}, {nome(campos::Estado), 0x01, 2}},
                 {{QByteArray("12.345.678/0001-90"), QByteArray("CLIENTE EXEMPLO LTDA"), QByteArray("ISENTO"), QByteArray("SP")}});
    }
    void gerarBackup(const QString &titulo = TituloGestao())
    {
        common::backup::TBackupFile b;
        b.BackupTitle = titulo;
        b.CompressionLevel = common::backup::TCompressionLevel::clMax;
        ASSERT_TRUE(*b.Backup({QStringLiteral("C:\\Gestao\\Exportar\\*.db")}, m_arquivo));
        QDir(m_exportacao).removeRecursively();
    }
    qint64 linhas(int i) { return m_tabelas[size_t(i)]->recordCount(); }

    QTemporaryDir m_raiz;
    QString m_exportacao, m_livros, m_arquivo;
    platform::db::Session m_sessao;
    std::vector<std::unique_ptr<platform::db::Table>> m_tabelas;
    DestinosGestao m_destinos;
    common::testes::InteracaoGravada m_ui;
};

TEST_F(ImportacaoGestaoTest, ImportaOsLivrosEOParticipanteUmaVez)
{
    exportacaoCompleta();
    gerarBackup();
    m_ui.sim();
    auto r = ImportarGestao(m_arquivo, {}, m_destinos, m_ui);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->reducoes, 2);
    EXPECT_EQ(r->itensEcf, 3);
    EXPECT_EQ(r->saidas, 2);
    EXPECT_EQ(r->entradas, 1);
    EXPECT_TRUE(r->participanteIncluido);
    EXPECT_EQ(m_ui.textos().last(), QStringLiteral("Importação realizada com sucesso."));

    platform::db::Table &ecfm = *m_tabelas[0];
    ASSERT_TRUE(ecfm.last());
    EXPECT_EQ(ecfm.field(campos::NCOOID).asString(), QStringLiteral("151"));
    EXPECT_DOUBLE_EQ(ecfm.field(campos::VlrGrndTotalFinDia).asFloat(), 0.0);
    EXPECT_FALSE(ecfm.field(campos::VlrGrndTotalFinDia).isNull());
    platform::db::Table &saidas = *m_tabelas[2];
    ASSERT_TRUE(saidas.first());
    EXPECT_EQ(saidas.field(campos::Razao_Social).asString(), QStringLiteral("CLIENTE EXEMPLO LTDA"));
    EXPECT_EQ(saidas.field(campos::Jub).asString(), QStringLiteral("Fal"));
    EXPECT_EQ(saidas.field(campos::Portaria_CAT).asString(), QStringLiteral("0"));
    EXPECT_EQ(saidas.field(campos::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(saidas.field(campos::Valor_Contabil).asFloat(), 100.0);
    EXPECT_EQ(saidas.field(campos::Data).asDate(), QDate(2010, 3, 5));
    platform::db::Table &entradas = *m_tabelas[3];
    ASSERT_TRUE(entradas.first());
    EXPECT_EQ(entradas.field(campos::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));

    // De novo, só as notas (as reduções repetiriam a chave): o participante já está
    // no cadastro.
    exportacaoCompleta();
    gerarBackup();
    m_ui.sim();
    OpcoesGestao soNotas;
    soNotas.ecf = false;
    auto outra = ImportarGestao(m_arquivo, soNotas, m_destinos, m_ui);
    ASSERT_TRUE(outra) << outra.error().text().toStdString();
    EXPECT_FALSE(outra->participanteIncluido);
    EXPECT_EQ(linhas(4), 1);
}

TEST_F(ImportacaoGestaoTest, SemReducoesOsItensAindaVem)
{
    exportacaoCompleta(false);
    gerarBackup();
    m_ui.sim();
    OpcoesGestao so;
    so.entradas = so.saidas = false;
    auto r = ImportarGestao(m_arquivo, so, m_destinos, m_ui);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reducoes, 0);
    EXPECT_EQ(r->itensEcf, 3);
    EXPECT_EQ(linhas(2), 0);
}

TEST_F(ImportacaoGestaoTest, OutroSistemaOuConfirmacaoNegadaNaoImportamNada)
{
    exportacaoCompleta();
    gerarBackup(QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal"));
    auto r = ImportarGestao(m_arquivo, {}, m_destinos, m_ui);
    ASSERT_FALSE(r);
    EXPECT_EQ(m_ui.textos().last(), QStringLiteral("Backup de outro sistema."));

    // Um arquivo que nem é backup: só o erro do componente, sem um segundo aviso que
    // o faça passar por backup de outro sistema.
    {
        QFile lixo(m_arquivo);
        ASSERT_TRUE(lixo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lixo.write("lixo lixo");
    }
    const auto antes = m_ui.textos().size();
    r = ImportarGestao(m_arquivo, {}, m_destinos, m_ui);
    ASSERT_FALSE(r);
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    ASSERT_EQ(m_ui.textos().size(), antes + 1);
    EXPECT_TRUE(m_ui.textos().last().startsWith(QStringLiteral("Erro no arquivo de backup."))) << m_ui.textos().last().toStdString();

    exportacaoCompleta();
    gerarBackup();
    m_ui.cancelar();
    r = ImportarGestao(m_arquivo, {}, m_destinos, m_ui);
    ASSERT_FALSE(r);
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(linhas(i), 0) << i;
}

TEST_F(ImportacaoGestaoTest, BackupIncompletoNaoImportaTabelasAntigas)
{
    // Tabelas de uma importação anterior na pasta de troca.
    const QString troca = m_raiz.path() + QStringLiteral("/C/Vorn/Sistema/Exportar");
    exportacaoCompleta();
    QDir().mkpath(troca);
    for (const QString &t : QDir(m_exportacao).entryList(QDir::Files))
        QFile::copy(m_exportacao + u'/' + t, troca + u'/' + t);
    gerarBackup();
    QFile f(m_arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() / 2);
    f.close();
    auto r = ImportarGestao(m_arquivo, {}, m_destinos, m_ui);
    ASSERT_FALSE(r);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(linhas(i), 0) << i;

    // Um backup sem a tabela das saídas não importa a antiga que ficou na troca.
    exportacaoCompleta();
    QFile::remove(m_exportacao + QStringLiteral("/Said.db"));
    gerarBackup();
    m_ui.sim();
    OpcoesGestao saidas;
    saidas.ecf = saidas.entradas = false;
    r = ImportarGestao(m_arquivo, saidas, m_destinos, m_ui);
    ASSERT_FALSE(r);
    EXPECT_EQ(linhas(2), 0);
}

} // namespace
