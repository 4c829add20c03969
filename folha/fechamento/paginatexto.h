// A página de texto da folha e do resumo: a letra condensada e as seis linhas do
// cabeçalho (escritório, empresa, CNPJ, página, endereço, cidade, título, período).
#pragma once

#include "folha/fechamento/impressaofechamento.h"

namespace folha::fechamento {

class PaginaTextoFechamento {
public:
    PaginaTextoFechamento(platform::textprint::TextDocument &doc, const CabecalhoFechamento &c);

    void escrever(int linha, int coluna, const QString &t,
                  platform::textprint::TextAlign a = platform::textprint::TextAlign::Left);
    /// Uma régua da coluna `de` até `ate`, com `c`.
    void regua(int linha, int de, int ate, QChar c = QLatin1Char('-'));
    /// Nova página (menos na primeira) e as linhas 1 a 6.
    void cabecalho();

    static platform::textprint::TextStyle condensada();

private:
    platform::textprint::TextDocument &m_doc;
    const CabecalhoFechamento &m_c;
    int m_paginas = 0;
};

/// Um documento de texto de 66 linhas.
platform::textprint::TextDocument DocumentoTextoFechamento(const QString &titulo);

} // namespace folha::fechamento
