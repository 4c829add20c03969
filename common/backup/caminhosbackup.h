// Os nomes dos arquivos de backup: os caminhos do Windows que o arquivo guarda
// ("c:\jub\durodazu\dados\empresa2.db") e os caminhos desta máquina sob a raiz de
// dados, a data e hora empacotada do DOS de cada entrada, a conferência de um nome
// guardado antes de ele decidir onde um arquivo vai parar, e os nomes dos volumes.
#pragma once

#include "platform/errors/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace common::backup {

/// Minúsculas só nas letras A a Z, como os nomes guardados.
QString MinusculasAscii(const QString &texto);

/// O caminho do Windows de um caminho desta máquina que fica sob a raiz de dados:
/// raiz/C/Jub/Dados/x.db dá "C:\Jub\Dados\x.db". Erro para um caminho fora da raiz.
platform::Result<QString> CaminhoWindows(const QString &caminhoNativo);

/// A data e hora no formato empacotado do DOS (data nos 16 bits altos, hora nos
/// baixos, segundos de dois em dois). Antes de 1980 vale 1º de janeiro de 1980; depois
/// de 2107, o fim de 2107.
qint32 DataHoraDos(const QDateTime &momento);
/// O momento de uma data e hora do DOS; inválido quando os campos não formam uma data.
QDateTime MomentoDos(qint32 dos);

/// Um nome guardado que pode decidir onde um arquivo é gravado: não vazio, sem
/// caracteres de controle, sem "..", sem nome UNC ("\\servidor") e, quando tem
/// unidade, só na forma "x:\..." no começo. Falso para nomes que um arquivo
/// hostil usaria para escapar da pasta de destino.
bool NomeGuardadoSeguro(const QString &nome);

/// O nome de um volume: `arquivo` com a extensão trocada por "." e o número com
/// três algarismos (VornEscrita.001 e 2 dão VornEscrita.002; sem extensão, acrescenta).
QString NomeVolume(const QString &arquivo, int volume);

/// Troca, em `alvo` (caminho do Windows), a pasta guardada que termina no
/// componente `nomePasta` (o último nome da pasta de dados atual, "Dados") pela
/// pasta de dados atual `pastaAtual` (também do Windows): um backup feito com a
/// pasta de dados em outro lugar volta para a pasta de hoje. Sem esse componente,
/// `alvo` fica como está.
QString MapearPastaDados(const QString &alvo, const QString &nomePasta, const QString &pastaAtual);

/// O nome de um arquivo que a restauração nunca grava: os arquivos de controle e
/// de trava da camada de dados e do motor antigo ("PDOXUSRS.NET", "PARADOX.LCK",
/// ".lck", as travas "-lock", os diários "-journal", "-wal", "-shm").
bool ArquivoDeControle(const QString &nome);

} // namespace common::backup
