// Segundo módulo de dados do programa fiscal: as tabelas de cada empresa no exercício
// (livros, controles mensais, contabilidade, estoque, emissor de cupom, contas a
// pagar e receber, postos de combustível), algumas tabelas do sistema e as consultas
// que as janelas compartilham. Cada conjunto tem os seus índices, ligações
// mestre-detalhe, filtros e os eventos que aplicam as regras de gravação.
//
// Os comandos apontam cada tabela para o arquivo da empresa escolhida (AbrirTabela)
// antes de mostrar uma janela; ApontarEmpresa faz isso para todas de uma vez.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "fiscal/regras/regrascontabeis.h"
#include "fiscal/regras/regrasitens.h"
#include "fiscal/tabelas/pastasfiscais.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QString>

#include <functional>
#include <vector>

namespace fiscal::tabelas {
class ErrosGravacao;
}

namespace fiscal::dados {

/// O nome com que uma tabela aparece na coluna Tabela de Indice.db: o nome do
/// arquivo de `tableName`. Na pasta de dados (ou no apelido JubFisc1), sem a
/// extensão ".db" e em maiúsculas ("HONORARI.DB" dá "HONORARI"). Na pasta do
/// exercício (ou no apelido JubFisc2), sem o código da empresa: nomes de 11 ou 8
/// caracteres ficam com os 4 primeiros, de 10 ou 7 com os 3 primeiros ("Entr0001.DB"
/// e "Entr0001" dão "Entr", "PIS0001.DB" dá "PIS"). Noutra pasta, o nome do arquivo.
QString NomeTabelaNoIndice(const QString &tableName, const QString &databaseName,
                           const tabelas::PastasFiscais &pastas);

using platform::Status;
using platform::db::Dataset;
using platform::db::Query;
using platform::db::Table;

class TDM2 {
public:
    /// Uma tabela do módulo e o seu arquivo no catálogo ("ENTR.DB").
    struct Registro {
        Table *tabela;
        QString catalogo;
        /// Arquivo por empresa na pasta do exercício; senão, tabela do sistema na
        /// pasta de dados (ou na pasta de dados da folha, para Rltr_Texto).
        bool porEmpresa;
        /// Antes de abrir, a estrutura do arquivo é atualizada.
        bool atualizaEstrutura;
    };

    explicit TDM2(regras::AmbienteRegras ambiente, platform::db::Session *sessao = nullptr);
    ~TDM2();
    TDM2(const TDM2 &) = delete;
    TDM2 &operator=(const TDM2 &) = delete;

    // Livros e caixa.
    Table Caixa, Entradas, EntradasAliq, Saidas, SaidasAliq, Servicos;
    // Controles mensais e resumos.
    Table Receitas, Compras, Simples, SimplesP, IRPJ, CSSL, COFINS, PIS, CIPI, CICMS, RIPI, RICMS, ICMS, IPI, IcmO;
    Table ICMSResumo, IPIResumo, UFICMS;
    Table Inventario, PesqInv, ContaCorrente;
    // Contabilidade.
    Table PlanCont, PesqPlanCont, Demo, HistCont, CentCust, HCCA, DCCA, LotD, Diario, DiarioSemEventos;
    Table BensAtivo, LalurParteA, LalurADemo, Razao, Honorarios;
    // Emissor de cupom, duplicatas, contas, itens e estoque.
    Table TbECFM, TbECFA, TbECFT, Duplicatas, CtasPgar, CtasRcbr, Itens, TbItem_Alt, RCPE;
    // Postos de combustível da Paraíba.
    Table PB8801, PB8802, PB8804, PB8806, PB8814, PB8815, PB8816, PB8817, PB8818, PB8819, PB8820, PB8850;
    // Menus do usuário e textos dos relatórios.
    Table TbMenuUsr1, TbMenuUsr2, Rltr_Texto;
    // Consultas compartilhadas.
    Query QueryCaixa, DemoContab, QuryCtasPagas, QuryCtasRecebidas, QuryCtasPagar, QuryCtasReceber, QuryQlqrUso;

    /// Estado do módulo (demonstrações, conta sintética alterada, padrões do item).
    regras::EstadoContabil Estado;
    regras::PadroesItem PadroesProximoItem;

    /// Todas as tabelas, com o arquivo do catálogo.
    const std::vector<Registro> &Tabelas() const { return m_tabelas; }
    /// Todos os conjuntos do módulo (tabelas e consultas), para fechar.
    std::vector<Dataset *> Conjuntos();

    /// Liga os detalhes das tabelas do primeiro módulo: conta corrente e LALUR à
    /// empresa, contas a pagar e a receber ao fornecedor.
    void LigarPrimeiroModulo(Dataset *empresas, Dataset *fornecedores);

    /// Aponta todas as tabelas para os arquivos da empresa `codigo` (tabelas de
    /// empresa em `pastaExercicio`, do sistema em `pastaDados`, Rltr_Texto em
    /// `pastaDadosFolha`), fechando as que estavam abertas. Não abre nada.
    Status ApontarEmpresa(const QString &pastaExercicio, const QString &pastaDados, const QString &codigo,
                          const QString &pastaDadosFolha = {});

    /// Atualização da estrutura de uma tabela antes de abrir (a da janela principal).
    std::function<Status(Table &tabela, const QString &catalogo)> VerificarAlteracoesEstrutura;
    /// Liga os eventos de erro de gravação de cada tabela, pelo tipo de cada uma.
    void InstalarErrosGravacao(tabelas::ErrosGravacao &erros);

    // Métodos publicados.
    Status SalvaRede(Dataset &dados);
    Status ApagaRede(Dataset &dados);
    Status SomarTotalLotD();
    int FormulaDoLancamento();
    Status ArrumaCodCtaGrupo();
    /// Refaz em `tabela` (fechada) os índices que a tabela Indice.db da pasta de dados
    /// lista para ela (NomeTabelaNoIndice): a primeira linha com o seu nome e as que
    /// vêm logo depois com o mesmo nome. "PRIMARIO" é a chave primária; os demais,
    /// índices secundários sem distinção de maiúsculas com o nome da linha. Um índice
    /// que falha é avisado ("Não foi possivel criar o índice: ...") e os seguintes
    /// continuam. Sem Indice.db não há o que refazer. É o evento antes de abrir de
    /// Honorarios. Erro quando Indice.db existe mas não abre.
    Status ReindexarTabela(Table &tabela);

    /// As pastas de dados e do exercício atuais (as da janela principal), que decidem
    /// o nome em ReindexarTabela. Sem ela valem as do último ApontarEmpresa e, para
    /// a pasta de dados, a do apelido JubFisc2.
    std::function<tabelas::PastasFiscais()> Pastas;

    const regras::AmbienteRegras &Ambiente() const { return m_ambiente; }

private:
    void registrar();
    void ligarEventos();
    void ligarLivros();
    void ligarContabeis();
    void ligarCupomItens();
    void ligarPostos();
    tabelas::PastasFiscais pastasAtuais(platform::db::Session &sessao) const;

    regras::AmbienteRegras m_ambiente;
    std::vector<Registro> m_tabelas;
    QString m_pastaDados, m_pastaExercicio;
};

} // namespace fiscal::dados
