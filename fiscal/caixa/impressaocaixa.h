// A impressão do livro caixa de um período: as linhas na ordem do livro com o
// histórico padrão e a conta de cada uma (uma linha cujo código falta no cadastro
// sai com a descrição vazia, nunca some do livro), o saldo anterior, o saldo corrido
// de cada leiaute e os totais do período; e as folhas, numeradas a partir da folha
// inicial (o livro encadernado começa pelo termo de abertura).
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Dataset;
class Table;
}

namespace fiscal::caixa {

using platform::Result;
using platform::text::Currency;

enum class LeiauteCaixa {
    Simples,                ///< "Sem Histórico Padrão": o complemento e o saldo gravado
    Analitico,              ///< "Analítico (Modelo Oficial)"
    AnaliticoPorConta,      ///< "Analítico (Por Conta)"
    SinteticoPorHistorico,  ///< "Sintético (Para Análise)", por código de histórico
    SinteticoPorConta,      ///< "Sintético (Para Análise)", por código de conta
};

struct PedidoLivroCaixa {
    LeiauteCaixa leiaute = LeiauteCaixa::Simples;
    QDate inicial, final;
    QString conta;               ///< só no analítico por conta
    bool imprimirConta = false;  ///< a conta na segunda linha do analítico
    int vezavInicial = 2;        ///< número da primeira folha
};

struct LinhaLivroCaixa {
    qint64 id = 0;
    QDate data;
    QString complemento, codHist, descrHist, codConta, descrConta, centroCusto;
    Currency entrada, saida;
    Currency saldo;  ///< o saldo que sai impresso na linha
};

struct LinhaSinteticaCaixa {
    QString codigo, descricao;
    Currency entradas, saidas;
};

struct LivroCaixaDoPeriodo {
    Currency saldoAnterior;  ///< impresso só quando não é 0
    std::vector<LinhaLivroCaixa> linhas;
    std::vector<LinhaSinteticaCaixa> sinteticas;
};

/// Lê o livro do período de `caixa` (o arquivo de caixa da empresa, aberto; fica na
/// ordem "DATA E/S INDEX" e sem faixa). `historicos` e `contas` são os cadastros de
/// históricos padrões e de contas (abertos; podem faltar no leiaute simples).
///
/// Saldo anterior: o saldo gravado da primeira linha menos o movimento dela. No
/// analítico, a primeira linha mostra o seu saldo gravado e as seguintes somam o
/// movimento. No analítico por conta, o saldo parte do saldo da própria conta antes
/// do período (o movimento dela desde o início do exercício).
Result<LivroCaixaDoPeriodo> LerLivroCaixa(platform::db::Table &caixa, platform::db::Dataset *historicos,
                                         platform::db::Dataset *contas, const PedidoLivroCaixa &pedido);

/// O número da folha: a inicial mais a página menos um, com quatro algarismos.
QString NumeroFolhaCaixa(int vezavInicial, int pagina);

/// O texto do período de uma data para o nome das cópias das páginas
/// (31/12/2004 dá "31-12-2004").
QString SufixoPeriodoCaixa(const QDate &final);

/// O rótulo "RELATÓRIO:" de cada leiaute.
QString RotuloLivroCaixa(const PedidoLivroCaixa &pedido);

struct EmpresaLivroCaixa {
    QString razaoSocial, cnpj, inscricaoEstadual, ceiInss;
    QString processadoPor;  ///< o nome que sai após "Processado por:"; vazio, a linha não sai
    QString uf;             ///< o estado, que dá a máscara da inscrição estadual
    QString site;           ///< o endereço do site do produto, à direita do cabeçalho; vazio, nada sai
};

/// As folhas do livro, em Carta: os valores sem o ponto dos milhares ("15000,00"), o CNPJ e a
/// inscrição estadual com as suas máscaras e, no fim, a linha "Totais:" com as
/// entradas, as saídas e (nos analíticos) o saldo final.
platform::report::Document ImprimirLivroCaixa(const LivroCaixaDoPeriodo &livro, const EmpresaLivroCaixa &empresa,
                                              const PedidoLivroCaixa &pedido);

} // namespace fiscal::caixa
