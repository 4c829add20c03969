// A declaração de opção pelo FGTS do empregado, com as anotações da carteira
// profissional e o banco dos depósitos da empresa (papel carta, uma via).
#pragma once

#include "platform/report/page.h"

#include <QDate>
#include <QString>

namespace folha::listas {

struct DadosOpcaoFgts {
    // da empresa
    QString razaoSocial, endereco, numero, complemento, bairro, municipio, uf;
    QString codigoAgenciaFgts, agenciaFgts, enderecoBancoFgts;
    // do empregado
    QString nome, ctps, serieCtps, ufCtps;
    QDate dataOpcao;
};

/// "Declaração de Opção para Fundo de Garantia do Tempo de Serviço".
platform::report::Document DeclaracaoOpcaoFgts(const DadosOpcaoFgts &d);

} // namespace folha::listas
