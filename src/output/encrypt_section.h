// Whether the statements being compiled lie inside an ENCRYPT section, whose
// texts are stored scrambled. Every procedure starts outside one.
#pragma once

namespace zel {

extern int encryptSectionFlag;

} // namespace zel
