// A abertura, pela casca, de uma tabela da empresa atual no exercício.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/comandos.h"
#include "fiscal/tabelas/nomearquivo.h"

#include <QString>
#include <QStringView>

namespace fiscal::integracao {

/// Abre pela casca a tabela `conjunto` ("DM2.Itens") sobre o arquivo `prefixo` da
/// empresa atual ("Item": "Item0001.DB") na pasta do exercício `pastaExercicio`
/// (forma do Windows), no índice `indice` (vazio: não muda). Um código de empresa
/// que não dá nome de arquivo devolve o erro sem abrir; uma abertura que falha já
/// falou com o usuário.
inline platform::Status AbrirTabelaDaEmpresa(ModulosFiscais &dados, const QString &pastaExercicio,
                                             const QString &conjunto, QStringView prefixo,
                                             const QString &indice = {})
{
    const auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, dados.empresaAtual().codigoEmpresaAtual());
    if (!arquivo)
        return arquivo.error();
    shell::PedidoAbertura pedido;
    pedido.conjunto = conjunto;
    pedido.pasta = pastaExercicio;
    pedido.arquivo = *arquivo;
    pedido.indice = indice;
    return dados.AbrirTabela(pedido);
}

} // namespace fiscal::integracao
