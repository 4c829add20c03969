// Os tipos com que os catálogos dos dois programas declaram suas tabelas: campos
// em ordem (nome, tipo, tamanho), índices (chave primária e secundários nomeados)
// e onde fica o arquivo. Só dados constantes, sem Qt: os catálogos são tabelas
// estáticas geradas a partir das declarações do repositório.
#pragma once

#include <cstddef>
#include <span>

namespace common::tabelas {

enum class TipoCampo { Texto, Moeda, Numero, Logico, Data, AutoIncremento, Inteiro, Hora, Memo, Grafico };

/// Onde fica o arquivo da tabela: pasta de instalação, pasta de dados, ou um
/// arquivo por empresa (prefixo + código + ".DB") na pasta do exercício, com o
/// modelo (prefixo + ".DB") na pasta de dados.
enum class EscopoTabela { Instalacao, Sistema, Empresa };

/// Assunto da tabela, para conferência do catálogo.
enum class GrupoTabela {
    Escritorio, Participantes, Livros, OutrosLivros, ControleMensal, Contabilidade,
    Sped, Postos, Sintegra, Damef, DesGia
};

struct DefCampo {
    const char *nome;  ///< UTF-8, exatamente como a tabela o traz ("Valor Contábil").
    TipoCampo tipo;
    int tamanho;       ///< Caracteres do texto; bytes do memo guardados no registro; 0 nos demais.
};

struct DefIndice {
    const char *nome;    ///< Vazio na chave primária.
    const char *campos;  ///< Campos separados por ";".
    bool descendente;    ///< Índices secundários são sempre sem distinção de maiúsculas.
    bool primario() const { return nome[0] == '\0'; }
};

struct DefTabela {
    const char *nome;  ///< Nome no catálogo, em maiúsculas, com ".DB" ("ENTR.DB").
    EscopoTabela escopo;
    GrupoTabela grupo;
    const DefCampo *campos;
    std::size_t quantidadeCampos;
    const DefIndice *indices;
    std::size_t quantidadeIndices;

    std::span<const DefCampo> listaCampos() const { return {campos, quantidadeCampos}; }
    std::span<const DefIndice> listaIndices() const { return {indices, quantidadeIndices}; }
};

} // namespace common::tabelas
