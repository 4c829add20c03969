// O registro de duplicatas da empresa ("REGISTRO DE DUPLICATAS"): a grade das
// duplicatas e o lançamento de uma duplicata.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QPushButton;

namespace platform::db {
class Dataset;
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
}

namespace fiscal::janelas {

/// O lançamento de duplicatas sobre a linha em inclusão ou edição.
class TLancaDuplicata : public QDialog {
    Q_OBJECT
public:
    TLancaDuplicata(QWidget *parent, platform::db::Table &duplicatas);
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnLancamento() const { return m_lancamento; }
    QPushButton *BttnFechar() const { return m_fechar; }

    /// "&Lançamento": grava a duplicata e começa outra.
    platform::Status LancamentoClick();
    /// "&Fechar": cancela a duplicata pendente e fecha.
    void FecharClick();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    platform::db::Table &m_duplicatas;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QHash<QString, QWidget *> m_controles;
    QPushButton *m_lancamento = nullptr;
    QPushButton *m_fechar = nullptr;
};

/// A grade das duplicatas da empresa.
class TDuplicatas : public TModelForm {
    Q_OBJECT
public:
    TDuplicatas(QWidget *parent, platform::db::Table &duplicatas, const QString &nomeEmpresa);
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    /// Abre o lançamento numa duplicata nova (`inclusao`) ou na atual. `aoMostrar`
    /// (para os testes) recebe a janela antes de ela ficar modal.
    void abrirLancamento(bool inclusao, const std::function<void(TLancaDuplicata &)> &aoMostrar = {});
    QCheckBox *CheckConfirma() const { return m_confirma; }

protected:
    /// A exclusão (o botão do navegador ou Ctrl+Del) pergunta a questão da
    /// janela-modelo só com "Confirma exclusão" marcada; desmarcada, exclui sem perguntar.
    platform::Status DBNavigator1BeforeAction(Action acao) override;

private:
    platform::db::Table &m_duplicatas;
    platform::ui::DbGrid *m_grade = nullptr;
    QCheckBox *m_confirma = nullptr;
};

} // namespace fiscal::janelas
