// Valor por extenso em maiúsculas, sem acentos, como os formulários pré-impressos
// dos relatórios do usuário pedem (função VLREXTENSO). Não é o extenso dos recibos:
// aqui as palavras guardam os brancos de sempre (" TRES ", " QUATRO "...) e o texto
// é justificado em linhas de largura fixa.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>
#include <QStringList>

namespace comum {

/// Parâmetros de `ExtensoMoeda`.
struct OpcoesExtenso {
    int moeda = 3;            ///< 1 cruzeiro, 2 dólar, 3 real (0 também é real).
    QChar preenchimento = u'1'; ///< '1': sem preenchimento; outro: completa o texto até linhas × largura.
    int largura = 150;        ///< Caracteres por linha.
    int linhas = 1;
    QString sufixo;
    QString prefixo;
};

/// O valor por extenso em `linhas` linhas de `largura` caracteres, cada uma sem os
/// brancos à esquerda. Centavos arredondados a duas casas, metade para longe do
/// zero. Valor negativo ou de um bilhão ou mais não cabe nas palavras e dá erro.
platform::Result<QStringList> ExtensoMoeda(platform::text::Currency valor, const OpcoesExtenso &opcoes = {});

} // namespace comum
