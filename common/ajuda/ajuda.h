// A ajuda dos dois programas (F1 e "? > Ajuda"): o programa de ajuda instalado abre
// na página da janela ativa; sem ele, o usuário fica sabendo que não há ajuda
// instalada, em vez de a tecla não fazer nada.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace common::ajuda {

/// O programa de ajuda, na forma do Windows.
inline constexpr char16_t kProgramaAjuda[] = u"C:\\Vorn\\VornHelp\\AjudaVorn.exe";

/// A linha do programa de ajuda: o programa e os argumentos — o sistema ("EF" no
/// fiscal, "DP" na folha), o nome da janela ativa e os 25 primeiros caracteres da
/// sua legenda.
struct ChamadaAjuda {
    QString programa;
    QStringList argumentos;
};
ChamadaAjuda ChamadaDaAjuda(const QString &sistema, const QString &nomeJanela, const QString &legenda);

/// "A Ajuda Vorn não está instalada neste computador."
QString MensagemAjudaAusente();

/// Quem inicia um programa (o caminho desta máquina e os argumentos) sem esperar
/// por ele; false quando não conseguiu.
using IniciarPrograma = std::function<bool(const QString &programa, const QStringList &argumentos)>;

/// Abre a ajuda da janela: sem o programa de ajuda instalado, avisa por `ui` e
/// termina; com ele, o inicia por `iniciar` (vazio: QProcess::startDetached). Uma
/// falha ao iniciar é devolvida com a mensagem e o programa.
platform::Status AbrirAjuda(const QString &sistema, const QString &nomeJanela, const QString &legenda,
                            common::Interacao &ui, const IniciarPrograma &iniciar = {});

} // namespace common::ajuda
