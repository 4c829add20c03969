// Os controles que as janelas de exportação de uma empresa num período repetem: o
// grupo " Empresa " (código, razão social e a pesquisa), o grupo das datas com a
// ajuda de digitação e os botões "&Exportar" e "&Fechar".
#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace fiscal::declaracoes::janelas {

struct EmpresaPeriodo {
    QLabel *codigo = nullptr, *razao = nullptr;
    QToolButton *pesquisa = nullptr;
    QLineEdit *inicial = nullptr, *final = nullptr;
    QPushButton *exportar = nullptr, *fechar = nullptr;
};

/// Põe em `raiz` os dois grupos; os botões ficam para MontarBotoesExportar, para que
/// cada janela ponha as suas opções entre eles.
EmpresaPeriodo MontarEmpresaPeriodo(QWidget *dono, QBoxLayout *raiz, const QString &codigo, const QString &razao);

/// Põe em `raiz` os botões "&Exportar" (o padrão) e "&Fechar".
void MontarBotoesExportar(QWidget *dono, QBoxLayout *raiz, EmpresaPeriodo &controles);

} // namespace fiscal::declaracoes::janelas
