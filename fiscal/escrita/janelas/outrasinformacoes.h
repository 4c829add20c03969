// As outras informações de uma nota para o SPED (TFrmSaidas_OutrasInf e
// TFrmEntradas_OutrasInf): três páginas com os campos da própria nota (emissão,
// frete, locais de saída e de entrega, transportadora e placas, natureza,
// situação, chave, valores acessórios, retenções, energia), ligados à linha que a
// janela de lançamento deixou em edição. O CNPJ/CPF dos locais e da transportadora
// é posto na forma do cadastro e procurado nele ao sair do campo.
#pragma once

#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/outrasinformacoes.h"

#include <QDialog>
#include <QHash>

class QPushButton;
class QTabWidget;

namespace platform::ui {
class DataSource;
class ExitChecks;
} // namespace platform::ui

namespace fiscal::janelas {

class TFrmOutrasInf : public QDialog {
    Q_OBJECT
public:
    TFrmOutrasInf(QWidget *parent, escrita::ConjuntosLancamento conjuntos, ServicosLancamento servicos = {});
    ~TFrmOutrasInf() override;

    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QTabWidget *Paginas() const { return m_paginas; }
    QPushButton *BttnFechar() const { return m_fechar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *campo(QWidget *pagina, const QString &nome, bool moeda = false);
    platform::Status perguntar(const escrita::SaidaParticipante &p);

    escrita::ConjuntosLancamento m_conjuntos;
    escrita::OutrasInformacoes m_regras;
    ServicosLancamento m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QTabWidget *m_paginas = nullptr;
    QPushButton *m_fechar = nullptr;
    QHash<QString, QWidget *> m_controles;
};

} // namespace fiscal::janelas
