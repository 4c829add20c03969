#include "folha/lotes/gpsdomesticos.h"

#include "common/tabelas/camposfolha.h"

namespace folha::lotes {

namespace cf = folha::campos;
using platform::Status;

platform::Result<std::vector<guias::GuiaGps>> GuiasDomesticos(platform::db::Table &func, const QString &codigoGps,
                                                              const QString &competencia)
{
    std::vector<guias::GuiaGps> guias;
    for (Status s = func.first(); !func.eof() && !func.isEmpty(); s = func.next()) {
        if (!s)
            return s.error();
        if (func.field(cf::Situacao).asString().trimmed() == QStringLiteral("02")
            || func.field(cf::Tipo_FGTS).asString().trimmed() != QStringLiteral("06"))
            continue;
        const auto texto = [&](const QString &campo) { return func.field(campo).asString(); };
        guias::GuiaGps g;
        g.campo1a = texto(cf::Nome) + QStringLiteral("  ") + texto(cf::Tlfn);
        g.campo1b = texto(cf::Endereco);
        if (!texto(cf::Cmpl).trimmed().isEmpty())
            g.campo1b += QStringLiteral("- ") + texto(cf::Cmpl);
        if (!texto(cf::Bairro).trimmed().isEmpty())
            g.campo1b += QStringLiteral("- ") + texto(cf::Bairro);
        g.campo1c =
            texto(cf::Cidade) + QStringLiteral("-") + texto(cf::UF) + QStringLiteral(" - Cep: ") + texto(cf::Cep);
        g.campo3 = codigoGps;
        g.campo4 = competencia;
        g.campo5 = texto(cf::PIS_PASEP);
        guias.push_back(std::move(g));
    }
    return guias;
}

} // namespace folha::lotes
