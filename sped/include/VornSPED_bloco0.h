/* VornSPED, bloco 0: abertura, identificação e cadastros. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCO0_H
#define VORNSPED_BLOCO0_H

#ifdef __cplusplus
extern "C" {
#endif

/* Datas em "dd/mm/aaaa". CNPJ ou CPF: informado o CNPJ, o CPF é ignorado. */
VORNSPED_API int Registro0000(const char *COD_VER, const char *COD_FIN, const char *DT_INI,
                              const char *DT_FIN, const char *NOME, const char *CNPJ,
                              const char *CPF, const char *UF, const char *IE,
                              const char *COD_MUN, const char *IM, const char *SUFRAMA,
                              const char *IND_PERFIL, const char *IND_ATIV);
VORNSPED_API int Registro0001(const char *IND_MOV);
VORNSPED_API int Registro0005(const char *FANTASIA, const char *CEP, const char *END,
                              const char *NUM, const char *COMPL, const char *BAIRRO,
                              const char *FONE, const char *FAX, const char *EMAIL);
VORNSPED_API int Registro0015(const char *UF_ST, const char *IE_ST);
/* CPF is the second argument and CNPJ the fourth, with CRC between them, whereas Registro0000 and
   Registro0150 take CNPJ directly before CPF. Both are plain texts, so a call modelled on those
   two compiles with the numbers swapped. */
VORNSPED_API int Registro0100(const char *NOME, const char *CPF, const char *CRC,
                              const char *CNPJ, const char *CEP, const char *END,
                              const char *NUM, const char *COMPL, const char *BAIRRO,
                              const char *FONE, const char *FAX, const char *EMAIL,
                              const char *COD_MUN);
/* COD_PART is the key by which later documents, such as those of RegistroC100 and Registro1500,
   refer to this participant, so it must be spelled the same way in those calls. */
VORNSPED_API int Registro0150(const char *COD_PART, const char *NOME, const char *COD_PAIS,
                              const char *CNPJ, const char *CPF, const char *IE,
                              const char *COD_MUN, const char *SUFRAMA, const char *END,
                              const char *NUM, const char *COMPL, const char *BAIRRO);
/* There is no COD_PART here: the line belongs to the participant written just before it, so call
   this before the next Registro0150. A DT_ALT of "05/03/2024" reaches the file as "05032024". */
VORNSPED_API int Registro0175(const char *DT_ALT, const char *NR_CAMPO, const char *CONT_ANT);
VORNSPED_API int Registro0190(const char *UNID, const char *DESCR);
VORNSPED_API int Registro0200(const char *COD_ITEM, const char *DESCR_ITEM,
                              const char *COD_BARRA, const char *COD_ANT_ITEM,
                              const char *UNID_INV, const char *TIPO_ITEM, const char *COD_NCM,
                              const char *EX_IPI, const char *COD_GEN, const char *COD_LST,
                              const char *ALIQ_ICMS);
/* The item is identified by position alone, so this call, like Registro0206 and Registro0220, has
   to follow the Registro0200 it completes. */
VORNSPED_API int Registro0205(const char *DESCR_ANT_ITEM, const char *DT_INI, const char *DT_FIM);
VORNSPED_API int Registro0206(const char *COD_COMB);
/* FAT_CONV turns a quantity in UNID_CONV into the UNID_INV of the preceding Registro0200: for a
   box of 12 pieces, with the piece as stock unit, it is "12". */
VORNSPED_API int Registro0220(const char *UNID_CONV, const char *FAT_CONV);
VORNSPED_API int Registro0400(const char *COD_NAT, const char *DESCR_NAT);
VORNSPED_API int Registro0450(const char *COD_INF, const char *TXT);
VORNSPED_API int Registro0460(const char *COD_OBS, const char *TXT);
/* Encerramento do bloco 0: a quantidade de linhas é calculada pela biblioteca. */
VORNSPED_API int Registro0990(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCO0_H */
