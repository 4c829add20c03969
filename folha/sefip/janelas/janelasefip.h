// A janela "Fgts - Exportação para Sefip" (TExportaSefip): as opções do arquivo de
// uma competência, a escolha das empresas do código de recolhimento, a exportação
// (folha/sefip) com as empresas deixadas de fora e os exames dos dados, e a partida
// dos programas do governo configurados. Move valores entre os controles e a regra;
// as tabelas, o diálogo de empresas e os arquivos chegam pelo contexto.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/sefip/leiturasefip.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>

namespace platform::ui {
class CompetenceEdit;
class ExitChecks;
} // namespace platform::ui

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace folha::janelas {

struct ContextoSefip {
    common::Interacao *ui = nullptr;
    /// A competência atual da janela principal e o aviso de que mudou.
    QString competencia;
    std::function<void(const QString &)> competenciaMudou;
    /// Sefip_Cod e Sefip_Mod da última exportação, e a gravação dos dois.
    QString codigoGravado = QStringLiteral("115"), modalidadeGravada = QStringLiteral("0");
    std::function<void(const QString &codigo, const QString &modalidade)> gravarOpcoes;
    /// As empresas do código de recolhimento; a janela lê as de cada código uma vez
    /// enquanto está aberta.
    std::function<platform::Result<std::vector<sefip::EmpresaDoCodigo>>(const QString &codigo)> empresasDoCodigo;
    /// A seleção da última vez (EmprSel.log), quando o arquivo existe.
    std::optional<QStringList> selecaoAnterior;
    /// Relê EmprSel.log a cada exportação (o diálogo o regrava sempre que fecha, também
    /// cancelado); sem ela, vale `selecaoAnterior`.
    std::function<std::optional<QStringList>()> lerSelecaoAnterior;
    /// O diálogo "Filtragem de empresas" com as duas listas; as selecionadas, ou nada
    /// quando cancelado. Quem chama regrava EmprSel.log a cada fechamento, com OK ou
    /// não: a regra de todas as exportações (cadastros::ConcluirFiltragem).
    std::function<std::optional<QStringList>(const QStringList &disponiveis, const QStringList &selecionadas)>
        selecionarEmpresas;
    /// Lê as empresas e monta o arquivo; `andamento` recebe cada empresa lida.
    std::function<sefip::ResultadoSefip(const QStringList &codigos, const sefip::OpcoesSefip &,
                                        const std::function<void(const QString &empresa, int posicao)> &andamento)>
        exportar;
    /// O diálogo de gravação ("Exportação para Sefip", "SEFIP.RE"); nada quando cancelado.
    std::function<std::optional<QString>()> escolherArquivo;
    /// O CNPJ de quem fornece o programa, das preferências.
    QString cnpjFornecedor;
    /// Os programas do governo, das preferências; vazios, os botões ficam desligados.
    QString programaSefip, programaConectividade;
    std::function<bool(const QString &programa)> programaExiste;
    std::function<platform::Status(const QString &programa)> iniciarPrograma;
};

class TExportaSefip : public QDialog {
    Q_OBJECT
public:
    explicit TExportaSefip(ContextoSefip contexto, QWidget *parent = nullptr);
    ~TExportaSefip() override;

    QLineEdit *EditComp() const { return m_editComp; }
    QCheckBox *Salario13() const { return m_salario13; }
    QComboBox *CodRec() const { return m_codRec; }
    QComboBox *CmbBxModalidadeArquivo() const { return m_modalidade; }
    QCheckBox *InformacoesAdicionais() const { return m_informacoesAdicionais; }
    QCheckBox *CkBxExportarPropriaEmpresaTomadora() const { return m_propriaTomadora; }
    QCheckBox *CheckBox1() const { return m_fgtsAtraso; }
    QCheckBox *CheckBox2() const { return m_inssAtraso; }
    QLineEdit *Edit1() const { return m_dataInss; }
    QLineEdit *Edit2() const { return m_dataFgts; }
    QLineEdit *Edit3() const { return m_indiceInss; }
    QPushButton *SefipBtn() const { return m_sefipBtn; }
    QPushButton *ConectividadeBtn() const { return m_conectividadeBtn; }

    /// Os itens dos códigos de recolhimento e das modalidades, como o combo os mostra.
    static QStringList ItensCodigoRecolhimento();
    static QStringList ItensModalidade();

    void ExportarClick();
    void BttnCompAnteriorClick();
    void BttnCompProximaClick();
    /// Confere a competência ao sair do campo; false (e o foco fica) quando inválida.
    bool EditCompExit();

private:
    void CodRecChange();
    void atualizarDatas();
    sefip::OpcoesSefip opcoes() const;
    void iniciar(const QString &programa, QPushButton *botao);
    /// A competência aceita ao sair da caixa: a atual do programa, e o foco adiante.
    void competenciaAceita(QWidget *destino);

    ContextoSefip m_c;
    /// As empresas de cada código já lidas: os arquivos seguidos (um por empresa, por
    /// exemplo) não releem o cadastro inteiro a cada um. A janela é modal: o cadastro
    /// de empresas não muda por este programa enquanto ela está aberta.
    std::map<QString, std::vector<sefip::EmpresaDoCodigo>> m_empresasLidas;
    platform::ui::CompetenceEdit *m_competencia = nullptr;
    platform::ui::ExitChecks *m_conferencias = nullptr;
    QLineEdit *m_editComp = nullptr;
    QCheckBox *m_salario13 = nullptr;
    QCheckBox *m_fgtsAtraso = nullptr;
    QLineEdit *m_dataFgts = nullptr;
    QCheckBox *m_inssAtraso = nullptr;
    QLineEdit *m_dataInss = nullptr;
    QLineEdit *m_indiceInss = nullptr;
    QComboBox *m_codRec = nullptr;
    QCheckBox *m_informacoesAdicionais = nullptr;
    QCheckBox *m_propriaTomadora = nullptr;
    QComboBox *m_modalidade = nullptr;
    QLabel *m_empresa = nullptr;
    QLabel *m_fase = nullptr;
    QProgressBar *m_progresso = nullptr;
    QPushButton *m_exportar = nullptr;
    QPushButton *m_sefipBtn = nullptr;
    QPushButton *m_conectividadeBtn = nullptr;
};

} // namespace folha::janelas
