// O seletor de empresa do programa fiscal.
#include "fiscal/cadastros/janelas/seletorempresa.h"

#include "fiscal/tabelas/campos.h"

namespace fiscal::janelas {

common::janelas::DefinicaoSeletorEmpresa DefinicaoSeletorFiscal()
{
    common::janelas::DefinicaoSeletorEmpresa d;
    d.campoCodigo = fiscal::campos::Codigo.texto();
    d.campoRazaoSocial = fiscal::campos::Razao_Social.texto();
    d.colunas = {{fiscal::campos::Codigo, fiscal::campos::Codigo},
                 {fiscal::campos::CGC_MF, QStringLiteral("CNPJ/MF")},
                 {fiscal::campos::Razao_Social, fiscal::campos::Razao_Social},
                 {fiscal::campos::Inscricao_Estadual, fiscal::campos::Inscricao_Estadual}};
    return d;
}

TPesquisaEmpresa::TPesquisaEmpresa(QWidget *parent, platform::db::Dataset &empresas, std::function<bool()> fixar)
    : common::janelas::TPesquisaEmpresa(parent, empresas, DefinicaoSeletorFiscal(), std::move(fixar))
{
}

} // namespace fiscal::janelas
