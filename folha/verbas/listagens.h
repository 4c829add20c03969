// As listagens simples dos cadastros da folha: um título, um subtítulo, data e
// página no cabeçalho, os títulos das colunas e uma linha por linha dos dados.
// Servem à lista das rotinas de cálculo, à relação de verbas, à padronização de
// verbas e às relações de controle.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/page.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace folha::verbas {

struct ColunaListagem {
    QString titulo;
    QString campo;       ///< o campo da fonte de dados
    double larguraMm;
    bool direita = false;
    QString formato;     ///< formato de exibição (por exemplo "#,##0.00")
};

struct Listagem {
    std::unique_ptr<platform::report::MemoryDataSource> dados;
    std::unique_ptr<platform::report::Report> relatorio;
};

/// A listagem sobre `dados` (que passa a ser dela). Cabeçalho: "Vorn" e o nome do
/// sistema, o título, o subtítulo quando há, "Data: " e "Página: ".
Listagem MontarListagem(const QString &titulo, const QString &subtitulo, std::vector<ColunaListagem> colunas,
                        std::unique_ptr<platform::report::MemoryDataSource> dados, const QDateTime &agora);

} // namespace folha::verbas
