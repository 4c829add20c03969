// A preparação dos comandos do menu "Lançamentos" que abrem os livros de entradas,
// de saídas e das vendas a consumidor final: depois das verificações da casca
// (empresa, contribuinte do ICMS, UF padrão), as tabelas da empresa escolhida são
// apontadas, na ordem, para os arquivos do exercício, o RCPE é ligado ao livro e os
// códigos de contabilização automática vêm da empresa quando ela os tem, senão da
// pasta de dados.
#pragma once

#include "fiscal/escrita/lancamentolivro.h"
#include "fiscal/shell/comandos.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>

namespace fiscal::escrita {

/// O livro que o comando abre.
enum class ComandoLivro { Entradas, Saidas, VendaConsumidor };

struct PreparoLivro {
    QString pastaDados;      ///< forma da casca
    QString pastaExercicio;  ///< forma da casca
    QString codigoEmpresa;
    /// Os arquivos HCCA<código>.DB e DCCA<código>.DB existem na pasta do exercício.
    bool hccaDaEmpresa = false;
    bool dccaDaEmpresa = false;
    /// Liga o RCPE ao livro aberto (mestre-detalhe pelos campos da nota), antes de
    /// o RCPE abrir.
    std::function<platform::Status()> ligarRcpe;
};

/// Os pedidos de abertura do comando, na ordem. Erro quando o código da empresa não
/// forma nomes de arquivo.
platform::Result<std::vector<shell::PedidoAbertura>> PedidosDoLivro(ComandoLivro comando, const PreparoLivro &preparo);

/// Abre as tabelas do comando pela abertura da casca; a primeira falha encerra.
platform::Status PrepararLivro(shell::AberturaTabelas &abertura, ComandoLivro comando, const PreparoLivro &preparo);

/// Os campos da nota que ligam o RCPE ao livro (mestre) e os do RCPE (detalhe).
QString CamposMestreRcpe();
QString CamposDetalheRcpe();

/// O RCPE ligado à nota `notas` segue os dados da nota como estão na tela: a ligação
/// só acompanha a nota quando ela anda, e uma nota sendo digitada mudou depois disso.
/// Nada muda quando o RCPE não é detalhe de `notas`, está fechado ou em edição.
platform::Status SeguirNotaNoRcpe(platform::db::Dataset &rcpe, platform::db::Dataset &notas);

} // namespace fiscal::escrita
