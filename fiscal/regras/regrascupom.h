// Regras de gravação das reduções diárias do emissor de cupom fiscal (cabeçalho do
// dia, linhas por alíquota e totalizadores parciais), com a memória do próximo dia na
// configuração do programa, e das duplicatas e contas a pagar e a receber.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "platform/errors/result.h"

namespace platform::db {
class Dataset;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// Seção da configuração com a memória do emissor da empresa `codigo`.
QString SecaoMemoriaCupom(const QString &codigo);
/// Contador de redução Z + 1 com zeros à esquerda até seis algarismos; nada quando o
/// contador não é um número.
std::optional<QString> ProximoCoo(const QString &contadorReducaoZ);

/// O dia novo começa com o que a memória guardou do dia anterior.
Status ECFMAposInserir(Conjunto &ecfm, const AmbienteRegras &ambiente);
/// Zera, completa COO final e contador com "000000" e, com a janela de lançamento
/// aberta e linha nova, grava a memória do próximo dia.
Status ECFMAntesGravar(Conjunto &ecfm, const AmbienteRegras &ambiente);
/// Apaga as linhas por alíquota e os totalizadores do dia.
Status ECFMAntesApagar(Conjunto &ecfm, Conjunto &ecfa, Conjunto &ecft);
/// Só inclui linha com o cabeçalho gravado.
Status ECFLinhaAntesInserir(Conjunto &ecfm, const AmbienteRegras &ambiente);
Status ECFAAposInserir(Conjunto &ecfa, Conjunto &ecfm, const AmbienteRegras &ambiente);
Status ECFTAposInserir(Conjunto &ecft, Conjunto &ecfm);

/// Contas a pagar e a receber: fornecedor atual e indicadores padrão da empresa.
Status ContasAposInserir(Conjunto &contas, const AmbienteRegras &ambiente);

} // namespace fiscal::regras
