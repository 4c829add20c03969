// As janelas do lote de DARF: uma classe para os cinco DARF (Simples, IRPJ, CSLL,
// COFINS, PIS), configurada pelo tipo. Juntam a competência, o período, o
// vencimento, o código, a referência e os percentuais de multa e juros; o "&OK"
// gera o lote das empresas selecionadas e abre a revisão.
#pragma once

#include "fiscal/guias/darf.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace fiscal::janelas {

class TSelecaoEmpresas;

struct ServicosImpostoDarf {
    int exercicio = 0;
    /// O relógio (os testes o fixam).
    std::function<QDate()> hoje;
    /// Gera o lote; consome as entradas processadas.
    std::function<platform::Result<guias::ResultadoLoteDarf>(const guias::ParametrosDarf &, QStringList &entradas,
                                                             const std::function<void(int, int)> &andamento)>
        gerar;
    /// A janela de revisão, com o título dado, depois do lote.
    std::function<void(QWidget *dono, const QString &titulo)> revisar;
    /// A marca das cópias em JPEG da janela principal (tipo, nome); vazios: sem cópias.
    std::function<void(const QString &tipo, const QString &nome)> marcarJpg;
};

class TImpostoDarf : public QDialog {
    Q_OBJECT
public:
    TImpostoDarf(QWidget *parent, guias::TipoDarf tipo, TSelecaoEmpresas &selecao, ServicosImpostoDarf servicos);

    guias::TipoDarf tipo() const { return m_tipo; }
    QSpinBox *Comp() const { return m_comp; }
    QLineEdit *Periodo() const { return m_periodo; }
    QLineEdit *Vencimento() const { return m_vencimento; }
    QLineEdit *Codigo() const { return m_codigo; }
    QLineEdit *Referencia() const { return m_referencia; }
    QLineEdit *Multa() const { return m_multa; }
    QLineEdit *Juros() const { return m_juros; }
    QRadioButton *Mensal() const { return m_mensal; }
    QRadioButton *Trimestre(int n) const { return m_trimestres[n - 1]; }
    QCheckBox *CompensaCofins() const { return m_compensa; }
    QCheckBox *Inferior10() const { return m_inferior10; }
    QPushButton *BotaoOk() const { return m_ok; }
    QProgressBar *Progresso() const { return m_progresso; }
    /// A competência como a janela a guarda ("06").
    QString mesTexto() const;

    /// A mudança de "Comp.": o período (último dia do mês no exercício) e, no
    /// Simples, o vencimento (dia 20 do mês seguinte, com a regra do fim de semana).
    void CompChange();
    /// Um trimestre escolhido: competência, período e vencimento.
    void escolherTrimestre(int n);
    /// "&OK": confere, gera o lote e abre a revisão. Erro: a mensagem já mostrada.
    platform::Status BtnOkClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool conferirPercentual(QLineEdit *campo);
    bool conferirCodigo();
    QString textoData(const QDate &d) const;
    /// Põe o foco no campo, também quando a tecla que levou até aqui ainda o move.
    void focarDepois(QWidget *campo);

    guias::TipoDarf m_tipo;
    TSelecaoEmpresas &m_selecao;
    ServicosImpostoDarf m_servicos;
    QSpinBox *m_comp;
    QLineEdit *m_periodo, *m_vencimento, *m_codigo = nullptr, *m_referencia = nullptr, *m_multa, *m_juros;
    QRadioButton *m_mensal = nullptr;
    QRadioButton *m_trimestres[4] = {};
    QCheckBox *m_compensa = nullptr, *m_inferior10 = nullptr;
    QPushButton *m_ok, *m_fechar;
    QProgressBar *m_progresso;
    bool m_mostrada = false;
};

} // namespace fiscal::janelas
