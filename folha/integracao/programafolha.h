// O programa da folha montado: as pastas e os apelidos, a configuração do usuário,
// o estado da janela principal, a manutenção das tabelas, os módulos de dados e as
// janelas ligadas aos destinos dos menus. A função main só cria este objeto, mostra
// a janela e roda o laço de mensagens; os testes fazem o mesmo numa raiz vazia.
#pragma once

#include "folha/dados/modulosdadosfolha.h"
#include "folha/integracao/janelasdadosfolha.h"
#include "folha/shell/comandosfolha.h"
#include "folha/shell/estadofolha.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/janelas/dpprinc.h"
#include "folha/tabelas/comandosmanutencao.h"
#include "folha/tabelas/criacaotabelas.h"
#include "folha/tabelas/reaberturatabelas.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"
#include "platform/settings/registry.h"

#include <QDateTime>
#include <QStringList>

class QApplication;

#include <functional>
#include <memory>
#include <optional>

namespace platform::db {
class Session;
class Table;
class Dataset;
}

namespace folha::integracao {

/// O que a partida faz na aplicação antes de qualquer janela: o nome do programa, o
/// título e os textos do próprio Qt (diálogos de impressão e de arquivos, botões
/// padrão) em português.
void PrepararAplicacaoFolha(QApplication &app);

class ProgramaFolha {
public:
    /// Monta o programa na sessão (os apelidos já registrados em `pastas`). Cria as
    /// pastas de instalação e de dados quando faltam. Uma falha de pastas volta como erro.
    static platform::Result<std::unique_ptr<ProgramaFolha>> montar(platform::db::Session &sessao,
                                                                    const shell::PastasWindows &pastas,
                                                                    const QDateTime &agora);
    ~ProgramaFolha();

    janelas::TDPPrinc &principal() { return *m_principal; }
    shell::EstadoFolha &estado() { return m_estado; }
    tabelas::CriacaoTabelas &criacao() { return *m_criacao; }
    dados::TDM1 &dm1() { return *m_dm1; }
    dados::TDM2 &dm2() { return *m_dm2; }
    /// As tabelas que a releitura periódica visita: as dos dois módulos, menos
    /// Empresas, Func e CodPVerb, que têm a sua própria releitura.
    std::vector<platform::db::Dataset *> tabelasCompartilhadas();
    const tabelas::PastasFolha &pastas() const { return m_pastas; }
    /// A impressora dos lotes de impressão; vazia, a impressora padrão do sistema.
    using ImpressoraLote = std::function<platform::Status(const platform::report::Document &, const QString &titulo)>;
    void definirImpressoraLote(ImpressoraLote impressora) { m_imprimirLote = std::move(impressora); }

private:
    ProgramaFolha(platform::db::Session &sessao, tabelas::PastasFolha pastas, shell::EstadoFolha estado,
                  QString caminhoVornComp);
    /// As empresas de um lote na lista dupla comum (os códigos escolhidos); nada quando o
    /// usuário cancela ou o cadastro não abre (o erro é mostrado).
    std::optional<QStringList> empresasDoLote();
    void registrarJanelas();
    void registrarJanelasRegistros();
    void registrarJanelasMovimento();
    void registrarJanelasFechamento();
    void registrarJanelasDecimo();
    void registrarJanelasFormularios();
    void registrarJanelasFerias();
    void registrarJanelasGuias();
    void registrarJanelasHolerites();
    void registrarJanelasRendimentos();
    void registrarJanelasPagamentos();
    void registrarJanelasRescisao();
    void registrarJanelasRetencao();
    void registrarJanelasRelatorios();
    void registrarJanelasDeclaracoes();
    void registrarJanelasGrrf();
    void abrirImportacaoSefip(QWidget *pai);
    void registrarJanelasDocumentos();
    void registrarJanelasCartas();
    void registrarJanelasEventos();
    void registrarJanelasListas();
    void registrarJanelasLotes();
    void registrarJanelasContabilizacao();
    platform::Status primeiroAcesso();
    /// O seletor de empresa dos comandos (modal); true com OK.
    bool escolherEmpresa();
    void registrarJanelasCadastros();
    platform::Status listarOpcoesMenu();
    void registrarJanelasManutencao();
    /// As tabelas do comando, abertas depois do seletor, e os filtros da competência.
    platform::Status abrirTabelasComando(const shell::ComandoFolha &comando);
    platform::Status aplicarCompetenciaComando(const shell::ComandoFolha &comando, const QString &competencia);

    platform::db::Session &m_sessao;
    tabelas::PastasFolha m_pastas;
    platform::settings::RegistryIni m_configuracao;
    ImpressoraLote m_imprimirLote;
    shell::EstadoFolha m_estado;
    QString m_caminhoVornComp;
    std::unique_ptr<common::Interacao> m_interacao;
    std::unique_ptr<tabelas::CriacaoTabelas> m_criacao;
    dados::AmbienteFolha m_ambiente;
    std::unique_ptr<JanelasDadosFolha> m_janelasDados;
    std::unique_ptr<dados::TDM1> m_dm1;
    std::unique_ptr<dados::TDM2> m_dm2;
    std::unique_ptr<dados::ModulosDadosFolha> m_modulos;
    std::unique_ptr<tabelas::ReaberturaTabelas> m_reabertura;
    std::unique_ptr<shell::DadosComandoFolha> m_dados;
    std::unique_ptr<janelas::TDPPrinc> m_principal;
    std::unique_ptr<common::tabelas::SenhaMenu> m_senhaManutencao;
    std::unique_ptr<tabelas::ComandosManutencao> m_manutencao;
    /// A tabela de preferências (SETUP.db da pasta de instalação).
    std::unique_ptr<platform::db::Table> m_setup;
};

} // namespace folha::integracao
