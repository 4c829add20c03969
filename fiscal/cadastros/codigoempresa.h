// O código da empresa no cadastro de empresas: o formato (quatro letras ou
// algarismos, porque o código entra no nome dos arquivos da empresa) e a unicidade.
// Duas empresas com o mesmo código dividiriam todos os arquivos por empresa; por
// isso a repetição é recusada ao sair do campo e também na gravação, qualquer que
// seja o caminho que levou à gravação.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>
#include <optional>

namespace fiscal::cadastros {

/// "       Este código deve ter 4 caracteres.       "
QString MensagemCodigoQuatroCaracteres();
/// "       Código já existente.       "
QString MensagemCodigoJaExistente();
/// Código de quatro caracteres com algum que não é letra ou algarismo.
QString MensagemCodigoCaracteresInvalidos();

/// O que há de errado com um código digitado.
enum class SituacaoCodigo { Valido, TamanhoErrado, CaracteresInvalidos };

/// Confere o formato de `codigo` (o texto como está no campo, sem aparar).
SituacaoCodigo ConferirFormatoCodigo(const QString &codigo);
/// A mensagem de uma situação que não é `Valido` (vazio para `Valido`).
QString MensagemSituacaoCodigo(SituacaoCodigo situacao);

/// Procura em `codigos` (um segundo conjunto sobre o cadastro de empresas, aberto
/// ou fechado) outra empresa com o código `codigo`, sem distinção de maiúsculas (os
/// nomes de arquivo também não distinguem). `numeroProprio` é o NUMEMPRESA da
/// própria linha, que não conta como repetição (nada numa inclusão). O conjunto é
/// fechado e reaberto antes, para ver as gravações de outras estações.
platform::Result<bool> CodigoJaExiste(platform::db::Dataset &codigos, const QString &codigo,
                                      std::optional<qint64> numeroProprio);

/// A regra de gravação do código: só age numa inclusão ou quando o código mudou.
/// Código vazio passa (quem recusa o vazio é a regra de gravação do módulo de
/// dados); formato errado ou código repetido recusam com a mensagem mostrada por
/// `avisar`, e a gravação termina com o cancelamento silencioso.
platform::Status ConsistirCodigoAntesGravar(platform::db::Dataset &empresas, platform::db::Dataset &codigos,
                                            const std::function<void(const QString &)> &avisar);

/// Liga ConsistirCodigoAntesGravar ao beforePost de `empresas`, depois da regra que
/// já estiver lá (que roda primeiro e pode recusar antes).
void InstalarConsistenciaCodigo(platform::db::Dataset &empresas, platform::db::Dataset &codigos,
                                std::function<void(const QString &)> avisar);

} // namespace fiscal::cadastros
