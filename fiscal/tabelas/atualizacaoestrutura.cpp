// Atualização da estrutura dos arquivos de tabela antigos, passo a passo.
#include "fiscal/tabelas/atualizacaoestrutura.h"

#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFileInfo>

namespace fiscal::tabelas {

extern const ListaAtualizacao kListasAtualizacao[];
extern const std::size_t kQuantidadeListasAtualizacao;

using platform::Status;

std::span<const ListaAtualizacao> ListasAtualizacao()
{
    return {kListasAtualizacao, kQuantidadeListasAtualizacao};
}

std::span<const PassoAtualizacao> ListaDaTabela(const QString &nome)
{
    return common::tabelas::ListaDaTabela(ListasAtualizacao(), nome);
}

AtualizacaoEstrutura::AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui,
                                           std::function<bool()> empresasAberta)
    : m_sessao(sessao), m_ui(ui), m_empresasAberta(std::move(empresasAberta))
{
}

QString AtualizacaoEstrutura::TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                                         const QString &mensagem)
{
    const QString inicio = empresasAberta ? QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA")
                                          : QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA");
    return inicio + QStringLiteral("\rInformações sobre a tabela: \r\rTabela: ") + tabela + QStringLiteral("\rCampos: ")
           + clausula + QStringLiteral("\r\rMensagem para suporte: ") + mensagem;
}

Status AtualizacaoEstrutura::VerificarAlteracoesEstrutura(platform::db::Table &tabela, const QString &nomeCatalogo)
{
    if (ListaDaTabela(nomeCatalogo).empty())
        return {};
    auto caminho = m_sessao.tablePath(tabela.databaseName(), tabela.tableName());
    if (!caminho)
        return {};  // a abertura que segue relata o erro
    return AtualizarArquivo(*caminho, nomeCatalogo);
}

Status AtualizacaoEstrutura::AtualizarArquivo(const QString &caminho, const QString &nomeCatalogo)
{
    const auto lista = ListaDaTabela(nomeCatalogo);
    if (lista.empty())
        return {};
    const QString nomeArquivo = QFileInfo(platform::db::TableFile(caminho).path()).fileName();
    return common::tabelas::AplicarPassosAtualizacao(
        caminho, lista, [&](const QString &clausula, const platform::Error &e) {
            m_ui.informar(TextoFalha(m_empresasAberta && m_empresasAberta(), nomeArquivo, clausula, e.message));
        });
}

} // namespace fiscal::tabelas
