// A cópia de segurança do programa fiscal: o título dos seus backups, as máscaras
// dos arquivos (todas as empresas ou só a atual, com ou sem os índices) e o que
// acontece com as tabelas depois de uma restauração.
#pragma once

#include "common/backup/copia/copiaseguranca.h"

#include <QString>
#include <QStringList>

namespace fiscal::backup {

/// "Backup do Vorn Contabilidade e Escrita Fiscal".
QString TituloBackupFiscal();

/// A configuração da cópia de segurança do programa fiscal sobre a pasta de dados
/// `pastaDados` (desta máquina): compressão máxima, VornEscrita.001.
common::backup::ConfiguracaoCopia ConfiguracaoBackupFiscal(const QString &pastaDados);

/// As máscaras do backup, com D = a pasta de dados, E = a do exercício (caminhos do
/// Windows) e C = o código da empresa atual:
///   geral, com índices:   D\*.*, E\*.*
///   geral, sem índices:   D\*.db, D\*.mb, E\*.db, E\*.mb
///   empresa, com índices: E\????C.*, E\???C.*
///   empresa, sem índices: E\????C.db, E\????C.mb, E\???C.db, E\???C.mb
QStringList MascarasBackupFiscal(bool geral, bool indices, const QString &pastaDados, const QString &pastaExercicio,
                                 const QString &codigoEmpresa);

/// Depois de uma restauração (também de uma que falhou): sem os índices, as tabelas
/// do sistema são reabertas (`reabrir`) e devolve false; com eles, as tabelas ficam
/// fechadas e devolve true: o programa deve ser fechado e aberto de novo.
bool DepoisDaRestauracao(bool incluiIndices, const std::function<void()> &reabrir);

/// O texto do aviso de reinício depois da restauração.
QString TextoReiniciar();

} // namespace fiscal::backup
