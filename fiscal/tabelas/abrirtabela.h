// Abertura das tabelas pelas janelas e comandos: aponta uma tabela para a pasta e o
// arquivo, aplica filtro e índice e a abre. Um arquivo de empresa que ainda não
// existe no exercício é criado, com todo o conjunto da empresa, depois de perguntar;
// um índice danificado é refeito e a abertura é tentada mais uma vez; qualquer
// outra falha mostra uma mensagem de diagnóstico.
#pragma once

#include "fiscal/tabelas/criacaotabelas.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "platform/errors/result.h"

#include <QString>

namespace platform::db {
class Table;
}

namespace fiscal::tabelas {

/// O que fazer com o filtro da tabela.
enum class EscolhaFiltro {
    Manter,   ///< fica o filtro que a tabela já tem (ligado se não for vazio)
    Limpar,   ///< sem filtro
    Definir,  ///< passa a ser `PedidoAbertura::filtro`
};

/// Os argumentos da abertura, com nomes, para que pasta, arquivo, índice e filtro
/// não se troquem.
struct PedidoAbertura {
    platform::db::Table *tabela = nullptr;
    QString pasta;    ///< PastaExercicio, PastaDados, outra pasta ou um apelido
    QString arquivo;  ///< o arquivo: NomeArquivoEmpresa(prefixo, código) nas tabelas de empresa
    QString indice;   ///< índice secundário; vazio mantém o atual
    EscolhaFiltro escolhaFiltro = EscolhaFiltro::Manter;
    QString filtro;   ///< com EscolhaFiltro::Definir
};

class AberturaTabelas {
public:
    AberturaTabelas(ManutencaoSistema &manutencao, CriacaoTabelas &criacao);

    /// Abre a tabela do pedido. Sucesso: aberta na pasta e no arquivo, com filtro e
    /// índice pedidos; uma tabela já aberta no mesmo arquivo fica como está, na mesma
    /// linha. Erro: a mensagem de diagnóstico já foi mostrada (o chamador só para), ou
    /// o cancelamento silencioso quando o usuário não quis criar as tabelas da empresa.
    platform::Status AbrirTabela(const PedidoAbertura &pedido);

    /// Texto da mensagem de diagnóstico.
    /// Uma tabela do sistema que não existe: "A tabela <arquivo> do sistema não existe."
    /// e o que fazer ("Criar/Reindexar tabelas (sistema)" ou abrir o programa de novo).
    static QString MensagemTabelaDoSistemaAusente(const QString &arquivo);
    static QString TextoDiagnostico(const PedidoAbertura &pedido, const QString &mensagem);
    /// True para um erro de abertura que indica índice danificado ou ausente.
    static bool ErroDeIndice(const platform::Error &erro);

private:
    platform::Status apontarEAbrir(const PedidoAbertura &pedido);

    ManutencaoSistema &m_manutencao;
    CriacaoTabelas &m_criacao;
};

} // namespace fiscal::tabelas
