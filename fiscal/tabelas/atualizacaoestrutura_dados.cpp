// Listas de atualização de estrutura das tabelas que mudaram entre versões do
// programa, da mudança mais recente para a mais antiga.
#include "fiscal/tabelas/atualizacaoestrutura.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::tabelas {
namespace {
using enum PassoAtualizacao::Tipo;
using enum PassoAtualizacao::Sonda;

constexpr PassoAtualizacao pENTR[] = {
    {Alter, "ADD BCIcmsAT MONEY, ADD IcmsAT MONEY", fiscal::campos::IcmsAT, CampoAusente, 0},
    {Alter, "ADD Cod_Nat_Padr CHARACTER(4), ADD Cod_Inf CHARACTER(6), ADD Cod_Sit CHARACTER(10), ADD Chv_NFe CHARACTER(44), ADD VlrDesc MONEY, Add VlrAbatNT MONEY, ADD VlrFrt MONEY, ADD VlrSgr MONEY, ADD VLrDesp MONEY, ADD Pis_ST Money, ADD Cofins_ST MONEY, ADD IR_ST MONEY, ADD CSSL_ST MONEY, ADD Pis MONEY, ADD Cofins MONEY, ADD IR MONEY, ADD CSLL MONEY, ADD Cod_Mun_Col CHARACTER(7), ADD Cod_Mun_Entg CHARACTER(7), ADD Qtd_Vol NUMERIC, ADD Peso_Brt NUMERIC, ADD Peso_Liq NUMERIC, ADD Vl_Forn MONEY, ADD Vl_Serv MONEY, ADD Vl_Terc MONEY, ADD VL_DA MONEY", fiscal::campos::Cod_Nat_Padr, CampoAusente, 0},
    {Alter, "ADD UsoDinamico1 CHARACTER(20)", fiscal::campos::UsoDinamico1, CampoAusente, 0},
    {Alargar, "", fiscal::campos::Nota, Nenhuma, 20},
    {Alargar, "", fiscal::campos::NotaA, Nenhuma, 20},
    {Alargar, "", fiscal::campos::Especie, Nenhuma, 20},
    {Alter, "ADD SN_CodAnexo CHARACTER(2)", fiscal::campos::SN_CodAnexo, CampoAusente, 0},
    {Alter, "ADD BnfcFscl CHARACTER(1), ADD NFCanc CHARACTER(1), ADD AliqIntSaid NUMERIC(18,2), ADD ImpRural MONEY, ADD BCIcmsST MONEY", fiscal::campos::BnfcFscl, CampoAusente, 0},
    {Alter, "ADD MovimentaCombustiveis CHARACTER(1), ADD TipoEmissao CHARACTER(1), ADD TipoFrete CHARACTER(1), ADD Transp_CnpjCpf CHARACTER(18), ADD Transp_IE CHARACTER(18), ADD Transp_UF CHARACTER(2), ADD Transp_Modalidade CHARACTER(1), ADD Transp_Placa1 CHARACTER(7), ADD Transp_PlacaUF1 CHARACTER(2), ADD Transp_Placa2 CHARACTER(7), ADD Transp_PlacaUF2 CHARACTER(2), ADD Transp_Placa3 CHARACTER(7), ADD Transp_PlacaUF3 CHARACTER(2), ADD Saida_Cnpj CHARACTER(18), ADD Saida_IE CHARACTER(18), ADD Saida_UF CHARACTER(2), ADD Entrega_Cnpj CHARACTER(18), ADD Entrega_IE CHARACTER(18), ADD Entrega_UF CHARACTER(2)", fiscal::campos::MovimentaCombustiveis, CampoAusente, 0},
    {Alter, "ADD VlrExclusoes44 MONEY, ADD VlrExclusoes45 MONEY, ADD VlrExclusoes46 MONEY, ADD VlrExclusoes47 MONEY, ADD VlrExclusoes48 MONEY, ADD VlrExclusoes49 MONEY, ADD VlrExclusoes50 MONEY, ADD VlrExclusoes51 MONEY, ADD VlrExclusoes52 MONEY, ADD VlrExclusoes53 MONEY, ADD VlrExclusoes54 MONEY, ADD VlrExclusoes55 MONEY, ADD VlrExclusoes56 MONEY, ADD VlrExclusoes60 MONEY", fiscal::campos::VlrExclusoes44, CampoAusente, 0},
    {Alter, "DROP CODCONTA, ADD CODCONTA CHARACTER(4)", fiscal::campos::CODCONTA, TamanhoDiferente, 4},
};
constexpr PassoAtualizacao pSAID[] = {
    {Alter, "ADD Cod_Nat_Padr CHARACTER(4), ADD Cod_Inf CHARACTER(6), ADD Cod_Sit CHARACTER(10), ADD Chv_NFe CHARACTER(44), ADD VlrDesc MONEY, Add VlrAbatNT MONEY, ADD VlrFrt MONEY, ADD VlrSgr MONEY, ADD VLrDesp MONEY, ADD Pis_ST Money, ADD Cofins_ST MONEY, ADD IR_ST MONEY, ADD CSSL_ST MONEY, ADD Pis MONEY, ADD Cofins MONEY, ADD IR MONEY, ADD CSLL MONEY, ADD Cod_Mun_Col CHARACTER(7), ADD Cod_Mun_Entg CHARACTER(7), ADD Qtd_Vol NUMERIC, ADD Peso_Brt NUMERIC, ADD Peso_Liq NUMERIC, ADD Vl_Forn MONEY, ADD Vl_Serv MONEY, ADD Vl_Terc MONEY, ADD VL_DA MONEY, ADD EmitiuECF CHARACTER(1), ADD Cod_Cons CHARACTER(2), ADD Cons_Kwh NUMERIC, ADD SubSérie CHARACTER(5) ", fiscal::campos::Cod_Nat_Padr, CampoAusente, 0},
    {Alter, "ADD UsoDinamico1 CHARACTER(20)", fiscal::campos::UsoDinamico1, CampoAusente, 0},
    {Alargar, "", fiscal::campos::Nota, Nenhuma, 20},
    {Alargar, "", fiscal::campos::NotaA, Nenhuma, 20},
    {Alargar, "", fiscal::campos::Especie, Nenhuma, 20},
    {Alter, "ADD SN_CodAnexo CHARACTER(2)", fiscal::campos::SN_CodAnexo, CampoAusente, 0},
    {Alter, "ADD BnfcFscl CHARACTER(1), ADD NFCanc CHARACTER(1), ADD AliqIntSaid NUMERIC(18,2), ADD ImpRural MONEY, ADD BCIcmsST MONEY", fiscal::campos::BnfcFscl, CampoAusente, 0},
    {Alter, "ADD MovimentaCombustiveis CHARACTER(1), ADD TipoEmissao CHARACTER(1), ADD TipoFrete CHARACTER(1), ADD Transp_CnpjCpf CHARACTER(18), ADD Transp_IE CHARACTER(18), ADD Transp_UF CHARACTER(2), ADD Transp_Modalidade CHARACTER(1), ADD Transp_Placa1 CHARACTER(7), ADD Transp_PlacaUF1 CHARACTER(2), ADD Transp_Placa2 CHARACTER(7), ADD Transp_PlacaUF2 CHARACTER(2), ADD Transp_Placa3 CHARACTER(7), ADD Transp_PlacaUF3 CHARACTER(2), ADD Saida_Cnpj CHARACTER(18), ADD Saida_IE CHARACTER(18), ADD Saida_UF CHARACTER(2), ADD Entrega_Cnpj CHARACTER(18), ADD Entrega_IE CHARACTER(18), ADD Entrega_UF CHARACTER(2)", fiscal::campos::MovimentaCombustiveis, CampoAusente, 0},
    {Alter, "ADD VlrExclusoes25 MONEY, ADD VlrExclusoes27 MONEY, ADD VlrExclusoes29 MONEY, ADD VlrExclusoes32 MONEY, ADD VlrExclusoes33 MONEY, ADD VlrExclusoes35 MONEY, ADD VlrExclusoes36 MONEY, ADD VlrExclusoes37 MONEY, ADD VlrExclusoes39 MONEY, ADD VlrExclusoes40 MONEY", fiscal::campos::VlrExclusoes25, CampoAusente, 0},
    {Alter, "ADD NFAcbt_UF CHARACTER(2), ADD NFAcbt_RazaoSocial CHARACTER(40),  ADD NFAcbt_Cnpj CHARACTER(22),  ADD NFAcbt_IE CHARACTER(18), ADD NFAcbt_DtEmss Date,  ADD NFAcbt_Especie CHARACTER(4), ADD NFAcbt_Serie CHARACTER(4),  ADD NFAcbt_Nota CHARACTER(7), ADD NFAcbt_VlrTotl NUMERIC(18,2),  ADD NFAcbt_TipoFrte CHARACTER(1)", fiscal::campos::NFAcbt_UF, CampoAusente, 0},
    {Alter, "DROP CODCONTA, ADD CODCONTA CHARACTER(4)", fiscal::campos::CODCONTA, TamanhoDiferente, 4},
};
constexpr PassoAtualizacao pINVE[] = {
    {Alargar, "", fiscal::campos::AliqTrib, Nenhuma, 5},
    {Alter, "ADD Ind_Prop CHARACTER(1), ADD Cod_Cta CHARACTER(30), ADD CNPJProprietario CHARACTER(20) ", fiscal::campos::CNPJProprietario, CampoAusente, 0},
};
constexpr PassoAtualizacao pICMO[] = {
    {Alter, "ADD Sped_AjDebitos_Cod1 CHARACTER(15), ADD Sped_AjDebitos_Cod2 CHARACTER(15), ADD Sped_AjDebitos_Cod3 CHARACTER(15), ADD Sped_EstnCred_Cod1 CHARACTER(15), ADD Sped_EstnCred_Cod2 CHARACTER(15), ADD Sped_EstnCred_Cod3 CHARACTER(15), ADD Sped_AjCreditos_Cod1 CHARACTER(15), ADD Sped_AjCreditos_Cod2 CHARACTER(15), ADD Sped_AjCreditos_Cod3 CHARACTER(15), ADD Sped_EstnDeb_Cod1 CHARACTER(15), ADD Sped_EstnDeb_Cod2 CHARACTER(15), ADD Sped_EstnDeb_Cod3 CHARACTER(15), ADD Sped_Deducoes_Cod1 CHARACTER(15), ADD Sped_Deducoes_Cod2 CHARACTER(15), ADD Sped_Deducoes_Cod3 CHARACTER(15), ADD Sped_DebtEspc_Hist1 CHARACTER(30), ADD Sped_DebtEspc_Hist2 CHARACTER(30), ADD Sped_DebtEspc_Hist3 CHARACTER(30), ADD Sped_DebtEspc_Vlr1 MONEY, ADD Sped_DebtEspc_Vlr2 MONEY, ADD Sped_DebtEspc_Vlr3 MONEY, ADD Sped_DebtEspc_TotlVlr MONEY, ADD Sped_DebtEspc_Cod1 CHARACTER(15), ADD Sped_DebtEspc_Cod2 CHARACTER(15), ADD Sped_DebtEspc_Cod3 CHARACTER(15) ", fiscal::campos::Sped_AjDebitos_Cod1, CampoAusente, 0},
};
constexpr PassoAtualizacao pCOMP[] = {
    {Alter, "ADD ComprasAcumuladas MONEY ", fiscal::campos::ComprasAcumuladas, CampoAusente, 0},
};
constexpr PassoAtualizacao pNOVOCFOP[] = {
    {Alter, "ADD SN_CodAnexo CHARACTER(2)", fiscal::campos::SN_CodAnexo, CampoAusente, 0},
};
constexpr PassoAtualizacao pECFM[] = {
    {Alter, "ADD CRO CHARACTER(3), ADD VlrPis MONEY, ADD VlrCofins MONEY, ADD CodECF CHARACTER(3) ", fiscal::campos::CodECF, CampoAusente, 0},
    {Alargar, "", fiscal::campos::NumrSerieFabric, Nenhuma, 20},
    {Alter, "ADD CnpjCpf CHARACTER(18)", fiscal::campos::CnpjCpf, CampoAusente, 0},
};
constexpr PassoAtualizacao pECFA[] = {
    {Alter, "ADD SN_CodAnexo CHARACTER(2)", fiscal::campos::SN_CodAnexo, CampoAusente, 0},
    {Alter, "ADD CFOP CHARACTER(4), ADD CCA CHARACTER(4)", fiscal::campos::CFOP, CampoAusente, 0},
};
constexpr PassoAtualizacao pRCPE[] = {
    {Alter, "ADD CodigoServico CHARACTER(11), ADD CodigoTerminal CHARACTER(10) ", fiscal::campos::CodigoServico, CampoAusente, 0},
    {Alter, "ADD Cod_Nat CHARACTER(4), ADD Ind_Mov CHARACTER(1),ADD CST_Icms CHARACTER(3), ADD AliqIcmsST NUMERIC, ADD CST_Ipi CHARACTER(2), ADD Cod_Enq CHARACTER(3), ADD CST_Pis CHARACTER(2), ADD BCPis MONEY, ADD AliqPis NUMERIC, ADD VlrPis MONEY, ADD QuantBCPis NUMERIC,  ADD AliqPisReais MONEY, ADD CST_Cofins CHARACTER(2), ADD BCCofins MONEY, ADD AliqCofins NUMERIC, ADD VlrCofins MONEY, ADD QuantBCCofins NUMERIC, ADD AliqCofinsReais MONEY, ADD CodCta CHARACTER(30), ADD VlRedBCIcms MONEY, ADD QtdCanc NUMERIC, ADD VlrCanc MONEY, ADD CodClass CHARACTER(4), ADD IndRec CHARACTER(1) ", fiscal::campos::Cod_Nat, CampoAusente, 0},
    {Alter, "ADD CFOP CHARACTER(4), ADD CCA CHARACTER(4)", fiscal::campos::CFOP, CampoAusente, 0},
    // O documento do estoque tem as larguras do documento dos livros de onde é copiado.
    {Alargar, "", fiscal::campos::Especie_SemAcento, Nenhuma, 20},
    {Alargar, "", fiscal::campos::Nota, Nenhuma, 20},
    {Alargar, "", fiscal::campos::NotaA, Nenhuma, 20},
};
// O mapa fiscal recebe o número da nota no NCOOID e o número de série do emissor.
constexpr PassoAtualizacao pMAPAFISC[] = {
    {Alargar, "", fiscal::campos::NCOOID, Nenhuma, 20},
    {Alargar, "", fiscal::campos::NumrSerieFabric, Nenhuma, 20},
};
constexpr PassoAtualizacao pSERV[] = {
    {Alter, "ADD NatzOprc CHARACTER(1) ", fiscal::campos::NatzOprc, CampoAusente, 0},
    {Alter, "ADD TipoRecolhimentoIss CHARACTER(1), ADD CNAEAtiv CHARACTER(9), ADD SubSerieNF CHARACTER(2), ADD MunpPrestServ CHARACTER(30), ADD UFPrestServ CHARACTER(2) ", fiscal::campos::TipoRecolhimentoIss, CampoAusente, 0},
    {Alter, "ADD Cod_Nat_Padr CHARACTER(4), ADD Cod_Inf CHARACTER(6), ADD Cod_Sit CHARACTER(10), ADD Chv_NFe CHARACTER(44), ADD VlrDesc MONEY, Add VlrAbatNT MONEY, ADD VlrFrt MONEY, ADD VlrSgr MONEY, ADD VLrDesp MONEY, ADD Pis_ST Money, ADD Cofins_ST MONEY, ADD IR_ST MONEY, ADD CSSL_ST MONEY, ADD Pis MONEY, ADD Cofins MONEY, ADD IR MONEY, ADD CSLL MONEY, ADD Cod_Mun_Col CHARACTER(7), ADD Cod_Mun_Entg CHARACTER(7), ADD Qtd_Vol NUMERIC, ADD Peso_Brt NUMERIC, ADD Peso_Liq NUMERIC, ADD Vl_Forn MONEY, ADD Vl_Serv MONEY, ADD Vl_Terc MONEY, ADD VL_DA MONEY, ADD EmitiuECF CHARACTER(1) ", fiscal::campos::Cod_Nat_Padr, CampoAusente, 0},
    {Alter, "ADD UsoDinamico1 CHARACTER(20)", fiscal::campos::UsoDinamico1, CampoAusente, 0},
    {Alargar, "", fiscal::campos::Nota, Nenhuma, 20},
    {Alargar, "", fiscal::campos::NotaA, Nenhuma, 20},
    {Alargar, "", fiscal::campos::Especie, Nenhuma, 20},
    {Alter, "ADD SN_CodAnexo CHARACTER(2)", fiscal::campos::SN_CodAnexo, CampoAusente, 0},
    {Alter, "ADD BnfcFscl CHARACTER(1), ADD NFCanc CHARACTER(1), ADD AliqIntSaid NUMERIC(18,2), ADD ImpRural MONEY, ADD BCIcmsST MONEY, ADD VlrRetidoCofins MONEY, ADD VlrRetidoPis MONEY, ADD VlrRetidoCSSL MONEY, ADD VlrRetidoInss MONEY, ADD CodGPS CHARACTER(10)", fiscal::campos::BnfcFscl, CampoAusente, 0},
    {Alter, "DROP CODCONTA, ADD CODCONTA CHARACTER(4)", fiscal::campos::CODCONTA, TamanhoDiferente, 4},
};
constexpr PassoAtualizacao pRECE[] = {
    {Alter, "ADD FatAnexoI MONEY, ADD FatAnexoII MONEY, ADD FatAnexoIII MONEY, ADD FatAnexoIV MONEY, ADD FatAnexoV MONEY, ADD FatAnexoVI MONEY, ADD FatAnexoVII MONEY, ADD FatAnexoVIII MONEY, ADD FatUltm12 MONEY, ADD TotalFolhaUltm12 MONEY, ADD RelacaoFolhaFat MONEY", fiscal::campos::FatAnexoI, CampoAusente, 0},
    {Alter, "ADD ReceitaServicos MONEY, ADD ReceitaAcumServicos MONEY ", fiscal::campos::ReceitaServicos, CampoAusente, 0},
};
constexpr PassoAtualizacao pLOTD[] = {
    {Alter, "ADD Ind_Lcto CHARACTER(4) ", fiscal::campos::Ind_Lcto, CampoAusente, 0},
};
constexpr PassoAtualizacao pDEMO[] = {
    {Alter, "ADD Periodo CHARACTER(4)", fiscal::campos::Periodo, CampoAusente, 0},
};
constexpr PassoAtualizacao pDIAR[] = {
    {Alter, "ADD CodgCentroCusto CHARACTER(4)", fiscal::campos::CodgCentroCusto, CampoAusente, 0},
    {Alter, "ADD CodHist CHARACTER(4), ADD Hist1 CHARACTER(40), ADD Hist2 CHARACTER(40), ADD Hist3 CHARACTER(40), ADD Hist4 CHARACTER(40), ADD Hist5 CHARACTER(40)", fiscal::campos::CodHist, CampoAusente, 0},
};
constexpr PassoAtualizacao pCONT[] = {
    {Alter, "ADD CodDemoPers1 CHARACTER(4), ADD CodDemoPers2 CHARACTER(4), ADD CodDemoPers3 CHARACTER(4), ADD CodDemoPers4 CHARACTER(4), ADD CodDemoPers5 CHARACTER(4), ADD CodDemoPers6 CHARACTER(4), ADD CodDemoPers7 CHARACTER(4), ADD CodDemoPers8 CHARACTER(4), ADD CodDemoPers9 CHARACTER(4), ADD CodDemoPers10 CHARACTER(4)", fiscal::campos::CodDemoPers1, CampoAusente, 0},
    {Alter, "ADD CodCtaRef CHARACTER(20)", fiscal::campos::CodCtaRef, CampoAusente, 0},
    {Alter, "ADD CodContaReduzido CHARACTER(20)", fiscal::campos::CodContaReduzido, CampoAusente, 0},
};
constexpr PassoAtualizacao pCAIX[] = {
    {Alter, "ADD CodOperacao CHARACTER(2)", fiscal::campos::CodOperacao, CampoAusente, 0},
};
constexpr PassoAtualizacao pRAZA[] = {
    {Alter, "ADD CodgCentroCusto CHARACTER(4)", fiscal::campos::CodgCentroCusto, CampoAusente, 0},
};
constexpr PassoAtualizacao pITEM[] = {
    {Alter, "ADD Tipo_Item CHARACTER(3), ADD Cod_NCM CHARACTER(8), ADD Ex_Ipi CHARACTER(3), ADD Cod_Gen CHARACTER(2), ADD Cod_Lst CHARACTER(4), ADD Cod_Ant_Item CHARACTER(60), ADD Cod_Comb_Anp CHARACTER(60), ADD Ind_Prop CHARACTER(1), ADD CNPJ_Prop CHARACTER(18) ", fiscal::campos::CNPJ_Prop, CampoAusente, 0},
    {Alter, "ADD SaldoImpressao NUMERIC(18,2) ", fiscal::campos::SaldoImpressao, CampoAusente, 0},
    {Alter, "ADD ExportaRegistro88 CHARACTER(1)", fiscal::campos::ExportaRegistro88, CampoAusente, 0},
    {Alter, "ADD StucTrbt CHARACTER(6), ADD PercReducaoBCIcms NUMERIC(18,2), ADD BCIcmsST NUMERIC(18,2) ", fiscal::campos::StucTrbt, CampoAusente, 0},
};
constexpr PassoAtualizacao pRCBR[] = {
    {Alter, "ADD Ind_Emit CHARACTER(1), ADD Ind_Tit CHARACTER(2), ADD Descr_Tit CHARACTER(100) ", fiscal::campos::Descr_Tit, CampoAusente, 0},
};
constexpr PassoAtualizacao pPGAR[] = {
    {Alter, "ADD Ind_Emit CHARACTER(1), ADD Ind_Tit CHARACTER(2), ADD Descr_Tit CHARACTER(100) ", fiscal::campos::Descr_Tit, CampoAusente, 0},
};
constexpr PassoAtualizacao pEMPRESA2[] = {
    {Alter, "ADD COD_MUN CHARACTER(7) ", fiscal::campos::COD_MUN, CampoAusente, 0},
    {Alter, "ADD Sped_Path CHARACTER(254) ", fiscal::campos::Sped_Path, CampoAusente, 0},
    {Alargar, "", fiscal::campos::CNAE, Nenhuma, 9},
    {Alter, "ADD RGSocio CHARACTER(30), ADD CPFContador CHARACTER(20), ADD RGContador CHARACTER(30) ", fiscal::campos::RGSocio, CampoAusente, 0},
    {Alter, "ADD CtaRP_Ind_Emit CHARACTER(1), ADD CtaRP_Ind_Tit CHARACTER(2), ADD CtaRP_Descr_Tit CHARACTER(100) ", fiscal::campos::CtaRP_Descr_Tit, CampoAusente, 0},
    {Alter, "ADD AliqIcms NUMERIC(18,3) ", fiscal::campos::AliqIcms, CampoAusente, 0},
    {Alter, "ADD Sped_Cod_Fin CHARACTER(1), ADD Sped_Dt_Ini DATE, ADD Sped_Dt_Fin DATE, ADD Suframa CHARACTER(10),ADD RazaoSocial60 CHARACTER(60), ADD Fantasia CHARACTER(60), ADD Sped_Ind_Perfil CHARACTER(5), ADD Sped_Ind_Ativ CHARACTER(5), ADD ExportaSped CHARACTER(1), ADD Sped_Ind_PerApurIpi CHARACTER(1), ADD Sped_Cod_Cta_Padr CHARACTER(30) ", fiscal::campos::Sped_Cod_Fin, CampoAusente, 0},
    {Alargar, "", fiscal::campos::Correio_Eletronico, Nenhuma, 250},
    {Alter, "ADD SN_AliqIRPJ NUMERIC(18,3), ADD SN_AliqCSLL NUMERIC(18,3), ADD SN_AliqCofins NUMERIC(18,3), ADD SN_AliqPis NUMERIC(18,3),ADD SN_AliqInss NUMERIC(18,3), ADD SN_AliqIcms NUMERIC(18,3), ADD SN_AliqIpi NUMERIC(18,3), ADD SN_AliqIss NUMERIC(18,3)", fiscal::campos::SN_AliqIcms, CampoAusente, 0},
    {Alter, "ADD CPFSocio CHARACTER(11), ADD CodAcessoRFB CHARACTER(20), ADD NumrReciboUltmIRPF CHARACTER(25), ADD SN_VariosAnexos CHARACTER(1),ADD SN_AnexoPrincipal CHARACTER(2), ADD SN_FatAnoAnterior MONEY, ADD SN_UltmAliq CHARACTER(5), ADD CodEmpresaDP CHARACTER(4)", fiscal::campos::CPFSocio, CampoAusente, 0},
    {Alter, "ADD CodEmprMatriz CHARACTER(4)", fiscal::campos::CodEmprMatriz, CampoAusente, 0},
    {Alter, "ADD AliqISS NUMERIC(18,2)", fiscal::campos::AliqISS, CampoAusente, 0},
    {Alter, "ADD PrdoAprcIRPJCSSL CHARACTER(2)", fiscal::campos::PrdoAprcIRPJCSSL, CampoAusente, 0},
    {Alter, "ADD ExportaRegistro88 CHARACTER(1), ADD Registro88SemMov CHARACTER(1)", fiscal::campos::ExportaRegistro88, CampoAusente, 0},
    {Alter, "ADD UltmPeriodoSimples DATE, ADD UltmPeriodoCofins DATE, ADD UltmPeriodoPis DATE, ADD UltmPeriodoIRPJ DATE, ADD UltmPeriodoCssl DATE, ADD UltmPeriodoIRRF DATE, ADD UltmPeriodoIPI DATE, ADD UltmPeriodoICMS DATE, ADD UltmPeriodoISS DATE, ADD Blco_NomeSocio CHARACTER(60), ADD Blco_CargoSocio CHARACTER(60), ADD Blco_NomeContador CHARACTER(60), ADD Blco_CargoContador CHARACTER(60)", fiscal::campos::UltmPeriodoSimples, CampoAusente, 0},
    {Alter, "ADD CodgEmprRedoZazo INTEGER, ADD ExptImgRedoZazo CHARACTER(1)", fiscal::campos::CodgEmprRedoZazo, CampoAusente, 0},
    {Alter, "ADD AdicReceServ CHARACTER(1), ADD CofinsNaoCumulativo CHARACTER(1), ADD PisNaoCumulativo CHARACTER(1)", fiscal::campos::AdicReceServ, CampoAusente, 0},
    {Alter, "ADD NovoCNAE CHARACTER(10)", fiscal::campos::NovoCNAE, CampoAusente, 0},
};
constexpr PassoAtualizacao pFORNECED[] = {
    {Alter, "ADD TipoRua CHARACTER(15) ", fiscal::campos::TipoRua, CampoAusente, 0},
    {Alter, "ADD InscMunp CHARACTER(30) ", fiscal::campos::InscMunp, CampoAusente, 0},
    {Alter, "ADD Cod_Pais CHARACTER(5), ADD Cod_Mun CHARACTER(7), ADD Suframa CHARACTER(10) ", fiscal::campos::Cod_Pais, CampoAusente, 0},
    {Alter, "ADD Edrc CHARACTER(60), ADD Numr CHARACTER(60), ADD Cmpl CHARACTER(60), ADD Brro CHARACTER(60), ADD Munp CHARACTER(60), ADD Cep CHARACTER(8), ADD Pais CHARACTER(60), ADD Tlfn CHARACTER(20) ", fiscal::campos::Edrc, CampoAusente, 0},
    {Alter, "ADD FornMEouEPP CHARACTER(2)", fiscal::campos::FornMEouEPP, CampoAusente, 0},
    {Alter, "ADD CodCtaForn CHARACTER(9), ADD CodCtaClie CHARACTER(9)", fiscal::campos::CodCtaForn, CampoAusente, 0},
};
constexpr PassoAtualizacao pCONTADOR[] = {
    {Alter, "ADD TipoInscr CHARACTER(1), ADD Cod_Mun CHARACTER(7) ", fiscal::campos::TipoInscr, CampoAusente, 0},
    {Alter, "ADD Cargo CHARACTER(30)", fiscal::campos::Cargo, CampoAusente, 0},
    {Alter, "ADD Email CHARACTER(200), ADD NomeAltr CHARACTER(200)", fiscal::campos::Email, CampoAusente, 0},
};

// Os complementos do SPED de um documento: cada lista guarda muitas linhas do mesmo
// documento, e a chave leva os campos da própria linha.
constexpr PassoAtualizacao pNFRF[] = {
    {Chave, "ID;Data;Espécie;Série;Nota;NotaA;CNPJ;TipoNF;NotaRef;NotaRefA", "", ChaveDiferente, 0},
};
constexpr PassoAtualizacao pPCRF[] = {
    {Chave, "ID;Data;Espécie;Série;Nota;NotaA;CNPJ;TipoNF;Num_Proc;Ind_Proc", "", ChaveDiferente, 0},
};
constexpr PassoAtualizacao pCFRF[] = {
    {Chave, "ID;Data;Espécie;Série;Nota;NotaA;CNPJ;TipoNF;Cod_Mod;ECF_Fab;ECF_Cx;Num_Doc", "", ChaveDiferente, 0},
};
constexpr PassoAtualizacao pDORF[] = {
    {Chave, "ID;Data;Espécie;Série;Nota;NotaA;CNPJ;TipoNF;Cod_DA;UF;Num_DA", "", ChaveDiferente, 0},
};
constexpr PassoAtualizacao pOPIM[] = {
    {Chave, "ID;Data;Espécie;Série;Nota;NotaA;CNPJ;TipoNF;Cod_Doc_Imp;Num_Doc_Imp", "", ChaveDiferente, 0},
};

} // namespace

extern const ListaAtualizacao kListasAtualizacao[] = {
    {"ENTR.DB", pENTR, std::size(pENTR)},
    {"SAID.DB", pSAID, std::size(pSAID)},
    {"INVE.DB", pINVE, std::size(pINVE)},
    {"ICMO.DB", pICMO, std::size(pICMO)},
    {"COMP.DB", pCOMP, std::size(pCOMP)},
    {"NOVOCFOP.DB", pNOVOCFOP, std::size(pNOVOCFOP)},
    {"ECFM.DB", pECFM, std::size(pECFM)},
    {"ECFA.DB", pECFA, std::size(pECFA)},
    {"RCPE.DB", pRCPE, std::size(pRCPE)},
    {"MAPAFISC.DB", pMAPAFISC, std::size(pMAPAFISC)},
    {"SERV.DB", pSERV, std::size(pSERV)},
    {"RECE.DB", pRECE, std::size(pRECE)},
    {"LOTD.DB", pLOTD, std::size(pLOTD)},
    {"DEMO.DB", pDEMO, std::size(pDEMO)},
    {"DIAR.DB", pDIAR, std::size(pDIAR)},
    {"CONT.DB", pCONT, std::size(pCONT)},
    {"CAIX.DB", pCAIX, std::size(pCAIX)},
    {"RAZA.DB", pRAZA, std::size(pRAZA)},
    {"ITEM.DB", pITEM, std::size(pITEM)},
    {"RCBR.DB", pRCBR, std::size(pRCBR)},
    {"PGAR.DB", pPGAR, std::size(pPGAR)},
    {"EMPRESA2.DB", pEMPRESA2, std::size(pEMPRESA2)},
    {"FORNECED.DB", pFORNECED, std::size(pFORNECED)},
    {"CONTADOR.DB", pCONTADOR, std::size(pCONTADOR)},
    {"NFRF.DB", pNFRF, std::size(pNFRF)},
    {"PCRF.DB", pPCRF, std::size(pPCRF)},
    {"CFRF.DB", pCFRF, std::size(pCFRF)},
    {"DORF.DB", pDORF, std::size(pDORF)},
    {"OPIM.DB", pOPIM, std::size(pOPIM)},
};
extern const std::size_t kQuantidadeListasAtualizacao = std::size(kListasAtualizacao);

} // namespace fiscal::tabelas
