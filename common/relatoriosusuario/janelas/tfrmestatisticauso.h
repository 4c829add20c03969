// "Estatística de Uso": quantas empresas, funcionários (todos e ativos), sócios e
// autônomos o escritório tem cadastrados, somando todas as empresas.
#pragma once

#include "common/relatoriosusuario/registrouso.h"

#include <QDialog>
#include <functional>

class QLabel;

namespace comum::janelas {

class TFrmEstatisticaUso : public QDialog {
    Q_OBJECT
public:
    using Contar = std::function<platform::Result<EstatisticaGeral>()>;
    explicit TFrmEstatisticaUso(Contar contar, QWidget *parent = nullptr);

    /// "Executar": conta e mostra cada número no seu rótulo.
    void Executar();
    /// O número mostrado na linha `rotulo` ("Empresas", "Funcionários ativos"...).
    QString valor(const QString &rotulo) const;

private:
    Contar m_contar;
    std::vector<std::pair<QString, QLabel *>> m_valores;
};

} // namespace comum::janelas
