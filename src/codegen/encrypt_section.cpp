#include "codegen/encrypt_section.h"

#include "codegen/pseudocode_buffer.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"
#include "session/options.h"

namespace zel {

int encryptSectionFlag = 0;

// While encryption is switched off (-ne) both statements do nothing at all.
// The run time is told of every section boundary, even a misplaced one.
void BeginEncryptSection() {
    if (encryptFlag == 0) {
        return;
    }
    if (encryptSectionFlag != 0) {
        ReportWarning("Nested ENCRYPT statement");
    }
    encryptSectionFlag = 1;
    Emit(kOpEncrypt);
}

void EndEncryptSection() {
    if (encryptFlag == 0) {
        return;
    }
    if (encryptSectionFlag == 0) {
        ReportWarning("NORMAL statement without corresponding ENCRYPT");
    }
    encryptSectionFlag = 0;
    Emit(kOpNormal);
}

} // namespace zel
