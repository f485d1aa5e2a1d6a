/*
 * Checks the list of completions offered at a cursor position, including its order and the detail
 * text beside each label. Many tests take the shared mixer source, place the cursor by searching
 * for a piece of its text, and pass what CandidatesAt returns through small filters that pick out
 * kinds or labels. The catalogue is built anew for each use, so the tests share nothing but
 * constants. Tests that need an exact line and column call CompletionsAt directly.
 */
#include "analysis_fixture.h"
#include "completions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zel::lsp {

// Lives in the candidate's own namespace because gtest and std::vector find it there by
// argument-dependent lookup; in the test namespace, comparing two vectors would not find it.
bool operator==(const CompletionCandidate &a, const CompletionCandidate &b) {
    return std::tie(a.label, a.kind, a.detail) == std::tie(b.label, b.kind, b.detail);
}

// gtest finds this by the same lookup and prints readable candidates when a comparison fails,
// instead of raw bytes. The kind appears as its number.
void PrintTo(const CompletionCandidate &candidate, std::ostream *out) {
    *out << "{" << candidate.label << ", " << static_cast<int>(candidate.kind) << ", " << candidate.detail << "}";
}

} // namespace zel::lsp

namespace zel::test {
namespace {

using lsp::CandidateKind;
using lsp::CompletionCandidate;
using lsp::CompletionsAt;
using lsp::LanguageOptions;

// The tests find their cursor by searching this text, mostly for the first match, so a new line
// that repeats a needle further up moves the cursor of an existing test. COMPS names a path the
// catalogue has and LOST one it lacks.
const char kMixerSource[] = R"(TRANSLATE MIXER
INTEGER I
REAL TOTFLOW, X(3, 2)
QUALIFIER "TOP", "COMPONENTS" COMPS
QUALIFIER "TOP", "NOWHERE" LOST
TOTFLOW = COMPS.@NCOMP + INPORT_F(I).@TEMP
X(1, 1) = LOST.@NCOMP + TOTFLOW.@TEMP
# a comment
TOTFLOW = COMPS.@MW(1)
[Text &TOTFLOW& text]
INFORMATION "a string"
)";

// The shift counts from the start of the needle's first occurrence: "COMPS.@NCOMP" with shift 6
// puts the cursor right after the dot. A null catalogue pointer is how CompletionsAt is told that
// no record definitions are loaded.
std::vector<CompletionCandidate> CandidatesAt(const std::string &source, const std::string &needle,
                                              std::size_t shift, bool withCatalogue = true,
                                              const LanguageOptions &options = {}) {
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    return CompletionsAt(source, PositionOf(source, needle, 1, shift), withCatalogue ? catalogue.get() : nullptr,
                         options);
}

// Keeps the order of the input, so a filtered list can still be compared with an ordered
// expectation.
std::vector<CompletionCandidate> OfKinds(const std::vector<CompletionCandidate> &candidates,
                                         std::set<CandidateKind> kinds) {
    std::vector<CompletionCandidate> chosen;
    for (const CompletionCandidate &candidate : candidates) {
        if (kinds.count(candidate.kind) != 0) {
            chosen.push_back(candidate);
        }
    }
    return chosen;
}

// Keeps order and duplicates, which the tests for sorting and for names offered twice rely on.
std::vector<std::string> LabelsOf(const std::vector<CompletionCandidate> &candidates) {
    std::vector<std::string> labels;
    for (const CompletionCandidate &candidate : candidates) {
        labels.push_back(candidate.label);
    }
    return labels;
}

bool Offers(const std::vector<CompletionCandidate> &candidates, const std::string &label) {
    const std::vector<std::string> labels = LabelsOf(candidates);
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// The kinds that come from the source or the catalogue, as opposed to keywords, which do not
// depend on either.
const std::set<CandidateKind> kNameKinds = {CandidateKind::ElvorVariable, CandidateKind::ProcedureVariable,
                                            CandidateKind::PortConnection, CandidateKind::Qualifier};

// The list is grouped: ELVOR variables, procedure variables, ports, qualifiers, then keywords,
// with labels in order inside each group. Predefined names such as BLOCKID are sorted in among the
// declared ones.
TEST(Completions, OfferTheProcedureNamesTheRecordAndThePortsThenEveryKeyword) {
    const std::vector<CompletionCandidate> candidates = CandidatesAt(kMixerSource, "TOTFLOW = COMPS", 0);
    const std::vector<CompletionCandidate> expectedNames = {
        {"@NFEEDS", CandidateKind::ElvorVariable, "INTEGER, block MIXER"},
        {"@TEMP", CandidateKind::ElvorVariable, "REAL, block MIXER"},
        {"BLOCKID", CandidateKind::ProcedureVariable, "CHARACTER, predefined"},
        {"I", CandidateKind::ProcedureVariable, "INTEGER"},
        {"LONGBLOCKID", CandidateKind::ProcedureVariable, "CHARACTER, predefined"},
        {"PDRIVEN", CandidateKind::ProcedureVariable, "INTEGER, predefined"},
        {"TOTFLOW", CandidateKind::ProcedureVariable, "REAL"},
        {"X", CandidateKind::ProcedureVariable, "REAL, 2 dimensions"},
        {"INPORT_F", CandidateKind::PortConnection, "CHARACTER, 1 dimension, inlet port F, MATERIAL stream"},
        {"OUTPORT_P", CandidateKind::PortConnection, "CHARACTER, outlet port P, MATERIAL stream"},
        {"COMPS", CandidateKind::Qualifier, "qualifier, record TOP COMPONENTS"},
        {"LOST", CandidateKind::Qualifier, "qualifier, path TOP NOWHERE not in the record definitions"},
    };
    // Must be an assertion that stops the test: with fewer than 12 candidates, begin() + 12 below
    // would run past the end. The strict comparison also demands at least one keyword after the
    // names.
    ASSERT_GT(candidates.size(), expectedNames.size());
    EXPECT_EQ(std::vector<CompletionCandidate>(candidates.begin(), candidates.begin() + expectedNames.size()),
              expectedNames);

    const std::vector<CompletionCandidate> keywords(candidates.begin() + expectedNames.size(), candidates.end());
    for (const char *keyword : {"TRANSLATE", "ENDIF", "INITIALS", "SETS", "QUALIFIER"}) {
        EXPECT_TRUE(Offers(keywords, keyword)) << keyword;
    }
    // Whatever follows the 12 names has to be a keyword, so a name offered out of its group fails
    // here.
    for (const CompletionCandidate &keyword : keywords) {
        EXPECT_EQ(keyword.kind, CandidateKind::Keyword) << keyword.label;
        EXPECT_EQ(keyword.detail, "keyword") << keyword.label;
    }
    const std::vector<std::string> labels = LabelsOf(keywords);
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    // is_sorted accepts equal neighbours, so repeated keywords need this separate check: a set
    // drops duplicates and would come out smaller than the list.
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
}

// Whole lists are compared here, so a keyword or a procedure variable slipping in after the dot
// fails the test too.
TEST(Completions, AfterAQualifiersDotOfferOnlyTheVariablesOfItsRecord) {
    const std::vector<CompletionCandidate> components = {
        {"@MW", CandidateKind::ElvorVariable, "REAL, 1 dimension, record TOP COMPONENTS"},
        {"@NCOMP", CandidateKind::ElvorVariable, "INTEGER, record TOP COMPONENTS"},
    };
    EXPECT_EQ(CandidatesAt(kMixerSource, "COMPS.@NCOMP", 6), components);
    // Shift 9 is after "COMPS.@NC". @MW is still expected although it does not match the letters
    // typed so far: the list is not narrowed by them.
    EXPECT_EQ(CandidatesAt(kMixerSource, "COMPS.@NCOMP", 9), components) << "while the name is typed";
    const std::vector<CompletionCandidate> material = {
        {"@FLOW", CandidateKind::ElvorVariable, "REAL, 1 dimension, stream MATERIAL"},
        {"@TEMP", CandidateKind::ElvorVariable, "REAL, stream MATERIAL"},
    };
    // "INPORT_F(I)." is 12 characters, so the cursor is right after the dot. A subscripted port
    // leads to the record of its stream type, not to that of the block.
    EXPECT_EQ(CandidatesAt(kMixerSource, "INPORT_F(I).", 12), material);
    // A path that is not there and a name that is no qualifier have no record.
    EXPECT_EQ(CandidatesAt(kMixerSource, "LOST.", 5), std::vector<CompletionCandidate>{});
    EXPECT_EQ(CandidatesAt(kMixerSource, "TOTFLOW.", 8), std::vector<CompletionCandidate>{});
}

// Shift 10 is just inside the opening parenthesis. The record's @MW and @NCOMP replace the block's
// @NFEEDS and @TEMP there, but unlike after a dot, procedure names and keywords are offered as
// well.
TEST(Completions, InsideAQualifiedNamesSubscriptsTheQualifiersRecordIsCurrent) {
    const std::vector<CompletionCandidate> candidates = CandidatesAt(kMixerSource, "COMPS.@MW(1)", 10);
    EXPECT_EQ(LabelsOf(OfKinds(candidates, {CandidateKind::ElvorVariable})),
              (std::vector<std::string>{"@MW", "@NCOMP"}));
    EXPECT_TRUE(Offers(candidates, "TOTFLOW"));
    EXPECT_TRUE(Offers(candidates, "IF"));
}

TEST(Completions, NothingInsideCommentsStringsAndBracketedTextButNamesInSubstitutions) {
    EXPECT_TRUE(CandidatesAt(kMixerSource, "a comment", 2).empty());
    EXPECT_TRUE(CandidatesAt(kMixerSource, "a comment", 9).empty()) << "at the end of the comment's line";
    EXPECT_TRUE(CandidatesAt(kMixerSource, "a string", 2).empty());
    EXPECT_TRUE(CandidatesAt(kMixerSource, "[Text", 1).empty()) << "right after the '['";
    // This cursor comes after the closing '&' of the substitution, where the bracketed text has
    // resumed.
    EXPECT_TRUE(CandidatesAt(kMixerSource, " text]", 3).empty());
    EXPECT_TRUE(Offers(CandidatesAt(kMixerSource, "&TOTFLOW&", 1), "TOTFLOW"));
}

TEST(Completions, BeforeTheFirstTranslateOnlyKeywords) {
    const std::string source = "# leading comment\n\nTRANSLATE MIXER\nREAL A\n";
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    // Lines and columns count from zero, so {1, 0} is the blank line between the comment and
    // TRANSLATE. A declared further down must not be offered there.
    const std::vector<CompletionCandidate> candidates = CompletionsAt(source, {1, 0}, catalogue.get(), {});
    EXPECT_TRUE(Offers(candidates, "TRANSLATE"));
    EXPECT_TRUE(OfKinds(candidates, kNameKinds).empty());
    // An empty document behaves like the place before the first TRANSLATE and gives the same
    // keywords in the same order.
    EXPECT_EQ(LabelsOf(CompletionsAt("", {0, 0}, catalogue.get(), {})), LabelsOf(candidates));
}

// Block variables and ports need the record definitions, so they vanish without a catalogue.
// Declared, predefined and qualifier names remain.
TEST(Completions, WithoutCatalogueKeywordsAndTheSourcesOwnNames) {
    const std::vector<CompletionCandidate> candidates = CandidatesAt(kMixerSource, "TOTFLOW = COMPS", 0, false);
    EXPECT_TRUE(OfKinds(candidates, {CandidateKind::ElvorVariable, CandidateKind::PortConnection}).empty());
    EXPECT_TRUE(Offers(candidates, "TOTFLOW"));
    EXPECT_TRUE(Offers(candidates, "BLOCKID"));
    EXPECT_TRUE(Offers(candidates, "ENDIF"));
    const std::vector<CompletionCandidate> qualifiers = OfKinds(candidates, {CandidateKind::Qualifier});
    // Guards front() below, which is undefined on an empty vector.
    ASSERT_FALSE(qualifiers.empty());
    EXPECT_EQ(qualifiers.front(), (CompletionCandidate{"COMPS", CandidateKind::Qualifier, "qualifier, record TOP COMPONENTS"}));
    EXPECT_TRUE(CandidatesAt(kMixerSource, "COMPS.@NCOMP", 6, false).empty());
}

// With the prefix turned off, the block's TEMP and the declared TEMP would have the same spelling.
// The declared one wins, which leaves NFEEDS as the block's sole offer.
TEST(Completions, WithoutPrefixElvorNamesArePlainAndDeclaredNamesHideThem) {
    const std::string source = "TRANSLATE MIXER\nREAL TEMP\nTEMP = 1.0\n";
    const std::vector<CompletionCandidate> candidates = CandidatesAt(source, "TEMP = ", 0, true, LanguageOptions{false});
    EXPECT_EQ(OfKinds(candidates, {CandidateKind::ElvorVariable}),
              (std::vector<CompletionCandidate>{{"NFEEDS", CandidateKind::ElvorVariable, "INTEGER, block MIXER"}}));
    const std::vector<std::string> labels = LabelsOf(candidates);
    // The count shows that TEMP is listed once, and the next check that this one entry is the
    // procedure variable.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "TEMP"), 1);
    EXPECT_TRUE(Offers(OfKinds(candidates, {CandidateKind::ProcedureVariable}), "TEMP"));
}

// The cursor is in the second procedure, so TOTFLOW, BLOCKID and the ports of the mixer must be
// absent, while the stream's own predefined names appear.
TEST(Completions, EachProcedureHasItsOwnNamesAndOnlyBlocksHavePorts) {
    const std::string source = "TRANSLATE MIXER\nREAL TOTFLOW\nTOTFLOW = 1.0\n"
                               "TRANSLATE FEEDSTREAM MATERIAL\nREAL SHARE\nSHARE = 1.0\n";
    const std::vector<CompletionCandidate> names = OfKinds(CandidatesAt(source, "SHARE = ", 0), kNameKinds);
    // The order is by byte value: STREAMTYPE precedes STREAM_ID because 'T' is smaller than '_'.
    EXPECT_EQ(LabelsOf(names), (std::vector<std::string>{"@FLOW", "@TEMP", "PDRIVEN", "SHARE", "STREAMTYPE",
                                                         "STREAM_ID"}));
}

TEST(Completions, NamesThatCannotBeWrittenPlainAreQuotedOrLeftOut) {
    const std::string source = "TRANSLATE MIXER\nREAL %end%, @OWN\nX = 1.0\n";
    const std::vector<CompletionCandidate> candidates = CandidatesAt(source, "X = ", 0);
    // The declared name has the spelling of the keyword END once in upper case, so it is offered
    // with its percent signs, and the keyword keeps the plain form.
    EXPECT_TRUE(Offers(OfKinds(candidates, {CandidateKind::ProcedureVariable}), "%END%"));
    EXPECT_TRUE(Offers(OfKinds(candidates, {CandidateKind::Keyword}), "END"));
    // A declared '@' name is never found while '@' marks ELVOR variables.
    EXPECT_FALSE(Offers(candidates, "@OWN"));
}

TEST(Completions, AnyTextAndAnyPositionGiveAList) {
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    std::string binary = "TRANSLATE MIXER\nQUALIFIER \"TOP\", \"COMPONENTS\" COMPS\n";
    // The counter is an int because an 8-bit one would wrap and never reach 256. Each round
    // surrounds "COMPS." with a byte and its complement, so each byte value occurs both before and
    // after a qualified name's start.
    for (int byte = 0; byte < 256; ++byte) {
        binary += static_cast<char>(byte);
        binary += "COMPS.";
        binary += static_cast<char>(255 - byte);
    }
    for (std::size_t column = 0; column <= binary.size(); ++column) {
        for (std::size_t line = 0; line < 4; ++line) {
            // The result is ignored: the loop asks for nothing more than a normal return, also for
            // columns far beyond the end of a line.
            CompletionsAt(binary, {line, column}, catalogue.get(), {});
        }
    }
    // Past the end of the document is its end.
    EXPECT_TRUE(Offers(CompletionsAt("TRANSLATE MIXER\nREAL A\n", {40, 3}, catalogue.get(), {}), "A"));

    std::string nested = "TRANSLATE MIXER\nQUALIFIER \"TOP\", \"COMPONENTS\" COMPS\nX = ";
    // At this depth an analysis that recursed once per open parenthesis would risk exhausting the
    // stack. The text grows by 10 bytes a level, to about a million bytes.
    constexpr int kLevels = 100000;
    for (int level = 0; level < kLevels; ++level) {
        nested += "COMPS.@MW(";
    }
    // The column lies beyond the third line's end and counts as that end, inside the innermost
    // open subscript, where the record of COMPS is current.
    EXPECT_EQ(LabelsOf(OfKinds(CompletionsAt(nested, {2, nested.size()}, catalogue.get(), {}),
                               {CandidateKind::ElvorVariable})),
              (std::vector<std::string>{"@MW", "@NCOMP"}));
}

} // namespace
} // namespace zel::test
