// The scratch workspace: the data manager needs an open workspace, with the
// record definitions of the simulator, before the compiler can ask it about
// any type. It is set up once per call of the entry point, before the first
// source, and closed after the last.
#pragma once

#include <trx.h>

namespace zel {

// 1 when the workspace is set up, 0 when the record definitions could not be
// opened or the workspace file could not be created. The data manager reports
// either file's failure itself; the later data-manager calls are judged by
// their own status.
int OpenScratchWorkspace();

// Closes the workspace file and returns the data manager's result: 0 when a
// file was closed, 1 when there was none or it could not be written out
// (which the data manager reports), so that the call fails.
int CloseScratchWorkspace();

// Copies one item of the record-definition file into the workspace.
void CopyDefinitionItem(TrxHandle sourceDirectory, TrxHandle targetDirectory, const char *name);

// Creates a tree in the workspace and returns its directory handle.
TrxHandle CreateWorkspaceTree(TrxHandle directory, const char *name);

} // namespace zel
