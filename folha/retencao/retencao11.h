// A retenção de 11 % do INSS sobre as notas de cessão de mão-de-obra: os valores de
// uma nota (retenção e líquido), as notas de uma competência lidas por consultas com
// parâmetros, a consolidação por contratante ou cedente, o demonstrativo mensal e
// as guias de cada cedente.
//
// Tipo 1 (contratante): quem contratou a empresa reteve 11 % da nota dela; tipo 2
// (cedente): a empresa reteve 11 % da nota de quem lhe cedeu mão-de-obra.
#pragma once

#include "folha/guias/guiagps.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Session;
}

namespace folha::retencao {

using Moeda = platform::text::Currency;

enum class TipoRetencao { Contratante = 1, Cedente = 2 };

/// 11 % do bruto, arredondado a centavos (metade para cima).
Moeda Retencao11(Moeda bruto);

struct ValoresNota {
    Moeda retencao, liquido;
};

/// Os valores de uma nota ao sair de uma coluna dela: com o bruto preenchido (e não
/// zero) e a retenção vazia ou zero, a retenção é 11 % do bruto e o líquido, bruto −
/// retenção. Uma retenção já preenchida nunca é refeita: nada muda (nem o líquido).
std::optional<ValoresNota> CalcularNota(std::optional<Moeda> bruto, std::optional<Moeda> retencao);

/// O primeiro e o último dia da competência "MM/AA" ou "MM/AAAA"; nada quando ela
/// não é um mês válido.
std::optional<std::pair<QDate, QDate>> DiasDaCompetencia(const QString &competencia);

/// Uma nota da tabela de retenções.
struct NotaRetencao {
    QString codigo, razaoSocial, cnpjCei, codigoGps, endereco, municipio, uf, competencia, numeroNF;
    QDate emissao;
    Moeda bruto, retencao, liquido;
};

/// As notas do tipo `tipo` da empresa emitidas no mês da competência, na ordem da
/// emissão (as de um mesmo dia, na de inclusão). A empresa, o tipo e as datas vão à consulta como parâmetros.
platform::Result<std::vector<NotaRetencao>> LerNotas(platform::db::Session &sessao, const QString &pastaDados,
                                                     const QString &codigoEmpresa, TipoRetencao tipo,
                                                     const QString &competencia);

/// Uma linha da consolidação: um contratante ou cedente com as somas das suas notas.
struct LinhaConsolidacao {
    QString codigo, razaoSocial, cnpjCei, codigoGps, competencia, endereco, municipio, uf;
    Moeda bruto, retencao, liquido;
};

/// Código e nome da linha de total da consolidação.
inline constexpr char16_t kCodigoTotal[] = u"9999";
inline constexpr char16_t kNomeTotal[] = u"TOTAL GERAL";

/// Uma linha por código, na ordem dos códigos; os dados de cada linha são os da
/// última nota somada, a última emitida quando as notas vêm de `LerNotas` (a
/// competência também). Sem `comTotal`, sem a linha
/// "9999" "TOTAL GERAL" no fim.
std::vector<LinhaConsolidacao> Consolidar(const std::vector<NotaRetencao> &notas, bool comTotal = true);

/// A tabela de trabalho da consolidação (HOLIMPR.DB, tabela do sistema na pasta de
/// dados, de todas as empresas) guarda a última consolidação até o comando seguinte:
/// esvaziada e preenchida com `linhas`, na ordem, numa só gravação (ficam todas as
/// linhas novas, ou as de antes, nunca parte delas). De cada linha vão o código
/// ("Campo 5"), o nome ("Campo 6") e as somas do bruto, da retenção e do líquido
/// ("Campo 13", "Campo 23", "Campo 33"); com `camposGuia`, os da GPS também: CNPJ/CEI,
/// código de pagamento, competência, endereço, município e UF ("Campo 11", "Campo 16",
/// "Campo 21", "Campo 51", "Campo 56", "Campo 57").
platform::Status GuardarConsolidacao(platform::db::Session &sessao, const QString &pastaDados,
                                     const std::vector<LinhaConsolidacao> &linhas, bool camposGuia);

/// O que o demonstrativo mostra da empresa.
struct EmpresaRetencao {
    QString codigo, razaoSocial, cgc, endereco, numero, bairro, municipio;
};

/// "DEMONSTRATIVO DE RETENÇÃO DE 11% - INSS": as notas do mês, depois a
/// consolidação por estabelecimento contratante (tipo 1) ou cedente (tipo 2),
/// terminando na linha de total.
platform::report::Document DemonstrativoRetencao(const EmpresaRetencao &empresa, TipoRetencao tipo,
                                                 const QString &competencia, const std::vector<NotaRetencao> &notas,
                                                 const QDateTime &agora);

/// Os campos de uma GPS da retenção de um cedente.
struct GuiaCedente {
    QString campo1a, campo1b, campo1c;  ///< nome/empresa, endereço, município-UF
    QString campo3;                     ///< código de pagamento
    QString campo4;                     ///< competência
    QString campo5;                     ///< CNPJ/CEI do cedente
    Moeda campo6, campo11;              ///< valor do INSS e total
};

/// Uma guia por cedente das notas (tipo 2) do mês, sem mínimo, multa nem juros.
std::vector<GuiaCedente> GuiasPorCedente(const std::vector<NotaRetencao> &notas, const QString &razaoEmpresa);

/// A tabela das guias (GPS.DB, tabela do sistema na pasta de dados) guarda as guias
/// da última GPS (a da retenção ou a dos domésticos) até a próxima: esvaziada e preenchida com `guias`, na ordem, numa só
/// gravação (ficam todas as guias novas, ou as de antes, nunca parte delas). A tabela
/// é criada quando falta.
platform::Status GuardarGuias(platform::db::Session &sessao, const QString &pastaDados,
                              const std::vector<guias::GuiaGps> &guias);

/// As guias guardadas na tabela das guias, na ordem em que foram gravadas; nenhuma
/// quando a tabela não existe.
platform::Result<std::vector<guias::GuiaGps>> LerGuiasGuardadas(platform::db::Session &sessao,
                                                                 const QString &pastaDados);

/// As guias impressas, uma por página.
platform::report::Document ImpressaoGuiasCedentes(const std::vector<GuiaCedente> &guias, const QDateTime &agora);

} // namespace folha::retencao
