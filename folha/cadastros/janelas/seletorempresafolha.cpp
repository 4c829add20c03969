// O seletor de empresa da folha.
#include "folha/cadastros/janelas/seletorempresafolha.h"

#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/regrasempresafolha.h"
#include "platform/errors/logfailure.h"

namespace folha::janelas {

common::janelas::DefinicaoSeletorEmpresa DefinicaoSeletorFolha(std::function<bool()> filtrarInativas)
{
    namespace cf = folha::campos;
    common::janelas::DefinicaoSeletorEmpresa d;
    d.campoCodigo = cf::Codigo.texto();
    d.campoRazaoSocial = cf::Razao_Social.texto();
    d.titulo = QStringLiteral("Vorn");
    d.noMeioDaTela = true;
    d.colunas = {{cf::Codigo, cf::Codigo},
                 {cf::CGC_MF, QStringLiteral("CNPJ/MF")},
                 {cf::Razao_Social, cf::Razao_Social},
                 {cf::Inscricao_Estadual, cf::Inscricao_Estadual}};
    d.aoMostrar = [filtrarInativas](platform::db::Dataset &empresas) {
        platform::logFailure(cadastros::ReporFiltroEmpresasAtivas(empresas, filtrarInativas && filtrarInativas()),
                             u"Seletor de empresa: filtro das inativas");
    };
    return d;
}

} // namespace folha::janelas
