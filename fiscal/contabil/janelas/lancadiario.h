// O lançamento de um lote ("Livro Diário - Lançamento"): data, código de
// contabilização automática, histórico e linhas; e a janela das linhas de um lote
// novo ("Contabilização"), que percorre as linhas do código de contabilização,
// propõe o crédito que equilibra o lote e confere cada linha antes de gravar.
#pragma once

#include "fiscal/contabil/janelas/ambientecontabil.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class DataSource;
class DbGrid;
class DbLineEdit;
}

namespace fiscal::janelas {

class TLancaDiario : public QDialog {
public:
    TLancaDiario(QWidget *parent, AmbienteContabil ambiente);
    ~TLancaDiario() override;

    // O que fica de um lote para o seguinte enquanto o programa roda.
    static QDate UltimaDataLote;
    static QString UltimoCCA;
    static QString UltimoCodHist;

    platform::ui::DbLineEdit *Data() const { return m_data; }
    platform::ui::DbLineEdit *CCA() const { return m_cca; }
    platform::ui::DbLineEdit *CodHist() const { return m_codHist; }
    platform::ui::DbLineEdit *Historico(int i) const { return m_hist[static_cast<size_t>(i)]; }
    platform::ui::DbGrid *Linhas() const { return m_linhas; }
    QLabel *Formula() const { return m_formula; }
    /// Os botões de pesquisa do CCA e do código do histórico.
    QPushButton *PesquisaCCA() const { return m_pesquisaCCA; }
    QPushButton *PesquisaHistorico() const { return m_pesquisaHist; }

    /// O "..." da conta na grade das linhas (ou Ctrl+Enter nela): a conta analítica
    /// escolhida no plano vai para a linha atual.
    void PesquisarContaDaLinha();
    /// "&OK" e "&Novo Lote": o teste do equilíbrio; aceito, guarda o lote e fecha ou abre outro.
    platform::Status OkClick(bool novoLote);
    platform::Status CancelarClick();
    /// Sair da data, do CCA e do código do histórico: false mantém o foco.
    bool SairData();
    bool SairCCA();
    /// Grava o lote novo (as linhas passam a apontar para ele) e o deixa em edição;
    /// false, com a falha mostrada, quando a gravação é recusada.
    bool GravarLoteNovo();
    bool SairCodHist();
    bool SairLinhas();

    /// "&Cancelar" e Esc.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void atualizarFormula();
    void mostrarDiaSemana();
    /// Ao entrar na data: o dia (os dois primeiros caracteres) fica selecionado.
    void selecionarDia();
    /// F2 e os botões de pesquisa: o CCA ou o código do histórico.
    void pesquisarCCA();
    void pesquisarHistorico();

    AmbienteContabil m_amb;
    platform::ui::DataSource *m_fonteLote = nullptr, *m_fonteLinhas = nullptr;
    platform::ui::DbLineEdit *m_data = nullptr, *m_cca = nullptr, *m_codHist = nullptr;
    std::array<platform::ui::DbLineEdit *, 5> m_hist{};
    platform::ui::DbGrid *m_linhas = nullptr;
    QLabel *m_diaSemana = nullptr, *m_formula = nullptr;
    QPushButton *m_novo = nullptr, *m_ok = nullptr, *m_cancelar = nullptr;
    QPushButton *m_pesquisaCCA = nullptr, *m_pesquisaHist = nullptr;
    bool m_conferindo = false;
    /// O lote em edição é um lote novo (ainda não gravado).
    bool m_loteEmInclusao = false;
    /// O lote foi incluído nesta janela (aberta para incluir, ou "&Novo Lote"): o
    /// histórico vazio dele propõe o do último lote aceito, mesmo já gravado.
    bool m_loteNovo = false;
    /// O fechamento (Esc, Alt+F4, a barra de título) deixou um lote novo, gravado ou
    /// desfeito pela resposta do usuário: o lote atual depois dele é outro.
    bool m_loteNovoDeixado = false;
    /// A janela das linhas está aberta: ela confere a conta das linhas que grava.
    bool m_contaConferidaNasLinhas = false;
    /// O passo antes da gravação das linhas que havia antes da janela (volta ao fechar).
    std::function<platform::Status(platform::db::Dataset &)> m_antesGravarLinha;
};

class TLancaContasDiario : public QDialog {
public:
    /// Uma linha do código de contabilização do lote.
    struct LinhaCCA {
        QString conta, debCred, observacoes;
    };
    TLancaContasDiario(QWidget *parent, AmbienteContabil ambiente, std::vector<LinhaCCA> linhasCCA);

    QLineEdit *Reduzido() const { return m_reduzido; }
    platform::ui::DbLineEdit *Conta() const { return m_conta; }
    QRadioButton *Debito() const { return m_debito; }
    QRadioButton *Credito() const { return m_credito; }
    platform::ui::DbLineEdit *ValorDeb() const { return m_valorDeb; }
    platform::ui::DbLineEdit *ValorCred() const { return m_valorCred; }
    QLabel *Restantes() const { return m_restantes; }
    QLabel *Instrucao() const { return m_instrucao; }
    QLabel *DescricaoConta() const { return m_descricao; }
    QCheckBox *MostrarDescricao() const { return m_mostrarDescricao; }
    /// As informações do lote: data, totais, situação e CCA.
    QLabel *Totais() const { return m_totais; }

    platform::Status LancarClick();
    platform::Status OkClick();
    /// F6 e F5: a próxima ou a anterior linha do código de contabilização.
    void ProximaContaCCA();
    void ContaAnteriorCCA();
    /// A escolha do lado: a crédito propõe o valor que equilibra o lote.
    void EscolherLado(bool debito);
    bool SairConta();
    bool SairReduzido();
    /// Sair do lado (para a frente): o valor do lado escolhido, com a proposta do crédito.
    bool SairLado();
    QCheckBox *Visualizar() const { return m_visualizar; }
    platform::ui::DbGrid *Anteriores() const { return m_anteriores; }

    /// "&Cancelar" e Esc: a linha em digitação é descartada.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void novaLinha();
    /// A altura da janela com ou sem as linhas anteriores à vista, e a janela no centro da tela.
    void ajustarAltura();
    /// A descrição volta a "Descrição da Conta" quando o foco está na conta e ela diz
    /// "Conta não encontrada".
    void reporDescricaoNaConta();
    /// O lado da linha e os seus valores: o outro lado zerado, o crédito sem valor
    /// com a proposta que equilibra o lote.
    void ajustarLado(bool debito);
    void abrirPlano();
    void proporCCA(bool testarUltima);
    bool conferirLinha();
    /// A linha conferida e gravada como lançamento manual ("&OK"); recusada, nada muda.
    platform::Status gravarLinha();

    AmbienteContabil m_amb;
    std::vector<LinhaCCA> m_cca;
    int m_posicaoCCA = 0;
    bool m_ultimaLinhaCCA = false;
    platform::ui::DataSource *m_fonte = nullptr;
    QLineEdit *m_reduzido = nullptr;
    platform::ui::DbLineEdit *m_conta = nullptr, *m_valorDeb = nullptr, *m_valorCred = nullptr, *m_centro = nullptr;
    std::array<platform::ui::DbLineEdit *, 5> m_hist{};
    QRadioButton *m_debito = nullptr, *m_credito = nullptr;
    QCheckBox *m_mostrarDescricao = nullptr, *m_visualizar = nullptr;
    platform::ui::DbGrid *m_anteriores = nullptr;
    QLabel *m_descricao = nullptr, *m_instrucao = nullptr, *m_restantes = nullptr, *m_totais = nullptr;
    QPushButton *m_lancar = nullptr, *m_ok = nullptr, *m_cancelar = nullptr;
    bool m_conferindo = false;
    bool m_ladoEscolhido = false;  // o lado da linha já foi escolhido (e o valor proposto)
};

} // namespace fiscal::janelas
