// Atualização da estrutura de um arquivo de tabela ao abrir: arquivos gravados por
// versões antigas do programa não têm campos acrescentados depois, ou têm textos
// mais estreitos. Para cada tabela que mudou há uma lista de passos, da mudança mais
// recente para a mais antiga; cada passo confere no arquivo se a sua mudança já está
// lá e só a aplica quando falta, mantendo as linhas e os valores.
#pragma once

#include "common/interacao/interacao.h"
#include "common/tabelas/passosatualizacao.h"
#include "platform/db/session.h"
#include "platform/errors/result.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <span>

namespace platform::db {
class Table;
}

namespace fiscal::tabelas {

using PassoAtualizacao = common::tabelas::PassoAtualizacao;
using ListaAtualizacao = common::tabelas::ListaAtualizacao;

/// Todas as listas.
std::span<const ListaAtualizacao> ListasAtualizacao();
/// A lista da tabela `nome` ("ENTR.DB", qualquer caixa); vazia quando a tabela não tem.
std::span<const PassoAtualizacao> ListaDaTabela(const QString &nome);

class AtualizacaoEstrutura {
public:
    /// `empresasAberta` diz se o cadastro de empresas já está aberto: escolhe o
    /// título da caixa de falha (na partida, antes de abrir as tabelas do sistema,
    /// o título é outro).
    AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui, std::function<bool()> empresasAberta = {});

    /// Atualiza o arquivo da tabela `tabela` (fechada, com pasta e nome definidos)
    /// pela lista de `nomeCatalogo`. Cada passo confere o arquivo por si: um passo
    /// que falha mostra a caixa de falha e não impede os outros. Um alargamento que
    /// falha devolve o erro (a abertura falha). Próprio para o evento antes de abrir.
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

} // namespace fiscal::tabelas
