// O cadastro de fornecedores e clientes (FORNECED, tabela do sistema) e o registro
// das alterações de cada participante para o SPED (FORN_ALT, o registro 0175):
// a formatação e a conferência do CNPJ/CPF digitado, a conferência da inscrição
// estadual, a procura pelo CNPJ/CPF exato, a comparação com o cadastro gravado, a
// gravação (participante e alterações juntos) e as correções em lote da janela de
// consulta. Nada aqui pergunta ao usuário: quem chama mostra as mensagens devolvidas.
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Table;
}

namespace fiscal::cadastros {

/// O texto do campo "Cnpj/Cpf/Mf" ao sair dele: 11 caracteres viram CPF
/// ("999.999.999-99"); 14 caracteres sem "." no quarto viram CNPJ
/// ("99.999.999/9999-99"); os demais ficam como foram digitados.
QString FormatarCnpjCpf(const QString &texto);

/// A mensagem da recusa do número já formatado: "Cnpj/Mf <texto> inválido!" com 18
/// caracteres, senão "Cpf/Mf <texto> inválido!". Vazio quando o número confere ou
/// está em branco.
QString RecusaCnpjCpf(const QString &texto);

/// A regra de Pernambuco para a inscrição de 9 algarismos (sem ".", "-" e "/"):
/// dois dígitos verificadores, pesos 8..2 sobre os sete primeiros e 9..2 sobre os
/// oito primeiros; resto 0 ou 1 dá 0, senão 11 menos o resto.
bool VerificaIEPE(const QString &inscricao);

/// A inscrição estadual sem ".", "-", "/", ",", ";" e ":".
QString InscricaoSemPontuacao(const QString &inscricao);

/// "Inscrição estadual inválida para <UF>" quando a inscrição não confere com a UF
/// (a regra de Pernambuco vale também quando a regra geral recusa); vazio quando
/// aceita. Uma inscrição vazia é aceita.
QString RecusaInscricaoEstadual(const QString &inscricao, const QString &uf);

/// Os valores de um participante, como a janela de edição os mostra.
struct DadosFornecedor {
    QString cgc, razaoSocial, inscricaoEstadual, estado;
    QString contaFornecedor, contaCliente, porte;
    QString endereco, numero, complemento, bairro, municipio, cep, pais, telefone;
    QString inscricaoMunicipal, tipoRua, codigoPais, codigoMunicipio, suframa;

    friend bool operator==(const DadosFornecedor &, const DadosFornecedor &) = default;
};

/// Os valores da linha atual de Fornecedores.
DadosFornecedor LerFornecedor(platform::db::Dataset &fornecedores);
/// Escreve `dados` na linha em edição ou inclusão (o porte guarda os dois primeiros
/// caracteres do item escolhido; o CEP sai sem pontuação).
void EscreverFornecedor(platform::db::Dataset &fornecedores, const DadosFornecedor &dados);

/// O CEP sem ".", "-", "/", ":" e ";".
QString CepSemPontuacao(const QString &cep);

/// "Existem campos em branco!" quando falta o número, o nome, a UF ou o porte.
QString RecusaCamposEmBranco(const DadosFornecedor &dados);

/// Leva Fornecedores à linha cujo CGC é exatamente `cgc` (comparação por parâmetro,
/// nunca por texto montado). True quando achou.
platform::Result<bool> LocalizarFornecedor(platform::db::Dataset &fornecedores, const QString &cgc);

/// Uma linha do registro de alterações: o número do campo do registro 0150 e o
/// conteúdo anterior.
struct AlteracaoFornecedor {
    QString campo;
    QString anterior;
    friend bool operator==(const AlteracaoFornecedor &, const AlteracaoFornecedor &) = default;
};

/// A comparação do cadastro gravado com o novo.
struct ComparacaoFornecedor {
    /// Algum dos campos do registro 0150 mudou (nome, IE, UF, endereço, número,
    /// complemento, bairro, município, país, códigos do país e do município, SUFRAMA):
    /// a janela pergunta se registra a alteração.
    bool perguntar = false;
    /// As linhas a registrar, na ordem 03, 07, 10, 11, 12, 13, 08, 04, 09 (a UF, o
    /// nome do município e o nome do país perguntam mas não têm linha).
    std::vector<AlteracaoFornecedor> alteracoes;
};
ComparacaoFornecedor CompararFornecedor(const DadosFornecedor &gravado, const DadosFornecedor &novo);

/// As tabelas da gravação: o cadastro e o registro de alterações (detalhe do cadastro).
struct TabelasFornecedor {
    platform::db::Table *fornecedores = nullptr;
    platform::db::Table *alteracoes = nullptr;
};

/// Grava o participante: procura o CGC; achado, registra as alterações com a data
/// `dataAlteracao` (quando dada) e atualiza a linha; não achado, inclui. Uma
/// alteração do mesmo campo na mesma data substitui o conteúdo anterior já
/// registrado naquele dia (guarda o conteúdo mais antigo do dia). O registro e o
/// participante são gravados juntos: uma falha não deixa nenhum dos dois pela metade.
/// Depois, o participante gravado é a linha atual de Fornecedores.
platform::Status GravarFornecedor(const TabelasFornecedor &tabelas, const DadosFornecedor &dados,
                                  std::optional<QDate> dataAlteracao);

// --- correções em lote da janela de consulta ---------------------------------------

/// "A conta deve ser informada com nove dígitos no formato XXX.XXX-X." quando a
/// conta não tem 9 caracteres; vazio quando serve.
QString RecusaContaUnica(const QString &conta);
/// Grava `conta` em `campo` (CodCtaForn ou CodCtaClie) de todas as linhas.
platform::Status GravarContaUnica(platform::db::Dataset &fornecedores, const QString &campo, const QString &conta);

/// As linhas nacionais sem código do país (país vazio ou "BRASIL" em qualquer caixa,
/// UF nem "EX" nem "II") recebem "1058" e "BRASIL". Devolve quantas mudaram.
platform::Result<int> PreencherPaisNacionais(platform::db::Dataset &fornecedores);

/// O prefixo IBGE da UF ("35" para "SP"); vazio para uma UF desconhecida.
QString PrefixoIbgeDaUf(const QString &uf);

/// O resultado do preenchimento dos códigos de município.
struct PreenchimentoMunicipios {
    int preenchidos = 0;
    /// "<município> - <UF>" dos participantes cujo município não foi achado na UF.
    QStringList naoEncontrados;
};
/// As linhas sem código de município e com o nome preenchido recebem o código do
/// município de mesmo nome (em maiúsculas) da mesma UF (pelo prefixo IBGE do código).
platform::Result<PreenchimentoMunicipios> PreencherCodigosMunicipio(platform::db::Dataset &fornecedores,
                                                                    platform::db::Dataset &municipios);


/// O começo do CNPJ digitado sem pontuação, com a pontuação do cadastro
/// ("1122233" → "11.222.33"), para a procura pelo começo do CGC gravado.
QString PrefixoCnpjPontuado(const QString &digitos);

/// Leva Fornecedores à primeira linha (na ordem do índice atual) cujo `campo`
/// começa com `texto` (com distinção de caixa). True quando achou.
platform::Result<bool> LocalizarPeloComeco(platform::db::Dataset &fornecedores, const QString &campo,
                                           const QString &texto);

} // namespace fiscal::cadastros
