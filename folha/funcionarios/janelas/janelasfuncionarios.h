// As janelas dos funcionários: o cadastro de funcionários em dez páginas, a
// pesquisa de funcionários, os afastamentos, o reajuste coletivo de salários e a
// ficha mestra.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "folha/verbas/janelas/modelformfolha.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/lookupdialog.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;

namespace folha::dados {
class TDM1;
class TDM2;
}

namespace platform::ui {
class DbCheckBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
}

namespace folha::janelas {

/// O que as janelas dos funcionários recebem da janela principal.
struct ContextoFuncionarios {
    dados::TDM1 *dm1 = nullptr;
    ContextoVerbas verbas;  ///< o segundo módulo, as mensagens, os relatórios
    /// A empresa atual pelo seletor da janela principal (a ficha mestra); false sem escolha.
    std::function<bool()> escolherEmpresa;
    /// A pesquisa das ocupações: o código escolhido vai para NovoCBO do funcionário atual.
    std::function<void(QWidget *)> pesquisarCBO;
    /// A lista das ocupações em prévia.
    std::function<void(QWidget *)> imprimirCBO;
    /// A seleção de sindicatos: o CNPJ escolhido, vazio quando o usuário cancelou.
    std::function<QString(QWidget *)> escolherSindicato;
    /// A pesquisa de tomadores e cedentes: o código escolhido; nada quando cancelada.
    std::function<std::optional<QString>(QWidget *)> pesquisarTomador;
};

/// A pesquisa de funcionários ("Vorn"): todos os funcionários da empresa atual;
/// com OK, o escolhido é a linha atual de Func. Ao fechar, o filtro sai.
class TPesquisaFuncionario : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    /// `situacoes`: quando não vazia, só os funcionários nessas situações ("01"...).
    TPesquisaFuncionario(dados::TDM1 &dm1, dados::TDM2 &dm2, QWidget *parent = nullptr,
                         const QStringList &situacoes = {});
    ~TPesquisaFuncionario() override;
    QLineEdit *nome() const { return m_nome; }
    QLineEdit *codigo() const { return m_codigo; }
    void done(int resultado) override;

private:
    void localizar(const QString &campo, const QString &texto);
    dados::TDM1 &m_dm1;
    dados::TDM2 &m_dm2;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_codigo = nullptr;
    QProgressBar *m_andamento = nullptr;
    bool m_fechada = false;
};

/// "Controle de Afastamentos": os afastamentos do funcionário atual.
class TFrmAfastamentosFunc : public QDialog {
    Q_OBJECT
public:
    TFrmAfastamentosFunc(ContextoFuncionarios contexto, QWidget *parent = nullptr);
    ~TFrmAfastamentosFunc() override;
    platform::ui::Navigator *navegador() const { return m_navegador; }
    platform::ui::DbGrid *grade() const { return m_grade; }

private:
    ContextoFuncionarios m_ctx;
    platform::ui::DataSource m_fonte;
    platform::ui::Navigator *m_navegador = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
};

/// "Reajuste de Salários (TODOS FUNCIONÁRIOS)".
class TFrmReajusteSalario : public QDialog {
    Q_OBJECT
public:
    TFrmReajusteSalario(ContextoFuncionarios contexto, QWidget *parent = nullptr);
    QLineEdit *centroCusto() const { return m_centro; }
    QLineEdit *setor() const { return m_setor; }
    QLineEdit *percentual() const { return m_percentual; }
    QLineEdit *data() const { return m_data; }
    QLineEdit *motivo() const { return m_motivo; }
    QCheckBox *confirmarCada() const { return m_confirmar; }
    /// "&Reajustar".
    void reajustar();

private:
    ContextoFuncionarios m_ctx;
    QLineEdit *m_centro = nullptr;
    QLineEdit *m_setor = nullptr;
    QLineEdit *m_percentual = nullptr;
    QLineEdit *m_data = nullptr;
    QLineEdit *m_motivo = nullptr;
    QCheckBox *m_confirmar = nullptr;
};

/// "Impressão Ficha Mestra".
class TFrmFichaMestra : public QDialog {
    Q_OBJECT
public:
    TFrmFichaMestra(ContextoFuncionarios contexto, QWidget *parent = nullptr);
    /// A caixa de texto de rótulo `rotulo` ("Cidade", "Dia" ...).
    QLineEdit *caixa(const QString &rotulo) const;
    /// "&Preencher" e "&Imprimir".
    void preencher();
    void imprimir();

private:
    void mostrarEmpresa();
    ContextoFuncionarios m_ctx;
    QLineEdit *m_empresa = nullptr;
    std::vector<std::pair<QString, QLineEdit *>> m_caixas;
};

/// O cadastro de funcionários ("Cadastro de Funcionários - Vorn").
class TFuncionarios : public TModelFormFolha {
    Q_OBJECT
public:
    TFuncionarios(ContextoFuncionarios contexto, QWidget *parent = nullptr);
    ~TFuncionarios() override;

    QTabWidget *paginas() const { return m_paginas; }
    platform::ui::ExitChecks *conferencias() const { return m_checks; }
    /// O controle do campo `campo` de Func (na página em que está), ou nullptr.
    QWidget *controle(const QString &campo) const;
    /// O controle do campo `campo` dos históricos da página 4 (salários ou afastamentos), ou nullptr.
    QWidget *controleHistorico(const QString &campo) const;
    /// As páginas internas da página 4 ("&Salários" e "&Afastamentos") e as suas grades.
    QTabWidget *historicos() const { return m_historicos; }
    platform::ui::DbGrid *gradeSalarios() const { return m_gradeSalarios; }
    platform::ui::DbGrid *gradeAfastamentos() const { return m_gradeAfastamentos; }
    platform::ui::DbGrid *gradeVerbas() const { return m_gradeVerbas; }
    /// A descrição mostrada ao lado do campo codificado `campo` ("Tipo Salário"), ou nullptr.
    QLabel *descricao(const QString &campo) const;
    /// A linha do funcionário atual no alto das páginas 3 a 10.
    QLabel *cabecalho() const { return m_cabecalho; }

    // Ações dos botões e do menu.
    void pesquisarNome();
    /// "Pesquisa de campo" (F2) no campo `campo` de Func: nome, tomador ou um dos CNPJs sindicais.
    void pesquisarCampo(const QString &campo);
    /// O campo de Func cujo controle tem o foco; vazio fora deles.
    QString campoEmFoco() const;
    void pesquisarCBO();
    void imprimirCBO();
    void importarVerbas();
    void excluirVerbaAtual();
    void excluirTodasVerbas();
    void excluirVerbasRepetidas();
    void listarPISDuplicados();
    void copiarCadastro();
    void reajustarSalarios();
    void copiarVale(bool transporte);

private:
    void montarPaginas();
    void paginaMostrada(int indice);
    /// O cabeçalho, o código e, com `comFoto`, a foto do funcionário atual.
    void mostrarLinha(bool comFoto = true);
    bool temAlteracoesPendentes() const;
    std::vector<platform::db::Dataset *> conjuntosEditaveis() const override;
    QWidget *campoDepoisDe(Action acao) override;

    ContextoFuncionarios m_ctx;
    platform::ui::DataSource m_fonteFunc, m_fonteDependentes, m_fonteVerbas, m_fonteSalarios, m_fonteAfastamentos,
        m_fonteFerias;
    platform::ui::ExitChecks *m_checks = nullptr;
    QTabWidget *m_paginas = nullptr;
    QTabWidget *m_historicos = nullptr;
    platform::ui::DbGrid *m_gradeSalarios = nullptr;
    platform::ui::DbGrid *m_gradeAfastamentos = nullptr;
    platform::ui::DbGrid *m_gradeVerbas = nullptr;
    std::vector<std::pair<QString, QWidget *>> m_controles;
    std::vector<std::pair<QString, QWidget *>> m_controlesHistoricos;
    std::vector<std::pair<QString, QLabel *>> m_descricoes;
    QLabel *m_cabecalho = nullptr;
    /// A foto 3 x 4 do funcionário atual, na página 2.
    QLabel *m_foto = nullptr;
    platform::db::DatasetEvents::Handler m_depoisIncluirAnterior, m_antesGravarAnterior;
};

} // namespace folha::janelas
