// As expressões dos textos de um relatório do usuário. Um texto mistura letras
// e expressões entre colchetes: "Recebemos de [Empresas.\"Razão Social\"]". Uma
// expressão é um campo (Fonte.Campo, o campo entre aspas duplas quando tem
// brancos), um texto entre aspas simples, um número (com ponto decimal: a
// vírgula separa os argumentos; '1234,50' entre aspas também vale) ou uma das funções dos
// formulários pré-impressos, com argumentos que também são expressões:
//   DIGITOVLR(valor, n)  o n-ésimo caractere, da direita, do valor escrito "0,00";
//   DIGITOTXT(texto, n)  o n-ésimo caractere, da direita, do texto;
//   VLREXTENSO(valor, início, quantidade)  um pedaço do valor por extenso entre
//                        apóstrofos (a posição 1 é o apóstrofo de abertura).
// Os nomes das funções valem em maiúsculas ou minúsculas.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace comum {

/// Valor do campo `campo` da fonte `fonte`; um QVariant inválido quando não existe.
using LeitorCampo = std::function<QVariant(const QString &fonte, const QString &campo)>;

/// O valor de uma expressão (sem os colchetes).
platform::Result<QVariant> AvaliarExpressao(const QString &expressao, const LeitorCampo &campos);

/// O texto com cada "[expressão]" trocada pelo seu valor como texto.
platform::Result<QString> ExpandirTexto(const QString &texto, const LeitorCampo &campos);

/// As três funções, sobre valores já avaliados.
QString DIGITOVLR(const QVariant &valor, int n);
QString DIGITOTXT(const QString &texto, int n);
platform::Result<QString> VLREXTENSO(const QVariant &valor, int inicio, int quantidade);

/// Um valor como texto: números com vírgula decimal, datas dd/mm/aaaa.
QString TextoDoValor(const QVariant &valor);

} // namespace comum
