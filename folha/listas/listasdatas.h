// As listas de empregados por uma data de referência: os períodos aquisitivos de
// férias vencidos, os contratos a prazo que terminam no mês (em lista ou uma
// comunicação interna por empregado), os avisos prévios que terminam no mês e os
// aniversariantes do mês. Os empregados vêm do cadastro como ele está (com o filtro
// que tem); a lista de férias deixa de fora os demitidos ("Situação" "02").
#pragma once

#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace folha::listas {

enum class ListaDatas { FeriasVencidas, FimContratos, ComunicacaoContratos, FimAvisoPrevio, Aniversariantes };

/// O título do diálogo da lista ("Férias Vencidas", "Fim de Contratos", ...).
QString TituloDialogoLista(ListaDatas lista);
/// A mensagem da lista sem nenhum empregado, com a data de referência.
QString MensagemListaVazia(ListaDatas lista, const QDate &referencia);
/// A data de referência proposta: o último dia do mês de hoje.
QDate ReferenciaPadrao(const QDate &hoje);

/// O fim do período aquisitivo em aberto: admissão + 364 dias; cada registro de
/// férias, na ordem dada, cujo "PAA" não é anterior ao fim corrente o leva ao "PAA"
/// + 365 dias (um registro anterior ao fim corrente não conta).
QDate PeriodoAquisitivoAberto(const QDate &admissao, const std::vector<QDate> &paas);

struct EmpresaLista {
    QString codigo, razaoSocial, cnpj, inscricaoEstadual;
};

struct LinhaListaDatas {
    QString codigoEmpresa, razaoSocial, codigo, nome, setor, centroCusto, cargo;
    QDate admissao, nascimento, fimContrato, fimAviso, pade, paa, pga;
};

/// Os "PAA" dos registros de férias de um empregado, na ordem da tabela.
using PaasDoEmpregado = std::function<platform::Result<std::vector<QDate>>(const QString &codigoFuncionario)>;

/// Percorre o cadastro `func` do primeiro ao último (a posição volta no fim) e devolve
/// as linhas da lista na data de referência. `paas` só é usado na lista de férias.
platform::Result<std::vector<LinhaListaDatas>> ColetarListaDatas(ListaDatas lista, platform::db::Dataset &func,
                                                                 const EmpresaLista &empresa,
                                                                 const QDate &referencia,
                                                                 const PaasDoEmpregado &paas = {});

/// O relatório (ou, na comunicação, uma comunicação interna por página). `empresa` é a
/// empresa atual, do cabeçalho; `referencia` sai como "Data de referência: dd/mm/aaaa".
platform::report::Document RelatorioListaDatas(ListaDatas lista, const std::vector<LinhaListaDatas> &linhas,
                                               const EmpresaLista &empresa, const QDate &referencia,
                                               const QDateTime &agora);

} // namespace folha::listas
