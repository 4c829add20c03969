// Apagar juntos os arquivos de tabela, todos ou nenhum.
#include "common/tabelas/apagararquivos.h"

#include "platform/db/filelocks.h"

#include <QFile>
#include <QFileInfo>

namespace common::tabelas {

namespace {
const QString &sufixoDeLado()
{
    static const QString sufixo = QStringLiteral(".apagando");
    return sufixo;
}
} // namespace

platform::Result<std::unique_ptr<ArquivosDeLado>> ArquivosDeLado::por(const QStringList &caminhos)
{
    std::unique_ptr<ArquivosDeLado> lado(new ArquivosDeLado);
    for (const QString &caminho : caminhos) {
        if (!QFileInfo(caminho).isFile())
            return platform::makeError(QStringLiteral("Não foi possível apagar a tabela."), caminho);
        auto trava = platform::db::MaintenanceGuard::take(caminho);
        if (!trava)
            return trava.error();
        lado->m_travas.push_back(std::move(*trava));
    }
    for (const QString &caminho : caminhos) {
        QFile::remove(caminho + sufixoDeLado());
        if (!QFile::rename(caminho, caminho + sufixoDeLado()))
            return platform::makeError(QStringLiteral("Não foi possível apagar a tabela."), caminho);
        lado->m_deLado << caminho;
    }
    return lado;
}

ArquivosDeLado::~ArquivosDeLado()
{
    if (m_apagados)
        return;
    for (const QString &volta : m_deLado)
        if (!QFile::rename(volta + sufixoDeLado(), volta))
            qWarning("apagar tabelas: não voltou ao nome %s", qPrintable(volta));
}

void ArquivosDeLado::apagar()
{
    for (const QString &caminho : m_deLado) {
        if (!QFile::remove(caminho + sufixoDeLado()))
            qWarning("apagar tabelas: arquivo posto de lado e não apagado: %s", qPrintable(caminho + sufixoDeLado()));
        QFile::remove(caminho + QStringLiteral("-journal"));
    }
    m_apagados = true;
}

platform::Status ApagarArquivosJuntos(const QStringList &caminhos)
{
    auto lado = ArquivosDeLado::por(caminhos);
    if (!lado)
        return lado.error();
    (*lado)->apagar();
    return {};
}

} // namespace common::tabelas
