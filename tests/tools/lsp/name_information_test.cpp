/*
 * Checks the one-line description shown for the name under the cursor, and that it agrees with
 * what the compiler makes of the same name. A table of cases on one mixer source covers the kinds
 * of names, and further tests use small sources for prefix mode, missing catalogue, declaration
 * order, procedure kinds and scanning. The agreement test runs the compiler, collects the names it
 * warns about, and compares them with the names whose hover says undeclared. The last tests feed
 * odd, huge and deeply nested input.
 */
#include "analysis_fixture.h"
#include "name_information.h"
#include "scratch_directory.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {
namespace {

using lsp::DescribeNameAt;
using lsp::LanguageOptions;
using lsp::SourcePosition;

// Cases address this text by needle and occurrence, so an inserted line that repeats a needle
// shifts later matches. The second qualifier is written in lower case on purpose: its hover shows
// the path as TOP NOWHERE.
const char kMixerSource[] = R"(TRANSLATE MIXER
INTEGER I, NFEED
REAL TOTFLOW, X(3, 2)
CHARACTER TAG
QUALIFIER "TOP", "COMPONENTS" COMPS
QUALIFIER "top", "nowhere" LOST
# a comment that names TOTFLOW
TOTFLOW = @TEMP + COMPS.@NCOMP + INPORT_F(I).@TEMP
X(1, 1) = @FLOWX + Q
TAG = "TOTFLOW in a string"
[Flow &TOTFLOW& and TOTFLOW]
NFEED = NELEM(INPORT_F) + @NFEEDS
TAG = BLOCKID // OUTPORT_P
TOTFLOW = COMPS.@MW(@NCOMP) + @NCOMP
)";

// Occurrences of the needle count from 1, and shift moves the cursor on from the start of that
// match. An empty expected value means that no hover is shown.
struct HoverCase {
    const char *what;
    const char *needle;
    int occurrence;
    std::size_t shift;
    std::optional<std::string> expected;
};

// Test lists then name each case by what it shows, not by its bytes.
void PrintTo(const HoverCase &hover, std::ostream *out) { *out << hover.what; }

// Empty because nothing is shared between cases: the test body builds its own catalogue and
// source.
class MixerHover : public ::testing::TestWithParam<HoverCase> {};

TEST_P(MixerHover, DescribesTheNameAsTheCompilerResolvesIt) {
    const HoverCase &hover = GetParam();
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    const std::string source = kMixerSource;
    EXPECT_EQ(DescribeNameAt(source, PositionOf(source, hover.needle, hover.occurrence, hover.shift),
                             catalogue.get(), LanguageOptions{}),
              hover.expected)
        << hover.what;
}

// Shifts decide what a row tests. In "TOTFLOW = @TEMP", shift 7 is right behind the seven letters
// and still finds the name, while shift 8 is past the blank and finds nothing. @NCOMP shows how
// the current record changes: inside the parentheses of COMPS.@MW it belongs to TOP COMPONENTS,
// and after them the block's record applies again, which has no such variable.
const HoverCase kMixerHovers[] = {
    {"declared scalar, at its use", "TOTFLOW = @TEMP", 1, 2, "`TOTFLOW`: procedure variable, REAL"},
    {"declared scalar, at its declaration", "I, NFEED", 1, 0, "`I`: procedure variable, INTEGER"},
    {"declared array", "X(1, 1)", 1, 0, "`X`: procedure variable, REAL, 2 dimensions"},
    {"cursor right at the end of a name", "TOTFLOW = @TEMP", 1, 7, "`TOTFLOW`: procedure variable, REAL"},
    {"cursor a blank away from the name", "TOTFLOW = @TEMP", 1, 8, std::nullopt},
    {"predefined", "BLOCKID", 1, 3, "`BLOCKID`: predefined procedure variable, CHARACTER"},
    {"ELVOR variable of the block", "@TEMP +", 1, 1, "`@TEMP`: ELVOR variable TEMP of block MIXER, REAL"},
    {"integer ELVOR variable", "@NFEEDS", 1, 0, "`@NFEEDS`: ELVOR variable NFEEDS of block MIXER, INTEGER"},
    {"the block has no such variable", "@FLOWX", 1, 2,
     "`@FLOWX`: undeclared, block MIXER has no variable FLOWX; the compiler assumes a scalar REAL"},
    {"qualified reference", "@NCOMP +", 1, 1,
     "`@NCOMP`: ELVOR variable NCOMP of record TOP COMPONENTS, INTEGER"},
    {"qualifier variable", "COMPS.@NCOMP", 1, 0, "`COMPS`: qualifier variable for record TOP COMPONENTS"},
    {"qualifier whose path is unknown", "LOST", 1, 0,
     "`LOST`: qualifier variable for path TOP NOWHERE, which is not in the record definitions"},
    {"port connection variable", "INPORT_F(I)", 1, 3,
     "`INPORT_F`: port connection variable, inlet port F, MATERIAL stream, CHARACTER, 1 dimension"},
    {"outlet port", "OUTPORT_P", 1, 0,
     "`OUTPORT_P`: port connection variable, outlet port P, MATERIAL stream, CHARACTER"},
    {"variable of a port's stream", "INPORT_F(I).@TEMP", 1, 13, "`@TEMP`: ELVOR variable TEMP of stream MATERIAL, REAL"},
    {"subscript of a qualified name is looked up in the qualifier's record", "(@NCOMP)", 1, 2,
     "`@NCOMP`: ELVOR variable NCOMP of record TOP COMPONENTS, INTEGER"},
    {"after a qualified name the block's record is current again", ") + @NCOMP", 1, 5,
     "`@NCOMP`: undeclared, block MIXER has no variable NCOMP; the compiler assumes a scalar REAL"},
    {"undeclared name", "+ Q", 1, 2, "`Q`: undeclared; the compiler assumes a scalar REAL"},
    {"keyword", "NELEM", 1, 1, "`NELEM`: keyword"},
    {"header name", "MIXER", 1, 2, "`MIXER`: block type of this procedure"},
    {"inside a comment", "names TOTFLOW", 1, 8, std::nullopt},
    {"inside a string", "\"TOTFLOW in", 1, 3, std::nullopt},
    {"inside bracketed text", "and TOTFLOW", 1, 6, std::nullopt},
    {"inside a substitution of bracketed text", "&TOTFLOW&", 1, 3, "`TOTFLOW`: procedure variable, REAL"},
};

// Turns each row into a test of its own, so one wrong description does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, MixerHover, ::testing::ValuesIn(kMixerHovers));

// The cursor goes to the start of the needle. A needle can therefore be longer than the name, to
// select one use among several, as "N(1)&" does.
std::optional<std::string> HoverIn(const std::string &source, const std::string &needle, int occurrence = 1,
                                   const LanguageOptions &options = {}, bool withCatalogue = true) {
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    return DescribeNameAt(source, PositionOf(source, needle, occurrence), withCatalogue ? catalogue.get() : nullptr,
                          options);
}

// Without the prefix a plain name is tried as a declared name first and then in the current
// record. The first TEMP is the block's; the second follows a port and a dot, so it is the
// stream's.
TEST(HoverWithoutPrefix, ElvorVariablesAreWrittenPlainAndDeclaredNamesHideThem) {
    const LanguageOptions noPrefix{false};
    const std::string source = "TRANSLATE MIXER\nREAL NFEEDS\nNFEEDS = TEMP + INPORT_F(1).TEMP + SPEED + @TEMP\n";
    EXPECT_EQ(HoverIn(source, "TEMP", 1, noPrefix), "`TEMP`: ELVOR variable TEMP of block MIXER, REAL");
    EXPECT_EQ(HoverIn(source, "TEMP", 2, noPrefix), "`TEMP`: ELVOR variable TEMP of stream MATERIAL, REAL");
    // The type tells which entry was found: the declared NFEEDS is REAL, while the block's
    // variable of that name is INTEGER.
    EXPECT_EQ(HoverIn(source, "NFEEDS", 2, noPrefix), "`NFEEDS`: procedure variable, REAL");
    EXPECT_EQ(HoverIn(source, "SPEED", 1, noPrefix), "`SPEED`: undeclared; the compiler assumes a scalar REAL");
    // '@' is an ordinary first letter then.
    EXPECT_EQ(HoverIn(source, "@TEMP", 1, noPrefix), "`@TEMP`: undeclared; the compiler assumes a scalar REAL");
    // With the prefix in force the same plain name never reaches the record.
    EXPECT_EQ(HoverIn(source, "TEMP", 1), "`TEMP`: undeclared; the compiler assumes a scalar REAL");
}

// Without record definitions the source still shows which record a name would belong to, but not
// whether the record has it. The descriptions therefore say "if", and leave out type and
// dimensions.
TEST(HoverWithoutCatalogue, SaysWhatTheSourceAloneSays) {
    const std::string source = kMixerSource;
    EXPECT_EQ(HoverIn(source, "TOTFLOW = @TEMP", 1, {}, false), "`TOTFLOW`: procedure variable, REAL");
    EXPECT_EQ(HoverIn(source, "@TEMP", 1, {}, false),
              "`@TEMP`: ELVOR variable TEMP of block MIXER, if that record has it (no record definitions loaded)");
    EXPECT_EQ(HoverIn(source, "@NCOMP", 1, {}, false),
              "`@NCOMP`: ELVOR variable NCOMP of record TOP COMPONENTS, if that record has it (no record "
              "definitions loaded)");
    EXPECT_EQ(HoverIn(source, "COMPS", 1, {}, false), "`COMPS`: qualifier variable for record TOP COMPONENTS");
    EXPECT_EQ(HoverIn(source, "INPORT_F", 1, {}, false),
              "`INPORT_F`: port connection variable of inlet port F, if block MIXER has that port (no record "
              "definitions loaded)");
    // The line break in the needle matters: a bare Q would match the first letter of QUALIFIER.
    EXPECT_EQ(HoverIn(source, "Q\n", 1, {}, false), "`Q`: undeclared; the compiler assumes a scalar REAL");
}

// The names are entered in text order as the compiler enters them: a name
// used before its declaration is an undeclared real that the declaration
// keeps, an '@' name the record lacks is one too, and a repeated
// declaration keeps the first entry.
TEST(HoverDeclarations, FollowTheSymbolTableInTextOrder) {
    const std::string source = "TRANSLATE MIXER\n"
                               "Y = 1.0\n"
                               "REAL Y\n"
                               "Y = 2.0\n"
                               "@NOPE = 1.0\n"
                               "INTEGER NOPE, N(2)\n"
                               "N(1) = NOPE\n"
                               "QUALIFIER \"TOP\", \"COMPONENTS\" Q\n"
                               "INTEGER Q\n"
                               "Z = Q.@NCOMP\n"
                               "INTEGER N\n";
    // Descriptions count lines from 1, unlike cursor positions, which count from 0. At the first
    // use the declaration is still ahead; from the declaration on, the text says instead that the
    // earlier use settled the matter.
    EXPECT_EQ(HoverIn(source, "Y"), "`Y`: undeclared here, declared later at line 3; the compiler assumes a scalar REAL");
    const std::string keptUndeclared =
        "`Y`: undeclared: first used at line 2, before its declaration at line 3; the compiler assumes a scalar REAL";
    EXPECT_EQ(HoverIn(source, "Y", 2), keptUndeclared);
    EXPECT_EQ(HoverIn(source, "Y", 3), keptUndeclared);
    EXPECT_EQ(HoverIn(source, "NOPE", 3),
              "`NOPE`: undeclared: first used at line 5, before its declaration at line 6; the compiler assumes a "
              "scalar REAL");
    // Q stays a qualifier despite the later INTEGER Q; otherwise the @NCOMP after its dot would
    // have no record either.
    EXPECT_EQ(HoverIn(source, "Q.@NCOMP"), "`Q`: qualifier variable for record TOP COMPONENTS");
    EXPECT_EQ(HoverIn(source, "@NCOMP"), "`@NCOMP`: ELVOR variable NCOMP of record TOP COMPONENTS, INTEGER");
    // This needle first matches in the last line, where N is declared again as a scalar. The
    // single dimension in the answer comes from the earlier N(2).
    EXPECT_EQ(HoverIn(source, "N\n"), "`N`: procedure variable, INTEGER, 1 dimension");
}

// FEED RATE is one name, and the cursor on either word describes FEEDRATE. In T&N(1)& the full
// name depends on the value of N(1), so just the fixed part T can be described.
TEST(HoverDeclarations, JoinNamesWrittenTogetherAndLeaveComputedNamesToTheRunTime) {
    const std::string source = "TRANSLATE MIXER\n"
                               "INTEGER FEED RATE, N(2)\n"
                               "FEED RATE = N(1)\n"
                               "REAL T&N(1)&\n";
    EXPECT_EQ(HoverIn(source, "RATE", 1), "`FEEDRATE`: procedure variable, INTEGER");
    EXPECT_EQ(HoverIn(source, "FEED", 2), "`FEEDRATE`: procedure variable, INTEGER");
    EXPECT_EQ(HoverIn(source, "T&"),
              "`T`: part of a name computed when the procedure runs; the compiler takes it as a scalar REAL");
    // Inside the computed part a name is an ordinary reference.
    EXPECT_EQ(HoverIn(source, "N(1)&"), "`N`: procedure variable, INTEGER, 1 dimension");
}

// The procedures follow one another in a single source, so each expectation also shows that
// nothing carries over from the procedure before.
TEST(HoverProcedureKinds, EachKindHasItsRecordPredefinedNamesAndNoPortsOutsideBlocks) {
    const std::string source = "TRANSLATE MIXER\n"
                               "REAL A\n"
                               "A = 1.0\n"
                               "TRANSLATE FEEDSTREAM MATERIAL\n"
                               "@TEMP = A + STREAM_ID + INPORT_F\n"
                               "TRANSLATE REACTIONS ESTER\n"
                               "@RATE(1) = REACTIONID\n"
                               "TRANSLATE REACTIONS CHEMISTRY\n"
                               "@KEQ(1) = PDRIVEN\n"
                               "TRANSLATE NOSUCHBLOCK\n"
                               "@TEMP = 1.0\n";
    EXPECT_EQ(HoverIn(source, "MATERIAL"), "`MATERIAL`: stream type of this FEEDSTREAM procedure");
    EXPECT_EQ(HoverIn(source, "@TEMP"), "`@TEMP`: ELVOR variable TEMP of stream MATERIAL, REAL");
    // A is declared in the mixer procedure, but this use is in the feed stream procedure, where
    // that declaration does not count.
    EXPECT_EQ(HoverIn(source, "A + STREAM_ID"), "`A`: undeclared; the compiler assumes a scalar REAL");
    EXPECT_EQ(HoverIn(source, "STREAM_ID"), "`STREAM_ID`: predefined procedure variable, CHARACTER");
    // Ports belong to blocks, so in a stream procedure INPORT_F is an ordinary undeclared name.
    EXPECT_EQ(HoverIn(source, "INPORT_F"), "`INPORT_F`: undeclared; the compiler assumes a scalar REAL");
    EXPECT_EQ(HoverIn(source, "@RATE"), "`@RATE`: ELVOR variable RATE of record TOP REACTIONS ESTER, REAL, 1 dimension");
    EXPECT_EQ(HoverIn(source, "REACTIONID"), "`REACTIONID`: predefined procedure variable, CHARACTER");
    // The two REACTIONS procedures take their records from different places: ESTER from TOP
    // REACTIONS ESTER, but CHEMISTRY from TOP CHEMISTRY.
    EXPECT_EQ(HoverIn(source, "@KEQ"), "`@KEQ`: ELVOR variable KEQ of record TOP CHEMISTRY, REAL, 1 dimension");
    EXPECT_EQ(HoverIn(source, "PDRIVEN"), "`PDRIVEN`: predefined procedure variable, INTEGER");
    EXPECT_EQ(HoverIn(source, "NOSUCHBLOCK"),
              "`NOSUCHBLOCK`: block type of this procedure, which is not in the record definitions");
    // For an unknown block the answer blames the block, and does not call the variable undeclared.
    EXPECT_EQ(HoverIn(source, "@TEMP", 2),
              "`@TEMP`: ELVOR variable TEMP of block NOSUCHBLOCK, which is not in the record definitions");
}

TEST(HoverScanning, FollowsTheScannersRulesForTextStringsAndLineStatements) {
    // A bracketed text runs over lines until its ']'. A string that runs
    // into the line end takes it, so a declaration goes on on the next line.
    const std::string source = "TRANSLATE MIXER\n"
                               "[Text with\n"
                               "  HIDDEN words]\n"
                               "CHARACTER S(INT(\"3\n"
                               "  )), LATER\n"
                               "LATER = %quoted name%\n"
                               "Z = 1.5E3 + .5 + A!B|C\"D\n"
                               // A quoted name as long as the text run is text; a
                               // comment longer than the run takes the rest of the line.
                               "[%TIED%]\n"
                               "[#c &SKIPPED&]\n"
                               "STILLTEXT]\n";
    // These four names all lie in bracketed text, including the one after a line break and the one
    // that looks like a substitution behind a '#'.
    EXPECT_EQ(HoverIn(source, "HIDDEN"), std::nullopt);
    EXPECT_EQ(HoverIn(source, "TIED"), std::nullopt);
    EXPECT_EQ(HoverIn(source, "SKIPPED"), std::nullopt);
    EXPECT_EQ(HoverIn(source, "STILLTEXT"), std::nullopt);
    // The type CHARACTER proves that the declaration went on after the line break inside the
    // unclosed string; had it ended there, LATER would be undeclared.
    EXPECT_EQ(HoverIn(source, "LATER", 2), "`LATER`: procedure variable, CHARACTER");
    // Percent signs keep the blank inside the name, where unquoted words would be joined, but the
    // letters still become upper case.
    EXPECT_EQ(HoverIn(source, "quoted"), "`QUOTED NAME`: undeclared; the compiler assumes a scalar REAL");
    // '!', '|' and even a double quote in the middle of a name are part of it, so no string starts
    // there.
    EXPECT_EQ(HoverIn(source, "B|C"), "`A!B|C\"D`: undeclared; the compiler assumes a scalar REAL");
    // E3 is the exponent of 1.5E3, not a name.
    EXPECT_EQ(HoverIn(source, "E3"), std::nullopt);
}

TEST(HoverRobustness, AnyTextAndAnyPositionGiveAnAnswerOrNothing) {
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    EXPECT_EQ(DescribeNameAt("", {0, 0}, catalogue.get(), {}), std::nullopt);
    EXPECT_EQ(DescribeNameAt("", {5, 7}, catalogue.get(), {}), std::nullopt);
    const std::string source = "TRANSLATE MIXER\nREAL TOTFLOW\nTOTFLOW = 1.0";
    EXPECT_EQ(DescribeNameAt(source, {3, 0}, catalogue.get(), {}), std::nullopt);
    // A column past the end of the line is its end, right after a name.
    EXPECT_EQ(DescribeNameAt(source, {1, 1000}, catalogue.get(), {}), "`TOTFLOW`: procedure variable, REAL");

    const std::string longName(100000, 'N');
    const std::optional<std::string> tooLong =
        DescribeNameAt("TRANSLATE MIXER\n" + longName + " = 1\n", {1, 5}, catalogue.get(), {});
    ASSERT_TRUE(tooLong.has_value());
    EXPECT_NE(tooLong->find("name longer than 40 characters; the compiler refuses it"), std::string::npos);
    // The name alone has 100000 letters, so the bound shows that the description does not repeat
    // it in full.
    EXPECT_LT(tooLong->size(), 200u);

    // Four rounds of 256 pairs put each byte value beside its complement, 2048 bytes in all.
    std::string binary = "TRANSLATE MIXER\n";
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            binary += static_cast<char>(byte);
            binary += static_cast<char>(255 - byte);
        }
    }
    // Ends the text with opening characters that are never closed, so the scanner meets the end of
    // input in the middle of a construct.
    binary += "[&\"%'#";
    for (std::size_t column = 0; column <= binary.size(); ++column) {
        for (std::size_t line = 0; line < 3; ++line) {
            // The answers are ignored: each position has to return normally, whatever it says.
            DescribeNameAt(binary, {line, column}, catalogue.get(), {});
        }
    }
}

// The names that the compiler warns are undeclared, and those whose hover
// says so anywhere in the source, must be the same: hover resolves as the
// compiler does, in both prefix modes.
const char kResolutionSource[] = R"(TRANSLATE MIXER
INTEGER I, N(2)
QUALIFIER "TOP", "COMPONENTS" COMPS
QUALIFIER "TOP", "NOWHERE" LOST
Y = 1.0
REAL Y
FEED RATE = @TEMP + @NOPE + COMPS.@NCOMP + COMPS.NCOMP + TEMP
N(1) = INPORT_F(1).@TEMP + INPORT_X + OUTPORT_P.@FLOW(1) + INPORT_F(1).NFEEDS
I = LOST.@NFEEDS + I.@TEMP + COMPS.@MW(@NCOMP) + @NCOMP
[Text &UNSEEN& and HIDDEN]
INTEGER FEED RATE
@NFEEDS = NFEEDS + %lower case%
X = Q.@ZZ
TRANSLATE FEEDSTREAM MATERIAL
Z = INPORT_F + @TEMP + STREAM_ID + Y + FLOW(1)
TRANSLATE REACTIONS ESTER
W = @RATE(1) + @TEMP + REACTIONID + BLOCKID + RATE(1)
)";

// Compiles the source in a scratch directory that also holds the catalogue, and collects the names
// from the compiler's warnings. A set is enough because the comparison asks which names are
// undeclared, not how often or where.
std::set<std::string> CompilerUndeclared(const std::string &source, const std::vector<std::string> &options) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", AnalysisCatalogueText());
    directory.write("t.zel", source);
    std::vector<std::string> arguments = options;
    arguments.push_back("t");
    const ChildResult result = RunZel(directory, arguments);
    const std::string warning = "Warning: Undeclared/unknown variable ";
    const std::string ending = ". Assumed scalar real.";
    std::set<std::string> names;
    // Both output streams are searched, so it does not matter which of them carries the warnings.
    std::istringstream lines(result.out + result.err);
    for (std::string line; std::getline(lines, line);) {
        // The length check keeps the subtraction below from wrapping around and ensures a name of
        // at least one character. From "Warning: Undeclared/unknown variable Y. Assumed scalar
        // real." the text between the two fixed parts is "Y".
        if (line.rfind(warning, 0) == 0 && line.size() > warning.size() + ending.size()) {
            names.insert(line.substr(warning.size(), line.size() - warning.size() - ending.size()));
        }
    }
    return names;
}

// Puts the cursor before each byte of the source in turn and gathers the names described as
// undeclared. Each step analyses the whole source again, so this suits short sources.
std::set<std::string> HoverUndeclared(const std::string &source, const LanguageOptions &options) {
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    std::set<std::string> names;
    SourcePosition position;
    for (const char character : source) {
        const std::optional<std::string> text = DescribeNameAt(source, position, catalogue.get(), options);
        // The text up to the word "undeclared" is common to its variants, such as "undeclared
        // here" and "undeclared: first used", so they all count.
        if (text && text->find("`: undeclared") != std::string::npos) {
            // The description starts with the name in backquotes. For "`Q`: undeclared" the second
            // backquote is at index 2, and the one character from index 1 is "Q".
            std::string name = text->substr(1, text->find('`', 1) - 1);
            // With the prefix in force '@' is a marker and must go, as the names are compared
            // without it. Without the prefix it is the first letter of the name and stays.
            names.insert(options.atPrefix && name.front() == '@' ? name.substr(1) : name);
        }
        if (character == '\n') {
            ++position.line;
            position.byteColumn = 0;
        } else {
            ++position.byteColumn;
        }
    }
    return names;
}

TEST(HoverAgreesWithTheCompiler, OnWhichNamesAreUndeclared) {
    const std::set<std::string> withPrefix = CompilerUndeclared(kResolutionSource, {});
    // Two empty sets would be equal, so without this check the test would pass even if the
    // compiler had given no warnings at all.
    EXPECT_FALSE(withPrefix.empty());
    EXPECT_EQ(HoverUndeclared(kResolutionSource, LanguageOptions{true}), withPrefix);
    const std::set<std::string> withoutPrefix = CompilerUndeclared(kResolutionSource, {"-n@"});
    // Shows that the option really changes the outcome; otherwise the second comparison would just
    // repeat the first.
    EXPECT_NE(withoutPrefix, withPrefix);
    EXPECT_EQ(HoverUndeclared(kResolutionSource, LanguageOptions{false}), withoutPrefix);
}

// Inputs that would take quadratic time, or as deep a recursion as they
// nest, if the analysis were not linear and iterative.
TEST(HoverRobustness, HugeAndDeeplyNestedInputsStayLinear) {
    const auto catalogue = CatalogueOf(AnalysisCatalogueText());
    constexpr int kLevels = 100000;
    std::string nested = "TRANSLATE MIXER\nQUALIFIER \"TOP\", \"COMPONENTS\" COMPS\nX = ";
    for (int level = 0; level < kLevels; ++level) {
        nested += "COMPS.@MW(";
    }
    nested += "@NCOMP";
    // The column is far past the end of the third line and stands for its end, right behind
    // @NCOMP, so the answer depends on the innermost of 100000 open subscripts.
    EXPECT_EQ(DescribeNameAt(nested, {2, nested.size()}, catalogue.get(), {}),
              "`@NCOMP`: ELVOR variable NCOMP of record TOP COMPONENTS, INTEGER");

    // One mebibyte on a single line makes quadratic scanning show up as a test that takes very
    // long.
    constexpr std::size_t kLineBytes = 1 << 20;
    std::string insideString;
    std::string insideText;
    while (insideString.size() < kLineBytes) {
        // The filler is full of characters that open other constructs but has no double quote, so
        // the string before it stays open up to the line end. The text filler has no ']' for the
        // same reason.
        insideString += "a 'b' &c& [d] #e %f% ";
        insideText += "&x&\"a 'b' %c% [d #e ";
    }
    const std::string unclosedString = "TRANSLATE MIXER\nX = \"" + insideString + "\nY = 1\n";
    // The unclosed string does not reach beyond its line, so Y on the next line is found as a
    // name.
    EXPECT_EQ(DescribeNameAt(unclosedString, {2, 0}, catalogue.get(), {}),
              "`Y`: undeclared; the compiler assumes a scalar REAL");
    const std::string unclosedText = "TRANSLATE MIXER\n[" + insideText + "\nZ\n";
    // Bracketed text does run over line ends, so Z is still inside it and has no description.
    EXPECT_EQ(DescribeNameAt(unclosedText, {2, 0}, catalogue.get(), {}), std::nullopt);
}

} // namespace
} // namespace zel::test
