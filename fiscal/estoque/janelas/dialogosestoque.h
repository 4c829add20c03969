// Os diálogos do estoque que só pedem o que imprimir ou apurar: o livro do RCPE do
// mês, a apuração do CMV, a ficha de estoque, o livro de inventário e a integração
// do RCPE com o inventário. Cada um mostra a empresa atual (o botão "..." e o rótulo
// "Código" trocam de empresa) e entrega o pedido a uma função que a integração
// preenche; a conta e a impressão ficam fora da janela.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace fiscal::janelas {
class GrupoEmpresa;
}

namespace fiscal::estoque::janelas {

/// A empresa mostrada e a troca dela.
struct EmpresaDialogo {
    QString codigo, razaoSocial;
    /// O seletor de empresas: a empresa escolhida, ou nada.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> escolher;
};

/// O grupo da empresa, o mesmo dos diálogos dos livros.
using fiscal::janelas::GrupoEmpresa;

/// "Impressão do RCPE: Reg. Contr. da Prod. e Estoque".
class TApuraDadosRCPE : public QDialog {
    Q_OBJECT
public:
    using Imprimir = std::function<platform::Status(QWidget *, const QString &codigo, int mes, int vezavInicial)>;
    TApuraDadosRCPE(QWidget *parent, EmpresaDialogo empresa, const QString &exercicio, Imprimir imprimir);

    QSpinBox *SpinMes() const { return m_mes; }
    QSpinBox *SpinVezav() const { return m_vezav; }
    QPushButton *BttnOk() const { return m_ok; }
    QDate primeiroDia() const { return m_inicio; }
    QDate ultimoDia() const { return m_fim; }
    QString codigoEmpresa() const;
    /// "&OK": imprime o mês; o diálogo fica aberto para outro.
    void OkClick();

private:
    void recalcularDatas();
    GrupoEmpresa *m_empresa = nullptr;
    QSpinBox *m_mes = nullptr, *m_vezav = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_exercicio;
    QDate m_inicio, m_fim;
    Imprimir m_imprimir;
};

/// "Apuração do CMV através do RCPE".
class TFrmApuraCMV : public QDialog {
    Q_OBJECT
public:
    /// A apuração: o CMV do período, ou o erro; `progresso(etapa, linha, total)`.
    using Apurar = std::function<platform::Result<platform::text::Currency>(
        const QString &codigo, const QString &inicio, const QString &fim,
        const std::function<void(int, int, int)> &progresso)>;
    TFrmApuraCMV(QWidget *parent, EmpresaDialogo empresa, const QString &dataInicial, const QString &dataFinal,
                 Apurar apurar);
    QLineEdit *EdtDataInicial() const { return m_inicio; }
    QLineEdit *EdtDataFinal() const { return m_fim; }
    QLabel *LbelProgresso() const { return m_rotulo; }
    QProgressBar *Progresso() const { return m_barra; }
    /// "&Apurar".
    void ApurarClick();

private:
    GrupoEmpresa *m_empresa = nullptr;
    QLineEdit *m_inicio = nullptr, *m_fim = nullptr;
    QLabel *m_rotulo = nullptr;
    QProgressBar *m_barra = nullptr;
    Apurar m_apurar;
};

/// "Impressão da Ficha de Controle de Estoque".
class TFrmFichaEstoque : public QDialog {
    Q_OBJECT
public:
    /// O último argumento recebe o andamento da apuração do custo médio (etapa, linha, total).
    using Imprimir = std::function<platform::Status(QWidget *, const QString &codigo, const QDate &inicio,
                                                    const QDate &fim, const std::function<void(int, int, int)> &)>;
    TFrmFichaEstoque(QWidget *parent, EmpresaDialogo empresa, Imprimir imprimir);
    QLineEdit *EdtDataInicial() const { return m_inicio; }
    QLineEdit *EdtDataFinal() const { return m_fim; }
    /// "&Imprimir".
    void ImprimirClick();

private:
    GrupoEmpresa *m_empresa = nullptr;
    QLineEdit *m_inicio = nullptr, *m_fim = nullptr;
    QProgressBar *m_barra = nullptr;
    Imprimir m_imprimir;
};

/// "Impressão do Livro Reg. de Inventário".
class TApuraDadosInventario : public QDialog {
    Q_OBJECT
public:
    using Imprimir = std::function<platform::Status(QWidget *, const QString &codigo, const QDate &data,
                                                    bool porClassificacao, int vezavInicial)>;
    TApuraDadosInventario(QWidget *parent, EmpresaDialogo empresa, const QString &exercicio, Imprimir imprimir);
    QSpinBox *SpinVezav() const { return m_vezav; }
    QDateEdit *EdtData() const { return m_data; }
    QRadioButton *RadioClassificacao() const { return m_classificacao; }
    QRadioButton *RadioDescricao() const { return m_descricao; }
    /// "&OK": imprime e fecha.
    void OkClick();

private:
    GrupoEmpresa *m_empresa = nullptr;
    QSpinBox *m_vezav = nullptr;
    QDateEdit *m_data = nullptr;
    QRadioButton *m_classificacao = nullptr, *m_descricao = nullptr;
    Imprimir m_imprimir;
};

/// "Integração RCPE com Livro Reg. Inventário".
class TFrmItgrInventarioRCPE : public QDialog {
    Q_OBJECT
public:
    using Integrar = std::function<platform::Status(QWidget *, const QString &codigo, const QDate &data,
                                                    bool negativos, const std::function<void(int, int)> &progresso)>;
    TFrmItgrInventarioRCPE(QWidget *parent, EmpresaDialogo empresa, Integrar integrar);
    QLineEdit *EdtData() const { return m_data; }
    QCheckBox *CkBxNegativo() const { return m_negativo; }
    QProgressBar *Progresso() const { return m_barra; }
    /// "&Integrar": a janela fica aberta.
    void IntegrarClick();

private:
    GrupoEmpresa *m_empresa = nullptr;
    QLineEdit *m_data = nullptr;
    QCheckBox *m_negativo = nullptr;
    QProgressBar *m_barra = nullptr;
    Integrar m_integrar;
};

/// A data de um texto dd/mm/aaaa; nada quando não forma uma data.
std::optional<QDate> DataDoTexto(const QString &texto);

} // namespace fiscal::estoque::janelas
