// ZEL names are case-insensitive: the scanner turns them to upper case, and
// every routine that enters or looks up a name in the symbol table does so
// again, so that names compare byte for byte. Only ASCII letters change;
// other bytes of a quoted name stay as written.
#pragma once

namespace zel {

// Only a lower-case letter is written to, so a text that is upper case
// already is only read.
inline void UpperCaseCharacter(char &character) {
    if (character >= 'a' && character <= 'z') {
        character = static_cast<char>(character - 'a' + 'A');
    }
}

inline void UpperCaseInPlace(char *text) {
    for (char *character = text; *character != '\0'; ++character) {
        UpperCaseCharacter(*character);
    }
}

} // namespace zel
