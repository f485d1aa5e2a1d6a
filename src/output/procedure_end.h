// The end of each procedure (action 90): saving, the check load with -d, the
// release of the procedure's environment and the completion line.
#pragma once

namespace zel {

void EndProcedure();

} // namespace zel
