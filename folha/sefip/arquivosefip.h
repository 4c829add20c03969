// O arquivo SEFIP de uma competência: os registros de cada empresa escolhida na
// ordem do arquivo (cabeçalho, empresas pela inscrição, trabalhadores pela chave,
// encerramento), as empresas que ficaram de fora com o motivo, e o exame dos dados
// (empresas sem movimento, PIS repetidos).
#pragma once

#include "folha/sefip/registrossefip.h"

#include <optional>

namespace folha::sefip {

/// Uma empresa escolhida: os seus dados ou o motivo de não poderem ser lidos.
struct EntradaEmpresaSefip {
    QString codigo, razaoSocial;
    std::optional<DadosEmpresaSefip> dados;
    QString motivo;  ///< quando não há dados
};

struct EmpresaRecusada {
    QString codigo, razaoSocial, motivo;
};

/// Os campos de movimentação refeitos dos funcionários de uma empresa do arquivo.
struct MovimentosEmpresa {
    QString empresa;  ///< o código da empresa
    std::vector<MovimentoDoFuncionario> funcionarios;
};

struct ResultadoSefip {
    QStringList linhas;  ///< vazio quando nenhuma empresa entrou
    std::vector<EmpresaRecusada> recusadas;
    QStringList avisos;
    QString semMovimento;  ///< "inscrição nome" e quebra de linha por empresa sem registro 30
    QString pisDuplicado;  ///< "PIS duplicado: empresa - trabalhador" em seguida
    int empresasNoArquivo = 0;
    QString erro;  ///< o que impede o arquivo inteiro (CNPJ do fornecedor); então `linhas` fica vazio
    std::vector<MovimentosEmpresa> movimentos;  ///< por empresa do arquivo, a gravar no cadastro
};

/// O CNPJ do fornecedor do programa que o registro 00 leva: o das preferências da
/// folha; enquanto não há, o do escritório (o CNPJ do cadastro do contabilista). O
/// que não é um CNPJ válido volta como erro: o arquivo nunca sai com ele em branco.
platform::Result<QString> CnpjFornecedorSefip(const ContadorSefip &contador, const QString &preferencias);

/// Os avisos dos dados do responsável (Arquivo › Contabilista) que o registro 00 leva
/// e que faltam, e o do telefone que não dá DDD e número.
QStringList AvisosResponsavelSefip(const ContadorSefip &contador);

/// Monta o arquivo. Uma empresa cujos registros falham fica inteira fora do arquivo
/// e aparece em `recusadas`; as outras seguem. Sem CNPJ válido do fornecedor nada é
/// montado e `erro` diz por quê.
ResultadoSefip MontarArquivoSefip(const ContadorSefip &contador, const std::vector<EntradaEmpresaSefip> &empresas,
                                  const OpcoesSefip &opcoes);

/// "Por não possuírem nenhuma movimentação..." com a lista, ou vazio.
QString MensagemSemMovimento(const ResultadoSefip &r);
/// "O sistema encontrou PIS duplicado no cadastro..." com a lista, ou vazio.
QString MensagemPisDuplicado(const ResultadoSefip &r);
/// As empresas deixadas de fora, uma por linha com o motivo, ou vazio.
QString MensagemEmpresasRecusadas(const ResultadoSefip &r);

} // namespace folha::sefip
