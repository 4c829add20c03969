// O diálogo da exportação para a GIA: a empresa, o período, a data e o valor da
// UFESP e as duas opções; "&OK" exporta e pergunta onde gravar o arquivo.
#pragma once

#include "fiscal/declaracoes/fontegia.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fiscal::declaracoes::janelas {

struct ServicosGia {
    QString codigoEmpresa, razaoSocial, exercicio;
    std::function<bool(QWidget *)> pesquisarEmpresa;
    std::function<void(ServicosGia &)> empresaAtual;
    std::function<std::optional<QString>(QWidget *, const QString &nome)> salvarComo;
    /// Lê e monta o arquivo: da empresa `codigo` (e das seguintes, com `subsequentes`).
    std::function<platform::Result<ArquivoGia>(const QString &codigo, bool subsequentes, const OpcoesGia &)> exportar;
};

class TDadosGIA : public QDialog {
public:
    TDadosGIA(QWidget *parent, ServicosGia servicos);

    /// "&OK": exporta; verdadeiro quando o arquivo foi gravado.
    bool Exportar();

    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr, *DateTimePicker3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QPushButton *BotaoOk = nullptr, *BotaoCancelar = nullptr;

private:
    ServicosGia m_s;
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
};

void MostrarDadosGia(QWidget *parent, ServicosGia servicos);

} // namespace fiscal::declaracoes::janelas
