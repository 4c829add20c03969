// Pastas de costume das tabelas do programa fiscal.
#include "fiscal/tabelas/pastasfiscais.h"

#include "platform/settings/paths.h"

#include <QDir>

namespace fiscal::tabelas {

platform::Result<PastasFiscais> PastasPadrao(const QString &ano)
{
    auto instalacao = platform::settings::Paths::nativePath(u"C:\\Jub\\DuroDazu");
    if (!instalacao)
        return instalacao.error();
    PastasFiscais p;
    p.instalacao = *instalacao;
    p.dados = QDir(p.instalacao).filePath(QStringLiteral("Dados"));
    p.exercicioAtual = ano;
    p.exercicio = ano.isEmpty() ? QString() : QDir(p.dados).filePath(ano);
    return p;
}

QString ComBarra(const QString &pasta)
{
    QString limpa = QDir::cleanPath(pasta);
    if (!limpa.endsWith(u'/'))
        limpa += u'/';
    return limpa;
}

} // namespace fiscal::tabelas
