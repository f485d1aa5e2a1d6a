// The located records the host writes on standard error, one JSON object a
// line, read back as diagnostics at the spans of their constructs.
#pragma once

#include "compiler_report.h"

#include <string>
#include <string_view>
#include <vector>

namespace zel::lsp {

struct RecordReading {
    // The records of `sourceFile`, in the order the compiler gave them.
    std::vector<CompilerDiagnostic> diagnostics;
    // The lines that are no record: the scanner's limits and the data
    // manager's complaints, which the host writes there too.
    std::vector<std::string> otherLines;
};

// Records of other files (an included one, say) are left out, and so are
// notes that point into them: the editor has only this document's lines.
RecordReading ReadRecords(std::string_view standardError, std::string_view sourceFile);

} // namespace zel::lsp
