// Whether the current call of the entry point has gone wrong in a way that its
// own result (the data manager's workspace close) does not show: a procedure
// reported an Error, or a parse was abandoned. The console host turns it into
// its exit code.
#pragma once

namespace zel {

void ResetCallOutcome();
void NoteProcedureErrors(int errors);
void NoteFailedParse();
bool CallFailed();

} // namespace zel
