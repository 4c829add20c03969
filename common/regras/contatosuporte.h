// O contato do suporte que a janela principal de cada programa mostra no rodapé,
// escolhido pelo estado (e pela cidade) do escritório, e o endereço do site do
// produto guardado na configuração da máquina.
#pragma once

#include <QString>

#include <functional>

namespace comum {

/// O texto do contato do suporte para o escritório da `uf` e da `cidade`: o
/// contato da cidade ("SP/CAMPINAS"), senão o do estado ("SP"), senão o geral
/// ("Geral"), como `contato` os dá pelo nome (vazio quando não há); sem nenhum, o
/// caminho do orientador e do suporte pelo próprio programa.
QString TextoContatoSuporte(const QString &uf, const QString &cidade,
                            const std::function<QString(const QString &nome)> &contato);

/// O endereço do site do produto ("EnderecoSite" da chave da máquina
/// "Software\Vorn\VornEscrita"), sem os brancos das pontas; vazio quando não está
/// configurado. As janelas principais abrem as páginas do site por ele e o livro
/// caixa o imprime no cabeçalho das folhas.
QString EnderecoSite();

} // namespace comum
