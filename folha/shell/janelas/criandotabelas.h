// A janela "Criação de Tabelas e Índices": a razão social da empresa cujas tabelas
// estão sendo criadas, a barra de andamento e um pequeno mostrador em pizza que gira
// enquanto a criação corre. Feita uma vez com a janela principal, só aparece e some.
#pragma once

#include "common/interacao/janelas/interacaojanelas.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace folha::janelas {

/// O mostrador em pizza: a fatia de 0 a 100 na cor dada.
class MostradorPizza : public QWidget {
    Q_OBJECT
public:
    explicit MostradorPizza(QWidget *parent = nullptr);
    int progresso() const { return m_progresso; }
    void definir(int progresso, const QColor &cor);
    const QColor &cor() const { return m_cor; }

protected:
    void paintEvent(class QPaintEvent *evento) override;

private:
    int m_progresso = 0;
    QColor m_cor;
};

class TCriandoTabelas : public QDialog {
    Q_OBJECT
public:
    explicit TCriandoTabelas(QWidget *parent = nullptr);

    /// Mostra a janela (centrada na tela, zerada na primeira chamada) com a razão
    /// social e o andamento `posicao` de 0 a 100; `posicao` < 0 a esconde.
    void andamento(const QString &razaoSocial, int posicao);

    QProgressBar *barra() const { return m_barra; }

protected:
    void closeEvent(QCloseEvent *evento) override;
    /// Sem botões nem Esc: a janela some só quando a criação termina.
    void reject() override {}

private:
    void girar();

    QLabel *m_empresa = nullptr;
    QProgressBar *m_barra = nullptr;
    MostradorPizza *m_pizza = nullptr;
    QTimer *m_relogio = nullptr;
};

/// A interação da janela principal: as caixas de sempre, e a criação das tabelas de
/// uma empresa na janela própria.
class InteracaoPrincipalFolha : public common::InteracaoJanelas {
public:
    explicit InteracaoPrincipalFolha(QWidget *janela) : common::InteracaoJanelas(janela) {}
    void ligarCriacao(TCriandoTabelas *janela) { m_criacao = janela; }
    void criacaoTabelas(const QString &razaoSocial, int posicao) override;

private:
    TCriandoTabelas *m_criacao = nullptr;
};

} // namespace folha::janelas
