/* VornSPED, bloco D: documentos fiscais II - serviços (ICMS). Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOD_H
#define VORNSPED_BLOCOD_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOD_H */
