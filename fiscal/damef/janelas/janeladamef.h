// A janela da DAMEF de Minas Gerais: a empresa, o período e as contas das despesas
// operacionais ("Opções"), a geração do período, a declaração editável à mão nas
// três páginas do formulário ("DAMEF": "Entradas", "Saídas" e "Detalhes"), a cópia
// da configuração das contas de uma empresa para outra e a impressão das três folhas.
#pragma once

#include "fiscal/damef/damef.h"
#include "platform/report/page.h"
#include "platform/ui/navigator.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace fiscal::damef::janelas {

/// A configuração da DAMEF da empresa (a linha de DAMEF_C).
struct ConfiguracaoDamef {
    QString contabCaixa;      ///< "C" contabilidade, "X" livro caixa com conta
    QStringList contas;       ///< as catorze contas, na ordem de CamposDespesasDamef()
    QDate inicial, final;     ///< o período guardado
};

struct ServicosDamef {
    EmpresaDamef empresa;
    int exercicio = 0;
    ConfiguracaoDamef configuracao;
    /// Lê os livros e as despesas do período, grava as linhas da declaração e
    /// devolve a declaração gravada. Uma falha deixa as linhas como estavam. O
    /// andamento conta as linhas dos livros lidas.
    std::function<platform::Result<DeclaracaoDamef>(const QDate &, const QDate &, const AndamentoDamef &andamento)>
        gerar;
    /// A declaração gravada do período, ou nada quando ainda não há linhas.
    std::function<platform::Result<std::optional<DeclaracaoDamef>>(const QDate &, const QDate &)> ler;
    /// Grava as linhas da declaração do período como estão.
    std::function<platform::Status(const QDate &, const QDate &, const DeclaracaoDamef &)> gravar;
    /// Os períodos que têm declaração gravada da empresa, em ordem.
    std::function<platform::Result<QList<std::pair<QDate, QDate>>>()> periodos;
    /// Exclui as linhas da declaração do período.
    std::function<platform::Status(const QDate &, const QDate &)> excluir;
    /// Grava a configuração da empresa atual.
    std::function<platform::Status(const ConfiguracaoDamef &)> gravarConfiguracao;
    /// A conta escolhida na pesquisa: do livro caixa (`caixa`) ou do plano de contas
    /// da empresa atual (só analíticas); nada quando cancelada.
    std::function<std::optional<QString>(QWidget *dono, bool caixa)> pesquisarConta;
    /// O seletor de empresas; com outra empresa escolhida, devolve os seus dados.
    std::function<std::optional<ServicosDamef>(QWidget *dono)> trocarEmpresa;
    /// Mostra as folhas na prévia de relatórios.
    std::function<void(QWidget *dono, platform::report::Document)> mostrarPrevia;
};

class TFrmDamefMG : public QDialog {
    Q_OBJECT
public:
    TFrmDamefMG(QWidget *parent, ServicosDamef servicos);

    /// "&Gerar Período": verdadeiro quando a declaração foi gerada e gravada.
    bool BttnGerarClick();
    /// "&Imprimir": recalcula os totais, grava as linhas e mostra as três folhas.
    bool BttnImprimirClick();
    void BttnCopiarConfiguracaoClick();
    /// "Colar Configuração": verdadeiro quando as contas copiadas foram coladas.
    bool BttnColarConfiguracaoClick();
    /// "Pesquisa Campo" (F2) numa das catorze contas.
    void PesquisaCampoClick();
    /// O botão da empresa: grava o que está pendente e passa à empresa escolhida.
    bool SpeedButton2Click();
    /// Grava a configuração e as linhas editadas da declaração, quando pendentes.
    bool salvarPendentes();
    /// O navegador da página "DAMEF": passa à declaração de outro período gravado
    /// (perguntando antes se grava o que foi digitado); verdadeiro quando passou.
    bool mover(platform::ui::Navigator::Action acao);
    /// Exclui, depois de confirmar, a declaração do período mostrado.
    bool excluirPeriodo();
    /// O período da declaração mostrada nas páginas.
    std::pair<QDate, QDate> periodoMostrado() const { return m_periodoDeclaracao; }
    /// A declaração como está na janela (com o que foi digitado).
    const DeclaracaoDamef &declaracao() const { return m_declaracao; }
    /// A caixa do valor de um campo numa das páginas ("DAMEF_E", "DAMEF_S" ou
    /// "DAMEF_T"); nula quando a página não mostra o campo.
    QLineEdit *valor(const QString &tabela, const QString &campo) const;

    QLabel *DBEdtCodigo = nullptr, *DBEdtRazao = nullptr;
    QLineEdit *DBEdtDataInicial = nullptr, *DBEdtDataFinal = nullptr;
    QPushButton *SpeedButton2 = nullptr, *BttnGerar = nullptr, *BttnImprimir = nullptr;
    QPushButton *BttnCopiarConfiguracao = nullptr, *BttnColarConfiguracao = nullptr;
    QRadioButton *RadioContabilidade = nullptr, *RadioCaixa = nullptr;
    QList<QLineEdit *> DBEdtContas;   ///< as catorze contas, na ordem de CamposDespesasDamef()
    QProgressBar *ProgressBar1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    /// As três páginas da declaração: "Entradas", "Saídas" e "Detalhes".
    QTabWidget *PaginasDamef = nullptr;
    /// A identificação de cada página, só leitura: código e razão social da empresa,
    /// CNPJ, inscrição estadual e as datas do período.
    QList<QList<QLineEdit *>> Identificacao;
    QToolButton *BttnPrimeiro = nullptr, *BttnAnterior = nullptr, *BttnProximo = nullptr, *BttnUltimo = nullptr,
                *BttnExcluir = nullptr;
    QPushButton *BttnSalvar = nullptr, *BttnCancelar = nullptr;

    void done(int r) override;

private:
    void carregarEmpresa();
    void carregarDeclaracao();
    void lerDeclaracao(const std::pair<QDate, QDate> &doPeriodo);
    void mostrar();
    QWidget *paginaMovimento(bool saidas);
    QWidget *paginaDetalhes();
    QWidget *identificacao(QWidget *pai);
    QLineEdit *novoValor(QWidget *pai, const QString &tabela, const QString &campo);
    void valorDigitado(QLineEdit *caixa);
    void confirmarDigitacao();
    void marcarAlterada(bool alterada);
    void lerPeriodos();
    void atualizarNavegador();
    std::optional<std::pair<QDate, QDate>> destino(platform::ui::Navigator::Action acao) const;
    std::optional<std::pair<QDate, QDate>> periodo(bool avisar);
    ConfiguracaoDamef configuracaoDaTela() const;

    /// Uma caixa de valor e o campo que ela edita.
    struct CaixaValor {
        QLineEdit *caixa;
        std::map<QString, Currency> DeclaracaoDamef::*tabela;
        QString campo;
    };

    ServicosDamef m_s;
    std::vector<CaixaValor> m_caixas;
    DeclaracaoDamef m_declaracao;
    std::pair<QDate, QDate> m_periodoDeclaracao;
    QList<std::pair<QDate, QDate>> m_periodos;   ///< os períodos gravados da empresa
    QStringList m_configuracaoCopiada;
    bool m_configuracaoAlterada = false, m_declaracaoAlterada = false, m_carregando = false;
};

void MostrarDamef(QWidget *parent, ServicosDamef servicos);

} // namespace fiscal::damef::janelas
