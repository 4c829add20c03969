// A troca dos arquivos atuais pelos restaurados de um backup: todos ou nenhum.
//
// Nada é criado nem trocado antes de tudo ser conferido: cada destino fica dentro
// da pasta permitida também depois de resolvidas as ligações simbólicas das
// pastas, e nenhuma tabela que será trocada está aberta em outra estação (como na
// manutenção das tabelas: a trava fica tomada até o fim da troca, e nenhuma outra
// estação segue gravando num arquivo que já não é o da pasta). Depois, cada
// arquivo novo vai para o lado do seu destino, os atuais (e o diário de cada
// tabela, que é do arquivo antigo) vão para um nome de reserva e os novos tomam os
// seus nomes; uma falha em qualquer passo devolve cada arquivo ao que era.
//
// Antes da primeira renomeação fica, na pasta de dados, o registro da troca (cada
// destino e se ele já existia). Se o programa para no meio (morto, falta de
// energia), a próxima partida do programa (RetomarTrocasNaPartida, com as pastas de
// dados dele) acha o registro: com todos os arquivos já trocados a restauração é
// concluída; senão cada arquivo volta ao que era antes dela. O registro só sai
// depois de todas as trocas gravadas no disco, e fica travado enquanto a troca
// corre, para que outra estação não a tome por parada. Uma troca que não pôde ser
// retomada (uma tabela aberta em outra estação) deixa o programa sem abrir as
// tabelas: ninguém grava numa pasta metade restaurada, o que a volta desfaria.
// Enquanto o registro está na pasta, nenhuma tabela dela abre, nem nas estações em
// que o programa já estava aberto antes da restauração (refuseWhileRestorePending):
// a tabela recusa abrir com o aviso da partida.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace common::backup {

struct TrocaPreparada {
    QString preparado;  ///< o arquivo restaurado, na pasta de preparo
    QString destino;    ///< o caminho desta máquina que ele substitui
};

/// O rename do sistema (true quando trocou); os testes passam um que falha.
using Renomear = std::function<bool(const QString &de, const QString &para)>;

/// Troca os arquivos. Erro, com nada trocado nem criado fora da pasta: um destino
/// fora de `permitida`, um destino que é uma pasta, uma tabela aberta em outra
/// estação, e uma falha de gravação (os arquivos já trocados voltam ao que eram).
platform::Status TrocarArquivos(const std::vector<TrocaPreparada> &trocas, const QString &permitida,
                                const Renomear &renomear = {});

/// Conclui ou desfaz a troca que parou no meio em `permitida` e devolve o aviso
/// para o usuário (nada quando não havia troca parada). TrocarArquivos também a
/// chama antes de começar.
std::optional<QString> RetomarTrocaInterrompida(const QString &permitida);

/// O que a partida de um programa fez com as trocas paradas.
struct RetomadaNaPartida {
    QStringList avisos;               ///< as trocas concluídas ou desfeitas, para o usuário
    std::optional<QString> pendente;  ///< a troca que ficou parada: o programa não segue
};

/// A partida de um programa: conclui ou desfaz a troca parada em cada uma das
/// `pastas` (as pastas de dados, onde a restauração grava o registro) e na raiz de
/// dados. Com `pendente` o programa mostra o texto e termina sem abrir as tabelas.
RetomadaNaPartida RetomarTrocasNaPartida(const QStringList &pastas);

} // namespace common::backup
