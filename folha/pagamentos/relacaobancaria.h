// A relação bancária: o líquido que cada funcionário recebe de uma das quatro
// folhas (mensal, adiantamento, 13º 1ª e 2ª parcelas) numa competência, com a CPMF
// sobre ele, o valor de saque fixo por funcionário e o valor autorizado; os totais,
// os subtotais por página, a cópia das linhas para a área de transferência e o texto
// do relatório gravado na pasta de dados.
#pragma once

#include "platform/db/session.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QString>

#include <optional>
#include <vector>

namespace folha::pagamentos {

using Moeda = platform::text::Currency;

/// A folha listada.
enum class FolhaBanco { Mensal, Adiantamento, Decimo1, Decimo2 };

/// O prefixo da tabela de pagamentos da empresa ("PAGA", "PAGN", "PAGD", "PGD2").
QString PrefixoTabelaBanco(FolhaBanco folha);
/// O texto de "Referência" que a escolha da folha propõe.
QString ReferenciaBanco(FolhaBanco folha);
/// O nome das cópias das páginas do relatório.
QString NomeImagemBanco(FolhaBanco folha);

/// Um fator ou valor digitado ("0,0038", "2,50", "1.006,30"); nada quando não é
/// número. Vazio vale zero.
std::optional<Moeda> LerValorDigitado(const QString &texto);

struct ParametrosBanco {
    FolhaBanco folha = FolhaBanco::Mensal;
    QString competencia;           ///< "MM/YY"
    Moeda fatorCpmf;               ///< fração decimal (0,0038)
    Moeda valorSaque;              ///< somado ao valor autorizado de cada funcionário
    bool somenteComConta = true;   ///< só quem tem "Conta Corrente"
    bool ordemPorNome = false;
};

struct LinhaBanco {
    QString codigo, nome, conta;
    Moeda valor, cpmf, saque, liquido;
};

struct TotaisBanco {
    Moeda valor, cpmf, saque, liquido;
};

/// Onde estão os dados: a pasta de dados (FUNC.DB) e a pasta e o código da empresa.
struct OrigemBanco {
    platform::db::Session *sessao = nullptr;
    QString pastaDados;
    QString codigoEmpresa;
};

/// A CPMF e o valor autorizado de um valor: CPMF = valor × fator (quatro casas,
/// metades para longe do zero); autorizado = valor + CPMF + saque.
LinhaBanco CalcularLinhaBanco(LinhaBanco linha, Moeda fator, Moeda saque);

/// As linhas da relação: as linhas de pagamento da competência com valor diferente
/// de zero (a verba "9999", o líquido, salvo no adiantamento, que lista todas) dos
/// funcionários da empresa, na ordem do código ou do nome. O código da empresa é
/// conferido e a tabela da empresa fica dentro da pasta de dados.
platform::Result<std::vector<LinhaBanco>> LerRelacaoBancaria(const OrigemBanco &origem, const ParametrosBanco &p);

TotaisBanco TotalizarBanco(const std::vector<LinhaBanco> &linhas);

/// As linhas como a grade as copia: código, nome, conta, valor, CPMF e autorizado
/// separados por tabulação, uma linha por funcionário.
QString TextoAreaTransferenciaBanco(const std::vector<LinhaBanco> &linhas);

struct CabecalhoBanco {
    QString razaoSocial, municipio, referencia, competencia;
    QString fatorDigitado, saqueDigitado;  ///< como estão nas caixas
};

/// O relatório: cabeçalho em todas as páginas, uma linha por funcionário, no fim o
/// fator da CPMF (só quando não é zero), os totais e a assinatura; o rodapé
/// "SubTotal" com as somas da página em todas as páginas menos a dos totais.
platform::report::Document DocumentoRelacaoBancaria(const CabecalhoBanco &cabecalho, const ParametrosBanco &p,
                                                    const std::vector<LinhaBanco> &linhas);

/// O arquivo do texto do relatório, na forma do escritório: "C:\\Jub\\Vezav\\RelBanc.txt"
/// (o que a mensagem mostra), qualquer que seja a pasta de dados.
QString ArquivoTextoBanco();
/// Grava o texto do relatório (Windows-1252, CR LF) em ArquivoTextoBanco(), reescrito
/// a cada vez; a pasta é criada quando falta.
platform::Status ExportarTextoBanco(const platform::report::Document &doc);

} // namespace folha::pagamentos
