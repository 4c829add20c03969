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

namespace platform::db {
class Dataset;
}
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
    /// O controle do campo `campo` da tabela de complementos `tabela` ("TbNFRf").
    QWidget *controleDetalhe(const QString &tabela, const QString &campo) const
    {
        return m_controlesDetalhe.value(tabela + u'.' + campo);
    }
    QTabWidget *Paginas() const { return m_paginas; }
    QPushButton *BttnFechar() const { return m_fechar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *campo(QWidget *pagina, const QString &nome, bool moeda = false);
    platform::Status perguntar(const escrita::SaidaParticipante &p);
    QWidget *lista(QWidget *pagina, const QString &nome, const QStringList &itens, int largura);
    /// As páginas dos complementos da nota: referências, serviços e transportes (saídas)
    /// ou importação (entradas), cada uma com o navegador, os campos e a grade.
    void montarDetalhes(bool saidas);
    /// O CNPJ/CPF do consignatário ou do redespachante: formatado e procurado no cadastro.
    platform::Status sairParticipanteTransporte(platform::db::Dataset &detalhe, const QString &campo,
                                                const QString &tabela);

    escrita::ConjuntosLancamento m_conjuntos;
    escrita::OutrasInformacoes m_regras;
    ServicosLancamento m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QTabWidget *m_paginas = nullptr;
    QPushButton *m_fechar = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QWidget *> m_controlesDetalhe;
    QHash<QObject *, QString> m_campoDoControle;
    QHash<QWidget *, QWidget *> m_primeiroDaPagina;
};

} // namespace fiscal::janelas
