// Regras de gravação dos complementos de documentos (livros e estoque), dos
// equipamentos dos postos e do livro de movimentação de combustíveis.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "platform/errors/result.h"

namespace platform::db {
class Dataset;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// Chave do documento do livro mestre e o tipo ("E", "S", "R"; vazio com outro mestre).
Status ComplementoLivroAposInserir(Conjunto &complemento, const QString &tipoNF);
/// Chave do documento do estoque mestre.
Status ComplementoEstoqueAposInserir(Conjunto &complemento);
/// Só uma linha por documento do livro.
Status UmaLinhaPorNota(Conjunto &complemento, const AmbienteRegras &ambiente);
/// Sem dia do LMC no item atual, a inclusão é cancelada sem mensagem.
Status LMCDetalheAntesInserir(Conjunto &lmc1);
Status LMC1AposInserir(Conjunto &lmc1, Conjunto &itens, const AmbienteRegras &ambiente);
Status LMCDetalheAposInserir(Conjunto &detalhe, Conjunto &lmc1, const AmbienteRegras &ambiente);
/// Volume vendido = leitura de fechamento − leitura de abertura − volume aferido.
Status LMC4AntesGravar(Conjunto &lmc4, const AmbienteRegras &ambiente);
/// Cria a linha de estoque de fechamento do tanque `tanque` quando o dia não a tem.
Status GarantirFechamento(Conjunto &lmc5, const QVariant &tanque, const QVariant &dtFech);
/// Apaga todas as linhas (visíveis) de `detalhe`, pelas regras dele.
Status ApagarDetalhes(Conjunto &detalhe);

} // namespace fiscal::regras
