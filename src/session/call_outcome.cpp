/*
 * Keeps one sticky failure flag that only ResetCallOutcome clears, so later successes cannot hide
 * a failure.
 */
#include "session/call_outcome.h"

namespace zel {
namespace {
bool callFailed = false;
}

void ResetCallOutcome() { callFailed = false; }

// A zero count leaves an earlier failure standing.
void NoteProcedureErrors(int errors) {
    if (errors != 0) {
        callFailed = true;
    }
}

void NoteFailedParse() { callFailed = true; }

void NoteReportedError() { callFailed = true; }

void NoteUnopenedSource() { callFailed = true; }

void NoteUnwrittenOutput() { callFailed = true; }

bool CallFailed() { return callFailed; }

} // namespace zel
