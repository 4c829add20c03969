// O diálogo dos dados de impressão dos relatórios: mês, folha inicial, datas e
// centro de custo, lembrados na configuração de uma vez para a outra. O comando do
// relatório escolhe o que aparece (mês ou datas, centro de custo ou não), mostra o
// diálogo e lê os campos.
#pragma once

#include "common/regras/periodoimpressao.h"
#include "fiscal/cadastros/dadosimpressao.h"

#include <QDialog>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform::ui {
class ExitChecks;
}

namespace fiscal::janelas {

/// O que o diálogo lê e muda fora dele.
struct ContextoDadosImpressao {
    cadastros::LerDadosImpressao ler;
    cadastros::GravarDadosImpressao gravar;
    QString exercicio;              ///< "2026"
    QString *mesBalancete = nullptr;  ///< TEFPrinc.MesBalancete
    comum::PeriodoImpressao *periodo = nullptr;  ///< DtInicImpressao e DtFinlImpressao
    /// A pesquisa de centros de custo: o código escolhido; nada quando cancelada.
    std::function<std::optional<QString>(QWidget *janela)> pesquisarCentroCusto;
};

class TDadosImpressao : public QDialog {
    Q_OBJECT
public:
    TDadosImpressao(QWidget *parent, ContextoDadosImpressao contexto);

    QLineEdit *Mes() const { return m_mes; }
    QSpinBox *FolhaInicial() const { return m_folha; }
    QLineEdit *DataInicial() const { return m_dataInicial; }
    QLineEdit *DataFinal() const { return m_dataFinal; }
    QLineEdit *EdtCodgCentroCusto() const { return m_centro; }
    QPushButton *ButtonOK() const { return m_ok; }
    QPushButton *ButtonCancelar() const { return m_cancelar; }
    cadastros::ValoresDadosImpressao valores() const;
    /// O mês (`mes`) ou as duas datas, e o centro de custo com a sua nota quando
    /// `centroCusto`, numa linha da esquerda para a direita, na ordem do Tab.
    void dispor(bool mes, bool centroCusto);

    /// F2: a pesquisa do campo com o foco (centro de custo ou período).
    void PesquisaCampoAtualClick();
    /// O seletor de período com as datas dos campos.
    void escolherPeriodo();

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void arrumar(bool mes, bool datas, bool centroCusto);

    ContextoDadosImpressao m_contexto;
    QLineEdit *m_mes;
    QSpinBox *m_folha;
    QLineEdit *m_dataInicial;
    QLineEdit *m_dataFinal;
    QLineEdit *m_centro;
    QGridLayout *m_grade;
    QLabel *m_rotuloMes;
    QLabel *m_rotuloFolha;
    QLabel *m_rotuloDataInicial;
    QLabel *m_rotuloDataFinal;
    QLabel *m_rotuloCentro;
    QLabel *m_nota;
    QPushButton *m_ok;
    QPushButton *m_cancelar;
    platform::ui::ExitChecks *m_verificacoes;
};

} // namespace fiscal::janelas
