// The scanner's limits: the longest line it takes, the line its input buffer
// cannot hold, bytes that belong to no token, and a long stream of arbitrary
// bytes, which must end in the compiler's own messages and never in a crash.
#include "compiler_output_walker.h"
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zel::test {
namespace {

using namespace std::string_literals;

const char kHeader[] = "TRANSLATE MIXER\n";
const char kTokenTooLarge[] = "token too large, exceeds YYLMAX\n";
const char kBufferOverflow[] =
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n";

// A statement of `length` characters: an assignment padded with blanks.
std::string PaddedAssignment(std::size_t length) {
    std::string line = "X = 1";
    line.resize(length, ' ');
    return line;
}

std::string LongComment(std::size_t length) {
    std::string line = "# ";
    line.resize(length, 'c');
    return line;
}

TEST(ScannerLimitsTest, ALineOf8190CharactersCompilesAndOneOf8191EndsTheProcess) {
    // The line entry takes the line end before the line with it, so 8191
    // characters make a token of 8192, one more than the scanner holds. The
    // procedure has started before the long line is read, and an ended
    // process does not complete it.
    // X and Y are undeclared; X = 1 and Y = 2 are 6 words each.
    const std::string warnX = UndeclaredWarning("X");
    const std::string warnY = UndeclaredWarning("Y");
    struct Case {
        const char *what;
        std::string line;
        int exitCode;
        std::string out;
        const char *err;
        std::string lineWarning; // below the long line in the listing
    };
    const Case cases[] = {
        {"an assignment of 8190", PaddedAssignment(8190), 0,
         CleanMixerOut(warnX + warnY, {5, 12, 0}), "", warnX},
        {"a comment of 8190", LongComment(8190), 0, CleanMixerOut(warnY, {4, 6, 0}), "", ""},
        {"an assignment of 8191", PaddedAssignment(8191), 2, kMixerStart, kTokenTooLarge, ""},
        {"a comment of 8191", LongComment(8191), 2, kMixerStart, kTokenTooLarge, ""},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(kHeader + each.line + "\nY = 2\n");
        EXPECT_EQ(compilation.result.exitCode, each.exitCode);
        EXPECT_EQ(compilation.result.out, each.out);
        EXPECT_EQ(compilation.result.err, each.err);
        if (each.exitCode == 0) {
            EXPECT_EQ(compilation.listing,
                      "2: " + each.line + "\n" + each.lineWarning + "3: Y = 2\n" + warnY + "4: \n");
        }
    }
}

TEST(ScannerLimitsTest, ALineTooLongForTheInputBufferEndsTheProcess) {
    Compilation compilation = CompileSource(kHeader + PaddedAssignment(40000) + "\nY = 2\n");
    EXPECT_EQ(compilation.result.exitCode, 2);
    EXPECT_EQ(compilation.result.out, kMixerStart);
    EXPECT_EQ(compilation.result.err, kBufferOverflow);
}

// A parse-error report writes the line as a C string: a NUL ends it there.
std::string InvalidCharacterReport(int line, const std::string &token, const std::string &shownLine,
                                   int column) {
    return "\ninvalid character at line " + std::to_string(line) + " on input token: " + token + "\n" +
           shownLine + "\n" + std::string(static_cast<std::size_t>(column - 1), ' ') + "^\n";
}

std::string ListedInvalidCharacter(int line, const std::string &token) {
    return "Error: invalid character at line " + std::to_string(line) + " on input token: " + token +
           "\n";
}

TEST(ScannerLimitsTest, EachNulOrHighByteIsOneInvalidCharacterAndTheStatementAfterCompiles) {
    const std::string warnX = UndeclaredWarning("X");
    const std::string warnY = UndeclaredWarning("Y");
    Compilation mixed = CompileSource(kHeader + "X = 1 \0\x80\xff Y = 2\n"s);
    const std::string mixedReports = InvalidCharacterReport(2, "", "X = 1 ", 7) +
                                     InvalidCharacterReport(2, "\x80", "X = 1 ", 8) +
                                     InvalidCharacterReport(2, "\xff", "X = 1 ", 9);
    // Each bad byte is an error of the procedure, which therefore fails.
    const std::string threeErrors = CompletionLine(3, "MIXER");
    EXPECT_EQ(mixed.result.exitCode, 1);
    EXPECT_EQ(mixed.result.out, kMixerStart + warnX + mixedReports + warnY + threeErrors);
    EXPECT_EQ(mixed.log, "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + kMixerStart +
                             "IDENTIFIER = X\nOPERATOR = =\n" + warnX + "INTVAL = 1\n" +
                             mixedReports + "IDENTIFIER = Y\nOPERATOR = =\n" + warnY +
                             "INTVAL = 2\n" + threeErrors);
    EXPECT_EQ(mixed.listing, "2: X = 1 \0\x80\xff Y = 2\n"s + warnX +
                                 ListedInvalidCharacter(2, "") + ListedInvalidCharacter(2, "\x80") +
                                 ListedInvalidCharacter(2, "\xff") + warnY + "3: \n");

    Compilation ownLine = CompileSource(kHeader + "\x80\0\xff\nX = 1\n"s);
    EXPECT_EQ(ownLine.result.exitCode, 1);
    EXPECT_EQ(ownLine.result.out, kMixerStart + InvalidCharacterReport(2, "\x80", "\x80", 1) +
                                      InvalidCharacterReport(2, "", "\x80", 2) +
                                      InvalidCharacterReport(2, "\xff", "\x80", 3) + warnX +
                                      threeErrors);
    EXPECT_EQ(ownLine.listing, "2: \x80\0\xff\n"s + ListedInvalidCharacter(2, "\x80") +
                                   ListedInvalidCharacter(2, "") + ListedInvalidCharacter(2, "\xff") +
                                   "3: X = 1\n" + warnX + "4: \n");
}

TEST(ScannerLimitsTest, ASourceOfBadBytesOnlyReportsEachAndFailsAtItsEnd) {
    // On the first line there is no line to show; on the second the report
    // has its caret, and end of input finds no procedure.
    Compilation compilation = CompileSource("\0\x80\xff\n\xfe\0\x81"s);
    EXPECT_EQ(compilation.result.exitCode, 1);
    EXPECT_EQ(compilation.result.err, "");
    EXPECT_EQ(compilation.result.out,
              "\ninvalid character at line 1\n"
              "\ninvalid character at line 1\n"
              "\ninvalid character at line 1\n" +
                  InvalidCharacterReport(2, "\xfe", "\xfe", 1) + InvalidCharacterReport(2, "", "\xfe", 2) +
                  InvalidCharacterReport(2, "\x81", "\xfe", 3) +
                  "\nparse error at line 2 on input token: \n\xfe\n   ^\nZEL compilation failed.");
    EXPECT_EQ(compilation.listing,
              "Error: invalid character at line 1\n"
              "Error: invalid character at line 1\n"
              "Error: invalid character at line 1\n"
              "2: \xfe\0\x81\n"s +
                  ListedInvalidCharacter(2, "\xfe") + ListedInvalidCharacter(2, "") +
                  ListedInvalidCharacter(2, "\x81") + "Error: parse error at line 2 on input token: \n");
}

// A fixed linear congruential generator, so that every run scans the same
// bytes.
class FixedSequence {
public:
    std::size_t next(std::size_t bound) {
        state_ = (state_ * 1103515245u + 12345u) & 0x7fffffffu;
        return (state_ >> 16) % bound;
    }

private:
    std::uint32_t state_ = 12345u;
};

std::string ArbitrarySource(const std::vector<std::string> &pieces, std::size_t size) {
    FixedSequence sequence;
    std::string source = kHeader;
    while (source.size() < size) {
        source += pieces[sequence.next(pieces.size())];
    }
    return source;
}

TEST(ScannerLimitsTest, ArbitraryBytesEndInTheCompilersOwnMessages) {
    std::vector<std::string> everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte.push_back(std::string(1, static_cast<char>(byte)));
    }
    // Pieces of the language, so that strings, bracketed text, substitutions
    // and line statements open and close in every order.
    const std::vector<std::string> languagePieces = {
        "[", "]", "&", "\"", "'", "%", "#", " ", "\t", "\r", "\n", "(", ")", "=", "+", "-", "*",
        "/", ".", ",", "^", "<", ">", ":", ";", "X", "e", "1", "1.5E", "INTEGER ", "WITHIN ",
        "TRANSLATE MIXER\n", "IF ", "THEN ", "ENDIF ", "?", "!", "$", "\0"s, "\x80", "\xff"};
    struct Case {
        const char *what;
        const std::vector<std::string> &pieces;
    };
    const Case cases[] = {{"every byte alike", everyByte}, {"pieces of the language", languagePieces}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const std::string source = ArbitrarySource(each.pieces, 200 * 1024);
        Compilation compilation = CompileSource(source);
        const int exitCode = compilation.result.exitCode;
        ASSERT_TRUE(exitCode == 0 || exitCode == 1 || exitCode == 2) << "exit code " << exitCode;
        if (exitCode == 2) {
            EXPECT_TRUE(compilation.result.err == kTokenTooLarge || compilation.result.err == kBufferOverflow)
                << compilation.result.err;
        } else {
            EXPECT_EQ(compilation.result.err, "");
        }
        const bool failed = compilation.result.out.ends_with("ZEL compilation failed.");
        const int lineCount = static_cast<int>(SplitLines(source).size());
        CompilerOutputWalker walker(compilation.result.out, lineCount);
        EXPECT_EQ(walker.FirstStray(), "");
        // Every header of the pieces names the mixer.
        for (const WalkedProcedure &procedure : walker.Procedures()) {
            EXPECT_EQ(procedure.name, "MIXER");
        }
        // The host fails a call whose parse failed or whose procedures
        // counted errors; a scanner limit ends the process before either.
        if (exitCode == 2) {
            EXPECT_FALSE(failed);
        } else {
            EXPECT_EQ(exitCode == 1, failed || walker.AProcedureHadErrors());
        }
    }
}

} // namespace
} // namespace zel::test
