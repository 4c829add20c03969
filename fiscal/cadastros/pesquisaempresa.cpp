// Pesquisa de empresa.
#include "fiscal/cadastros/pesquisaempresa.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

namespace fiscal::cadastros {

namespace {

platform::Result<bool> pesquisar(platform::db::Dataset &empresas, const QString &campo, const QString &texto)
{
    if (texto.isEmpty() || !empresas.isActive())
        return false;
    platform::db::LocateOptions opcoes;
    opcoes.caseInsensitive = true;
    opcoes.partialKey = true;
    return empresas.locate(campo, {texto}, opcoes);
}

} // namespace

platform::Result<bool> PesquisarRazaoSocial(platform::db::Dataset &empresas, const QString &texto)
{
    return pesquisar(empresas, fiscal::campos::Razao_Social, texto);
}

platform::Result<bool> PesquisarCodigo(platform::db::Dataset &empresas, const QString &texto)
{
    return pesquisar(empresas, fiscal::campos::Codigo, texto);
}

platform::Status PrepararPesquisa(platform::db::Dataset &empresas)
{
    if (empresas.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = empresas.refresh(); !s)
            return s;
    }
    if (auto *tabela = dynamic_cast<platform::db::Table *>(&empresas))
        return tabela->setIndexName(QStringLiteral("CODIGO INDEX"));
    return {};
}

} // namespace fiscal::cadastros
