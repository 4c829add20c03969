// A seleção de várias empresas para uma operação em lote.
#include "folha/cadastros/selecaoempresas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace folha::cadastros {

QString LinhaEmpresaSelecionada(const QString &codigo, const QString &razaoSocial)
{
    return codigo.leftJustified(4, QLatin1Char(' ')) + QStringLiteral(" - ") + razaoSocial;
}

QString CodigoDaLinha(const QString &linha)
{
    return linha.left(4).trimmed();
}

platform::Status GravarEmprSel(const QString &caminho, const QStringList &linhas)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return platform::makeError(QStringLiteral("Não foi possível gravar a seleção de empresas."), caminho);
    for (const QString &linha : linhas)
        arquivo.write(linha.toUtf8() + "\r\n");
    if (!arquivo.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar a seleção de empresas."), caminho);
    return {};
}

QStringList LerEmprSel(const QString &caminho)
{
    QFile arquivo(caminho);
    QStringList linhas;
    if (!arquivo.open(QIODevice::ReadOnly))
        return linhas;
    while (!arquivo.atEnd()) {
        QString linha = QString::fromUtf8(arquivo.readLine());
        linha.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (!linha.isEmpty())
            linhas << linha;
    }
    return linhas;
}

platform::Result<std::optional<QStringList>> ConcluirFiltragem(const QString &caminho,
                                                               const FechamentoFiltragem &fechamento)
{
    if (platform::Status s = GravarEmprSel(caminho, fechamento.selecionadas); !s)
        return s.error();
    if (!fechamento.confirmado)
        return std::optional<QStringList>();
    return std::optional<QStringList>(fechamento.selecionadas);
}

QString MensagemEmpresaAusente(const QString &codigo)
{
    return QStringLiteral("Empresa ") + codigo
           + QStringLiteral(" não encontrada no cadastro: ela fica fora desta operação.");
}

platform::Result<ResultadoLote> PercorrerEmpresasSelecionadas(
    const QStringList &linhas, common::Interacao &ui, const std::function<bool(const QString &)> &posicionar,
    const std::function<platform::Status(const QString &)> &processar)
{
    ResultadoLote resultado;
    for (const QString &linha : linhas) {
        const QString codigo = CodigoDaLinha(linha);
        if (codigo.isEmpty())
            continue;
        if (!posicionar(codigo)) {
            // Uma empresa excluída depois da seleção não encerra o lote.
            ui.informar(MensagemEmpresaAusente(codigo));
            resultado.ausentes << codigo;
            continue;
        }
        if (auto s = processar(codigo); !s)
            return s.error();
        resultado.processadas << codigo;
    }
    return resultado;
}

} // namespace folha::cadastros
