// Pesquisa de empresa: a comum aos dois programas, nos campos do cadastro fiscal.
#include "fiscal/cadastros/pesquisaempresa.h"

#include "common/cadastros/pesquisaempresa.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::cadastros {

platform::Result<bool> PesquisarRazaoSocial(platform::db::Dataset &empresas, const QString &texto)
{
    return common::cadastros::PesquisarEmpresa(empresas, fiscal::campos::Razao_Social, texto);
}

platform::Result<bool> PesquisarCodigo(platform::db::Dataset &empresas, const QString &texto)
{
    return common::cadastros::PesquisarEmpresa(empresas, fiscal::campos::Codigo, texto);
}

platform::Status PrepararPesquisa(platform::db::Dataset &empresas)
{
    return common::cadastros::PrepararPesquisa(empresas, QStringLiteral("CODIGO INDEX"));
}

} // namespace fiscal::cadastros
