// Atualização da estrutura das tabelas da folha ao abrir: arquivos gravados por
// versões antigas do programa não têm campos acrescentados depois, têm o correio
// eletrônico das empresas mais estreito ou ainda guardam a senha do contabilista.
// Antes de abrir uma tabela que mudou, o evento antes de abrir do módulo de dados
// aplica a lista da tabela (pelo nome no catálogo, "PAGF.DB") ao arquivo que a
// tabela aponta (PagF0001.db). Cada passo confere o arquivo por si.
#pragma once

#include "common/tabelas/passosatualizacao.h"

#include <QString>

#include <functional>
#include <span>

namespace folha::tabelas {

/// Todas as listas da folha.
std::span<const common::tabelas::ListaAtualizacao> ListasAtualizacaoFolha();
/// A lista da tabela `nome` ("FUNC.DB", qualquer caixa); vazia quando não tem.
std::span<const common::tabelas::PassoAtualizacao> ListaAtualizacaoFolha(const QString &nome);

class AtualizacaoEstrutura : public common::tabelas::AtualizadorEstrutura {
public:
    /// `empresasAberta` diz se o cadastro de empresas já está aberto: escolhe o
    /// título da caixa de falha (na partida, antes de abrir as tabelas do sistema,
    /// o título é outro).
    AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui,
                         std::function<bool()> empresasAberta = {})
        : AtualizadorEstrutura(sessao, ui, ListasAtualizacaoFolha(), &TextoFalha, std::move(empresasAberta))
    {
    }

    /// Texto da caixa de falha de um passo.
    static QString TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                              const QString &mensagem);
};

} // namespace folha::tabelas
