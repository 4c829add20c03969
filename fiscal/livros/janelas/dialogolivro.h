// O diálogo dos livros impressos e da apuração do IPI: a empresa atual (só leitura),
// o mês, o número da primeira folha e, na apuração do IPI, a forma da apuração.
// "&OK" aceita; quem abre mostra a janela de andamento do livro e depois o diálogo de
// novo para outro mês.
#pragma once

#include "fiscal/livros/apuracaoipi.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QSpinBox;

namespace fiscal::janelas {
class GrupoEmpresa;
}

namespace fiscal::livros::janelas {

struct OpcoesDialogoLivro {
    QString titulo;
    QString dicaOk;
    QString codigoEmpresa, razaoSocial;
    /// A pesquisa de empresas do grupo da empresa (o botão, os rótulos e o F2).
    std::function<std::optional<std::pair<QString, QString>>(QWidget *dono)> pesquisarEmpresa;
    /// A folha inicial aceita 1: o que o usuário digita é o que sai no livro.
    int vezavMinimo = 1;
    bool formaIpi = false;      ///< mostra a forma da apuração do IPI
};

class DialogoLivro : public QDialog {
    Q_OBJECT
public:
    DialogoLivro(QWidget *dono, const OpcoesDialogoLivro &opcoes);

    int mes() const;
    int vezavInicial() const;
    FormaIPI forma() const;

    QSpinBox *campoMes() const { return m_mes; }
    QSpinBox *campoVezav() const { return m_vezav; }
    QButtonGroup *grupoForma() const { return m_forma; }
    fiscal::janelas::GrupoEmpresa *grupoEmpresa() const { return m_empresa; }

private:
    fiscal::janelas::GrupoEmpresa *m_empresa = nullptr;
    QSpinBox *m_mes = nullptr;
    QSpinBox *m_vezav = nullptr;
    QButtonGroup *m_forma = nullptr;
};

} // namespace fiscal::livros::janelas
