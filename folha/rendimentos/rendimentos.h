// O comprovante anual de rendimentos pagos e de imposto de renda retido na fonte de
// uma empresa: um por pessoa (empregados, sócios e autônomos) e ano-calendário.
//
// O recálculo é puro (CalculoComprovanteFunc, RecalcularComprovantes) sobre o que a
// leitura traz das tabelas: o fechamento (Fech), as folhas mensal, de férias, de
// rescisão e da 2ª parcela do 13º, o pró-labore dos sócios e os serviços dos
// autônomos. A gravação troca os comprovantes da empresa numa só transação.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Session;
}

namespace folha::rendimentos {

using Moeda = platform::text::Currency;

/// Um comprovante (uma linha da tabela CRPIRRF). Valor vazio: o campo fica em branco.
struct Comprovante {
    QString codgFunc, nome, cpf, endereco, bairro, cep, cidade, uf, ano, natureza;
    std::optional<Moeda> totalRendimentos, previdenciaOficial, previdenciaPrivada, pensao, irrf, salarioFamilia,
        proventos65Anos, diarias, proventosPensao, lucroDividendo1996, outros, decimoTerceiroLiquido,
        decimoTerceiroBruto, outrosTribExclusiva, lucroMeEpp;
    QString info1, info2, info3, info4, info5, responsavel, data, especOutrosIsentos, especOutrosTribExcl;
};

/// Uma linha do fechamento do funcionário.
struct FechRendimentos {
    QString competencia;
    Moeda bcRais, valorInss, valorIrrf, salarioFamilia, primeiraParcela13, segundaParcela13;
};

/// Uma linha de verba (mensal, férias, rescisão ou 2ª parcela do 13º).
struct ItemRendimentos {
    QString competencia, rotina;
    Moeda valor, base;
};

/// Um funcionário com as suas linhas.
struct FuncionarioRendimentos {
    QString codigo, nome, cpf, endereco, bairro, cep, cidade, uf, pensionista;
    QDate admissao, demissao;
    std::vector<FechRendimentos> fech;
    std::vector<ItemRendimentos> itensPensao;    ///< mensal, férias e rescisão
    std::vector<ItemRendimentos> segundaParcela; ///< 2ª parcela do 13º
};

/// Uma linha do pró-labore de um sócio ou dos serviços de um autônomo.
struct PagamentoPessoa {
    QString cpf, nome, endereco, bairro, cep, cidade, uf, competencia;
    Moeda bruto, inss, irrf;
};

/// "Este comprovante contém erro": a marca do comprovante de um funcionário com uma
/// linha cuja competência não forma data; o comprovante é gravado com o que tem.
QString MarcaComprovanteComErro();
/// "Comprovante com erro": o aviso de cada comprovante marcado.
QString MensagemComprovanteComErro();

/// "Rendimento do trabalho assalariado" e "Prestação de serviços como autonômo".
QString NaturezaAssalariado();
QString NaturezaAutonomo();

/// O ano digitado: quatro algarismos, de 1950 a 2050; senão nada ("Ano inválido!").
std::optional<int> AnoCalendario(const QString &texto);

/// A competência "MM/AA" é do ano quando o dia 15 do mês cai nele.
bool CompetenciaDoAno(const QString &competencia, int ano);

/// Admitido até 31 de dezembro do ano e não demitido antes de 1º de janeiro.
bool FuncionarioParticipa(const QDate &admissao, const QDate &demissao, int ano);

/// O CPF com a pontuação (999.999.999-99) quando tem onze algarismos; senão como veio.
QString PontuarCPF(const QString &cpf);

/// O CNPJ com a pontuação 99.999.999/9999-99 quando tem catorze algarismos.
QString PontuarCNPJ(const QString &cnpj);

/// O comprovante de um funcionário no ano.
Comprovante CalculoComprovanteFunc(const FuncionarioRendimentos &f, int ano, const QString &responsavel);

/// Todos os comprovantes da empresa no ano: os funcionários que participam, depois os
/// sócios e os autônomos (somados num comprovante pelo CPF pontuado), a redução de
/// 2004 e, por fim, os outros isentos tirados do total dos rendimentos.
std::vector<Comprovante> RecalcularComprovantes(const std::vector<FuncionarioRendimentos> &funcionarios,
                                                const std::vector<PagamentoPessoa> &socios,
                                                const std::vector<PagamentoPessoa> &autonomos, int ano,
                                                const QString &responsavel);

// --- tabelas -------------------------------------------------------------------------

struct OrigemRendimentos {
    QString pastaDados;
    QString codigoEmpresa;
};

/// Lê o que o recálculo usa, com o código da empresa como parâmetro.
struct DadosRendimentos {
    std::vector<FuncionarioRendimentos> funcionarios;
    std::vector<PagamentoPessoa> socios, autonomos;
    QString responsavel;
};
platform::Result<DadosRendimentos> LerDadosRendimentos(platform::db::Session &sessao, const OrigemRendimentos &origem);

/// Troca os comprovantes da empresa (todos os anos) pelos da lista, numa transação.
platform::Status GravarComprovantes(platform::db::Session &sessao, const OrigemRendimentos &origem,
                                    const std::vector<Comprovante> &comprovantes);

/// Lê, recalcula e grava.
platform::Result<std::vector<Comprovante>> RecalcularEmpresa(platform::db::Session &sessao,
                                                            const OrigemRendimentos &origem, int ano);

/// Os comprovantes gravados da empresa, na ordem da sequência.
platform::Result<std::vector<Comprovante>> LerComprovantes(platform::db::Session &sessao,
                                                          const OrigemRendimentos &origem);

} // namespace folha::rendimentos
