// Reparo de arquivos de tabela, o mesmo nos dois programas: verificar, reorganizar
// e corrigir o contador de autoincremento que ficou atrás das linhas (o que faz
// toda inclusão falhar com "Key violation."); as propriedades de um arquivo, as
// tabelas de uma pasta, a conferência de que um arquivo escolhido pelo usuário fica
// dentro da raiz de dados, o reconhecimento de uma falha de índice e a mensagem
// comum de falha de gravação.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/tablefile.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <array>

namespace platform::db {
class Table;
}

namespace common::tabelas {

/// O texto de um nível de verificação ("Verificado com sucesso. Tabela não tem erro." ...).
QString TextoVerificacao(platform::db::VerifyLevel nivel);

/// Verifica o arquivo; o texto do resultado, vazio quando a verificação não rodou.
QString VerificarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento = {});
/// Reorganiza o arquivo: "Reorganizado com sucesso." ou "Tabela corrompida. Não foi
/// possível reorganizar.".
QString ReorganizarArquivo(const QString &caminho, const platform::db::RepairProgress &andamento = {});

/// Corrige o contador de autoincremento do arquivo `caminho` quando está atrás do
/// maior valor gravado. Falha de leitura ou gravação: mostra "Erro na recuperação
/// do campo Auto-Incremento." (título "Atenção") e devolve o erro.
platform::Result<platform::db::AutoIncrementRepair> CorrigirAutoIncremento(common::Interacao &ui,
                                                                           const QString &caminho);
/// Corrige o contador: "Chave primária reorganizada.", também quando não havia nada
/// a corrigir. Quando o arquivo não pôde ser lido ou gravado, o aviso já foi
/// mostrado e o texto é vazio: a falha não aparece como sucesso.
QString CorrigirChavePrimaria(common::Interacao &ui, const QString &caminho);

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

/// Uma falha de abertura que aponta um índice danificado ou ausente: o código da
/// camada de dados, ou o texto da falha com "index", "INDEX", "Index" ou "índice".
bool ErroDeIndice(const platform::Error &erro);

/// A mensagem comum de falha de gravação: "Erro ao salvar o registro.", "Tabela: ",
/// "Objeto: ", "Pasta/Alias: " e "Mensagem: ", em linhas separadas por "\r".
QString TextoErroGravacao(const platform::db::Table &tabela, const platform::Error &erro);

/// O reparo de uma gravação que falhou com "Key violation." (o texto exato): corrige
/// o contador do arquivo da tabela. True quando o contador estava atrás e foi
/// corrigido: a gravação pode ser tentada de novo com a linha que o usuário
/// digitou, que continua em edição. False numa chave de fato repetida ou em outra
/// falha (o aviso da correção, se houve falha de arquivo, já foi mostrado).
bool RepararChaveViolada(common::Interacao &ui, const platform::db::Table &tabela, const platform::Error &erro);

} // namespace common::tabelas
