// A árvore de menus da janela principal da folha, como dados: cada item guarda a
// legenda (com o "&" da tecla de acesso), o atalho e, nos que executam algo, o
// comando: o prólogo (A: legenda do item; B: senha do menu e um título fixo), as
// verificações e a escolha da empresa, a verificação de funcionários, a pergunta
// da competência e a janela (ou ação da casca) que mostra. As tabelas e os filtros
// de cada comando ficam com os módulos de dados, pelo nome do comando.
//
// A árvore é plana: cada item sabe o índice do pai; o item 0 é a raiz.
#pragma once

#include <QFlags>
#include <QString>

#include <vector>

namespace folha::shell {

enum class Prologo {
    Nenhum,  ///< só a cópia do caminho (calculadora)
    A,       ///< MenuClicado := legenda, quando quem chama é o item do menu
    B,       ///< senha do menu, depois MenuClicado := título fixo
};

enum class PassoFolha : unsigned {
    Empresa = 0x01,      ///< exige uma empresa cadastrada
    Seletor = 0x02,      ///< seletor de empresa (OK segue)
    Funcionario = 0x04,  ///< exige um funcionário na empresa
    Tabelas = 0x08,      ///< abre as tabelas do comando (módulos de dados)
    Competencia = 0x10,  ///< pergunta a competência (salvo com a competência fixa)
    Guardar = 0x20,      ///< guarda a competência escolhida como a atual
    /// Tira o filtro dos funcionários antes das verificações: a empresa cujos
    /// funcionários estão todos demitidos passa pela verificação de funcionários.
    TodosFuncionarios = 0x40,
    /// A competência é perguntada (e conferida) antes do seletor de empresa.
    CompetenciaAntes = 0x80,
    /// Depois do seletor, a pasta da empresa e a folha mensal dela existem; sem elas,
    /// "Primeiramente, crie os bancos de dados..." e o comando termina (antes da
    /// pergunta da competência).
    TabelasCriadas = 0x100,
};
Q_DECLARE_FLAGS(PassosFolha, PassoFolha)
Q_DECLARE_OPERATORS_FOR_FLAGS(PassosFolha)

/// De onde parte a competência da pergunta.
enum class InicioCompetencia { Atual, Parcela13_1, Parcela13_2 };

struct ComandoFolha {
    QString nome;         ///< o tratador ("Pagtosalriosempregados1Click")
    Prologo prologo = Prologo::A;
    QString tituloFixo;   ///< prólogo B
    PassosFolha passos;
    QString pergunta;     ///< texto da pergunta da competência, sem o exemplo
    QString tituloPergunta; ///< título da pergunta da competência; vazio: "Competência"
    InicioCompetencia inicio = InicioCompetencia::Atual;
    QString destino;      ///< a classe da janela ou a ação da casca
    /// Antes de tudo: o arquivo que precisa existir, na pasta de dados configurada ou,
    /// com caminho completo ("C:\..."), nesse caminho (a exportação da GRRF exige as
    /// suas tabelas de trabalho, na pasta fixa).
    QString arquivoDados;
    QString mensagemSemArquivo;
    /// Mostrado (informação) antes de tudo, antes mesmo do prólogo.
    QString avisoAntes;
    /// Os lançadores de outros programas não oferecem o caminho do menu.
    bool semCaminhoDoMenu = false;

    bool vazio() const { return nome.isEmpty(); }
};

struct ItemMenuFolha {
    int pai = -1;
    QString legenda;   ///< "-" é separador
    QString atalho;    ///< texto portátil ("Ctrl+F5")
    QString dica;      ///< o texto da barra de status; vazio: a legenda sem o "&"
    bool marcavel = false;
    bool oculto = false;  ///< comando só de um botão da barra, sem item visível
    std::vector<int> filhos;
    ComandoFolha comando;

    bool separador() const { return legenda == u"-"; }
    bool submenu() const { return !filhos.empty(); }
};

/// Botão da barra de ferramentas: dica e comando.
struct BotaoFolha {
    QString dica;
    QString comando;
};

class MenuFolha {
public:
    static const MenuFolha &padrao();

    const std::vector<ItemMenuFolha> &itens() const { return m_itens; }
    const ItemMenuFolha &item(int i) const { return m_itens.at(static_cast<std::size_t>(i)); }
    const std::vector<int> &menusTopo() const { return m_itens.front().filhos; }
    const std::vector<BotaoFolha> &botoes() const { return m_botoes; }

    /// O primeiro item com este comando; -1 quando não há.
    int porComando(QStringView nome) const;
    /// " --> Arquivo --> Cadastro de Empresas" com os "&" das legendas.
    QString caminho(int indice) const;

    MenuFolha(std::vector<ItemMenuFolha> itens, std::vector<BotaoFolha> botoes);

private:
    std::vector<ItemMenuFolha> m_itens;
    std::vector<BotaoFolha> m_botoes;
};

/// Tira todo "&" da legenda.
QString SemAceleradorFolha(QStringView legenda);

/// O aviso da "Rais - Relação Anual": a RAIS sai pelo exportador.
QString MensagemRaisPeloExportador();

} // namespace folha::shell
