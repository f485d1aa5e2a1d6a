/*
 * Defines the token value slots, which start null or zero.
 */
#include "codegen/action_arguments.h"

namespace zel {

char *text_argument = nullptr;
double real_argument = 0.0;
std::int32_t integer_argument = 0;

} // namespace zel
