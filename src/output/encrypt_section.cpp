#include "output/encrypt_section.h"

namespace zel {

int encryptSectionFlag = 0;

} // namespace zel
