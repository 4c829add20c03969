// A integração dos livros fiscais (entradas, saídas, serviços) e dos títulos
// recebidos e pagos com o livro caixa, e o desfazer de um período. Cada linha gerada
// leva o código da sua origem ("12" saídas, "13" serviços, "14" entradas, "15"
// títulos recebidos, "16" títulos pagos); o desfazer apaga só as linhas desses
// códigos (e "44", da folha) no período, nunca as lançadas à mão. Tudo numa
// transação do arquivo do caixa: uma falha no meio não deixa meia integração.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
class Session;
class Table;
}

namespace fiscal::caixa {

using platform::Result;
using platform::text::Currency;

/// O que as preferências guardam para a integração.
struct PreferenciasIntegracao {
    QString codHistCompra, codHistVenda, codHistVendaServ;
    /// "Integra Caixa 1" (compras), "Integra Caixa 2" (vendas), "Integra Caixa 3"
    /// (serviços), com *ESP*, *SER*, *NF1*, *NF2* e *RAZAOSOCIAL*.
    QString modeloCompra, modeloVenda, modeloServico;
};

struct PedidoIntegracaoCaixa {
    QDate inicial, final;
    bool entradas = false, saidas = false, servicos = false, recebidas = false, pagas = false;
    bool folha = false;  ///< só no desfazer: as linhas "44" da folha
    bool desfazer = false;
};

/// Onde a integração lê e grava.
struct ArquivosIntegracaoCaixa {
    platform::db::Session *sessao = nullptr;
    QString pastaExercicio;
    QString codigoOrigem;              ///< a empresa dos livros e dos títulos
    platform::db::Table *caixa = nullptr;  ///< o caixa do destino, aberto (com as regras do caixa)
    platform::db::Dataset *historicos = nullptr;    ///< HISTORIC.DB, aberto
    platform::db::Dataset *fornecedores = nullptr;  ///< FORNECED.DB, aberto (pode faltar)
};

struct ResultadoIntegracaoCaixa {
    int lancados = 0;   ///< linhas gravadas no caixa
    int ignorados = 0;  ///< documentos do período que não entram (não são à vista, sem modelo)
    int excluidos = 0;  ///< linhas apagadas pelo desfazer
};

/// A recusa das datas e das preferências, antes de abrir qualquer tabela; nada
/// quando pode seguir.
std::optional<QString> RecusaIntegracaoCaixa(const PedidoIntegracaoCaixa &pedido, const PreferenciasIntegracao &pref,
                                             const QString &exercicio);

/// A descrição da linha pelo modelo, cortada em 82 caracteres.
QString DescricaoPeloModelo(QString modelo, const QString &especie, const QString &serie, const QString &nota,
                            const QString &notaA, const QString &razaoSocial);

/// Integra (ou desfaz) o período. Um histórico das preferências que falta no
/// cadastro para a integração com a mensagem que o nomeia, antes de gravar.
Result<ResultadoIntegracaoCaixa> IntegrarLivroCaixa(const ArquivosIntegracaoCaixa &arquivos,
                                                    const PreferenciasIntegracao &pref,
                                                    const PedidoIntegracaoCaixa &pedido);

/// "Integração realizada com sucesso." ou "Integração desfeita com sucesso.", com
/// as contagens.
QString MensagemIntegracaoCaixa(const PedidoIntegracaoCaixa &pedido, const ResultadoIntegracaoCaixa &r);

} // namespace fiscal::caixa
