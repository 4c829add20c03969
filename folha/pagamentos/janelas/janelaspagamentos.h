// As janelas dos documentos de pagamento: a planilha de pagamento
// (TFrmPlanilhaDePagamento) e a relação bancária (TFrmRelBanc). Movem valores entre
// os controles e a lógica de folha/pagamentos.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/pagamentos/planilhapagamento.h"
#include "folha/pagamentos/relacaobancaria.h"
#include "platform/db/table.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace folha::janelas {

/// A verba escolhida na pesquisa de verbas.
struct VerbaPlanilha {
    QString codigo, provento, descricao;
};

struct ContextoPlanilha {
    common::Interacao *ui = nullptr;
    platform::db::Table *Empresas = nullptr;
    platform::db::Table *Func = nullptr;
    platform::db::Table *SalAltr = nullptr;
    QString competencia;
    QString pastaDados;
    /// A pasta de instalação ("C:\\Jub\\Vezav"), onde ficam as listas de verbas da planilha.
    QString pastaInstalacao;
    /// A pesquisa de verbas; nada quando não confirmada.
    std::function<std::optional<VerbaPlanilha>()> escolherVerba;
    /// O seletor de empresas.
    std::function<void()> selecionarEmpresa;
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
};

class TFrmPlanilhaDePagamento : public QDialog {
    Q_OBJECT
public:
    TFrmPlanilhaDePagamento(ContextoPlanilha contexto, QWidget *parent = nullptr);
    ~TFrmPlanilhaDePagamento() override;

    QListWidget *LstBxProventos() const { return m_proventos; }
    QListWidget *LstBxDescontos() const { return m_descontos; }
    void BttnAdicionarClick();
    void BttnImprimirClick();
    /// "&Fechar" e "Fechar Janela" (Esc): grava as duas listas e fecha.
    void BttnFecharClick();
    void LstBxDblClick(QListWidget *lista);

private:
    void atualizarEmpresa();
    ContextoPlanilha m_c;
    QListWidget *m_proventos = nullptr, *m_descontos = nullptr;
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
};

struct ContextoRelBanc {
    common::Interacao *ui = nullptr;
    platform::db::Session *sessao = nullptr;
    platform::db::Table *Empresas = nullptr;
    QString pastaDados;
    QString competencia;
    /// A conferência da competência (com as suas mensagens).
    std::function<bool(const QString &)> conferirCompetencia;
    std::function<void(const QString &)> competenciaMudou;
    std::function<void()> selecionarEmpresa;
    /// Marca as cópias em imagem das páginas antes de mostrá-las: a subpasta da
    /// folha escolhida ("RelaBanc", "RelaBancAdiant"...) e a competência "MM/AA".
    std::function<void(const QString &tipo, const QString &competencia)> marcarCopias;
    /// Mostra (`naTela`) ou imprime as páginas.
    std::function<void(const platform::report::Document &, const QString &titulo, bool naTela)> visualizar;
    /// "Imprimir &Lote": os códigos das empresas escolhidas; nada quando cancelada.
    std::function<std::optional<QStringList>()> selecionarEmpresas;
    /// Torna atual a empresa do código; false quando não a encontra.
    std::function<bool(const QString &)> posicionarEmpresa;
};

class TFrmRelBanc : public QDialog {
    Q_OBJECT
public:
    TFrmRelBanc(ContextoRelBanc contexto, QWidget *parent = nullptr);
    ~TFrmRelBanc() override;

    QLineEdit *Edit1() const { return m_competencia; }
    QLineEdit *EdtFatorCpmf() const { return m_fator; }
    QLineEdit *EdtVlrSaque() const { return m_saque; }
    QLineEdit *EdtRef() const { return m_referencia; }
    QCheckBox *CkBxCC() const { return m_somenteConta; }
    QPushButton *BttnRelBancTXT() const { return m_exportar; }
    void escolherFolha(pagamentos::FolhaBanco folha);
    /// "&Imprimir": monta, mostra e copia a relação.
    void BttnImprimirClick();
    /// "Imprimir &Lote": a relação de cada empresa escolhida, com as opções da janela.
    void BttnImprimirLoteClick();
    /// "Exportar TXT": o texto do último relatório na pasta de dados.
    void BttnRelBancTXTClick();

private:
    bool conferirValores();
    bool conferirOpcoes();
    void imprimirEmpresaAtual();
    void mostrarEmpresa();
    pagamentos::FolhaBanco m_folha = pagamentos::FolhaBanco::Mensal;
    ContextoRelBanc m_c;
    QLineEdit *m_competencia = nullptr, *m_fator = nullptr, *m_saque = nullptr, *m_referencia = nullptr;
    QCheckBox *m_somenteConta = nullptr, *m_naTela = nullptr;
    QRadioButton *m_porNome = nullptr;
    QPushButton *m_exportar = nullptr;
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
    std::optional<platform::report::Document> m_ultimo;
};

} // namespace folha::janelas
