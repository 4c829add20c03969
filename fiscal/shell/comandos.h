// O padrão de comando da janela principal: cada item do menu (e cada botão da
// barra) roda, na ordem, os passos que o seu comando usa — cópia do caminho do
// menu, senha do menu, legenda clicada, empresa cadastrada, seletor de empresa,
// verificações do cadastro, tabela presente, abertura das tabelas, o diálogo dos
// parâmetros do relatório — e por fim mostra a janela ou executa a ação. Também
// aqui a cópia do caminho do menu, a pesquisa de palavra no menu e a listagem das
// opções.
//
// Tudo o que depende de janelas ou dos módulos de dados chega por interfaces, de
// modo que os passos rodam e se testam sem janela. Um passo que encerra o
// comando devolve o cancelamento silencioso (platform/errors/abort.h).
#pragma once

#include "fiscal/shell/arvoremenu.h"
#include "fiscal/shell/estadoprincipal.h"
#include "common/interacao/interacao.h"
#include "fiscal/tabelas/empresaatual.h"
#include "platform/errors/result.h"

#include <QString>
#include <optional>
#include <vector>

namespace common::tabelas {
class SenhaMenu;
}

namespace fiscal::shell {

using common::tabelas::SenhaMenu;

/// Uma abertura de tabela pedida por um comando, com os argumentos já resolvidos.
struct PedidoAbertura {
    QString conjunto;   ///< "DM2.Itens"
    QString pasta;      ///< forma do Windows: PastaDados ou PastaExercicio
    QString arquivo;    ///< "Item0001.DB"
    QString indice;     ///< vazio: não muda
    FiltroTabela filtro = FiltroTabela::Manter;
    QString textoFiltro;
    QString remetente;  ///< legenda do item que pediu (vazio quando foi um botão)
};

/// A abertura de tabelas dos módulos de dados.
class AberturaTabelas {
public:
    virtual ~AberturaTabelas() = default;
    /// Abre (criando ou reindexando quando preciso) a tabela pedida. Uma falha
    /// encerra o comando sem outra mensagem: a abertura já falou com o usuário.
    virtual platform::Status AbrirTabela(const PedidoAbertura &pedido) = 0;
};

/// Os módulos de dados, como a janela principal os vê.
class ModulosDados : public AberturaTabelas {
public:
    /// A empresa atual e o seletor de empresa (o primeiro módulo de dados).
    virtual tabelas::EmpresaAtual &empresaAtual() = 0;
    /// A empresa atual contribui para o ICMS ou para o IPI, segundo o seu cadastro.
    virtual bool contribuinteIcms() = 0;
    virtual bool contribuinteIpi() = 0;
    virtual QString ufEmpresa() = 0;
    /// Grava a UF da empresa atual.
    virtual platform::Status gravarUfEmpresa(const QString &uf) = 0;
    /// O cadastro do contabilista (escritório).
    virtual DadosEscritorio escritorio() = 0;
    /// Fecha e reabre as tabelas do sistema; no primeiro acesso cria as que faltam.
    /// O cancelamento silencioso deixa o primeiro acesso pendente.
    virtual platform::Status RdxrTbSstm(bool primeiroAcesso) = 0;
    /// Aplica a máscara do campo "CFOP" dos livros de entradas e saídas.
    virtual void aplicarMascaraCfop(const QString &mascara) = 0;
    /// Código do demonstrativo que o segundo módulo de dados está editando.
    virtual QString CodDemoAtual() = 0;
    /// Fecha todas as tabelas dos módulos de dados.
    virtual void CloseAll() = 0;
};

/// Módulos de dados de quando ainda não há camada de dados ligada: nenhuma empresa,
/// escritório vazio, nenhuma tabela abre.
class ModulosDadosAusentes : public ModulosDados {
public:
    tabelas::EmpresaAtual &empresaAtual() override { return m_empresa; }
    bool contribuinteIcms() override { return false; }
    bool contribuinteIpi() override { return false; }
    QString ufEmpresa() override { return {}; }
    platform::Status gravarUfEmpresa(const QString &) override;
    platform::Status AbrirTabela(const PedidoAbertura &) override;
    DadosEscritorio escritorio() override { return {}; }
    platform::Status RdxrTbSstm(bool primeiroAcesso) override;
    void aplicarMascaraCfop(const QString &) override {}
    QString CodDemoAtual() override { return QStringLiteral("01"); }
    void CloseAll() override {}

private:
    class SemEmpresa : public tabelas::EmpresaAtual {
    public:
        QString codigoEmpresaAtual() const override { return {}; }
        QString razaoSocialAtual() const override { return {}; }
        bool empresasAberta() const override { return false; }
        bool haEmpresas() override { return false; }
        bool posicionarEmpresa(const QString &) override { return false; }
        bool escolherEmpresa() override { return false; }
    };
    SemEmpresa m_empresa;
};

/// As janelas e ações que os comandos mostram, pelo nome do destino.
class DestinosComando {
public:
    virtual ~DestinosComando() = default;
    /// O destino já existe nesta versão.
    virtual bool disponivel(const QString &destino) const = 0;
    /// Mostra a janela (modal) ou executa a ação. `doMenu`: quem chamou foi o item do menu.
    virtual platform::Status abrir(const QString &destino, int no, bool doMenu) = 0;
    /// Mostra, modal, o diálogo de parâmetros `dialogo` do comando do nó `no` (só
    /// chamado quando disponivel(dialogo.dialogo)). OK segue o comando; cancelado
    /// devolve o cancelamento silencioso.
    virtual platform::Status abrirDialogo(const DialogoComando &dialogo, int no)
    {
        (void)dialogo;
        (void)no;
        return {};
    }
};

/// Uma linha da listagem das opções do menu (tabela de legendas de relatório).
struct LinhaListagemMenu {
    QString Texto1;  ///< menu do topo
    QString Texto2;  ///< item do menu
    QString Texto3;  ///< item do submenu
};

/// O texto mostrado quando o comando chega a uma janela que esta versão ainda não tem.
QString MensagemJanelaIndisponivel();

class PadraoComando {
public:
    PadraoComando(const ArvoreMenu &arvore, EstadoPrincipal &estado, SenhaMenu &senha, ModulosDados &dados,
                  DestinosComando &destinos, common::Interacao &interacao);

    /// Executa o comando do nó `no`. `doMenu`: quem chamou foi o item do menu (senão
    /// um botão ou outro código). Devolve o cancelamento silencioso quando um passo
    /// encerra o comando. Um diálogo ou uma janela que esta versão ainda não tem é
    /// avisado (MensagemJanelaIndisponivel) depois dos passos que vêm antes dele.
    platform::Status executar(int no, bool doMenu);
    /// Executa pelo nome do tratador (os botões da barra: `doMenu` falso).
    platform::Status executarComando(QStringView nome, bool doMenu);
    /// Executa pelo nome do tratador, a partir de uma janela aberta sobre a empresa
    /// atual (os botões da janela de lançamento): sem o seletor de empresa, a janela
    /// de destino abre na mesma empresa e a empresa da janela principal não muda.
    platform::Status executarNaEmpresaAtual(QStringView nome);

    /// A senha do menu, uma vez por execução. `item` (pode ser -1) é o item do menu
    /// que mudou ou foi clicado: a sua legenda vai para MenuClicado.
    platform::Status MainMenu1Change(int item);

    /// Cópia do caminho do menu: só age com Shift pressionado ou durante a pesquisa de
    /// palavra. Na pesquisa devolve o caminho (com "&"); fora dela copia o caminho
    /// sem "&" para a área de transferência, mostra a mensagem e devolve nada.
    std::optional<QString> CopiaPosicaoMenuParaAreaTransferencia(int no);

    /// Pesquisa de palavra no menu: pergunta a palavra, acha os itens visíveis que a
    /// contêm (maiúsculas só nas letras sem acento, como sempre foi), copia e mostra
    /// os caminhos. Nada achado: nada mostrado.
    platform::Status Localizarpalavranomenu();
    /// Os caminhos (com "&") dos itens que contêm `palavra`, já em maiúsculas.
    QStringList itensComPalavra(const QString &palavra) const;

    /// As linhas da listagem das opções do menu: menus do topo visíveis e dois
    /// níveis abaixo, separadores incluídos, na ordem do menu.
    std::vector<LinhaListagemMenu> ListarOpcoesMenu() const;

    /// Visível no estado atual (módulo e estado do escritório).
    bool visivel(int no) const;

private:
    platform::Status executar(int no, bool doMenu, bool comSeletor);
    platform::Status passoVerifica(const Comando &c);
    platform::Status semEmpresa();
    platform::Status passoArquivo(const Comando &c);
    platform::Status passoTabelas(const Comando &c, const QString &remetente);
    platform::Status passoDialogo(const Comando &c, int no);

    const ArvoreMenu &m_arvore;
    EstadoPrincipal &m_estado;
    SenhaMenu &m_senha;
    ModulosDados &m_dados;
    DestinosComando &m_destinos;
    common::Interacao &m_interacao;
};

/// Maiúsculas só de a-z, como a pesquisa do menu sempre fez.
QString MaiusculasSemAcento(const QString &texto);

} // namespace fiscal::shell
