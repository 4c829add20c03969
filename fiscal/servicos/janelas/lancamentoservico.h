// As janelas do livro de serviços: o lançamento de uma nota de serviço (com o
// percentual do DARF e as outras informações do ISS) e o livro ("REGISTRO DE
// PRESTAÇÃO DE SERVIÇOS"), que abre o lançamento, exclui por mês, localiza e lista
// os erros possíveis da integração contábil.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Dataset;
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
class FieldExit;
class Navigator;
}

namespace fiscal::janelas {

/// O que as janelas do livro de serviços leem e pedem ao resto do programa.
struct ContextoServicos {
    platform::db::Table *servicos = nullptr;     ///< DM2.Servicos, aberto na empresa
    platform::db::Dataset *empresas = nullptr;   ///< DM1.Empresas na empresa atual
    platform::db::Dataset *fornecedores = nullptr;
    platform::db::Dataset *hcca = nullptr;
    platform::db::Dataset *dcca = nullptr;
    platform::db::Dataset *planoContas = nullptr;
    QString exercicio;                           ///< o ano, "2010"
    QString especiePadrao;                       ///< a preferência "Espécie Saídas"
    /// A última alíquota do ISS usada ("Aliquotas"/"UltmAliqIss") e a sua gravação.
    std::function<QString()> ultimaAliquota;
    std::function<void(const QString &)> gravarUltimaAliquota;
    /// A edição de participantes com o número digitado: o CNPJ/CPF gravado, ou nada.
    std::function<std::optional<QString>(QWidget *, const QString &)> escolherParticipante;
    /// A pesquisa de CCA: o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarCca;
    /// As janelas das contas a receber e do livro caixa (de outra área); sem elas,
    /// o botão fica escondido.
    std::function<void(QWidget *)> contasReceber, livroCaixa;
};

/// O percentual de faturamento para o DARF ("0", "8", "16" ou "32").
class TDarfServicos : public QDialog {
    Q_OBJECT
public:
    TDarfServicos(QWidget *parent, platform::db::Dataset &servicos);
    QRadioButton *opcao(int i) const { return m_opcoes[i]; }
    /// O percentual digitado à mão (ligado à nota).
    QLineEdit *EdtPercentual() const { return m_percentual; }
    /// "&Fechar": vazio vira "0"; um valor que não é inteiro fica com "Caracteres inválidos.".
    platform::Status FecharClick();

public slots:
    /// Só "&Fechar" fecha o diálogo: o Esc não deixa passar um percentual inválido.
    void reject() override {}

private:
    platform::db::Dataset &m_servicos;
    QLineEdit *m_percentual = nullptr;
    QRadioButton *m_opcoes[4] = {};
};

/// "Outras Informações" do ISS da nota.
class TFrmServicosOutrasInformacoes : public QDialog {
    Q_OBJECT
public:
    TFrmServicosOutrasInformacoes(QWidget *parent, platform::ui::DataSource *fonte);
};

/// O lançamento de notas de serviço sobre a linha em inclusão ou edição.
class TLancaServico : public QDialog {
    Q_OBJECT
public:
    TLancaServico(QWidget *parent, ContextoServicos contexto);
    ~TLancaServico() override;

    /// O controle ligado ao campo `campo` (nullptr quando não há).
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnLancamento() const { return m_lancamento; }
    QPushButton *BttnFechar() const { return m_fechar; }
    QPushButton *BttnContasReceber() const { return m_contas; }
    QPushButton *BttnLivroCaixa() const { return m_caixa; }
    /// "Ctas. Receber": só com a nota em edição.
    void ContasReceberClick();

    /// "&Lançamento": confere, pergunta, grava e abre a próxima nota.
    platform::Status LancamentoClick();
    /// "&Fechar": cancela a nota pendente e fecha.
    void FecharClick();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    platform::Status sairDoDiaMes();
    platform::Status sairDoParticipante(platform::ui::FieldExit &saida);
    platform::Status sairDoValorContabil();
    platform::Status sairDaBase(platform::ui::FieldExit &saida);
    platform::Status sairDaAliquota();
    /// Põe a linha em edição quando está só em consulta.
    platform::Status emEdicao();
    /// Os campos de valor vazios passam a zero.
    void zerarValoresVazios();
    void focar(const char *campo);

    ContextoServicos m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QHash<QString, QWidget *> m_controles;
    QPushButton *m_lancamento = nullptr;
    QPushButton *m_fechar = nullptr;
    QPushButton *m_outras = nullptr;
    QPushButton *m_contas = nullptr;
    QPushButton *m_caixa = nullptr;
    /// A empresa sem ISS: o valor contábil manda o foco às isentas, e a base só é
    /// atravessada nesse caminho; a sua conferência não roda.
    bool m_valorPulaBase = false;
};

/// O livro de serviços da empresa.
class TServicos : public TModelForm {
    Q_OBJECT
public:
    TServicos(QWidget *parent, ContextoServicos contexto);
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    QPushButton *BttnLancamento() const { return m_lancamento; }
    QCheckBox *CkBxConfirmaExclusao() const { return m_confirma; }

    /// Abre o lançamento com a linha em `inclusao` (nova) ou em edição (a atual).
    /// `aoMostrar` (para os testes) recebe a janela antes de ela ficar modal.
    void abrirLancamento(bool inclusao, const std::function<void(TLancaServico &)> &aoMostrar = {});
    platform::Status ExcluirMesClick();
    platform::Status ExcluirTodosClick();
    platform::Status ListarErrosClick();
    /// "Localizar CCA" (`id` false) ou "Localizar ID" a partir do registro atual.
    platform::Status LocalizarClick(bool id);
    platform::Status PreencherAnexoClick();

protected:
    /// A exclusão pergunta a questão da janela-modelo e, com "Confirma exclusão"
    /// marcada, também a confirmação do próprio navegador.
    platform::Status DBNavigator1BeforeAction(Action acao) override;

private:
    ContextoServicos m_c;
    QCheckBox *m_confirma = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_lancamento = nullptr;
    QString m_ultimaProcura;
};

} // namespace fiscal::janelas
