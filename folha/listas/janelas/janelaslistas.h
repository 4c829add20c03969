// As janelas das listas de empregados: a dos parâmetros das listas por data de
// referência (empresa, data e, na lista de contratos, todas as empresas) e a do
// cadastro de funcionários (inativos, ordem e impressão).
#pragma once

#include "folha/listas/listasempregados.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace folha::janelas {

/// A empresa atual mostrada e a pesquisa que a troca.
struct EmpresaJanela {
    std::function<std::pair<QString, QString>()> atual;  ///< código e razão social
    std::function<void(QWidget *)> pesquisar;            ///< vazia: botão desligado
};

class TRelaAniv : public QDialog {
    Q_OBJECT
public:
    TRelaAniv(const QString &titulo, bool todasEmpresasVisivel, const QDate &referencia, EmpresaJanela empresa,
              QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr;
    QCheckBox *CkBxImprimirTodasEmpresas = nullptr;
    QPushButton *BotaoOK = nullptr;

private:
    void mostrarEmpresa();
    EmpresaJanela m_empresa;
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
};

struct ContextoRelFunc {
    EmpresaJanela empresa;
    /// Pede a competência (a fixada volta sem pergunta); nada quando cancelada ou recusada.
    std::function<std::optional<QString>(QWidget *)> competencia;
    /// Imprime o cadastro da empresa atual.
    std::function<void(QWidget *, const QString &competencia, bool incluirInativos, listas::OrdemCadastro)> imprimir;
};

class TFrmRelFunc : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelFunc(ContextoRelFunc contexto, QWidget *parent = nullptr);

    QCheckBox *CkBxCC = nullptr;
    QRadioButton *OrdemCodigo = nullptr, *OrdemNome = nullptr, *OrdemAdmissao = nullptr;
    QPushButton *BitBtn1 = nullptr;

    void BitBtn1Click();

private:
    void mostrarEmpresa();
    ContextoRelFunc m_c;
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
};

} // namespace folha::janelas
