#include "driver/compiler_initialisation.h"

#include "codegen/operator_tables.h"
#include "host/scratch_workspace.h"

namespace zel {

void InitialiseCompiler() {
    // A workspace that cannot be set up is not reported here: each later
    // question to the data manager fails on its own, with its own message.
    OpenScratchWorkspace();
    FillOperatorTables();
}

} // namespace zel
