// What may be written at the cursor, for completion.
#pragma once

#include <trx/catalogue.h>
#include "source_position.h"

#include <string>
#include <string_view>
#include <vector>

namespace zel::lsp {

enum class CandidateKind { Keyword, ElvorVariable, ProcedureVariable, PortConnection, Qualifier };

struct CompletionCandidate {
    std::string label;      // the text inserted
    CandidateKind kind = CandidateKind::Keyword;
    std::string detail;     // one line: type, dimensions, record
};

// The keywords, and the variables of the record of the procedure that
// `position` lies in (with the declared names and port connection
// variables of that procedure). `catalogue` may be null.
std::vector<CompletionCandidate> CompletionsAt(std::string_view documentText, SourcePosition position,
                                               const trx::Catalogue *catalogue,
                                               const LanguageOptions &options);

} // namespace zel::lsp
