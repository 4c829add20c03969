// A carta de correção de nota fiscal: o que se preenche na tela que reproduz a
// página (destinatário, local e data, as notas de referência, as irregularidades
// marcadas com "X" e as retificações) e a página impressa com a identificação da
// empresa no cabeçalho. Nada é gravado.
#pragma once

#include "platform/report/page.h"

#include <QString>

#include <array>

namespace fiscal::notas {

inline constexpr int kIrregularidades = 36;  ///< códigos 01 a 36; 32 a 36 de texto livre
inline constexpr int kRetificacoes = 3;

struct CartaCorrecao {
    QString destinatario;
    QString local, dia, mes, ano;
    QString marcaSua, numeroSua, serieSua, dataSua;       ///< "S/ NOTA FISCAL Nº"
    QString marcaNossa, numeroNossa, serieNossa, dataNossa;  ///< "N/ NOTA FISCAL Nº"
    std::array<QString, kIrregularidades> marcas;            ///< código n em marcas[n - 1]
    std::array<QString, 5> complementos;                     ///< especificação dos códigos 32 a 36
    std::array<QString, kRetificacoes> codigosRetificacao, retificacoes;
};

/// A empresa que escreve a carta (do cadastro de empresas).
struct EmpresaCarta {
    QString cgc, cei, razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep;
};

/// As linhas do cabeçalho: CNPJ (ou CEI), nome, endereço, bairro e cidade.
struct CabecalhoCarta {
    QString cgc, nome, endereco, bairroComplemento, cidadeCep;
};

CabecalhoCarta MontarCabecalhoCarta(const EmpresaCarta &empresa);

/// Uma marca aceita: vazia, "x" ou "X".
bool MarcaCartaValida(const QString &marca);
QString MensagemMarcaInvalida();

/// A especificação impressa do código `codigo` (1 a 31; vazio para os livres).
QString EspecificacaoIrregularidade(int codigo);

/// A página da carta.
platform::report::Document ImprimirCartaCorrecao(const CartaCorrecao &carta, const EmpresaCarta &empresa);

} // namespace fiscal::notas
