// O arquivo da Nota Fiscal Paulista (Portaria CAT 85/2007): as notas de venda a
// consumidor do período, cada uma num registro 20 seguido dos seus itens (21), com
// o cabeçalho 10 e os totais 90, campos separados por "|", linhas com CR LF, em
// Windows-1252. Uma nota lançada com dois CFOP ou duas alíquotas sai num só
// registro 20, com os itens uma vez, e os totais contam as linhas gravadas.
#pragma once

#include "fiscal/declaracoes/dadossintegra.h"
#include "platform/errors/result.h"

#include <QByteArray>

namespace fiscal::declaracoes {

/// O arquivo montado da empresa no período. Sem nenhuma nota de venda a
/// consumidor, falha com "Nenhuma nota fiscal de venda a consumidor no período.".
platform::Result<QByteArray> MontarNFPaulista(const DadosSintegra &dados, const OpcoesSintegra &opcoes);

} // namespace fiscal::declaracoes
