// Parâmetros de um relatório do usuário: a primeira linha de um texto do
// relatório pode ser um marcador "[:PCOD0150S_Nome do campo]" (tipo, tamanho,
// casas decimais, obrigatório e o nome mostrado). Antes de montar o relatório
// todos os marcadores são perguntados numa só janela e cada texto marcado é
// trocado pelo valor digitado.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace comum {

enum class TipoCampoParametro { CODIGO, TEXTO, NUMERICO, INTEIRO, DATA, HORA };

struct ParametroRelatorio {
    int indiceObjeto = 0;      ///< O texto do relatório que o parâmetro substitui.
    TipoCampoParametro tipo = TipoCampoParametro::TEXTO;
    int tamanho = 0;
    int decimais = 0;
    bool obrigatorio = false;
    QString nome;
    QString dica;
    QString padrao;            ///< Valor inicial do campo.
    QString valor;             ///< O que foi digitado (vazio sem parâmetros).
};

/// Os parâmetros da primeira linha de cada texto, na ordem dos textos. `agora`
/// dá os valores iniciais de data e hora. Um tipo que não seja NUMERICO com casas
/// decimais dá o erro que interrompe a preparação.
platform::Result<std::vector<ParametroRelatorio>> ColetarParametros(const QStringList &textos,
                                                                    const QDateTime &agora);

/// O valor digitado num campo ao sair dele: o texto reescrito (códigos com zeros à
/// esquerda, números com as casas decimais) ou a mensagem do erro.
platform::Result<QString> ValidarValorParametro(const ParametroRelatorio &parametro, const QString &digitado);

/// O marcador montado na janela de criação de parâmetro. Tipos que não são
/// numéricos ficam sem casas decimais; a data tem sempre tamanho 10.
QString MontarMarcadorParametro(TipoCampoParametro tipo, int tamanho, int decimais, bool obrigatorio,
                                const QString &nome);

} // namespace comum
