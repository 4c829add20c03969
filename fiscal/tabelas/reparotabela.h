// Verificação, reorganização e reparo da chave primária de um arquivo de tabela
// escolhido pelo suporte: os textos que a janela de reparo mostra para cada
// resultado, as propriedades do arquivo, as tabelas de uma pasta e a conferência de
// que um arquivo escolhido pelo usuário fica dentro da raiz de dados do programa.
#pragma once

#include "fiscal/tabelas/errosgravacao.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "platform/db/tablefile.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <array>

namespace fiscal::tabelas {

/// O texto de um nível de verificação ("Verificado com sucesso. Tabela não tem erro." ...).
QString TextoVerificacao(platform::db::VerifyLevel nivel);

/// Verifica o arquivo; o texto do resultado, vazio quando a verificação não rodou.
QString VerificarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento = {});
/// Reorganiza o arquivo: "Reorganizado com sucesso." ou "Tabela corrompida. Não foi
/// possível reorganizar.".
QString ReorganizarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento = {});
/// Corrige o contador de autoincremento: "Chave primária reorganizada.", também
/// quando não havia nada a corrigir. Quando o arquivo não pôde ser lido ou gravado,
/// `erros` já avisou e o texto é vazio: a falha não aparece como sucesso.
QString CorrigirChavePrimaria(ErrosGravacao &erros, const QString &caminho);

/// As dez propriedades da janela de reparo, na ordem dos rótulos: campos, tamanho
/// do registro, índices, validações, referências, versão de reestruturação, senhas
/// auxiliares, página de código, tamanho do bloco (em KB) e nível da tabela. As
/// que o formato dos arquivos não tem valem "0"; a página de código é a do texto
/// guardado (UTF-8, 65001).
platform::Result<std::array<QString, 10>> PropriedadesArquivo(const QString &caminho);

/// Os arquivos de tabela (".DB", qualquer caixa) da pasta, com a extensão, em ordem
/// de nome; os arquivos de trabalho da camada de dados ficam de fora.
QStringList TabelasDaPasta(const QString &pasta);

/// O arquivo `escolhido` pelo usuário, limpo e absoluto, quando ele existe e fica
/// dentro de `raiz` (a raiz de dados do programa); erro com a mensagem para o
/// usuário nos demais casos (fora da raiz, "..", inexistente ou não é arquivo).
platform::Result<QString> ArquivoDentroDaRaiz(const QString &escolhido, const QString &raiz);

/// "Restaurar Arquivo Específico do Backup": desliga as pastas do programa, pede o
/// nome da tabela com extensão e o arquivo de backup, e restaura, sobrescrevendo, só
/// os arquivos cujo caminho contém o nome até o primeiro ponto (a tabela e os seus
/// índices, em todos os exercícios do backup), sempre dentro da pasta de dados. O
/// título do backup não é conferido. As tabelas do sistema e as de preferências
/// são reabertas em todo caso.
platform::Status RestaurarArquivoEspecificoDoBackup(ManutencaoSistema &manutencao);

} // namespace fiscal::tabelas
