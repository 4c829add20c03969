/* VornSPED, bloco 9: controle e encerramento do arquivo. Incluído por VornSPED.h.
 * Chame Registro9900 depois de todos os outros registros, exceto 9990 e 9999, e
 * Registro9990 antes de Registro9999: as contagens são as das linhas já gravadas. */
#ifndef VORNSPED_BLOCO9_H
#define VORNSPED_BLOCO9_H

#ifdef __cplusplus
extern "C" {
#endif

VORNSPED_API int Registro9001(const char *IND_MOV);
/* Grava todas as linhas 9900 (uma por tipo de registro gravado). */
VORNSPED_API int Registro9900(void);
VORNSPED_API int Registro9990(void);
VORNSPED_API int Registro9999(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCO9_H */
