// Segundo módulo de dados da folha: as tabelas da empresa atual e do funcionário
// atual (o cadastro de funcionários e os seus detalhes, sócios, autônomos,
// pró-labore e serviços), as verbas e os conjuntos padrão de verbas, as tabelas de
// alíquotas, os manipuladores genéricos que as folhas apontam para os arquivos da
// empresa, os documentos da empresa, a integração contábil e o caixa, os menus do
// usuário e a tabela dos textos das listagens. Cada conjunto tem os seus índices,
// ligações mestre-detalhe e os eventos que aplicam as regras de gravação.
//
// Os nomes públicos são os dos conjuntos (TDM2.Paga, TDM2.Verbas ...): as janelas de
// folha os entregam aos motores de cálculo, que recebem as tabelas de quem chama.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/dados/ambientefolha.h"
#include "folha/dados/janelasfolha.h"
#include "folha/tabelas/atualizacaoestrutura.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/tablelock.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace folha::dados {

class TDM1;

using platform::Status;
using platform::db::Dataset;
using platform::db::Query;
using platform::db::Table;

class TDM2 {
public:
    TDM2(platform::db::Session &sessao, common::Interacao &ui, AmbienteFolha ambiente, JanelasFolha &janelas,
         TDM1 &dm1);
    ~TDM2();
    TDM2(const TDM2 &) = delete;
    TDM2 &operator=(const TDM2 &) = delete;

    // Funcionários e cadastros da empresa.
    Table Func, Dependentes, Socios, Autonomos, ProLabore, ServAuton, FunV;
    // Verbas, conjuntos padrão e tabelas de alíquotas.
    Table Verbas, CodVerba, CodPVerb, Verb, TabINSS, TabIRRF, TabSalFam, TabSalMin, ClasseINSS;
    // Manipuladores genéricos dos itens das folhas (apontados para os arquivos da empresa).
    Table Paga, Pg, FechPG, PagF, PgF, FechPGF, PagF2, PgF2, PagR, PgR, FechPGR, Adiantamento, PagQ, PagC;
    // Fechamento, férias, rescisão e documentos da empresa.
    Table Fech, CFerias, Rescisao, PSAC, PontoEletronico, Retencao11, ContrCede, Retencao11Hol, SefipAdic, CRPIRRF;
    Table Toma, Aloc, ItgrCtbl;
    // Integração contábil, plano de contas e caixa do programa fiscal.
    Table LotD, Diario, PesqPlanCont, HistCont, Caixa;
    // Menus do usuário e textos das listagens.
    Table TbMenuUsr1, TbMenuUsr2, Rltr_Texto;
    // Consultas de uso livre.
    Query Relatorios, QuryRltr, DemoContab, QuryQlqrUso, QuryCriaTb;

    /// Aplica as atualizações de estrutura antes de abrir as tabelas que mudaram.
    void LigarAtualizacao(tabelas::AtualizacaoEstrutura *atualizacao) { m_atualizacao = atualizacao; }

    /// Todas as tabelas e consultas do módulo, para fechar.
    std::vector<Dataset *> Conjuntos();
    /// Relê as tabelas abertas (depois de uma exclusão feita por outro objeto).
    void Reler();

    /// Aponta os manipuladores da empresa para os arquivos da empresa `codigo` na sua
    /// pasta, fechando os que estavam abertos; não abre nada. Recusa um código que não
    /// seja de quatro letras ou algarismos.
    Status ApontarEmpresa(const QString &codigo);

    /// Aponta Caixa para o livro caixa do programa fiscal da empresa de código fiscal
    /// `codigoFiscal` no exercício da competência "MM/AA" (a pasta "20" + AA da pasta de
    /// dados do fiscal), fechando-o antes; não abre. Recusa um código que não seja de
    /// quatro letras ou algarismos e uma competência fora da forma "MM/AA".
    Status ApontarCaixa(const QString &codigoFiscal, const QString &competencia);

    /// Apaga o funcionário atual com todas as linhas ligadas a ele (empresa e
    /// funcionário) em todas as tabelas, de todas as competências, sem filtro: as do
    /// sistema (dependentes, afastamentos, reajustes, ponto, guia da rescisão,
    /// comprovantes) e as da empresa (itens de cada folha, fechamento, férias,
    /// rescisão, verbas padrão), tudo ou nada. É o evento antes de apagar de Func.
    Status ApagarDadosFuncionario();

    /// Na rescisão que está sendo incluída, a maior remuneração ainda como foi proposta
    /// passa a ser o salário que vale na data do afastamento digitada.
    void ProporMaiorRemuneracaoPeloAfastamento();

    // Métodos publicados.
    Status SomarTotalLotD();
    int FormulaDoLancamento();

    /// A tabela dos textos das listagens de menu (RltrTxt.db) só para esta estação
    /// enquanto o objeto devolvido vive: outra estação que liste ao mesmo tempo é
    /// avisada de que a tabela está em uso, em vez de misturar as linhas. Erro (com o
    /// aviso já mostrado) quando outra estação a tem.
    platform::Result<std::unique_ptr<platform::db::TableLock>> ReservarRltrTexto();
    static QString TextoListagemEmUso();
    static QString TextoDataNotaObrigatoria();

private:
    /// A maior remuneração proposta: o salário que vale em `desligamento` (sem data,
    /// o último); nada sem o ambiente.
    std::optional<double> maiorRemuneracaoProposta(const QDate &desligamento) const;
    /// A demissão do funcionário atual, ou o fim do aviso prévio, ou nada.
    QDate desligamentoDoCadastro();
    void configurar();
    void ligarCadastros();
    void ligarVerbasEAliquotas();
    void ligarItens();
    void ligarDocumentos();
    void ligarIntegracao();
    Status funcAntesDeGravar(Dataset &ds);
    Status copiarConjuntoPadrao();
    Status apagarItensDoRegistro(std::initializer_list<Table *> tabelasItens, Dataset &registro,
                                 const QString &campoFuncionario);
    Status conferirCompetencia(Dataset &ds, const QString &campo);
    QString pastaEmpresa() const;

    platform::db::Session &m_sessao;
    common::Interacao &m_ui;
    AmbienteFolha m_ambiente;
    JanelasFolha &m_janelas;
    TDM1 &m_dm1;
    tabelas::AtualizacaoEstrutura *m_atualizacao = nullptr;
    QString m_codigoEmpresa;
};

/// As regras do controle da GPS acumulada (PSAC) em qualquer tabela aberta sobre ele:
/// ao abrir, as datas no primeiro dia de um mês vão para o último dia dele e a data de
/// dois algarismos fica entre 1950 e 2050; uma linha nova toma a competência da sua data.
void LigarRegrasPsac(platform::db::Dataset &psac);

} // namespace folha::dados
