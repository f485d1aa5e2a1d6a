// Programs written by zelgen and compiled by the zel host. A well-formed
// program compiles every procedure with no error and no warning and saves
// its files; a damaged one ends in the compiler's own messages (completion
// lines, a failed parse, a Fatal error or a scanner limit), never in a
// crash, a sanitizer report or silence. Every compiled file that either
// writes must pass zeldump --check. A failure names the seed, so that
// `zelgen --seed N [--broken]` shows the program again.
#include "compiler_output_walker.h"
#include "file_contents.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace zel::test {
namespace {

// 8 batches of 25 seeds give 200 programs of each mode; a batch is one
// test, so that ctest can spread them and each stays short in the
// sanitizer build.
constexpr std::uint64_t kFirstSeed = 1;
// Batch b covers seeds 1 + 25b to 25 + 25b, so batch 0 takes 1 to 25 and batch 7 takes 176 to 200.
// Both modes walk the same seeds.
constexpr int kSeedsPerBatch = 25;
constexpr int kBatches = 8;
// The scanner ends the process with this exit code at one of its limits.
constexpr int kScannerLimitExit = 2;

// This and the next text are compared with the whole of standard error, so the closing newline
// counts and one further byte beside them makes the comparison fail.
const char kTokenTooLarge[] = "token too large, exceeds YYLMAX\n";
const char kBufferOverflow[] =
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n";

// The program runs with the scratch directory as its working directory, which is why a relative
// `--output-dir .` lands there.
ChildResult RunZelgen(const ScratchDirectory &directory, const std::vector<std::string> &arguments) {
    return RunChild(ZELGEN_PATH, arguments, directory.path());
}

// The generator is run once, on the first call, and later callers share the text. The scratch
// directory is gone when the lambda returns; only the captured standard output is kept.
const std::string &Catalogue() {
    static const std::string catalogue = [] {
        ScratchDirectory directory;
        return RunZelgen(directory, {"--record-definitions"}).out;
    }();
    return catalogue;
}

std::string Upper(std::string text) {
    for (char &each : text) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF, which a plain char above 127 can be.
        each = static_cast<char>(std::toupper(static_cast<unsigned char>(each)));
    }
    return text;
}

std::string Lower(std::string text) {
    for (char &each : text) {
        each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    }
    return text;
}

// A procedure header of a source: its name and the file it saves to.
struct Header {
    std::string name;
    std::string compiledFile;
};

// The headers of a generated source, which writes each on a line of its
// own and no other line that begins with TRANSLATE.
std::vector<Header> Headers(const std::string &source) {
    std::vector<Header> headers;
    for (const std::string &line : SplitLines(source)) {
        std::istringstream words(line);
        std::string first;
        std::string second;
        std::string third;
        // A line with fewer than three words leaves the remaining strings empty, so blank lines
        // fall out at the keyword test below. The keyword is compared in upper case, so
        // `translate` counts as well.
        words >> first >> second >> third;
        if (Upper(first) != "TRANSLATE") {
            continue;
        }
        const std::string kind = Upper(second);
        if (kind == "FEEDSTREAM" || kind == "PRODUCTSTREAM" || kind == "CONNECTIONSTREAM") {
            const std::string prefix = kind == "FEEDSTREAM" ? "feed" : kind == "PRODUCTSTREAM" ? "prod" : "stream";
            // A stream procedure's file is named by its kind and only the first letter of its
            // name: `TRANSLATE FEEDSTREAM Mix` gives the name MIX and the file feedm.tbl. Two
            // streams of one kind with the same initial therefore map to one file. An empty third
            // word is harmless here, since substr(0, 1) of an empty string is empty.
            headers.push_back({Upper(third), prefix + Lower(third.substr(0, 1)) + ".tbl"});
        } else if (kind == "REACTIONS") {
            headers.push_back({Upper(third), Lower(third) + ".tbl"});
        } else {
            // With no kind word, the second word is itself the name: `TRANSLATE Mixer` gives MIXER
            // and mixer.tbl.
            headers.push_back({Upper(second), Lower(second) + ".tbl"});
        }
    }
    return headers;
}

std::vector<std::string> CompiledFiles(const ScratchDirectory &directory) {
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(directory.path())) {
        if (entry.path().extension() == ".tbl") {
            files.push_back(entry.path().filename().string());
        }
    }
    // A directory iterator gives no fixed order. Sorting keeps the arguments to zeldump, and with
    // them the output expected from it, the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// What zeldump --check says against its contract for `files`, or "".
std::string CheckProblems(const ScratchDirectory &directory, const std::vector<std::string> &files) {
    // A damaged program may end before it saves anything, and then there is nothing to check.
    if (files.empty()) {
        return "";
    }
    std::vector<std::string> arguments = {"--check"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const ChildResult check = RunZeldump(directory, arguments);
    std::string expected;
    // One line is expected for each file, in the order of the arguments. The comparison is exact,
    // so a missing, extra or reordered line is a problem even when the exit code is 0.
    for (const std::string &file : files) {
        expected += file + ": well formed\n";
    }
    if (check.exitCode != 0 || check.out != expected || !check.err.empty()) {
        return "zeldump --check exited " + std::to_string(check.exitCode) + " with\n" + check.out +
               check.err;
    }
    return "";
}

// One generated program compiled in a fresh directory.
struct CompiledProgram {
    ScratchDirectory directory;
    std::string source;
    ChildResult result;
};

// The caller must have set `source` before. The call then fills the directory with the record
// definitions and the program, and the host is given the program's name without its extension.
void Compile(CompiledProgram &program) {
    program.directory.write("RECDEF.qzr", Catalogue());
    program.directory.write("p.zel", program.source);
    program.result = RunZel(program.directory, {"p"});
}

// Returns every problem it finds as text rather than stopping at the first, so one failure shows
// the whole picture; an empty string means the program passed. `Compile` must have filled in the
// result and the directory.
std::string WellFormedProblems(const CompiledProgram &program) {
    const ChildResult &result = program.result;
    const CompilerOutputWalker walker(result.out, static_cast<int>(SplitLines(program.source).size()));
    std::string problems;
    if (result.exitCode != 0 || !result.err.empty()) {
        problems += "zel exited " + std::to_string(result.exitCode) + ", standard error: " + result.err + "\n";
    }
    if (!walker.FirstStray().empty()) {
        problems += walker.FirstStray() + "\n";
    }
    if (walker.Warnings() != 0) {
        problems += std::to_string(walker.Warnings()) + " warnings\n";
    }
    const std::vector<Header> headers = Headers(program.source);
    const std::vector<WalkedProcedure> &procedures = walker.Procedures();
    if (procedures.size() != headers.size()) {
        problems += std::to_string(procedures.size()) + " procedures for " +
                    std::to_string(headers.size()) + " headers\n";
    }
    // The shorter length bounds the walk, because a difference in the counts has been reported
    // above but does not end the function. Procedures are matched to headers by position, so they
    // must complete in source order.
    for (std::size_t index = 0; index < std::min(procedures.size(), headers.size()); ++index) {
        const WalkedProcedure &procedure = procedures[index];
        if (procedure.name != headers[index].name || procedure.errors != 0 || !procedure.saved) {
            problems += "procedure " + procedure.name + " completed with " +
                        std::to_string(procedure.errors) + " errors\n";
        }
        // The saved message alone is not enough: the file must also exist under the name worked
        // out from the header.
        if (!program.directory.exists(headers[index].compiledFile)) {
            problems += headers[index].compiledFile + " was not written\n";
        }
    }
    return problems + CheckProblems(program.directory, CompiledFiles(program.directory));
}

// Same form as `WellFormedProblems`, but errors and warnings are allowed; what is checked is that
// the exit code, the two output streams and the way the output ends agree with each other.
std::string BrokenProblems(const CompiledProgram &program) {
    const ChildResult &result = program.result;
    const CompilerOutputWalker walker(result.out, static_cast<int>(SplitLines(program.source).size()));
    std::string problems;
    const int exitCode = result.exitCode;
    if (exitCode != 0 && exitCode != 1 && exitCode != kScannerLimitExit) {
        problems += "zel exited " + std::to_string(exitCode) + "\n";
    }
    // Exit code 2 counts as a scanner limit only together with exactly one of the two messages.
    // With other text on standard error it is reported just below.
    const bool scannerLimit = exitCode == kScannerLimitExit &&
                              (result.err == kTokenTooLarge || result.err == kBufferOverflow);
    if (!result.err.empty() && !scannerLimit) {
        problems += "standard error: " + result.err + "\n";
    }
    if (result.out.empty()) {
        problems += "nothing on standard output\n";
    }
    if (!walker.FirstStray().empty()) {
        problems += walker.FirstStray() + "\n";
    }
    const std::vector<WalkedProcedure> &procedures = walker.Procedures();
    // Only the last procedure matters, because the question is how the output ends. Its error
    // count may be positive, but a negative one does not pass as a completion.
    const bool completed = !procedures.empty() && procedures.back().errors >= 0;
    if (!completed && !walker.EndedInFailedParse() && !walker.EndedInFatalError() && !scannerLimit) {
        problems += "the output ends without a completion line or a final message\n";
    }
    // The host fails a call whose parse failed or whose procedures counted
    // errors.
    if (!scannerLimit && (exitCode == 1) != (walker.EndedInFailedParse() || walker.AProcedureHadErrors())) {
        // The test works both ways: exit code 1 needs a failed parse or counted errors, and either
        // of those needs exit code 1. A Fatal error is not consulted here, so it does not by
        // itself justify exit code 1.
        problems += "exit code " + std::to_string(exitCode) + " does not fit the messages\n";
    }
    // Files saved before the program went wrong are held to the same check as those of a
    // well-formed program.
    return problems + CheckProblems(program.directory, CompiledFiles(program.directory));
}

class GeneratedProgramsTest : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(GeneratedProgramsTest, CompileToTheCompilersOwnMessagesAndWellFormedFiles) {
    const auto [broken, batch] = GetParam();
    // Batch 2, for example, starts at 1 + 2 * 25 = 51 and ends with seed 75.
    const std::uint64_t first = kFirstSeed + static_cast<std::uint64_t>(batch * kSeedsPerBatch);
    ScratchDirectory sources;
    std::vector<std::string> arguments = {"--seed", std::to_string(first), "--count",
                                          std::to_string(kSeedsPerBatch), "--output-dir",
                                          sources.path().string()};
    if (broken) {
        arguments.push_back("--broken");
    }
    const ChildResult generated = RunZelgen(sources, arguments);
    // Stops the test at once, since the loop below reads the files this run should have written.
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    for (std::uint64_t seed = first; seed < first + kSeedsPerBatch; ++seed) {
        // Declared inside the loop so that each seed gets its own directory. In a shared one,
        // compiled files left by an earlier seed could stand in for files this one failed to
        // write.
        CompiledProgram program;
        program.source = ReadFile(sources / ("gen" + std::to_string(seed) + ".zel"));
        Compile(program);
        const std::string problems = broken ? BrokenProblems(program) : WellFormedProblems(program);
        if (!problems.empty()) {
            // This failure is not fatal, so the remaining seeds of the batch still run and are
            // reported.
            ADD_FAILURE() << "zelgen --seed " << seed << (broken ? " --broken" : "") << ":\n"
                          << problems << "standard output:\n"
                          << program.result.out << "\nsource:\n"
                          << program.source;
        }
    }
}

// Test names must be unique within the suite and use only letters, digits and underscores, so the
// mode and batch number are joined directly, as in Broken3.
std::string BatchName(const ::testing::TestParamInfo<std::tuple<bool, int>> &batch) {
    return std::string(std::get<0>(batch.param) ? "Broken" : "WellFormed") +
           std::to_string(std::get<1>(batch.param));
}

// Range leaves out its end, so batches 0 to 7 are paired with both modes, which makes 16 tests.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedProgramsTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, kBatches)), BatchName);

TEST(ZelgenTest, TheSameSeedGivesTheSameBytesAndTheModesDiffer) {
    ScratchDirectory directory;
    const ChildResult first = RunZelgen(directory, {"--seed", "7"});
    const ChildResult again = RunZelgen(directory, {"--seed", "7"});
    const ChildResult broken = RunZelgen(directory, {"--seed", "7", "--broken"});
    const ChildResult other = RunZelgen(directory, {"--seed", "8"});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, broken.out);
    EXPECT_NE(first.out, other.out);
    // A run over two seeds must write the same bytes to gen7.zel and gen8.zel as the single runs
    // printed, so a program depends on its seed and not on those generated before it. It has to
    // succeed before the files can be read.
    ASSERT_EQ(RunZelgen(directory, {"--seed", "7", "--count", "2", "--output-dir", "."}).exitCode, 0);
    EXPECT_EQ(directory.read("gen7.zel"), first.out);
    EXPECT_EQ(directory.read("gen8.zel"), other.out);
}

TEST(ZelgenTest, TheProcedureCountIsObeyed) {
    ScratchDirectory directory;
    for (const char *count : {"1", "4"}) {
        const ChildResult result = RunZelgen(directory, {"--seed", "3", "--procedures", count});
        EXPECT_EQ(Headers(result.out).size(), static_cast<std::size_t>(std::stoi(count)));
    }
}

TEST(ZelgenTest, AWrongCommandLineGivesTheUsage) {
    ScratchDirectory directory;
    // The first element spells out its type because a nested brace list gives the compiler none to
    // deduce. Note that `--count` is refused here without `--output-dir`, with or without a seed,
    // while the test above uses all three together.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{}, {"--seed"}, {"--seed", "x"}, {"--count", "2"},
          {"--seed", "1", "--count", "2"}, {"--record-definitions", "--seed", "1"}, {"--bogus"}}) {
        const ChildResult result = RunZelgen(directory, arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find("usage: zelgen"), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace zel::test
