// Rotinas de campo que as regras de gravação usam em todas as tabelas: zerar os
// números vazios e arredondar os valores ao centavo antes de gravar, cortar um valor
// ao centavo como os bens do ativo e as bases de ICMS pedem, trazer datas de ano com
// dois algarismos para a janela de 1950 a 2050, e reler a tabela depois de gravar
// para que as outras estações vejam a mudança.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <QVariantList>

#include <functional>
#include <memory>

namespace platform::db {
class Dataset;
class Field;
class Table;
class Transaction;
} // namespace platform::db

namespace common {
class Interacao;
}

namespace fiscal::regras {

/// Percorre os campos do último ao primeiro: número, inteiro ou moeda vazio passa a
/// 0; moeda preenchida é arredondada ao centavo com meio centavo para o centavo par
/// (2,125 → 2,12; 2,375 → 2,38). Números de ponto flutuante não são arredondados.
/// Um campo que não aceita o valor gera o aviso "Erro ao zerar o campo ..." e o
/// percurso continua. O conjunto deve estar em edição ou inclusão.
void ZerarCampos(platform::db::Dataset &dados, common::Interacao *avisos);
/// O mesmo, com a falha de um campo entregue a `avisar`.
void ZerarCampos(platform::db::Dataset &dataset, const std::function<void(const QString &)> &avisar);

/// Corta um valor de moeda ao centavo somando meio centavo (afastando do zero) e
/// descartando o resto (10,005 → 10,01; 10,004 → 10,00; -1,234 → -1,23; -30,00 fica;
/// 1.234,565 → 1.234,57). Grava só
/// quando o valor muda, com o evento de mudança do campo desligado durante a gravação.
/// Campo vazio fica vazio.
platform::Status TruncaCasaDecimal(platform::db::Field &campo);

/// O valor cortado como TruncaCasaDecimal o grava.
double TruncaCasaDecimalValor(double valor);

/// Janela de anos das datas: ano antes de 1950 ganha 100 anos, depois de 2050 perde
/// 100; dia e mês ficam. Só age em campos de data preenchidos.
platform::Status VerData(platform::db::Field &campo);

/// Relê a tabela depois de uma gravação, para que as outras estações a vejam.
platform::Status SalvaRede(platform::db::Dataset &dados);
/// Relê a tabela depois de uma exclusão.
platform::Status ApagaRede(platform::db::Dataset &dados);

/// Encerra sem mensagem a operação que cancelou a edição.
platform::Status Aborta(platform::db::Dataset &dados);

/// Recusa de uma regra: mostra `texto` como erro e devolve o cancelamento silencioso.
platform::Status RecusaErro(common::Interacao *avisos, const QString &texto);
/// Recusa de uma regra com caixa de informação.
platform::Status RecusaInformacao(common::Interacao *avisos, const QString &texto);

/// Texto do campo (vazio quando o conjunto não tem o campo).
QString Texto(platform::db::Dataset &dados, const QString &campo);
/// Grava `valor` (texto) no campo; texto vazio grava vazio.
void Gravar(platform::db::Dataset &dados, const QString &campo, const QString &valor);
/// Grava `valor` quando o campo está vazio.
void GravarSeVazio(platform::db::Dataset &dados, const QString &campo, const QString &valor);

/// Um segundo cursor, aberto, sobre o mesmo arquivo de `dados` (uma tabela), com o
/// mesmo filtro quando `mesmoFiltro`. Sem eventos: serve para procurar e para mexer
/// em linhas sem passar pelas regras do conjunto.
platform::Result<std::unique_ptr<platform::db::Table>> SegundoCursor(platform::db::Dataset &dados,
                                                                       bool mesmoFiltro = false);
/// Segundo cursor sobre o arquivo `arquivo` da mesma pasta de `dados`; nada quando o
/// arquivo não existe.
platform::Result<std::unique_ptr<platform::db::Table>> CursorVizinho(platform::db::Dataset &dados,
                                                                       const QString &arquivo);

/// Apaga, pelo índice `indice` (vazio: chave primária), as linhas do arquivo de `dados`
/// cuja chave começa por `chave`, sem passar pelos eventos do conjunto; relê `dados`.
/// Tudo ou nada: as linhas saem numa transação, e uma falha no meio deixa a faixa
/// inteira no arquivo. Dentro de uma transação de quem chamou (TransacaoNoArquivo),
/// a faixa só sai de vez quando aquela for confirmada.
platform::Status ApagarFaixa(platform::db::Dataset &dados, const QString &indice, const QVariantList &chave);

/// Uma transação no arquivo de `dados` (aberto ou não): as gravações de qualquer
/// conjunto sobre o mesmo arquivo entram nela até commit(); sem commit, nada fica.
platform::Result<std::unique_ptr<platform::db::Transaction>> TransacaoNoArquivo(platform::db::Dataset &dados);

} // namespace fiscal::regras
