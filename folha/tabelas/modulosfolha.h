// O que o fechamento e a reabertura das tabelas compartilhadas da folha pedem aos
// módulos de dados (TDM1, TDM2) e à janela principal: todas as tabelas a fechar
// antes de mexer em arquivos, e os dois grupos que reabrem (as do sistema e as da
// empresa), na ordem, cada uma com o rótulo que a nomeia na mensagem de falha. Os
// módulos de dados implementam esta interface.
#pragma once

#include <QString>

#include <vector>

namespace platform::db {
class Dataset;
}

namespace folha::tabelas {

/// Uma tabela reaberta pela manutenção.
struct TabelaReaberta {
    platform::db::Dataset *tabela = nullptr;
    /// O nome do arquivo na mensagem de falha ("Empresas.db").
    QString rotulo;
    /// Quando não vazio: a tabela só abre quando este arquivo existe (os registros de
    /// uso e os menus do usuário); sem ele, fica fechada sem mensagem.
    QString exigeArquivo;
    /// Abre por si: a falha dela não impede as seguintes nem é impedida pelas de antes.
    bool avulsa = false;
};

class ModulosFolha {
public:
    virtual ~ModulosFolha() = default;
    /// Todas as tabelas e consultas compartilhadas, na ordem em que fecham.
    virtual std::vector<platform::db::Dataset *> tabelasParaFechar() = 0;
    /// As tabelas do sistema, na ordem de reabertura.
    virtual std::vector<TabelaReaberta> tabelasDoSistema() = 0;
    /// As tabelas da empresa, na ordem de reabertura (as avulsas no fim).
    virtual std::vector<TabelaReaberta> tabelasDaEmpresa() = 0;
};

} // namespace folha::tabelas
