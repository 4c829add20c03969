// A lista dos erros possíveis do livro de saídas antes da integração com a
// contabilidade: CCA não informado, CCA à prazo numa venda à vista (e o inverso),
// CCA não cadastrado, cliente não cadastrado, conta contábil do cliente em branco ou
// fora do plano de contas; depois os resumos dos CCA e dos CCA com CFOP usados, e a
// lista sintética dos clientes sem conta. Os resumos são consultas sobre o arquivo de
// saídas da empresa, com o nome formado pelo código conferido.
#pragma once

#include "fiscal/escrita/lancamentolivro.h"
#include "platform/errors/result.h"

#include <QDateTime>
#include <QStringList>

namespace platform::db {
class Dataset;
class Query;
} // namespace platform::db

namespace fiscal::escrita {

struct TabelasErrosSaidas {
    /// O livro da lista: nas entradas, a compra à vista é "01", o código à prazo
    /// credita a conta do fornecedor ("FFF.FFF-F", "C") e a conta é a do fornecedor.
    Livro livro = Livro::Saidas;
    platform::db::Dataset *saidas = nullptr;
    platform::db::Dataset *hcca = nullptr;          ///< os códigos de contabilização automática
    platform::db::Dataset *dcca = nullptr;          ///< as linhas dos códigos
    platform::db::Dataset *fornecedores = nullptr;  ///< clientes e fornecedores
    platform::db::Dataset *planoContas = nullptr;   ///< as contas de grau 5
    platform::db::Query *consulta = nullptr;
    QString pastaExercicio;
    QString codigoEmpresa;
    QDateTime agora;
};

/// True quando o código existe e uma das suas linhas debita a conta do cliente
/// ("CCC.CCC-C", "D"): a venda é à prazo.
bool CCA_A_Prazo(platform::db::Dataset &hcca, platform::db::Dataset &dcca, const QString &cca);
/// Entradas: true quando o código existe e uma das suas linhas credita a conta do
/// fornecedor ("FFF.FFF-F", "C"): a compra é à prazo.
bool CCA_A_PrazoEntradas(platform::db::Dataset &hcca, platform::db::Dataset &dcca, const QString &cca);

/// As linhas da lista, na ordem; o livro fica na última linha.
platform::Result<QStringList> ListarErrosSaidas(const TabelasErrosSaidas &t);

/// A mensagem depois da lista: "Nenhum erro foi encontrado." com menos de três
/// linhas, senão a da área de transferência.
QString MensagemErrosSaidas(const QStringList &linhas);

} // namespace fiscal::escrita
