// Os diálogos que o lançamento dos livros abre ao compor o valor contábil: o
// percentual do faturamento para o DARF (TDarfSaidas, também nas devoluções das
// entradas) e a escolha da redução da base do ICMS (TReduzBCICMS).
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class DataSource;
class DbLineEdit;
} // namespace platform::ui

namespace fiscal::janelas {

class TDarfSaidas : public QDialog {
    Q_OBJECT
public:
    TDarfSaidas(QWidget *parent, platform::ui::DataSource *fonte);

    /// Os botões "NF não tributada", "8% - Comércio", "16% - Prest. de Serv." e
    /// "32% - Prest. de Serv."; escolher um grava o percentual no lançamento.
    QRadioButton *Opcao(int i) const { return m_opcoes[static_cast<size_t>(i)]; }
    platform::ui::DbLineEdit *EdtPercentual() const { return m_percentual; }
    QPushButton *BttnFechar() const { return m_fechar; }

    /// "&Fechar": vazio vira "0"; um texto que não é inteiro é recusado com
    /// "Caracteres inválidos." e o diálogo continua aberto.
    void BttnFecharClick();
    /// O percentual da opção `i` (0, 8, 16, 32) no lançamento.
    void Escolher(int i);

    /// Mostra o diálogo, modal, até "&Fechar".
    static void Executar(QWidget *parent, platform::ui::DataSource *fonte);

public slots:
    /// Só "&Fechar" fecha o diálogo.
    void reject() override {}

private:
    platform::ui::DataSource *m_fonte;
    std::array<QRadioButton *, 4> m_opcoes{};
    platform::ui::DbLineEdit *m_percentual = nullptr;
    QPushButton *m_fechar = nullptr;
};

class TReduzBCICMS : public QDialog {
    Q_OBJECT
public:
    TReduzBCICMS(QWidget *parent, const std::array<QString, 10> &percentuais);

    /// A0 ("Sem Redução") a A10.
    QRadioButton *Opcao(int i) const { return m_opcoes[static_cast<size_t>(i)]; }
    /// A opção marcada.
    int opcao() const;

    /// A opção confirmada com OK; nada quando o diálogo é fechado de outro modo.
    static std::optional<int> Escolher(QWidget *parent, const std::array<QString, 10> &percentuais);

private:
    std::array<QRadioButton *, 11> m_opcoes{};
};

/// As exclusões da declaração de Minas Gerais da nota (TFrmExclusoesSaidas, dez
/// campos; TFrmExclusoesEntradas, catorze), escritas direto na linha que a janela de
/// lançamento grava; "&Fechar" fecha.
class TFrmExclusoes : public QDialog {
    Q_OBJECT
public:
    TFrmExclusoes(QWidget *parent, platform::ui::DataSource *fonte, bool saidas);
    platform::ui::DbLineEdit *Campo(int i) const { return m_campos.at(static_cast<size_t>(i)); }
    int quantidade() const { return static_cast<int>(m_campos.size()); }
    QPushButton *BttnFechar() const { return m_fechar; }

private:
    platform::ui::DataSource *m_fonte;
    std::vector<platform::ui::DbLineEdit *> m_campos;
    QPushButton *m_fechar = nullptr;
};

} // namespace fiscal::janelas
