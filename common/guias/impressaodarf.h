// As quatro impressões do DARF: no formulário pré-impresso (só os valores, no
// papel de trator de 102 mm) e no formulário inteiro desenhado numa folha A4,
// duas vias por folha com a linha de corte; para o DARF do Simples e para o DARF
// das demais receitas. Uma folha (ou meia folha) por linha do lote.
#pragma once

#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace common::guias {

/// Uma linha de DARF para a impressão (DARFNORM ou DARFSIMP, dos dois programas).
struct LinhaDarf {
    QString nome, telefone, observacoes, cgc, percentual, codigoReceita, referencia;
    QDate periodo, vencimento;
    platform::text::Currency receitaAcumulada, principal, multa, juros, total;
};

/// `simples`: as linhas são do DARFSIMP; `preImpresso`: só os valores, no papel do
/// formulário; senão o formulário inteiro, duas vias por folha.
platform::report::Document ImpressaoDarf(const std::vector<LinhaDarf> &linhas, bool simples, bool preImpresso);

} // namespace common::guias
