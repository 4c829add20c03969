// Abertura das tabelas da folha pelas janelas e comandos: aponta uma tabela para um
// arquivo do sistema (pasta de dados) ou da empresa atual (pasta da empresa),
// aplica filtro e índice e a abre. Um arquivo de empresa que falta é criado, com
// as demais tabelas da empresa que faltam, depois de perguntar; um índice
// danificado é refeito e a abertura é tentada mais uma vez; qualquer outra falha
// mostra uma mensagem de diagnóstico.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>

namespace platform::db {
class Table;
}

namespace folha::tabelas {

/// A empresa atual: o código (quatro letras ou algarismos) e a razão social.
struct EmpresaFolha {
    QString codigo;
    QString razaoSocial;
};

/// Os argumentos da abertura, com nomes, para que não se troquem.
struct PedidoAbertura {
    platform::db::Table *tabela = nullptr;
    bool tabelaEmpresa = false;  ///< arquivo da empresa atual (base + código + ".DB") ou do sistema
    QString base;                ///< o nome sem código nem extensão ("Paga", "Fech", "Inss")
    QString indice;              ///< vazio mantém o índice atual
    QString filtro;              ///< vazio mantém o filtro atual
};

class AberturaTabelas {
public:
    AberturaTabelas(common::Interacao &ui, CriacaoTabelas &criacao, PastasFolha pastas,
                    std::function<EmpresaFolha()> empresaAtual,
                    std::function<platform::Status()> ativarTabelas = {});

    /// Abre a tabela do pedido. Sucesso: aberta no arquivo, com o filtro ligado quando
    /// não é vazio e o índice pedido; já aberta no mesmo arquivo, não é reaberta. Erro:
    /// a mensagem de diagnóstico já foi mostrada, ou o cancelamento silencioso quando o
    /// usuário não quis criar as tabelas da empresa.
    platform::Status AbrirTabela(const PedidoAbertura &pedido);

    /// Só o passo das tabelas da empresa atual: quando o arquivo `base` + código + ".DB"
    /// falta na pasta dela, pergunta se as tabelas que faltam devem ser criadas e as
    /// cria com a janela da criação à vista. Recusa ou falha: o cancelamento silencioso
    /// (a mensagem da falha já mostrada).
    platform::Status GarantirTabelaEmpresa(const QString &base);

    /// Cria as tabelas que faltam da empresa, sem perguntar, com a janela da criação
    /// à vista (a razão social e o andamento) enquanto elas são criadas; a janela some
    /// também quando a criação falha. A falha volta sem mensagem.
    platform::Status CriarTabelasComJanela(const EmpresaFolha &empresa);

    static QString TextoDiagnostico(const QString &pasta, const QString &arquivo, const PedidoAbertura &pedido,
                                    const QString &mensagem);

private:
    platform::Status criarDepoisDePerguntar(const EmpresaFolha &empresa);
    platform::Status apontarEAbrir(const PedidoAbertura &pedido, const QString &pasta, const QString &arquivo);

    common::Interacao &m_ui;
    CriacaoTabelas &m_criacao;
    PastasFolha m_pastas;
    std::function<EmpresaFolha()> m_empresaAtual;
    std::function<platform::Status()> m_ativarTabelas;
};

} // namespace folha::tabelas
