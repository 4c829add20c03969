// "Contas a Receber" e "Contas a Pagar": os títulos do participante atual (o
// cadastro de fornecedores e clientes é o mestre), com a busca pela nota, a exclusão
// de um título ou de todos os do participante, e o fechamento que grava o título
// pendente ou, com valor zero, pergunta antes de descartá-lo.
#pragma once

#include "fiscal/titulos/titulos.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;

namespace common {
class Interacao;
}
namespace platform::db {
class Dataset;
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class DbLineEdit;
class DbCurrencyEdit;
class Navigator;
}

namespace fiscal::janelas {

struct ServicosContas {
    /// O participante (F2 fora do CCA): muda a linha atual do cadastro.
    std::function<void(QWidget *)> escolherParticipante;
    /// O CCA (F2 no CCA): o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarCca;
    /// "&Relatórios": a listagem do lado da janela.
    std::function<void(QWidget *)> relatorios;
    /// A nota em lançamento na janela do livro, que preenche o título novo; nada
    /// quando nenhuma está em edição.
    std::function<std::optional<titulos::NotaEmLancamento>()> notaEmLancamento;
    QString exercicio;  ///< o ano da data da nota
    /// "Integração Contábil: Listar erros possíveis": as linhas da lista; a função
    /// recebida é chamada depois dos títulos de cada participante percorrido.
    std::function<platform::Result<QStringList>(const std::function<void()> &aoPassarParticipante)> listarErros;
};

class TFrmContas : public QDialog {
    Q_OBJECT
public:
    TFrmContas(QWidget *parent, titulos::LadoTitulos lado, platform::db::Table &titulos,
               platform::db::Dataset &participantes, ServicosContas servicos, common::Interacao *ui = nullptr);
    ~TFrmContas() override;

    platform::ui::DbGrid *Grade() const { return m_grade; }
    platform::ui::DbLineEdit *EdtNF() const { return m_nf; }
    platform::ui::DbLineEdit *EdtData() const { return m_data; }
    platform::ui::DbLineEdit *EdtCCA() const { return m_cca; }
    platform::ui::DbCurrencyEdit *EdtValor() const { return m_valor; }

    void LocalizarNFClick();
    void LocalizarProximo();
    void ExcluirTitulo();
    void ApagarTodos();
    void IncluirTitulo();
    /// "Salvar este registro?": Sim grava o título e começa outro, com o foco no NF.
    void SalvarEIncluir();
    /// "Integração Contábil: Listar erros possíveis": a lista vai para a área de
    /// transferência (com menos de três linhas, "Nenhum erro foi encontrado.").
    void ListarErrosClick();
    QAction *AcaoListarErros() const { return m_listarErros; }
    platform::ui::DbLineEdit *EdtDescricao() const { return m_descricao; }
    platform::ui::Navigator *DBNavigator1() const { return m_navegador; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    /// O campo alcançado recebe o dado da nota em lançamento.
    void preencherDaNota(titulos::CampoDaNota campo);

    titulos::LadoTitulos m_lado;
    platform::db::Table &m_titulos;
    ServicosContas m_servicos;
    platform::ui::DataSource *m_fonte, *m_fonteParticipante;
    platform::ui::DbGrid *m_grade;
    platform::ui::DbLineEdit *m_descricao = nullptr;
    platform::ui::DbLineEdit *m_nf, *m_data, *m_cca;
    platform::ui::DbCurrencyEdit *m_valor;
    QString m_nfProcurada;
    QGroupBox *m_grupoParticipante = nullptr;
    QAction *m_listarErros = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    /// O passo antes da gravação dos títulos de fora da janela, devolvido ao fechar.
    std::function<platform::Status(platform::db::Dataset &)> m_anteriorGravar;
};

} // namespace fiscal::janelas
