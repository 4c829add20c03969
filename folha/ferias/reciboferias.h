// O aviso e recibo de férias: os dados lidos das tabelas (o funcionário, o registro
// de férias, as verbas da folha de férias, a empresa), as datas propostas do aviso e
// do pagamento, e o relatório em faixas numa página Carta.
#pragma once

#include "platform/db/table.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace folha::ferias {

struct ItemRecibo {
    QString codigo, descricao, referencia, valor, provDesc, obsv;
};

struct ReciboFerias {
    // Aviso
    QString nome, carteira, serie, ufCarteira, registro, cargo, admissao;
    QString pade, paa, pgde, pga;
    QString faltas, salarioBase, maiorRemuneracao;
    std::vector<ItemRecibo> itens;
    // Texto do aviso e recibo; sem a verba 9999, os valores ficam com o texto do leiaute.
    QString Valor1 = QStringLiteral("Valor1"), Valor2 = QStringLiteral("Valor2");
    QString Local1 = QStringLiteral("LOCAL, "), Local2 = QStringLiteral("LOCAL, ");
    QString Endereco;
    QString razaoSocial;
};

/// As datas propostas: o aviso 30 dias e o pagamento 2 dias antes do início do gozo.
struct DatasRecibo {
    QDate aviso, pagamento;
};
DatasRecibo DatasPropostasRecibo(const QDate &pgde);

/// As tabelas de onde o recibo sai: as correntes no funcionário e nas férias dele.
struct TabelasRecibo {
    platform::db::Table *Func = nullptr;
    platform::db::Table *CFerias = nullptr;
    platform::db::Table *PgF2 = nullptr;
    platform::db::Table *Empresas = nullptr;
};

/// O endereço da empresa numa linha: "Rua, 100 - [Compl. - ]Bairro - Cidade/UF - Cep: 00000000".
QString EnderecoRecibo(platform::db::Table &empresas);

/// Os dados do recibo com as datas confirmadas do aviso e do pagamento.
ReciboFerias MontarRecibo(const TabelasRecibo &t, const DatasRecibo &datas);

/// O nome das imagens das páginas: o código do funcionário, um traço e só os
/// algarismos do PIS.
QString NomeImagensRecibo(const QString &codigoFuncionario, const QString &pis);

/// O aviso e recibo impresso (Carta, retrato).
platform::report::Document DocumentoRecibo(const ReciboFerias &r);

} // namespace folha::ferias
