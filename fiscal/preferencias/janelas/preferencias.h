// A janela de preferências do programa fiscal ("Preferências"): as quatro páginas
// sobre a linha de preferências (SETUP.DB), as quatro listas de CFOP do fechamento
// mensal e as preferências do usuário guardadas na configuração (conta de e-mail,
// pasta das imagens jpg, proxy, diretório privativo, caminho do menu).
//
// Criada uma vez na partida e só escondida ao fechar. Os campos da configuração são
// lidos na criação e guardam o que foi digitado entre uma exibição e outra: cancelar
// não os restaura e o próximo OK grava o que eles têm. A caixa da senha começa sempre
// em branco (a senha guardada nunca chega à janela): em branco mantém a guardada,
// uma senha digitada a troca, e "Apagar a senha gravada" a apaga.
#pragma once

#include "fiscal/preferencias/preferencias.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace platform::db {
class Dataset;
}
namespace platform::settings {
class RegistryIni;
}
namespace platform::ui {
class DataSource;
class DbLineEdit;
class ExitChecks;
}

namespace fiscal::janelas {

/// O que a janela usa do resto do programa. `preferencias`, as quatro listas de CFOP
/// (TDM1::CFOPFat() ... CFOPComD()) e `configuracao` vivem enquanto a janela existir.
/// Um serviço vazio deixa o seu botão desligado (ou, nos avisos, nada é feito).
struct ContextoPreferencias {
    cadastros::TabelaPreferencias *preferencias = nullptr;
    platform::db::Dataset *cfopFat = nullptr;
    platform::db::Dataset *cfopFatD = nullptr;
    platform::db::Dataset *cfopComp = nullptr;
    platform::db::Dataset *cfopComD = nullptr;
    /// A configuração do usuário (HKCU "Software\Vorn\VornEscrita\Configuracao").
    platform::settings::RegistryIni *configuracao = nullptr;

    /// A marca TEFPrinc.MostrarDscrMenuShift, posta na hora pelo OK.
    std::function<void(bool)> definirMostrarDscrMenuShift;
    /// Depois que o OK gravou a conta de e-mail (para o envio passar a usá-la).
    std::function<void()> aoGravarEmail;
    /// Ao fechar: fecha e reabre a tabela de preferências da janela principal.
    std::function<platform::Status()> reabrirPreferenciaPrincipal;
    /// A pesquisa de históricos do caixa: o CodHist escolhido, nada quando cancelada.
    std::function<std::optional<QString>(QWidget *janela)> pesquisarHistorico;
    /// O histórico dos e-mails enviados (modal).
    std::function<void(QWidget *janela)> mostrarHistoricoEmails;
    /// A escolha de pasta: começa em `pastaNativa`; devolve a pasta desta máquina ou
    /// nada. Vazio: o diálogo de pastas do sistema.
    std::function<std::optional<QString>(QWidget *janela, const QString &pastaNativa)> escolherPasta;
};

class TSETUP : public QDialog {
    Q_OBJECT
public:
    /// Cria a janela e lê as preferências do usuário para os seus campos.
    TSETUP(QWidget *parent, ContextoPreferencias contexto);
    ~TSETUP() override;

    /// A tabela de preferências que as outras partes do programa leem.
    platform::db::Table &Table1() { return m_contexto.preferencias->Table1(); }

    QTabWidget *paginas() const { return m_paginas; }
    /// O campo ligado ao campo `campo` de SETUP.DB (nullptr quando não há).
    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    /// O campo "Código n" (1 a 10) da lista `lista`: 0 faturamento, 1 deduções no
    /// faturamento, 2 compras, 3 deduções nas compras.
    platform::ui::DbLineEdit *codigoCfop(int lista, int n) const;
    platform::ui::ExitChecks *verificacoes() const { return m_verificacoes; }

    // Campos da configuração do usuário.
    QLineEdit *EdtPastaRltrJpg() const { return m_pasta; }
    QCheckBox *CkBxSalvarRltrEmJpg() const { return m_salvarJpg; }
    QLineEdit *EdtNomeRemetente() const { return m_nomeRemetente; }
    QLineEdit *EdtEnderecoRemetente() const { return m_remetente; }
    QLineEdit *EdtServidorSmtp() const { return m_servidor; }
    QLineEdit *EdtConta() const { return m_conta; }
    QLineEdit *EdtSenha() const { return m_senha; }
    QCheckBox *CkBxApagarSenha() const { return m_apagarSenha; }
    QComboBox *CbBxSeguranca() const { return m_seguranca; }
    QLineEdit *EdtPortaEmail() const { return m_portaEmail; }
    QCheckBox *CkBxSenhaSemTls() const { return m_senhaSemTls; }
    QCheckBox *CkBxPrivateDir() const { return m_privateDir; }
    QCheckBox *CkBxMostrarDscrMenuShift() const { return m_mostrarDscrMenu; }
    QCheckBox *CkBxProxy() const { return m_proxy; }
    QLineEdit *EdtProxyServidor() const { return m_proxyServidor; }
    QLineEdit *EdtProxyPorta() const { return m_proxyPorta; }

    QPushButton *BitBtn1() const { return m_ok; }
    QPushButton *Button1() const { return m_cancelar; }
    QPushButton *BitBtn2() const { return m_ajuda; }
    QToolButton *SpeedButton1() const { return m_botaoPasta; }
    /// Os botões de pesquisa de "CodHistCompra", "CodHistVenda" e "CodHistVendaServ".
    QToolButton *botaoHistorico(const QString &campo) const { return m_botoesHistorico.value(campo); }
    QPushButton *BttnHistoricoEmails() const { return m_historicoEmails; }

    /// "&OK": confere o campo com o foco e a porta, cria a pasta das imagens, grava a
    /// configuração do usuário, grava as listas de CFOP e a linha de preferências e
    /// fecha. Uma falha mantém a janela aberta.
    platform::Status BitBtn1Click();
    /// "&Cancelar" (Esc e o fechar da janela): cancela as edições e fecha; a
    /// configuração não é gravada.
    void Button1Click();
    /// "...": escolhe a pasta das imagens.
    platform::Status SpeedButton1Click();
    /// A pesquisa de histórico do campo `campo` ("CodHistCompra"...): grava na hora.
    platform::Status pesquisarHistorico(const QString &campo);
    /// "Pesquisa Campo" (F2): a pesquisa do campo de histórico com o foco.
    platform::Status PesquisaCampoClick();
    /// "Histórico de Emails".
    void BttnHistoricoEmailsClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    QWidget *montarAtalhos();
    QWidget *montarFechamento();
    QWidget *montarIntegracao();
    QWidget *montarInternet();
    platform::ui::DbLineEdit *campoTexto(platform::ui::DataSource *fonte, const QString &campo, int tamanho);
    void mostrarPreferenciasUsuario(const cadastros::PreferenciasUsuario &p);
    cadastros::PreferenciasUsuario preferenciasDaTela() const;
    void mostrarSituacaoSenha();
    std::vector<platform::db::Dataset *> conjuntos() const;
    std::vector<platform::ui::DataSource *> fontes() const;

    ContextoPreferencias m_contexto;
    bool m_senhaGravada = false;
    platform::ui::DataSource *m_fonteSetup = nullptr;
    platform::ui::DataSource *m_fontesCfop[4] = {};
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QTabWidget *m_paginas = nullptr;
    QHash<QString, QWidget *> m_controles;
    platform::ui::DbLineEdit *m_codigosCfop[4][10] = {};
    QHash<QString, QToolButton *> m_botoesHistorico;

    QLineEdit *m_pasta = nullptr;
    QToolButton *m_botaoPasta = nullptr;
    QCheckBox *m_salvarJpg = nullptr;
    QLineEdit *m_nomeRemetente = nullptr;
    QLineEdit *m_remetente = nullptr;
    QLineEdit *m_servidor = nullptr;
    QLineEdit *m_conta = nullptr;
    QLineEdit *m_senha = nullptr;
    QCheckBox *m_apagarSenha = nullptr;
    QComboBox *m_seguranca = nullptr;
    QLineEdit *m_portaEmail = nullptr;
    QCheckBox *m_senhaSemTls = nullptr;
    QPushButton *m_historicoEmails = nullptr;
    QCheckBox *m_privateDir = nullptr;
    QCheckBox *m_mostrarDscrMenu = nullptr;
    QCheckBox *m_proxy = nullptr;
    QLineEdit *m_proxyServidor = nullptr;
    QLineEdit *m_proxyPorta = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_ajuda = nullptr;
};

/// O comando "P&referências": abre a tabela de preferências (as listas de CFOP já
/// estão abertas pelo módulo de dados) e mostra a janela, modal. Ela continua viva.
platform::Status MostrarPreferencias(TSETUP &janela);

} // namespace fiscal::janelas
