// Os campos de mesmo nome nos cadastros de empresas dos dois programas, que a cópia
// de uma empresa de um programa para o outro leva como estão.
#pragma once

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomecampo.h"

namespace common::tabelas {

namespace cfe = folha::campos;

inline constexpr NomeCampo kCamposEmpresaComuns[] = {
    cfe::Razao_Social, cfe::Nome_Fantasia, cfe::Cod_da_natureza_juridica, cfe::Endereco, cfe::Numero, cfe::Complemento,
    cfe::Bairro, cfe::Municipio, cfe::UF, cfe::Cep, cfe::Caixa_Postal, cfe::Telefone, cfe::Fax, cfe::Correio_Eletronico,
    cfe::Pessoa_p_Contato, cfe::CGC_MF, cfe::CEI_INSS, cfe::Inscricao_Estadual, cfe::Inscricao_Municipal, cfe::NIRC,
    cfe::Data_de_reg_na_Junta, cfe::Ramo_de_atividade, cfe::Capital_Nominal, cfe::Capital_Integralizado,
    cfe::Porte_da_empresa};

} // namespace common::tabelas
