// Passos de atualização da estrutura de um arquivo de tabela, nos dois programas:
// arquivos gravados por versões antigas não têm campos acrescentados depois, têm
// textos mais estreitos ou campos que não se guardam mais. Cada passo confere no
// arquivo, por si, se a sua mudança já está lá e só a aplica quando falta, mantendo
// as linhas e os valores; um passo que falha ou que já estava aplicado não impede
// os outros.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/session.h"
#include "platform/errors/result.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <span>

namespace platform::db {
class Table;
}

namespace common::tabelas {

struct PassoAtualizacao {
    enum class Tipo {
        Alter,   ///< cláusula de ALTER TABLE (ADD e DROP de campos)
        Alargar, ///< um campo de texto passa a ter `tamanho` caracteres
        Chave,   ///< a chave primária passa a ter os campos da cláusula ("A;B;C")
    };
    enum class Sonda {
        Nenhuma,          ///< alargamentos: o campo é conferido pelo próprio tamanho
        CampoAusente,     ///< necessário quando o arquivo não tem o campo `campo`
        TamanhoDiferente, ///< necessário quando o campo `campo` não tem `tamanho` caracteres
        CampoApagado,     ///< necessário quando o arquivo ainda tem um campo que a cláusula apaga (DROP)
        ChaveDiferente,   ///< necessário quando a chave primária do arquivo não tem os campos da cláusula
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

/// A atualização da estrutura ao abrir, pelas listas de um programa: a lista da
/// tabela pelo nome no catálogo é aplicada ao arquivo que a tabela aponta, e cada
/// passo que falha mostra a caixa de falha do programa.
class AtualizadorEstrutura {
public:
    /// O texto da caixa de falha de um passo.
    using TextoDaFalha = QString (*)(bool empresasAberta, const QString &tabela, const QString &clausula,
                                     const QString &mensagem);

    /// `empresasAberta` diz se o cadastro de empresas já está aberto: escolhe o
    /// título da caixa de falha.
    AtualizadorEstrutura(platform::db::Session &sessao, common::Interacao &ui, std::span<const ListaAtualizacao> listas,
                         TextoDaFalha textoFalha, std::function<bool()> empresasAberta);

    /// Atualiza o arquivo da tabela `tabela` (fechada, com pasta e nome definidos)
    /// pela lista de `nomeCatalogo`. Cada passo confere o arquivo por si: um passo
    /// que falha mostra a caixa de falha e não impede os outros. Um alargamento que
    /// falha devolve o erro (a abertura falha). Uma tabela sem lista fica como está,
    /// sem nenhuma sonda. Próprio para o evento antes de abrir.
    platform::Status VerificarAlteracoesEstrutura(platform::db::Table &tabela, const QString &nomeCatalogo);
    /// O mesmo para o arquivo em `caminho`.
    platform::Status AtualizarArquivo(const QString &caminho, const QString &nomeCatalogo);

private:
    platform::db::Session &m_sessao;
    common::Interacao &m_ui;
    std::span<const ListaAtualizacao> m_listas;
    TextoDaFalha m_textoFalha;
    std::function<bool()> m_empresasAberta;
};

} // namespace common::tabelas
