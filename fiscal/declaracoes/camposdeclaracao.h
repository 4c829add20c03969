// Rotinas de campo dos arquivos de declaração (SINTEGRA e os demais arquivos de
// registros de largura fixa): a limpeza de acentos e sinais dos nomes e endereços,
// os filtros de algarismos e de letras e algarismos, a conversão de textos e
// valores para a largura do campo e as datas no formato aaaammdd.
//
// Os valores convertidos saem sempre com a largura do campo ou maiores; quem corta
// é o registro (ver registrofixo.h), que guarda cada campo na sua largura.
#pragma once

#include "common/regras/textos.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace fiscal::declaracoes {

using platform::text::Currency;

/// A limpeza de nomes e endereços e o filtro de algarismos são os de todos os
/// arquivos de largura fixa.
using comum::TirarCaracteresEspeciais;
inline QString SomenteNumero(QStringView texto) { return comum::SomenteNumeros(texto); }

/// Só os algarismos e as letras "A" a "Z" (maiúsculas ou minúsculas) do texto.
QString SomenteLetra_e_Numero(QStringView texto);

/// Tipos da conversão de campo.
enum class TipoConv {
    A,   ///< texto, alinhado à esquerda, completado com brancos
    AN,  ///< o mesmo que A
    N,   ///< texto numérico, alinhado à direita, completado com zeros
    V,   ///< valor com duas casas implícitas (centavos), completado com zeros
    D3,  ///< quantidade com três casas implícitas (milésimos), completada com zeros
};

/// O texto de um campo de largura `largura`. A, AN e N usam `texto`; V e D3 usam
/// `valor`, arredondado às casas implícitas (metade para longe do zero): R$ 12,34
/// em V de 13 dá nove zeros e 1234, 18 % em V de 4 dá 1800, zero dá só zeros. Um
/// valor negativo leva o sinal antes dos algarismos ("-000123" em V de 7). Um
/// texto já maior que a largura volta inteiro.
QString Conv(QStringView texto, TipoConv tipo, int largura, Currency valor = {});

/// Data como aaaammdd; oito brancos para uma data vazia ou inválida.
QString DataAAAAMMDD(const QDate &data);

/// Data digitada "dd/mm/aaaa" como aaaammdd (caracteres 7-10, 4-5 e 1-2).
QString DataDigitadaAAAAMMDD(QStringView ddmmaaaa);

} // namespace fiscal::declaracoes
