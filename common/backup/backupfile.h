// O componente dos arquivos de backup dos dois programas: junta numa só saída
// comprimida (zlib, blocos de até 16384 bytes) os arquivos escolhidos por máscaras
// do Windows ("C:\Jub\DuroDazu\Dados\*.db", com " /s" para as subpastas), divide a
// saída em volumes quando há limite de tamanho e devolve os arquivos de um backup.
//
// O formato é um contrato com os backups já feitos, byte a byte: inteiros de 32 bits
// com sinal, little-endian; textos em Windows-1252, sem terminador.
//   cabeçalho: tamanho do título, título, total de bytes, quantidade de arquivos
//   entrada:   tamanho do nome, nome (caminho do Windows em minúsculas ou
//              "FILE:LIST"), data e hora do DOS, segmento
//   segmento:  "EC2\0", blocos (B > 0: B bytes de um fluxo zlib completo; B < 0:
//              -B bytes guardados como estão), 0
//   fim:       um 0 no lugar do tamanho do próximo nome
//   volume:    "NEXT:DISK" + três algarismos no lugar de uma entrada; o volume
//              seguinte (mesmo nome, extensão .002, .003...) começa direto com o
//              segmento que continua o arquivo interrompido.
//
// A restauração nunca grava fora de PastaPermitida: nomes absolutos sem unidade,
// UNC, ".." e destinos fora da pasta (também por uma ligação simbólica) recusam o
// backup inteiro. Os arquivos vão primeiro para uma pasta de preparo dentro de
// PastaPermitida e só substituem os atuais quando o backup foi lido até a marca de
// fim sem erro nem cancelamento; antes disso nada do que existe é tocado. A troca
// é toda ou nada e é recusada enquanto outra estação tem aberta uma das tabelas
// (TrocarArquivos).
//
// Nesta máquina não há o atributo de arquivo do Windows: no modo incremental todos
// os arquivos contam como marcados, e SetArchiveFlag não muda nada no disco.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace common::backup {

enum class TBackupMode { bmAll, bmIncremental };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };

/// O nível do zlib de cada escolha: 1, 0, -1 (o padrão do zlib) e 9.
int NivelZlib(TCompressionLevel nivel);

/// Os textos dos erros 1 a 7 ("Cannot read file" ...); vazio fora da faixa.
QString TextoErroBackup(int codigo);

class TBackupFile;

using TProgressEvent = std::function<void(TBackupFile &Sender, const QString &Filename, int Percent, bool &Continue)>;
using TNeedDiskEvent = std::function<void(TBackupFile &Sender, quint16 DiskID, bool &Continue)>;
/// `Filename`: o destino, como caminho do Windows, que o evento pode trocar; `FA`: a
/// data e hora guardada. O nome guardado da entrada está em CurrentFile().
using TRestoreFileEvent = std::function<void(TBackupFile &Sender, QString &Filename, qint32 FA, bool &DoRestore)>;
/// `Stream`: o arquivo aberto em que a parte foi gravada (na pasta de preparo).
using TFileRestoredEvent = std::function<void(TBackupFile &Sender, QString &Filename, QIODevice &Stream)>;
using TBackupErrorEvent = std::function<void(TBackupFile &Sender, int Error, const QString &ErrString)>;

class TBackupFile {
public:
    /// O nome de arquivo que troca o arquivo por SourceStream / TargetStream.
    static QString nomeStream() { return QStringLiteral(":STREAM"); }
    /// O menor limite de volume aceito: com menos, nenhum bloco caberia num volume.
    static constexpr qint32 kMenorVolume = 32768;
    static constexpr int kMaiorVolume = 999;
    static constexpr int kBloco = 16384;

    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile &) = delete;
    TBackupFile &operator=(const TBackupFile &) = delete;

    QString Version() const { return QStringLiteral("5.10"); }

    QString BackupTitle;
    TCompressionLevel CompressionLevel = TCompressionLevel::clFastest;
    TRestoreMode RestoreMode = TRestoreMode::rmAll;
    qint32 MaxSize = 0;
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false;
    bool SaveFileID = false;

    TBackupMode BackupMode() const { return m_backupMode; }
    /// bmIncremental também liga SetArchiveFlag.
    void setBackupMode(TBackupMode modo);

    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TFileRestoredEvent OnFileRestored;
    TBackupErrorEvent OnError;

    /// Quem mostra o pedido do próximo volume e os erros quando OnNeedDisk e OnError
    /// não estão ligados; sem ele, os volumes seguem sem perguntar e os erros ficam só
    /// em ErrorCode().
    common::Interacao *ui = nullptr;

    /// A pasta (desta máquina) fora da qual a restauração nunca grava; vazia: a raiz
    /// de dados inteira.
    QString PastaPermitida;

    QIODevice *SourceStream = nullptr;
    QIODevice *TargetStream = nullptr;

    /// Junta os arquivos das máscaras em `ArchiveName` (caminho desta máquina, ou
    /// ":STREAM"). True quando a marca de fim foi gravada; false quando parou por
    /// erro (já avisado, código em ErrorCode) ou cancelamento. Erro quando um arquivo
    /// da lista não abre para a contagem inicial, e quando outra operação está em curso.
    platform::Result<bool> Backup(const QStringList &FileMasks, const QString &ArchiveName);

    /// Restaura as entradas de `ArchiveName` sob `DestFolder` (caminho do Windows,
    /// "C:"; vazio: os caminhos guardados). False quando o arquivo não existe, quando
    /// um erro (já avisado) ou um cancelamento o interrompeu; nada foi trocado então.
    /// Erro, sem nada trocado, para um cabeçalho ilegível ("Cannot read archive"), um
    /// backup danificado ("Invalid archive type"), um nome que sairia da pasta
    /// permitida, uma tabela aberta em outra estação e uma troca que falhou (desfeita).
    platform::Result<bool> Restore(const QString &ArchiveName, const QString &DestFolder);

    /// O título do backup; lê o total e a quantidade de arquivos e, com `FileList` e
    /// a entrada "FILE:LIST" em primeiro lugar, a lista dos arquivos. Um arquivo que
    /// não existe dá título vazio sem aviso; um que não abre avisa o erro 3 e devolve
    /// o cancelamento silencioso; um cabeçalho ilegível avisa o erro 5 e devolve o que
    /// foi lido do título.
    platform::Result<QString> GetArchiveInfo(const QString &ArchiveName, QStringList *FileList = nullptr);

    /// Estado da última operação.
    int ErrorCode() const { return m_errorCode; }
    qint64 TotalSize() const { return m_totalSize; }
    qint32 FileCount() const { return m_fileCount; }
    qint64 BytesDone() const { return m_bytesDone; }
    int FilesDone() const { return m_filesDone; }
    /// Na restauração, o nome guardado da entrada em curso.
    const QString &CurrentFile() const { return m_currentFile; }
    /// Interrompe a operação na próxima conferência (como Continue = false num evento).
    void Cancelar() { m_continue = false; }
    /// Os arquivos atuais que a última restauração trocou pelos do backup: todos os
    /// do backup, ou 0 quando ela não terminou (nada mudou na pasta).
    int ArquivosTrocados() const { return m_trocados; }
    /// Os destinos que a última restauração deixou de fora por serem arquivos de
    /// controle ou de trava.
    const QStringList &Ignorados() const { return m_ignorados; }

    /// As máscaras expandidas: os caminhos do Windows em minúsculas, na ordem do backup.
    platform::Result<QStringList> ExpandirMascaras(const QStringList &FileMasks, const QString &ArchiveName);

private:
    struct Estado;
    void reportar();
    void progresso(const QString &nome);

    TBackupMode m_backupMode = TBackupMode::bmAll;
    bool m_continue = false;
    bool m_ocupado = false;
    int m_errorCode = 0;
    qint64 m_totalSize = 0;
    qint32 m_fileCount = 0;
    qint64 m_bytesDone = 0;
    int m_filesDone = 0;
    int m_trocados = 0;
    QString m_currentFile;
    QStringList m_ignorados;
};

} // namespace common::backup
