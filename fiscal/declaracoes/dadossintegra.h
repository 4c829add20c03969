// O que o arquivo do SINTEGRA lê de uma empresa num período, já tirado das tabelas:
// a empresa e o contabilista, os modelos de nota, os documentos dos livros de
// entradas e saídas agrupados como o arquivo pede (um por documento, CFOP e
// alíquota, valores somados), as linhas do controle de estoque, os itens, o
// inventário e as reduções Z do emissor de cupom. A leitura das tabelas está em
// fontesintegra.h; a montagem dos registros, em sintegra.h.
#pragma once

#include "platform/plain/currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace fiscal::declaracoes {

using platform::text::Currency;

struct EmpresaSintegra {
    QString codigo, cnpj, inscricao, razaoSocial, municipio, uf, fax;
    QString endereco, numero, complemento, bairro, cep, contato, telefone;
    bool contribuinteIpi = false;
};

struct ContadorSintegra {
    QString crc, nome, cpf, telefone, email;
    QString cgcCei, razaoSocial;
};

/// Uma linha do cadastro de modelos de nota.
struct ModeloNota {
    QString modelo, regSintegra;
};

/// Dados de transporte e de local de saída e entrega de um documento com combustíveis.
struct CombustivelDocumento {
    QString movimenta, tipoEmissao, tipoFrete;
    QString saidaCnpj, saidaIe, saidaUf, entregaCnpj, entregaIe, entregaUf;
    QString transpCnpjCpf, transpIe, transpUf, transpModalidade;
    QString placa[3], placaUf[3];
};

/// Um documento de um livro: as linhas de mesma nota, CFOP, alíquota (e demais
/// colunas não somadas), com os valores somados.
struct DocumentoLivro {
    QDate data;
    QString especie, serie, subSerie, nota, notaA, cgccpf, inscricao, uf, cfop, observacoes;
    double aliquota = 0;  ///< alíquota do ICMS, em %
    bool valorVazio = false;  ///< nenhuma linha do grupo tem valor contábil
    Currency valorContabil, bcIcms, icms, isentas, outras, ipi, isentasIpi, outrasIpi;
    // Só nas entradas.
    QString bnfcFscl, nfCanc, tipoFrete;
    double aliqIntSaid = 0;
    // Só nas saídas: a nota que o conhecimento de transporte acoberta.
    QString nfAcbtUf, nfAcbtCnpj, nfAcbtIe, nfAcbtEspecie, nfAcbtSerie, nfAcbtNota, nfAcbtTipoFrete;
    QDate nfAcbtData;
    bool nfAcbtValorVazio = true;
    Currency nfAcbtValor;
    /// Os dados de combustíveis da primeira linha do livro do grupo.
    CombustivelDocumento combustivel;
};

/// Uma linha do controle de estoque (RCPE).
struct LinhaEstoque {
    QDate data;
    QString especie, serie, nota, cfop, cnpj, tipoNF, codgItem, dscrItem, undd, clsfFscl;
    qint64 idItem = -1;
    bool temQtdeEntrada = false, temQtdeSaida = false;
    double qtdeEntrada = 0, qtdeSaida = 0;
    Currency vlrContabil, vlrDesc, bcIcms, bcIcmsST, vlrIpi;
    bool temAliqIcms = false, temAliqIpi = false;
    double aliqIcms = 0, aliqIpi = 0;
};

/// Um item do cadastro de itens da empresa.
struct ItemCadastro {
    QString codigo, ncm, descricao, unidade, situacao, exporta88;
};

/// Uma linha do inventário.
struct LinhaInventario {
    QString codigo, classificacao, discriminacao, unidade, aliqTrib;
    double qtdeFinal = 0;
    Currency valorUnitario, valorTotal;
};

/// Um totalizador parcial de uma redução Z.
struct TotalizadorReducao {
    QDate data;
    QString situacao;
    double aliquota = 0;
    Currency valor;
};

/// Uma redução Z do emissor de cupom, com os seus totalizadores.
struct ReducaoZ {
    QDate data;
    QString maquina, serie, modelo, cooInicial, cooFinal, contadorZ;
    Currency totalInicial, totalFinal;
    std::vector<TotalizadorReducao> totalizadores;
};

/// Uma linha de uma tabela dos postos de combustível da Paraíba: os valores pelo nome do campo.
using LinhaPostoPB = QHash<QString, QVariant>;

/// As linhas das doze tabelas dos postos, cada tabela na ordem do seu índice.
struct TabelasPostosPB {
    std::vector<LinhaPostoPB> pb01, pb02, pb04, pb06, pb14, pb15, pb16, pb17, pb18, pb50, pb19, pb20;
};

/// Tudo o que o arquivo lê da empresa no período.
struct DadosSintegra {
    EmpresaSintegra empresa;
    ContadorSintegra contador;
    QHash<QString, ModeloNota> modelos;  ///< por espécie
    QHash<QString, QString> microEmpresas;  ///< CGC do participante -> marca ME/EPP
    std::vector<DocumentoLivro> entradas, saidas;
    std::vector<LinhaEstoque> estoque;
    QHash<qint64, ItemCadastro> itens;  ///< por ID
    std::vector<LinhaInventario> inventario;
    std::vector<ReducaoZ> reducoes;
    /// As tabelas dos postos de combustível (só de uma empresa da Paraíba com os registros 88).
    TabelasPostosPB postos;
};

/// A empresa produtora do programa, na linha 88SF de Mato Grosso do Sul. Vem da
/// configuração; sem ela, o nome abaixo e os números em zeros.
struct ProdutorSoftware {
    QString nome = QStringLiteral("VORN SISTEMAS");
    QString cnpj;
    /// Os dois números de identificação de 11 algarismos que seguem o CNPJ.
    QString numero1, numero2;
    QString email;
};

/// As escolhas da janela para um arquivo.
struct OpcoesSintegra {
    QDate inicio, fim;
    /// Estado dos documentos: o da empresa ou o informado em "Interestaduais".
    QString ufArquivo;
    bool interestaduais = false;
    bool retificacao = false;
    bool itens54e75 = true;
    bool registro74 = false;
    bool registros88 = false;
    /// "SAPI/MG": os registros 88 SP02, SP03 e SP04.
    bool sapi = false;
    bool reg88EC = false, reg88SF = false, reg88SME = false, reg88SMS = false;
    ProdutorSoftware produtor;
};

} // namespace fiscal::declaracoes
