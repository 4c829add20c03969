// A exportação para a GIA em duas janelas: o diálogo dos dados (a empresa, o
// período, a data e o valor da UFESP e as duas opções) e a janela que a executa
// ("&Iniciar": o andamento, a empresa sendo exportada e o arquivo a gravar).
#pragma once

#include "fiscal/declaracoes/fontegia.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace fiscal::declaracoes::janelas {

struct ServicosGia {
    QString codigoEmpresa, razaoSocial, exercicio;
    std::function<bool(QWidget *)> pesquisarEmpresa;
    std::function<void(ServicosGia &)> empresaAtual;
    std::function<std::optional<QString>(QWidget *, const QString &nome)> salvarComo;
    /// A empresa que a exportação vai ler agora (código e razão social), a posição
    /// dela e quantas são.
    using Andamento = std::function<void(const QString &codigo, const QString &razao, int posicao, int total)>;
    /// Lê e monta o arquivo: da empresa `codigo` (e das seguintes, com `subsequentes`).
    std::function<platform::Result<ArquivoGia>(const QString &codigo, bool subsequentes, const OpcoesGia &,
                                               const Andamento &)>
        exportar;
};

/// O diálogo dos dados: "&OK" confere as datas e o valor da UFESP e fecha; o código
/// e a razão social só se trocam pela pesquisa de empresas ("...", F2 no código ou
/// um clique nos rótulos).
class TDadosGIA : public QDialog {
public:
    TDadosGIA(QWidget *parent, ServicosGia &servicos);

    /// O pedido conferido; sem valor, a mensagem já foi mostrada.
    std::optional<OpcoesGia> Conferir();
    /// A pesquisa de empresas; escolhida uma, o código e a razão social a mostram.
    void PesquisarEmpresa();

    QLineEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr, *DateTimePicker3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QPushButton *BotaoOk = nullptr, *BotaoCancelar = nullptr;

    std::optional<OpcoesGia> opcoes;

private:
    ServicosGia &m_s;
};

/// A janela da exportação: "&Iniciar" exporta, pede onde gravar e vira "&Fechar".
class TApuraGIA : public QDialog {
public:
    TApuraGIA(QWidget *parent, const ServicosGia &servicos, bool subsequentes, OpcoesGia opcoes);

    /// O botão: a exportação (verdadeiro quando chegou ao fim, com ou sem arquivo) ou,
    /// depois dela, o fechamento.
    bool BitBtn1Click();

    QPushButton *BitBtn1 = nullptr;
    QProgressBar *NeatoMeter1 = nullptr;
    QLabel *DBText2 = nullptr, *DBText1 = nullptr;

private:
    const ServicosGia &m_s;
    bool m_subsequentes;
    OpcoesGia m_opcoes;
};

/// O diálogo e, confirmado, a janela da exportação.
void MostrarDadosGia(QWidget *parent, ServicosGia servicos);

} // namespace fiscal::declaracoes::janelas
