/* VornSPED, bloco D: documentos fiscais II - serviços (ICMS). Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOD_H
#define VORNSPED_BLOCOD_H

#ifdef __cplusplus
extern "C" {
#endif

/* Todos os gravadores devolvem 0 (linha gravada) ou -1 (recusado ou sem execução
 * aberta). Datas em "dd/mm/aaaa". Campos na ordem do leiaute. */

/* ---- Abertura e documentos de transporte ---- */
VORNSPED_API int RegistroD001(const char *IND_MOV);
VORNSPED_API int RegistroD100(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART,
                              const char *COD_MOD, const char *COD_SIT, const char *SER, const char *SUB,
                              const char *NUM_DOC, const char *CHV_CTE, const char *DT_DOC,
                              const char *DT_A_P, const char *TP_CTE, const char *CHV_CTE_REF,
                              const char *VL_DOC, const char *VL_DESC, const char *IND_FRT,
                              const char *VL_SERV, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_NT, const char *COD_INF, const char *COD_CTA);
VORNSPED_API int RegistroD110(const char *NUM_ITEM, const char *COD_ITEM, const char *VL_SERV,
                              const char *VL_OUT);
VORNSPED_API int RegistroD120(const char *COD_MUN_ORIG, const char *COD_MUN_DEST, const char *VEIC_ID,
                              const char *UF_ID);
VORNSPED_API int RegistroD130(const char *COD_PART_CONSG, const char *COD_PART_RED,
                              const char *IND_FRT_RED, const char *COD_MUN_ORIG,
                              const char *COD_MUN_DEST, const char *VEIC_ID, const char *VL_LIQ_FRT,
                              const char *VL_SEC_CAT, const char *VL_DESP, const char *VL_PEDG,
                              const char *VL_OUT, const char *VL_FRT, const char *UF_ID);
VORNSPED_API int RegistroD140(const char *COD_PART_CONSG, const char *COD_MUN_ORIG,
                              const char *COD_MUN_DEST, const char *IND_VEIC, const char *VEIC_ID,
                              const char *IND_NAV, const char *VIAGEM, const char *VL_FRT_LIQ,
                              const char *VL_DESP_PORT, const char *VL_DESP_CAR_DESC, const char *VL_OUT,
                              const char *VL_FRT_BRT, const char *VL_FRT_MM);
VORNSPED_API int RegistroD150(const char *COD_MUN_ORIG, const char *COD_MUN_DEST, const char *VEIC_ID,
                              const char *VIAGEM, const char *IND_TFA, const char *VL_PESO_TX,
                              const char *VL_TX_TERR, const char *VL_TX_RED, const char *VL_OUT,
                              const char *VL_TX_ADV);
VORNSPED_API int RegistroD160(const char *DESPACHO, const char *CNPJ_CPF_REM, const char *IE_REM,
                              const char *COD_MUN_ORI, const char *CNPJ_CPF_DEST, const char *IE_DEST,
                              const char *COD_MUN_DEST);
/* CNPJ_COL vazio é aceito; CNPJ_ENTG vazio recusa o registro. */
VORNSPED_API int RegistroD161(const char *IND_CARGA, const char *CNPJ_COL, const char *IE_COL,
                              const char *COD_MUN_COL, const char *CNPJ_ENTG, const char *IE_ENTG,
                              const char *COD_MUN_ENTG);
VORNSPED_API int RegistroD162(const char *COD_MOD, const char *SER, const char *NUM_DOC,
                              const char *DT_DOC, const char *VL_DOC, const char *VL_MERC,
                              const char *QTD_VOL, const char *PESO_BRT, const char *PESO_LIQ);
VORNSPED_API int RegistroD170(const char *COD_PART_CONSG, const char *COD_PART_RED,
                              const char *COD_MUN_ORIG, const char *COD_MUN_DEST);
/* CNPJ_CPF_EMIT: CNPJ ou CPF; vazio é aceito. */
VORNSPED_API int RegistroD180(const char *NUM_SEQ, const char *IND_EMIT, const char *CNPJ_CPF_EMIT,
                              const char *UF_EMIT, const char *IE_EMIT);
VORNSPED_API int RegistroD190(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_RED_BC, const char *COD_OBS);

/* ---- Transporte de passageiros e emissores de cupom fiscal ---- */
VORNSPED_API int RegistroD300(const char *COD_MOD, const char *SER, const char *SUB,
                              const char *NUM_DOC_INI, const char *NUM_DOC_FIN, const char *CST_ICMS,
                              const char *CFOP, const char *ALIQ_ICMS, const char *DT_DOC,
                              const char *VL_OPR, const char *VL_DESC, const char *VL_SERV,
                              const char *VL_SEG, const char *VL_OUT_DESP, const char *VL_BC_ICMS,
                              const char *VL_ICMS, const char *VL_RED_BC, const char *COD_OBS,
                              const char *COD_CTA);
VORNSPED_API int RegistroD301(const char *NUM_DOC_CANC);
VORNSPED_API int RegistroD310(const char *COD_MUN_ORIG, const char *VL_SERV, const char *VL_BC_ICMS,
                              const char *VL_ICMS);
VORNSPED_API int RegistroD350(const char *COD_MOD, const char *ECF_MOD, const char *ECF_FAB,
                              const char *ECF_CX);
VORNSPED_API int RegistroD355(const char *DT_DOC, const char *CRO, const char *CRZ,
                              const char *NUM_COO_FIN, const char *GT_FIN, const char *VL_BRT);
VORNSPED_API int RegistroD360(const char *VL_PIS, const char *VL_COFINS);
VORNSPED_API int RegistroD365(const char *COD_TOT_PAR, const char *VLR_ACUM_TOT, const char *NR_TOT,
                              const char *DESCR_NR_TOT);
VORNSPED_API int RegistroD370(const char *COD_MUN_ORIG, const char *VL_SERV, const char *QTD_BILH,
                              const char *VL_BC_ICMS, const char *VL_ICMS);
VORNSPED_API int RegistroD390(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ISSQN, const char *ALIQ_ISSQN,
                              const char *VL_ISSQN, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *COD_OBS);
VORNSPED_API int RegistroD400(const char *COD_PART, const char *COD_MOD, const char *COD_SIT,
                              const char *SER, const char *SUB, const char *NUM_DOC, const char *DT_DOC,
                              const char *VL_DOC, const char *VL_DESC, const char *VL_SERV,
                              const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_PIS,
                              const char *VL_COFINS, const char *COD_CTA);
VORNSPED_API int RegistroD410(const char *COD_MOD, const char *SER, const char *SUB,
                              const char *NUM_DOC_INI, const char *NUM_DOC_FIN, const char *DT_DOC,
                              const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_DESC, const char *VL_SERV,
                              const char *VL_BC_ICMS, const char *VL_ICMS);
VORNSPED_API int RegistroD411(const char *NUM_DOC_CANC);
VORNSPED_API int RegistroD420(const char *COD_MUN_ORIG, const char *VL_SERV, const char *VL_BC_ICMS,
                              const char *VL_ICMS);

/* ---- Serviços de comunicação e telecomunicação ---- */
VORNSPED_API int RegistroD500(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART,
                              const char *COD_MOD, const char *COD_SIT, const char *SER, const char *SUB,
                              const char *NUM_DOC, const char *DT_DOC, const char *DT_A_P,
                              const char *VL_DOC, const char *VL_DESC, const char *VL_SERV,
                              const char *VL_SERV_NT, const char *VL_TERC, const char *VL_DA,
                              const char *VL_BC_ICMS, const char *VL_ICMS, const char *COD_INF,
                              const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA);
VORNSPED_API int RegistroD510(const char *NUM_ITEM, const char *COD_ITEM, const char *COD_CLASS,
                              const char *QTD, const char *UNID, const char *VL_ITEM, const char *VL_DESC,
                              const char *CST_ICMS, const char *CFOP, const char *VL_BC_ICMS,
                              const char *ALIQ_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                              const char *VL_ICMS_ST, const char *IND_REC, const char *COD_PART,
                              const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA);
VORNSPED_API int RegistroD530(const char *IND_SERV, const char *DT_INI_SERV, const char *DT_FIN_SERV,
                              const char *PER_FISCAL, const char *COD_AREA, const char *TERMINAL);
VORNSPED_API int RegistroD590(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_RED_BC,
                              const char *COD_OBS);
VORNSPED_API int RegistroD600(const char *COD_MOD, const char *COD_MUN, const char *SER, const char *SUB,
                              const char *COD_CONS, const char *QTD_CONS, const char *DT_DOC,
                              const char *VL_DOC, const char *VL_DESC, const char *VL_SERV,
                              const char *VL_SERV_NT, const char *VL_TERC, const char *VL_DA,
                              const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_PIS,
                              const char *VL_COFINS);
VORNSPED_API int RegistroD610(const char *COD_CLASS, const char *COD_ITEM, const char *QTD,
                              const char *UNID, const char *VL_ITEM, const char *VL_DESC,
                              const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                              const char *VL_ICMS_ST, const char *VL_RED_BC, const char *VL_PIS,
                              const char *VL_COFINS, const char *COD_CTA);
VORNSPED_API int RegistroD690(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_RED_BC,
                              const char *COD_OBS);
VORNSPED_API int RegistroD695(const char *COD_MOD, const char *SER, const char *NRO_ORD_INI,
                              const char *NRO_ORD_FIN, const char *DT_DOC_INI, const char *DT_DOC_FIN,
                              const char *NOM_MEST, const char *CHV_COD_DIG);
VORNSPED_API int RegistroD696(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_RED_BC,
                              const char *COD_OBS);
VORNSPED_API int RegistroD697(const char *UF, const char *VL_BC_ICMS, const char *VL_ICMS);
/* Encerramento do bloco D: a quantidade de linhas é calculada pela biblioteca. */
VORNSPED_API int RegistroD990(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOD_H */
