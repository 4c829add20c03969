/* VornSPED, bloco 1: outras informações. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCO1_H
#define VORNSPED_BLOCO1_H

#ifdef __cplusplus
extern "C" {
#endif

/* Todos os gravadores devolvem 0 (linha gravada) ou -1 (recusado ou sem execução
 * aberta). Datas em "dd/mm/aaaa". Campos na ordem do leiaute. */
VORNSPED_API int Registro1001(const char *IND_MOV);

/* ---- Exportação ---- */
VORNSPED_API int Registro1100(const char *IND_DOC, const char *NRO_DE, const char *DT_DE,
                              const char *NAT_EXP, const char *NRO_RE, const char *DT_RE,
                              const char *CHC_EMB, const char *DT_CHC, const char *DT_AVB,
                              const char *TP_CHC, const char *PAIS);
/* Belongs to the preceding Registro1100, since no argument names the export document. CHV_NFE
   comes before DT_DOC here; Registro1110 takes those two the other way round. */
VORNSPED_API int Registro1105(const char *COD_MOD, const char *SERIE, const char *NUM_DOC,
                              const char *CHV_NFE, const char *DT_DOC, const char *COD_ITEM);
/* Follows the Registro1105 whose goods it details. DT_DOC is the fifth argument and CHV_NFE the
   sixth, the reverse of Registro1105, so arguments cannot be copied across in sequence. */
VORNSPED_API int Registro1110(const char *COD_PART, const char *COD_MOD, const char *SER,
                              const char *NUM_DOC, const char *DT_DOC, const char *CHV_NFE,
                              const char *NR_MEMO, const char *QTD, const char *UNID);

/* ---- Controle de créditos fiscais de ICMS ---- */
VORNSPED_API int Registro1200(const char *COD_AJ_APUR, const char *SLD_CRED, const char *CRED_APR,
                              const char *CRED_RECEB, const char *CRED_UTIL,
                              const char *SLD_CRED_FIM);
/* One call for each use of the credit opened by the preceding Registro1200. The VL_CRED_UTIL
   values should add up to its CRED_UTIL: uses of "200,00" and "100,00" go with a CRED_UTIL of
   "300,00". */
VORNSPED_API int Registro1210(const char *TIPO_UTIL, const char *NR_DOC, const char *VL_CRED_UTIL);

/* ---- Combustíveis: movimentação diária, tanques, bicos e bombas ---- */
VORNSPED_API int Registro1300(const char *COD_ITEM, const char *DT_FECH, const char *ESTQ_ABERT,
                              const char *VOL_ENTR, const char *VOL_DISP, const char *VOL_SAIDAS,
                              const char *ESTQ_ESCR, const char *VAL_AJ_PERDA,
                              const char *VAL_AJ_GANHO, const char *FECH_FISICO);
/* Same movement as Registro1300, split by tank, with NUM_TANQUE replacing COD_ITEM and DT_FECH.
   The caller passes the results as well as the inputs: 1000 in ESTQ_ABERT plus 500 in VOL_ENTR
   gives 1500 in VOL_DISP, and 300 in VOL_SAIDAS leaves 1200 in ESTQ_ESCR. */
VORNSPED_API int Registro1310(const char *NUM_TANQUE, const char *ESTQ_ABERT, const char *VOL_ENTR,
                              const char *VOL_DISP, const char *VOL_SAIDAS, const char *ESTQ_ESCR,
                              const char *VAL_AJ_PERDA, const char *VAL_AJ_GANHO,
                              const char *FECH_FISICO);
/* CNPJ e CPF do interventor podem ficar vazios; só são conferidos quando têm dígitos. */
VORNSPED_API int Registro1320(const char *NUM_BICO, const char *NR_INTERV, const char *MOT_INTERV,
                              const char *NOM_INTERV, const char *CNPJ_INTERV,
                              const char *CPF_INTERV, const char *VAL_FECHA, const char *VAL_ABERT,
                              const char *VOL_AFERI, const char *VOL_VENDAS);
/* Starts the group of one pump. Registro1360 and Registro1370 take no pump identifier, so both
   must be called before the next Registro1350. */
VORNSPED_API int Registro1350(const char *SERIE, const char *FABRICANTE, const char *MODELO,
                              const char *TIPO_MEDICAO);
VORNSPED_API int Registro1360(const char *NUM_LACRE, const char *DT_APLICACAO);
/* Ties a nozzle to its fuel and tank. NUM_BICO and NUM_TANQUE should carry the same numbers as in
   Registro1320 and Registro1310, or the daily movement cannot be matched to the pump. */
VORNSPED_API int Registro1370(const char *NUM_BICO, const char *COD_ITEM, const char *NUM_TANQUE);

/* ---- Valores agregados, energia elétrica interestadual e cartões ---- */
VORNSPED_API int Registro1400(const char *COD_ITEM_IPM, const char *MUN, const char *VALOR);
/* The first twelve arguments, IND_OPER to VL_DOC, come in the same order as in RegistroC500.
   COD_INF then sits between VL_ICMS_ST and VL_PIS, a code in the middle of a run of amounts. */
VORNSPED_API int Registro1500(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART,
                              const char *COD_MOD, const char *COD_SIT, const char *SER,
                              const char *SUB, const char *COD_CONS, const char *NUM_DOC,
                              const char *DT_DOC, const char *DT_E_S, const char *VL_DOC,
                              const char *VL_DESC, const char *VL_FORN, const char *VL_SERV_NT,
                              const char *VL_TERC, const char *VL_DA, const char *VL_BC_ICMS,
                              const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                              const char *VL_ICMS_ST, const char *COD_INF, const char *VL_PIS,
                              const char *VL_COFINS);
/* Takes the same twenty arguments in the same order as RegistroC510, so a change to one signature
   should be weighed against the other. The line belongs to the preceding Registro1500. */
VORNSPED_API int Registro1510(const char *NUM_ITEM, const char *COD_ITEM, const char *COD_CLASS,
                              const char *QTD, const char *UNID, const char *VL_ITEM,
                              const char *VL_DESC, const char *CST_ICMS, const char *CFOP,
                              const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *ALIQ_ST,
                              const char *VL_ICMS_ST, const char *IND_REC, const char *COD_PART,
                              const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA);
/* One call per COD_PART, with the credit total before the debit total. Swapping the two amounts
   still gives a well-formed line. */
VORNSPED_API int Registro1600(const char *COD_PART, const char *TOT_CREDITO, const char *TOT_DEBITO);

/* Encerramento do bloco 1: a quantidade de linhas é calculada pela biblioteca. */
VORNSPED_API int Registro1990(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCO1_H */
