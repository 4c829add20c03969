// Passos de atualização da estrutura de um arquivo de tabela, nos dois programas:
// arquivos gravados por versões antigas não têm campos acrescentados depois, têm
// textos mais estreitos ou campos que não se guardam mais. Cada passo confere no
// arquivo, por si, se a sua mudança já está lá e só a aplica quando falta, mantendo
// as linhas e os valores; um passo que falha ou que já estava aplicado não impede
// os outros.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <span>

namespace common::tabelas {

struct PassoAtualizacao {
    enum class Tipo {
        Alter,   ///< cláusula de ALTER TABLE (ADD e DROP de campos)
        Alargar, ///< um campo de texto passa a ter `tamanho` caracteres
    };
    enum class Sonda {
        Nenhuma,          ///< alargamentos: o campo é conferido pelo próprio tamanho
        CampoAusente,     ///< necessário quando o arquivo não tem o campo `campo`
        TamanhoDiferente, ///< necessário quando o campo `campo` não tem `tamanho` caracteres
        CampoApagado,     ///< necessário quando o arquivo ainda tem um campo que a cláusula apaga (DROP)
    };
    Tipo tipo;
    const char *clausula;  ///< o que segue o nome do arquivo no ALTER TABLE
    const char *campo;     ///< campo da sonda ou campo alargado (vazio em CampoApagado)
    Sonda sonda;
    int tamanho;
};

struct ListaAtualizacao {
    const char *tabela;  ///< nome no catálogo ("ENTR.DB")
    const PassoAtualizacao *passos;
    std::size_t quantidade;
    std::span<const PassoAtualizacao> lista() const { return {passos, quantidade}; }
};

/// A lista da tabela `nome` ("ENTR.DB" ou "entr", qualquer caixa) entre `listas`;
/// vazia quando a tabela não tem.
std::span<const PassoAtualizacao> ListaDaTabela(std::span<const ListaAtualizacao> listas, const QString &nome);

/// Aplica ao arquivo `caminho` os passos de `lista`, em ordem. Cada passo confere o
/// arquivo por si (a sonda é o campo de cada passo, não o do primeiro). Um passo
/// que falha chama `falha` com a sua cláusula e o erro, e os seguintes continuam; um alargamento que falha devolve o erro e para,
/// sem aviso. Um arquivo que não existe fica como está.
platform::Status AplicarPassosAtualizacao(
    const QString &caminho, std::span<const PassoAtualizacao> lista,
    const std::function<void(const QString &clausula, const platform::Error &erro)> &falha);

} // namespace common::tabelas
