// O recibo de pagamento de autônomo (RPA): para cada serviço do autônomo na
// competência, duas vias iguais na mesma folha, separadas por uma linha pontilhada.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Session;
}

namespace folha::listas {

struct EmpresaRecibo {
    QString razaoSocial, cnpj, municipio;
    bool assinaturaEmpresa = false;  ///< a linha de assinatura da empresa ("IncluirAssinaturaEmpresaRPA")
};

struct ServicoAutonomo {
    QString nome, cpf;
    QString inscricaoInss;  ///< do cadastro de autônomos pelo CPF; vazia quando não achado
    QString competencia;    ///< "MM/AA" sai por extenso
    QDate dataPagamento;
    platform::text::Currency servicos, inss, irrf, descontosDiversos, liquido;
};

/// Os serviços de autônomos da empresa com a data no mês que começa em `primeiro`,
/// na ordem do lançamento, com a inscrição no INSS do cadastro de autônomos pelo CPF.
platform::Result<std::vector<ServicoAutonomo>> ServicosAutonomosDoMes(platform::db::Session &sessao,
                                                                     const QString &pastaDados,
                                                                     const QString &codigoEmpresa,
                                                                     const QDate &primeiro);

/// "RECIBO DE PAGAMENTO DE AUTÔNOMO", uma página por serviço com as duas vias (A4).
platform::report::Document RecibosAutonomos(const EmpresaRecibo &empresa, const std::vector<ServicoAutonomo> &servicos);

} // namespace folha::listas
