// O que as operações de manutenção de tabelas pedem aos módulos de dados (TDM1,
// TDM2, TDM3) e à janela principal: as tabelas do sistema na ordem em que reabrem,
// todas as tabelas a fechar, a empresa atual e o seletor de empresas. Os módulos
// de dados implementam esta interface.
#pragma once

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

class ModulosDados {
public:
    virtual ~ModulosDados() = default;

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

    /// "Código" da empresa atual, como mostrado; vazio sem empresa.
    virtual QString codigoEmpresaAtual() const = 0;
    virtual QString razaoSocialAtual() const = 0;
    /// True quando a tabela de empresas está aberta.
    virtual bool empresasAberta() const = 0;
    /// True quando o cadastro de empresas tem ao menos uma empresa.
    virtual bool haEmpresas() = 0;
    /// Torna atual a empresa de código `codigo`; false quando não a acha.
    virtual bool posicionarEmpresa(const QString &codigo) = 0;
    /// Mostra o seletor de empresas; true quando o usuário escolhe uma (ela fica atual).
    virtual bool escolherEmpresa() = 0;
};

} // namespace fiscal::tabelas
