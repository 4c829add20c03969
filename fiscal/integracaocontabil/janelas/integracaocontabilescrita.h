// "Integração da Escrita Fiscal com a Contabilidade": a empresa dos livros, a empresa
// destinatária dos lotes, o período e as origens marcadas. A janela só recolhe o
// pedido e mostra o resultado; quem a abre lê os documentos e grava o diário.
#pragma once

#include "fiscal/integracaocontabil/integracaoescrita.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace fiscal::integracaocontabil::janelas {

/// Uma empresa escolhida no seletor: código e razão social, ou nada.
using EscolhaEmpresa = std::function<std::optional<std::pair<QString, QString>>()>;

struct ServicosIntegracaoContabil {
    /// Integra os documentos da empresa `origem` no diário da empresa `destino`.
    std::function<Result<ResultadoIntegracao>(const PedidoIntegracao &pedido, const QString &origem,
                                              const QString &destino)>
        integrar;
    /// A origem troca a empresa atual; o destino não.
    EscolhaEmpresa escolherOrigem, escolherDestino;
};

class TIntegracaoContabilEscrita : public QDialog {
    Q_OBJECT
public:
    TIntegracaoContabilEscrita(QWidget *parent, const QString &codigo, const QString &razaoSocial,
                               const QDate &inicial, const QDate &final, ServicosIntegracaoContabil servicos);

    QLineEdit *DataInicial() const { return m_inicial; }
    QLineEdit *DataFinal() const { return m_final; }
    QLineEdit *EditCodEmp() const { return m_codigoDestino; }
    QCheckBox *Caixa(Origem origem) const { return m_origens[static_cast<size_t>(origem)]; }
    QLabel *Status() const { return m_status; }

    /// "&Iniciar".
    void BotaoIniciarClick();

private:
    ServicosIntegracaoContabil m_servicos;
    QLineEdit *m_inicial, *m_final, *m_codigo, *m_razao, *m_codigoDestino, *m_razaoDestino;
    std::array<QCheckBox *, QuantidadeOrigens> m_origens{};
    QLabel *m_status;
    QProgressBar *m_progresso;
    QPushButton *m_fechar;
};

} // namespace fiscal::integracaocontabil::janelas
