// Atualização da estrutura dos arquivos de tabela antigos da folha.
#include "folha/tabelas/atualizacaoestrutura.h"

#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFileInfo>

namespace folha::tabelas {

extern const common::tabelas::ListaAtualizacao kListasAtualizacaoFolha[];
extern const std::size_t kQuantidadeListasAtualizacaoFolha;

using platform::Status;

std::span<const common::tabelas::ListaAtualizacao> ListasAtualizacaoFolha()
{
    return {kListasAtualizacaoFolha, kQuantidadeListasAtualizacaoFolha};
}

std::span<const common::tabelas::PassoAtualizacao> ListaAtualizacaoFolha(const QString &nome)
{
    return common::tabelas::ListaDaTabela(ListasAtualizacaoFolha(), nome);
}

AtualizacaoEstrutura::AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui,
                                           std::function<bool()> empresasAberta)
    : m_sessao(sessao), m_ui(ui), m_empresasAberta(std::move(empresasAberta))
{
}

QString AtualizacaoEstrutura::TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                                         const QString &mensagem)
{
    const QString texto = empresasAberta
                              ? QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA\rInformações sobre a "
                                               "tabela: \r\rTabela: ")
                                    + tabela + QStringLiteral("\r\rCampos: ") + clausula
                              : QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA\rInformações sobre a tabela: "
                                               "\r\rTabela: ")
                                    + tabela + QStringLiteral("\rCampos: ") + clausula;
    return texto + QStringLiteral("\r\rMensagem para suporte: ") + mensagem;
}

Status AtualizacaoEstrutura::VerificarAlteracoesEstrutura(platform::db::Table &tabela, const QString &nomeCatalogo)
{
    if (ListaAtualizacaoFolha(nomeCatalogo).empty())
        return {};
    auto caminho = m_sessao.tablePath(tabela.databaseName(), tabela.tableName());
    if (!caminho)
        return {};  // a abertura que segue relata o erro
    return AtualizarArquivo(*caminho, nomeCatalogo);
}

Status AtualizacaoEstrutura::AtualizarArquivo(const QString &caminho, const QString &nomeCatalogo)
{
    const auto lista = ListaAtualizacaoFolha(nomeCatalogo);
    if (lista.empty())
        return {};
    const QString nomeArquivo = QFileInfo(platform::db::TableFile(caminho).path()).fileName();
    return common::tabelas::AplicarPassosAtualizacao(
        caminho, lista, [&](const QString &clausula, const platform::Error &e) {
            m_ui.informar(TextoFalha(m_empresasAberta && m_empresasAberta(), nomeArquivo, clausula, e.message));
        });
}

} // namespace folha::tabelas
