// Primeiro módulo de dados da folha: as tabelas do sistema da pasta de dados da
// folha (empresas e a empresa atual, o contabilista, as tabelas de códigos, os
// afastamentos e o histórico de salários do funcionário atual, a guia de FGTS da
// rescisão, a mala direta), duas tabelas da pasta de dados do programa fiscal
// (históricos e contas do caixa) e as regras de gravação de cada uma. A empresa atual
// de todo o programa da folha é a linha atual de Empresas; o seu código dá nome à
// pasta da empresa e aos arquivos de cada empresa.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/dados/ambientefolha.h"
#include "folha/dados/janelasfolha.h"
#include "folha/tabelas/atualizacaoestrutura.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QString>

#include <vector>

namespace folha::dados {

class TDM2;

using platform::Status;
using platform::db::Dataset;
using platform::db::Query;
using platform::db::Table;

class TDM1 {
public:
    TDM1(platform::db::Session &sessao, common::Interacao &ui, AmbienteFolha ambiente, JanelasFolha &janelas);
    ~TDM1();
    TDM1(const TDM1 &) = delete;
    TDM1 &operator=(const TDM1 &) = delete;

    Table Contador, Arquivos, Codigos, Empresas;
    Table Nacion, CBO, Vinculo, Munic, NatJur, TPADM, Instrucao, Deslig;
    Table GRFC, Info1, Info2, CadSind, DARFSimples, DARFNormal, TbMailing, TbGrpMail, TbEmail;
    Table Historic, ContasCx, Afastam, SalAltr, CrossTab;
    Query QuryQlqrUso;

    /// O segundo módulo: o funcionário atual e as tabelas que a exclusão de uma empresa
    /// esvazia. Os afastamentos, os reajustes e a guia da rescisão ficam detalhes dele.
    void LigarSegundoModulo(TDM2 *dm2);

    /// Aplica as atualizações de estrutura antes de abrir as tabelas que mudaram.
    void LigarAtualizacao(tabelas::AtualizacaoEstrutura *atualizacao) { m_atualizacao = atualizacao; }

    /// Todas as tabelas e consultas do módulo, para fechar.
    std::vector<Dataset *> Conjuntos();

    // Rotinas compartilhadas.
    void ZerarCampos(Dataset &dados);
    void TirarEspacosInicioFim(Dataset &dados);
    /// A mensagem comum de falha de gravação de uma tabela.
    void PostError_Global(const Table &tabela, const platform::Error &erro);
    /// Mostra às outras estações o que foi gravado ou apagado: cada gravação já vai ao
    /// disco na sua transação; resta reler a tabela.
    void SalvaRede(Dataset &dados);
    void ApagaRede(Dataset &dados);
    void EsvaziarBuffer(Dataset &dados);

    /// O código da empresa atual ("" sem empresa).
    QString CodigoEmpresa() const;
    /// A pasta da empresa atual (pasta de dados + código); vazio quando o código não é
    /// de quatro letras ou algarismos.
    QString PastaEmpresa() const;

    /// Apaga a empresa atual: todas as linhas ligadas a ela nas tabelas do sistema
    /// (funcionários, dependentes, afastamentos, reajustes, ponto, sócios, autônomos,
    /// pró-labore, serviços, retenções, comprovantes, SEFIP, guias) e todos os arquivos
    /// da sua pasta, numa só vez: tudo ou nada. É o evento antes de apagar de Empresas,
    /// depois da pergunta; a linha da empresa sai em seguida.
    Status ApagarDadosEmpresa();

    // Mensagens.
    static QString TextoCodigoObrigatorio();
    static QString TextoCodigoInvalido();
    static QString TextoCodigoRepetido();
    /// O código de uma empresa gravada mudado: a gravação o recusa.
    static QString TextoCodigoGravado();

private:
    void configurar();
    void ligarEventos();
    Status empresasAntesDeGravar(Dataset &ds);
    Status empresasAntesDeApagar(Dataset &ds);
    bool codigoEmUsoPorOutra(const QString &codigo);

    platform::db::Session &m_sessao;
    common::Interacao &m_ui;
    AmbienteFolha m_ambiente;
    JanelasFolha &m_janelas;
    TDM2 *m_dm2 = nullptr;
    tabelas::AtualizacaoEstrutura *m_atualizacao = nullptr;
};

} // namespace folha::dados
