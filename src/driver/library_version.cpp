// The library's version, the project's own, so that a host can log which
// compiler it loaded. The build defines ZELCOMP_VERSION for this file only.
#include <zelcomp.h>

extern "C" ZELCOMP_API const char *ZelCompVersion(void) { return ZELCOMP_VERSION; }
