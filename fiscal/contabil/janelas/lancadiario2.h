// O lançamento rápido de partida dobrada ("Livro Diário - Lançamento"): data, valor,
// conta a debitar, conta a creditar, centros de custo e um histórico; cada "&Lançar"
// grava um lote de primeira fórmula inteiro e limpa a tela, mantendo a data.
#pragma once

#include "fiscal/contabil/janelas/ambientecontabil.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fiscal::janelas {

class TLancaDiario2 : public QDialog {
public:
    TLancaDiario2(QWidget *parent, AmbienteContabil ambiente);

    QLineEdit *Data() const { return m_data; }
    QLineEdit *Valor() const { return m_valor; }
    QLineEdit *HistCodigo() const { return m_codHist; }
    QLineEdit *Reduzido(int lado) const { return m_lados[static_cast<size_t>(lado)].reduzido; }
    QLineEdit *Conta(int lado) const { return m_lados[static_cast<size_t>(lado)].conta; }
    QLineEdit *Centro(int lado) const { return m_lados[static_cast<size_t>(lado)].centro; }
    QLabel *Descricao(int lado) const { return m_lados[static_cast<size_t>(lado)].descricao; }
    QLineEdit *Historico(int i) const { return m_hist[static_cast<size_t>(i)]; }
    QPushButton *Lancar() const { return m_lancar; }
    /// O botão de pesquisa do histórico padrão e o de cada lado (a mesma pesquisa do F2).
    QPushButton *PesquisaHistorico() const { return m_pesquisaHist; }
    QPushButton *PesquisaConta(int lado) const { return m_lados[static_cast<size_t>(lado)].pesquisa; }

    /// "&Lançar": confere e grava o lote; devolve a mensagem mostrada.
    platform::Status LancarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Lado {
        QLineEdit *reduzido = nullptr, *conta = nullptr, *centro = nullptr;
        QLabel *descricao = nullptr;
        QPushButton *pesquisa = nullptr;
    };
    bool sairDoCampo(QObject *campo);
    /// A pesquisa do campo `campo` (F2 ou o botão de pesquisa dele).
    void pesquisar(QWidget *campo);

    AmbienteContabil m_amb;
    QLineEdit *m_data = nullptr, *m_valor = nullptr, *m_codHist = nullptr;
    std::array<Lado, 2> m_lados;
    std::array<QLineEdit *, 5> m_hist{};
    QPushButton *m_lancar = nullptr, *m_cancelar = nullptr, *m_pesquisaHist = nullptr;
    bool m_conferindo = false;
};

} // namespace fiscal::janelas
