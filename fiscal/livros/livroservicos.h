// O Livro Registro de Prestação de Serviços do mês: as notas de serviço com o ISS,
// as atividades mistas, as subempreitadas e o imposto de renda retido, os totais
// do mês (ISSRESU.DB) e o resumo da base e do ISS por alíquota (ISSALIQ.DB). As
// duas tabelas são do sistema, compartilhadas: cada execução as refaz e imprime sob
// a trava delas. Nenhuma nota é alterada.
#pragma once

#include "fiscal/livros/livrosregistro.h"

namespace fiscal::livros {

struct LinhaAliquotaISS {
    QString aliquota;  ///< o texto da alíquota, como digitado (a chave)
    Currency base, iss;
};

struct TotaisServicos {
    Currency contabil, base, iss, isentas, atividadesMistas, subempreitadas, impostoFonte;
    friend bool operator==(const TotaisServicos &, const TotaisServicos &) = default;
};

struct TabelasServicos {
    platform::db::Table *servicos = nullptr;
    platform::db::Table *aliquotas = nullptr;  ///< ISSALIQ.DB
    platform::db::Table *resumo = nullptr;     ///< ISSRESU.DB
};

struct LivroServicosImpresso {
    platform::report::Document documento;
    std::vector<LinhaAliquotaISS> aliquotas;  ///< na ordem da alíquota (texto)
    TotaisServicos totais;
    bool semMovimento = false;
};

Result<LivroServicosImpresso> ImprimirLivroServicos(const TabelasServicos &tabelas, const EmpresaLivro &empresa,
                                                    const ParametrosLivro &parametros);

} // namespace fiscal::livros
