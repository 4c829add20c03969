// A listagem das opções do menu ("LISTAGEM DE OPÇÕES DO MENU"): as legendas do
// menu, uma por linha, gravadas na tabela de textos de relatório (RltrTxt.db,
// campos Texto1 a Texto3) e impressas com os três níveis recuados da esquerda
// para a direita. A mesma listagem serve aos dois programas: muda só o rótulo
// do sistema.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <QString>
#include <memory>
#include <vector>

namespace comum {

/// Uma linha da tabela de textos de relatório: só um dos três textos é preenchido
/// (o menu do topo, o item ou o item do submenu).
struct LinhaTextosRelatorio {
    QString Texto1;
    QString Texto2;
    QString Texto3;
};

/// Apaga, uma a uma, as linhas da tabela de textos (aberta) e acrescenta `linhas`
/// na ordem, gravando cada uma. Para na primeira falha, com o erro da tabela.
platform::Status GravarTextosRelatorio(platform::db::Dataset &textos, const std::vector<LinhaTextosRelatorio> &linhas);

/// O relatório da listagem sobre a tabela de textos: título "LISTAGEM DE OPÇÕES DO
/// MENU", o rótulo do sistema (`sistema`, ex. "Sistema: VornEscrita"), data, hora e
/// página no cabeçalho, uma linha por linha da tabela. `textos` vive enquanto o
/// relatório roda.
std::unique_ptr<platform::report::Report> ListagemOpcoesMenu(platform::report::DataSource &textos,
                                                             const QString &sistema);

} // namespace comum
