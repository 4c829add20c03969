// Atualização da estrutura dos arquivos de tabela antigos, passo a passo.
#include "fiscal/tabelas/atualizacaoestrutura.h"

#include "fiscal/tabelas/linhasiniciais.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

namespace fiscal::tabelas {

extern const ListaAtualizacao kListasAtualizacao[];
extern const std::size_t kQuantidadeListasAtualizacao;

std::span<const ListaAtualizacao> ListasAtualizacao()
{
    return {kListasAtualizacao, kQuantidadeListasAtualizacao};
}

std::span<const PassoAtualizacao> ListaDaTabela(const QString &nome)
{
    return common::tabelas::ListaDaTabela(ListasAtualizacao(), nome);
}

platform::Status AtualizacaoEstrutura::AtualizarAoAbrir(platform::db::Table &tabela, const QString &nomeCatalogo)
{
    if (platform::Status s = VerificarAlteracoesEstrutura(tabela, nomeCatalogo); !s)
        return s;
    if (nomeCatalogo.compare(QStringLiteral("CONT.DB"), Qt::CaseInsensitive) != 0)
        return {};
    const auto caminho = m_sessao.tablePath(tabela.databaseName(), tabela.tableName());
    if (!caminho)
        return {};  // a abertura que segue relata o erro
    if (m_planosConferidos.contains(*caminho))
        return {};
    if (auto mudadas = AtualizarContasEntregues(m_sessao, *caminho); !mudadas)
        platform::logFailure(platform::Status(mudadas.error()), u"Plano de contas: contas do plano entregue");
    else
        m_planosConferidos.insert(*caminho);
    return {};
}

QString AtualizacaoEstrutura::TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                                         const QString &mensagem)
{
    const QString inicio = empresasAberta ? QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA")
                                          : QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA");
    return inicio + QStringLiteral("\rInformações sobre a tabela: \r\rTabela: ") + tabela + QStringLiteral("\rCampos: ")
           + clausula + QStringLiteral("\r\rMensagem para suporte: ") + mensagem;
}

} // namespace fiscal::tabelas
