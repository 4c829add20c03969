// As demonstrações contábeis (DRE, DLPA, DMPL, DOAR e as dez personalizadas): linhas
// numeradas que recebem os saldos das contas vinculadas a elas ou somam, subtraem,
// subtotalizam e totalizam outras linhas; o período, a importação dos saldos do plano,
// o recálculo e a impressão da demonstração.
#pragma once

#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace fiscal::balancos {

struct SaldosPlano;

/// Uma linha da demonstração; os valores vazios são os que a linha não recebeu.
struct LinhaDemonstracao {
    QString Operacao, Codigo, Descricao;
    QString VlrConta;   ///< "I" saldo inicial, "F" final, "D" débitos, "C" créditos
    QString TipoValor;  ///< "P" coluna parcial, "T" coluna total
    std::optional<Currency> ValorParcial, ValorTotal;
    qint64 UsoVorn = 0;  ///< a chave do registro, para gravar os valores de volta
};

/// Uma demonstração conhecida: código, texto da caixa, coluna de vínculo no plano,
/// título impresso e nome da imagem do relatório.
struct TipoDemonstracao {
    QString codigo, texto, colunaPlano, titulo, imagem;
};

/// As catorze demonstrações, na ordem dos códigos ("01" .. "04", "A1" .. "A9", "AA").
const std::vector<TipoDemonstracao> &TiposDemonstracao();
/// A demonstração de código `codigo` (os dois primeiros caracteres do texto); nula quando não existe.
const TipoDemonstracao *TipoDemonstracaoPorCodigo(const QString &codigo);

struct PeriodoDemonstracao {
    QString codigo;  ///< vazio no anual
    QDate inicio, fim;
};

/// O período dos dois primeiros caracteres do item ("AN", "T1".."T4", "B1".."B6",
/// "01".."12") no ano do exercício; qualquer outro texto dá o anual.
PeriodoDemonstracao PeriodoDaDemonstracao(const QString &item, int exercicio);

/// Recalcula os subtotais e totais em ordem de código da linha (sem distinguir
/// maiúsculas): "01" soma, "02" subtrai (no subtotal as duas somam a coluna parcial),
/// "93" recebe o subtotal e o zera, "94" recebe o total, "ZT" zera os dois.
void RecalcularDemonstracao(std::vector<LinhaDemonstracao> &linhas);

/// O que uma conta do plano leva para a demonstração: o código da linha a que está
/// vinculada e os seus saldos, do lado da sua natureza.
struct ContaVinculada {
    QString codigoLinha, CodCta, NatCta;
    int GrauCta = 0;
    Currency SaldoInicial, SaldoAtual, TotalDebitos, TotalCreditos;
};

/// Importa os saldos das contas: cada linha com contas vinculadas recebe, na coluna
/// do seu tipo de valor, o valor pedido em VlrConta somado de todas as contas do menor
/// grau vinculado; os saldos das contas de natureza diferente da primeira (crédito
/// antes de débito) entram subtraídos, débitos e créditos somam sempre. Linhas sem
/// contas vinculadas guardam os seus valores.
void ImportarSaldosDemonstracao(std::vector<LinhaDemonstracao> &linhas, const std::vector<ContaVinculada> &contas);

/// As linhas do conjunto da demonstração como o seu filtro as mostra.
platform::Result<std::vector<LinhaDemonstracao>> LerLinhasDemonstracao(platform::db::Dataset &demo);
/// Grava de volta os valores das linhas (pela chave) e deixa a primeira linha corrente.
platform::Status GravarValoresDemonstracao(platform::db::Dataset &demo, const std::vector<LinhaDemonstracao> &linhas);
/// As contas do plano vinculadas pela coluna `colunaPlano` (um dos nomes de
/// TiposDemonstracao, nunca outro), com os saldos da apuração.
platform::Result<std::vector<ContaVinculada>> ContasVinculadas(platform::db::Dataset &plano, const QString &colunaPlano,
                                                               const SaldosPlano &saldos);

struct PedidoDemonstracao {
    QString titulo;
    int mes = 12, exercicio = 0;
    int folhaInicial = 1;
    QString contato;  ///< "Pessoa p/ Contato" da empresa
    QString crc;      ///< CRC do contabilista
};

/// "Data: " e o último dia do mês do pedido.
QString LinhaDataDemonstracao(const PedidoDemonstracao &pedido);

/// A demonstração impressa: as linhas em ordem de código, título ("98") em letra maior,
/// entrelinha ("99") em branco, as colunas "Valor Parcial" e "Valor Total" e as assinaturas.
platform::report::Document ImprimirDemonstracao(std::vector<LinhaDemonstracao> linhas, const EmpresaContabil &empresa,
                                                const PedidoDemonstracao &pedido);

/// As linhas de uma demonstração de outro arquivo ("Demo.DB" do modelo geral ou a
/// demonstração de outra empresa) para a cópia: as da demonstração `codDemo` e, quando
/// dado, só as do período, em ordem de código.
platform::Result<std::vector<LinhaDemonstracao>> LerLinhasParaCopia(platform::db::Session *sessao, const QString &pasta,
                                                                    const QString &arquivo, const QString &codDemo,
                                                                    const std::optional<QString> &periodo);

/// Acrescenta a `demo` (filtrado na demonstração e no período atuais) as linhas de
/// `origem` cujo código ele ainda não tem — a primeira de cada código —, com todos os
/// campos dela e a demonstração e o período atuais; depois apaga a primeira linha
/// quando ela está sem operação. Tudo ou nada. Devolve quantas linhas copiou.
platform::Result<int> CopiarLinhasDemonstracao(platform::db::Dataset &demo, const std::vector<LinhaDemonstracao> &origem,
                                               const QString &codDemo, const QString &periodo);

/// Uma linha da demonstração com uma das contas vinculadas a ela (vazia quando não há).
struct LinhaConfiguracao {
    QString Codigo, Descricao;
    QString CodCta, DescrCta, NatCta;
    int GrauCta = 0;
};

/// As linhas da demonstração e período com as contas do plano que a coluna de
/// vínculo do tipo liga a cada uma, por código da linha e da conta.
platform::Result<std::vector<LinhaConfiguracao>> LerConfiguracaoDemonstracao(platform::db::Session *sessao,
                                                                             const QString &pasta,
                                                                             const QString &arquivoDemo,
                                                                             const QString &arquivoPlano,
                                                                             const TipoDemonstracao &tipo,
                                                                             const QString &periodo);

/// "Configuração da " e o título da demonstração.
QString TituloConfiguracao(const TipoDemonstracao &tipo);

/// A configuração impressa: por linha da demonstração, as contas que consolidam nela.
platform::report::Document ImprimirConfiguracaoDemonstracao(const std::vector<LinhaConfiguracao> &linhas,
                                                            const EmpresaContabil &empresa, const QString &titulo,
                                                            const QDateTime &agora);

/// Uma conta do plano como a grade das contas vinculadas a uma linha a mostra.
struct ContaDaLinha {
    QString CodCta, DescrCta;
    int GrauCta = 0;
    Currency SaldoInicial, SaldoAtual;
};

/// As contas de `arquivoPlano` cuja coluna de vínculo do tipo tem `codigoLinha`, por
/// código e grau. Os saldos são os da apuração `saldos`; sem ela (o plano geral, que
/// não tem diário), os gravados no plano.
platform::Result<std::vector<ContaDaLinha>> LerContasDaLinha(platform::db::Session *sessao, const QString &pasta,
                                                             const QString &arquivoPlano, const TipoDemonstracao &tipo,
                                                             const QString &codigoLinha,
                                                             const SaldosPlano *saldos = nullptr);

/// Grava `codigoLinha` na coluna de vínculo do tipo da conta `codCta` de `plano`;
/// vazio desfaz o vínculo.
platform::Status VincularConta(platform::db::Dataset &plano, const TipoDemonstracao &tipo, const QString &codCta,
                               const QString &codigoLinha);

/// O grau mínimo digitado, de 1 a 5; nada quando o texto é outro.
std::optional<int> GrauMinimoDigitado(const QString &texto);
QString MensagemGrauInvalido();

/// As contas de grau igual ou maior que `grauMinimo` sem vínculo na coluna do tipo e
/// com saldo inicial ou atual positivo, uma linha por saldo: o aviso das contas ainda
/// não configuradas. Os saldos são os da apuração `saldos`; sem ela, os gravados no plano.
platform::Result<QStringList> ContasNaoConfiguradas(platform::db::Session *sessao, const QString &pasta,
                                                    const QString &arquivoPlano, const TipoDemonstracao &tipo,
                                                    int grauMinimo, const SaldosPlano *saldos = nullptr);
QString MensagemContasNaoConfiguradas();
QString MensagemTodasConfiguradas();

} // namespace fiscal::balancos
