// "Integração com o VornEscrita: Livro Caixa": uma linha por tipo de pagamento da
// folha (marca, conta e histórico do caixa, datas e valores), "Informar &Valores"
// pelas tabelas da folha e "&Integrar" no livro caixa do fiscal. As contas e os
// históricos de cada tipo ficam na configuração do usuário (seção "ItgrDPCx"); o
// código da empresa no fiscal, no cadastro da empresa.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/contabilizacao/integracaocaixa.h"
#include "platform/report/page.h"
#include "platform/settings/registry.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace folha::contabilizacao::janelas {

struct ContextoIntegracaoCaixa : ContextoEmpresa {
    platform::settings::RegistryIni *configuracao = nullptr;
    common::Interacao *ui = nullptr;
    /// A visualização de um relatório (o resumo dos valores).
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
    /// O calendário da folha.
    std::function<void(QWidget *)> calendario;
};

/// O resumo do que a janela tem: uma página A4 com a conta, o histórico, as datas e
/// os valores de cada tipo.
platform::report::Document ResumoIntegracaoCaixa(const LinhasCaixa &linhas);

class TFrmItgrCx : public QDialog {
    Q_OBJECT
public:
    explicit TFrmItgrCx(ContextoIntegracaoCaixa contexto, QWidget *parent = nullptr);

    struct LinhaTipo {
        QCheckBox *marca = nullptr;
        QLineEdit *conta = nullptr, *historico = nullptr, *datas = nullptr, *valores = nullptr;
    };
    std::array<LinhaTipo, kQtdeTiposCaixa> tipos;
    QLineEdit *DBEdtCodgEmprVNEF = nullptr;
    QPushButton *BttnCalendario = nullptr, *BttnInformarValores = nullptr, *BttnImprimirValores = nullptr,
                *BttnIntegrar = nullptr, *BttnFechar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    void BttnInformarValoresClick();
    void BttnIntegrarClick();
    void BttnImprimirValoresClick();
    /// F2: a pesquisa das contas (caixa de conta) ou dos históricos (caixa de histórico) do caixa.
    void PesquisarClick();
    /// "&Fechar", Esc ou o botão da janela: grava o código da empresa e as contas e
    /// os históricos de cada tipo.
    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    LinhasCaixa lerCaixas() const;
    void mostrar(const LinhasCaixa &linhas);
    bool gravarCodigoEmpresa();
    bool existe(const QString &arquivo, const QString &campo, const QString &codigo);

    ContextoIntegracaoCaixa m_c;
};

} // namespace folha::contabilizacao::janelas
