// Conferências e produto dos registros 88 dos postos da Paraíba.
#include "fiscal/combustiveis/postospb.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"

namespace fiscal::combustiveis {

namespace c = fiscal::campos;

// Finds the item a station product refers to, trying the typed text as a code and then as a
// number, and supplies the refusal message and the length check on the period.
platform::Result<std::optional<ProdutoPosto>> ProcurarProdutoPosto(platform::db::Dataset &itens, const QString &texto)
{
    const QString procurado = texto.trimmed().isEmpty() ? QStringLiteral("0") : texto.trimmed();
    if (!itens.isActive() || itens.isEmpty())
        return std::optional<ProdutoPosto>();
    auto achou = itens.locate(QString(c::CodgItem), {procurado});
    if (!achou)
        return achou.error();
    if (!*achou) {
        // The whole text must parse as an integer: "12a" ends as no item found, not as an error.
        bool numero = false;
        const qlonglong id = procurado.toLongLong(&numero);
        if (!numero)
            return std::optional<ProdutoPosto>();
        achou = itens.locate(QString(c::ID), {id});
        if (!achou)
            return achou.error();
        if (!*achou)
            return std::optional<ProdutoPosto>();
    }
    // locate has left `itens` on the matching row, so these fields belong to the item found.
    return std::optional<ProdutoPosto>(ProdutoPosto{itens.field(QString(c::CodgItem)).asString(),
                                                    itens.field(QString(c::DscrItem)).asString()});
}

QString MensagemProdutoNaoEncontrado()
{
    return QStringLiteral("Item não encontrado.  Se for necessário\n  acesse o Menu Arquivo e cadastre-o.  ");
}

// Only the length is checked, not the digits or the month.
bool PeriodoDigitadoValido(const QString &periodo) { return periodo.size() == 7; }

} // namespace fiscal::combustiveis
