// "Resumo de Verbas por Período": o período, as folhas que entram e a impressão do
// quadro de verbas de todos os empregados da empresa.
#pragma once

#include "platform/report/page.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform::db {
class Session;
}

namespace folha::janelas {

struct ContextoQuadroVerbas {
    platform::db::Session *sessao = nullptr;
    QString pastaDados, codigoEmpresa, razaoSocial;
    QString competenciaAtual;  ///< "MM/AA": o período começa em janeiro e termina em dezembro desse ano
    std::function<void(const QString &)> erro;
    std::function<void(platform::report::Document, QWidget *)> mostrarRelatorio;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

class TFrmResumoVerbasPorPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmResumoVerbasPorPeriodo(ContextoQuadroVerbas contexto, QWidget *parent = nullptr);
    QLineEdit *EditCompInicial() const { return m_inicial; }
    QLineEdit *EditCompFinal() const { return m_final; }
    /// As caixas na ordem de kTiposFolhaResumo.
    QCheckBox *caixa(int tipo) const { return m_caixas[tipo]; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    void imprimir();

private:
    ContextoQuadroVerbas m_ctx;
    QLineEdit *m_inicial = nullptr, *m_final = nullptr;
    QCheckBox *m_caixas[5] = {};
    QPushButton *m_imprimir = nullptr;
};

} // namespace folha::janelas
