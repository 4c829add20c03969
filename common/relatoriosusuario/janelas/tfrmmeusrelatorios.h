// "Meus relatórios": os tipos de relatório do escritório e, em cada tipo, os
// relatórios com o seu arquivo de definição; abre o editor num relatório e o
// imprime, perguntando antes a empresa (e, na folha, o funcionário) quando o
// relatório pede. Os dois programas a abrem com as suas tabelas de menu.
#pragma once

#include "common/relatoriosusuario/definicaorelatorio.h"
#include "common/relatoriosusuario/expressaorelatorio.h"
#include "platform/report/page.h"

#include <QDialog>
#include <functional>

class QPushButton;

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db
namespace platform::ui {
class DataSource;
class DbCheckBox;
class DbLineEdit;
class Navigator;
} // namespace platform::ui

namespace comum::janelas {

/// O que cada programa dá à janela.
struct ContextoMeusRelatorios {
    QString pastaRelatorios;                            ///< Pasta inicial dos arquivos de relatório.
    std::function<bool(QWidget *)> escolherEmpresa;     ///< Seletor de empresa; falso: cancelado.
    std::function<bool(QWidget *)> escolherFuncionario; ///< Vazio: o programa não pergunta funcionário.
    LeitorCampo campos;                                 ///< Empresas.* e Contador.* (e Funcionario.*).
    std::function<void(platform::report::Document, QWidget *)> mostrar;  ///< A visualização.
};

/// Os campos da linha atual de cada dataset pelo nome da fonte ("Empresas",
/// "Contador"): um campo em branco dá texto vazio; um campo que não existe, nada.
LeitorCampo CamposDeDatasets(std::vector<std::pair<QString, platform::db::Dataset *>> fontes);

/// Pergunta os parâmetros, monta as páginas e as mostra; erros numa caixa.
void VisualizarRelatorioUsuario(const DefinicaoRelatorio &definicao, const ContextoMeusRelatorios &contexto,
                                QWidget *parent);

class TFrmMeusRelatorios : public QDialog {
    Q_OBJECT
public:
    TFrmMeusRelatorios(platform::db::Table &menu1, platform::db::Table &menu2, ContextoMeusRelatorios contexto,
                       QWidget *parent = nullptr);
    ~TFrmMeusRelatorios() override;

    /// Grava o arquivo escolhido no relatório atual (o que faz o botão de procurar).
    void escolherArquivo(const QString &caminho);
    void BttnConfigurarClick();
    void BttnImprimirClick();

    platform::ui::Navigator *navegadorTipos() const { return m_navTipos; }
    platform::ui::Navigator *navegadorRelatorios() const { return m_navRelatorios; }
    platform::ui::DbLineEdit *nomeTipo() const { return m_nomeTipo; }
    platform::ui::DbLineEdit *nomeRelatorio() const { return m_nomeRelatorio; }
    platform::ui::DbLineEdit *arquivo() const { return m_arquivo; }
    platform::ui::DbCheckBox *pesquisaEmpresa() const { return m_pesqEmpr; }

    /// Para os testes: o editor aberto por "&Configurar" em vez de modal.
    std::function<void(class EditorRelatorio &)> aoAbrirEditor;

private:
    void SpeedButton1Click();
    platform::Status garantirTipoDoRelatorio();

    platform::db::Table &m_menu1;
    platform::db::Table &m_menu2;
    ContextoMeusRelatorios m_ctx;
    platform::ui::DataSource *m_fonteTipos = nullptr;
    platform::ui::DataSource *m_fonteRelatorios = nullptr;
    platform::ui::Navigator *m_navTipos = nullptr;
    platform::ui::Navigator *m_navRelatorios = nullptr;
    platform::ui::DbLineEdit *m_nomeTipo = nullptr;
    platform::ui::DbLineEdit *m_nomeRelatorio = nullptr;
    platform::ui::DbLineEdit *m_arquivo = nullptr;
    platform::ui::DbCheckBox *m_pesqEmpr = nullptr;
    platform::ui::DbCheckBox *m_pesqFunc = nullptr;
};

} // namespace comum::janelas
