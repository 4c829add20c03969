// A janela de reorganização de tabelas do suporte ("Reorganizar Tabela
// Específica"), a mesma nos dois programas: escolhe um arquivo de tabela por apelido
// e nome ou pelo seletor de arquivos (só dentro da raiz de dados do programa), mostra
// as suas propriedades, e o verifica, reorganiza ou corrige o contador da chave
// primária, com o andamento de cada fase e o texto do resultado. O trabalho fica em
// common/tabelas/reparotabela.h.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/errors/result.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace common::janelas {

class TMainFormUtil32 : public QDialog {
    Q_OBJECT
public:
    /// A janela tem o título `titulo` (o nome do programa antes de "- Reorganização de
    /// Tabelas"). Os apelidos de `sessao` formam a lista "Alias:"; `ui` mostra os avisos
    /// e o seletor de arquivos. O arquivo escolhido fica dentro de `raiz` (a raiz de dados).
    TMainFormUtil32(const QString &titulo, platform::db::Session &sessao, common::Interacao &ui, const QString &raiz,
                    QWidget *parent = nullptr);
    ~TMainFormUtil32() override;

    QComboBox *AliasCombo() const { return m_aliasCombo; }
    QComboBox *TableCombo() const { return m_tableCombo; }
    QLineEdit *TableLocEdit() const { return m_tableLocEdit; }
    QPushButton *ByDirectBtn() const { return m_byDirectBtn; }
    QPushButton *VerifyBtn() const { return m_verifyBtn; }
    QPushButton *RebuildBtn() const { return m_rebuildBtn; }
    QPushButton *BttnChavePrimaria() const { return m_chavePrimariaBtn; }
    QPushButton *ExitBtn() const { return m_exitBtn; }
    QLabel *MessageLB() const { return m_messageLB; }
    /// Os dez valores, na ordem "Fields:" ... "Table Level:".
    const std::array<QLabel *, 10> &Valores() const { return m_valores; }
    /// As barras "Header:", "Indexes:", "Data:" e "Rebuild:".
    QProgressBar *Barra(platform::db::RepairPhase fase) const;

public slots:
    void AliasComboChange();
    void TableComboChange();
    void ByDirectBtnClick();
    void VerifyBtnClick();
    void RebuildBtnClick();
    void BttnChavePrimariaClick();

private:
    void limparStatus();
    void limparValores();
    void mostrarPropriedades();
    void habilitarAcoes(bool sim);
    /// Fecha, nesta sessão, as tabelas abertas na pasta do arquivo escolhido.
    void liberarArquivo();
    platform::db::RepairProgress andamento();

    platform::db::Session &m_sessao;
    common::Interacao &m_ui;
    QString m_raiz;
    QComboBox *m_aliasCombo, *m_tableCombo;
    QLineEdit *m_tableLocEdit;
    QPushButton *m_byDirectBtn, *m_verifyBtn, *m_rebuildBtn, *m_chavePrimariaBtn, *m_exitBtn;
    std::array<QLabel *, 10> m_valores{};
    std::array<QProgressBar *, 4> m_barras{};
    QLabel *m_messageLB;
};

} // namespace common::janelas
