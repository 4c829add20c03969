// A moldura das folhas de pagamento sem janela: as linhas de itens de um funcionário
// numa competência (e, na semanal, num intervalo de dias), o lançamento das verbas
// padrão e do ponto, a inclusão de uma verba na ordem dos códigos, o recálculo de
// uma linha e de todas pelo motor de cálculo, as exclusões, o aviso de férias, a
// caixa de informações da verba e o rastreamento das bases.
//
// As contas ficam nos motores (folha/calculo): a moldura só põe e tira linhas e
// chama o motor. As janelas de folha (mensal, semanal/quinzenal e, depois, férias,
// 13º salário e rescisão) movem valores entre os controles e esta moldura.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace folha::movimento {

using platform::Status;
using platform::db::Table;

/// As folhas que a moldura monta.
enum class TipoFolha {
    Mensal,   ///< Paga, motor CalcVerb
    Semanal,  ///< PagQ por intervalo de dias (PagC), motor CalcVrbM
    Ferias,   ///< PgF2 (as verbas das férias de um funcionário), motor CalcFeri
    Rescisao, ///< PagR da competência da rescisão, motor CalcResc
};

/// As tabelas da moldura, dos módulos de dados. As linhas seguem o funcionário atual
/// (detalhe de Func); a moldura as filtra na competência (e no intervalo).
struct TabelasMovimento {
    Table *Linhas = nullptr;           ///< Paga ou PagQ
    Table *PagC = nullptr;             ///< semanal: os intervalos de dias
    Table *Func = nullptr;
    Table *FunV = nullptr;             ///< verbas padrão do funcionário atual
    Table *Verbas = nullptr;
    Table *PontoEletronico = nullptr;  ///< eventos do ponto do funcionário atual
    Table *CFerias = nullptr;          ///< férias do funcionário atual
    Table *Empresas = nullptr;         ///< a empresa atual
};

/// Uma verba escolhida na pesquisa de verbas.
struct VerbaEscolhida {
    QString codigo, provDesc, descricao;
};

/// Uma linha de itens inteira, como gravada.
struct LinhaItem {
    QString verba, descricao, provDesc, rotina, instrucao, referencia, centroCusto, setor;
    QVariant valor, base;
};

class FolhaMovimento {
public:
    FolhaMovimento(TipoFolha tipo, calculo::ContextoCalculo &contexto, TabelasMovimento tabelas,
                   calculo::TabelasCalculo tabelasCalculo, common::Interacao &ui, calculo::PerguntaCalculo &pergunta);
    /// Uma folha na forma da mensal sobre outra tabela de linhas (o 13º salário): o
    /// motor dado no lugar do CalcVerb e `lancamentoSemRecusas` no lugar das verbas
    /// padrão do funcionário em "&Lançar verbas" (também quando o motor lança para um
    /// funcionário sem linhas), sem as recusas da moldura, como em
    /// definirLancamentoSemRecusas.
    FolhaMovimento(calculo::Motor motor, std::function<Status()> lancamentoSemRecusas,
                   calculo::ContextoCalculo &contexto, TabelasMovimento tabelas,
                   calculo::TabelasCalculo tabelasCalculo, common::Interacao &ui,
                   calculo::PerguntaCalculo &pergunta);
    ~FolhaMovimento();
    FolhaMovimento(const FolhaMovimento &) = delete;
    FolhaMovimento &operator=(const FolhaMovimento &) = delete;

    TipoFolha tipo() const { return m_tipo; }
    const TabelasMovimento &tabelas() const { return m_t; }
    calculo::ContextoCalculo &contexto() { return m_ctx; }

    /// A competência "MM/AA" da folha (PanelCompetencia).
    QString competencia() const { return m_janela.PanelCompetencia; }
    /// Troca a competência: filtra as linhas (e, na semanal, os intervalos; as linhas
    /// vão para o primeiro intervalo). Uma competência fora da forma "MM/AA" é recusada.
    Status AplicarCompetencia(const QString &competencia);

    /// "&Quando incluir/excluir verba nova, alterar também "Verbas do Funcionário"".
    bool IncluirVerbaNovaNoPadrao = true;
    /// "&Processamento automático".
    bool processamentoAutomatico() const { return m_janela.ProcessamentoAutomatico; }
    void setProcessamentoAutomatico(bool ligado) { m_janela.ProcessamentoAutomatico = ligado; }

    /// Quando dado, "&Lançar verbas" (e o recálculo de uma folha sem linhas) usa só este
    /// lançamento, sem as recusas da moldura (a rescisão lança o seu conjunto padrão
    /// para um funcionário já demitido).
    void definirLancamentoSemRecusas(std::function<Status()> lancamento)
    {
        m_lancamentoSemRecusas = std::move(lancamento);
    }

    /// A pesquisa de verbas da inclusão interativa; nada quando não confirmada.
    std::function<std::optional<VerbaEscolhida>()> EscolherVerba;
    /// O lançamento próprio de uma folha (as férias lançam o seu conjunto padrão):
    /// quando ligado, "&Lançar verbas" e o recálculo de um funcionário sem linhas
    /// lançam por ele, depois das mesmas recusas, no lugar das verbas padrão.
    std::function<Status()> LancamentoAposRecusas;
    /// O estado da janela que o motor lê (nas férias, as duas competências do gozo e
    /// o rateio pendente; na rescisão, o saldo de salário e o aviso).
    calculo::JanelaCalculo &janela() { return m_janela; }

    // --- linhas do funcionário atual ----------------------------------------------
    /// As linhas do funcionário atual, na ordem das linhas.
    std::vector<LinhaItem> LinhasDoFuncionario();
    bool TemLinhas();

    /// "&Lançar verbas": os eventos do ponto da competência e as verbas padrão do
    /// funcionário, as que não são pagas no mês tiradas, as repetidas vizinhas
    /// tiradas e, na mensal, a contribuição sindical. Recusa com mensagem um
    /// funcionário que já tem linhas ou que está inativo.
    Status LancarVerbas();
    /// "&Incluir verba nova": a verba entra entre as linhas na ordem dos códigos, sem
    /// perder nenhuma linha nem campo das outras. Interativa: pela pesquisa de verbas.
    Status IncluirNovaVerba(bool interativa, const QString &codigo = {}, const QString &provDesc = {},
                            const QString &descricao = {});

    /// "&Recalcular": a linha atual, pelo motor.
    Status RecalcularVerba();
    /// "Recalcular verb&as": todas as linhas do funcionário (no processamento
    /// automático, também as dos seguintes), pelo motor.
    Status RecalcularVerbas();
    /// Na mensal de uma competência já integrada à contabilidade (a última
    /// competência integrada da empresa é ela ou uma posterior), o recálculo pergunta
    /// antes; "Não" o cancela em silêncio.
    Status ConfirmaRecalculoIntegrado();
    static QString MensagemRecalculoIntegrado(const QString &competencia, const QString &integrada);

    /// "E&xcluir" da verba atual (sem pergunta); com IncluirVerbaNovaNoPadrao, a
    /// primeira verba padrão do mesmo código sai também (só na mensal).
    Status ExcluirVerbaAtual();
    /// "&Excluir": as linhas do funcionário, depois da confirmação.
    Status ExcluirLancamentosFuncionario();
    /// "Excluir todos &Func.": as linhas de todos os funcionários da lista.
    Status ExcluirLancamentosTodos();
    /// "E&xcluir verbas zeradas" (do funcionário ou de todos).
    Status ExcluirVerbasZeradas(bool todos);

    /// O aviso de férias do funcionário atual ("" sem férias na competência).
    QString VerificaFerias();
    /// O texto da caixa de informações da verba da linha atual.
    QString TextoInformacoesVerba();
    /// As linhas que o último recálculo deixou como estavam (uma tabela de taxas sem a
    /// competência).
    const std::vector<calculo::LinhaDeixada> &LinhasDeixadas() const { return m_motor->LinhasDeixadas(); }
    /// Numa corrida de vários funcionários: as linhas das tabelas de taxas achadas
    /// valem até o fim dela (MotorCalculo::ManterTaxasDaCorrida).
    void ManterTaxasDaCorrida(bool manter) { m_motor->ManterTaxasDaCorrida(manter); }
    /// O texto do rastreamento das bases (a última passagem).
    QString TextoRastreamento() const;

    // --- semanal ---------------------------------------------------------------------
    /// A guarda do intervalo: recusa com a mensagem quando a competência não tem
    /// intervalo e grava o intervalo em edição.
    Status GuardaIntervalo();
    /// As linhas passam a mostrar o intervalo atual (ou só a competência, sem intervalo).
    Status FiltrarIntervalo();
    /// Confere os dias de um intervalo: dois algarismos de 01 a 31, início até o fim.
    static std::optional<QString> ErroIntervalo(const QString &diaInicial, const QString &diaFinal);

    static QString MensagemSemIntervalo();
    /// As verbas que um lançamento deixou de fora por não estarem no cadastro de verbas.
    static QString MensagemVerbasForaDoCadastro(const QStringList &codigos);
    static QString MensagemExcluaVerbas();
    static QString MensagemInativo();

private:
    Status lancar();
    Status anexarLinha(const LinhaItem &linha);
    Status apagarLinhasFuncionario();
    Status excluirZeradasFuncionario();
    bool localizarVerba(const QString &codigo);
    QString campoTexto(Table *t, const QString &campo) const;
    Status conferirIntervaloAoGravar(platform::db::Dataset &ds);

    TipoFolha m_tipo;
    calculo::ContextoCalculo &m_ctx;
    TabelasMovimento m_t;
    calculo::TabelasCalculo m_tc;
    common::Interacao &m_ui;
    calculo::PerguntaCalculo &m_pergunta;
    calculo::JanelaCalculo m_janela;
    std::unique_ptr<calculo::MotorCalculo> m_motor;
    platform::db::DatasetEvents::Handler m_antesGravarIntervalo;
    platform::db::DatasetEvents::Handler m_depoisIncluirLinha;
    std::function<Status()> m_lancamentoSemRecusas;
    QString m_diaInic, m_diaFinl;
    bool m_filtroIntervalo = false;
};

} // namespace folha::movimento
