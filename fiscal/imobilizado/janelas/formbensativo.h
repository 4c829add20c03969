// "Contabilidade/Controle de Ativo Imobilizado": o cadastro dos bens do ativo de uma
// empresa, as conferências ao sair dos campos (código repetido, taxas, datas
// propostas), os cálculos de depreciação e de correção monetária de um mês ou do
// ano, a contabilização de um mês no diário e a pesquisa de bens.
#pragma once

#include "fiscal/dados/tdm2.h"
#include "fiscal/imobilizado/calculobem.h"

#include <QDialog>
#include <QMap>

#include <optional>

#include <functional>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace platform::ui {
class DataSource;
class ExitChecks;
class Navigator;
} // namespace platform::ui

namespace fiscal::janelas {

/// O que a janela recebe de quem a abre.
struct AmbienteBensAtivo {
    /// Com os bens, os lotes, as linhas, o plano (analíticas) e os históricos abertos.
    dados::TDM2 &dm2;
    /// A linha das preferências (UFIR e "&Fazer"), aberta.
    platform::db::Dataset &preferencias;
    QString exercicio;
    QString razaoSocial;
    /// "Copiar bens ano anterior": o pedido do exercício e da empresa de origem e a cópia.
    std::function<void(QWidget *dono)> copiarAnoAnterior;
};

class TFormBensAtivo : public QDialog {
public:
    TFormBensAtivo(QWidget *parent, AmbienteBensAtivo ambiente);

    /// O controle ligado ao campo `campo` dos bens (ou das preferências).
    QWidget *Controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *OK() const { return m_ok; }
    QPushButton *Cancelar() const { return m_cancelar; }
    QCheckBox *TodosDepreciacao() const { return m_todosDepr; }
    QCheckBox *TodosCorrecao() const { return m_todosCorr; }
    QMenu *Menu() const { return m_menu; }
    platform::ui::Navigator *Navegador() const { return m_navegador; }

    void DeprMensalClick() { Calcular(imobilizado::TipoCalculo::Depreciacao, false); }
    void DeprAnualClick() { Calcular(imobilizado::TipoCalculo::Depreciacao, true); }
    void CorrMonetMensalClick() { Calcular(imobilizado::TipoCalculo::Correcao, false); }
    void CorrMonetAnualClick() { Calcular(imobilizado::TipoCalculo::Correcao, true); }
    void DeprContabilizarClick() { Contabilizar(imobilizado::TipoCalculo::Depreciacao); }
    void CorrMonetContabilizarClick() { Contabilizar(imobilizado::TipoCalculo::Correcao); }
    void ZerarCamposDepreciacaoClick();
    void ZerarCamposCorrecaoMonetariaClick();
    void RecalcularTotaisClick();
    void PesqBensClick();
    void PesquisarNoCampoAtualClick();

    /// O último mês digitado nos pedidos dos cálculos, lembrado enquanto o programa roda.
    static QString &MesLembrado();

protected:
    void showEvent(QShowEvent *evento) override;
    void reject() override;

private:
    QWidget *Campo(const QString &campo, platform::ui::DataSource *fonte, int tipo);
    void Calcular(imobilizado::TipoCalculo tipo, bool anual);
    void Contabilizar(imobilizado::TipoCalculo tipo);
    void Zerar(imobilizado::TipoCalculo tipo, const QString &pergunta);
    /// O mês dos cálculos; nada quando cancelado ou inválido (já avisado).
    std::optional<int> CapturaMes(const QString &titulo, bool lembrar);
    void MostrarFalha(const platform::Error &erro);
    void Focar(const QString &campo);
    void Confirmar();
    void LigarConferencias();

    AmbienteBensAtivo m_amb;
    platform::ui::DataSource *m_fonte = nullptr, *m_fontePreferencias = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QMap<QString, QWidget *> m_controles;
    QPushButton *m_ok = nullptr, *m_cancelar = nullptr, *m_copiar = nullptr, *m_pesquisa = nullptr;
    QCheckBox *m_todosDepr = nullptr, *m_todosCorr = nullptr;
    QMenu *m_menu = nullptr;
    QTabWidget *m_abas = nullptr;
};

} // namespace fiscal::janelas
