// A impressão dos comprovantes de rendimentos da empresa: um comprovante por página,
// no desenho do formulário oficial (quadros 1 a 8), e no fim o resumo com os totais
// de cada linha, somados dos valores impressos.
#pragma once

#include "folha/rendimentos/rendimentos.h"
#include "platform/report/page.h"

namespace folha::rendimentos {

/// O cabeçalho da fonte pagadora.
struct FontePagadora {
    QString cnpj;        ///< já pontuado
    QString razaoSocial;
    QString endereco1, endereco2, endereco3;
};

/// A fonte pagadora da empresa: CNPJ pontuado, endereço em três linhas.
FontePagadora MontarFontePagadora(const QString &cgc, const QString &razaoSocial, const QString &endereco,
                                  const QString &numero, const QString &complemento, const QString &bairro,
                                  const QString &municipio, const QString &uf, const QString &cep);

/// Um valor como sai no comprovante: "1.234,56"; vazio quando não há.
QString TextoValorComprovante(const std::optional<Moeda> &valor);

/// Os totais do resumo, de uma linha do comprovante: a soma dos valores como foram
/// impressos (em centavos).
Moeda TotalImpresso(const std::vector<Comprovante> &comprovantes, std::optional<Moeda> Comprovante::*linha);

/// Os comprovantes e o resumo; com `dispensaAssinatura`, a frase da dispensa.
platform::report::Document DocumentoComprovantes(const std::vector<Comprovante> &comprovantes,
                                                 const FontePagadora &fonte, bool dispensaAssinatura);

} // namespace folha::rendimentos
