// Conversão de maiúsculas e minúsculas dos campos de descrição, nas quatro opções
// da janela "CONVERSÃO DE DADOS". A regra trata as letras de A a Z e as
// maiúsculas acentuadas À Á Â Ã Ä È É Ê Ë Ì Í Î Ï Ò Ó Ô Õ Ö Ù Ú Û Ü Ç (com suas
// minúsculas); as demais letras ficam como estão.
#pragma once

#include <QString>

namespace comum {

/// As quatro escolhas da janela de conversão, na ordem em que aparecem.
enum class OpcaoConversao {
    TudoMaiusculo,            ///< "Tudo em &maiúsculo" (a escolha inicial)
    TudoMinusculo,            ///< "&Tudo em minúsculo"
    PrimeiraLetraMaiuscula,   ///< "&Primeira letra em maiúsculo"
    IniciaisMaiusculas,       ///< "&Iniciais em maiúsculo"
};

/// O texto convertido pela `opcao`. O texto passa antes todo a minúsculas; nas
/// iniciais, as palavras pequenas (" de ", " da ", " e ", " com "...) ficam em
/// minúsculas e " s/a" vira " S/A" ("JOSÉ DA SILVA E FILHOS S/A" dá
/// "José da Silva e Filhos S/A"; "água-marinha" dá "Água-Marinha").
QString ConverteTexto(const QString &texto, OpcaoConversao opcao);

} // namespace comum
