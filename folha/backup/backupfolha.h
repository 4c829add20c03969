// A cópia de segurança do programa da folha: o título dos seus backups, as máscaras
// (a pasta de dados e as pastas das empresas, com ou sem índices), o que acontece
// com as tabelas depois de uma restauração e a restauração de uma tabela só, que o
// serviço de reparo de tabelas da folha chama.
#pragma once

#include "common/backup/copia/copiaseguranca.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace folha::backup {

/// "Backup do Vorn Departamento Pessoal".
QString TituloBackupFolha();

/// A configuração da cópia de segurança da folha sobre a pasta de dados `pastaDados`
/// (desta máquina): compressão mais rápida, VornDP.001.
common::backup::ConfiguracaoCopia ConfiguracaoBackupFolha(const QString &pastaDados);

/// As empresas com pasta na pasta de dados (subpastas com código de quatro letras
/// ou algarismos), em ordem, ativas ou não: o backup geral leva todas.
QStringList EmpresasDaPasta(const QString &pastaDados);

/// As máscaras do backup, com D = a pasta de dados (caminho do Windows):
///   geral, com índices:   D\*.*, e D\código\*.* de cada empresa
///   geral, sem índices:   D\*.db, D\*.mb, e D\código\*.db, D\código\*.mb de cada empresa
///   empresa atual:        o mesmo só com a pasta da empresa `atual`
/// em ordem alfabética, como a lista as mostra e o backup as segue.
QStringList MascarasBackupFolha(bool geral, bool indices, const QString &pastaDados, const QStringList &empresas,
                                const QString &atual);

/// Depois de uma restauração (também de uma que falhou): quando nenhum índice
/// primário (".PX") voltou e os índices não estavam incluídos, as tabelas são
/// reabertas; em todo caso o programa deve ser aberto de novo (a janela oferece
/// fechá-lo).
void DepoisDaRestauracaoFolha(const QStringList &restaurados, bool incluiIndices, const std::function<void()> &reabrir);

/// "Restaurar Arquivo Específico do Backup" da folha: desliga as tabelas
/// (`desligar`), pede a tabela e o arquivo, restaura sobrescrevendo só os arquivos da
/// tabela dentro de `pastaDados` (qualquer backup deste formato, também o do programa
/// fiscal, cujos arquivos fora da pasta da folha recusam a restauração) e reabre as
/// tabelas do sistema (`reabrir`) em todo caso.
platform::Status RestaurarArquivoEspecificoFolha(const QString &pastaDados, common::Interacao &ui,
                                                 const std::function<void()> &desligar,
                                                 const std::function<void()> &reabrir);

/// A restauração de uma tabela pronta para o gancho `restaurarArquivoBackup` dos
/// comandos de manutenção da folha (folha::tabelas::GanchosManutencao), sobre a
/// pasta de dados `pastaDados`: quem liga o programa da folha a põe lá.
std::function<platform::Status(common::Interacao &ui, const std::function<void()> &desligar,
                               const std::function<void()> &reabrir)>
RestauracaoArquivoFolha(const QString &pastaDados);

} // namespace folha::backup
