// O recibo de pagamento de autônomo (RPA): para cada serviço do autônomo na
// competência, duas vias iguais na mesma folha, separadas por uma linha pontilhada.
#pragma once

#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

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

/// "RECIBO DE PAGAMENTO DE AUTÔNOMO", uma página por serviço com as duas vias (A4).
platform::report::Document RecibosAutonomos(const EmpresaRecibo &empresa, const std::vector<ServicoAutonomo> &servicos);

} // namespace folha::listas
