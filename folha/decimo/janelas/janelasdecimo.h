// As janelas das folhas do 13º salário: a 1ª parcela (TFolha13Salario) e a 2ª
// (TFolha13Salario2), sobre a folha do 13º de folha/decimo. Movem valores entre os
// controles e a lógica; as contas ficam nos motores.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/decimo/folhadecimo.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace platform::ui {
class DataSource;
class DbGrid;
class Navigator;
}

namespace folha::janelas {

/// O que as janelas do 13º recebem de quem as abre.
struct ContextoJanelaDecimo {
    decimo::FolhaDecimo *folha = nullptr;
    common::Interacao *ui = nullptr;
    platform::db::Table *Func = nullptr;
    platform::db::Table *Empresas = nullptr;
    /// A pergunta da competência ("&Mudar Competência"), já conferida; nada quando
    /// cancelada ou recusada.
    std::function<std::optional<QString>()> perguntarCompetencia;
    /// A competência passou a ser esta (a janela principal e o filtro de funcionários).
    std::function<void(const QString &)> competenciaMudou;
    /// A pesquisa de funcionários; true quando um foi escolhido (Func fica nele).
    std::function<bool()> pesquisarFuncionario;
};

/// A 1ª parcela do 13º salário; a 2ª parcela é a mesma janela com as suas diferenças.
class TFolha13Salario : public QDialog {
    Q_OBJECT
public:
    TFolha13Salario(ContextoJanelaDecimo contexto, QWidget *parent = nullptr);
    ~TFolha13Salario() override;

    QString PanelCompetencia() const;
    platform::ui::DbGrid *DBGrid1() const { return m_grid; }

    void BitBtn1Click();   ///< "&Recalcular"
    void BitBtn9Click();   ///< "E&xcluir" da verba atual
    void BitBtn7Click();   ///< "&Excluir" do funcionário
    void BitBtn10Click();  ///< "Excluir todos &Func."
    void BitBtn8Click();   ///< "&Lançar verbas"
    void BitBtn11Click();  ///< "Recalcular verb&as"
    void BitBtn5Click();   ///< "&Mudar Competência"
    void Incluirverbanova1Click();
    void ExcluirZeradas(bool todos);
    void DBGrid1DblClick();
    void CopiarRastreamento();

protected:
    void done(int resultado) override;

private:
    void montar();
    void rodar(const std::function<platform::Status()> &acao);
    void atualizarFuncionario();
    bool segunda() const;

    ContextoJanelaDecimo m_c;
    platform::ui::DbGrid *m_grid = nullptr;
    platform::ui::Navigator *m_navFunc = nullptr;
    QLabel *m_competencia = nullptr;
    QLabel *m_codigo = nullptr, *m_nome = nullptr, *m_admissao = nullptr;
    int m_ouvinteFunc = -1;
};

class TFolha13Salario2 : public TFolha13Salario {
    Q_OBJECT
public:
    using TFolha13Salario::TFolha13Salario;
};

} // namespace folha::janelas
