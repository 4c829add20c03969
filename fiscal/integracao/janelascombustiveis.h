// As janelas dos postos de combustível ligadas aos menus do programa fiscal: o
// cadastro de tanques, bombas, lacres e bicos, o lançamento do LMC, a impressão do
// livro LMC e os registros 88 da Paraíba.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

#include <array>
#include <utility>

namespace fiscal::integracao {

/// As doze tabelas dos registros 88 dos postos da Paraíba, na ordem da janela: o
/// conjunto do módulo de dados e o prefixo do arquivo da empresa.
inline constexpr std::array<std::pair<const char16_t *, const char16_t *>, 12> kTabelasPostosPB = {{
    {u"DM2.PB8801", u"PB01"}, {u"DM2.PB8802", u"PB02"}, {u"DM2.PB8804", u"PB04"}, {u"DM2.PB8806", u"PB06"},
    {u"DM2.PB8814", u"PB14"}, {u"DM2.PB8815", u"PB15"}, {u"DM2.PB8816", u"PB16"}, {u"DM2.PB8817", u"PB17"},
    {u"DM2.PB8818", u"PB18"}, {u"DM2.PB8850", u"PB50"}, {u"DM2.PB8819", u"PB19"}, {u"DM2.PB8820", u"PB20"},
}};

/// Registra os destinos "TFrmTanquesBombasBicos", "TFrmLancaLMC", "TApuraDadosLMC" e
/// "TFrmPostosCombustiveisPB". `principal` e `dados` vivem enquanto as janelas
/// puderem abrir.
void RegistrarJanelasCombustiveis(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
