// O componente dos arquivos de backup: gravação, leitura e volumes.
#include "common/backup/backupfile.h"

#include "common/backup/caminhosbackup.h"
#include "common/backup/trocaarquivos.h"
#include "platform/plain/cp1252.h"
#include "platform/errors/abort.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace common::backup {

namespace {

// Uma operação de cada vez por componente: a marca vale do começo ao fim da
// operação, qualquer que seja a saída.
class MarcaOcupado {
public:
    explicit MarcaOcupado(bool &ocupado) : m_ocupado(ocupado) { m_ocupado = true; }
    ~MarcaOcupado() { m_ocupado = false; }
    MarcaOcupado(const MarcaOcupado &) = delete;
    MarcaOcupado &operator=(const MarcaOcupado &) = delete;

private:
    bool &m_ocupado;
};

platform::Error ErroOcupado()
{
    return platform::makeError(QStringLiteral("Outra operação de backup está em andamento."));
}


constexpr int kBlocoBackup = TBackupFile::kBloco;
constexpr qint32 kMaiorNome = 4096;
constexpr qint32 kMaiorTitulo = 65536;
/// A maior lista "FILE:LIST" lida em memória.
constexpr qint64 kMaiorListaArquivos = 64LL * 1024 * 1024;
const QByteArray kMagica("EC2\0", 4);
const QString kListaArquivos = QStringLiteral("FILE:LIST");
const QString kProximoDisco = QStringLiteral("NEXT:DISK");

QByteArray paraCp1252(const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    const std::string b = platform::text::utf8ToCp1252Replacing(std::string_view(utf8.constData(), size_t(utf8.size())));
    return QByteArray(b.data(), qsizetype(b.size()));
}

QString deCp1252(const QByteArray &bytes)
{
    const std::string u = platform::text::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    return QString::fromUtf8(u.data(), qsizetype(u.size()));
}

bool gravarInt(QIODevice &saida, qint32 valor)
{
    char b[4];
    const quint32 v = quint32(valor);
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    b[2] = char((v >> 16) & 0xFF);
    b[3] = char((v >> 24) & 0xFF);
    return saida.write(b, 4) == 4;
}

bool gravarBytes(QIODevice &saida, const QByteArray &bytes)
{
    return saida.write(bytes) == bytes.size();
}

std::optional<qint32> lerInt(QIODevice &entrada)
{
    char b[4];
    if (entrada.read(b, 4) != 4)
        return std::nullopt;
    const quint32 v = quint32(quint8(b[0])) | (quint32(quint8(b[1])) << 8) | (quint32(quint8(b[2])) << 16) |
                      (quint32(quint8(b[3])) << 24);
    return qint32(v);
}

std::optional<QByteArray> lerBytes(QIODevice &entrada, qint64 n)
{
    if (n < 0)
        return std::nullopt;
    if (!entrada.isSequential() && entrada.size() - entrada.pos() < n)
        return std::nullopt;
    QByteArray b = entrada.read(n);
    if (b.size() != n)
        return std::nullopt;
    return b;
}

bool pular(QIODevice &entrada, qint64 n)
{
    if (entrada.isSequential())
        return entrada.skip(n) == n;
    if (entrada.size() - entrada.pos() < n)
        return false;
    return entrada.seek(entrada.pos() + n);
}

/// Casamento de um nome de arquivo com um padrão do Windows ("*", "?"), sem caixa.
bool casaPadrao(const QString &nome, const QString &padrao)
{
    if (padrao == QStringLiteral("*.*") || padrao == QStringLiteral("*"))
        return true;
    const QString n = MinusculasAscii(nome), p = MinusculasAscii(padrao);
    // Casamento guloso com volta ao último "*".
    qsizetype i = 0, j = 0, estrela = -1, marca = 0;
    while (i < n.size()) {
        if (j < p.size() && (p.at(j) == u'?' || p.at(j) == n.at(i))) {
            ++i;
            ++j;
        } else if (j < p.size() && p.at(j) == u'*') {
            estrela = j++;
            marca = i;
        } else if (estrela >= 0) {
            j = estrela + 1;
            i = ++marca;
        } else {
            return false;
        }
    }
    while (j < p.size() && p.at(j) == u'*')
        ++j;
    // "x.*" casa também um nome sem extensão, como no Windows.
    if (j + 2 == p.size() && p.at(j) == u'.' && p.at(j + 1) == u'*')
        return true;
    return j == p.size();
}

struct ArquivoListado {
    QString nome;    ///< caminho do Windows em minúsculas
    QString nativo;  ///< caminho desta máquina
};

} // namespace

int NivelZlib(TCompressionLevel nivel)
{
    switch (nivel) {
    case TCompressionLevel::clFastest: return 1;
    case TCompressionLevel::clNone: return 0;
    case TCompressionLevel::clDefault: return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax: return 9;
    }
    return 1;
}

QString TextoErroBackup(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("Cannot read file");
    case 2: return QStringLiteral("Overwriting file failed");
    case 3: return QStringLiteral("Cannot read archive");
    case 4: return QStringLiteral("Cannot write to archive");
    case 5: return QStringLiteral("Invalid archive type");
    case 6: return QStringLiteral("Compression error");
    case 7: return QStringLiteral("Cannot create temporary file to save the file IDs");
    default: return {};
    }
}

struct TBackupFile::Estado {
    TBackupFile &c;
    std::vector<char> entrada = std::vector<char>(kBlocoBackup);
    std::vector<char> saida = std::vector<char>(kBlocoBackup);

    /// Comprime um pedaço; o tamanho comprimido (> 0), o pedaço como está (< 0), ou
    /// nada numa falha do zlib.
    std::optional<int> comprimir(const char *dados, int n, int nivel)
    {
        z_stream z{};
        if (deflateInit(&z, nivel) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados));
        z.avail_in = uInt(n);
        z.next_out = reinterpret_cast<Bytef *>(saida.data());
        z.avail_out = uInt(saida.size());
        const int r = deflate(&z, Z_FINISH);
        const uLong total = z.total_out;
        deflateEnd(&z);
        if (r == Z_STREAM_END)
            return int(total);
        if (r == Z_OK || r == Z_BUF_ERROR)
            return -n;
        return std::nullopt;
    }
};

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::setBackupMode(TBackupMode modo)
{
    m_backupMode = modo;
    if (modo == TBackupMode::bmIncremental)
        SetArchiveFlag = true;
}

void TBackupFile::reportar()
{
    if (m_errorCode == 0)
        return;
    const QString texto = TextoErroBackup(m_errorCode);
    if (OnError)
        OnError(*this, m_errorCode, texto);
    else if (ui)
        ui->erro(texto);
}

void TBackupFile::progresso(const QString &nome)
{
    if (!OnProgress)
        return;
    int pct = 0;
    if (m_totalSize > 0)
        pct = int(std::lround(double(m_bytesDone) / double(m_totalSize) * 100.0));
    pct = std::clamp(pct, 0, 100);
    OnProgress(*this, nome, pct, m_continue);
}

namespace {

/// Expande uma máscara (já em minúsculas) na lista, sem repetir nomes.
void expandirUma(const QString &mascara, const QString &arquivoNativo, TBackupMode modo, QList<ArquivoListado> &lista,
                 QSet<QString> &vistos, int profundidade)
{
    QString m = mascara;
    bool subpastas = false;
    const qsizetype s = m.indexOf(QStringLiteral("/s"));
    if (s >= 0) {
        m = m.left(s).trimmed();
        subpastas = true;
    }
    const qsizetype barra = m.lastIndexOf(u'\\');
    if (barra < 0)
        return;
    const QString pastaWin = m.left(barra);
    const QString padrao = m.mid(barra + 1);
    const auto nativa = platform::settings::Paths::nativePath(pastaWin.isEmpty() ? QStringLiteral("\\") : pastaWin);
    if (!nativa)
        return;
    QDir dir(*nativa);
    if (!dir.exists())
        return;
    if (subpastas && profundidade < 64) {
        const QFileInfoList pastas =
            dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                              QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &p : pastas)
            expandirUma(MinusculasAscii(pastaWin + u'\\' + p.fileName() + u'\\' + padrao) + QStringLiteral(" /s"),
                        arquivoNativo, modo, lista, vistos, profundidade + 1);
    }
    const QFileInfoList arquivos =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &a : arquivos) {
        if (!casaPadrao(a.fileName(), padrao))
            continue;
        const QString nome = MinusculasAscii(pastaWin + u'\\' + a.fileName());
        if (vistos.contains(nome) || QDir::cleanPath(a.absoluteFilePath()) == arquivoNativo)
            continue;
        // Sem o atributo de arquivo do Windows, todo arquivo conta como marcado.
        vistos.insert(nome);
        lista.append({nome, a.absoluteFilePath()});
    }
    (void)modo;
}

QList<ArquivoListado> expandir(const QStringList &mascaras, const QString &arquivo, TBackupMode modo)
{
    QList<ArquivoListado> lista;
    QSet<QString> vistos;
    const QString arquivoNativo = arquivo.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath());
    for (const QString &m : mascaras)
        expandirUma(MinusculasAscii(m), arquivoNativo, modo, lista, vistos, 0);
    // Os arquivos de controle e de trava não servem a uma restauração, que nunca os grava.
    lista.removeIf([](const ArquivoListado &a) { return ArquivoDeControle(a.nome); });
    return lista;
}

} // namespace

platform::Result<QStringList> TBackupFile::ExpandirMascaras(const QStringList &FileMasks, const QString &ArchiveName)
{
    QStringList nomes;
    for (const ArquivoListado &a : expandir(FileMasks, ArchiveName == nomeStream() ? QString() : ArchiveName, m_backupMode))
        nomes << a.nome;
    return nomes;
}

platform::Result<bool> TBackupFile::Backup(const QStringList &FileMasks, const QString &ArchiveName)
{
    if (m_ocupado)
        return ErroOcupado();
    const MarcaOcupado ocupado(m_ocupado);

    m_errorCode = 0;
    const bool paraStream = ArchiveName == nomeStream();
    if (MaxSize < 0 || (MaxSize > 0 && MaxSize < kMenorVolume)) {
        // Com um limite menor que um bloco, cada volume sairia vazio e sem fim.
        m_errorCode = 4;
        reportar();
        return false;
    }
    QList<ArquivoListado> lista = expandir(FileMasks, paraStream ? QString() : ArchiveName, m_backupMode);
    m_continue = true;
    m_currentFile.clear();
    if (OnProgress)
        OnProgress(*this, QString(), 0, m_continue);
    m_totalSize = 0;
    m_filesDone = 0;
    m_fileCount = qint32(lista.size());

    QString textoLista;
    for (const ArquivoListado &a : lista) {
        QFile f(a.nativo);
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly))
            return platform::makeError(QStringLiteral("Cannot read file"), a.nativo);
        m_totalSize += f.size();
        if (SaveFileID)
            textoLista += a.nome + u'\t' + QString::number(DataHoraDos(QFileInfo(f).lastModified())) + u'=' +
                          QString::number(f.size()) + QStringLiteral("\r\n");
    }

    std::unique_ptr<QTemporaryFile> temporario;
    if (SaveFileID) {
        temporario = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/FIDXXXXXX"));
        const QByteArray bytes = paraCp1252(textoLista);
        if (temporario->open() && temporario->write(bytes) == bytes.size() && temporario->flush()) {
            temporario->close();
            lista.prepend({kListaArquivos, temporario->fileName()});
            m_totalSize += bytes.size();
        } else {
            m_continue = false;
            m_errorCode = 7;
        }
    }

    QFile arquivoSaida;
    QIODevice *saida = nullptr;
    if (paraStream) {
        saida = TargetStream;
    } else {
        arquivoSaida.setFileName(ArchiveName);
        if (arquivoSaida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            saida = &arquivoSaida;
    }
    const QByteArray titulo = paraCp1252(BackupTitle);
    if (!saida || !gravarInt(*saida, qint32(titulo.size())) || !gravarBytes(*saida, titulo) ||
        !gravarInt(*saida, qint32(m_totalSize)) || !gravarInt(*saida, m_fileCount)) {
        if (m_errorCode == 0)
            m_errorCode = 4;
        reportar();
        return false;
    }
    m_bytesDone = 0;

    Estado estado{*this};
    const int nivel = NivelZlib(CompressionLevel);
    int volume = 1;
    const qint32 limite = paraStream ? 0 : MaxSize;

    // Um segmento; quando o volume enche no meio do arquivo, passa para o seguinte.
    auto gravarSegmento = [&](QFile &origem) {
        if (!gravarBytes(*saida, kMagica)) {
            m_errorCode = 4;
            m_continue = false;
            return;
        }
        while (!origem.atEnd() && m_continue) {
            if (limite != 0 && saida->pos() >= qint64(limite) - (kBlocoBackup + 100))
                break;
            const qint64 n = origem.read(estado.entrada.data(), kBlocoBackup);
            if (n <= 0) {
                m_errorCode = 1;
                m_continue = false;
                return;
            }
            m_bytesDone += n;
            const auto b = estado.comprimir(estado.entrada.data(), int(n), nivel);
            if (!b) {
                m_errorCode = 6;
                m_continue = false;
                return;
            }
            const bool ok = *b > 0 ? gravarInt(*saida, *b) && saida->write(estado.saida.data(), *b) == *b
                                   : gravarInt(*saida, *b) && saida->write(estado.entrada.data(), n) == n;
            if (!ok) {
                m_errorCode = 4;
                m_continue = false;
                return;
            }
            progresso(m_currentFile);
        }
        if (!gravarInt(*saida, 0)) {
            m_errorCode = 4;
            m_continue = false;
            return;
        }
        if (origem.atEnd() || !m_continue)
            return;
        ++volume;
        if (volume > kMaiorVolume) {
            m_errorCode = 4;
            m_continue = false;
            return;
        }
        const QByteArray marca = paraCp1252(kProximoDisco + QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0')));
        if (!gravarInt(*saida, qint32(marca.size())) || !gravarBytes(*saida, marca)) {
            m_errorCode = 4;
            m_continue = false;
            return;
        }
        arquivoSaida.close();
        if (OnNeedDisk)
            OnNeedDisk(*this, quint16(volume), m_continue);
        else if (ui)
            m_continue = ui->okCancelar(QStringLiteral("Please insert disk %1 and click OK to continue.").arg(volume));
        if (!m_continue)
            return;
        arquivoSaida.setFileName(NomeVolume(ArchiveName, volume));
        if (!arquivoSaida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_errorCode = 4;
            m_continue = false;
        }
    };

    for (const ArquivoListado &a : lista) {
        if (!m_continue)
            break;
        QFile origem(a.nativo);
        if (!origem.exists())
            continue;
        if (!origem.open(QIODevice::ReadOnly)) {
            m_errorCode = 1;
            m_continue = false;
            break;
        }
        const bool ehLista = temporario && a.nome == kListaArquivos;
        m_currentFile = ehLista ? kListaArquivos : a.nome.trimmed();
        const QByteArray nome = paraCp1252(m_currentFile);
        if (!gravarInt(*saida, qint32(nome.size())) || !gravarBytes(*saida, nome) ||
            !gravarInt(*saida, DataHoraDos(QFileInfo(origem).lastModified()))) {
            m_errorCode = 4;
            m_continue = false;
            break;
        }
        do
            gravarSegmento(origem);
        while (m_continue && !origem.atEnd());
        origem.close();
        if (!ehLista && m_continue)
            ++m_filesDone;
    }

    bool completo = false;
    if (m_continue) {
        if (gravarInt(*saida, 0))
            completo = true;
        else
            m_errorCode = 4;
    }
    if (!paraStream)
        arquivoSaida.close();
    temporario.reset();
    m_currentFile.clear();
    if (OnProgress) {
        bool segue = true;
        OnProgress(*this, QString(), 100, segue);
    }
    reportar();
    return completo && m_errorCode == 0;
}

namespace {

/// Uma falha que recusa o backup inteiro, com o texto para o usuário.
struct Recusa {
    QString texto;
    QString contexto;
};

/// O destino desta máquina de um caminho do Windows, quando ele fica dentro de `permitida`.
std::optional<QString> destinoConfinado(const QString &alvoWin, const QString &permitida)
{
    if (!NomeGuardadoSeguro(alvoWin))
        return std::nullopt;
    const auto nativo = platform::settings::Paths::nativePath(alvoWin);
    if (!nativo)
        return std::nullopt;
    const QString limpo = QDir::cleanPath(*nativo);
    if (!limpo.startsWith(permitida + u'/'))
        return std::nullopt;
    return limpo;
}

} // namespace

platform::Result<bool> TBackupFile::Restore(const QString &ArchiveName, const QString &DestFolder)
{
    if (m_ocupado)
        return ErroOcupado();
    const MarcaOcupado ocupado(m_ocupado);

    QString destino = DestFolder;
    if (!destino.isEmpty() && !destino.endsWith(u'\\'))
        destino += u'\\';
    m_ignorados.clear();
    m_filesDone = 0;
    m_trocados = 0;
    m_currentFile.clear();

    const bool doStream = ArchiveName == nomeStream();
    QFile volumeAtual;
    QIODevice *in = nullptr;
    if (doStream) {
        in = SourceStream;
        if (!in)
            return false;
    } else {
        if (!QFileInfo::exists(ArchiveName))
            return false;
        volumeAtual.setFileName(ArchiveName);
        if (!volumeAtual.open(QIODevice::ReadOnly))
            return platform::makeError(TextoErroBackup(3), ArchiveName);
        in = &volumeAtual;
    }
    m_errorCode = 0;
    m_continue = true;

    {
        const auto n = lerInt(*in);
        const auto titulo = n && *n >= 0 && *n <= kMaiorTitulo ? lerBytes(*in, *n) : std::nullopt;
        const auto total = titulo ? lerInt(*in) : std::nullopt;
        const auto quantos = total ? lerInt(*in) : std::nullopt;
        if (!quantos)
            return platform::makeError(TextoErroBackup(3), ArchiveName);
        m_totalSize = *total;
        m_fileCount = *quantos;
    }
    m_bytesDone = 0;

    QString permitida = PastaPermitida.isEmpty() ? platform::settings::Paths::root() : PastaPermitida;
    permitida = QDir::cleanPath(QDir(permitida).absolutePath());
    std::unique_ptr<QTemporaryDir> preparo;
    std::vector<TrocaPreparada> trocas;
    Estado estado{*this};
    std::optional<Recusa> recusa;

    const auto danificado = [&](const QString &onde) { recusa = Recusa{TextoErroBackup(5), onde}; };

    // Lê um segmento, gravando em `alvo` quando há um; false num backup danificado.
    const auto lerSegmento = [&](QFile *alvo) -> bool {
        const auto magica = lerBytes(*in, 4);
        if (!magica || *magica != kMagica) {
            danificado(m_currentFile);
            return false;
        }
        while (m_continue) {
            const auto b = lerInt(*in);
            if (!b || *b == std::numeric_limits<qint32>::min() || std::abs(*b) > kBlocoBackup) {
                danificado(m_currentFile);
                return false;
            }
            if (*b == 0)
                break;
            const qint64 n = std::abs(qint64(*b));
            if (!alvo) {
                if (!pular(*in, n)) {
                    danificado(m_currentFile);
                    return false;
                }
                continue;
            }
            if (in->read(estado.entrada.data(), n) != n) {
                danificado(m_currentFile);
                return false;
            }
            const char *dados = estado.entrada.data();
            qint64 gerados = n;
            if (*b > 0) {
                z_stream z{};
                if (inflateInit(&z) != Z_OK) {
                    m_errorCode = 6;
                    m_continue = false;
                    return true;
                }
                z.next_in = reinterpret_cast<Bytef *>(estado.entrada.data());
                z.avail_in = uInt(n);
                z.next_out = reinterpret_cast<Bytef *>(estado.saida.data());
                z.avail_out = uInt(estado.saida.size());
                const int r = inflate(&z, Z_NO_FLUSH);
                gerados = qint64(z.total_out);
                inflateEnd(&z);
                // Um bloco é um fluxo completo de até 16384 bytes; o resto é dano.
                if (r != Z_STREAM_END) {
                    m_errorCode = 6;
                    m_continue = false;
                    return true;
                }
                dados = estado.saida.data();
            }
            if (alvo->write(dados, gerados) != gerados) {
                m_errorCode = 1;
                m_continue = false;
                return true;
            }
            m_bytesDone += gerados;
            progresso(m_currentFile);
        }
        return true;
    };

    // A entrada em curso, que um volume seguinte pode continuar.
    struct EntradaAtual {
        bool restaurando = false;
        QString alvo;       ///< destino, caminho do Windows
        QString preparado;  ///< arquivo na pasta de preparo
        qint32 data = 0;
    } atual;

    const auto fecharAlvo = [&](QFile &alvo) {
        alvo.flush();
        if (OnFileRestored) {
            QString nome = atual.alvo;
            OnFileRestored(*this, nome, alvo);
        }
        const QDateTime momento = MomentoDos(atual.data);
        if (momento.isValid())
            alvo.setFileTime(momento, QFileDevice::FileModificationTime);
        alvo.close();
    };

    int volume = 1;
    QString nomeVolume = ArchiveName;
    while (m_continue && !recusa) {
        const auto tamanho = lerInt(*in);
        if (!tamanho || *tamanho < 0 || *tamanho > kMaiorNome) {
            danificado(m_currentFile);
            break;
        }
        if (*tamanho == 0)
            break;
        const auto bytesNome = lerBytes(*in, *tamanho);
        if (!bytesNome) {
            danificado(m_currentFile);
            break;
        }
        const QString nome = deCp1252(*bytesNome);

        if (nome.startsWith(kProximoDisco)) {
            const QString digitos = nome.mid(kProximoDisco.size());
            bool ok = false;
            const int proximo = digitos.toInt(&ok);
            if (doStream || digitos.size() != 3 || !ok || proximo <= volume || proximo > kMaiorVolume) {
                danificado(nome);
                break;
            }
            volumeAtual.close();
            QString nomeProximo;
            for (int tentativa = 0; m_continue; ++tentativa) {
                if (OnNeedDisk)
                    OnNeedDisk(*this, quint16(proximo), m_continue);
                else if (ui)
                    m_continue = ui->okCancelar(
                        QStringLiteral("Please insert disk %1 and click OK to continue.").arg(proximo));
                nomeProximo = NomeVolume(nomeVolume, proximo);
                if (QFileInfo::exists(nomeProximo))
                    break;
                // Sem quem troque o disco, ou depois de muitas tentativas, desiste.
                if ((!OnNeedDisk && !ui) || tentativa >= 100)
                    m_continue = false;
            }
            if (!m_continue)
                break;
            nomeVolume = nomeProximo;
            volume = proximo;
            volumeAtual.setFileName(nomeVolume);
            if (!volumeAtual.open(QIODevice::ReadOnly)) {
                m_errorCode = 1;
                m_continue = false;
                break;
            }
            if (atual.restaurando) {
                QFile alvo(atual.preparado);
                if (!alvo.open(QIODevice::WriteOnly | QIODevice::Append)) {
                    m_errorCode = 1;
                    m_continue = false;
                    break;
                }
                if (!lerSegmento(&alvo))
                    break;
                fecharAlvo(alvo);
            } else if (!lerSegmento(nullptr)) {
                break;
            }
            continue;
        }

        const auto data = lerInt(*in);
        if (!data) {
            danificado(nome);
            break;
        }
        m_currentFile = nome;
        atual = EntradaAtual{};
        atual.data = *data;
        if (nome == kListaArquivos) {
            if (!lerSegmento(nullptr))
                break;
            continue;
        }
        if (!NomeGuardadoSeguro(nome)) {
            recusa = Recusa{QStringLiteral("O backup foi recusado: o arquivo \"%1\" tem um nome que sairia da pasta "
                                           "de dados.")
                                .arg(nome),
                            nomeVolume};
            break;
        }
        QString alvoWin;
        if (destino.isEmpty()) {
            alvoWin = nome;
        } else if (RestoreFullPath) {
            alvoWin = destino + nome.mid(3);
            if (!(nome.size() > 3 && nome.at(1) == u':'))
                alvoWin = QString();
        } else {
            alvoWin = destino + nome.mid(std::max(nome.lastIndexOf(u'\\'), nome.lastIndexOf(u'/')) + 1);
        }
        if (alvoWin.isEmpty()) {
            recusa = Recusa{QStringLiteral("O backup foi recusado: o arquivo \"%1\" tem um nome que sairia da pasta "
                                           "de dados.")
                                .arg(nome),
                            nomeVolume};
            break;
        }

        const auto decidir = [&](const QString &alvo) {
            const auto nativo = platform::settings::Paths::nativePath(alvo);
            const QFileInfo info(nativo ? *nativo : QString());
            const bool existe = nativo && info.exists();
            const bool maisAntigo = existe && DataHoraDos(info.lastModified()) < atual.data;
            switch (RestoreMode) {
            case TRestoreMode::rmAll: return true;
            case TRestoreMode::rmNoOverwrite: return !existe;
            case TRestoreMode::rmNewer: return !existe || maisAntigo;
            case TRestoreMode::rmExisting: return existe;
            case TRestoreMode::rmExistingNewer: return maisAntigo;
            }
            return false;
        };
        bool restaurar = decidir(alvoWin);
        if (OnRestoreFile)
            OnRestoreFile(*this, alvoWin, atual.data, restaurar);
        if (!m_continue)
            break;
        if (restaurar && ArquivoDeControle(alvoWin)) {
            m_ignorados << alvoWin;
            restaurar = false;
        }
        std::optional<QString> nativo;
        if (restaurar) {
            nativo = destinoConfinado(alvoWin, permitida);
            if (!nativo) {
                recusa = Recusa{QStringLiteral("O backup foi recusado: o arquivo \"%1\" seria restaurado fora da "
                                               "pasta de dados (%2).")
                                    .arg(nome, alvoWin),
                                nomeVolume};
                break;
            }
        }
        if (!restaurar) {
            if (!lerSegmento(nullptr))
                break;
            continue;
        }

        if (!preparo) {
            (void)platform::settings::makeFolder(permitida);
            preparo = std::make_unique<QTemporaryDir>(permitida + QStringLiteral("/.restauracao-XXXXXX"));
            if (!preparo->isValid()) {
                m_errorCode = 1;
                m_continue = false;
                break;
            }
        }
        atual.restaurando = true;
        atual.alvo = alvoWin;
        atual.preparado = preparo->filePath(QString::number(trocas.size() + 1));
        QFile alvo(atual.preparado);
        if (!alvo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // Sem arquivo criado não há evento nem data a acertar.
            m_errorCode = 1;
            m_continue = false;
            break;
        }
        trocas.push_back({atual.preparado, *nativo});
        if (!lerSegmento(&alvo))
            break;
        ++m_filesDone;
        fecharAlvo(alvo);
    }
    volumeAtual.close();

    bool completo = !recusa && m_continue && m_errorCode == 0;
    if (completo) {
        if (platform::Status trocado = TrocarArquivos(trocas, permitida); !trocado) {
            completo = false;
            recusa = Recusa{trocado.error().message, trocado.error().context};
        } else {
            m_trocados = int(trocas.size());
        }
    }
    preparo.reset();
    if (OnProgress) {
        bool segue = true;
        OnProgress(*this, QString(), 100, segue);
    }
    if (recusa)
        return platform::makeError(recusa->texto, recusa->contexto);
    reportar();
    return completo;
}

platform::Result<QString> TBackupFile::GetArchiveInfo(const QString &ArchiveName, QStringList *FileList)
{
    m_totalSize = 0;
    m_fileCount = 0;
    m_filesDone = 0;
    m_errorCode = 0;
    QFile arquivo;
    QIODevice *in = nullptr;
    if (ArchiveName == nomeStream()) {
        in = SourceStream;
        if (!in)
            return QString();
    } else {
        if (!QFileInfo::exists(ArchiveName))
            return QString();
        arquivo.setFileName(ArchiveName);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            m_errorCode = 3;
            reportar();
            return platform::ui::silentAbort();
        }
        in = &arquivo;
    }
    QString titulo;
    const auto falha = [&]() -> platform::Result<QString> {
        m_errorCode = 5;
        reportar();
        return titulo;
    };
    const auto n = lerInt(*in);
    if (!n || *n < 0 || *n > kMaiorTitulo)
        return falha();
    const auto bytes = lerBytes(*in, *n);
    if (!bytes)
        return falha();
    titulo = deCp1252(*bytes);
    const auto total = lerInt(*in);
    const auto quantos = total ? lerInt(*in) : std::nullopt;
    if (!quantos)
        return falha();
    m_totalSize = *total;
    m_fileCount = *quantos;
    const auto tamanho = lerInt(*in);
    if (!tamanho)
        return falha();
    if (*tamanho > 0 && FileList) {
        if (*tamanho > kMaiorNome)
            return falha();
        const auto nome = lerBytes(*in, *tamanho);
        if (!nome)
            return falha();
        if (deCp1252(*nome) == kListaArquivos) {
            if (!lerInt(*in))
                return falha();
            const auto magica = lerBytes(*in, 4);
            if (!magica || *magica != kMagica)
                return falha();
            QByteArray texto;
            Estado estado{*this};
            m_continue = true;
            for (;;) {
                const auto b = lerInt(*in);
                if (!b || *b == std::numeric_limits<qint32>::min() || std::abs(*b) > kBlocoBackup)
                    return falha();
                if (*b == 0)
                    break;
                const qint64 len = std::abs(qint64(*b));
                const auto dados = lerBytes(*in, len);
                if (!dados || texto.size() + kBlocoBackup > kMaiorListaArquivos)
                    return falha();
                if (*b < 0) {
                    texto += *dados;
                    continue;
                }
                z_stream z{};
                if (inflateInit(&z) != Z_OK)
                    return falha();
                z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados->constData()));
                z.avail_in = uInt(len);
                z.next_out = reinterpret_cast<Bytef *>(estado.saida.data());
                z.avail_out = uInt(estado.saida.size());
                const int r = inflate(&z, Z_NO_FLUSH);
                const qint64 gerados = qint64(z.total_out);
                inflateEnd(&z);
                if (r != Z_STREAM_END)
                    return falha();
                texto.append(estado.saida.data(), gerados);
            }
            FileList->clear();
            for (const QString &linha : deCp1252(texto).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                FileList->append(linha);
        }
    }
    return titulo;
}

} // namespace common::backup
