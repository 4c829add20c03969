#include "fiscal/caixa/lancamentocaixa.h"

namespace fiscal::caixa {

std::optional<QString> RecusaLancamentoCaixa(bool dataVazia, const QString &tipo, bool entradaVazia, bool saidaVazia)
{
    if (dataVazia)
        return QStringLiteral("Data não preenchida.");
    if (tipo.trimmed().isEmpty())
        return QStringLiteral("Tipo não informado.");
    if (tipo == QStringLiteral("E") && entradaVazia)
        return QStringLiteral("Valor da entrada não informado.");
    if (tipo == QStringLiteral("S") && saidaVazia)
        return QStringLiteral("Valor da saída não informado.");
    return std::nullopt;
}

std::optional<QString> RecusaDataCaixa(const QString &textoDaMascara, const QString &exercicio)
{
    if (textoDaMascara.size() == 10 && textoDaMascara.mid(6, 4) != exercicio)
        return QStringLiteral("A data informada é de um exercício diferente do atual.");
    return std::nullopt;
}

} // namespace fiscal::caixa
