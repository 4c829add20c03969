/* VornSPED, bloco E: apuração do ICMS e do IPI. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOE_H
#define VORNSPED_BLOCOE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Todos os gravadores devolvem 0 (linha gravada) ou -1 (recusado ou sem execução
 * aberta). Datas em "dd/mm/aaaa". Campos na ordem do leiaute. */

/* ---- Abertura e apuração do ICMS das operações próprias ---- */
VORNSPED_API int RegistroE001(const char *IND_MOV);
VORNSPED_API int RegistroE100(const char *DT_INI, const char *DT_FIN);
VORNSPED_API int RegistroE110(const char *VL_TOT_DEBITOS, const char *VL_AJ_DEBITOS,
                              const char *VL_TOT_AJ_DEBITOS, const char *VL_ESTORNOS_CRED,
                              const char *VL_TOT_CREDITOS, const char *VL_AJ_CREDITOS,
                              const char *VL_TOT_AJ_CREDITOS, const char *VL_ESTORNOS_DEB,
                              const char *VL_SLD_CREDOR_ANT, const char *VL_SLD_APURADO,
                              const char *VL_TOT_DED, const char *VL_ICMS_RECOLHER,
                              const char *VL_SLD_CREDOR_TRANSPORTAR, const char *DEB_ESP);
VORNSPED_API int RegistroE111(const char *COD_AJ_APUR, const char *DESCR_COMPL_AJ,
                              const char *VL_AJ_APUR);
VORNSPED_API int RegistroE112(const char *NUM_DA, const char *NUM_PROC, const char *IND_PROC,
                              const char *PROC, const char *TXT_COMPL);
VORNSPED_API int RegistroE113(const char *COD_PART, const char *COD_MOD, const char *SER,
                              const char *SUB, const char *NUM_DOC, const char *DT_DOC,
                              const char *CHV_NFE, const char *COD_ITEM, const char *VL_AJ_ITEM);
VORNSPED_API int RegistroE115(const char *COD_INF_ADIC, const char *VL_INF_ADIC,
                              const char *DESCR_COMPL_AJ);
VORNSPED_API int RegistroE116(const char *COD_OR, const char *VL_OR, const char *DT_VCTO,
                              const char *COD_REC, const char *NUM_PROC, const char *IND_PROC,
                              const char *PROC, const char *TXT_COMPL);

/* ---- Apuração do ICMS por substituição tributária, por UF ---- */
VORNSPED_API int RegistroE200(const char *UF, const char *DT_INI, const char *DT_FIN);
VORNSPED_API int RegistroE210(const char *IND_MOV_ST, const char *VL_SLD_CRED_ANT_ST,
                              const char *VL_DEVOL_ST, const char *VL_RESSARC_ST,
                              const char *VL_OUT_CRED_ST, const char *VL_AJ_CREDITOS_ST,
                              const char *VL_RETENCAO_ST, const char *VL_OUT_DEB_ST,
                              const char *VL_AJ_DEBITOS_ST, const char *VL_SLD_DEV_ANT_ST,
                              const char *VL_DEDUCOES_ST, const char *VL_ICMS_RECOL_ST,
                              const char *VL_SLD_CRED_ST_TRANSPORTAR, const char *DEB_ESP_ST);
VORNSPED_API int RegistroE220(const char *COD_AJ_APUR, const char *DESCR_COMPL_AJ,
                              const char *VL_AJ_APUR);
VORNSPED_API int RegistroE230(const char *NUM_DA, const char *NUM_PROC, const char *IND_PROC,
                              const char *PROC, const char *TXT_COMPL);
VORNSPED_API int RegistroE240(const char *COD_PART, const char *COD_MOD, const char *SER,
                              const char *SUB, const char *NUM_DOC, const char *DT_DOC,
                              const char *CHV_NFE, const char *COD_ITEM, const char *VL_AJ_ITEM);
VORNSPED_API int RegistroE250(const char *COD_OR, const char *VL_OR, const char *DT_VCTO,
                              const char *COD_REC, const char *NUM_PROC, const char *IND_PROC,
                              const char *PROC, const char *TXT_COMPL);

/* ---- Apuração do IPI ---- */
VORNSPED_API int RegistroE500(const char *IND_APUR, const char *DT_INI, const char *DT_FIN);
VORNSPED_API int RegistroE510(const char *CFOP, const char *CST_IPI, const char *VL_CONT_IPI,
                              const char *VL_BC_IPI, const char *VL_IPI);
VORNSPED_API int RegistroE520(const char *VL_SD_ANT_IPI, const char *VL_DEB_IPI,
                              const char *VL_CRED_IPI, const char *VL_OD_IPI, const char *VL_OC_IPI,
                              const char *VL_SC_IPI, const char *VL_SD_IPI);
VORNSPED_API int RegistroE530(const char *IND_AJ, const char *VL_AJ, const char *COD_AJ,
                              const char *IND_DOC, const char *NUM_DOC, const char *DESCR_AJ);

/* Encerramento do bloco E: a quantidade de linhas é calculada pela biblioteca. */
VORNSPED_API int RegistroE990(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOE_H */
