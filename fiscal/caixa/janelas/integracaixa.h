// "Integração": os livros fiscais (entradas, saídas, serviços) e os títulos recebidos
// e pagos de um período lançados no livro caixa da empresa de destino, antes as
// reduções Z no livro de saídas, ou o desfazer do período (só as linhas geradas dos
// livros marcados).
#pragma once

#include "fiscal/caixa/integracaocaixa.h"
#include "fiscal/caixa/janelas/selecionacaixa.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace fiscal::janelas {

struct ServicosIntegraCaixa {
    /// Integra `pedido` no caixa da empresa `destino`; as contagens ou o erro.
    std::function<caixa::Result<caixa::ResultadoIntegracaoCaixa>(const caixa::PedidoIntegracaoCaixa &pedido,
                                                                 const QString &destino)>
        integrar;
    /// As preferências da integração (históricos e modelos).
    std::function<caixa::PreferenciasIntegracao()> preferencias;
    /// Troca a empresa atual (a origem) e a de destino.
    EscolhaEmpresaCaixa escolherOrigem, escolherDestino;
};

class TIntegraCaixa : public QDialog {
    Q_OBJECT
public:
    TIntegraCaixa(QWidget *parent, const QString &exercicio, const QString &codigo, const QString &razaoSocial,
                  const QDate &inicial, const QDate &final, ServicosIntegraCaixa servicos);

    QLineEdit *EdtDataInicial() const { return m_inicial; }
    QLineEdit *EdtDataFinal() const { return m_final; }
    QCheckBox *CbEntradas() const { return m_entradas; }
    QCheckBox *CbSaidas() const { return m_saidas; }
    QCheckBox *CbServicos() const { return m_servicos; }
    QCheckBox *CbEcf() const { return m_ecf; }
    QLineEdit *EdtCfopEcf() const { return m_cfopEcf; }
    QCheckBox *CbRecebidas() const { return m_recebidas; }
    QCheckBox *CbPagas() const { return m_pagas; }
    QCheckBox *CbFolha() const { return m_folha; }
    QCheckBox *CbDesfazer() const { return m_desfazer; }
    QLabel *LblStatus() const { return m_status; }
    /// Os códigos da empresa de origem e da de destino (só leitura; F2 abre o seletor).
    QLineEdit *EdtCodigo() const { return m_codigo; }
    QLineEdit *EdtCodigoDestino() const { return m_codigoDestino; }

    /// "&Iniciar".
    void IniciarClick();

private:
    QString m_exercicio;
    ServicosIntegraCaixa m_servicosIntegracao;
    QLineEdit *m_inicial, *m_final, *m_cfopEcf;
    QCheckBox *m_entradas, *m_saidas, *m_servicos, *m_ecf, *m_recebidas, *m_pagas, *m_folha, *m_desfazer;
    QLineEdit *m_codigo, *m_codigoDestino;
    QLabel *m_razao, *m_razaoDestino, *m_status;
    QProgressBar *m_progresso;
    QPushButton *m_fechar;
};

} // namespace fiscal::janelas
