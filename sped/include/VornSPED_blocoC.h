/* VornSPED, bloco C: documentos fiscais I - mercadorias (ICMS/IPI). Incluído por VornSPED.h.
 * Um texto por campo, na ordem do leiaute; datas em "dd/mm/aaaa", salvo onde se diz. */
#ifndef VORNSPED_BLOCOC_H
#define VORNSPED_BLOCOC_H

#ifdef __cplusplus
extern "C" {
#endif

/* Abertura do bloco, nota fiscal e complementos (C001 a C165). */
VORNSPED_API int RegistroC001(const char *IND_MOV);
/* Starts the group of one document: the calls from RegistroC110 to RegistroC197 carry no document
   key and attach to the last C100 written. Of the 28 arguments, IND_PGTO (12th) and IND_FRT (16th)
   are indicators placed among the amounts, so a slip by one position shifts everything after it. */
VORNSPED_API int RegistroC100(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART,
                              const char *COD_MOD, const char *COD_SIT, const char *SER,
                              const char *NUM_DOC, const char *CHV_NFE, const char *DT_DOC,
                              const char *DT_E_S, const char *VL_DOC, const char *IND_PGTO,
                              const char *VL_DESC, const char *VL_ABAT_NT, const char *VL_MERC,
                              const char *IND_FRT, const char *VL_FRT, const char *VL_SEG,
                              const char *VL_OUT_DA, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_IPI,
                              const char *VL_PIS, const char *VL_COFINS, const char *VL_PIS_ST,
                              const char *VL_COFINS_ST);
/* COD_INF repeats a code registered with Registro0450, and TXT_COMPL adds what is specific to this
   document. RegistroC111 to RegistroC115 hang on this line, so write them before the next C110. */
VORNSPED_API int RegistroC110(const char *COD_INF, const char *TXT_COMPL);
VORNSPED_API int RegistroC111(const char *NUM_PROC, const char *IND_PROC);
/* DT_VCTO comes before DT_PGTO, and both are dates that convert without complaint, so a swap is
   not caught by their format. */
VORNSPED_API int RegistroC112(const char *COD_DA, const char *UF, const char *NUM_DA,
                              const char *COD_AUT, const char *VL_DA, const char *DT_VCTO,
                              const char *DT_PGTO);
/* Refers to another document, not the one opened by RegistroC100, so IND_OPER, IND_EMIT and
   COD_PART must describe the cited one. SUB sits between SER and NUM_DOC, an argument RegistroC100
   does not have. */
VORNSPED_API int RegistroC113(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART,
                              const char *COD_MOD, const char *SER, const char *SUB,
                              const char *NUM_DOC, const char *DT_DOC);
VORNSPED_API int RegistroC114(const char *COD_MOD, const char *ECF_FAB, const char *ECF_CX,
                              const char *NUM_DOC, const char *DT_DOC);
/* After IND_CARGA come two groups of four, arguments 2 to 5 ending in _COL and 6 to 9 ending in
   _ENTG. Inside each the order is CNPJ, IE, CPF, COD_MUN, with IE between the two numbers, unlike
   Registro0150. */
VORNSPED_API int RegistroC115(const char *IND_CARGA, const char *CNPJ_COL, const char *IE_COL,
                              const char *CPF_COL, const char *COD_MUN_COL, const char *CNPJ_ENTG,
                              const char *IE_ENTG, const char *CPF_ENTG, const char *COD_MUN_ENTG);
VORNSPED_API int RegistroC120(const char *COD_DOC_IMP, const char *NUM_DOC_IMP, const char *PIS_IMP,
                              const char *COFINS_IMP);
/* VL_SERV_NT stands alone, and the other six arguments form three pairs of base followed by tax:
   ISSQN, IRRF and PREV. */
VORNSPED_API int RegistroC130(const char *VL_SERV_NT, const char *VL_BC_ISSQN, const char *VL_ISSQN,
                              const char *VL_BC_IRRF, const char *VL_IRRF, const char *VL_BC_PREV,
                              const char *VL_PREV);
/* QTD_PARC announces how many RegistroC141 lines follow: with "3", write three of them, whose
   VL_PARC values should add up to VL_TIT. */
VORNSPED_API int RegistroC140(const char *IND_EMIT, const char *IND_TIT, const char *DESC_TIT,
                              const char *NUM_TIT, const char *QTD_PARC, const char *VL_TIT);
/* One call per instalment of the preceding RegistroC140. For a VL_TIT of "300,00" in three equal
   parts, NUM_PARC runs from 1 to 3 and each VL_PARC is "100,00". */
VORNSPED_API int RegistroC141(const char *NUM_PARC, const char *DT_VCTO, const char *VL_PARC);
VORNSPED_API int RegistroC160(const char *COD_PART, const char *VEIC_ID, const char *QTD_VOL,
                              const char *PESO_BRT, const char *PESO_LIQ, const char *UF_ID);
/* Shares COD_PART, VEIC_ID, the volume and weight fields and UF_ID with RegistroC160, but COD_AUT,
   NR_PASSE, HORA and TEMPER come before QTD_VOL, and NOM_MOT and CPF before UF_ID. HORA is a time,
   so the dd/mm/aaaa rule for dates does not apply to it. */
VORNSPED_API int RegistroC165(const char *COD_PART, const char *VEIC_ID, const char *COD_AUT,
                              const char *NR_PASSE, const char *HORA, const char *TEMPER,
                              const char *QTD_VOL, const char *PESO_BRT, const char *PESO_LIQ,
                              const char *NOM_MOT, const char *CPF, const char *UF_ID);

/* Itens da nota, analítico, observações e ajustes (C170 a C197). */
VORNSPED_API int RegistroC170(const char *NUM_ITEM, const char *COD_ITEM, const char *DESCR_COMPL,
                              const char *QTD, const char *UNID, const char *VL_ITEM,
                              const char *VL_DESC, const char *IND_MOV, const char *CST_ICMS,
                              const char *CFOP, const char *COD_NAT, const char *VL_BC_ICMS,
                              const char *ALIQ_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                              const char *ALIQ_ST, const char *VL_ICMS_ST, const char *IND_APUR,
                              const char *CST_IPI, const char *COD_ENQ, const char *VL_BC_IPI,
                              const char *ALIQ_IPI, const char *VL_IPI, const char *CST_PIS,
                              const char *VL_BC_PIS, const char *ALIQ_PIS_PERC,
                              const char *QUANT_BC_PIS, const char *ALIQ_PIS_REAIS,
                              const char *VL_PIS, const char *CST_COFINS, const char *VL_BC_COFINS,
                              const char *ALIQ_COFINS_PERC, const char *QUANT_BC_COFINS,
                              const char *ALIQ_COFINS_REAIS, const char *VL_COFINS,
                              const char *COD_CTA);
/* From here to RegistroC179 each line completes the item last written by RegistroC170. None takes
   NUM_ITEM, so write an item's complements before moving on to the next item. */
VORNSPED_API int RegistroC171(const char *NUM_TANQUE, const char *QTDE);
/* Base, rate and tax in that order: "200,00" at "5,00" gives "10,00". The caller supplies all
   three. */
VORNSPED_API int RegistroC172(const char *VL_BC_ISSQN, const char *ALIQ_ISSQN,
                              const char *VL_ISSQN);
/* One call per batch, so an item drawn from two batches needs two calls. DT_FAB precedes DT_VAL,
   and both are converted as dates. */
VORNSPED_API int RegistroC173(const char *LOTE_MED, const char *QTD_ITEM, const char *DT_FAB,
                              const char *DT_VAL, const char *IND_MED, const char *TP_PROD,
                              const char *VL_TAB_MED);
VORNSPED_API int RegistroC174(const char *IND_ARM, const char *NUM_ARM, const char *DESCR_COMPL);
VORNSPED_API int RegistroC175(const char *IND_VEIC_OPER, const char *CNPJ, const char *UF,
                              const char *CHASSI_VEIC);
/* Describes the last entry of the goods, not the current document. NUM_DOC_ULT_E comes before
   SER_ULT_E, the reverse of RegistroC100 and RegistroC113, where the series comes first. */
VORNSPED_API int RegistroC176(const char *COD_MOD_ULT_E, const char *NUM_DOC_ULT_E,
                              const char *SER_ULT_E, const char *DT_ULT_E,
                              const char *COD_PART_ULT_E, const char *QUANT_ULT_E,
                              const char *VL_UNIT_ULT_E, const char *VL_UNIT_BC_ST);
VORNSPED_API int RegistroC177(const char *COD_SELO_IPI, const char *QT_SELO_IPI);
VORNSPED_API int RegistroC178(const char *CL_ENQ, const char *VL_UNID, const char *QUANT_PAD);
VORNSPED_API int RegistroC179(const char *BC_ST_ORIG_DEST, const char *ICMS_ST_REP,
                              const char *ICMS_ST_COMPL, const char *BC_RET, const char *ICMS_RET);
/* One call per combination of CST_ICMS, CFOP and ALIQ_ICMS, with amounts already summed by the
   caller. Items of "100,00" and "50,00" under one combination make a single line with VL_OPR
   "150,00"; an item at another rate needs its own call. The last argument is VL_IPI, where
   RegistroC590 and RegistroC790 have COD_OBS. */
VORNSPED_API int RegistroC190(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                              const char *VL_RED_BC, const char *VL_IPI);
/* COD_OBS repeats a code registered with Registro0460. The line must come before the RegistroC197
   adjustments that depend on it. */
VORNSPED_API int RegistroC195(const char *COD_OBS, const char *TXT_COMPL);
/* Attaches to the preceding RegistroC195. COD_ITEM is the third argument, after the free text, and
   VL_OUTROS follows the base, rate and tax group. */
VORNSPED_API int RegistroC197(const char *COD_AJ, const char *DESCR_COMPL_AJ, const char *COD_ITEM,
                              const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS,
                              const char *VL_OUTROS);

/* Vendas a consumidor e ECF (C300 a C495). DT_DOC do C460 vai como os dígitos de
 * DDMMAAAA, sem conversão nem conferência. */
VORNSPED_API int RegistroC300(const char *COD_MOD, const char *SER, const char *SUB,
                              const char *NUM_DOC_INI, const char *NUM_DOC_FIN, const char *DT_DOC,
                              const char *VL_DOC, const char *VL_PIS, const char *VL_COFINS,
                              const char *COD_CTA);
/* One call per cancelled number within the range of the preceding RegistroC300: with NUM_DOC_INI
   "101" and NUM_DOC_FIN "150", a cancelled document 120 is written as "120". */
VORNSPED_API int RegistroC310(const char *NUM_DOC_CANC);
/* Summarises the preceding RegistroC300 by CST_ICMS, CFOP and ALIQ_ICMS. With no ST amounts here,
   VL_RED_BC directly follows VL_ICMS, so the RegistroC190 sequence does not fit. */
VORNSPED_API int RegistroC320(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_RED_BC, const char *COD_OBS);
/* Details by item the combination of the preceding RegistroC320, which already gives CST, CFOP and
   rate; that is why none of them is repeated here. */
VORNSPED_API int RegistroC321(const char *COD_ITEM, const char *QTD, const char *UNID,
                              const char *VL_ITEM, const char *VL_DESC, const char *VL_BC_ICMS,
                              const char *VL_ICMS, const char *VL_PIS, const char *VL_COFINS);
/* CNPJ_CPF is a single argument for either number, unlike the separate pair of Registro0000.
   VL_MERC comes before VL_DOC, whereas RegistroC100 puts VL_DOC first. */
VORNSPED_API int RegistroC350(const char *SER, const char *SUB_SER, const char *NUM_DOC,
                              const char *DT_DOC, const char *CNPJ_CPF, const char *VL_MERC,
                              const char *VL_DOC, const char *VL_DESC, const char *VL_PIS,
                              const char *VL_COFINS, const char *COD_CTA);
VORNSPED_API int RegistroC370(const char *NUM_ITEM, const char *COD_ITEM, const char *QTD,
                              const char *UNID, const char *VL_ITEM, const char *VL_DESC);
/* Same eight arguments in the same order as RegistroC320, but the parent is RegistroC350, and its
   items go in RegistroC370 rather than in a child of this line. */
VORNSPED_API int RegistroC390(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_RED_BC, const char *COD_OBS);
/* Identifies one ECF; the RegistroC405 lines that follow belong to it. With several machines,
   finish all the days of one before calling this for the next. */
VORNSPED_API int RegistroC400(const char *COD_MOD, const char *ECF_MOD, const char *ECF_FAB,
                              const char *ECF_CX);
/* Opens one day's reduction for the ECF of the preceding RegistroC400. RegistroC410 to
   RegistroC490 take no day or machine, so they must follow the C405 they detail. */
VORNSPED_API int RegistroC405(const char *DT_DOC, const char *CRO, const char *CRZ,
                              const char *NUM_COO_FIN);
VORNSPED_API int RegistroC410(const char *VL_PIS, const char *VL_COFINS);
VORNSPED_API int RegistroC420(const char *COD_TOT_PAR, const char *VLR_ACUM_TOT, const char *NR_TOT,
                              const char *DESCR_NR_TOT);
VORNSPED_API int RegistroC425(const char *COD_ITEM, const char *QTD, const char *UNID,
                              const char *VL_ITEM, const char *VL_BC_ICMS, const char *VL_ICMS);
/* DT_DOC does not go through the date conversion of the other writers, so a wrong date is not
   refused here. The caller can test the eight-character form with IsSPEDDate first: "31012024"
   passes, "31022024" does not. */
VORNSPED_API int RegistroC460(const char *COD_MOD, const char *COD_SIT, const char *NUM_DOC,
                              const char *DT_DOC, const char *VL_DOC, const char *VL_PIS,
                              const char *VL_COFINS, const char *CPF_CNPJ, const char *NOM_ADQ);
/* QTD_CANC stands between QTD and UNID, while RegistroC425 takes UNID right after QTD. The line
   belongs to the preceding RegistroC460, so write all items of one coupon before the next. */
VORNSPED_API int RegistroC470(const char *COD_ITEM, const char *QTD, const char *QTD_CANC,
                              const char *UNID, const char *VL_ITEM, const char *CST_ICMS,
                              const char *CFOP, const char *ALIQ_ICMS, const char *VL_PIS,
                              const char *VL_COFINS);
/* Daily summary by CST_ICMS, CFOP and ALIQ_ICMS. There is no VL_RED_BC, so COD_OBS comes seventh,
   directly after VL_ICMS, and not eighth as in RegistroC320 and RegistroC390. */
VORNSPED_API int RegistroC490(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *COD_OBS);
/* The rate leads and COD_ITEM comes second, the only item line of this block that starts with
   ALIQ_ICMS. The eight amounts after VL_DESC have no code between them to make a shifted argument
   stand out. */
VORNSPED_API int RegistroC495(const char *ALIQ_ICMS, const char *COD_ITEM, const char *QTD,
                              const char *QTD_CANC, const char *UNID, const char *VL_ITEM,
                              const char *VL_DESC, const char *VL_CANC, const char *VL_ACMO,
                              const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_ISEN,
                              const char *VL_NT, const char *VL_ICMS_ST);

/* Energia elétrica, água e gás (C500 a C791). */
VORNSPED_API int RegistroC500(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART,
                              const char *COD_MOD, const char *COD_SIT, const char *SER,
                              const char *SUB, const char *COD_CONS, const char *NUM_DOC,
                              const char *DT_DOC, const char *DT_E_S, const char *VL_DOC);
/* The ICMS group runs base, rate, tax, whereas RegistroC610 puts ALIQ_ICMS before the base.
   COD_PART and IND_REC describe the item's revenue and are separate from the COD_PART of
   RegistroC500. */
VORNSPED_API int RegistroC510(const char *NUM_ITEM, const char *COD_ITEM, const char *COD_CLASS,
                              const char *QTD, const char *UNID, const char *VL_ITEM,
                              const char *VL_DESC, const char *CST_ICMS, const char *CFOP,
                              const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *ALIQ_ST,
                              const char *VL_ICMS_ST, const char *IND_REC, const char *COD_PART,
                              const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA);
/* The ST base and tax come before VL_RED_BC, as in RegistroC190 and RegistroC790. RegistroC690 has
   the same ten fields with VL_RED_BC ahead of them. */
VORNSPED_API int RegistroC590(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                              const char *VL_RED_BC, const char *COD_OBS);
/* One line sums up many documents, so QTD_CONS and QTD_CANC are counts, while CONS, the eleventh
   argument, is the consumption itself and sits among the amounts. */
VORNSPED_API int RegistroC600(const char *COD_MOD, const char *COD_MUN, const char *SER,
                              const char *SUB, const char *COD_CONS, const char *QTD_CONS,
                              const char *QTD_CANC, const char *DT_DOC, const char *VL_DOC,
                              const char *VL_DESC, const char *CONS, const char *VL_FORN,
                              const char *VL_SERV_NT, const char *VL_TERC, const char *VL_DA,
                              const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_PIS,
                              const char *VL_COFINS);
/* One call per cancelled document of the preceding RegistroC600; a QTD_CANC of "2" there goes with
   two calls here. */
VORNSPED_API int RegistroC601(const char *NUM_DOC_CANC);
/* COD_CLASS comes first and COD_ITEM second, the reverse of RegistroC510, which also starts with a
   NUM_ITEM that this summary line does not have. */
VORNSPED_API int RegistroC610(const char *COD_CLASS, const char *COD_ITEM, const char *QTD,
                              const char *UNID, const char *VL_ITEM, const char *VL_DESC,
                              const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_PIS,
                              const char *VL_COFINS, const char *COD_CTA);
/* VL_RED_BC is the seventh argument, before VL_BC_ICMS_ST and VL_ICMS_ST. In RegistroC590 and
   RegistroC790 it is the ninth, so reusing their argument order would put three amounts in the
   wrong fields without any type error. */
VORNSPED_API int RegistroC690(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_RED_BC, const char *VL_BC_ICMS_ST,
                              const char *VL_ICMS_ST, const char *COD_OBS);
/* Covers a range of documents: NRO_ORD_INI and NRO_ORD_FIN bound the numbers, DT_DOC_INI and
   DT_DOC_FIN the dates, each with the start first. RegistroC790 lines summarise this range. */
VORNSPED_API int RegistroC700(const char *COD_MOD, const char *SER, const char *NRO_ORD_INI,
                              const char *NRO_ORD_FIN, const char *DT_DOC_INI,
                              const char *DT_DOC_FIN, const char *NOM_MEST,
                              const char *CHV_COD_DIG);
VORNSPED_API int RegistroC790(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                              const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS,
                              const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                              const char *VL_RED_BC, const char *COD_OBS);
/* One call per state for the ST amounts of the preceding RegistroC790, so its VL_ICMS_ST should
   equal the sum here: "30,00" for one UF and "20,00" for another go with "50,00" there. */
VORNSPED_API int RegistroC791(const char *UF, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST);
/* Encerramento do bloco C: a quantidade de linhas é calculada pela biblioteca. */
VORNSPED_API int RegistroC990(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOC_H */
