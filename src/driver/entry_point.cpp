// The entry points that the compiler library exports.
#include <zelcomp.h>

#include "driver/compile_driver.h"
#include "session/call_outcome.h"
#include "session/diagnostic_records.h"

// A result of 0 does not mean that the sources compiled; ZelCompLastCallFailed tells that.
extern "C" int ZelCompDllMain(int argc, char **argv) { return zel::RunCompilerCall(argc, argv); }

extern "C" int ZelCompLastCallFailed(void) { return zel::CallFailed() ? 1 : 0; }

// A null handler turns the records off.
extern "C" void ZelCompSetDiagnosticHandler(ZelDiagnosticHandler handler, void *user) {
    zel::SetDiagnosticHandler(handler, user);
}
