// O componente de backup: o formato byte a byte, a ida e volta, os volumes, os
// modos de restauração e os backups hostis ou danificados, que nada trocam; a
// restauração por uma ligação para fora da pasta, que nada cria lá, e a de uma
// tabela aberta em outra estação, recusada.
#include "common/backup/backupfile.h"

#include "common/backup/caminhosbackup.h"
#include "common/backup/tests/estacaocomtabela.h"
#include "common/interacao/tests/interacaogravada.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace common::backup;

QByteArray aleatorios(qsizetype n, unsigned semente)
{
    std::mt19937 g(semente);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(g() & 0xFF);
    return b;
}

qint32 intEm(const QByteArray &b, qsizetype pos)
{
    return qint32(quint32(quint8(b[pos])) | (quint32(quint8(b[pos + 1])) << 8) | (quint32(quint8(b[pos + 2])) << 16) |
                  (quint32(quint8(b[pos + 3])) << 24));
}

QByteArray inteiro(qint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

/// Um backup montado à mão: cabeçalho, entradas guardadas sem compressão e o fim.
struct BackupManual {
    QByteArray bytes;
    explicit BackupManual(const QByteArray &titulo = "T")
    {
        bytes = inteiro(qint32(titulo.size())) + titulo + inteiro(0) + inteiro(0);
    }
    BackupManual &entrada(const QByteArray &nome, const QByteArray &dados)
    {
        bytes += inteiro(qint32(nome.size())) + nome + inteiro(DataHoraDos(QDateTime(QDate(2020, 1, 2), QTime(3, 4))));
        bytes += QByteArray("EC2\0", 4);
        if (!dados.isEmpty())
            bytes += inteiro(-qint32(dados.size())) + dados;
        bytes += inteiro(0);
        return *this;
    }
    QByteArray fim() const { return bytes + inteiro(0); }
};

class BackupFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_raiz.isValid());
        platform::settings::Paths::setRoot(m_raiz.path());
        m_dados = m_raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados");
        QDir().mkpath(m_dados + QStringLiteral("/2010"));
        QDir().mkpath(m_raiz.path() + QStringLiteral("/saida"));
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    QString gravar(const QString &relativo, const QByteArray &dados,
                   const QDateTime &quando = QDateTime(QDate(2011, 5, 6), QTime(7, 8, 10)))
    {
        const QString caminho = m_dados + u'/' + relativo;
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dados);
        f.flush();
        f.setFileTime(quando, QFileDevice::FileModificationTime);
        return caminho;
    }
    /// O arquivo como a camada de dados o acha: o nome sem distinção de caixa (os
    /// nomes guardados são minúsculos).
    static QString semCaixa(const QString &caminho) { return platform::settings::Paths::resolveCaseInsensitive(caminho); }
    QByteArray ler(const QString &caminho) const
    {
        QFile f(semCaixa(caminho));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    QString arquivo(const QString &nome = QStringLiteral("VornEscrita.001")) const
    {
        return m_raiz.path() + QStringLiteral("/saida/") + nome;
    }
    void escrever(const QString &caminho, const QByteArray &b)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    static QString mascaraDados(const char16_t *resto) { return QStringLiteral("C:\\Jub\\DuroDazu\\Dados") + QString::fromUtf16(resto); }

    QTemporaryDir m_raiz;
    QString m_dados;
};

TEST_F(BackupFileTest, FormatoDoCabecalhoDaEntradaVaziaEDosBlocos)
{
    gravar(QStringLiteral("Vazio.DB"), {});
    gravar(QStringLiteral("Zeros.DB"), QByteArray(20000, '\0'));
    gravar(QStringLiteral("Acaso.DB"), aleatorios(16384, 1));
    TBackupFile b;
    b.BackupTitle = QStringLiteral("Título");
    auto r = b.Backup({mascaraDados(u"\\*.*")}, arquivo());
    ASSERT_TRUE(r && *r);
    const QByteArray a = ler(arquivo());

    // Cabeçalho: o título em Windows-1252, o total e a quantidade.
    EXPECT_EQ(intEm(a, 0), 6);
    EXPECT_EQ(a.mid(4, 6), QByteArray("T\xEDtulo"));
    EXPECT_EQ(intEm(a, 10), 16384 + 20000);
    EXPECT_EQ(intEm(a, 14), 3);

    // Em ordem de nome: acaso.db (guardado como está), vazio.db, zeros.db.
    qsizetype p = 18;
    const QByteArray nome1("c:\\jub\\durodazu\\dados\\acaso.db");
    EXPECT_EQ(intEm(a, p), nome1.size());
    EXPECT_EQ(a.mid(p + 4, nome1.size()), nome1);
    p += 4 + nome1.size();
    EXPECT_EQ(MomentoDos(intEm(a, p)), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 10)));
    p += 4;
    EXPECT_EQ(a.mid(p, 4), QByteArray("EC2\0", 4));
    EXPECT_EQ(intEm(a, p + 4), -16384);
    p += 8 + 16384;
    EXPECT_EQ(intEm(a, p), 0);
    p += 4;
    const QByteArray nome2("c:\\jub\\durodazu\\dados\\vazio.db");
    EXPECT_EQ(a.mid(p + 4, nome2.size()), nome2);
    p += 4 + nome2.size() + 4;
    // Arquivo vazio: a mágica e logo o fim do segmento.
    EXPECT_EQ(a.mid(p, 8), QByteArray("EC2\0\0\0\0\0", 8));
    p += 8;
    p += 4 + QByteArray("c:\\jub\\durodazu\\dados\\zeros.db").size() + 4 + 4;
    // Zeros: dois blocos comprimidos (16384 e 3616 bytes), comprimento positivo.
    const qint32 b1 = intEm(a, p);
    EXPECT_GT(b1, 0);
    EXPECT_LT(b1, 200);
    p += 4 + b1;
    EXPECT_GT(intEm(a, p), 0);
    p += 4 + intEm(a, p);
    EXPECT_EQ(intEm(a, p), 0);
    EXPECT_EQ(intEm(a, p + 4), 0);
    EXPECT_EQ(a.size(), p + 8);
}

TEST_F(BackupFileTest, IdaEVoltaNosQuatroNiveisComDatas)
{
    for (TCompressionLevel nivel : {TCompressionLevel::clFastest, TCompressionLevel::clNone,
                                    TCompressionLevel::clDefault, TCompressionLevel::clMax}) {
        QByteArray texto;
        for (int i = 0; i < 5000; ++i)
            texto += "Linha " + QByteArray::number(i) + " de uma tabela\r\n";
        const QString a1 = gravar(QStringLiteral("Empresas.DB"), texto);
        const QString a2 = gravar(QStringLiteral("2010/Entr0001.DB"), aleatorios(40000, 2));
        TBackupFile b;
        b.CompressionLevel = nivel;
        ASSERT_TRUE(*b.Backup({mascaraDados(u"\\*.*"), mascaraDados(u"\\2010\\*.*")}, arquivo()));
        EXPECT_EQ(b.FilesDone(), 2);
        gravar(QStringLiteral("Empresas.DB"), "estragado");
        QFile::remove(a2);

        TBackupFile r;
        r.RestoreFullPath = true;
        r.PastaPermitida = m_dados;
        QStringList restaurados;
        r.OnFileRestored = [&](TBackupFile &, QString &nome, QIODevice &) { restaurados << nome; };
        auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
        ASSERT_TRUE(ok) << ok.error().text().toStdString();
        EXPECT_TRUE(*ok);
        EXPECT_EQ(ler(a1), texto);
        EXPECT_EQ(ler(a2), aleatorios(40000, 2));
        // O que estava no disco e o que faltava voltam com a data-hora guardada.
        EXPECT_EQ(QFileInfo(semCaixa(a1)).lastModified(), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 10)));
        EXPECT_EQ(QFileInfo(semCaixa(a2)).lastModified(), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 10)));
        EXPECT_EQ(restaurados, (QStringList{QStringLiteral("C:\\jub\\durodazu\\dados\\empresas.db"),
                                            QStringLiteral("C:\\jub\\durodazu\\dados\\2010\\entr0001.db")}));
        // Nada da pasta de preparo fica para trás.
        EXPECT_EQ(QDir(m_dados).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("2010")});
    }
}

TEST_F(BackupFileTest, TresVolumesComMarcaESegmentoDeContinuacao)
{
    const QByteArray dados = aleatorios(4 * 1024 * 1024, 3);
    const QString original = gravar(QStringLiteral("Grande.DB"), dados);
    TBackupFile b;
    b.MaxSize = 1440000;
    QList<quint16> pedidos;
    b.OnNeedDisk = [&](TBackupFile &, quint16 disco, bool &) { pedidos << disco; };
    ASSERT_TRUE(*b.Backup({mascaraDados(u"\\*.db")}, arquivo()));
    EXPECT_EQ(pedidos, (QList<quint16>{2, 3}));
    const QByteArray v1 = ler(arquivo()), v2 = ler(arquivo(QStringLiteral("VornEscrita.002"))),
                     v3 = ler(arquivo(QStringLiteral("VornEscrita.003")));
    EXPECT_FALSE(QFileInfo::exists(arquivo(QStringLiteral("VornEscrita.004"))));
    EXPECT_LE(v1.size(), 1440000 + 100);
    EXPECT_TRUE(v1.endsWith(QByteArray(inteiro(12) + QByteArray("NEXT:DISK002"))));
    EXPECT_TRUE(v2.endsWith(QByteArray(inteiro(12) + QByteArray("NEXT:DISK003"))));
    EXPECT_TRUE(v2.startsWith(QByteArray("EC2\0", 4)));
    EXPECT_TRUE(v3.startsWith(QByteArray("EC2\0", 4)));

    QFile::remove(original);
    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_dados;
    int partes = 0;
    QList<quint16> discos;
    r.OnNeedDisk = [&](TBackupFile &, quint16 disco, bool &) { discos << disco; };
    r.OnFileRestored = [&](TBackupFile &, QString &, QIODevice &) { ++partes; };
    auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
    ASSERT_TRUE(ok && *ok);
    EXPECT_EQ(partes, 3);
    EXPECT_EQ(discos, (QList<quint16>{2, 3}));
    EXPECT_EQ(ler(original), dados);
    EXPECT_EQ(QFileInfo(semCaixa(original)).lastModified(), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 10)));
}

TEST_F(BackupFileTest, VolumeCanceladoNaoTrocaNadaEDeixaBackupSemFim)
{
    const QString original = gravar(QStringLiteral("Grande.DB"), aleatorios(2 * 1024 * 1024, 4));
    common::testes::InteracaoGravada ui;
    TBackupFile b;
    b.MaxSize = 1440000;
    b.ui = &ui;
    ui.sim();
    ASSERT_TRUE(*b.Backup({mascaraDados(u"\\*.db")}, arquivo()));
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Please insert disk 2 and click OK to continue.")});

    gravar(QStringLiteral("Grande.DB"), "atual");
    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_dados;
    r.ui = &ui;
    ui.cancelar();
    auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(*ok);
    EXPECT_EQ(ler(original), QByteArray("atual"));
    (void)original;
}

TEST_F(BackupFileTest, LimiteDeVolumePequenoDemaisERecusado)
{
    gravar(QStringLiteral("A.DB"), aleatorios(100000, 5));
    TBackupFile b;
    b.MaxSize = 1000;
    int erro = 0;
    b.OnError = [&](TBackupFile &, int e, const QString &) { erro = e; };
    auto r = b.Backup({mascaraDados(u"\\*.db")}, arquivo());
    ASSERT_TRUE(r);
    EXPECT_FALSE(*r);
    EXPECT_EQ(erro, 4);
    EXPECT_FALSE(QFileInfo::exists(arquivo(QStringLiteral("VornEscrita.002"))));
}

TEST_F(BackupFileTest, MaisDeNovecentosENoventaENoveVolumesEErro)
{
    // Com o menor limite cada volume leva um bloco: mil blocos pediriam o volume 1000.
    gravar(QStringLiteral("A.DB"), aleatorios(1000 * 16384, 8));
    TBackupFile b;
    b.MaxSize = TBackupFile::kMenorVolume;
    int erro = 0;
    b.OnError = [&](TBackupFile &, int e, const QString &) { erro = e; };
    auto r = b.Backup({mascaraDados(u"\\*.db")}, arquivo());
    ASSERT_TRUE(r);
    EXPECT_FALSE(*r);
    EXPECT_EQ(erro, 4);
    EXPECT_TRUE(QFileInfo::exists(arquivo(QStringLiteral("VornEscrita.999"))));
    EXPECT_FALSE(QFileInfo::exists(arquivo(QStringLiteral("VornEscrita.1000"))));
}

TEST_F(BackupFileTest, MascarasSemRepetirSemOProprioArquivoESubpastasPrimeiro)
{
    gravar(QStringLiteral("a.db"), "1");
    gravar(QStringLiteral("b.mb"), "2");
    gravar(QStringLiteral("Sub/c.db"), "3");
    gravar(QStringLiteral("Sub/Mais/d.db"), "4");
    gravar(QStringLiteral("semextensao"), "5");
    gravar(QStringLiteral("Copia.001"), "6");
    TBackupFile b;
    const QString proprio = m_dados + QStringLiteral("/Copia.001");
    auto lista = b.ExpandirMascaras({mascaraDados(u"\\*.DB /S"), mascaraDados(u"\\*.*")}, proprio);
    ASSERT_TRUE(lista);
    EXPECT_EQ(*lista, (QStringList{
                          QStringLiteral("c:\\jub\\durodazu\\dados\\sub\\mais\\d.db"),
                          QStringLiteral("c:\\jub\\durodazu\\dados\\sub\\c.db"),
                          QStringLiteral("c:\\jub\\durodazu\\dados\\a.db"),
                          QStringLiteral("c:\\jub\\durodazu\\dados\\b.mb"),
                          QStringLiteral("c:\\jub\\durodazu\\dados\\semextensao"),
                      }));
    auto empresa = b.ExpandirMascaras({mascaraDados(u"\\2010\\????0001.db")}, {});
    gravar(QStringLiteral("2010/Entr0001.DB"), "e");
    gravar(QStringLiteral("2010/Ent0001.DB"), "e");
    EXPECT_EQ(*b.ExpandirMascaras({mascaraDados(u"\\2010\\????0001.db")}, {}),
              QStringList{QStringLiteral("c:\\jub\\durodazu\\dados\\2010\\entr0001.db")});
}

TEST_F(BackupFileTest, ModosDeRestauracao)
{
    struct CasoModo {
        TRestoreMode modo;
        bool existeMaisAntigo, existeMaisNovo, naoExiste;  // quais são trocados
    };
    const CasoModo casos[] = {
        {TRestoreMode::rmAll, true, true, true},
        {TRestoreMode::rmNoOverwrite, false, false, true},
        {TRestoreMode::rmNewer, true, false, true},
        {TRestoreMode::rmExisting, true, true, false},
        {TRestoreMode::rmExistingNewer, true, false, false},
    };
    const QDateTime quando(QDate(2015, 1, 1), QTime(10, 0));
    for (const CasoModo &c : casos) {
        QDir(m_dados).removeRecursively();
        const QString antigo = gravar(QStringLiteral("Antigo.DB"), "backup", quando);
        const QString novo = gravar(QStringLiteral("Novo.DB"), "backup", quando);
        const QString ausente = gravar(QStringLiteral("Ausente.DB"), "backup", quando);
        TBackupFile b;
        ASSERT_TRUE(*b.Backup({mascaraDados(u"\\*.db")}, arquivo()));
        gravar(QStringLiteral("Antigo.DB"), "atual", quando.addDays(-1));
        gravar(QStringLiteral("Novo.DB"), "atual", quando.addDays(1));
        QFile::remove(ausente);

        TBackupFile r;
        r.RestoreMode = c.modo;
        r.RestoreFullPath = true;
        r.PastaPermitida = m_dados;
        ASSERT_TRUE(*r.Restore(arquivo(), QStringLiteral("C:")));
        const int modo = int(c.modo);
        EXPECT_EQ(ler(antigo), c.existeMaisAntigo ? QByteArray("backup") : QByteArray("atual")) << modo;
        EXPECT_EQ(ler(novo), c.existeMaisNovo ? QByteArray("backup") : QByteArray("atual")) << modo;
        EXPECT_EQ(QFileInfo::exists(semCaixa(ausente)), c.naoExiste) << modo;
    }
}

TEST_F(BackupFileTest, BackupsHostisSaoRecusadosSemTocarEmNada)
{
    const QString vivo = gravar(QStringLiteral("Empresas.DB"), "vivo");
    struct CasoHostil {
        QByteArray nome;
        const char *destino;  // DestFolder
    };
    const CasoHostil casos[] = {
        {"c:\\jub\\durodazu\\dados\\..\\..\\..\\evil.db", "C:"},
        {"c:\\jub\\durodazu\\dados\\..\\dados\\empresas.db", "C:"},
        {"\\\\servidor\\share\\x.db", "C:"},
        {"/etc/passwd", "C:"},
        {"c:\\windows\\system32\\x.dll", "C:"},
        {"c:\\jub\\durodazu\\dados:x", "C:"},
        {"c:\\jub\\x.db", ""},
    };
    for (const CasoHostil &c : casos) {
        BackupManual m;
        m.entrada("c:\\jub\\durodazu\\dados\\empresas.db", "trocado");
        m.entrada(c.nome, "hostil");
        escrever(arquivo(), m.fim());
        TBackupFile r;
        r.RestoreFullPath = true;
        r.PastaPermitida = m_dados;
        auto ok = r.Restore(arquivo(), QString::fromLatin1(c.destino));
        EXPECT_FALSE(ok) << c.nome.toStdString();
        EXPECT_EQ(ler(vivo), QByteArray("vivo")) << c.nome.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(m_raiz.path() + QStringLiteral("/C/evil.db")));
    EXPECT_FALSE(QFileInfo::exists(m_raiz.path() + QStringLiteral("/C/windows/system32/x.dll")));
    EXPECT_FALSE(QFileInfo::exists(m_raiz.path() + QStringLiteral("/C/jub/x.db")));
}

TEST_F(BackupFileTest, BackupDanificadoOuTruncadoNaoTrocaNada)
{
    const QString vivo = gravar(QStringLiteral("Empresas.DB"), "vivo");
    BackupManual m;
    m.entrada("c:\\jub\\durodazu\\dados\\empresas.db", "trocado");
    const QByteArray inteiroBackup = m.fim();
    struct CasoDano {
        const char *oque;
        QByteArray bytes;
    };
    QByteArray blocoGrande = BackupManual().bytes + inteiro(5) + "c:\\ab" + inteiro(0) + QByteArray("EC2\0", 4) +
                             inteiro(20000) + QByteArray(20000, 'x') + inteiro(0) + inteiro(0);
    QByteArray zlibRuim = BackupManual().bytes + inteiro(5) + "c:\\ab" + inteiro(0) + QByteArray("EC2\0", 4) +
                          inteiro(10) + QByteArray(10, 'x') + inteiro(0) + inteiro(0);
    QByteArray voltaDisco = m.bytes + inteiro(12) + "NEXT:DISK001";
    const CasoDano casos[] = {
        {"sem marca de fim", m.bytes},
        {"truncado no bloco", inteiroBackup.left(inteiroBackup.size() - 9)},
        {"mágica errada", QByteArray(inteiroBackup).replace("EC2", "EC3")},
        {"bloco maior que 16384", blocoGrande},
        {"nome enorme", BackupManual().bytes + inteiro(0x7FFFFFFF)},
        {"nome negativo", BackupManual().bytes + inteiro(-5)},
        {"volume que volta", voltaDisco},
        {"cabeçalho curto", QByteArray("\x01\0\0", 3)},
    };
    for (const CasoDano &c : casos) {
        escrever(arquivo(), c.bytes);
        TBackupFile r;
        r.RestoreFullPath = true;
        r.PastaPermitida = m_dados;
        auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
        EXPECT_TRUE(!ok || !*ok) << c.oque;
        EXPECT_EQ(ler(vivo), QByteArray("vivo")) << c.oque;
    }
    // Um bloco que não infla dá o erro de compressão.
    escrever(arquivo(), zlibRuim);
    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_raiz.path() + QStringLiteral("/C");
    int erro = 0;
    r.OnError = [&](TBackupFile &, int e, const QString &) { erro = e; };
    auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(*ok);
    EXPECT_EQ(erro, 6);
    EXPECT_FALSE(QFileInfo::exists(m_raiz.path() + QStringLiteral("/C/ab")));
}

TEST_F(BackupFileTest, DestinoQueNaoPodeSerCriadoNaoLevantaEventoNemData)
{
    // A pasta permitida fica sob um arquivo: nada pode ser criado nela.
    escrever(m_raiz.path() + QStringLiteral("/C/arquivo"), "x");
    BackupManual m;
    m.entrada("c:\\origem\\tabela.db", "dados");
    escrever(arquivo(), m.fim());
    TBackupFile r;
    r.PastaPermitida = m_raiz.path() + QStringLiteral("/C/arquivo/dados");
    int eventos = 0, erro = 0;
    r.OnFileRestored = [&](TBackupFile &, QString &, QIODevice &) { ++eventos; };
    r.OnError = [&](TBackupFile &, int e, const QString &) { erro = e; };
    auto ok = r.Restore(arquivo(), QStringLiteral("C:\\arquivo\\dados"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(*ok);
    EXPECT_EQ(erro, 1);
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(r.FilesDone(), 0);
}

TEST_F(BackupFileTest, ArquivosDeControleNuncaSaoRestaurados)
{
    BackupManual m;
    m.entrada("c:\\jub\\durodazu\\dados\\pdoxusrs.net", "trava");
    m.entrada("c:\\jub\\durodazu\\dados\\empresas.db-journal", "diario");
    m.entrada("c:\\jub\\durodazu\\dados\\empresas.db", "tabela");
    escrever(arquivo(), m.fim());
    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_dados;
    ASSERT_TRUE(*r.Restore(arquivo(), QStringLiteral("C:")));
    EXPECT_EQ(r.Ignorados().size(), 2);
    EXPECT_EQ(QDir(m_dados).entryList(QDir::Files), QStringList{QStringLiteral("empresas.db")});
}

TEST_F(BackupFileTest, LigacaoParaForaDaPastaNaoCriaNadaLa)
{
    const QString vivo = gravar(QStringLiteral("Empresas.DB"), "vivo");
    const QString fora = m_raiz.path() + QStringLiteral("/fora");
    ASSERT_TRUE(QDir().mkpath(fora));
    ASSERT_TRUE(QFile::link(fora, m_dados + QStringLiteral("/ligada")));
    BackupManual m;
    m.entrada("c:\\jub\\durodazu\\dados\\empresas.db", "trocado");
    m.entrada("c:\\jub\\durodazu\\dados\\ligada\\novo\\x.db", "fora");
    escrever(arquivo(), m.fim());
    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_dados;
    auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
    EXPECT_TRUE(!ok || !*ok);
    EXPECT_TRUE(QDir(fora).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(ler(vivo), QByteArray("vivo"));
    EXPECT_EQ(r.ArquivosTrocados(), 0);
}

TEST_F(BackupFileTest, TabelaAbertaEmOutraEstacaoRecusaARestauracao)
{
    const QString tabela = common::backup::testes::CriarTabela(m_dados, QStringLiteral("EMPRESAS.DB"));
    ASSERT_FALSE(tabela.isEmpty());
    const QByteArray antes = ler(tabela);
    BackupManual m;
    m.entrada("c:\\jub\\durodazu\\dados\\empresas.db", "restaurada");
    escrever(arquivo(), m.fim());

    // Outra estação, com a tabela aberta.
    common::backup::testes::EstacaoComTabela estacao(m_dados, QStringLiteral("EMPRESAS.DB"));
    ASSERT_TRUE(estacao.aberta());

    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_dados;
    auto ok = r.Restore(arquivo(), QStringLiteral("C:"));
    ASSERT_FALSE(ok);
    EXPECT_TRUE(ok.error().message.contains(QStringLiteral("aberta em outra estação"))) << ok.error().message.toStdString();
    EXPECT_EQ(ler(tabela), antes);

    estacao.fechar();
    auto depois = r.Restore(arquivo(), QStringLiteral("C:"));
    ASSERT_TRUE(depois) << depois.error().message.toStdString();
    EXPECT_TRUE(*depois);
    EXPECT_EQ(ler(tabela), QByteArray("restaurada"));
}

TEST_F(BackupFileTest, InformacoesDoBackupEListaDeArquivos)
{
    gravar(QStringLiteral("A.DB"), "12345");
    gravar(QStringLiteral("B.DB"), "123");
    TBackupFile b;
    b.BackupTitle = QStringLiteral("Backup do Vorn Departamento Pessoal");
    b.SaveFileID = true;
    ASSERT_TRUE(*b.Backup({mascaraDados(u"\\*.db")}, arquivo()));
    EXPECT_EQ(b.FilesDone(), 2);

    TBackupFile i;
    QStringList lista;
    auto titulo = i.GetArchiveInfo(arquivo(), &lista);
    ASSERT_TRUE(titulo);
    EXPECT_EQ(*titulo, QStringLiteral("Backup do Vorn Departamento Pessoal"));
    EXPECT_EQ(i.FileCount(), 2);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_TRUE(lista[0].startsWith(QStringLiteral("c:\\jub\\durodazu\\dados\\a.db\t")));
    EXPECT_TRUE(lista[0].endsWith(QStringLiteral("=5")));
    EXPECT_EQ(i.TotalSize(), 8 + QByteArray(lista.join(QStringLiteral("\r\n")).toLatin1() + "\r\n").size());

    // A lista não é restaurada nem passa pelo evento.
    TBackupFile r;
    r.RestoreFullPath = true;
    r.PastaPermitida = m_dados;
    QStringList eventos;
    r.OnRestoreFile = [&](TBackupFile &s, QString &, qint32, bool &) { eventos << s.CurrentFile(); };
    ASSERT_TRUE(*r.Restore(arquivo(), QStringLiteral("C:")));
    EXPECT_EQ(eventos.size(), 2);

    EXPECT_EQ(*i.GetArchiveInfo(arquivo(QStringLiteral("Nada.001"))), QString());
    EXPECT_EQ(i.ErrorCode(), 0);
    // Um nome que existe mas não abre (uma pasta): erro 3 e o cancelamento silencioso.
    QDir().mkpath(arquivo(QStringLiteral("Pasta.001")));
    int erroAbrir = 0;
    i.OnError = [&](TBackupFile &, int e, const QString &) { erroAbrir = e; };
    auto naoAbre = i.GetArchiveInfo(arquivo(QStringLiteral("Pasta.001")));
    ASSERT_FALSE(naoAbre);
    EXPECT_TRUE(platform::ui::isSilentAbort(naoAbre.error()));
    EXPECT_EQ(erroAbrir, 3);
    escrever(arquivo(), QByteArray("\x05\0\0\0Vo", 6));
    int erro = 0;
    i.OnError = [&](TBackupFile &, int e, const QString &) { erro = e; };
    EXPECT_EQ(*i.GetArchiveInfo(arquivo()), QString());
    EXPECT_EQ(erro, 5);
}

TEST_F(BackupFileTest, CancelarNoAndamentoDeixaBackupSemMarcaDeFim)
{
    gravar(QStringLiteral("A.DB"), aleatorios(100000, 6));
    TBackupFile b;
    b.OnProgress = [](TBackupFile &, const QString &nome, int, bool &segue) {
        if (!nome.isEmpty())
            segue = false;
    };
    auto r = b.Backup({mascaraDados(u"\\*.db")}, arquivo());
    ASSERT_TRUE(r);
    EXPECT_FALSE(*r);
    EXPECT_EQ(b.ErrorCode(), 0);
    TBackupFile r2;
    r2.PastaPermitida = m_dados;
    r2.RestoreFullPath = true;
    auto ok = r2.Restore(arquivo(), QStringLiteral("C:"));
    EXPECT_TRUE(!ok || !*ok);
}

TEST_F(BackupFileTest, StreamSemArquivoEDestinoSoComONome)
{
    gravar(QStringLiteral("2010/Said0002.DB"), "saidas");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TBackupFile b;
    b.TargetStream = &buffer;
    ASSERT_TRUE(*b.Backup({mascaraDados(u"\\2010\\*.db")}, TBackupFile::nomeStream()));
    buffer.seek(0);
    TBackupFile r;
    r.SourceStream = &buffer;
    r.PastaPermitida = m_dados;
    ASSERT_TRUE(*r.Restore(TBackupFile::nomeStream(), QStringLiteral("C:\\Jub\\DuroDazu\\Dados")));
    EXPECT_EQ(ler(m_dados + QStringLiteral("/said0002.db")), QByteArray("saidas"));
}

} // namespace
