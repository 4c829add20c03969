// Os tipos com que os catálogos dos dois programas declaram suas tabelas: campos
// em ordem (nome, tipo, tamanho), índices (chave primária e secundários nomeados)
// e onde fica o arquivo. Só dados constantes, sem Qt: os catálogos são tabelas
// estáticas geradas a partir das declarações do repositório.
#pragma once

#include <cstddef>
#include <span>

namespace common::tabelas {

enum class TipoCampo { Texto, Moeda, Numero, Logico, Data, AutoIncremento, Inteiro, Hora, Memo, Grafico };

/// Onde fica o arquivo da tabela: pasta de instalação, pasta de dados, ou um arquivo
/// por empresa (prefixo + código + ".DB") na pasta do exercício (fiscal) ou da
/// empresa (folha), com o modelo (prefixo + ".DB") na pasta de dados.
enum class EscopoTabela { Instalacao, Sistema, Empresa };

/// Assunto da tabela, para conferência do catálogo. Os da folha: Referencias
/// (tabelas de códigos), Pessoas (funcionários, sócios, autônomos), Verbas (verbas
/// e tabelas de alíquotas), Movimento (tabelas de cada empresa), SefipCaged e
/// RaisGrrf (registros dos arquivos do governo) e Impressao (tabelas de trabalho
/// dos relatórios).
enum class GrupoTabela {
    Escritorio, Participantes, Livros, OutrosLivros, ControleMensal, Contabilidade,
    Sped, Postos, Sintegra, Damef, DesGia,
    Referencias, Pessoas, Verbas, Movimento, SefipCaged, RaisGrrf, Impressao
};

/// Marcas de uma tabela (bits de DefTabela::marcas).
enum MarcaTabela : unsigned {
    /// Tabela da folha que o programa fiscal abre na pasta de dados da folha.
    AbertaPeloFiscal = 1u << 0,
    /// A verificação das tabelas não a cria; só a recriação forçada de uma tabela.
    ForaDaVerificacao = 1u << 1,
    /// Fica na pasta fixa de dados da folha da unidade C, qualquer que seja a pasta
    /// de dados configurada.
    PastaFixa = 1u << 2,
};

struct DefCampo {
    const char *nome;  ///< UTF-8, exatamente como a tabela o traz ("Valor Contábil").
    TipoCampo tipo;
    int tamanho;       ///< Caracteres do texto; bytes do memo ou do gráfico guardados no registro; 0 nos demais.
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
    unsigned marcas;   ///< Bits de MarcaTabela.

    std::span<const DefCampo> listaCampos() const { return {campos, quantidadeCampos}; }
    std::span<const DefIndice> listaIndices() const { return {indices, quantidadeIndices}; }
    bool tem(MarcaTabela marca) const { return (marcas & marca) != 0; }
};

/// Uma constante de nome de campo gerada do catálogo: o identificador C++ e o nome.
struct IdentificadorCampo {
    const char *identificador;
    const char *nome;
};

} // namespace common::tabelas
