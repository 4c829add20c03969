// Montagem do texto da cópia de uma grade.
#include "common/regras/textograde.h"

namespace comum {

QString TextoGradeAreaTransferencia(const QList<QStringList> &linhas)
{
    QString texto;
    for (const QStringList &linha : linhas)
        texto += linha.join(u'\t') + u"\r\n";
    return texto;
}

} // namespace comum
