#include "folha/cadastros/codigosgps.h"

#include "common/tabelas/cargareferencia.h"

#include <QFile>

// Os recursos ficam numa biblioteca estática: sem a chamada o ligador os descarta.
static void iniciarRecursosCadastros()
{
    Q_INIT_RESOURCE(dadoscadastros);
}

namespace folha::cadastros {

namespace {
// A continuação de uma descrição começa com estes brancos, mais que o código ocupa.
const QString kRecuoContinuacao(11, QLatin1Char(' '));
} // namespace

platform::Result<QStringList> LinhasCodigosGps()
{
    iniciarRecursosCadastros();
    const QString nome = QStringLiteral("codigosgps.tsv");
    QFile f(QStringLiteral(":/folha/cadastros/dados/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Dados do programa não encontrados: ") + nome);
    auto ref = common::tabelas::LerLinhasReferencia(f.readAll(), nome);
    if (!ref)
        return ref.error();
    const qsizetype codigo = ref->colunas.indexOf(QStringLiteral("Codigo"));
    const qsizetype descricao = ref->colunas.indexOf(QStringLiteral("Descricao"));
    const qsizetype continuacao = ref->colunas.indexOf(QStringLiteral("Continuacao"));
    if (codigo < 0 || descricao < 0 || continuacao < 0)
        return platform::makeError(nome + QStringLiteral(": faltam as colunas Codigo, Descricao e Continuacao"));
    QStringList linhas;
    for (const auto &l : ref->linhas) {
        const QString c = l.valores.at(codigo).trimmed(), d = l.valores.at(descricao).trimmed(),
                      mais = l.valores.at(continuacao).trimmed();
        if (c.size() != 4)
            return platform::makeError(nome + QStringLiteral(": código mal formado: ") + c);
        linhas << (d.isEmpty() ? c : c + QStringLiteral(" -  ") + d);
        if (!mais.isEmpty())
            linhas << kRecuoContinuacao + mais;
    }
    return linhas;
}

bool ContinuacaoCodigoGps(const QString &linha) { return linha.startsWith(QLatin1Char(' ')); }

} // namespace folha::cadastros
