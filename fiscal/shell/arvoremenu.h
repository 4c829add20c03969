// A árvore de menus da janela principal do programa fiscal, como dados: cada nó
// guarda a legenda (com o "&" da tecla de acesso), o atalho, o módulo em que
// aparece (Escrita Fiscal, Contabilidade ou ambos), o estado do escritório que o
// mostra e, nos itens que executam algo, o comando: os passos do padrão de
// comando que ele segue, as verificações do cadastro da empresa, as tabelas que
// abre e a janela (ou ação da casca) que mostra.
//
// A árvore é plana: cada nó sabe o índice do pai, o que basta para montar o
// caminho do menu, a pesquisa de palavra e a listagem das opções. O nó 0 é a raiz
// (a barra de menus, legenda vazia).
#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <vector>

namespace fiscal::shell {

/// Módulo em que um item aparece.
enum class Modulo {
    Ambos,
    EscritaFiscal,  ///< só com "Escrita &Fiscal" marcado
    Contabilidade,  ///< só com "&Contabilidade" marcado
};

/// Os passos do padrão de comando, na ordem em que rodam.
enum class Passo : unsigned {
    Copia = 0x001,     ///< caminho do menu para a área de transferência (com Shift)
    Senha = 0x002,     ///< senha do menu, uma vez por execução
    Legenda = 0x004,   ///< MenuClicado := legenda do item (ou o texto fixo do comando)
    Existe = 0x008,    ///< exige ao menos uma empresa cadastrada
    Escolha = 0x010,   ///< seletor de empresa
    Verifica = 0x020,  ///< verificações do cadastro da empresa
    Arquivo = 0x040,   ///< a tabela da empresa no exercício precisa existir
    Tabelas = 0x080,   ///< abre as tabelas da janela
    Janela = 0x100,    ///< mostra a janela ou executa a ação da casca
    Dialogo = 0x200,   ///< depois das tabelas: o diálogo dos parâmetros do relatório
    Empresa = 0x400,   ///< trabalha na empresa atual (sem seletor): sem ela, o comando para
};
Q_DECLARE_FLAGS(Passos, Passo)
Q_DECLARE_OPERATORS_FOR_FLAGS(Passos)

/// Verificação do cadastro da empresa atual, na ordem em que o comando as faz.
enum class Verificacao {
    ContribuinteIcms,  ///< campo "Contribuinte do ICMS" falso encerra o comando
    ContribuinteIpi,   ///< campo "Contribuinte do IPI" falso encerra o comando
    UfPadrao,          ///< "UF" vazia recebe Comando::ufPadrao e o registro é gravado
};

/// Pasta de onde uma tabela é aberta.
enum class PastaTabela {
    Dados,      ///< PastaDados: tabelas do sistema e modelos
    Exercicio,  ///< PastaExercicio: tabelas da empresa no exercício atual
};

/// O que o comando faz com o filtro do conjunto de dados ao abri-lo.
enum class FiltroTabela {
    Manter,   ///< o filtro atual continua valendo
    Limpar,   ///< filtro vazio e desligado
    Definir,  ///< passa a valer Tabela::filtro
};

/// Uma tabela que o comando abre antes de mostrar a janela.
struct TabelaComando {
    QString conjunto;   ///< conjunto de dados do módulo, ex. "DM2.Itens"
    PastaTabela pasta = PastaTabela::Exercicio;
    QString arquivo;    ///< prefixo ("Item") quando porEmpresa, senão o nome do arquivo ("HCCA.DB")
    bool porEmpresa = false;  ///< arquivo = prefixo + código da empresa + ".DB"
    QString indice;     ///< vazio: não muda o índice
    FiltroTabela filtro = FiltroTabela::Manter;
    QString textoFiltro;  ///< com Definir; "<CodDemoAtual>" é trocado pelo demonstrativo atual
    /// Sem empresa cadastrada (código vazio), a tabela da empresa fica fechada e o
    /// comando segue para a janela, que trabalha sem ela.
    bool semEmpresaSegue = false;
};

/// O diálogo de parâmetros que um relatório mostra antes da sua janela.
struct DialogoComando {
    QString dialogo;      ///< a classe do diálogo ("TDadosImpressao")
    QString tipo;         ///< "Mes": só o mês; qualquer outro texto: data inicial e final
    bool centroCusto = false;  ///< mostra o centro de custo
    /// Texto da barra de estado antes do diálogo; com ele, cancelar o diálogo volta a "Pronto".
    QString textoStatus;
};

/// O que um item executa.
struct Comando {
    QString nome;          ///< o tratador publicado, ex. "Lanamentos1Click"
    Passos passos;
    QString legendaFixa;   ///< texto gravado em MenuClicado no lugar da legenda
    bool legendaFixaSoDoMenu = false;  ///< o texto fixo só vale quando quem chama é o item do menu
    std::vector<Verificacao> verificacoes;
    QString ufPadrao;      ///< UF dada à empresa sem UF (Verificacao::UfPadrao)
    QString prefixoArquivo;  ///< passo Arquivo: prefixo da tabela que precisa existir
    std::vector<TabelaComando> tabelas;
    DialogoComando dialogo;  ///< com Passo::Dialogo
    QString destino;       ///< a janela (classe) ou a ação da casca
};

/// Um nó da árvore.
struct NoMenu {
    int pai = -1;          ///< índice do pai; -1 só na raiz
    QString legenda;       ///< como no menu, com "&"; "-" é separador
    QString atalho;        ///< texto portátil da tecla ("Ctrl+F5"); vazio quando não há
    Modulo modulo = Modulo::Ambos;
    QString uf;            ///< visível só quando o escritório é deste estado; vazio: sempre
    bool marcavel = false; ///< item de marcar ("Mostrar notícias ao iniciar", os módulos)
    QString dica;          ///< texto da barra de estado; vazio: a legenda sem o "&"
    std::vector<int> filhos;
    Comando comando;       ///< vazio (nome vazio) em submenus e separadores

    bool separador() const { return legenda == QStringLiteral("-"); }
    bool submenu() const { return !filhos.empty(); }
};

/// Botão da barra de ferramentas que divide o tratador com um item do menu.
struct BotaoFerramenta {
    QString dica;     ///< a dica do botão
    QString comando;  ///< o nome do tratador
};

class ArvoreMenu {
public:
    /// A árvore completa do programa fiscal (construída uma vez).
    static const ArvoreMenu &padrao();

    const std::vector<NoMenu> &nos() const { return m_nos; }
    const NoMenu &no(int indice) const { return m_nos.at(static_cast<size_t>(indice)); }
    int raiz() const { return 0; }
    /// Índices dos menus do topo, na ordem da barra.
    const std::vector<int> &menusTopo() const { return m_nos.front().filhos; }

    /// O primeiro nó cujo comando tem este nome; -1 quando não há.
    int porComando(QStringView nomeComando) const;
    /// O primeiro nó com esta legenda (com "&") sob o nó `pai` (qualquer nível); -1 quando não há.
    int porLegenda(QStringView legenda, int pai = 0) const;

    /// Os botões da barra de ferramentas, da esquerda para a direita.
    const std::vector<BotaoFerramenta> &botoes() const { return m_botoes; }

    /// Caminho do item como a cópia do menu o monta: a partir do item, põe na frente
    /// a legenda de cada pai e " --> "; começa por " --> " porque a raiz não tem legenda.
    /// As legendas ficam com "&".
    QString caminho(int indice) const;

    /// Visível no módulo ativo e no estado do escritório (o nó sozinho, sem olhar os pais).
    static bool visivel(const NoMenu &no, Modulo ativo, QStringView ufEscritorio);
    /// A legenda que o item mostra para o estado do escritório (a exportação do
    /// SINTEGRA muda de nome em MG).
    static QString legendaExibida(const NoMenu &no, QStringView ufEscritorio);

    /// Monta a árvore; usado por padrao() e pelos testes.
    ArvoreMenu(std::vector<NoMenu> nos, std::vector<BotaoFerramenta> botoes);

private:
    std::vector<NoMenu> m_nos;
    std::vector<BotaoFerramenta> m_botoes;
};

/// Tira todo "&" da legenda.
QString SemAcelerador(QStringView legenda);

} // namespace fiscal::shell
