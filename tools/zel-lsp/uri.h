// Document addresses: the protocol names documents by URI, the compiler's
// files are paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel::lsp {

// The local path of a "file:" URI, with its %XX escapes decoded; nothing
// for other schemes (an unsaved "untitled:" buffer, say), for a file on
// another host, or for an escape that is not two hex digits.
std::optional<std::filesystem::path> PathOfFileUri(std::string_view uri);

} // namespace zel::lsp
