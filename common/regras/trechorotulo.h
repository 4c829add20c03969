// O trecho de texto que um rótulo de relatório imprime do campo de uma janela:
// o texto todo, ou alguns caracteres escolhidos por posição e largura, contados
// da esquerda ou da direita. As guias estaduais põem um rótulo desses em cada
// quadro do formulário pré-impresso.
#pragma once

#include <QString>

namespace comum {

/// Onde o rótulo corta o texto; posição 0 com largura 0 imprime o texto todo.
struct TrechoRotulo {
    int StringPosition = 0;          ///< primeiro caractere (1 é o primeiro do lado escolhido)
    int StringWidth = 0;             ///< quantos caracteres imprimir
    bool StringInitialLeft = false;  ///< verdadeiro: posição contada da esquerda
};

/// O que o rótulo imprime de `texto`. Da esquerda: `StringWidth` caracteres a
/// partir de `StringPosition`. Da direita: a posição 1 é o último caractere e o
/// trecho segue para a direita; texto mais curto que a posição imprime nada.
QString TextoDoTrecho(const QString &texto, const TrechoRotulo &trecho);

} // namespace comum
