// Atualização da estrutura dos arquivos de tabela antigos da folha.
#include "folha/tabelas/atualizacaoestrutura.h"

namespace folha::tabelas {

extern const common::tabelas::ListaAtualizacao kListasAtualizacaoFolha[];
extern const std::size_t kQuantidadeListasAtualizacaoFolha;

std::span<const common::tabelas::ListaAtualizacao> ListasAtualizacaoFolha()
{
    return {kListasAtualizacaoFolha, kQuantidadeListasAtualizacaoFolha};
}

std::span<const common::tabelas::PassoAtualizacao> ListaAtualizacaoFolha(const QString &nome)
{
    return common::tabelas::ListaDaTabela(ListasAtualizacaoFolha(), nome);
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

} // namespace folha::tabelas
