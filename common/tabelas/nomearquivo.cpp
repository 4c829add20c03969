// Nomes de arquivo das tabelas por empresa, com o código conferido.
#include "common/tabelas/nomearquivo.h"

namespace common::tabelas {

namespace {

bool letraOuAlgarismo(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool CodigoEmpresaValido(QStringView codigo)
{
    if (codigo.size() != 4)
        return false;
    for (QChar c : codigo)
        if (!letraOuAlgarismo(c))
            return false;
    return true;
}

platform::Result<QString> NomeArquivoEmpresa(QStringView prefixo, QStringView codigo)
{
    QStringView base = prefixo;
    if (base.endsWith(u".DB", Qt::CaseInsensitive))
        base.chop(3);
    bool prefixoValido = !base.isEmpty();
    for (QChar c : base)
        if (!letraOuAlgarismo(c) && c != u'_')
            prefixoValido = false;
    if (!prefixoValido)
        return platform::makeError(QStringLiteral("Nome de tabela inválido: ") + prefixo.toString());
    if (!codigo.isEmpty() && !CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo.toString(),
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    return QString(base.toString() + codigo.toString() + QStringLiteral(".DB"));
}

} // namespace common::tabelas
