// As janelas das verbas: o cadastro de verbas, a pesquisa de verba, a consulta
// das rotinas de cálculo, a padronização geral de verbas e a sua pesquisa, as
// cinco tabelas de alíquotas e a repetição de todas entre competências.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/verbas/janelas/modelformfolha.h"
#include "folha/verbas/repeticaotabelas.h"
#include "platform/report/page.h"
#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/lookupdialog.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace folha::dados {
class TDM2;
}

namespace platform::ui {
class DbGrid;
class DbLineEdit;
}

namespace folha::janelas {

/// O que as janelas das verbas recebem da janela principal.
struct ContextoVerbas {
    dados::TDM2 *dm2 = nullptr;
    common::Interacao *ui = nullptr;
    /// Confere um percentual de seis caracteres; false depois da mensagem.
    std::function<bool(const QString &)> PercVerdadeiro;
    /// Confere uma competência "MM/AA"; false depois da mensagem.
    std::function<bool(const QString &)> VerComp;
    /// A pergunta da competência (título, texto), com a atual proposta; devolve a
    /// competência conferida, já guardada como a atual; nada quando cancelada ou inválida.
    std::function<std::optional<QString>(const QString &, const QString &)> perguntarCompetencia;
    /// A competência atual do programa e a que passa a ser a atual.
    std::function<QString()> competenciaAtual;
    std::function<void(const QString &)> definirCompetencia;
    /// Mostra um relatório pronto (a visualização).
    std::function<void(platform::report::Document, QWidget *dono)> mostrarRelatorio;
    std::function<QDateTime()> agora;
};

/// "Vorn - Seleção de Verba": a pesquisa sobre o próprio cadastro; com OK, a verba
/// escolhida é a linha atual do cadastro.
class TPesquisaVerba : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    TPesquisaVerba(dados::TDM2 &dm2, QWidget *parent = nullptr);
    QLineEdit *descricao() const { return m_descricao; }
    QLineEdit *codigo() const { return m_codigo; }

private:
    void localizar(const QString &campo, const QString &texto);
    dados::TDM2 &m_dm2;
    QLineEdit *m_descricao = nullptr;
    QLineEdit *m_codigo = nullptr;
    QProgressBar *m_andamento = nullptr;
};

/// O cadastro de verbas.
class TCadastraVerbas : public TModelFormFolha {
    Q_OBJECT
public:
    TCadastraVerbas(ContextoVerbas contexto, QWidget *parent = nullptr);
    ~TCadastraVerbas() override;

    platform::ui::DbLineEdit *codigo() const { return m_codigo; }
    platform::ui::DbLineEdit *descricao() const { return m_descricao; }
    platform::ui::DbLineEdit *percentual() const { return m_percentual; }
    QComboBox *rotina() const { return m_rotina; }
    QComboBox *tabela() const { return m_tabela; }
    /// O botão escondido "Auto-Configuração".
    QPushButton *autoConfiguracao() const { return m_autoConfiguracao; }
    QWidget *reservatorio() const { return m_reservatorio; }
    platform::ui::ExitChecks *conferencias() const { return m_checks; }

    /// "Imprimir Relação de Verbas".
    void imprimirRelacao();
    /// "Como usar?": os dois avisos dos reservatórios.
    void comoUsar();
    /// A conferência do código ao sair dele.
    platform::Status conferirCodigo();

protected:
    /// A inclusão leva o cursor ao código; as demais ações, à descrição.
    QWidget *campoDepoisDe(Action acao) override;

private:
    void mostrarLinha();
    void escolherRotina(int indice);
    void escolherTabela(int indice);

    ContextoVerbas m_ctx;
    platform::ui::DataSource m_fonte;
    platform::ui::ExitChecks *m_checks = nullptr;
    platform::ui::DbLineEdit *m_codigo = nullptr;
    platform::ui::DbLineEdit *m_descricao = nullptr;
    QPushButton *m_autoConfiguracao = nullptr;
    platform::ui::DbLineEdit *m_percentual = nullptr;
    QComboBox *m_rotina = nullptr;
    QComboBox *m_tabela = nullptr;
    QWidget *m_reservatorio = nullptr;
    QLabel *m_rotuloReservatorio = nullptr;
};

/// "Auto-Configuração de Verba": a verba e a lista das rotinas, com a rotina da verba
/// selecionada; "&Aplicar" ainda não faz nada, "&Fechar" fecha.
class TFrmAutoConfiguracaoVerba : public QDialog {
    Q_OBJECT
public:
    TFrmAutoConfiguracaoVerba(const QString &codigo, const QString &descricao, const QString &rotina,
                              QWidget *parent = nullptr);
    QLabel *verba() const { return m_verba; }
    QListWidget *perfis() const { return m_perfis; }

private:
    QLabel *m_verba = nullptr;
    QListWidget *m_perfis = nullptr;
};

/// "Rotina de Cálculo Mensal": as 58 linhas, só leitura, e "&Imprimir".
class TRotinaCalcMensal : public QDialog {
    Q_OBJECT
public:
    TRotinaCalcMensal(ContextoVerbas contexto, QWidget *parent = nullptr);
    QPlainTextEdit *texto() const { return m_texto; }
    void imprimir();

private:
    ContextoVerbas m_ctx;
    QPlainTextEdit *m_texto = nullptr;
};

/// "Padronização Geral de Verbas": os conjuntos e as verbas do conjunto atual.
class TPadronizacaoVerbasGeral : public QDialog {
    Q_OBJECT
public:
    TPadronizacaoVerbasGeral(ContextoVerbas contexto, QWidget *parent = nullptr);
    ~TPadronizacaoVerbasGeral() override;
    platform::ui::DbGrid *conjuntos() const { return m_gradeConjuntos; }
    platform::ui::DbGrid *verbas() const { return m_gradeVerbas; }

    void incluir();
    void alterar();
    void excluir();
    void imprimir();

private:
    ContextoVerbas m_ctx;
    platform::ui::DataSource m_fonteConjuntos;
    platform::ui::DataSource m_fonteVerbas;
    platform::ui::DbGrid *m_gradeConjuntos = nullptr;
    platform::ui::DbGrid *m_gradeVerbas = nullptr;
    platform::db::DatasetEvents::Handler m_antesGravarAnterior, m_depoisGravarAnterior;
    QString m_conjuntoGravado;
};

/// A pesquisa dos conjuntos padrão; com OK, o conjunto escolhido é a linha atual.
class TPesqPadronVerbas : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    TPesqPadronVerbas(dados::TDM2 &dm2, QWidget *parent = nullptr);
    QLineEdit *codigo() const { return m_codigo; }
    QLineEdit *descricao() const { return m_descricao; }

private:
    dados::TDM2 &m_dm2;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_descricao = nullptr;
};

/// Uma das cinco tabelas de alíquotas: a grade editável da tabela e "&Repetir Tabela".
class TTabelaAliquota : public TModelFormFolha {
    Q_OBJECT
public:
    TTabelaAliquota(verbas::TabelaAliquota tabela, ContextoVerbas contexto, QWidget *parent = nullptr);
    ~TTabelaAliquota() override;
    platform::ui::DbGrid *grade() const { return m_grade; }
    QPushButton *botaoRepetir() const { return m_repetir; }
    platform::ui::ExitChecks *conferencias() const { return m_checks; }
    /// O controle do campo `campo` no formulário do IRRF e das classes, ou nullptr.
    QWidget *controle(const QString &campo) const;
    /// "&Repetir Tabela".
    void repetir();

private:
    void montarFormulario();
    void mostrarFaixas();

    verbas::TabelaAliquota m_tabela;
    platform::ui::ExitChecks *m_checks = nullptr;
    std::vector<std::pair<QString, QWidget *>> m_controles;
    std::vector<std::pair<QLabel *, QString>> m_faixasDe;
    ContextoVerbas m_ctx;
    platform::ui::DataSource m_fonte;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_repetir = nullptr;
};

/// "Repetição de Tabelas": as cinco tabelas de uma competência para outra.
class TRepeticaoTabelas : public QDialog {
    Q_OBJECT
public:
    TRepeticaoTabelas(ContextoVerbas contexto, QWidget *parent = nullptr);
    QLineEdit *copiarDe() const { return m_de->edit(); }
    QLineEdit *copiarPara() const { return m_para->edit(); }
    QCheckBox *marca(verbas::TabelaAliquota tabela) const;
    QProgressBar *andamento() const { return m_andamento; }
    /// "&Repetir".
    void repetir();

private:
    ContextoVerbas m_ctx;
    platform::ui::CompetenceEdit *m_de = nullptr;
    platform::ui::CompetenceEdit *m_para = nullptr;
    QCheckBox *m_marcas[5] = {};
    QProgressBar *m_andamento = nullptr;
};

} // namespace folha::janelas
