// Os programas de fora que a janela principal da folha inicia.
#include "folha/shell/programasexternos.h"

#include "common/ajuda/ajuda.h"
#include "platform/settings/paths.h"

#include <QFileInfo>
#include <QProcess>

namespace folha::shell {

ProgramaExterno ComandoAjuda(const QString &nomeJanela, const QString &legenda)
{
    const common::ajuda::ChamadaAjuda chamada = common::ajuda::ChamadaDaAjuda(QStringLiteral("DP"), nomeJanela, legenda);
    return {chamada.programa, chamada.argumentos};
}

ProgramaExterno ComandoOrientador()
{
    return {QStringLiteral("C:\\Vorn\\Orientador\\Orientador.exe"), {}};
}

ProgramaExterno ComandoExportador()
{
    return {QStringLiteral("C:\\Vorn\\Exportador\\Exportador.exe"), {}};
}

bool ProgramaInstalado(const ProgramaExterno &programa)
{
    const auto nativo = platform::settings::Paths::nativePath(programa.programa);
    return nativo && QFileInfo(*nativo).isFile();
}

platform::Status IniciarProgramaExterno(const ProgramaExterno &programa)
{
    const auto nativo = platform::settings::Paths::nativePath(programa.programa);
    if (!nativo)
        return nativo.error();
    if (!QFileInfo(*nativo).isFile())
        return platform::makeError(QStringLiteral("Programa não encontrado."), programa.programa);
    if (!QProcess::startDetached(*nativo, programa.argumentos))
        return platform::makeError(QStringLiteral("Não foi possível iniciar o programa."), programa.programa);
    return {};
}

QString MensagemOrientadorAusente()
{
    return QStringLiteral("O Orientador Vorn não está instalado neste computador.\r     Você pode baixar o instalador "
                          "pelo site Vorn.");
}

QString MensagemExportadorAusente()
{
    return QStringLiteral("O VornExportador não está instalado neste computador.\rVocê pode baixá-lo pelo site Vorn.");
}

} // namespace folha::shell
