// The id of a request whose message is cut or broken, so that the error
// answer reaches the request the client waits on.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace zel::lsp {

// The top-level "id" of the message, as far as it reads as JSON: a number
// or a string met before the first fault. Null when there is none.
nlohmann::json RequestIdOf(std::string_view body);

} // namespace zel::lsp
