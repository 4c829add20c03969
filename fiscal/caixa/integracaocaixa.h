// A integração dos livros fiscais (entradas, saídas, serviços) e dos títulos
// recebidos e pagos com o livro caixa, e o desfazer de um período. Cada linha gerada
// leva o código da sua origem ("12" saídas, "13" serviços, "14" entradas, "15"
// títulos recebidos, "16" títulos pagos); o desfazer apaga só as linhas desses
// códigos (e "44", da folha) no período, nunca as lançadas à mão.
//
// Antes dos livros, a pedido, as reduções Z do período viram linhas do livro de
// saídas da empresa de origem (uma por totalizador, menos os cancelamentos), que o
// passo das saídas leva ao caixa. Essas linhas levam a marca da integração no campo
// `UsoDinamico1`: o desfazer do ECF apaga só as marcadas, nunca uma nota de série
// "2B", "2C" ou "2D" lançada à mão. Tudo numa transação dos arquivos do caixa e das
// saídas: uma falha no meio não deixa meia integração.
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
    bool ecf = false;    ///< "Reg. de ECF com Reg. de Saídas"
    /// "CFOP/ECF": o CFOP das linhas das reduções cujo totalizador não tem.
    QString cfopEcf = QStringLiteral("5102");
};

/// Onde a integração lê e grava.
struct ArquivosIntegracaoCaixa {
    platform::db::Session *sessao = nullptr;
    QString pastaExercicio;
    QString codigoOrigem;              ///< a empresa dos livros e dos títulos
    platform::db::Table *caixa = nullptr;  ///< o caixa do destino, aberto (com as regras do caixa)
    platform::db::Dataset *historicos = nullptr;    ///< HISTORIC.DB, aberto
    platform::db::Dataset *fornecedores = nullptr;  ///< FORNECED.DB, aberto (pode faltar)
    /// Só para o ECF: o livro de saídas da origem, aberto com as regras do livro; as
    /// reduções e os totalizadores são lidos dos arquivos da origem.
    platform::db::Table *saidas = nullptr;
    platform::db::Dataset *modelos = nullptr;  ///< NFMOD.DB (pode faltar: espécie e série ficam vazias)
    QString ufEmpresa;                         ///< a UF da empresa de origem
};

struct ResultadoIntegracaoCaixa {
    int lancados = 0;   ///< linhas gravadas no caixa
    int ignorados = 0;  ///< documentos do período que não entram (não são à vista, sem modelo)
    int excluidos = 0;  ///< linhas apagadas pelo desfazer
    int reducoes = 0;        ///< reduções Z lidas para o livro de saídas
    int linhasSaidas = 0;    ///< linhas gravadas (ou apagadas, no desfazer) no livro de saídas
};

/// A marca que as linhas de saídas geradas das reduções levam em `UsoDinamico1`.
inline constexpr const char16_t *kMarcaSaidaDeReducao = u"INTEGRACAO ECF";

/// O CFOP de uma linha de redução: "5.12" até o exercício de 2002; depois o do
/// totalizador ou, sem ele, o padrão da janela.
QString CfopDaReducao(int exercicio, const QString &cfopTotalizador, const QString &cfopPadrao);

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

/// "Integração realizada com sucesso." ou "Integração desfeita com sucesso.".
QString MensagemIntegracaoCaixa(const PedidoIntegracaoCaixa &pedido);

} // namespace fiscal::caixa
