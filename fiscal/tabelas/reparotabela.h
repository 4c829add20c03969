// Verificação, reorganização e reparo da chave primária de um arquivo de tabela
// escolhido pelo suporte: os textos que a janela de reparo mostra para cada resultado.
#pragma once

#include "fiscal/tabelas/errosgravacao.h"
#include "platform/db/tablefile.h"

#include <QString>

namespace fiscal::tabelas {

/// O texto de um nível de verificação ("Verificado com sucesso. Tabela não tem erro." ...).
QString TextoVerificacao(platform::db::VerifyLevel nivel);

/// Verifica o arquivo; o texto do resultado, vazio quando a verificação não rodou.
QString VerificarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento = {});
/// Reorganiza o arquivo: "Reorganizado com sucesso." ou "Tabela corrompida. Não foi
/// possível reorganizar.".
QString ReorganizarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento = {});
/// Corrige o contador de autoincremento; sempre "Chave primária reorganizada." (as
/// falhas são avisadas por `erros`).
QString CorrigirChavePrimaria(ErrosGravacao &erros, const QString &caminho);

} // namespace fiscal::tabelas
