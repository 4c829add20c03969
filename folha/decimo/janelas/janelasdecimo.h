// As janelas das folhas do 13º salário: a 1ª parcela (TFolha13Salario) e a 2ª
// (TFolha13Salario2), sobre a folha do 13º de folha/decimo. Movem valores entre os
// controles e a lógica; as contas ficam nos motores.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/decimo/folhadecimo.h"
#include "folha/movimento/janelas/janelasfolha.h"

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
class TFolha13Salario : public TFolhaSobreMoldura {
    Q_OBJECT
public:
    TFolha13Salario(ContextoJanelaDecimo contexto, QWidget *parent = nullptr);
    ~TFolha13Salario() override;

    void BitBtn8Click() override;  ///< "&Lançar verbas", pela folha do 13º
    void BitBtn5Click() override;  ///< "&Mudar Competência"

protected:
    void done(int resultado) override;
    void atualizarFuncionario() override;

private:
    void montar();
    bool segunda() const;

    ContextoJanelaDecimo m_c;
    QLabel *m_codigo = nullptr, *m_nome = nullptr, *m_admissao = nullptr;
};

class TFolha13Salario2 : public TFolha13Salario {
    Q_OBJECT
public:
    using TFolha13Salario::TFolha13Salario;
};

} // namespace folha::janelas
