// "Integrar": os lotes montados da folha entram no diário que o programa fiscal
// mantém para a mesma empresa, no exercício do ano da data da provisão, e a
// competência fica registrada como integrada na empresa da folha.
//
// Antes de gravar: o código da empresa no fiscal, a empresa do fiscal com esse código
// é a mesma (CNPJ ou CEI), os lotes da competência não estão no diário agora (os
// excluídos no fiscal podem entrar de novo) e o plano de contas do fiscal tem as
// contas dos lotes (conferenciadiario.h). A gravação é tudo
// ou nada: lotes, linhas e a última competência integrada numa só transação sobre os
// três arquivos; os números dos lotes são tomados com os arquivos já reservados, de
// modo que duas integrações ao mesmo tempo não repetem um número.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/contabilizacao/lotesfolha.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDateTime>

#include <vector>

namespace folha::contabilizacao {

struct ContextoIntegracaoDiario : ContextoEmpresa {
    QDateTime agora;  ///< o momento dos lançamentos
};

/// O exercício (ano da data da provisão) e os nomes dos arquivos do diário do fiscal.
struct DiarioFiscal {
    QString pasta, lotes, linhas;
};
platform::Result<DiarioFiscal> LocalizarDiarioFiscal(platform::db::Dataset &empresa, const QString &pastaFiscal);

/// A competência "MM/AA" `a` vem depois de `b` (ou é a mesma, com `ouIgual`).
bool CompetenciaPosterior(const QString &a, const QString &b, bool ouIgual);

/// Grava `lotes` no diário do fiscal. Recusas mostram a mensagem e devolvem o
/// cancelamento silencioso. Gravados, "Integração realizada com sucesso!" quando a
/// montagem não deixou lote de fora (`faltam` vazio); senão a mensagem diz que a
/// integração foi feita sem eles, quais são e por quê.
platform::Status IntegrarNoDiario(const ContextoIntegracaoDiario &c, const std::vector<LoteFolha> &lotes,
                                  common::Interacao &ui, const QStringList &faltam = {});

/// A mensagem da integração gravada sem os lotes `faltam`.
QString MensagemIntegracaoSemLotes(const QStringList &faltam);

} // namespace folha::contabilizacao
