// Os módulos de dados do programa fiscal como a janela principal os vê: o primeiro
// módulo de dados (TDM1) com a manutenção das tabelas do sistema, a criação das
// tabelas e a abertura pedida pelos comandos. É o único ponto que liga a interface
// da casca (empresa atual, abertura de tabelas, tabelas do sistema) à interface da
// manutenção de tabelas; a casca guarda as pastas na forma do Windows e aqui elas
// passam a caminhos desta máquina antes de chegar à camada de dados.
#pragma once

#include "fiscal/dados/tdm1.h"
#include "fiscal/shell/comandos.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/tabelas/abrirtabela.h"
#include "fiscal/tabelas/atualizacaoestrutura.h"
#include "fiscal/tabelas/criacaotabelas.h"
#include "fiscal/tabelas/interacao.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "fiscal/tabelas/pastasfiscais.h"
#include "platform/db/session.h"
#include "platform/settings/registry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace fiscal::integracao {

class ModulosFiscais : public shell::ModulosDados {
public:
    /// `sessao` com os apelidos do programa; `estado` dá as pastas e o exercício
    /// atuais (lidos a cada operação, de modo que a troca de exercício vale na
    /// hora); `configuracao` dá a última empresa usada; `ui` fala com o usuário.
    /// Nenhuma tabela é aberta aqui.
    ModulosFiscais(platform::db::Session &sessao, shell::EstadoPrincipal &estado,
                   platform::settings::RegistryIni &configuracao, tabelas::Interacao &ui);
    ~ModulosFiscais() override;
    ModulosFiscais(const ModulosFiscais &) = delete;
    ModulosFiscais &operator=(const ModulosFiscais &) = delete;

    /// A janela dona do seletor de empresa e a caixa "FIXAR EMPRESA" que ele lê.
    void definirJanelaPrincipal(QWidget *janela, std::function<bool()> fixarEmpresa);

    dados::TDM1 &dm1() { return m_dm1; }
    tabelas::ManutencaoSistema &manutencao() { return m_manutencao; }
    tabelas::CriacaoTabelas &criacao() { return m_criacao; }
    /// As pastas fiscais do estado atual, como caminhos desta máquina.
    const tabelas::PastasFiscais &pastas();

    /// A tabela de um conjunto nomeado como na árvore de menus ("DM1.Empresas");
    /// nullptr quando o conjunto não existe nesta versão.
    platform::db::Table *tabelaDoConjunto(const QString &conjunto);

    /// A abertura das tabelas do sistema na partida, antes da primeira exibição. No
    /// primeiro acesso desta estação (PrimeiroAcesso da seção "Outros1") as tabelas
    /// ainda podem não existir: a primeira exibição as cria e abre, e aqui nada abre.
    void abrirNaPartida();

    // EmpresasComando
    bool existeEmpresa() override;
    bool escolherEmpresa() override;
    QString codigoEmpresa() override;
    QString razaoSocial() override;
    bool contribuinteIcms() override;
    bool contribuinteIpi() override;
    QString ufEmpresa() override;
    platform::Status gravarUfEmpresa(const QString &uf) override;
    // AberturaTabelas
    platform::Status AbrirTabela(const shell::PedidoAbertura &pedido) override;
    // ModulosDados
    shell::DadosEscritorio escritorio() override;
    /// Sem primeiro acesso: fecha e reabre as tabelas do sistema. No primeiro acesso:
    /// cria as pastas de dados e do exercício e roda a passagem de verificação do
    /// sistema (cria as tabelas que faltam), que termina reabrindo as tabelas.
    platform::Status RdxrTbSstm(bool primeiroAcesso) override;
    void aplicarMascaraCfop(const QString &mascara) override;
    QString CodDemoAtual() override;
    void CloseAll() override;

private:
    bool mostrarSeletorEmpresa();
    /// Um campo da empresa atual; nada sem empresa.
    platform::db::Field *campoEmpresa(const QString &nome);

    platform::Status garantirMunicipiosDaFolha();

    platform::db::Session &m_sessao;
    shell::EstadoPrincipal &m_estado;
    platform::settings::RegistryIni &m_configuracao;
    tabelas::Interacao &m_ui;
    tabelas::PastasFiscais m_pastas;
    tabelas::AtualizacaoEstrutura m_atualizacao;
    dados::TDM1 m_dm1;
    tabelas::ManutencaoSistema m_manutencao;
    tabelas::CriacaoTabelas m_criacao;
    tabelas::AberturaTabelas m_abertura;
    QPointer<QWidget> m_janela;
    std::function<bool()> m_fixarEmpresa;
};

/// O texto do erro de um comando que pede um conjunto que esta versão não tem.
QString MensagemConjuntoIndisponivel(const QString &conjunto);

} // namespace fiscal::integracao
