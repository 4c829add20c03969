// A impressão da DAMEF: o resumo das entradas, o das saídas e a declaração (os
// totais), três relatórios A4 em retrato, um depois do outro. E o texto com que a
// janela confirma a colagem da configuração das contas de despesa.
#pragma once

#include "fiscal/damef/damef.h"
#include "platform/report/page.h"

namespace fiscal::damef {

/// Os rótulos das catorze contas de despesa, na ordem de CamposDespesasDamef().
QStringList RotulosDespesasDamef();

/// A pergunta que confirma a colagem das catorze contas copiadas (na ordem de
/// CamposDespesasDamef()), com cada conta após o seu rótulo.
QString TextoColarConfiguracao(const QStringList &contasCopiadas);

/// Os três relatórios da declaração da empresa no período, um após o outro.
platform::report::Document ImprimirDamef(const DeclaracaoDamef &declaracao, const EmpresaDamef &empresa,
                                         const QDate &de, const QDate &ate);

} // namespace fiscal::damef
