// A janela de impressão da folha de pagamento: a competência, a folha (mensal ou
// uma parcela do 13º), a folha ou o resumo, o filtro por centro de custo e setor, a
// ordem, o modo texto e a visualização. Cada impressão fecha o mês da empresa (as
// linhas de fechamento refeitas), monta a folha ou o resumo em memória; a folha fica
// guardada na tabela de trabalho da pasta de dados antes de impressa e, no resumo
// da mensal e da 2ª parcela, o mês é gravado no acúmulo das GPS e na SEFIP. O lote
// repete a impressão nas empresas escolhidas e para na primeira que falha.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/fechamento/impressaofechamento.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class CompetenceEdit;
class ExitChecks;
} // namespace platform::ui

namespace platform::db {
class Session;
class Table;
}

namespace folha::janelas {

/// O que a janela recebe de quem a abre.
struct ContextoFechaMes {
    common::Interacao *ui = nullptr;
    platform::db::Session *sessao = nullptr;
    QString pastaDados;
    /// O cadastro de empresas, na empresa atual.
    platform::db::Table *Empresas = nullptr;
    /// As competências da janela principal: a atual, a da 1ª e a da 2ª parcela do 13º.
    QString competencia, competencia13Parcela1, competencia13Parcela2;
    /// A competência atual da janela principal passou a ser esta.
    std::function<void(const QString &)> competenciaMudou;
    /// O seletor de empresa; true com OK.
    std::function<bool()> escolherEmpresa;
    /// Leva o cadastro à empresa do código; false quando ela não existe.
    std::function<bool(const QString &)> posicionarEmpresa;
    /// Abre (e, com a licença do usuário, cria) as tabelas da empresa atual; uma
    /// falha já falou com o usuário.
    std::function<platform::Status()> abrirTabelas;
    /// Antes de fechar: os funcionários ativos na competência, cada um com o
    /// afastamento e o salário-maternidade dela; uma falha já falou com o usuário.
    std::function<platform::Status(const QString &competencia)> atualizarAfastamentos;
    /// As linhas de fechamento foram regravadas (as tabelas abertas se releem).
    std::function<void()> fechamentoGravado;
    /// O recálculo dos saldos do acúmulo das GPS da empresa atual.
    std::function<platform::Status()> recalcularGps;
    /// Marca as cópias em imagem do próximo relatório mostrado: a subpasta (o nome do
    /// relatório, "FolhaPgto", "ResumoFolha13a"...) e a competência "MM/AA".
    std::function<void(const QString &nome, const QString &competencia)> marcarCopias;
    /// Mostra o documento na visualização (modal) ou o manda para a impressora.
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
    std::function<void(const platform::report::Document &, const QString &titulo)> imprimir;
    /// O quadro da GPS no resumo impresso (Outros1/ImprTotlGpsRsmoFolh = "S").
    bool caixaGps = true;
};

class TFechaMes : public QDialog {
    Q_OBJECT
public:
    TFechaMes(ContextoFechaMes contexto, QWidget *parent = nullptr);

    /// A impressão da empresa atual. Erro: a mensagem já foi mostrada.
    platform::Status BttnImprimirClick();
    /// A impressão em cada empresa escolhida, na ordem; para na primeira que falha.
    void BttnImprimirLoteClick();
    void BttnCompAnteriorClick();
    void BttnCompProximaClick();
    void SpeedButton2Click();
    /// Ao sair da caixa da competência: conferida e levada à janela principal
    /// (menos quando o foco vai para "&Fechar").
    void Edit1Exit();

    QLineEdit *Edit1() const { return m_edit1; }
    QLineEdit *EdtCntrCust() const { return m_centroCusto; }
    QLineEdit *EdtStor() const { return m_setor; }
    QRadioButton *RadioButton(int n) const { return m_radio[n - 1]; }
    QRadioButton *RdBttnOrdemNome() const { return m_ordemNome; }
    QCheckBox *VisualizacaoNaTela() const { return m_visualizar; }
    QCheckBox *CkBxModoDOS() const { return m_modoDos; }
    QCheckBox *CheckBoxFuncionariosSemVerbas() const { return m_semVerbas; }
    QPushButton *BttnImprimir() const { return m_imprimir; }
    QPushButton *BttnImprimirLote() const { return m_lote; }
    QPushButton *BitBtn2() const { return m_fechar; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostrarEmpresa();
    fechamento::TipoFolhaFechamento tipo() const;
    /// `nome` é o das cópias em imagem do relatório (sem o sufixo da parcela do 13º).
    void mostrar(const platform::report::Document &doc, const QString &titulo, const QString &nome);

    ContextoFechaMes m_c;
    QLineEdit *m_codigo = nullptr, *m_razao = nullptr, *m_edit1 = nullptr, *m_centroCusto = nullptr,
              *m_setor = nullptr;
    platform::ui::CompetenceEdit *m_competencia = nullptr;
    platform::ui::ExitChecks *m_conferencias = nullptr;
    QRadioButton *m_radio[5] = {};
    QRadioButton *m_ordemCodigo = nullptr, *m_ordemNome = nullptr;
    QCheckBox *m_visualizar = nullptr, *m_modoDos = nullptr, *m_semVerbas = nullptr;
    QPushButton *m_imprimir = nullptr, *m_lote = nullptr, *m_fechar = nullptr;
};

/// "Ocorreu um erro na tentativa de abrir uma tabela." e o conselho de reindexar,
/// em duas linhas.
QString MensagemErroAbrirTabela();

} // namespace folha::janelas
