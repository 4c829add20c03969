// As janelas do DAE de Minas Gerais e do DARJ do Rio de Janeiro: a guia nos campos
// da janela (nada é gravado), a importação da empresa e do ICMS do mês e a
// impressão das duas vias.
#pragma once

#include "fiscal/guias/guiasestaduais.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;

namespace platform::db {
class Table;
}

namespace fiscal::janelas {

/// O mês de apuração que o usuário informa, com 2 dígitos (proposto o mês anterior a
/// `hoje`); nada quando ele cancela ou informa um mês inválido (este avisado).
std::optional<int> PerguntarMesApuracao(QWidget *dono, const QDate &hoje);

struct ServicosGuiaEstadual {
    int exercicio = 0;
    std::function<QDate()> hoje;
    platform::db::Table *empresas = nullptr;
    std::function<bool(QWidget *dono)> escolherEmpresa;
    /// O ICMS a recolher do mês no ano dado, da empresa atual; nada sem a linha.
    std::function<platform::Result<std::optional<guias::Currency>>(int mes, int ano)> icmsDoMes;
    std::function<void(platform::report::Document, QWidget *dono)> previa;
};

class TGuiaEstadual : public QDialog {
    Q_OBJECT
public:
    TGuiaEstadual(QWidget *parent, guias::GuiaEstadual guia, ServicosGuiaEstadual servicos);

    const std::vector<QLineEdit *> &campos() const { return m_campos; }
    std::vector<QString> valores() const;

    platform::Status BtnImportarIcmsClick();
    platform::Status BtnImprimirClick();

private:
    guias::GuiaEstadual m_guia;
    ServicosGuiaEstadual m_servicos;
    std::vector<QLineEdit *> m_campos;
};

} // namespace fiscal::janelas
