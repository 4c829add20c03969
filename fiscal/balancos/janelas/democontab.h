// A janela das demonstrações contábeis ("Demonstrações Contábeis"), uma janela de
// registro: escolhe a demonstração e o período, mostra as suas linhas na grade, onde
// elas são digitadas (com o navegador, Insert, Ctrl+Insert e a seta para baixo na
// última linha), importa os saldos das contas vinculadas, recalcula os subtotais e
// totais e imprime. No modelo geral a importação, o recálculo e o período ficam
// escondidos.
#pragma once

#include "fiscal/balancos/demonstracao.h"
#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/cadastros/janelas/modelform.h"

#include <QDate>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace fiscal::balancos::janelas {

/// O que a importação dos dados das contas apura: as datas e o centro de custo
/// (vazio: todos).
struct ImportacaoDemonstracao {
    QDate inicio, fim;
    QString centroCusto;
};

struct ServicosDemonstracao {
    int exercicio = 0;
    QString razaoSocial;
    bool geral = false;  ///< o modelo geral da pasta de dados
    platform::db::Dataset *demo = nullptr;  ///< as linhas (DEMO.DB)
    /// Aplica ao conjunto das linhas o filtro da demonstração e do período.
    std::function<platform::Status(const QString &codDemo, const QString &periodo)> selecionar;
    /// O diálogo da importação: as datas (propostas as do período) e o centro de
    /// custo; nada quando cancelado. Vazio: o período, sem centro de custo.
    std::function<std::optional<ImportacaoDemonstracao>(const PeriodoDemonstracao &periodo)> pedirImportacao;
    /// Apura os saldos do plano nas datas e no centro de custo pedidos, com o movimento
    /// do período sem os lançamentos de encerramento; o cancelamento volta como aborto
    /// silencioso. Vazio: os saldos gravados no plano.
    std::function<platform::Result<SaldosPlano>(const ImportacaoDemonstracao &importacao)> apurar;
    /// As contas vinculadas pela coluna, com os saldos apurados.
    std::function<platform::Result<std::vector<ContaVinculada>>(const QString &coluna, const SaldosPlano &saldos)>
        contas;
    /// Imprime as linhas da demonstração.
    std::function<platform::Status(const std::vector<LinhaDemonstracao> &linhas, const TipoDemonstracao &tipo)> imprimir;
    std::function<void(const QString &texto)> informar;
    /// "Imprimir Config.": as linhas da demonstração e do período com as suas contas.
    std::function<platform::Status(const TipoDemonstracao &tipo, const QString &periodo)> imprimirConfiguracao;
    /// Uma pergunta de Sim e Cancelar; true no Sim.
    std::function<bool(const QString &pergunta)> confirmar;
    /// As linhas da demonstração no modelo geral, de todos os períodos.
    std::function<platform::Result<std::vector<LinhaDemonstracao>>(const QString &codDemo)> linhasGerais;
    /// As linhas da mesma demonstração e período de outra empresa, que o usuário escolhe
    /// (com o exercício); desistir volta como aborto silencioso.
    std::function<platform::Result<std::vector<LinhaDemonstracao>>(const QString &codDemo, const QString &periodo)>
        linhasOutraEmpresa;
    /// As contas do plano vinculadas à linha de código `codigoLinha`, com os saldos de
    /// `saldos` (nulo: os gravados no plano).
    std::function<platform::Result<std::vector<ContaDaLinha>>(const TipoDemonstracao &tipo, const QString &codigoLinha,
                                                              const SaldosPlano *saldos)>
        contasDaLinha;
    /// A pesquisa do plano de contas: o código escolhido, ou nada.
    std::function<std::optional<QString>()> escolherConta;
    /// Grava (ou, vazio, desfaz) o vínculo da conta com a linha.
    std::function<platform::Status(const TipoDemonstracao &tipo, const QString &codCta, const QString &codigoLinha)>
        vincular;
    /// "Informe o grau mínimo:"; nada quando cancelado.
    std::function<std::optional<QString>()> perguntarGrau;
    std::function<platform::Result<QStringList>(const TipoDemonstracao &tipo, int grauMinimo,
                                                const SaldosPlano *saldos)>
        contasNaoConfiguradas;
    std::function<void(const QString &texto)> copiarParaAreaTransferencia;
    /// "Exportar Excel": as linhas do conjunto para a área de transferência, com o aviso.
    std::function<platform::Status()> exportarPlanilha;
    /// "&Pesquisar": a pesquisa de item sobre as linhas já filtradas, com a legenda
    /// dada; o item escolhido fica corrente.
    std::function<platform::Status(const QString &legenda)> pesquisar;
    /// "&Calculadora" (F9).
    std::function<void()> calculadora;
};

/// Quem abre a janela a guarda e a libera (ela não se libera ao fechar).
class TDemoContab : public fiscal::janelas::TModelForm {
    Q_OBJECT
public:
    TDemoContab(QWidget *dono, ServicosDemonstracao servicos);

    /// O código da demonstração: os dois primeiros caracteres da caixa.
    QString codigoDemonstracao() const;
    PeriodoDemonstracao periodo() const;

    /// "I&mportar Dados das Contas" e "&Recalcular Demonstração".
    platform::Status importarDadosContas();
    platform::Status recalcularDemonstracao();
    platform::Status imprimir();
    platform::Status imprimirConfiguracao();
    /// "&Geral" e "&Outra Empresa" do grupo " Demonstração - Copiar de ".
    platform::Status copiarGeral();
    platform::Status copiarOutraEmpresa();
    /// As contas vinculadas à linha corrente, de novo na grade delas.
    platform::Status atualizarContas();
    /// "Adicionar" e "Excluir" (a conta selecionada na grade das contas).
    platform::Status adicionarConta();
    platform::Status excluirConta();
    /// "Relacionar contas que possuem saldo inicial ou atual ainda não configuradas".
    platform::Status relacionarNaoConfiguradas();
    /// "&Pesquisar": recusada com uma linha em edição.
    platform::Status pesquisar();
    /// "Excluir todos os registros": as linhas da demonstração e do período, depois da
    /// confirmação.
    platform::Status excluirTodos();
    QTableWidget *contas() const { return m_contas; }

    QComboBox *tipoDemonstracao() const { return m_tipo; }
    QComboBox *cmbBxPeriodo() const { return m_periodo; }
    QCheckBox *refazerApuracao() const { return m_refazer; }
    platform::ui::DbGrid *grade() const { return m_grade; }

private:
    void mudouDemonstracao();
    platform::Status copiar(const std::vector<LinhaDemonstracao> &linhas, const TipoDemonstracao &tipo);
    /// A demonstração escolhida, com a linha em edição gravada antes de imprimir.
    platform::Result<const TipoDemonstracao *> demonstracaoParaImprimir();
    /// Grava o vínculo com a ampulheta e mostra as contas da linha de novo.
    platform::Status vincular(const TipoDemonstracao &tipo, const QString &conta, const QString &codigoLinha);
    void mostrarErro(const platform::Status &s);
    /// Apura os saldos do período escolhido quando a janela ainda não os tem (ao abrir
    /// e na troca do período).
    platform::Status apurarSaldosDoPeriodo();
    /// Os saldos que a grade das contas e a relação das não configuradas mostram: os da
    /// última importação ou os do período; nulo no modelo geral ou sem a apuração
    /// (valem os gravados no plano).
    const SaldosPlano *saldos() const;

    ServicosDemonstracao m_servicos;
    std::optional<SaldosPlano> m_saldos;
    QString m_periodoDosSaldos;  ///< o código do período de `m_saldos`
    QComboBox *m_tipo = nullptr, *m_periodo = nullptr;
    QCheckBox *m_refazer = nullptr;
    QGroupBox *m_calculo = nullptr, *m_grupoPeriodo = nullptr;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QLabel *m_linhaAtual = nullptr;
    QTableWidget *m_contas = nullptr;
};

} // namespace fiscal::balancos::janelas
