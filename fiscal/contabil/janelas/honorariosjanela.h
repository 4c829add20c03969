// "Honorários": os recibos de honorários do escritório, gerados por empresa numa
// data, alterados e excluídos.
#pragma once

#include "fiscal/contabil/janelas/ambientecontabil.h"

#include <QDialog>

class QPushButton;

namespace platform::db {
class Dataset;
}

namespace fiscal::janelas {

class THonorariosContador : public QDialog {
public:
    /// `honorarios`: "Honorari.DB" aberta; `empresas`: o cadastro de empresas.
    THonorariosContador(QWidget *parent, platform::db::Dataset &honorarios, platform::db::Dataset &empresas);

    QPushButton *Gerar() const { return m_gerar; }
    platform::Status GerarClick();
    platform::Status ExcluirAtualClick();
    platform::Status ExcluirDataClick();

private:
    platform::db::Dataset &m_honorarios;
    platform::db::Dataset &m_empresas;
    QPushButton *m_gerar = nullptr, *m_excluirAtual = nullptr, *m_excluirData = nullptr, *m_fechar = nullptr;
};

} // namespace fiscal::janelas
