// Verificação, reorganização e reparo da chave primária de um arquivo de tabela
// escolhido pelo suporte: o trabalho é o de common/tabelas/reparotabela.h, comum
// aos dois programas; aqui fica só a correção da chave pelos erros de gravação do
// programa fiscal.
#pragma once

#include "common/tabelas/reparotabela.h"
#include "fiscal/tabelas/errosgravacao.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "platform/errors/result.h"

#include <QString>

namespace fiscal::tabelas {

using common::tabelas::ArquivoDentroDaRaiz;
using common::tabelas::PropriedadesArquivo;
using common::tabelas::ReorganizarArquivo;
using common::tabelas::TabelasDaPasta;
using common::tabelas::TextoVerificacao;
using common::tabelas::VerificarArquivo;

/// Corrige o contador de autoincremento: "Chave primária reorganizada.", também
/// quando não havia nada a corrigir. Quando o arquivo não pôde ser lido ou gravado,
/// `erros` já avisou e o texto é vazio: a falha não aparece como sucesso.
inline QString CorrigirChavePrimaria(ErrosGravacao &erros, const QString &caminho)
{
    if (!erros.CorrigirKeyViolation(caminho))
        return {};
    return QStringLiteral("Chave primária reorganizada.");
}

/// "Restaurar Arquivo Específico do Backup": desliga as pastas do programa, pede o
/// nome da tabela com extensão e o arquivo de backup, e restaura, sobrescrevendo, só
/// os arquivos cujo caminho contém o nome até o primeiro ponto (a tabela e os seus
/// índices, em todos os exercícios do backup), sempre dentro da pasta de dados. O
/// título do backup não é conferido. As tabelas do sistema e as de preferências
/// são reabertas em todo caso.
platform::Status RestaurarArquivoEspecificoDoBackup(ManutencaoSistema &manutencao);

} // namespace fiscal::tabelas
