// Regras de gravação que todos os conjuntos de dados da folha compartilham: campos
// vazios que viram zero (e lógicos vazios que viram verdadeiro) com a moeda em dois
// decimais, brancos tirados dos textos, datas de dois algarismos trazidas para 1950
// a 2050, os tipos de evento de erro de gravação (com o reparo da chave que mantém
// a linha digitada) e a exclusão de todas as linhas ligadas a uma chave, em vários
// arquivos, toda ou nada.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform::db {
class Field;
class Session;
class Table;
} // namespace platform::db

namespace folha::dados {

/// Na linha em edição de `dados`, do último campo ao primeiro: número, inteiro ou
/// moeda vazio vira 0; lógico vazio vira verdadeiro; moeda preenchida fica com dois
/// decimais, metade para longe do zero (10,125 dá 10,13). Datas e textos ficam.
void ZerarCampos(platform::db::Dataset &dados);

/// O que ZerarCampos põe num campo vazio do tipo `tipo`: 0 no número, no inteiro e na
/// moeda, verdadeiro no lógico; nos demais tipos o campo fica vazio (valor nulo).
QVariant ValorDoCampoVazio(platform::db::FieldKind tipo);

/// Na linha em edição, tira os brancos do começo e do fim de cada texto preenchido.
void TirarEspacosInicioFim(platform::db::Dataset &dados);

/// Um campo de data preenchido com ano antes de 1950 ganha 100 anos; depois de 2050
/// perde 100 (dia e mês ficam). É o evento de mudança dos campos de data.
platform::Status VerData(platform::db::Field &campo);

/// Tipos de evento de erro de gravação.
enum class TipoErroGravacao {
    A,  ///< reparo da chave numa "Key violation.", depois a mensagem comum
    B,  ///< só o reparo da chave
    C,  ///< "Este CNPJ já foi cadastrado anteriormente." e a mensagem comum, sem reparo
};

/// Liga o evento de erro de gravação de `tabela`. Numa "Key violation." com o contador
/// de autoincremento atrás das linhas, o contador é corrigido e a gravação repetida:
/// a linha que o usuário digitou é gravada com o número seguinte, sem mensagem. Nos
/// demais casos a gravação falha, a linha fica em edição e o tipo decide a mensagem.
void InstalarErroGravacao(platform::db::Table &tabela, TipoErroGravacao tipo, common::Interacao &ui);

/// Um arquivo de tabela e as linhas dele a apagar: as que têm em cada campo de
/// `chave` o valor dado (comparado sem os brancos das pontas).
struct LinhasAApagar {
    QString pasta;
    QString arquivo;
    std::vector<std::pair<QString, QString>> chave;
};

/// Apaga as linhas de todos os `alvos` e os arquivos `arquivos`, tudo ou nada: cada
/// arquivo de linhas tem a sua transação, os arquivos a apagar são conferidos e postos
/// de lado (nenhuma outra estação com eles abertos) antes de qualquer confirmação, e
/// só então as transações são confirmadas juntas e os arquivos apagados. Qualquer
/// falha antes disso desfaz tudo. Um arquivo de linhas que não existe fica de fora.
platform::Status ApagarJuntos(platform::db::Session &sessao, const std::vector<LinhasAApagar> &alvos,
                              const QStringList &arquivos = {});

} // namespace folha::dados
