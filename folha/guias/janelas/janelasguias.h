// As janelas das guias da folha: o controle mensal da GPS da empresa, a guia da
// empresa, a guia dos sócios, a edição das guias antes da impressão e os DARF da
// folha. As janelas só movem valores entre os controles e as funções que recebem;
// as contas, as tabelas e as impressões ficam em folha/guias.
#pragma once

#include "folha/guias/darffolha.h"
#include "folha/guias/guiagps.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class DbLineEdit;
class ExitChecks;
} // namespace platform::ui

namespace folha::janelas {

/// "G.P.S.:  Controle Mensal": a grade das linhas do controle da empresa, os saldos
/// da linha atual e o recálculo.
class TGPSAcumEmp : public QDialog {
    Q_OBJECT
public:
    struct Acoes {
        std::function<platform::Status()> recalcular;
        std::function<void()> demonstrativo;
    };
    TGPSAcumEmp(platform::db::Table &psac, const QString &codigo, const QString &nome, Acoes acoes,
                QWidget *parent = nullptr);
    ~TGPSAcumEmp() override;
    QPushButton *Button1() const { return m_recalcular; }
    QPushButton *BotaoDemonstrativo() const { return m_demonstrativo; }
    platform::ui::DbGrid *grade() const { return m_grade; }

private:
    platform::db::Table &m_psac;
    Acoes m_acoes;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_recalcular = nullptr, *m_demonstrativo = nullptr;
};

/// "Impressão de G.P.S.": as guias de uma impressão, uma de cada vez, editáveis
/// antes de imprimir.
class TGPSImprimida : public QDialog {
    Q_OBJECT
public:
    TGPSImprimida(std::vector<guias::GuiaGps> guias, std::function<void(const std::vector<guias::GuiaGps> &)> imprimir,
                  QWidget *parent = nullptr);
    const std::vector<guias::GuiaGps> &guias() const { return m_guias; }
    int atual() const { return m_atual; }
    QPushButton *Button1() const { return m_imprimir; }
    /// A caixa de um quadro ("1a", "3", "6", "7d", "7", "8d", "8", "9", "10", "11",
    /// "12", "obs1", "obs2").
    QLineEdit *caixa(const QString &quadro) const;
    void irPara(int indice);
    /// Fechada por "&Fechar", Esc ou o botão de fechar, a guia mostrada guarda o que
    /// se digitou nela.
    void done(int resultado) override;

private:
    void mostrar();
    void guardar();
    std::vector<guias::GuiaGps> m_guias;
    std::function<void(const std::vector<guias::GuiaGps> &)> m_imprimirGuias;
    int m_atual = 0;
    std::vector<std::pair<QString, QLineEdit *>> m_caixas;
    QLabel *m_posicao = nullptr;
    QPushButton *m_imprimir = nullptr;
};

/// O que a janela da guia da empresa pede ao programa.
struct ContextoFechaGPS {
    std::function<std::pair<QString, QString>()> empresaAtual;  ///< código e razão social
    std::function<bool()> escolherEmpresa;
    std::function<bool(const QString &competencia)> conferirCompetencia;  ///< mostra a mensagem
    /// Monta as guias; um erro já mostrado volta como falha.
    std::function<platform::Result<std::vector<guias::GuiaGps>>(const guias::PedidoGuiaEmpresa &, bool subsequentes)>
        montar;
    std::function<void(const std::vector<guias::GuiaGps> &)> imprimir;
    std::function<void(const QString &)> mensagem;
    QString competencia;
    bool subsequentes = false, abaixoDoMinimo = false;
};

/// "Impressão de GPS - Empresa".
class TFechaGPS : public QDialog {
    Q_OBJECT
public:
    explicit TFechaGPS(ContextoFechaGPS contexto, QWidget *parent = nullptr);
    QLineEdit *Edit1() const { return m_competencia; }
    QLineEdit *EdtMulta() const { return m_multa; }
    QLineEdit *EdtJuros() const { return m_juros; }
    QRadioButton *DecimoTerceiro() const { return m_decimo; }
    QCheckBox *Subsequentes() const { return m_subsequentes; }
    QCheckBox *AbaixoDoMinimo() const { return m_abaixo; }
    QPushButton *BitBtn1() const { return m_imprimir; }
    void BitBtn1Click();
    /// Ao sair da competência: conferida (inválida, a mensagem e o foco de volta);
    /// saindo pelo "Fechar", não.
    void Edit1Exit();

private:
    std::optional<guias::Moeda> percentual(QLineEdit *caixa);
    ContextoFechaGPS m_c;
    QLabel *m_empresa = nullptr;
    QLineEdit *m_competencia = nullptr, *m_observacao = nullptr, *m_multa = nullptr, *m_juros = nullptr;
    QRadioButton *m_mensal = nullptr, *m_decimo = nullptr;
    QCheckBox *m_subsequentes = nullptr, *m_abaixo = nullptr;
    QPushButton *m_imprimir = nullptr, *m_fechar = nullptr;
    platform::ui::ExitChecks *m_conferencias = nullptr;
};

/// O que a janela da guia dos sócios pede ao programa.
struct ContextoFechaGPS2 {
    std::function<bool(const QString &competencia)> conferirCompetencia;
    std::function<platform::Result<std::vector<guias::GuiaGps>>(const QString &competencia, const QString &linhaCodigo,
                                                                bool subsequentes)>
        montar;
    std::function<void(const std::vector<guias::GuiaGps> &)> imprimir;
    QString competencia;
};

/// "Impressão Gps de Contribuinte Individual".
class TFechaGPS2 : public QDialog {
    Q_OBJECT
public:
    explicit TFechaGPS2(ContextoFechaGPS2 contexto, QWidget *parent = nullptr);
    QLineEdit *Edit1() const { return m_competencia; }
    QComboBox *Codigos() const { return m_codigos; }
    QPushButton *BitBtn1() const { return m_imprimir; }
    void BitBtn1Click();
    /// Ao sair da competência, como na guia da empresa.
    void Edit1Exit();

private:
    ContextoFechaGPS2 m_c;
    QLineEdit *m_competencia = nullptr;
    QComboBox *m_codigos = nullptr;
    QCheckBox *m_subsequentes = nullptr;
    QPushButton *m_imprimir = nullptr, *m_fechar = nullptr;
    platform::ui::ExitChecks *m_conferencias = nullptr;
};

/// O que a janela dos DARF pede ao programa.
struct ContextoDarf {
    /// Uma importação inteira (empresa, competência, soma, linha gravada, aviso);
    /// true quando gravou uma linha.
    std::function<bool(guias::ImportacaoDarf)> importar;
    std::function<void(bool preImpresso)> imprimir;
    bool preImpresso = true;
};

/// "DARF": os DARF da folha com o navegador, as importações e a impressão.
class TDarf : public QDialog {
    Q_OBJECT
public:
    TDarf(platform::db::Table &darfNormal, ContextoDarf contexto, QWidget *parent = nullptr);
    ~TDarf() override;
    QPushButton *botao(guias::ImportacaoDarf tipo) const;
    QPushButton *BitBtn1() const { return m_imprimir; }
    QCheckBox *DARFPreImpresso() const { return m_preImpresso; }
    platform::ui::DbLineEdit *DBEdit7() const { return m_vencimento; }

private:
    platform::db::Table &m_darf;
    ContextoDarf m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    std::vector<std::pair<guias::ImportacaoDarf, QPushButton *>> m_botoes;
    QPushButton *m_imprimir = nullptr;
    QCheckBox *m_preImpresso = nullptr;
    platform::ui::DbLineEdit *m_vencimento = nullptr;
};

} // namespace folha::janelas
