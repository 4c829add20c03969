// Os dois módulos de dados da folha vistos pela manutenção das tabelas: o que fechar
// antes de criar, reindexar ou copiar arquivos, e os dois grupos que reabrem depois
// (as tabelas do sistema e as da empresa), na ordem e com os rótulos das mensagens.
#pragma once

#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/tabelas/modulosfolha.h"

namespace folha::dados {

class ModulosDadosFolha : public tabelas::ModulosFolha {
public:
    /// `outrasParaFechar`: as tabelas da janela principal e da de preferências, que
    /// fecham com as dos módulos.
    ModulosDadosFolha(TDM1 &dm1, TDM2 &dm2, const AmbienteFolha &ambiente,
                      std::vector<platform::db::Dataset *> outrasParaFechar = {});

    std::vector<platform::db::Dataset *> tabelasParaFechar() override;
    /// Empresas ... SalAltr, Verbas, CodPVerb, os registros de uso (só quando os
    /// arquivos existem na pasta de instalação) e Func.
    std::vector<tabelas::TabelaReaberta> tabelasDoSistema() override;
    /// Func ... SalAltr; depois os menus do usuário, cada um por si, só quando o
    /// arquivo de menus existe na pasta de dados.
    std::vector<tabelas::TabelaReaberta> tabelasDaEmpresa() override;

private:
    TDM1 &m_dm1;
    TDM2 &m_dm2;
    AmbienteFolha m_ambiente;
    std::vector<platform::db::Dataset *> m_outras;
};

} // namespace folha::dados
