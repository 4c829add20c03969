// O desfazimento dos lançamentos automáticos: tira do diário as linhas dos códigos de
// operação escolhidos num período e os lotes que ficam sem linhas, para que a
// contabilização possa rodar de novo.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/dados/tdm2.h"

#include <QDate>
#include <QStringList>

#include <functional>

namespace fiscal::contabil {

/// Os códigos de operação na ordem em que são desfeitos, com as legendas da janela.
struct CodigoOperacao {
    const char16_t *codigo;
    const char16_t *legenda;
};
const std::vector<CodigoOperacao> &CodigosDesfazimento();

/// Desfaz os códigos `codigos` entre `inicio` e `fim` (inclusive): nos lotes do
/// período saem as linhas desses códigos e os lotes que ficam sem linhas; as linhas
/// desses códigos datadas no período cujo lote está fora dele saem também, e o lote
/// é somado de novo. Pergunta antes; sem código marcado, avisa e não faz nada. Tudo
/// ou nada. Os códigos se desfazem um a um, na ordem de `codigos`: `aoCodigo` recebe
/// o código que começa (vazio ao fim) e o andamento da interação, (posição, máximo)
/// a cada lote desse código.
platform::Status DesfazerLancamentos(dados::TDM2 &dm2, common::Interacao &ui, const QStringList &codigos,
                                     const QDate &inicio, const QDate &fim,
                                     const std::function<void(const QString &codigo)> &aoCodigo = {});

} // namespace fiscal::contabil
