// Auxílios de digitação dos campos de data: completam a barra separadora enquanto
// o usuário digita e desfazem a barra dobrada de um texto colado. São regras puras
// sobre o texto e a posição do cursor; a ligação com o campo da janela fica com a
// camada de janelas, que só as chama para um campo editável em edição.
#pragma once

#include <QString>

#include <utility>

namespace comum {

/// Texto de um campo de edição e a posição do cursor (0 = antes do primeiro caractere).
struct TextoDigitado {
    QString texto;
    qsizetype cursor = 0;

    friend bool operator==(const TextoDigitado &, const TextoDigitado &) = default;
};

/// Campo "DD/MM/AAAA": enquanto o texto não tiver exatamente duas barras, acrescenta
/// "/" quando o texto tem 2 ou 5 caracteres, troca cada "//" por "/" e leva o cursor
/// ao fim. Com duas barras o texto e o cursor ficam como estão.
TextoDigitado FacilitaDigitacaoCampoData(TextoDigitado atual);

/// Campo "DD/MM": enquanto o texto não tiver exatamente uma barra, acrescenta "/"
/// quando o texto tem 2 caracteres, troca cada "//" por "/" e leva o cursor ao fim.
TextoDigitado FacilitaDigitacaoCampoDiaMes(TextoDigitado atual);

/// Campo "MM/AAAA": a mesma regra do campo "DD/MM".
TextoDigitado FacilitaDigitacaoCampoMesAno(TextoDigitado atual);

/// Campo de valor: um ponto acabado de digitar (o caractere antes do cursor) sai do
/// lugar e vira uma vírgula no fim do texto, com o cursor no fim; outro texto fica.
TextoDigitado PontoViraVirgula(TextoDigitado atual);

/// As mesmas regras no formato dos auxílios dos campos de edição (texto e cursor).
std::pair<QString, int> PontoViraVirgulaNoCampo(const QString &texto, int cursor);
std::pair<QString, int> BarraDaDataNoCampo(const QString &texto, int cursor);
std::pair<QString, int> BarraDoDiaMesNoCampo(const QString &texto, int cursor);
std::pair<QString, int> BarraDoMesAnoNoCampo(const QString &texto, int cursor);

} // namespace comum
