// O uso exclusivo das tabelas compartilhadas de um resumo (o resumo por CFOP e por
// UF dos livros, o resumo do livro do ICMS, o do inventário) durante uma execução:
// refazer, gravar e imprimir. Uma segunda execução, nesta ou noutra estação, recebe
// o aviso de que as tabelas estão em uso em vez de misturar os seus totais.
#pragma once

#include "platform/db/table.h"
#include "platform/db/tablelock.h"
#include "platform/errors/result.h"

#include <memory>
#include <vector>

namespace fiscal::tabelas {

class TravaResumos {
public:
    /// Trava os arquivos das tabelas dadas (abertas ou não), na ordem dada.
    static platform::Result<std::unique_ptr<TravaResumos>> Tomar(const std::vector<const platform::db::Table *> &tabelas);

private:
    std::vector<std::unique_ptr<platform::db::TableLock>> m_travas;
};

/// O texto mostrado quando outra execução tem as tabelas do resumo.
QString MensagemResumoEmUso();

} // namespace fiscal::tabelas
