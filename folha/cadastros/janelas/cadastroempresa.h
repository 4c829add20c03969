// O cadastro de empresas da folha: as seis páginas sobre a empresa atual (geral,
// SEFIP e outros, RAIS, CAGED, sócios e autônomos), o navegador da página, a
// conferência do código ao sair do campo, as pesquisas (empresa, sindicato, CBO), o
// município da RAIS pelo nome, a vírgula dos valores, a conversão das razões sociais,
// o exame do campo referência e a cópia da empresa para o programa fiscal. As regras
// ficam em folha/cadastros e nos módulos de dados.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace platform::ui {
class DataSource;
class DbGrid;
class DbLineEdit;
class ExitChecks;
class Navigator;
}

namespace folha::janelas {

/// Os conjuntos dos módulos de dados que o cadastro usa, abertos e vivos enquanto a
/// janela existir (o fiscal, fechado ou aberto).
struct ConjuntosCadastroEmpresaFolha {
    platform::db::Dataset *empresas = nullptr;   ///< DM1.Empresas
    platform::db::Dataset *codigos = nullptr;    ///< DM1.Codigos
    platform::db::Dataset *socios = nullptr;     ///< DM2.Socios
    platform::db::Dataset *autonomos = nullptr;  ///< DM2.Autonomos
    platform::db::Dataset *municipios = nullptr; ///< DM1.Munic (pode faltar)
    platform::db::Dataset *naturezas = nullptr;  ///< DM1.NatJur (pode faltar)
    platform::db::Table *empresasFiscal = nullptr;  ///< Empresa2.DB do fiscal
};

/// O que o cadastro pede ao programa. Um serviço vazio deixa o seu item desligado.
struct ServicosCadastroEmpresaFolha {
    std::function<bool(QWidget *janela)> pesquisarEmpresa;
    /// A janela de sindicatos; o CNPJ escolhido (vazio quando cancelada).
    std::function<QString(QWidget *janela)> escolherSindicato;
    /// A pesquisa de CBO para o destino ("Socio", "Auton").
    std::function<void(QWidget *janela, const QString &destino)> pesquisarCBO;
    std::function<void(QWidget *janela)> importarSefip;
    /// O exame do campo referência (abre as tabelas de itens da empresa).
    std::function<platform::Status(QWidget *janela)> verificarReferencias;
    /// A conversão dos caracteres de um texto (a razão social).
    std::function<QString(const QString &)> converterTexto;
    /// A abertura e o fechamento (o filtro das inativas do seletor).
    std::function<void(bool aberto)> aberto;
};

class TCadastraEmpresa : public QDialog {
    Q_OBJECT
public:
    TCadastraEmpresa(QWidget *parent, ConjuntosCadastroEmpresaFolha conjuntos, ServicosCadastroEmpresaFolha servicos);
    ~TCadastraEmpresa() override;

    QTabWidget *PageControl1() const { return m_paginas; }
    platform::ui::DbLineEdit *DBEdit1() const { return m_codigo; }
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnCadastrarVornEscrita() const { return m_vornEscrita; }
    QProgressBar *ProgressBar1() const { return m_andamento; }
    QPushButton *BitBtnOk() const { return m_ok; }
    QPushButton *BitBtnCancelar() const { return m_cancelar; }
    platform::ui::Navigator *DBNavigator1() const { return m_navegador; }
    platform::ui::ExitChecks *verificacoes() const { return m_verificacoes; }
    QAction *acao(const QString &legenda) const { return m_acoes.value(legenda); }

    /// O código editável (numa empresa nova) ou só para leitura (numa empresa gravada:
    /// ele nomeia a pasta e os arquivos da empresa). A janela o acerta sozinha a cada
    /// mudança de linha ou de estado; o módulo de dados o pede ao incluir e ao gravar.
    void liberarCodigo(bool novo);
    /// A barra de andamento da exclusão de uma empresa (0 a 100).
    void andamentoExclusao(int posicao);

    /// Os itens do menu de registro, na página atual.
    platform::Status navegar(int acao);
    platform::Status CadastrarVornEscrita();
    platform::Status ConverterRazoesSociais();
    /// OK: grava empresa, sócio e autônomo pendentes e fecha; Cancelar: desfaz e fecha.
    platform::Status confirmar();
    void cancelar();

public slots:
    /// Esc e o botão de fechar: com alterações por gravar, pergunta antes.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montar();
    QWidget *montarPagina(int pagina);
    QWidget *grade(platform::db::Dataset *dados, const QList<std::pair<QString, QString>> &colunas,
                   const QString &destinoCbo, int pagina);
    platform::db::Dataset *conjuntoDaPagina() const;
    platform::ui::DataSource *fonteDaPagina() const;
    void paginaMostrada(int pagina);
    bool codigoSaindo();
    /// Grava a linha de `dados`; a empresa recusada por falta de código devolve o foco
    /// ao código (a mensagem já foi mostrada pelo cadastro).
    platform::Status gravar(platform::db::Dataset &dados);
    void municipioSaindo();
    void pesquisarCampo(const QString &campo);

    ConjuntosCadastroEmpresaFolha m_c;
    ServicosCadastroEmpresaFolha m_s;
    platform::ui::DataSource *m_fonteEmpresas = nullptr;
    platform::ui::DataSource *m_fonteSocios = nullptr;
    platform::ui::DataSource *m_fonteAutonomos = nullptr;
    QTabWidget *m_paginas = nullptr;
    platform::ui::DbLineEdit *m_codigo = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QPushButton *m_vornEscrita = nullptr;
    QProgressBar *m_andamento = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QAction *> m_acoes;
    bool m_fechado = false;
};

} // namespace folha::janelas
