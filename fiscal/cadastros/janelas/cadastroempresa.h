// O cadastro de empresas: a janela das cinco páginas sobre a linha atual do
// cadastro (a empresa atual do programa), com a conferência do código ao sair do
// campo, os diálogos de escolha dos campos codificados, o seletor de empresa, as
// inscrições estaduais de substituto tributário em outras unidades da federação e
// a cópia da empresa para a folha; e o caminho do foco: cada página que aparece põe
// o foco no seu primeiro campo e o último campo de uma página leva à seguinte. As
// regras ficam em fiscal/cadastros; a recusa do código repetido na gravação é regra
// do módulo de dados.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/ui/exitchecks.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QFormLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace platform::ui {
class DbLineEdit;
class DbGrid;
class FieldControl;
}

namespace fiscal::janelas {

struct DefCampoEmpresa;

/// Os conjuntos do módulo de dados que o cadastro usa (TDM1::Empresas(),
/// TDM1::Codigos(), TDM1::TbIE_ST_UF()); todos abertos e vivos enquanto a janela existir.
struct ConjuntosCadastroEmpresa {
    platform::db::Dataset *empresas = nullptr;
    platform::db::Dataset *codigos = nullptr;
    platform::db::Dataset *ieStUf = nullptr;
};

/// O que o cadastro pede a outras janelas. Um serviço vazio deixa o seu botão desligado.
struct ServicosCadastroEmpresa {
    /// O seletor de empresa (modal); true quando confirmado.
    std::function<bool(QWidget *janela)> pesquisarEmpresa;
    /// A pesquisa de municípios: código e nome, ou nada quando não escolheu.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *janela)> pesquisarMunicipio;
};

class TCadastraEmpresa : public TModelForm {
    Q_OBJECT
public:
    /// `exercicio`: o ano do exercício atual, para a legenda do rodapé.
    TCadastraEmpresa(QWidget *parent, ConjuntosCadastroEmpresa conjuntos, const QString &exercicio,
                     ServicosCadastroEmpresa servicos = {});

    QTabWidget *paginas() const { return m_paginas; }
    platform::ui::DbLineEdit *DBEdit1() const { return m_codigo; }
    /// O controle ligado ao campo `campo` do cadastro (nullptr quando não há).
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    /// O botão de escolha (ou de pesquisa) do campo `campo`.
    QToolButton *botaoDoCampo(const QString &campo) const { return m_botoes.value(campo); }
    QToolButton *SpeedButton2() const { return m_botaoPesquisa; }
    QLabel *LbelExercicio() const { return m_exercicio; }
    /// A grade das inscrições de substituto tributário em outras UF (nula sem a tabela).
    platform::ui::DbGrid *gradeInscricoesSubstituto() const { return m_gradeIe; }
    QLabel *rotuloRazaoSocial() const { return m_razaoRodape; }
    platform::ui::ExitChecks *verificacoes() const { return m_verificacoes; }
    /// Os dados da GIA (motivo da substituição, GIA anterior em disquete, tipo da GIA e
    /// número de empregados): ligados ao cadastro mas escondidos na página "Icms/Iss".
    QWidget *grupoGia() const { return m_grupoGia; }
    /// O item "Pesquisar no campo atual" (F2) do menu de contexto.
    QAction *PesquisaCampo() const { return m_pesquisaCampo; }

    /// O botão ao lado do código: o seletor de empresa.
    platform::Status SpeedButton2Click();
    /// "..." do anexo principal do Simples Nacional.
    platform::Status Button1Click();
    /// "Pesquisar no campo atual" (F2): o botão do campo com o foco.
    void PesquisaCampoClick();
    /// Ao abrir o menu de contexto: o item de pesquisa só fica ligado com o foco num
    /// dos campos codificados.
    void PopupMenu1Popup();
    /// "VornFolha": cadastra a empresa atual no cadastro de empresas da folha.
    platform::Status BttnVornFolhaClick();
    /// O cadastro de empresas da folha (apelido JubFolha2, Empresas.DB), aberto só pela cópia.
    platform::db::Table &TbEmpresasCad() { return *m_tbEmpresasCad; }

protected:
    platform::Status DBNavigator1BeforeAction(Action acao) override;
    void DBNavigator1Click(Action acao) override;
    QStringList camposForaDaCopia() const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    QWidget *montarPagina(int pagina);
    void montarCampo(const DefCampoEmpresa &def, QWidget *quadro, QFormLayout *form);
    QWidget *montarInscricoesSubstituto(QWidget *pai);
    /// O foco da página que aparece (só quando o campo pode recebê-lo).
    void focarPagina(int pagina);
    /// Põe no fim do Tab da página o campo que leva à página seguinte.
    void ordenarUltimoCampo(int pagina);
    void mostrarMenuContexto(const QPoint &onde);
    void ligarCodigo();
    void atualizarRodape();
    platform::Status escolher(const QString &dialogo);
    platform::Status pesquisarMunicipio();

    ConjuntosCadastroEmpresa m_conjuntos;
    std::unique_ptr<platform::db::Table> m_tbEmpresasCad;
    ServicosCadastroEmpresa m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DataSource *m_fonteIe = nullptr;
    platform::ui::DbGrid *m_gradeIe = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QTabWidget *m_paginas = nullptr;
    platform::ui::DbLineEdit *m_codigo = nullptr;
    QToolButton *m_botaoPesquisa = nullptr;
    QLabel *m_exercicio = nullptr;
    QLabel *m_razaoRodape = nullptr;
    QWidget *m_grupoGia = nullptr;
    QMenu *m_menuContexto = nullptr;
    QAction *m_pesquisaCampo = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QToolButton *> m_botoes;
    QHash<QWidget *, QToolButton *> m_botaoDoControle;
    /// O código repetido já avisado ao sair do campo nesta inclusão.
    QString m_codigoAvisado;
};

/// O comando do menu "&Empresas  (Contribuintes)" e do botão "Cadastro de Empresas":
/// ordena o cadastro pelo código, relê quando está navegando e mostra a janela
/// (modal) com `principal` como dona. A janela se libera ao fechar.
platform::Status MostrarCadastroEmpresas(QWidget *principal, ConjuntosCadastroEmpresa conjuntos,
                                         const QString &exercicio, ServicosCadastroEmpresa servicos = {});

} // namespace fiscal::janelas
