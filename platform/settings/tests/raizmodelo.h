// A raiz de dados que a primeira partida de um programa deixa, feita uma vez por
// processo de testes e copiada para cada teste que só precisa do programa partido:
// a partida numa raiz vazia custa segundos (tabelas do sistema criadas e preenchidas),
// a cópia milissegundos. Os testes da própria primeira partida não a usam.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace platform::settings::testes {

/// Copia a pasta `de` inteira (arquivos e subpastas) para dentro de `para`, criada
/// quando falta; arquivos e pastas mantêm as permissões. Falso no primeiro que falha.
inline bool copiarPasta(const QString &de, const QString &para)
{
    if (!QDir().mkpath(para) || !QFile::setPermissions(para, QFileInfo(de).permissions()))
        return false;
    const QDir origem(de);
    for (const QFileInfo &i :
         origem.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString destino = QDir(para).filePath(i.fileName());
        if (i.isDir() ? !copiarPasta(i.filePath(), destino) : !QFile::copy(i.filePath(), destino))
            return false;
    }
    return true;
}

/// Se a raiz só tem pastas vazias (as que `Paths::ensureLayout` cria): nada que um
/// teste gravou antes da partida, que a partida então deve encontrar.
inline bool soPastasVazias(const QString &raiz)
{
    QDirIterator i(raiz, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return !i.hasNext();
}

} // namespace platform::settings::testes
