/* VornSPED, bloco H: inventário físico. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOH_H
#define VORNSPED_BLOCOH_H

#ifdef __cplusplus
extern "C" {
#endif

/* Todos os gravadores devolvem 0 (linha gravada) ou -1 (recusado ou sem execução
 * aberta). Datas em "dd/mm/aaaa". Campos na ordem do leiaute. */
VORNSPED_API int RegistroH001(const char *IND_MOV);
VORNSPED_API int RegistroH005(const char *DT_INV, const char *VL_INV);
VORNSPED_API int RegistroH010(const char *COD_ITEM, const char *UNID, const char *QTD,
                              const char *VL_UNIT, const char *VL_ITEM, const char *IND_PROP,
                              const char *COD_PART, const char *TXT_COMPL, const char *COD_CTA);
/* Encerramento do bloco H: a quantidade de linhas é calculada pela biblioteca. */
VORNSPED_API int RegistroH990(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOH_H */
