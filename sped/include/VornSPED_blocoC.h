/* VornSPED, bloco C: documentos fiscais I - mercadorias (ICMS/IPI). Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOC_H
#define VORNSPED_BLOCOC_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOC_H */
