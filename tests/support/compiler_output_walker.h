// Reads what the compiler printed on standard output message by message and
// checks that every line belongs to one of its messages: procedure starts,
// reports with their line and caret, Errors, Warnings, a Fatal error, the
// size lines of a save and the completion lines. Tests that feed the
// compiler arbitrary or damaged sources use it to tell the compiler's own
// answers from a crash, a stray text or silence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zel::test {

std::vector<std::string> SplitLines(const std::string &text);

// One procedure as standard output showed it.
struct WalkedProcedure {
    std::string name;
    int errors = -1; // from its completion line; -1 while it has none
    bool saved = false;
};

// Walks standard output message by message. Reported line numbers must not
// go backwards nor past the source; each procedure starts outside any other,
// completes with as many errors as were reported while it was open, and is
// saved (the three size lines) exactly when it completes without errors. A
// Fatal error ends the output and counts as an error.
class CompilerOutputWalker {
public:
    CompilerOutputWalker(const std::string &out, int lastLine);

    // A description of the first text that is none of the compiler's
    // messages, or "" when all are.
    const std::string &FirstStray() const { return firstStray_; }

    // Whether a procedure completed with errors (or met a Fatal error)
    // before the first stray text.
    bool AProcedureHadErrors() const { return aProcedureHadErrors_; }

    const std::vector<WalkedProcedure> &Procedures() const { return procedures_; }
    int Warnings() const { return warnings_; }
    bool EndedInFatalError() const { return endedInFatalError_; }
    bool EndedInFailedParse() const { return endedInFailedParse_; }

private:
    std::string Walk();
    const std::string &Line(std::size_t offset) const;
    bool OpensMessage(std::size_t offset) const;
    std::string TakeMessage();
    std::size_t LinesOf(const std::string &prefix, const std::string &format) const;
    std::string TakeStatementMessage(const std::string &prefix,
                                     const std::vector<std::string> &formats, bool isError);
    std::string TakeFatalError();
    std::string TakeUnterminatedString();
    std::string TakeProcedureStart();
    std::string TakeSizeLines();
    std::string TakeCompletion();
    std::string TakeReport();
    void CountError();

    const std::vector<std::string> lines_;
    const int lastLine_;
    std::size_t at_ = 0;
    int previousLine_ = 0;
    bool procedureOpen_ = false;
    int errorsReported_ = 0;
    bool aProcedureHadErrors_ = false;
    int warnings_ = 0;
    bool endedInFatalError_ = false;
    bool endedInFailedParse_ = false;
    std::vector<WalkedProcedure> procedures_;
    // Last, since the walk that sets it needs all the members above.
    const std::string firstStray_;
};

} // namespace zel::test
