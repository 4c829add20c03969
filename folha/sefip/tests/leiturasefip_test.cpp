#include "folha/sefip/leiturasefip.h"
