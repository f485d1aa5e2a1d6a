// Whether the current call of the entry point has gone wrong in a way that its
// own result (the data manager's workspace close) does not show: a procedure
// reported an Error, any Error or parse error was reported at all (even one
// that the start of a procedure cleared from its count), a parse was
// abandoned, a source that an -a run found could not be opened, or a log,
// listing or standard output could not be written to its end. The console
// host turns it into its exit code.
#pragma once

namespace zel {

void ResetCallOutcome();
void NoteProcedureErrors(int errors);
void NoteFailedParse();
void NoteReportedError();
void NoteUnopenedSource();
void NoteUnwrittenOutput();
bool CallFailed();

} // namespace zel
