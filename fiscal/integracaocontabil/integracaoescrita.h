// A integração da escrita fiscal com a contabilidade: os documentos de um período
// (reduções do cupom fiscal, saídas, serviços, entradas e os títulos recebidos, pagos
// e provisionados) viram lotes no diário da empresa destinatária pelos códigos de
// contabilização automática. Cada documento enche o vetor de valores (índices 00 a
// 80) e cada linha do código escolhe um desses valores; um código ligado (variável de
// quatro caracteres) gera outro lote do mesmo documento.
//
// Um período integrado de novo substitui os lotes que a integração gravou antes para
// os mesmos documentos: nada se duplica. Tudo numa gravação só: ou o período entra
// inteiro ou nada muda. Os documentos que não podem ser lançados (sem código, código
// não cadastrado, parceiro sem conta, nenhum valor) ficam de fora e são contados com
// o motivo.
#pragma once

#include "fiscal/dados/tdm2.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace fiscal::integracaocontabil {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// Os valores de um documento, pelos índices das variáveis do código de
/// contabilização ("01 - Valor Contábil", "13 - Icms", "71 - (01 - 13)" ...).
inline constexpr int TamanhoVetor = 81;
using VetorValores = std::array<Currency, TamanhoVetor>;

/// As origens, na ordem em que são lançadas.
enum class Origem { Ecf, Saidas, Servicos, Entradas, ContasRecebidas, ContasReceber, ContasPagas, ContasPagar };
inline constexpr int QuantidadeOrigens = 8;

/// O código de operação das linhas de cada origem: "12" livros e cupom, "15" títulos
/// recebidos, "16" pagos, "17" a receber, "18" a pagar.
QString CodigoOperacao(Origem origem);

/// O índice do vetor que a variável de uma linha escolhe: os dois primeiros
/// caracteres, de "00" a "80". Nada quando não são um número nessa faixa.
std::optional<int> IndiceDaVariavel(const QString &variavel);

/// Um documento da escrita pronto para lançar.
struct Documento {
    Origem origem = Origem::Saidas;
    QDate data;
    QString cca;
    QString cnpjCpf;  ///< o parceiro, para as contas "FFF.FFF-F" e "CCC.CCC-C"
    VetorValores valores{};
    /// Dos livros: para o histórico padrão e as variáveis do histórico.
    QString especie, serie, nota, notaA, razaoSocial;
    /// Do cupom e dos títulos: o histórico do lote (os livros usam o cadastro).
    QString historicoFixo;
    /// Como o documento aparece na lista dos que ficaram de fora.
    QString identificacao;
};

/// Os valores de uma linha de livro: entradas e saídas enchem 01, 11-16, 31-35 e as
/// diferenças 71-73; serviços enchem 01 e 51-56.
VetorValores VetorDoLivro(platform::db::Dataset &livro, bool servicos);

/// O histórico de um documento de livro sem histórico cadastrado: "NF nº 12, série 1"
/// (ou "NF nº 12/13 série 1"), com " emit. p/" e a razão social na segunda linha.
std::array<QString, 5> HistoricoPadraoLivro(const Documento &d);

/// O que será lido: o período e as origens marcadas.
struct PedidoIntegracao {
    QDate inicial, final;
    std::array<bool, QuantidadeOrigens> origens{};
    bool marcada(Origem o) const { return origens[static_cast<size_t>(o)]; }
};

/// Onde os documentos da empresa de origem estão.
struct OrigemEscrita {
    platform::db::Session *sessao = nullptr;
    QString pastaExercicio;
    QString codigoEmpresa;
    /// Recebe o nome de cada tabela aberta, para a janela mostrar o andamento.
    std::function<void(const QString &tabela)> tabelaAberta;
};

/// Os documentos do período das origens marcadas, na ordem do lançamento: reduções
/// do cupom por data (cada linha analítica um documento), livros por data, títulos
/// pela data de pagamento (e de vencimento) ou da venda/compra.
Result<std::vector<Documento>> LerDocumentos(const OrigemEscrita &origem, const PedidoIntegracao &pedido);

/// Os cadastros que a integração consulta, abertos e sem filtro.
struct CadastrosIntegracao {
    platform::db::Dataset *cabecalhosCCA = nullptr;  ///< HCCA
    platform::db::Dataset *linhasCCA = nullptr;      ///< DCCA, na ordem das linhas
    platform::db::Dataset *historicos = nullptr;     ///< HistCont
    platform::db::Dataset *fornecedores = nullptr;   ///< FORNECED (pode faltar)
};

/// Uma linha de lote a gravar.
struct LinhaLote {
    QString conta, lado;
    Currency valor;
};

/// Um lote a gravar, com as suas linhas.
struct LoteDiario {
    QDate data;
    QString cca, codHist;
    std::array<QString, 5> historico;
    QString codOperacao;
    QString indicador;  ///< Ind_Lcto; vazio fica o do módulo ("N")
    bool historicoNasLinhas = true;
    std::vector<LinhaLote> linhas;
};

/// Os lotes de um documento ou, quando não pode ser lançado, o motivo.
struct PlanoDocumento {
    std::vector<LoteDiario> lotes;
    QString motivo;
};

/// Lê os códigos de contabilização e os históricos de `cadastros` uma vez.
class CodigosContabilizacao {
public:
    static Result<CodigosContabilizacao> Ler(const CadastrosIntegracao &cadastros);
    /// Os lotes de `d` pelo seu código e pelos códigos ligados a ele.
    PlanoDocumento Planejar(const Documento &d) const;

private:
    struct LinhaCCA {
        QString conta, lado, variavel;
    };
    struct Cabecalho {
        QString codHist;
        std::vector<LinhaCCA> linhas;
    };
    std::optional<QString> contaDoParceiro(const QString &conta, const QString &cnpjCpf) const;

    QHash<QString, Cabecalho> m_codigos;
    QHash<QString, std::array<QString, 5>> m_historicos;
    platform::db::Dataset *m_fornecedores = nullptr;
};

/// O que a integração fez.
struct ResultadoIntegracao {
    int integrados = 0;    ///< documentos lançados
    int lotes = 0;         ///< lotes gravados
    int substituidos = 0;  ///< lotes de uma integração anterior trocados pelos novos
    QStringList foraDaIntegracao;  ///< "documento: motivo"
};

/// Grava os lotes dos `documentos` nos lotes e linhas abertos de `dm2` (a empresa
/// destinatária, com as linhas ligadas ao lote), substituindo os lotes gravados
/// antes pela integração para os mesmos documentos. Tudo ou nada.
Result<ResultadoIntegracao> IntegrarEscrita(dados::TDM2 &dm2, const CodigosContabilizacao &codigos,
                                            const std::vector<Documento> &documentos);

/// Grava `lotes` no diário de `dm2` como estão, tudo ou nada. Um lote sem linhas não
/// é gravado.
Status GravarLotes(dados::TDM2 &dm2, const std::vector<LoteDiario> &lotes);

/// "Integração realizada com sucesso." com as contagens e, quando há, os documentos
/// que ficaram de fora e por quê.
QString MensagemIntegracao(const ResultadoIntegracao &r);

} // namespace fiscal::integracaocontabil
