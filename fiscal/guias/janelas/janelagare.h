// A janela da GARE: a linha atual da tabela GARE nos seus campos, as importações
// do ICMS do mês e do diferencial de alíquota, e a impressão no pré-impresso ou no
// formulário inteiro (GARE-ICMS ou GARE-DR). Também a caixa de pergunta com a
// ajuda de digitação de data e o calendário (TFrmInputBox).
#pragma once

#include "fiscal/guias/gare.h"
#include "platform/ui/inputbox.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;

namespace platform::db {
class Table;
}

namespace fiscal::janelas {

/// A caixa de pergunta do programa: com `data`, a ajuda de digitação de data e o
/// vínculo "CALENDÁRIO", que escolhe a data num calendário.
class TFrmInputBox : public platform::ui::InputDialog {
    Q_OBJECT
public:
    TFrmInputBox(QWidget *parent, const QString &titulo, const QString &pergunta, const QString &resposta, bool data);

    /// Pergunta e devolve a resposta confirmada (nada com "&Cancelar"). Com um
    /// respondedor de diálogos instalado (testes), responde por ele.
    static std::optional<QString> Perguntar(QWidget *parent, const QString &titulo, const QString &pergunta,
                                            const QString &resposta, bool data);
};

struct ServicosGare {
    QString exercicio;
    std::function<QDate()> hoje;
    /// O cadastro de empresas, aberto: a empresa escolhida é a linha atual dele.
    platform::db::Table *empresas = nullptr;
    /// O seletor de empresa: posiciona o cadastro; false quando cancelado.
    std::function<bool(QWidget *dono)> escolherEmpresa;
    /// O ICMS a recolher do mês da empresa atual (abre a tabela de controle dela).
    std::function<platform::Result<std::optional<guias::Currency>>(int mes)> icmsDoMes;
    /// A tabela de entradas da empresa atual existe no exercício.
    std::function<bool()> existeEntradas;
    /// As datas inicial e final do diálogo de impressão; nada quando cancelado.
    std::function<std::optional<std::pair<QDate, QDate>>(QWidget *dono)> pedirPeriodo;
    std::function<platform::Result<std::optional<guias::Currency>>(const QDate &, const QDate &)> diferencial;
    /// A visualização (modal).
    std::function<void(platform::report::Document, QWidget *dono)> previa;
};

class TGARE : public QDialog {
    Q_OBJECT
public:
    TGARE(QWidget *parent, platform::db::Table &gare, ServicosGare servicos);

    QCheckBox *CheckBoxPreImpresso() const { return m_preImpresso; }
    QCheckBox *DBCheckBoxGareIcms() const { return m_gareIcms; }

    platform::Status BtnImportarIcmsClick();
    platform::Status BtnImportarDifAliqClick();
    platform::Status BtnImprimirClick();
    platform::Status BtnFecharClick();

public slots:
    /// Esc e o fechar da janela: como "&Fechar".
    void reject() override;

private:
    platform::Status postar();
    platform::Status vencimento();
    /// O cadastro tem empresa (a atual, a escolhida no seletor); senão avisa
    /// "Primeiramente, cadastre uma empresa.".
    bool haEmpresa();

    platform::db::Table &m_gare;
    ServicosGare m_servicos;
    QCheckBox *m_gareIcms;
    QCheckBox *m_preImpresso;
};

} // namespace fiscal::janelas
