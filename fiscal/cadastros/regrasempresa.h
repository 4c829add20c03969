// As regras dos campos do cadastro de empresas que a janela aciona: o regime de
// ICMS, os nomes do SPED preenchidos a
// partir dos nomes da empresa e o texto das atividades impeditivas do Simples.
#pragma once

#include "platform/db/dataset.h"
#include "platform/result.h"

#include <QString>


namespace fiscal::cadastros {

/// Ao mudar "Regime": com o texto "05" e a linha em edição ou inclusão, zera
/// "ICMS fixado p/ período".
platform::Status AoMudarRegime(platform::db::Dataset &empresas);
/// Ao sair de "Regime": em edição ou inclusão, com regime diferente de "01" e "03",
/// esvazia "No. Empreg. Produção" e "No. Empreg. Outros".
platform::Status AoSairRegime(platform::db::Dataset &empresas);

/// Ao entrar em `campoSped` (RazaoSocial60 ou Fantasia): em edição ou inclusão e com
/// o campo vazio, copia `campoOrigem` ("Razão Social" ou "Nome Fantasia").
platform::Status PreencherNomeSped(platform::db::Dataset &empresas, const QString &campoSped,
                                   const QString &campoOrigem);

/// O texto de ajuda "Atividades impeditivas" (art. 17 da Lei Complementar 123/2006).
QString TextoAtividadesImpeditivas();

/// "Exercício Atual: " + o ano.
QString LegendaExercicio(const QString &ano);

} // namespace fiscal::cadastros
