// A ajuda dos dois programas.
#include "common/ajuda/ajuda.h"

#include "platform/settings/paths.h"

#include <QFileInfo>
#include <QProcess>

namespace common::ajuda {

ChamadaAjuda ChamadaDaAjuda(const QString &sistema, const QString &nomeJanela, const QString &legenda)
{
    return {QString::fromUtf16(kProgramaAjuda), {sistema, nomeJanela, legenda.left(25)}};
}

QString MensagemAjudaAusente() { return QStringLiteral("A Ajuda Vorn não está instalada neste computador."); }

platform::Status AbrirAjuda(const QString &sistema, const QString &nomeJanela, const QString &legenda,
                            common::Interacao &ui, const IniciarPrograma &iniciar)
{
    const ChamadaAjuda chamada = ChamadaDaAjuda(sistema, nomeJanela, legenda);
    const auto nativo = platform::settings::Paths::nativePath(chamada.programa);
    if (!nativo || !QFileInfo(*nativo).isFile()) {
        ui.informar(MensagemAjudaAusente());
        return {};
    }
    const bool iniciou = iniciar ? iniciar(*nativo, chamada.argumentos)
                                 : QProcess::startDetached(*nativo, chamada.argumentos);
    if (!iniciou)
        return platform::makeError(QStringLiteral("Não foi possível iniciar a ajuda."), chamada.programa);
    return {};
}

} // namespace common::ajuda
