#include "scanner/token_codes.h"

namespace zel {

TokenValue tokenValue = {};

} // namespace zel
