// A exportação do SINTEGRA de uma empresa: confere o pedido da janela (datas do
// exercício, estado informado), lê as tabelas, monta o arquivo e o grava. Uma
// exportação que falha no meio não grava arquivo nenhum: a mensagem diz o registro
// e o documento em que parou.
#pragma once

#include "fiscal/declaracoes/fontesintegra.h"
#include "fiscal/declaracoes/nfpaulista.h"
#include "fiscal/declaracoes/sintegra.h"

namespace fiscal::declaracoes {

/// O que a janela pede.
struct PedidoSintegra {
    QString dataInicial, dataFinal;  ///< como digitadas, dd/mm/aaaa
    QString exercicio;               ///< o exercício atual, quatro algarismos
    QString ufEmpresa;
    /// Com "Interestaduais": a sigla respondida pelo usuário.
    QString ufInformada;
    OpcoesSintegra opcoes;           ///< as caixas da janela (datas e estado vêm dos campos acima)
};

/// O texto da falha de uma exportação, com a primeira linha "Erro na exportação." ou,
/// num item, "Erro na NF: " com a nota e o CFOP, e no fim "O arquivo não foi gravado.".
QString MensagemErroExportacao(const platform::Error &erro);

/// Confere o pedido e devolve as opções completas. As falhas trazem as mensagens
/// da janela: "Data Inicial inválida!", "Data Final inválida!", "Data inicial
/// pertence a exercício diferente.", "Data final pertence a exercício diferente." e,
/// para um estado de duas letras que não existe, "Sigla de estado desconhecida: XX."
/// (uma resposta de outro tamanho vale o estado da empresa). O código do erro diz
/// qual data falhou (1 inicial, 2 final, 0 as demais).
platform::Result<OpcoesSintegra> ConferirPedidoSintegra(const PedidoSintegra &pedido);

/// Lê e monta o arquivo e guarda os seus registros nas tabelas de preparação da pasta
/// de dados (tabelassintegra.h), que ficam com eles até a exportação seguinte; o
/// arquivo não é gravado. Uma falha ao guardar não impede o arquivo: vai nos avisos.
platform::Result<ArquivoSintegra> ExportarSintegra(const OrigemSintegra &origem, const OpcoesSintegra &opcoes);

/// Lê e monta o arquivo da Nota Fiscal Paulista (nada é gravado).
platform::Result<QByteArray> ExportarNFPaulista(const OrigemSintegra &origem, const OpcoesSintegra &opcoes);

/// Grava `conteudo` em `caminho` por inteiro ou não grava: um arquivo temporário ao
/// lado é renomeado só no fim, e um arquivo que já existia fica como estava numa falha.
platform::Status GravarArquivoDeclaracao(const QString &caminho, const QByteArray &conteudo);

} // namespace fiscal::declaracoes
