#include "output/procedure_end.h"

#include "output/procedure_file.h"
#include "session/call_outcome.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "session/output_and_log.h"
#include "session/procedure_state.h"

#include <cstdio>

namespace zel {

namespace {

// With -d the file just written is read back into the very tables it was
// written from.
void CheckLoad() {
    std::printf("Check load procedure from file...\n");
    const std::string &fileName = procedure.outputFileName;
    const std::string baseName = fileName.substr(0, fileName.size() - 4); // less ".tbl"
    if (LoadProcedure(baseName.c_str(), pcode, kPcodeCapacity, characterHeap, kHeapCapacity,
                      symbolTable, kSymbolCapacity) == 0) {
        std::printf("Check load ok\n");
    }
}

void ReleaseEnvironment() {
    if (procedure.environment != nullptr) {
        VAfreenv(procedure.environment);
        procedure.environment = nullptr;
    }
}

void PrintCompletion() {
    PrintToOutputAndLog("ZEL compilation completed with %d errors for %s\n", errorCount,
                        procedure.name.c_str());
}

} // namespace

// Nothing is saved for a procedure with errors: an earlier file of its name
// stays as it was.
void EndProcedure() {
    if (errorCount == 0) {
        if (debugFlag != 0) {
            std::printf("Saving procedure to file...\n");
        }
        SaveProcedure();
        if (debugFlag != 0) {
            CheckLoad();
        }
    }
    ReleaseEnvironment();
    PrintCompletion();
    NoteProcedureErrors(errorCount);
}

} // namespace zel
