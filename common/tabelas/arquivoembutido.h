// Um arquivo de dados embutido no programa na compilação (as tabelas de
// referência): o nome, sem a pasta, e os bytes como estão no repositório.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace common::tabelas {

struct ArquivoEmbutido {
    const char *nome;
    const char *dados;
    std::size_t tamanho;

    /// Os bytes, sem cópia: o texto vive enquanto o programa vive.
    QByteArray bytes() const { return QByteArray::fromRawData(dados, static_cast<qsizetype>(tamanho)); }
};

/// O arquivo `nome` da lista `arquivos` de `quantidade` itens; nullptr quando não está nela.
inline const ArquivoEmbutido *ProcurarEmbutido(const ArquivoEmbutido *arquivos, std::size_t quantidade,
                                              const QString &nome)
{
    for (std::size_t i = 0; i < quantidade; ++i)
        if (nome.compare(QString::fromUtf8(arquivos[i].nome), Qt::CaseInsensitive) == 0)
            return &arquivos[i];
    return nullptr;
}

} // namespace common::tabelas
