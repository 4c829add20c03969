// As janelas de lançamento dos livros de saídas (TLancaSaida) e de entradas
// (TLancaEntrada): os campos da nota ligados ao conjunto do livro, conferidos ao
// sair de cada um pelas regras de fiscal/escrita, a composição das colunas fiscais
// ao sair do valor contábil, as linhas já lançadas da mesma nota com as somas, a
// conferência e a gravação em "&Lançamento", que começa a próxima nota. As
// pesquisas, o cadastro de participantes e as janelas de outras áreas chegam como
// funções que a integração preenche; sem elas, a tecla ou o botão não faz nada.
#pragma once

#include "fiscal/escrita/lancamentolivro.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace platform::ui {
class DataSource;
class DbCheckBox;
class DbGrid;
class DbLineEdit;
class ExitChecks;
class Navigator;
} // namespace platform::ui

namespace fiscal::janelas {

/// O que a janela de lançamento pede de fora.
struct ServicosLancamento {
    /// Pesquisa de CFOP: o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarCfop;
    /// Pesquisa de modelos de nota: espécie e modelo escolhidos, ou nada.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> pesquisarModelo;
    /// Pesquisa de CCA: o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarCca;
    /// As pesquisas das outras informações: município, natureza da operação e
    /// informação complementar; o código escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarMunicipio, pesquisarNatureza, pesquisarInformacao;
    /// Cadastro de participantes, modal, com o CNPJ digitado e o que o documento já
    /// tem do participante (a UF; vazia quando não há).
    std::function<void(QWidget *, const QString &cnpj, const QString &uf)> cadastrarParticipante;
    /// A escolha da redução de base: a opção 0..10 confirmada, ou nada quando o
    /// diálogo foi fechado de outro modo. Sem ela, o diálogo TReduzBCICMS.
    std::function<std::optional<int>(QWidget *, const std::array<QString, 10> &percentuais)> escolherReducao;
    /// O percentual do faturamento para o DARF. Sem ela, o diálogo TDarfSaidas.
    std::function<void(QWidget *, platform::ui::DataSource *)> percentualDarf;
    /// Os dados da nota que acoberta o transporte (modelos 08, 09 e 10).
    std::function<void(QWidget *)> notaAcobertada;
    /// As janelas de outras áreas, abertas por botões: sem elas, o botão fica escondido
    /// (as outras informações têm a janela desta área quando não vêm de fora).
    std::function<void(QWidget *)> rcpe, livroCaixa, contas, outrasInformacoes, exclusoes;
    /// Entradas: as notas das contas a pagar que faltam no livro ou cuja soma difere
    /// (sem ela, o item do menu fica escondido).
    std::function<platform::Result<QStringList>()> conferirPagar;
};

/// A pesquisa do campo `nome` da nota (CFOP, CCA, espécie) pelos serviços: a escolha
/// vai para a linha de `fonte`, posta em edição; a espécie leva o seu modelo à série
/// ("D-1" para o modelo "02"). Falso quando o campo não tem pesquisa nos serviços.
bool PesquisarCampoDaNota(QWidget *dono, const ServicosLancamento &servicos, platform::ui::DataSource &fonte,
                          const QString &nome);

/// O botão "..." de pesquisa ao lado do campo `nome` (fora da ordem do Tab): põe o foco
/// no campo e chama `pesquisar`. A linha do formulário leva o campo e o botão.
QToolButton *BotaoDePesquisa(QWidget *dono, QWidget *campo, const QString &nome, const QString &dica,
                             std::function<void()> pesquisar, QLayout **linha);

class TLancaLivro : public QDialog {
    Q_OBJECT
public:
    TLancaLivro(QWidget *parent, escrita::ConjuntosLancamento conjuntos, ServicosLancamento servicos = {});
    ~TLancaLivro() override;

    escrita::LancamentoLivro &lancamento() { return m_lancamento; }
    platform::ui::DataSource *fonte() const { return m_fonte; }

    /// O controle do campo `campo` do livro (nullptr quando a janela não o tem).
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QPushButton *BttnLancamento() const { return m_lancar; }
    QPushButton *BttnFechar() const { return m_fechar; }
    QPushButton *BttnExclusoes() const { return m_exclusoes; }
    QCheckBox *CkBxFixar() const { return m_fixar; }
    QLabel *LbelConfereTotaisRCPE() const { return m_rcpe; }
    QGroupBox *GrupoMesmaNota() const { return m_grupoMesmaNota; }
    platform::ui::DbGrid *GradeMesmaNota() const { return m_grade; }
    /// As cinco somas: valor contábil, base, isentas, outras e base + isentas + outras.
    QLabel *Soma(int i) const { return m_somas[static_cast<size_t>(i)]; }
    QLabel *RotuloAnexo() const { return m_rotuloAnexo; }

    /// "&Lançamento": confere, pergunta e grava; a próxima nota começa em seguida.
    void BttnLancamentoClick();
    /// "&Fechar" e Esc: cancela a nota pendente e fecha.
    void reject() override;
    /// As somas das linhas da mesma nota (SomaOutrasAliquotas).
    void SomaOutrasAliquotas();
    /// Recalcula o rótulo da conferência do RCPE.
    void ConferirRcpe();
    /// "&Outras Informações --> SPED": os dados da nota para o SPED, com a nota em edição.
    void OutrasInformacoesClick();
    QPushButton *BttnOutrasInformacoes() const { return m_outras; }
    /// "Ctas. Receber" (saídas) ou "Ctas. Pagar" (entradas); nullptr sem a janela das contas.
    QPushButton *BttnContas() const { return m_contas; }
    /// O botão de pesquisa ao lado do campo (espécie, CFOP); nullptr nos demais.
    QToolButton *BotaoPesquisa(const QString &campo) const { return m_botoesPesquisa.value(campo); }
    /// A pesquisa do campo (a do F2): CFOP, CCA, anexo, espécie. Falso quando o campo não tem.
    bool pesquisarCampo(const QString &nome);
    QPushButton *BttnRcpe() const { return m_botaoRcpe; }
    QMenuBar *MenuVerificar() const { return m_menu; }
    /// O item do menu "&Arquivo" que faz `acao` pelo navegador (nullptr para Refresh).
    QAction *itemMenu(int acao) const { return m_itensRegistro[static_cast<size_t>(acao)]; }
    /// O nome da empresa no rodapé.
    QLabel *LbelEmpresa() const { return m_nomeEmpresa; }
    platform::ui::Navigator *DBNavigator1() const { return m_navegador; }
    /// "Ctas. Receber"/"Ctas. Pagar": só com a nota em edição.
    void ContasClick();
    /// "Localizar diferença entre RCPE e Valor Contábil da NF".
    void LocalizarDiferencaRcpeClick();
    /// "Localizar todas diferenças entre RCPE e Valor Contábil da NF": a lista vai
    /// para a área de transferência.
    void LocalizarTodasDiferencasRcpeClick();
    /// Entradas: "Localizar NF" (Ctrl+L), pelo número exato.
    void LocalizarNFClick();
    /// Entradas: "Localizar NF lançada no Contas a Pagar e não lançada no Reg. Entradas".
    void ConferirPagarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    /// As conferências do ICMS e do IPI antes de gravar: recusada uma, o foco vai à base.
    bool conferirImpostos();
    /// A gravação do fechamento da janela (o Sim da pergunta): como o "Lançamento".
    platform::Status gravarAoFechar();

    platform::ui::DbLineEdit *campo(const QString &nome, bool moeda = false);
    void montar();
    /// Um item de registro do menu "&Arquivo": só quando há o que fazer, pelo navegador.
    platform::Status acaoRegistro(int acao);
    void ligarConferencias();
    platform::Status mostrar(const escrita::Checagem &c, QWidget *campo);
    platform::Status sairCfop();
    platform::Status sairParticipante();
    platform::Status sairValorContabil();
    platform::Status sairAliquota(bool icms);
    void focarDepois(QWidget *w);
    void atualizarMesmaNota();
    void atualizarIpi();
    void montarMenu();
    /// Antes de andar pelo livro: a nota nova ainda não lançada sai; a alterada e
    /// não gravada impede (false, com o aviso).
    bool sairDaEdicaoParaAndar();
    bool saidas() const { return m_lancamento.livro() == escrita::Livro::Saidas; }

    escrita::LancamentoLivro m_lancamento;
    /// Toda gravação da nota, por qualquer caminho, guarda (ou limpa) a memória.
    std::unique_ptr<escrita::MemoriaAoGravar> m_memoriaAoGravar;
    ServicosLancamento m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DataSource *m_fonteMesmaNota = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QHash<QString, QWidget *> m_controles;
    std::vector<QWidget *> m_ordem;  // a ordem do Tab
    QHash<QObject *, QString> m_campoDoControle;
    QPushButton *m_lancar = nullptr, *m_fechar = nullptr, *m_exclusoes = nullptr, *m_outras = nullptr;
    QPushButton *m_contas = nullptr, *m_botaoRcpe = nullptr;
    QHash<QString, QToolButton *> m_botoesPesquisa;
    QMenuBar *m_menu = nullptr;
    std::array<QAction *, 10> m_itensRegistro{};
    QLabel *m_nomeEmpresa = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    QCheckBox *m_fixar = nullptr;
    platform::ui::DbCheckBox *m_cancelada = nullptr, *m_jub = nullptr;
    QLabel *m_rcpe = nullptr, *m_rotuloAnexo = nullptr;
    QGroupBox *m_grupoMesmaNota = nullptr, *m_grupoIpi = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    std::array<QLabel *, 5> m_somas{};
    bool m_fechando = false;
};

/// O lançamento do livro de saídas ("Saídas").
class TLancaSaida : public TLancaLivro {
    Q_OBJECT
public:
    TLancaSaida(QWidget *parent, escrita::ConjuntosLancamento conjuntos, ServicosLancamento servicos = {});
};

/// O lançamento do livro de entradas ("Entradas").
class TLancaEntrada : public TLancaLivro {
    Q_OBJECT
public:
    TLancaEntrada(QWidget *parent, escrita::ConjuntosLancamento conjuntos, ServicosLancamento servicos = {});
};

} // namespace fiscal::janelas
