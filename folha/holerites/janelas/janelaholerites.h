// A janela de impressão dos recibos de pagamento de salários (TFechaHollerith):
// a competência e a folha (mensal, 13º salário ou adiantamento), o modelo
// (modo texto, pré-impresso ou recibo completo), as mensagens, a ordem, o filtro e
// o funcionário escolhido; imprime a empresa atual ou um lote de empresas. Move os
// valores entre os controles e folha/holerites; as preferências ficam na seção
// "Hollerith" da configuração.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/holerites/holerites.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class CompetenceEdit;
} // namespace platform::ui

namespace platform::settings {
class RegistryIni;
}

namespace folha::janelas {

/// O que a janela recebe de quem a abre.
struct ContextoHolerites {
    common::Interacao *ui = nullptr;
    /// A configuração do usuário (preferências "PreImpresso", "ModoDOS", "VisualizaAntes").
    platform::settings::RegistryIni *configuracao = nullptr;
    /// A empresa atual: código e razão social.
    std::function<std::pair<QString, QString>()> empresaAtual;
    /// O seletor de empresa (muda a empresa atual); true com OK.
    std::function<bool()> escolherEmpresa;
    /// A pesquisa de funcionários da empresa atual: o código escolhido, ou nada.
    std::function<std::optional<QString>()> escolherFuncionario;
    /// As empresas escolhidas para o lote, na ordem; nada quando cancelado.
    std::function<std::optional<QStringList>()> selecionarEmpresas;
    /// A competência atual e as do 13º salário.
    QString competencia, competencia13Parcela1, competencia13Parcela2;
    /// A competência passou a ser esta.
    std::function<void(const QString &)> competenciaMudou;
    /// Lê e monta os recibos de uma empresa.
    std::function<platform::Result<std::vector<holerites::Holerite>>(
        const QString &empresa, const QString &competencia, const holerites::OpcoesHolerite &opcoes,
        holerites::OrdemHolerites ordem)>
        montar;
    /// A marca das cópias em JPEG das páginas: a pasta ("Hollerith", "Hollerith13a",
    /// "Hollerith13b", "HollerithAdiant") e o período ("03-2024").
    std::function<void(const QString &tipo, const QString &periodo)> marcarCopias;
    /// Mostra as páginas (visualização) ou as manda à impressora.
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
    std::function<void(const platform::report::Document &, const QString &titulo)> imprimir;
};

class TFechaHollerith : public QDialog {
    Q_OBJECT
public:
    explicit TFechaHollerith(ContextoHolerites contexto, QWidget *parent = nullptr);
    ~TFechaHollerith() override;

    QLineEdit *Edit1() const { return m_competencia; }
    QRadioButton *RadioButton1() const { return m_mensal; }
    QRadioButton *RadioButton2() const { return m_parcela1; }
    QRadioButton *RadioButton3() const { return m_parcela2; }
    QRadioButton *RadioButton4() const { return m_adiantamento; }
    QCheckBox *PreImpresso() const { return m_preImpresso; }
    QCheckBox *CkBxModoDOS() const { return m_modoDos; }
    QCheckBox *VisualizacaoNaTela() const { return m_visualizar; }
    QCheckBox *CkBxImprimirDadosEmpresa() const { return m_dadosEmpresa; }
    QLineEdit *EdtCntrCust() const { return m_centroCusto; }
    QLineEdit *EdtStor() const { return m_setor; }
    QLabel *LbelFuncSelecionado() const { return m_funcSelecionado; }
    const QString &funcionarioEscolhido() const { return m_funcionario; }

    /// A empresa atual.
    void BttnImprimirClick();
    /// As empresas escolhidas, uma depois da outra; a primeira que falha encerra o lote.
    void BttnImprimirLoteClick();
    void BttnCompAnteriorClick();
    void BttnCompProximaClick();
    /// O funcionário escolhido (ou a escolha desfeita).
    void SelecionarFuncionario();
    /// O que a janela manda montar, pelas caixas.
    holerites::OpcoesHolerite opcoes() const;

protected:
    void done(int r) override;

private:
    platform::Status imprimirEmpresa(const QString &empresa);
    void competenciaAceita();
    platform::Status conferirCompetencia();
    void atualizarEmpresa();

    ContextoHolerites m_c;
    QLabel *m_codigoEmpresa = nullptr, *m_razaoSocial = nullptr, *m_funcSelecionado = nullptr;
    platform::ui::CompetenceEdit *m_campoCompetencia = nullptr;
    QLineEdit *m_competencia = nullptr, *m_msg1 = nullptr, *m_msg2 = nullptr, *m_centroCusto = nullptr,
              *m_setor = nullptr, *m_parcelaTexto1 = nullptr, *m_parcelaTexto2 = nullptr;
    QRadioButton *m_adiantamento = nullptr, *m_mensal = nullptr, *m_parcela1 = nullptr, *m_parcela2 = nullptr,
                 *m_ordemCodigo = nullptr, *m_ordemNome = nullptr;
    QCheckBox *m_preImpresso = nullptr, *m_modoDos = nullptr, *m_visualizar = nullptr, *m_preferir = nullptr,
              *m_dadosEmpresa = nullptr;
    QString m_funcionario;
};

} // namespace folha::janelas
