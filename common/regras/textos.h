// Limpeza de textos digitados: contagem de um caractere, só os algarismos de um
// texto, nomes e endereços sem acentos nem sinais e o CNPJ/CPF sem pontuação, como
// os arquivos e as buscas esperam.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace comum {

/// Quantas vezes o caractere `caractere` aparece em `texto`. Um `caractere` vazio
/// ou com mais de um caractere nunca é encontrado (dá 0).
int QtdeRepeticoesCaractere(const QString &texto, const QString &caractere);

/// Só os algarismos "0" a "9" de `texto`, na ordem; todo o resto sai.
QString SomenteNumeros(QStringView texto);

/// O que a limpeza dos arquivos de largura fixa faz com a pontuação.
enum class Pontuacao {
    Limpar,  ///< "&" vira "e"; aspas, ! # $ % ¨ ( ) _ - = \ / | viram branco; < > , . : ; ? somem
    Manter,  ///< a pontuação fica como está (os arquivos da SEFIP e da RAIS a aceitam)
};

/// Tira os acentos e os sinais de um nome ou endereço, como os arquivos de largura
/// fixa pedem: letras acentuadas viram as simples (ç → c, Ý → Y; ñ, º e ª ficam), a
/// pontuação é tratada conforme `pontuacao`, e cada sequência de brancos fica um só
/// (sem aparar as pontas). Letras e algarismos simples ficam.
QString TirarCaracteresEspeciais(QStringView texto, Pontuacao pontuacao = Pontuacao::Limpar);

/// CNPJ/CPF sem os separadores ".", "-", "/", ";", ",", "|", "\", "=" e "_";
/// brancos e os demais caracteres ficam. Vazio com `avisar` falso dá
/// "00000000000000"; vazio com `avisar` verdadeiro dá o erro
/// "Cnpj/Cpf em branco!\rNF: " + `nf`, que o chamador mostra antes de
/// encerrar a operação em silêncio.
platform::Result<QString> TiraCaracteresEspeciaisCNPJCPF(const QString &cnpjCpf, const QString &nf,
                                                         bool avisar);

/// As partes preenchidas (aparadas; as vazias ficam de fora) unidas por `separador`:
/// um endereço sem número nem bairro sai sem ", " nem " - " soltos.
QString JuntarPreenchidos(std::initializer_list<QString> partes, const QString &separador);

} // namespace comum
