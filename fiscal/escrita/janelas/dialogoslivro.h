// Os diálogos que o lançamento dos livros abre ao compor o valor contábil: o
// percentual do faturamento para o DARF (TDarfSaidas, também nas devoluções das
// entradas) e a escolha da redução da base do ICMS (TReduzBCICMS).
#pragma once

#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/outrasinformacoes.h"
#include "platform/ui/fieldcontrols.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class DataSource;
class DbLineEdit;
class ExitChecks;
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

/// Uma lista de códigos ligada a um campo de texto curto: cada item começa pelo
/// código ("1- CIF (p/cta. remetente)"), e o campo guarda só o começo do item
/// escolhido, cortado à largura do código; o item mostrado é o que começa pelo
/// valor do campo.
class TComboCodigo : public platform::ui::DbComboBox {
    Q_OBJECT
public:
    TComboCodigo(QWidget *parent, const QStringList &itens, int largura);

protected:
    void showValue(platform::db::Field *field) override;
    platform::Status storeValue(platform::db::Field &field) override;

private:
    int m_largura;
};

/// Os dados da nota que acoberta o transporte (modelos 08, 09 e 10), escritos na
/// linha que a janela de lançamento grava.
class TFrmNFAcbt : public QDialog {
    Q_OBJECT
public:
    TFrmNFAcbt(QWidget *parent, escrita::ConjuntosLancamento conjuntos, ServicosLancamento servicos = {});
    ~TFrmNFAcbt() override;

    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnOK() const { return m_ok; }
    /// A pesquisa de modelos (o botão e o F2 da espécie).
    void PesquisarModeloClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    platform::ui::DbLineEdit *campo(const QString &nome, const QString &rotulo, bool moeda = false);

    escrita::OutrasInformacoes m_regras;
    ServicosLancamento m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QHash<QString, QWidget *> m_controles;
    QFormLayout *m_form = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace fiscal::janelas
