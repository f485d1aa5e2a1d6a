// What the hover and completion tests share: a catalogue read in process
// and positions found by the text they point at.
#pragma once

#include <trx/catalogue_reader.h>
#include "source_position.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace zel::test {

// The small catalogue with the records that qualifiers and reactions
// procedures reach.
inline std::string AnalysisCatalogueText() {
    std::string text = kSmallCatalogue;
    text += R"(RECORD TOP COMPONENTS
  VAR NCOMP INTEGER
  VAR MW REAL 1
END
RECORD TOP REACTIONS ESTER
  VAR RATE REAL 1
END
RECORD TOP CHEMISTRY
  VAR KEQ REAL 1
END
)";
    return text;
}

inline std::unique_ptr<trx::Catalogue> CatalogueOf(const std::string &text) {
    std::istringstream lines(text);
    trx::ReadOutcome outcome = trx::ReadCatalogue(lines);
    EXPECT_TRUE(outcome.reports.empty());
    return std::move(outcome.catalogue);
}

// The position `shift` bytes into the `occurrence`-th (1-based) `needle`.
inline lsp::SourcePosition PositionOf(const std::string &text, const std::string &needle, int occurrence = 1,
                                      std::size_t shift = 0) {
    std::size_t offset = std::string::npos;
    for (int found = 0; found < occurrence; ++found) {
        offset = text.find(needle, offset == std::string::npos ? 0 : offset + 1);
        if (offset == std::string::npos) {
            ADD_FAILURE() << "no " << occurrence << ". \"" << needle << "\" in the source";
            return {};
        }
    }
    offset += shift;
    lsp::SourcePosition position;
    for (std::size_t at = 0; at < offset; ++at) {
        if (text[at] == '\n') {
            ++position.line;
            position.byteColumn = 0;
        } else {
            ++position.byteColumn;
        }
    }
    return position;
}

} // namespace zel::test
