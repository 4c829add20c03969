// Os três modelos de impressão dos recibos de pagamento: o modo texto de 33 linhas
// para impressoras matriciais (só os dados, para o formulário, ou com fios e títulos,
// em papel comum), o formulário pré-impresso de 240 × 140 mm e o recibo completo em
// papel Carta, com duas vias por folha.
#pragma once

#include "folha/holerites/holerites.h"
#include "platform/report/page.h"
#include "platform/textprint/textdocument.h"

#include <QImage>

namespace folha::holerites {

/// O período como sai nos formulários: a competência sozinha ("MM/AA") vira o mês
/// por extenso e o ano; os textos mais longos saem como estão.
QString PeriodoFormulario(const QString &campo4);

/// Modo texto: uma página de 33 linhas por recibo, na ordem da lista.
platform::textprint::TextDocument ImprimeHollerithPreImpresso(const std::vector<Holerite> &holerites,
                                                             const OpcoesHolerite &opcoes);

/// O formulário pré-impresso (240 × 140 mm): um recibo por página; o bloco da
/// empresa só com "Imprimir dados da empresa".
platform::report::Document FormHollerith(const std::vector<Holerite> &holerites, const OpcoesHolerite &opcoes);

/// O recibo completo em papel Carta: duas vias iguais por página, a de cima
/// "Recibo de Pagamento de Salários", a de baixo "Demonstrativo de Pagamento".
platform::report::Document FormHolRecibo(const std::vector<Holerite> &holerites);

/// A faixa da direita do recibo completo: a declaração de recebimento, a data e a
/// assinatura do funcionário, em pé.
QImage DeclaracaoRecebimento();

} // namespace folha::holerites
