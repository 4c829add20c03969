// Cópia de um conjunto de registros para a área de transferência.
#include "fiscal/cadastros/copiaplanilha.h"
#include "platform/errors/logfailure.h"

#include "common/regras/textograde.h"

namespace fiscal::cadastros {

QString MensagemDadosCopiados()
{
    return QStringLiteral("Os dados foram copiados para a área de transferência.\rBasta abrir uma nova planilha e "
                          "pressionar Ctrl+V para\r              colar as as informações.");
}

platform::Result<QString> TextoConjuntoParaPlanilha(platform::db::Dataset &conjunto,
                                                    const QStringList &camposOmitidos)
{
    if (!conjunto.isActive())
        return QString();
    std::vector<int> colunas;
    for (int i = 0; i < conjunto.fieldCount(); ++i)
        if (!camposOmitidos.contains(conjunto.field(i).name(), Qt::CaseInsensitive))
            colunas.push_back(i);
    const platform::db::Bookmark volta = conjunto.bookmark();
    conjunto.disableControls();
    QList<QStringList> linhas;
    platform::Status s = conjunto.first();
    while (s && !conjunto.eof() && !conjunto.isEmpty()) {
        QStringList linha;
        for (int i : colunas)
            linha << conjunto.field(i).asString();
        linhas << linha;
        s = conjunto.next();
    }
    if (volta.isValid() && conjunto.bookmarkValid(volta))
        platform::logFailure(conjunto.gotoBookmark(volta), u"cópia da grade: voltar à linha atual");
    conjunto.enableControls();
    if (!s)
        return s.error();
    return comum::TextoGradeAreaTransferencia(linhas);
}

} // namespace fiscal::cadastros
