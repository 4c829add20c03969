// "Honorários": os recibos de honorários do escritório, gerados por empresa numa
// data, alterados e excluídos.
#pragma once

#include "fiscal/contabil/impressaohonorarios.h"
#include "fiscal/contabil/janelas/ambientecontabil.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Dataset;
}

namespace fiscal::janelas {

/// O que a impressão dos recibos recebe de quem abre a janela.
struct ImpressaoRecibos {
    /// O arquivo "Margens" do boleto, na pasta do usuário.
    QString arquivoMargens;
    /// O cabeçalho do escritório (cadastro do contador).
    std::function<contabil::EscritorioContador()> escritorio;
    /// Mostra as páginas prontas na visualização.
    std::function<void(platform::report::Document)> mostrar;
};

class THonorariosContador : public QDialog {
public:
    /// `honorarios`: "Honorari.DB" aberta; `empresas`: o cadastro de empresas.
    THonorariosContador(QWidget *parent, platform::db::Dataset &honorarios, platform::db::Dataset &empresas,
                        ImpressaoRecibos impressao = {});

    enum class TipoImpressao { Recibo, Boleto, Relacao };

    QPushButton *Gerar() const { return m_gerar; }
    QPushButton *Imprimir() const { return m_imprimir; }
    QLineEdit *DataEmissaoBoleto() const { return m_dataEmissao; }
    QLineEdit *Esquerda() const { return m_esquerda; }
    QLineEdit *Topo() const { return m_topo; }
    QRadioButton *Opcao(TipoImpressao tipo) const;
    QRadioButton *DuasCopias() const { return m_duasCopias; }
    platform::Status GerarClick();
    platform::Status ExcluirAtualClick();
    platform::Status ExcluirDataClick();
    platform::Status ImprimirClick();

private:
    platform::db::Dataset &m_honorarios;
    platform::db::Dataset &m_empresas;
    ImpressaoRecibos m_impressao;
    contabil::MargensBoleto m_margens;
    QPushButton *m_gerar = nullptr, *m_excluirAtual = nullptr, *m_excluirData = nullptr, *m_fechar = nullptr;
    QPushButton *m_imprimir = nullptr;
    QRadioButton *m_recibo = nullptr, *m_boleto = nullptr, *m_relacao = nullptr;
    QRadioButton *m_umaCopia = nullptr, *m_duasCopias = nullptr;
    QLineEdit *m_dataEmissao = nullptr, *m_esquerda = nullptr, *m_topo = nullptr;
};

} // namespace fiscal::janelas
