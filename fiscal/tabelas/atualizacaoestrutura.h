// Atualização da estrutura de um arquivo de tabela ao abrir: arquivos gravados por
// versões antigas do programa não têm campos acrescentados depois, ou têm textos
// mais estreitos. Para cada tabela que mudou há uma lista de passos, da mudança mais
// recente para a mais antiga; cada passo confere no arquivo se a sua mudança já está
// lá e só a aplica quando falta, mantendo as linhas e os valores.
#pragma once

#include "common/tabelas/passosatualizacao.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <span>

namespace fiscal::tabelas {

using PassoAtualizacao = common::tabelas::PassoAtualizacao;
using ListaAtualizacao = common::tabelas::ListaAtualizacao;

/// Todas as listas.
std::span<const ListaAtualizacao> ListasAtualizacao();
/// A lista da tabela `nome` ("ENTR.DB", qualquer caixa); vazia quando a tabela não tem.
std::span<const PassoAtualizacao> ListaDaTabela(const QString &nome);

class AtualizacaoEstrutura : public common::tabelas::AtualizadorEstrutura {
public:
    /// `empresasAberta` diz se o cadastro de empresas já está aberto: escolhe o
    /// título da caixa de falha (na partida, antes de abrir as tabelas do sistema,
    /// o título é outro).
    AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui, std::function<bool()> empresasAberta = {})
        : AtualizadorEstrutura(sessao, ui, ListasAtualizacao(), &TextoFalha, std::move(empresasAberta)), m_sessao(sessao)
    {
    }

    /// Antes de abrir uma tabela da empresa: a estrutura (VerificarAlteracoesEstrutura)
    /// e, no plano de contas, as contas do plano entregue que uma versão nova mudou
    /// (AtualizarContasEntregues). A falha desta segunda parte só fica no registro: o
    /// plano abre como está. Cada plano é conferido uma vez por execução: as contas
    /// antigas só voltariam por uma versão anterior do programa.
    platform::Status AtualizarAoAbrir(platform::db::Table &tabela, const QString &nomeCatalogo);

    /// Texto da caixa de falha de um passo.
    static QString TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                              const QString &mensagem);

private:
    platform::db::Session &m_sessao;
    QSet<QString> m_planosConferidos;  ///< caminhos dos planos já conferidos
};

} // namespace fiscal::tabelas
