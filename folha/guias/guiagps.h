// As guias GPS da folha: a da empresa (folha mensal ou 13º salário), tirada do
// controle mensal depois do recálculo, e a de cada sócio (contribuinte individual),
// tirada da tabela das classes do INSS. Cada guia é um valor em memória com os
// quadros do formulário; a janela de edição altera as guias de uma impressão e o
// formulário as imprime. Nada fica numa tabela de preparo compartilhada: duas
// estações que imprimem ao mesmo tempo não misturam as suas guias.
#pragma once

#include "folha/guias/recalculogps.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::db {
class Session;
class Dataset;
} // namespace platform::db

namespace folha::guias {

/// Os quadros de uma guia: "Campo 3" é o quadro 3 do formulário, e assim por diante.
struct GuiaGps {
    QString campo1a, campo1b, campo1c;  ///< nome e telefone; endereço; bairro, cidade, UF e CEP
    QString campo3;                     ///< código de pagamento
    QString campo4;                     ///< competência
    QString campo5;                     ///< identificador (CNPJ, CEI, NIT ou PIS)
    Moeda campo6;                       ///< valor do INSS
    QString campo7Descricao;
    Moeda campo7Valor;
    QString campo8Descricao;
    Moeda campo8Valor;
    Moeda campo9;                       ///< outras entidades
    Moeda campo10Valor;                 ///< atualização monetária, multa e juros
    Moeda campo11Valor;                 ///< total
    QString campo12Descricao1;          ///< autenticação bancária
    QString observacao1, observacao2;

    bool operator==(const GuiaGps &) const = default;
};

/// O mínimo de uma guia na impressão e no filtro das guias abaixo dele.
Moeda MinimoGuiaGps();

/// A soma dos quadros 6 a 10.
Moeda SomaQuadrosGps(const GuiaGps &g);

/// Tira as guias cuja soma dos quadros 6 a 10 fica abaixo de MinimoGuiaGps().
void RetirarAbaixoDoMinimo(std::vector<GuiaGps> &guias);

/// O que a guia da empresa lê do cadastro de empregadores.
struct EmpresaGps {
    QString codigo, razaoSocial, telefone, endereco, numero, complemento, bairro, municipio, uf, cep;
    QString codigoGps, ceiInss, cgcMf, inscricaoEstadual;
};

/// A empresa da linha atual de um conjunto de empresas da folha.
EmpresaGps LerEmpresaGps(const platform::db::Dataset &empresas);

/// Uma linha do controle mensal como está gravada.
struct LinhaControleGps {
    MesGps mes;
    Moeda jurosMulta;
    SaldoGps saldo;
};

/// O controle da empresa em ordem de data. Uma linha nunca recalculada (sem o texto
/// do acúmulo) recebe os saldos do recálculo feito em memória, sem gravar; as outras
/// ficam como gravadas (os saldos podem ter sido acertados à mão).
platform::Result<std::vector<LinhaControleGps>> LerControleGps(platform::db::Session &sessao,
                                                                const QString &pastaDados,
                                                                const QString &codigoEmpresa);

/// A data da linha de controle da guia: o último dia do mês da competência, ou o
/// dia 20 no 13º salário; ano de dois dígitos entre 1950 e 2049. Competência
/// malformada: data inválida.
QDate DataChaveGps(const QString &competencia, bool decimoTerceiro);

/// O que a janela da guia da empresa informa.
struct PedidoGuiaEmpresa {
    QString competencia;     ///< "MM/AA"
    bool decimoTerceiro = false;
    Moeda multaPercentual, jurosPercentual;
    QString observacao;
};

/// A guia de uma empresa. Mês pago: os saldos do mês, com multa e juros só quando
/// nada foi acumulado; mês acumulado: os valores do próprio mês. Acumulado ou pago é
/// o que o recálculo decidiu (o texto gravado em "Mes acumulado 1"), não uma nova
/// comparação com o mínimo. Deduções acima de segurados + empresa: quadro 6 = 0 e o
/// quadro 9 continua com as outras entidades. Sem linha de controle, só a
/// identificação e valores zero.
GuiaGps GuiaEmpresa(const EmpresaGps &empresa, const PedidoGuiaEmpresa &pedido,
                    const std::optional<LinhaControleGps> &linha);

/// A linha do controle com a data da guia, se houver.
std::optional<LinhaControleGps> LinhaDaGuia(const std::vector<LinhaControleGps> &controle, const QString &competencia,
                                            bool decimoTerceiro);

/// Um sócio de uma empresa, contribuinte individual.
struct SocioGps {
    QString nome, endereco, bairro, cidade, uf, cep, inscricaoInss;
    int classeInss = 0;
};

/// Uma linha da tabela das classes do INSS: a competência e a contribuição de cada
/// classe (1 a 10).
struct ClasseInssGps {
    QString competencia;
    Moeda contribuicao[10];
};

/// A contribuição da classe do sócio na competência: a linha da competência ou, sem
/// ela, a última da tabela; classe 0 (ou fora de 1 a 10) ou tabela vazia: zero.
Moeda ContribuicaoDaClasse(const std::vector<ClasseInssGps> &tabela, const QString &competencia, int classe);

/// A guia de um sócio: código de pagamento = os quatro primeiros caracteres da linha
/// escolhida da lista de códigos.
GuiaGps GuiaSocio(const SocioGps &socio, const QString &telefoneEmpresa, const QString &linhaCodigo,
                  const QString &competencia, Moeda contribuicao);

/// Um empregado doméstico, como a guia dele o lê do cadastro de funcionários.
struct DomesticoGps {
    QString nome, telefone, endereco, complemento, bairro, cidade, uf, cep, pisPasep;
};

/// A guia de um empregado doméstico: identificação e código de pagamento da empresa,
/// competência "MM/AA" e valores zero (preenchidos na edição antes de imprimir).
GuiaGps GuiaDomestico(const DomesticoGps &empregado, const QString &codigoGps, const QString &competencia);

/// A lista dos códigos de pagamento da GPS, na ordem da tabela oficial, com as
/// linhas de continuação (que começam com doze brancos).
QStringList CodigosPagamentoGps();

/// O formulário da GPS: uma folha carta por guia, com o formulário em duas vias.
platform::report::Document ImpressaoGps(const std::vector<GuiaGps> &guias);

/// O demonstrativo do controle mensal da empresa.
platform::report::Document DemonstrativoGps(const EmpresaGps &empresa, const std::vector<LinhaControleGps> &controle,
                                            const QDateTime &agora);

} // namespace folha::guias
