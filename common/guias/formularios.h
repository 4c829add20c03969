// O desenho das guias: quadros numerados com o rótulo em cima e o valor embaixo,
// a linha de corte entre as duas vias de uma folha e a montagem de um documento
// com uma folha por guia.
#pragma once

#include "platform/report/report.h"

#include <QString>

#include <functional>

namespace common::guias {

/// Um texto na faixa, em milímetros, no corpo `pontos`.
platform::report::Element &TextoGuia(platform::report::Band &b, double x, double y, double w, const QString &texto,
                                     platform::report::Align a = platform::report::Align::Left, double pontos = 7,
                                     bool negrito = false);

/// Um quadro com o número e o rótulo no alto, à esquerda, e o valor na linha de
/// baixo (à direita, precedido de "->" quando `seta`).
void QuadroGuia(platform::report::Band &b, double x, double y, double w, double h, const QString &numero,
                const QString &rotulo, const QString &valor, bool seta = false,
                platform::report::Align alinhamento = platform::report::Align::Right);

/// A linha tracejada de corte, de lado a lado, na altura `y`.
void LinhaDeCorte(platform::report::Band &b, double y, double largura);

/// A folha retrato (A4 ou Carta) de uma guia de desenho fixo com `larguraMm` de
/// largura: o desenho fica como é, centrado, as margens dos lados repartem o que sobra.
platform::report::PageSetup FolhaGuia(platform::report::Paper papel, double larguraMm, double topoMm, double baixoMm);

/// Um documento com uma folha por guia: `desenhar` recebe a faixa de cada folha e
/// o índice da guia.
platform::report::Document FolhasDeGuias(const QString &titulo, const platform::report::PageSetup &pagina, int guias,
                                         const std::function<void(platform::report::Band &, int)> &desenhar);

} // namespace common::guias
