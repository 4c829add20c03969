/* VornSPED, bloco 1: outras informações. Incluído por VornSPED.h. */
#ifndef VORNSPED_BLOCO1_H
#define VORNSPED_BLOCO1_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* VORNSPED_BLOCO1_H */
