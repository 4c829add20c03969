// O que as operações de manutenção de tabelas pedem aos módulos de dados (TDM1,
// TDM2, TDM3) e à janela principal: as tabelas do sistema na ordem em que reabrem,
// todas as tabelas a fechar e a empresa atual (EmpresaAtual). Os módulos de dados
// implementam esta interface.
#pragma once

#include "fiscal/tabelas/empresaatual.h"
#include "platform/errors/result.h"

#include <QString>

#include <vector>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace fiscal::tabelas {

/// Uma tabela do sistema reaberta pela manutenção, com o rótulo que a nomeia na
/// mensagem de falha ("Empresa2.db").
struct TabelaDoSistema {
    platform::db::Table *tabela = nullptr;
    QString rotulo;
    /// As tabelas de menus do usuário: abertas só quando o arquivo de menus existe.
    bool menuDoUsuario = false;
};

class ModulosDados : public EmpresaAtual {
public:
    /// As tabelas do sistema, na ordem de reabertura: Empresas, TbIE_ST_UF, TbSitDocF,
    /// Munic, Forn_Alt, TbItem_Alt, Codigos, Contador, Arquivos, Fornecedores, TbNFMod,
    /// CFOP, NovoCFOP, CFOPFat, CFOPFatD, CFOPComp, CFOPComD, Historic, ContasCx,
    /// UnddMdda, TbMenuUsr1, TbMenuUsr2 (estas duas com menuDoUsuario).
    virtual std::vector<TabelaDoSistema> tabelasDoSistema() = 0;
    /// Todas as tabelas dos três módulos, em ordem de módulo e de componente, mais as
    /// tabelas de preferências, a tabela da pesquisa de entradas e as consultas
    /// QueryCaixa e DemoContab: o que fechar antes de mexer em arquivos.
    virtual std::vector<platform::db::Dataset *> tabelasParaFechar() = 0;
    /// Abre as tabelas de preferências (a da janela de preferências e SETUP.db).
    virtual platform::Status abrirPreferencias() { return {}; }
    /// Máscara de edição do campo "CFOP" das entradas e saídas (e suas alíquotas).
    virtual void definirMascaraCfop(const QString &) {}
};

} // namespace fiscal::tabelas
