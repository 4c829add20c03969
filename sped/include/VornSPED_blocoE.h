/* VornSPED, bloco E: apuração do ICMS e do IPI. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOE_H
#define VORNSPED_BLOCOE_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOE_H */
