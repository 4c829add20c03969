// A janela do comprovante de rendimentos pagos e de IRRF (TFrmCRPIRRF): os
// comprovantes da empresa atual, um por vez no desenho do formulário, editáveis com
// o navegador; "Recalcular" pergunta o ano e refaz todos, "Imprimir" mostra a
// impressão. Move valores entre os controles e folha/rendimentos.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/rendimentos/impressaorendimentos.h"
#include "platform/errors/result.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class Navigator;
}

namespace folha::janelas {

struct ContextoRendimentos {
    common::Interacao *ui = nullptr;
    /// A tabela dos comprovantes, detalhe da empresa atual.
    platform::db::Table *CRPIRRF = nullptr;
    QString razaoSocial;
    /// O ano pedido na caixa de entrada (nada quando cancelada).
    std::function<std::optional<QString>(const QString &titulo, const QString &pergunta, const QString &proposta)>
        perguntarAno;
    /// Recalcula e grava os comprovantes da empresa no ano.
    std::function<platform::Status(int ano)> recalcular;
    /// Os comprovantes gravados da empresa e a fonte pagadora.
    std::function<platform::Result<std::vector<rendimentos::Comprovante>>()> comprovantes;
    rendimentos::FontePagadora fonte;
    /// O ano de hoje.
    int anoAtual = 2000;
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
};

class TFrmCRPIRRF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCRPIRRF(ContextoRendimentos contexto, QWidget *parent = nullptr);
    ~TFrmCRPIRRF() override;

    QCheckBox *CkBxMarcaDeNecessidadeDeAssinatura() const { return m_dispensa; }
    void BttnRecalcularClick();
    void BttnImprClick();

private:
    platform::Status recalcular();
    platform::Status imprimir();

    ContextoRendimentos m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    QCheckBox *m_dispensa = nullptr;
};

} // namespace folha::janelas
