// As doze linhas de mês das tabelas mensais de apuração de uma empresa (receitas,
// compras, Simples, IRPJ, CSLL, COFINS, PIS, IPI, ICMS...). Antes do fechamento ou
// da apuração, a tabela precisa ter exatamente uma linha para cada mês, "01" a "12".
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <span>

namespace platform::db {
class Table;
}

namespace fiscal::tabelas {

/// Uma tabela da família: a operação que a prepara, o prefixo do arquivo e se a
/// ordem volta à chave primária (índice limpo) antes de abrir.
struct TabelaMensal {
    const char *operacao;  ///< "CriaCampoReceita"
    const char *prefixo;   ///< "Rece"
    bool limparIndice;
};

/// As treze tabelas mensais, na ordem de costume.
std::span<const TabelaMensal> TabelasMensais();
/// A tabela da operação `operacao`, ou nullptr.
const TabelaMensal *TabelaMensalDaOperacao(const QString &operacao);

/// Resultado da preparação.
struct MesesAjustados {
    int incluidos = 0;  ///< meses que faltavam e foram incluídos
    int excluidos = 0;  ///< linhas a mais: mês repetido ou fora de "01".."12"
};

/// Abre `tabela` na pasta do exercício e no arquivo da empresa e garante as doze
/// linhas. Uma tabela com exatamente doze linhas fica como está. Nas outras, os
/// meses que já existem ficam com seus valores; só saem as linhas repetidas (a
/// segunda de um mesmo mês em diante) e as de mês inválido, e os meses que faltam
/// entram em ordem. Tudo numa transação. A tabela fica aberta, na última linha
/// incluída ou, sem mudança, na primeira. Erros de abertura e de gravação voltam.
platform::Result<MesesAjustados> GarantirDozeMeses(platform::db::Table &tabela, const TabelaMensal &mensal,
                                                   const QString &pastaExercicio, const QString &codigoEmpresa);

} // namespace fiscal::tabelas
