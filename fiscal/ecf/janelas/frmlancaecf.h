// "Lançamento de ECF": as reduções Z da empresa (registro mestre), as linhas
// analíticas de cada uma por situação tributária e alíquota, a conferência do
// grande total com as linhas ("&Lançamentos"), os totalizadores parciais
// ("&Parciais") e as exclusões em lote do menu.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"

#include <QHash>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
class Navigator;
}

namespace fiscal::janelas {

struct TabelasLancaECF {
    platform::db::Table *ecfm = nullptr, *ecfa = nullptr, *ecft = nullptr;
    platform::db::Table *cadastro = nullptr;  ///< CAD_ECF.DB da empresa
};

/// O que a janela pede de fora.
struct ServicosLancaECF {
    /// Pesquisas (F2): o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarCfop, pesquisarCca, pesquisarAnexo, pesquisarMunicipio;
    /// O CFOP na tabela dos CFOPs novos: nada quando não existe; senão o anexo do
    /// Simples Nacional dele (vazio quando não tem).
    std::function<std::optional<QString>(const QString &cfop)> consultarCfop;
    /// "&RCPE": o controle da produção e do estoque da redução atual.
    std::function<void(QWidget *)> abrirRcpe;
};

struct OpcoesLancaECF {
    int exercicio = 0;
    QString razaoSocial;
    bool variosAnexos = false;  ///< a empresa usa mais de um anexo do Simples Nacional
};

/// Os totalizadores parciais da redução atual.
class TFrmLancaTotalizadoresParciais : public QDialog {
    Q_OBJECT
public:
    TFrmLancaTotalizadoresParciais(QWidget *parent, platform::db::Table &ecft,
                                   std::function<std::optional<QString>(QWidget *)> pesquisarMunicipio);
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    platform::ui::Navigator *navegador() const { return m_navegador; }
    QPushButton *BttnFechar() const { return m_fechar; }
    void PesquisaMunicipio();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    platform::db::Table &m_ecft;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    std::function<std::optional<QString>(QWidget *)> m_pesquisarMunicipio;
    QHash<QString, QWidget *> m_controles;
    QPushButton *m_fechar = nullptr;
};

class TFrmLancaECF : public TModelForm {
    Q_OBJECT
public:
    TFrmLancaECF(QWidget *parent, const TabelasLancaECF &tabelas, ServicosLancaECF servicos, OpcoesLancaECF opcoes);

    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    platform::ui::Navigator *navegadorAnalitico() const { return m_navegadorAnalitico; }
    QPushButton *BttnLancamentos() const { return m_lancamentos; }
    QPushButton *BttnParciais() const { return m_parciais; }
    QAction *itemVerificarModelo() const { return m_verificarModelo; }
    QAction *itemExcluirMes() const { return m_excluirMes; }
    QAction *itemExcluirZerados() const { return m_excluirZerados; }

    /// "&Lançamentos": a conferência do grande total.
    void BttnLancamentosClick();
    /// "&Parciais". `aoMostrar` (para os testes) recebe a janela antes de ela ficar modal.
    void BttnParciaisClick(const std::function<void(TFrmLancaTotalizadoresParciais &)> &aoMostrar = {});
    /// F2 em "Cód. ECF".
    void PesquisaEcf();
    void VerificarModeloClick();
    void ExcluirMesClick();
    void ExcluirZeradosClick();

protected:
    platform::Status DBNavigator1BeforeAction(Action acao) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void ajustarAliquota();
    void mostrarFalha(const platform::Status &s);

    TabelasLancaECF m_tabelas;
    ServicosLancaECF m_servicos;
    OpcoesLancaECF m_opcoes;
    platform::ui::DataSource *m_fonteMestre = nullptr;
    platform::ui::DataSource *m_fonteAnalitica = nullptr;
    platform::ui::Navigator *m_navegadorAnalitico = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QHash<QString, QWidget *> m_controles;
    QPushButton *m_lancamentos = nullptr;
    QPushButton *m_parciais = nullptr;
    QPushButton *m_rcpe = nullptr;
    QAction *m_verificarModelo = nullptr;
    QAction *m_excluirMes = nullptr;
    QAction *m_excluirZerados = nullptr;
};

} // namespace fiscal::janelas
