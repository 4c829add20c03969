// "DCT - Documento de Cadastramento do Trabalhador": as caixas do formulário, o
// preenchimento pelos cadastros (empregado escolhido na pesquisa) e a impressão do
// que está nas caixas.
#pragma once

#include "folha/formularios/pisdct.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace folha::janelas {

struct ContextoPis {
    /// O preenchimento a partir das caixas atuais; nada quando a pesquisa é cancelada.
    std::function<std::optional<formularios::CamposDct>(QWidget *, const formularios::CamposDct &)> preencher;
    std::function<void(QWidget *, const formularios::CamposDct &)> imprimir;
};

class TFrmPIS : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPIS(ContextoPis contexto, QWidget *parent = nullptr);

    /// A caixa de cada campo pelo nome ("edtf1", "edtnome"...).
    QLineEdit *caixa(const QString &nome) const { return m_caixas.value(nome); }
    formularios::CamposDct campos() const;
    void mostrar(const formularios::CamposDct &c);

    QPushButton *BttnPreenchimento = nullptr, *BttnImprPisDCT = nullptr, *BttnFechar = nullptr;

private:
    ContextoPis m_c;
    QHash<QString, QLineEdit *> m_caixas;
};

} // namespace folha::janelas
