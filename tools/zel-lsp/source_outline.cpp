#include "source_outline.h"
