// The version the library answers with.
#include "native/korvanet.h"

const char* Korvan_GetVersion(void) { return "00.80"; }
