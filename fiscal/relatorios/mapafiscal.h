// O mapa fiscal das saídas de um período: uma linha por redução Z dos emissores de
// cupom (o total do dia, os cancelamentos, os descontos, a substituição tributária,
// as isentas, as não tributadas, a base e o ICMS, tirados dos totalizadores
// parciais) e, quando pedido, uma linha por nota do livro de saídas que não repete
// uma linha já posta. As linhas vão para a tabela de trabalho MAPAFISC.DB, que é do
// sistema (uma só para todas as empresas e estações): cada execução a esvazia, a
// enche e monta as páginas com ela travada, para que duas estações não misturem os
// seus mapas.
#pragma once

#include "fiscal/relatorios/tabelaimpressa.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

namespace fiscal::relatorios {

struct TabelasMapaFiscal {
    platform::db::Table *reducoes = nullptr;    ///< ECFM da empresa
    platform::db::Table *analiticos = nullptr;  ///< ECFA da empresa
    platform::db::Table *saidas = nullptr;      ///< SAID da empresa
    platform::db::Table *mapa = nullptr;        ///< MAPAFISC.DB da pasta de dados
};

struct LinhaMapaFiscal {
    QDate emissao;
    QString maquina, serieFabricacao, modelo, contadorZ, cooInicial, cooFinal;
    Currency gtInicial, gtFinal, totalDia, cancelamentos, descontos, contabil, st, isentas, naoTributadas, base;
    double aliquota = 0;
    Currency icms;
};

struct MapaFiscalImpresso {
    std::vector<LinhaMapaFiscal> linhas;  ///< na ordem do índice principal da tabela de trabalho
    LinhaMapaFiscal totais;               ///< as somas das colunas somadas
    platform::report::Document documento;
};

/// "MAPA FISCAL DE <razão> - PERÍODO DE <início> A <fim>", com as datas como digitadas.
QString TituloMapaFiscal(const QString &razaoSocial, const QString &inicio, const QString &fim);
/// "Deseja incluir todas as NFs de saídas? (inclusive mod. 1)"
QString PerguntaNotasMapaFiscal();
/// O aviso quando outra execução tem a tabela de trabalho.
QString MensagemMapaFiscalEmUso();

/// Refaz a tabela de trabalho com o período [inicio, fim] (as duas pontas incluídas)
/// e monta as páginas (carta, paisagem, impressas também sem linhas; sem o
/// "Processado por:" do escritório, que o mapa não leva).
platform::Result<MapaFiscalImpresso> ImprimirMapaFiscal(const TabelasMapaFiscal &tabelas, const QDate &inicio,
                                                        const QDate &fim, bool incluirNotas, const QString &titulo,
                                                        const QDateTime &agora = {});

} // namespace fiscal::relatorios
