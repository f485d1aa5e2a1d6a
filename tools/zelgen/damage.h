// Broken mode: small damages to a well-formed source, of the kinds that
// users make (a token lost, doubled or swapped, an undeclared name, a type
// mismatch, an IF left open, a stray character, a string or bracketed text
// left open, a name too long, a wrong number of subscripts).
#pragma once

#include "program_generator.h"
#include "random_source.h"

#include <string>

namespace zelgen {

// Applies 1 to 3 damages to `source` and gives the damaged text.
std::string DamageProgram(const GeneratedSource &source, RandomSource &random);

} // namespace zelgen
