// Os módulos de dados do programa fiscal como a janela principal os vê: os três
// módulos de dados (TDM1, TDM2, TDM3), a tabela de preferências, a manutenção das
// tabelas do sistema, a criação das tabelas e a abertura pedida pelos comandos. É o
// único ponto que liga a interface da casca (empresa atual, abertura de tabelas,
// tabelas do sistema) à interface da manutenção de tabelas; a casca guarda as pastas
// na forma do Windows e aqui elas passam a caminhos desta máquina antes de chegar à
// camada de dados. Aqui também se monta o ambiente das regras de gravação do segundo
// e do terceiro módulo e se ligam os seus eventos de erro de gravação.
#pragma once

#include "fiscal/preferencias/preferencias.h"
#include "fiscal/dados/tdm1.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/dados/tdm3.h"
#include "fiscal/regras/ambienteregras.h"
#include "fiscal/shell/comandos.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/tabelas/abrirtabela.h"
#include "fiscal/tabelas/atualizacaoestrutura.h"
#include "fiscal/tabelas/criacaotabelas.h"
#include "fiscal/tabelas/errosgravacao.h"
#include "common/interacao/interacao.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "fiscal/tabelas/pastasfiscais.h"
#include "platform/db/session.h"
#include "platform/settings/registry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace fiscal::integracao {

/// As janelas cuja existência muda as regras de gravação (ver regras::AmbienteRegras).
/// Cada uma é ligada quando a sua janela passa a existir; vazia, vale "fechada".
struct JanelasDasRegras {
    std::function<bool()> cupomAberta;
    std::function<bool()> sintegraAberta;
    std::function<bool()> postosAberta;
    std::function<void(const QString &detalhe, const QString &campo)> focarCampoPosto;
    std::function<void(const QString &cnpj)> cadastrarFornecedor;
};

class ModulosFiscais : public shell::ModulosDados {
public:
    /// `sessao` com os apelidos do programa; `estado` dá as pastas e o exercício
    /// atuais (lidos a cada operação, de modo que a troca de exercício vale na
    /// hora); `configuracao` dá a última empresa usada; `ui` fala com o usuário.
    /// Nenhuma tabela é aberta aqui.
    ModulosFiscais(platform::db::Session &sessao, shell::EstadoPrincipal &estado,
                   platform::settings::RegistryIni &configuracao, common::Interacao &ui);
    ~ModulosFiscais() override;
    ModulosFiscais(const ModulosFiscais &) = delete;
    ModulosFiscais &operator=(const ModulosFiscais &) = delete;

    /// A janela dona do seletor de empresa e a caixa "FIXAR EMPRESA" que ele lê; sendo
    /// a janela principal, a sua barra de estado mostra o andamento do envio de e-mail.
    void definirJanelaPrincipal(QWidget *janela, std::function<bool()> fixarEmpresa);

    /// A configuração do usuário da janela principal.
    platform::settings::RegistryIni &configuracao() { return m_configuracao; }
    dados::TDM1 &dm1() { return m_dm1; }
    dados::TDM2 &dm2() { return m_dm2; }
    dados::TDM3 &dm3() { return m_dm3; }
    /// A linha de preferências do programa (SETUP.db da pasta de dados), aberta com
    /// as tabelas do sistema.
    platform::db::Table &Preferencia() { return m_preferencia; }
    /// A tabela de preferências da janela de preferências (aberta com a da janela principal).
    cadastros::TabelaPreferencias &tabelaPreferencias() { return m_tabelaPreferencias; }
    /// Onde ligar as janelas que as regras consultam.
    JanelasDasRegras &janelasDasRegras() { return m_janelasRegras; }
    /// A máscara do campo "CFOP" dos livros de entradas e saídas no exercício atual
    /// ("9.99;1;_" até 2002, vazia depois), para as janelas dos livros.
    const QString &mascaraCfop() const { return m_mascaraCfop; }
    tabelas::ManutencaoSistema &manutencao() { return m_manutencao; }
    tabelas::CriacaoTabelas &criacao() { return m_criacao; }
    /// A abertura das tabelas que oferece criar as da empresa que faltam.
    tabelas::AberturaTabelas &abertura() { return m_abertura; }
    /// As pastas fiscais do estado atual, como caminhos desta máquina.
    const tabelas::PastasFiscais &pastas();

    /// A tabela de um conjunto nomeado como na árvore de menus ("DM1.Empresas",
    /// "DM2.Itens", "DM3.TbTnqu"); nullptr quando o conjunto não existe nesta versão.
    platform::db::Table *tabelaDoConjunto(const QString &conjunto);

    /// A abertura das tabelas do sistema na partida, antes da primeira exibição. No
    /// primeiro acesso desta estação (PrimeiroAcesso da seção "Outros1") as tabelas
    /// ainda podem não existir: a primeira exibição as cria e abre, e aqui nada abre.
    void abrirNaPartida();

    // ModulosDados: a empresa atual é a do primeiro módulo.
    tabelas::EmpresaAtual &empresaAtual() override { return m_dm1; }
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
    /// sistema (cria as tabelas que faltam), que termina reabrindo as tabelas. Nos
    /// dois casos as tabelas de referência sem lugar no catálogo (países e municípios
    /// na pasta de dados fiscal, municípios na da folha) são criadas vazias quando faltam.
    platform::Status RdxrTbSstm(bool primeiroAcesso) override;
    /// Antes de criar as tabelas do sistema: as pastas de dados e do exercício e as
    /// tabelas de referência sem lugar no catálogo (os municípios na pasta da folha,
    /// que numa estação sem a folha ainda não existe).
    platform::Status PrepararCriacaoDoSistema();
    void aplicarMascaraCfop(const QString &mascara) override;
    QString CodDemoAtual() override;
    /// Fecha as tabelas dos três módulos, as preferências e as consultas do caixa e
    /// dos demonstrativos (as outras consultas ficam como estão).
    void CloseAll() override;

private:
    regras::AmbienteRegras ambienteRegras();
    /// Aponta as tabelas do sistema do segundo e do terceiro módulo para os apelidos
    /// da pasta de dados (a de textos de relatório, para a pasta de dados da folha).
    void apontarTabelasDoSistema();
    platform::Status garantirTabelasDeReferencia();
    platform::Status garantirReferenciasFiscais();
    platform::Status garantirReferenciasDoCatalogo();
    std::vector<platform::db::Dataset *> outrasTabelasParaFechar();
    bool mostrarSeletorEmpresa();
    /// Um campo da empresa atual; nada sem empresa.
    platform::db::Field *campoEmpresa(const QString &nome);

    platform::Status garantirMunicipiosDaFolha();

    platform::db::Session &m_sessao;
    shell::EstadoPrincipal &m_estado;
    platform::settings::RegistryIni &m_configuracao;
    common::Interacao &m_ui;
    tabelas::PastasFiscais m_pastas;
    tabelas::AtualizacaoEstrutura m_atualizacao;
    JanelasDasRegras m_janelasRegras;
    platform::db::Table m_preferencia;
    cadastros::TabelaPreferencias m_tabelaPreferencias;
    QString m_mascaraCfop;
    // Os eventos de erro de gravação dos módulos usam m_erros: ele vive mais que eles.
    tabelas::ErrosGravacao m_erros;
    dados::TDM1 m_dm1;
    dados::TDM2 m_dm2;
    dados::TDM3 m_dm3;
    tabelas::ManutencaoSistema m_manutencao;
    tabelas::CriacaoTabelas m_criacao;
    tabelas::AberturaTabelas m_abertura;
    QPointer<QWidget> m_janela;
    std::function<bool()> m_fixarEmpresa;
};

/// O texto do erro de um comando que pede um conjunto que esta versão não tem.
QString MensagemConjuntoIndisponivel(const QString &conjunto);

} // namespace fiscal::integracao
