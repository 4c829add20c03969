// As regras dos campos do cadastro de empresas que a janela aciona: o regime de
// ICMS, os nomes do SPED preenchidos a partir dos nomes da empresa, o texto das
// atividades impeditivas do Simples, os campos onde o ponto vira vírgula, os campos
// codificados que a pesquisa pelo teclado atende e o caminho do foco entre as páginas.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>

#include <optional>

namespace fiscal::cadastros {

/// Ao mudar "Regime": com o texto "05" e a linha em edição ou inclusão, zera
/// "ICMS fixado p/ período".
platform::Status AoMudarRegime(platform::db::Dataset &empresas, const QString &regime);
/// Ao sair de "Regime": em edição ou inclusão, com regime diferente de "01" e "03",
/// esvazia "No. Empreg. Produção" e "No. Empreg. Outros".
platform::Status AoSairRegime(platform::db::Dataset &empresas);

/// Ao entrar em `campoSped` (RazaoSocial60 ou Fantasia): em edição ou inclusão e com
/// o campo vazio, copia `campoOrigem` ("Razão Social" ou "Nome Fantasia").
platform::Status PreencherNomeSped(platform::db::Dataset &empresas, const QString &campoSped,
                                   const QString &campoOrigem);

/// Ao sair do "CNPJ/MF" da empresa: a mensagem do cadastro de participantes
/// ("Cnpj/Mf 99.999.999/9999-99 inválido!", ou a do CPF) quando os dígitos
/// verificadores não conferem; vazio quando conferem ou o campo está em branco.
QString RecusaCnpjEmpresa(const platform::db::Dataset &empresas);
/// Ao sair da "Insc. Estadual" da empresa: "Inscrição estadual inválida para <UF>"
/// quando a inscrição não confere com a UF da empresa; vazio quando confere, está
/// em branco, é "ISENTO" ou a UF ainda não foi informada.
QString RecusaInscricaoEmpresa(const platform::db::Dataset &empresas);

/// O texto de ajuda "Atividades impeditivas" (art. 17 da Lei Complementar 123/2006).
QString TextoAtividadesImpeditivas();

/// "Exercício Atual: " + o ano.
QString LegendaExercicio(const QString &ano);

/// Os campos numéricos em que o ponto digitado não entra: vira uma vírgula no fim
/// do texto ("Capital Nominal", as alíquotas federais, as do ICMS e ISS, as do
/// Simples Estadual e do Simples Nacional...). Os ajustes de alíquota do Simples
/// Nacional e os valores em reais fora da lista guardam o ponto como digitado.
bool UsaTeclaDecimal(const QString &campo);

/// Os treze campos codificados (a razão social e os campos com diálogo de escolha):
/// só com o foco num deles o item "Pesquisar no campo atual" do menu de contexto
/// fica ligado. O F2 atende também o código do município, que não está na lista.
bool CampoCodificado(const QString &campo);

/// As páginas do cadastro, na ordem das abas.
enum class PaginaEmpresa { Identificacao, ImpostosFederais, IcmsIss, OutrasInformacoes, Sped };

/// O campo que recebe o foco quando a página aparece (vazio na página do SPED, que
/// deixa o foco onde estiver). Em "Impostos Federais" é a opção do Simples.
QString CampoAoMostrarPagina(PaginaEmpresa pagina);

/// A página mostrada quando o usuário deixa `campo` seguindo em frente (o último
/// campo da sua página); nada para os demais campos.
std::optional<PaginaEmpresa> PaginaAoSairDoCampo(const QString &campo);

} // namespace fiscal::cadastros
