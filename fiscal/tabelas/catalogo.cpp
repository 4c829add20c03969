// Consulta ao catálogo gerado das tabelas do programa fiscal e a conferência dos
// nomes de campo contra ele.
#include "fiscal/tabelas/catalogo.h"

#include "common/tabelas/catalogofolha.h"
#include "platform/db/dataset.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <string>

namespace fiscal::tabelas {

extern const DefTabela kCatalogo[];
extern const std::size_t kQuantidadeTabelas;

std::span<const DefTabela> Catalogo()
{
    return {kCatalogo, kQuantidadeTabelas};
}

const DefTabela *CarregarEstrutura(std::string_view nome)
{
    // Nomes do catálogo são ASCII: basta maiúscula ASCII.
    std::string chave(nome);
    std::transform(chave.begin(), chave.end(), chave.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (chave.size() < 3 || chave.compare(chave.size() - 3, 3, ".DB") != 0)
        chave += ".DB";
    for (const DefTabela &t : Catalogo())
        if (chave == t.nome)
            return &t;
    return nullptr;
}

const DefTabela *EstruturaDoArquivo(const QString &caminho)
{
    const QString arquivo = QFileInfo(caminho).fileName().toUpper();
    if (!arquivo.endsWith(QStringLiteral(".DB")))
        return nullptr;
    const std::string nome = arquivo.toStdString();
    if (const DefTabela *t = CarregarEstrutura(nome))
        return t;
    if (const DefTabela *t = folha::tabelas::CarregarEstruturaFolha(nome))
        return t;
    // Tabela de empresa: prefixo + código de quatro caracteres + ".DB".
    if (arquivo.size() > 7) {
        const DefTabela *t = CarregarEstrutura(nome.substr(0, nome.size() - 7));
        if (t && t->escopo == EscopoTabela::Empresa)
            return t;
    }
    return nullptr;
}

bool CampoDeclarado(const QString &caminho, const QString &campo)
{
    const DefTabela *t = EstruturaDoArquivo(caminho);
    if (!t)
        return true;
    for (const DefCampo &c : t->listaCampos())
        if (QString::fromUtf8(c.nome).compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void InstalarConferenciaCampos()
{
    platform::db::setFieldNameCheck(&CampoDeclarado);
}

#ifndef NDEBUG
namespace {
// Todo programa que usa o catálogo confere os nomes de campo desde a partida.
const bool kConferenciaInstalada = (InstalarConferenciaCampos(), true);
} // namespace
#endif

} // namespace fiscal::tabelas
