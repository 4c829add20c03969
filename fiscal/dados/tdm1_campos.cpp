// Rótulos, máscaras e campos só de leitura das tabelas do sistema, como as janelas
// de cadastro e as grades os mostram.
#include "fiscal/dados/tdm1.h"

#include <iterator>

namespace fiscal::dados {

namespace {

constexpr AjusteCampo kAjustes[] = {
    {"Empresas", "Cód. da natureza jurídica", "", "999-9;1;_", false},
    {"Empresas", "UF", "", ">a>a;0;_", false},
    {"Empresas", "Cep", "", "99.999-999;0;_", false},
    {"Empresas", "CGC/MF", "", "99.999.999/9999-99;0;_", false},
    {"Empresas", "Data de reg. na Junta", "", "!99/99/0000;1;_", false},
    {"Empresas", "CAE", "", "99.999;1;_", false},
    {"Empresas", "Classe Simples Estadual", "", ">a;1;_", false},
    {"Empresas", "NovoCNAE", "CNAE", "99.99-9/99;1;_", false},
    {"Empresas", "AliqISS", "Alíquota ISS", "", false},
    {"Empresas", "CodEmprMatriz", "Cód. Empresa Matriz", "", false},
    {"Contador", "Cep", "", "99.999-999;0;_", false},
    {"Contador", "CPF", "", "999.999.999-99;1;_", false},
    {"Fornecedores", "CGC", "Cnpj/MF", "", false},
    {"Fornecedores", "Estado", "", ">a>a;0;_", false},
    {"Fornecedores", "CodCtaForn", "Conta Contábil Fornecedor", "", false},
    {"Fornecedores", "CodCtaClie", "Conta Contábil Cliente", "", false},
    {"Fornecedores", "FornMEouEPP", "Forn. ME ou EPP", "", false},
    {"Fornecedores", "Edrc", "Endereço", "", false},
    {"Fornecedores", "Numr", "Número", "", false},
    {"Fornecedores", "Cmpl", "Complemento", "", false},
    {"Fornecedores", "Brro", "Bairro", "", false},
    {"Fornecedores", "Munp", "Município", "", false},
    {"Fornecedores", "Pais", "País", "", false},
    {"Fornecedores", "Tlfn", "Telefone", "", false},
    {"Fornecedores", "Cod_Pais", "Cód. País", "", false},
    {"Fornecedores", "Cod_Mun", "Cód. Município", "", false},
    {"NovoCFOP", "CfTotFat", "", ">a;1;_", false},
    {"NovoCFOP", "CfTotCmpr", "", ">a;1;_", false},
    {"NovoCFOP", "CfTotDevFat", "", ">a;1;_", false},
    {"NovoCFOP", "CfTotDevCmpr", "", ">a;1;_", false},
    {"Historic", "NumSeq", "", "", true},
    {"Historic", "CodHist", "Código", "", false},
    {"Historic", "Descricao", "Descrição", "", false},
    {"Historic", "CodConta", "Cód. Conta", "", false},
    {"ContasCx", "NumSeq", "", "", true},
    {"ContasCx", "CodConta", "Código", "", false},
    {"ContasCx", "Descricao", "Descrição", "", false},
    {"ContasCx", "EntradaSaida", "E/S", "", false},
    {"ContasCx", "CentroCusto", "Centro de Custo", "", false},
    {"TbIE_ST_UF", "CodgEmpr", "Cód. Empresa", "", false},
    {"TbIE_ST_UF", "UF_ST", "UF", "", false},
    {"TbIE_ST_UF", "IE_ST", "Insc. Estadual ST", "", false},
    {"TbNatZ", "Cod_Nat", "Código", "", false},
    {"TbNatZ", "Descr_Nat", "Descrição da natureza", "", false},
    {"TbInfC", "Cod_Inf", "Código", "", false},
    {"TbInfC", "Txt1", "Linha 1", "", false},
    {"TbInfC", "Txt2", "Linha 2", "", false},
    {"TbInfC", "Txt3", "Linha 3", "", false},
    {"TbObsv", "Cod_Obsv", "Código", "", false},
    {"TbObsv", "Txt1", "Linha 1", "", false},
    {"TbObsv", "Txt2", "Linha 2", "", false},
    {"TbObsv", "Txt3", "Linha 3", "", false},
    {"TbMailing", "ID", "", "", true},
    {"TbEmail", "ID", "", "", true},
    {"TbSpedPrmt", "ID", "", "", true},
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
