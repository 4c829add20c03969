// A listagem das verbas usadas na folha mensal de um ano-base, para o usuário achar
// os códigos das contribuições sindicais: código e descrição, uma verba por linha.
#pragma once

#include "platform/report/report.h"

#include <memory>
#include <utility>
#include <vector>

namespace folha::rais {

/// "LISTAGEM DE VERBAS UTILIZADAS NO ANO-BASE " e o ano.
QString TituloListagemVerbas(int anoBase);

/// Os dados da listagem (campos "CodigoVerba" e "DescricaoVerba").
std::unique_ptr<platform::report::MemoryDataSource> FonteListagemVerbas(
    const std::vector<std::pair<QString, QString>> &verbas);

/// O relatório A4 retrato: o título centrado, "Folha: " e a página à esquerda,
/// "Data/Hora: " à direita, um traço, e uma linha por verba.
std::unique_ptr<platform::report::Report> ListagemVerbasAnoBase(platform::report::DataSource &verbas, int anoBase);

} // namespace folha::rais
