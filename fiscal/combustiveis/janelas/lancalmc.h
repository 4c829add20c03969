// O Livro de Movimentação de Combustíveis de um combustível: o dia (registro
// principal) com a abertura por tanque, as notas recebidas, os bicos, os ajustes e
// o fechamento físico; "&Totalizar" confere o dia e "COPIAR" leva o fechamento do
// dia atual como abertura de outro dia.
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
class Navigator;
}

namespace fiscal::combustiveis::janelas {

/// As tabelas da janela: o cadastro de itens (o combustível atual) e as cinco do LMC,
/// ligadas pelos módulos de dados (LMC1 ao item, as demais ao dia).
struct TabelasLancaLMC {
    platform::db::Table *itens = nullptr;
    platform::db::Table *lmc1 = nullptr, *lmc2 = nullptr, *lmc3 = nullptr, *lmc4 = nullptr, *lmc5 = nullptr;
};

class TFrmLancaLMC : public QDialog {
    Q_OBJECT
public:
    /// `escolherItem` mostra a pesquisa de itens e deixa o escolhido atual em `itens`
    /// (true quando o usuário escolheu).
    TFrmLancaLMC(QWidget *parent, const TabelasLancaLMC &tabelas, int exercicio, std::function<bool()> escolherItem);

    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    platform::ui::Navigator *navegador(int tabela) const { return m_navegadores[tabela - 1]; }
    platform::ui::DbGrid *grade(int tabela) const { return m_grades[tabela - 2]; }
    QPushButton *BttnTotalizacaoVerificacao() const { return m_totalizar; }
    QPushButton *BttnFechar() const { return m_fechar; }
    QPushButton *Label23() const { return m_copiar; }

    /// "&Totalizar".
    void BttnTotalizacaoVerificacaoClick();
    /// "COPIAR". `hoje` vale para a data proposta quando não há dia.
    void Label23Click(const QDate &hoje = QDate::currentDate());
    /// "Pesquisa de Itens" (F2).
    void PesquisaItemClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    platform::Status conferirDataFechamento();

    TabelasLancaLMC m_tabelas;
    int m_exercicio;
    std::function<bool()> m_escolherItem;
    platform::ui::DataSource *m_fontes[6] = {};
    platform::ui::Navigator *m_navegadores[5] = {};
    platform::ui::DbGrid *m_grades[4] = {};
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QHash<QString, QWidget *> m_controles;
    QPushButton *m_totalizar = nullptr;
    QPushButton *m_fechar = nullptr;
    QPushButton *m_copiar = nullptr;
};

} // namespace fiscal::combustiveis::janelas
