// A listagem das notas fiscais de entradas ou de saídas da empresa num período,
// opcionalmente só as de um fornecedor ou cliente (o CNPJ como gravado na nota),
// com o total do valor contábil. As datas e o CNPJ digitados vão à consulta como
// parâmetros: um texto com aspas ou com pedaços de SQL só deixa de achar notas.
#pragma once

#include "fiscal/relatorios/tabelaimpressa.h"
#include "platform/db/query.h"
#include "platform/errors/result.h"

namespace fiscal::relatorios {

struct FiltroListagemNotas {
    QString dataInicial, dataFinal;  ///< como digitadas, "dd/mm/aaaa"
    QString cnpj;                    ///< vazio: todos
    bool saidas = false;
    bool porEspecie = false;         ///< ordem "Espécie, Data"; senão "Data, Espécie"
};

/// O texto do aviso quando uma das datas não converte; vazio quando as duas servem.
/// `campoInvalido` recebe 1 (data inicial) ou 2 (data final).
QString ConferirDatasListagem(const FiltroListagemNotas &filtro, int *campoInvalido = nullptr);
QString MensagemListagemVazia();

/// "Período de 01/03/2010 a 31/03/2010 - CNPJ: ... - Exerc.: 2010".
QString LinhaFiltroListagem(const FiltroListagemNotas &filtro, const QString &exercicio);
QString TituloListagem(bool saidas);
/// O nome das cópias em imagem: a data final sem as barras ("31032010").
QString NomeJpgListagem(const QString &dataFinal);

struct NotaListada {
    QString diaMes, cnpj, razaoSocial, cfop, especie, nota;
    Currency valorContabil;
};

/// As notas do livro no período (e do CNPJ), na ordem pedida.
platform::Result<std::vector<NotaListada>> ConsultarNotasListagem(platform::db::Query &consulta,
                                                                  const QString &pastaExercicio,
                                                                  const QString &codigoEmpresa,
                                                                  const FiltroListagemNotas &filtro);

/// "Listagem de Notas Fiscais" (A4, margens de 5 mm) com o total do valor contábil.
platform::report::Document ImprimirListagemNotas(const std::vector<NotaListada> &notas, bool saidas,
                                                 const QString &linhaFiltro, const QDateTime &agora = {},
                                                 const QString &escritorio = {});

} // namespace fiscal::relatorios
