// O lançamento do registro de controle da produção e do estoque (TLancaRCPE), aberto
// pelo menu (o livro todo, com os dados da nota digitados) ou pelos lançamentos das
// notas e do emissor de cupom (só os itens da nota em edição, que dá os dados dela):
// os campos da linha ligados ao conjunto do RCPE, conferidos ao sair de cada um pelas
// regras de fiscal/estoque, "&Lançamento", o "." que vira "," nos valores, e as
// operações do menu sobre todas as linhas. "Outras &Informações" abre as informações
// da linha para o SPED (TFrmRCPE_OutrasInf).
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/db/table.h"
#include "platform/ui/fieldcontrols.h"

#include <QHash>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::ui {
class DbGrid;
class ExitChecks;
class DbLineEdit;
class Navigator;
} // namespace platform::ui

namespace fiscal::estoque::janelas {

/// Os conjuntos do lançamento; pertencem aos módulos de dados.
struct ConjuntosRcpe {
    platform::db::Table *rcpe = nullptr;
    platform::db::Dataset *itens = nullptr;
    platform::db::Dataset *unidades = nullptr;
    platform::db::Dataset *modelos = nullptr;
    platform::db::Dataset *fornecedores = nullptr;
    /// Os complementos do SPED, detalhes do RCPE (podem faltar).
    platform::db::Dataset *combustiveis = nullptr, *medicamentos = nullptr, *armas = nullptr, *veiculos = nullptr;
    QString exercicio;       ///< "2011"
    QString ufEmpresa;
    QString razaoEmpresa;
    QString arquivoAnterior; ///< RCPE da empresa no exercício anterior
    /// Aberta por uma nota em edição: os dados da nota vêm dela.
    bool deDocumento = false;
};

/// Uma lista de códigos com descrição ("1- Entrada"): a escolha grava só o código,
/// o texto cortado na largura do campo; um código digitado vale como está.
class ComboCodigo : public platform::ui::DbComboBox {
public:
    ComboCodigo(QWidget *parent, int largura) : DbComboBox(parent), m_largura(largura) { setEditable(true); }

protected:
    platform::Status storeValue(platform::db::Field &field) override;

private:
    int m_largura;
};

/// O que a janela pede de fora; sem a função, a tecla ou o item não faz nada.
struct ServicosRcpe {
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> pesquisarModelo;
    std::function<std::optional<QString>(QWidget *)> pesquisarCfop;
    std::function<std::optional<qint64>(QWidget *)> pesquisarItem;
    std::function<void(QWidget *, const QString &cnpj)> cadastrarParticipante;
    std::function<void(QWidget *)> cadastroItens;
    /// O cadastro de unidades; devolve a unidade em que ficou.
    std::function<std::optional<QString>(QWidget *)> cadastroUnidades;
    /// Leva o texto à área de transferência.
    std::function<void(const QString &)> areaTransferencia;
};

class TLancaRCPE : public fiscal::janelas::TModelForm {
    Q_OBJECT
public:
    TLancaRCPE(QWidget *parent, ConjuntosRcpe conjuntos, ServicosRcpe servicos = {});

    /// O controle do campo `campo` (nullptr quando a janela não o tem).
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnLancamento() const { return m_lancar; }
    QPushButton *BttnOutrasInformacoes() const { return m_outras; }
    /// A lista das linhas do RCPE (da nota, quando aberta por uma nota), no alto.
    platform::ui::DbGrid *Grade() const { return m_grade; }
    /// O item do menu "Arquivo" com a legenda `legenda` (sem o "&").
    QAction *itemMenu(const QString &legenda) const;

    /// Recalcula o total e os impostos da linha.
    void RecalcularTotalItem();
    /// "&Lançamento": grava a linha e começa outra.
    void BitBtn1Click();
    /// "Outras &Informações": as informações da linha para o SPED, modal.
    void BttnOutrasInformacoesClick();

    // As operações do menu, com as suas perguntas.
    void CriarTransporteClick();
    void ExcluirTransporteClick();
    void ExcluirMesClick();
    void ExcluirTodosClick();
    void LocalizarNFClick();
    void LocalizarProximaNFClick();
    void LocalizarNaoConvertidaClick();
    void PreencherCnpjClick();
    void CorrigirEcfClick();
    void RecodificarClick();
    void VerificarItensClick();
    /// "Recalcular Quantidade Dividindo Valor Total por Unitário" (rótulo "Quantidade").
    void QuantidadePeloTotalClick();
    /// A conversão do valor unitário (rótulo "Valor Unitário").
    void ValorUnitarioClick();
    /// F2 ("Pesquisa de campo") no campo `nome`.
    void PesquisaDeCampo(const QString &nome);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    platform::Status DBNavigator1BeforeAction(Action acao) override;
    void DBNavigator1Click(Action acao) override;

private:
    platform::ui::DbLineEdit *campo(const QString &nome, bool valor = false);
    void montar();
    void montarMenu();
    void ligarConferencias();
    void focarInicio();
    platform::Status mostrarRecusa(const QString &mensagem, bool erro);

    ConjuntosRcpe m_c;
    ServicosRcpe m_s;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QObject *, QString> m_campoDoControle;
    QHash<QString, QAction *> m_itens;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_lancar = nullptr, *m_outras = nullptr;
    /// A linha nova ainda não ofereceu a pesquisa de itens.
    bool m_pesquisaPendente = false;
    bool m_inserindo = false;
};

/// "Livro RCPE: Outras Informações para o SPED": os campos do SPED da linha atual do
/// RCPE e as quatro tabelas de complemento, cada uma com o seu navegador.
class TFrmRCPE_OutrasInf : public QDialog {
    Q_OBJECT
public:
    TFrmRCPE_OutrasInf(QWidget *parent, platform::ui::DataSource *rcpe, const ConjuntosRcpe &conjuntos);
    QTabWidget *Paginas() const { return m_paginas; }
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    /// O controle de `campo` na página do complemento `pagina` (0 combustíveis .. 3 veículos).
    QWidget *controleComplemento(int pagina, const QString &campo) const;
    platform::ui::Navigator *Navegador(int pagina) const { return m_navegadores[pagina]; }

    /// As 42 linhas da lista do CST do ICMS.
    static QStringList ListaCstIcms();

    /// "&Fechar": leva ao conjunto o que ainda está digitado e fecha.
    void accept() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QTabWidget *m_paginas = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QWidget *> m_complementos[4];
    platform::ui::Navigator *m_navegadores[4] = {};
};

/// O "." digitado num campo de valor: vira "," no fim do texto, com o cursor no fim.
bool TrocarPontoPorVirgula(QLineEdit *edit, QEvent *evento);

/// O fim de uma operação do menu do estoque: a falha numa caixa de erro; sem falha,
/// `mensagem` (quando não vazia) numa caixa de informação.
void ConcluirOperacao(QWidget *dono, const platform::Result<int> &r, const QString &mensagem = {});

} // namespace fiscal::estoque::janelas
