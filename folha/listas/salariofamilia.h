// O comunicado de expiração do salário-família: a contagem das quotas de cada
// empregado pelos dependentes com quota e o comunicado de cada dependente que faz
// 14 anos no mês da competência. O aniversário é o do calendário (nascimento mais
// 14 anos), não uma conta de dias que perde os dias dos anos bissextos.
#pragma once

#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Session;
}

namespace folha::listas {

/// O dia em que o dependente completa 14 anos; quem nasceu em 29/02 completa em 28/02
/// quando o ano não é bissexto.
QDate QuatorzeAnos(const QDate &nascimento);

struct DependenteSalarioFamilia {
    QString nome;
    bool cotaSF = false;  ///< "Cota SF" marcada
    QDate nascimento;     ///< inválida quando não informada
    bool ativo = true;    ///< "Situação" do dependente: o inativo não conta, como no cálculo da folha
};

/// A recontagem de um empregado no mês [primeiro, ultimo]: as quotas que continuam e
/// os dependentes que fazem 14 anos no mês (esses recebem o comunicado e saem da
/// contagem). Quem já tinha 14 anos no primeiro dia sai da contagem sem comunicado; o
/// dependente sem data de nascimento continua contado.
struct RecontagemSalarioFamilia {
    int quotas = 0;
    std::vector<DependenteSalarioFamilia> expiram;
};
RecontagemSalarioFamilia RecontarQuotas(const std::vector<DependenteSalarioFamilia> &dependentes,
                                        const QDate &primeiro, const QDate &ultimo);

/// Os dados de um comunicado.
struct ComunicadoSalarioFamilia {
    QString cnpj, cei, razaoSocial, municipio, uf;      ///< da empresa
    QString funcionario, ctps, serieCtps, ufCtps;        ///< do empregado
    QString dependente;
    QDate nascimento;
    QDate primeiroDiaCompetencia;
};

/// Recalcula a "Cota Salário Família" de cada empregado de todas as empresas para a
/// competência que começa em `primeiro` e devolve os comunicados do mês, na ordem da
/// empresa e do cadastro.
platform::Result<std::vector<ComunicadoSalarioFamilia>> RecalcularSalarioFamilia(platform::db::Session &sessao,
                                                                                const QString &pastaDados,
                                                                                const QDate &primeiro);

/// "Nenhum comunicado a ser impresso neste mês."
QString MensagemSemComunicado();

/// "COMUNICADO DE EXPIRAÇÃO DO DIREITO À PERCEPÇÃO DO SALÁRIO FAMÍLIA", um por página (A4).
platform::report::Document ComunicadosSalarioFamilia(const std::vector<ComunicadoSalarioFamilia> &comunicados);

/// A data do comunicado: "01 de março de 2024.".
QString DataPorExtenso(const QDate &data);

} // namespace folha::listas
