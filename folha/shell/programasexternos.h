// Os programas de fora que a janela principal da folha inicia: a ajuda (com o nome
// e a legenda da janela ativa), o orientador e o exportador. Cada um é iniciado com
// o programa e uma lista de argumentos, nunca por uma linha de comando montada em
// texto: a legenda de uma janela não vira comando.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

namespace folha::shell {

struct ProgramaExterno {
    QString programa;  ///< forma do Windows ("C:\Vorn\VornHelp\AjudaVorn.exe")
    QStringList argumentos;
};

/// A ajuda da janela ativa: "DP", o nome da janela e os 25 primeiros caracteres da legenda.
ProgramaExterno ComandoAjuda(const QString &nomeJanela, const QString &legenda);
ProgramaExterno ComandoOrientador();
ProgramaExterno ComandoExportador();

/// O programa existe nesta máquina.
bool ProgramaInstalado(const ProgramaExterno &programa);
/// Inicia o programa sem esperar por ele; um programa que falta ou não inicia é erro.
platform::Status IniciarProgramaExterno(const ProgramaExterno &programa);

QString MensagemOrientadorAusente();
QString MensagemExportadorAusente();

} // namespace folha::shell
