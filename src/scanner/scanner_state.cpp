/*
 * Holds the scanner's shared line, token and input state.
 */
#include "scanner/scanner_state.h"

namespace zel {

int lineNumber = 1;
int column = 0;
std::string currentLine;
const char *tokenText = "";
int tokenLength = 0;

namespace {
// Null until the first SetScannerInput; nothing here closes it.
std::FILE *scannerInput = nullptr;
}

void SetScannerInput(std::FILE *source) { scannerInput = source; }

std::FILE *ScannerInput() { return scannerInput; }

} // namespace zel
