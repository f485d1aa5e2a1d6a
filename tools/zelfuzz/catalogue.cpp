// zelfuzz-catalogue: reads record-definition files written by a fuzzer.
//
//   zelfuzz-catalogue INPUT...
//
// Every input is the text of a RECDEF.qzr, read by the reader that the data
// manager and the language server share. Beyond what the sanitizers catch,
// the harness checks what must hold of every reading and aborts when it
// does not, so that the fuzzer sees a wrong answer as a crash:
//
// - a catalogue comes back exactly when no line was reported;
// - the reports are in line order, each on a line of the input, each one line
//   of text;
// - every definition is found by its kind and words under its own number,
//   and every variable by its name under its own index, with names in upper
//   case (so no duplicate was kept);
// - a text without carriage returns reads the same with CR LF line ends.
//
// Under the fuzzer (built with afl-clang-fast) the inputs come from its
// shared memory, many per process, since a reading leaves nothing behind.
// Given files, it reads each in turn and stops at the first that breaks a
// rule, naming it.
#include <trx/catalogue_reader.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

#ifdef __AFL_FUZZ_TESTCASE_LEN
// Inputs per process under the fuzzer before it starts a fresh one, which
// bounds what a slow leak or a fragmented heap could distort.
constexpr unsigned kInputsPerProcess = 10000;
#endif

// The file being replayed, for the message of a broken rule.
const char *currentInput = "the fuzzer's input";

[[noreturn]] void Broken(const char *rule) {
    std::fprintf(stderr, "zelfuzz-catalogue: %s: %s\n", currentInput, rule);
    std::abort();
}

void Require(bool holds, const char *rule) {
    if (!holds) {
        Broken(rule);
    }
}

trx::ReadOutcome Read(const std::string &text) {
    std::istringstream lines(text);
    return trx::ReadCatalogue(lines);
}

// The number of lines that a line-by-line reading sees.
std::size_t LineCount(const std::string &text) {
    std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return text.empty() || text.back() == '\n' ? count : count + 1;
}

void CheckReports(const trx::ReadOutcome &outcome, std::size_t lines) {
    std::size_t previous = 1;
    for (const trx::LineReport &report : outcome.reports) {
        Require(report.line >= previous && report.line <= lines,
                "a report is out of line order or beyond the last line");
        Require(!report.message.empty() &&
                    report.message.find_first_of(std::string("\n\0", 2)) == std::string::npos,
                "a report is not one line of text");
        previous = report.line;
    }
}

bool HasLowerCase(const std::string &word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void CheckCatalogue(const trx::Catalogue &catalogue) {
    for (std::size_t number = 1; number <= catalogue.Count(); ++number) {
        const TrxHandle handle = static_cast<TrxHandle>(number);
        const trx::Definition *definition = catalogue.Record(handle);
        Require(definition != nullptr, "a definition number gives no definition");
        Require(!definition->words.empty() &&
                    std::none_of(definition->words.begin(), definition->words.end(), HasLowerCase),
                "a definition has no name or one not in upper case");
        Require(catalogue.FindHandle(definition->kind, definition->words) == handle,
                "a definition is not found under its own number");
        for (std::size_t index = 0; index < definition->variables.size(); ++index) {
            const trx::Variable &variable = definition->variables[index];
            Require(!HasLowerCase(variable.name), "a variable name is not in upper case");
            const TrxHandle found = catalogue.FindVariable(handle, variable.name);
            Require(found == trx::VariableHandle(number, index),
                    "a variable is not found under its own index");
            Require(catalogue.VariableOf(found) == &variable,
                    "a variable handle gives another variable");
        }
        for (int direction = 0; direction < trx::kPortDirections; ++direction) {
            Require(definition->portCounts[direction] ==
                        static_cast<std::int32_t>(definition->ports[direction].size()),
                    "a port count differs from the ports kept");
        }
    }
    Require(catalogue.Record(static_cast<TrxHandle>(catalogue.Count() + 1)) == nullptr,
            "a number past the last definition gives one");
}

std::string WithCrLf(const std::string &text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

bool SameReports(const trx::ReadOutcome &a, const trx::ReadOutcome &b) {
    return std::equal(a.reports.begin(), a.reports.end(), b.reports.begin(), b.reports.end(),
                      [](const trx::LineReport &x, const trx::LineReport &y) {
                          return x.line == y.line && x.message == y.message;
                      });
}

void CheckInput(const std::string &text) {
    const trx::ReadOutcome outcome = Read(text);
    Require((outcome.catalogue == nullptr) != outcome.reports.empty(),
            "a catalogue came back with reports, or none without");
    CheckReports(outcome, LineCount(text));
    if (outcome.catalogue != nullptr) {
        CheckCatalogue(*outcome.catalogue);
    }
    if (text.find('\r') == std::string::npos) {
        const trx::ReadOutcome crlf = Read(WithCrLf(text));
        Require(SameReports(outcome, crlf), "CR LF line ends change the reports");
        Require(outcome.catalogue == nullptr ||
                    outcome.catalogue->SummaryTable() == crlf.catalogue->SummaryTable(),
                "CR LF line ends change the definitions");
    }
}

bool ReadInput(const char *path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.is_open() && !in.bad();
}

int ReplayFiles(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: zelfuzz-catalogue INPUT...\n", stderr);
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::string text;
        if (!ReadInput(argv[i], text)) {
            std::fprintf(stderr, "zelfuzz-catalogue: cannot read %s\n", argv[i]);
            return 1;
        }
        currentInput = argv[i];
        CheckInput(text);
    }
    std::printf("zelfuzz-catalogue: %d inputs read, every rule held\n", argc - 1);
    return 0;
}

} // namespace

#ifdef __AFL_FUZZ_TESTCASE_LEN
// The fuzzer's macros are written with GNU statement expressions.
#pragma clang diagnostic ignored "-Wgnu-statement-expression"
__AFL_FUZZ_INIT();

// Outside the unnamed namespace: the macros declare the fuzzer's own
// functions, which must keep their external names.
static int FuzzFromSharedMemory() {
    __AFL_INIT();
    const unsigned char *buffer = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(kInputsPerProcess)) {
        CheckInput(std::string(reinterpret_cast<const char *>(buffer),
                               static_cast<std::size_t>(__AFL_FUZZ_TESTCASE_LEN)));
    }
    return 0;
}
#endif

int main(int argc, char **argv) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
    // The fuzzer starts the harness without arguments.
    if (argc < 2) {
        return FuzzFromSharedMemory();
    }
#endif
    return ReplayFiles(argc, argv);
}
