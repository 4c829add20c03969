// Os controles que as janelas de exportação de uma empresa num período repetem: o
// grupo " Empresa " (código, razão social e a pesquisa), o grupo das datas com a
// ajuda de digitação e os botões "&Exportar" e "&Fechar".
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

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

/// Propõe o período: o último gravado nas chaves dadas (lido por `ler`, que pode
/// faltar), ou o exercício inteiro.
void ProporPeriodo(const EmpresaPeriodo &controles,
                   const std::function<QString(const QString &chave, const QString &padrao)> &ler,
                   const QString &chaveInicial, const QString &chaveFinal, const QString &exercicio);

/// Liga a pesquisa de empresa: `trocar` mostra a pesquisa e, escolhida uma empresa,
/// devolve o seu código e a sua razão social, que a janela passa a mostrar.
void LigarPesquisaEmpresa(QWidget *dono, const EmpresaPeriodo &controles,
                          std::function<std::optional<std::pair<QString, QString>>()> trocar);

/// A mesma ligação sobre os serviços de uma janela de exportação (`pesquisarEmpresa`,
/// `empresaAtual`, `codigoEmpresa`, `razaoSocial`), que vivem tanto quanto ela.
template <class Servicos>
void LigarPesquisaEmpresa(QWidget *dono, const EmpresaPeriodo &controles, Servicos &s)
{
    LigarPesquisaEmpresa(dono, controles, [dono, &s]() -> std::optional<std::pair<QString, QString>> {
        if (!s.pesquisarEmpresa || !s.pesquisarEmpresa(dono) || !s.empresaAtual)
            return std::nullopt;
        s.empresaAtual(s);
        return std::pair{s.codigoEmpresa, s.razaoSocial};
    });
}

} // namespace fiscal::declaracoes::janelas
