#include "codegen/compiler_initialisation.h"

#include "host/scratch_workspace.h"

namespace zel {

void InitialiseCompiler() {
    // A workspace that cannot be set up is not reported here: each later
    // question to the data manager fails on its own, with its own message.
    OpenScratchWorkspace();
    // The operator and opcode tables are filled here once the code generator
    // is part of the build; nothing else needs initialising before then.
}

} // namespace zel
