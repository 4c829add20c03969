// A DAMEF de Minas Gerais (declaração anual do movimento econômico e fiscal): as
// somas dos livros de entradas e de saídas por grupo de CFOP, as exclusões, as
// despesas operacionais e os totais das três tabelas da declaração.
//
// Só cálculo: nada aqui grava. Cada grupo de CFOP é uma lista de códigos de quatro
// dígitos comparados por inteiro, e cada código pertence a um só grupo de cada
// tabela; um CFOP do livro que não tem quatro dígitos não entra em grupo nenhum e
// vai para a lista de problemas, para que o usuário o corrija.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::db {
class Session;
}

namespace fiscal::damef {

using platform::text::Currency;

/// Uma linha do livro de entradas ou de saídas.
struct LinhaLivroDamef {
    QString cfop;
    Currency valorContabil, baseIcms, icms, isentas, outras, impFonte;
};

/// As linhas das três tabelas da declaração, campo a campo (os nomes das colunas).
struct DeclaracaoDamef {
    std::map<QString, Currency> entradas;   ///< DAMEF_E
    std::map<QString, Currency> saidas;     ///< DAMEF_S
    std::map<QString, Currency> totais;     ///< DAMEF_T
    QStringList problemas;                  ///< CFOPs malformados, um por linha do livro
};

/// Os campos de valor de DAMEF_E (`saidas` falso) ou de DAMEF_S, na ordem da tabela.
QStringList CamposMovimentoDamef(bool saidas);
/// Os campos de valor de DAMEF_T, na ordem da tabela.
QStringList CamposTotaisDamef();
/// As catorze despesas operacionais lidas de contas (sem DO_Espaco).
QStringList CamposDespesasDamef();

/// Confere os textos do período (dd/mm/aaaa) contra o exercício atual.
platform::Result<std::pair<QDate, QDate>> ConferirPeriodoDamef(const QString &inicial, const QString &final,
                                                               int exercicio);

/// Uma declaração com todos os valores em zero.
DeclaracaoDamef DeclaracaoZerada();

/// Gera a declaração a partir dos livros do período e dos saldos das contas
/// (código da conta -> saldo), com as contas de despesa da configuração
/// (campo DO_ -> código da conta). Valores digitados não sobrevivem: tudo é zerado
/// antes. Os totais já saem recalculados.
DeclaracaoDamef GerarDamef(const std::vector<LinhaLivroDamef> &entradas, const std::vector<LinhaLivroDamef> &saidas,
                           const std::map<QString, QString> &contasDespesa,
                           const std::map<QString, Currency> &saldosContas);

/// Lê o livro da empresa na pasta do exercício ("Entr" ou "Said" seguido do código
/// da empresa), em ordem de data, só as linhas com data de `de` a `ate` inclusive.
/// Falha quando o livro não abre, nomeando-o.
platform::Result<std::vector<LinhaLivroDamef>> LerLivroDamef(platform::db::Session *sessao,
                                                             const QString &pastaExercicio, const QString &prefixo,
                                                             const QString &codigoEmpresa, const QDate &de,
                                                             const QDate &ate);

/// O andamento de uma leitura: as linhas lidas e o total a ler.
using AndamentoDamef = std::function<void(int lidas, int total)>;

/// Os livros de entradas e de saídas do período.
struct LivrosDamef {
    std::vector<LinhaLivroDamef> entradas, saidas;
};

/// Lê os dois livros da empresa no período, como LerLivroDamef. O andamento começa
/// em 0 com o total das linhas do período dos dois livros e avança uma a cada linha
/// lida, das entradas e depois das saídas. Falha, sem andamento, quando um dos
/// livros não abre.
platform::Result<LivrosDamef> LerLivrosDamef(platform::db::Session *sessao, const QString &pastaExercicio,
                                             const QString &codigoEmpresa, const QDate &de, const QDate &ate,
                                             const AndamentoDamef &andamento = {});

/// As saídas do livro caixa da empresa ("Caix" e o código, na pasta do exercício)
/// com data de `de` a `ate`, somadas por conta debitada: a fonte das despesas
/// operacionais quando a configuração pede o livro caixa com conta ("X").
platform::Result<std::map<QString, Currency>> SaidasCaixaPorConta(platform::db::Session *sessao,
                                                                  const QString &pastaExercicio,
                                                                  const QString &codigoEmpresa, const QDate &de,
                                                                  const QDate &ate);

/// A empresa como as linhas da declaração a identificam.
struct EmpresaDamef {
    QString codigo, razaoSocial, cnpj, inscricaoEstadual;
};

/// Grava as linhas de DAMEF_E, DAMEF_S e DAMEF_T da empresa na pasta de dados, cada
/// uma achada pela chave da empresa e do período `de`..`ate` (ou incluída quando
/// o período ainda não tem linha): a declaração de um período nunca cai na linha de
/// outro. Uma linha que não grava tem a edição desfeita e a falha é devolvida.
platform::Status GravarDamef(platform::db::Session *sessao, const QString &pastaDados, const EmpresaDamef &empresa,
                             const QDate &de, const QDate &ate, const DeclaracaoDamef &declaracao);

/// A declaração gravada da empresa e do período, ou nada quando não há linha.
platform::Result<std::optional<DeclaracaoDamef>> LerDamef(platform::db::Session *sessao, const QString &pastaDados,
                                                          const QString &codigoEmpresa, const QDate &de,
                                                          const QDate &ate);

/// Os períodos da empresa que têm declaração gravada (linha em DAMEF_E), em ordem
/// de data inicial e final.
platform::Result<QList<std::pair<QDate, QDate>>> PeriodosDamef(platform::db::Session *sessao, const QString &pastaDados,
                                                               const QString &codigoEmpresa);

/// Exclui a declaração da empresa no período: as linhas de DAMEF_S e DAMEF_T e a de
/// DAMEF_E, todas ou nenhuma.
platform::Status ExcluirDamef(platform::db::Session *sessao, const QString &pastaDados, const QString &codigoEmpresa,
                              const QDate &de, const QDate &ate);

/// Recalcula todos os totais das três tabelas a partir das suas partes.
void RecalcularTotais(DeclaracaoDamef &declaracao);

/// A declaração em texto, um "TABELA.campo=valor" por linha, na ordem das tabelas.
QString TextoDamef(const DeclaracaoDamef &declaracao);

} // namespace fiscal::damef
