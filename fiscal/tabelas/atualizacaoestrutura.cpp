// Atualização da estrutura dos arquivos de tabela antigos, passo a passo.
#include "fiscal/tabelas/atualizacaoestrutura.h"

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

QString AtualizacaoEstrutura::TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                                         const QString &mensagem)
{
    const QString inicio = empresasAberta ? QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA")
                                          : QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA");
    return inicio + QStringLiteral("\rInformações sobre a tabela: \r\rTabela: ") + tabela + QStringLiteral("\rCampos: ")
           + clausula + QStringLiteral("\r\rMensagem para suporte: ") + mensagem;
}

} // namespace fiscal::tabelas
