// Limpeza de textos digitados: contagem de um caractere, só os algarismos de um
// texto e o CNPJ/CPF sem pontuação, como os arquivos e as buscas esperam.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace comum {

/// Quantas vezes o caractere `caractere` aparece em `texto`. Um `caractere` vazio
/// ou com mais de um caractere nunca é encontrado (dá 0).
int QtdeRepeticoesCaractere(const QString &texto, const QString &caractere);

/// Só os algarismos "0" a "9" de `texto`, na ordem; todo o resto sai.
QString SomenteNumeros(const QString &texto);

/// CNPJ/CPF sem os separadores ".", "-", "/", ";", ",", "|", "\", "=" e "_";
/// brancos e os demais caracteres ficam. Vazio com `avisar` falso dá
/// "00000000000000"; vazio com `avisar` verdadeiro dá o erro
/// "Cnpj/Cpf em branco!\rNF: " + `nf`, que o chamador mostra antes de
/// encerrar a operação em silêncio.
platform::Result<QString> TiraCaracteresEspeciaisCNPJCPF(const QString &cnpjCpf, const QString &nf,
                                                         bool avisar);

} // namespace comum
