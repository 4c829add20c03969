// Atualização da estrutura das tabelas da folha ao abrir: arquivos gravados por
// versões antigas do programa não têm campos acrescentados depois, têm o correio
// eletrônico das empresas mais estreito ou ainda guardam a senha do contabilista.
// Antes de abrir uma tabela que mudou, o evento antes de abrir do módulo de dados
// aplica a lista da tabela (pelo nome no catálogo, "PAGF.DB") ao arquivo que a
// tabela aponta (PagF0001.db). Cada passo confere o arquivo por si.
#pragma once

#include "common/interacao/interacao.h"
#include "common/tabelas/passosatualizacao.h"
#include "platform/db/session.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>
#include <span>

namespace platform::db {
class Table;
}

namespace folha::tabelas {

/// Todas as listas da folha.
std::span<const common::tabelas::ListaAtualizacao> ListasAtualizacaoFolha();
/// A lista da tabela `nome` ("FUNC.DB", qualquer caixa); vazia quando não tem.
std::span<const common::tabelas::PassoAtualizacao> ListaAtualizacaoFolha(const QString &nome);

class AtualizacaoEstrutura {
public:
    /// `empresasAberta` diz se o cadastro de empresas já está aberto: escolhe o
    /// título da caixa de falha (na partida, antes de abrir as tabelas do sistema,
    /// o título é outro).
    AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui,
                         std::function<bool()> empresasAberta = {});

    /// Atualiza o arquivo da tabela `tabela` (fechada, com pasta e nome definidos)
    /// pela lista de `nomeCatalogo`. Um passo que falha mostra a caixa de falha e não
    /// impede os outros; a tabela abre depois com os campos que tiver. Um alargamento
    /// que falha (o arquivo em uso noutra estação) devolve o erro: a abertura falha.
    /// Uma tabela sem lista fica como está, sem nenhuma sonda.
    platform::Status VerificarAlteracoesEstrutura(platform::db::Table &tabela, const QString &nomeCatalogo);
    /// O mesmo para o arquivo em `caminho`.
    platform::Status AtualizarArquivo(const QString &caminho, const QString &nomeCatalogo);

    /// Texto da caixa de falha de um passo.
    static QString TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                              const QString &mensagem);

private:
    platform::db::Session &m_sessao;
    common::Interacao &m_ui;
    std::function<bool()> m_empresasAberta;
};

} // namespace folha::tabelas
