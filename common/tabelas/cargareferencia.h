// As tabelas de referência que os programas entregam com os dados (CFOP,
// municípios, UF, países, unidades, espécies de documento...): a leitura do
// arquivo de linhas e a carga num arquivo de tabela.
//
// O arquivo é texto UTF-8 separado por tabulação: linhas com "#" são comentários,
// a primeira das outras dá os nomes das colunas e começa por "versao", a versão
// dos dados em que a linha entrou. As demais colunas têm o nome do campo da
// tabela que as recebe; uma coluna que a tabela não tem fica de fora, de modo que
// um arquivo serve a tabelas parecidas (os municípios das duas pastas de dados).
//
// A carga nunca muda nem repete uma linha que a tabela já tem (a chave primária
// decide) e guarda, num arquivo REFERENC.INI da pasta da tabela, a versão que já
// carregou: uma versão nova acrescenta só as linhas que ela trouxe, e uma linha
// que o escritório apagou não volta. Uma tabela vazia (recém-criada) recebe tudo.
#pragma once

#include "common/tabelas/arquivoembutido.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/errors/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace common::tabelas {

/// As linhas de um arquivo de referência.
struct LinhasReferencia {
    struct Linha {
        int versao = 0;
        QStringList valores;  ///< na ordem de `colunas`
    };
    QString origem;           ///< o nome do arquivo, para as mensagens
    QStringList colunas;      ///< os nomes dos campos, sem "versao"
    std::vector<Linha> linhas;
    int versao = 0;           ///< a maior versão das linhas
};

/// Lê o texto de um arquivo de referência. Erro, com o nome e o número da linha,
/// quando falta a linha dos nomes, a primeira coluna não é "versao", uma linha tem
/// outro número de colunas ou uma versão não é um número positivo.
platform::Result<LinhasReferencia> LerLinhasReferencia(const QByteArray &texto, const QString &origem);

/// Lê o arquivo embutido `nome` da lista dada. Erro quando ele não está na lista.
platform::Result<LinhasReferencia> LerReferenciaEmbutida(const ArquivoEmbutido *arquivos, std::size_t quantidade,
                                                         const QString &nome);

/// Os arquivos de referência comuns aos dois programas ("municipios.tsv", "ufs.tsv",
/// "inscricoesestaduais.tsv").
platform::Result<LinhasReferencia> ReferenciaComum(const QString &nome);

/// Grava `valor`, como o arquivo de referência o escreve (número com ponto decimal,
/// lógico "S"), no campo `campo`, do tipo `tipo`, da linha em edição; false quando o
/// campo recusa o valor.
bool GravarValorReferencia(platform::db::Field &campo, platform::db::FieldKind tipo, const QString &valor);

/// Nome do arquivo, na pasta de cada tabela, que guarda a versão carregada.
inline constexpr char16_t kArquivoVersoesReferencia[] = u"REFERENC.INI";

/// Completa o arquivo de tabela `caminho` com as linhas de `referencia`: numa tabela
/// vazia, todas; senão, as das versões posteriores à que a pasta registra para
/// ela (todas, quando nada foi registrado), menos as de chave que a tabela já tem
/// (sem distinção de caixa). Grava tudo numa transação e só então registra a
/// versão. Devolve quantas linhas entraram. Erro quando a tabela não abre, não tem
/// chave primária, não tem um campo da chave entre as colunas ou a gravação falha;
/// nesse caso nada entra.
platform::Result<int> CarregarReferencia(platform::db::Session &sessao, const QString &caminho,
                                         const LinhasReferencia &referencia);
/// O mesmo para uma tabela cuja chave primária é um contador (o plano de contas): as
/// linhas se distinguem pelos campos `chave` em vez da chave primária.
platform::Result<int> CarregarReferencia(platform::db::Session &sessao, const QString &caminho,
                                         const LinhasReferencia &referencia, const QStringList &chave);

} // namespace common::tabelas
