// O telefone guardado nos cadastros, do jeito que foi digitado ("(11) 3333-4444",
// "011 3333-4444", "1636251234", "11 98765-4321"), separado em DDD e número pelos
// algarismos, para os arquivos do governo que o pedem em campos próprios.
#pragma once

#include <QString>

namespace comum {

/// O DDD (dois algarismos) e o número (oito ou nove) de um telefone.
struct Telefone {
    QString ddd;
    QString numero;

    bool valido() const { return !ddd.isEmpty(); }
    /// DDD e número juntos, só algarismos ("1133334444").
    QString completo() const { return ddd + numero; }
};

/// Os algarismos do texto, sem o zero de longa distância da frente, divididos em DDD
/// (os dois primeiros) e número (os oito ou nove seguintes). Texto que não dá dez ou
/// onze algarismos, ou cujo DDD teria um zero (os números nacionais "0800 123 4567",
/// "0300 ..."), volta vazio (`valido()` falso): quem grava o arquivo deixa o campo em
/// branco e avisa.
Telefone SepararTelefone(const QString &texto);

/// Se o texto digitado no cadastro é um telefone que os arquivos aceitam (vazio também é).
bool TelefoneAceito(const QString &texto);

/// O aviso de um telefone que não dá DDD e número: `onde` diz de quem é
/// ("no cadastro da empresa 0001").
QString AvisoTelefoneInvalido(const QString &texto, const QString &onde);

} // namespace comum
