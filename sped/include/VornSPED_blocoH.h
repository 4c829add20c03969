/* VornSPED, bloco H: inventário físico. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCOH_H
#define VORNSPED_BLOCOH_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCOH_H */
