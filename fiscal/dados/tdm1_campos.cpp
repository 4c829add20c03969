// Rótulos, máscaras e campos só de leitura das tabelas do sistema, como as janelas
// de cadastro e as grades os mostram.
#include "fiscal/dados/tdm1.h"
#include "fiscal/tabelas/campos.h"

#include <iterator>

namespace fiscal::dados {

namespace {

constexpr AjusteCampo kAjustes[] = {
    {"Empresas", fiscal::campos::Cod_da_natureza_juridica, "", "999-9;1;_", false},
    {"Empresas", fiscal::campos::UF, "", ">a>a;0;_", false},
    {"Empresas", fiscal::campos::Cep, "", "99.999-999;0;_", false},
    {"Empresas", fiscal::campos::CGC_MF, "", "99.999.999/9999-99;0;_", false},
    {"Empresas", fiscal::campos::Data_de_reg_na_Junta, "", "!99/99/0000;1;_", false},
    {"Empresas", fiscal::campos::CAE, "", "99.999;1;_", false},
    {"Empresas", fiscal::campos::Classe_Simples_Estadual, "", ">a;1;_", false},
    {"Empresas", fiscal::campos::NovoCNAE, "CNAE", "99.99-9/99;1;_", false},
    {"Empresas", fiscal::campos::AliqISS, "Alíquota ISS", "", false},
    {"Empresas", fiscal::campos::CodEmprMatriz, "Cód. Empresa Matriz", "", false},
    {"Contador", fiscal::campos::Cep, "", "99.999-999;0;_", false},
    {"Contador", fiscal::campos::CPF, "", "999.999.999-99;1;_", false},
    {"Fornecedores", fiscal::campos::CGC, "Cnpj/MF", "", false},
    {"Fornecedores", fiscal::campos::Estado, "", ">a>a;0;_", false},
    {"Fornecedores", fiscal::campos::CodCtaForn, "Conta Contábil Fornecedor", "", false},
    {"Fornecedores", fiscal::campos::CodCtaClie, "Conta Contábil Cliente", "", false},
    {"Fornecedores", fiscal::campos::FornMEouEPP, "Forn. ME ou EPP", "", false},
    {"Fornecedores", fiscal::campos::Edrc, "Endereço", "", false},
    {"Fornecedores", fiscal::campos::Numr, "Número", "", false},
    {"Fornecedores", fiscal::campos::Cmpl, "Complemento", "", false},
    {"Fornecedores", fiscal::campos::Brro, "Bairro", "", false},
    {"Fornecedores", fiscal::campos::Munp, "Município", "", false},
    {"Fornecedores", fiscal::campos::Pais, "País", "", false},
    {"Fornecedores", fiscal::campos::Tlfn, "Telefone", "", false},
    {"Fornecedores", fiscal::campos::Cod_Pais, "Cód. País", "", false},
    {"Fornecedores", fiscal::campos::Cod_Mun, "Cód. Município", "", false},
    {"NovoCFOP", fiscal::campos::CfTotFat, "", ">a;1;_", false},
    {"NovoCFOP", fiscal::campos::CfTotCmpr, "", ">a;1;_", false},
    {"NovoCFOP", fiscal::campos::CfTotDevFat, "", ">a;1;_", false},
    {"NovoCFOP", fiscal::campos::CfTotDevCmpr, "", ">a;1;_", false},
    {"Historic", fiscal::campos::NumSeq, "", "", true},
    {"Historic", fiscal::campos::CodHist, "Código", "", false},
    {"Historic", fiscal::campos::Descricao_SemAcento, "Descrição", "", false},
    {"Historic", fiscal::campos::CodConta, "Cód. Conta", "", false},
    {"ContasCx", fiscal::campos::NumSeq, "", "", true},
    {"ContasCx", fiscal::campos::CodConta, "Código", "", false},
    {"ContasCx", fiscal::campos::Descricao_SemAcento, "Descrição", "", false},
    {"ContasCx", fiscal::campos::EntradaSaida, "E/S", "", false},
    {"ContasCx", fiscal::campos::CentroCusto, "Centro de Custo", "", false},
    {"TbIE_ST_UF", fiscal::campos::CodgEmpr, "Cód. Empresa", "", false},
    {"TbIE_ST_UF", fiscal::campos::UF_ST, "UF", "", false},
    {"TbIE_ST_UF", fiscal::campos::IE_ST, "Insc. Estadual ST", "", false},
    {"TbNatZ", fiscal::campos::Cod_Nat, "Código", "", false},
    {"TbNatZ", fiscal::campos::Descr_Nat, "Descrição da natureza", "", false},
    {"TbInfC", fiscal::campos::Cod_Inf, "Código", "", false},
    {"TbInfC", fiscal::campos::Txt1, "Linha 1", "", false},
    {"TbInfC", fiscal::campos::Txt2, "Linha 2", "", false},
    {"TbInfC", fiscal::campos::Txt3, "Linha 3", "", false},
    {"TbObsv", fiscal::campos::Cod_Obsv, "Código", "", false},
    {"TbObsv", fiscal::campos::Txt1, "Linha 1", "", false},
    {"TbObsv", fiscal::campos::Txt2, "Linha 2", "", false},
    {"TbObsv", fiscal::campos::Txt3, "Linha 3", "", false},
    {"TbMailing", fiscal::campos::ID, "", "", true},
    {"TbEmail", fiscal::campos::ID, "", "", true},
    {"TbSpedPrmt", fiscal::campos::ID, "", "", true},
};

} // namespace

std::span<const AjusteCampo> AjustesCampos() { return kAjustes; }

const AjusteCampo *AjusteDoCampo(const QString &conjunto, const QString &campo)
{
    for (const AjusteCampo &a : kAjustes)
        if (conjunto == QString::fromUtf8(a.conjunto) && campo == QString::fromUtf8(a.campo))
            return &a;
    return nullptr;
}

} // namespace fiscal::dados
