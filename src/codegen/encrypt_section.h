// Whether the statements being compiled lie inside an ENCRYPT section, whose
// texts are stored scrambled. Every procedure starts outside one.
#pragma once

namespace zel {

extern int encryptSectionFlag;

// Action 362, ENCRYPT: opens a section. A section opened twice stays open,
// with a warning.
void BeginEncryptSection();
// Action 363, NORMAL: closes the section, with a warning if none is open.
void EndEncryptSection();

} // namespace zel
